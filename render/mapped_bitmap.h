// Bitmap resources whose colours follow the system colours: toolbar and
// picture strips drawn in fixed colours (a grey face, a white highlight)
// have those table entries replaced by the user's current system colours
// when they are loaded.
#pragma once

#include "platform/core/core.h"

struct BITMAP_COLOUR_MAP {
    COLORREF from;         // a colour of the bitmap's colour table
    int systemColourIndex; // COLOR_3DFACE and the like
};

// The bitmap resource as a bitmap compatible with the screen, with every
// colour-table entry that equals a map entry's colour replaced by that
// system colour's current value; null when the resource is missing, not an
// uncompressed bitmap with a colour table (1, 4 or 8 bits a pixel), or
// shorter than its header says.
HBITMAP LoadBitmapResourceWithColours(UINT resourceId, const BITMAP_COLOUR_MAP* map, int count);
