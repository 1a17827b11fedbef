/*
 * Builds a CView from a dialog template and keeps the keyboard on its controls when it is left and
 * entered again. Create parses the template, forces child styles on it and makes the window;
 * OnCreate picks up the creation context that Create holds in m_pCreateContext meanwhile. The
 * first OnInitialUpdate or OnUpdate fills the controls, once, under m_bFirstUpdatePending.
 * Activation changes store the focused control in m_hWndFocus, and OnSetFocus hands the focus back
 * to it. PreTranslateMessage offers a message to the tool tip, the base class, the enclosing
 * frames and the dialog keys, in that order.
 */
#include "app/no_scroll_form_view.h"

#include "app/our_splitter_wnd.h"
#include "platform/gui/dialog.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/window_api.h"

IMPLEMENT_DYNAMIC(CNoScrollFormView, CView)

BEGIN_MESSAGE_MAP(CNoScrollFormView, CView)
    ON_WM_CREATE()
    ON_MESSAGE(WM_INITDIALOG, &CNoScrollFormView::OnInitDialog)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CNoScrollFormView::CNoScrollFormView(UINT templateId)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_pCreateContext(nullptr), m_hWndFocus(nullptr),
      m_bFirstUpdatePending(TRUE)
{}

CNoScrollFormView::~CNoScrollFormView() = default;

BOOL CNoScrollFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                               void* pContext)
{
    // Held only while Create runs, for OnCreate to read. Each way out below sets it back to null,
    // so no pointer to the caller's context outlives the call.
    m_pCreateContext = static_cast<CCreateContext*>(pContext);
    const DWORD requested = dwStyle;
    // A zero style stands for a visible, bordered child. Of this value only the WS_BORDER and
    // WS_CLIPSIBLINGS bits reach the window; visibility is settled at the end from the style as
    // requested.
    const DWORD style = dwStyle != 0 ? dwStyle : (WS_CHILD | WS_VISIBLE | WS_BORDER);

    HRSRC resource = ::FindResource(nullptr, m_lpszTemplateName, RT_DIALOG);
    const void* bytes = resource != nullptr ? ::LockResource(::LoadResource(nullptr, resource)) : nullptr;
    DialogTemplateInfo info;
    if (bytes == nullptr || !AfxParseDialogTemplate(bytes, ::SizeofResource(nullptr, resource), info)) {
        m_pCreateContext = nullptr;
        return FALSE;
    }
    // The template gives the controls; the view is a child of its parent.
    info.style = (info.style & ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_THICKFRAME | WS_SYSMENU)) |
                 WS_CHILD | (style & (WS_BORDER | WS_CLIPSIBLINGS));
    info.exStyle &= WS_EX_CLIENTEDGE;
    CREATESTRUCT cs = {};
    cs.style = static_cast<LONG>(info.style);
    if (!PreCreateWindow(cs)) {
        m_pCreateContext = nullptr;
        return FALSE;
    }
    HWND hWnd = AfxCreateDialogFromTemplate(this, info, pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr);
    m_pCreateContext = nullptr;
    if (hWnd == nullptr)
        return FALSE;
    SetDlgCtrlID(static_cast<int>(nID));
    // The template's own place and size give way to rect, whose right and bottom are edges: left
    // 10 and right 110 make a width of 100.
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // WS_VISIBLE was taken out of the template style, so the window is shown only once it has its
    // final place.
    if (requested == 0 || (requested & WS_VISIBLE))
        ShowWindow(SW_NORMAL);
    return TRUE;
}

int CNoScrollFormView::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base class gets a copy carrying the context, and the caller's structure stays as it was.
    CREATESTRUCT withContext = *lpcs;
    withContext.lpCreateParams = m_pCreateContext;
    if (CView::OnCreate(&withContext) == -1)
        return -1;
    m_toolTip.SetOwnerWnd(this);
    return 0;
}

LRESULT CNoScrollFormView::OnInitDialog(WPARAM, LPARAM)
{
    Default();
    // The view does not take the focus when it is made.
    return FALSE;
}

void CNoScrollFormView::DoDataExchange(CDataExchange*) {}

void CNoScrollFormView::OnDraw(CDC*) {}

void CNoScrollFormView::OnInitialUpdate()
{
    // The flag is cleared before UpdateData, so an OnUpdate arriving during the exchange does not
    // start a second one.
    if (m_bFirstUpdatePending) {
        m_bFirstUpdatePending = FALSE;
        UpdateData(FALSE);
    }
    OnUpdate(nullptr, 0, nullptr);
}

void CNoScrollFormView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (m_bFirstUpdatePending) {
        m_bFirstUpdatePending = FALSE;
        UpdateData(FALSE);
    }
    CView::OnUpdate(pSender, lHint, pHint);
}

void CNoScrollFormView::SaveFocusControl()
{
    HWND focus = ::GetFocus();
    // IsChild is false for the view itself, so focus on the view or outside it leaves the control
    // remembered earlier in place.
    if (focus != nullptr && ::IsChild(m_hWnd, focus))
        m_hWndFocus = focus;
}

void CNoScrollFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // The base class is passed over only when a different control was just recorded: going from A
    // to B returns early, while focus still on A, or on none of the controls, goes on to it.
    const HWND before = m_hWndFocus;
    SaveFocusControl();
    if (m_hWndFocus != nullptr && m_hWndFocus != before)
        return;
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CNoScrollFormView::OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd)
{
    if (nState == WA_INACTIVE)
        SaveFocusControl();
    CView::OnActivateFrame(nState, pFrameWnd);
}

void CNoScrollFormView::OnSetFocus(CWnd* pOldWnd)
{
    // The control may have been destroyed since, and its handle reused by another window, so it
    // must still exist and still lie inside this view.
    if (m_hWndFocus != nullptr && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus)) {
        ::SetFocus(m_hWndFocus);
        return;
    }
    m_hWndFocus = nullptr;
    CView::OnSetFocus(pOldWnd);
}

BOOL CNoScrollFormView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_toolTip.RelayMouseMessage(pMsg);
    if (CView::PreTranslateMessage(pMsg))
        return TRUE;
    // The frames around the view may translate it (their keys), innermost first.
    for (CFrameWnd* frame = GetParentFrame(); frame != nullptr; frame = frame->GetParentFrame())
        if (frame->PreTranslateMessage(pMsg))
            return TRUE;
    // Without child windows there is nothing for the dialog keys to move between, so the message
    // is left to normal dispatch.
    if (::GetWindow(m_hWnd, GW_CHILD) == nullptr)
        return FALSE;
    // Tab goes through every tab stop of the pane that holds the view (the header
    // controls of its view managers too); the other keys are the view's own.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB)
        return ::IsDialogMessage(GetTabCycleRoot(m_hWnd), pMsg);
    return ::IsDialogMessage(m_hWnd, pMsg);
}
