// CBoxLayoutValues: what a form gives its boxes while they solve their
// positions and sizes, all in layout units (the pixels of the device the form
// is laid out for): units per inch, the height of one page of the vertical
// strip of pages, the printable page's margins and size, and its boxes by id.
// The form fills one for each layout and answers the box lookups.
#pragma once

class CBox;

class CBoxLayoutValues {
public:
    virtual ~CBoxLayoutValues() = default;

    // The box of the form with that id, null when the form holds none (a
    // relation to a missing box then never becomes ready).
    virtual CBox* GetLayoutBox(int id) const = 0;

    int m_nUnitsPerInchX = 0;
    int m_nUnitsPerInchY = 0;
    // One physical page less the form's footer; page k starts at k times it.
    int m_nPageHeight = 0;
    // The printable page: the page frame's insets are its margins.
    int m_nLeftMargin = 0;
    int m_nTopMargin = 0;
    int m_nBottomMargin = 0;
    int m_nPrintableWidth = 0;
    int m_nPrintableHeight = 0;
};

// The longest length and the furthest edge a layout step computes: absurd
// amounts (a width of a million inches) are clamped to them, so that the sums
// of edges and lengths never overflow.
const int BOX_MAX_LAYOUT_LENGTH = 1 << 26;
const int BOX_MAX_LAYOUT_COORD = 1 << 28;
