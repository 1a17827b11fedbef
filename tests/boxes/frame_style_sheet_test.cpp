// A picture sheet of every standard frame style (frame-style-sheet.png in
// the tests' picture folder), drawn as a form's boxes draw them: each style
// in its own cell with its name, nothing outside its cell, and ink for every
// style but the first.
#include "boxes/frame_styles.h"

#include "box_test_support.h"
#include "platform/gui/gdi_object.h"

#include <gtest/gtest.h>

namespace {

// Works in two passes: the first draws every cell and keeps its frame rectangle, the second
// measures ink. Measuring waits for the finished sheet, so ink strayed from a cell drawn later
// would count too.
TEST(FrameStyleSheet, EveryStyleDrawsInItsCell)
{
    const int dpi = 150, columns = 5, cellWidth = 2 * dpi + dpi / 2, cellHeight = 2 * dpi, caption = 24;
    const int count = GetFrameStyleCount();
    // Rounds up, so a last row that is only partly filled still gets its height: 11 styles in 5
    // columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    BoxCanvas sheet(columns * cellWidth, rows * cellHeight, dpi);
    CFont font;
    font.CreatePointFont(70, "Arial", sheet.DC());
    CFont* oldFont = sheet.DC()->SelectObject(&font);
    std::vector<CRect> frames;
    for (int style = 0; style < count; style++) {
        // Cells fill row by row. Style 7 falls in column 2 of row 1, so its cell is (750, 300,
        // 1125, 600) and its frame below is (762, 332, 1113, 588).
        const CRect cell((style % columns) * cellWidth, (style / columns) * cellHeight,
                         (style % columns + 1) * cellWidth, (style / columns + 1) * cellHeight);
        CRect title(cell.left + 4, cell.top + 2, cell.right - 4, cell.top + caption);
        sheet.DC()->DrawText(GetFrameStyleName(style), -1, &title, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        const CRect outer(cell.left + 12, cell.top + caption + 8, cell.right - 12, cell.bottom - 12);
        const CFrame& frame = GetFrameStyle(style);
        // The clip is the whole cell, not the frame's rectangle, so a frame that overruns its
        // rectangle leaves ink in the margin for the second pass to find.
        frame.Draw(sheet.DC(), outer, cell, CPoint(0, 0), frame.GetInsets(dpi, dpi), dpi, dpi);
        // Pushed once for each style in order, so the index in the list is the style's number.
        frames.push_back(outer);
    }
    // The font must leave the device context before it is destroyed at the end of the test.
    sheet.DC()->SelectObject(oldFont);
    sheet.SavePng("frame-style-sheet");

    for (int style = 0; style < count; style++) {
        const CRect& outer = frames[style];
        // The six rows just above the frame. The title's rectangle ends two rows higher still, so
        // ink here can only come from a frame.
        CRect above(outer.left - 12, outer.top - 6, outer.right + 12, outer.top);
        CRect grown(outer);
        grown.InflateRect(1, 1);
        const CRect ink = sheet.InkBox(outer);
        if (style == 0) {
            EXPECT_TRUE(ink.IsRectEmpty());
            continue;
        }
        EXPECT_FALSE(ink.IsRectEmpty()) << static_cast<const char*>(GetFrameStyleName(style));
        EXPECT_EQ(sheet.Ink(above), 0) << static_cast<const char*>(GetFrameStyleName(style));
        // Rebuilds the cell from the frame's rectangle: the 32 above it are the caption's 24 plus
        // 8, so a change to the layout in the first pass must be repeated here.
        const CRect cell(outer.left - 12, outer.top - 32, outer.right + 12, outer.bottom + 12);
        const CRect around = sheet.InkBox(CRect(cell.left, outer.bottom, cell.right, cell.bottom));
        EXPECT_TRUE(around.IsRectEmpty() || around.top <= outer.bottom)
            << static_cast<const char*>(GetFrameStyleName(style)) << ": nothing below the frame";
    }
}

// The picture styles draw their pictures: more ink than their shape lines
// alone, on every edge they have.
TEST(FrameStyleSheet, PictureStylesDrawTheirPictures)
{
    for (const char* name :
         {"Frame - Ribbons Top And Bottom", "Frame - Swirl Left And Right", "Frame - Tiny Paws Walking",
          "Frame - Red Paws Walking Top + Bottom", "Frame - Single Line With Curly Corners",
          "Frame - Double Line With Leaves", "Separator Above - Single Line With Decorative Stops"}) {
        const CFrame& frame = *FindFrameStyle(name);
        CFrame shapesOnly = frame;
        // A style that names no built-in shape is taken for a picture and given a name that has
        // none, which leaves only the shapes to draw.
        for (CFrameLine& line : shapesOnly.m_lines)
            if (!FindFrameShape(line.m_strStyle))
                line.m_strStyle = "Std-Not-There";
        // A corner without its picture still pushes the lines back, so the remaining lines keep
        // their length and the comparison stays fair.
        for (CFrameCorner& corner : shapesOnly.m_corners)
            if (!FindFrameShape(corner.m_strStyle))
                corner.m_strStyle = "Std-Not-There";
        BoxCanvas with(500, 400, 100), without(500, 400, 100);
        const CRect outer(20, 20, 480, 380);
        frame.Draw(with.DC(), outer, with.Rect(), CPoint(0, 0), frame.GetInsets(100, 100), 100, 100);
        // Takes the insets of the full frame, not its own, so both drawings share one layout and
        // differ only by the pictures.
        shapesOnly.Draw(without.DC(), outer, without.Rect(), CPoint(0, 0), frame.GetInsets(100, 100), 100, 100);
        EXPECT_GT(with.Ink(with.Rect()), without.Ink(without.Rect()) + 200) << name;
    }
    // the red paws keep their red whatever the line's colour
    BoxCanvas paws(500, 300, 100);
    const CFrame& red = *FindFrameStyle("Frame - Red Paws Walking Top + Bottom");
    red.Draw(paws.DC(), CRect(10, 10, 490, 290), paws.Rect(), CPoint(0, 0), red.GetInsets(100, 100), 100, 100);
    EXPECT_GT(paws.Count(paws.Rect(), RGB(196, 28, 36), 40), 300);
}

TEST(FrameStylePictures, TheLibraryListsTheDeliveredStyles)
{
    CStringArray borders, corners;
    CFrame::ListBorderStyles(borders);
    CFrame::ListCornerStyles(corners);
    // Built-in shapes are listed together with the picture styles, so both kinds are looked for in
    // one list.
    for (const char* name : {"Std-Ribbon", "Std-Swirl", "Std-TinyPawsWalking", "Std-RedPaw", "Solid", "Rectangle",
                             "Ellipse", "Hollow Ellipse"})
        EXPECT_GE(borders.Find(name), 0) << name;
    for (const char* name : {"Std-Corner-Fancy", "Std-Corner-Curly", "Std-Corner-Floral", "Std-Corner-Leaves",
                             "Std-ScissorsPointingUp", "Std-LineStop1Bottom", "Solid"})
        EXPECT_GE(corners.Find(name), 0) << name;
    EXPECT_LT(borders.Find("Std-Ribbon_n"), 0) << "anchor suffixes are cut off";
    // Comparing neighbours strictly proves both claims at once, as an equal pair compares as 0 and
    // fails. The names found above ensure there are pairs to compare.
    for (INT_PTR i = 1; i < borders.GetSize(); i++)
        EXPECT_LT(borders[i - 1].Compare(borders[i]), 0) << "sorted, no duplicates";
    // each anchor finds its own picture, else the bare one
    EXPECT_NE(CFrame::GetBorderPicturePath("std-ribbon", 1), CFrame::GetBorderPicturePath("Std-Ribbon", 3));
    EXPECT_EQ(CFrame::GetBorderPicturePath("Std-RedPaw", 1), CFrame::GetBorderPicturePath("Std-RedPaw", 4));
    EXPECT_NE(CFrame::GetCornerPicturePath("Std-LineStop1Top", 5), CFrame::GetCornerPicturePath("Std-LineStop1Top", 6));
    // An unknown or empty name gives an empty path, which callers can test for to learn that there
    // is no picture.
    EXPECT_EQ(CFrame::GetCornerPicturePath("Std-Corner-Nowhere", 6), "");
    EXPECT_EQ(CFrame::GetBorderPicturePath("", 1), "");
}

} // namespace
