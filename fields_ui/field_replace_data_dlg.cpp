/*
 * Edits one field's replace setting: what to find, and whether to put in a new value or leave
 * none. EditFieldReplaceData makes an editor, loads the setting into it, runs the dialog around it
 * and stores the setting after OK. The dialog's two choices, m_nFindMode and m_nClear, sit in the
 * settings record, in the part that FindPart picks for the kind of replacement, except that
 * CRefFieldReplaceData holds them itself. They decide which boxes the editor enables and which it
 * is asked to take on saving.
 */
#include "fields_ui/field_replace_data_dlg.h"
#include "fields_ui/field_editor_table.h"

#include "fields/bool_field_replace_data.h"
#include "fields/currency_field_replace_data.h"
#include "fields/date_field_replace_data.h"
#include "fields/int_field_replace_data.h"
#include "fields/ref_field_replace_data.h"
#include "fields/text_field_replace_data.h"
#include "fields/time_of_day_field_replace_data.h"
#include "fields_ui/field_dialog_ids.h"
#include "fields_ui/field_editor_host.h"
#include "platform/gui/data_exchange.h"

#include <memory>

BEGIN_MESSAGE_MAP(CFieldReplaceDataDlg, CMyDialog)
    ON_BN_CLICKED(IDC_FIELD_REPLACE_MODE_VALUE, &CFieldReplaceDataDlg::OnChoiceClicked)
    ON_BN_CLICKED(IDC_FIELD_REPLACE_MODE_ANY, &CFieldReplaceDataDlg::OnChoiceClicked)
    ON_BN_CLICKED(IDC_FIELD_REPLACE_MODE_NOT_SET, &CFieldReplaceDataDlg::OnChoiceClicked)
    ON_BN_CLICKED(IDC_FIELD_REPLACE_NEW_VALUE, &CFieldReplaceDataDlg::OnChoiceClicked)
    ON_BN_CLICKED(IDC_FIELD_REPLACE_CLEAR, &CFieldReplaceDataDlg::OnChoiceClicked)
    ON_MESSAGE(WM_FIELD_REPLACE_REFRESH, &CFieldReplaceDataDlg::OnRefresh)
END_MESSAGE_MAP()

CFieldReplaceDataDlg::CFieldReplaceDataDlg(CFieldReplaceDataEditor* pEditor, CReg* pContext, CWnd* pParent)
    : CMyDialog(pEditor->GetDialogId(), pParent), m_pEditor(pEditor), m_pContext(pContext), m_nFindMode(2), m_nClear(0),
      m_bInitialised(FALSE)
{}

// The pointer goes into m_settings, so the record must be filled first. A kind that matches none
// of the tests uses the text part.
CFieldReplaceSettings::CFindPart* CFieldReplaceDataDlg::FindPart()
{
    const CFieldReplaceData* p = m_pEditor->m_pReplace;
    if (p->IsKindOf(RUNTIME_CLASS(CIntFieldReplaceData)))
        return &m_settings.m_count;
    if (p->IsKindOf(RUNTIME_CLASS(CTimeOfDayFieldReplaceData)))
        return &m_settings.m_time;
    if (p->IsKindOf(RUNTIME_CLASS(CDateFieldReplaceData)))
        return &m_settings.m_date;
    if (p->IsKindOf(RUNTIME_CLASS(CCurrencyFieldReplaceData)))
        return &m_settings.m_currency;
    if (p->IsKindOf(RUNTIME_CLASS(CBOOLFieldReplaceData)))
        return &m_settings.m_flag;
    return &m_settings.m_text;
}

BOOL CFieldReplaceDataDlg::OnInitDialog()
{
    m_pEditor->m_pReplace->GetSettings(m_settings);
    m_nFindMode = FindPart()->m_nMode;
    // With m_nOption 0 the clear choice is shut off, so a stored m_bClear of TRUE still starts as
    // 0, the new value.
    m_nClear = FindPart()->m_bClear && m_pEditor->m_nOption ? 1 : 0;
    // A link's replacement keeps its choices itself (it is never stored).
    if (const auto* pLink = dynamic_cast<const CRefFieldReplaceData*>(m_pEditor->m_pReplace)) {
        m_nFindMode = pLink->m_nFindMode;
        m_nClear = pLink->m_bClear && m_pEditor->m_nOption ? 1 : 0;
    }
    m_pEditor->OnInitDialog(this);
    CMyDialog::OnInitDialog();
    CString strFormat;
    GetDlgItemText(IDC_FIELD_REPLACE_CAPTION, strFormat);
    CString strText;
    strText.Format(strFormat, LPCTSTR(GetShortFieldLabel(m_pContext, m_pEditor->m_pReplace->m_nField)));
    SetDlgItemText(IDC_FIELD_REPLACE_CAPTION, strText);
    const BOOL bResult = m_pEditor->InitControls(this);
    m_bInitialised = TRUE;
    EnableForChoices();
    return bResult;
}

void CFieldReplaceDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIELD_REPLACE_MODE_VALUE, m_nFindMode);
    DDX_Radio(pDX, IDC_FIELD_REPLACE_NEW_VALUE, m_nClear);
    const BOOL bSaving = pDX->m_bSaveAndValidate;
    // Each half is taken only if its button asks for it: saving with find mode 1 and m_nClear 0
    // passes FALSE for the find value and TRUE for the new one.
    m_pEditor->DoDataExchange(pDX, bSaving && m_nFindMode == 0, bSaving && m_nClear == 0);
    if (bSaving) {
        if (auto* pLink = dynamic_cast<CRefFieldReplaceData*>(m_pEditor->m_pReplace)) {
            pLink->m_nFindMode = m_nFindMode;
            pLink->m_bClear = m_nClear == 1;
            return;
        }
        // The record is read again after the editor's exchange, so SetSettings writes back the
        // current contents with only the mode and the clear flag changed, not those from when the
        // dialog opened.
        m_pEditor->m_pReplace->GetSettings(m_settings);
        FindPart()->m_nMode = m_nFindMode;
        FindPart()->m_bClear = m_nClear == 1;
        m_pEditor->m_pReplace->SetSettings(m_settings);
    }
}

LRESULT CFieldReplaceDataDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pEditor != nullptr && m_pEditor->OnMessage(message, wParam, lParam, &lResult))
        return lResult;
    return CMyDialog::WindowProc(message, wParam, lParam);
}

// Reads the buttons directly instead of through UpdateData, so a half-typed value isn't checked on
// each click. The numbers match the button order used by DDX_Radio.
void CFieldReplaceDataDlg::ReadChoices()
{
    if (IsDlgButtonChecked(IDC_FIELD_REPLACE_MODE_VALUE) == BST_CHECKED)
        m_nFindMode = 0;
    else if (IsDlgButtonChecked(IDC_FIELD_REPLACE_MODE_ANY) == BST_CHECKED)
        m_nFindMode = 1;
    else if (IsDlgButtonChecked(IDC_FIELD_REPLACE_MODE_NOT_SET) == BST_CHECKED)
        m_nFindMode = 2;
    m_nClear = IsDlgButtonChecked(IDC_FIELD_REPLACE_CLEAR) == BST_CHECKED ? 1 : 0;
}

void CFieldReplaceDataDlg::OnChoiceClicked()
{
    if (!m_bInitialised)
        return;
    ReadChoices();
    EnableForChoices();
}

// Applies the enabling again from the last choices, without reading the buttons.
LRESULT CFieldReplaceDataDlg::OnRefresh(WPARAM, LPARAM)
{
    EnableForChoices();
    return 0;
}

void CFieldReplaceDataDlg::EnableForChoices()
{
    // A required field may not be left without a value.
    if (CWnd* pClear = GetDlgItem(IDC_FIELD_REPLACE_CLEAR))
        pClear->EnableWindow(m_pEditor->m_nOption != 0);
    m_pEditor->EnableControls(this, m_nFindMode == 0, m_nClear == 0);
}

BOOL EditFieldReplaceData(CFieldReplaceData* pReplace, CReg* pContext, CWnd* pParent)
{
    std::unique_ptr<CFieldReplaceDataEditor> pEditor(CreateFieldReplaceDataEditor(*pReplace, pContext, 0));
    if (!pEditor)
        return FALSE;
    pEditor->LoadReplace(pReplace);
    // The editor is declared first and so outlives the dialog, which only borrows it and passes it
    // messages until the window is gone.
    CFieldReplaceDataDlg dialog(pEditor.get(), pContext, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    pEditor->StoreReplace(pReplace);
    return TRUE;
}
