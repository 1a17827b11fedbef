/*
 * Moves the keyboard between the panes of a splitter and finds or sets its active pane.
 * ActivateNextPane notes the control being left in m_paneFocus, then tries the other panes in turn
 * through FocusPane until one really holds the focus. PaneIndexOf turns a window into a pane
 * position, the index used throughout. GetTabCycleRoot serves the views inside the panes, which
 * need to know how far Tab should reach.
 */
#include "app/our_splitter_wnd.h"

#include "app/view_manager.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/window_api.h"

IMPLEMENT_DYNCREATE(COurSplitterWnd, CSplitterWnd)

CWnd* GetSplitterActivePane(CSplitterWnd* splitter)
{
    if (splitter == nullptr || splitter->GetSafeHwnd() == nullptr)
        return nullptr;
    CWnd* pane = nullptr;
    if (CFrameWnd* frame = splitter->GetParentFrame())
        pane = frame->GetActiveView();
    // The frame's active view may lie outside this splitter; the focused window is then tried in
    // its place.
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

HWND GetTabCycleRoot(HWND hWnd)
{
    HWND root = hWnd;
    // Climbs while the window is a control parent and has a parent. With A and B control parents,
    // A inside B and B inside a plain C, the result is C.
    while (root != nullptr && (::GetWindowLong(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
           ::GetParent(root) != nullptr)
        root = ::GetParent(root);
    return root;
}

namespace {

// The view a pane shows: through the view managers nested in it, the shown view of the
// innermost; null when it shows no class library view.
CView* ShownViewOf(CWnd* pane)
{
    CWnd* target = pane;
    // Each turn goes one manager deeper. A manager without an active view makes target null, which
    // ends the loop and gives a null result.
    while (auto* manager = dynamic_cast<CViewManager*>(target))
        target = manager->GetActiveView();
    return dynamic_cast<CView*>(target);
}

// A window that can take the keyboard: shown and enabled, as are the windows around it
// up to the pane.
BOOL CanTakeFocus(HWND hWnd, HWND hPane)
{
    // Tests the style bit at each level up to the pane, so the state of windows above the pane
    // does not count. A window outside the pane runs out of parents and gives FALSE.
    for (HWND h = hWnd; h != nullptr; h = ::GetParent(h)) {
        if (!(::GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) || !::IsWindowEnabled(h))
            return FALSE;
        if (h == hPane)
            return TRUE;
    }
    return FALSE;
}

} // namespace

int COurSplitterWnd::PaneIndexOf(HWND hWnd) const
{
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col) {
            const CWnd* pane = GetPane(row, col);
            if (pane != nullptr && hWnd != nullptr &&
                (pane->GetSafeHwnd() == hWnd || ::IsChild(pane->GetSafeHwnd(), hWnd)))
                return row * m_nCols + col;
        }
    return -1;
}

BOOL COurSplitterWnd::FocusPane(int index)
{
    // Undoes the numbering of PaneIndexOf: with 2 columns, index 3 is row 1, column 1.
    CWnd* pane = GetPane(index / m_nCols, index % m_nCols);
    if (pane == nullptr || !pane->IsWindowVisible() || !pane->IsWindowEnabled())
        return FALSE;
    CRect rect;
    pane->GetClientRect(&rect);
    if (rect.IsRectEmpty())
        return FALSE; // a row collapsed under its minimum height
    const HWND hPane = pane->GetSafeHwnd();
    CView* view = ShownViewOf(pane);
    // The active view is set before the focus is placed, so that whatever activation does to the
    // focus, the choice below comes last.
    if (view != nullptr)
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetActiveView(view);
    // m_paneFocus must already cover this index; ActivateNextPane sizes it before calling. The
    // stored handle may be stale, hence the checks on it.
    const HWND remembered = m_paneFocus[static_cast<size_t>(index)];
    if (remembered != nullptr && ::IsWindow(remembered) && CanTakeFocus(remembered, hPane))
        ::SetFocus(remembered);
    else if (view != nullptr && CanTakeFocus(view->GetSafeHwnd(), hPane))
        view->SetFocus(); // a form view gives it on to the control it had it on
    // Where nothing inside took it, the pane's first tab stop does.
    const HWND focus = ::GetFocus();
    if (focus == nullptr || PaneIndexOf(focus) != index || !(::GetWindowLong(focus, GWL_STYLE) & WS_TABSTOP)) {
        HWND first = ::GetNextDlgTabItem(hPane, nullptr, FALSE);
        if (first != nullptr && first != focus)
            ::SetFocus(first);
    }
    // Success is judged by where the focus ended up, not by the calls made, so a pane that refused
    // it is passed over.
    return PaneIndexOf(::GetFocus()) == index;
}

void COurSplitterWnd::ActivateNextPane(BOOL bPrevious)
{
    const int count = m_nRows * m_nCols;
    if (count <= 0)
        return;
    // Resizing keeps the handles already remembered and fills new places with null.
    m_paneFocus.resize(static_cast<size_t>(count), nullptr);
    const HWND focus = ::GetFocus();
    int from = PaneIndexOf(focus);
    if (from >= 0)
        m_paneFocus[static_cast<size_t>(from)] = focus;
    else if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() != nullptr)
        from = PaneIndexOf(frame->GetActiveView()->GetSafeHwnd());
    // The last step comes back to the starting pane, so each pane is tried once. With 3 panes,
    // going back from 0 gives (-1 % 3 + 3) % 3 = 2. With no starting pane, forward begins at 0 and
    // backward at the last.
    for (int step = 1; step <= count; ++step) {
        const int index = from < 0 ? (bPrevious ? count - step : step - 1)
                                   : ((from + (bPrevious ? -step : step)) % count + count) % count;
        if (FocusPane(index))
            return;
    }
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
    // Read before the base class handles the release, since that may end the tracking.
    if (m_nTracking != 0)
        m_bMovedByUser = TRUE;
    CSplitterWnd::OnLButtonUp(nFlags, pt);
}
