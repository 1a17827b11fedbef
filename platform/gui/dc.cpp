// CDC: the wrapper over device context handles.
#include "platform/gui/dc.h"

#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/wnd.h"

#include <map>
#include <memory>

// Wraps a GDI device context handle in an object, with the drawing state kept in the handle and
// methods that mostly forward to the global function of the same name. Two maps tie handles to
// wrappers: one lists the CDC objects that own a handle through Attach, the other holds temporary
// wrappers that FromHandle makes for handles owned elsewhere. Creation runs through Attach, and
// DeleteDC or the destructor ends it. A temporary wrapper must lose its handle before it is
// destroyed, since the destructor deletes whatever handle it still holds.
IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {
// Never destroyed: at exit a temporary wrapper must not delete the device
// context it only wraps, and a static CDC destroyed late still finds its map.
std::map<HDC, std::unique_ptr<CDC>>& TempDcs()
{
    // Owns the temporary wrappers, one per handle. An entry goes when its device context is
    // destroyed or when DeleteTempMap empties the map.
    static auto* map = new std::map<HDC, std::unique_ptr<CDC>>;
    return *map;
}
std::map<HDC, CDC*>& PermanentDcs()
{
    // Holds plain pointers and owns nothing: Attach adds an entry, and Detach or the destructor
    // must remove it, or FromHandle would return a pointer to a dead object.
    static auto* map = new std::map<HDC, CDC*>;
    return *map;
}
} // namespace

CDC::CDC() = default;

// Deleting the wrapper also deletes the device context it holds. Call Detach first to keep the
// handle alive. After Detach or DeleteDC the member is null and only the typesetter cache is left
// to free.
CDC::~CDC()
{
    delete m_pTypesetterCache;
    m_pTypesetterCache = nullptr;
    if (m_hDC) {
        // The map entry goes before the handle, so the map never lists a handle that is already
        // deleted.
        PermanentDcs().erase(m_hDC);
        ::DeleteDC(m_hDC);
    }
}

HDC CDC::GetSafeHdc() const
{
    const void* self = this;
    return self ? m_hDC : nullptr;
}

// Returns the same wrapper for the same handle as long as that wrapper exists. A null handle gives
// null. The caller must not delete the result, and should not keep a temporary one, because it can
// vanish with its handle or at the next DeleteTempMap.
CDC* CDC::FromHandle(HDC hdc)
{
    if (!hdc)
        return nullptr;
    // Attached objects are looked up first, so a caller gets back the real CDC, with its derived
    // type and its state, and not a second wrapper for the same handle.
    auto p = PermanentDcs().find(hdc);
    if (p != PermanentDcs().end())
        return p->second;
    auto& temp = TempDcs();
    auto t = temp.find(hdc);
    if (t != temp.end())
        return t->second.get();
    auto dc = std::make_unique<CDC>();
    // The members are set directly and not through Attach, which would enter this temporary object
    // in the permanent map as an owner.
    dc->m_hDC = hdc;
    dc->m_hAttribDC = hdc;
    if (gdi::DcImpl* impl = gdi::DcOf(hdc))
        dc->m_bPrinting = impl->isPrinter;
    // The plain pointer is taken before the move, which leaves dc empty.
    CDC* raw = dc.get();
    temp.emplace(hdc, std::move(dc));
    return raw;
}

// A device context is going away: a temporary wrapper of its handle goes
// too, so that a later context at the same address never inherits it (nor
// its typesetter font cache).
void AfxDcHandleDestroyed(HDC hdc)
{
    auto& temp = TempDcs();
    auto t = temp.find(hdc);
    // No temporary wrapper exists for this handle, so there is nothing to drop. An attached CDC is
    // not touched here.
    if (t == temp.end())
        return;
    // Erasing the entry runs the destructor, which would call DeleteDC again on a handle already
    // going away if the member were still set.
    t->second->m_hDC = nullptr;
    t->second->m_hAttribDC = nullptr;
    temp.erase(t);
}

