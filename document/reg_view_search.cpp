/*
 * Runs the finds, searches and saved searches of a record view against the register it shows. A
 * find stores its condition in the register and ends in FindAndSelect, which moves the selection
 * and decides whether Find Next is available. The simple, advanced and saved searches each arrive
 * at a condition, a sort order and columns and hand them to ShowSearchResults, which redefines the
 * subset index and, when something matched, switches the view to it. A remembered search waits in
 * the m_last members until SaveLastSearch adds it to the register. The command updates at the end
 * rebuild their menus before setting their own item's state.
 */
#include "document/reg_view_search.h"

#include "document/reg_view_search_cmds.h"

#include "document/config_object_operations.h"
#include "document/reg_doc.h"
#include "document/saved_searches_dlg.h"
#include "document/similarity_search_dlg.h"
#include "fields/saved_search.h"
#include "fields/simple_search_query.h"
#include "fields_ui/ent_match_dlg.h"
#include "fields_ui/field_match_dlg.h"
#include "fields_ui/reg_simple_search_dlg.h"
#include "foundation/named_string_map.h"
#include "foundation/number_text.h"
#include "platform/gui/menu.h"
#include "platform/gui/window_api.h"
#include "record_ui/dynamic_menu_cmds.h"
#include "record_ui/ent_ui.h"
#include "record_ui/reg_index_data_sheet.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "ui/keyboard_letters.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"
#include "ui/my_menu.h"

#include <memory>

namespace {

const char kSubsetIndexName[] = "subset";
const char kNoSearchData[] = "No search data set";
const char kPowerFindIntro[] =
    "Use this feature to find and select a record listed within the main window that matches multiple "
    "conditions.\n\nNOTE: If, instead, you want to list just those records that match specific conditions - i.e. "
    "hide the others temporarily - use the 'Search' or 'Advanced Search' option on the Animal menu. Or, to find and "
    "select a record matching just one condition you can use 'Find' (also on the Animal menu).";
// The prompt that says a search found nothing: shown and switched off under the key the
// message prompts list, so that the user can switch it on again there.
const char kNothingFoundPrompt[] = "SearchResultNone";

// The last find conditions and the saved searches belong to the register, so a change to them has
// to set its document's modified flag. A null register, or one without a document, is passed over,
// which lets callers leave out the check.
void MarkDocumentModified(CReg* pReg)
{
    if (pReg != nullptr && pReg->GetDocument() != nullptr)
        pReg->GetDocument()->SetModifiedFlag();
}

// A restrictive set holding a copy of the condition.
void MakeSingleConditionSet(const CFieldMatchData* pCondition, CEntMatchData& set)
{
    // Emptied first, so the set ends with one condition, or with none when pCondition is null. The
    // clone keeps the set independent of the condition the register holds.
    set.RemoveAll();
    set.m_bRelaxed = FALSE;
    if (pCondition != nullptr)
        set.m_conditions.Add(static_cast<CFieldMatchData*>(pCondition->Clone()));
}

} // namespace

// Find Next starts disabled and stays so until FindAndSelect succeeds once.
CRegViewSearch::CRegViewSearch() : m_bLastFindQuick(TRUE), m_bFindNextEnabled(FALSE), m_bHaveLastSearch(FALSE) {}

CRegViewSearch::~CRegViewSearch() = default;

// ---- finds

BOOL CRegViewSearch::CanFind() const { return GetDisplayedIndex() != nullptr && GetSelectedPosition() >= 0; }

BOOL CRegViewSearch::FindAndSelect(BOOL bFromStart, const CEntMatchData& condition)
{
    CRegIndex* pIndex = GetDisplayedIndex();
    if (pIndex == nullptr)
        return FALSE;
    // With no selection the position is -1, so the search after it starts at 0, the same as from
    // the top; with record 4 selected it starts at 5. The record already selected is never tested
    // again, which is what lets Find Next advance.
    const int nStart = bFromStart ? 0 : GetSelectedPosition() + 1;
    const int nFound = pIndex->FindFirstMatch(condition, nStart, NO_RECORD, FINDMATCH_WARN_LENGTHY);
    if (nFound < 0) {
        MessageBeep(MB_OK);
        // A failed find leaves the selection where it was and disables Find Next until another
        // Find or Advanced Find succeeds.
        m_bFindNextEnabled = FALSE;
        return FALSE;
    }
    m_bFindNextEnabled = TRUE;
    SelectPosition(nFound);
    return TRUE;
}

