// The printer data of printer/paper configurations, shared: one per
// configuration and flags, so that the screen, the print dialogs and the
// print jobs use one device context per configuration. The most recently
// asked entry moves to the front. Every GetPrinterData is balanced by a
// ReleasePrinterData; entries without users are deleted only by
// FreeUnusedPrinterData (the main window calls it when the system's
// settings change).
#pragma once

#include "platform/core/core.h"

class CPrinterConfig;
class CPrinterData;

// The cached printer data of the configuration made with the flags
// (PRINTER_DATA_NO_MARGINS), with one more user; null and the error text set
// when it cannot be made.
CPrinterData* GetPrinterData(const CPrinterConfig& config, UINT flags, CString& error);
// One user less; nothing is freed. Null does nothing.
void ReleasePrinterData(CPrinterData* data);
// Deletes the cached printer data without users and forgets the paper names.
void FreeUnusedPrinterData();
// The number of cached printer data.
int GetCachedPrinterDataCount();
