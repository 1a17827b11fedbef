// The pedigree chart's layout: columns, cells, title band, gaps and lines of
// every style and generation count at several sizes, and the sizes too
// small to lay out.
#include "boxes/rect_anc_layout.h"

#include "foundation/colour_codes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const COLORREF LINE_COLOUR = RGB(0, 0, 0);

// The count has to be set before SetDefaultWidths, which takes no argument and has only the data's
// own count to go by. For 4 generations the shares come to 21, 22, 25 and 32 percent, as the boxed
// case below shows: 210, 220, 250 and 320 of 1000 pixels.
CRectAncBoxData Chart(int generations, int grid, BOOL titles = TRUE)
{
    CRectAncBoxData data;
    data.m_nGenerations = generations;
    data.SetDefaultWidths();
    data.m_nGridStyle = grid;
    data.m_bShowTitles = titles;
    return data;
}

// Passes the size twice, as the output and as the reference, so lines and title are used unscaled.
// One line value serves both directions. Tests that need a scale or a root path call Compute
// themselves.
CRectAncLayout Lay(const CRectAncBoxData& data, int width, int height, int line, int title, BOOL draw = TRUE,
                   COLORREF background = DEFAULT_COLOUR)
{
    CRectAncLayout layout;
    layout.Compute(draw, data, background, width, height, width, height, line, line, title, LINE_COLOUR, "", "");
    return layout;
}

// All cases use 1000 x 800 pixels, lines of 2 and a title of 20, which takes 20 + 20 / 4 = 25
// pixels. In the table the cells start at 2 + 25 + 2 = 29. The 771 pixels below are shared by the
// 16 rows of the last generation, 48 each with their line, and the 3 left over are dropped: 29 +
// 16 * 48 = 797.
TEST(RectAncLayout, TheNumbersOfEachStyle)
{
    const struct {
        const char* why;
        int grid;
        int gapX, gapY;
        // The cell height means different things by style. In the table it is the bare cell, so
        // two cells and the line between them make their child's cell: 2 * 190 + 2 = 382. With
        // boxes and brackets it is the step from one cell to the next, gaps included: 423 - 47 =
        // 376 for a box whose inside is 356 high.
        int columnLeft[4], columnWidth[4], cellHeight[4];
        CRect title0, cell0, cell1, cell2, cell14;
        int resultHeight;
        // Boxes have 4 sides for each of 4 titles and 30 cells. Brackets have 4 pieces for each of
        // the 14 cells whose parents are on the chart (2 + 4 + 8). Table cells share their
        // borders, which is why so few lines are expected there.
        size_t lines;
    } cases[] = {
        {"Table",
         RECT_ANC_TABLE,
         0,
         0,
         {2, 213, 432, 681},
         {209, 217, 247, 317},
         {382, 190, 94, 46},
         CRect(2, 2, 211, 27),
         CRect(2, 29, 211, 411),
         CRect(2, 413, 211, 795),
         CRect(213, 29, 430, 219),
         CRect(681, 29, 998, 75),
         797,
         23},
        {"Boxes",
         RECT_ANC_BOXES,
         8,
         8,
         {0, 210, 430, 680},
         {210, 220, 250, 320},
         {376, 188, 94, 47},
         CRect(2, 2, 200, 27),
         CRect(2, 47, 200, 403),
         CRect(2, 423, 200, 779),
         CRect(220, 47, 420, 215),
         CRect(690, 47, 998, 74),
         789,
         4 * (4 + 30)},
        {"Bracketed",
         RECT_ANC_BRACKETED,
         64,
         16,
         {0, 210, 430, 680},
         {210, 220, 250, 320},
         {368, 184, 92, 46},
         CRect(4, 4, 142, 29),
         CRect(0, 65, 146, 401),
         CRect(0, 433, 146, 769),
         CRect(274, 65, 366, 217),
         CRect(744, 65, 1000, 79),
         785,
         4 * 14},
    };
    for (const auto& c : cases) {
        const CRectAncLayout layout = Lay(Chart(4, c.grid), 1000, 800, 2, 20);
        ASSERT_TRUE(layout.m_bValid) << c.why;
        EXPECT_EQ(layout.m_nGapX, c.gapX) << c.why;
        EXPECT_EQ(layout.m_nGapY, c.gapY) << c.why;
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(layout.m_anColumnLeft[j], c.columnLeft[j]) << c.why << " column " << j;
            EXPECT_EQ(layout.m_anColumnWidth[j], c.columnWidth[j]) << c.why << " column " << j;
            EXPECT_EQ(layout.m_anCellHeight[j], c.cellHeight[j]) << c.why << " generation " << j;
        }
        // These two stop the test on a wrong count, because the fixed indexes below would
        // otherwise read past the end. Cell 14 is the first of the fourth generation, after 2 + 4
        // + 8 cells.
        ASSERT_EQ(layout.GetCellCount(), 30);
        ASSERT_EQ(layout.m_titleRects.size(), 4u);
        EXPECT_EQ(layout.m_titleRects[0], c.title0) << c.why;
        EXPECT_EQ(layout.m_cellRects[0], c.cell0) << c.why;
        EXPECT_EQ(layout.m_cellRects[1], c.cell1) << c.why;
        EXPECT_EQ(layout.m_cellRects[2], c.cell2) << c.why;
        EXPECT_EQ(layout.m_cellRects[14], c.cell14) << c.why;
        EXPECT_EQ(layout.m_nResultWidth, 1000) << c.why;
        EXPECT_EQ(layout.m_nResultHeight, c.resultHeight) << c.why;
        EXPECT_EQ(layout.m_lineRects.size(), c.lines) << c.why;
        // The colours run parallel to the lines, one entry for each rectangle.
        EXPECT_EQ(layout.m_lineColours.size(), layout.m_lineRects.size());
        // measuring makes the same cells without lines
        const CRectAncLayout measured = Lay(Chart(4, c.grid), 1000, 800, 2, 20, FALSE);
        EXPECT_TRUE(measured.m_lineRects.empty()) << c.why;
        EXPECT_EQ(measured.m_cellRects, layout.m_cellRects) << c.why;
    }
}

