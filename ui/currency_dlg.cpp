/*
 * Edits one amount, attaching the calculator button before the exchange and using separate flags
 * for loading and saving.
 */
#include "ui/currency_dlg.h"

CCurrencyDlg::CCurrencyDlg(CWnd* pParent) : CMyDialog(IDD_CURRENCY, pParent), m_nLoadFlags(0), m_nSaveFlags(0) {}

void CCurrencyDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    CCurrencyButton::AttachToField(pDX, IDC_CURRENCY_EDIT, m_button, nullptr);
    DDX_Currency(pDX, IDC_CURRENCY_EDIT, m_amount, pDX->m_bSaveAndValidate ? m_nSaveFlags : m_nLoadFlags);
}
