// CRegIndexColumnListWnd: the records of one index as a list with a column per display
// column of the index. It keeps no copy of the rows: the count and each row's record
// come from the index, each cell is read from the register while it is painted. The
// parent hears of activation (code 1), selection changes (code 2) and context-menu
// requests (code 6, NMREGINDEXCONTEXT) by WM_NOTIFY.
#pragma once

#include "platform/gui/gdi_object.h"
#include "ui/column_list_wnd.h"

class CReg;
class CRegIndex;

// The context-menu request of the list: the row and column (-1 from the keyboard), the
// alignment of the menu, the point in client coordinates (negative from the keyboard)
// and the row's record (0x100000 when the row holds none).
#define REGLWN_CONTEXTMENU 6
struct NMREGINDEXCONTEXT {
    NMHDR hdr;
    int nRow;
    int nColumn;
    UINT nAlign;
    int x;
    int y;
    DWORD nRecord;
};

class CRegIndexColumnListWnd : public CColumnListWnd {
public:
    static constexpr DWORD NO_RECORD = 0x100000;

    CRegIndexColumnListWnd();
    ~CRegIndexColumnListWnd() override;

    // Shows the index (none: an empty list): one column per display column, headed by
    // its heading, as wide as the field's default width; with a settings name the
    // widths are kept under "<name>_<record type>_<index>_<field key>". The index's
    // remembered record (when still listed), else its first, becomes the selection.
    void SetIndex(CRegIndex* pIndex, LPCTSTR pszSettingsName);
    CRegIndex* GetIndex() const { return m_pIndex; }
    int GetRowCount() const;
    DWORD GetRecordNoAt(int nRow) const;
    // The row of the record by the index's order; -1 when absent.
    int FindRecordRow(DWORD nRecord) const;
    // The text of a cell's value, as the list writes it.
    CString GetCellText(int nRow, int nColumn) const;
    // Every column as wide as its heading and the widest of its values: for the short
    // lists of dialogs, which are read whole.
    void FitColumnsToValues();
    // The row count follows the index; the remembered record's row is selected and
    // brought into view (centred when asked), else the first row, else none.
    void SyncToIndex(BOOL bCentre);
    // After the index changed: the index's remembered record when still listed, else the
    // previous row (clamped), becomes the selection; it is remembered when the list
    // keeps its position.
    void SyncSelection();
    DWORD GetRememberedRecord() const { return m_nRememberedRecord; }
    int GetLastRow() const { return m_nLastRow; }

    void NotifyParent() override;
    BOOL CanChangeSelection(CString& strMessage) override;
    void OnContextClick(UINT nFlags, int nRow, int nColumn, int x, int y) override;
    void DrawCell(CDC* pDC, const RECT& rcCell, BOOL bSelected, COLORREF crText, COLORREF crBack, int nRow, int nColumn,
                  DWORD dwData) override;

    // Each selection change is stored as the index's current record.
    BOOL m_bRememberPosition;
    // The selection may not change while a form is being designed.
    BOOL m_bDesignModeGuard;

protected:
    CReg* GetRegister() const;
    BOOL IsInBatch() const;

    // Rows are painted with field names looked up once for the whole paint. While a
    // batch of record changes is open the records cannot be read, so the list shows the
    // picture of its last paint (a question asked in the middle of an edit or an import
    // has the list drawn behind it).
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    int m_nLastRow;
    CRegIndex* m_pIndex;
    DWORD m_nRememberedRecord;

private:
    CBitmap m_lastPicture;
    CSize m_sizeLastPicture;
};
