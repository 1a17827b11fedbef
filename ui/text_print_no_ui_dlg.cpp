#include "ui/text_print_no_ui_dlg.h"

#include "foundation/string_lists.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gui.h"
#include "ui/toolkit_command_ids.h"
#include "ui/toolkit_layers.h"


BEGIN_MESSAGE_MAP(CTextPrintNoUIDlg, CMyDialog)
    ON_CMD(ID_TEXT_PRINT_NO_UI_PRINT, CTextPrintNoUIDlgPrintCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

BOOL PrintPlainTextOnDefaultPrinter(CDocument*, const char* title, const char* text)
{
    char printer[256] = {};
    DWORD size = sizeof(printer);
    if (!GetDefaultPrinter(printer, &size))
        return FALSE;
    CDC dc;
    if (!dc.CreateDC(nullptr, printer, nullptr, nullptr))
        return FALSE;
    // The "PDF file" printer's file is chosen before the document starts.
    DOCINFO info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = title != nullptr ? title : "";
    CString output;
    if (AfxIsPdfFilePrinter(printer)) {
        output = AfxAskPdfOutputPath(info.lpszDocName);
        if (output.IsEmpty())
            return FALSE;
        info.lpszOutput = output;
    }
    if (dc.StartDoc(&info) <= 0)
        return FALSE;
    CStringArray lines;
    CString plain;
    NormaliseLineEnds(plain, text);
    SplitAtCRLFPairs(plain, lines);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    int pageHeight = dc.GetDeviceCaps(VERTRES);
    int margin = dc.GetDeviceCaps(LOGPIXELSY) / 2;
    int y = margin;
    dc.StartPage();
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (y + lineHeight > pageHeight - margin && y > margin) {
            dc.EndPage();
            dc.StartPage();
            y = margin;
        }
        dc.TextOut(margin, y, lines[i]);
        y += lineHeight > 0 ? lineHeight : 1;
    }
    dc.EndPage();
    return dc.EndDoc() > 0;
}

CDocument* GetActiveDocumentOfMainFrame()
{
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    return frame != nullptr ? frame->GetActiveDocument() : nullptr;
}

CTextPrintNoUIDlg::CTextPrintNoUIDlg(CDocument* document, CWnd* parent)
    : CMyDialog(IDD_TEXT_PRINT_NO_UI, parent), m_pDocument(document), m_bExplicitTitle(FALSE)
{}

const CString& CTextPrintNoUIDlg::SetText(const char* text)
{
    m_strText = text != nullptr ? text : "";
    return m_strText;
}

CString CTextPrintNoUIDlg::GetJobTitle()
{
    if (m_bExplicitTitle)
        return m_strTitle;
    CString caption;
    if (GetSafeHwnd() != nullptr)
        GetWindowText(caption);
    return caption;
}

BOOL CTextPrintNoUIDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    PostMessage(WM_COMMAND, ID_TEXT_PRINT_NO_UI_PRINT, 0);
    return TRUE;
}

void CTextPrintNoUIDlg::PrintAndClose()
{
    GetToolkitOutputLayer().PrintPlainText(m_pDocument, GetJobTitle(), GetJobText());
    EndDialog(IDOK);
}
