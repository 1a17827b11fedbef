/*
 * Turns chart settings and a pixel size into rectangles. Compute clears the former result, then
 * finds line widths, borders, columns, gaps, the title band and row heights in that order, because
 * the later steps use the earlier sizes, and sets m_bValid only at its end. For the cells it calls
 * PlaceCell once for each of the two roots, and PlaceCell walks that half of the tree depth first
 * with the shared values in CPlacing. Painted lines go through AddLine, which keeps rectangles and
 * colours in step. ScaleTo resizes a finished layout without computing it again.
 */
#include "boxes/rect_anc_layout.h"

#include "foundation/colour_codes.h"

#include <algorithm>

namespace {

// The cast cuts off the fraction, so adding a half first rounds values from zero up to the nearest
// whole number: 1.4 gives 1 and 1.5 gives 2.
int Near(double value) { return static_cast<int>(value + 0.5); }

// A colour of its own wins over the box's background; when both are DEFAULT_COLOUR the result says
// that nothing is to be filled.
COLORREF FillOrNone(COLORREF own, COLORREF boxBackground)
{
    if (own != DEFAULT_COLOUR)
        return own;
    return boxBackground != DEFAULT_COLOUR ? boxBackground : RECT_ANC_NO_FILL;
}

} // namespace

// What every cell of one computation shares.
struct CRectAncLayout::CPlacing {
    BOOL draw;
    int generations;
    int grid;
    // Already scaled to the size being laid out, and doubled for the bracketed grid.
    int lineX, lineY;
    // The right end of the borders between cells, which run on through all later columns.
    int innerRight;
    COLORREF lineColour;
    // Both hold the uniform colour when the chart is not gender-coded.
    COLORREF male, female;
};

// Compute starts with this, so a return halfway through never leaves parts of an earlier layout
// behind.
void CRectAncLayout::Reset()
{
    m_bValid = FALSE;
    m_nGapX = m_nGapY = 0;
    m_nResultWidth = m_nResultHeight = 0;
    m_nInputWidth = m_nInputHeight = 0;
    std::fill(std::begin(m_anBorderWidth), std::end(m_anBorderWidth), 0);
    std::fill(std::begin(m_anBorderHeight), std::end(m_anBorderHeight), 0);
    std::fill(std::begin(m_anColumnLeft), std::end(m_anColumnLeft), 0);
    std::fill(std::begin(m_anColumnWidth), std::end(m_anColumnWidth), 0);
    std::fill(std::begin(m_anCellHeight), std::end(m_anCellHeight), 0);
    m_lineRects.clear();
    m_lineColours.clear();
    m_cellRects.clear();
    m_cellPaths.clear();
    m_cellColours.clear();
    m_titleRects.clear();
    m_titleColours.clear();
}

