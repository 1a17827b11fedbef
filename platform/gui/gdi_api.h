// The drawing interface as free functions over handles: objects, device
// contexts, text, shapes, blits, regions, palettes and bitmaps. The CDC and
// CGdiObject classes are thin wrappers over these.
#pragma once

#include "platform/gui/gdi_types.h"

// Called during printing so that the program can handle messages and let the user cancel; FALSE
// stops the job. The int is 0 or one of the SP_ codes below.
typedef BOOL (*ABORTPROC)(HDC, int);

// ---------------------------------------------------------------- objects
HGDIOBJ GetStockObject(int index);
// An object must not be deleted while it is selected into a device context. Select the former
// object back first, then delete.
BOOL DeleteObject(HGDIOBJ obj);
// `size` is the room at `out`, and the structure depends on the kind of object: LOGFONT for a
// font, BITMAP for a bitmap. Check the kind first if the handle's origin is unclear.
int GetObject(HGDIOBJ obj, int size, LPVOID out);
DWORD GetObjectType(HGDIOBJ obj);
BOOL GdiFlush();

// The width is in logical units and scales with the mapping, except that 0 asks for a line one
// pixel wide at any scale.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
// `styles` holds alternating dash and gap lengths and is read only for a user-defined style;
// otherwise pass 0 and null.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The bitmap remains the caller's to delete, separately from the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirect(const LOGFONT* lf);
// A negative height means the character height, a positive one the cell height including internal
// leading. For 12 points at 96 dpi pass -(12 * 96 / 72) = -16.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName);

// Bitmaps
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Pass the window's or screen's context, not a fresh memory context: that one still holds a
// monochrome bitmap, and the result would be monochrome too.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// `info` must be followed by its masks and colour table; `bits` receives the
// pixel bytes of the section (bottom-up rows unless the height is negative).
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// A device bitmap from DIB pixels (CBM_INIT copies the pixels).
#define CBM_INIT 0x04
// `header` gives the size of the new bitmap, while `info` describes the layout of the pixels in
// `bits`; the latter two count only with CBM_INIT.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);
// Rows of a bitmap as DIB pixels in the format of `info` (1, 4, 8, 24 or 32
// bits); with bits null only fills in the header. Answers the rows copied.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// There is no bitmap parameter: the colours are those of the DIB section currently selected into
// the context. RGBQUAD stores blue first, the reverse of a COLORREF.
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colours);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colours);
// Rows are padded to 2 bytes here but to 4 in a DIB. Three pixels at 24 bits take 9 bytes, so a
// row is 10 bytes here and 12 there.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);

// Palettes
HPALETTE CreatePalette(const LOGPALETTE* lp);
HPALETTE CreateHalftonePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color);
// Palettes have their own select call, as SelectObject does not accept them. Selecting alone
// changes no device colours; RealizePalette must follow.
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground);
UINT RealizePalette(HDC hdc);

// Regions
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* r);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* r);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
// `dest` must be an existing region, whose old contents are replaced; it may also be one of the
// sources. The answer tells an empty, simple or complex region from an error.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, LPRECT box);
// The right and bottom edges lie outside: a region from 0,0 to 10,10 contains 9,9 but not 10,10.
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* r);
BOOL EqualRgn(HRGN a, HRGN b);

// ---------------------------------------------------------------- device contexts
struct DEVMODE;
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* init);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* init);
HDC CreateCompatibleDC(HDC hdc);
// A device context without a surface that measures at the given resolution.
HDC CreateMetricsDC(int dpiX, int dpiY);
// Counterpart of the Create functions. A context from GetDC or GetWindowDC goes back through
// ReleaseDC instead.
BOOL DeleteDC(HDC hdc);
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hdc);
HWND WindowFromDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
// Answers the object that was selected before, which the caller keeps and selects back before
// deleting its own. For a region the answer is a complexity code, not a handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
int SaveDC(HDC hdc);
// A positive number names a level from SaveDC, a negative one counts back from the latest. After
// three saves, 2 restores the second state and drops levels 2 and 3; -1 would restore the third.
BOOL RestoreDC(HDC hdc, int saved);

// As with most setters here, the answer is the former value, so a caller can put it back without a
// separate query.
COLORREF SetTextColor(HDC hdc, COLORREF c);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF c);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
// The platform's own: whether the pictures (bitmaps) drawn on the device context from
// now on are kept exactly, pixel for pixel, where its device would otherwise store them
// with loss: the "PDF file" printer keeps pictures as JPEG, which blurs the edges of
// text and lines in a picture of a window. Kept with SaveDC. Answers the setting before.
BOOL AfxSetExactPictures(HDC hdc, BOOL exact);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT org);
COLORREF GetNearestColor(HDC hdc, COLORREF c);

