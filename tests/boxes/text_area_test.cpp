// The text area: its text form, field name prefixes, and the nine anchored
// cells laid out in three rows (widths shared within a row, the maximum
// height shared between rows), turned sideways, and drawn at their anchors.
#include "boxes/box_text_slots.h"
#include "boxes/text_area.h"

#include "box_test_support.h"
#include "foundation/named_string_map.h"
#include "foundation/string_array_codec.h"
#include "foundation/windows_version.h"
#include "render/typesetter.h"
#include "ui/button_image_layout.h"

#include <gtest/gtest.h>

namespace {

// Three areas cover the range: one set in full, one left at its defaults and one at extremes. The
// area read back must be equal, and its text must match too.
TEST(TextAreaText, SetUnsetAndExtremeRoundTrip)
{
    CTextArea areas[3];
    areas[0].m_nParagraphGap = 4;
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        areas[0].m_astrTexts[cell].Format("{b+}<Name>{b-}, cell %d\r\n\"quoted\"", cell);
        // Even cells get an empty style name, which has to come back empty and not as "Default".
        areas[0].m_astrStyleNames[cell] = cell % 2 ? "Print Header" : "";
        areas[0].m_anJustify[cell] = (cell + 1) % 3;
    }
    areas[2].m_nParagraphGap = INT_MAX;
    areas[2].m_astrTexts[8] = CString('\xff', 40000);
    for (const CTextArea& area : areas) {
        const CString text = area.SaveToString();
        CTextArea back;
        // Text put here beforehand shows that loading replaces a cell even where the saved one is
        // empty.
        back.m_astrTexts[3] = "left over";
        ASSERT_TRUE(back.LoadFromString(text));
        EXPECT_TRUE(back.IsEqual(area));
        EXPECT_EQ(back.SaveToString(), text);
    }
    EXPECT_TRUE(areas[1].IsEmpty());
    EXPECT_FALSE(areas[0].IsEmpty());
    EXPECT_EQ(areas[1].m_anJustify[2], TEXT_JUSTIFY_CENTRE);
    EXPECT_EQ(areas[1].m_anJustify[3], TEXT_JUSTIFY_LEFT);
    EXPECT_EQ(areas[1].m_astrStyleNames[8], "Default");
}

TEST(TextAreaText, RefusesWhatIsNotVersionAWith29Items)
{
    CStringArray good;
    ASSERT_TRUE(DecodeStringArray(CTextArea().SaveToString(), good));
    // The count is the version, the paragraph gap and three values for each of nine cells: 1 + 1 +
    // 27 = 29. The cases below find justifications at items 11, 12 and 19.
    ASSERT_EQ(good.GetSize(), 29);
    struct Case {
        const char* why;
        int index; // -1: drop the last item
        const char* item;
    } cases[] = {
        {"28 items", -1, nullptr},       {"version b", 0, "b"},        {"negative gap", 1, "-1"},
        {"gap not a number", 1, "wide"}, {"justification 3", 11, "3"}, {"justification -1", 19, "-1"},
        {"empty justification", 12, ""},
    };
    // Each case makes one change to a fresh copy of a valid array, so that change alone accounts
    // for the refusal.
    for (const Case& c : cases) {
        CStringArray items;
        items.Copy(good);
        if (c.index < 0)
            items.SetSize(28);
        else
            items[c.index] = c.item;
        CTextArea area;
        EXPECT_FALSE(area.LoadFromString(EncodeStringArray(items))) << c.why;
    }
    CTextArea area;
    EXPECT_FALSE(area.LoadFromString("not an array"));
}

// Between changes b is set back to a, so each comparison rests on one differing part. The last
// check confirms that this assignment restores equality; without it the earlier differences would
// prove little.
TEST(TextAreaEquality, EveryPartCounts)
{
    CTextArea a, b;
    b.m_astrStyleNames[4] = "default";
    EXPECT_FALSE(a.IsEqual(b)) << "style names with case";
    b = a;
    b.m_anJustify[0] = 2;
    EXPECT_FALSE(a.IsEqual(b));
    b = a;
    b.m_nParagraphGap = 1;
    EXPECT_FALSE(a.IsEqual(b));
    b = a;
    b.m_astrTexts[7] = " ";
    EXPECT_FALSE(a.IsEqual(b));
    b = a;
    EXPECT_TRUE(a.IsEqual(b));
}

