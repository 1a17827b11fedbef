// The whole road of a picture, as the program takes it: the bytes (or the
// program's own picture file made of them) loaded as a picture by content,
// recoloured as the first byte asks, measured, and drawn stretched, aligned
// and tiled onto a small bitmap.
#include "picture_fuzz_qt.h"

#include "foundation/byte_block.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "render/image.h"
#include "render/picture_settings.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Writes the bytes as one of the program's own picture files.
std::string WriteOwnPictureFile(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/stirpex-fuzz-picture-" + std::to_string(getpid()) + ".qgf";
    BYTE_BLOCK block;
    InitByteBlock(block);
    PackScrambledBytes(block, data, static_cast<DWORD>(size), g_dwPictureFileKey);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(block.pData, 1, block.nSize, file);
        std::fclose(file);
    }
    FreeByteBlock(block);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const BYTE options = data[0];
    ++data;
    --size;
    COLORREF colour = (options & 1) != 0 ? RGB(0, 0, 255) : 0xFF000000;
    double fade = (options & 2) != 0 ? 0.9 : 0.0;
    BOOL transparent = (options & 4) != 0 ? TRUE : FALSE;
    g_bEnableAlphaBlending = (options & 16) != 0;
    g_bUseAlternativePictureRendering = (options & 32) != 0;
    CImage image;
    BOOL loaded =
        (options & 8) != 0
            ? image.Load(WriteOwnPictureFile(data, size).c_str(), 96, 96, 1.0, 0, FALSE, 0, colour, fade, transparent)
            : image.LoadFromMemory(data, size, 96, 96, 1.0, 0, FALSE, 0, colour, fade, transparent);
    if (!loaded)
        return 0;
    image.GetTypeText();
    image.GetPalette();
    image.IsTwoColour();
    image.GetNaturalWidth();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(48, 48, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    CRect area(0, 0, 48, 48);
    image.Draw(&dc, area);
    CSize size96 = image.GetScaledSize(96, 96);
    CSize tile(std::clamp(static_cast<int>(size96.cx), 8, 64), std::clamp(static_cast<int>(size96.cy), 8, 64));
    image.DrawAligned(&dc, area, area, CPoint(0, 0), tile, options % 9, 2, (options & 64) != 0, CPoint(3, 3));
    dc.SelectObject(old);
    return 0;
}
