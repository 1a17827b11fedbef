/*
 * Measures windows, switches dialog controls, exchanges flag bits, BOOLs and trimmed texts with
 * dialogs, and finds menu items by their text. The size functions build on each other:
 * GetNonClientExtent subtracts the result of GetClientSizeWithScrollBars, which adds
 * GetScrollBarAllowance. The bit and BOOL exchanges pass through an int that DDX_Check or
 * DDX_Radio reads or fills. Both menu searches get item texts from GetMenuItemText, which consults
 * g_pfnOwnerDrawnMenuText first when it is set.
 */
#include "foundation/window_utils.h"

#include "foundation/string_splitting.h"
#include "platform/core/system_info.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/menu.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/wnd.h"
#include "ui/message_box.h"

#include <cstdarg>

CSize GetScrollBarAllowance(CWnd* window)
{
    DWORD style = window->GetStyle();
    // With WS_BORDER one pixel is taken off each bar: a 17-pixel bar counts as 16.
    int border = (style & WS_BORDER) ? 1 : 0;
    CSize allowance(GetSystemMetrics(SM_CXVSCROLL) - border, GetSystemMetrics(SM_CYHSCROLL) - border);
    if (window->GetScrollBarCtrl(SB_VERT) != nullptr)
        allowance.cx = 0;
    if (window->GetScrollBarCtrl(SB_HORZ) != nullptr)
        allowance.cy = 0;
    return allowance;
}

CSize GetClientSizeWithScrollBars(CWnd* window)
{
    CRect client;
    window->GetClientRect(&client);
    CSize size = client.Size();
    DWORD style = window->GetStyle();
    CSize allowance = GetScrollBarAllowance(window);
    // GetClientRect leaves out the window's own bars. The style bits tell which bars are present,
    // so only those are added back.
    if (style & WS_VSCROLL)
        size.cx += allowance.cx;
    if (style & WS_HSCROLL)
        size.cy += allowance.cy;
    return size;
}

CSize GetNonClientExtent(CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    CSize client = GetClientSizeWithScrollBars(window);
    return CSize(rect.Width() - client.cx, rect.Height() - client.cy);
}

void CenterOnParent(CWnd* window, CWnd* other) { window->CenterWindow(other != nullptr ? other : window->GetParent()); }

// The list has to end with 0, or va_arg reads past the arguments. Ids without a control are
// skipped.
void EnableDlgItems(CWnd* dialog, BOOL enable, int firstId, ...)
{
    va_list args;
    va_start(args, firstId);
    for (int id = firstId; id != 0; id = va_arg(args, int)) {
        CWnd* control = dialog->GetDlgItem(id);
        if (control != nullptr)
            control->EnableWindow(enable);
    }
    va_end(args);
}

// Walks the sibling windows in their order until the next one starts a new group with WS_GROUP or
// there is none. Other controls inside the group are left alone but can still be the one returned.
// The result is NULL when `firstId` has no control.
CWnd* EnableRadioGroup(CWnd* dialog, int firstId, BOOL enable)
{
    CWnd* control = dialog->GetDlgItem(firstId);
    CWnd* last = control;
    while (control != nullptr) {
        if (control->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON)
            control->EnableWindow(enable);
        last = control;
        CWnd* next = control->GetWindow(GW_HWNDNEXT);
        if (next == nullptr || (next->GetStyle() & WS_GROUP))
            break;
        control = next;
    }
    return last;
}

CString GetWindowTextTrimLeft(CWnd* window)
{
    CString text;
    window->GetWindowText(text);
    text.TrimLeft();
    return text;
}

UINT GetModifierKeyFlags()
{
    UINT flags = 0;
    // GetKeyState sets the high bit for a key that is down, which makes the result negative.
    if (GetKeyState(VK_SHIFT) < 0)
        flags |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        flags |= MK_CONTROL;
    return flags;
}

// If `bit` holds several bits, any one of them shows a check mark, and saving sets or clears them
// all together. The third state of a check box counts as not checked.
void DDX_CheckBit(CDataExchange* pDX, int id, DWORD& flags, DWORD bit)
{
    int checked = (flags & bit) != 0;
    DDX_Check(pDX, id, checked);
    if (pDX->m_bSaveAndValidate) {
        if (checked == 1)
            flags |= bit;
        else
            flags &= ~bit;
    }
}

void DDX_CheckBitWord(CDataExchange* pDX, int id, WORD& flags, WORD bit)
{
    // A DWORD reference cannot bind to a WORD, so the flags go through a copy.
    DWORD value = flags;
    DDX_CheckBit(pDX, id, value, bit);
    flags = static_cast<WORD>(value);
}

// The box is checked when `value` is FALSE. Saving stores exactly TRUE or FALSE.
void DDX_CheckNegated(CDataExchange* pDX, int id, BOOL& value)
{
    int checked = !value;
    DDX_Check(pDX, id, checked);
    if (pDX->m_bSaveAndValidate)
        value = checked != 1;
}

// `id` is the first radio button of a group and stands for TRUE, the second for FALSE. With no
// button chosen the index is -1, which saves as FALSE.
void DDX_RadioBool(CDataExchange* pDX, int id, BOOL& value)
{
    int index = value ? 0 : 1;
    DDX_Radio(pDX, id, index);
    if (pDX->m_bSaveAndValidate)
        value = index == 0;
}

