/*
 * Keeps several views in one rectangle and shows one at a time. AddView makes the views, the first
 * visible and the later ones hidden; ActivateView swaps them, and RecalcLayout gives them all the
 * same place, so a swap needs no new layout. A view may itself be a splitter or another manager,
 * which is why ActivateView walks down to a class library view before it tells the frame. Commands
 * go to the shown view first. m_nActiveIndex is -1 until the first AddView and again after
 * OnDestroy.
 */
#include "app/view_manager.h"

#include "app/empty_view.h"
#include "app/our_splitter_wnd.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/splitter_wnd.h"
#include "platform/gui/view.h"
#include "platform/gui/window_api.h"
#include "ui/system_colours.h"

// Run-time creation lets a manager be passed to AddView as a view class and so be nested.
IMPLEMENT_DYNCREATE(CViewManager, CWnd)
IMPLEMENT_DYNCREATE(CNoUIViewManager, CViewManager)

namespace {

// The system colour of 3-D faces, which fills what no view covers.
const int kFaceColour = 15;

BOOL IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

} // namespace

// ---------------------------------------------------------------- CViewManagerItem
CViewManagerItem::CViewManagerItem(CWnd* view, const char* caption, int id) : m_pView(view), m_nId(id)
{
    SetCaption(caption);
}

CViewManagerItem::~CViewManagerItem()
{
    // Views delete themselves with their windows; a splitter does not.
    if (m_pView != nullptr && m_pView->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
        delete m_pView;
}

void CViewManagerItem::SetCaption(const char* text) { m_strCaption = text != nullptr ? text : ""; }

// ---------------------------------------------------------------- CViewManager
BEGIN_MESSAGE_MAP(CViewManager, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SIZEPARENT, &CViewManager::OnSizeParent)
    ON_WM_PAINT()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CViewManager::OnIdleUpdateCmdUI)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CViewManager::CViewManager() : m_nActiveIndex(-1), m_nLayoutGuard(0), m_bAutoDelete(TRUE) {}

CViewManager::~CViewManager() { RemoveAllItems(); }

// pContext is cast unchecked, so it must point to a CCreateContext or be null. The header controls
// are made before the layout and the views.
BOOL CViewManager::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID, void* pContext)
{
    if (!CWnd::CreateEx(0, lpszClassName, lpszWindowName, (dwStyle & ~static_cast<DWORD>(WS_BORDER)) | WS_CHILD, rect,
                        pParentWnd, nID, nullptr))
        return FALSE;
    m_toolTip.SetOwnerWnd(this);
    if (!CreateHeaderControls())
        return FALSE;
    RecalcLayout();
    OnCreateViews(static_cast<CCreateContext*>(pContext));
    return TRUE;
}

int CViewManager::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_palHandler.HookWnd(this);
    return 0;
}

void CViewManager::GetViewRect(LPRECT rect) { GetClientRect(rect); }

BOOL CViewManager::CreateHeaderControls() { return TRUE; }

// Hidden views are moved as well. While the guard is 1, OnSizeParent ignores layout messages that
// come back during the moves. The saved value is restored at the end, so a nested call does not
// drop the guard of the outer one.
void CViewManager::RecalcLayout()
{
    CRect rect;
    GetViewRect(&rect);
    const int guard = m_nLayoutGuard;
    m_nLayoutGuard = 1;
    for (CViewManagerItem* item : m_items)
        if (item->m_pView != nullptr && item->m_pView->GetSafeHwnd() != nullptr)
            item->m_pView->MoveWindow(&rect, TRUE);
    m_nLayoutGuard = guard;
}

void CViewManager::OnCreateViews(CCreateContext*) {}

BOOL CViewManager::CanActivate(int, int) { return TRUE; }

void CViewManager::SetFocusTarget(int, int newIndex)
{
    CWnd* view = GetView(newIndex);
    m_palHandler.m_hwndPreferred = view != nullptr ? view->GetSafeHwnd() : nullptr;
}

CViewManagerItem* CViewManager::AddView(int id, const char* caption, CRuntimeClass* viewClass, CCreateContext* context)
{
    if (viewClass == nullptr)
        return nullptr;
    CObject* object = viewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    // Also reached when CreateObject gave null, where delete does nothing.
    if (view == nullptr) {
        delete object;
        return nullptr;
    }
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (GetParentSplitter() == nullptr)
        style |= WS_BORDER;
    CRect rect;
    GetViewRect(&rect);
    // Items are appended one by one and removed all at once, so the count gives each view its own
    // id: the third gets FIRST_VIEW_ID + 2.
    const UINT controlId = FIRST_VIEW_ID + static_cast<UINT>(m_items.size());
    if (!view->Create(nullptr, nullptr, style, rect, this, controlId, context)) {
        // A window that failed to be made has deleted its object already.
        return nullptr;
    }
    // The view's controls are the manager's own for Tab: a pane's Tab goes through
    // the header controls of its managers and the controls of the view shown.
    view->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    auto* item = new CViewManagerItem(view, caption, id);
    m_items.push_back(item);
    // The first view becomes active directly, without ActivateView, so CanActivate and
    // SetFocusTarget are not called for it. A parent frame or splitter is told only if the view is
    // a CView.
    if (m_items.size() == 1) {
        if (CFrameWnd* frame = GetParentFrameWnd()) {
            if (auto* asView = dynamic_cast<CView*>(view))
                frame->SetActiveView(asView);
        } else if (CSplitterWnd* splitter = GetParentSplitter()) {
            if (auto* asView = dynamic_cast<CView*>(view))
                SetSplitterActivePane(splitter, 0, 0, asView);
        }
        m_nActiveIndex = 0;
    } else {
        view->EnableWindow(FALSE);
        view->ShowWindow(SW_HIDE);
    }
    return item;
}

