/*
 * Ties a view window to its document and its frame. Creation adds the view to the document named
 * in the create context, painting wraps Qt's painter in a CDC for OnDraw, and focus or a mouse
 * click makes the view the frame's active one. Commands the view does not handle go on to the
 * document. On teardown the frame lets go of the view first, then the object deletes itself and
 * leaves the document.
 */
#include "platform/gui/view.h"

#include "platform/gui/dc.h"
#include "platform/gui/dc_qt.h"
#include "platform/gui/document.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/window_table_qt.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SETFOCUS()
    // Sent by the frame to every view once its document is ready.
    ON_MESSAGE_VOID(WM_INITIALUPDATE, &CView::OnInitialUpdate)
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

// Without this the document would keep a pointer to a deleted view.
CView::~CView()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = "AfxFrameOrView";
    return TRUE;
}

BOOL CView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                   UINT nID, void* pContext)
{
    return CWnd::CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // pContext from Create arrives here as lpCreateParams; with no context or document the view
    // simply has none.
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // Must happen before the window goes, or the frame would still point to an object that
    // PostNcDestroy deletes.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// Views must therefore be created with new and not touched after their window is destroyed.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint()
{
    QPainter* painter = QtPaintPainterFromHwnd(m_hWnd);
    if (painter == nullptr) {
        Default();
        return;
    }
    HDC hdc = QtCreateHdcForPainter(painter, QtWidgetFromHwnd(m_hWnd));
    CDC dc;
    dc.Attach(hdc);
    // Runs before OnDraw so that an override can set up the device context for drawing.
    OnPrepareDC(&dc);
    OnDraw(&dc);
    dc.Detach();
    QtReleaseHdc(hdc);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }
void CView::OnActivateView(BOOL bActivate, CView*, CView*)
{
    // The view takes the focus, unless a control inside it has it already (the view was
    // activated because the user clicked or tabbed into that control).
    const HWND hFocus = ::GetFocus();
    if (bActivate && hFocus != m_hWnd && !::IsChild(m_hWnd, hFocus) && IsWindowVisible())
        SetFocus();
}
void CView::OnActivateFrame(UINT, CFrameWnd*) {}

int CView::OnMouseActivate(CWnd*, UINT, UINT)
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr)
        pFrame->SetActiveView(this);
    return 1;
}

void CView::OnSetFocus(CWnd*)
{
    CFrameWnd* pFrame = GetParentFrame();
    // OnActivateView may set the focus and so lead back here; the test stops an active view from
    // being activated again.
    if (pFrame != nullptr && pFrame->GetActiveView() != this)
        pFrame->SetActiveView(this, FALSE);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view, then its document.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
