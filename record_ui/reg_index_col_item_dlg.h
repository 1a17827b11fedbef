// CRegIndexColItemDlg: "Customise Column", one column's heading and, for a column of
// its own, the output text that makes its cells.
#pragma once

#include "storage/reg_index_col_item.h"
#include "ui/my_dialog.h"

#define IDD_REG_INDEX_COL_ITEM 460
#define IDC_COL_ITEM_FIELD 40037
#define IDC_COL_ITEM_LABEL 40038
#define IDC_COL_ITEM_TEXT 40040

class CRegIndexColItemDlg : public CMyDialog {
public:
    CRegIndexColItemDlg(CReg* pReg, const CRegIndexColItem& item, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // The working copy: the edited column after IDOK.
    CRegIndexColItem m_item;
    CReg* m_pReg;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Edits the column in the dialog; TRUE (the column changed) on OK.
BOOL EditIndexColItem(CRegIndexColItem& item, CReg* pReg, CWnd* pParent);
