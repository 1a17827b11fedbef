/*
 * Runs an available list of templates and a current list of configured objects, with derived
 * classes deciding what the objects are. The list entries hold raw pointers, while m_owned owns
 * the objects behind both lists. Adding clones a template, edits the clone and keeps it only if
 * confirmed; changing edits the current object itself. The register must be set before
 * OnInitCtrls, which stores the host that the other methods use to reach the controls.
 */
#include "fields_ui/ent_list_pair_ctrls.h"

#include "fields/ent_config.h"
#include "platform/gui/list_box.h"
#include "platform/gui/wnd.h"
#include "storage/reg.h"

#include <algorithm>

// The derived constructor replaces the zero m_nChangeId with the id of its own Change button.
CEntListPairCtrls::CEntListPairCtrls() : m_pReg(nullptr), m_pHost(nullptr), m_nChangeId(0), m_bCommonOnly(TRUE) {}

CEntListPairCtrls::~CEntListPairCtrls() = default;

// Null until a host is set or when the host lacks the control, so callers that may run then must
// test it.
CListBox* CEntListPairCtrls::List(UINT nId) const
{
    return m_pHost != nullptr ? static_cast<CListBox*>(m_pHost->GetDlgItem(int(nId))) : nullptr;
}

// Takes ownership and returns the same pointer for use as item data. The order of m_owned says
// nothing about list order.
CCloneableObject* CEntListPairCtrls::Keep(CCloneableObject* pObject)
{
    m_owned.emplace_back(pObject);
    return pObject;
}

// Deletes the object if it is owned here and ignores other pointers. The caller must drop or
// replace any list entry that still points to it.
void CEntListPairCtrls::Forget(CCloneableObject* pObject)
{
    auto it = std::find_if(m_owned.begin(), m_owned.end(), [&](const auto& p) { return p.get() == pObject; });
    if (it != m_owned.end())
        m_owned.erase(it);
}

CCloneableObject* CEntListPairCtrls::SelectedObject(UINT nListId, int* pnIndex) const
{
    CListBox* pList = List(nListId);
    const int nIndex = pList != nullptr ? pList->GetCurSel() : LB_ERR;
    // The index is reported even when nothing is selected, as LB_ERR.
    if (pnIndex != nullptr)
        *pnIndex = nIndex;
    return nIndex == LB_ERR ? nullptr : reinterpret_cast<CCloneableObject*>(pList->GetItemDataPtr(nIndex));
}

CString CEntListPairCtrls::FieldLabel(EField nField) const
{
    return m_pReg != nullptr ? m_pReg->GetFieldShortLabel(nField) : CString();
}

int CEntListPairCtrls::AddCurrent(CCloneableObject* pObject, int nIndex)
{
    CListBox* pList = List(IDC_ENT_CURRENT);
    if (pList == nullptr)
        return LB_ERR;
    const CString strText = FieldLabel(FieldOf(pObject)) + ", " + Describe(pObject);
    // A negative index leaves the position to AddString. The object is then tied to the index
    // returned, which need not be the one asked for.
    const int nItem = nIndex < 0 ? pList->AddString(strText) : pList->InsertString(nIndex, strText);
    pList->SetItemDataPtr(nItem, pObject);
    return nItem;
}

std::vector<CCloneableObject*> CEntListPairCtrls::CurrentObjects() const
{
    std::vector<CCloneableObject*> objects;
    CListBox* pList = List(IDC_ENT_CURRENT);
    for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i)
        objects.push_back(reinterpret_cast<CCloneableObject*>(pList->GetItemDataPtr(i)));
    return objects;
}

void CEntListPairCtrls::FillAvailable()
{
    CListBox* pList = List(IDC_ENT_AVAILABLE);
    if (pList == nullptr)
        return;
    // The objects of the old entries go with them.
    for (int i = 0; i < pList->GetCount(); ++i)
        Forget(reinterpret_cast<CCloneableObject*>(pList->GetItemDataPtr(i)));
    pList->ResetContent();
    const CEntConfig* pConfig = m_pReg != nullptr ? m_pReg->GetConfig() : nullptr;
    // A host without the check box gets no filter, even though m_bCommonOnly starts as TRUE.
    const BOOL bFilter = m_bCommonOnly && m_pHost->GetDlgItem(IDC_ENT_COMMON_ONLY) != nullptr;
    const CFieldArray& fields = OfferedFields();
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        // With the filter on and no configuration, no field qualifies and the list stays empty.
        if (bFilter && (pConfig == nullptr || !pConfig->m_typicalFields.Contains(fields[i])))
            continue;
        CCloneableObject* pObject = NewObject(fields[i]);
        if (pObject == nullptr)
            continue;
        Keep(pObject);
        const int nItem = pList->AddString(FieldLabel(fields[i]));
        pList->SetItemDataPtr(nItem, pObject);
    }
    pList->SetCurSel(0);
    UpdateButtons();
}

