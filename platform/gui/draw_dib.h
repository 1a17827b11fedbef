// The DrawDib stand-in: drawing DIB pixels stretched onto a device context,
// the way the picture code shows bitmaps. A handle only groups the calls;
// drawing goes through StretchDIBits with half-tone stretching.
#pragma once

#include "platform/gui/gdi_types.h"

DECLARE_HANDLE(HDRAWDIB);

#define DDF_HALFTONE 0x1000
#define DDF_BACKGROUNDPAL 0x0200

HDRAWDIB DrawDibOpen();
BOOL DrawDibClose(HDRAWDIB hdd);
// Draws the DIB (header with its masks and colour table at `header`, pixels
// at `bits`) from the source rectangle into the destination rectangle; a
// destination width or height of -1 takes the source's. xSrc, ySrc count
// from the top-left corner of the picture.
BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst, const BITMAPINFOHEADER* header,
                 const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT flags);
BOOL DrawDibSetPalette(HDRAWDIB hdd, HPALETTE pal);
UINT DrawDibRealize(HDRAWDIB hdd, HDC hdc, BOOL background);
