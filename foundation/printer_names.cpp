#include "foundation/printer_names.h"

#include "foundation/program_globals.h"
#include "foundation/string_lists.h"
#include "foundation/string_utils.h"

#include "platform/core/global_memory.h"
#include "platform/gui/printers.h"

#include <cstring>

namespace {

const char* const kColourModeCodes[6] = {"1", "4", "8", "f", "d", "a"};

} // namespace

BOOL SplitPrinterDeviceSpec(const char* text, CString* driver, CString* device, CString* port)
{
    if (driver != NULL)
        driver->Empty();
    if (device != NULL)
        device->Empty();
    if (port != NULL)
        port->Empty();
    if (text == NULL || *text == '\0')
        return FALSE;
    const char* comma1 = strchr(text, ',');
    const char* comma2 = comma1 != NULL ? strchr(comma1 + 1, ',') : NULL;
    if (comma2 == NULL)
        return FALSE;
    if (device != NULL)
        *device = CString(text, (int)(comma1 - text));
    if (driver != NULL)
        *driver = CString(comma1 + 1, (int)(comma2 - comma1 - 1));
    if (port != NULL)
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
    CString dev = device != NULL ? device : "";
    CString prt = port != NULL ? port : "";
    CString suffix;
    if (dev.IsEmpty() || prt.IsEmpty())
    {
        GetDefaultPrinterSpec(NULL, &dev, &prt);
        suffix = " (default)";
    }
    if (dev.IsEmpty() || prt.IsEmpty())
        return CString("'printer not set'");
    return dev + " on " + prt + suffix;
}

HGLOBAL GetPrinterDefaultDevMode(const char* device)
{
    if (device == NULL)
        return NULL;
    CString name(device);
    HANDLE printer = NULL;
    if (!OpenPrinter(name.GetBuffer(), &printer, NULL))
        return NULL;
    HGLOBAL block = NULL;
    LONG size = DocumentProperties(NULL, printer, name.GetBuffer(), NULL, NULL, 0);
    if (size > 0)
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (SIZE_T)size);
    if (block != NULL)
    {
        DEVMODE* devMode = (DEVMODE*)GlobalLock(block);
        LONG rc = devMode != NULL ? DocumentProperties(NULL, printer, name.GetBuffer(), devMode,
                                                       NULL, DM_OUT_BUFFER)
                                  : -1;
        if (devMode != NULL)
            GlobalUnlock(block);
        if (rc != IDOK)
        {
            GlobalFree(block);
            block = NULL;
        }
    }
    ClosePrinter(printer);
    return block;
}

CString ColourModeName(int index)
{
    if (index < 0 || index > 5)
        return CString();
    return GetCommaListItem(g_bAmericanEnglish
                                ? "Black + White,16 Colors,256 Colors,Full Color,Device,Auto"
                                : "Black + White,16 Colours,256 Colours,Full Colour,Device,Auto",
                            index);
}

CString ColourModeCode(int mode)
{
    if (mode < 1 || mode > 5)
        return CString("1");
    return CString(kColourModeCodes[mode]);
}

BOOL ParseColourModeCode(const char* code, int* mode)
{
    if (code == NULL || *code == '\0')
        return FALSE;
    for (int i = 0; i < 6; ++i)
        if (CompareNoCase1252(code, kColourModeCodes[i]) == 0)
        {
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