// Drops all temporary wrappers at once and leaves their device contexts alive. Pointers that
// FromHandle returned for them are invalid afterwards, while attached CDC objects are unaffected.
void CDC::DeleteTempMap()
{
    for (auto& [h, dc] : TempDcs()) {
        // Cleared first so that the destructors run by clear() do not delete handles that belong
        // to someone else.
        dc->m_hDC = nullptr;
        dc->m_hAttribDC = nullptr;
    }
    TempDcs().clear();
}

// Takes ownership of the handle: from here on the destructor will delete it. Returns FALSE and
// changes nothing when the handle is null or this object already holds one, so a failed creation
// call can be passed straight in.
BOOL CDC::Attach(HDC hdc)
{
    if (!hdc || m_hDC)
        return FALSE;
    m_hDC = hdc;
    // Output and attribute queries start on the same handle; SetAttribDC can split them later.
    m_hAttribDC = hdc;
    PermanentDcs()[hdc] = this;
    if (gdi::DcImpl* impl = gdi::DcOf(hdc))
        m_bPrinting = impl->isPrinter;
    return TRUE;
}

// Gives the handle and its ownership back to the caller and returns null if there was none. The
// typesetter cache stays with the wrapper; DeleteDC or the destructor frees it.
HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (h)
        PermanentDcs().erase(h);
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return h;
}

// A memory or printer context belongs to no window, so null is a normal answer here.
CWnd* CDC::GetWindow() const
{
    HWND h = ::WindowFromDC(m_hDC);
    return h ? CWnd::FromHandle(h) : nullptr;
}

// The leading :: selects the global function; without it the name would mean this member. A failed
// creation returns null, which Attach turns into FALSE.
BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR port, const void* initData)
{
    return Attach(::CreateDC(driver, device, port, static_cast<const DEVMODE*>(initData)));
}

BOOL CDC::CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR port, const void* initData)
{
    return Attach(::CreateIC(driver, device, port, static_cast<const DEVMODE*>(initData)));
}

// A null dc passes a null handle, which in GDI asks for a memory context compatible with the
// screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // The cache belongs to the context being deleted. The pointer is reset because the wrapper
    // lives on and may be attached again; otherwise the destructor would delete the cache twice.
    delete m_pTypesetterCache;
    m_pTypesetterCache = nullptr;
    // Detach runs before the global call, so the map entry and both handle members are already
    // cleared when the handle is deleted.
    return ::DeleteDC(Detach());
}

int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// The wrapper keeps no copy of pens, colours or mapping, so nothing has to be refreshed after a
// restore. By GDI convention a negative value counts back from the latest save, so -1 undoes the
// last SaveDC.
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}
// Returns the object that was selected before, so that the caller can select it again when done. A
// GDI object must not be deleted while it is still selected. A null pointer is passed on as a null
// handle.
CPen* CDC::SelectObject(CPen* pen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
// A region becomes the clip region, so the result is the region type code and not the previous
// object. Null removes the clip region.
int CDC::SelectObject(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr); }
CGdiObject* CDC::SelectObject(CGdiObject* obj)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, obj ? obj->m_hObject : nullptr));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}
CPalette* CDC::GetCurrentPalette() const
{
    return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(palette->m_hObject) : nullptr, forceBackground));
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
COLORREF CDC::GetNearestColor(COLORREF color) const { return ::GetNearestColor(m_hDC, color); }

COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
UINT CDC::SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
int CDC::SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
int CDC::GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hDC); }
int CDC::SetTextCharacterExtra(int extra) { return ::SetTextCharacterExtra(m_hDC, extra); }

CPoint CDC::GetBrushOrg() const
{
    POINT p{0, 0};
    ::GetBrushOrgEx(m_hDC, &p);
    return CPoint(p);
}
// Returns the previous origin. The point starts at (0, 0), so that is also the answer if the call
// fails; the other setters below that return a CPoint or CSize work the same way.
CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT p{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}