// The dialog edits a clone of the register's last condition, so cancelling changes nothing. On OK
// the condition taken from it is stored if it is new, and the find then runs from the stored one.
void CRegViewSearch::QuickFind()
{
    CReg* pReg = GetSearchRegister();
    if (pReg == nullptr)
        return;
    CQuickFindDlg dialog(GetDialogParent());
    dialog.m_pContext = pReg;
    if (pReg->m_pLastQuickFind != nullptr)
        dialog.SetCondition(static_cast<CFieldMatchData*>(pReg->m_pLastQuickFind->Clone()));
    if (dialog.DoModal() != IDOK)
        return;
    // The condition taken from the dialog is owned here until the register gets it; if it equals
    // the stored one it is deleted on return.
    std::unique_ptr<CFieldMatchData> pCondition(dialog.TakeCondition());
    if (!pCondition)
        return;
    const CFieldMatchData* pOld = pReg->m_pLastQuickFind;
    // The classes are compared first, so IsEqual is only asked about a condition of its own class.
    // An equal condition is not stored again, and the document is not marked as modified for a
    // find that merely repeats the last one.
    const BOOL bSame =
        pOld != nullptr && pOld->GetRuntimeClass() == pCondition->GetRuntimeClass() && pOld->IsEqual(pCondition.get());
    if (!bSame) {
        pReg->SetLastQuickFind(pCondition.release());
        MarkDocumentModified(pReg);
    }
    CEntMatchData set;
    // Built from the register's condition, not from pCondition, which release() has left null
    // whenever the condition was new.
    MakeSingleConditionSet(pReg->m_pLastQuickFind, set);
    // Set before the find runs, so that it records which kind was asked for last even when nothing
    // matches.
    m_bLastFindQuick = TRUE;
    FindAndSelect(dialog.m_bStartAtTop, set);
}

// Works on several conditions as QuickFind does on one: the dialog starts with the register's last
// set, and the set is written back, marking the document, only if the user changed it.
void CRegViewSearch::PowerFind()
{
    CReg* pReg = GetSearchRegister();
    if (pReg == nullptr)
        return;
    CPowerFindDlg dialog(GetDialogParent());
    dialog.m_ctrls.m_pReg = pReg;
    dialog.m_ctrls.m_matchData = pReg->GetLastFindCondition();
    dialog.m_ctrls.m_bAllowEmpty = FALSE;
    dialog.m_ctrls.m_strIntro = kPowerFindIntro;
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_ctrls.m_matchData != pReg->GetLastFindCondition()) {
        pReg->GetLastFindCondition() = dialog.m_ctrls.m_matchData;
        MarkDocumentModified(pReg);
    }
    m_bLastFindQuick = FALSE;
    FindAndSelect(dialog.m_bStartAtTop, pReg->GetLastFindCondition());
}

// The condition is read from the register at each call and the search continues after the current
// selection, so selecting another record in between changes where it resumes.
void CRegViewSearch::FindNext()
{
    CReg* pReg = GetSearchRegister();
    if (pReg == nullptr)
        return;
    CEntMatchData quick;
    if (m_bLastFindQuick)
        MakeSingleConditionSet(pReg->m_pLastQuickFind, quick);
    FindAndSelect(FALSE, m_bLastFindQuick ? quick : pReg->GetLastFindCondition());
}

namespace {

BOOL IsSeparator(const CMyMenu& menu, int nPosition)
{
    const CMyMenuItem* pItem = menu.GetItem(nPosition);
    return pItem != nullptr && (pItem->m_nFlags & MF_SEPARATOR) != 0;
}

} // namespace