namespace {

// Trimming follows DDX_Text, so the length limits apply to the trimmed text. On loading, the
// control gets the untrimmed text while the caller's string is trimmed.
void ExchangeTrimmedText(CDataExchange* pDX, int id, CString& text, int minimum, int maximum, BOOL bothEnds)
{
    DDX_Text(pDX, id, text);
    if (bothEnds)
        text.Trim();
    else
        text.TrimRight();
    if (pDX->m_bSaveAndValidate && (text.GetLength() < minimum || text.GetLength() > maximum)) {
        ShowWarning(nullptr, 0, "Please enter between %d and %d characters.", minimum, maximum);
        pDX->Fail();
    }
}

} // namespace

void DDX_TrimmedText(CDataExchange* pDX, int id, CString& text, int minimum, int maximum)
{
    ExchangeTrimmedText(pDX, id, text, minimum, maximum, TRUE);
}

void DDX_RightTrimmedText(CDataExchange* pDX, int id, CString& text, int minimum, int maximum)
{
    ExchangeTrimmedText(pDX, id, text, minimum, maximum, FALSE);
}

// Checks only on saving, so the text has to be exchanged before this call. A failure returns the
// focus to the control exchanged last.
void DDV_MinTextLength(CDataExchange* pDX, const CString& text, int minimum)
{
    if (!pDX->m_bSaveAndValidate || text.GetLength() >= minimum)
        return;
    ShowWarning(nullptr, 0,
                minimum < 2 ? "Please enter at least %d character." : "Please enter at least %d characters.", minimum);
    pDX->Fail();
}

OwnerDrawnMenuTextFunc g_pfnOwnerDrawnMenuText = nullptr;

namespace {

CString GetMenuItemText(CMenu* menu, int position)
{
    // The reader is asked only about owner-drawn items. If it does not know the item data, the
    // menu's own string is used.
    if (g_pfnOwnerDrawnMenuText != nullptr) {
        MENUITEMINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        CString text;
        if (menu->GetMenuItemInfo(static_cast<UINT>(position), &info, TRUE) && (info.fType & MFT_OWNERDRAW) &&
            g_pfnOwnerDrawnMenuText(info.dwItemData, &text))
            return text;
    }
    char buffer[1025];
    int n = menu->GetMenuString(static_cast<UINT>(position), buffer, 1024, MF_BYPOSITION);
    return CString(buffer, n > 0 ? n : 0);
}

BOOL TextMatches(const CString& itemText, const char* text, UINT flags)
{
    if (flags & MENUFIND_EXACT)
        return itemText == text;
    return itemText.Find(text) >= 0;
}

} // namespace

// Returns the position of the first match, or -1. The item text is compared with its "&" marks
// still in it, unlike in FindSubMenuByPath.
int FindMenuItemByText(CMenu* menu, const char* text, UINT flags)
{
    if (menu == nullptr || menu->GetSafeHmenu() == nullptr || text == nullptr)
        return -1;
    int count = menu->GetMenuItemCount();
    for (int i = 0; i < count; i++)
        if (TextMatches(GetMenuItemText(menu, i), text, flags))
            return i;
    return -1;
}

// For "File|Recent" it finds File in `menu`, then Recent in File's popup, and returns Recent's
// popup. `position` receives the index of Recent within File's popup, or -1 on failure.
CMenu* FindSubMenuByPath(CMenu* menu, const char* path, UINT flags, int* position)
{
    if (position != nullptr)
        *position = -1;
    if (menu == nullptr || path == nullptr)
        return nullptr;
    CStringArray parts;
    SplitString(path, &parts, "|", 0x02, 0, '(', ')');
    CMenu* current = menu;
    int found = -1;
    for (int p = 0; p < parts.GetSize(); p++) {
        found = -1;
        int count = current->GetMenuItemCount();
        for (int i = 0; i < count && found < 0; i++) {
            CString itemText = GetMenuItemText(current, i);
            itemText.Remove('&');
            // An item that matches but opens no popup is passed over, so a later popup with a
            // matching text can still be found.
            if (TextMatches(itemText, parts[p], flags) && current->GetSubMenu(i) != nullptr)
                found = i;
        }
        if (found < 0)
            return nullptr;
        current = current->GetSubMenu(found);
    }
    // Still negative here when the path gave no parts.
    if (found < 0)
        return nullptr;
    if (position != nullptr)
        *position = found;
    return current;
}

void FillRectPart(CDC* dc, const RECT& a, const RECT& b, CBrush* brush)
{
    CRect part;
    // IntersectRect returns FALSE when the rectangles do not overlap, and nothing is painted.
    if (part.IntersectRect(&a, &b))
        dc->FillRect(&part, brush);
}

void DrawTextInRect(CDC* dc, const RECT& rect, const char* text, int length, UINT format)
{
    if (text == nullptr || *text == '\0' || length == 0)
        return;
    // Copies, because some formats write back into the text and rectangle.
    CString copy = length < 0 ? CString(text) : CString(text, length);
    CRect area(rect);
    // DrawTextEx may add up to four characters when a format lets it modify the text, hence the
    // larger buffer.
    dc->DrawTextEx(copy.GetBuffer(copy.GetLength() + 4), copy.GetLength(), &area, format, nullptr);
    copy.ReleaseBuffer();
}
