// CGdiObject and its kinds: pens, brushes, fonts, bitmaps, palettes and
// regions. Each wraps one handle and deletes it when destroyed (unless it
// was only attached for the moment by FromHandle).
#pragma once

#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/core/win_string.h"
#include "platform/gui/gdi_api.h"

// Gives a GDI handle an owner with a typed interface. The base class holds the single handle; the
// kinds derived from it fill it through Attach and cast the same field in their conversion
// operators. An object takes one handle, from a Create method or from Attach, and must give it up
// through Detach or DeleteObject before it can take another. Queries such as GetLogPen go through
// the base's GetObject with the size of the structure wanted.
class CDC;

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    // Copying is barred because both copies would hold the same handle and each destructor would
    // try to delete it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Null while the object is empty. Assigning it directly bypasses the map that Attach keeps:
    // FromHandle would not find this object, though its destructor would still delete the handle.
    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const;

    // A wrapper for a handle that this program does not own; it lives until
    // the temporary objects are cleared at idle time and never deletes the handle.
    static CGdiObject* FromHandle(HGDIOBJ h);
    // Invalidates every pointer to a temporary wrapper, so a result of FromHandle must not be
    // stored beyond the work at hand.
    static void DeleteTempMap();
    // Takes ownership: the handle is deleted with this object unless Detach is called first.
    // Returns FALSE for a null handle or an object that already has one.
    BOOL Attach(HGDIOBJ h);
    // Gives the handle back to the caller, who must then delete it. Returns null if the object was
    // empty.
    HGDIOBJ Detach();
    // Returns FALSE if there was no handle or the deletion was refused; the object is empty
    // afterwards in both cases.
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    int GetObject(int size, LPVOID out) const;
    UINT GetObjectType() const;
    // Changes nothing and only tells whether a handle is present.
    BOOL UnrealizeObject() { return m_hObject != nullptr; }
    // Compares handles, not contents: two pens created with the same colour and width differ,
    // while two empty objects are equal.
    bool operator==(const CGdiObject& o) const { return m_hObject == o.m_hObject; }
    bool operator!=(const CGdiObject& o) const { return m_hObject != o.m_hObject; }
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    CPen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr);
    // The cast relies on FromHandle choosing the wrapper's class by the type of the handle.
    static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr);
    BOOL CreatePenIndirect(LPLOGPEN lp);
    int GetLogPen(LOGPEN* lp) const { return GetObject(sizeof(LOGPEN), lp); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Explicit, so that a plain number passed where a brush is expected does not silently create
    // one.
    explicit CBrush(COLORREF color);
    CBrush(int hatch, COLORREF color);
    explicit CBrush(CBitmap* bitmap);
    static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH* lb);
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* lb) const { return GetObject(sizeof(LOGBRUSH), lb); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
    BOOL CreateFontIndirect(const LOGFONT* lf);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName);
    // pointSize in tenths of a point, converted with the DC's (or the screen's) LOGPIXELSY.
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    // lfHeight is in tenths of a point here, unlike in CreateFontIndirect, which takes it in
    // logical units.
    BOOL CreatePointFontIndirect(const LOGFONT* lf, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* lf) const { return GetObject(sizeof(LOGFONT), lf); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(LPBITMAP bm);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Discardable bitmaps get no special treatment; the result is an ordinary compatible bitmap.
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }
    // Bitmap resource by id or name (a BMP image stored as a resource).
    BOOL LoadBitmap(LPCTSTR resourceName);
    BOOL LoadBitmap(UINT resourceId);
    int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
    DWORD GetBitmapBits(DWORD count, LPVOID bits) const;
    CSize GetBitmapDimension() const { return m_dimension; }
    CSize SetBitmapDimension(int cx, int cy);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

private:
    // Kept in this object and not with the handle, so another wrapper of the same bitmap does not
    // see it. It is independent of the size in pixels, which GetBitmap reports.
    CSize m_dimension;
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* FromHandle(HPALETTE h) { return static_cast<CPalette*>(CGdiObject::FromHandle(h)); }
    BOOL CreatePalette(LPLOGPALETTE lp);
    BOOL CreateHalftonePalette(CDC* dc);
    int GetEntryCount() const;
    // Returns 0 for a null buffer; use GetEntryCount to learn the size.
    UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const;
    UINT SetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries);
    UINT GetNearestPaletteIndex(COLORREF color) const;
    // Success replaces the handle, so an HPALETTE taken from this object earlier is no longer
    // valid.
    BOOL ResizePalette(UINT entries);
    // Only the entries change, and the number of entries set is dropped.
    void AnimatePalette(UINT start, UINT count, LPPALETTEENTRY entries) { SetPaletteEntries(start, count, entries); }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT r);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(LPCRECT r);
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
    BOOL CreatePolygonRgn(LPPOINT pts, int count, int fillMode);
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(LPCRECT r);
    // This object receives the result and may also be one of the operands.
    int CombineRgn(CRgn* a, CRgn* b, int mode);
    int CopyRgn(CRgn* src);
    // Compares the areas covered, not the handles. A null argument gives FALSE.
    BOOL EqualRgn(CRgn* other) const;
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT pt) { return OffsetRgn(pt.x, pt.y); }
    int GetRgnBox(LPRECT r) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT pt) const { return PtInRegion(pt.x, pt.y); }
    BOOL RectInRegion(LPCRECT r) const;
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
