// CImportClashDlg: "Importing Clash", asked when an import record matches an existing
// record: merge with priority to the imported or the existing data, ignore the import
// data, overwrite, or examine the record first (the choices 2 to 6 of EImportResolve),
// and whether to do the same for the rest of the pass.
#pragma once

#include "ui/my_dialog.h"

class CImportClashDlg : public CMyDialog {
public:
    explicit CImportClashDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CString m_strPrompt;
    int m_nChoice;
    BOOL m_bSameForAll;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // "Same for all" means nothing while the choice is to examine the record.
    void EnableSameForAll();
    afx_msg void OnChoiceClicked(UINT nId);
    afx_msg void OnChoiceDoubleClicked(UINT nId);
    DECLARE_MESSAGE_MAP()
};
