#include "ui/message_box_manager_dlg.h"

#include "foundation/term_expansion.h"
#include "ui/message_box.h"
#include "ui/settings.h"

BEGIN_MESSAGE_MAP(CMyMessageBoxManagerDlg, CMyDialog)
    ON_LBN_SELCHANGE(IDC_PROMPT_MESSAGES, &CMyMessageBoxManagerDlg::OnSelectMessage)
    ON_BN_CLICKED(IDC_PROMPT_SHOW, &CMyMessageBoxManagerDlg::OnRadioChange)
    ON_BN_CLICKED(IDC_PROMPT_HIDE, &CMyMessageBoxManagerDlg::OnRadioChange)
    ON_LBN_SELCHANGE(IDC_PROMPT_ANSWERS, &CMyMessageBoxManagerDlg::OnSelectAnswer)
    ON_BN_CLICKED(IDC_PROMPT_RESTORE, &CMyMessageBoxManagerDlg::OnRestoreDefaults)
END_MESSAGE_MAP()

CMyMessageBoxManagerDlg::CMyMessageBoxManagerDlg(CWnd* parent)
    : CMyDialog(IDD_MESSAGEBOX_MANAGER, parent), m_pCurrent(nullptr), m_nRememberedPos(-1)
{}

INT_PTR CMyMessageBoxManagerDlg::DoModal()
{
    m_states = GetMessageTypeStates();
    INT_PTR result = CMyDialog::DoModal();
    if (result == IDOK)
        AssignSettingIntMap(&GetMessageTypeStates(), m_states, TRUE);
    return result;
}

void CMyMessageBoxManagerDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROMPT_MESSAGES, m_messages);
    DDX_Control(pDX, IDC_PROMPT_GROUP, m_group);
    DDX_Control(pDX, IDC_PROMPT_SHOW, m_show);
    DDX_Control(pDX, IDC_PROMPT_HIDE, m_hide);
    DDX_Control(pDX, IDC_PROMPT_ANSWERS, m_answers);
    DDX_Control(pDX, IDC_PROMPT_DESCRIPTION, m_description);
}

BOOL CMyMessageBoxManagerDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    FillMessages();
    return FALSE;
}

void CMyMessageBoxManagerDlg::FillMessages()
{
    m_pCurrent = nullptr;
    LoadMessageBoxButtonNames();
    CListOrComboRef list(&m_messages);
    m_messages.ResetContent();
    const COwningObArray& registry = GetMessageTypeRegistry();
    for (INT_PTR i = 0; i < registry.GetSize(); ++i) {
        const CMyMsgType* type = static_cast<const CMyMsgType*>(registry[i]);
        list.AddItem(type->GetTitle(), -1, reinterpret_cast<DWORD_PTR>(type));
    }
    list.FitTabStops();
    m_messages.SetFocus();
    m_messages.SetCurSel(0);
    ShowSelected();
}

void CMyMessageBoxManagerDlg::ShowSelected()
{
    int selection = m_messages.GetCurSel();
    const CMyMsgType* type =
        selection >= 0 ? reinterpret_cast<const CMyMsgType*>(m_messages.GetItemData(selection)) : nullptr;
    if (type != nullptr && type == m_pCurrent)
        return;
    m_pCurrent = type;
    m_group.EnableWindow(type != nullptr);
    if (type == nullptr) {
        m_show.EnableWindow(FALSE);
        m_hide.EnableWindow(FALSE);
        EnableAnswers(FALSE);
        return;
    }
    m_show.EnableWindow(TRUE);
    m_hide.EnableWindow(TRUE);
    // Showing the message is the default choice.
    CString text;
    m_show.GetWindowText(text);
    if (text.Right(1) != "*")
        m_show.SetWindowText(text + "*");
    m_hide.GetWindowText(text);
    if (text.Right(1) == "*")
        m_hide.SetWindowText(text.Left(text.GetLength() - 1));

    m_answers.ResetContent();
    CListOrComboRef answers(&m_answers);
    const int* list = GetMessageBoxAnswers(type->m_nType, type->m_nExtCode);
    int buttons[8] = {};
    int count = 0;
    while (count < 8 && list[1 + count] != 0) {
        buttons[count] = list[1 + count];
        ++count;
    }
    UINT defaultAnswer = GetMessageBoxDefaultAnswer(type->m_nType, type->m_nExtCode);
    for (int i = 0; i < count; ++i) {
        CString caption = GetMessageBoxButtonName(static_cast<UINT>(buttons[i]));
        caption.Remove('&');
        if (static_cast<UINT>(buttons[i]) == defaultAnswer)
            caption += "*";
        answers.AddItem(caption, -1, static_cast<DWORD_PTR>(buttons[i]));
    }
    BOOL shown = TRUE;
    UINT answer = 0;
    GetMessageTypeAnswer(m_states, *type, &shown, &answer);
    m_nRememberedPos = 0;
    for (int i = 0; i < count; ++i) {
        if (static_cast<UINT>(buttons[i]) == answer)
            m_nRememberedPos = i;
    }
    if (shown) {
        EnableAnswers(FALSE);
        m_show.SetCheck(BST_CHECKED);
    } else {
        m_show.SetCheck(BST_UNCHECKED);
        EnableAnswers(TRUE);
    }
    m_answers.SetCurSel(m_nRememberedPos);
    m_hide.SetCheck(shown ? BST_UNCHECKED : BST_CHECKED);
    m_description.SetWindowText(ExpandTermsText(type->GetSentence()));
}

void CMyMessageBoxManagerDlg::OnSelectMessage() { ShowSelected(); }

void CMyMessageBoxManagerDlg::OnRadioChange()
{
    BOOL hidden = m_hide.GetCheck() == BST_CHECKED;
    EnableAnswers(hidden);
    if (hidden)
        m_answers.SetCurSel(m_nRememberedPos);
    ApplyChoice();
}

void CMyMessageBoxManagerDlg::OnSelectAnswer() { ApplyChoice(); }

void CMyMessageBoxManagerDlg::EnableAnswers(BOOL bEnable)
{
    m_answers.EnableWindow(bEnable);
    if (CWnd* pLabel = GetDlgItem(IDC_PROMPT_ANSWERS_LABEL))
        pLabel->EnableWindow(bEnable);
}

void CMyMessageBoxManagerDlg::ApplyChoice()
{
    if (m_pCurrent == nullptr)
        return;
    BOOL shown = m_show.GetCheck() == BST_CHECKED;
    int position = shown ? m_nRememberedPos : m_answers.GetCurSel();
    if (position < 0)
        position = 0;
    m_nRememberedPos = position;
    UINT answer = static_cast<UINT>(m_answers.GetItemData(position));
    SetMessageTypeState(m_states, *m_pCurrent, shown, answer);
}

void CMyMessageBoxManagerDlg::OnRestoreDefaults()
{
    m_states.RemoveAll();
    FillMessages();
}

INT_PTR ShowMessageBoxManager(CWnd* parent)
{
    if (GetMessageTypeRegistry().GetSize() == 0)
        return IDCANCEL;
    CMyMessageBoxManagerDlg dlg(parent);
    return dlg.DoModal();
}
