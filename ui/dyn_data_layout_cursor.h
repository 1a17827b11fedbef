// The cursor that places the items of a dynamic-data dialog one after
// another: across a row (a new column starts right of everything placed) or
// down a column (a new band starts below everything placed), with gaps,
// margins and room for separator lines at the changes.
#pragma once

#include "foundation/array_ex.h"
#include "platform/core/afx.h"

class CDynDataLayoutCursor {
public:
    CDynDataLayoutCursor(BOOL across, const RECT& margins, int gapX, int gapY);

    // Places an item of w x h (negative counts as 0) and returns its top-left corner.
    CPoint Place(int w, int h, BOOL newRow, BOOL newColumn, BOOL separator);
    // (extent x + right margin, extent y + bottom margin); (0, 0) when nothing was placed.
    CSize GetSize() const;

    BOOL m_bAcross;
    CRect m_margins;
    int m_nGapX;
    int m_nGapY;
    int m_nSeparatorRoom;
    BOOL m_bFirst;
    CPoint m_next;
    CPoint m_extent;
    int m_nRowLine;
    int m_nColumnLine;
    int m_nRowStart;
    int m_nColumnStart;
    CArrayEx<int, int> m_aVertSeparators;
    CArrayEx<int, int> m_aHorzSeparators;
};
