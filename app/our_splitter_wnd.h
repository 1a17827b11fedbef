// COurSplitterWnd: the main window's splitter of two rows; it passes palette
// messages on to its panes, leaves the mouse wheel to them, notes when the
// user has moved its divider and moves the keyboard from pane to pane (F6).
#pragma once

#include "platform/gui/splitter_wnd.h"
#include "ui/msg_hook.h"

#include <vector>

// The pane holding the frame's active view, else the pane with the focus;
// NULL when neither is a pane of the splitter.
CWnd* GetSplitterActivePane(CSplitterWnd* splitter);
// Makes a pane (`pane`, or the pane at row, col) the frame's active view when
// it is a view, else gives it the focus.
void SetSplitterActivePane(CSplitterWnd* splitter, int row, int col, CWnd* pane = nullptr);
// The window whose tab stops Tab cycles from a window of a pane: the outermost window
// that holds it through control parents (WS_EX_CONTROLPARENT: the views of view
// managers, and managers inside managers), so that a pane's Tab reaches its views'
// controls and its managers' header controls alike; the window itself when it is no
// control parent.
HWND GetTabCycleRoot(HWND hWnd);

class COurSplitterWnd : public CSplitterWnd {
    DECLARE_DYNCREATE(COurSplitterWnd)
public:
    COurSplitterWnd() = default;

    CPalMsgHandler m_palHandler;
    // The user has dragged the divider since the window was made.
    BOOL m_bMovedByUser = FALSE;

    // The keyboard moved on to the next pane (the previous one), cycling; a hidden or
    // collapsed pane is passed over. The pane left remembers its focused control, and a
    // pane comes back to it; otherwise its shown view's own, else its first tab stop,
    // gets the focus. The pane's shown view becomes the frame's active view.
    void ActivateNextPane(BOOL bPrevious);
    // The position (row * columns + column) of the pane holding the window; -1 for none.
    int PaneIndexOf(HWND hWnd) const;
    // The height the row is to have where the splitter has room for it (what the user
    // dragged it to, or what the program set), which its current height may fall short of.
    int GetRowIdealHeight(int row) const { return m_rows.at(static_cast<size_t>(row)).nIdealSize; }

protected:
    // Gives the pane at that position the keyboard; FALSE when it cannot take it.
    BOOL FocusPane(int index);

    // The control each pane had the focus on when the keyboard left it by F6.
    std::vector<HWND> m_paneFocus;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
