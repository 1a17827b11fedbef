// CListWnd: a list of equal rows that holds no item data. It knows how many
// rows there are, which one is current and which are visible; a derived
// class draws each row and may refuse rows or selection changes. The parent
// hears of activations, selection changes and context clicks by WM_NOTIFY.
#pragma once

#include "platform/gui/wnd.h"

// WM_NOTIFY codes of list windows.
#define LWN_ACTIVATE 1
#define LWN_SELCHANGE 2
#define LWN_CONTEXTCLICK 3
#define LWN_DRAWCELL 4
#define LWN_EDITCELL 5

struct NMLISTWNDACTIVATE {
    NMHDR hdr;
    int nRow;
    UINT nFlags;
};

struct NMLISTWNDCONTEXT {
    NMHDR hdr;
    int nRow;
    UINT nFlags;
    int x;
    int y;
};

// How many list windows may wait for their "LISTWND" control at once.
#define LISTWND_PENDING_SLOTS 20

class CListWnd : public CWnd {
public:
    CListWnd();
    ~CListWnd() override;

    // Registers the window class "LISTWND" (once) and records that the
    // control with this id, when it first receives a message, becomes this
    // object. FALSE when every pending slot is taken.
    BOOL RegisterWindowClass(int nCtrlId);
    // The binding of a "LISTWND" control: attaches the pending object
    // recorded for its id, when the handle has no object of its own yet.
    // TRUE when an object was attached.
    static BOOL BindControl(HWND hWnd);
    // Binds every pending "LISTWND" child of a window (a dialog after it
    // created its controls).
    static int BindPendingControls(CWnd* pParent);
    // Pending registrations (for tests).
    static int GetPendingCount();

    void SetItemCount(int n);
    int GetItemCount() const { return m_nItems; }
    void SetPageSize(int cxContent, int cyRow);
    void SetCurSel(int n);
    int GetCurSel() const { return m_nCur; }
    int GetTopIndex() const { return m_nTop; }
    void ScrollToSelection(BOOL bCentre);
    BOOL GetRowRect(RECT* pRect, int nRow, BOOL bAllowNone) const;
    void RedrawRow(int nRow, BOOL bAllowNone);
    // Where the focus is drawn: the current row, row 0 while there is none, or, in an
    // empty list, a frame around the empty area below the header (there is no row to
    // mark). FALSE when that is out of view.
    BOOL GetFocusRect(RECT* pRect) const;
    void Invalidate(BOOL bErase = TRUE);
    COLORREF GetColours(COLORREF* pText, COLORREF* pBack, BOOL bSelected, int nRow);
    void RecalcLayout();

    // Paints the header, rows, background and focus that meet the rectangle.
    void PaintList(CDC* pDC, const RECT& rcPaint);
    virtual void PreDrawRows(CDC* pDC);
    virtual void PostDrawRows(CDC* pDC);
    virtual void DrawItem(CDC* pDC, RECT rcRow, int nRow, BOOL bCurrent) = 0;
    virtual void DrawFocus(CDC* pDC, RECT rcRow);
    virtual void DrawBackground(CDC* pDC, RECT rc);
    virtual void NotifyActivate(UINT nFlags, int nRow);
    virtual void NotifyContextClick(UINT nFlags, int nRow, int x, int y);
    virtual void NotifyParent();
    virtual void ScrollTo(int x, int nTopRow);
    virtual void OnItemClick(int x, int y, int nRow);
    virtual void OnHorzKey(UINT nChar);
    virtual void EditCurrent();
    virtual BOOL IsItemSelectable(int nRow);
    virtual BOOL CanChangeSelection(CString& strMessage);
    virtual int GetHeaderHeight();

    int m_nItems;
    int m_nLast;
    int m_cxContent;
    int m_cyRow;
    int m_cxLine;
    int m_cxPage;
    int m_nRowsPartial;
    int m_nRowsFull;
    BOOL m_bPartialRow;
    int m_nTop;
    int m_cyFooter;
    int m_cyHeader;
    int m_yRowsBottom;
    int m_cyRows;
    int m_cxClient;
    int m_cyClient;
    BOOL m_bInLayout;
    int m_xScroll;
    int m_xScrollMin;
    int m_xScrollMax;
    int m_yScrollMin;
    int m_yScrollMax;
    int m_nCur;
    BOOL m_bRepaintAll;
    BOOL m_bWindowColours;
    BOOL m_bAlternateRows;
    BOOL m_bNoNotify;

protected:
    // Sends a notification record that begins with an NMHDR.
    void SendNotify(NMHDR* pHdr, UINT nCode);
    // First selectable row at or after n (forwards) or at or before n; -1 for none.
    int FindSelectable(int n, BOOL bForwards);
    // The veto: FALSE when the derived class refuses (its message is shown
    // unless bQuiet).
    BOOL AllowSelectionChange(BOOL bQuiet = FALSE);
    void MakeTopRow(int nRow);
    void MakeLastFullRow(int nRow);
    BOOL IsRowFullyVisible(int nRow) const;
    BOOL IsRowPartlyVisible(int nRow) const;
    int SelectAtPoint(CPoint point);
    void ResetLayout();

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    void HandleScroll(int nBar, UINT nSBCode, int nPos);
};
