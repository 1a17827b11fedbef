/*
 * Edits a condition on a link field by hosting a second editor for a field of the linked record,
 * and a sort key that names such a field. OnInitDialog finds the linked register, InitControls
 * works out where the hosted controls go and shows the sub-editor, and a new choice in the field
 * box swaps it. Sub-editors are kept in a map by the class of their condition, and each holds its
 * own working condition. A saving exchange copies the shown one's condition into the link
 * condition as its sub-condition. The sort key dialog fills its field box from the same list.
 */
#include "fields_ui/ref_field_editors.h"
#include "fields_ui/field_editor_table.h"

#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "fields/ref_field_link.h"
#include "fields_ui/field_dialog_ids.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "ui/message_box.h"

namespace {

// The link's target register, or an invalid-argument error: a link field always names
// a register of the document.
CReg* TargetOf(CReg* pContext, EField nField)
{
    CReg* pTarget = GetRefFieldTargetReg(pContext, nField);
    if (pTarget == nullptr)
        AfxThrowInvalidArgException();
    return pTarget;
}

// The fields of the linked register that conditions and sort keys may name, in a combo
// box, the current one selected (else the first).
void FillLinkFields(CComboBox* pBox, CReg* pTarget, EField nCurrent)
{
    // The box is filled once, while it is empty, because each exchange towards the controls comes
    // through here again. The field is kept as item data at the index AddString returns, so
    // lookups do not depend on the order of the items.
    if (pBox->GetCount() == 0 && pTarget->GetConfig() != nullptr) {
        const CFieldArray& fields = pTarget->GetConfig()->m_linkMatchFields;
        for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
            const int nItem = pBox->AddString(pTarget->GetFieldShortLabel(fields[i]));
            pBox->SetItemData(nItem, DWORD_PTR(fields[i]));
        }
    }
    // A field that is not in the list falls back to item 0. In an empty box nothing gets selected,
    // and SelectedField then gives field_none.
    int nSelect = 0;
    for (int i = 0; i < pBox->GetCount(); ++i)
        if (EField(pBox->GetItemData(i)) == nCurrent)
            nSelect = i;
    pBox->SetCurSel(nSelect);
}

EField SelectedField(CComboBox* pBox)
{
    const int nItem = pBox != nullptr ? pBox->GetCurSel() : CB_ERR;
    return nItem == CB_ERR ? field_none : EField(pBox->GetItemData(nItem));
}

// The label before a control gets the link field's short label in place of its "%s".
void FormatLabelBefore(CWnd* pControl, CReg* pContext, EField nField)
{
    // The label is the window just before the control, so the template must keep the two side by
    // side. The label's own text serves as the format.
    CWnd* pLabel = pControl != nullptr ? pControl->GetWindow(GW_HWNDPREV) : nullptr;
    if (pLabel == nullptr)
        return;
    CString strFormat, strText;
    pLabel->GetWindowText(strFormat);
    strText.Format(strFormat, LPCTSTR(GetShortFieldLabel(pContext, nField)));
    pLabel->SetWindowText(strText);
}

} // namespace

CRefFieldMatchDataEditor::CRefFieldMatchDataEditor(CReg* pContext)
    : CFieldMatchDataEditor(pContext, new CRefFieldMatchData), m_pTarget(nullptr), m_pHost(nullptr), m_pShown(nullptr),
      m_bInitialised(FALSE), m_bRefreshing(FALSE)
{}

CRefFieldMatchDataEditor::~CRefFieldMatchDataEditor() = default;

void CRefFieldMatchDataEditor::LoadCondition(const CFieldMatchData* pCondition)
{
    // Loading the working condition into itself would only copy it onto itself, so it is skipped.
    // A condition without a sub-condition leaves the working sub-condition as it was.
    if (pCondition == m_pCondition)
        return;
    const auto* p = static_cast<const CRefFieldMatchData*>(pCondition);
    Working()->m_nField = p->m_nField;
    Working()->m_nMode = p->m_nMode;
    if (p->GetSubCondition() != nullptr)
        Working()->SetSubCondition(p->GetSubCondition());
}

void CRefFieldMatchDataEditor::StoreCondition(CFieldMatchData* pCondition)
{
    if (pCondition == m_pCondition)
        return;
    auto* p = static_cast<CRefFieldMatchData*>(pCondition);
    p->m_nField = Working()->m_nField;
    p->m_nMode = Working()->m_nMode;
    if (Working()->GetSubCondition() != nullptr)
        p->SetSubCondition(Working()->GetSubCondition());
}

