/*
 * Runs the column chooser on two list boxes of a host dialog, one with the offered columns and one
 * with the chosen ones. Each entry carries a pointer to a column item owned by the chooser, so
 * text, order and item travel together through the list box. Init must come first, as it stores
 * the host and register and fills both lists; the host then passes its commands to
 * OnChooserCommand, which moves, edits or refills entries. While the dialog is open the chosen
 * list box holds the working state, and SaveChoice copies it back to m_chosen. The offered list is
 * derived from the chosen one, so the chosen list is filled first.
 */
#include "record_ui/reg_index_display_cols_mixin.h"

#include "fields/ent_config.h"
#include "platform/gui/list_box.h"
#include "platform/gui/wnd.h"
#include "record_ui/reg_index_col_item_dlg.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "ui/message_box.h"

#include <algorithm>

namespace {

// Field columns of the dictionary: the fields that can be shown, then the counts of
// linked records.
void AddFieldColumns(CRegIndexColItemArray& offered, const CFieldArray& fields, const CEntConfig& config,
                     BOOL bCommonOnly)
{
    for (INT_PTR i = 0; i < fields.GetSize(); ++i)
        if (!bCommonOnly || config.m_typicalFields.Contains(fields[i]))
            offered.Add(CRegIndexColItem(fields[i]));
}

BOOL ArrayHolds(const CRegIndexColItemArray& items, const CRegIndexColItem& item)
{
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        if (items[i].IsEqual(item))
            return TRUE;
    return FALSE;
}

} // namespace

CRegIndexDisplayColsMixin::CRegIndexDisplayColsMixin()
    : m_bAllowEmpty(FALSE), m_bAllowCustom(TRUE), m_pSortOrder(nullptr), m_pCondition(nullptr), m_dwExtraValue(0),
      m_dwExtraMask(0), m_pHost(nullptr), m_pReg(nullptr), m_bCommonOnly(TRUE), m_pCustomPrototype(nullptr)
{}

CRegIndexDisplayColsMixin::~CRegIndexDisplayColsMixin() = default;

CListBox* CRegIndexDisplayColsMixin::List(UINT nId) const
{
    return m_pHost != nullptr ? static_cast<CListBox*>(m_pHost->GetDlgItem(int(nId))) : nullptr;
}

CString CRegIndexDisplayColsMixin::ListText(const CRegIndexColItem& item) const { return item.GetFieldHeading(m_pReg); }

// Gives null for a missing list box, a row out of range and LB_ERR (-1), so callers can pass
// GetCurSel's result unchecked.
const CRegIndexColItem* CRegIndexDisplayColsMixin::ItemAt(UINT nListId, int nIndex) const
{
    CListBox* pList = List(nListId);
    if (pList == nullptr || nIndex < 0 || nIndex >= pList->GetCount())
        return nullptr;
    return reinterpret_cast<const CRegIndexColItem*>(pList->GetItemDataPtr(nIndex));
}

void CRegIndexDisplayColsMixin::AddItem(UINT nListId, const CRegIndexColItem& item, int nIndex)
{
    CListBox* pList = List(nListId);
    if (pList == nullptr)
        return;
    // The list box stores a bare pointer, so the copy must live as long as the entry. Copies stay
    // in m_owned after their entry is deleted and go with the chooser, which keeps pointers read
    // from the lists valid through a refill.
    m_owned.push_back(std::make_unique<CRegIndexColItem>(item));
    // A negative position appends. The row is taken from the call's result, because AddString in a
    // sorted list box may place the text elsewhere than at the end.
    const int nItem = nIndex < 0 ? pList->AddString(ListText(item)) : pList->InsertString(nIndex, ListText(item));
    pList->SetItemDataPtr(nItem, m_owned.back().get());
}

