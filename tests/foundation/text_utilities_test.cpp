/*
 * Pins the exact output of the text helpers: number and hex conversion, mode letters, clock text,
 * character removal, replacement, text case and title lookup. Most checks compare a returned
 * string or an in-place edit with a literal. The parsers are also checked for leaving their output
 * variable alone on failure, which is why one variable is carried through several calls. The title
 * test relies on a global list that has to be filled first.
 */
#include "foundation/text_utilities.h"

#include "foundation/program_globals.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(TextUtilitiesTest, Numbers)
{
    // The width counts the minus sign, so -5 at width 3 gets one padding zero, not two.
    EXPECT_STREQ("-05", (const char*)FormatInt(-5, 3));
    EXPECT_STREQ("42", (const char*)FormatInt(42, 0));
    EXPECT_STREQ("", (const char*)FormatInt(7, 40));
    EXPECT_STREQ("7", (const char*)FormatInt(7, -1));
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int expression.
    EXPECT_STREQ("-2147483648", (const char*)FormatInt(-2147483647 - 1));
    EXPECT_STREQ("-9223372036854775808", (const char*)FormatInt64(INT64_MIN));
    EXPECT_STREQ("0000000042", (const char*)FormatInt64(42, 10));
    EXPECT_STREQ("-12", (const char*)FormatSignedInt(-12));
    EXPECT_STREQ("12", (const char*)FormatSignedInt64(12));

    UINT u = 3;
    // Leading blanks are skipped and a blank ends the number, but a letter directly after the
    // digits makes the text invalid. The 12 read here must survive the two failures that follow.
    EXPECT_TRUE(ParseUInt("  12 abc", &u));
    EXPECT_EQ(12u, u);
    EXPECT_FALSE(ParseUInt("12a", &u));
    EXPECT_FALSE(ParseUInt("-5", &u));
    EXPECT_EQ(12u, u);
    // Text made only of blanks counts as a valid zero, not as an error.
    EXPECT_TRUE(ParseUInt("   ", &u));
    EXPECT_EQ(0u, u);

    ULONGLONG h = 0;
    EXPECT_TRUE(ParseHex64("1A2b", &h));
    EXPECT_EQ(0x1A2Bull, h);
    EXPECT_FALSE(ParseHex64("zz", &h));
    EXPECT_STREQ("DEADBEEF01", (const char*)FormatHex64(0xDEADBEEF01ull));
    char hi = 0, lo = 0;
    ByteToHexDigits(0xAF, &hi, &lo);
    EXPECT_EQ('a', hi);
    EXPECT_EQ('f', lo);

    EXPECT_STREQ("1.23s", (const char*)FormatMillisecondsAsSeconds(1234));
    // Hundredths are cut off, not rounded: 5 ms is 0.005 s and shows as 0.00s.
    EXPECT_STREQ("0.00s", (const char*)FormatMillisecondsAsSeconds(5));
    EXPECT_STREQ("60.00s", (const char*)FormatMillisecondsAsSeconds(60000));
}

TEST(TextUtilitiesTest, ModeLetters)
{
    // Starts at a value that no letter yields, so the first assignment is visible. Letters match
    // in either case.
    UINT mode = 9;
    EXPECT_TRUE(ParseModeLetterNWT("W", &mode));
    EXPECT_EQ(1u, mode);
    EXPECT_TRUE(ParseModeLetterNWT("t", &mode));
    EXPECT_EQ(2u, mode);
    EXPECT_FALSE(ParseModeLetterNWT("x", &mode));
    EXPECT_FALSE(ParseModeLetterNWT("", &mode));
    EXPECT_EQ(2u, mode);
}

TEST(TextUtilitiesTest, CurrentTimeParts)
{
    // The clock is live here, so only the length and the position of the separators are checked,
    // not the digits.
    CString time = FormatCurrentTimeParts(0x08);
    ASSERT_EQ(5, time.GetLength());
    EXPECT_EQ(':', time[2]);
    CString full = FormatCurrentTimeParts(0x1E);
    // "Mmm dd yyyy, hh:mm"
    ASSERT_EQ(18, full.GetLength()) << (const char*)full;
    EXPECT_EQ(',', full[11]);
    EXPECT_STREQ("", (const char*)FormatCurrentTimeParts(0));
}

