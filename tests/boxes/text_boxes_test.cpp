// Text boxes and simple text boxes: made from their kind letters, their text
// forms read and written back byte for byte (older forms by their rules),
// equality, and their typeset text drawn inside their frames.
#include "boxes/simple_text_box.h"
#include "boxes/text_box.h"

#include "box_test_support.h"
#include "foundation/string_array_codec.h"
#include "ui/button_image_layout.h"
#include "ui/ui_globals.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An item may itself be an encoded array, which is how the tests build a box's nested text form
// with one part damaged.
CString Pack(std::initializer_list<CString> items)
{
    CStringArray array;
    for (const CString& item : items)
        array.Add(item);
    return EncodeStringArray(array);
}

// The letter is matched with its case, and an unknown one gives null. The caller owns the box,
// hence the unique_ptr.
TEST(BoxKinds, MadeFromTheirLetters)
{
    struct Case {
        char letter;
        bool made;
    } cases[] = {{'t', true}, {'s', true}, {'T', false}, {'x', false}, {'\0', false}, {'S', false}};
    for (const Case& c : cases) {
        std::unique_ptr<CBox> box(CreateBoxOfKind(c.letter));
        EXPECT_EQ(box != nullptr, c.made) << c.letter;
        if (box) {
            EXPECT_EQ(box->GetKindLetter(), c.letter);
        }
    }
    std::unique_ptr<CBox> simple(CreateBoxOfKind('s'));
    auto* made = dynamic_cast<CSimpleTextBox*>(simple.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_data.m_strName, "");
    EXPECT_EQ(made->m_textData.m_strText, "");
    EXPECT_EQ(made->m_textData.m_strStyleName, "Default");
    // Anchor 6 is the north-west cell, so a new simple text starts at the top left.
    EXPECT_EQ(made->m_textData.m_nAnchor, 6);
    EXPECT_EQ(made->m_textData.m_nJustify, TEXT_JUSTIFY_LEFT);
    EXPECT_EQ(CSimpleTextBox("Title").m_data.m_strName, "Title");
}

// The option calls have to succeed even with null arguments, and RealizePalettes gives the same -1
// as text slots that have not been laid out.
TEST(BoxBase, AnswersForEveryKind)
{
    CTextBox box;
    EXPECT_TRUE(box.HasFrame());
    EXPECT_FALSE(box.WantsOptionsPage());
    EXPECT_FALSE(box.WantsOtherRecordsPage());
    EXPECT_TRUE(box.SetUpOutputOptions(nullptr, nullptr, 0, nullptr, 0, ""));
    EXPECT_TRUE(box.TakeOutputOptions(nullptr, nullptr, 0, nullptr, 0, ""));
    CBoxPropertyChoices choices;
    EXPECT_FALSE(box.DescribeOutputOption(choices, 0, 0));
    EXPECT_EQ(box.GetPropertiesCaption(), "%s Box Properties");
    EXPECT_EQ(box.RealizePalettes(nullptr, FALSE), -1);
    EXPECT_EQ(box.HookCommand(57600), 0);
}

// Both the box data and the text area get values unlike the defaults. Every call builds a new box,
// so a test may change its own freely.
CTextBox FullTextBox()
{
    CTextBox box;
    box.m_data.m_strName = "Notes";
    box.m_data.m_nId = 9;
    box.m_data.m_width.SetPagePercent(CDecimal::FromInt(40));
    box.m_data.m_bStretchHeight = 1;
    CTextArea& area = box.m_textData.m_textArea;
    area.m_nParagraphGap = 2;
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        area.m_astrTexts[cell].Format("<Name> %d", cell);
        area.m_astrStyleNames[cell] = cell ? "Default" : "Print Header";
        area.m_anJustify[cell] = cell % 3;
    }
    return box;
}

TEST(TextBoxText, RoundTripsByteForByte)
{
    for (const CTextBox& box : {CTextBox(), FullTextBox()}) {
        const CString text = box.SaveToString();
        CTextBox back;
        ASSERT_TRUE(back.LoadFromString(text));
        EXPECT_TRUE(back.IsEqual(&box));
        EXPECT_EQ(back.SaveToString(), text);
    }
    CStringArray items;
    ASSERT_TRUE(DecodeStringArray(CTextBox().SaveToString(), items));
    // The outer array holds a version letter, the box data and the text data. The text data is an
    // array again, of its own version letter and the text area.
    ASSERT_EQ(items.GetSize(), 3);
    EXPECT_EQ(items[0], "a");
    CStringArray inner;
    ASSERT_TRUE(DecodeStringArray(items[2], inner));
    EXPECT_EQ(inner.GetSize(), 2);
}