// The prefix goes in after each "<" that no backslash escapes, nested ones included. The text
// itself is rewritten, so calls add up: an empty prefix leaves the "^" of the earlier call in
// place.
TEST(TextAreaPrefix, PointsFieldNamesAtARelative)
{
    CTextArea area;
    area.m_astrTexts[0] = "<Name> \\<b> <<Inner>>";
    area.m_astrTexts[5] = "no fields";
    area.PrefixFieldNames("^");
    EXPECT_EQ(area.m_astrTexts[0], "<^Name> \\<b> <^<^Inner>>");
    EXPECT_EQ(area.m_astrTexts[5], "no fields");
    EXPECT_EQ(area.m_astrTexts[1], "");
    area.PrefixFieldNames("");
    EXPECT_EQ(area.m_astrTexts[0], "<^Name> \\<b> <^<^Inner>>");
    area.m_astrTexts[2] = "<Sire>";
    area.PrefixFieldNames("FatherMother");
    EXPECT_EQ(area.m_astrTexts[2], "<FatherMotherSire>");
}

TEST(TextAreaCell, SetsStyleAndTextWithTermsExpanded)
{
    CTextArea area;
    area.SetCell(7, "Print Header", "~Animal~ details");
    EXPECT_EQ(area.m_astrStyleNames[7], "Print Header");
    EXPECT_EQ(area.m_astrTexts[7].Find('~'), -1) << static_cast<const char*>(area.m_astrTexts[7]);
    // Cell numbers run from 0 to 8, and a number on either side has to be ignored.
    area.SetCell(9, "x", "y"); // no such cell
    area.SetCell(-1, "x", "y");
    EXPECT_FALSE(area.IsEmpty());
}

// Cells laid out on a memory bitmap at 100 pixels per inch in 12 point Arial.
class TextAreaLayoutTest : public ::testing::Test {
protected:
    TextAreaLayoutTest() : m_canvas(600, 400, 100) { m_styles.SetAt("Body", "Arial,12"); }

    // A text laid out alone as the slots would lay it out.
    CSize Alone(const char* text, int width, int flags = 0)
    {
        CTypesetter typesetter;
        typesetter.Layout(m_styles, m_canvas.DC(), width, -1, 0, text, "Body", -1, -1, flags);
        // The extents follow the direction of the text, so for a rotated text they are swapped to
        // give the width and height seen on the page.
        return typesetter.IsRotated() ? CSize(typesetter.m_nExtentHeight, typesetter.m_nExtentWidth)
                                      : CSize(typesetter.m_nExtentWidth, typesetter.m_nExtentHeight);
    }
    void Set(int cell, const char* text)
    {
        m_area.m_astrTexts[cell] = text;
        m_area.m_astrStyleNames[cell] = "Body";
    }
    CSize Measure(int width, int maxHeight = -1, BOOL fill = FALSE, int flags = 0)
    {
        // Measuring works on the texts that Prepare has stored, so Prepare runs first. A maximum
        // height of -1 sets no limit.
        m_slots.Prepare(m_area, nullptr, BOX_NO_RECORD, "", nullptr);
        return m_slots.Measure(m_styles, m_area, m_canvas.DC(), width, maxHeight, -1, -1, flags, fill);
    }

    BoxCanvas m_canvas;
    CNamedStringMap m_styles;
    CTextArea m_area;
    CBoxTextSlots m_slots;
};

const char* const LONG_TEXT = "Champion Dralec Sovereign of Wendover, sire of many litters and winner of shows";

// Cells are numbered centre 0, north 1, south 2, east 3, west 4, north-east 5, north-west 6,
// south-east 7 and south-west 8. The top row is therefore 6, 1, 5. Empty neighbours take no width
// and get no typesetter.
TEST_F(TextAreaLayoutTest, AnEastCellAloneGetsTheWholeWidth)
{
    Set(5, LONG_TEXT);
    const CSize size = Measure(300);
    EXPECT_EQ(size, Alone(LONG_TEXT, 300));
    EXPECT_EQ(m_slots.GetCellSize(5), size);
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
        EXPECT_EQ(m_slots.m_apTypesetters[cell] != nullptr, cell == 5) << cell;
}