// Collects in a fixed order: indexable fields, linked-record fields, then the register's extra
// columns. Without a register or its configuration the result is empty.
void CRegIndexDisplayColsMixin::GetOffered(CRegIndexColItemArray& offered) const
{
    offered.RemoveAll();
    const CEntConfig* pConfig = m_pReg != nullptr ? m_pReg->GetConfig() : nullptr;
    if (pConfig == nullptr)
        return;
    // m_bCommonOnly starts TRUE, but it counts only where the host has the check box; a dialog
    // without the box offers everything, as its user could not switch the filter off.
    const BOOL bCommon = m_bCommonOnly && m_pHost->GetDlgItem(IDC_COLS_COMMON_ONLY) != nullptr;
    AddFieldColumns(offered, pConfig->m_indexableFields, *pConfig, bCommon);
    AddFieldColumns(offered, pConfig->m_backrefFields, *pConfig, bCommon);
    CRegIndexColItemArray extra;
    // In the common view bit 0 joins both mask and value, so an extra column must also have that
    // bit set. A mask of 6 with value 2 becomes mask 7 with value 3.
    m_pReg->BuildIndexColItems(bCommon ? m_dwExtraMask | 1 : m_dwExtraMask,
                               bCommon ? m_dwExtraValue | 1 : m_dwExtraValue, extra);
    for (INT_PTR i = 0; i < extra.GetSize(); ++i)
        offered.Add(extra[i]);
}

void CRegIndexDisplayColsMixin::FillChosen()
{
    if (CListBox* pList = List(IDC_COLS_CHOSEN)) {
        pList->ResetContent();
        for (INT_PTR i = 0; i < m_chosen.GetSize(); ++i)
            AddItem(IDC_COLS_CHOSEN, m_chosen[i]);
        pList->SetCurSel(0);
    }
}

void CRegIndexDisplayColsMixin::FillAvailable()
{
    CListBox* pList = List(IDC_COLS_AVAILABLE);
    if (pList == nullptr)
        return;
    pList->ResetContent();
    // The chosen columns are read from the list box and not from m_chosen, since additions and
    // removals not yet saved exist only there.
    CRegIndexColItemArray chosen;
    CListBox* pChosen = List(IDC_COLS_CHOSEN);
    for (int i = 0; pChosen != nullptr && i < pChosen->GetCount(); ++i)
        chosen.Add(*ItemAt(IDC_COLS_CHOSEN, i));
    CRegIndexColItemArray offered;
    GetOffered(offered);
    for (INT_PTR i = 0; i < offered.GetSize(); ++i)
        if (!ArrayHolds(chosen, offered[i]))
            AddItem(IDC_COLS_AVAILABLE, offered[i]);
    // The prototype is recognised by its address, and each refill creates a new one, so the old
    // address is dropped first. AddItem has just pushed the item when m_owned.back() is read.
    m_pCustomPrototype = nullptr;
    if (m_bAllowCustom) {
        AddItem(IDC_COLS_AVAILABLE, CRegIndexColItem("Custom", "ENTER TEXT"));
        m_pCustomPrototype = m_owned.back().get();
    }
    pList->SetCurSel(0);
    // Selecting a row by code sends no LBN_SELCHANGE, so the buttons are brought up to date by
    // hand here and after the other SetCurSel calls.
    UpdateButtons();
}

void CRegIndexDisplayColsMixin::UpdateButtons()
{
    CListBox* pChosen = List(IDC_COLS_CHOSEN);
    const int nChosen = pChosen != nullptr ? pChosen->GetCurSel() : LB_ERR;
    const int nCount = pChosen != nullptr ? pChosen->GetCount() : 0;
    auto enable = [&](UINT nId, BOOL bEnable) {
        if (CWnd* p = m_pHost->GetDlgItem(int(nId)))
            p->EnableWindow(bEnable);
    };
    enable(IDC_COLS_ADD, ItemAt(IDC_COLS_AVAILABLE, List(IDC_COLS_AVAILABLE)->GetCurSel()) != nullptr);
    enable(IDC_COLS_REMOVE, nChosen != LB_ERR);
    enable(IDC_COLS_CHANGE, nChosen != LB_ERR);
    // With three chosen columns, row 0 allows only Down and row 2 only Up, as 2 + 1 is not below
    // 3. These are the same limits Move checks.
    enable(IDC_COLS_UP, nChosen != LB_ERR && nChosen > 0);
    enable(IDC_COLS_DOWN, nChosen != LB_ERR && nChosen + 1 < nCount);
}

