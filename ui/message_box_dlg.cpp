#include "ui/message_box_dlg.h"

#include "foundation/text_operations.h"
#include "platform/gui/message_text.h"
#include "ui/message_box.h"
#include "ui/text_print_no_ui_dlg.h"
#include "ui/ui_globals.h"

#include <climits>

namespace {

// The text as the box shows it: a word too long for the widest box (a long path) is
// broken over lines of its own instead of running past the edge. Printed, it stays whole.
CString ShownText(const CString& strText)
{
    constexpr int kLongestLineChars = 100;
    return BreakLongWords(strText, kLongestLineChars);
}

const UINT kAnswerIds[] = {IDCANCEL, IDOK,       IDOKTOALL, IDYES,      IDYESTOALL, IDNO,        IDNOTOALL,
                           IDRETRY,  IDRETRYALL, IDABORT,   IDABORTALL, IDIGNORE,   IDIGNOREALL, IDPRINTINFO};

bool IsAnswerId(UINT id)
{
    for (UINT answer : kAnswerIds) {
        if (answer == id)
            return true;
    }
    return false;
}

} // namespace

BEGIN_MESSAGE_MAP(CMyMessageBoxDlg, CMyDialog)
    ON_BN_CLICKED(IDPRINTINFO, &CMyMessageBoxDlg::OnPrintInfo)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CMyMessageBoxDlg::CMyMessageBoxDlg(CWnd* parent, const char* text, const char* caption, UINT type, int extCode,
                                   int showAgain)
    : CMyDialog(showAgain == 1 ? IDD_MESSAGEBOX_CHECK : IDD_MESSAGEBOX, parent), m_nShowAgain(showAgain == 1 ? 1 : -1),
      m_nDefaultAnswer(0), m_nType(type), m_nExtCode(extCode), m_nEscapeAnswer(0),
      m_strText(text != nullptr ? text : "")
{
    m_strCaption = caption != nullptr ? caption : "";
    if (m_strCaption.IsEmpty() && AfxGetApp() != nullptr)
        m_strCaption = AfxGetApp()->m_pszAppName;
    UINT icon = type & MB_ICONMASK;
    LPCTSTR iconName = icon == MB_ICONSTOP          ? IDI_HAND
                       : icon == MB_ICONQUESTION    ? IDI_QUESTION
                       : icon == MB_ICONEXCLAMATION ? IDI_EXCLAMATION
                                                    : IDI_ASTERISK;
    m_nIconControlId = IDC_MSGBOX_ICON;
    m_nIconId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(iconName));
    m_hIconModule = nullptr;
}

