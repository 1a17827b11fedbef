// CTextPrintNoUIDlg: prints a text at once through the plain-text print job,
// showing only a small "Printing..." window; the message box's Print Info
// button uses it.
#pragma once

#include "ui/cmd_base.h"
#include "ui/my_dialog.h"

class CDocument;

#define IDD_TEXT_PRINT_NO_UI 477

// The plain text printed line by line on the default printer: the print job while text
// output has not installed its own (CToolkitOutputLayer::PrintPlainText).
BOOL PrintPlainTextOnDefaultPrinter(CDocument* document, const char* title, const char* text);

// The document of the main window (the open database), or null: the one a
// print job started from a message box belongs to.
CDocument* GetActiveDocumentOfMainFrame();

class CTextPrintNoUIDlg : public CMyDialog {
public:
    CTextPrintNoUIDlg(CDocument* document, CWnd* parent);

    const CString& SetText(const char* text);
    // The job's title: the title field when it is explicit, else the caption.
    virtual CString GetJobTitle();
    virtual CString GetJobText() { return m_strText; }
    // Runs the print job, then ends the dialog with IDOK.
    void PrintAndClose();

    BOOL OnInitDialog() override;

    CDocument* m_pDocument;
    CString m_strTitle;
    BOOL m_bExplicitTitle;
    CString m_strText;

protected:
    DECLARE_MESSAGE_MAP()
};

class CTextPrintNoUIDlgPrintCmd : public CCmd<CTextPrintNoUIDlg> {
public:
    using CCmd<CTextPrintNoUIDlg>::CCmd;
    void Execute() override { m_pTarget->PrintAndClose(); }
};
