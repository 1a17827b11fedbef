// CRegIndexColsDlg: "Configure Columns", the column chooser in a dialog with an
// explanation of which columns are being configured.
#pragma once

#include "record_ui/reg_index_display_cols_mixin.h"
#include "ui/my_dialog.h"
#include "ui/my_property_sheet.h"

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

#define IDD_REG_INDEX_DATA_COLS_PAGE 644

// CRegIndexDataColsPage: "Search Results Columns", the column chooser on a page of a
// search's sheet.
class CRegIndexDataColsPage : public CMyPropertyPage {
public:
    explicit CRegIndexDataColsPage(CReg* pReg);

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    CRegIndexDisplayColsMixin m_chooser;
    CReg* m_pReg;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