// The father's cell ends at 146 and his parents' column starts at 274, a gap of 128. Fifteen
// percent of it, cut to 19, stays free at both ends, so the pieces run from 165 to 255. The
// upright is 4 wide, centred on 210, and the stub is centred on the father's cell: (65 + 401) / 2
// = 233. The arms meet the outer edges of the two parents, at 65 and 401.
TEST(RectAncLayout, ABracketKeepsFifteenPercentOfTheGapClear)
{
    const CRectAncLayout layout = Lay(Chart(4, RECT_ANC_BRACKETED), 1000, 800, 2, 20);
    ASSERT_TRUE(layout.m_bValid);
    // the first bracket joins the father's cell to the column of his parents
    const CRect expected[] = {CRect(165, 231, 208, 235), CRect(212, 65, 255, 69), CRect(212, 397, 255, 401),
                              CRect(208, 65, 212, 401)};
    // Looks each piece up by value, so the order in which the layout stores its lines is free to
    // change.
    for (const CRect& piece : expected)
        EXPECT_NE(std::find(layout.m_lineRects.begin(), layout.m_lineRects.end(), piece), layout.m_lineRects.end())
            << piece.left << "," << piece.top << "," << piece.right << "," << piece.bottom;
}

// Checks rules that hold for any chart instead of fixed numbers: cells stay on the chart, do not
// overlap within a generation, keep clear of the title band and stand beside their own parents.
TEST(RectAncLayout, EveryCountAndStyleAtSeveralSizes)
{
    const int grids[] = {RECT_ANC_BOXES, RECT_ANC_TABLE, RECT_ANC_VARIABLE_TABLE, RECT_ANC_BRACKETED};
    const CSize sizes[] = {CSize(3000, 2000), CSize(1600, 2400), CSize(4961, 3508)};
    for (int generations = 3; generations <= 8; ++generations)
        for (int grid : grids)
            for (const CSize& size : sizes)
                for (BOOL titles : {FALSE, TRUE}) {
                    const CRectAncLayout layout = Lay(Chart(generations, grid, titles), size.cx, size.cy, 1, 30);
                    const std::string why = std::to_string(generations) + "G grid " + std::to_string(grid) + " " +
                                            std::to_string(size.cx) + (titles ? " titles" : "");
                    ASSERT_TRUE(layout.m_bValid) << why;
                    // Generation d holds 2^(d + 1) cells, so the sum is 2 + 4 + ... + 2^n = 2^(n +
                    // 1) - 2: 14 cells for 3 generations and 510 for 8.
                    ASSERT_EQ(layout.GetCellCount(), (1 << (generations + 1)) - 2) << why;
                    EXPECT_EQ(layout.m_titleRects.size(), titles ? size_t(generations) : 0u) << why;
                    EXPECT_EQ(layout.m_nResultWidth, size.cx) << why;
                    EXPECT_LE(layout.m_nResultHeight, size.cy) << why;
                    // The row height is cut to whole pixels, which can lose almost one pixel for
                    // each of the 2^n rows of the last generation. The 8 is leeway on top of that,
                    // so a chart of 8 generations may fall short by less than 264 pixels.
                    EXPECT_GT(layout.m_nResultHeight, size.cy - (1 << generations) - 8) << why;
                    const CRect chart(0, 0, layout.m_nResultWidth, layout.m_nResultHeight);
                    // Without titles the bound is the chart's own top edge. The comparison with it
                    // below is strict, so a border or gap must come before the first cell in both
                    // cases.
                    const int top = titles ? layout.m_titleRects[0].bottom : 0;
                    for (int d = 0; d < generations; ++d) {
                        const int first = FirstCellOfGeneration(d);
                        for (int e = 0; e < (1 << (d + 1)); ++e) {
                            const CRect& cell = layout.m_cellRects[static_cast<size_t>(first + e)];
                            CRect inside;
                            // The intersection equals the cell only when the cell lies wholly on
                            // the chart, so one comparison covers all four edges.
                            EXPECT_TRUE(inside.IntersectRect(&cell, &chart) && inside == cell) << why << " " << d;
                            EXPECT_GT(cell.top, top) << why;
                            EXPECT_GT(cell.Width(), 0) << why;
                            EXPECT_GT(cell.Height(), 0) << why;
                            if (e > 0) {
                                // Touching is allowed, overlapping is not.
                                EXPECT_GE(cell.top, layout.m_cellRects[static_cast<size_t>(first + e - 1)].bottom)
                                    << why << " generation " << d << " cell " << e;
                            }
                            // a cell lies between its father's top and its mother's bottom
                            if (d + 1 < generations) {
                                // The parents of cell e are the neighbours 2e and 2e + 1 of the
                                // next generation, father first. For the mother (d = 0, e = 1)
                                // that gives 2 + 2 = 4, and 5 for her own mother. The two height
                                // checks leave one pixel for rounding.
                                const int parents = FirstCellOfGeneration(d + 1) + 2 * e;
                                EXPECT_GE(cell.left, 0);
                                EXPECT_LE(layout.m_cellRects[static_cast<size_t>(parents)].top, cell.top + 1) << why;
                                EXPECT_GE(layout.m_cellRects[static_cast<size_t>(parents + 1)].bottom, cell.bottom - 1)
                                    << why;
                                // Strictly greater, so at least one pixel of border or gap
                                // separates the two columns.
                                EXPECT_GT(layout.m_cellRects[static_cast<size_t>(parents)].left, cell.right) << why;
                            }
                        }
                    }
                    for (const CRect& line : layout.m_lineRects) {
                        CRect inside;
                        EXPECT_TRUE(inside.IntersectRect(&line, &chart) && inside == line) << why;
                    }
                }
}

