// The simple search's two dialogs: "Search" (CRegSimpleSearchDlg), where the user types
// the words to look for, with a note on the fields searched, and "Configure Search
// Fields" (CRegSimpleSearchFieldPairsDlg), where the user chooses those fields: a field
// of the register, or a field of the record a link field points to.
#pragma once

#include "ui/my_dialog.h"

class CReg;

#define IDD_REG_SIMPLE_SEARCH 631
#define IDD_REG_SIMPLE_SEARCH_FIELD_PAIRS 632
#define IDC_SIMPLE_SEARCH_QUERY 40603
#define IDC_SIMPLE_SEARCH_NOTE 40604
#define IDC_SIMPLE_SEARCH_CONFIGURE 40605
#define IDC_SEARCH_PAIRS_INTRO 40606
#define IDC_SEARCH_PAIRS_AVAILABLE 39817
#define IDC_SEARCH_PAIRS_ADD 39820
#define IDC_SEARCH_PAIRS_DOWN 39825
#define IDC_SEARCH_PAIRS_CHOSEN 39826
#define IDC_SEARCH_PAIRS_REMOVE 39827
#define IDC_SEARCH_PAIRS_UP 39828
#define IDC_SEARCH_PAIRS_COMMON_ONLY 40529

// The note under the query: which fields are searched and how to write a query.
CString BuildSimpleSearchNote(const CReg* pReg, const CDWordArray& pairs);

class CRegSimpleSearchDlg : public CMyDialog {
public:
    CRegSimpleSearchDlg(CReg* pReg, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CReg* m_pReg;
    // The query: the register's last one before, the trimmed text typed after OK.
    CString m_strQuery;
    // The pairs searched (the register's effective pairs).
    CDWordArray m_pairs;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnConfigure();
    void ShowNote();
    DECLARE_MESSAGE_MAP()
};

class CRegSimpleSearchFieldPairsDlg : public CMyDialog {
public:
    CRegSimpleSearchFieldPairsDlg(CReg* pReg, const CDWordArray& pairs, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // Opens the dialog on the register's configured pairs and stores the chosen ones;
    // TRUE after OK.
    static BOOL Configure(CReg* pReg, CWnd* pParent);

    // Every pair the register offers, in the order the available list shows them.
    static void GetOfferedPairs(const CReg* pReg, CDWordArray& pairs);
    // Whether a pair is offered while "Show common fields only" is checked.
    static BOOL IsCommonPair(const CReg* pReg, DWORD nPair);

    CReg* m_pReg;
    // The pairs chosen: the given ones cleaned (or the defaults) before, the list in
    // order after OK.
    CDWordArray m_pairs;
    BOOL m_bCommonOnly;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnCommonOnly();
    afx_msg void OnSelectionChanged();
    void FillAvailable();
    void FillChosen(int nSelect);
    void UpdateButtons();
    DECLARE_MESSAGE_MAP()
};
