// JPEG pictures through libjpeg. Decoding gives a DIB section: 8 bits with
// a grey colour table for one component, 24 bits for three (and for four,
// CMYK, turned into red, green and blue). Library errors become a failure
// with the library's message, never an exit.
#pragma once

#include "platform/core/win_string.h"
#include "platform/gui/gdi_types.h"

#include <cstddef>
#include <vector>

// Null and `error` set ("jpeg load failed: ..." or "unable to allocate
// bitmap memory") when the bytes are not a JPEG picture this reader accepts.
HBITMAP DecodeJpeg(const BYTE* data, size_t size, CString* error = nullptr);
// The same from a file (at most 256 MB); a file that cannot be read sets
// `error` to "unable to open file %s".
HBITMAP DecodeJpegFile(LPCTSTR path, CString* error = nullptr);
// A JPEG file image of a bitmap, quality 1..100.
bool EncodeJpeg(HBITMAP bitmap, int quality, std::vector<BYTE>& out);
