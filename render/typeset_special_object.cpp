/*
 * Does the work of the inline objects: reading a picture's specification, drawing the picture or a
 * message in its place, realising its palette, and copying each kind. ParseSpec takes the image
 * from the cache and reads the sizes, and Draw later fits that image into whatever rectangle it is
 * given. A picture's width or height of -1 means it is not decided, and a clone keeps it so.
 */
#include "render/typeset_special_object.h"

#include "foundation/colour_codes.h"
#include "foundation/decimal.h"
#include "foundation/string_splitting.h"
#include "platform/gui/dc.h"
#include "platform/gui/paint_dc.h"
#include "render/image.h"
#include "render/physical_aspect.h"
#include "ui/button_image_layout.h"
#include "ui/ui_globals.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CTypesetSpecialObject, CCloneableObject)
IMPLEMENT_DYNAMIC(CTypesetPicture, CTypesetSpecialObject)
IMPLEMENT_DYNAMIC(CTypesetTabStop, CTypesetSpecialObject)
IMPLEMENT_DYNAMIC(CTypesetLeftMargin, CTypesetSpecialObject)

namespace {

// A picture wider or higher than this many pixels would overflow the
// layout's sums; a size given that large counts as not given.
constexpr double MAX_PICTURE_PIXELS = 1 << 20;

int MeasurementToPixels(const CString& text, int pixelsPerInch)
{
    CDecimal inches;
    if (!inches.ParseMeasurement(text))
        return -1;
    // The added half makes the cast round to the nearest pixel: 1.5 inches at 75 per inch is
    // 112.5, which becomes 113.
    const double pixels = inches.ToDouble() * pixelsPerInch + 0.5;
    // Written as a negated range so that a value that is not a number fails too.
    if (!(pixels >= 1 && pixels <= MAX_PICTURE_PIXELS))
        return -1;
    return static_cast<int>(pixels);
}

} // namespace

BOOL CTypesetSpecialObject::IsEqual(const CCloneableObject*) const { return FALSE; }

int CTypesetSpecialObject::RealizePalette(CWnd*, BOOL) { return -1; }

CTypesetPicture::CTypesetPicture()
{
    m_nWidth = -1;
    m_nHeight = -1;
}

CCloneableObject* CTypesetPicture::Clone() const
{
    auto* copy = new CTypesetPicture;
    copy->m_nWidth = m_nWidth;
    copy->m_nHeight = m_nHeight;
    copy->m_strName = m_strName;
    copy->m_image = m_image;
    copy->m_nAnchor = m_nAnchor;
    return copy;
}

BOOL CTypesetPicture::ParseSpec(const char* spec, int pixelsPerInchX, int pixelsPerInchY)
{
    CStringArray items;
    // Empty items are kept so that the later ones stay in their places: "dog||2" leaves the width
    // undecided and reads 2 as the height. A wrong number of items answers FALSE before any member
    // is changed.
    SplitString(spec != nullptr ? spec : "", &items, "|", SPLIT_KEEPEMPTY | SPLIT_TRIM, 0, '(', ')');
    if (items.GetSize() < 1 || items.GetSize() > 4)
        return FALSE;
    m_strName = items[0];
    m_image.Acquire(m_strName, 300, 300, 1.0, 1, FALSE, 0, DEFAULT_COLOUR, 0.0, FALSE);
    if (items.GetSize() > 1 && !items[1].IsEmpty())
        m_nWidth = MeasurementToPixels(items[1], pixelsPerInchX);
    if (items.GetSize() > 2 && !items[2].IsEmpty())
        m_nHeight = MeasurementToPixels(items[2], pixelsPerInchY);
    int anchor = 0;
    if (items.GetSize() > 3 && ParseAnchorCode(items[3], &anchor))
        m_nAnchor = anchor;
    return TRUE;
}

CImage* CTypesetPicture::GetImage() const
{
    CImage* image = m_image.GetImage();
    // An image without a picture counts as none, so Draw shows its message and RealizePalette
    // answers -1.
    return image != nullptr && image->HasPicture() ? image : nullptr;
}

void CTypesetPicture::Draw(CDC* dc, const RECT& rect, const RECT& clip)
{
    const CRect area(rect);
    if (CImage* image = GetImage()) {
        // The picture keeps its physical proportions within the rectangle, and the anchor decides
        // where it sits in the room left over.
        const CSize size =
            FitSizeToPhysicalAspect(dc, area.Size(), image->GetNaturalWidth(), image->GetNaturalHeight());
        const CRect placed = AlignRectInRect(size.cx, size.cy, area, 0, 0, m_nAnchor);
        image->Draw(dc, placed, clip, POINT{0, 0});
        return;
    }
    CString message;
    message.Format("** error: unable to display %s", static_cast<const char*>(m_strName));
    // Declared outside the block below because the font must live until the old one is selected
    // back at the end.
    CFont fallback;
    CFont* font = g_pSmallFont;
    if (font == nullptr || font->GetSafeHandle() == nullptr) {
        fallback.CreateStockObject(DEFAULT_GUI_FONT);
        font = &fallback;
    }
    CFont* oldFont = dc->SelectObject(font);
    const COLORREF oldText = dc->SetTextColor(RGB(255, 0, 0));
    const COLORREF oldBack = dc->SetBkColor(RGB(255, 255, 255));
    // The white background colour is painted behind the letters only in opaque mode, which keeps
    // the red message readable on a dark ground.
    const int oldMode = dc->SetBkMode(OPAQUE);
    CRect textRect = area;
    dc->DrawText(message, textRect, DT_WORDBREAK | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}

int CTypesetPicture::RealizePalette(CWnd* window, BOOL foreground)
{
    CImage* image = GetImage();
    CPalette* palette = image != nullptr ? image->GetPalette() : nullptr;
    if (palette == nullptr || window == nullptr)
        return -1;
    CClientDC dc(window);
    CPalette* old = dc.SelectPalette(palette, !foreground);
    const int changed = static_cast<int>(dc.RealizePalette());
    // The old palette must go back before the window's device context is released on return, so
    // that the image's palette is not left selected in it.
    dc.SelectPalette(old, TRUE);
    return changed;
}

CCloneableObject* CTypesetTabStop::Clone() const
{
    auto* copy = new CTypesetTabStop;
    copy->m_nWidth = m_nWidth;
    copy->m_nHeight = m_nHeight;
    return copy;
}

CCloneableObject* CTypesetLeftMargin::Clone() const
{
    auto* copy = new CTypesetLeftMargin(m_nMargin);
    copy->m_nWidth = m_nWidth;
    copy->m_nHeight = m_nHeight;
    return copy;
}
