#include "ui/multiline_text_edit_dlg.h"

#include "foundation/drawing_utils.h"
#include "foundation/string_lists.h"
#include "platform/gui/gui.h"

CMultilineTextEditDlg::CMultilineTextEditDlg(UINT templateId, CWnd* parent)
    : CMyDialog(templateId, parent), m_pFont(nullptr), m_bReadOnly(FALSE)
{}

void CMultilineTextEditDlg::SetText(const char* text)
{
    m_strText = text != nullptr ? text : "";
    NormaliseLineEnds(m_strResult, m_strText);
}

void CMultilineTextEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MULTILINE_TEXT_EDIT, m_edit);
    DDX_Text(pDX, IDC_MULTILINE_TEXT_EDIT, m_strText);
    if (pDX->m_bSaveAndValidate)
        SetText(m_strText);
}

BOOL CMultilineTextEditDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    AddControl(IDC_MULTILINE_TEXT_EDIT, RCF_STRETCH_BOTH);
    AddControl(IDOK, RCF_MOVE_BOTH);
    AddControl(IDCANCEL, RCF_MOVE_BOTH);
    AddControl(IDC_MULTILINE_TEXT_NOTE, RCF_MOVE_DOWN);
    if (m_pFont != nullptr)
        m_edit.SetFont(m_pFont);
    if (m_bReadOnly)
        m_edit.SetReadOnly(TRUE);
    m_edit.SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(GetMaxEditTextLength()), 0);
    m_edit.SetFocus();
    m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    m_edit.SendMessage(EM_SCROLLCARET, 0, 0);
    return FALSE;
}