BOOL CRefFieldMatchDataEditor::OnInitDialog(CWnd* pDialog)
{
    m_pHost = pDialog;
    // The field comes from the working condition, so LoadCondition has to run before this.
    // ShowSubEditor does nothing until the target is set.
    m_pTarget = TargetOf(m_pContext, Working()->m_nField);
    return TRUE;
}

// Works out the area below the field box for the hosted controls, puts the link's name in the
// label and shows the sub-editor. The area's top left corner is where ShowSubEditor places the
// controls.
BOOL CRefFieldMatchDataEditor::InitControls(CWnd* pDialog)
{
    m_pHost = pDialog;
    CWnd* pBox = pDialog->GetDlgItem(IDC_REF_MATCH_FIELD);
    CWnd* pHelp = pDialog->GetDlgItem(IDC_HELP_BUTTON);
    if (pBox != nullptr) {
        CRect rcBox, rcLabel, rcHelp;
        pBox->GetWindowRect(&rcBox);
        pDialog->ScreenToClient(&rcBox);
        CWnd* pLabel = pBox->GetWindow(GW_HWNDPREV);
        rcLabel = rcBox;
        if (pLabel != nullptr) {
            pLabel->GetWindowRect(&rcLabel);
            pDialog->ScreenToClient(&rcLabel);
        }
        CRect rcClient;
        pDialog->GetClientRect(&rcClient);
        // Without a Help button an empty rectangle in the client area's bottom right corner takes
        // its place, so the area below still has a right and a bottom edge.
        rcHelp = CRect(rcClient.right, rcClient.bottom, rcClient.right, rcClient.bottom);
        if (pHelp != nullptr) {
            pHelp->GetWindowRect(&rcHelp);
            pDialog->ScreenToClient(&rcHelp);
        }
        // With the box ending at 60 and the Help button starting at 200, the area runs from 64 to
        // 196. In a client area 300 high with no Help button it would end at 296.
        m_rcArea = CRect(rcLabel.left, rcBox.bottom + 4, rcHelp.right, rcHelp.top - 4);
        // Inside a frame (the field match dialogs) the hosted controls stay within it.
        if (CWnd* pFrame = pDialog->GetDlgItem(IDC_FIELD_MATCH_FRAME)) {
            CRect rcFrame;
            pFrame->GetWindowRect(&rcFrame);
            pDialog->ScreenToClient(&rcFrame);
            if (rcFrame.PtInRect(rcBox.TopLeft())) {
                m_rcArea.right = rcFrame.right - 4;
                m_rcArea.bottom = rcFrame.bottom - 4;
            }
        }
        FormatLabelBefore(pBox, m_pContext, Working()->m_nField);
    }
    ShowSubEditor();
    // Set last, because OnMessage ignores changes of the field box until the sub-editor has been
    // set up.
    m_bInitialised = TRUE;
    return TRUE;
}

void CRefFieldMatchDataEditor::EnableControls(CWnd* pDialog, BOOL bEnable)
{
    if (CWnd* pBox = pDialog->GetDlgItem(IDC_REF_MATCH_FIELD))
        pBox->EnableWindow(bEnable);
    // This switches the hosted controls as one block. The sub-editor's own EnableControls comes
    // after it, so that it can still set single controls differently.
    m_subControls.EnableAll(bEnable);
    if (m_pShown != nullptr)
        m_pShown->EnableControls(pDialog, bEnable);
}

// Moves values between the shown sub-editor and its controls, outside the dialog's own exchange
// and without validation. While m_bRefreshing is set, DoDataExchange returns at once, so a nested
// exchange cannot run the sub-editor a second time.
void CRefFieldMatchDataEditor::ExchangeSubEditor(BOOL bSave)
{
    if (m_pShown == nullptr || m_pHost == nullptr)
        return;
    m_bRefreshing = TRUE;
    CDataExchange dx(m_pHost, bSave);
    try {
        m_pShown->DoDataExchange(&dx, FALSE);
    } catch (CUserException* e) {
        // A value that cannot be read is dropped without stopping the switch to another editor,
        // and the flag below is still reset.
        AfxCatchGuard caught(e);
    }
    m_bRefreshing = FALSE;
}

void CRefFieldMatchDataEditor::HideSubEditor(BOOL bSave)
{
    if (m_pShown == nullptr)
        return;
    // The values must be read while the controls still exist. They go into the cached sub-editor's
    // own condition, so they are there again when that editor is next shown.
    if (bSave)
        ExchangeSubEditor(TRUE);
    m_pShown->OnDetach(m_pHost);
    m_subControls.Destroy();
    m_pShown = nullptr;
}

