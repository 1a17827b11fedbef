// CIntDlg: one whole number edited in a small dialog, within a range.
#pragma once

#include "ui/my_dialog.h"

#define IDD_INT_DLG 453
#define IDC_INT_DLG_NUMBER 39803
#define IDC_INT_DLG_SPIN 39807
#define IDC_INT_DLG_LABEL 39808

class CIntDlg : public CMyDialog {
public:
    CIntDlg(CWnd* pParent, int nMinimum, int nMaximum);

    int m_nNumber;
    int m_nMinimum;
    int m_nMaximum;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
