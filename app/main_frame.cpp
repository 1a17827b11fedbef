#include "app/main_frame.h"

#include "app/shell_globals.h"
#include "platform/gui/win_app.h"
#include "render/printer_data_cache.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = g_szInstanceWindowClass;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (CWinApp* app = AfxGetApp()) {
        HICON icon = app->LoadIcon(103);
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    return 0;
}

void CMainFrame::OnSettingChange(UINT flags, LPCTSTR section)
{
    CFrameWnd::OnSettingChange(flags, section);
    FreeUnusedPrinterData();
}