// Makes the shown sub-editor match the working sub-condition, creating the condition or the editor
// if there is none yet. It returns early, showing nothing new, when the host, the target, the
// linked fields or a suitable editor is lacking.
void CRefFieldMatchDataEditor::ShowSubEditor()
{
    if (m_pHost == nullptr || m_pTarget == nullptr)
        return;
    if (Working()->GetSubCondition() == nullptr) {
        // A new condition starts on the first field the linked records offer.
        const CFieldArray* pFields =
            m_pTarget->GetConfig() != nullptr ? &m_pTarget->GetConfig()->m_linkMatchFields : nullptr;
        CEnt* pPrototype = m_pTarget->GetPrototype();
        if (pFields == nullptr || pFields->GetSize() == 0 || pPrototype == nullptr)
            return;
        std::unique_ptr<CFieldMatchData> pFirst(
            pPrototype->GetFieldVal((*pFields)[0])->CreateMatchData((*pFields)[0], m_pTarget));
        if (!pFirst)
            return;
        // pFirst still owns the object and frees it at the end of this block, so the link
        // condition has to keep its own copy.
        Working()->SetSubCondition(pFirst.get());
    }
    const CFieldMatchData* pSub = Working()->GetSubCondition();
    const CRuntimeClass* pClass = pSub->GetRuntimeClass();
    // Fields whose conditions are of the same class share one editor. LoadCondition is called only
    // for a new editor, so going back to an earlier kind of field brings back what was typed
    // there.
    auto it = m_subEditors.find(pClass);
    if (it == m_subEditors.end()) {
        std::unique_ptr<CFieldMatchDataEditor> pNew(CreateFieldMatchDataEditor(*pSub, m_pTarget));
        if (!pNew)
            return;
        pNew->LoadCondition(pSub);
        it = m_subEditors.emplace(pClass, std::move(pNew)).first;
    }
    CFieldMatchDataEditor* pEditor = it->second.get();
    // A cached editor keeps what was typed into it; it only follows the chosen field.
    pEditor->m_pCondition->m_nField = pSub->m_nField;
    // Moving between two fields of the same class ends here: the controls and their contents stay,
    // and only the field in the condition has changed.
    if (pEditor == m_pShown)
        return;
    // The old editor has to be saved and detached before m_pShown is replaced, since HideSubEditor
    // works on m_pShown.
    HideSubEditor(TRUE);
    m_pShown = pEditor;
    m_subControls.Load(m_pHost, pEditor->GetDialogId(), IsConditionHostControl, nullptr, m_rcArea.TopLeft());
    // OnInitDialog comes before the later calls because an editor may look up there what they
    // need, as this class does with its target. ExchangeSubEditor works through m_pShown, which is
    // therefore set already.
    pEditor->OnInitDialog(m_pHost);
    m_subControls.Create(m_pHost, m_pHost->GetDlgItem(IDC_REF_MATCH_FIELD));
    ExchangeSubEditor(FALSE);
    pEditor->InitControls(m_pHost);
}

BOOL CRefFieldMatchDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidate)
{
    if (m_bRefreshing)
        return TRUE;
    CComboBox* pBox = static_cast<CComboBox*>(pDX->m_pDlgWnd->GetDlgItem(IDC_REF_MATCH_FIELD));
    if (pBox != nullptr && m_pTarget != nullptr && !pDX->m_bSaveAndValidate)
        FillLinkFields(pBox, m_pTarget,
                       Working()->GetSubCondition() != nullptr ? Working()->GetSubCondition()->m_nField : field_none);
    if (m_pShown != nullptr) {
        // Validation is asked for only when saving; filling the controls is never checked.
        m_pShown->DoDataExchange(pDX, bValidate && pDX->m_bSaveAndValidate);
        if (pDX->m_bSaveAndValidate) {
            // The copy is taken after the exchange, so it holds the values just read. If the
            // exchange throws, the link condition keeps its former sub-condition.
            std::unique_ptr<CFieldMatchData> pSub(static_cast<CFieldMatchData*>(m_pShown->m_pCondition->Clone()));
            Working()->SetSubCondition(pSub.get());
        }
    }
    return TRUE;
}

void CRefFieldMatchDataEditor::OnDetach(CWnd*)
{
    // Nothing is read back here, so values typed since the last saving exchange are dropped.
    // Clearing m_bInitialised makes OnMessage ignore the field box until InitControls runs again.
    HideSubEditor(FALSE);
    m_bInitialised = FALSE;
}

