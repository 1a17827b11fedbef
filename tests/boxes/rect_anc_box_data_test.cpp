// The pedigree chart's settings: defaults, text forms of every layer and
// tag, equality and copy, and counts outside what a chart holds.
#include "boxes/rect_anc_box_data.h"
#include "boxes/style_option_presets.h"

#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the chart's settings as three nested layers: sizes and styles, packed inside the colours,
// packed inside the grid and line settings. Each layer has its own version letters that fix how
// many items its text holds, so the tests build texts item by item, load them, and compare fields
// or the text written back. Array slots beyond the generation count are part of the data too, and
// matter for defaults and equality. The remaining tests cover the default width table, counts
// outside it, and copying, including an object onto itself.
CString Encode(const std::vector<std::string>& items)
{
    CStringArray array;
    for (const std::string& item : items)
        array.Add(item.c_str());
    return EncodeStringArray(array);
}

// EXPECT is used because ASSERT returns without a value, which a function returning a vector can't
// do. A text that doesn't decode is reported as a failure and the caller goes on with whatever the
// array holds.
std::vector<std::string> Decode(const CString& text)
{
    CStringArray array;
    EXPECT_TRUE(DecodeStringArray(text, array));
    std::vector<std::string> items;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        items.emplace_back(static_cast<const char*>(array[i]));
    return items;
}

// A sizes text of the tag for n generations, widths 25%, options of the right form.
std::vector<std::string> SizesItems(const char* tag, int generations)
{
    // The list starts with tag and count, then holds a width and its options for each generation,
    // and ends with the spare width. For four generations tag "c", with four numbers each, gives 2
    // + 4 * 5 + 1 = 23 items; the other tags, with one option item each, give 2 + 4 * 2 + 1 = 11.
    std::vector<std::string> items = {tag, std::to_string(generations)};
    for (int i = 0; i < generations; ++i) {
        items.push_back("25%");
        // The tag is a char pointer, and == on two of those would compare addresses, so it's made
        // a string first.
        if (std::string(tag) == "c")
            items.insert(items.end(), {"3", "0", "0", "0"});
        else if (std::string(tag) == "d")
            items.push_back(static_cast<const char*>(CStyleOptions().SaveToString()));
        else
            items.push_back("3");
    }
    items.push_back("0%");
    return items;
}

