/*
 * Builds one condition on a field picked from a list, swapping the field's controls into the
 * dialog as the choice changes. OnInitDialog settles the fields and the first condition, and
 * SelectEditor then finds or creates the editor for that condition and builds its controls. Two
 * copies are in play: m_pCondition is the dialog's own, and each editor holds the one being
 * edited. m_bEditorPartOnly marks the exchanges made during a swap, which leave the field list and
 * the mode alone. CQuickFindDlg adds a starting focus and a check box.
 */
#include "fields_ui/field_match_dlg.h"
#include "fields_ui/field_editor_table.h"

#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "fields_ui/field_dialog_ids.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "storage/ent.h"
#include "storage/reg.h"

namespace {

// The index is the mode number kept in m_nMode, so the order must match the button order that
// DDX_Radio counts.
const UINT kModeIds[3] = {IDC_FIELD_MATCH_MODE_VALUE, IDC_FIELD_MATCH_MODE_ANY, IDC_FIELD_MATCH_MODE_NOT_SET};

} // namespace

BEGIN_MESSAGE_MAP(CFieldMatchDlg, CMyDialog)
    ON_BN_CLICKED(IDC_FIELD_MATCH_MODE_VALUE, &CFieldMatchDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_FIELD_MATCH_MODE_ANY, &CFieldMatchDlg::OnModeClicked)
    ON_BN_CLICKED(IDC_FIELD_MATCH_MODE_NOT_SET, &CFieldMatchDlg::OnModeClicked)
    ON_CBN_SELCHANGE(IDC_FIELD_MATCH_FIELD, &CFieldMatchDlg::OnFieldChanged)
    ON_BN_CLICKED(IDC_FIELD_MATCH_COMMON_ONLY, &CFieldMatchDlg::OnCommonOnlyClicked)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFieldMatchDlg::CFieldMatchDlg(UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_pContext(nullptr), m_pEditor(nullptr), m_bInitialised(FALSE),
      m_bEditorPartOnly(FALSE), m_nMode(0), m_bCommonOnly(FALSE), m_bCommonAvailable(FALSE)
{}

CFieldMatchDlg::~CFieldMatchDlg() = default;

// The caller owns the result. It is null when there is no register or no prototype, and then
// SelectEditor does nothing.
CFieldMatchData* CFieldMatchDlg::NewCondition(EField nField) const
{
    CEnt* pPrototype = m_pContext != nullptr ? m_pContext->GetPrototype() : nullptr;
    if (pPrototype == nullptr)
        return nullptr;
    return pPrototype->GetFieldVal(nField)->CreateMatchData(nField, m_pContext);
}

BOOL CFieldMatchDlg::OnInitDialog()
{
    const CEntConfig* pConfig = m_pContext != nullptr ? m_pContext->GetConfig() : nullptr;
    m_offered.RemoveAll();
    m_common.RemoveAll();
    if (pConfig != nullptr) {
        m_offered.Copy(pConfig->m_searchableVisibleFields);
        for (INT_PTR i = 0; i < m_offered.GetSize(); ++i)
            if (pConfig->m_typicalFields.Contains(m_offered[i]))
                m_common.Add(m_offered[i]);
    }
    // The shorter list needs both a common field and the check box in the template; if either is
    // lacking, ShownFields falls back to the full list.
    m_bCommonAvailable = m_common.GetSize() > 0 && GetDlgItem(IDC_FIELD_MATCH_COMMON_ONLY) != nullptr;
    if (m_pCondition && !m_offered.Contains(m_pCondition->m_nField))
        m_pCondition.reset();
    // The check box starts so that the list contains the condition's field. With B and C offered
    // and only B common, a condition on C starts with the full list, and no condition at all
    // starts on B with the short one.
    if (m_pCondition)
        m_bCommonOnly = m_bCommonAvailable && m_common.Contains(m_pCondition->m_nField);
    else if (m_bCommonAvailable) {
        m_bCommonOnly = TRUE;
        m_pCondition.reset(NewCondition(m_common[0]));
    } else if (m_offered.GetSize() > 0) {
        m_bCommonOnly = FALSE;
        m_pCondition.reset(NewCondition(m_offered[0]));
    }
    m_nMode = m_pCondition ? m_pCondition->m_nMode : MATCH_MODE_NOT_SET;
    CMyDialog::OnInitDialog();
    if (CWnd* pCommon = GetDlgItem(IDC_FIELD_MATCH_COMMON_ONLY))
        pCommon->EnableWindow(m_bCommonAvailable);
    if (CWnd* pArea = GetDlgItem(IDC_FIELD_MATCH_AREA)) {
        pArea->GetWindowRect(&m_rcArea);
        ScreenToClient(&m_rcArea);
        // Only its place counts: the family's controls go there.
        pArea->ShowWindow(SW_HIDE);
    }
    // m_bInitialised is still FALSE here, so the EnableForMode inside SelectEditor returns at once
    // and is repeated below.
    SelectEditor();
    m_bInitialised = TRUE;
    EnableForMode();
    return TRUE;
}

void CFieldMatchDlg::FillFields()
{
    CComboBox* pBox = static_cast<CComboBox*>(GetDlgItem(IDC_FIELD_MATCH_FIELD));
    if (pBox == nullptr)
        return;
    pBox->ResetContent();
    const CFieldArray& fields = ShownFields();
    int nSelect = 0;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const int nItem = pBox->AddString(GetShortFieldLabel(m_pContext, fields[i]));
        pBox->SetItemData(nItem, DWORD_PTR(fields[i]));
        if (m_pCondition && fields[i] == m_pCondition->m_nField)
            nSelect = nItem;
    }
    pBox->SetCurSel(nSelect);
}