// Removes the old tail, empties the table of dynamic commands and then lets the entity's CEntUi
// append its items again. With no register the tail is removed and nothing takes its place.
void CRegViewSearch::UpdateRecordMenuTail(CMenu* pMenu)
{
    CMyMenu* pMyMenu = dynamic_cast<CMyMenu*>(pMenu);
    // The menu may arrive as a plain CMenu around the same handle, so when the cast fails the
    // CMyMenu is looked up by that handle.
    if (pMyMenu == nullptr && pMenu != nullptr)
        pMyMenu = CMyMenu::FromSubmenuHandle(pMenu->GetSafeHmenu());
    if (pMyMenu == nullptr)
        return;
    // The tail begins with the fourth separator; the record's commands and popups each
    // bring their own separator, so the menu reads the same after every refill.
    int nTail = pMyMenu->GetItemCount();
    // With separators at 3, 7, 10 and 14 the tail starts at 14, separator included. A menu with
    // fewer than four keeps nTail at the item count: nothing is removed and the new items go at
    // the end.
    for (int i = 0, nSeparators = 0; i < pMyMenu->GetItemCount(); ++i) {
        if (IsSeparator(*pMyMenu, i) && ++nSeparators == 4) {
            nTail = i;
            break;
        }
    }
    // Removing an item moves the following ones up, so the position stays nTail throughout.
    while (pMyMenu->GetItemCount() > nTail)
        pMyMenu->RemoveItem(UINT(nTail), MF_BYPOSITION);
    CDynamicMenuCmds* pCommands = GetDynamicMenuCommands();
    CReg* pReg = GetSearchRegister();
    if (pCommands != nullptr) {
        // Cleared before AddRelatedMenus fills it, so that commands of the removed items do not
        // linger among the new ones.
        pCommands->Reset();
        pCommands->SetDocument(pReg != nullptr ? pReg->GetDocument() : nullptr);
    }
    if (pReg != nullptr) {
        const CRegIndex* pIndex = GetDisplayedIndex();
        const int nSelected = GetSelectedPosition();
        CEnt* pEnt = nullptr;
        // The position is checked against the count because it may not fit the index now
        // displayed. A failed check and a null result from GetEnt both fall back to the prototype.
        if (pIndex != nullptr && nSelected >= 0 && nSelected < pIndex->GetCount())
            pEnt = pReg->GetEnt(pIndex->GetEntNo(nSelected));
        if (pEnt == nullptr)
            pEnt = pReg->GetPrototype();
        if (pEnt != nullptr) {
            const std::unique_ptr<CEntUi> pUi = CreateEntUi(*pEnt);
            pUi->AppendOwnCommands(pMyMenu);
            pUi->AddRelatedMenus(pMyMenu, pCommands);
        }
    }
    // A separator left at the very end, with nothing after it to divide off, is taken away.
    const int nLast = pMyMenu->GetItemCount() - 1;
    if (nLast >= 0 && IsSeparator(*pMyMenu, nLast))
        pMyMenu->RemoveItem(UINT(nLast), MF_BYPOSITION);
    // The record's own items and its relatives' names get letters the menu leaves free.
    GiveMenuLetters(pMyMenu);
}

// ---- searches

BOOL CRegViewSearch::CanSearch() const
{
    CReg* pReg = GetSearchRegister();
    return pReg != nullptr && pReg->GetAllocationMap().GetCount() > 0 &&
           pReg->FindIndexByName(kSubsetIndexName) != nullptr;
}

