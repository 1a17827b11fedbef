// Colours of the standard controls: before an edit, static, list or combo box
// paints, its parent is asked for them with the WM_CTLCOLOR message of the
// control's kind, as on Windows, and the answer becomes the widget's palette.
#include "platform/gui/window_table_qt.h"

#include "platform/gui/gdi_api.h"

#include <QPalette>

namespace {

// The colour message a control sends before it paints; 0 for none.
UINT ColourMessageOf(const WindowRecord& rec)
{
    if (rec.className == "EDIT")
        return (rec.style & (ES_READONLY | WS_DISABLED)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    if (rec.className == "LISTBOX")
        return WM_CTLCOLORLISTBOX;
    if (rec.className == "COMBOBOX")
        return (rec.style & WS_DISABLED) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    if (rec.className == "STATIC") {
        DWORD type = rec.style & SS_TYPEMASK;
        bool text =
            type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
        return text ? WM_CTLCOLORSTATIC : 0;
    }
    return 0;
}

QColor ToQColor(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

} // namespace

void AfxApplyControlColours(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || rec->outer == nullptr)
        return;
    UINT message = ColourMessageOf(*rec);
    if (message == 0)
        return;
    HWND parent = rec->parent != nullptr ? rec->parent : hWnd;
    HDC hdc = ::CreateCompatibleDC(nullptr);
    auto answer = reinterpret_cast<HBRUSH>(
        ::SendMessage(parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hWnd)));
    // No brush means the parent left the colours to the default.
    LOGBRUSH brush{};
    if (answer == nullptr || ::GetObject(answer, sizeof brush, &brush) == 0) {
        answer = reinterpret_cast<HBRUSH>(
            ::DefWindowProc(parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hWnd)));
        if (answer == nullptr || ::GetObject(answer, sizeof brush, &brush) == 0)
            brush.lbStyle = BS_NULL;
    }
    COLORREF text = ::GetTextColor(hdc);
    ::DeleteDC(hdc);
    rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || rec->outer == nullptr)
        return;

    bool hollow = brush.lbStyle == BS_NULL;
    QWidget* widget = rec->outer;
    QPalette palette = widget->palette();
    QColor ink = ToQColor(text);
    // Disabled controls keep the greyed text of their kind.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, ink);
        palette.setColor(group, QPalette::WindowText, ink);
        palette.setColor(group, QPalette::ButtonText, ink);
    }
    if (!hollow) {
        QColor fill = ToQColor(brush.lbColor);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, fill);
            palette.setColor(group, QPalette::Window, fill);
        }
    }
    if (palette != widget->palette())
        widget->setPalette(palette);
    // A static fills its rectangle with the brush; a hollow brush leaves the
    // parent's background showing.
    if (rec->className == "STATIC" && widget->autoFillBackground() == hollow)
        widget->setAutoFillBackground(!hollow);
}
