// CCurrencyDlg: one amount edited in a small dialog with a calculator button.
#pragma once

#include "foundation/currency_amount.h"
#include "ui/currency_button.h"
#include "ui/my_dialog.h"

#define IDD_CURRENCY 426
#define IDC_CURRENCY_EDIT 39157

class CCurrencyDlg : public CMyDialog {
public:
    explicit CCurrencyDlg(CWnd* pParent = nullptr);

    CCurrencyAmount m_amount;
    CCurrencyButton m_button;
    UINT m_nLoadFlags;
    UINT m_nSaveFlags;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
