#include "render/text_print_dlg.h"

#include "document/reg_doc.h"
#include "ui/clipboard_text.h"
#include "ui/text_print_no_ui_dlg.h"

#include "platform/gui/paint_dc.h"
#include "platform/gui/work_area.h"

#include <algorithm>
#include <cstring>

BEGIN_MESSAGE_MAP(CTextPrintDlg, CTextPrintJobBaseDlg)
    ON_CMD(IDC_TEXT_PRINT_PRINT, CTextPrintDlgPrintCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_TEXT_PRINT_COPY, CTextPrintDlgCopyCmd, CMDKIND_PLAIN)
    ON_BN_CLICKED(IDC_TEXT_PRINT_YES, &CTextPrintDlg::OnYes)
    ON_BN_CLICKED(IDC_TEXT_PRINT_NO, &CTextPrintDlg::OnNo)
END_MESSAGE_MAP()

UINT SelectTextPrintDlgTemplate(UINT flags)
{
    const bool information = (flags & (TEXT_PRINT_INFORMATION | TEXT_PRINT_CLOSE)) != 0;
    const bool wide = (flags & TEXT_PRINT_WIDE) != 0;
    if ((flags & TEXT_PRINT_HELP) != 0) {
        if (information)
            return wide ? IDD_TEXT_PRINT_INFO_WIDE_HELP : IDD_TEXT_PRINT_INFO_HELP;
        return wide ? IDD_TEXT_PRINT_QUESTION_WIDE_HELP : IDD_TEXT_PRINT_QUESTION_HELP;
    }
    if (information)
        return wide ? IDD_TEXT_PRINT_INFO_WIDE : IDD_TEXT_PRINT_INFO;
    return wide ? IDD_TEXT_PRINT_QUESTION_WIDE : IDD_TEXT_PRINT_QUESTION;
}

CTextPrintDlg::CTextPrintDlg(CRegDoc* doc, UINT flags, CWnd* parent, UINT templateId)
    : CTextPrintJobBaseDlg(templateId != 0 ? templateId : SelectTextPrintDlgTemplate(flags), doc, parent),
      m_nOptions(flags), m_nTemplateId(templateId != 0 ? templateId : SelectTextPrintDlgTemplate(flags))
{
    m_nPrintButtonId = IDC_TEXT_PRINT_PRINT;
}

void CTextPrintDlg::SetText(const char* text)
{
    m_strText = text != nullptr ? text : "";
    if (GetSafeHwnd() != nullptr)
        SetDlgItemText(IDC_TEXT_PRINT_TEXT, m_strText);
}

void CTextPrintDlg::SetHeading(const char* text) { m_strHeading = text != nullptr ? text : ""; }

void CTextPrintDlg::SetTitle(const char* text)
{
    m_strTitle = text != nullptr ? text : "";
    m_bTitleSet = TRUE;
}

CString CTextPrintDlg::GetHeaderLeftText()
{
    if (m_bTitleSet)
        return m_strTitle;
    CString caption;
    if (GetSafeHwnd() != nullptr)
        GetWindowText(caption);
    return caption;
}

BOOL CTextPrintDlg::OnInitDialog()
{
    if ((m_nOptions & TEXT_PRINT_NO_COPY) != 0)
        if (CWnd* copy = GetDlgItem(IDC_TEXT_PRINT_COPY)) {
            copy->EnableWindow(FALSE);
            copy->ShowWindow(SW_HIDE);
        }
    CTextPrintJobBaseDlg::OnInitDialog();
    CWnd* heading = GetDlgItem(IDC_TEXT_PRINT_HEADING);
    CWnd* text = GetDlgItem(IDC_TEXT_PRINT_TEXT);
    if (m_strHeading.IsEmpty() && heading != nullptr && text != nullptr) {
        // the text takes the heading's place
        CRect headingRect, textRect;
        heading->GetWindowRect(&headingRect);
        text->GetWindowRect(&textRect);
        ScreenToClient(&headingRect);
        ScreenToClient(&textRect);
        textRect.top = headingRect.top;
        text->MoveWindow(&textRect);
        heading->ShowWindow(SW_HIDE);
    }
    CWnd* focus = nullptr;
    if (m_nTemplateId == IDD_TEXT_PRINT_QUESTION) {
        const int defaultId = (m_nOptions & TEXT_PRINT_OK_IS_YES) != 0 ? IDC_TEXT_PRINT_YES : IDC_TEXT_PRINT_NO;
        SetDefID(defaultId);
        focus = GetDlgItem(defaultId);
    }
    if ((m_nOptions & TEXT_PRINT_FIXED_WIDTH) != 0 && text != nullptr) {
        LOGFONT logFont{};
        if (CFont* current = text->GetFont())
            current->GetLogFont(&logFont);
        std::strcpy(logFont.lfFaceName, "Courier New");
        logFont.lfWeight = FW_NORMAL;
        logFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        m_fixedFont.DeleteObject();
        if (m_fixedFont.CreateFontIndirect(&logFont))
            text->SetFont(&m_fixedFont);
        // Reports in columns are read across: their lines are not cut at the box's edge.
        WidenForLongestLine(text);
    }
    if ((m_nOptions & TEXT_PRINT_CLOSE) != 0)
        SetDlgItemText(IDOK, "&Close");
    if (focus != nullptr) {
        GotoDlgCtrl(focus);
        return FALSE;
    }
    return TRUE;
}

