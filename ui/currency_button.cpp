/*
 * Turns the button beside an amount edit into a calculator opener. Attach subclasses the button,
 * finds the edit before it in Z order and composes a help text around a sample amount. A click
 * parses the edit's text, disables the field and opens a popup owned by this button. The popup
 * answers through OnPopupValue, which writes the amount back, or OnPopupClosed, and both enable
 * the field again.
 */
#include "ui/currency_button.h"

#include "foundation/currency_amount.h"
#include "platform/gui/data_exchange.h"
#include "ui/calc_engine.h"
#include "ui/currency_popup_wnd.h"
#include "ui/date_button.h"
#include "ui/ui_globals.h"

static const char kAmountFieldHelp[] =
    "You can either type an amount directly into this box, or you can click the button at the right which will "
    "display a calculator.\r\n\r\nIf you type in the amount directly, the format for currency entry is %s - e.g. "
    "%s. You can change this by selecting 'Preferences' from the Configure menu and moving to the 'Currency' tab.";

// The button is its own click handler, which is how a click reaches HandleClick.
CCurrencyButton::CCurrencyButton() : m_hwndEdit(nullptr) { m_pClickHandler = this; }

BOOL CCurrencyButton::Attach(CWnd* pParent, LPCSTR pszHelp, HWND hwndButton)
{
    if (!SubclassWindow(hwndButton))
        return FALSE;
    m_hwndEdit = ::GetWindow(hwndButton, GW_HWNDPREV);
    if (g_pDialogFont != nullptr)
        SetFont(g_pDialogFont, TRUE);
    SetImage(1351, RGB(255, 0, 255), 16, 15, 25 * 256, 25 * 256);
    CString help(pszHelp != nullptr ? pszHelp : "");
    // The blank line is needed only when the caller's own help stands before the general text.
    if (!help.IsEmpty())
        help += "\r\n\r\n";
    // The sample shows 10.25 in the data entry format in force at the time of attaching.
    CCurrencyAmount example;
    example.SetFromDouble(10.25);
    example.m_bHasValue = TRUE;
    CString tail;
    tail.Format(kAmountFieldHelp,
                static_cast<const char*>(DescribeCurrencyPattern(g_strPositiveDataEntryCurrencyFormat)),
                static_cast<const char*>(
                    example.Format(g_strPositiveDataEntryCurrencyFormat, g_strNegativeDataEntryCurrencyFormat)));
    help += tail;
    SetHelpTexts(GetWindowToolTips(pParent), TRUE, help, "Click here to display a calculator.");
    return TRUE;
}

void CCurrencyButton::AttachToField(CDataExchange* pDX, int nEditId, CCurrencyButton& button, LPCSTR pszHelp)
{
    // A button that already has a window was attached by an earlier exchange and must not be
    // subclassed again.
    if (button.GetSafeHwnd() != nullptr)
        return;
    CWnd* dialog = pDX->m_pDlgWnd;
    HWND edit = ::GetDlgItem(dialog->GetSafeHwnd(), nEditId);
    HWND next = edit != nullptr ? ::GetWindow(edit, GW_HWNDNEXT) : nullptr;
    if (next != nullptr)
        button.Attach(dialog, pszHelp, next);
}

BOOL CCurrencyButton::HandleClick(CMyButton*)
{
    CString text;
    if (m_hwndEdit != nullptr)
        CWnd::FromHandle(m_hwndEdit)->GetWindowText(text);
    text.Trim();
    CCurrencyAmount amount;
    // A text that does not parse opens the calculator at 0.
    if (!amount.Parse(text, g_strPositiveDataEntryCurrencyFormat, g_strNegativeDataEntryCurrencyFormat))
        amount = CCurrencyAmount();
    EnableWithField(FALSE);
    CPoint below = GetPopupAltPos();
    // The second position is the popup's anchor, next to its preferred place below the button.
    CPoint anchor = GetPopupPos();
    new CCurrencyPopupWnd(below.x, below.y, anchor.x, anchor.y, this, amount.m_dwPacked, amount.m_bHasValue);
    return TRUE;
}

void CCurrencyButton::OnPopupValue(WPARAM wParam, LPARAM lParam)
{
    CCurrencyAmount amount;
    // The value arrives as the two 32-bit halves of a double, one in each message parameter.
    amount.SetFromDouble(JoinDouble(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam)));
    amount.m_bHasValue = TRUE;
    if (m_hwndEdit != nullptr)
        CWnd::FromHandle(m_hwndEdit)
            ->SetWindowText(amount.Format(g_strPositiveDataEntryCurrencyFormat, g_strNegativeDataEntryCurrencyFormat));
    EnableWithField(TRUE);
}

void CCurrencyButton::OnPopupClosed(WPARAM, LPARAM) { EnableWithField(TRUE); }
