// BMP pictures: reading a BMP file image or a packed DIB into a DIB
// section, and writing a bitmap as a BMP file image. Every header field is
// checked against the size of the data before it is used.
#pragma once

#include "platform/gui/gdi_types.h"

#include <cstddef>
#include <vector>

// A DIB section from the bytes of a BMP file; null when they are not a BMP
// picture this reader accepts (damaged, truncated far beyond its header, an
// unsupported depth or compression).
HBITMAP DecodeBmp(const BYTE* data, size_t size);
// The same from a packed DIB (information header, masks, colour table,
// pixels) as bitmap resources and the clipboard hold it.
HBITMAP DecodeDibResource(const BYTE* data, size_t size);
// A BMP file image of a bitmap: DIB sections keep their depth and colour
// table, other bitmaps are written with 24 bits per pixel.
bool EncodeBmp(HBITMAP bitmap, std::vector<BYTE>& out);