void CTextPrintDlg::WidenForLongestLine(CWnd* text)
{
    int widest = 0;
    {
        CClientDC dc(text);
        CFont* old = dc.SelectObject(text->GetFont());
        int start = 0;
        while (start <= m_strText.GetLength()) {
            int end = m_strText.Find('\n', start);
            if (end < 0)
                end = m_strText.GetLength();
            CString line = m_strText.Mid(start, end - start);
            line.TrimRight("\r");
            widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line).cx));
            start = end + 1;
        }
        dc.SelectObject(old);
    }
    CRect box;
    text->GetClientRect(&box);
    // Room for the caret, the edit's own margins and its vertical scroll bar.
    const int needed = widest + 12 + ::GetSystemMetrics(SM_CXVSCROLL);
    CRect window;
    GetWindowRect(&window);
    RECT work = {0, 0, 1024, 768};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int grow = std::min(needed - box.Width(), static_cast<int>(work.right - work.left) - window.Width());
    if (grow <= 0)
        return;
    CRect textRect;
    text->GetWindowRect(&textRect);
    ScreenToClient(&textRect);
    const int middle = textRect.CenterPoint().x;
    // The text and its heading widen; what stands at the right-hand side moves with the edge.
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect rect;
        child->GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (child == text || child->GetDlgCtrlID() == IDC_TEXT_PRINT_HEADING)
            rect.right += grow;
        else if (rect.left > middle)
            rect.OffsetRect(grow, 0);
        else
            continue;
        child->MoveWindow(&rect);
    }
    SetWindowPos(nullptr, 0, 0, window.Width() + grow, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
}

void CTextPrintDlg::DoDataExchange(CDataExchange* pDX)
{
    CTextPrintJobBaseDlg::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_TEXT_PRINT_TEXT, m_strText);
        SetDlgItemText(IDC_TEXT_PRINT_HEADING, m_strHeading);
    }
}

void CTextPrintDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog((m_nOptions & TEXT_PRINT_OK_IS_YES) != 0 ? IDYES : IDNO);
}

void CTextPrintDlg::OnYes()
{
    if (UpdateData(TRUE))
        EndDialog(IDYES);
}

void CTextPrintDlg::OnNo()
{
    if (UpdateData(TRUE))
        EndDialog(IDNO);
}

BOOL CTextPrintDlgPrintCmd::IsEnabled()
{
    return CCmd<CTextPrintDlg>::IsEnabled() && m_pTarget->CanPrint() && !m_pTarget->m_strText.IsEmpty();
}

void CTextPrintDlgPrintCmd::Execute()
{
    if (m_pTarget->UpdateData(TRUE))
        m_pTarget->Print();
}

void CTextPrintDlgCopyCmd::Execute() { CopyTextToClipboard(m_pTarget, m_pTarget->m_strText); }

namespace {

// The text printed at once, without a dialog of its own.
class CPlainTextJob : public CTextPrintJobBaseDlg {
public:
    CPlainTextJob(CRegDoc* doc, const char* title, const char* text)
        : CTextPrintJobBaseDlg(IDD_TEXT_PRINT_INFO, doc, nullptr), m_strTitle(title), m_strText(text)
    {}
    CString GetPrintTitle() override { return m_strTitle; }
    CString GetHeaderLeftText() override { return m_strTitle; }
    CString GetPrintText() override { return m_strText; }

private:
    CString m_strTitle;
    CString m_strText;
};

} // namespace

BOOL PrintPlainText(CDocument* document, const char* title, const char* text)
{
    CPlainTextJob job(dynamic_cast<CRegDoc*>(document), title != nullptr ? title : "", text != nullptr ? text : "");
    job.LoadPrinterInfo();
    return job.Print();
}

void ShowTextReport(CWnd* parent, const char* caption, const char* title, const CString& text, UINT helpId)
{
    CRegDoc* doc = dynamic_cast<CRegDoc*>(GetActiveDocumentOfMainFrame());
    CTextPrintDlg dialog(doc, TEXT_PRINT_INFORMATION | TEXT_PRINT_FIXED_WIDTH | (helpId != 0 ? TEXT_PRINT_HELP : 0),
                         parent);
    dialog.m_strCaption = caption != nullptr ? caption : "";
    dialog.m_nHelpId = helpId;
    dialog.SetTitle(title);
    dialog.SetText(text);
    dialog.DoModal();
}
