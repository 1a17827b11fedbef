// CRegIndexDlg: the records of one index in a dialog, listed as the record view lists
// them (one column per display column of the index). Activating a row ends the dialog as
// OK does; the record chosen stays readable after the dialog has ended.
#pragma once

#include "record_ui/reg_index_column_list_wnd.h"
#include "ui/my_dialog.h"

#define IDC_REG_INDEX_LIST 40041

class CRegIndexDlg : public CMyDialog {
public:
    CRegIndexDlg(UINT nTemplateId, CWnd* pParent = nullptr);

    // Without an index, or over an empty one, the dialog ends at once with 3.
    BOOL OnInitDialog() override;
    // The record at the list's current row, or at the row stored when the dialog ended;
    // 0x100000 when none.
    DWORD GetSelectedRecordNo() const;

    CRegIndexColumnListWnd m_wndList;
    CRegIndex* m_pIndex;
    // The row the list starts on (-1: the first) and, once the dialog ended, its row.
    int m_nRow;
    // The list's column widths are kept under this name.
    CString m_strSettingsName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Widens the dialog by what the list's columns ask for beyond its width, within the
    // work area of the screen.
    void WidenToTheList();
    afx_msg void OnListActivate(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
