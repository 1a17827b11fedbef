/*
 * Keeps two texts for a window: the full help text in m_mapTipTexts and the shorter one shown in
 * the tip in m_mapDisplayTexts. Setting, appending or updating a text expands its terms, stores
 * both forms under the window's handle and passes the short one to the tooltip control. That
 * control is made on first use by EnsureCreated, so m_pOwnerWnd has to be set before any text is
 * given. The owner must also pass mouse messages to RelayMouseMessage if it relies on relaying for
 * tips to appear.
 */
#include "ui/my_tool_tip_ctrl.h"

#include "foundation/term_expansion.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "ui/help_popup_wnd.h"
#include "ui/ui_globals.h"

// The window managers of the desktop draw no "?" title-bar button and the hints have no
// setting of their own, so the tip names the ways in that there are.
const char* const g_szTipsParagraph =
    "\r\n\r\nTIP: for further information, press Shift+F1 or right-click the window and choose "
    "'What's This?', then click over the item for which you want help.";

CString MakeTipDisplayText(const char* text)
{
    CString display(text != nullptr ? text : "");
    int cr = display.Find('\r');
    int lf = display.Find('\n');
    // Only the first line is shown, with a hint that there is more: "Save\r\nWrites the file"
    // shows "Save" and the tip paragraph. A carriage return is looked for first, and text without
    // any line break is shown unchanged.
    if (cr >= 0) {
        display = display.Left(cr);
        display += g_szTipsParagraph;
    } else if (lf >= 0) {
        display = display.Left(lf);
        display += g_szTipsParagraph;
    }
    return display;
}

CMyToolTipCtrl::CMyToolTipCtrl() : m_pOwnerWnd(nullptr), m_bActive(TRUE), m_nMaxTipWidth(0), m_nAutoPopDelay(0) {}

CMyToolTipCtrl::~CMyToolTipCtrl() = default;

BOOL CMyToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    if (!CToolTipCtrl::Create(pParentWnd, dwStyle))
        return FALSE;
    // Without a dialog font the control keeps its default one.
    if (g_pDialogFont != nullptr)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(g_pDialogFont->GetSafeHandle()), FALSE);
    return TRUE;
}

CString CMyToolTipCtrl::GetDisplayText(HWND hWnd) const
{
    auto found = m_mapDisplayTexts.find(hWnd);
    return found != m_mapDisplayTexts.end() ? found->second : CString();
}

BOOL CMyToolTipCtrl::EnsureCreated()
{
    if (GetSafeHwnd() == nullptr) {
        // Fails without an owner window, and callers then drop the text without storing it.
        // TTS_NOPREFIX keeps ampersands in the text visible.
        if (m_pOwnerWnd == nullptr || !Create(m_pOwnerWnd, TTS_NOPREFIX))
            return FALSE;
        // A third of the work area: 640 pixels on one 1920 wide. Setting a maximum width is also
        // what makes the control break lines, which the tip paragraph needs.
        m_nMaxTipWidth = GetDesktopWorkArea().Width() / 3;
        // In milliseconds, so a tip stays for 30 seconds.
        m_nAutoPopDelay = 30000;
        SetMaxTipWidth(m_nMaxTipWidth);
        SetDelayTime(TTDT_AUTOPOP, m_nAutoPopDelay);
    }
    return GetSafeHwnd() != nullptr;
}

void CMyToolTipCtrl::SetToolText(CWnd* window, const char* text)
{
    // LPSTR_TEXTCALLBACK is a marker and no real address, so it must be ruled out before *text is
    // read. Empty text is ignored and leaves an earlier text in place; UpdateToolText can set an
    // empty one.
    if (window == nullptr || text == nullptr || (text != LPSTR_TEXTCALLBACK && *text == '\0'))
        return;
    if (!EnsureCreated())
        return;
    if (text == LPSTR_TEXTCALLBACK) {
        // The text is asked for when the tip shows, so none is known here and GetDisplayText gives
        // an empty string.
        m_mapDisplayTexts[window->GetSafeHwnd()] = CString();
        AddTool(window, LPSTR_TEXTCALLBACK);
        return;
    }
    CString expanded = ExpandTermsText(text);
    m_mapTipTexts[window->GetSafeHwnd()] = expanded;
    CString display = MakeTipDisplayText(expanded);
    m_mapDisplayTexts[window->GetSafeHwnd()] = display;
    // Removing the tool first lets a second call for the same window replace it instead of adding
    // it twice.
    DelTool(window);
    AddTool(window, display);
}

void CMyToolTipCtrl::SetToolTextForHwnd(HWND hWnd, const char* text)
{
    if (!::IsWindow(hWnd))
        return;
    SetToolText(CWnd::FromHandle(hWnd), text);
}