void CRectAncLayout::ScaleTo(int width, int height)
{
    // An invalid layout is left as it is, and the input size must be positive because it is the
    // divisor below.
    if (!m_bValid || m_nInputWidth < 1 || m_nInputHeight < 1 || width < 1 || height < 1)
        return;
    const int fromWidth = m_nInputWidth, fromHeight = m_nInputHeight;
    // MulDiv rounds to the nearest pixel and multiplies in 64 bits, so large printer sizes do not
    // overflow. Edges are scaled rather than widths, so rectangles that shared an edge still share
    // it afterwards.
    const auto scaleX = [&](int value) { return MulDiv(value, width, fromWidth); };
    const auto scaleY = [&](int value) { return MulDiv(value, height, fromHeight); };
    const auto scaleRect = [&](CRect& rect) {
        rect.SetRect(scaleX(rect.left), scaleY(rect.top), scaleX(rect.right), scaleY(rect.bottom));
    };
    for (CRect& rect : m_lineRects) {
        scaleRect(rect);
        // Both edges of a thin line can round to the same pixel: 9 to 10 scaled from 300 to 100
        // becomes 3 to 3, and is widened here to 3 to 4.
        rect.right = std::max(rect.right, rect.left + 1);
        rect.bottom = std::max(rect.bottom, rect.top + 1);
    }
    for (CRect& rect : m_cellRects)
        scaleRect(rect);
    for (CRect& rect : m_titleRects)
        scaleRect(rect);
    for (int generation = 0; generation < RECT_ANC_MAX_GENERATIONS; ++generation) {
        m_anBorderWidth[generation] = scaleX(m_anBorderWidth[generation]);
        m_anBorderHeight[generation] = scaleY(m_anBorderHeight[generation]);
        m_anColumnLeft[generation] = scaleX(m_anColumnLeft[generation]);
        m_anColumnWidth[generation] = scaleX(m_anColumnWidth[generation]);
        m_anCellHeight[generation] = scaleY(m_anCellHeight[generation]);
    }
    m_nGapX = scaleX(m_nGapX);
    m_nGapY = scaleY(m_nGapY);
    m_nResultWidth = std::min(width, scaleX(m_nResultWidth));
    m_nResultHeight = std::min(height, scaleY(m_nResultHeight));
    // The new size becomes the base, so another ScaleTo starts from the rectangles as they are
    // now.
    m_nInputWidth = width;
    m_nInputHeight = height;
}

CString CRectAncLayout::GetCellPath(int cell) const
{
    return cell >= 0 && cell < static_cast<int>(m_cellPaths.size()) ? m_cellPaths[cell] : CString();
}

// Empty rectangles are dropped, so a line width of zero simply draws nothing. The two vectors are
// matched by index and must grow together.
void CRectAncLayout::AddLine(const CRect& rect, COLORREF colour)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    m_lineRects.push_back(rect);
    m_lineColours.push_back(colour);
}

// The top and bottom strips take the full width and the side strips only the height between them,
// so the corners are not covered twice.
void CRectAncLayout::AddFrame(const CRect& rect, int widthX, int widthY, COLORREF colour)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    AddLine(CRect(rect.left, rect.top, rect.right, rect.top + widthY), colour);
    AddLine(CRect(rect.left, rect.bottom - widthY, rect.right, rect.bottom), colour);
    AddLine(CRect(rect.left, rect.top + widthY, rect.left + widthX, rect.bottom - widthY), colour);
    AddLine(CRect(rect.right - widthX, rect.top + widthY, rect.right, rect.bottom - widthY), colour);
}

