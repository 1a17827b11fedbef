// CGdiObject and its kinds.
#include "platform/gui/gdi_object.h"

#include "platform/core/null_object.h"
#include "platform/core/win_resource.h"
#include "platform/gui/dc.h"
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/picture_bmp.h"
#include "platform/gui/sys_colors.h"

#include <cstring>
#include <map>
#include <memory>

// Ties C++ objects to GDI handles, so that a handle can be turned back into its object and is
// deleted along with it. The Create methods get a handle from the global functions and pass it to
// Attach, which records the object in the permanent map; Detach takes that entry out again.
// FromHandle searches the permanent map, then the map of temporary wrappers, and builds a wrapper
// when neither knows the handle. The global DeleteObject reports each deleted handle to
// AfxGdiHandleDestroyed, so no temporary wrapper outlives its handle.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {
// Both maps are never destroyed. At exit the temporary wrappers are left as
// they are, so they never delete the handles they only wrap, and objects
// destroyed after the maps' destructors would have run (a static font) can
// still remove themselves.
std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>& TempObjects()
{
    static auto* map = new std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>;
    return *map;
}
std::map<HGDIOBJ, CGdiObject*>& PermanentObjects()
{
    static auto* map = new std::map<HGDIOBJ, CGdiObject*>;
    return *map;
}
} // namespace

// The handle lives in the base class, so this one destructor serves the pens, brushes and all
// other kinds. An empty object passes through without effect.
CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    // The permanent map comes first so that the program gets back its own object, with any state
    // kept in it, rather than a second wrapper of the same handle.
    auto p = PermanentObjects().find(h);
    if (p != PermanentObjects().end())
        return p->second;
    auto& temp = TempObjects();
    auto t = temp.find(h);
    if (t != temp.end())
        return t->second.get();
    std::unique_ptr<CGdiObject> obj;
    // The wrapper's class must match the handle's type, because the typed FromHandle methods cast
    // the result down without a check. A type not listed here gets the plain base class.
    switch (::GetObjectType(h)) {
        case OBJ_PEN: obj = std::make_unique<CPen>(); break;
        case OBJ_BRUSH: obj = std::make_unique<CBrush>(); break;
        case OBJ_FONT: obj = std::make_unique<CFont>(); break;
        case OBJ_BITMAP: obj = std::make_unique<CBitmap>(); break;
        case OBJ_PAL: obj = std::make_unique<CPalette>(); break;
        case OBJ_REGION: obj = std::make_unique<CRgn>(); break;
        default: obj = std::make_unique<CGdiObject>(); break;
    }
    // Set directly instead of through Attach, which would enter the wrapper in the permanent map
    // as an owner of the handle.
    obj->m_hObject = h;
    // The plain pointer is taken before the move, since obj is empty once the map owns the
    // wrapper.
    CGdiObject* raw = obj.get();
    temp.emplace(h, std::move(obj));
    return raw;
}

// An object handle is going away: forget a temporary wrapper of it.
void AfxGdiHandleDestroyed(HGDIOBJ h)
{
    auto& temp = TempObjects();
    auto t = temp.find(h);
    if (t == temp.end())
        return;
    // Cleared before the erase, because erasing runs the wrapper's destructor, which would
    // otherwise try to delete the same handle a second time.
    t->second->m_hObject = nullptr;
    temp.erase(t);
}

void CGdiObject::DeleteTempMap()
{
    // The handles belong to others, so each wrapper is emptied first and its destructor then finds
    // nothing to delete. Pointers that FromHandle gave out for these wrappers are invalid
    // afterwards.
    for (auto& [h, obj] : TempObjects())
        obj->m_hObject = nullptr;
    TempObjects().clear();
}

HGDIOBJ CGdiObject::GetSafeHandle() const { return AfxIsNullObject(this) ? nullptr : m_hObject; }

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    // An object holds at most one handle: a full one must be emptied with Detach or DeleteObject
    // before any of the Create methods can succeed on it.
    if (!h || m_hObject)
        return FALSE;
    m_hObject = h;
    // If two objects attach the same handle, as happens with stock objects, the later one takes
    // over the entry and is what FromHandle returns.
    PermanentObjects()[h] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h) {
        auto it = PermanentObjects().find(h);
        // The entry goes only if it still names this object. When A and then B attach the same
        // stock pen, the entry names B, and A's Detach must leave it in place.
        if (it != PermanentObjects().end() && it->second == this)
            PermanentObjects().erase(it);
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach runs first, so the object is empty whether or not the deletion succeeds. Nothing may
    // touch a member after the global call: if this is a temporary wrapper, AfxGdiHandleDestroyed
    // destroys it during that call.
    return ::DeleteObject(Detach());
}

// The stock handle is shared, yet the object may be destroyed like any other: the global
// DeleteObject refuses handles marked as stock, so only the link to this object is lost.
BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

// The leading :: is needed here and in the methods below, since the member of the same name hides
// the global function.
int CGdiObject::GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

// ---------------------------------------------------------------- CPen

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

// A constructor has no result to return, so a failed creation shows only as a null m_hObject.
CPen::CPen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    CreatePen(style, width, brush, styleCount, styles);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
                                 static_cast<DWORD>(styleCount), styles));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lp) { return Attach(::CreatePenIndirect(lp)); }

// ---------------------------------------------------------------- CBrush

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }

CBrush::CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }

CBrush::CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
// The test comes before the dereference that turns the bitmap object into its handle.
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) { return bitmap ? Attach(::CreatePatternBrush(*bitmap)) : FALSE; }
// The system colour is read once, at creation. The brush keeps that colour if the system colour
// changes later.
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(::GetSysColor(index))); }