void CEntListPairCtrls::UpdateButtons()
{
    if (m_pHost == nullptr)
        return;
    const BOOL bAvailable = SelectedObject(IDC_ENT_AVAILABLE) != nullptr;
    const BOOL bCurrent = SelectedObject(IDC_ENT_CURRENT) != nullptr;
    if (CWnd* p = m_pHost->GetDlgItem(IDC_ENT_ADD))
        p->EnableWindow(bAvailable);
    if (CWnd* p = m_pHost->GetDlgItem(IDC_ENT_REMOVE))
        p->EnableWindow(bCurrent);
    // The id differs between the groups, so it is looked up through m_nChangeId.
    if (CWnd* p = m_pHost->GetDlgItem(int(m_nChangeId)))
        p->EnableWindow(bCurrent);
}

void CEntListPairCtrls::OnInitCtrls(CWnd* pHost)
{
    m_pHost = pHost;
    if (CWnd* pCommon = m_pHost->GetDlgItem(IDC_ENT_COMMON_ONLY)) {
        // A record type without common fields would offer nothing while the box is on.
        const CEntConfig* pConfig = m_pReg != nullptr ? m_pReg->GetConfig() : nullptr;
        const BOOL bHasCommon = pConfig != nullptr && pConfig->m_typicalFields.GetSize() > 0;
        // The flag must be settled before FillAvailable, which reads it to decide what to offer.
        if (!bHasCommon)
            m_bCommonOnly = FALSE;
        pCommon->EnableWindow(bHasCommon);
        m_pHost->CheckDlgButton(IDC_ENT_COMMON_ONLY, m_bCommonOnly ? BST_CHECKED : BST_UNCHECKED);
    }
    FillAvailable();
    if (CListBox* pCurrent = List(IDC_ENT_CURRENT))
        pCurrent->SetCurSel(0);
    UpdateButtons();
}

BOOL CEntListPairCtrls::OnCtrlCommand(UINT nId, UINT nCode)
{
    if (nId == IDC_ENT_AVAILABLE || nId == IDC_ENT_CURRENT) {
        if (nCode == LBN_SELCHANGE)
            UpdateButtons();
        else if (nCode == LBN_DBLCLK)
            nId == IDC_ENT_AVAILABLE ? OnAdd() : OnChange();
        // Every notification of the two lists counts as handled, even those that need no action.
        return TRUE;
    }
    if (nCode != BN_CLICKED)
        return FALSE;
    if (nId == IDC_ENT_ADD)
        OnAdd();
    else if (nId == IDC_ENT_REMOVE)
        OnRemove();
    else if (nId == m_nChangeId)
        OnChange();
    else if (nId == IDC_ENT_COMMON_ONLY) {
        m_bCommonOnly = m_pHost->IsDlgButtonChecked(IDC_ENT_COMMON_ONLY) == BST_CHECKED;
        FillAvailable();
    } else
        return FALSE;
    return TRUE;
}

// The template stays in the available list, so one field can be added several times.
void CEntListPairCtrls::OnAdd()
{
    const CCloneableObject* pTemplate = SelectedObject(IDC_ENT_AVAILABLE);
    if (pTemplate == nullptr)
        return;
    // Until the edit is confirmed the clone belongs to this pointer, so cancelling deletes it.
    std::unique_ptr<CCloneableObject> pNew(pTemplate->Clone());
    if (!EditObject(pNew.get()))
        return;
    CCloneableObject* pKept = Keep(pNew.release());
    List(IDC_ENT_CURRENT)->SetCurSel(AddCurrent(pKept));
    OnCurrentChanged();
    UpdateButtons();
}

void CEntListPairCtrls::OnRemove()
{
    int nIndex = LB_ERR;
    CCloneableObject* pObject = SelectedObject(IDC_ENT_CURRENT, &nIndex);
    if (pObject == nullptr)
        return;
    CListBox* pList = List(IDC_ENT_CURRENT);
    pList->DeleteString(UINT(nIndex));
    // Comes after DeleteString, so the list never holds a pointer to a deleted object.
    Forget(pObject);
    // Selects the entry that moved into the gap, or the new last one. Removing index 2 of 3
    // selects min(2, 1) = 1; removing the only entry gives -1, which clears the selection.
    pList->SetCurSel(std::min(nIndex, pList->GetCount() - 1));
    OnCurrentChanged();
    UpdateButtons();
}

void CEntListPairCtrls::OnChange()
{
    int nIndex = LB_ERR;
    CCloneableObject* pObject = SelectedObject(IDC_ENT_CURRENT, &nIndex);
    if (pObject == nullptr || !EditObject(pObject))
        return;
    CListBox* pList = List(IDC_ENT_CURRENT);
    // The object was edited in place but its text was built earlier, so the entry is rebuilt at
    // the same index. The number of entries is unchanged, and OnCurrentChanged is not called.
    pList->DeleteString(UINT(nIndex));
    pList->SetCurSel(AddCurrent(pObject, nIndex));
    UpdateButtons();
}