// Mapping
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// Window values are logical, viewport values device units: device = (logical - window origin) *
// viewport extent / window extent + viewport origin. With origins 100 and 20 and extents 1000 and
// 500, x = 300 lands at 200 * 500 / 1000 + 20 = 120.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
// Extents can be set only in the isotropic and anisotropic modes; the other modes fix them. In
// isotropic mode set the window extent before the viewport extent, which is adjusted to it.
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old);
BOOL GetWindowExtEx(HDC hdc, LPSIZE ext);
// Multiplies before dividing: an extent of 200 scaled by 3 and 4 becomes 600 / 4 = 150.
BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old);
BOOL GetViewportExtEx(HDC hdc, LPSIZE ext);
BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old);
// Converts the points in place, so keep a copy if the logical values are still needed.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);
int SetGraphicsMode(HDC hdc, int mode);
int GetGraphicsMode(HDC hdc);
// Needs the advanced graphics mode to be set first; in the compatible mode the call fails.
BOOL SetWorldTransform(HDC hdc, const XFORM* xf);
BOOL GetWorldTransform(HDC hdc, LPXFORM xf);
BOOL ModifyWorldTransform(HDC hdc, const XFORM* xf, DWORD mode);

// Clipping
int SelectClipRgn(HDC hdc, HRGN rgn);
// The region is in device units and is copied, so the caller still deletes its own. A null region
// with RGN_COPY removes the clipping.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
// `rgn` must already exist and is overwritten. The answer is 1 with a clip region, 0 without one
// and -1 on error, so testing for nonzero is not enough.
int GetClipRgn(HDC hdc, HRGN rgn);
int GetClipBox(HDC hdc, LPRECT r);
// Takes logical units, unlike the region calls, and can only shrink the clip area; save the
// context first to widen it again.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* r);

// Lines and shapes
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt);
// Draws up to but not including the end point, then makes it the current position, so joined lines
// don't paint a corner twice.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* pts, int count);
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count);
// Needs one start point and three more per curve, so two curves take 7 points. PolyBezierTo starts
// at the current position and takes 6.
BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count);
BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
// `counts` has one entry per polygon, and the points follow each other without gaps: counts of 4
// and 3 read 7 points.
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons);
// The right and bottom edges are excluded: 0,0 to 10,10 covers pixels 0 to 9 each way.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int w, int h);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The last two points need not lie on the curve; lines from the centre through them mark where the
// arc starts and ends.
BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
int FillRect(HDC hdc, const RECT* r, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* r, HBRUSH brush);
// Inverting the same rectangle twice restores the picture, as does drawing a focus rectangle
// twice.
BOOL InvertRect(HDC hdc, const RECT* r);
BOOL DrawFocusRect(HDC hdc, const RECT* r);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
BOOL PaintRgn(HDC hdc, HRGN rgn);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL FloodFill(HDC hdc, int x, int y, COLORREF c);
// `type` decides what `c` means: the colour of the border to stop at, or the colour of the area to
// replace.
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF c, UINT type);
BOOL DrawEdge(HDC hdc, LPRECT r, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC hdc, LPRECT r, UINT type, UINT state);

// Blits
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
// A width or height of opposite sign in source and destination mirrors the picture along that
// axis.
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask, int mx, int my, DWORD rop);
// Parallelogram blit: pts are the destination of the source's upper-left,
// upper-right and lower-left corners; a monochrome mask keeps the source
// where its bits are set.
BOOL PlgBlt(HDC dst, const POINT* pts, HDC src, int sx, int sy, int w, int h, HBITMAP mask, int mx, int my);
// With per-pixel alpha, the source colours must already be multiplied by it: full red at alpha 128
// is stored as 128, not 255.
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION bf);
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT transparent);
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage);

// Text
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* r, LPCSTR text, UINT count, const INT* dx);
LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabs, const INT* tabStops, int tabOrigin);
// Packs both sizes into one value, the width in the low word and the height in the high word:
// 0x0010002A is 42 wide and 16 high.
DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tabs, const INT* tabStops);
// With DT_CALCRECT nothing is drawn and `r` is resized to fit the text, so measure first and draw
// with a second call.
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT r, UINT format);
// The caller sets cbSize before the call; uiLengthDrawn is the one field written back, with the
// number of characters handled.
struct DRAWTEXTPARAMS {
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
};
typedef DRAWTEXTPARAMS* LPDRAWTEXTPARAMS;
int DrawTextEx(HDC hdc, LPSTR text, int count, LPRECT r, UINT format, LPDRAWTEXTPARAMS params);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size);
// `dx` receives running totals, not single widths. Characters 5, 7 and 6 wide with a limit of 13
// give a fit of 2 and totals of 5 and 12.
BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm);
int GetTextFace(HDC hdc, int count, LPSTR face);
// Both ends are included, so `widths` needs last - first + 1 entries: 26 for 'A' to 'Z'.
BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, LPABC abc);
DWORD GetCharacterPlacement(HDC hdc, LPCSTR text, int count, int maxExtent, LPGCP_RESULTS results, DWORD flags);
BOOL DrawState(HDC hdc, HBRUSH brush, void* unused, LPARAM data, WPARAM len, int x, int y, int cx, int cy, UINT flags);
BOOL GrayString(HDC hdc, HBRUSH brush, void* unused, LPARAM text, int count, int x, int y, int cx, int cy);

// Metafiles
BOOL PlayMetaFile(HDC hdc, HMETAFILE mf);
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE emf, const RECT* r);

// Printing
struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
};
typedef DOCINFO DOCINFOA;
typedef DOCINFO* LPDOCINFO;
// The print calls answer a value above 0 on success, so test for <= 0 rather than for 0.
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)
// Opens a job; each page then needs StartPage and EndPage, and EndDoc finishes it. AbortDoc takes
// the place of EndDoc when the job is given up.
int StartDoc(HDC hdc, const DOCINFO* di);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);
