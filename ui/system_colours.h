// The system colour table: the Windows system colours read once, with one
// cached solid brush and one-pixel pen per colour, so drawing code never
// creates or deletes GDI objects for them.
#pragma once

#include "platform/core/win_types.h"

#define SYSTEM_COLOUR_COUNT 31

// Rereads the colours (entries 0 to the last valid index of this Windows
// version) and drops the cached brushes and pens.
void RefreshSystemColours();
void ReleaseColourObjects();
// The table's colour of a system colour index (0 outside the valid entries).
COLORREF GetSystemColour(int index);
int GetLastSystemColourIndex();
// Cached objects, created on first use; NULL for an index outside the table.
HBRUSH GetColourBrush(int index);
HPEN GetColourPen(int index);
