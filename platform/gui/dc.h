// CDC: the device context wrapper, and its kinds for windows (CPaintDC,
// CClientDC, CWindowDC live in paint_dc.h) and for measuring without a
// screen (CMetricsDC below).
//
// A CDC draws on a window (through the window layer's painter), on the
// bitmap selected into a memory DC, on a printer, on the "PDF file" printer,
// or nowhere (a metrics DC that only measures, at a resolution of its own).
#pragma once

#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/core/win_string.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_object.h"

// Declares an object that owns or borrows a device context handle and offers GDI drawing, mapping,
// text and printing as methods on it. A CDC starts empty, gets its handle from a creation method
// or Attach, and deletes it when destroyed unless Detach has taken it away. Two handles are kept:
// drawing goes to m_hDC, while some text measurements prefer m_hAttribDC. Overloads taking a
// POINT, SIZE, RECT or CString unpack their argument and call the basic version, so an override of
// a virtual basic version sees those calls too. CMetricsDC is the variant that creates its own
// measuring context on construction.
class CWnd;
struct DEVMODE;

// A derived class that overrides one overload, such as the CFont version of SelectObject, hides
// the other overloads of that name for callers using the derived type, unless it brings them back
// with a using declaration.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    ~CDC() override;
    // Copying is forbidden because two wrappers holding the same handle would both delete it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The handle drawn on. It is null before creation and after Detach or DeleteDC, and the
    // destructor deletes it if it is set.
    HDC m_hDC = nullptr;
    // The handle asked for text extents and metrics. Attach sets it equal to m_hDC; when it is
    // null, those queries fall back to m_hDC. The destructor never deletes it separately.
    HDC m_hAttribDC = nullptr;
    // Copied from the underlying context when Attach or FromHandle takes the handle, and not
    // looked up again later.
    BOOL m_bPrinting = FALSE;
    // The typesetter's font cache for this device context: null until the
    // typesetter makes it, deleted with the wrapper.
    CObject* m_pTypesetterCache = nullptr;

    // Lets a CDC be passed where a handle is expected. Ownership stays with the object, so the
    // handle must not be deleted or used after the CDC is gone.
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const;
    // A wrapper for a handle this program did not create here; it lives
    // until DeleteTempMap and never deletes the handle.
    static CDC* FromHandle(HDC hdc);
    static void DeleteTempMap();
    // Fails if the object already holds a handle, so use Detach or DeleteDC before attaching
    // another.
    BOOL Attach(HDC hdc);
    // After this call the caller is responsible for deleting the returned handle.
    HDC Detach();
    // These four change only the members, not the handle map, and delete nothing. They are virtual
    // so that a derived class can react when the output and attribute handles are set apart, as
    // for a print preview.
    virtual void SetAttribDC(HDC hdc) { m_hAttribDC = hdc; }
    virtual void SetOutputDC(HDC hdc) { m_hDC = hdc; }
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }
    CWnd* GetWindow() const;
    BOOL IsPrinting() const { return m_bPrinting; }

    // ---- creation
    BOOL CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR port, const void* initData);
    // An information context answers queries about a device without being meant for drawing.
    BOOL CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR port, const void* initData);
    BOOL CreateCompatibleDC(CDC* dc);
    // Unlike the destructor, leaves the object empty and ready for another Attach. Returns FALSE
    // when there is no handle.
    BOOL DeleteDC();

    // ---- device
    int GetDeviceCaps(int index) const;
    // Returns a number identifying the saved state, to be given to RestoreDC. Restoring an older
    // state also discards the ones saved after it.
    int SaveDC();
    BOOL RestoreDC(int saved);

    // ---- objects
    CGdiObject* SelectStockObject(int index);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    // The one virtual overload in this group, so a derived class can notice font changes. Fonts
    // selected through the CGdiObject or HGDIOBJ version do not pass through it.
    virtual CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* rgn);
    CGdiObject* SelectObject(CGdiObject* obj);
    // Works on bare handles and creates no wrapper for the previous object, unlike the pointer
    // versions.
    HGDIOBJ SelectObject(HGDIOBJ obj);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CPalette* GetCurrentPalette() const;
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();
    // Returns the colour the device can actually show for the one asked, which may differ on
    // palette devices.
    COLORREF GetNearestColor(COLORREF color) const;

    // ---- attributes
    COLORREF GetBkColor() const;
    // Returns the previous colour, which callers should keep and restore, as FillSolidRect does.
    virtual COLORREF SetBkColor(COLORREF color);
    int GetBkMode() const;
    int SetBkMode(int mode);
    COLORREF GetTextColor() const;
    virtual COLORREF SetTextColor(COLORREF color);
    int GetROP2() const;
    int SetROP2(int mode);
    int GetStretchBltMode() const;
    int SetStretchBltMode(int mode);
    UINT GetTextAlign() const;
    UINT SetTextAlign(UINT flags);
    int GetPolyFillMode() const;
    int SetPolyFillMode(int mode);
    int GetTextCharacterExtra() const;
    int SetTextCharacterExtra(int extra);
    CPoint GetBrushOrg() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT pt) { return SetBrushOrg(pt.x, pt.y); }

    // ---- mapping
    int GetMapMode() const;
    virtual int SetMapMode(int mode);
    CPoint GetViewportOrg() const;
    virtual CPoint SetViewportOrg(int x, int y);
    // Calls the virtual version, so an override needs to handle only the two-number form. The
    // window origin setters are not virtual, so changes made there are not seen by a derived
    // class.
    CPoint SetViewportOrg(POINT pt) { return SetViewportOrg(pt.x, pt.y); }
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    CSize GetViewportExt() const;
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE sz) { return SetViewportExt(sz.cx, sz.cy); }
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    CPoint GetWindowOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT pt) { return SetWindowOrg(pt.x, pt.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize GetWindowExt() const;
    virtual CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE sz) { return SetWindowExt(sz.cx, sz.cy); }
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    // Converts in place, overwriting the array. count must not exceed the number of points; the
    // default suits a single point.
    void LPtoDP(LPPOINT pts, int count = 1) const;
    void LPtoDP(LPRECT r) const;
    // Converts a distance and not a position, so the origins have no effect on it.
    void LPtoDP(LPSIZE sz) const;
    void DPtoLP(LPPOINT pts, int count = 1) const;
    void DPtoLP(LPRECT r) const;
    void DPtoLP(LPSIZE sz) const;
    void HIMETRICtoDP(LPSIZE sz) const;
    void DPtoHIMETRIC(LPSIZE sz) const;
    // Depends on both the device resolution and the current mapping, so a result is out of date
    // once the mapping changes.
    void HIMETRICtoLP(LPSIZE sz) const;
    void LPtoHIMETRIC(LPSIZE sz) const;
    int SetGraphicsMode(int mode);
    int GetGraphicsMode() const;
    // Takes effect only in advanced graphics mode, so call SetGraphicsMode with GM_ADVANCED first.
    BOOL SetWorldTransform(const XFORM* xf);
    BOOL GetWorldTransform(XFORM* xf) const;
    BOOL ModifyWorldTransform(const XFORM* xf, DWORD mode);

    // ---- clipping
    virtual int GetClipBox(LPRECT r) const;
    int SelectClipRgn(CRgn* rgn);
    int SelectClipRgn(CRgn* rgn, int mode);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    // Reads the rectangle through the pointer without a check, so r must not be null. The same
    // holds for the other inline LPCRECT overloads.
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int OffsetClipRgn(int dx, int dy);
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT pt) const { return PtVisible(pt.x, pt.y); }
    // Tells whether some part of the rectangle lies within the clip region, which lets a caller
    // skip drawing that would not show.
    virtual BOOL RectVisible(LPCRECT r) const;

    // ---- lines
    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    BOOL Polyline(const POINT* pts, int count);
    BOOL PolylineTo(const POINT* pts, int count);
    BOOL PolyBezier(const POINT* pts, int count);
    BOOL PolyBezierTo(const POINT* pts, int count);
    BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL Arc(LPCRECT r, POINT start, POINT end);

    // ---- shapes
    void FillRect(LPCRECT r, CBrush* brush);
    void FrameRect(LPCRECT r, CBrush* brush);
    void InvertRect(LPCRECT r);
    void FillSolidRect(LPCRECT r, COLORREF color);
    // Takes a width and a height, unlike Rectangle and Ellipse, which take right and bottom edges.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(LPCRECT r);
    BOOL DrawEdge(LPRECT r, UINT edge, UINT flags);
    BOOL DrawFrameControl(LPRECT r, UINT type, UINT state);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int left, int top, int right, int bottom, int w, int h);
    BOOL RoundRect(LPCRECT r, POINT pt) { return RoundRect(r->left, r->top, r->right, r->bottom, pt.x, pt.y); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL Polygon(const POINT* pts, int count);
    // counts holds the number of points of each polygon, and pts holds them all one after another,
    // so counts {3, 4} needs seven points.
    BOOL PolyPolygon(const POINT* pts, const INT* counts, int polygons);
    BOOL FillRgn(CRgn* rgn, CBrush* brush);
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h);
    BOOL PaintRgn(CRgn* rgn);
    BOOL FloodFill(int x, int y, COLORREF color);
    BOOL ExtFloodFill(int x, int y, COLORREF color, UINT type);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT pt) const { return GetPixel(pt.x, pt.y); }
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT pt, COLORREF color) { return SetPixel(pt.x, pt.y, color); }
    // Reports only success, so it avoids the colour result that SetPixel has to return.
    BOOL SetPixelV(int x, int y, COLORREF color);

    // ---- blits
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop);
    BOOL MaskBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, CBitmap& mask, int mx, int my, DWORD rop);
    BOOL PlgBlt(LPPOINT pts, CDC* src, int sx, int sy, int w, int h, CBitmap& mask, int mx, int my);
    BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, BLENDFUNCTION bf);
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT transparent);

    // ---- text
    virtual BOOL TextOut(int x, int y, LPCTSTR text, int count);
    // Passes the stored length, so nothing has to search for a terminator. Being a call to the
    // virtual version, it also reaches overrides.
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCTSTR text, UINT count, LPINT dx);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, const CString& text, LPINT dx)
    {
        return ExtTextOut(x, y, options, r, text, static_cast<UINT>(text.GetLength()), dx);
    }
    virtual CSize TabbedTextOut(int x, int y, LPCTSTR text, int count, int tabs, LPINT tabStops, int tabOrigin);
    // The rectangle is not const because DT_CALCRECT makes the function write the needed size into
    // it instead of drawing.
    virtual int DrawText(LPCTSTR text, int count, LPRECT r, UINT format);
    int DrawText(const CString& text, LPRECT r, UINT format) { return DrawText(text, text.GetLength(), r, format); }
    // Takes writable text because DT_MODIFYSTRING lets the function shorten the string in place
    // and add an ellipsis; the buffer needs some spare room for that.
    int DrawTextEx(LPTSTR text, int count, LPRECT r, UINT format, LPDRAWTEXTPARAMS params);
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    // Forwards to GetTextExtent, so both give the same size.
    CSize GetOutputTextExtent(LPCTSTR text, int count) const { return GetTextExtent(text, count); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    CSize GetTabbedTextExtent(LPCTSTR text, int count, int tabs, LPINT tabStops) const;
    CSize GetTabbedTextExtent(const CString& text, int tabs, LPINT tabStops) const
    {
        return GetTabbedTextExtent(text, text.GetLength(), tabs, tabStops);
    }
    // Reports through fit how many characters stay within maxExtent, which is what breaking a line
    // needs.
    BOOL GetTextExtentExPoint(LPCTSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) const;
    BOOL GetTextMetrics(LPTEXTMETRIC tm) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC tm) const { return GetTextMetrics(tm); }
    int GetTextFace(int count, LPTSTR face) const;
    int GetTextFace(CString& face) const;
    BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const;
    BOOL GetOutputCharWidth(UINT first, UINT last, LPINT widths) const { return GetCharWidth(first, last, widths); }
    BOOL GetCharABCWidths(UINT first, UINT last, LPABC abc) const;
    DWORD GetCharacterPlacement(LPCTSTR text, int count, int maxExtent, LPGCP_RESULTS results, DWORD flags) const;
    BOOL GrayString(CBrush* brush, void* unused, LPARAM data, int count, int x, int y, int w, int h);
    BOOL DrawState(CPoint pt, CSize size, LPCTSTR text, UINT flags, BOOL prefixText = TRUE, int textLength = 0,
                   CBrush* brush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, CBitmap* bitmap, UINT flags, CBrush* brush = nullptr);

    // ---- metafiles
    BOOL PlayMetaFile(HMETAFILE mf);
    BOOL PlayMetaFile(HENHMETAFILE emf, LPCRECT bounds);

    // ---- printing
    int StartDoc(LPDOCINFO di);
    // Starts a print job with just a name. Pages then go between StartPage and EndPage, and the
    // job closes with EndDoc or is dropped with AbortDoc.
    int StartDoc(LPCTSTR docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    int SetAbortProc(ABORTPROC proc);

protected:
    // Gives derived classes the output handle, with no transfer of ownership.
    HDC Handle() const { return m_hDC; }
};

// A device context with no surface that measures text and lays out at a
// resolution of its own (75 x 75 unless given), so that layouts can be
// computed the same way on any machine, with or without a screen.
class CMetricsDC : public CDC {
public:
    // Explicit, because with default arguments a plain int would otherwise convert silently into a
    // device context. At 75 dots per inch a 2540-unit HIMETRIC length measures 75 pixels; at 150
    // it measures 150.
    explicit CMetricsDC(int dpiX = 75, int dpiY = 75);
    ~CMetricsDC() override;
};
