/*
 * A window base whose settings decide whether it erases its background, how it answers a help
 * command and whether it deletes itself once the native window is gone. Constructing one also
 * destroys the plain tool windows, through InitMixinState.
 */
#include "ui/my_wnd.h"

#include "platform/gui/dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

// ------------------------------------------------------------------ CMyWnd

BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_COMMANDHELP, &CMyWnd::OnCommandHelp)
END_MESSAGE_MAP()

CMyWnd::CMyWnd() : m_bNoErase(FALSE), m_nHelpContextId(0), m_bHelpHandled(FALSE), m_bAutoDelete(FALSE)
{
    InitMixinState();
}

CMyWnd::~CMyWnd() { Unregister(); }

void CMyWnd::InitMixinState()
{
    m_bNoErase = FALSE;
    m_nHelpContextId = 0;
    m_bHelpHandled = FALSE;
    m_bAutoDelete = FALSE;
    m_pOwner = this;
    DestroyPlainToolWindows();
}

void CMyWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // Must stay last; the flag suits only objects made with new.
    if (m_bAutoDelete)
        delete this;
}

BOOL CMyWnd::OnEraseBkgnd(CDC* pDC)
{
    if (m_bNoErase)
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

LRESULT CMyWnd::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    // Wins over a context id: the command counts as answered and no help opens.
    if (m_bHelpHandled)
        return TRUE;
    if (m_nHelpContextId != 0) {
        CWinApp* app = AfxGetApp();
        if (app != nullptr)
            app->WinHelp(m_nHelpContextId, 0x0001); // a help context
        return TRUE;
    }
    UNUSED(wParam);
    UNUSED(lParam);
    return Default();
}
