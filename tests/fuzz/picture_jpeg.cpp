// JPEG pictures through libjpeg: errors end the load, never the program.
#include "platform/gui/picture_jpeg.h"
#include "platform/gui/gdi_api.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CString error;
    if (HBITMAP h = DecodeJpeg(data, size, &error))
        DeleteObject(h);
    return 0;
}
