// CTermsDlg: the user changes the words ~Term~ tokens stand for, term by
// term, with each term's default and help shown, and resets one or all of
// them. The caller copies the term definitions in and takes them back on OK.
#pragma once

#include "foundation/named_string_map.h"
#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

#define IDD_TERMS 656
#define IDC_TERM_COMMENTS 40103
#define IDC_TERM_DEFAULT 40104
#define IDC_TERM_LIST 40105
#define IDC_TERM_NAME 40106
#define IDC_TERM_RESET 40107
#define IDC_TERM_RESET_ALL 40108
#define IDC_TERM_SAVE_WITH_DATABASE 40109
#define IDC_TERM_VALUE 40110

class CTermsDlg : public CMyDialog {
public:
    explicit CTermsDlg(UINT templateId = IDD_TERMS, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // A term's built-in value; the token itself when it has none.
    CString GetDefault(int term) const;

    CStringArray m_aTokens;
    CStringArray m_aDescriptions;
    CStringArray m_aHelpTexts;
    CStringArray m_aValues;
    CUIntArray m_aTitleCase;
    CNamedStringMap m_defaults;
    BOOL m_bSaveWithDatabase;
    CMyListBox m_list;
    int m_nUpdating;

protected:
    void FillList(int selection);
    void ShowDetails();
    // The term the selected line shows; -1 with no selection.
    int SelectedTerm() const;
    void SetValue(const CString& value, BOOL updateEdit);

    afx_msg void OnSelChange();
    afx_msg void OnValueChange();
    afx_msg void OnResetTerm();
    afx_msg void OnResetAllTerms();
    DECLARE_MESSAGE_MAP()
};

// Configure > Advanced > Terminology for a database: the dialog over the
// program's term definitions; on OK the new values are kept for the program
// (and, when asked, with the database) and take full effect after a restart.
class CKnDoc;
void EditTerminology(CKnDoc* database, CWnd* parent);
