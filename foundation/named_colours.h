// The 49 named colours of text styles and colour choices, and the colour
// dialog's 16 custom colours with their settings text.
#pragma once

#include "platform/core/core.h"

struct NAMED_COLOUR {
    COLORREF colour;
    const char* name; // with ~Token~ terms
};

extern const NAMED_COLOUR g_aNamedColours[49];
const int NAMED_COLOUR_COUNT = 49;

// The expanded name of the first row with that colour, else its colour text.
CString NamedColourName(COLORREF colour);

// The colour dialog's custom colours.
extern COLORREF g_aCustomColours[16];
void InitCustomColours(COLORREF* colours);
// The compact string-array text of "a" and the 16 colour texts.
CString SaveCustomColours(const COLORREF* colours);
// All white first; then the colours in order up to the first that does not
// read. TRUE when all 16 read.
BOOL LoadCustomColours(COLORREF* colours, const char* text);