int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }
int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }

// Generates a getter around a GDI function that writes its result through a pointer. The value is
// zeroed first, so a failed call yields (0, 0) and not stack garbage.
#define POINT_GETTER(Name, Fn)                                                                                         \
    CPoint CDC::Name() const                                                                                           \
    {                                                                                                                  \
        POINT p{0, 0};                                                                                                 \
        ::Fn(m_hDC, &p);                                                                                               \
        return CPoint(p);                                                                                              \
    }
#define SIZE_GETTER(Name, Fn)                                                                                          \
    CSize CDC::Name() const                                                                                            \
    {                                                                                                                  \
        SIZE s{0, 0};                                                                                                  \
        ::Fn(m_hDC, &s);                                                                                               \
        return CSize(s);                                                                                               \
    }
POINT_GETTER(GetViewportOrg, GetViewportOrgEx)
POINT_GETTER(GetWindowOrg, GetWindowOrgEx)
POINT_GETTER(GetCurrentPosition, GetCurrentPositionEx)
SIZE_GETTER(GetViewportExt, GetViewportExtEx)
SIZE_GETTER(GetWindowExt, GetWindowExtEx)

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT p{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT p{0, 0};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &p);
    return CPoint(p);
}
CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE s{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
}
// Multiplies each extent by its numerator and then divides by its denominator: an x extent of 200
// with 3 and 2 becomes 300. The returned size is the one before scaling, here 200. The
// denominators must not be zero.
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE s{0, 0};
    ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return CSize(s);
}
CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT p{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    POINT p{0, 0};
    ::OffsetWindowOrgEx(m_hDC, dx, dy, &p);
    return CPoint(p);
}
CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE s{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
}
CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE s{0, 0};
    ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return CSize(s);
}

void CDC::LPtoDP(LPPOINT pts, int count) const { ::LPtoDP(m_hDC, pts, count); }
// Treats the rectangle as two points, (left, top) and (right, bottom), which works because RECT
// stores its four values in that order. When an axis is flipped by the mapping, top can come out
// larger than bottom.
void CDC::LPtoDP(LPRECT r) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
void CDC::DPtoLP(LPPOINT pts, int count) const { ::DPtoLP(m_hDC, pts, count); }
void CDC::DPtoLP(LPRECT r) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }

void CDC::LPtoDP(LPSIZE sz) const
{
    // sizes map without the origins
    POINT pts[2] = {{0, 0}, {sz->cx, sz->cy}};
    ::LPtoDP(m_hDC, pts, 2);
    // Subtracting the mapped zero point removes the origin. With a scale of 2 and a viewport
    // origin of 10, a width of 5 maps to 20, zero maps to 10, and the result is 10. A flipped axis
    // gives a negative size.
    sz->cx = pts[1].x - pts[0].x;
    sz->cy = pts[1].y - pts[0].y;
}

// The inverse of the size version of LPtoDP, using the same difference of two mapped points.
void CDC::DPtoLP(LPSIZE sz) const
{
    POINT pts[2] = {{0, 0}, {sz->cx, sz->cy}};
    ::DPtoLP(m_hDC, pts, 2);
    sz->cx = pts[1].x - pts[0].x;
    sz->cy = pts[1].y - pts[0].y;
}

// HIMETRIC units are hundredths of a millimetre, 2540 to the inch. MulDiv rounds to the nearest
// value: at 75 dots per inch, 254 units give 7.5 and so 8 pixels.
void CDC::HIMETRICtoDP(LPSIZE sz) const
{
    sz->cx = MulDiv(sz->cx, GetDeviceCaps(LOGPIXELSX), 2540);
    sz->cy = MulDiv(sz->cy, GetDeviceCaps(LOGPIXELSY), 2540);
}

