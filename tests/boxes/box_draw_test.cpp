// A box draws its background, its frame and its content into its device
// rectangle, clipped; in design mode on screen only a placeholder.
#include "boxes/box.h"
#include "boxes/frame_styles.h"

#include "box_test_support.h"
#include "foundation/colour_codes.h"

#include <gtest/gtest.h>

namespace {

const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF BLUE = RGB(0, 0, 255);
const COLORREF YELLOW = RGB(255, 255, 0);

// A box of 200 x 100 layout units at 100 units per inch, laid out and
// framed with a single line of 0.02 in and 0.1 in of padding.
class BoxDrawTest : public ::testing::Test {
protected:
    BoxDrawTest() : m_form(100, 1000, 1100, 0), m_canvas(300, 200)
    {
        m_box = m_form.Add(new FixedContentBox(CSize(0, 0), BLUE), 1);
        m_box->m_data.m_strName = "Sire";
        m_box->m_data.m_width.SetFixed(BoxInches(2));
        m_box->m_data.m_height.SetFixed(BoxInches(1));
        m_box->m_data.m_frame.SetSingleLine(BoxInches(0.02), BoxInches(0.1), BLACK);
        EXPECT_TRUE(m_form.Solve());
        m_box->m_frameInsets = m_box->m_data.m_frame.GetInsets(100, 100);
    }

    void DrawAt(const CRect& device, UINT flags, const CRect& clip = CRect(0, 0, 300, 200))
    {
        m_box->DrawBackgroundAndFrame(nullptr, m_canvas.DC(), 0, 0, device, clip, flags, 0, device);
    }