TEST(TextUtilitiesTest, RemovingAndTrimming)
{
    CString s("a-b_c-d");
    RemoveChars(s, "-_");
    EXPECT_STREQ("abcd", (const char*)s);
    RemoveChars(s, nullptr);
    EXPECT_STREQ("abcd", (const char*)s);
    RemoveChar(s, 'c');
    EXPECT_STREQ("abd", (const char*)s);

    // Line feeds at both ends go, and the inner run of four is reduced to two, which leaves one
    // blank line.
    CString lf("\na\n\n\n\nb\n");
    TrimLineFeeds(lf);
    EXPECT_STREQ("a\n\nb", (const char*)lf);
    CString only("\n\n\n");
    TrimLineFeeds(only);
    EXPECT_STREQ("", (const char*)only);

    CString x("xxx");
    // After the first "xx" is replaced, only one x is left, so there is one replacement and the
    // result is "yx".
    EXPECT_EQ(1, ReplaceSubstring(x, "xx", "y"));
    EXPECT_STREQ("yx", (const char*)x);
    CString same("abc");
    EXPECT_EQ(0, ReplaceSubstring(same, "b", "b"));
    EXPECT_EQ(0, ReplaceSubstring(same, "", "q"));
    CString shrink("aaaa");
    // The result of a replacement is searched again: aaaa becomes aaa, aa, then a, which makes
    // three replacements.
    EXPECT_EQ(3, ReplaceSubstring(shrink, "aa", "a"));
    EXPECT_STREQ("a", (const char*)shrink);
    // A replacement holding the text searched for is refused, not looped on.
    CString loop("a");
    EXPECT_EQ(0, ReplaceSubstring(loop, "a", "ba"));
    EXPECT_STREQ("a", (const char*)loop);

    CString ws("  a\t\tb ");
    CollapseWhiteSpace(ws);
    EXPECT_STREQ(" a b ", (const char*)ws);
}

TEST(TextUtilitiesTest, JoiningWithSpaces)
{
    // Null and empty parts are skipped along with their separator, so no double blank appears.
    EXPECT_STREQ("Mr Smith", (const char*)JoinWithSpaces("Mr", "", "Smith"));
    EXPECT_STREQ("", (const char*)JoinWithSpaces(nullptr, "", nullptr));
}

TEST(TextUtilitiesTest, TextCase)
{
    struct Case {
        const char* text;
        // 0 leaves the text alone, 1 is upper case, 2 lower case, 3 capitalises the first letter
        // only, 4 each word, 5 swaps the case. 6 is outside the set and gives an empty string.
        int mode;
        const char* expected;
    } cases[] = {
        {"o'neil", 4, "O'neil"},
        {"DON'T STOP", 4, "Don't Stop"},
        {"red-brown/black&tan", 4, "Red-Brown/Black&Tan"},
        {"'quoted' word", 4, "'Quoted' Word"},
        {"hello World", 0, "hello World"},
        {"hello", 1, "HELLO"},
        {"HeLLo", 2, "hello"},
        {"hELLO wORLD", 3, "Hello world"},
        {"1st", 3, "1st"},
        {"aB", 5, "Ab"},
        {"x", 6, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, (const char*)ApplyTextCase(c.text, c.mode)) << c.text << " mode " << c.mode;
}

TEST(TextUtilitiesTest, TitleWords)
{
    // Fills the global list that LookupTitleWord needs, so it must run before the lookups below.
    FillContactTitles();
    ASSERT_EQ(21, g_aContactTitles.GetSize());
    CString w("mr & mrs");
    EXPECT_TRUE(LookupTitleWord(w));
    EXPECT_STREQ("Mr & Mrs", (const char*)w);
    // A match rewrites the word with the listed spelling, and the final dot does not matter:
    // "prof" gains one and "dr." loses it.
    CString prof("prof");
    EXPECT_TRUE(LookupTitleWord(prof));
    EXPECT_STREQ("Prof.", (const char*)prof);
    CString dr("dr.");
    EXPECT_TRUE(LookupTitleWord(dr));
    EXPECT_STREQ("Dr", (const char*)dr);
    // French titles, as a French breeder is written to.
    const std::pair<const char*, const char*> french[] = {{"mme", "Mme"}, {"Mme.", "Mme"}, {"MLLE", "Mlle"}};
    for (const auto& [pszWord, pszTitle] : french) {
        CString word(pszWord);
        EXPECT_TRUE(LookupTitleWord(word)) << pszWord;
        EXPECT_STREQ(pszTitle, (const char*)word);
    }
    CString none("Baker");
    EXPECT_FALSE(LookupTitleWord(none));
    CString empty;
    EXPECT_FALSE(LookupTitleWord(empty));
}

} // namespace
