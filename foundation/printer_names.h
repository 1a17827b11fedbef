// Printer names and colour modes: the system's default printer, one-line
// printer descriptions, and the colour modes of picture output with their
// stored codes and names.
#pragma once

#include "platform/core/core.h"

// "device,driver,port" of the system profile's [windows] device entry.
BOOL GetDefaultPrinterSpec(CString* driver, CString* device, CString* port);
BOOL SplitPrinterDeviceSpec(const char* text, CString* driver, CString* device, CString* port);
// "<device> on <port>", the default printer with " (default)", or
// "'printer not set'".
CString DescribePrinter(const char* device, const char* port);
// A movable block (the caller frees it) holding the printer's default
// settings record; NULL when the printer cannot be asked.
HGLOBAL GetPrinterDefaultDevMode(const char* device);

// Colour modes 0..5: black and white, 16 colours, 256 colours, full
// colour, device, automatic.
CString ColourModeName(int index);
CString ColourModeCode(int mode);
BOOL ParseColourModeCode(const char* code, int* mode);
// 0 below 4 bits, 1 for 4 to 7, 2 for 8 to 23, 3 for 24 and more.
int ColourDepthClass(int bitsPerPixel);
