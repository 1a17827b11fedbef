// The document shows search results that a record's command asked for (the relatives
// of an animal, the animals of a contact) in the register's record view.
#include "document/reg_doc.h"
#include "document/reg_view_search.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "foundation/term_expansion.h"
#include "platform/gui/view.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

// Reuses the register's one "subset" index for each search, so new results replace the earlier
// ones. The view, that index and a displayed index are all checked first, and a FALSE return has
// changed nothing.
BOOL CRegDoc::ShowSearchResults(CReg* pReg, const CEntMatchData& condition, const CEntCompareData& order,
                                const CRegIndexColItemArray& columns, LPCTSTR pszDescription)
{
    CRegViewSearch* pView = pReg != nullptr ? FindRegViewSearch(pReg->GetRegisterPosition()) : nullptr;
    CRegIndex* pSubset = pReg != nullptr ? pReg->FindIndexByName("subset") : nullptr;
    if (pView == nullptr || pSubset == nullptr || pView->GetDisplayedIndex() == nullptr)
        return FALSE;
    if (pView->GetDisplayedIndex() != pSubset)
        pView->ShowIndex(pSubset);
    // Asking again for the same condition and order skips the rebuild and keeps the history
    // entries.
    if (pSubset->GetSubset() != condition || pSubset->GetSortOrder() != order) {
        // The rebuild reads the index whose range of matching records is narrowest,
        // which for a relation is the index the relation names.
        pSubset->Redefine(order, condition);
        // History entries for the subset were made against the old results, and would lead into a
        // different set of records after the redefinition.
        RemoveSubsetHistoryElts(pReg->GetRegisterPosition());
    }
    if (pSubset->m_columns != columns)
        pSubset->SetColumns(columns);
    const CString strDescription = ExpandTermsText(pszDescription != nullptr ? pszDescription : "");
    pSubset->m_strDescription = strDescription;
    pSubset->SetTitle("Search Results - " + strDescription);
    // The subset's title has just changed, so the list of indexes is flagged as changed too.
    pReg->m_bIndexListChanged = TRUE;
    // The place kept from the last search is dropped both in the index and in the view, so the new
    // results open with no record selected.
    pSubset->RememberPosition(NO_RECORD);
    pView->ResetSelectedPosition();
    pView->ActivateSearchView();
    pView->UpdateSearchView();
    pView->FocusIndexList();
    return TRUE;
}

// Views of other kinds fail the cast and are passed over. The first view in the document's order
// wins when two show the same register.
CRegViewSearch* CRegDoc::FindRegViewSearch(int nRegister)
{
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        auto* pView = dynamic_cast<CRegViewSearch*>(GetNextView(pos));
        CReg* pReg = pView != nullptr ? pView->GetSearchRegister() : nullptr;
        if (pReg != nullptr && pReg->GetRegisterPosition() == nRegister)
            return pView;
    }
    return nullptr;
}

// Reads the first search view in the document's order that has both a register and an index. When
// there is none, it returns FALSE and leaves the caller's place untouched.
BOOL CRegDoc::GetActivePlace(CRegDocHistoryElt& place)
{
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        auto* pView = dynamic_cast<CRegViewSearch*>(GetNextView(pos));
        CReg* pReg = pView != nullptr ? pView->GetSearchRegister() : nullptr;
        const CRegIndex* pIndex = pView != nullptr ? pView->GetDisplayedIndex() : nullptr;
        if (pReg == nullptr || pIndex == nullptr)
            continue;
        const int nPosition = pView->GetSelectedPosition();
        place.m_nRegister = pReg->GetRegisterPosition();
        place.m_strIndex = pIndex->GetName();
        // A selection outside the index counts as no record: in an index of 5 entries, positions
        // -1 and 5 both give NO_RECORD.
        place.m_nRecord = nPosition >= 0 && nPosition < pIndex->GetCount() ? pIndex->GetEntNo(nPosition) : NO_RECORD;
        return TRUE;
    }
    return FALSE;
}