TEST(RectAncBoxData, DefaultsOfEveryLayer)
{
    CRectAncBoxData data;
    EXPECT_EQ(data.m_nGenerations, 4);
    CStyleOptions colour;
    MakeDefaultAncestorOptions(GetDefaultColourPreset(), 0, colour);
    EXPECT_TRUE(data.m_aStyles[0] == colour);
    // With four generations the used slots are 0 to 3, so slot 4 is the first one that has to
    // equal a newly made object.
    EXPECT_TRUE(data.m_aStyles[4] == CStyleOptions()) << "slots at and above the count stay cleared";
    // The four used widths add up to 100, and the fifth slot, beyond the count, is zero.
    const int widths[] = {21, 22, 25, 32, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(data.m_aWidths[i].ToDouble(), widths[i]) << i;
    EXPECT_EQ(data.m_aWidths[0].m_nPlaces, 5);
    EXPECT_EQ(data.m_bGenderCoded, 0);
    EXPECT_EQ(data.m_crMale, RGB(125, 158, 192));
    EXPECT_EQ(data.m_crFemale, RGB(255, 192, 203));
    EXPECT_EQ(data.m_crUniform, DEFAULT_COLOUR);
    EXPECT_EQ(data.m_bShowTitles, 1);
    EXPECT_EQ(data.m_crTitleBack, DEFAULT_COLOUR);
    EXPECT_EQ(data.m_crTitleText, DEFAULT_COLOUR);
    EXPECT_EQ(data.m_nGridStyle, RECT_ANC_TABLE);
    EXPECT_EQ(data.m_nSidewaysColumns, 0);
    EXPECT_EQ(data.m_lineThickness.ToDouble(), 0.005);
    EXPECT_EQ(data.m_spacing.ToDouble(), 0.0025);
    EXPECT_EQ(data.m_crLine, DEFAULT_COLOUR);
}

TEST(RectAncBoxData, DefaultWidthsOfEveryCountAddUpTo100)
{
    // One row for each count from 3 to 8, so a count's row is found at index generations - 3; the
    // row for 5 is the third one.
    const std::vector<std::vector<int>> rows = {{20, 30, 50},
                                                {21, 22, 25, 32},
                                                {15, 15, 20, 25, 25},
                                                {13, 15, 17, 17, 18, 20},
                                                {12, 13, 14, 15, 15, 15, 16},
                                                {10, 11, 12, 13, 13, 13, 14, 14}};
    for (int generations = 3; generations <= 8; ++generations) {
        CRectAncBoxData data;
        data.m_nGenerations = generations;
        data.SetDefaultWidths();
        int total = 0;
        for (int i = 0; i < generations; ++i) {
            EXPECT_EQ(data.m_aWidths[i].ToDouble(), rows[generations - 3][i]) << generations << " " << i;
            total += static_cast<int>(data.m_aWidths[i].ToDouble());
        }
        EXPECT_EQ(total, 100) << generations;
    }
    // no row for other counts: nothing is read outside the table
    for (int generations : {0, 2, 9, 32}) {
        CRectAncBoxData data;
        data.m_nGenerations = generations;
        data.SetDefaultWidths();
        EXPECT_EQ(data.m_aWidths[0].ToDouble(), 21) << generations;
        EXPECT_EQ(DefaultGenerationWidth(generations, 0), 0) << generations;
    }
}

TEST(RectAncBoxData, SizesTextsOfEveryTagAndCount)
{
    // The count is checked against the slots before the generations are read: 32 fits and 33
    // doesn't, though its text has the right number of items. Zero is allowed and leaves just tag,
    // count and spare width. The generations of refused rows aren't compared.
    const struct {
        const char* why;
        std::vector<std::string> items;
        BOOL reads;
        int generations;
    } cases[] = {
        {"d with no generation", {"d", "0", "0%"}, TRUE, 0},
        {"d with 4", SizesItems("d", 4), TRUE, 4},
        {"c with 4 has 23 items", SizesItems("c", 4), TRUE, 4},
        {"a with 4", SizesItems("a", 4), TRUE, 4},
        {"b with 3", SizesItems("b", 3), TRUE, 3},
        {"d with 32 slots", SizesItems("d", 32), TRUE, 32},
        {"d with 33, beyond the slots", SizesItems("d", 33), FALSE, 4},
        {"a negative count", {"d", "-1", "0%"}, FALSE, 4},
        {"a count that is no number", {"d", "four", "0%"}, FALSE, 4},
        {"an unknown tag", {"e", "0", "0%"}, FALSE, 4},
        {"no items", {}, FALSE, 4},
    };
    for (const auto& c : cases) {
        CGenSizesAndStylesData data;
        EXPECT_EQ(data.LoadFromString(Encode(c.items)), c.reads) << c.why;
        if (c.reads) {
            EXPECT_EQ(data.m_nGenerations, c.generations) << c.why;
        }
    }
    // one item more or less than the tag asks for
    for (const char* tag : {"a", "b", "c", "d"}) {
        std::vector<std::string> items = SizesItems(tag, 4);
        std::vector<std::string> more = items, less = items;
        // Put in before the last item, so the text still ends with a proper spare width and the
        // item count is what's wrong: 12 in place of 11, or 24 in place of 23 for "c".
        more.insert(more.end() - 1, "x");
        // Takes out the last option item of the last generation and keeps the spare width, which
        // leaves one item too few.
        less.erase(less.end() - 2);
        CGenSizesAndStylesData data;
        EXPECT_FALSE(data.LoadFromString(Encode(more))) << tag;
        EXPECT_FALSE(data.LoadFromString(Encode(less))) << tag;
    }
}

TEST(RectAncBoxData, WidthsReadAsTheirLeadingNumber)
{
    // The percent sign is optional when read and is written back each time, without trailing
    // zeros: "12.50000" is read as 12.5 and written as "12.5%". Text without a number, such as ""
    // or "%", counts as 0 and isn't refused.
    const struct {
        const char* text;
        double value;
        const char* written;
    } cases[] = {
        {"25%", 25, "25%"}, {"12.50000", 12.5, "12.5%"}, {"33.5%", 33.5, "33.5%"}, {"", 0, "0%"}, {"%", 0, "0%"},
    };
    for (const auto& c : cases) {
        CGenSizesAndStylesData data;
        const std::string options = static_cast<const char*>(CStyleOptions().SaveToString());
        ASSERT_TRUE(data.LoadFromString(Encode({"d", "1", c.text, options, "0"}))) << c.text;
        EXPECT_EQ(data.m_aWidths[0].ToDouble(), c.value) << c.text;
        // Item 2 is the first width, after the tag and the count.
        EXPECT_EQ(Decode(data.SaveToString())[2], c.written) << c.text;
    }
}

TEST(RectAncBoxData, ColourTextsOfBothTags)
{
    CGenSizesAndStylesData sizes;
    const std::string sizesText = static_cast<const char*>(sizes.SaveToString());
    // After the tag come the packed sizes, the show-titles flag, the title background, the
    // gender-coding flag, the male, female and uniform colours, and the title text colour. Flags
    // are the letters "t" and "f", and the name "Default" stands for DEFAULT_COLOUR.
    const std::vector<std::string> b = {"b",       sizesText, "f",       "#102030", "t",
                                        "#ff0000", "#00ff00", "Default", "#0000ff"};
    CAncFormCmnData data;
    ASSERT_TRUE(data.LoadFromString(Encode(b)));
    EXPECT_EQ(data.m_bShowTitles, 0);
    EXPECT_EQ(data.m_crTitleBack, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(data.m_bGenderCoded, 1);
    EXPECT_EQ(data.m_crMale, RGB(255, 0, 0));
    EXPECT_EQ(data.m_crFemale, RGB(0, 255, 0));
    EXPECT_EQ(data.m_crUniform, DEFAULT_COLOUR);
    EXPECT_EQ(data.m_crTitleText, RGB(0, 0, 255));
    EXPECT_EQ(Decode(data.SaveToString()), b);

    // The shorter "a" form is the same list without its last item, the title text colour.
    std::vector<std::string> a(b.begin(), b.end() - 1);
    a[0] = "a";
    // Loaded into the object that still has blue title text from the "b" text, so the default
    // colour appears only if the load sets that field even when its item is absent.
    ASSERT_TRUE(data.LoadFromString(Encode(a)));
    EXPECT_EQ(data.m_crTitleText, DEFAULT_COLOUR) << "an \"a\" text has no title text colour";
    std::vector<std::string> aWithNine = a;
    // Nine items would be right for "b", but the letter decides the count, so the same list is
    // refused under "a".
    aWithNine.push_back("#0000ff");
    EXPECT_FALSE(data.LoadFromString(Encode(aWithNine)));
    std::vector<std::string> badColour = b;
    // Item 5 is the male colour. A colour has to be "Default" or written with a # sign, so a plain
    // colour word spoils the whole text.
    badColour[5] = "red";
    EXPECT_FALSE(data.LoadFromString(Encode(badColour)));
}

TEST(RectAncBoxData, ChartTextsOfEveryTag)
{
    CAncFormCmnData colours;
    const std::string coloursText = static_cast<const char*>(colours.SaveToString());
    // "a" ends after the grid letter, "b" adds the sideways columns, and "c" adds line thickness,
    // spacing and line colour; what a shorter form lacks gets its default. Millimetres become
    // inches: 0.254 / 25.4 = 0.01 and 2.54 / 25.4 = 0.1, with or without a space before the unit.
    // The grid letter must be a single lower-case one, and a number with letters after it is
    // refused.
    const struct {
        const char* why;
        std::vector<std::string> items;
        BOOL reads;
        int grid;
        int sideways;
        double thickness;
        double spacing;
        COLORREF line;
    } cases[] = {
        {"c",
         {"c", coloursText, "k", "2", "0.01in", "0.02in", "#ff0000"},
         TRUE,
         RECT_ANC_BRACKETED,
         2,
         0.01,
         0.02,
         RGB(255, 0, 0)},
        {"c in millimetres",
         {"c", coloursText, "b", "0", "0.254mm", "2.54 mm", "Default"},
         TRUE,
         RECT_ANC_BOXES,
         0,
         0.01,
         0.1,
         DEFAULT_COLOUR},
        {"b keeps the default lines",
         {"b", coloursText, "v", "1"},
         TRUE,
         RECT_ANC_VARIABLE_TABLE,
         1,
         0.005,
         0.0025,
         DEFAULT_COLOUR},
        {"a", {"a", coloursText, "f"}, TRUE, RECT_ANC_TABLE, 0, 0.005, 0.0025, DEFAULT_COLOUR},
        {"an upper-case grid letter", {"a", coloursText, "F"}, FALSE, 0, 0, 0, 0, 0},
        {"a grid word", {"a", coloursText, "fv"}, FALSE, 0, 0, 0, 0, 0},
        {"b with a fifth item", {"b", coloursText, "v", "1", "x"}, FALSE, 0, 0, 0, 0, 0},
        {"sideways that is no number", {"b", coloursText, "v", "1x"}, FALSE, 0, 0, 0, 0, 0},
        {"a damaged colours text", {"a", "zz", "f"}, FALSE, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CRectAncBoxData data;
        ASSERT_EQ(data.LoadFromString(Encode(c.items)), c.reads) << c.why;
        // Refused rows carry zeros as fillers, so their fields are not compared.
        if (!c.reads)
            continue;
        EXPECT_EQ(data.m_nGridStyle, c.grid) << c.why;
        EXPECT_EQ(data.m_nSidewaysColumns, c.sideways) << c.why;
        // The millimetre values come from a division, so a small tolerance is allowed instead of
        // exact equality.
        EXPECT_NEAR(data.m_lineThickness.ToDouble(), c.thickness, 1e-5) << c.why;
        EXPECT_NEAR(data.m_spacing.ToDouble(), c.spacing, 1e-5) << c.why;
        EXPECT_EQ(data.m_crLine, c.line) << c.why;
    }
}

TEST(RectAncBoxData, EverySettingComesBackEqual)
{
    CRectAncBoxData set;
    // The count is set first, because the default widths are looked up by it.
    set.m_nGenerations = 6;
    set.SetDefaultWidths();
    set.ApplyDefaultStyles(15);
    // Slot 5 is the last of the six in use. It's changed after the default styles are applied,
    // which could otherwise overwrite the chosen key.
    set.m_aStyles[5].SelectKey(STYLE_KEY_SEX);
    set.m_spareWidth = CDecimal::FromDouble(12.25);
    set.m_bGenderCoded = 1;
    set.m_crMale = RGB(1, 2, 3);
    set.m_crFemale = RGB(255, 255, 255);
    set.m_crUniform = RGB(0, 0, 0);
    set.m_bShowTitles = 0;
    set.m_crTitleBack = RGB(9, 8, 7);
    set.m_crTitleText = RGB(200, 100, 0);
    set.m_nGridStyle = RECT_ANC_VARIABLE_TABLE;
    set.m_nSidewaysColumns = 3;
    // This value needs all five decimal places, so writing it with fewer would make the comparison
    // below fail.
    set.m_lineThickness = CDecimal::FromDouble(0.03125);
    set.m_spacing = CDecimal::FromDouble(0.5);
    set.m_crLine = RGB(0, 128, 0);
    const CRectAncBoxData defaults;
    for (const CRectAncBoxData* written : std::vector<const CRectAncBoxData*>{&set, &defaults}) {
        CRectAncBoxData read;
        // A count that neither written object has, 6 or 4, so the load must replace it for the two
        // to be equal.
        read.m_nGenerations = 3;
        ASSERT_TRUE(read.LoadFromString(written->SaveToString()));
        EXPECT_TRUE(read.IsEqual(*written)) << static_cast<const char*>(written->SaveToString());
    }
}

TEST(RectAncBoxData, EqualityAndCopy)
{
    // Equality looks at all the slots, also those beyond the four in use, such as style 20 and
    // width 31. The two flags are compared as true or false, so 1 and 2 count as the same, and
    // widths are compared by value, so 21 with two places equals 21 with five.
    const struct {
        const char* why;
        void (*change)(CRectAncBoxData&);
        BOOL equal;
    } cases[] = {
        {"a style slot above the count", [](CRectAncBoxData& d) { d.m_aStyles[20].SelectKey(1); }, FALSE},
        {"a width slot above the count", [](CRectAncBoxData& d) { d.m_aWidths[31] = CDecimal::FromInt(1); }, FALSE},
        {"gender coded 1 against 2", [](CRectAncBoxData& d) { d.m_bGenderCoded = 2; }, TRUE},
        {"titles 1 against 2", [](CRectAncBoxData& d) { d.m_bShowTitles = 2; }, TRUE},
        {"the same width at other places", [](CRectAncBoxData& d) { d.m_aWidths[0] = CDecimal::FromDouble(21, 2); },
         TRUE},
        {"the spare width", [](CRectAncBoxData& d) { d.m_spareWidth = CDecimal::FromInt(1); }, FALSE},
        {"the title text colour", [](CRectAncBoxData& d) { d.m_crTitleText = 0; }, FALSE},
        {"the grid", [](CRectAncBoxData& d) { d.m_nGridStyle = RECT_ANC_BOXES; }, FALSE},
        {"the line colour", [](CRectAncBoxData& d) { d.m_crLine = 0; }, FALSE},
        {"the spacing", [](CRectAncBoxData& d) { d.m_spacing = CDecimal::FromDouble(0.003); }, FALSE},
    };
    for (const auto& c : cases) {
        CRectAncBoxData original;
        // Gender coding is off by default. It's turned on before the copy is made, so that the
        // change to 2 compares two nonzero values; the titles flag starts at 1 anyway.
        original.m_bGenderCoded = 1;
        CRectAncBoxData changed(original);
        c.change(changed);
        EXPECT_EQ(changed.IsEqual(original), c.equal) << c.why;
        CRectAncBoxData copy;
        copy.Copy(changed);
        EXPECT_TRUE(copy.IsEqual(changed)) << c.why;
        // Copying an object onto itself must keep its contents, which would be lost if Copy
        // cleared the target before reading the source.
        copy.Copy(copy);
        EXPECT_TRUE(copy.IsEqual(changed)) << c.why;
    }
}

} // namespace
