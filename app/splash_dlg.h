// CSplashDlg: the application information shown for five seconds while the
// program starts, or until the first click or key press anywhere in it.
#pragma once

#include "app/app_info_dlg.h"

class CSplashDlg : public CAppInfoDlg {
public:
    CSplashDlg() = default;
    ~CSplashDlg() override;

    void PostNcDestroy() override;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};

void SetSplashEnabled(int enabled);
// Shows the splash once per run, when it is enabled.
void ShowSplash();
void HideSplash();
void HideSplashIfShown();
BOOL IsSplashVisible();
// A click or key press closes the splash and is used up: TRUE.
BOOL SplashPreTranslateMessage(MSG* pMsg);