// Returns FALSE for a bad index or when CanActivate refuses. For the view already shown it skips
// the swap but still renews the focus, the frame's active view and the focus target.
BOOL CViewManager::ActivateView(int index)
{
    CViewManagerItem* item = GetItem(index);
    if (item == nullptr)
        return FALSE;
    const int oldIndex = m_nActiveIndex;
    if (index != oldIndex) {
        if (!CanActivate(oldIndex, index))
            return FALSE;
        if (CWnd* oldView = GetView(oldIndex)) {
            oldView->EnableWindow(FALSE);
            oldView->ShowWindow(SW_HIDE);
        }
        // Set before the new view is shown, so code that runs while it is shown or focused already
        // gets it from GetActiveView.
        m_nActiveIndex = index;
        item->m_pView->EnableWindow(TRUE);
        item->m_pView->ShowWindow(SW_SHOW);
    }
    item->m_pView->SetFocus();

    // The frame's active view is the class library view that the new item
    // leads to, through splitters and nested managers.
    CWnd* target = item->m_pView;
    // Goes down one level a turn, for example from a splitter to its active pane, a nested
    // manager, and on to that manager's view. A nested manager with nothing active has its item 0
    // activated first; if it is empty, the target becomes null and the frame keeps its active
    // view.
    while (target != nullptr && !target->IsKindOf(RUNTIME_CLASS(CView))) {
        if (auto* splitter = dynamic_cast<CSplitterWnd*>(target)) {
            CWnd* pane = GetSplitterActivePane(splitter);
            target = pane != nullptr ? pane : splitter->GetPane(0, 0);
        } else if (auto* manager = dynamic_cast<CViewManager*>(target)) {
            if (manager->GetActiveView() == nullptr)
                manager->ActivateView(0);
            target = manager->GetActiveView();
        } else {
            target = nullptr;
        }
    }
    if (target != nullptr)
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetActiveView(static_cast<CView*>(target));
    SetFocusTarget(oldIndex, index);
    return TRUE;
}

CViewManagerItem* CViewManager::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

CWnd* CViewManager::GetView(int index) const
{
    CViewManagerItem* item = GetItem(index);
    return item != nullptr ? item->m_pView : nullptr;
}

CWnd* CViewManager::GetActiveView() const { return GetView(m_nActiveIndex); }

// A view that is not found gives the item count, not -1: with three items the answer is 3, for
// which GetItem returns null.
int CViewManager::IndexOfView(const CWnd* view) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[static_cast<size_t>(i)]->m_pView == view)
            return i;
    return GetItemCount();
}

void CViewManager::RemoveAllItems()
{
    for (CViewManagerItem* item : m_items)
        delete item;
    m_items.clear();
}

// Looks at the direct parent only, whereas GetParentFrame in ActivateView climbs further up.
CFrameWnd* CViewManager::GetParentFrameWnd() const { return dynamic_cast<CFrameWnd*>(GetParent()); }

CSplitterWnd* CViewManager::GetParentSplitter() const { return dynamic_cast<CSplitterWnd*>(GetParent()); }

BOOL CViewManager::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CWnd* view = GetActiveView();
    if (view != nullptr && view->GetSafeHwnd() != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The manager's own handlers, never its parent's.
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CViewManager::PreTranslateMessage(MSG* pMsg)
{
    if (IsMouseMessage(pMsg->message))
        m_toolTip.RelayMouseMessage(pMsg);
    // Tab from a header control (the record display's Display button) goes on through the
    // pane's tab stops; the views take their own keys before this.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && ::GetParent(pMsg->hwnd) == m_hWnd &&
        ::IsDialogMessage(GetTabCycleRoot(m_hWnd), pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

// The object may be gone after this, so nothing may follow. A manager not made with new needs
// m_bAutoDelete FALSE.
void CViewManager::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

void CViewManager::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimised window reports 0 x 0; the views then keep their size.
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

LRESULT CViewManager::OnSizeParent(WPARAM, LPARAM)
{
    if (m_nLayoutGuard == 0)
        RecalcLayout();
    return 0;
}

void CViewManager::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc.GetSafeHdc(), &client, GetColourBrush(kFaceColour));
}

LRESULT CViewManager::OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }

void CViewManager::OnDestroy()
{
    // A parent gets WM_DESTROY before its children, so the view objects still exist when the item
    // destructors ask for their kind. Once the children are gone, the pointers to views that
    // delete themselves would be stale.
    RemoveAllItems();
    m_nActiveIndex = -1;
    CWnd::OnDestroy();
}

// ---------------------------------------------------------------- CNoUIViewManager
BEGIN_MESSAGE_MAP(CNoUIViewManager, CViewManager)
END_MESSAGE_MAP()

void CNoUIViewManager::OnCreateViews(CCreateContext* context) { AddView(-1, "", RUNTIME_CLASS(CEmptyView), context); }