TEST(RectAncLayout, GapsBordersAndColumnsOfTheEdgeCases)
{
    // boxed gaps by count: 4 up to 4 generations, then 3, 2, 1, 1
    const int factors[] = {4, 4, 3, 2, 1, 1};
    for (int generations = 3; generations <= 8; ++generations) {
        const CRectAncLayout boxes = Lay(Chart(generations, RECT_ANC_BOXES), 3000, 3000, 2, 20);
        ASSERT_TRUE(boxes.m_bValid) << generations;
        // The gap is the factor times the line width of 2, so 5 generations get 3 * 2 = 6 in both
        // directions.
        EXPECT_EQ(boxes.m_nGapX, factors[generations - 3] * 2) << generations;
        EXPECT_EQ(boxes.m_nGapY, factors[generations - 3] * 2) << generations;
        const CRectAncLayout brackets = Lay(Chart(generations, RECT_ANC_BRACKETED), 3000, 3000, 2, 20);
        // Brackets count with doubled lines, 4 pixels here, and the gap across is four times the
        // gap down: for 5 generations 3 * 4 = 12 down and 48 across.
        EXPECT_EQ(brackets.m_nGapX, factors[generations - 3] * 4 * 4) << generations;
        EXPECT_EQ(brackets.m_nGapY, factors[generations - 3] * 4) << generations;
    }

    // variable table of 5 with lines of 1: borders thicken towards the parents
    const CRectAncLayout variable = Lay(Chart(5, RECT_ANC_VARIABLE_TABLE), 1000, 2000, 1, 0);
    ASSERT_TRUE(variable.m_bValid);
    const int borders[] = {5, 4, 3, 2, 1};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(variable.m_anBorderWidth[j], borders[j]) << j;
        EXPECT_EQ(variable.m_anBorderHeight[j], borders[j]) << j;
    }
    // Border j stands to the left of column j, so the space between the end of column j - 1 and
    // the start of column j must be exactly that border.
    for (int j = 1; j < 5; ++j)
        EXPECT_EQ(variable.m_anColumnLeft[j] - variable.m_anColumnWidth[j - 1] - variable.m_anColumnLeft[j - 1],
                  borders[j])
            << j;

    // 10, 10, 80 of 300 inner pixels
    CRectAncBoxData tenTenEighty = Chart(3, RECT_ANC_TABLE);
    tenTenEighty.m_aWidths[0] = CDecimal::FromInt(10);
    tenTenEighty.m_aWidths[1] = CDecimal::FromInt(10);
    tenTenEighty.m_aWidths[2] = CDecimal::FromInt(80);
    const CRectAncLayout split = Lay(tenTenEighty, 302, 400, 1, 10);
    ASSERT_TRUE(split.m_bValid);
    EXPECT_EQ(split.m_anColumnWidth[0], 30);
    // The second share is also 30 pixels, but it includes the border in front of the column: 1 +
    // 29. The first column has its border outside the 300 pixels and keeps all 30.
    EXPECT_EQ(split.m_anColumnWidth[1], 29);
    // The last column ends one border short of the width of 302, whatever the rounding of the
    // columns before it.
    EXPECT_EQ(split.m_anColumnLeft[2] + split.m_anColumnWidth[2], 301);

    // no line width: no lines at all, still laid out
    for (int grid : {RECT_ANC_BOXES, RECT_ANC_TABLE, RECT_ANC_VARIABLE_TABLE, RECT_ANC_BRACKETED}) {
        const CRectAncLayout bare = Lay(Chart(4, grid), 800, 600, 0, 20);
        EXPECT_TRUE(bare.m_bValid) << grid;
        EXPECT_TRUE(bare.m_lineRects.empty()) << grid;
    }

    // a scaled title of 3 pixels keeps 3 (3 / 4 is 0)
    const CRectAncLayout small = Lay(Chart(3, RECT_ANC_TABLE), 600, 600, 1, 3);
    EXPECT_EQ(small.m_titleRects[0].Height(), 3);

    // a drawing at twice the measured size scales the lines and the titles
    CRectAncLayout scaled;
    // The output is twice the reference, so the line of 2 becomes 4. The title of 20 becomes 40
    // and, with its quarter added, 50.
    scaled.Compute(TRUE, Chart(4, RECT_ANC_TABLE), DEFAULT_COLOUR, 2000, 1600, 1000, 800, 2, 2, 20, LINE_COLOUR, "",
                   "");
    ASSERT_TRUE(scaled.m_bValid);
    EXPECT_EQ(scaled.m_anBorderWidth[1], 4);
    EXPECT_EQ(scaled.m_titleRects[0].Height(), 50);
}

