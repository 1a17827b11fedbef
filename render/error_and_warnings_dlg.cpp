/*
 * Shows a list of errors and warnings in a dialog, either for information or as a yes-or-no
 * question, and offers the list for copying and printing. ShowErrorsAndWarnings counts the coded
 * entries, rewrites them as a kind, a tab and a description, picks the template and runs the
 * dialog. The template then decides how the dialog behaves, because IsQuestion looks at nothing
 * else. Copied and printed text both come from ErrorsAndWarningsText, which replaces the tabs by
 * spaces.
 */
#include "render/error_and_warnings_dlg.h"

#include "document/reg_doc.h"
#include "foundation/number_text.h"
#include "platform/gui/paint_dc.h"
#include "ui/clipboard_text.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_data_exchange.h"
#include "ui/widen_within_work_area.h"

namespace {

// The column where the description starts in copied and printed text.
constexpr int kDescriptionColumn = 11;

} // namespace

BEGIN_MESSAGE_MAP(CErrorAndWarningsDlg, CTextPrintJobBaseDlg)
    ON_BN_CLICKED(IDC_ERRORS_YES, &CErrorAndWarningsDlg::OnYes)
    ON_BN_CLICKED(IDC_ERRORS_NO, &CErrorAndWarningsDlg::OnNo)
    ON_BN_CLICKED(IDC_ERRORS_PRINT, &CErrorAndWarningsDlg::OnPrint)
    ON_BN_CLICKED(IDC_ERRORS_COPY, &CErrorAndWarningsDlg::OnCopy)
END_MESSAGE_MAP()

CErrorAndWarningsDlg::CErrorAndWarningsDlg(UINT nTemplateId, CRegDoc* pDoc, int nErrors, int nWarnings,
                                           const CStringArray& lines, int nFlags, const char* pszMessage, CWnd* pParent)
    : CTextPrintJobBaseDlg(nTemplateId, pDoc, pParent), m_strMessage(pszMessage != nullptr ? pszMessage : ""),
      m_lines(lines), m_nErrors(nErrors), m_nWarnings(nWarnings), m_nFlags(nFlags), m_nTemplateId(nTemplateId)
{
    m_nPrintButtonId = IDC_ERRORS_PRINT;
    // Only a default: ShowErrorsAndWarnings overwrites it before the dialog runs when it was given
    // a help id.
    m_nHelpId = IsQuestion() ? IDD_ERRORS_AND_WARNINGS_QUESTION : IDD_ERRORS_AND_WARNINGS;
}

BOOL CErrorAndWarningsDlg::IsQuestion() const
{
    return m_nTemplateId == IDD_ERRORS_AND_WARNINGS_QUESTION || m_nTemplateId == IDD_ERRORS_AND_WARNINGS_QUESTION_TALL;
}

void CErrorAndWarningsDlg::DoDataExchange(CDataExchange* pDX)
{
    CTextPrintJobBaseDlg::DoDataExchange(pDX);
    // OnPrint runs the exchange again, so the list is attached only the first time.
    if (m_list.GetSafeHwnd() == nullptr)
        DDX_MyListBox(pDX, IDC_ERRORS_LIST, m_list);
}

// A kind with a count of zero is left out, and a comma appears only when both kinds are present.
// The message follows after a blank line.
CString CErrorAndWarningsDlg::MakeCountText() const
{
    CString strText;
    if (m_nErrors > 0)
        strText = FormatCountWithNoun(0, "error", "errors", m_nErrors);
    if (m_nWarnings > 0) {
        if (!strText.IsEmpty())
            strText += ", ";
        strText += FormatCountWithNoun(0, "warning", "warnings", m_nWarnings);
    }
    if (!strText.IsEmpty())
        strText += ".";
    if (!m_strMessage.IsEmpty())
        strText += "\r\n\r\n" + m_strMessage;
    return strText;
}

