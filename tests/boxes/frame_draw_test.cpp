// Frame drawing read back pixel by pixel on memory bitmaps, at the screen's
// resolution and at 600 dpi: nested lines and their white gaps, corners that
// push the lines back, corner pieces drawn by the edges that are off, tiled
// shapes, the default colour, clipping and the origin.
#include "boxes/frame.h"
#include "boxes/frame_styles.h"

#include "box_test_support.h"
#include "foundation/colour_codes.h"
#include "ui/my_edit.h"

#include <gtest/gtest.h>

namespace {

const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF RED = RGB(255, 0, 0);

// Draws the frame around the outer rectangle with its own insets at the scale.
void DrawFramed(const CFrame& frame, BoxCanvas& canvas, const CRect& outer, double scale, const CRect* clip = nullptr)
{
    frame.Draw(canvas.DC(), outer, clip != nullptr ? *clip : canvas.Rect(), CPoint(0, 0), frame.GetInsets(scale, scale),
               scale, scale);
}

// The frame "Frame - Double Line": two black lines of 0.02 in, 0.05 in apart.
TEST(FrameDraw, DoubleLinesNestWithTheirWhiteGapLeftOut)
{
    struct Case {
        int dpi;
        int outer; // the frame's offset in the canvas
    } cases[] = {{100, 20}, {600, 60}};
    for (const Case& c : cases) {
        const int size = c.dpi * 3;
        BoxCanvas canvas(size + 2 * c.outer, size + 2 * c.outer, c.dpi, WHITE);
        canvas.DC()->FillSolidRect(0, 0, size + 2 * c.outer, size + 2 * c.outer, RED);
        const CRect outer(c.outer, c.outer, c.outer + size, c.outer + size);
        canvas.DC()->FillSolidRect(&outer, WHITE);
        DrawFramed(*FindFrameStyle("Frame - Double Line"), canvas, outer, c.dpi);
        canvas.SavePng("frame-double-" + std::to_string(c.dpi));
        const int line = c.dpi * 2 / 100, gap = c.dpi * 5 / 100; // 0.02 in and 0.05 in
        const int middle = c.outer + size / 2, o = c.outer;
        // down the middle of the top edge: line, gap, line, then the inside
        EXPECT_EQ(canvas.Pixel(middle, o), BLACK);
        EXPECT_EQ(canvas.Pixel(middle, o + line - 1), BLACK);
        EXPECT_EQ(canvas.Pixel(middle, o + line), WHITE);
        EXPECT_EQ(canvas.Pixel(middle, o + line + gap - 1), WHITE);
        EXPECT_EQ(canvas.Pixel(middle, o + line + gap), BLACK);
        EXPECT_EQ(canvas.Pixel(middle, o + 2 * line + gap - 1), BLACK);
        EXPECT_EQ(canvas.Pixel(middle, o + 2 * line + gap), WHITE);
        // the same across the left edge
        EXPECT_EQ(canvas.Pixel(o + line - 1, middle), BLACK);
        EXPECT_EQ(canvas.Pixel(o + line, middle), WHITE);
        EXPECT_EQ(canvas.Pixel(o + line + gap, middle), BLACK);
        // nested: the inner line's corner is a square one line and gap in
        const int inner = o + line + gap;
        EXPECT_EQ(canvas.Pixel(inner, inner), BLACK);
        EXPECT_EQ(canvas.Pixel(inner - 1, inner + line + 2), WHITE) << "the inner line starts one line further in";
        EXPECT_EQ(canvas.Pixel(o + line + 1, o + line + 1), WHITE);
        // the bottom right corner is the mirror of the top left
        const int far = o + size - 1;
        EXPECT_EQ(canvas.Pixel(far, far), BLACK);
        EXPECT_EQ(canvas.Pixel(far - line - gap, far - line - gap), BLACK);
        EXPECT_EQ(canvas.Pixel(far - line, far - line), WHITE);
        // nothing outside the outer rectangle, nothing inside the frame
        EXPECT_EQ(canvas.Count(CRect(0, 0, size + 2 * o, o), RED), (size + 2 * o) * o);
        EXPECT_EQ(canvas.Ink(CRect(o + 2 * line + gap, o + 2 * line + gap, far - 2 * line - gap, far - 2 * line - gap)),
                  0);
    }
}

TEST(FrameDraw, ACornerWithoutItsPicturePushesTheLinesBack)
{
    CFrame frame;
    frame.m_bTop = frame.m_bLeft = TRUE;
    frame.m_lines[0].m_width = BoxInches(0.05);
    frame.m_lines[0].m_crColour = BLACK;
    CFrameCorner& corner = frame.m_corners[FRAME_NW];
    corner.m_strStyle = "Std-No-Such-Corner";
    corner.m_size = BoxInches(0.3);
    corner.m_gapX = BoxInches(0.1);
    corner.m_gapY = BoxInches(0.2);
    BoxCanvas canvas(300, 300);
    DrawFramed(frame, canvas, CRect(10, 10, 290, 290), 100);
    canvas.SavePng("frame-missing-corner");
    EXPECT_EQ(canvas.Ink(CRect(10, 10, 50, 60)), 0) << "nothing in the corner and its gaps";
    EXPECT_EQ(canvas.InkBox(CRect(0, 0, 300, 15)), CRect(50, 10, 290, 15)) << "top line from 0.3 + 0.1 in";
    EXPECT_EQ(canvas.InkBox(CRect(0, 15, 15, 300)), CRect(10, 60, 15, 290)) << "left line from 0.3 + 0.2 in";
}

TEST(FrameDraw, ASeparatorDrawsItsCornerPieceThroughTheTopEdge)
{
    const CFrame& scissors = *FindFrameStyle("Separator To The Left - Cut Line, Scissors Top");
    ASSERT_FALSE(scissors.m_bTop);
    ASSERT_FALSE(CFrame::GetCornerPicturePath("Std-ScissorsPointingDown", 6).IsEmpty())
        << "the frame pictures are written beside the program";
    BoxCanvas canvas(200, 400);
    DrawFramed(scissors, canvas, CRect(10, 10, 190, 390), 100);
    canvas.SavePng("frame-scissors-top");
    const CRect piece = canvas.InkBox(CRect(0, 0, 200, 50));
    EXPECT_GE(piece.left, 10);
    EXPECT_LE(piece.bottom, 50) << "the piece is 0.4 in at most";
    EXPECT_GT(canvas.Ink(CRect(10, 10, 50, 50)), 60) << "the scissors";
    // the cut line: 0.13 in of white, then 0.01 in of black, from below the
    // piece (0.4 in high, as wide as the picture's proportions allow)
    EXPECT_LE(piece.right, 10 + 30);
    const CRect line = canvas.InkBox(CRect(0, 50, 200, 400));
    EXPECT_EQ(line, CRect(10 + 13, 50, 10 + 14, 390));
}

TEST(FrameDraw, AHairlineIsOneUnitThick)
{
    CFrame frame;
    frame.m_bTop = TRUE;
    frame.m_lines[0].m_width = BoxInches(0.001);
    frame.m_lines[0].m_crColour = BLACK;
    BoxCanvas canvas(100, 50);
    frame.Draw(canvas.DC(), CRect(0, 10, 100, 40), canvas.Rect(), CPoint(0, 0), CRect(0, 5, 0, 0), 100, 100);
    EXPECT_EQ(canvas.InkBox(canvas.Rect()), CRect(0, 10, 100, 11));
}

TEST(FrameDraw, WholeTilesOfARectangleLineCentreOnTheEdge)
{
    CFrame frame;
    frame.m_bTop = TRUE;
    CFrameLine& line = frame.m_lines[0];
    line.m_width = BoxInches(0.2);
    line.m_strStyle = "Rectangle";
    line.m_nTiling = FRAME_TILED_WHOLE;
    line.m_crColour = BLACK;
    BoxCanvas canvas(150, 60);
    frame.Draw(canvas.DC(), CRect(20, 10, 130, 50), canvas.Rect(), CPoint(0, 0), CRect(0, 20, 0, 0), 100, 100);
    canvas.SavePng("frame-rectangle-tiles");
    // 110 units take five whole squares of 20, five units spare at each end
    EXPECT_EQ(canvas.InkBox(canvas.Rect()), CRect(25, 10, 125, 30));
    for (int square = 0; square < 5; square++) {
        const int left = 25 + 20 * square;
        EXPECT_EQ(canvas.Pixel(left, 20), BLACK) << square;
        EXPECT_EQ(canvas.Pixel(left + 1, 20), BLACK) << "outlines of 0.02 in";
        EXPECT_EQ(canvas.Pixel(left + 10, 20), WHITE) << "hollow inside";
    }

    line.m_nTiling = FRAME_TILED;
    BoxCanvas tiled(150, 60);
    frame.Draw(tiled.DC(), CRect(20, 10, 130, 50), tiled.Rect(), CPoint(0, 0), CRect(0, 20, 0, 0), 100, 100);
    // tiles from the west end; the last one, touching the edge, is drawn whole
    EXPECT_EQ(tiled.InkBox(tiled.Rect()), CRect(20, 10, 140, 30));
}

TEST(FrameDraw, PicturesTileAlongTheEdge)
{
    CFrame frame;
    frame.m_bTop = TRUE;
    CFrameLine& ribbon = frame.m_lines[0];
    ribbon.m_width = BoxInches(0.3);
    ribbon.m_strStyle = "Std-Ribbon";
    ribbon.m_nTiling = FRAME_TILED_WHOLE;
    // the ribbon's picture is 0.6 x 0.3 in: four whole tiles of 60 in 250 units, centred
    BoxCanvas whole(260, 40, 100);
    frame.Draw(whole.DC(), CRect(0, 0, 250, 40), whole.Rect(), CPoint(0, 0), CRect(0, 30, 0, 0), 100, 100);
    whole.SavePng("frame-ribbon-whole-tiles");
    const CRect ink = whole.InkBox(whole.Rect());
    EXPECT_GE(ink.left, 4);
    EXPECT_LE(ink.right, 246);
    EXPECT_LE(ink.bottom, 30);
    for (int tile = 0; tile < 4; tile++)
        EXPECT_GT(whole.Ink(CRect(5 + 60 * tile, 0, 65 + 60 * tile, 30)), 200) << tile;

    // tiled from the west end, the last tile cut by the clip only
    ribbon.m_nTiling = FRAME_TILED;
    BoxCanvas tiled(260, 40, 100);
    const CRect clip(0, 0, 250, 40);
    frame.Draw(tiled.DC(), CRect(0, 0, 250, 40), clip, CPoint(0, 0), CRect(0, 30, 0, 0), 100, 100);
    const CRect cut = tiled.InkBox(tiled.Rect());
    EXPECT_LE(cut.left, 2);
    EXPECT_GE(cut.right, 240);
    EXPECT_LE(cut.right, 250);

    // the same frame on the right edge takes the picture of that edge: taller than wide
    CFrame right;
    right.m_bRight = TRUE;
    right.m_lines[0] = frame.m_lines[0];
    BoxCanvas side(60, 260, 100);
    right.Draw(side.DC(), CRect(0, 0, 60, 250), side.Rect(), CPoint(0, 0), CRect(0, 0, 30, 0), 100, 100);
    const CRect column = side.InkBox(side.Rect());
    EXPECT_GE(column.left, 30);
    EXPECT_GT(column.Height(), 4 * column.Width());
}

TEST(FrameDraw, ShapesSolidEllipseAndHollowEllipse)
{
    for (const char* style : {"Solid", "Ellipse", "Hollow Ellipse"}) {
        CFrame frame;
        frame.m_bTop = TRUE;
        frame.m_lines[0].m_width = BoxInches(0.4);
        frame.m_lines[0].m_strStyle = style;
        frame.m_lines[0].m_nTiling = FRAME_NOT_TILED;
        frame.m_lines[0].m_crColour = RED;
        BoxCanvas canvas(200, 60);
        frame.Draw(canvas.DC(), CRect(0, 0, 200, 60), canvas.Rect(), CPoint(0, 0), CRect(0, 40, 0, 0), 100, 100);
        canvas.SavePng(std::string("frame-shape-") + style);
        const int red = canvas.Count(canvas.Rect(), RED, 60);
        if (CString(style) == "Solid") {
            EXPECT_EQ(red, 200 * 40);
        } else {
            EXPECT_EQ(canvas.InkBox(canvas.Rect()), CRect(80, 0, 120, 40)) << style << ": one centred tile";
            const bool filled = CString(style) == "Ellipse";
            EXPECT_EQ(canvas.Pixel(100, 20) == RED, filled) << style;
            EXPECT_GT(canvas.Ink(CRect(80, 15, 82, 25)), 0) << style << ": outlined";
        }
    }
}

TEST(FrameDraw, TheDefaultColourIsTheDevicesTextColour)
{
    CFrame frame = *FindFrameStyle("Frame - Single Line");
    frame.m_lines[0].m_crColour = DEFAULT_COLOUR;
    const COLORREF saved = g_crDefaultPrintTextColour;
    g_crDefaultPrintTextColour = RGB(0, 128, 0);
    BoxCanvas canvas(100, 100);
    DrawFramed(frame, canvas, CRect(10, 10, 90, 90), 600);
    g_crDefaultPrintTextColour = saved;
    EXPECT_GT(canvas.Count(canvas.Rect(), RGB(0, 128, 0)), 300);
    EXPECT_EQ(canvas.Count(canvas.Rect(), BLACK), 0);
}

TEST(FrameDraw, ClipAndOriginLimitAndMoveTheDrawing)
{
    const CFrame& frame = *FindFrameStyle("Frame - Triple Line With Hollow Corners");
    BoxCanvas whole(300, 300);
    DrawFramed(frame, whole, CRect(50, 50, 250, 250), 100);
    whole.SavePng("frame-triple-hollow-corners");
    const CRect ink = whole.InkBox(whole.Rect());
    EXPECT_EQ(ink, CRect(50, 50, 250, 250));

    BoxCanvas clipped(300, 300);
    const CRect clip(0, 0, 150, 120);
    DrawFramed(frame, clipped, CRect(50, 50, 250, 250), 100, &clip);
    EXPECT_EQ(clipped.Ink(CRect(150, 0, 300, 300)), 0);
    EXPECT_EQ(clipped.Ink(CRect(0, 120, 300, 300)), 0);
    EXPECT_EQ(clipped.Ink(clip), whole.Ink(clip)) << "the same inside the clip";

    // coordinates of a scrolled space: drawn at minus the origin
    BoxCanvas moved(300, 300);
    frame.Draw(moved.DC(), CRect(1050, 2050, 1250, 2250), CRect(1000, 2000, 1300, 2300), CPoint(1000, 2000),
               frame.GetInsets(100, 100), 100, 100);
    EXPECT_EQ(moved.InkBox(moved.Rect()), CRect(50, 50, 250, 250));
    EXPECT_EQ(moved.Ink(moved.Rect()), whole.Ink(whole.Rect()));
}

TEST(FrameDraw, AbsurdFramesNeitherCrashNorHang)
{
    CFrame frame;
    frame.m_bTop = frame.m_bLeft = frame.m_bRight = frame.m_bBottom = TRUE;
    for (CFrameLine& line : frame.m_lines) {
        line.m_width = BoxInches(0.0001);
        line.m_strStyle = "Rectangle";
        line.m_nTiling = FRAME_TILED;
        line.m_bStretch = FALSE;
    }
    frame.m_lines[4].m_strStyle = "Std-TinyPawsWalking";
    frame.m_lines[4].m_mag = CDecimal::FromDouble(0.001, 5);
    frame.m_lines[4].m_bStretch = FALSE;
    frame.m_lines[5].m_width = BoxInches(4000000000.0);
    frame.m_lines[6].m_nDpi = -5;
    frame.m_corners[FRAME_SE].m_size = BoxInches(4000000000.0);
    frame.m_corners[FRAME_SE].m_strStyle = "Std-Corner-Fancy";
    frame.m_corners[FRAME_NE].m_size = BoxInches(-3);
    frame.m_corners[FRAME_NW].m_gapX = BoxInches(-4000000000.0);
    BoxCanvas canvas(400, 400, 600);
    const CRect outer(-(1 << 26), -(1 << 26), 1 << 26, 1 << 26);
    frame.Draw(canvas.DC(), outer, canvas.Rect(), CPoint(0, 0), CRect(1 << 25, 1 << 25, 1 << 25, 1 << 25), 600, 600);
    frame.Draw(canvas.DC(), CRect(10, 10, 390, 390), canvas.Rect(), CPoint(0, 0), frame.GetInsets(600, 600), 600, 600);
    frame.Draw(canvas.DC(), CRect(10, 10, 390, 390), canvas.Rect(), CPoint(0, 0), CRect(0, 0, 0, 0), 0, -1);
    SUCCEED();
}

} // namespace