// Apart from the empty text, each case has one fault at one level, from the outer array down to
// the text area, and loading has to pass the failure up. Only the return value is checked, so
// nothing here says what the box holds after a refusal.
TEST(TextBoxText, RefusesMalformedTexts)
{
    const CString data = CBoxData().SaveToString(), area = CTextArea().SaveToString();
    const CString inner = Pack({"a", area});
    struct Case {
        const char* why;
        CString text;
    } cases[] = {
        {"four items", Pack({"a", data, inner, ""})},
        {"version b", Pack({"b", data, inner})},
        {"bad box part", Pack({"a", "junk", inner})},
        {"inner of three items", Pack({"a", data, Pack({"a", area, ""})})},
        {"inner version b", Pack({"a", data, Pack({"b", area})})},
        {"bad text area", Pack({"a", data, Pack({"a", "junk"})})},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        CTextBox box = FullTextBox();
        EXPECT_FALSE(box.LoadFromString(c.text)) << c.why;
    }
}

// The three boxes start equal, so b and c each differ from a in one value. Another kind of box or
// null counts as unequal and is not an error.
TEST(TextBoxEquality, AStyleNameOrTheBoxDataDiffers)
{
    CTextBox a = FullTextBox(), b = FullTextBox(), c = FullTextBox();
    EXPECT_TRUE(a.IsEqual(&b));
    b.m_textData.m_textArea.m_astrStyleNames[4] = "Print Header";
    EXPECT_FALSE(a.IsEqual(&b));
    c.m_data.m_strName = "Other";
    EXPECT_FALSE(a.IsEqual(&c)) << "boxes that differ only in name";
    CSimpleTextBox simple;
    EXPECT_FALSE(a.IsEqual(&simple));
    EXPECT_FALSE(a.IsEqual(nullptr));
    // The clone is compared before Reset changes a, and the unique_ptr frees it.
    std::unique_ptr<CCloneableObject> clone(a.Clone());
    EXPECT_TRUE(a.IsEqual(clone.get()));
    a.Reset();
    EXPECT_TRUE(a.m_textData.m_textArea.IsEmpty());
    EXPECT_EQ(a.m_data.m_strName, "");
}

CString SimpleDataText(std::initializer_list<const char*> items)
{
    CStringArray array;
    for (const char* item : items)
        array.Add(item);
    return EncodeStringArray(array);
}

// The items are the version letter, text, style name, justification and anchor; version b adds the
// flag for dropping blank lines and version c the sideways flag. The count must fit the letter
// exactly, 5, 6 or 7, so "a" with 6 items is refused. A flag that an older version lacks reads as
// 0. Justification ends at 2 and the anchor at 8.
TEST(SimpleTextBoxText, ReadsEveryVersion)
{
    struct Case {
        const char* why;
        CString text;
        bool reads;
        int dropBlankLines, sideways;
    } cases[] = {
        {"version a", SimpleDataText({"a", "Title", "Print Header", "1", "0"}), true, 0, 0},
        {"version b", SimpleDataText({"b", "Title", "Print Header", "1", "0", "t"}), true, 1, 0},
        {"version c", SimpleDataText({"c", "Title", "Print Header", "1", "0", "f", "t"}), true, 0, 1},
        {"a with 6 items", SimpleDataText({"a", "Title", "Print Header", "1", "0", "t"}), false, 0, 0},
        {"c with 6 items", SimpleDataText({"c", "Title", "Print Header", "1", "0", "t"}), false, 0, 0},
        {"justification 3", SimpleDataText({"a", "Title", "Print Header", "3", "0"}), false, 0, 0},
        {"anchor 9", SimpleDataText({"a", "Title", "Print Header", "1", "9"}), false, 0, 0},
        {"anchor -1", SimpleDataText({"a", "Title", "Print Header", "1", "-1"}), false, 0, 0},
        {"bad flag", SimpleDataText({"b", "Title", "Print Header", "1", "0", "yes"}), false, 0, 0},
        {"version d", SimpleDataText({"d", "Title", "Print Header", "1", "0", "f", "t"}), false, 0, 0},
    };
    for (const Case& c : cases) {
        CSimpleTextBoxData data;
        ASSERT_EQ(data.LoadFromString(c.text) != FALSE, c.reads) << c.why;
        if (!c.reads)
            continue;
        EXPECT_EQ(data.m_strText, "Title");
        EXPECT_EQ(data.m_strStyleName, "Print Header");
        EXPECT_EQ(data.m_nJustify, 1);
        EXPECT_EQ(data.m_nAnchor, 0);
        EXPECT_EQ(data.m_bDropBlankLines, c.dropBlankLines) << c.why;
        EXPECT_EQ(data.m_bSideways, c.sideways) << c.why;
        CStringArray written;
        ASSERT_TRUE(DecodeStringArray(data.SaveToString(), written));
        EXPECT_EQ(written.GetSize(), 7) << "only the newest is written";
    }
}

