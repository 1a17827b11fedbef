// Windows metafiles: made from the bytes, then played onto a small bitmap.
#include "picture_fuzz_qt.h"

#include "platform/gui/gdi_api.h"
#include "platform/gui/metafile.h"

#include <cstdint>

// Plays the input as a Windows metafile, stopping early when the bytes give none.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(size), data);
    if (!mf)
        return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(64, 64, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // PlayMetaFile takes no target rectangle, unlike PlayEnhMetaFile, so the DC's mapping is set
    // first; the viewport extent counts only in a scalable mode.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 64, 64, nullptr);
    PlayMetaFile(dc, mf);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    DeleteMetaFile(mf);
    return 0;
}
