/*
 * Keeps at most one splash window, reached through s_pSplash, which ShowSplash sets and the
 * destructor clears. The timer, a click and a key press all end in HideSplash, which destroys the
 * window; PostNcDestroy then deletes the object. SetSplashEnabled has to come before ShowSplash,
 * which uses the permission up.
 */
#include "app/splash_dlg.h"

#include "platform/gui/win_app.h"

// Clicks on a window's frame.
#ifndef WM_NCLBUTTONDOWN
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCMBUTTONDOWN 0x00A7
#endif

namespace {

int s_nSplashEnabled = FALSE;
CSplashDlg* s_pSplash = nullptr;

const UINT_PTR kCloseTimer = 1;
const UINT kShownFor = 5000;

} // namespace

BEGIN_MESSAGE_MAP(CSplashDlg, CAppInfoDlg)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashDlg::~CSplashDlg()
{
    if (s_pSplash == this)
        s_pSplash = nullptr;
}

void CSplashDlg::PostNcDestroy() { delete this; }

void CSplashDlg::OnTimer(UINT_PTR) { HideSplash(); }

void SetSplashEnabled(int enabled) { s_nSplashEnabled = enabled; }

void ShowSplash()
{
    if (!s_nSplashEnabled || s_pSplash != nullptr)
        return;
    // Cleared before the window is made, so a failed attempt uses the permission up as well.
    s_nSplashEnabled = FALSE;
    auto* splash = new CSplashDlg;
    s_pSplash = splash;
    const CString text = GetAboutText();
    if (!splash->Create(nullptr, 103, "", text, PWF_TOPMOST | PWF_ICON)) {
        // A window that was never made does not delete itself.
        if (splash->GetSafeHwnd() == nullptr)
            delete splash;
        else
            splash->DestroyWindow();
        s_pSplash = nullptr;
        return;
    }
    splash->ShowWindow(SW_SHOW);
    splash->UpdateWindow();
    splash->SetTimer(kCloseTimer, kShownFor, nullptr);
}

void HideSplash()
{
    if (s_pSplash != nullptr && s_pSplash->GetSafeHwnd() != nullptr)
        s_pSplash->DestroyWindow();
    // The main window repaints what the splash covered at once, without waiting for its paint
    // message to come up in the queue.
    if (CWnd* main = AfxGetMainWnd())
        main->UpdateWindow();
}

void HideSplashIfShown()
{
    if (s_pSplash != nullptr)
        HideSplash();
}

BOOL IsSplashVisible() { return s_pSplash != nullptr && ::IsWindow(s_pSplash->GetSafeHwnd()); }

BOOL SplashPreTranslateMessage(MSG* pMsg)
{
    if (s_pSplash == nullptr)
        return FALSE;
    // The message's target window is not looked at, so a press meant for another window closes the
    // splash too.
    switch (pMsg->message) {
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: HideSplash(); return TRUE;
        default: return FALSE;
    }
}
