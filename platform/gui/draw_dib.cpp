// The DrawDib stand-in.
#include "platform/gui/draw_dib.h"

#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"

#include <set>

namespace {
struct DrawDib {
    HPALETTE palette = nullptr;
};
// The handles now open. Of looks a handle up here before anyone follows it as a pointer, so a null
// or closed handle gives nullptr.
std::set<DrawDib*>& Live()
{
    static std::set<DrawDib*> live;
    return live;
}
DrawDib* Of(HDRAWDIB h)
{
    auto* d = reinterpret_cast<DrawDib*>(h);
    return Live().count(d) ? d : nullptr;
}
} // namespace

HDRAWDIB DrawDibOpen()
{
    auto* d = new DrawDib;
    Live().insert(d);
    return reinterpret_cast<HDRAWDIB>(d);
}

BOOL DrawDibClose(HDRAWDIB hdd)
{
    DrawDib* d = Of(hdd);
    if (!d)
        return FALSE;
    Live().erase(d);
    delete d;
    return TRUE;
}

BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst, const BITMAPINFOHEADER* header,
                 const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT)
{
    gdi::DcImpl* dc = gdi::DcOf(hdc);
    if (!Of(hdd) || !dc || !header || !bits)
        return FALSE;
    // A negative height marks a DIB stored from the top row down; the row count is its size
    // without the sign.
    LONG rows = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // The source sizes are settled first because the destination sizes fall back on them.
    if (dxSrc < 0)
        dxSrc = header->biWidth;
    if (dySrc < 0)
        dySrc = rows;
    if (dxDst < 0)
        dxDst = dxSrc;
    if (dyDst < 0)
        dyDst = dySrc;
    // The context belongs to the caller, so its own stretch mode is put back after drawing.
    int oldMode = SetStretchBltMode(hdc, HALFTONE);
    size_t bitsSize = static_cast<size_t>(DibRowBytes(header->biWidth, header->biBitCount)) * static_cast<size_t>(rows);
    // DrawDib counts source rows from the top; bottom-up DIB drawing from the bottom
    int srcY = header->biHeight < 0 ? ySrc : static_cast<int>(rows) - ySrc - dySrc;
    // For a bottom-up DIB of 100 rows, ySrc 10 and dySrc 20 give srcY 100 - 10 - 20 = 70.
    int drawn = gdi::DrawDibBits(dc, xDst, yDst, dxDst, dyDst, xSrc, srcY, dxSrc, dySrc,
                                 reinterpret_cast<const BITMAPINFO*>(header), gdi::DibInfoSize(*header), bits, bitsSize,
                                 SRCCOPY);
    SetStretchBltMode(hdc, oldMode);
    return drawn > 0;
}

// The palette is only remembered; DrawDibDraw does not read it.
BOOL DrawDibSetPalette(HDRAWDIB hdd, HPALETTE pal)
{
    DrawDib* d = Of(hdd);
    if (!d)
        return FALSE;
    d->palette = pal;
    return TRUE;
}

UINT DrawDibRealize(HDRAWDIB hdd, HDC, BOOL)
{
    // true-colour devices: nothing to realise
    (void)hdd;
    return 0;
}