void CDC::DPtoHIMETRIC(LPSIZE sz) const
{
    int x = GetDeviceCaps(LOGPIXELSX), y = GetDeviceCaps(LOGPIXELSY);
    // MulDiv answers -1 for a zero divisor, so a context that reports no resolution gets size 0
    // instead. Rounding means a round trip is not exact: at 75 dots per inch, 254 units become 8
    // pixels, and those become 271 units.
    sz->cx = x ? MulDiv(sz->cx, 2540, x) : 0;
    sz->cy = y ? MulDiv(sz->cy, 2540, y) : 0;
}

// Goes through device pixels, so the physical size is rounded to whole pixels first and the
// current mapping is applied after that. The order matters: DPtoLP expects pixels.
void CDC::HIMETRICtoLP(LPSIZE sz) const
{
    HIMETRICtoDP(sz);
    DPtoLP(sz);
}

// Runs the two steps of HIMETRICtoLP in reverse: the mapping is undone first, then pixels become
// physical units.
void CDC::LPtoHIMETRIC(LPSIZE sz) const
{
    LPtoDP(sz);
    DPtoHIMETRIC(sz);
}

int CDC::SetGraphicsMode(int mode) { return ::SetGraphicsMode(m_hDC, mode); }
int CDC::GetGraphicsMode() const { return ::GetGraphicsMode(m_hDC); }
BOOL CDC::SetWorldTransform(const XFORM* xf) { return ::SetWorldTransform(m_hDC, xf); }
BOOL CDC::GetWorldTransform(XFORM* xf) const { return ::GetWorldTransform(m_hDC, xf); }
BOOL CDC::ModifyWorldTransform(const XFORM* xf, DWORD mode) { return ::ModifyWorldTransform(m_hDC, xf, mode); }

int CDC::GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
int CDC::SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr); }
// Combines the region with the current clip region as mode says. A null region is meaningful only
// with RGN_COPY, where it resets the clipping.
int CDC::SelectClipRgn(CRgn* rgn, int mode)
{
    return ::ExtSelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, mode);
}
int CDC::ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
int CDC::IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
int CDC::OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }

// Moves the current position without drawing and returns the old one, so a caller can put it back.
CPoint CDC::MoveTo(int x, int y)
{
    POINT p{0, 0};
    ::MoveToEx(m_hDC, x, y, &p);
    return CPoint(p);
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* pts, int count) { return ::Polyline(m_hDC, pts, count); }
BOOL CDC::PolylineTo(const POINT* pts, int count) { return ::PolylineTo(m_hDC, pts, static_cast<DWORD>(count)); }
// Needs one start point plus three points per curve, so two curves take 7 points. PolyBezierTo
// starts at the current position and takes 6 for the same two. The count is cast to unsigned and
// must not be negative.
BOOL CDC::PolyBezier(const POINT* pts, int count) { return ::PolyBezier(m_hDC, pts, static_cast<DWORD>(count)); }
BOOL CDC::PolyBezierTo(const POINT* pts, int count) { return ::PolyBezierTo(m_hDC, pts, static_cast<DWORD>(count)); }
BOOL CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2);
}
// The rectangle bounds the whole ellipse; s and e only give the directions in which the arc starts
// and ends and need not lie on it.
BOOL CDC::Arc(LPCRECT r, POINT s, POINT e)
{
    return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}

