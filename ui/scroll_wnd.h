// CScrollWnd: a plain scrolling child window. The content has a total size
// in pixels; scroll bars appear only when it does not fit, and content that
// does not fit can be dragged with the mouse.
#pragma once

#include "platform/gui/wnd.h"
#include "ui/cursor_ids.h"

class CScrollWnd : public CWnd {
public:
    CScrollWnd();
    ~CScrollWnd() override;

    void SetScrollSizes(int cxTotal, int cyTotal, const SIZE& sizePage, const SIZE& sizeLine);
    CPoint GetWindowScrollPos() const;
    BOOL IsDragging() const { return m_bDragging; }
    // The cursor of a cursor id (0: the arrow).
    static HCURSOR LoadScrollCursor(UINT nId);

    virtual void OnPrepareDC(CDC* pDC);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual UINT HitTestToCode(int x, int y, UINT nFlags);
    virtual BOOL HitTestDrag(int x, int y, UINT nFlags);
    virtual void OnBeginDrag(UINT nFlags, int x, int y);
    virtual void OnDrag(UINT nFlags, int x, int y, int xLast, int yLast);
    virtual void OnEndDrag(UINT nFlags, int x, int y);
    virtual void OnCancelDrag();

    // Scrolls by a distance in pixels, within the scroll limits; TRUE when
    // the position changed.
    BOOL ScrollByPixels(long long dx, long long dy);

    CSize m_sizeTotal;
    CSize m_sizePage;
    CSize m_sizeLine;
    BOOL m_bInsideUpdate;
    BOOL m_bDragging;
    CPoint m_ptDragStart;
    CPoint m_ptDragLast;
    int m_nDragKind;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void UpdateBars();
    void ScrollToPosition(CPoint pt);
    void OnScroll(int nBar, UINT nSBCode);
    void UpdateCursor(CPoint point, UINT nFlags);
    void EndDrag(UINT nFlags, CPoint point, BOOL bCancel);
    static UINT KeyFlags();

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()
};
