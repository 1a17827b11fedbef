// CEntNoSelectDlg: "Select Record", one record chosen from the records of an index,
// some of which may be left out (the record being deleted cannot replace its own links).
#pragma once

#include "record_ui/reg_index_list_wnd.h"
#include "ui/my_dialog.h"

#include <vector>

class CRegIndex;

#define IDD_ENT_NO_SELECT 649
#define IDD_ENT_NO_SELECT_HELP 650
#define IDC_ENT_NO_SELECT_PROMPT 40035
#define IDC_ENT_NO_SELECT_LIST 40065

class CEntNoSelectDlg : public CMyDialog {
public:
    CEntNoSelectDlg(UINT nTemplateId = IDD_ENT_NO_SELECT_HELP, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // The prompt above the list, formatted as printf does.
    void SetPromptF(LPCTSTR pszFormat, ...);

    // Given before DoModal: the index listed, the record first selected, the records
    // that may not be chosen, the prompt (empty: the template's) and the caption (empty:
    // "Select Record").
    CRegIndex* m_pIndex;
    DWORD m_nInitialRecord;
    std::vector<DWORD> m_excluded;
    CString m_strPrompt;
    CString m_strTitle;
    // After IDOK: the chosen record.
    DWORD m_nSelectedRecord;

    CRegIndexListWnd m_list;

protected:
    void OnOK() override;
    afx_msg void OnListActivate(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
