// System colours from the Qt palette, and system metrics.
#include "platform/gui/sys_colors.h"

#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace {

constexpr int kColours = 31;

// The classic Windows colours, used where the palette has no counterpart and
// when no application object exists.
const COLORREF kDefaults[kColours] = {RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
                                      RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
                                      RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
                                      RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
                                      RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
                                      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
                                      RGB(255, 255, 225), RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234),
                                      RGB(215, 228, 242), RGB(0, 120, 215),   RGB(240, 240, 240)};

struct Table {
    COLORREF colours[kColours];
    HBRUSH brushes[kColours] = {};
    bool filled = false;
};

Table& TheTable()
{
    static Table t;
    return t;
}

COLORREF FromColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

void Fill(Table& t)
{
    for (int i = 0; i < kColours; ++i)
        t.colours[i] = kDefaults[i];
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QPalette p = QGuiApplication::palette();
        auto set = [&](int index, QPalette::ColorGroup g, QPalette::ColorRole r) {
            t.colours[index] = FromColor(p.color(g, r));
        };
        set(COLOR_WINDOW, QPalette::Active, QPalette::Base);
        set(COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text);
        set(COLOR_MENU, QPalette::Active, QPalette::Window);
        set(COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText);
        set(COLOR_MENUBAR, QPalette::Active, QPalette::Window);
        set(COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight);
        set(COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText);
        set(COLOR_MENUHILIGHT, QPalette::Active, QPalette::Highlight);
        set(COLOR_BTNFACE, QPalette::Active, QPalette::Button);
        set(COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText);
        // Windows' button shadow is the darker of the two greys: lines drawn
        // in it show on the button face, and white on it stays readable.
        set(COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark);
        set(COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light);
        set(COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow);
        set(COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight);
        set(COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text);
        set(COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText);
        set(COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase);
        set(COLOR_HOTLIGHT, QPalette::Active, QPalette::Link);
        set(COLOR_ACTIVECAPTION, QPalette::Active, QPalette::Highlight);
        set(COLOR_CAPTIONTEXT, QPalette::Active, QPalette::HighlightedText);
        set(COLOR_APPWORKSPACE, QPalette::Active, QPalette::Dark);
        set(COLOR_SCROLLBAR, QPalette::Active, QPalette::Button);
    }
    t.filled = true;
}

} // namespace

void RefreshSysColorsFromPalette()
{
    Table& t = TheTable();
    Fill(t);
    for (int i = 0; i < kColours; ++i) {
        if (t.brushes[i]) {
            if (gdi::Brush* b = gdi::BrushOf(t.brushes[i]))
                b->color = t.colours[i];
        }
    }
}

DWORD GetSysColor(int index)
{
    if (index < 0 || index >= kColours)
        return 0;
    Table& t = TheTable();
    if (!t.filled)
        Fill(t);
    return t.colours[index];
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kColours)
        return nullptr;
    Table& t = TheTable();
    if (!t.brushes[index]) {
        HBRUSH b = CreateSolidBrush(GetSysColor(index));
        if (gdi::Object* o = gdi::Lookup(b))
            o->stock = true;
        t.brushes[index] = b;
    }
    return t.brushes[index];
}

namespace gdi {
HGDIOBJ SysColorBrushFromHandle(HBRUSH brush)
{
    // FillRect accepts a system colour index plus one in place of a brush.
    auto value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= static_cast<uintptr_t>(kColours))
        return GetSysColorBrush(static_cast<int>(value - 1));
    return brush;
}
} // namespace gdi

int GetSystemMetrics(int index)
{
    QSize screen(1024, 768);
    // The desktop all screens make up together (the primary screen alone when there is one).
    QRect virtualScreen(QPoint(0, 0), screen);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            screen = s->size();
            virtualScreen = s->virtualGeometry();
        }
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXMAXIMIZED: return screen.width();
        case SM_CYSCREEN:
        case SM_CYMAXIMIZED: return screen.height();
        case SM_CYFULLSCREEN: return screen.height() - 23;
        case SM_CXVIRTUALSCREEN: return virtualScreen.width();
        case SM_CYVIRTUALSCREEN: return virtualScreen.height();
        case SM_XVIRTUALSCREEN: return virtualScreen.x();
        case SM_YVIRTUALSCREEN: return virtualScreen.y();
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return 17;
        case SM_CYCAPTION: return 23;
        case SM_CXBORDER:
        case SM_CYBORDER:
        case SM_CXFOCUSBORDER:
        case SM_CYFOCUSBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return 3;
        case SM_CXFRAME:
        case SM_CYFRAME: return 4;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CXSMICON:
        case SM_CYSMICON: return 16;
        case SM_CYMENU: return 20;
        case SM_CXMENUSIZE:
        case SM_CYMENUSIZE: return 19;
        case SM_CYSMCAPTION: return 17;
        case SM_CXSIZE:
        case SM_CYSIZE: return 22;
        case SM_CXMIN: return 132;
        case SM_CYMIN: return 38;
        case SM_CXMINTRACK: return 136;
        case SM_CYMINTRACK: return 39;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        case SM_CXDRAG:
        case SM_CYDRAG: return 4;
        case SM_CXICONSPACING:
        case SM_CYICONSPACING: return 75;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK: return 13;
        case SM_MOUSEPRESENT: return 1;
        case SM_CMONITORS: return 1;
        case SM_SLOWMACHINE:
        case SM_DEBUG:
        case SM_SWAPBUTTON:
        case SM_MENUDROPALIGNMENT:
        case SM_REMOTESESSION: return 0;
        default: return 0;
    }
}