// The index is redefined before its count is known, so a search without matches still changes the
// subset and its title. The view is then not switched to it, and the previous last search remains
// the one that can be saved.
BOOL CRegViewSearch::ShowSearchResults(const CEntMatchData& condition, const CEntCompareData& order,
                                       const CRegIndexColItemArray& columns, LPCTSTR pszDescription, BOOL bRemember)
{
    CReg* pReg = GetSearchRegister();
    CRegIndex* pIndex = pReg != nullptr ? pReg->FindIndexByName(kSubsetIndexName) : nullptr;
    if (pIndex == nullptr)
        return FALSE;
    // The same search again keeps the index as it is.
    if (pIndex->GetSubset() != condition || pIndex->GetSortOrder() != order) {
        pIndex->Redefine(order, condition);
        // The subset entries in the document's history go only when the subset is really
        // redefined; a document that is not a CRegDoc skips this step.
        if (CRegDoc* pDoc = dynamic_cast<CRegDoc*>(pReg->GetDocument()))
            pDoc->RemoveSubsetHistoryElts(pReg->GetRegisterPosition());
    }
    // Columns are compared separately, so a change in them alone does not redefine the index.
    if (pIndex->m_columns != columns)
        pIndex->m_columns.Copy(columns);
    const CString strDescription = pszDescription != nullptr ? pszDescription : "";
    pIndex->SetTitle("Search Results - " + strDescription);
    pReg->m_bIndexListChanged = TRUE;

    const int nFound = pIndex->GetCount();
    BOOL bFound = FALSE;
    if (nFound > 0) {
        const CString strCount =
            FormatCountNumber(0, nFound) + (nFound == 1 ? " matching record" : " matching records");
        ShowInfo("SearchResult", 0, "%s found", LPCTSTR(strCount));
        pIndex->m_strDescription = strDescription;
        // Positions remembered from the earlier contents are dropped before the index is shown,
        // since they could point at other records now.
        pIndex->RememberPosition(NO_RECORD);
        ResetSelectedPosition();
        if (GetDisplayedIndex() != pIndex)
            ShowIndex(pIndex);
        // Only a search with matches is remembered. Saved searches pass FALSE, so running one does
        // not replace a search still waiting to be saved.
        if (bRemember) {
            m_lastCondition = condition;
            m_lastOrder = order;
            m_lastColumns.Copy(columns);
            m_bHaveLastSearch = TRUE;
        }
        bFound = TRUE;
    } else if (IsMessageTypeEnabled(kNothingFoundPrompt, nullptr)) {
        ShowInfo(kNothingFoundPrompt, 0, "No matching records found");
    } else {
        MessageBeep(MB_OK);
    }
    // Reached with or without matches, because the index and its title may have changed either
    // way.
    UpdateSearchView();
    return bFound;
}

void CRegViewSearch::Search()
{
    CReg* pReg = GetSearchRegister();
    if (pReg == nullptr)
        return;
    CRegSimpleSearchDlg dialog(pReg, GetDialogParent());
    if (dialog.DoModal() != IDOK)
        return;
    RunSimpleSearch(dialog.m_strQuery);
}

// The parsed terms and modes are combined with the register's field pairs into one condition, from
// which the order and then the columns are derived.
BOOL CRegViewSearch::RunSimpleSearch(LPCTSTR pszQuery)
{
    CReg* pReg = GetSearchRegister();
    if (pReg == nullptr)
        return FALSE;
    // Stored before anything is checked, so the query is kept even when the method goes on to
    // return FALSE.
    pReg->SetSimpleSearchQuery(pszQuery);
    CStringArray terms;
    CDWordArray modes;
    ParseSimpleSearchQuery(pszQuery, terms, modes);
    CDWordArray pairs;
    pReg->GetSimpleSearchFields(pairs);
    CEntMatchData condition;
    BuildSimpleSearchCondition(terms, modes, pairs, condition);
    // Without search fields the dialog's note has said so already.
    if (condition.GetCount() == 0)
        return FALSE;
    CEntCompareData order;
    pReg->GetEntCompareData(order, condition);
    CRegIndexColItemArray columns;
    pReg->BuildSearchColumns(order, condition, columns);
    // The result is ignored: TRUE from this method means that a search ran, not that it found
    // records.
    ShowSearchResults(condition, order, columns, condition.GetDescription(pReg, kNoSearchData, TRUE), TRUE);
    return TRUE;
}

