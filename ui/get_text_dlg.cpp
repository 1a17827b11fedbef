/*
 * Runs a one-line text prompt whose rules are applied twice by the same ValidateText. Each edit
 * change uses it to enable or disable OK, and the data exchange uses it again before the text is
 * accepted. Callers set the captions, rules and initial text before showing the dialog and read
 * m_strText afterwards.
 */
#include "ui/get_text_dlg.h"

#include "foundation/window_utils.h"
#include "platform/gui/data_exchange.h"
#include "ui/message_box.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CGetTextDlg, CMyDialog)
    ON_EN_CHANGE(IDC_GET_TEXT_EDIT, &CGetTextDlg::OnEditChange)
END_MESSAGE_MAP()

CGetTextDlg::CGetTextDlg(UINT templateId, CWnd* parent)
    : CMyDialog(templateId, parent), m_bAllowEmpty(TRUE), m_nEmptyErrorId(IDS_EMPTY_TEXT_ERROR)
{
    // The dialog offers no help of its own.
    m_nHelpId = 0;
    m_bNoHelp = TRUE;
}

void CGetTextDlg::SetAllowedChars(const char* text) { m_strAllowedChars = text != nullptr ? text : ""; }

// Allowed characters take precedence: the forbidden set is consulted only when no allowed set is
// given. The message names the first offending character.
CString CGetTextDlg::ValidateText(const char* text)
{
    CString value(text != nullptr ? text : "");
    if (value.IsEmpty()) {
        CString error;
        if (!m_bAllowEmpty)
            error.LoadString(m_nEmptyErrorId);
        return error;
    }
    int index = -1;
    if (!m_strAllowedChars.IsEmpty()) {
        // With "0123456789" allowed, "12a4" gives span 2, below length 4, so index 2 reports "a";
        // "1234" gives span 4 and passes.
        size_t span = strspn(value, m_strAllowedChars);
        index = span < static_cast<size_t>(value.GetLength()) ? static_cast<int>(span) : -1;
    } else if (!m_strForbiddenChars.IsEmpty()) {
        // Windows-1252 has no lead bytes: a byte search is the character search.
        size_t span = strcspn(value, m_strForbiddenChars);
        index = span < static_cast<size_t>(value.GetLength()) ? static_cast<int>(span) : -1;
    }
    CString error;
    if (index >= 0)
        error.Format("You may not use the %c character here", value[index]);
    return error;
}

void CGetTextDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    // The exchange runs repeatedly, but the control may be attached only once.
    if (m_edit.GetSafeHwnd() == nullptr)
        DDX_Control(pDX, IDC_GET_TEXT_EDIT, m_edit);
    DDX_TrimmedText(pDX, IDC_GET_TEXT_EDIT, m_strText, 0, 32767);
    if (pDX->m_bSaveAndValidate) {
        CString error = ValidateText(m_strText);
        if (!error.IsEmpty()) {
            ShowWarning(nullptr, 0, "%s", static_cast<const char*>(error));
            // Fail throws, which ends the exchange and keeps the dialog open.
            pDX->Fail();
        }
    }
}

BOOL CGetTextDlg::OnInitDialog()
{
    // Must precede the base call, whose data exchange copies m_strText into the edit box.
    m_strText = m_strInitial;
    CMyDialog::OnInitDialog();
    if (!m_strOKText.IsEmpty())
        SetDlgItemText(IDOK, m_strOKText);
    if (!m_strCancelText.IsEmpty())
        SetDlgItemText(IDCANCEL, m_strCancelText);
    if (!m_strPrompt.IsEmpty() && GetDlgItem(IDC_GET_TEXT_PROMPT) != nullptr)
        SetDlgItemText(IDC_GET_TEXT_PROMPT, m_strPrompt);
    OnEditChange();
    m_edit.SetSel(0, -1);
    m_edit.SendMessage(EM_SCROLLCARET);
    m_edit.SetFocus();
    // FALSE keeps the focus set above.
    return FALSE;
}

void CGetTextDlg::OnEditChange()
{
    if (m_edit.GetSafeHwnd() == nullptr)
        return;
    CString text;
    m_edit.GetWindowText(text);
    // Trimmed, so that blanks alone count as empty.
    text.Trim();
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(ValidateText(text).IsEmpty());
}
