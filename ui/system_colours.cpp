#include "ui/system_colours.h"

#include "foundation/windows_version.h"
#include "platform/gui/dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

namespace {

struct ColourTable {
    COLORREF colours[SYSTEM_COLOUR_COUNT] = {};
    HBRUSH brushes[SYSTEM_COLOUR_COUNT] = {};
    HPEN pens[SYSTEM_COLOUR_COUNT] = {};
    int last = -1;
};

ColourTable& Table()
{
    static ColourTable table;
    return table;
}

bool Valid(int index) { return index >= 0 && index <= Table().last; }

} // namespace

void ReleaseColourObjects()
{
    ColourTable& table = Table();
    for (int i = 0; i < SYSTEM_COLOUR_COUNT; ++i) {
        if (table.brushes[i] != nullptr)
            ::DeleteObject(table.brushes[i]);
        if (table.pens[i] != nullptr)
            ::DeleteObject(table.pens[i]);
        table.brushes[i] = nullptr;
        table.pens[i] = nullptr;
    }
}

void RefreshSystemColours()
{
    ReleaseColourObjects();
    ColourTable& table = Table();
    // Older systems know fewer colour indexes.
    if (g_nWindowsVersionCode < 6)
        table.last = 24;
    else if (g_nWindowsVersionCode == 6)
        table.last = 28;
    else
        table.last = 30;
    for (int i = 0; i < SYSTEM_COLOUR_COUNT; ++i)
        table.colours[i] = i <= table.last ? ::GetSysColor(i) : 0;
}

COLORREF GetSystemColour(int index)
{
    if (Table().last < 0)
        RefreshSystemColours();
    return Valid(index) ? Table().colours[index] : 0;
}

int GetLastSystemColourIndex() { return Table().last; }

HBRUSH GetColourBrush(int index)
{
    if (Table().last < 0)
        RefreshSystemColours();
    if (!Valid(index))
        return nullptr;
    HBRUSH& brush = Table().brushes[index];
    if (brush == nullptr)
        brush = ::CreateSolidBrush(Table().colours[index]);
    return brush;
}

HPEN GetColourPen(int index)
{
    if (Table().last < 0)
        RefreshSystemColours();
    if (!Valid(index))
        return nullptr;
    HPEN& pen = Table().pens[index];
    if (pen == nullptr)
        pen = ::CreatePen(PS_SOLID, 1, Table().colours[index]);
    return pen;
}
