#include "record_ui/ent_no_select_dlg.h"

#include "platform/gui/window_api.h"
#include "storage/reg_index.h"

#include <cstdarg>

BEGIN_MESSAGE_MAP(CEntNoSelectDlg, CMyDialog)
    ON_NOTIFY(LWN_ACTIVATE, IDC_ENT_NO_SELECT_LIST, &CEntNoSelectDlg::OnListActivate)
END_MESSAGE_MAP()

CEntNoSelectDlg::CEntNoSelectDlg(UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_pIndex(nullptr), m_nInitialRecord(CRegIndexListWnd::NO_RECORD),
      m_nSelectedRecord(CRegIndexListWnd::NO_RECORD)
{
    // The template's list control becomes the record list when the dialog makes it.
    m_list.RegisterWindowClass(IDC_ENT_NO_SELECT_LIST);
}

void CEntNoSelectDlg::SetPromptF(LPCTSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    m_strPrompt.FormatV(pszFormat, args);
    va_end(args);
}

BOOL CEntNoSelectDlg::OnInitDialog()
{
    // Nothing to choose from: the dialog goes away as if cancelled.
    if (!m_list.SetIndex(m_pIndex, m_nInitialRecord, &m_excluded)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    CMyDialog::OnInitDialog();
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    if (!m_strPrompt.IsEmpty())
        SetDlgItemText(IDC_ENT_NO_SELECT_PROMPT, m_strPrompt);
    m_list.FitPageToWindow();
    // The list is the first tab stop: it takes the focus.
    return TRUE;
}

void CEntNoSelectDlg::OnListActivate(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnOK();
}

void CEntNoSelectDlg::OnOK()
{
    m_nSelectedRecord = m_list.GetSelectedRecordNo();
    // Nothing chosen yet: the dialog stays.
    if (m_nSelectedRecord == CRegIndexListWnd::NO_RECORD) {
        ::MessageBeep(MB_OK);
        return;
    }
    CMyDialog::OnOK();
}
