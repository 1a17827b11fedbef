/*
 * Runs the dialog that edits one match condition through an editor the caller supplies. The editor
 * names the template, gets each window message first and exchanges its own controls, while the
 * dialog looks after the caption and the mode. m_nMode ties these together: it is loaded from the
 * condition, changed by clicks, decides which controls are enabled, and goes back to the condition
 * when the dialog saves.
 */
#include "fields_ui/field_match_data_dlg.h"

#include "fields/field_match_data.h"
#include "fields_ui/field_dialog_ids.h"
#include "fields_ui/field_editor_host.h"
#include "platform/gui/data_exchange.h"
#include "ui/dlg_template.h"

BEGIN_MESSAGE_MAP(CFieldMatchDataDlg, CMyDialog)
    ON_BN_CLICKED(IDC_FIELD_MATCH_MODE_VALUE, &CFieldMatchDataDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_FIELD_MATCH_MODE_ANY, &CFieldMatchDataDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_FIELD_MATCH_MODE_NOT_SET, &CFieldMatchDataDlg::OnModeClicked)
END_MESSAGE_MAP()

CFieldMatchDataDlg::CFieldMatchDataDlg(CFieldMatchDataEditor* pEditor, CReg* pContext, CWnd* pParent)
    : CMyDialog(pEditor->GetDialogId(), pParent), m_pEditor(pEditor), m_pContext(pContext), m_nMode(0),
      m_nFirstFamilyControl(0), m_bInitialised(FALSE)
{}

BOOL CFieldMatchDataDlg::OnInitDialog()
{
    // The family's part begins with the first control that the host does not own.
    CDlgTemplate familyTemplate;
    if (familyTemplate.Load(this, MAKEINTRESOURCE(m_pEditor->GetDialogId())))
        for (int i = 0; i < familyTemplate.GetControlCount(); ++i)
            if (!IsConditionHostControl(familyTemplate.GetControl(i)->m_wId)) {
                m_nFirstFamilyControl = familyTemplate.GetControl(i)->m_wId;
                break;
            }
    // The editor and m_nMode must be ready before the base call, because that call runs the
    // loading exchange, which uses both.
    m_pEditor->OnInitDialog(this);
    m_nMode = m_pEditor->m_pCondition->m_nMode;
    CMyDialog::OnInitDialog();
    CString strCaption;
    // The caption control holds a format text, so it is read, filled with the field's label and
    // written back.
    GetDlgItemText(IDC_FIELD_MATCH_CAPTION, strCaption);
    CString strText;
    strText.Format(strCaption, LPCTSTR(GetShortFieldLabel(m_pContext, m_pEditor->m_pCondition->m_nField)));
    SetDlgItemText(IDC_FIELD_MATCH_CAPTION, strText);
    const BOOL bResult = m_pEditor->InitControls(this);
    m_bInitialised = TRUE;
    EnableForMode();
    return bResult;
}

void CFieldMatchDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIELD_MATCH_MODE_VALUE, m_nMode);
    if (!pDX->m_bSaveAndValidate) {
        static const int kModeIds[3] = {IDC_FIELD_MATCH_MODE_VALUE, IDC_FIELD_MATCH_MODE_ANY,
                                        IDC_FIELD_MATCH_MODE_NOT_SET};
        for (int i = 0; i < 3; ++i) {
            CString strText;
            GetDlgItemText(kModeIds[i], strText);
            if (m_pEditor->GetRadioText(i, strText))
                SetDlgItemText(kModeIds[i], strText);
        }
    }
    // DDX_Radio has already refreshed m_nMode here, so when saving the flag is TRUE only if the
    // value button is chosen; when loading it is FALSE.
    m_pEditor->DoDataExchange(pDX, pDX->m_bSaveAndValidate && m_nMode == MATCH_MODE_VALUE);
    if (pDX->m_bSaveAndValidate)
        m_pEditor->m_pCondition->m_nMode = m_nMode;
}

LRESULT CFieldMatchDataDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // The editor is set in the constructor, so it can get messages before its own OnInitDialog has
    // run.
    if (m_pEditor != nullptr && m_pEditor->OnMessage(message, wParam, lParam, &lResult))
        return lResult;
    return CMyDialog::WindowProc(message, wParam, lParam);
}

void CFieldMatchDataDlg::OnModeClicked()
{
    if (!m_bInitialised)
        return;
    // The search runs over the ids from ANY to VALUE, so NOT_SET's id must lie between them. No
    // checked button gives 0, which ends up as MATCH_MODE_VALUE.
    const int nChecked = GetCheckedRadioButton(IDC_FIELD_MATCH_MODE_ANY, IDC_FIELD_MATCH_MODE_VALUE);
    m_nMode = nChecked == IDC_FIELD_MATCH_MODE_ANY       ? MATCH_MODE_ANY
              : nChecked == IDC_FIELD_MATCH_MODE_NOT_SET ? MATCH_MODE_NOT_SET
                                                         : MATCH_MODE_VALUE;
    EnableForMode();
}

void CFieldMatchDataDlg::EnableForMode()
{
    const BOOL bEnable = m_nMode == MATCH_MODE_VALUE;
    EnableFamilyControls(this, bEnable, IsConditionHostControl);
    m_pEditor->EnableControls(this, bEnable);
}

BOOL RunFieldMatchDataDlg(CFieldMatchDataEditor* pEditor, CReg* pContext, CWnd* pParent)
{
    CFieldMatchDataDlg dialog(pEditor, pContext, pParent);
    return dialog.DoModal() == IDOK;
}
