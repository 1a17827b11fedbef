// CAppInfoDlg: the window that shows the program's name, version and system
// information over the program's picture: the About window, and the splash
// window at start-up (CSplashDlg).
#pragma once

#include "render/image.h"
#include "ui/progress_wnd.h"

class CAppInfoDlg : public CProgressWnd {
public:
    CAppInfoDlg();
    ~CAppInfoDlg() override;

    // The picture fills the right-hand end of the window: the button goes under the
    // text at the left, clear of it.
    void PlaceButtonClearOfPicture();

    CImage m_picture;
};

// Half the width of the desktop work area, at least 500 and at most 600.
int GetHalfScreenWidthClamped();
int HalfWidthClamped(int workAreaWidth);
// The name and version, when the program was built, the computer's memory and
// the program's use of it.
CString GetAboutText();
// Help > About: the window until the user closes it.
void ShowAboutWindow();
