// What the toolkit's windows need of the program's pictures (CImage: bitmaps,
// placeable and enhanced metafiles, the program's own picture files), which
// live in the output layer above the toolkit: it installs these at its
// start-up. Without them image windows show BMP, JPEG and PNG files only, and
// background pictures are not drawn.
#pragma once

#include "platform/core/core.h"

class CDC;
class CImage;

struct PICTURE_HOOKS {
    // A new picture loaded from the file with CImage's load parameters, or
    // null when it cannot be loaded.
    CImage* (*pfnLoad)(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB,
                       int pageIndex, COLORREF colour, double fade, BOOL transparent) = nullptr;
    void (*pfnDelete)(CImage* image) = nullptr;
    // Stretched into the rectangle.
    void (*pfnDraw)(CImage* image, CDC* pDC, const RECT& rect) = nullptr;
    // Its full size (the rectangle's), or fitted into the rectangle keeping
    // its physical proportions, placed by the anchor, tiled as asked.
    void (*pfnDrawAligned)(CImage* image, CDC* pDC, const RECT& rect, int anchor, int tiling, BOOL fit) = nullptr;
    // The largest size with the picture's physical proportions on the device
    // that fits the box.
    CSize (*pfnFitSize)(CImage* image, CDC* pDC, SIZE box) = nullptr;
};

PICTURE_HOOKS& GetPictureHooks();
