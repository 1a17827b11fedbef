/*
 * Checks the conversions between numbers and text: lenient parsing, padding, thousands commas,
 * counts with an optional total or noun, and file sizes. Flag bits and the sign of some arguments
 * change the form, and the tables pin down those combinations together with the edge values. Nouns
 * pass through the shared terms, which their test sets first.
 */
#include "foundation/number_text.h"

#include "foundation/term_expansion.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberTextTest, ParseInt)
{
    // Digits may be followed by a blank and more text, so "4 2" gives 4, but not directly by a
    // letter. Blanks alone or a lone minus count as 0, whereas an empty text fails.
    struct Case {
        const char* text;
        BOOL ok;
        int value;
    } cases[] = {
        {"  42  ", TRUE, 42}, {"4 2", TRUE, 4},  {"-7", TRUE, -7}, {"--7", FALSE, 0},
        {"7-", FALSE, 0},     {"- 7", FALSE, 0}, {"4a", FALSE, 0}, {"", FALSE, 0},
        {"  ", TRUE, 0},      {"-", TRUE, 0},    {"0", TRUE, 0},   {"\t9\n", TRUE, 9},
    };
    for (const auto& c : cases) {
        // 99 stands for "untouched": a failed parse must leave the caller's value as it was.
        int value = 99;
        EXPECT_EQ(c.ok, ParseInt(c.text, &value)) << c.text;
        EXPECT_EQ(c.ok ? c.value : 99, value) << c.text;
    }
    EXPECT_FALSE(ParseInt(nullptr, nullptr));

    UINT u = 5;
    EXPECT_FALSE(TryParseUInt("-1", &u));
    EXPECT_EQ(5u, u);
    EXPECT_TRUE(TryParseUInt(" 17 x", &u));
    EXPECT_EQ(17u, u);

    double d = 0;
    EXPECT_TRUE(ParseDouble("2.5kg", &d));
    EXPECT_DOUBLE_EQ(2.5, d);
    EXPECT_FALSE(ParseDouble("kg", &d));
    EXPECT_FALSE(ParseDouble("", &d));
}

TEST(NumberTextTest, Formatting)
{
    EXPECT_STREQ("007", (const char*)FormatUInt(7, 3));
    EXPECT_STREQ("1234", (const char*)FormatUInt(1234, 2));
    // A width that is too large gives an empty text, while a negative one just means no padding.
    EXPECT_STREQ("", (const char*)FormatUInt(7, 40));
    EXPECT_STREQ("7", (const char*)FormatUInt(7, -1));
    EXPECT_STREQ("999", (const char*)FormatWithThousandsCommas(999));
    EXPECT_STREQ("1,000", (const char*)FormatWithThousandsCommas(1000));
    EXPECT_STREQ("1,234,567", (const char*)FormatWithThousandsCommas(1234567));
}

