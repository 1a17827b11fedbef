// CTextPrintDlg: shows a text report (a search's results, a list of errors)
// under a caption and an optional heading, with Copy and Print, and OK or
// Yes and No. The printout's top-left header is the title, else the caption.
//
// ShowTextReport shows a text in it for the layers below that cannot see
// this dialog (the hooks InstallOutputLayer sets).
#pragma once

#include "render/text_print_job_base_dlg.h"

class CDocument;

#define IDD_TEXT_PRINT_INFO 473
#define IDD_TEXT_PRINT_INFO_WIDE 474
#define IDD_TEXT_PRINT_QUESTION 475
#define IDD_TEXT_PRINT_QUESTION_WIDE 476
#define IDD_TEXT_PRINT_INFO_HELP 706
#define IDD_TEXT_PRINT_INFO_WIDE_HELP 707
#define IDD_TEXT_PRINT_QUESTION_HELP 708
#define IDD_TEXT_PRINT_QUESTION_WIDE_HELP 709

#define IDC_TEXT_PRINT_COPY 40187
#define IDC_TEXT_PRINT_HEADING 40188
#define IDC_TEXT_PRINT_TEXT 40189
#define IDC_TEXT_PRINT_NO 40190
#define IDC_TEXT_PRINT_PRINT 40191
#define IDC_TEXT_PRINT_YES 40192

// Option flags.
constexpr UINT TEXT_PRINT_OK_IS_YES = 0x01;   // OK answers IDYES; Yes is the default of template 475
constexpr UINT TEXT_PRINT_INFORMATION = 0x02; // OK only (else Yes and No)
constexpr UINT TEXT_PRINT_CLOSE = 0x08;       // OK only, reading "&Close"
constexpr UINT TEXT_PRINT_NO_COPY = 0x10;     // no Copy button
constexpr UINT TEXT_PRINT_FIXED_WIDTH = 0x20; // the text in Courier New
constexpr UINT TEXT_PRINT_WIDE = 0x40;        // the wide template
constexpr UINT TEXT_PRINT_HELP = 0x80;        // the template with Help

// The template for the option flags.
UINT SelectTextPrintDlgTemplate(UINT flags);

class CTextPrintDlg : public CTextPrintJobBaseDlg {
public:
    // `templateId` 0: the one the flags select. Without a document the
    // dialog cannot print.
    CTextPrintDlg(CRegDoc* doc, UINT flags, CWnd* parent = nullptr, UINT templateId = 0);

    void SetText(const char* text);
    void SetHeading(const char* text);
    // The printout's top-left header; null or empty clears it.
    void SetTitle(const char* text);

    CString GetPrintText() override { return m_strText; }
    CString GetHeaderLeftText() override;
    BOOL OnInitDialog() override;

    // OK: IDYES with TEXT_PRINT_OK_IS_YES, else IDNO.
    void OnOK() override;

    CString m_strText;
    UINT m_nOptions;
    CString m_strHeading;
    CString m_strTitle;
    BOOL m_bTitleSet = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnYes();
    afx_msg void OnNo();
    DECLARE_MESSAGE_MAP()

private:
    // Widens the window, as far as the work area allows, until the text's longest line
    // shows whole.
    void WidenForLongestLine(CWnd* text);

    UINT m_nTemplateId;
    CFont m_fixedFont;
};

class CTextPrintDlgPrintCmd : public CCmd<CTextPrintDlg> {
public:
    using CCmd<CTextPrintDlg>::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

class CTextPrintDlgCopyCmd : public CCmd<CTextPrintDlg> {
public:
    using CCmd<CTextPrintDlg>::CCmd;
    void Execute() override;
};

// A text (lines ending in CRLF) in the information form of the dialog, for
// the open database's document when there is one.
// Prints a text under a title with the database's "Default-Portrait"
// configuration, page numbers and the date, without a dialog; FALSE when
// nothing was printed (no database, no printer, cancelled).
BOOL PrintPlainText(CDocument* document, const char* title, const char* text);

void ShowTextReport(CWnd* parent, const char* caption, const char* title, const CString& text, UINT helpId);