// The layout must refuse these instead of giving empty or reversed cells. Eight generations need
// 256 rows, which 200 pixels cannot hold, and 8 columns in 20 pixels would be left almost nothing
// beside their borders of 2. Counts of 2 and 9 lie just outside the accepted 3 to 8.
TEST(RectAncLayout, SizesAndCountsThatCannotBeLaidOut)
{
    const struct {
        const char* why;
        int generations;
        int width, height, referenceWidth, referenceHeight;
    } cases[] = {
        {"no width", 4, 0, 800, 0, 800},
        {"no height", 4, 800, 0, 800, 0},
        {"negative", 4, -5, 800, -5, 800},
        {"no reference size", 4, 800, 800, 0, 0},
        {"a unit height below 1 pixel", 8, 2000, 200, 2000, 200},
        {"a column narrower than its border", 8, 20, 4000, 20, 4000},
        {"2 generations", 2, 2000, 2000, 2000, 2000},
        {"9 generations", 9, 20000, 20000, 20000, 20000},
        {"32 generations", 32, 20000, 20000, 20000, 20000},
    };
    for (const auto& c : cases) {
        // The default widths are made for a count within 3 to 8 and the real count is put in
        // afterwards, so it is Compute that meets the bad value, not SetDefaultWidths.
        CRectAncBoxData data = Chart(std::clamp(c.generations, 3, 8), RECT_ANC_TABLE);
        data.m_nGenerations = c.generations;
        CRectAncLayout layout;
        layout.Compute(TRUE, data, DEFAULT_COLOUR, c.width, c.height, c.referenceWidth, c.referenceHeight, 2, 2, 20,
                       LINE_COLOUR, "", "");
        EXPECT_FALSE(layout.m_bValid) << c.why;
        // The input size is recorded even when the layout is refused.
        EXPECT_EQ(layout.m_nInputWidth, c.width) << c.why;
    }
}

