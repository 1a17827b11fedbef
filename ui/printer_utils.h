// Printer settings records and the colour depth of picture output.
#pragma once

#include "platform/core/global_memory.h"

class CWnd;

// The size of the printer's settings record; 0 when the printer cannot be
// opened or reports less than 1.
int GetPrinterDevModeSize(const char* printerName);
// The driver's settings dialog on a copy of the record; IDOK (the record
// takes the edits) or 0 (unchanged).
int EditPrinterProperties(CWnd* parent, const char* printerName, void* unused, HGLOBAL devMode);

int ColourModeBitsPerPixel(int colourMode, BOOL output, int dpi, BOOL colour);
// The same with the machine's power level and the screen depth given.
int ColourModeBitsPerPixelFor(int colourMode, BOOL output, int dpi, BOOL colour, int powerLevel, int screenDepth);
void ResolveColourDepth(BOOL output, int dpi, int colourMode, BOOL colour, int deviceDepth, int* depth, BOOL* palette);
