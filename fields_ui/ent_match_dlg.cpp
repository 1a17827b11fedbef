/*
 * Hosts a condition set's controls in a modal dialog: set-up creates them, commands go to them
 * before the base class, and OK closes the dialog only once they accept. The derived find dialog
 * adds one check box through the same data exchange.
 */
#include "fields_ui/ent_match_dlg.h"

#include "platform/gui/data_exchange.h"

CEntMatchDlg::CEntMatchDlg(UINT nTemplateId, CWnd* pParent) : CMyDialog(nTemplateId, pParent) {}

BOOL CEntMatchDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    m_ctrls.OnInitCtrls(this);
    return TRUE;
}

BOOL CEntMatchDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Controls can send notifications while the dialog is still being set up, so nothing is
    // forwarded until the host pointer is set.
    if (m_ctrls.m_pHost != nullptr && m_ctrls.OnCtrlCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CMyDialog::OnCommand(wParam, lParam);
}

void CEntMatchDlg::OnOK()
{
    // UpdateData runs first, so derived members are already read when the condition controls
    // refuse and the dialog stays open.
    if (!UpdateData(TRUE) || !m_ctrls.OnOkCtrls())
        return;
    EndDialog(IDOK);
}

CPowerFindDlg::CPowerFindDlg(CWnd* pParent) : CEntMatchDlg(IDD_POWER_FIND, pParent), m_bStartAtTop(TRUE) {}

void CPowerFindDlg::DoDataExchange(CDataExchange* pDX)
{
    CEntMatchDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_POWER_FIND_START_AT_TOP, m_bStartAtTop);
}