void CFieldMatchDlg::DoDataExchange(CDataExchange* pDX)
{
    if (!m_bEditorPartOnly) {
        CMyDialog::DoDataExchange(pDX);
        if (m_bCommonAvailable)
            DDX_Check(pDX, IDC_FIELD_MATCH_COMMON_ONLY, m_bCommonOnly);
        if (!pDX->m_bSaveAndValidate)
            FillFields();
        DDX_Radio(pDX, IDC_FIELD_MATCH_MODE_VALUE, m_nMode);
    }
    if (m_pEditor == nullptr)
        return;
    // A swap passes FALSE even in value mode, as the user is only leaving the field, not
    // confirming it.
    m_pEditor->DoDataExchange(pDX, pDX->m_bSaveAndValidate && !m_bEditorPartOnly && m_nMode == MATCH_MODE_VALUE);
    if (pDX->m_bSaveAndValidate && !m_bEditorPartOnly) {
        m_pEditor->m_pCondition->m_nMode = m_nMode;
        // A clone lets TakeCondition give the result away while the editor keeps its own
        // condition.
        m_pCondition.reset(static_cast<CFieldMatchData*>(m_pEditor->m_pCondition->Clone()));
    }
}

void CFieldMatchDlg::SelectEditor()
{
    if (!m_pCondition)
        return;
    const EField nField = m_pCondition->m_nField;
    // Editors are kept per field, not per family, so two text fields keep separate contents.
    auto it = m_editors.find(nField);
    if (it == m_editors.end()) {
        std::unique_ptr<CFieldMatchDataEditor> pNew(CreateFieldMatchDataEditor(*m_pCondition, m_pContext));
        if (!pNew)
            return;
        it = m_editors.emplace(nField, std::move(pNew)).first;
    }
    CFieldMatchDataEditor* pEditor = it->second.get();
    pEditor->LoadCondition(m_pCondition.get());
    if (pEditor == m_pEditor)
        return;
    if (m_pEditor != nullptr) {
        // m_pEditor is still the old editor, so this saves its controls into its own condition
        // before they are destroyed. OnFieldChanged clones that condition if the user returns.
        m_bEditorPartOnly = TRUE;
        UpdateData(TRUE);
        m_bEditorPartOnly = FALSE;
        m_pEditor->OnDetach(this);
        m_family.Destroy();
    }
    m_pEditor = pEditor;
    m_family.Load(this, pEditor->GetDialogId(), IsConditionHostControl, kModeIds, m_rcArea.TopLeft());
    pEditor->OnInitDialog(this);
    m_family.Create(this, GetDlgItem(IDC_FIELD_MATCH_AREA));
    for (int i = 0; i < 3; ++i) {
        CString strCaption = m_family.m_modeCaptions[i];
        pEditor->GetRadioText(i, strCaption);
        if (!strCaption.IsEmpty())
            SetDlgItemText(kModeIds[i], strCaption);
    }
    m_bEditorPartOnly = TRUE;
    UpdateData(FALSE);
    m_bEditorPartOnly = FALSE;
    pEditor->InitControls(this);
    EnableForMode();
}

void CFieldMatchDlg::EnableForMode()
{
    if (!m_bInitialised || m_pEditor == nullptr)
        return;
    const BOOL bEnable = m_nMode == MATCH_MODE_VALUE;
    m_family.EnableAll(bEnable);
    m_pEditor->EnableControls(this, bEnable);
}

