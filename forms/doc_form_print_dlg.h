// CDocFormPrintDlg: prints a document form for the chosen records - each record on as
// many pages as the form's layout needs, on the printer and paper the form names, with
// copies and the date of printing - or, as CDocFormSaveDlg, writes those pages as
// picture files. The form text is read afresh for every record, so that one record's
// preparation never carries over to the next.
//
// A picture file that cannot be written ends the job with a warning that names the file
// and the files already written; a job is never reported as done when it was not.
#pragma once

#include "forms/doc_form.h"
#include "forms/form_print_dlg.h"

#include <vector>

class CEntScope;
class CPrinterData;

#define IDD_SAVE_FORM_AS 518
#define IDC_FORM_SAVE_BACKGROUND 39240
#define IDC_FORM_SAVE_MARGIN 39241
#define IDC_FORM_SAVE_FILE_NAME 39242
#define IDC_FORM_SAVE_SIZE 39243
#define IDC_FORM_SAVE_PAPER_EDGE 39244

// The scope mode of the form view's commands: the displayed record only.
constexpr int FORM_PRINT_DISPLAYED_RECORD = 2;

class CDocFormPrintDlg : public CFormPrintDlg {
public:
    // An empty form text is taken from the register's forms by the name, else from the
    // built-in forms.
    CDocFormPrintDlg(UINT nTemplateId, CRegDoc* pDoc, LPCTSTR pszFormName, LPCTSTR pszFormText, CRegIndex* pIndex,
                     DWORD nRecord, int nScopeMode, CWnd* pParent = nullptr);
    ~CDocFormPrintDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Reads the form and gets the printer data of its printer/paper configuration;
    // FALSE (after a warning) when the form cannot be printed.
    BOOL SetUpPrinter();
    void ShowPrinterInfo();
    // Runs the job over the chosen records; TRUE when every page was printed or saved.
    BOOL RunPrint();
    void AddToRecentForms();
    BOOL CheckFormData();
    // The document name of the job.
    CString MakeDocumentName() const;
    // The name a file of the job is offered under: the form's and the record's.
    CString MakeOutputName(CEntScope& scope) const;

    // One copy: every chosen record's pages.
    BOOL PrintCopy() override;

    CString m_strFormText;
    CDocForm m_form;
    CWnd* m_pJobParent = nullptr;
    CPrinterData* m_pFormPrinterData = nullptr;
    int m_nRecordsPrinted = 0;
    // Picture files (CDocFormSaveDlg)
    BOOL m_bSaveToFiles = FALSE;
    CString m_strOutputPath;
    int m_nSizePreset = 1;
    int m_nMargin = 4;
    BOOL m_bPaperEdge = TRUE;
    COLORREF m_crBackground = RGB(255, 255, 255);
    // The picture files the last job wrote, in order.
    std::vector<CString> m_aWrittenFiles;

private:
    // Moves the controls from the height given up by the rows' pitch, and the dialog's
    // bottom with them.
    void CloseUpRowsBelow(int nTop, int nHeight);
    BOOL PrintRecordPages(DWORD nRecord);
    void DrawWatermark(CDC* pDC);
    void ReportJobFailure(const CPrinterData& data) const;
};
