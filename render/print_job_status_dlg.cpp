/*
 * Shows a running job's state in a modeless window and publishes that window through one global
 * pointer, so that the static abort callback can find it. The constructor sets the pointer and
 * creates the window; the destructor clears the pointer and destroys the window.
 */
#include "render/print_job_status_dlg.h"

namespace {

CPrintJobStatusDialog* g_pCurrentStatus = nullptr;

} // namespace

CPrintJobStatusDialog::CPrintJobStatusDialog(CWnd* owner, BOOL withProgress) : m_bProgress(withProgress)
{
    g_pCurrentStatus = this;
    Create(withProgress ? IDD_PRINT_JOB_STATUS_PROGRESS : IDD_PRINT_JOB_STATUS, owner);
}

CPrintJobStatusDialog::~CPrintJobStatusDialog()
{
    // A window made later may have taken the pointer over, and must keep it.
    if (g_pCurrentStatus == this)
        g_pCurrentStatus = nullptr;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

CPrintJobStatusDialog* CPrintJobStatusDialog::GetCurrent() { return g_pCurrentStatus; }

BOOL CPrintJobStatusDialog::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    if (m_bProgress) {
        m_progress.SubclassDlgItem(IDC_PRINT_JOB_PROGRESS, this);
        // A provisional range; FormatCopyCaption sets the real one with the first item counted.
        m_progress.SetRange32(0, 1);
        m_progress.SetPos(0);
    }
    return TRUE;
}

void CPrintJobStatusDialog::SetDocumentText(const char* text) { SetDlgItemText(IDC_PRINT_JOB_DOCUMENT, text); }

void CPrintJobStatusDialog::SetPrinterText(const char* text) { SetDlgItemText(IDC_PRINT_JOB_PRINTER, text); }

void CPrintJobStatusDialog::SetStatusText(const char* text) { SetDlgItemText(IDC_PRINT_JOB_STATUS, text); }

void CPrintJobStatusDialog::ShowCounts(int pages, int labels)
{
    CString text;
    if (pages == 1)
        text = "1 page";
    else
        text.Format("%d page(s)", pages);
    if (m_bCountLabels) {
        CString labelText;
        if (labels == 1)
            labelText = ", 1 label";
        else
            labelText.Format(", %d label(s)", labels);
        text += labelText;
    }
    text += " output";
    SetDlgItemText(IDC_PRINT_JOB_PAGES, text);
}