void CRegIndexDisplayColsMixin::Init(CWnd* pHost, CReg* pReg)
{
    m_pHost = pHost;
    m_pReg = pReg;
    // The defaults come first because an empty choice is filled from them, and because the Reset
    // button is shown only when there are some.
    ComputeDefaults();
    if (m_chosen.GetSize() == 0)
        m_chosen.Copy(m_defaults);
    if (CWnd* pReset = pHost->GetDlgItem(IDC_COLS_RESET))
        pReset->ShowWindow(m_defaults.GetSize() > 0 ? SW_SHOW : SW_HIDE);
    if (CWnd* pCommon = pHost->GetDlgItem(IDC_COLS_COMMON_ONLY)) {
        // A record type without common fields would offer only its extra columns.
        const CEntConfig* pConfig = pReg != nullptr ? pReg->GetConfig() : nullptr;
        const BOOL bHasCommon = pConfig != nullptr && pConfig->m_typicalFields.GetSize() > 0;
        if (!bHasCommon)
            m_bCommonOnly = FALSE;
        pCommon->EnableWindow(bHasCommon);
        pHost->CheckDlgButton(IDC_COLS_COMMON_ONLY, m_bCommonOnly ? BST_CHECKED : BST_UNCHECKED);
    }
    FillChosen();
    FillAvailable();
}

// Moves the selected row by deleting it and inserting a copy. The target counts rows after the
// deletion: in A, B, C, moving A down deletes row 0 and inserts at 1, which gives B, A, C. A step
// past either end does nothing.
void CRegIndexDisplayColsMixin::Move(int nStep)
{
    CListBox* pList = List(IDC_COLS_CHOSEN);
    const int nIndex = pList->GetCurSel();
    if (nIndex == LB_ERR || nIndex + nStep < 0 || nIndex + nStep >= pList->GetCount())
        return;
    const CRegIndexColItem item = *ItemAt(IDC_COLS_CHOSEN, nIndex);
    pList->DeleteString(UINT(nIndex));
    AddItem(IDC_COLS_CHOSEN, item, nIndex + nStep);
    pList->SetCurSel(nIndex + nStep);
    UpdateButtons();
}

void CRegIndexDisplayColsMixin::Transfer(UINT nFrom)
{
    CListBox* pFrom = List(nFrom);
    const int nIndex = pFrom->GetCurSel();
    const CRegIndexColItem* pItem = ItemAt(nFrom, nIndex);
    if (pItem == nullptr)
        return;
    CRegIndexColItem item = *pItem;
    // The prototype entry stays in the available list; only its edited copy is appended to the
    // chosen list. Cancelling the edit adds nothing.
    if (pItem == m_pCustomPrototype) {
        // A new column of the user's own, described before it joins the chosen ones.
        if (!EditIndexColItem(item, m_pReg, m_pHost))
            return;
        AddItem(IDC_COLS_CHOSEN, item);
        List(IDC_COLS_CHOSEN)->SetCurSel(List(IDC_COLS_CHOSEN)->GetCount() - 1);
        UpdateButtons();
        return;
    }
    // The row must be gone before FillAvailable runs below, as a column still in the chosen list
    // would not be offered again.
    pFrom->DeleteString(UINT(nIndex));
    // The row that moved up into the gap is selected. After the last row was taken the new last
    // one is, and an emptied list gets -1, which means no selection.
    pFrom->SetCurSel(std::min(nIndex, pFrom->GetCount() - 1));
    if (nFrom == IDC_COLS_AVAILABLE) {
        AddItem(IDC_COLS_CHOSEN, item);
        List(IDC_COLS_CHOSEN)->SetCurSel(List(IDC_COLS_CHOSEN)->GetCount() - 1);
    } else {
        // A column goes back to the offered ones with its default heading; one that is
        // not offered in this view (another view's, or a column of its own) goes away.
        FillAvailable();
    }
    UpdateButtons();
}

