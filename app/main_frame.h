// CMainFrame: the program's main window. It is created with the window class
// that tells a second copy of the program that this one runs, and shows the
// program's title and icon.
#pragma once

#include "platform/gui/frame_wnd.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()
};