TEST(SimpleTextBoxText, RoundTripsAndCompares)
{
    CSimpleTextBox box("Title");
    box.m_data.m_nId = 2;
    box.m_textData.m_strText = "Pedigree of <Name>\r\n";
    box.m_textData.m_strStyleName = "";
    box.m_textData.m_nAnchor = 8;
    box.m_textData.m_nJustify = 2;
    // A flag of 2 is true without being 1, and the box read back must still compare equal,
    // whichever true value reading gives it.
    box.m_textData.m_bDropBlankLines = 2;
    box.m_textData.m_bSideways = 1;
    for (const CSimpleTextBox& original : {CSimpleTextBox(), box}) {
        const CString text = original.SaveToString();
        CSimpleTextBox back;
        ASSERT_TRUE(back.LoadFromString(text));
        EXPECT_TRUE(back.IsEqual(&original));
        EXPECT_EQ(back.SaveToString(), text);
    }
    CSimpleTextBox other(box), same(box);
    other.m_textData.m_bSideways = 0;
    EXPECT_FALSE(other.IsEqual(&box)) << "only the sideways flag differs";
    EXPECT_TRUE(same.IsEqual(&box));
    CSimpleTextBox bad;
    EXPECT_FALSE(bad.LoadFromString(Pack({"a", CBoxData().SaveToString()})));
    EXPECT_FALSE(bad.LoadFromString(Pack({"a", CBoxData().SaveToString(), "junk"})));
}

// Boxes on a memory bitmap at 100 units per inch, laid out on a letter page.
class TextBoxDrawTest : public ::testing::Test {
protected:
    // One unit is a hundredth of an inch, so the page is 850 by 1100. The last argument is the
    // margin of 50 from which the expected rectangles below are worked out.
    TextBoxDrawTest() : m_form(100, 850, 1100, 50), m_canvas(850, 1100, 100) {}

    void LayOutAndDraw(CBox* box, const char* picture)
    {
        // The order matters. Preparing supplies the texts, Solve uses them to settle m_rect, and
        // the insets then give the inner width at which the content is measured. That measuring
        // builds the typesetters which drawing needs. A failed ASSERT leaves this helper only, and
        // the calling test goes on.
        box->PrepareForRecord(nullptr, BOX_NO_RECORD);
        ASSERT_TRUE(m_form.Solve(nullptr, m_canvas.DC()));
        box->m_frameInsets = box->m_data.m_frame.GetInsets(100, 100);
        const CRect& rect = box->m_rect;
        const CSize content =
            box->MeasureContent(nullptr, &m_form, m_canvas.DC(),
                                rect.Width() - box->m_frameInsets.left - box->m_frameInsets.right, -1, -1, -1);
        EXPECT_GT(content.cx, 0);
        box->DrawBackgroundAndFrame(nullptr, m_canvas.DC(), 0, 0, rect, m_canvas.Rect(), 9, 0, rect);
        m_canvas.SavePng(picture);
    }

    TestBoxForm m_form;
    BoxCanvas m_canvas;
};

