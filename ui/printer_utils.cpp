/*
 * Reads and edits printer settings records and picks the bits per pixel of picture output. The
 * printer functions hold the printer open for the length of one call and answer 0 on failure. The
 * depth functions build on each other: ResolveColourDepth asks ColourModeBitsPerPixel, which adds
 * the machine's power level and the screen depth and leaves the choice to
 * ColourModeBitsPerPixelFor.
 */
#include "ui/printer_utils.h"

#include "foundation/machine_power.h"
#include "foundation/window_utils.h"
#include "platform/gui/devmode.h"
#include "platform/gui/printers.h"
#include "platform/gui/wnd.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Holds an open printer and closes it on every path.
class CPrinterHandle {
public:
    explicit CPrinterHandle(const char* name)
    {
        // A null name and a failed open both leave the handle null, which callers test.
        if (name != nullptr && !OpenPrinter(const_cast<LPSTR>(name), &m_handle, nullptr))
            m_handle = nullptr;
    }
    ~CPrinterHandle()
    {
        if (m_handle != nullptr)
            ClosePrinter(m_handle);
    }
    CPrinterHandle(const CPrinterHandle&) = delete;
    CPrinterHandle& operator=(const CPrinterHandle&) = delete;
    HANDLE m_handle = nullptr;
};

} // namespace

int GetPrinterDevModeSize(const char* printerName)
{
    CPrinterHandle printer(printerName);
    if (printer.m_handle == nullptr)
        return 0;
    // With mode 0 the call shows nothing and returns the bytes the record needs.
    LONG size = DocumentProperties(nullptr, printer.m_handle, const_cast<LPSTR>(printerName), nullptr, nullptr, 0);
    return size < 1 ? 0 : static_cast<int>(size);
}

int EditPrinterProperties(CWnd* parent, const char* printerName, void*, HGLOBAL devMode)
{
    if (devMode == nullptr)
        return 0;
    CPrinterHandle printer(printerName);
    if (printer.m_handle == nullptr)
        return 0;
    SIZE_T size = GlobalSize(devMode);
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(devMode));
    if (bytes == nullptr)
        return 0;
    // The driver may answer with a larger record than the one given.
    size_t copySize = std::max<size_t>(size, static_cast<size_t>(kDevModeFullSize));
    std::vector<BYTE> in(copySize, 0), out(copySize, 0);
    memcpy(in.data(), bytes, size);
    // Unlocked before the dialog opens, since the driver works on the two copies.
    GlobalUnlock(devMode);
    LONG answer =
        DocumentProperties(parent != nullptr ? parent->GetSafeHwnd() : nullptr, printer.m_handle,
                           const_cast<LPSTR>(printerName), reinterpret_cast<DEVMODE*>(out.data()),
                           reinterpret_cast<DEVMODE*>(in.data()), DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
    // Cancel and errors end here, before the caller's record is touched.
    if (answer != IDOK)
        return 0;
    BYTE* target = static_cast<BYTE*>(GlobalLock(devMode));
    if (target == nullptr)
        return 0;
    // Writes back no more than the block holds.
    memcpy(target, out.data(), size);
    GlobalUnlock(devMode);
    return IDOK;
}

int ColourModeBitsPerPixelFor(int colourMode, BOOL output, int dpi, BOOL colour, int powerLevel, int screenDepth)
{
    switch (colourMode) {
        case 1: return 4;
        case 2: return 8;
        case 3: return 24;
        case 5: break;
        default: return 1;
    }
    // From here only mode 5 is left, and the tables are read from level 2 up.
    if (powerLevel <= 1)
        return 1;
    static const int lowThreshold[5] = {0, 150, 150, 300, 600};
    static const int highThreshold[5] = {0, 300, 300, 600, 1200};
    int level = std::min(powerLevel, 4);
    int depth;
    // At level 3 in colour output, 300 dpi gives 24 bits, 400 dpi gives 8 and 1200 dpi gives 1.
    if (dpi > lowThreshold[level]) {
        depth = dpi > highThreshold[level] ? 1 : 8;
    } else {
        depth = (output || screenDepth == 16 || screenDepth == 32) ? 24 : screenDepth;
        if (!output && screenDepth <= 15)
            depth = std::min(depth, screenDepth);
    }
    // Without colour the result drops to 1 bit, except at level 4.
    return (colour || level == 4) ? depth : 1;
}

int ColourModeBitsPerPixel(int colourMode, BOOL output, int dpi, BOOL colour)
{
    int level = colourMode == 5 ? GetMachinePowerLevel() : 0;
    return ColourModeBitsPerPixelFor(colourMode, output, dpi, colour, level, g_nScreenBitsPerPixel);
}

void ResolveColourDepth(BOOL output, int dpi, int colourMode, BOOL colour, int deviceDepth, int* depth, BOOL* palette)
{
    int bits = colourMode == 4 ? deviceDepth : ColourModeBitsPerPixel(colourMode, output, dpi, colour);
    if (bits == 16)
        bits = 8;
    else if (bits == 32)
        bits = 24;
    // A shallow device caps the choice: 24 bits wanted on a 4-bit device become 4.
    if (deviceDepth <= 15)
        bits = std::min(bits, deviceDepth);
    if (depth != nullptr)
        *depth = bits;
    if (palette != nullptr)
        *palette = bits >= 8 ? colour : FALSE;
}
