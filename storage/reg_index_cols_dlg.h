// CRegIndexColsDlg: "Configure Columns", the column chooser in a dialog with an
// explanation of which columns are being configured.
#pragma once

#include "storage/reg_index_display_cols_mixin.h"
#include "ui/my_dialog.h"

#define IDD_REG_INDEX_COLS 439
#define IDC_REG_INDEX_COLS_EXPLANATION 40593

class CRegIndexColsDlg : public CMyDialog {
public:
    CRegIndexColsDlg(CReg* pReg, UINT nTemplateId = IDD_REG_INDEX_COLS, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CRegIndexDisplayColsMixin m_chooser;
    CReg* m_pReg;
    CString m_strExplanation;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
};
