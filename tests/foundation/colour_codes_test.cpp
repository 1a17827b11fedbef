/*
 * Checks the conversions between stored codes and their short texts, for colours, anchor positions
 * and three-state values. Each group formats known codes, parses texts in mixed case and, for
 * refused texts, makes sure the caller's variable keeps its old value. Colours and anchors are
 * also converted to text and back.
 */
#include "foundation/colour_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourCodesTest, Colours)
{
    EXPECT_STREQ("#ff0000", (const char*)FormatColourText(0x000000FF));
    // A COLORREF keeps red in its lowest byte while the text starts with red, so 0x001E140A is
    // written as 0a, 14, 1e.
    EXPECT_STREQ("#0a141e", (const char*)FormatColourText(0x001E140A));
    EXPECT_STREQ("Default", (const char*)FormatColourText(DEFAULT_COLOUR));
    COLORREF c = 1;
    EXPECT_TRUE(ParseColourText("#ff0000", &c));
    EXPECT_EQ(0x000000FFu, c);
    EXPECT_TRUE(ParseColourText("#FF0000", &c));
    EXPECT_EQ(0x000000FFu, c);
    EXPECT_TRUE(ParseColourText("default", &c));
    EXPECT_EQ(DEFAULT_COLOUR, c);
    c = 5;
    // Too short, too long, no # and a longer word than "Default" are all refused, and c stays 5.
    for (const char* bad : {"#12345", "12345678", "", "#1234567", "Defaults"}) {
        EXPECT_FALSE(ParseColourText(bad, &c)) << bad;
        EXPECT_EQ(5u, c);
    }
    EXPECT_FALSE(ParseColourText(nullptr, &c));
    // Round trip of every channel value.
    for (COLORREF v : {0x00000000u, 0x00FFFFFFu, 0x00123456u, 0x00ABCDEFu}) {
        COLORREF back = 0;
        ASSERT_TRUE(ParseColourText(FormatColourText(v), &back));
        EXPECT_EQ(v, back);
    }
}

TEST(ColourCodesTest, Anchors)
{
    int a = -1;
    EXPECT_TRUE(ParseAnchorCode("NE", &a));
    EXPECT_EQ(5, a);
    EXPECT_TRUE(ParseAnchorCode("c", &a));
    EXPECT_EQ(0, a);
    a = 3;
    EXPECT_FALSE(ParseAnchorCode("north", &a));
    EXPECT_FALSE(ParseAnchorCode("", &a));
    EXPECT_EQ(3, a);
    EXPECT_STREQ("_nw", (const char*)AnchorSuffix(6));
    // A code above 8 still gives a suffix, here that of 6, while AnchorCodeToText below answers 9
    // with the centre.
    EXPECT_STREQ("_nw", (const char*)AnchorSuffix(12));
    EXPECT_STREQ("_centred", (const char*)AnchorSuffix(0));
    EXPECT_STREQ("_sw", (const char*)AnchorSuffix(8));
    EXPECT_STREQ("c", (const char*)AnchorCodeToText(0));
    EXPECT_STREQ("c", (const char*)AnchorCodeToText(9));
    EXPECT_STREQ("se", (const char*)AnchorCodeToText(7));
    for (int i = 0; i <= 8; ++i) {
        int back = -1;
        ASSERT_TRUE(ParseAnchorCode(AnchorCodeToText(i), &back));
        EXPECT_EQ(i, back);
    }
}

TEST(ColourCodesTest, TriStates)
{
    EXPECT_STREQ("f", (const char*)TriStateToLetter(0));
    EXPECT_STREQ("t", (const char*)TriStateToLetter(1));
    EXPECT_STREQ("i", (const char*)TriStateToLetter(2));
    // Anything other than 0 and 1 prints as "i", negative values included.
    EXPECT_STREQ("i", (const char*)TriStateToLetter(-4));
    struct Case {
        const char* text;
        int value; // -1: refused
    } cases[] = {{"0", 0}, {"F", 0}, {"N", 0}, {"f", 0}, {"n", 0}, {"1", 1},    {"T", 1}, {"Y", 1},  {"t", 1}, {"y", 1},
                 {"2", 2}, {"I", 2}, {"U", 2}, {"i", 2}, {"u", 2}, {"yes", -1}, {"", -1}, {"x", -1}, {"3", -1}};
    for (const auto& c : cases) {
        // No case parses to 9, so finding it afterwards shows that a refused text wrote nothing.
        int v = 9;
        EXPECT_EQ(c.value >= 0, ParseTriState(c.text, &v)) << c.text;
        EXPECT_EQ(c.value >= 0 ? c.value : 9, v) << c.text;
    }
}

} // namespace
