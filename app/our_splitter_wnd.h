// COurSplitterWnd: the main window's splitter of two rows; it passes palette
// messages on to its panes, leaves the mouse wheel to them and notes when the
// user has moved its divider.
#pragma once

#include "platform/gui/splitter_wnd.h"
#include "ui/msg_hook.h"

// The pane holding the frame's active view, else the pane with the focus;
// NULL when neither is a pane of the splitter.
CWnd* GetSplitterActivePane(CSplitterWnd* splitter);
// Makes a pane (`pane`, or the pane at row, col) the frame's active view when
// it is a view, else gives it the focus.
void SetSplitterActivePane(CSplitterWnd* splitter, int row, int col, CWnd* pane = nullptr);

class COurSplitterWnd : public CSplitterWnd {
    DECLARE_DYNCREATE(COurSplitterWnd)
public:
    COurSplitterWnd() = default;

    CPalMsgHandler m_palHandler;
    // The user has dragged the divider since the window was made.
    BOOL m_bMovedByUser = FALSE;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