// Other notifications of the two list boxes are claimed too, though only selection changes and
// double clicks act. A double click does the same as Add or Remove for that list.
BOOL CRegIndexDisplayColsMixin::OnChooserCommand(UINT nId, UINT nCode)
{
    if (nId == IDC_COLS_AVAILABLE || nId == IDC_COLS_CHOSEN) {
        if (nCode == LBN_SELCHANGE)
            UpdateButtons();
        else if (nCode == LBN_DBLCLK)
            Transfer(nId);
        return TRUE;
    }
    if (nCode != BN_CLICKED)
        return FALSE;
    switch (nId) {
        case IDC_COLS_ADD: Transfer(IDC_COLS_AVAILABLE); return TRUE;
        case IDC_COLS_REMOVE: Transfer(IDC_COLS_CHOSEN); return TRUE;
        case IDC_COLS_UP: Move(-1); return TRUE;
        case IDC_COLS_CHANGE: ChangeChosen(); return TRUE;
        case IDC_COLS_DOWN: Move(1); return TRUE;
        // Reset and Clear write m_chosen at once and refill both lists from it, chosen list first.
        case IDC_COLS_RESET:
            m_chosen.Copy(m_defaults);
            FillChosen();
            FillAvailable();
            return TRUE;
        case IDC_COLS_CLEAR:
            m_chosen.RemoveAll();
            FillChosen();
            FillAvailable();
            return TRUE;
        case IDC_COLS_COMMON_ONLY:
            m_bCommonOnly = m_pHost->IsDlgButtonChecked(IDC_COLS_COMMON_ONLY) == BST_CHECKED;
            // Only the offered list depends on the view; columns already chosen stay even if the
            // common view would not offer them.
            FillAvailable();
            return TRUE;
        default: return FALSE;
    }
}

void CRegIndexDisplayColsMixin::ChangeChosen()
{
    CListBox* pList = List(IDC_COLS_CHOSEN);
    const int nIndex = pList != nullptr ? pList->GetCurSel() : LB_ERR;
    const CRegIndexColItem* pItem = ItemAt(IDC_COLS_CHOSEN, nIndex);
    if (pItem == nullptr)
        return;
    CRegIndexColItem item = *pItem;
    if (!EditIndexColItem(item, m_pReg, m_pHost))
        return;
    // A list box cannot change an entry's text in place, so the edited copy replaces the entry at
    // the same row. The edit works on a copy, so cancelling leaves the entry as it was.
    pList->DeleteString(UINT(nIndex));
    AddItem(IDC_COLS_CHOSEN, item, nIndex);
    pList->SetCurSel(nIndex);
    UpdateButtons();
}

void CRegIndexDisplayColsMixin::ComputeDefaults()
{
    // Defaults given by the caller, or left from an earlier Init, are kept. Without a sort order
    // and conditions there is nothing to derive them from.
    if (m_defaults.GetSize() > 0 || m_pReg == nullptr || (m_pSortOrder == nullptr && m_pCondition == nullptr))
        return;
    const CRegIndex* pIndex = m_strIndexName.IsEmpty() ? nullptr : m_pReg->FindIndexByName(m_strIndexName);
    // The sort columns belong to the user's own indexes and searches.
    const BOOL bUserIndex = pIndex != nullptr && pIndex->m_nInternal == 0 && !pIndex->GetTitle().IsEmpty() &&
                            (pIndex->m_dwStandardFlags & 1) == 0;
    // The sort order is passed on only for a named index that passes the test above; otherwise
    // null goes in its place and the conditions remain as the source.
    m_defaults.BuildFromCompareData(m_pReg, bUserIndex ? m_pSortOrder : nullptr, m_pCondition, pIndex, bUserIndex);
}

BOOL CRegIndexDisplayColsMixin::SaveChoice()
{
    CRegIndexColItemArray chosen;
    CListBox* pList = List(IDC_COLS_CHOSEN);
    for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i)
        chosen.Add(*ItemAt(IDC_COLS_CHOSEN, i));
    // The check comes before the copy, so a refused empty choice leaves m_chosen as it was.
    if (chosen.GetSize() == 0 && !m_bAllowEmpty) {
        ShowWarning(nullptr, 0, "You must select at least one column");
        return FALSE;
    }
    m_chosen.Copy(chosen);
    return TRUE;
}
