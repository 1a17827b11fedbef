/*
 * Converts dialog units to pixels for any kind of window, applies one action to a list of
 * controls, and checks the length of text during data exchange. A conversion asks the window for
 * its font, measures that font on the screen and scales by quarters across and eighths down. Where
 * there is no window or no font, the system's dialog base units stand in.
 */
#include "ui/dialog_units.h"

#include "platform/gui/data_exchange.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/wnd.h"
#include "ui/message_box.h"

#include <algorithm>

void DDX_TextWithLength(CDataExchange* pDX, int nIDC, CString& text, int minimum, int maximum, BOOL trimLeft,
                        BOOL trimRight)
{
    // The exchange comes first, so when saving, the trim and the length check work on what was
    // just typed.
    DDX_Text(pDX, nIDC, text);
    if (trimLeft && trimRight)
        text.Trim();
    else if (trimLeft)
        text.TrimLeft();
    else if (trimRight)
        text.TrimRight();
    if (!pDX->m_bSaveAndValidate)
        return;
    if (text.GetLength() >= minimum && text.GetLength() <= maximum)
        return;
    ShowWarning(nullptr, 0, "Please enter between %d and %d characters.", minimum, maximum);
    pDX->Fail();
}

int EnableDlgItemsList(CWnd* dialog, const int* ids, int action)
{
    if (dialog == nullptr || ids == nullptr)
        return 0;
    for (; *ids != 0; ++ids) {
        CWnd* item = dialog->GetDlgItem(*ids);
        if (item == nullptr)
            continue;
        switch (action) {
            case DLGITEMS_ENABLE: item->EnableWindow(TRUE); break;
            case DLGITEMS_DISABLE: item->EnableWindow(FALSE); break;
            case DLGITEMS_HIDE: item->ShowWindow(SW_HIDE); break;
            case DLGITEMS_SHOW: item->ShowWindow(SW_SHOW); break;
            default: break;
        }
    }
    return 0;
}

DWORD GetDialogBaseUnitsForWindow(CWnd* window)
{
    HFONT hFont =
        window != nullptr && window->IsWindow() ? reinterpret_cast<HFONT>(window->SendMessage(WM_GETFONT)) : nullptr;
    if (hFont == nullptr)
        return static_cast<DWORD>(::GetDialogBaseUnits());
    return GetDialogBaseUnitsForFont(hFont);
}

DWORD GetDialogBaseUnitsForFont(HFONT hFont)
{
    if (hFont == nullptr)
        return static_cast<DWORD>(::GetDialogBaseUnits());
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, hFont);
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SIZE size{0, 0};
    ::GetTextExtentPoint32(hdc, kAlphabet, 52, &size);
    TEXTMETRIC tm{};
    ::GetTextMetrics(hdc, &tm);
    ::SelectObject(hdc, old);
    ::ReleaseDC(nullptr, hdc);
    // Average width of the 52 letters, rounded to nearest: an extent of 338 gives 6.5, hence 7.
    // The lower bound of 1 keeps a failed measurement from yielding a zero base unit.
    int cx = std::max(1, ::MulDiv(1, size.cx, 52));
    int cy = std::max(1, static_cast<int>(tm.tmHeight));
    return static_cast<DWORD>(MAKELONG(cx, cy));
}

CSize DialogUnitsToPixels(int x, int y, CWnd* window)
{
    DWORD base = GetDialogBaseUnitsForWindow(window);
    // With base units 6 and 13, 10 by 10 dialog units become 15 by 16 pixels (16.25 rounded).
    return CSize(::MulDiv(x, LOWORD(base), 4), ::MulDiv(y, HIWORD(base), 8));
}
