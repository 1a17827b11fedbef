#include "ui/dyn_data_layout_cursor.h"

#include <algorithm>

CDynDataLayoutCursor::CDynDataLayoutCursor(BOOL across, const RECT& margins, int gapX, int gapY)
    : m_bAcross(across), m_margins(margins), m_nGapX(gapX), m_nGapY(gapY), m_nSeparatorRoom(2), m_bFirst(TRUE),
      m_next(0, 0), m_extent(0, 0), m_nRowLine(0), m_nColumnLine(0), m_nRowStart(0), m_nColumnStart(0)
{}

// Written for the flow across a row; the flow down a column runs the same
// steps with x and y exchanged ("a" is the flow direction, "b" the other):
// there a new band (new row) plays the part of the new column and a new
// column that of the new row.
CPoint CDynDataLayoutCursor::Place(int w, int h, BOOL newRow, BOOL newColumn, BOOL separator)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    BOOL across = m_bAcross;
    int gapA = across ? m_nGapX : m_nGapY;
    int gapB = across ? m_nGapY : m_nGapX;
    int marginA = across ? m_margins.left : m_margins.top;
    int marginB = across ? m_margins.top : m_margins.left;
    int sizeA = across ? w : h;
    int sizeB = across ? h : w;
    // The far edge along the flow, the far edge of the current band, and their starts.
    int& lineA = across ? m_nColumnLine : m_nRowLine;
    int& lineB = across ? m_nRowLine : m_nColumnLine;
    int& startA = across ? m_nColumnStart : m_nRowStart;
    CArrayEx<int, int>& sepsA = across ? m_aVertSeparators : m_aHorzSeparators;
    CArrayEx<int, int>& sepsB = across ? m_aHorzSeparators : m_aVertSeparators;
    BOOL newBand = across ? newColumn : newRow;
    BOOL newLine = across ? newRow : newColumn;

    BOOL bandChanged = FALSE;
    if (m_bFirst || newBand) {
        if (m_bFirst) {
            lineA = marginA;
        } else {
            lineA += gapA;
            if (separator) {
                sepsA.Add(startA);
                lineA += m_nSeparatorRoom + gapA;
            }
        }
        lineB = marginB - gapB;
        startA = lineA;
        bandChanged = TRUE;
        newLine = TRUE;
    }
    int nextA = across ? m_next.x : m_next.y;
    int nextB = across ? m_next.y : m_next.x;
    if (newLine) {
        lineB += gapB;
        if (separator && !bandChanged) {
            sepsB.Add(lineB);
            lineB += m_nSeparatorRoom + gapB;
        }
        nextA = startA;
        nextB = lineB;
    }
    m_bFirst = FALSE;
    CPoint pos = across ? CPoint(nextA, nextB) : CPoint(nextB, nextA);
    lineB = std::max(lineB, nextB + sizeB);
    lineA = std::max(lineA, nextA + sizeA);
    nextA += sizeA + gapA;
    m_next = across ? CPoint(nextA, nextB) : CPoint(nextB, nextA);
    m_extent.x = std::max(static_cast<int>(m_extent.x), static_cast<int>(pos.x) + w);
    m_extent.y = std::max(static_cast<int>(m_extent.y), static_cast<int>(pos.y) + h);
    return pos;
}

CSize CDynDataLayoutCursor::GetSize() const
{
    if (m_bFirst)
        return CSize(0, 0);
    return CSize(m_extent.x + m_margins.right, m_extent.y + m_margins.bottom);
}
