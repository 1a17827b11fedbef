// Short text codes of small settings: colours ("#rrggbb" or "Default"),
// picture anchors (compass codes) and tri-state values (one letter).
#pragma once

#include "platform/core/core.h"

// The colour value that means "the context's default colour".
const COLORREF DEFAULT_COLOUR = 0xFF000000;

CString FormatColourText(COLORREF colour);
BOOL ParseColourText(const char* text, COLORREF* colour);

// Anchors 0..8: c, n, s, e, w, ne, nw, se, sw.
CString AnchorSuffix(int anchor);
// The code of anchors 1..8; any other value, 0 included, gives "c".
CString AnchorCodeToText(int anchor);
BOOL ParseAnchorCode(const char* text, int* anchor);

// Tri-state: 0 false, 1 true, any other value undetermined.
CString TriStateToLetter(int value);
BOOL ParseTriState(const char* text, int* value);
