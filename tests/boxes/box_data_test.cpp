// A box's stored settings: their text form read and written back byte for
// byte, the older form with its single-line frame, every refusal, equality,
// and the ready-made amounts of the templates.
#include "boxes/box_data.h"
#include "boxes/box_layout_tables.h"
#include "boxes/frame_styles.h"

#include "box_test_support.h"
#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

CString PackItems(std::initializer_list<const char*> items)
{
    CStringArray array;
    for (const char* item : items)
        array.Add(item);
    return EncodeStringArray(array);
}

// A box data text of version "b" with the given items changed.
CString BoxDataText(std::initializer_list<std::pair<int, const char*>> changes = {}, int count = 15)
{
    CStringArray items;
    items.SetSize(count);
    const char* defaults[15] = {"b", "Title", "",  "3", "U2:aa0.1 in", "p0:ap0%", "ap50%", "aa1 in", "",
                                "",  "t",     "f", "",  "#ff8000",     ""};
    for (int i = 0; i < count && i < 15; i++)
        items[i] = defaults[i];
    if (count > 14)
        items[14] = GetSingleLineFrame().SaveToString();
    for (const auto& [index, text] : changes)
        items[index] = text;
    return EncodeStringArray(items);
}

TEST(BoxDataText, ReadsEveryFieldAndWritesTheSameBytes)
{
    const CString text = BoxDataText();
    CBoxData data;
    ASSERT_TRUE(data.LoadFromString(text));
    EXPECT_EQ(data.m_strName, "Title");
    EXPECT_EQ(data.m_nId, 3);
    EXPECT_EQ(data.m_horzPos.m_nRelation, BOXREL_AFTER_BOX);
    EXPECT_EQ(data.m_horzPos.m_nBoxId, 2);
    EXPECT_EQ(data.m_width.m_nHow, BOXPOS_PAGE_PERCENT);
    EXPECT_EQ(data.m_height.m_nHow, BOXPOS_FIXED);
    EXPECT_TRUE(data.m_bAllowPageSpanning);
    EXPECT_FALSE(data.m_bStretchHeight);
    EXPECT_EQ(data.m_crBackColour, RGB(255, 128, 0));
    EXPECT_TRUE(data.m_frame.IsEqual(GetSingleLineFrame()));
    EXPECT_EQ(data.SaveToString(), text);
}

TEST(BoxDataText, RefusesMalformedTexts)
{
    struct Case {
        const char* why;
        CString text;
    } cases[] = {
        {"not a string array", "zzz"},
        {"empty array", PackItems({})},
        {"version b with 14 items", BoxDataText({}, 14)},
        {"version a with 15 items", BoxDataText({{0, "a"}})},
        {"unknown version", BoxDataText({{0, "c"}})},
        {"id not a number", BoxDataText({{3, "x"}})},
        {"negative id", BoxDataText({{3, "-1"}})},
        {"empty id", BoxDataText({{3, ""}})},
        {"horizontal position", BoxDataText({{4, "l0:ap1%"}})},
        {"vertical position", BoxDataText({{5, "p0"}})},
        {"width", BoxDataText({{6, "az"}})},
        {"height", BoxDataText({{7, ""}})},
        {"page spanning letter", BoxDataText({{10, "x"}})},
        {"stretch letter", BoxDataText({{11, "tt"}})},
        {"colour", BoxDataText({{13, "#12345"}})},
        {"frame", BoxDataText({{14, "nonsense"}})},
    };
    for (const Case& c : cases) {
        CBoxData data;
        EXPECT_FALSE(data.LoadFromString(c.text)) << c.why;
    }
}

TEST(BoxDataText, ReadsTheOlderFormWithASingleLineFrame)
{
    CStringArray items;
    items.SetSize(14);
    items[0] = "a";
    items[1] = "Old";
    items[2] = "never read";
    items[3] = "0";
    items[4] = "p0:ap0%";
    items[5] = "p0:ap0%";
    items[6] = "ap100%";
    items[7] = "aa2 in";
    items[8] = "0.005 in";
    items[9] = "0.02";
    items[10] = "f";
    items[11] = "t";
    items[12] = "#000000";
    items[13] = "Default";
    CBoxData data;
    ASSERT_TRUE(data.LoadFromString(EncodeStringArray(items)));
    EXPECT_TRUE(data.m_frame.IsEqual(GetSingleLineFrame()));
    EXPECT_TRUE(data.m_bStretchHeight);
    EXPECT_EQ(data.m_crBackColour, DEFAULT_COLOUR);

    items[8] = "0 in";
    items[12] = "#ff0000";
    ASSERT_TRUE(data.LoadFromString(EncodeStringArray(items)));
    EXPECT_FALSE(data.m_frame.HasAnyEdge()) << "no line width: no edges, the padding kept";
    EXPECT_NEAR(data.m_frame.m_padX.ToDouble(), 0.02, 1e-9);
    // only the newest form is written
    CStringArray written;
    ASSERT_TRUE(DecodeStringArray(data.SaveToString(), written));
    EXPECT_EQ(written.GetSize(), 15);
    EXPECT_EQ(written[0], "b");

    for (int bad : {8, 9, 12}) {
        CStringArray broken;
        broken.Copy(items);
        broken[bad] = "-";
        EXPECT_FALSE(data.LoadFromString(EncodeStringArray(broken))) << "item " << bad;
    }
}