// ---------------------------------------------------------------- CFont

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirect(lf)); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR faceName)
{
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                               outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Passed on in tenths of a point, which is how CreatePointFontIndirect reads lfHeight: 120
    // means 12 points.
    lf.lfHeight = pointSize;
    // The structure starts zeroed and the copy stops one character short, so a long name is cut
    // and still ends in a null.
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lfIn, CDC* dc)
{
    if (!lfIn)
        return FALSE;
    // Works on a copy, so the caller's structure keeps its height in tenths of a point.
    LOGFONT lf = *lfIn;
    // tenths of a point to logical units of the DC (device pixels without one)
    HDC hdc = dc ? dc->m_hDC : nullptr;
    HDC screen = nullptr;
    // Without a DC the screen's resolution is used. The handle is also kept in screen, so that
    // only a DC obtained here is released below.
    if (!hdc)
        hdc = screen = ::GetDC(nullptr);
    // 720 is 72 points to the inch times ten. At 96 pixels per inch a height of 120 gives 96 * 120
    // / 720 = 16 pixels.
    POINT pt{0, MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf.lfHeight, 720)};
    // The origin is converted along with the height, because DPtoLP also applies the DC's offsets;
    // the difference of the two points leaves just the scaled length.
    POINT org{0, 0};
    if (dc) {
        ::DPtoLP(hdc, &pt, 1);
        ::DPtoLP(hdc, &org, 1);
    }
    // Negative asks for character height rather than cell height. The absolute value is needed
    // because a mapping mode whose y axis points up turns the difference negative.
    lf.lfHeight = -std::abs(pt.y - org.y);
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return CreateFontIndirect(&lf);
}

// ---------------------------------------------------------------- CBitmap

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP bm)
{
    return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits) : FALSE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

BOOL CBitmap::LoadBitmap(LPCTSTR resourceName)
{
    HRSRC res = ::FindResource(nullptr, resourceName, RT_BITMAP);
    // A missing resource ends in FALSE here, and so does one that is empty or cannot be decoded
    // further down; the object then stays as it was.
    if (!res)
        return FALSE;
    HGLOBAL mem = ::LoadResource(nullptr, res);
    const BYTE* bytes = static_cast<const BYTE*>(::LockResource(mem));
    DWORD size = ::SizeofResource(nullptr, res);
    if (!bytes || !size)
        return FALSE;
    // bitmap resources hold the DIB without the 14-byte file header
    HBITMAP h = DecodeDibResource(bytes, size);
    return h ? Attach(h) : FALSE;
}

BOOL CBitmap::LoadBitmap(UINT resourceId) { return LoadBitmap(MAKEINTRESOURCE(resourceId)); }

DWORD CBitmap::GetBitmapBits(DWORD count, LPVOID bits) const
{
    return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(count), bits));
}

CSize CBitmap::SetBitmapDimension(int cx, int cy)
{
    // The old value is saved before the overwrite, as it is the result. The pixels are not
    // resized.
    CSize old = m_dimension;
    m_dimension = CSize(cx, cy);
    return old;
}

// ---------------------------------------------------------------- CPalette

BOOL CPalette::CreatePalette(LPLOGPALETTE lp) { return Attach(::CreatePalette(lp)); }
BOOL CPalette::CreateHalftonePalette(CDC* dc) { return Attach(::CreateHalftonePalette(dc ? dc->m_hDC : nullptr)); }
int CPalette::GetEntryCount() const
{
    // With a null buffer the global function returns the number of entries and ignores start and
    // count.
    return static_cast<int>(::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), 0, 0, nullptr));
}
UINT CPalette::GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const
{
    return entries ? ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries) : 0;
}
UINT CPalette::SetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries)
{
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF color) const
{
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), color);
}
BOOL CPalette::ResizePalette(UINT entries)
{
    int n = GetEntryCount();
    // The new count is stored in a 16-bit field, hence the limit of 65535.
    if (!m_hObject || entries == 0 || entries > 65535)
        return FALSE;
    // The buffer is zeroed, so entries added by growing are black. Growing from 16 to 256 copies
    // 16 entries and leaves 240 black.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY), 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries);
    ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), 0, std::min<UINT>(entries, static_cast<UINT>(n)),
                        lp->palPalEntry);
    HPALETTE h = ::CreatePalette(lp);
    if (!h)
        return FALSE;
    // The old palette is deleted only once the new one exists, so a failure leaves the object
    // unchanged. It must go before Attach, which refuses an object that still holds a handle.
    DeleteObject();
    return Attach(h);
}

// ---------------------------------------------------------------- CRgn

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) { return Attach(::CreateEllipticRgnIndirect(r)); }
BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int w, int h)
{
    return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
}
BOOL CRgn::CreatePolygonRgn(LPPOINT pts, int count, int fillMode)
{
    return Attach(::CreatePolygonRgn(pts, count, fillMode));
}
// Changes the region behind the existing handle and creates none, so an empty object stays empty.
void CRgn::SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
void CRgn::SetRectRgn(LPCRECT r) { ::SetRectRgn(*this, r->left, r->top, r->right, r->bottom); }
int CRgn::CombineRgn(CRgn* a, CRgn* b, int mode)
{
    // The result replaces this object's own region, which must exist beforehand. A missing operand
    // is passed as null and left to the global function to judge.
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
}
int CRgn::CopyRgn(CRgn* src) { return ::CombineRgn(*this, src ? static_cast<HRGN>(*src) : nullptr, nullptr, RGN_COPY); }
BOOL CRgn::EqualRgn(CRgn* other) const { return other ? ::EqualRgn(*this, *other) : FALSE; }
int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
int CRgn::GetRgnBox(LPRECT r) const { return ::GetRgnBox(*this, r); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL CRgn::RectInRegion(LPCRECT r) const { return ::RectInRegion(*this, r); }
