// PNG pictures through libpng and zlib. Decoding gives a 24-bit DIB section,
// or a 32-bit one whose fourth byte is the alpha when the picture has
// transparency; encoding writes 24-bit colour.
#pragma once

#include "platform/gui/gdi_types.h"

#include <cstddef>
#include <vector>

HBITMAP DecodePng(const BYTE* data, size_t size);
bool EncodePng(HBITMAP bitmap, std::vector<BYTE>& out);
