// The extents kept for matrix windows ("MatrixWindows", values "Extents" and "Strings").
// No window of this program reads or writes them: they are loaded at start-up and saved
// back unchanged, so that what a settings file holds there survives the program.
#pragma once

#include "foundation/named_string_map.h"
#include "platform/core/afx.h"

class CWnd;

extern CNamedIntMap g_mapMatrixExtents;
extern CNamedStringMap g_mapMatrixStrings;
// The settings function of the matrix extents.
BOOL MatrixWindowsSettings(CWnd* window, BOOL load);