BOOL CMyMessageBoxDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    SetWindowText(m_strCaption);

    const int* answers = GetMessageBoxAnswers(m_nType, m_nExtCode);
    int buttons[8] = {};
    int count = 0;
    while (count < 8 && answers[1 + count] != 0) {
        buttons[count] = answers[1 + count];
        ++count;
    }
    m_nEscapeAnswer = static_cast<UINT>(answers[0]);
    m_nDefaultAnswer = GetMessageBoxDefaultAnswer(m_nType, m_nExtCode);
    LoadMessageBoxButtonNames();

    // The system icon of the box's kind (the class library's standard icons).
    CWnd* iconCtrl = GetDlgItem(IDC_MSGBOX_ICON);
    if (iconCtrl != nullptr) {
        HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(m_nIconId));
        if (icon != nullptr)
            iconCtrl->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon));
    }

    CRect left(0, 0, 75, 23), right(0, 0, 75, 23);
    CWnd* placeholderLeft = GetDlgItem(IDC_MSGBOX_PLACEHOLDER_LEFT);
    CWnd* placeholderRight = GetDlgItem(IDC_MSGBOX_PLACEHOLDER_RIGHT);
    if (placeholderLeft != nullptr) {
        placeholderLeft->GetWindowRect(&left);
        ScreenToClient(&left);
    }
    if (placeholderRight != nullptr) {
        placeholderRight->GetWindowRect(&right);
        ScreenToClient(&right);
    }
    int width = left.Width();
    int height = left.Height();
    int gap = right.right - width - left.right;
    int rowWidth = count * width + (count - 1) * gap;
    int x = right.right - rowWidth;
    if (placeholderLeft != nullptr)
        placeholderLeft->DestroyWindow();
    if (placeholderRight != nullptr)
        placeholderRight->DestroyWindow();

    CFont* font = g_pDialogFont != nullptr ? g_pDialogFont : GetFont();
    m_buttons.clear();
    CWnd* previous = GetDlgItem(IDC_MSGBOX_TEXT);
    for (int i = 0; i < count; ++i) {
        UINT id = static_cast<UINT>(buttons[i]);
        DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_CENTER | BS_VCENTER |
                      (id == m_nDefaultAnswer ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        auto button = std::make_unique<CButton>();
        CRect rect(x, left.top, x + width, left.top + height);
        if (button->Create(GetMessageBoxButtonName(id), style, rect, this, id)) {
            if (previous != nullptr)
                button->SetWindowPos(previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            button->SetFont(font);
            previous = button.get();
            m_buttons.push_back(std::move(button));
        }
        x += width + gap;
    }
    SendMessage(DM_SETDEFID, m_nDefaultAnswer);
    CWnd* defaultButton = GetDlgItem(static_cast<int>(m_nDefaultAnswer));
    if (defaultButton != nullptr)
        defaultButton->SetFocus();

    CWnd* textCtrl = GetDlgItem(IDC_MSGBOX_TEXT);
    if (textCtrl != nullptr) {
        textCtrl->SetFont(font);
        textCtrl->SetWindowText(ShownText(m_strText));
    }

    CWnd* check = GetDlgItem(IDC_MSGBOX_CHECK);
    if (check != nullptr) {
        UINT set = m_nType & MB_TYPEMASK;
        UINT icon = m_nType & MB_ICONMASK;
        UINT stringId;
        if ((set >= 1 && set <= 5) || (m_nExtCode & 0xF) != 0)
            stringId = IDS_DONT_ASK_QUESTION;
        else if (icon == MB_ICONSTOP || icon == MB_ICONEXCLAMATION)
            stringId = IDS_DONT_SHOW_WARNING;
        else
            stringId = IDS_DONT_SHOW_MESSAGE;
        CString label;
        label.LoadString(stringId);
        check->SetWindowText(label);
        check->SetFont(font);
    }

    FitText();
    CenterWindow();
    BringWindowToTop();
    // The focus is on the default button.
    return FALSE;
}

void CMyMessageBoxDlg::FitText()
{
    CWnd* textCtrl = GetDlgItem(IDC_MSGBOX_TEXT);
    if (textCtrl == nullptr)
        return;
    CRect client;
    textCtrl->GetClientRect(&client);
    int w0 = client.Width();
    int h0 = client.Height();
    int screen = GetDesktopWorkArea().Width();

    // The row of buttons decides the least width too.
    int rowWidth = 0;
    int lowest = INT_MAX, highest = INT_MIN;
    for (UINT id : kAnswerIds) {
        CWnd* button = GetDlgItem(static_cast<int>(id));
        if (button == nullptr)
            continue;
        CRect rect;
        button->GetWindowRect(&rect);
        lowest = min(lowest, static_cast<int>(rect.left));
        highest = max(highest, static_cast<int>(rect.right));
    }
    if (highest > lowest)
        rowWidth = highest - lowest;

    CDC* dc = textCtrl->GetDC();
    CFont* oldFont = dc->SelectObject(textCtrl->GetFont());
    const CString strShown = ShownText(m_strText);
    // The height of the text laid out in the width; nNeededWidth is that of its widest line,
    // wider than the width when a word does not fit.
    auto measure = [&](int width, int& nNeededWidth) {
        CRect rect(0, 0, width, 0);
        const int nHeight = dc->DrawText(strShown, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        nNeededWidth = rect.Width();
        return nHeight;
    };
    double limit = screen * 0.9;
    int w = max(w0, rowWidth);
    int nNeededWidth = 0;
    while (w < limit) {
        int height = measure(w, nNeededWidth);
        if (height == 0 || (nNeededWidth <= w && static_cast<double>(w) / height > 3.0))
            break;
        w += static_cast<int>(screen * 0.09);
    }
    w = max(min(w, static_cast<int>(limit)), w0);
    int h = measure(w, nNeededWidth);
    // The text control lays its lines out with the toolkit's own font
    // metrics, which can need a line or two more than the measure says:
    // the extra room keeps the last lines from being cut.
    if (h > h0)
        h += h / 3;
    dc->SelectObject(oldFont);
    textCtrl->ReleaseDC(dc);
    if (h <= 0 || (h <= h0 && w <= w0))
        return;
    int dx = max(0, w - w0);
    int dy = max(0, h - h0);
    auto move = [this](int id, int moveX, int moveY, int growX, int growY) {
        CWnd* control = GetDlgItem(id);
        if (control == nullptr)
            return;
        CRect rect;
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        control->MoveWindow(rect.left + moveX, rect.top + moveY, rect.Width() + growX, rect.Height() + growY, TRUE);
    };
    move(IDC_MSGBOX_TEXT, 0, 0, dx, dy);
    for (UINT id : kAnswerIds)
        move(static_cast<int>(id), dx, dy, 0, 0);
    move(IDC_MSGBOX_LINE, 0, dy, dx, 0);
    move(IDC_MSGBOX_CHECK, 0, dy, 0, 0);
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMyMessageBoxDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    if (m_textCtrl.GetSafeHwnd() == nullptr && GetDlgItem(IDC_MSGBOX_TEXT) != nullptr)
        DDX_Control(pDX, IDC_MSGBOX_TEXT, m_textCtrl);
    if (m_nShowAgain != -1 && GetDlgItem(IDC_MSGBOX_CHECK) != nullptr) {
        int ticked = m_nShowAgain ? 0 : 1;
        DDX_Check(pDX, IDC_MSGBOX_CHECK, ticked);
        if (pDX->m_bSaveAndValidate)
            m_nShowAgain = ticked ? 0 : 1;
    }
}

BOOL CMyMessageBoxDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    if ((code == BN_CLICKED || lParam == 0) && IsAnswerId(id) && id != IDOK && id != IDCANCEL && id != IDPRINTINFO) {
        if (UpdateData(TRUE))
            EndDialog(static_cast<int>(id));
        return TRUE;
    }
    return CMyDialog::OnCommand(wParam, lParam);
}

void CMyMessageBoxDlg::OnOK()
{
    // Enter with another default button answers that button.
    if (GetDlgItem(IDOK) == nullptr) {
        if (m_nDefaultAnswer != 0 && UpdateData(TRUE))
            EndDialog(static_cast<int>(m_nDefaultAnswer));
        return;
    }
    CDialog::OnOK();
}

void CMyMessageBoxDlg::OnCancel()
{
    if (m_nEscapeAnswer == 0)
        return;
    m_bCancelled = TRUE;
    EndDialog(static_cast<int>(m_nEscapeAnswer));
}

void CMyMessageBoxDlg::OnClose() { OnCancel(); }

// Prints the message through the plain-text print job without a dialog and
// keeps the box open.
void CMyMessageBoxDlg::OnPrintInfo()
{
    CTextPrintNoUIDlg printing(GetActiveDocumentOfMainFrame(), this);
    GetWindowText(printing.m_strCaption);
    CString text;
    ConvertLfToCrLf(text, m_strText);
    printing.SetText(text);
    printing.DoModal();
}

int RunMessageBoxDialog(CWnd* parent, const char* text, const char* caption, UINT type, int extCode, int* showAgain,
                        UINT* defaultAnswer)
{
    CMyMessageBoxDlg dlg(parent, text, caption, type, extCode, *showAgain);
    dlg.m_nDefaultAnswer = GetMessageBoxDefaultAnswer(type, extCode);
    int answer = static_cast<int>(dlg.DoModal());
    *showAgain = dlg.m_nShowAgain;
    *defaultAnswer = dlg.m_nDefaultAnswer;
    return answer;
}