TEST_F(TextBoxDrawTest, ASimpleTextAnchoredSouthEastDrawsRightAligned)
{
    auto* box = m_form.Add(new CSimpleTextBox("Title"), 1);
    box->m_data.m_horzPos.LoadFromString("p0:aa1 in");
    box->m_data.m_vertPos.LoadFromString("p0:aa1 in");
    box->m_data.m_width.SetFixed(BoxInches(4));
    box->m_data.m_height.SetFixed(BoxInches(2));
    box->m_data.m_frame.SetSingleLine(BoxInches(0.02), BoxInches(0.1), RGB(0, 0, 0));
    box->m_textData.m_strText = "Champion\nDralec Sovereign of Wendover";
    box->m_textData.m_nAnchor = 7;
    box->m_textData.m_nJustify = TEXT_JUSTIFY_RIGHT;
    LayOutAndDraw(box, "simple-text-south-east");
    // The box starts at the margin of 50 plus one inch, 150, and is 400 by 200, so it ends at 550
    // and 350. The frame takes 2 for its line and 10 for its gap on each side, which leaves 162 to
    // 538 across and 162 to 338 down.
    const CRect content(162, 162, 538, 338);
    const CRect ink = m_canvas.InkBox(content);
    EXPECT_GE(ink.right, content.right - 3) << "in the bottom-right corner";
    EXPECT_GE(ink.bottom, content.bottom - 8);
    EXPECT_GT(ink.left, content.left + content.Width() / 3);
    // both lines end at the right
    const std::vector<int> rows = [&] {
        std::vector<int> inkRows;
        for (int y = ink.top; y < ink.bottom; y++)
            if (m_canvas.Ink(CRect(ink.left, y, ink.right, y + 1)) > 0)
                inkRows.push_back(y);
        return inkRows;
    }();
    ASSERT_FALSE(rows.empty());
    // The top and bottom 8 rows of ink stand for the two lines. With right justification both end
    // at about the same x, and "Champion", being shorter, starts further right. Left-aligned lines
    // in the same corner would fail both checks.
    const CRect first = m_canvas.InkBox(CRect(ink.left, ink.top, ink.right, ink.top + 8));
    const CRect last = m_canvas.InkBox(CRect(ink.left, ink.bottom - 8, ink.right, ink.bottom));
    EXPECT_NEAR(first.right, last.right, 3) << "right-aligned lines";
    EXPECT_GT(first.left, last.left) << "the shorter line starts further right";
}

TEST_F(TextBoxDrawTest, ATextBoxDrawsEveryCellInsideItsFrame)
{
    auto* box = m_form.Add(new CTextBox, 1);
    box->m_data.m_horzPos.LoadFromString("p0:ap0%");
    box->m_data.m_vertPos.LoadFromString("p0:ap0%");
    box->m_data.m_width.SetPagePercent(CDecimal::FromInt(100));
    box->m_data.m_height.SetFixed(BoxInches(3));
    box->m_data.m_frame.SetSingleLine(BoxInches(0.03), BoxInches(0.1), RGB(0, 0, 0));
    const char* names[TEXT_AREA_CELLS] = {"Centre",     "North",      "South",      "East",      "West",
                                          "North-East", "North-West", "South-East", "South-West"};
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
        box->m_textData.m_textArea.m_astrTexts[cell] = names[cell];
    LayOutAndDraw(box, "text-box-nine-cells");
    // The full width between the margins runs from 50 to 800, and three inches of height from 50
    // to 350. A line of 3 and a gap of 10 take 13 from each side.
    const CRect content(50 + 13, 50 + 13, 800 - 13, 350 - 13);
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        const CSize size = box->m_slots.GetCellSize(cell);
        const CRect place = AlignRectInRect(size.cx, size.cy, content, 0, 0, cell);
        EXPECT_GT(m_canvas.Ink(place), 10) << names[cell];
    }
    EXPECT_EQ(m_canvas.Ink(CRect(0, 360, 850, 1100)), 0);
    // a new layout keeps the prepared texts
    box->DiscardLayout();
    EXPECT_EQ(box->m_slots.m_apTypesetters[0], nullptr);
    EXPECT_EQ(box->m_slots.m_astrPrepared[0], "Centre");
}

TEST_F(TextBoxDrawTest, AStretchingTextBoxGrowsToItsText)
{
    auto* box = m_form.Add(new CTextBox, 1);
    box->m_data.m_horzPos.LoadFromString("p0:ap0%");
    box->m_data.m_vertPos.LoadFromString("p0:ap0%");
    box->m_data.m_width.SetFixed(BoxInches(2));
    box->m_data.m_height.SetFixed(BoxInches(0.2));
    box->m_data.m_bStretchHeight = 1;
    box->m_data.m_frame.SetSingleLine(BoxInches(0.01), BoxInches(0.05), RGB(0, 0, 0));
    CString text;
    for (int line = 0; line < 12; line++)
        text += "Generation line of the pedigree\n";
    box->m_textData.m_textArea.m_astrTexts[6] = text;
    box->PrepareForRecord(nullptr, BOX_NO_RECORD);
    // The fixed height of 0.2 inch is 20 units, far too little for twelve lines. Solve has to
    // measure the prepared text to stretch the box, which is why the cell size can be read without
    // a call to MeasureContent.
    ASSERT_TRUE(m_form.Solve(nullptr, m_canvas.DC()));
    const CSize measured = box->m_slots.GetCellSize(6);
    EXPECT_GT(measured.cy, 100);
    // The frame takes 1 for its line and 5 for its gap, 6 at the top and 6 at the bottom, hence
    // 12.
    EXPECT_EQ(box->m_cy, measured.cy + 12) << "the text and the frame's insets";
}

} // namespace
