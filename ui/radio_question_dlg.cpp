/*
 * Prepares a dialog whose radio buttons are the possible answers. Before the base class
 * initialises, disabled answers are greyed, arguments are filled into the texts and the proposed
 * answer is settled in m_nAnswer, which the data exchange then carries to the buttons and back.
 * The public members must therefore be set before the dialog starts.
 */
#include "ui/radio_question_dlg.h"

CString FillAnswerText(const CString& text, const CString& first, const CString& second)
{
    CString out;
    int used = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (c == '%' && i + 1 < text.GetLength()) {
            char next = text[i + 1];
            // Only the template text is scanned, so a "%s" inside an argument is not expanded; a
            // third "%s" is copied as written.
            if (next == 's' && used < 2) {
                out += used == 0 ? first : second;
                ++used;
                ++i;
                continue;
            }
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

CRadioQuestionDlg::CRadioQuestionDlg(UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_nAnswer(0), m_dwDisabled(0)
{}

BOOL CRadioQuestionDlg::OnInitDialog()
{
    ModifyStyle(0, DS_NOIDLEMSG);
    CWnd* first = GetDlgItem(IDC_RADIOQ_FIRST);
    int proposed = m_nAnswer;
    int firstEnabled = -1;
    int count = 0;
    // The answers and the windows after them, at most one per position.
    for (CWnd* w = first; w != nullptr && count < RADIOQ_MAX_POSITIONS; w = w->GetNextWindow(GW_HWNDNEXT), ++count) {
        int j = count;
        if (m_dwDisabled & (1u << j)) {
            w->EnableWindow(FALSE);
            // The proposal slides to the next position, which the loop then tests in turn: with
            // answer 1 proposed and bits 1 and 2 set, it ends at 3.
            if (j == proposed)
                proposed = j + 1;
        } else if (firstEnabled < 0) {
            firstEnabled = j;
        }
        CString text;
        w->GetWindowText(text);
        CString filled = FillAnswerText(text, m_aFirstArgs[j], m_aSecondArgs[j]);
        if (filled != text)
            w->SetWindowText(filled);
    }
    // A proposal that slid past the last window falls back to the first enabled one, or to -1 when
    // none is enabled.
    m_nAnswer = proposed == count ? firstEnabled : proposed;

    CMyDialog::OnInitDialog();

    if (!m_strQuestion.IsEmpty())
        SetDlgItemText(IDC_RADIOQ_QUESTION, m_strQuestion);
    CWnd* w = first;
    for (int j = 0; w != nullptr && j < m_nAnswer; ++j)
        w = w->GetNextWindow(GW_HWNDNEXT);
    if (w != nullptr && m_nAnswer >= 0)
        w->SetFocus();
    return FALSE;
}

void CRadioQuestionDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_RADIOQ_FIRST, m_nAnswer);
}
