/*
 * Supplies the sort-key side of the paired lists and adds reordering, defaults and clearing. The
 * caller sets the register and the starting order before OnInitCtrls, which derives defaults if
 * none were given and fills the current list with clones. Edits touch only those clones. OnOkCtrls
 * checks the list and writes a fresh set of clones to m_compareData, so the caller's order stays
 * unchanged until a successful OK.
 */
#include "fields_ui/ent_compare_ctrls.h"
#include "fields_ui/field_editor_table.h"

#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_val.h"
#include "platform/gui/list_box.h"
#include "platform/gui/wnd.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "ui/message_box.h"

CEntCompareCtrls::CEntCompareCtrls() : m_pMatchData(nullptr) { m_nChangeId = IDC_ENT_COMPARE_CHANGE; }

const CFieldArray& CEntCompareCtrls::OfferedFields() const
{
    // A reference is returned, so the empty result needs an object that outlives the call.
    static const CFieldArray kNone;
    return m_pReg != nullptr && m_pReg->GetConfig() != nullptr ? m_pReg->GetConfig()->m_sortableVisibleFields : kNone;
}

// Asks the field value of the register's prototype record to create the matching kind of key.
// Without a register or prototype it returns null, which FillAvailable skips.
CCloneableObject* CEntCompareCtrls::NewObject(EField nField) const
{
    CEnt* pPrototype = m_pReg != nullptr ? m_pReg->GetPrototype() : nullptr;
    return pPrototype != nullptr ? pPrototype->GetFieldVal(nField)->CreateCompareData(nField, m_pReg) : nullptr;
}

EField CEntCompareCtrls::FieldOf(const CCloneableObject* pObject) const
{
    return static_cast<const CFieldCompareData*>(pObject)->m_nField;
}

CString CEntCompareCtrls::Describe(const CCloneableObject* pObject) const
{
    return static_cast<const CFieldCompareData*>(pObject)->GetDescription();
}

BOOL CEntCompareCtrls::EditObject(CCloneableObject* pObject)
{
    return EditFieldCompareData(*static_cast<CFieldCompareData*>(pObject), m_pReg, m_pHost);
}

void CEntCompareCtrls::FillCurrent(const CEntCompareData& order)
{
    CListBox* pList = List(IDC_ENT_CURRENT);
    // Must run before ResetContent, because CurrentObjects finds the old keys through the list
    // entries.
    for (CCloneableObject* pObject : CurrentObjects())
        Forget(pObject);
    if (pList != nullptr)
        pList->ResetContent();
    // Clones leave the given order untouched, so the defaults can be applied again after the user
    // has edited the list.
    for (INT_PTR i = 0; i < order.m_keys.GetSize(); ++i)
        AddCurrent(Keep(order.m_keys[i]->Clone()));
    if (pList != nullptr)
        pList->SetCurSel(0);
    UpdateButtons();
}

void CEntCompareCtrls::OnInitCtrls(CWnd* pHost)
{
    // The base sets this too, but FillCurrent needs the host earlier to find the list box.
    m_pHost = pHost;
    if (m_defaultData.m_keys.GetSize() == 0 && m_pReg != nullptr) {
        const CEntMatchData none;
        m_pReg->GetEntCompareData(m_defaultData, m_pMatchData != nullptr ? *m_pMatchData : none);
    }
    if (CWnd* pDefaults = pHost->GetDlgItem(IDC_ENT_COMPARE_DEFAULTS))
        pDefaults->ShowWindow(m_defaultData.m_keys.GetSize() > 0 ? SW_SHOW : SW_HIDE);
    FillCurrent(m_compareData);
    CEntListPairCtrls::OnInitCtrls(pHost);
}

// The entry is deleted and inserted again while its object stays owned. In A, B, C, moving A down
// leaves B, C and inserts A at index 1, giving B, A, C. Moving A up would give index -1, and
// moving C down index 3, so both return early.
void CEntCompareCtrls::Move(int nStep)
{
    int nIndex = LB_ERR;
    CCloneableObject* pObject = SelectedObject(IDC_ENT_CURRENT, &nIndex);
    CListBox* pList = List(IDC_ENT_CURRENT);
    if (pObject == nullptr || nIndex + nStep < 0 || nIndex + nStep >= pList->GetCount())
        return;
    pList->DeleteString(UINT(nIndex));
    pList->SetCurSel(AddCurrent(pObject, nIndex + nStep));
    UpdateButtons();
}

BOOL CEntCompareCtrls::OnCtrlCommand(UINT nId, UINT nCode)
{
    if (nCode == BN_CLICKED) {
        switch (nId) {
            case IDC_ENT_COMPARE_UP: Move(-1); return TRUE;
            case IDC_ENT_COMPARE_DOWN: Move(1); return TRUE;
            case IDC_ENT_COMPARE_DEFAULTS:
                FillCurrent(m_defaultData);
                FillAvailable();
                return TRUE;
            case IDC_ENT_COMPARE_CLEAR: {
                CEntCompareData none;
                FillCurrent(none);
                FillAvailable();
                return TRUE;
            }
            default: break;
        }
    }
    // Whatever is not handled above, including list notifications, goes to the shared handling.
    return CEntListPairCtrls::OnCtrlCommand(nId, nCode);
}

BOOL CEntCompareCtrls::OnOkCtrls()
{
    const std::vector<CCloneableObject*> keys = CurrentObjects();
    if (keys.empty()) {
        ShowWarning(nullptr, 0, "You must set up at least one sort field");
        return FALSE;
    }
    // Compares every pair once. Two keys on one field are still accepted if IsSameOrder finds a
    // difference with their directions made equal.
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size(); ++j) {
            auto* pFirst = static_cast<CFieldCompareData*>(keys[i]);
            auto* pSecond = static_cast<CFieldCompareData*>(keys[j]);
            if (pFirst->m_nField != pSecond->m_nField)
                continue;
            // Keys on one field are the same sort field whatever their directions.
            const BOOL bFirst = pFirst->m_bAscending, bSecond = pSecond->m_bAscending;
            pFirst->SetAscending(TRUE);
            pSecond->SetAscending(TRUE);
            const BOOL bSame = pFirst->IsSameOrder(pSecond);
            // The directions are put back before the result is acted on, as these are the list's
            // own objects and remain in use if OK is refused.
            pFirst->SetAscending(bFirst);
            pSecond->SetAscending(bSecond);
            if (bSame) {
                ShowWarning(nullptr, 0,
                            "You have set up the same sort field (%s) twice or more.\n\nEach different sort field may "
                            "only be given once.",
                            LPCTSTR(FieldLabel(pFirst->m_nField)));
                return FALSE;
            }
        }
    CEntCompareData result;
    for (CCloneableObject* pObject : keys)
        result.m_keys.Add(static_cast<CFieldCompareData*>(pObject->Clone()));
    // Reached only after all checks, so a refused OK leaves the previous order in place.
    m_compareData = result;
    return TRUE;
}