void CMyToolTipCtrl::SetDlgItemToolText(CWnd* dialog, UINT id, const char* text)
{
    HWND hWnd = dialog != nullptr ? ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)) : nullptr;
    if (hWnd != nullptr)
        SetToolTextForHwnd(hWnd, text);
}

void CMyToolTipCtrl::AppendDlgItemToolText(CWnd* dialog, UINT id, const char* text)
{
    HWND hWnd = dialog != nullptr ? ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)) : nullptr;
    if (hWnd == nullptr)
        return;
    AppendToolText(CWnd::FromHandle(hWnd), text);
}

void CMyToolTipCtrl::AppendToolText(CWnd* window, const char* text)
{
    if (window == nullptr || text == nullptr || *text == '\0' || !EnsureCreated())
        return;
    auto found = m_mapTipTexts.find(window->GetSafeHwnd());
    if (found != m_mapTipTexts.end()) {
        CString combined = found->second;
        // The blank line goes in only between two texts. Since it starts with a carriage return,
        // appending "Writes the file" to "Save" leaves "Save" in the tip, now followed by the tip
        // paragraph.
        if (!combined.IsEmpty())
            combined += "\r\n\r\n";
        combined += text;
        UpdateToolText(combined, window);
    } else {
        SetToolTextForHwnd(window->GetSafeHwnd(), text);
    }
}

void CMyToolTipCtrl::UpdateToolText(const char* text, CWnd* window)
{
    if (window == nullptr || !EnsureCreated())
        return;
    CString expanded = ExpandTermsText(text != nullptr ? text : "");
    m_mapTipTexts[window->GetSafeHwnd()] = expanded;
    CString display = MakeTipDisplayText(expanded);
    m_mapDisplayTexts[window->GetSafeHwnd()] = display;
    // Changes the text of a tool added earlier and adds none itself; a window new to the control
    // goes through SetToolText.
    UpdateTipText(display, window);
}

CString CMyToolTipCtrl::GetToolText(HWND hWnd) const
{
    // Hides texts still stored for windows that have since been destroyed.
    if (!::IsWindow(hWnd))
        return CString();
    auto found = m_mapTipTexts.find(hWnd);
    return found != m_mapTipTexts.end() ? found->second : CString();
}

BOOL CMyToolTipCtrl::GivesHelpFor(HWND hWnd) const
{
    // Looks at the full text, so a window set up only with LPSTR_TEXTCALLBACK doesn't count.
    return GetSafeHwnd() != nullptr && g_pfnShowHelpPopup != nullptr && !GetToolText(hWnd).IsEmpty();
}

CString CMyToolTipCtrl::GetToolTextForWnd(CWnd* window) const
{
    return window != nullptr ? GetToolText(window->GetSafeHwnd()) : CString();
}

CString CMyToolTipCtrl::GetDlgItemToolText(CWnd* dialog, UINT id) const
{
    if (dialog == nullptr)
        return CString();
    return GetToolText(::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)));
}

void CMyToolTipCtrl::AddDlgItemTool(CWnd* dialog, UINT id)
{
    if (dialog == nullptr)
        return;
    HWND first = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id));
    CString text = GetToolText(first);
    if (text.IsEmpty())
        return;
    // Gives the first button's text to the other radio buttons of its group, walking the siblings
    // in window order. The first usually has WS_GROUP itself, so it is exempt from the test; the
    // next control with that style begins another group and ends the walk. Other controls in
    // between are passed over.
    for (HWND hWnd = first; hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        if (hWnd != first && (::GetWindowLong(hWnd, GWL_STYLE) & WS_GROUP))
            break;
        if (::SendMessage(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SetToolTextForHwnd(hWnd, text);
    }
}

void CMyToolTipCtrl::RemoveTool(CWnd* window)
{
    if (window == nullptr)
        return;
    m_mapTipTexts.erase(window->GetSafeHwnd());
    m_mapDisplayTexts.erase(window->GetSafeHwnd());
    // The texts are forgotten even when the control was never created; just the call to it needs a
    // window.
    if (GetSafeHwnd() != nullptr)
        DelTool(window);
}

void CMyToolTipCtrl::Deactivate()
{
    if (GetSafeHwnd() != nullptr) {
        m_bActive = FALSE;
        Activate(FALSE);
    }
}

void CMyToolTipCtrl::RelayMouseMessage(const MSG* message)
{
    if (GetSafeHwnd() == nullptr || message == nullptr)
        return;
    UINT m = message->message;
    // Lets through moves and the presses and releases of the left, right and middle buttons. The
    // two double clicks lie inside that range of message numbers and so are named separately.
    if (m < WM_MOUSEMOVE || m > WM_MBUTTONUP || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK)
        return;
    // RelayEvent takes a pointer it may write through, so it gets a copy and the caller's message
    // stays const.
    MSG copy = *message;
    RelayEvent(&copy);
}
