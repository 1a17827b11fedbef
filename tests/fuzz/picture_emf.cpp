// Enhanced metafiles: made from the bytes, then played onto a small bitmap.
#include "picture_fuzz_qt.h"

#include "platform/gui/gdi_api.h"
#include "platform/gui/metafile.h"

#include <cstdint>

// Runs enhanced metafile parsing, the palette query and playback in turn, stopping early when the
// bytes give no metafile.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(size), data);
    if (!emf)
        return 0;
    PALETTEENTRY entries[16];
    GetEnhMetaFilePaletteEntries(emf, 16, entries);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(64, 64, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT r{0, 0, 64, 64};
    PlayEnhMetaFile(dc, emf, &r);
    // The bitmap must leave the DC before DeleteObject, since GDI does not delete one still
    // selected.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    DeleteEnhMetaFile(emf);
    return 0;
}