void CRectAncLayout::Compute(BOOL draw, const CRectAncBoxData& settings, COLORREF boxBackground, int width, int height,
                             int referenceWidth, int referenceHeight, int lineWidthX, int lineWidthY, int titleHeight,
                             COLORREF lineColour, const char* fatherRoot, const char* motherRoot)
{
    Reset();
    m_nInputWidth = width;
    m_nInputHeight = height;
    const int generations = settings.m_nGenerations;
    // The per-generation arrays hold 8 generations: another count is never laid out.
    if (!IsChartGenerationCount(generations))
        return;
    // The first cell after the last generation is also the number of cells: 3 generations give 2 +
    // 4 + 8 = 14. The vectors get this size before the size checks, so GetCellCount is right even
    // for a layout that turns out too small.
    const size_t cells = static_cast<size_t>(FirstCellOfGeneration(generations));
    m_cellRects.resize(cells);
    m_cellColours.resize(cells, RECT_ANC_NO_FILL);
    m_cellPaths.resize(cells);
    if (width < 1 || height < 1 || referenceWidth < 1 || referenceHeight < 1)
        return;

    const double scaleX = static_cast<double>(width) / referenceWidth;
    const double scaleY = static_cast<double>(height) / referenceHeight;
    // A visible line never scales away to nothing, but if either width is zero the minimum is
    // dropped for both directions.
    const int least = lineWidthX == 0 || lineWidthY == 0 ? 0 : 1;
    int lineX = std::max(least, Near(std::max(least, lineWidthX) * scaleX));
    int lineY = std::max(least, Near(std::max(least, lineWidthY) * scaleY));
    int grid = settings.m_nGridStyle;
    if (grid < RECT_ANC_BOXES || grid > RECT_ANC_BRACKETED)
        grid = RECT_ANC_TABLE;
    // Boxes and brackets stand apart with gaps between them, while the two table grids share
    // borders and have an outer frame.
    const BOOL boxed = grid == RECT_ANC_BOXES || grid == RECT_ANC_BRACKETED;
    const BOOL bracketed = grid == RECT_ANC_BRACKETED;
    if (bracketed) {
        lineX *= 2;
        lineY *= 2;
    }
    CRect inner(0, 0, width, height);
    // Room for the outer frame is taken off first, so column percentages and row heights refer to
    // the space inside it. The width is restored at the end.
    if (!boxed) {
        inner.DeflateRect(lineX, lineY);
        width -= 2 * lineX;
        height -= 2 * lineY;
    }

    // Runs from the last generation back because the variable table builds on the border of the
    // generation after it. With 4 generations and 1-pixel lines the borders from first to last are
    // 4, 3, 2 and 1.
    for (int generation = generations - 1; generation >= 0; --generation) {
        int borderX = 0, borderY = 0;
        if (grid == RECT_ANC_TABLE) {
            borderX = lineX;
            borderY = lineY;
        } else if (grid == RECT_ANC_VARIABLE_TABLE) {
            borderX = (generations - generation) * lineX;
            borderY = (generations - generation) * lineY;
            if (generation < generations - 1) {
                borderX = std::max(borderX, m_anBorderWidth[generation + 1] + least);
                borderY = std::max(borderY, m_anBorderHeight[generation + 1] + least);
            }
        }
        m_anBorderWidth[generation] = borderX;
        m_anBorderHeight[generation] = borderY;
    }

    for (int generation = 0; generation < generations - 1; ++generation) {
        const double share = settings.m_aWidths[generation].ToDouble() * width / 100.0;
        // Written as a negated comparison so that a share that is not a number is refused too.
        // Returning here leaves m_bValid clear.
        if (!(share >= 1) || share > width)
            return;
        m_anColumnWidth[generation] = static_cast<int>(share);
    }
    // A column's share includes the border on its left. The first column has none, since the outer
    // frame stands there, and the last column is worked out below.
    for (int generation = 1; generation < generations - 1; ++generation) {
        m_anColumnWidth[generation] -= m_anBorderWidth[generation];
        if (m_anColumnWidth[generation] < 1)
            return;
    }
    m_anColumnLeft[0] = inner.left;
    for (int generation = 1; generation < generations; ++generation)
        m_anColumnLeft[generation] =
            m_anColumnLeft[generation - 1] + m_anColumnWidth[generation - 1] + m_anBorderWidth[generation];
    // The last column takes whatever is left, including the fractions cut off the other columns,
    // so the chart fills the width exactly.
    m_anColumnWidth[generations - 1] = inner.right - m_anColumnLeft[generations - 1];
    if (m_anColumnWidth[generations - 1] < 1)
        return;

    if (boxed) {
        // Gaps shrink as generations are added: the factor is 4 for up to 4 generations, then 3,
        // 2, 1 and again 1 for 8. Brackets get four times the horizontal gap because they are
        // drawn inside it.
        const int factor = std::max(1, 8 - std::max(generations, 4));
        m_nGapX = factor * lineX * (bracketed ? 4 : 1);
        m_nGapY = factor * lineY;
    }

    int titleRow = 0, band = 0;
    if (settings.m_bShowTitles != 0) {
        int textHeight = Near(titleHeight * scaleY);
        // A quarter is added as space around the text, so a height of 20 takes 25.
        textHeight += textHeight / 4;
        if (boxed) {
            titleRow = textHeight + 2 * lineY;
            band = m_nGapY + textHeight + 2 * lineY;
        } else {
            titleRow = textHeight;
            band = textHeight + lineY;
        }
    }

    // Generation g has 2^g pairs of father and mother, each with one border between the two.
    long long borders = 0;
    for (int generation = 0; generation < generations; ++generation)
        borders += static_cast<long long>(m_anBorderHeight[generation]) << generation;
    // Every row height derives from that of the last generation, which has 2^generations cells.
    // For 3 generations in a table 100 high inside its frame, with 1-pixel borders and no titles,
    // the borders take 1 + 2 + 4 = 7 and the unit is 93 / 8 = 11. The cells are then 11, 23 and 47
    // high from last to first, and the content is 88 + 7 = 95.
    const long long unit = (height - borders - band) / (1LL << generations);
    if (unit < 1)
        return;
    m_anCellHeight[generations - 1] = static_cast<int>(unit);
    for (int generation = generations - 2; generation >= 0; --generation)
        m_anCellHeight[generation] = 2 * m_anCellHeight[generation + 1] + m_anBorderHeight[generation + 1];
    const int contentHeight = static_cast<int>((unit << generations) + borders + band);
    // The rows end at the content; the remainder of the division stays blank below.
    inner.bottom = inner.top + contentHeight;

    if (draw && !boxed && settings.m_bShowTitles != 0)
        AddLine(CRect(inner.left, inner.top + titleRow, inner.right, inner.top + titleRow + lineY), lineColour);
    // These run from the top of the inner area, so they divide the titles as well as the cells.
    if (draw && !boxed)
        for (int generation = 1; generation < generations; ++generation)
            AddLine(CRect(m_anColumnLeft[generation] - m_anBorderWidth[generation], inner.top,
                          m_anColumnLeft[generation], inner.bottom),
                    lineColour);

    if (settings.m_bShowTitles != 0) {
        const COLORREF titleColour = FillOrNone(settings.m_crTitleBack, boxBackground);
        for (int generation = 0; generation < generations; ++generation) {
            CRect title(m_anColumnLeft[generation] + (generation > 0 ? m_nGapX : 0), inner.top,
                        m_anColumnLeft[generation] + m_anColumnWidth[generation] -
                            (generation < generations - 1 ? m_nGapX : 0),
                        inner.top + titleRow);
            // Only the boxes grid draws title frames, but brackets keep the same inset, which
            // titleRow already allows for.
            if (boxed) {
                if (draw && !bracketed)
                    AddFrame(title, lineX, lineY, lineColour);
                title.DeflateRect(lineX, lineY);
            }
            m_titleRects.push_back(title);
            m_titleColours.push_back(titleColour);
        }
    }

    const BOOL gendered = settings.m_bGenderCoded != 0;
    // The values are matched to the members of CPlacing by position, so both orders must change
    // together.
    const CPlacing placing = {draw,
                              generations,
                              grid,
                              lineX,
                              lineY,
                              inner.right,
                              lineColour,
                              FillOrNone(gendered ? settings.m_crMale : settings.m_crUniform, boxBackground),
                              FillOrNone(gendered ? settings.m_crFemale : settings.m_crUniform, boxBackground)};
    int y = inner.top + band;
    if (!PlaceCell(placing, 0, y, 0, fatherRoot != nullptr ? fatherRoot : ""))
        return;
    y += m_anCellHeight[0];
    // PlaceCell draws borders only between the parents of a cell. The first pair belongs to no
    // cell, so its border is drawn here.
    if (draw && !boxed)
        AddLine(CRect(m_anColumnLeft[0], y, inner.right, y + m_anBorderHeight[0]), lineColour);
    y += m_anBorderHeight[0];
    if (!PlaceCell(placing, 0, y, 1, motherRoot != nullptr ? motherRoot : ""))
        return;

    int resultHeight = contentHeight;
    if (!boxed) {
        width += 2 * lineX;
        resultHeight += 2 * lineY;
        if (draw)
            AddFrame(CRect(0, 0, width, resultHeight), lineX, lineY, lineColour);
    }
    m_nResultWidth = width;
    m_nResultHeight = resultHeight;
    m_bValid = TRUE;
}

