// CRectAncLayout: a pedigree chart laid out for one size in device pixels:
// the rectangle of every ancestor cell (heap order: generation d, with 0 the
// parents, holds cells 2^(d+1) - 2 to 2^(d+2) - 3, father before mother),
// the generation titles, and the filled rectangles that draw the grid lines,
// box frames and brackets, each with its colour. A chart box keeps one
// layout to measure with and one to draw with; the drawing one is computed
// for the size drawn, its line widths and title height scaled from the size
// measured.
#pragma once

#include "boxes/rect_anc_box_data.h"
#include "platform/core/core.h"

#include <vector>

// The colour of a cell or title without a background of its own.
const COLORREF RECT_ANC_NO_FILL = 0xFFFFFFFF;

class CRectAncLayout {
public:
    CRectAncLayout() = default;

    // Lays the chart out for width x height (the line rectangles only when
    // drawing); the line widths and title height are pixels at the reference
    // size. The settings' grid, widths, titles and colours and the box's own
    // background (DEFAULT_COLOUR for none) decide the rest. An invalid layout
    // (a count outside 3 to 8, a size too small for every column and cell)
    // leaves m_bValid clear.
    void Compute(BOOL draw, const CRectAncBoxData& settings, COLORREF boxBackground, int width, int height,
                 int referenceWidth, int referenceHeight, int lineWidthX, int lineWidthY, int titleHeight,
                 COLORREF lineColour, const char* fatherRoot, const char* motherRoot);
    void Reset();
    // Scales a valid layout to width x height as a whole, as the printed page is
    // scaled down on a device too coarse to lay the chart out itself; every line
    // keeps at least one pixel.
    void ScaleTo(int width, int height);
    // The relationship path of a cell; empty for an index outside the cells.
    CString GetCellPath(int cell) const;
    int GetCellCount() const { return static_cast<int>(m_cellRects.size()); }

    BOOL m_bValid = FALSE;
    int m_nGapX = 0, m_nGapY = 0;
    int m_nResultWidth = 0, m_nResultHeight = 0;
    int m_nInputWidth = 0, m_nInputHeight = 0;
    int m_anBorderWidth[RECT_ANC_MAX_GENERATIONS] = {};
    int m_anBorderHeight[RECT_ANC_MAX_GENERATIONS] = {};
    int m_anColumnLeft[RECT_ANC_MAX_GENERATIONS] = {};
    int m_anColumnWidth[RECT_ANC_MAX_GENERATIONS] = {};
    int m_anCellHeight[RECT_ANC_MAX_GENERATIONS] = {};
    std::vector<CRect> m_lineRects;
    std::vector<COLORREF> m_lineColours;
    std::vector<CRect> m_cellRects;
    std::vector<CString> m_cellPaths;
    std::vector<COLORREF> m_cellColours;
    std::vector<CRect> m_titleRects;
    std::vector<COLORREF> m_titleColours;

private:
    struct CPlacing;
    BOOL PlaceCell(const CPlacing& placing, int generation, int y, int position, const CString& prefix);
    void AddFrame(const CRect& rect, int widthX, int widthY, COLORREF colour);
    void AddLine(const CRect& rect, COLORREF colour);
};

// The first cell of a generation in heap order.
inline int FirstCellOfGeneration(int generation) { return (1 << (generation + 1)) - 2; }
