/*
 * Opens a calendar from a button beside a date edit, and runs a small dialog built around such a
 * field. Attach subclasses the button, remembers the edit before it and keeps the date format. A
 * click turns the edit's text into a start date, disables the field and opens the popup; the
 * popup's answer comes back through OnPopupValue or OnPopupClosed. DDX_DateButton does the
 * attaching from a dialog's data exchange, so CDateDlg needs no separate setup step.
 */
#include "ui/date_button.h"

#include "foundation/date_format.h"
#include "foundation/term_expansion.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/window_api.h"
#include "ui/date_popup_wnd.h"
#include "ui/message_box.h"
#include "ui/my_tool_tip_ctrl.h"

namespace {

const char* const kDateFieldHelp =
    "You can either type the date directly into this box, or you can click the button at the "
    "right which will display a calendar from which to choose a date.\r\n\r\nIf you type in the "
    "date directly, the input format is %s - e.g. %s. You can change this by selecting "
    "'Preferences' from the Configure menu, and moving to the 'Date' tab.";

} // namespace

// Pages register their own lookup here (they live in a file above this one).
CMyToolTipCtrl* (*g_pfnPageToolTips)(CWnd* window) = nullptr;

CMyToolTipCtrl* GetWindowToolTips(CWnd* window)
{
    // The control is a member of the dialog, so the returned pointer is good only while the dialog
    // lives.
    if (CMyDialog* dialog = dynamic_cast<CMyDialog*>(window))
        return &dialog->m_toolTip;
    return g_pfnPageToolTips != nullptr ? g_pfnPageToolTips(window) : nullptr;
}

CDateButton::CDateButton() : m_hwndEdit(nullptr) { m_pClickHandler = this; }

BOOL CDateButton::Attach(CWnd* dialog, const char* helpText, HWND button)
{
    if (!SubclassWindow(button))
        return FALSE;
    // The format is copied here, so parsing, the help text and the date written back agree even if
    // the preference changes while the dialog is open.
    m_strFormat = g_strDataEntryDateFormat;
    m_hwndEdit = ::GetWindow(button, GW_HWNDPREV);
    SetImage(1351, RGB(192, 192, 192), 16, 15, 1792, 1792);
    CDate today;
    today.SetToday();
    CString help(helpText != nullptr ? helpText : "");
    if (!help.IsEmpty())
        help += "\r\n\r\n";
    CString tail;
    tail.Format(kDateFieldHelp, static_cast<const char*>(m_strFormat),
                static_cast<const char*>(FormatDate(today, m_strFormat)));
    help += tail;
    SetHelpTexts(GetWindowToolTips(dialog), TRUE, help, "Click here to select a date from an on-screen calendar.");
    return TRUE;
}

BOOL CDateButton::HandleClick(CMyButton*)
{
    CString text;
    if (m_hwndEdit != nullptr)
        CWnd::FromHandle(m_hwndEdit)->GetWindowText(text);
    text.Trim();
    CDate date;
    // An empty field is no error: the calendar simply starts at today.
    if (text.IsEmpty()) {
        date.SetToday();
    } else if (!ParseDate(date, text, m_strFormat, TRUE)) {
        CString question;
        question.Format("The date '%s' is not in the ~recognised~ date format.\n\nDo you want "
                        "to change the date anyway?",
                        static_cast<const char*>(text));
        // Answering No leaves the text and the field as they were; Yes starts from today instead.
        // The question goes in as a "%s" argument, so a percent sign typed by the user is not read
        // as a format.
        if (!AskYesNoDefaultNo(nullptr, 0, "%s", static_cast<const char*>(ExpandTermsText(question))))
            return TRUE;
        date.SetToday();
    }
    EnableWithField(FALSE);
    CPoint below = GetPopupAltPos();
    CPoint anchor = GetPopupPos();
    new CDatePopupWnd(below.x, below.y, anchor.x, anchor.y, this, date);
    return TRUE;
}

void CDateButton::OnPopupValue(WPARAM wParam, LPARAM lParam)
{
    // Undoes the popup's packing: an lParam of 314 gives month 3 and day 14.
    CDate date(static_cast<int>(wParam), static_cast<int>(lParam / 100), static_cast<int>(lParam % 100));
    if (m_hwndEdit != nullptr)
        CWnd::FromHandle(m_hwndEdit)->SetWindowText(FormatDate(date, m_strFormat));
    EnableWithField(TRUE);
}

void CDateButton::OnPopupClosed(WPARAM, LPARAM) { EnableWithField(TRUE); }

void DDX_DateButton(CDataExchange* pDX, int editId, CDateButton& button, const char* helpText)
{
    if (button.GetSafeHwnd() != nullptr)
        return;
    // The button is found by its place in the dialog template, directly after the edit, so the
    // order of the controls there matters.
    CWnd* dialog = pDX->m_pDlgWnd;
    HWND edit = ::GetDlgItem(dialog->GetSafeHwnd(), editId);
    HWND next = edit != nullptr ? ::GetWindow(edit, GW_HWNDNEXT) : nullptr;
    if (next != nullptr)
        button.Attach(dialog, helpText, next);
}

// ------------------------------------------------------------------ CDateDlg

CDateDlg::CDateDlg(CWnd* parent, BOOL allowPartial) : CMyDialog(IDD_DATE_DLG, parent), m_bAllowPartial(allowPartial) {}

void CDateDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_DateButton(pDX, IDC_DATE_DLG_EDIT, m_button, nullptr);
    // Partial dates are allowed only on the way out of the dialog; loading uses no flags.
    UINT flags = (pDX->m_bSaveAndValidate && m_bAllowPartial) ? DDX_DATE_ALLOW_PARTIAL : 0;
    DDX_Date(pDX, IDC_DATE_DLG_EDIT, m_date, flags);
}

BOOL CDateDlg::OnInitDialog()
{
    BOOL result = CMyDialog::OnInitDialog();
    // Without a label text, the one in the dialog template stays.
    if (!m_strLabel.IsEmpty())
        SetDlgItemText(IDC_DATE_DLG_LABEL, m_strLabel);
    return result;
}
