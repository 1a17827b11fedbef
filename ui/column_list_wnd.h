// CColumnListWnd: a list window with columns under a header. It draws the
// header, the row backgrounds and the column dividers and asks its parent to
// draw each cell (WM_NOTIFY code 4). Columns with a key can be resized with
// the mouse and keep their widths in the registry.
#pragma once

#include "foundation/array_ex.h"
#include "foundation/named_string_map.h"
#include "ui/list_wnd.h"

#include <functional>

class CFont;

class CColumnListWndElt : public CObject {
public:
    CColumnListWndElt();
    CColumnListWndElt(const CColumnListWndElt& other) = default;
    CColumnListWndElt& operator=(const CColumnListWndElt& other) = default;

    int m_nWidthSpec;
    int m_cx;
    int m_xText;
    int m_cxLeftMargin;
    int m_cxRightMargin;
    CString m_strTitle;
    CString m_strKey;
    DWORD m_dwData;
    int m_cyRowMin;
    int m_cyTitle;
    // The width its title and values need (FitColumnsToValues); 0 when not measured.
    int m_cxValues;
};

// Column descriptions live only in memory; they are never archived.
template <>
inline void SerializeElements<CColumnListWndElt>(CArchive&, CColumnListWndElt*, INT_PTR)
{
    AfxThrowNotSupportedException();
}

struct NMLISTWNDDRAWCELL {
    NMHDR hdr;
    HDC hDC;
    RECT rcCell;
    BOOL bSelected;
    COLORREF crText;
    COLORREF crBack;
    int nRow;
    int nColumn;
    DWORD dwData;
};

struct NMLISTWNDEDITCELL {
    NMHDR hdr;
    RECT rcCell;
    int nRow;
    int nColumn;
    DWORD dwData;
};

// Column widths (and row heights) by key, kept in "ListWindows" "Extents".
extern CNamedIntMap g_mapListExtents;
// Kept in "ListWindows" "Strings"; loaded and saved unchanged.
extern CNamedStringMap g_mapListStrings;
// The settings function of the list extents.
BOOL ListWindowsSettings(CWnd* window, BOOL load);

class CColumnListWnd : public CListWnd {
public:
    CColumnListWnd();
    ~CColumnListWnd() override;

    int AddColumn(LPCSTR pszTitle, int nWidthSpec, int cyRowMin, LPCSTR pszKey, DWORD dwData);
    void RemoveAllColumns();
    void MeasureColumns();
    // Makes every column the user has not sized at least as wide as its title and the
    // widest of its values (the texts of rows 0 .. nRows - 1), then measures the columns
    // again: for lists of a few rows, which are read whole.
    void FitColumnsToValues(int nRows, const std::function<CString(int nRow, int nColumn)>& cellText);
    void DrawTextWithEllipsis(CDC* pDC, RECT rc, BOOL bSelected, COLORREF crText, COLORREF crBack, LPCSTR pszText);
    static int GetListExtent(LPCSTR pszKey);
    static void SetListExtent(LPCSTR pszKey, int n);

    void PreDrawRows(CDC* pDC) override;
    void PostDrawRows(CDC* pDC) override;
    void DrawItem(CDC* pDC, RECT rcRow, int nRow, BOOL bCurrent) override;
    void DrawFocus(CDC* pDC, RECT rcRow) override;
    void DrawBackground(CDC* pDC, RECT rc) override;
    void ScrollTo(int x, int nTopRow) override;
    void OnItemClick(int x, int y, int nRow) override;
    void OnHorzKey(UINT nChar) override;
    void EditCurrent() override;
    int GetHeaderHeight() override;
    void NotifyContextClick(UINT nFlags, int nRow, int x, int y) override;

    virtual void OnContextClick(UINT nFlags, int nRow, int nColumn, int x, int y);
    virtual void DrawCell(CDC* pDC, const RECT& rcCell, BOOL bSelected, COLORREF crText, COLORREF crBack, int nRow,
                          int nColumn, DWORD dwData);

    // The column whose divider is at a client point, or -1.
    int HitTestDivider(CPoint point) const;
    // Whether the drag line is on the screen now (for tests).
    BOOL IsResizeLineShown() const { return m_bResizeLineShown; }

    CArrayEx<CColumnListWndElt, const CColumnListWndElt&> m_aColumns;
    int m_cxEllipsis;
    CString m_strEllipsis;
    CFont* m_pOldFont;
    int m_nResizeColumn;
    int m_xResizeStart;
    int m_xResizeLine;
    int m_xResizeMin;
    int m_xResizeMax;
    int m_cyRowNeeded;
    CString m_strRowHeightKey;
    BOOL m_bCellMode;
    int m_nCurColumn;
    BOOL m_bWrapTitles;

protected:
    BOOL WrapsTitles() const;
    // The text area of a column within a row whose left edge is xRowLeft.
    void GetCellTextRect(int nColumn, int xRowLeft, int xRowRight, RECT* pRect) const;
    void DrawColumnEdges(CDC* pDC, int xRowLeft, int top, int bottom, BOOL bRightEdges, int xRowRight);
    void ToggleResizeLine(int xContent);

    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bResizeLineShown;
};