TEST_F(TextAreaLayoutTest, SideCellsShareWhatTheMiddleLeaves)
{
    Set(0, "Sovereign");
    Set(4, LONG_TEXT);
    Set(3, LONG_TEXT);
    const CSize middle = Alone("Sovereign", 300);
    // The middle text is laid out at the full width first, and what it leaves is halved for the
    // sides: a middle 80 wide leaves (300 - 80) / 2 = 110 for each.
    const int side = (300 - middle.cx) / 2;
    const CSize size = Measure(300);
    EXPECT_EQ(m_slots.GetCellSize(0), middle);
    EXPECT_EQ(m_slots.GetCellSize(4), Alone(LONG_TEXT, side));
    EXPECT_EQ(m_slots.GetCellSize(3), Alone(LONG_TEXT, side));
    EXPECT_EQ(size.cy, Alone(LONG_TEXT, side).cy) << "the row is as high as its highest cell";

    // without a middle text the west cell takes the width, the east the rest
    m_area.m_astrTexts[0].Empty();
    m_area.m_astrTexts[4] = "Sire:";
    Measure(300);
    // West is measured first here. If "Sire:" is 40 wide, the east text has to wrap at 260.
    const CSize west = Alone("Sire:", 300);
    EXPECT_EQ(m_slots.GetCellSize(4), west);
    EXPECT_EQ(m_slots.GetCellSize(3), Alone(LONG_TEXT, 300 - west.cx));
}

TEST_F(TextAreaLayoutTest, RowsShareTheMaximumHeightAndDropWhatNoLongerFits)
{
    Set(1, "North");
    Set(0, "Middle");
    Set(2, "South");
    const int row = Alone("North", 300).cy;
    ASSERT_GT(row, 5);
    EXPECT_EQ(Measure(300).cy, 3 * row);

    // With rows 20 high the limit is 30: the north row takes 20, the middle row is offered the
    // remaining 10, and the south row goes.
    const int limit = row + row / 2; // the first row fits, the second half does
    const CSize limited = Measure(300, limit);
    EXPECT_LE(limited.cy, limit);
    EXPECT_NE(m_slots.m_apTypesetters[1], nullptr);
    EXPECT_EQ(m_slots.m_apTypesetters[2], nullptr) << "the third row is dropped whole";

    // Filling does not share the limit out: all three rows keep their typesetters although their
    // heights add up to more than the limit.
    const CSize filled = Measure(300, limit, TRUE);
    EXPECT_EQ(filled.cy, limit) << "filling answers the maximum";
    for (int cell : {0, 1, 2})
        EXPECT_NE(m_slots.m_apTypesetters[cell], nullptr) << "every row is offered the whole height";

    // Zero is a real limit, unlike -1, and leaves not even the first row a typesetter.
    EXPECT_EQ(Measure(300, 0).cy, 0);
    EXPECT_EQ(m_slots.m_apTypesetters[1], nullptr);
}

TEST_F(TextAreaLayoutTest, HeightsLeftOnAPageNeverHang)
{
    Set(1, LONG_TEXT);
    Set(2, LONG_TEXT);
    m_slots.Prepare(m_area, nullptr, BOX_NO_RECORD, "", nullptr);
    // The pairs set an ordinary page beside values that could trap a loop moving text from page to
    // page: nothing left, a negative remainder, a page one unit high and INT_MAX. Each call has to
    // return, and with some height.
    for (const auto& [left, page] : {std::pair{25, 100}, {-7, -1}, {0, 1}, {INT_MAX, 1}, {3, INT_MAX}}) {
        const CSize size = m_slots.Measure(m_styles, m_area, m_canvas.DC(), 200, -1, left, page, 0, FALSE);
        EXPECT_GT(size.cy, 0) << left << " of " << page;
    }
}

