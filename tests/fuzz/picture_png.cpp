// PNG pictures through libpng.
#include "platform/gui/picture_png.h"
#include "platform/gui/gdi_api.h"

#include <cstdint>

// Decodes the input as a PNG and frees the bitmap if one results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (HBITMAP h = DecodePng(data, size))
        DeleteObject(h);
    return 0;
}