void CRegViewSearch::PowerSearch()
{
    CReg* pReg = GetSearchRegister();
    CRegIndex* pIndex = pReg != nullptr ? pReg->FindIndexByName(kSubsetIndexName) : nullptr;
    if (pIndex == nullptr)
        return;
    CRegIndexDataPropertySheet sheet(pReg, "Advanced Search", GetDialogParent());
    // Starts from the condition the subset index holds now, whichever search put it there. Order
    // and columns start empty, so those of an earlier search are not carried over.
    sheet.SetData(pIndex->GetSubset(), CEntCompareData(), CRegIndexColItemArray());
    if (sheet.DoModal() != IDOK)
        return;
    const CEntMatchData condition = sheet.GetCondition();
    // A sort order or column list the user left empty is derived as for any search.
    CEntCompareData order = sheet.GetOrder();
    if (order.GetCount() == 0)
        pReg->GetEntCompareData(order, condition);
    CRegIndexColItemArray columns;
    columns.Copy(sheet.GetColumns());
    if (columns.GetSize() == 0)
        pReg->BuildSearchColumns(order, condition, columns);
    ShowSearchResults(condition, order, columns, condition.GetDescription(pReg, kNoSearchData, FALSE), TRUE);
}

void CRegViewSearch::ConfigureSimpleSearchFields()
{
    CRegSimpleSearchFieldPairsDlg::Configure(GetSearchRegister(), GetDialogParent());
}

// ---- saved searches

BOOL CRegViewSearch::CanSaveLastSearch() const
{
    CReg* pReg = GetSearchRegister();
    return pReg != nullptr && m_bHaveLastSearch &&
           pReg->GetSavedSearches().GetSize() < CSavedSearch::MAX_SAVED_SEARCHES;
}

void CRegViewSearch::SaveLastSearch()
{
    CReg* pReg = GetSearchRegister();
    if (pReg == nullptr || !CanSaveLastSearch())
        return;
    // The names already in use are collected as keys, for the name dialog to check the new name
    // against.
    CNamedStringMap names;
    for (INT_PTR i = 0; i < pReg->GetSavedSearches().GetSize(); ++i)
        names.SetAt(pReg->GetSavedSearch(int(i))->m_strName, "");
    CNamedIntMap values;
    CString strName = "New Saved Search";
    if (!AskNewConfigObjectName(strName, GetDialogParent(), "Saved Search", names, values, nullptr, 0))
        return;
    auto pSearch = std::make_unique<CSavedSearch>();
    pSearch->m_strName = strName;
    pSearch->m_condition = m_lastCondition;
    pSearch->m_sortOrder = m_lastOrder;
    pSearch->m_columns.Copy(m_lastColumns);
    // release() hands the search to the register's list, which holds plain pointers.
    pReg->GetSavedSearches().Add(pSearch.release());
    MarkDocumentModified(pReg);
    // The same search cannot be saved twice; the next remembered search sets the flag again.
    m_bHaveLastSearch = FALSE;
}

void CRegViewSearch::ExecuteSavedSearch(UINT nID)
{
    CReg* pReg = GetSearchRegister();
    if (pReg == nullptr || nID < ID_REGVIEW_SEARCH_SAVED_FIRST || nID > ID_REGVIEW_SEARCH_SAVED_LAST)
        return;
    // The offset in the command range is the index in the list: ID 34402 gives 2, the third saved
    // search. An ID beyond the end of the list does nothing.
    const int n = int(nID - ID_REGVIEW_SEARCH_SAVED_FIRST);
    if (n >= pReg->GetSavedSearches().GetSize())
        return;
    // A copy: showing the results may run code that changes the register's list.
    const CSavedSearch search(*pReg->GetSavedSearch(n));
    const CString strDescription =
        "Saved Search '" + search.m_strName + "' - " + search.m_condition.GetDescription(pReg, kNoSearchData, TRUE);
    ShowSearchResults(search.m_condition, search.m_sortOrder, search.m_columns, strDescription, FALSE);
}

