#include "app/our_splitter_wnd.h"

#include "platform/gui/frame_wnd.h"

IMPLEMENT_DYNCREATE(COurSplitterWnd, CSplitterWnd)

CWnd* GetSplitterActivePane(CSplitterWnd* splitter)
{
    if (splitter == nullptr || splitter->GetSafeHwnd() == nullptr)
        return nullptr;
    CWnd* pane = nullptr;
    if (CFrameWnd* frame = splitter->GetParentFrame())
        pane = frame->GetActiveView();
    if (pane != nullptr && splitter->IsChildPane(pane, nullptr, nullptr))
        return pane;
    pane = CWnd::GetFocus();
    return pane != nullptr && splitter->IsChildPane(pane, nullptr, nullptr) ? pane : nullptr;
}

void SetSplitterActivePane(CSplitterWnd* splitter, int row, int col, CWnd* pane)
{
    if (splitter == nullptr)
        return;
    if (pane == nullptr)
        pane = splitter->GetPane(row, col);
    if (pane == nullptr)
        return;
    CFrameWnd* frame = splitter->GetParentFrame();
    if (auto* view = dynamic_cast<CView*>(pane); view != nullptr && frame != nullptr)
        frame->SetActiveView(view);
    else
        pane->SetFocus();
}

BEGIN_MESSAGE_MAP(COurSplitterWnd, CSplitterWnd)
    ON_WM_CREATE()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

int COurSplitterWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CSplitterWnd::OnCreate(lpcs) == -1)
        return -1;
    m_palHandler.HookWnd(this);
    return 0;
}

BOOL COurSplitterWnd::OnMouseWheel(UINT, short, CPoint) { return FALSE; }

void COurSplitterWnd::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (m_nTracking != 0)
        m_bMovedByUser = TRUE;
    CSplitterWnd::OnLButtonUp(nFlags, pt);
}
