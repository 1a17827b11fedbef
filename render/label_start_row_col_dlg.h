// CLabelStartRowColDlg: "Starting Row and Column" - asked before a job prints on a sheet
// of labels, so that a part-used sheet can be fed again: the row and column (1-based on
// screen, 0-based when stored) of the first label to print.
#pragma once

#include "ui/my_dialog.h"

#define IDD_LABEL_START_ROW_COL 592
#define IDC_LABEL_START_COLUMN 39813
#define IDC_LABEL_START_ROW 39814
#define IDC_LABEL_START_ROW_LABEL 39815
#define IDC_LABEL_START_COLUMN_LABEL 39816

class CLabelStartRowColDlg : public CMyDialog {
public:
    CLabelStartRowColDlg(int nRows, int nColumns, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // 0-based; both start at the upper left label.
    int m_nStartRow = 0;
    int m_nStartColumn = 0;
    int m_nRows;
    int m_nColumns;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
