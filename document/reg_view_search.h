// CRegViewSearch: the record view's find and search commands and the state they keep.
// Finds move the selection to the next record of the displayed index that meets a
// condition; searches list exactly the matching records in the register's "subset"
// index and switch the view to it. Saved searches run as searches, and the simple
// search turns a few typed words into a search over the register's field pairs.
//
// The record view derives from this class and supplies the window side: which register
// and index it shows, its selection, switching to the results index and updating.
#pragma once

#include "document/document_command_ids.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "storage/reg_index_col_item.h"

class CDynamicMenuCmds;
class CMenu;
class CReg;
class CRegIndex;
class CWnd;


class CRegViewSearch {
public:
    CRegViewSearch();
    virtual ~CRegViewSearch();
    CRegViewSearch(const CRegViewSearch&) = delete;
    CRegViewSearch& operator=(const CRegViewSearch&) = delete;

    // ---- what the record view supplies
    // The register shown, and its index on display (null when none).
    virtual CReg* GetSearchRegister() const = 0;
    virtual CRegIndex* GetDisplayedIndex() const = 0;
    // The selected position in the displayed index, -1 when none.
    virtual int GetSelectedPosition() const = 0;
    // Makes the record at the position the index's current record and brings it into
    // view.
    virtual void SelectPosition(int nPosition) = 0;
    // Forgets the selected position to restore.
    virtual void ResetSelectedPosition() = 0;
    // Makes the index the register's current index, refreshes the view and selects the
    // index in the view's index selector without the selector's own change handling.
    virtual void ShowIndex(CRegIndex* pIndex) = 0;
    virtual void UpdateSearchView() = 0;
    // The parent of the dialogs the commands open.
    virtual CWnd* GetDialogParent() const { return nullptr; }
    // Brings the view forward in its view manager (the history of visited records not
    // told) and gives the keyboard focus to its index list; the document's search
    // results use them.
    virtual void ActivateSearchView() {}
    virtual void FocusIndexList() {}
    // The view's table of the dynamic commands its menus offer (null when it keeps none).
    virtual CDynamicMenuCmds* GetDynamicMenuCommands() { return nullptr; }

    // ---- the finds
    // The selection moves to the first record from the top (or after the selected one)
    // of the displayed index that meets the conditions; FALSE, with a beep, when none.
    BOOL FindAndSelect(BOOL bFromStart, const CEntMatchData& condition);
    // Find, Advanced Find and Find Next need a displayed index and a selected record;
    // Find Next also a find that succeeded.
    BOOL CanFind() const;
    BOOL CanFindNext() const { return CanFind() && m_bFindNextEnabled; }
    void QuickFind();
    void PowerFind();
    void FindNext();
    // Refills the end of the record menu (after its fourth separator) with the selected
    // record's own commands, or the register prototype's when none is selected; Find
    // Next's menu update does it each time the menu opens.
    void UpdateRecordMenuTail(CMenu* pMenu);

    // ---- the searches
    // Lists the matching records in the register's "subset" index, titled "Search
    // Results - " and the description, and shows their count; FALSE when none matched
    // or the register has no "subset" index. When bRemember is set the search becomes
    // the last search, which "Save Last Search" keeps.
    BOOL ShowSearchResults(const CEntMatchData& condition, const CEntCompareData& order,
                           const CRegIndexColItemArray& columns, LPCTSTR pszDescription, BOOL bRemember);
    // A register with records and a "subset" index.
    BOOL CanSearch() const;
    // The simple search: the query asked for in "Search", searched over the register's
    // field pairs.
    void Search();
    // The simple search of a query as the dialog's OK gives it: stored, parsed and run;
    // FALSE when nothing was searched.
    BOOL RunSimpleSearch(LPCTSTR pszQuery);
    void PowerSearch();
    // "Search Fields...": the field pairs the simple search looks in.
    void ConfigureSimpleSearchFields();

    // ---- saved searches
    BOOL CanSaveLastSearch() const;
    void SaveLastSearch();
    // Runs saved search number nID - 34400; nothing when there is none.
    void ExecuteSavedSearch(UINT nID);
    // Rebuilds the "Saved Searches..." submenu: the saved searches first (at most 30),
    // then a separator and the two fixed items.
    void UpdateSavedSearchesMenu(CMenu* pSubMenu) const;
    // "Organise Saved Searches...": the list dialog over a copy of the saved searches.
    void OrganiseSavedSearches();

    // ---- "Similarity Search...": records spelled like the selected record's text (needs
    // a selected record, like the finds)
    void SimilaritySearch();

    // ---- state kept in memory with the view
    // The last find was a Find (TRUE) or an Advanced Find (FALSE); Find Next repeats it.
    BOOL m_bLastFindQuick;
    // Set after a find succeeded, cleared after one failed.
    BOOL m_bFindNextEnabled;
    // The last search, for "Save Last Search".
    BOOL m_bHaveLastSearch;
    CEntMatchData m_lastCondition;
    CEntCompareData m_lastOrder;
    CRegIndexColItemArray m_lastColumns;
};