// Places one cell and then, recursively, its father's and mother's halves within the same height.
// FALSE means that a cell had no room, which ends the whole layout.
BOOL CRectAncLayout::PlaceCell(const CPlacing& placing, int generation, int y, int position, const CString& prefix)
{
    const int generations = placing.generations;
    if (generation >= generations)
        return TRUE;
    const BOOL bracketed = placing.grid == RECT_ANC_BRACKETED;
    const BOOL table = placing.grid == RECT_ANC_TABLE || placing.grid == RECT_ANC_VARIABLE_TABLE;
    const int left = m_anColumnLeft[generation];
    CRect cell(left + (generation > 0 ? m_nGapX : 0), y + m_nGapY,
               left + m_anColumnWidth[generation] - (generation < generations - 1 ? m_nGapX : 0),
               y + m_anCellHeight[generation] - m_nGapY);
    if (placing.grid == RECT_ANC_BOXES) {
        if (placing.draw)
            AddFrame(cell, placing.lineX, placing.lineY, placing.lineColour);
        cell.DeflateRect(placing.lineX, placing.lineY);
    }
    if (cell.Width() < 0 || cell.Height() < 0)
        return FALSE;
    // In generation 1, position 2 is cell 2 + 2 = 4; its parents have positions 4 and 5 in
    // generation 2, which are cells 10 and 11.
    const size_t index = static_cast<size_t>(FirstCellOfGeneration(generation) + position);
    const BOOL father = position % 2 == 0;
    m_cellRects[index] = cell;
    m_cellColours[index] = father ? placing.male : placing.female;
    // The path grows by one word per generation and is handed on as the prefix for the parents.
    const CString path = prefix + (father ? "Father" : "Mother");
    m_cellPaths[index] = path;

    const int parents = generation + 1;
    if (parents >= generations)
        return TRUE;
    if (!PlaceCell(placing, parents, y, 2 * position, path))
        return FALSE;
    const int motherTop = y + m_anCellHeight[parents];
    if (placing.draw && table)
        AddLine(CRect(m_anColumnLeft[parents], motherTop, placing.innerRight, motherTop + m_anBorderHeight[parents]),
                placing.lineColour);
    if (placing.draw && bracketed) {
        const int lineX = placing.lineX, lineY = placing.lineY;
        const int parentsLeft = m_anColumnLeft[parents] + m_nGapX;
        // The bracket leaves 15 percent of the gap free at each side. A gap of 64 with 2-pixel
        // lines puts x1 at 9, x2 at 55 and the upright at 31, counted from the cell's right edge.
        const int gap = parentsLeft - cell.right;
        const int x1 = cell.right + gap * 15 / 100;
        const int x2 = parentsLeft - gap * 15 / 100;
        const int upright = x1 + (x2 - lineX - x1) / 2;
        const int middle = cell.top + (cell.bottom - lineY - cell.top) / 2;
        // A stub from the middle of the cell reaches the upright, which spans the cell's height,
        // and two arms lead from its ends towards the parents.
        AddLine(CRect(x1, middle, upright, middle + lineY), placing.lineColour);
        AddLine(CRect(upright + lineX, cell.top, x2, cell.top + lineY), placing.lineColour);
        AddLine(CRect(upright + lineX, cell.bottom - lineY, x2, cell.bottom), placing.lineColour);
        AddLine(CRect(upright, cell.top, upright + lineX, cell.bottom), placing.lineColour);
    }
    return PlaceCell(placing, parents, motherTop + m_anBorderHeight[parents], 2 * position + 1, path);
}