TEST_F(TextAreaLayoutTest, ASidewaysCellTakesATurnedRectangleAtItsAnchor)
{
    const int saved = g_nWindowsVersionCode;
    g_nWindowsVersionCode = 9;
    Set(7, "Sideways label");
    m_area.m_anJustify[7] = TEXT_JUSTIFY_RIGHT;
    const CSize size = Measure(400, -1, FALSE, TYPESET_ROTATED);
    // The global goes back before the first ASSERT, which leaves the test when it fails; restored
    // any later, it could stay at 9 for the tests that follow.
    g_nWindowsVersionCode = saved;
    ASSERT_TRUE(m_slots.m_apTypesetters[7]->IsRotated());
    EXPECT_GT(size.cy, 2 * size.cx) << "taller than wide";
    const CRect content(100, 50, 500, 350);
    m_slots.Draw(m_canvas.DC(), content, m_canvas.Rect(), 400, 300, 400, 300, 0);
    m_canvas.SavePng("text-area-sideways");
    const CRect ink = m_canvas.InkBox(m_canvas.Rect());
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_GE(ink.left, content.right - size.cx - 1);
    EXPECT_LE(ink.bottom, content.bottom + 1);
    EXPECT_GE(ink.bottom, content.bottom - 4) << "in the south-east corner";
}

TEST_F(TextAreaLayoutTest, AMiddleTextTallerThanItsShareStaysClearOfTheCornerLabels)
{
    // a parent's cell: its label in the north-west corner, a long name in the middle
    // that wraps to most of the cell's height, the breed in the south-west corner
    const int width = 150;
    // With a label 20 high and a name 100 high, the heights tried are 110, 120 and 80. Plain
    // centring would start the name at 5, at 10 or above the top edge, over the label's first 20
    // units each time. The name therefore has to move below the label, even when it then lacks
    // room.
    const int label = Alone("Sire", width).cy, name = Alone(LONG_TEXT, width).cy;
    ASSERT_GT(name, 3 * label);
    const struct {
        const char* why;
        int height;
    } cases[] = {
        {"the name and half the label fit", name + label / 2},
        {"the name and the label fit", name + label},
        {"less than the name fits", name - label},
    };
    for (const auto& c : cases) {
        const CRect content(0, 0, width, c.height);
        // Reset removes the name and breed of the previous case. The label is then drawn alone,
        // and its ink gives the strip that must stay clear once all three texts are drawn.
        m_area.Reset();
        Set(6, "Sire");
        Measure(width, c.height);
        BoxCanvas alone(width, c.height, 100);
        m_slots.Draw(alone.DC(), content, content, width, c.height, width, c.height, 0);
        const CRect labelInk = alone.InkBox(content);
        ASSERT_FALSE(labelInk.IsRectEmpty()) << c.why;
        Set(0, LONG_TEXT);
        Set(8, "Border Collie");
        Measure(width, c.height);
        BoxCanvas both(width, c.height, 100);
        m_slots.Draw(both.DC(), content, content, width, c.height, width, c.height, 0);
        both.SavePng(std::string("text-area-label-and-long-name-") + std::to_string(c.height));
        // nothing beside the label on its line
        const CRect besideLabel(labelInk.right + 2, labelInk.top, width, labelInk.bottom);
        EXPECT_EQ(both.Ink(besideLabel), 0) << c.why;
        EXPECT_GT(both.Ink(CRect(0, labelInk.bottom, width, c.height)), 100) << c.why << ": the name below it";
    }
}

