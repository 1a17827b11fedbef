// Mappings for tests that measure text under a scaled device context.
#pragma once

#include "platform/gui/dc.h"

// MM_TEXT when windowExtent is 0, else an anisotropic mapping of windowExtent
// units onto viewportExtent pixels in both directions.
inline void UseMapping(CDC& dc, int windowExtent, int viewportExtent)
{
    if (windowExtent == 0) {
        dc.SetMapMode(MM_TEXT);
        return;
    }
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(windowExtent, windowExtent);
    dc.SetViewportExt(viewportExtent, viewportExtent);
}
