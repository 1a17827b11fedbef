// CRegView: the record view of the main window's upper pane. It shows one register: the
// index selector (" View:") and the find box (" Find:") across the top, the records of
// the current index below as a list with a column per display column, and the record
// counts in its status bar. Typing in the find box selects the first record whose first
// sort field begins with the text. The view is the target of the register's commands
// (reg_view_cmds.h) and offers every other command to the context menu's record
// commands, the selected record and the register's prototype record, in that order.
#pragma once

#include "app/combo_sel_view.h"
#include "document/reg_view_search.h"
#include "record_ui/dynamic_menu_cmds.h"
#include "record_ui/reg_index_column_list_wnd.h"
#include "ui/my_edit.h"

#include <vector>

class CEnt;
class CEntViewManager;
class CReg;
class CRegDoc;
class CRegIndex;
class CViewManager;

#define IDD_REG_VIEW 637
#define IDC_REG_VIEW_FIND_LABEL 40044
#define IDC_REG_VIEW_FIND 40042
#define IDC_REG_VIEW_LIST 40043
// Posted by the view to itself after the find box changed: the search runs once the
// edit control is done with the change.
#define WM_REGVIEW_FIND (WM_USER + 26)

// Sheet modes of the add and update commands.
#define REGVIEW_SHEET_STANDARD 0x0
#define REGVIEW_SHEET_ADVANCED 0x1000000
#define REGVIEW_SHEET_COMPACT 0x4000000
#define REGVIEW_SHEET_NOTES 0x8000000
#define REGVIEW_SHEET_USER_FIELDS 0x10000000

class CRegView : public CComboSelView, public CRegViewSearch {
    DECLARE_DYNCREATE(CRegView)
public:
    static constexpr DWORD NO_RECORD = 0x100000;

    CRegView();
    ~CRegView() override;

    // Attached by the view manager before the first update.
    void SetRegister(CReg* pRegister) { m_pRegister = pRegister; }
    CReg* GetRegister() const { return m_pRegister; }
    CRegDoc* GetRegDoc() const;
    // The view manager of the record display and this register's item in it.
    void LinkRecordDisplay(CViewManager* pDisplay, int nItem);
    // The record display when the lower pane shows it; null otherwise.
    CEntViewManager* GetShownRecordDisplay() const;

    // The index the list shows (by the view's index name), or null.
    CRegIndex* GetCurrentIndex() const;
    // The record at the list's selected row; 0x100000 without list, index or selection.
    DWORD GetCurrentRecordNo() const;
    void ShowIndexByName(LPCTSTR pszName);
    // Re-selects the current record, re-syncs the list, hands the record to the record
    // display, refreshes the counts and records the place in the history.
    void RefreshListAndRecord();
    void UpdateStatusText();
    // Selects the record when the current index lists it; otherwise tells the user (the
    // message under "AddOrUpdateRecordNotInIndex").
    void SelectRecordInIndex(DWORD nRecord, LPCTSTR pszMessage);
    // Names the records whose names resemble the one just stored and offers to list
    // them, when the user has asked for that check.
    void AutoSimilarityCheck(DWORD nRecord, BOOL bAdded);
    void ClearFindBox();
    // The record operations behind the edit commands.
    void AddRecord(const CEnt* pTemplate, DWORD dwSheetMode);
    void UpdateRecord(DWORD dwSheetMode);
    void DeleteRecord();
    void DeleteMultipleRecords();
    // Runs the find-box search for the stored find text (the posted message's work).
    void RunFindBoxSearch();
    // The context menu of a row (or of the list, for no record) at a client point of the
    // list; a negative point opens it at the row's centre.
    void ShowContextMenu(int nRow, DWORD nRecord, int x, int y, UINT nAlign);

    // ---- CRegViewSearch
    CReg* GetSearchRegister() const override { return m_pRegister; }
    CRegIndex* GetDisplayedIndex() const override;
    int GetSelectedPosition() const override;
    void SelectPosition(int nPosition) override;
    void ResetSelectedPosition() override;
    void ShowIndex(CRegIndex* pIndex) override;
    void UpdateSearchView() override;
    CWnd* GetDialogParent() const override;
    void ActivateSearchView() override;
    void FocusIndexList() override;
    CDynamicMenuCmds* GetDynamicMenuCommands() override { return &m_dynamicCmds; }

    // ---- CView
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL LayoutControls(LPRECT layout) override;
    void AdjustComboRect(LPRECT comboRect, LPCRECT layout) override;

    CRegIndexColumnListWnd m_wndList;
    CMyEdit m_findBox;
    CDynamicMenuCmds m_dynamicCmds;
    CString m_strIndexName;
    CString m_strFindText;

protected:
    // Refills the index selector when the register's indexes changed; FALSE when no
    // index can be shown (the update stops and is tried again next time).
    BOOL RefillIndexSelector();
    void SelectIndexInCombo(const CRegIndex* pIndex);
    // The titles and indexes the selector was last filled with.
    void GetSelectorEntries(std::vector<std::pair<const CRegIndex*, CString>>& entries) const;

    afx_msg void OnListActivate(NMHDR* pHdr, LRESULT* pResult);
    afx_msg void OnListSelChange(NMHDR* pHdr, LRESULT* pResult);
    afx_msg void OnListContextMenu(NMHDR* pHdr, LRESULT* pResult);
    afx_msg void OnIndexSelChange();
    afx_msg void OnFindChange();
    afx_msg LRESULT OnFindSearch(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CReg* m_pRegister;
    int m_nComboFilling;
    CViewManager* m_pRecordDisplay;
    int m_nRecordDisplayItem;
    int m_nFindEcho;
    int m_nSearchSelecting;
    std::vector<std::pair<const CRegIndex*, CString>> m_selectorEntries;
    // The columns the list was laid out with.
    CRegIndexColItemArray m_shownColumns;
};