BOOL CErrorAndWarningsDlg::OnInitDialog()
{
    CTextPrintJobBaseDlg::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    if (m_list.GetSafeHwnd() != nullptr) {
        for (INT_PTR i = 0; i < m_lines.GetSize(); ++i)
            m_list.AddString(m_lines[i]);
        CListOrComboRef(&m_list).FitTabStops();
        // Must come after the lines are added, because it works from the list's horizontal extent.
        WidenForLongestLine();
    }
    SetDlgItemText(IDC_ERRORS_COUNT, MakeCountText());
    if (IsQuestion()) {
        const int nDefault = (m_nFlags & ERRORS_YES_DEFAULT) != 0 ? IDC_ERRORS_YES : IDC_ERRORS_NO;
        SetDefID(nDefault);
        if (CWnd* pButton = GetDlgItem(nDefault)) {
            GotoDlgCtrl(pButton);
            // FALSE tells the dialog manager that the focus is already set; TRUE would move it to
            // the first control in the tab order.
            return FALSE;
        }
    }
    return TRUE;
}

void CErrorAndWarningsDlg::WidenForLongestLine()
{
    CRect rcList;
    m_list.GetClientRect(&rcList);
    // A row's text starts a little way in from the list's edge, and its letters are laid out
    // in fractions of a pixel that the measured extent rounds away: a character more shows
    // the last one whole.
    int nInset = 0;
    {
        CClientDC dc(&m_list);
        // A new device context has the system font selected, so the list's own font is needed for
        // a true character width. The old font goes back before the context is released.
        CFont* pOld = dc.SelectObject(m_list.GetFont());
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        nInset = static_cast<int>(metrics.tmAveCharWidth);
        dc.SelectObject(pOld);
    }
    const int nExtent = m_list.GetHorizontalExtent() + nInset;
    // The difference is zero or negative when the longest line already fits.
    const int nGrown = WidenDialogWithinWorkArea(this, nExtent - rcList.Width(), &m_list);
    if (nGrown <= 0)
        return;
    // Lines that now show whole need no scroll bar under them.
    m_list.GetClientRect(&rcList);
    // Measured again because the dialog may have grown by less than was asked; the scroll range is
    // then still needed.
    if (nExtent <= rcList.Width())
        m_list.SetHorizontalExtent(0);
    // The count below the list widens with it; the buttons keep their places along the
    // bottom: the answers in the middle, Help at the right.
    const auto move = [this](int nId, int nRight, int nWider) {
        CWnd* pControl = GetDlgItem(nId);
        // The templates differ in their buttons, so a control that is not there is passed over.
        if (pControl == nullptr)
            return;
        CRect rect;
        pControl->GetWindowRect(&rect);
        // MoveWindow expects a child's position in the dialog's client coordinates, not the
        // screen's.
        ScreenToClient(&rect);
        rect.OffsetRect(nRight, 0);
        rect.right += nWider;
        pControl->MoveWindow(&rect);
    };
    move(IDC_ERRORS_COUNT, 0, nGrown);
    // If the dialog grew by 100, the answers move by 50 and stay centred, while Help moves by the
    // full 100.
    for (const int nId : {int(IDOK), int(IDC_ERRORS_YES), int(IDC_ERRORS_NO)})
        move(nId, nGrown / 2, 0);
    move(ID_HELP, nGrown, 0);
}

// In a question the flags decide what OK means. With ERRORS_YES_DEFAULT alone, a list of warnings
// gives yes, but a single error turns it into no; ERRORS_OK_IS_YES gives yes in either case.
void CErrorAndWarningsDlg::OnOK()
{
    if (!IsQuestion()) {
        EndDialog(IDNO);
        return;
    }
    const BOOL bYes = (m_nFlags & ERRORS_OK_IS_YES) != 0 || (m_nErrors == 0 && (m_nFlags & ERRORS_YES_DEFAULT) != 0);
    EndDialog(bYes ? IDYES : IDNO);
}

void CErrorAndWarningsDlg::OnCancel() { EndDialog(IDNO); }

void CErrorAndWarningsDlg::OnYes() { EndDialog(IDYES); }

void CErrorAndWarningsDlg::OnNo() { EndDialog(IDNO); }

void CErrorAndWarningsDlg::OnPrint()
{
    if (UpdateData(TRUE))
        Print();
}