void CRegViewSearch::UpdateSavedSearchesMenu(CMenu* pSubMenu) const
{
    CReg* pReg = GetSearchRegister();
    if (pSubMenu == nullptr)
        return;
    // Deletes from the top until the two fixed items are left. Three saved searches make six items
    // with the separator, so four are deleted.
    while (pSubMenu->GetMenuItemCount() > 2)
        pSubMenu->DeleteMenu(0, MF_BYPOSITION);
    const int nCount = pReg != nullptr ? int(pReg->GetSavedSearches().GetSize()) : 0;
    if (nCount == 0)
        return;
    CMyMenu* pMyMenu = dynamic_cast<CMyMenu*>(pSubMenu);
    // The separator goes in first and each name is then inserted above it at position i, which
    // pushes it down: names in list order, separator, fixed items.
    if (pMyMenu != nullptr)
        pMyMenu->InsertSeparator(0, MF_BYPOSITION);
    else
        pSubMenu->InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR);
    // Capped at MAX_SAVED_SEARCHES so that the IDs handed out stay within the command range.
    for (int i = 0; i < std::min(nCount, CSavedSearch::MAX_SAVED_SEARCHES); ++i) {
        const UINT nID = ID_REGVIEW_SEARCH_SAVED_FIRST + UINT(i);
        const CString& strName = pReg->GetSavedSearch(i)->m_strName;
        if (pMyMenu != nullptr)
            pMyMenu->InsertItem(UINT(i), MF_BYPOSITION | MF_STRING, nID, strName, -1, int(ID_REGVIEW_SEARCH));
        else
            pSubMenu->InsertMenu(UINT(i), MF_BYPOSITION | MF_STRING, nID, strName);
    }
}

void CRegViewSearch::OrganiseSavedSearches()
{
    CReg* pReg = GetSearchRegister();
    if (CSavedSearchesDlg::Organise(pReg, GetDialogParent()))
        MarkDocumentModified(pReg);
}

void CRegViewSearch::SimilaritySearch()
{
    CReg* pReg = GetSearchRegister();
    const CRegIndex* pIndex = GetDisplayedIndex();
    if (pReg == nullptr)
        return;
    const int nSelected = GetSelectedPosition();
    // NO_RECORD is passed when there is no displayed index or the selection lies outside it.
    const DWORD nRecord =
        pIndex != nullptr && nSelected >= 0 && nSelected < pIndex->GetCount() ? pIndex->GetEntNo(nSelected) : NO_RECORD;
    CRegDoc* pDoc = dynamic_cast<CRegDoc*>(pReg->GetDocument());
    CSimilaritySearchDlg::Run(pReg, pIndex, nRecord, pDoc != nullptr ? &pDoc->GetDocSettings() : nullptr,
                              GetDialogParent());
}

void CRegViewFindNextCmd::UpdateCmdUI(CCmdUI* pCmdUI)
{
    // m_pMenu is set only when a menu is being updated, so a toolbar button does not cause a
    // refill. The item count must match the refilled menu before the base class sets the state by
    // position. m_nIndex is left alone, which holds as long as Find Next stands before the fourth
    // separator.
    if (pCmdUI->m_pMenu != nullptr) {
        m_pTarget->UpdateRecordMenuTail(pCmdUI->m_pMenu);
        pCmdUI->m_nIndexMax = UINT(pCmdUI->m_pMenu->GetMenuItemCount());
    }
    CCmd<CRegViewSearch>::UpdateCmdUI(pCmdUI);
}

void CRegViewSearchSavedAddLastCmd::UpdateCmdUI(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_pMenu != nullptr) {
        m_pTarget->UpdateSavedSearchesMenu(pCmdUI->m_pMenu);
        // The saved searches now stand before this item: its state goes to its new place.
        const int nCount = pCmdUI->m_pMenu->GetMenuItemCount();
        // Found by ID because the position depends on the list: with two saved searches the first
        // fixed item stands at 3, after two names and a separator. Without the new index the state
        // would be set on a different item.
        for (int i = 0; i < nCount; ++i) {
            if (pCmdUI->m_pMenu->GetMenuItemID(i) == pCmdUI->m_nID) {
                pCmdUI->m_nIndex = UINT(i);
                break;
            }
        }
        pCmdUI->m_nIndexMax = UINT(nCount);
    }
    CCmd<CRegViewSearch>::UpdateCmdUI(pCmdUI);
}