TEST(NumberTextTest, DecimalPlaces)
{
    // Positive places are a maximum with trailing zeros removed, negative places a fixed number,
    // so 2.5 gives "2.5" for 2 and "2.50" for -2. Zero places does not round: 1.25 stays as it is.
    // A value that rounds to zero loses its minus sign.
    struct Case {
        double value;
        int places;
        const char* expected;
    } cases[] = {
        {2.5, 2, "2.5"},   {2.0, 2, "2"},     {2.5, -2, "2.50"},  {1.25, 0, "1.25"},    {-0.001, 2, "0"},
        {-1.5, 1, "-1.5"}, {100.0, 0, "100"}, {-0.5, -1, "-0.5"}, {-0.001, -2, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, (const char*)FormatDecimalPlaces(c.value, c.places)) << c.value << " " << c.places;
}

TEST(NumberTextTest, Counts)
{
    // Bit 0x04 leaves a zero count blank, even when there is a total.
    EXPECT_STREQ("", (const char*)FormatCountAndTotal(0x04, 0, 10));
    EXPECT_STREQ("0/10", (const char*)FormatCountAndTotal(0, 0, 10));
    // A total of -1 means that there is none, and bit 0x02 drops the commas.
    EXPECT_STREQ("1234", (const char*)FormatCountAndTotal(0x02, 1234, -1));
    EXPECT_STREQ("1,234/5,000", (const char*)FormatCountAndTotal(0, 1234, 5000));
    EXPECT_STREQ("-1,234", (const char*)FormatCountNumber(0, -1234));
    EXPECT_STREQ("-1234", (const char*)FormatCountNumber(0x02, -1234));
    // 0x0A joins 0x02 with 0x08, which shows the number as a size: 2048 / 1024 = 2.
    EXPECT_STREQ("2Kb", (const char*)FormatCountNumber(0x0A, 2048));
    EXPECT_STREQ("", (const char*)FormatCountNumber(0x04, 0));
    EXPECT_STREQ("5,000,000,000", (const char*)FormatCountNumber64(0, 5000000000LL));
    EXPECT_STREQ("3/0", (const char*)FormatCountAndTotal64(0x04, 3, 0));
}

TEST(NumberTextTest, CountWithNoun)
{
    SetTerm("CountTestAnimal", "Dog", 0);
    SetTerm("CountTestAnimals", "Dogs", 0);
    EXPECT_STREQ("1,234 Dogs",
                 (const char*)FormatCountWithNoun(0, "~CountTestAnimal~", "~CountTestAnimals~", 1234, -1));
    EXPECT_STREQ("1 Dog", (const char*)FormatCountWithNoun(0, "~CountTestAnimal~", "~CountTestAnimals~", 1, -1));
    // Only a count of exactly 1 takes the singular noun, so 0 is plural.
    EXPECT_STREQ("0 Dogs", (const char*)FormatCountWithNoun(0, "~CountTestAnimal~", "~CountTestAnimals~", 0, -1));
    EXPECT_STREQ("", (const char*)FormatCountWithNoun(0x04, "a", "b", 0, -1));
    // Bit 0x01 keeps the noun as given, without expanding its terms.
    EXPECT_STREQ("3 ~CountTestAnimals~", (const char*)FormatCountWithNoun(0x01, "x", "~CountTestAnimals~", 3, -1));
    // A noun containing %s acts as a pattern: the count goes in its place and %% becomes a single
    // percent sign.
    EXPECT_STREQ("Found 3/10 (100%)", (const char*)FormatCountWithNoun(0, "x", "Found %s (100%%)", 3, 10));
    // A format's other directives are never read as arguments.
    EXPECT_STREQ("2 %d %n", (const char*)FormatCountWithNoun(0, "x", "%s %d %n", 2, -1));
}

TEST(NumberTextTest, CharactersAndSizes)
{
    EXPECT_EQ(2, CountChar("a,b,c", ','));
    EXPECT_EQ(0, CountChar(nullptr, ','));
    EXPECT_STREQ("abC\xe9", (const char*)KeepLetters("a1 b-C.\xe9!"));

    EXPECT_STREQ("1023 bytes", (const char*)FormatFileSize(1023));
    EXPECT_STREQ("1Kb", (const char*)FormatFileSize(1024));
    // Kilobytes round up, so one byte over 1024 already shows 2Kb.
    EXPECT_STREQ("2Kb", (const char*)FormatFileSize(1025));
    EXPECT_STREQ("1.0Mb", (const char*)FormatFileSize(1048576));
    EXPECT_STREQ("1.1Mb", (const char*)FormatFileSize(1048577));
    // Tenths of a megabyte round up too but stop at 9: one byte short of 2 Mb shows 1.9Mb, not
    // 2.0Mb.
    EXPECT_STREQ("1.9Mb", (const char*)FormatFileSize(2097151));
    EXPECT_STREQ("0Kb", (const char*)FormatFileSize(0, 1));
    // The second argument forces the unit, 1 for Kb and 3 for Mb. 500000 / 1048576 is about 0.48,
    // which rounds up to 0.5.
    EXPECT_STREQ("0.5Mb", (const char*)FormatFileSize(500000, 3));
    // 5368709120 is 5120 * 1048576, more than 32 bits can hold.
    EXPECT_STREQ("5120.0Mb", (const char*)FormatByteCount(5368709120ULL));
}

} // namespace