TEST(BoxDataText, SetUnsetAndExtremeValuesRoundTrip)
{
    CBoxData values[3];
    // set
    values[0].m_strName = "Sire, \"Dam\"\r\n\x80\xff";
    values[0].m_nId = 12;
    values[0].m_horzPos.m_nRelation = BOXREL_ALIGN_FAR_SIDE;
    values[0].m_horzPos.m_nBoxId = 3;
    values[0].m_horzPos.m_spacing.SetBoxPercent(3, CDecimal::FromDouble(12.5, 5));
    values[0].m_vertPos.m_nRelation = BOXREL_FROM_FAR_MARGIN;
    values[0].m_vertPos.m_spacing.SetFixed(BoxInches(0.33333333));
    values[0].m_width.SetFixed(BoxInches(2.75));
    values[0].m_height.SetBoxPercent(7, CDecimal::FromInt(100));
    values[0].m_bAllowPageSpanning = 1;
    values[0].m_bStretchHeight = 2;
    values[0].m_crBackColour = RGB(1, 2, 3);
    values[0].m_frame = *FindFrameStyle("Frame - Triple Line With Fancy Corners");
    // values[1]: every default
    // extreme
    values[2].m_strName = CString('x', 5000);
    values[2].m_nId = 2147483647;
    values[2].m_width.SetFixed(BoxInches(4294967295.0));
    values[2].m_height.SetPagePercent(CDecimal::FromDouble(-99999.99999, 5));
    values[2].m_crBackColour = RGB(255, 255, 255);
    for (const CBoxData& data : values) {
        CBoxData back;
        const CString text = data.SaveToString();
        ASSERT_TRUE(back.LoadFromString(text));
        EXPECT_TRUE(back.IsEqual(data));
        EXPECT_EQ(back.SaveToString(), text);
    }
    EXPECT_EQ(values[1].m_crBackColour, DEFAULT_COLOUR);
}

TEST(BoxDataEquality, EveryFieldCounts)
{
    CBoxData base;
    base.m_strName = "Name";
    std::vector<std::function<void(CBoxData&)>> changes = {
        [](CBoxData& d) { d.m_strName = "name"; },
        [](CBoxData& d) { d.m_nId = 1; },
        [](CBoxData& d) { d.m_horzPos.m_nRelation = BOXREL_FROM_FAR_MARGIN; },
        [](CBoxData& d) { d.m_vertPos.m_spacing.SetFixed(BoxInches(1)); },
        [](CBoxData& d) { d.m_width.SetPagePercent(CDecimal::FromInt(1)); },
        [](CBoxData& d) { d.m_height.SetFixed(BoxInches(0)); },
        [](CBoxData& d) { d.m_bAllowPageSpanning = 1; },
        [](CBoxData& d) { d.m_bStretchHeight = 1; },
        [](CBoxData& d) { d.m_crBackColour = RGB(0, 0, 0); },
        [](CBoxData& d) { d.m_frame.m_bTop = TRUE; },
    };
    for (size_t i = 0; i < changes.size(); i++) {
        CBoxData changed(base);
        EXPECT_TRUE(changed.IsEqual(base));
        changes[i](changed);
        EXPECT_FALSE(changed.IsEqual(base)) << "change " << i;
    }
    CBoxData flags(base);
    base.m_bStretchHeight = 1;
    flags.m_bStretchHeight = 2; // both set
    EXPECT_TRUE(flags.IsEqual(base));
}

TEST(StdBoxPosSpecs, HoldPercentagesAndFixedAmounts)
{
    EXPECT_EQ(GetStdBoxPosSpec(0).m_nHow, BOXPOS_PAGE_PERCENT);
    EXPECT_EQ(GetStdBoxPosSpec(100).m_percent.ToDouble(), 100);
    EXPECT_EQ(GetStdBoxPosSpec(STD_BOX_POS_FIXED_0).m_nHow, BOXPOS_FIXED);
    EXPECT_EQ(GetStdBoxPosSpec(STD_BOX_POS_FIXED_0).m_amount.ToDouble(), 0);
    const double fixed[] = {0.02, 0.1, 0.25, 0.5, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 10; i++)
        EXPECT_DOUBLE_EQ(GetStdBoxPosSpec(102 + i).m_amount.ToDouble(), fixed[i]);
    CBoxData page;
    page.m_vertPos.m_nRelation = BOXREL_AFTER_BOX;
    page.m_vertPos.m_nBoxId = 4;
    page.SetToFillPage();
    EXPECT_EQ(page.SaveToString(), [] {
        CBoxData expected;
        expected.m_horzPos.m_spacing.SetFixed(BoxInches(0));
        expected.m_vertPos.m_spacing.SetFixed(BoxInches(0));
        expected.m_width.SetPagePercent(CDecimal::FromInt(100));
        expected.m_height.SetPagePercent(CDecimal::FromInt(100));
        return expected.SaveToString();
    }());
    CStringArray relations;
    EXPECT_EQ(CString(GetBoxLayoutChoiceList(BOX_CHOICES_VERT_RELATIONS)).Left(45),
              "From the top margin of the printable page,Fro");
}

} // namespace