// A cell's path follows from its index. Less the first index of its generation, its bits read from
// the top give Father for 0 and Mother for 1: cell 11 is 11 - 6 = 5, binary 101, so
// MotherFatherMother.
TEST(RectAncLayout, PathsAndColoursOfTheCells)
{
    CRectAncBoxData data = Chart(3, RECT_ANC_TABLE);
    CRectAncLayout layout;
    layout.Compute(FALSE, data, DEFAULT_COLOUR, 900, 900, 900, 900, 1, 1, 10, LINE_COLOUR, "", "");
    ASSERT_TRUE(layout.m_bValid);
    const struct {
        int cell;
        const char* path;
    } paths[] = {{0, "Father"},
                 {1, "Mother"},
                 {2, "FatherFather"},
                 {5, "MotherMother"},
                 {11, "MotherFatherMother"},
                 {13, "MotherMotherMother"}};
    for (const auto& p : paths)
        EXPECT_EQ(layout.GetCellPath(p.cell), p.path) << p.cell;
    // Three generations have cells 0 to 13, so 14 is the first index without a path.
    EXPECT_EQ(layout.GetCellPath(14), "") << "beyond the cells";
    EXPECT_EQ(layout.GetCellPath(-1), "");

    CRectAncLayout rooted;
    rooted.Compute(FALSE, data, DEFAULT_COLOUR, 900, 900, 900, 900, 1, 1, 10, LINE_COLOUR, "Mother", "Mother");
    // With a root the path of each cell starts from that ancestor, so cell 0 is the root's father
    // and not the subject's.
    EXPECT_EQ(rooted.GetCellPath(0), "MotherFather");
    EXPECT_EQ(rooted.GetCellPath(1), "MotherMother");

    // The rows show what wins. For cells it is the gender colours, then the uniform colour, then
    // the box background, then no fill. Titles ignore the first two and take their own colour,
    // then the background, then no fill.
    const struct {
        const char* why;
        int gendered;
        COLORREF uniform, background, title;
        COLORREF male, female, titleFill;
    } colours[] = {
        {"nothing set", 0, DEFAULT_COLOUR, DEFAULT_COLOUR, DEFAULT_COLOUR, RECT_ANC_NO_FILL, RECT_ANC_NO_FILL,
         RECT_ANC_NO_FILL},
        {"the box background", 0, DEFAULT_COLOUR, RGB(1, 1, 1), DEFAULT_COLOUR, RGB(1, 1, 1), RGB(1, 1, 1),
         RGB(1, 1, 1)},
        {"uniform", 0, RGB(2, 2, 2), RGB(1, 1, 1), RGB(3, 3, 3), RGB(2, 2, 2), RGB(2, 2, 2), RGB(3, 3, 3)},
        {"gender coded", 1, RGB(2, 2, 2), RGB(1, 1, 1), DEFAULT_COLOUR, RGB(125, 158, 192), RGB(255, 192, 203),
         RGB(1, 1, 1)},
    };
    for (const auto& c : colours) {
        data.m_bGenderCoded = c.gendered;
        data.m_crUniform = c.uniform;
        data.m_crTitleBack = c.title;
        CRectAncLayout coloured;
        coloured.Compute(FALSE, data, c.background, 900, 900, 900, 900, 1, 1, 10, LINE_COLOUR, "", "");
        // Cells 2 and 3 are the father's father and mother: within a generation even cells are
        // male and odd ones female.
        EXPECT_EQ(coloured.m_cellColours[2], c.male) << c.why;
        EXPECT_EQ(coloured.m_cellColours[3], c.female) << c.why;
        EXPECT_EQ(coloured.m_titleColours[0], c.titleFill) << c.why;
    }
}

} // namespace
