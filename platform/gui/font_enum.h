// The fonts installed on the system, as a font list of the program shows them.
#pragma once

#include "platform/gui/gdi_types.h"

#include <vector>

#ifndef TRUETYPE_FONTTYPE
#define TRUETYPE_FONTTYPE 0x0004
#endif

class CDC;

// One font as the font enumeration reports it.
struct ENUMERATEDFONT {
    LOGFONT lf;
    DWORD fontType;      // TRUETYPE_FONTTYPE for scalable outline fonts
    BYTE pitchAndFamily; // TMPF_FIXED_PITCH set for variable-pitch fonts
};

// Every installed font family once, in the system's order. Families whose
// name does not fit a face name, or cannot be written in the program's
// character set, are left out. The device context may be NULL (the screen).
void EnumerateFonts(CDC* pDC, std::vector<ENUMERATEDFONT>& fonts);
