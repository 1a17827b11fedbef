// BMP file images: every header field checked against the data.
#include "platform/gui/picture_bmp.h"
#include "platform/gui/gdi_api.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (HBITMAP h = DecodeBmp(data, size))
        DeleteObject(h);
    if (HBITMAP h = DecodeDibResource(data, size))
        DeleteObject(h);
    return 0;
}
