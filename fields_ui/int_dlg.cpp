/*
 * Edits one whole number in a dialog, with the same limits applied to the spin control and to the
 * check on the typed value.
 */
#include "fields_ui/int_dlg.h"

#include "platform/gui/data_exchange.h"
#include "ui/my_data_exchange.h"

CIntDlg::CIntDlg(CWnd* pParent, int nMinimum, int nMaximum)
    : CMyDialog(IDD_INT_DLG, pParent), m_nNumber(0), m_nMinimum(nMinimum), m_nMaximum(nMaximum)
{}

void CIntDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INT_DLG_NUMBER, m_nNumber);
    // The range is set only on the way into the controls.
    if (!pDX->m_bSaveAndValidate)
        SetBuddySpinRange(this, IDC_INT_DLG_NUMBER, m_nMinimum, m_nMaximum);
    DDV_MinMaxInt(pDX, m_nNumber, m_nMinimum, m_nMaximum);
}
