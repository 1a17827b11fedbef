// CRegIndexListWnd: the records of an index as one line of text each, used inside
// dialogs to pick a record. Rows are the index positions; records on the window's
// excluded list cannot be selected. Typing letters finds the first record whose first
// sort field (a text) begins with them.
#pragma once

#include "storage/reg_index_col_item.h"
#include "ui/list_wnd.h"

#include <vector>

class CRegDocBase;
class CRegIndex;

class CRegIndexListWnd : public CListWnd {
public:
    static constexpr DWORD NO_RECORD = 0x100000;
    static constexpr int MAX_COLUMNS = 10;

    CRegIndexListWnd();
    ~CRegIndexListWnd() override;

    // Takes the index, the records that may not be chosen and the record to select
    // (when it is in the index and not excluded; else the first record that is not).
    // TRUE when a record is selected.
    BOOL SetIndex(CRegIndex* pIndex, DWORD nInitialRecord, const std::vector<DWORD>* pExcluded = nullptr);
    // The row count follows the index; the selected record's row is selected and shown.
    void SyncToIndex();
    // The page is as wide as the window and a row as high as the list font.
    void FitPageToWindow();
    // The type-ahead search: selects the first selectable record whose first sort field
    // begins with the text (ignoring case). FALSE (after a beep) when none does.
    BOOL FindTyped(const CString& strText);

    DWORD GetSelectedRecordNo() const { return m_nSelectedRecord; }
    // No record selected (the next SyncToIndex selects no row).
    void ClearSelection() { m_nSelectedRecord = NO_RECORD; }
    CRegIndex* GetIndex() const { return m_pIndex; }
    BOOL IsExcluded(DWORD nRecord) const;
    // The text a row shows (the columns joined by ", ", or by tabs in columns mode).
    CString GetRowText(int nRow) const;
    const CString& GetTypedText() const { return m_strTyped; }

    void DrawItem(CDC* pDC, RECT rcRow, int nRow, BOOL bCurrent) override;
    BOOL IsItemSelectable(int nRow) override;
    void NotifyParent() override;
    int GetHeaderHeight() override { return 0; }

    BOOL m_bPopupColumns;
    CRegIndexColItemArray m_columns;
    // Draw only the first column, without sort fields.
    BOOL m_bFirstColumnOnly;
    // Columns at their own widths, apart from each other; otherwise joined by ", ".
    BOOL m_bColumnsMode;
    // The window widens itself to the widest row drawn (within the work area).
    BOOL m_bAutoWidth;
    // Width still to add, in pixels.
    int m_cxExtra;
    // Where the program put the window when it is a pop-up (screen coordinates; empty
    // when not known): the place it widens from. What the window system reports may lag
    // behind while a window manager is still framing the new window.
    CRect m_rcPlaced;

protected:
    // The columns a row shows: the sort fields the columns lack, then the columns.
    void GetDrawnColumns(CRegIndexColItemArray& drawn) const;
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnColumnsGrew(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWiden(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CRegIndex* m_pIndex;
    std::vector<DWORD> m_excluded; // sorted
    CString m_strTyped;
    DWORD m_nSelectedRecord;
    int m_aColumnWidths[MAX_COLUMNS];
    BOOL m_bWidthsGrew;
};