    TestBoxForm m_form;
    BoxCanvas m_canvas;
    FixedContentBox* m_box;
};

TEST_F(BoxDrawTest, FrameThenContentInsideTheInsets)
{
    m_box->m_crInk = BLUE;
    DrawAt(CRect(50, 50, 250, 150), BOX_DRAW_CONTENT | BOX_DRAW_SCREEN);
    m_canvas.SavePng("box-frame-and-content");
    EXPECT_EQ(m_box->m_frameInsets, CRect(12, 12, 12, 12));
    EXPECT_EQ(m_box->m_lastContent, CRect(62, 62, 238, 138));
    EXPECT_EQ(m_box->m_nLastFlags, BOX_DRAW_CONTENT | BOX_DRAW_SCREEN);
    EXPECT_EQ(m_canvas.Pixel(100, 50), BLACK) << "the frame's top line";
    EXPECT_EQ(m_canvas.Pixel(100, 51), BLACK);
    EXPECT_EQ(m_canvas.Pixel(100, 52), WHITE) << "the padding is not filled";
    EXPECT_EQ(m_canvas.Pixel(249, 100), BLACK);
    EXPECT_EQ(m_canvas.Pixel(100, 100), BLUE);
    EXPECT_EQ(m_canvas.Count(m_canvas.Rect(), BLUE), 176 * 76);
    EXPECT_EQ(m_box->m_crDrawBackColour, DEFAULT_COLOUR) << "back to no colour after the draw";
}

TEST_F(BoxDrawTest, TheBackgroundFillsOnlyInsideTheFrame)
{
    m_box->m_data.m_crBackColour = YELLOW;
    m_box->m_crInk = YELLOW;
    m_box->m_content = CSize(0, 0);
    DrawAt(CRect(50, 50, 250, 150), BOX_DRAW_CONTENT | BOX_DRAW_PRINTER);
    EXPECT_EQ(m_canvas.Pixel(100, 55), WHITE) << "the frame's insets are not filled";
    EXPECT_EQ(m_canvas.Count(CRect(50, 50, 250, 150), YELLOW), 176 * 76);

    BoxCanvas none(300, 200);
    m_box->m_data.m_crBackColour = DEFAULT_COLOUR;
    m_box->m_crInk = WHITE; // content draws nothing visible
    m_box->DrawBackgroundAndFrame(nullptr, none.DC(), 0, 0, CRect(50, 50, 250, 150), none.Rect(), 9, 0,
                                  CRect(50, 50, 250, 150));
    EXPECT_EQ(none.Count(none.Rect(), YELLOW), 0) << "no colour of its own: no fill";
}

TEST_F(BoxDrawTest, ScalesTheInsetsToTheDrawnSize)
{
    m_box->m_crInk = BLUE;
    DrawAt(CRect(0, 0, 100, 50), BOX_DRAW_CONTENT | BOX_DRAW_SCREEN); // half size
    EXPECT_EQ(m_box->m_lastContent, CRect(6, 6, 94, 44));
    EXPECT_DOUBLE_EQ(m_box->m_dDrawUnitsPerInchX, 50);
    EXPECT_EQ(m_box->ScaleSizeToDraw(CSize(40, 20)), CSize(20, 10));
    EXPECT_EQ(m_box->ScaleSizeToDraw(CSize(1, 1)), CSize(1, 1)) << "never below one unit";
}

// A thin frame drawn much smaller than laid out (a page laid out for the printer,
// shown whole on the screen) keeps a pixel for its line: the background does not
// cover it.
TEST_F(BoxDrawTest, AThinFrameDrawnSmallKeepsItsLine)
{
    m_box->m_data.m_frame.SetSingleLine(BoxInches(0.01), BoxInches(0), BLACK);
    m_box->m_frameInsets = m_box->m_data.m_frame.GetInsets(100, 100);
    ASSERT_EQ(m_box->m_frameInsets, CRect(1, 1, 1, 1));
    m_box->m_data.m_crBackColour = YELLOW;
    m_box->m_crInk = YELLOW;
    m_box->m_content = CSize(0, 0);
    const CRect device(50, 50, 100, 75); // a quarter of the laid-out size
    DrawAt(device, BOX_DRAW_CONTENT | BOX_DRAW_SCREEN);
    m_canvas.SavePng("box-thin-frame-drawn-small");
    EXPECT_EQ(m_box->m_lastContent, CRect(51, 51, 99, 74));
    for (const CPoint& edge : {CPoint(75, 50), CPoint(75, 74), CPoint(50, 60), CPoint(99, 60)})
        EXPECT_EQ(m_canvas.Pixel(edge.x, edge.y), BLACK) << edge.x << ", " << edge.y;
    EXPECT_EQ(m_canvas.Count(device, YELLOW), 48 * 23);
}

TEST_F(BoxDrawTest, DesignModeOnScreenShowsOnlyThePlaceholder)
{
    DrawAt(CRect(50, 50, 250, 150), BOX_DRAW_DESIGN | BOX_DRAW_SCREEN);
    m_canvas.SavePng("box-design-placeholder");
    EXPECT_EQ(m_box->m_nDraws, 0);
    EXPECT_EQ(m_canvas.Count(m_canvas.Rect(), BLUE, 60), m_canvas.Count(CRect(50, 50, 250, 150), BLUE, 60))
        << "nothing outside the box";
    EXPECT_GT(m_canvas.Count(CRect(50, 50, 250, 150), RGB(127, 127, 127), 30), 500) << "grey hatching";
    EXPECT_GT(m_canvas.Count(CRect(50, 50, 250, 150), BLUE, 80), 20) << "the name in blue";
    EXPECT_EQ(m_canvas.Ink(CRect(0, 0, 50, 200)), 0);

    // printing draws the content even with the design flag
    BoxCanvas printed(300, 200);
    m_box->DrawBackgroundAndFrame(nullptr, printed.DC(), 0, 0, CRect(50, 50, 250, 150), printed.Rect(),
                                  BOX_DRAW_DESIGN | BOX_DRAW_PRINTER | BOX_DRAW_CONTENT, 0, CRect());
    EXPECT_EQ(m_box->m_nDraws, 1);
    EXPECT_EQ(printed.Count(printed.Rect(), RGB(127, 127, 127), 30), 0);
}

TEST_F(BoxDrawTest, NothingIsDrawnOutsideTheClipOrWithoutSize)
{
    DrawAt(CRect(50, 50, 250, 150), 5, CRect(0, 0, 40, 40));
    EXPECT_EQ(m_box->m_nDraws, 0);
    EXPECT_EQ(m_canvas.Ink(m_canvas.Rect()), 0);

    DrawAt(CRect(50, 50, 250, 150), 5, CRect(100, 0, 150, 200));
    EXPECT_EQ(m_box->m_lastClip, CRect(100, 62, 150, 138));
    EXPECT_EQ(m_canvas.Ink(CRect(0, 0, 100, 200)), 0);
    EXPECT_EQ(m_canvas.Ink(CRect(150, 0, 300, 200)), 0);

    FixedContentBox flat;
    flat.m_data.m_frame.SetSingleLine(BoxInches(0.05), BoxInches(0), BLACK);
    BoxCanvas canvas(300, 200);
    flat.DrawBackgroundAndFrame(nullptr, canvas.DC(), 0, 0, CRect(10, 10, 100, 100), canvas.Rect(), 9, 0, CRect());
    EXPECT_EQ(canvas.Ink(canvas.Rect()), 0) << "a box with no layout draws nothing";
}

TEST_F(BoxDrawTest, OffsetsMoveTheFrameOnlyThroughItsOrigin)
{
    m_box->m_data.m_frame = *FindFrameStyle("Separator Above - Single Line");
    m_box->m_frameInsets = m_box->m_data.m_frame.GetInsets(100, 100);
    DrawAt(CRect(50, 50, 250, 150), 9);
    const CRect plain = m_canvas.InkBox(m_canvas.Rect());
    BoxCanvas shifted(300, 200);
    m_box->DrawBackgroundAndFrame(nullptr, shifted.DC(), 30, -20, CRect(50, 50, 250, 150), shifted.Rect(), 9, 0,
                                  CRect());
    EXPECT_EQ(shifted.InkBox(shifted.Rect()), plain) << "the device rectangle is where it draws";
    EXPECT_EQ(plain.top, 50);
}

} // namespace
