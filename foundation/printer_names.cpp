/*
 * Handles printer descriptions and the colour modes used for output. The default printer comes
 * from a profile entry that is split at its commas, and DescribePrinter falls back on it when its
 * arguments are incomplete. The colour mode functions share one numbering from 0 to 5, which is
 * both the index into the code table and the position in the name list.
 */
#include "foundation/printer_names.h"

#include "foundation/program_globals.h"
#include "foundation/string_lists.h"
#include "foundation/string_utils.h"

#include "platform/core/global_memory.h"
#include "platform/gui/printers.h"

#include <cstring>

namespace {

// The position is the colour mode, so the order must match the names in ColourModeName; stored
// codes depend on it.
const char* const kColourModeCodes[6] = {"1", "4", "8", "f", "d", "a"};

} // namespace

BOOL SplitPrinterDeviceSpec(const char* text, CString* driver, CString* device, CString* port)
{
    if (driver != nullptr)
        driver->Empty();
    if (device != nullptr)
        device->Empty();
    if (port != nullptr)
        port->Empty();
    if (text == nullptr || *text == '\0')
        return FALSE;
    // The text names the device first: "Office,winspool,Ne00:" gives device "Office", driver
    // "winspool" and port "Ne00:". Further commas stay in the port.
    const char* comma1 = strchr(text, ',');
    const char* comma2 = comma1 != nullptr ? strchr(comma1 + 1, ',') : nullptr;
    if (comma2 == nullptr)
        return FALSE;
    if (device != nullptr)
        *device = CString(text, static_cast<int>(comma1 - text));
    if (driver != nullptr)
        *driver = CString(comma1 + 1, static_cast<int>(comma2 - comma1 - 1));
    if (port != nullptr)
        *port = CString(comma2 + 1);
    return TRUE;
}

BOOL GetDefaultPrinterSpec(CString* driver, CString* device, CString* port)
{
    char entry[1024] = "";
    GetProfileString("windows", "device", "", entry, sizeof entry - 1);
    entry[sizeof entry - 1] = '\0';
    return SplitPrinterDeviceSpec(entry, driver, device, port);
}

CString DescribePrinter(const char* device, const char* port)
{
    CString dev = device != nullptr ? device : "";
    CString prt = port != nullptr ? port : "";
    CString suffix;
    if (dev.IsEmpty() || prt.IsEmpty()) {
        // One missing part replaces both, so a given device is never paired with the default
        // printer's port. The call empties both texts first; without a default printer they stay
        // empty and the next test catches that.
        GetDefaultPrinterSpec(nullptr, &dev, &prt);
        suffix = " (default)";
    }
    if (dev.IsEmpty() || prt.IsEmpty())
        return CString("'printer not set'");
    return dev + " on " + prt + suffix;
}

HGLOBAL GetPrinterDefaultDevMode(const char* device)
{
    if (device == nullptr)
        return nullptr;
    CString name(device);
    HANDLE printer = nullptr;
    if (!OpenPrinter(name.GetBuffer(), &printer, nullptr))
        return nullptr;
    HGLOBAL block = nullptr;
    // Called with mode 0, DocumentProperties returns the bytes needed. That size includes the
    // driver's private data, so sizeof(DEVMODE) would be too small.
    LONG size = DocumentProperties(nullptr, printer, name.GetBuffer(), nullptr, nullptr, 0);
    if (size > 0)
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    if (block != nullptr) {
        DEVMODE* devMode = static_cast<DEVMODE*>(GlobalLock(block));
        LONG rc = devMode != nullptr
                      ? DocumentProperties(nullptr, printer, name.GetBuffer(), devMode, nullptr, DM_OUT_BUFFER)
                      : -1;
        if (devMode != nullptr)
            GlobalUnlock(block);
        // A failed lock was turned into -1 above, so it also ends here, and the caller never
        // receives an unfilled block.
        if (rc != IDOK) {
            GlobalFree(block);
            block = nullptr;
        }
    }
    ClosePrinter(printer);
    return block;
}

CString ColourModeName(int index)
{
    if (index < 0 || index > 5)
        return CString();
    return GetCommaListItem(g_bAmericanEnglish ? "Black + White,16 Colors,256 Colors,Full Color,Device,Auto"
                                               : "Black + White,16 Colours,256 Colours,Full Colour,Device,Auto",
                            index);
}

CString ColourModeCode(int mode)
{
    // Mode 0 and values out of range share the code "1", black and white.
    if (mode < 1 || mode > 5)
        return CString("1");
    return CString(kColourModeCodes[mode]);
}

BOOL ParseColourModeCode(const char* code, int* mode)
{
    if (code == nullptr || *code == '\0')
        return FALSE;
    // Case is ignored, so "F" gives 3. Without a match `mode` keeps its old value.
    for (int i = 0; i < 6; ++i)
        if (CompareNoCase1252(code, kColourModeCodes[i]) == 0) {
            *mode = i;
            return TRUE;
        }
    return FALSE;
}

int ColourDepthClass(int bitsPerPixel)
{
    if (bitsPerPixel < 4)
        return 0;
    if (bitsPerPixel < 8)
        return 1;
    if (bitsPerPixel < 24)
        return 2;
    return 3;
}
