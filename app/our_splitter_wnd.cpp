#include "app/our_splitter_wnd.h"

IMPLEMENT_DYNCREATE(COurSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(COurSplitterWnd, CSplitterWnd)
    ON_WM_CREATE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

int COurSplitterWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CSplitterWnd::OnCreate(lpcs) == -1)
        return -1;
    m_palHandler.HookWnd(this);
    return 0;
}

BOOL COurSplitterWnd::OnMouseWheel(UINT, short, CPoint) { return FALSE; }
