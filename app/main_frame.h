// CMainFrame: the program's main window. It is created with the window class
// that tells a second copy of the program that this one runs, and shows the
// program's title and icon. When the desktop's settings change it lets go of
// the printer data no window uses, so that printers are opened afresh.
#pragma once

#include "platform/gui/frame_wnd.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    DECLARE_MESSAGE_MAP()
};
