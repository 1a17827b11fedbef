// CPrintJobStatusDialog: the modeless "Printing" window shown while a print
// job runs: the document, the printer, a status line, the pages (and
// labels) output so far, an optional progress bar and Cancel. Cancel only
// sets the cancelled flag; the job sees it between pages and items.
#pragma once

#include "platform/gui/common_controls.h"
#include "ui/my_dialog.h"

#define IDD_PRINT_JOB_STATUS 623
#define IDD_PRINT_JOB_STATUS_PROGRESS 624
#define IDC_PRINT_JOB_DOCUMENT 40010
#define IDC_PRINT_JOB_PAGES 40011
#define IDC_PRINT_JOB_PRINTER 40012
#define IDC_PRINT_JOB_STATUS 40013
#define IDC_PRINT_JOB_PROGRESS 40014

class CPrintJobStatusDialog : public CMyDialog {
public:
    // Creates the window (template 624 with the progress bar, else 623) and
    // becomes the current status window.
    CPrintJobStatusDialog(CWnd* owner, BOOL withProgress);
    ~CPrintJobStatusDialog() override;

    // The status window of the job that runs, or null.
    static CPrintJobStatusDialog* GetCurrent();

    void SetDocumentText(const char* text);
    void SetPrinterText(const char* text);
    void SetStatusText(const char* text);
    // "3 page(s), 12 label(s) output"; labels only when they are counted.
    void ShowCounts(int pages, int labels);
    BOOL HasProgress() const { return m_bProgress; }
    CProgressCtrl& GetProgress() { return m_progress; }

    BOOL m_bCountLabels = FALSE;

protected:
    BOOL OnInitDialog() override;

private:
    BOOL m_bProgress;
    CProgressCtrl m_progress;
};