TEST_F(TextAreaLayoutTest, CellsDrawAtTheirAnchorsScaledToTheDevice)
{
    const char* names[TEXT_AREA_CELLS] = {"C", "N", "S", "E", "W", "NE", "NW", "SE", "SW"};
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
        Set(cell, names[cell]);
    Measure(300);
    // drawn twice as large as laid out
    const CRect content(0, 0, 600, 400);
    // The device size of 600 by 400 against a laid-out size of 300 by 200 doubles each cell: one
    // laid out as 12 by 20 is drawn as 24 by 40, the rectangle computed for it below.
    m_slots.Draw(m_canvas.DC(), content, content, 600, 400, 300, 200, 0);
    m_canvas.SavePng("text-area-anchors");
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        const CSize laid = m_slots.GetCellSize(cell);
        const CRect expected = AlignRectInRect(laid.cx * 2, laid.cy * 2, content, 0, 0, cell);
        CRect ink = m_canvas.InkBox(expected);
        EXPECT_FALSE(ink.IsRectEmpty()) << names[cell];
        CRect outside(expected);
        outside.InflateRect(2, 2);
        EXPECT_TRUE(outside.PtInRect(ink.TopLeft()) && outside.PtInRect(CPoint(ink.right - 1, ink.bottom - 1)))
            << names[cell];
    }
    // a clip leaves out the cells it does not meet
    BoxCanvas clipped(600, 400, 100);
    // The north cell is centred on x = 300, right on the clip's edge, so this also shows that a
    // cell partly inside is cut off there.
    m_slots.Draw(clipped.DC(), content, CRect(0, 0, 300, 100), 600, 400, 300, 200, 0);
    EXPECT_GT(clipped.Ink(CRect(0, 0, 300, 100)), 0);
    EXPECT_EQ(clipped.Ink(CRect(300, 0, 600, 400)), 0);
    EXPECT_EQ(clipped.Ink(CRect(0, 100, 600, 400)), 0);
}

TEST_F(TextAreaLayoutTest, DrawingBeforeMeasuringDrawsNothing)
{
    Set(0, "Text");
    // Preparing stores the texts but builds no typesetters. Draw has to pass over the missing
    // ones, and with none to ask RealizePalettes answers -1.
    m_slots.Prepare(m_area, nullptr, BOX_NO_RECORD, "", nullptr);
    m_slots.Draw(m_canvas.DC(), m_canvas.Rect(), m_canvas.Rect(), 600, 400, 600, 400, 0);
    EXPECT_EQ(m_canvas.Ink(m_canvas.Rect()), 0);
    EXPECT_EQ(m_slots.RealizePalettes(nullptr, TRUE), -1);
}

// Laying the same cells out again gives what the first layout gave: the
// expressions are expanded once, never a second time over their own result,
// and a changed text is expanded afresh.
TEST_F(TextAreaLayoutTest, LayingOutAgainExpandsEachTextOnce)
{
    struct Case {
        const char* first;
        const char* second;
    };
    // The escaped bracket matters most: one expansion turns it into a plain "[", and a second one
    // over that result would take it for the start of an expression. The last two pairs change
    // between an empty and a visible result, so a typesetter must not outlast its text.
    const Case cases[] = {
        {"[cu,dralec sovereign]", "[cu,dralec sovereign]"},
        {"\\[cu,dralec sovereign]", "\\[cu,dralec sovereign]"}, // a plain "[" stays plain
        {"[cu,dralec]", "[cl,SOVEREIGN OF WENDOVER]"},
        {"[s,a,b,yes,]", "[s,a,a,Champion Dralec,]"}, // from nothing to a text
        {"[s,a,a,Champion Dralec,]", "[s,a,b,yes,]"}, // and back
    };
    for (const Case& test : cases) {
        Set(4, test.first);
        EXPECT_EQ(Measure(400), Alone(test.first, 400)) << test.first;
        EXPECT_EQ(Measure(400), Alone(test.first, 400)) << test.first << " again";
        Set(4, test.second);
        EXPECT_EQ(Measure(400), Alone(test.second, 400)) << test.first << " then " << test.second;
    }
}

TEST_F(TextAreaLayoutTest, ACopyKeepsItsOwnTypesetters)
{
    Set(6, "North-west");
    Measure(300);
    CBoxTextSlots copy(m_slots);
    // The original's typesetters go before the copy is used, so a copy that merely shared the
    // pointers would draw from freed memory.
    m_slots.DeleteTypesetters();
    ASSERT_NE(copy.m_apTypesetters[6], nullptr);
    EXPECT_EQ(copy.m_astrPrepared[6], "North-west");
    copy.Draw(m_canvas.DC(), CRect(0, 0, 300, 200), m_canvas.Rect(), 300, 200, 300, 200, 0);
    EXPECT_GT(m_canvas.Ink(CRect(0, 0, 150, 50)), 0);
    // Clear drops the prepared texts as well, where DeleteTypesetters drops the layout.
    copy.Clear();
    EXPECT_EQ(copy.m_apTypesetters[6], nullptr);
    EXPECT_EQ(copy.m_astrPrepared[6], "");
}

} // namespace
