// The frame model: its text forms (the empty frame, the single-line frame and
// the full form, and the three older versions), every refusal, equality by
// value, the insets it gives the content, and the standard style library.
#include "boxes/frame.h"
#include "boxes/frame_styles.h"

#include "box_test_support.h"
#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"

#include <gtest/gtest.h>

namespace {

CStringArray Items(const CString& text)
{
    CStringArray items;
    EXPECT_TRUE(DecodeStringArray(text, items));
    return items;
}

// A frame with something other than its default in every field.
CFrame EveryFieldSet()
{
    CFrame frame;
    frame.m_bTop = TRUE;
    frame.m_bRight = FALSE;
    frame.m_bBottom = 2;
    frame.m_bLeft = TRUE;
    frame.m_padX = BoxInches(0.125);
    frame.m_padY = BoxInches(0.33333333);
    for (int i = 0; i < FRAME_LINE_COUNT; i++) {
        CFrameLine& line = frame.m_lines[i];
        line.m_width = BoxInches(0.01 * (i + 1));
        line.m_nTiling = i % 3;
        line.m_crColour = i == 4 ? DEFAULT_COLOUR : RGB(i * 20, 255 - i, 7);
        line.m_strStyle = i % 2 ? "Std-Ribbon" : "hollow ellipse";
        line.m_bStretch = i % 2;
        line.m_mag = CDecimal::FromDouble(50.5 + i, 5);
        line.m_nDpi = i == 8 ? -300 : 96 + i;
        line.m_fade = CDecimal::FromDouble(i * 3.25, 5);
        line.m_bTransparent = !(i % 3);
    }
    for (int i = 0; i < FRAME_CORNER_COUNT; i++) {
        CFrameCorner& corner = frame.m_corners[i];
        corner.m_strStyle = i == 0 ? "Std-Corner-Curly" : "Rectangle";
        corner.m_size = BoxInches(0.1 * (i + 1));
        corner.m_crColour = RGB(10, 20, 30 + i);
        corner.m_gapX = BoxInches(0.01 * i);
        corner.m_gapY = BoxInches(-0.02 * i);
        corner.m_padX = BoxInches(0.3 + i);
        corner.m_padY = BoxInches(0.4 + i);
        corner.m_mag = CDecimal::FromDouble(200 - i, 5);
        corner.m_fade = CDecimal::FromDouble(i, 5);
        corner.m_bTransparent = i % 2;
    }
    return frame;
}

TEST(FrameText, TheReferenceFramesWriteTwoItems)
{
    CFrame empty;
    CStringArray items = Items(empty.SaveToString());
    ASSERT_EQ(items.GetSize(), 2);
    EXPECT_EQ(items[0], "d");
    EXPECT_EQ(items[1], "0");

    CFrame single;
    single.SetSingleLine(BoxInches(0.005), CDecimal::FromDouble(0.0200, 4), RGB(0, 0, 0));
    items = Items(single.SaveToString());
    ASSERT_EQ(items.GetSize(), 2);
    EXPECT_EQ(items[1], "1") << "decimals compare by value, whatever their places";

    CFrame back;
    back.m_bTop = TRUE;
    ASSERT_TRUE(back.LoadFromString(single.SaveToString()));
    EXPECT_TRUE(back.IsEqual(GetSingleLineFrame()));
    ASSERT_TRUE(back.LoadFromString(empty.SaveToString()));
    EXPECT_TRUE(back.IsEqual(GetEmptyFrame()));
}

TEST(FrameText, EveryFieldRoundTripsInEveryUnit)
{
    const int saved = g_nMeasurementUnits;
    const CFrame frames[] = {EveryFieldSet(), *FindFrameStyle("Separator Above - Single Line")};
    for (const CFrame& frame : frames) {
        for (int unit = 0; unit < 4; unit++) {
            g_nMeasurementUnits = unit;
            const CString text = frame.SaveToString();
            EXPECT_EQ(Items(text).GetSize(), 129);
            g_nMeasurementUnits = 3 - unit;
            CFrame back;
            ASSERT_TRUE(back.LoadFromString(text)) << unit;
            EXPECT_TRUE(back.IsEqual(frame)) << unit;
            g_nMeasurementUnits = unit;
            EXPECT_EQ(back.SaveToString(), text) << "written back byte for byte";
        }
    }
    g_nMeasurementUnits = saved;
}

TEST(FrameText, ExtremeValuesRoundTrip)
{
    CFrame frame;
    frame.m_padX = BoxInches(4294967295.0);
    frame.m_padY = BoxInches(-4294967295.0);
    frame.m_lines[0].m_width = BoxInches(0.00000001);
    frame.m_lines[0].m_nDpi = INT_MIN;
    frame.m_lines[8].m_nDpi = INT_MAX;
    frame.m_lines[8].m_strStyle = CString('s', 3000);
    frame.m_corners[3].m_mag = CDecimal::FromDouble(4294967295.0, 5);
    frame.m_corners[3].m_strStyle = "";
    CFrame back;
    ASSERT_TRUE(back.LoadFromString(frame.SaveToString()));
    EXPECT_TRUE(back.IsEqual(frame));
}

// The items of a full frame text with one item changed.
CString FullText(int index = -1, const char* item = nullptr, int count = 129)
{
    CStringArray items = Items(EveryFieldSet().SaveToString());
    if (index >= 0)
        items[index] = item;
    items.SetSize(count);
    return EncodeStringArray(items);
}

// An older version's text: the newest items thinned to the version's items.
CString OlderText(char version, int dropLast = 0)
{
    const CStringArray full = Items(EveryFieldSet().SaveToString());
    const int lineItems = version == 'a' ? 5 : version == 'b' ? 8 : 9;
    const int cornerItems = version == 'a' ? 7 : version == 'b' ? 9 : 10;
    CStringArray items;
    items.Add(CString(version));
    for (int i = 2; i < 8; i++)
        items.Add(full[i]);
    for (int line = 0; line < FRAME_LINE_COUNT; line++)
        for (int k = 0; k < lineItems; k++)
            items.Add(full[8 + line * 9 + k]);
    for (int corner = 0; corner < FRAME_CORNER_COUNT; corner++)
        for (int k = 0; k < cornerItems; k++)
            items.Add(full[89 + corner * 10 + k]);
    items.SetSize(items.GetSize() - dropLast);
    return EncodeStringArray(items);
}

TEST(FrameText, OlderVersionsReadWithTheDefaultsOfWhatTheyLack)
{
    const CFrame expected = EveryFieldSet();
    for (char version : {'a', 'b', 'c'}) {
        CFrame frame;
        ASSERT_TRUE(frame.LoadFromString(OlderText(version))) << version;
        for (int i = 0; i < FRAME_LINE_COUNT; i++) {
            EXPECT_EQ(frame.m_lines[i].m_strStyle, expected.m_lines[i].m_strStyle);
            EXPECT_EQ(frame.m_lines[i].m_nDpi, version == 'a' ? 72 : expected.m_lines[i].m_nDpi);
            EXPECT_EQ(frame.m_lines[i].m_bTransparent != 0,
                      version == 'c' ? expected.m_lines[i].m_bTransparent != 0 : true);
        }
        EXPECT_EQ(frame.m_corners[2].m_mag.ToDouble(), version == 'a' ? 100 : 198);
        EXPECT_NEAR(frame.m_corners[1].m_padY.ToDouble(), 1.4, 1e-9);
        if (version == 'c') {
            EXPECT_TRUE(frame.IsEqual(expected));
        }
    }
}

TEST(FrameText, RefusesWhatDoesNotFitAVersion)
{
    CStringArray d2;
    d2.Add("d");
    d2.Add("2");
    struct Case {
        const char* why;
        CString text;
    } cases[] = {
        {"not a string array", "#"},
        {"no items", EncodeStringArray(CStringArray())},
        {"c with 127 items", OlderText('c', 1)},
        {"a with 81 items",
         [] {
             CStringArray items = Items(OlderText('a'));
             items.Add("extra");
             return EncodeStringArray(items);
         }()},
        {"d 2 with 128 items", FullText(-1, nullptr, 128)},
        {"d 2 alone", EncodeStringArray(d2)},
        {"d 3", FullText(1, "3")},
        {"D", FullText(0, "D")},
        {"version e", FullText(0, "e")},
        {"an empty colour", FullText(10, "")},
        {"a bad edge letter", FullText(2, "x")},
        {"a bad measurement", FullText(6, "-. in")},
        {"a bad tiling letter", FullText(9, "q")},
        {"a bad dpi", FullText(14, "72dpi")},
        {"a bad corner size", FullText(90, "..")},
        {"a bad corner transparency", FullText(128, "maybe")},
        {"a thousand lines",
         [] {
             const CStringArray full = Items(FullText());
             CStringArray items;
             for (int i = 0; i < 8; i++)
                 items.Add(full[i]);
             for (int i = 0; i < 1000 * 9; i++)
                 items.Add(i % 9 == 0 ? "0.01 in" : "t");
             for (INT_PTR i = 89; i < full.GetSize(); i++)
                 items.Add(full[i]);
             return EncodeStringArray(items);
         }()},
    };
    for (const Case& c : cases) {
        CFrame frame;
        EXPECT_FALSE(frame.LoadFromString(c.text)) << c.why;
    }
    // a refused text leaves a reset frame when it fails before any field
    CFrame frame = EveryFieldSet();
    EXPECT_FALSE(frame.LoadFromString(OlderText('c', 1)));
    EXPECT_TRUE(frame.IsEqual(CFrame()));
}

TEST(FrameText, LettersAndUnitsAreReadAsWritten)
{
    CFrame frame;
    ASSERT_TRUE(frame.LoadFromString(FullText(9, "W")));
    EXPECT_EQ(frame.m_lines[0].m_nTiling, FRAME_TILED_WHOLE);
    ASSERT_TRUE(frame.LoadFromString(FullText(6, "25.4 mm")));
    EXPECT_EQ(frame.m_padX.ToDouble(), 1.0);
    ASSERT_TRUE(frame.LoadFromString(FullText(6, "36PT")));
    EXPECT_EQ(frame.m_padX.ToDouble(), 0.5);
    ASSERT_TRUE(frame.LoadFromString(FullText(2, "u")));
    EXPECT_TRUE(frame.m_bTop) << "undetermined counts as on";
    ASSERT_TRUE(frame.LoadFromString(FullText(10, "default")));
    EXPECT_EQ(frame.m_lines[0].m_crColour, DEFAULT_COLOUR);
}

TEST(FrameEquality, StylesWithCaseDecimalsByValue)
{
    CFrame a = EveryFieldSet(), b = EveryFieldSet();
    b.m_padX = CDecimal::FromDouble(0.125, 3);
    EXPECT_TRUE(a.IsEqual(b));
    b.m_bBottom = TRUE; // 2 and 1 are both on
    EXPECT_TRUE(a.IsEqual(b));
    b.m_lines[1].m_strStyle = "std-ribbon";
    EXPECT_FALSE(a.IsEqual(b)) << "styles compare with case";
    b = a;
    b.m_lines[8].m_nDpi = 97;
    EXPECT_FALSE(a.IsEqual(b));
    b = a;
    b.m_corners[3].m_gapY = BoxInches(0);
    EXPECT_FALSE(a.IsEqual(b));
    b = a;
    b.m_corners[0].m_bTransparent = !a.m_corners[0].m_bTransparent;
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(FrameInsets, EdgesPadsAndCornerPads)
{
    CFrame top;
    top.m_bTop = TRUE;
    top.m_lines[0].m_width = BoxInches(0.005);
    top.m_padY = BoxInches(0.02);
    EXPECT_EQ(top.GetInsets(600, 600), CRect(0, 15, 0, 0));

    CFrame double_ = *FindFrameStyle("Frame - Double Line");
    EXPECT_EQ(double_.GetInsets(100, 200), CRect(13, 26, 13, 26)) << "0.09 lines + 0.04 pad";

    // an edge that is off still gets the larger of its corners' pads
    CFrame scissors = *FindFrameStyle("Separator Above - Cut Line, Scissors Left");
    EXPECT_EQ(scissors.GetInsets(100, 100), CRect(0, 30, 0, 0));
    CFrame corners;
    corners.m_corners[FRAME_SE].m_padX = BoxInches(0.5);
    corners.m_corners[FRAME_SE].m_padY = BoxInches(0.25);
    EXPECT_EQ(corners.GetInsets(100, 100), CRect(0, 0, 50, 25));
    // padding larger than a corner's pad wins
    corners.m_bRight = TRUE;
    corners.m_padX = BoxInches(0.75);
    EXPECT_EQ(corners.GetInsets(100, 100), CRect(0, 0, 75, 25));

    EXPECT_NEAR(double_.GetEdgeExtent(FRAME_EDGE_LEFT).ToDouble(), 0.09, 1e-9) << "without padding";
    EXPECT_EQ(double_.GetEdgeExtent(FRAME_EDGE_LEFT | FRAME_WITH_PADDING).m_nPlaces, 8);

    CFrame absurd;
    absurd.m_bLeft = TRUE;
    for (CFrameLine& line : absurd.m_lines)
        line.m_width = BoxInches(4000000000.0);
    const CRect insets = absurd.GetInsets(600, 600);
    EXPECT_GT(insets.left, 0);
    EXPECT_LE(insets.left, 1 << 28);
}

// Each line of an edge is drawn at least a unit wide: an edge keeps that room where a
// coarse device (a picture of a whole page) rounds its thin lines away.
TEST(FrameInsets, ThinLinesKeepAUnitEach)
{
    CFrame single;
    single.SetSingleLine(BoxInches(0.005), BoxInches(0), RGB(0, 0, 255));
    CFrame topOnly = single;
    topOnly.m_bLeft = topOnly.m_bRight = topOnly.m_bBottom = FALSE;
    CFrame three = single;
    three.m_lines[1].m_width = three.m_lines[2].m_width = BoxInches(0.002);
    CFrame padOnly;
    padOnly.SetSingleLine(BoxInches(0), BoxInches(0.004), RGB(0, 0, 255));
    padOnly.m_bLeft = padOnly.m_bTop = TRUE;
    const struct {
        const char* why;
        const CFrame& frame;
        int units;
        CRect insets;
    } cases[] = {
        {"one line", single, 51, CRect(1, 1, 1, 1)},
        {"one line, finer", single, 600, CRect(3, 3, 3, 3)},
        {"the top only", topOnly, 51, CRect(0, 1, 0, 0)},
        {"three lines", three, 51, CRect(3, 3, 3, 3)},
        {"three lines, finer", three, 600, CRect(5, 5, 5, 5)},
        {"no lines, only padding", padOnly, 51, CRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.frame.GetInsets(c.units, c.units), c.insets) << c.why;
}

TEST(FrameSingleLine, AZeroWidthKeepsOnlyThePadding)
{
    CFrame frame;
    frame.m_bTop = TRUE;
    frame.SetSingleLine(BoxInches(0), BoxInches(0.1), RGB(255, 0, 0));
    EXPECT_FALSE(frame.HasAnyEdge());
    EXPECT_EQ(frame.m_padX.ToDouble(), 0.1);
    EXPECT_EQ(frame.m_padY.ToDouble(), 0.1);
    EXPECT_FALSE(IsPositiveDecimal(frame.m_lines[0].m_width));
    frame.SetSingleLine(BoxInches(0.01), BoxInches(0), RGB(255, 0, 0));
    EXPECT_TRUE(frame.m_bTop && frame.m_bRight && frame.m_bBottom && frame.m_bLeft);
    EXPECT_EQ(frame.m_lines[0].m_crColour, RGB(255, 0, 0));
    EXPECT_EQ(frame.m_lines[0].m_strStyle, "Solid");
}

TEST(FrameShapes, NamedIgnoringCase)
{
    int index = -1;
    EXPECT_TRUE(FindFrameShape("hollow ELLIPSE", &index));
    EXPECT_EQ(index, FRAME_SHAPE_HOLLOW_ELLIPSE);
    EXPECT_TRUE(FindFrameShape("Solid", &index));
    EXPECT_EQ(index, FRAME_SHAPE_SOLID);
    EXPECT_FALSE(FindFrameShape("Std-Ribbon"));
    EXPECT_FALSE(FindFrameShape(""));
    EXPECT_EQ(GetFrameShapeNames().GetSize(), 4);
}

TEST(FrameCornerOfAnchor, ChoosesTheCorner)
{
    CFrame frame = EveryFieldSet();
    EXPECT_EQ(&frame.CornerOfAnchor(5), &frame.m_corners[FRAME_NE]);
    EXPECT_EQ(&frame.CornerOfAnchor(7), &frame.m_corners[FRAME_SE]);
    EXPECT_EQ(&frame.CornerOfAnchor(8), &frame.m_corners[FRAME_SW]);
    EXPECT_EQ(&frame.CornerOfAnchor(6), &frame.m_corners[FRAME_NW]);
    EXPECT_EQ(&frame.CornerOfAnchor(0), &frame.m_corners[FRAME_NW]);
}

TEST(FrameStyleLibrary, FiftyFiveStylesByName)
{
    EXPECT_EQ(GetFrameStyleCount(), 55);
    EXPECT_EQ(GetFrameStyleName(0), "No Frame Or Separator");
    EXPECT_EQ(GetFrameStyleName(54), "Separator To The Right - Single Line With Decorative Stops");
    EXPECT_EQ(FindFrameStyle("frame - double line"), &GetFrameStyle(6));
    EXPECT_EQ(FindFrameStyle("Frame - Quadruple Line"), nullptr);
    EXPECT_EQ(GetFrameStyleName(55), "");
    EXPECT_TRUE(GetFrameStyle(-1).IsEqual(GetEmptyFrame()));

    EXPECT_EQ(Items(GetFrameStyle(0).SaveToString()).GetSize(), 2);
    EXPECT_EQ(Items(GetFrameStyle(1).SaveToString())[1], "1");
    EXPECT_EQ(Items(GetFrameStyle(2).SaveToString()).GetSize(), 129);
    for (int i = 0; i < GetFrameStyleCount(); i++) {
        CFrame back;
        ASSERT_TRUE(back.LoadFromString(GetFrameStyle(i).SaveToString())) << i;
        EXPECT_TRUE(back.IsEqual(GetFrameStyle(i))) << static_cast<const char*>(GetFrameStyleName(i));
        for (int j = 0; j < i; j++)
            EXPECT_FALSE(GetFrameStyle(j).IsEqual(GetFrameStyle(i))) << i << " and " << j;
    }
}

TEST(FrameStyleLibrary, StylesHoldTheirLinesAndCorners)
{
    const CFrame& ribbons = *FindFrameStyle("Frame - Ribbons Left And Right");
    EXPECT_FALSE(ribbons.m_bTop);
    EXPECT_TRUE(ribbons.m_bLeft && ribbons.m_bRight);
    EXPECT_EQ(ribbons.m_lines[1].m_strStyle, "Std-Ribbon");
    EXPECT_EQ(ribbons.m_lines[1].m_nTiling, FRAME_TILED_WHOLE);
    EXPECT_EQ(ribbons.m_lines[1].m_width.ToDouble(), 0.3);
    EXPECT_FALSE(IsPositiveDecimal(ribbons.m_lines[3].m_width));

    const CFrame& swirl = *FindFrameStyle("Separator Above - Swirl");
    EXPECT_FALSE(swirl.m_lines[0].m_bStretch);
    EXPECT_EQ(swirl.m_lines[0].m_crColour, RGB(255, 255, 255));

    const CFrame& stops = *FindFrameStyle("Separator To The Left - Single Line With Decorative Stops");
    EXPECT_EQ(stops.m_corners[FRAME_NW].m_strStyle, "Std-LineStop1Top");
    EXPECT_EQ(stops.m_corners[FRAME_SW].m_strStyle, "Std-LineStop1Bottom");
    EXPECT_EQ(stops.m_corners[FRAME_SW].m_gapY.ToDouble(), 0.05);
    EXPECT_EQ(stops.m_corners[FRAME_SW].m_padX.ToDouble(), 0.18);
    EXPECT_EQ(stops.m_corners[FRAME_NE].m_strStyle, "Solid");

    const CFrame& hollow = *FindFrameStyle("Separator Below - Triple Line With Hollow Corners");
    EXPECT_EQ(hollow.m_corners[FRAME_SW].m_size.ToDouble(), 0.1);
    EXPECT_EQ(hollow.m_corners[FRAME_NW].m_strStyle, "Rectangle");
    EXPECT_EQ(hollow.m_corners[FRAME_NW].m_size.ToDouble(), 0);

    const CFrame& mitred = *FindFrameStyle("Frame - Mitred Style 2");
    EXPECT_EQ(mitred.m_lines[1].m_crColour, 0x7F7F7Fu);
}

} // namespace