UINT CRefFieldMatchDataEditor::GetDialogId() const { return IDD_REF_FIELD_MATCH; }

// Puts the linked register's singular name in place of the "!" in the text of radio button 1. With
// the name "Breeder", "The ! matches" becomes "The Breeder matches". Text without a mark, or with
// the mark as its first character, is left alone and FALSE is returned.
BOOL CRefFieldMatchDataEditor::GetRadioText(int nRadio, CString& strText) const
{
    const int nMark = strText.Find('!');
    if (nRadio != 1 || nMark <= 0)
        return FALSE;
    // The text may be asked for before OnInitDialog has set the target, so it is looked up here if
    // needed.
    CReg* pTarget = m_pTarget != nullptr ? m_pTarget : GetRefFieldTargetReg(m_pContext, Working()->m_nField);
    if (pTarget == nullptr || pTarget->GetConfig() == nullptr)
        return FALSE;
    strText = strText.Left(nMark) + pTarget->GetConfig()->m_strSingular + strText.Mid(nMark + 1);
    return TRUE;
}

// Called from OnMessage once m_bInitialised is set, so m_pHost is known. The new condition is
// mainly there to give ShowSubEditor its class and field; a cached editor of that class keeps its
// earlier values.
void CRefFieldMatchDataEditor::OnFieldChanged()
{
    CComboBox* pBox = static_cast<CComboBox*>(m_pHost->GetDlgItem(IDC_REF_MATCH_FIELD));
    const EField nField = SelectedField(pBox);
    CEnt* pPrototype = m_pTarget != nullptr ? m_pTarget->GetPrototype() : nullptr;
    if (nField == field_none || pPrototype == nullptr)
        return;
    std::unique_ptr<CFieldMatchData> pNew(pPrototype->GetFieldVal(nField)->CreateMatchData(nField, m_pTarget));
    if (!pNew)
        return;
    Working()->SetSubCondition(pNew.get());
    ShowSubEditor();
}

BOOL CRefFieldMatchDataEditor::OnMessage(UINT nMessage, WPARAM wParam, LPARAM, LRESULT* pResult)
{
    if (nMessage != WM_COMMAND || LOWORD(wParam) != IDC_REF_MATCH_FIELD || HIWORD(wParam) != CBN_SELCHANGE ||
        !m_bInitialised)
        return FALSE;
    OnFieldChanged();
    *pResult = 0;
    return TRUE;
}

CRefFieldCompareDataDlg::CRefFieldCompareDataDlg(CReg* pContext, const CRefFieldCompareData& key, CWnd* pParent)
    : CFieldCompareDataDlg(pContext, key.m_nField, IDD_REF_FIELD_COMPARE, pParent),
      m_nSubField(key.GetSubKey() != nullptr ? key.GetSubKey()->m_nField : field_none), m_pTarget(nullptr)
{
    m_nDirection = key.m_bAscending ? 1 : 0;
}

BOOL CRefFieldCompareDataDlg::OnInitDialog()
{
    // The target is needed before the base call, because the exchange that call starts fills the
    // field box from it.
    m_pTarget = TargetOf(m_pContext, m_nField);
    const BOOL bResult = CFieldCompareDataDlg::OnInitDialog();
    FormatLabelBefore(GetDlgItem(IDC_REF_COMPARE_FIELD), m_pContext, m_nField);
    return bResult;
}

void CRefFieldCompareDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CFieldCompareDataDlg::DoDataExchange(pDX);
    CComboBox* pBox = static_cast<CComboBox*>(GetDlgItem(IDC_REF_COMPARE_FIELD));
    if (pBox != nullptr && m_pTarget != nullptr && !pDX->m_bSaveAndValidate)
        FillLinkFields(pBox, m_pTarget, m_nSubField);
}

// Builds the sort key for the chosen field once the exchange has succeeded; a failed one leaves
// the dialog open. With no field chosen or no prototype record the dialog still ends with IDOK and
// m_pSubKey stays null, so the caller must allow for that.
void CRefFieldCompareDataDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const EField nField = SelectedField(static_cast<CComboBox*>(GetDlgItem(IDC_REF_COMPARE_FIELD)));
    CEnt* pPrototype = m_pTarget != nullptr ? m_pTarget->GetPrototype() : nullptr;
    if (nField != field_none && pPrototype != nullptr) {
        m_nSubField = nField;
        m_pSubKey.reset(pPrototype->GetFieldVal(nField)->CreateCompareData(nField, m_pTarget));
    }
    EndDialog(IDOK);
}