void CDC::FillRect(LPCRECT r, CBrush* brush)
{
    ::FillRect(m_hDC, r, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}
void CDC::FrameRect(LPCRECT r, CBrush* brush)
{
    ::FrameRect(m_hDC, r, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}
void CDC::InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }

// Needs no brush. The background colour is set through the global function, so an override of
// SetBkColor in a derived class does not run, and the old colour is put back afterwards.
void CDC::FillSolidRect(LPCRECT r, COLORREF color)
{
    // as the class library does: an opaque ExtTextOut with the background colour
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Turns a size into edges: (10, 20) with size 30 x 5 becomes left 10, top 20, right 40, bottom
    // 25.
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

// Draws a one-pixel frame in two colours. For x 10, y 20, cx 100, cy 50, the top line covers x 10
// to 108 and the left line y 20 to 68, leaving the corners they stop short of to the other colour.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // The negative width makes the fill run inwards from the outer edge: with the numbers above
    // the rectangle spans 110 back to 109, the last column inside the frame. The bottom line does
    // the same with its height.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
BOOL CDC::DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
BOOL CDC::DrawFrameControl(LPRECT r, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, r, type, state); }
BOOL CDC::Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
BOOL CDC::Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2);
}
BOOL CDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    return ::Chord(m_hDC, l, t, r, b, x1, y1, x2, y2);
}
BOOL CDC::Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
BOOL CDC::PolyPolygon(const POINT* pts, const INT* counts, int polygons)
{
    return ::PolyPolygon(m_hDC, pts, counts, polygons);
}
// The null checks come first because the pointers are dereferenced to reach the handles. A missing
// region or brush draws nothing and returns FALSE.
BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush) { return rgn && brush ? ::FillRgn(m_hDC, *rgn, *brush) : FALSE; }
BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int w, int h)
{
    return rgn && brush ? ::FrameRgn(m_hDC, *rgn, *brush, w, h) : FALSE;
}
BOOL CDC::PaintRgn(CRgn* rgn) { return rgn ? ::PaintRgn(m_hDC, *rgn) : FALSE; }
BOOL CDC::FloodFill(int x, int y, COLORREF color) { return ::FloodFill(m_hDC, x, y, color); }
BOOL CDC::ExtFloodFill(int x, int y, COLORREF color, UINT type) { return ::ExtFloodFill(m_hDC, x, y, color, type); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
// A null source passes a null handle, which suits raster operations that read no source, such as
// BLACKNESS.
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
}
// The mask is a reference and so must exist, unlike the source context, which may be null.
BOOL CDC::MaskBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, CBitmap& mask, int mx, int my, DWORD rop)
{
    return ::MaskBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, mask, mx, my, rop);
}
BOOL CDC::PlgBlt(LPPOINT pts, CDC* src, int sx, int sy, int w, int h, CBitmap& mask, int mx, int my)
{
    return ::PlgBlt(m_hDC, pts, src ? src->m_hDC : nullptr, sx, sy, w, h, mask, mx, my);
}
BOOL CDC::AlphaBlend(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, BLENDFUNCTION bf)
{
    return ::AlphaBlend(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, bf);
}
BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT transparent)
{
    return ::TransparentBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, transparent);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCTSTR text, UINT count, LPINT dx)
{
    return ::ExtTextOut(m_hDC, x, y, options, r, text, count, dx);
}
CSize CDC::TabbedTextOut(int x, int y, LPCTSTR text, int count, int tabs, LPINT tabStops, int tabOrigin)
{
    // The size comes back packed in one value, width in the low word and height in the high word:
    // 0x00100064 means 100 wide and 16 high.
    LONG v = ::TabbedTextOut(m_hDC, x, y, text, count, tabs, tabStops, tabOrigin);
    return CSize(LOWORD(static_cast<DWORD>(v)), HIWORD(static_cast<DWORD>(v)));
}
int CDC::DrawText(LPCTSTR text, int count, LPRECT r, UINT format) { return ::DrawText(m_hDC, text, count, r, format); }
int CDC::DrawTextEx(LPTSTR text, int count, LPRECT r, UINT format, LPDRAWTEXTPARAMS params)
{
    return ::DrawTextEx(m_hDC, text, count, r, format, params);
}
CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    // Measures on the attribute context when one is set and on the output context otherwise, so
    // text can be laid out with the metrics of another device. GetTextMetrics chooses in the same
    // way.
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hAttribDC ? m_hAttribDC : m_hDC, text, count, &s);
    return CSize(s);
}
CSize CDC::GetTabbedTextExtent(LPCTSTR text, int count, int tabs, LPINT tabStops) const
{
    DWORD v = ::GetTabbedTextExtent(m_hDC, text, count, tabs, tabStops);
    return CSize(LOWORD(v), HIWORD(v));
}
BOOL CDC::GetTextExtentExPoint(LPCTSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) const
{
    return ::GetTextExtentExPoint(m_hDC, text, count, maxExtent, fit, dx, size);
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetrics(m_hAttribDC ? m_hAttribDC : m_hDC, tm); }
int CDC::GetTextFace(int count, LPTSTR face) const { return ::GetTextFace(m_hDC, count, face); }
int CDC::GetTextFace(CString& face) const
{
    // Zero-filled, so that a failed call leaves face empty. A face name fits in LF_FACESIZE
    // characters including its terminator.
    char buf[LF_FACESIZE] = {};
    int n = ::GetTextFace(m_hDC, LF_FACESIZE, buf);
    face = buf;
    return n;
}
// The range includes both ends, so widths needs last - first + 1 entries: 'A' to 'C' fills three.
BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const
{
    return ::GetCharWidth32(m_hDC, first, last, widths);
}
BOOL CDC::GetCharABCWidths(UINT first, UINT last, LPABC abc) const
{
    return ::GetCharABCWidths(m_hDC, first, last, abc);
}
DWORD CDC::GetCharacterPlacement(LPCTSTR text, int count, int maxExtent, LPGCP_RESULTS results, DWORD flags) const
{
    return ::GetCharacterPlacement(m_hDC, text, count, maxExtent, results, flags);
}
BOOL CDC::GrayString(CBrush* brush, void* unused, LPARAM data, int count, int x, int y, int w, int h)
{
    return ::GrayString(m_hDC, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr, unused, data, count, x, y, w,
                        h);
}
// The text pointer and its length travel in the message-sized parameters. A length of 0 tells the
// function to measure a null-terminated string itself. prefixText decides whether an ampersand
// marks an underlined letter or is drawn as it is.
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR text, UINT flags, BOOL prefixText, int textLength, CBrush* brush)
{
    return ::DrawState(m_hDC, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr, nullptr,
                       reinterpret_cast<LPARAM>(text), static_cast<WPARAM>(textLength), pt.x, pt.y, size.cx, size.cy,
                       flags | (prefixText ? DST_PREFIXTEXT : DST_TEXT));
}
// Passes the bitmap handle where the text version passes its pointer, and DST_BITMAP tells the
// function how to read it. No length is needed, hence the 0.
BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* bitmap, UINT flags, CBrush* brush)
{
    return ::DrawState(m_hDC, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr, nullptr,
                       reinterpret_cast<LPARAM>(bitmap ? bitmap->m_hObject : nullptr), 0, pt.x, pt.y, size.cx, size.cy,
                       flags | DST_BITMAP);
}

BOOL CDC::PlayMetaFile(HMETAFILE mf) { return ::PlayMetaFile(m_hDC, mf); }
BOOL CDC::PlayMetaFile(HENHMETAFILE emf, LPCRECT bounds) { return ::PlayEnhMetaFile(m_hDC, emf, bounds); }

int CDC::StartDoc(LPDOCINFO di) { return ::StartDoc(m_hDC, di); }
int CDC::StartDoc(LPCTSTR docName)
{
    // The structure size must come first and be filled in. The null output name leaves the
    // destination to the device context.
    DOCINFO di{static_cast<int>(sizeof(DOCINFO)), docName, nullptr, nullptr, 0};
    return ::StartDoc(m_hDC, &di);
}
int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }
int CDC::SetAbortProc(ABORTPROC proc) { return ::SetAbortProc(m_hDC, proc); }

// If no context can be made, Attach refuses the null handle and m_hDC stays null. Otherwise the
// base destructor deletes the context, so this class needs no cleanup of its own.
CMetricsDC::CMetricsDC(int dpiX, int dpiY) { Attach(::CreateMetricsDC(dpiX, dpiY)); }

CMetricsDC::~CMetricsDC() = default;
