/*
 * Draws boxes into a bitmap in memory and solves their layout on a small form, so tests can check
 * positions and pixels without a window or a printer. The canvas is filled with one background
 * colour, and whatever differs from it beyond a tolerance counts as ink. The form repeats the
 * boxes' layout steps until a pass changes nothing, so boxes may depend on one another in whatever
 * order they were added. A box of fixed content records how it was drawn and fills its visible
 * part with one colour.
 */
#include "box_test_support.h"

#include "platform/gui/picture_file.h"
#include "tests/support/window_pictures.h"

#include <algorithm>
#include <cstdlib>

BoxCanvas::BoxCanvas(int width, int height, int dpi, COLORREF background)
    : m_background(background), m_nWidth(width), m_nHeight(height)
{
    m_dc.CreateCompatibleDC(nullptr);
    HDC screen = ::GetDC(nullptr);
    // The resolution is overwritten after the context is created, so results do not depend on the
    // machine's screen. A dpi of zero or less takes the screen's own.
    m_dc.m_nPixelsPerInchX = dpi > 0 ? dpi : ::GetDeviceCaps(screen, LOGPIXELSX);
    m_dc.m_nPixelsPerInchY = dpi > 0 ? dpi : ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    m_bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    m_pOld = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, background);
}

// The bitmap must be out of the context before both are destroyed, since GDI does not delete a
// bitmap that is still selected.
BoxCanvas::~BoxCanvas() { m_dc.SelectObject(m_pOld); }

int BoxCanvas::Count(const RECT& area, COLORREF colour, int tolerance)
{
    CRect inside;
    // Cuts the area to the canvas; without any overlap the result is empty and the count is 0.
    inside.IntersectRect(&area, Rect());
    int count = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
            const COLORREF pixel = Pixel(x, y);
            // The tolerance applies to each channel and includes its limit: for a value of 100 and
            // a tolerance of 5, 95 to 105 match.
            if (std::abs(GetRValue(pixel) - GetRValue(colour)) <= tolerance &&
                std::abs(GetGValue(pixel) - GetGValue(colour)) <= tolerance &&
                std::abs(GetBValue(pixel) - GetBValue(colour)) <= tolerance)
                ++count;
        }
    return count;
}

int BoxCanvas::Ink(const RECT& area, int tolerance)
{
    CRect inside;
    inside.IntersectRect(&area, Rect());
    // Ink is what remains after the background: 100 pixels of which 93 match leave 7.
    return inside.Width() * inside.Height() - Count(inside, m_background, tolerance);
}

CRect BoxCanvas::InkBox(const RECT& area, int tolerance)
{
    CRect inside;
    inside.IntersectRect(&area, Rect());
    // Starts inside out, so the first ink pixel sets all four sides; a left side still at INT_MAX
    // afterwards means that no ink was found.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
            const COLORREF pixel = Pixel(x, y);
            if (std::abs(GetRValue(pixel) - GetRValue(m_background)) > tolerance ||
                std::abs(GetGValue(pixel) - GetGValue(m_background)) > tolerance ||
                std::abs(GetBValue(pixel) - GetBValue(m_background)) > tolerance) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // Right and bottom lie one past the last pixel, so a single pixel at (3, 4) gives
                // (3, 4, 4, 5).
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    return box.left == INT_MAX ? CRect(0, 0, 0, 0) : box;
}

std::string BoxCanvas::SavePng(const std::string& name)
{
    const std::string path = PicturePath(name + ".png");
    // The bitmap is taken out of the context while it is saved and then selected again, so drawing
    // can go on afterwards.
    m_dc.SelectObject(m_pOld);
    SavePictureFile(static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), path.c_str(), PictureFormat::Png);
    m_pOld = m_dc.SelectObject(&m_bitmap);
    return path;
}

TestBoxForm::TestBoxForm(int unitsPerInch, int pageWidth, int pageHeight, int margin)
{
    m_nUnitsPerInchX = m_nUnitsPerInchY = unitsPerInch;
    m_nPageHeight = pageHeight;
    m_nLeftMargin = m_nTopMargin = m_nBottomMargin = margin;
    // The margin is taken off both sides: a page 850 wide with a margin of 50 leaves 750.
    m_nPrintableWidth = pageWidth - 2 * margin;
    m_nPrintableHeight = pageHeight - 2 * margin;
}

CBox* TestBoxForm::GetLayoutBox(int id) const
{
    for (const auto& box : m_boxes)
        if (box->m_data.m_nId == id)
            return box.get();
    return nullptr;
}

BOOL TestBoxForm::Solve(CReg* context, CDC* dc, int* passes)
{
    for (auto& box : m_boxes)
        box->DiscardLayout();
    // Counts the passes that made progress; the last one, which changes nothing, is left out.
    int changingPasses = 0;
    for (;;) {
        BOOL changed = FALSE;
        for (auto& box : m_boxes)
            if (box->m_nLayoutFlags != BOX_LAYOUT_COMPLETE && box->SolveStep(context, *this, dc, 0))
                changed = TRUE;
        // A pass without progress ends the loop even if boxes are unfinished, so a circular
        // relation gives FALSE and not an endless loop.
        if (!changed)
            break;
        ++changingPasses;
    }
    if (passes != nullptr)
        *passes = changingPasses;
    return std::all_of(m_boxes.begin(), m_boxes.end(),
                       [](const auto& box) { return box->m_nLayoutFlags == BOX_LAYOUT_COMPLETE; });
}

// Repeats CheckStep, which needs no device context, and returns the name of the first box left
// incomplete, or an empty string. It discards the layouts that an earlier Solve found.
CString TestBoxForm::Check()
{
    for (auto& box : m_boxes)
        box->DiscardLayout();
    BOOL changed = TRUE;
    while (changed) {
        changed = FALSE;
        for (auto& box : m_boxes)
            if (box->m_nLayoutFlags != BOX_LAYOUT_COMPLETE && box->CheckStep(*this))
                changed = TRUE;
    }
    for (auto& box : m_boxes)
        if (box->m_nLayoutFlags != BOX_LAYOUT_COMPLETE)
            return box->m_data.m_strName;
    return CString();
}

void FixedContentBox::Draw(CReg*, CDC* dc, int, int, const RECT& content, const RECT& clip, UINT flags, DWORD,
                           const RECT&)
{
    // Recorded before the clip test, so a draw that is clipped away entirely still counts.
    ++m_nDraws;
    m_lastContent = content;
    m_lastClip = clip;
    m_nLastFlags = flags;
    CRect meeting;
    if (meeting.IntersectRect(&content, &clip))
        dc->FillSolidRect(&meeting, m_crInk);
}

CDecimal BoxInches(double inches) { return CDecimal::FromDouble(inches, 8); }
