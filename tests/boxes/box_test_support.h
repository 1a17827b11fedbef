// Helpers of the boxes' tests: a memory bitmap to draw on at a chosen
// resolution and read back pixel by pixel, a form of boxes that runs the
// layout passes as a form does, and a box kind of fixed content for layout
// and drawing tests.
#pragma once

#include "boxes/box.h"
#include "boxes/box_layout_values.h"
#include "boxes/box_text_slots.h"
#include "ui/dc_with_ppi_override.h"

#include <memory>
#include <string>
#include <vector>

// A white 32-bit memory bitmap whose device context answers `dpi` pixels
// per inch (the screen's when 0).
class BoxCanvas {
public:
    BoxCanvas(int width, int height, int dpi = 0, COLORREF background = RGB(255, 255, 255));
    ~BoxCanvas();
    BoxCanvas(const BoxCanvas&) = delete;
    BoxCanvas& operator=(const BoxCanvas&) = delete;

    CDC* DC() { return &m_dc; }
    COLORREF Pixel(int x, int y) { return m_dc.GetPixel(x, y); }
    // Pixels of the area within the tolerance of the colour.
    int Count(const RECT& area, COLORREF colour, int tolerance = 0);
    // Pixels of the area that differ from the background by more than the tolerance.
    int Ink(const RECT& area, int tolerance = 40);
    // The smallest rectangle holding every pixel that is not the background.
    CRect InkBox(const RECT& area, int tolerance = 40);
    // The canvas as <name>.png in the tests' picture folder; its path.
    std::string SavePng(const std::string& name);
    CRect Rect() const { return CRect(0, 0, m_nWidth, m_nHeight); }

private:
    CDCWithPPIOverride m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
    COLORREF m_background;
    int m_nWidth, m_nHeight;
};

// A form of boxes (owned) with its layout values.
class TestBoxForm : public CBoxLayoutValues {
public:
    // A page of the size (units) with the margins on every side.
    TestBoxForm(int unitsPerInch, int pageWidth, int pageHeight, int margin);
    CBox* GetLayoutBox(int id) const override;

    // Adds the box (its id set) and answers it.
    template <class Box>
    Box* Add(Box* box, int id)
    {
        box->m_data.m_nId = id;
        m_boxes.emplace_back(box);
        return box;
    }
    // The layout passes with values: TRUE when every box is complete; the
    // number of passes that changed something.
    BOOL Solve(CReg* context = nullptr, CDC* dc = nullptr, int* passes = nullptr);
    // The design check: the name of the first incomplete box, empty when all complete.
    CString Check();

    std::vector<std::unique_ptr<CBox>> m_boxes;
};

// A box whose content measures a fixed size and draws a solid colour.
class FixedContentBox : public CBox {
public:
    explicit FixedContentBox(CSize content = CSize(0, 0), COLORREF ink = RGB(0, 0, 255))
        : m_content(content), m_crInk(ink)
    {}
    CSize MeasureContent(CReg*, const CBoxLayoutValues*, CDC*, int width, int, int heightLeft, int pageHeight) override
    {
        m_nMeasuredWidth = width;
        m_nHeightLeft = heightLeft;
        m_nPageHeight = pageHeight;
        ++m_nMeasures;
        return m_content;
    }
    void Draw(CReg*, CDC* dc, int, int, const RECT& content, const RECT& clip, UINT flags, DWORD, const RECT&) override;
    char GetKindLetter() const override { return 'x'; }

    CSize m_content;
    COLORREF m_crInk;
    int m_nMeasures = 0, m_nMeasuredWidth = -1, m_nHeightLeft = -2, m_nPageHeight = -2;
    int m_nDraws = 0;
    CRect m_lastContent, m_lastClip;
    UINT m_nLastFlags = 0;
};

// "0.5 in" and the like as a decimal of inches.
CDecimal BoxInches(double inches);
