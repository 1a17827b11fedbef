// COurSplitterWnd: the main window's splitter of two rows; it passes palette
// messages on to its panes and leaves the mouse wheel to them.
#pragma once

#include "platform/gui/splitter_wnd.h"
#include "ui/msg_hook.h"

class COurSplitterWnd : public CSplitterWnd {
    DECLARE_DYNCREATE(COurSplitterWnd)
public:
    COurSplitterWnd() = default;

    CPalMsgHandler m_palHandler;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