void CErrorAndWarningsDlg::OnCopy() { CopyTextToClipboard(this, GetPrintText()); }

CString CErrorAndWarningsDlg::GetPrintTitle()
{
    CString strCaption;
    // Read from the window because the template's own caption stands when m_strCaption is empty;
    // without a window the title is empty.
    if (GetSafeHwnd() != nullptr)
        GetWindowText(strCaption);
    return strCaption;
}

CString CErrorAndWarningsDlg::GetPrintText() { return ErrorsAndWarningsText(m_lines); }

CString ErrorsAndWarningsText(const CStringArray& lines)
{
    CString strText;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString strLine = lines[i];
        const int nTab = strLine.Find('\t');
        // "Error:" has its tab at 6 and gets 5 spaces, "Warning:" has it at 8 and gets 3, so both
        // descriptions start at column 11. Only the first tab is replaced, and one at column 11 or
        // later is kept.
        if (nTab >= 0 && nTab < kDescriptionColumn)
            strLine = strLine.Left(nTab) + CString(' ', kDescriptionColumn - nTab) + strLine.Mid(nTab + 1);
        if (i > 0)
            strText += "\r\n";
        strText += strLine;
    }
    return strText;
}

// The first character of an entry is its kind and the rest its description; empty entries are
// skipped. TRUE only when the dialog ends with yes, so FALSE can also mean that nothing was shown.
BOOL ShowErrorsAndWarnings(CRegDoc* pDoc, const char* pszCaption, UINT nHelpId, const CStringArray& entries, int nFlags,
                           const char* pszMessage, CWnd* pParent)
{
    CStringArray lines;
    int nErrors = 0;
    int nWarnings = 0;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const CString& strEntry = entries[i];
        if (strEntry.IsEmpty())
            continue;
        const CString strDescription = strEntry.Mid(1);
        if (strEntry[0] == 'E') {
            ++nErrors;
            lines.Add("Error:\t" + strDescription);
        } else if (strEntry[0] == 'W') {
            ++nWarnings;
            lines.Add("Warning:\t" + strDescription);
        } else {
            // Other kinds are listed under their own letter but not counted.
            lines.Add(strEntry.Left(1) + "\t" + strDescription);
        }
    }
    // Entries of other kinds alone do not open the dialog.
    if (nErrors == 0 && nWarnings == 0)
        return FALSE;
    const BOOL bTall = (nFlags & ERRORS_TALL) != 0;
    BOOL bQuestion = FALSE;
    // ERRORS_OK_ONLY outweighs the other flag. Otherwise warnings alone lead to a question, and
    // errors do so only with ERRORS_ASK_WITH_ERRORS.
    if ((nFlags & ERRORS_OK_ONLY) == 0)
        bQuestion = (nFlags & ERRORS_ASK_WITH_ERRORS) != 0 || nErrors == 0;
    const UINT nTemplate = bQuestion
                               ? (bTall ? IDD_ERRORS_AND_WARNINGS_QUESTION_TALL : IDD_ERRORS_AND_WARNINGS_QUESTION)
                               : (bTall ? IDD_ERRORS_AND_WARNINGS_TALL : IDD_ERRORS_AND_WARNINGS);
    CErrorAndWarningsDlg dialog(nTemplate, pDoc, nErrors, nWarnings, lines, nFlags, pszMessage, pParent);
    if (pszCaption != nullptr)
        dialog.m_strCaption = pszCaption;
    if (nHelpId != 0)
        dialog.m_nHelpId = nHelpId;
    else
        dialog.m_bNoHelp = TRUE;
    // A dialog that could not be created also counts as no, since DoModal then returns something
    // other than IDYES.
    return dialog.DoModal() == IDYES;
}

// The answer is dropped: with ERRORS_OK_ONLY the template is never a question, so OK ends the
// dialog with IDNO.
void ShowDocumentErrorsAndWarnings(CRegDoc* pDoc, LPCTSTR pszTitle, UINT nHelpId, const CStringArray& entries)
{
    ShowErrorsAndWarnings(pDoc, pszTitle, nHelpId, entries, ERRORS_OK_ONLY | ERRORS_TALL, nullptr, nullptr);
}
