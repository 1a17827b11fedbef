// Picture files as a whole: recognising the format from the bytes (never
// from the name), loading, and saving a bitmap as a BMP, JPEG or PNG file
// (the page pictures of forms). Saving writes a temporary file beside the
// target and renames it, so a failed save leaves no half-written picture.
#pragma once

#include "platform/core/win_string.h"
#include "platform/gui/gdi_types.h"

#include <cstddef>

enum class PictureFormat {
    Unknown,
    Bmp,
    Jpeg,
    Png,
    Wmf,
    PlaceableWmf,
    Emf
};

// The format of picture bytes by their signature.
PictureFormat DetectPictureFormat(const BYTE* data, size_t size);
// A DIB section from BMP, JPEG or PNG bytes; null otherwise.
HBITMAP LoadPictureFromMemory(const BYTE* data, size_t size);
// The same from a file (at most 256 MB).
HBITMAP LoadPictureFile(LPCTSTR path);
// Writes the bitmap in the format (Bmp, Jpeg or Png); false on any failure,
// which leaves a file that was there as it was (CSaveFile).
bool SavePictureFile(HBITMAP bitmap, LPCTSTR path, PictureFormat format, int jpegQuality = 90);
