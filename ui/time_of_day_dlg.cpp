#include "ui/time_of_day_dlg.h"

CTimeOfDayDlg::CTimeOfDayDlg(CWnd* pParent) : CMyDialog(IDD_TIME_OF_DAY, pParent) {}

BOOL CTimeOfDayDlg::OnInitDialog()
{
    BOOL result = CMyDialog::OnInitDialog();
    if (!m_strPrompt.IsEmpty())
        SetDlgItemText(IDC_TIME_OF_DAY_LABEL, m_strPrompt);
    return result;
}

void CTimeOfDayDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_TimeOfDay(pDX, IDC_TIME_OF_DAY_EDIT, m_time, 0);
}