LRESULT CFieldMatchDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pEditor != nullptr && m_pEditor->OnMessage(message, wParam, lParam, &lResult))
        return lResult;
    return CMyDialog::WindowProc(message, wParam, lParam);
}

void CFieldMatchDlg::OnModeClicked()
{
    if (!m_bInitialised)
        return;
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(kModeIds[i]) == BST_CHECKED)
            m_nMode = i;
    EnableForMode();
}

void CFieldMatchDlg::OnFieldChanged()
{
    if (!m_bInitialised)
        return;
    CComboBox* pBox = static_cast<CComboBox*>(GetDlgItem(IDC_FIELD_MATCH_FIELD));
    const int nItem = pBox != nullptr ? pBox->GetCurSel() : CB_ERR;
    if (nItem == CB_ERR)
        return;
    const EField nField = static_cast<EField>(pBox->GetItemData(nItem));
    if (m_pCondition && m_pCondition->m_nField == nField)
        return;
    // A field met before comes back with what was typed for it.
    auto it = m_editors.find(nField);
    if (it != m_editors.end())
        m_pCondition.reset(static_cast<CFieldMatchData*>(it->second->m_pCondition->Clone()));
    else
        m_pCondition.reset(NewCondition(nField));
    // The mode belongs to the dialog, not to the field. If A was left in value mode and ANY was
    // clicked on B, going back to A restores its values but keeps mode 1.
    if (m_pCondition)
        m_pCondition->m_nMode = m_nMode;
    SelectEditor();
}

void CFieldMatchDlg::OnCommonOnlyClicked()
{
    if (!m_bInitialised)
        return;
    m_bCommonOnly = IsDlgButtonChecked(IDC_FIELD_MATCH_COMMON_ONLY) == BST_CHECKED;
    FillFields();
    const CFieldArray& fields = ShownFields();
    // Turning the short list off never leads into this branch, since m_common is a subset of
    // m_offered. SetCurSel sends no CBN_SELCHANGE, so the editor has to be switched by hand.
    if (m_pCondition && !fields.Contains(m_pCondition->m_nField) && fields.GetSize() > 0) {
        CComboBox* pBox = static_cast<CComboBox*>(GetDlgItem(IDC_FIELD_MATCH_FIELD));
        pBox->SetCurSel(0);
        m_pCondition.reset(NewCondition(fields[0]));
        if (m_pCondition)
            m_pCondition->m_nMode = m_nMode;
        SelectEditor();
    }
}

void CFieldMatchDlg::OnDestroy()
{
    // The child windows still exist at WM_DESTROY, so the editor can detach from them. Clearing
    // m_pEditor keeps later messages away from it.
    if (m_pEditor != nullptr)
        m_pEditor->OnDetach(this);
    m_pEditor = nullptr;
    CMyDialog::OnDestroy();
}

CQuickFindDlg::CQuickFindDlg(CWnd* pParent) : CFieldMatchDlg(IDD_QUICK_FIND, pParent), m_bStartAtTop(TRUE) {}

BOOL CQuickFindDlg::OnInitDialog()
{
    const BOOL bDefaultFocus = CFieldMatchDlg::OnInitDialog();
    // Find is opened to type what to look for: the focus starts in the condition's first
    // box rather than on the field.
    if (m_nMode != MATCH_MODE_VALUE)
        return bDefaultFocus;
    for (INT_PTR i = 0; i < m_family.m_handles.GetSize(); ++i) {
        const HWND hControl = m_family.m_handles[i];
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(hControl, GWL_STYLE));
        // The dialog isn't shown yet, so the style bit is tested; IsWindowVisible would fail for
        // every control. Labels drop out for lack of WS_TABSTOP.
        if ((dwStyle & WS_TABSTOP) && (dwStyle & WS_VISIBLE) && ::IsWindowEnabled(hControl)) {
            GotoDlgCtrl(CWnd::FromHandle(hControl));
            return FALSE;
        }
    }
    return bDefaultFocus;
}

void CQuickFindDlg::DoDataExchange(CDataExchange* pDX)
{
    CFieldMatchDlg::DoDataExchange(pDX);
    // A swap also loads, and m_bStartAtTop isn't updated on a click, so without this test changing
    // the field would undo a changed check box.
    if (!m_bEditorPartOnly)
        DDX_Check(pDX, IDC_QUICK_FIND_START_AT_TOP, m_bStartAtTop);
}
