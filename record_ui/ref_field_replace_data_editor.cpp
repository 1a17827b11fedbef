/*
 * Edits a link field's replace data with two record lists, one for the record to find and one for
 * its replacement. The work is done on the editor's own copy in m_pReplace: LoadReplace fills it,
 * OnInitDialog puts the lists over the template's controls with the copy's records selected,
 * DoDataExchange reads the choices back and StoreReplace copies them out. OnInitDialog has to come
 * before InitControls, which takes the noun for its labels from the register found there.
 */
#include "record_ui/ref_field_replace_data_editor.h"

#include "fields/ent_config.h"
#include "fields/ref_field_link.h"
#include "fields_ui/field_dialog_ids.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/window_api.h"
#include "storage/reg.h"
#include "ui/message_box.h"

CRefFieldReplaceDataEditor::CRefFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bClearAllowed)
    : CFieldReplaceDataEditor(pContext, bClearAllowed), m_pTarget(nullptr)
{
    // Working() casts m_pReplace to this type without a check, so no other kind of replace data
    // may be put there.
    m_pReplace = new CRefFieldReplaceData(nField);
}

// The cast is unchecked: the caller must pass link replace data, here and in StoreReplace.
void CRefFieldReplaceDataEditor::LoadReplace(const CFieldReplaceData* pReplace)
{
    *Working() = *static_cast<const CRefFieldReplaceData*>(pReplace);
}

void CRefFieldReplaceDataEditor::StoreReplace(CFieldReplaceData* pReplace)
{
    *static_cast<CRefFieldReplaceData*>(pReplace) = *Working();
}

namespace {

// Makes the template's control a record list over the linked register's records with
// the record selected; none is selected when none was chosen before.
void AttachRecordList(CRegIndexListWnd& list, CWnd* pDialog, int nId, CReg* pTarget, DWORD nRecord)
{
    HWND hControl = ::GetDlgItem(pDialog->GetSafeHwnd(), nId);
    // The order of the tests matters: the class is registered before the control is bound, and a
    // failure returns before the list gets an index.
    if (hControl == nullptr || !list.RegisterWindowClass(nId) || !CListWnd::BindControl(hControl))
        return;
    list.SetIndex(pTarget->FindIndexByName("d-uniq"), nRecord);
    // Cleared after SetIndex, so that this has the last word on the selection.
    if (nRecord == CRegIndexListWnd::NO_RECORD)
        list.ClearSelection();
}

// The chosen record of a list; without one, when one is needed, the warning and the
// exchange fails with the focus on the list.
DWORD ChosenRecord(CDataExchange* pDX, CRegIndexListWnd& list, int nId, BOOL bNeeded)
{
    // A list without a window counts as no choice, so a needed record fails the exchange then too.
    const DWORD nRecord = list.GetSafeHwnd() != nullptr ? list.GetSelectedRecordNo() : CRegIndexListWnd::NO_RECORD;
    if (bNeeded && nRecord == CRegIndexListWnd::NO_RECORD) {
        pDX->PrepareCtrl(nId);
        ShowWarning(nullptr, 0, "You need to select a record here.");
        // Fail throws, so the return below is reached only with an acceptable choice.
        pDX->Fail();
    }
    return nRecord;
}

} // namespace

BOOL CRefFieldReplaceDataEditor::OnInitDialog(CWnd* pDialog)
{
    // A link field always names a register of the document.
    m_pTarget = GetRefFieldTargetReg(m_pContext, Working()->m_nField);
    if (m_pTarget == nullptr)
        AfxThrowInvalidArgException();
    // Both calls dereference the target register, which is why a null one has to be stopped above.
    AttachRecordList(m_findList, pDialog, IDC_REF_REPLACE_FIND_LIST, m_pTarget, Working()->m_nFindRecord);
    AttachRecordList(m_newList, pDialog, IDC_REF_REPLACE_NEW_LIST, m_pTarget, Working()->m_nReplacementRecord);
    return TRUE;
}

BOOL CRefFieldReplaceDataEditor::InitControls(CWnd* pDialog)
{
    for (CRegIndexListWnd* pList : {&m_findList, &m_newList})
        if (pList->GetSafeHwnd() != nullptr)
            pList->FitPageToWindow();
    // "set to any %s", "this %s:" and "no %s" name the linked record type.
    CString strNoun = m_pTarget != nullptr && m_pTarget->GetConfig() != nullptr
                          ? CString(m_pTarget->GetConfig()->m_strSingular)
                          : CString();
    // The noun lands in mid-sentence: with the type "Person", "no %s" becomes "no person".
    strNoun.MakeLower();
    // Each label's own text is the format string, so the template may hold no conversion in it but
    // one %s.
    for (int nId : {IDC_FIELD_REPLACE_MODE_ANY, IDC_FIELD_REPLACE_NEW_VALUE, IDC_FIELD_REPLACE_CLEAR}) {
        CString strFormat;
        pDialog->GetDlgItemText(nId, strFormat);
        CString strText;
        strText.Format(strFormat, LPCTSTR(strNoun));
        pDialog->SetDlgItemText(nId, strText);
    }
    return TRUE;
}

void CRefFieldReplaceDataEditor::EnableControls(CWnd*, BOOL bFind, BOOL bChange)
{
    if (m_findList.GetSafeHwnd() != nullptr)
        m_findList.EnableWindow(bFind);
    if (m_newList.GetSafeHwnd() != nullptr)
        m_newList.EnableWindow(bChange);
}

BOOL CRefFieldReplaceDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange)
{
    // Nothing to load here: OnInitDialog has already selected the records.
    if (!pDX->m_bSaveAndValidate)
        return TRUE;
    // A choice that is not needed is still stored, as NO_RECORD when there is none. The find list
    // is checked first; when it fails, the second list is not read.
    Working()->m_nFindRecord = ChosenRecord(pDX, m_findList, IDC_REF_REPLACE_FIND_LIST, bValidateFind);
    Working()->m_nReplacementRecord = ChosenRecord(pDX, m_newList, IDC_REF_REPLACE_NEW_LIST, bValidateChange);
    return TRUE;
}

void CRefFieldReplaceDataEditor::OnDetach(CWnd*)
{
    // Only the windows go; the list objects are members and last as long as the editor.
    for (CRegIndexListWnd* pList : {&m_findList, &m_newList})
        if (pList->GetSafeHwnd() != nullptr)
            pList->DestroyWindow();
}

UINT CRefFieldReplaceDataEditor::GetDialogId() const { return IDD_REF_FIELD_REPLACE; }
