// CErrorAndWarningsDlg: the list of errors and warnings that a long operation found
// (a database check or repair, an import), in two columns with a one-line count and an
// optional message, printed or copied as text. The same dialog can ask a yes-or-no
// question about the findings.
//
// ShowErrorsAndWarnings takes the entries as texts whose first character marks them:
// "E" an error, "W" a warning, any other character the entry's own marker; the rest of
// the text is the description. Without an error or a warning no dialog is shown.
#pragma once

#include "render/text_print_job_base_dlg.h"
#include "ui/my_list_box.h"

#define IDD_ERRORS_AND_WARNINGS 442
#define IDD_ERRORS_AND_WARNINGS_TALL 443
#define IDD_ERRORS_AND_WARNINGS_QUESTION 444
#define IDD_ERRORS_AND_WARNINGS_QUESTION_TALL 445

#define IDC_ERRORS_COPY 39424
#define IDC_ERRORS_LIST 39425
#define IDC_ERRORS_NO 39426
#define IDC_ERRORS_PRINT 39427
#define IDC_ERRORS_COUNT 39428
#define IDC_ERRORS_YES 39429

// Flags.
constexpr int ERRORS_OK_IS_YES = 0x1;       // in the yes-or-no form, OK answers Yes
constexpr int ERRORS_YES_DEFAULT = 0x2;     // Yes is the default; OK answers Yes without errors
constexpr int ERRORS_OK_ONLY = 0x4;         // always the form with OK only
constexpr int ERRORS_ASK_WITH_ERRORS = 0x8; // the yes-or-no form even with errors
constexpr int ERRORS_TALL = 0x10;           // the taller form

class CErrorAndWarningsDlg : public CTextPrintJobBaseDlg {
public:
    CErrorAndWarningsDlg(UINT nTemplateId, CRegDoc* pDoc, int nErrors, int nWarnings, const CStringArray& lines,
                         int nFlags, const char* pszMessage, CWnd* pParent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    CString GetPrintTitle() override;
    CString GetHeaderLeftText() override { return GetPrintTitle(); }
    CString GetPrintText() override;

    // The count line with the message below it.
    CString MakeCountText() const;
    BOOL IsQuestion() const;

    CString m_strMessage;
    const CStringArray& m_lines;
    int m_nErrors;
    int m_nWarnings;
    int m_nFlags;
    CString m_strCaption;
    CMyListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnYes();
    afx_msg void OnNo();
    afx_msg void OnPrint();
    afx_msg void OnCopy();
    DECLARE_MESSAGE_MAP()

private:
    // Widens the window, within the work area, so that each line shows whole without
    // scrolling the list sideways.
    void WidenForLongestLine();

    UINT m_nTemplateId;
};

// The list's text as copied and printed: a tab within a line's first eleven characters
// is widened to the eleventh column; lines joined by CR LF.
CString ErrorsAndWarningsText(const CStringArray& lines);

// Shows the entries; TRUE when the user answered Yes.
BOOL ShowErrorsAndWarnings(CRegDoc* pDoc, const char* pszCaption, UINT nHelpId, const CStringArray& entries, int nFlags,
                           const char* pszMessage, CWnd* pParent);

// The database's own reports (a repair) in the tall list with OK only.
void ShowDocumentErrorsAndWarnings(CRegDoc* pDoc, LPCTSTR pszTitle, UINT nHelpId, const CStringArray& entries);
