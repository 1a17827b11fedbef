/*
 * Hosts the same column chooser in a dialog and on a property page. Both give it the register in
 * OnInitDialog, offer it each command before the base class, and have it save the choice before
 * the dialog closes or the page is left.
 */
#include "record_ui/reg_index_cols_dlg.h"

CRegIndexColsDlg::CRegIndexColsDlg(CReg* pReg, UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_pReg(pReg)
{}

BOOL CRegIndexColsDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    m_chooser.Init(this, m_pReg);
    // The template is the caller's choice and may have no explanation control.
    if (!m_strExplanation.IsEmpty() && GetDlgItem(IDC_REG_INDEX_COLS_EXPLANATION) != nullptr)
        SetDlgItemText(IDC_REG_INDEX_COLS_EXPLANATION, m_strExplanation);
    return TRUE;
}

BOOL CRegIndexColsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_chooser.OnChooserCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CMyDialog::OnCommand(wParam, lParam);
}

void CRegIndexColsDlg::OnOK()
{
    // If either step fails, the dialog stays open.
    if (!UpdateData(TRUE) || !m_chooser.SaveChoice())
        return;
    EndDialog(IDOK);
}

CRegIndexDataColsPage::CRegIndexDataColsPage(CReg* pReg) : CMyPropertyPage(IDD_REG_INDEX_DATA_COLS_PAGE), m_pReg(pReg)
{}

BOOL CRegIndexDataColsPage::OnInitDialog()
{
    CMyPropertyPage::OnInitDialog();
    m_chooser.Init(this, m_pReg);
    return TRUE;
}

// The choice is saved only once the base class agrees to leave the page.
BOOL CRegIndexDataColsPage::OnKillActive() { return CMyPropertyPage::OnKillActive() && m_chooser.SaveChoice(); }

BOOL CRegIndexDataColsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_chooser.OnChooserCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CMyPropertyPage::OnCommand(wParam, lParam);
}
