/*
 * Asks which label of the sheet to print first. DoDataExchange shows the 0-based members as
 * 1-based numbers and stores them back once both have passed their range checks.
 */
#include "render/label_start_row_col_dlg.h"

#include "platform/gui/data_exchange.h"
#include "ui/my_data_exchange.h"

#include <algorithm>

// Counts below 1 become 1, so the ranges from 1 to the count are never empty.
CLabelStartRowColDlg::CLabelStartRowColDlg(int nRows, int nColumns, CWnd* pParent)
    : CMyDialog(IDD_LABEL_START_ROW_COL, pParent), m_nRows(std::max(1, nRows)), m_nColumns(std::max(1, nColumns))
{}

BOOL CLabelStartRowColDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    // The labels name the ranges: "Starting &row (1..%d):".
    for (const auto& [nLabelId, nCount] :
         {std::pair{IDC_LABEL_START_ROW_LABEL, m_nRows}, std::pair{IDC_LABEL_START_COLUMN_LABEL, m_nColumns}}) {
        CString strText, strCount;
        GetDlgItemText(nLabelId, strText);
        strCount.Format("%d", nCount);
        strText.Replace("%d", strCount);
        SetDlgItemText(nLabelId, strText);
    }
    GetDlgItem(IDC_LABEL_START_ROW)->SetFocus();
    // FALSE keeps the focus just set.
    return FALSE;
}

void CLabelStartRowColDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    // A stored start beyond this sheet is pulled in: row index 9 with 5 rows shows 5.
    int nRow = std::clamp(m_nStartRow + 1, 1, m_nRows);
    int nColumn = std::clamp(m_nStartColumn + 1, 1, m_nColumns);
    DDX_Text(pDX, IDC_LABEL_START_ROW, nRow);
    DDV_MinMaxInt(pDX, nRow, 1, m_nRows);
    SetBuddySpinRange(this, IDC_LABEL_START_ROW, 1, m_nRows);
    DDX_Text(pDX, IDC_LABEL_START_COLUMN, nColumn);
    DDV_MinMaxInt(pDX, nColumn, 1, m_nColumns);
    SetBuddySpinRange(this, IDC_LABEL_START_COLUMN, 1, m_nColumns);
    // Not reached with a bad number, since a failed DDV check throws.
    if (pDX->m_bSaveAndValidate) {
        m_nStartRow = nRow - 1;
        m_nStartColumn = nColumn - 1;
    }
}
