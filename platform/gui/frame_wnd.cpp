/*
 * Runs a frame window from creation to self-deletion and ties its menu, control bars, view and
 * document together. LoadFrame takes the title, menu and accelerators from one resource id, and
 * the creation message then builds the view and lays out the client area. From there on
 * m_pViewActive decides which document is asked before closing, whose title is shown and who sees
 * a command first. Control bars are kept in a list and found again by control id, which doubles as
 * the id of the menu command that toggles them. A frame must live on the heap, because it deletes
 * itself once its window is gone.
 */
#include "platform/gui/frame_wnd.h"

#include "platform/core/registry.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/control_bar.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/document.h"
#include "platform/gui/menu.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_table_qt.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The two ID_VIEW entries work as pairs: the update handler sets the check mark and the command
// handler toggles the bar. Both look the bar up by the command id, so a bar takes part only if its
// control id equals that command id.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_WM_DROPFILES()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_bAutoMenuEnable(TRUE), m_hAccelTable(nullptr), m_nIDHelp(0), m_pViewActive(nullptr), m_nIdleFlags(0),
      m_pMenuBar(nullptr)
{}

// Runs from PostNcDestroy when the window goes away. The accelerator table and the menu belong to
// the frame; the view and the bars in the list are not deleted here.
CFrameWnd::~CFrameWnd()
{
    if (m_hAccelTable != nullptr)
        ::DestroyAcceleratorTable(m_hAccelTable);
    delete m_pMenuBar;
}

// Fills in only what the caller left open. Child frames don't get the prefix flag, so if they show
// a document title it comes after their own.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = "AfxFrameOrView";
    // A top-level frame's title names the document first, as desktop programs do; a
    // frame that wants the program's name first drops the flag.
    if (!(cs.style & WS_CHILD))
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

// The menu is loaded before the window because its handle is a creation argument. If loading
// fails, hMenu stays null and the window is still created, just without a menu.
BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr) {
        delete m_pMenuBar;
        m_pMenuBar = new CMenu;
        if (m_pMenuBar->LoadMenu(lpszMenuName))
            hMenu = m_pMenuBar->m_hMenu;
    }
    // Kept apart from the window text: OnUpdateFrameTitle builds each new title from this base, so
    // document names don't pile up in it.
    m_strTitle = lpszWindowName != nullptr ? lpszWindowName : "";
    // The rectangle holds edges while window creation wants extents. With rectDefault, a plain
    // right - left would be 0 - CW_USEDEFAULT, which overflows an int, so both extents go through
    // AfxCreationExtent.
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                          AfxCreationExtent(rect.left, rect.right), AfxCreationExtent(rect.top, rect.bottom),
                          pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, hMenu, pContext);
}

// One id serves for the help id, title string, menu and accelerators. With the string
// "Editor\nText", the line break is at 6 and the title becomes "Editor"; an empty title falls back
// to the application name.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString title;
    title.LoadString(nIDResource);
    // The document string's first part ("Title\n...") names the window.
    int nl = title.Find('\n');
    if (nl >= 0)
        title = title.Left(nl);
    if (title.IsEmpty() && AfxGetApp() != nullptr)
        title = AfxGetAppName();
    // WS_VISIBLE is masked out so that the frame stays hidden while view and bars are set up;
    // ActivateFrame or the caller shows it later.
    if (!Create(nullptr, title, dwDefaultStyle & ~static_cast<DWORD>(WS_VISIBLE), rectDefault, pParentWnd,
                MAKEINTRESOURCE(nIDResource), 0, pContext))
        return FALSE;
    m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(nIDResource));
    // Without a creation context, the views get their initial update here. With one, it is left to
    // InitialUpdateFrame, which sends the same message once the document is known.
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

// Returning -1 makes window creation fail. The view is created before the layout runs, so that
// RecalcLayout finds a pane to give the remaining space to.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // This is the pContext given to Create, passed through window creation untouched; it is null
    // for a frame made without a document template.
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    RecalcLayout();
    return 0;
}

// Override point for frames that fill their client area themselves, for instance with a splitter.
// No context or no view class counts as success and leaves the area empty.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    // The runtime class may describe any CObject. One that is not a window is deleted here, as
    // nobody else has a pointer to it.
    auto* pView = dynamic_cast<CWnd*>(pObject);
    if (pView == nullptr) {
        delete pObject;
        return nullptr;
    }
    // The empty rectangle is enough, since the layout at the end of OnCreate sizes the pane. The
    // id matters more: RecalcLayout and InitialUpdateFrame both find the view by
    // AFX_IDW_PANE_FIRST.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return pView;
}

// Only the main window ends the message loop; closing a secondary frame leaves the program
// running.
void CFrameWnd::OnDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this)
        ::PostQuitMessage(0);
    CWnd::OnDestroy();
}

// Last call for the window, so no member may be touched after it. A derived frame that is not
// allocated with new must override this.
void CFrameWnd::PostNcDestroy() { delete this; }

// Asks first and destroys last: any refusal returns before DestroyWindow and leaves the frame
// open. The main window also closes all documents, while another frame only tells its own document
// that it is going.
void CFrameWnd::OnClose()
{
    CDocument* pDoc = GetActiveDocument();
    if (pDoc != nullptr && !pDoc->CanCloseFrame(this))
        return;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        // The active document was asked just above; a second question after its
        // answer would ask the same thing again.
        if (pDoc == nullptr && !app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        if (!::IsWindow(m_hWnd))
            return;
    } else if (pDoc != nullptr) {
        pDoc->PreCloseFrame(this);
    }
    DestroyWindow();
}

// Only the main window asks about unsaved documents, so with several frames open the user isn't
// asked once per frame. FALSE from SaveAllModified objects to the end of the session.
BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this)
        return app->SaveAllModified();
    return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding)
{
    CWinApp* app = AfxGetApp();
    if (bEnding && app != nullptr && app->m_pMainWnd == this) {
        // A modal loop still has callers on the stack that use the program's objects, so the full
        // shutdown with ExitInstance is kept for the case where no such loop runs.
        if (AfxGetModalLoopDepth() > 0) {
            app->CloseDocumentsOnQuit();
            return;
        }
        app->CloseAllDocuments(TRUE);
        app->ExitInstance();
    }
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

// The frame has no use for the keyboard itself and hands the focus to the active view, provided
// that the view still has a window.
void CFrameWnd::OnSetFocus(CWnd*)
{
    if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr)
        m_pViewActive->SetFocus();
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name. Each path is
    // then opened separately, and the drop handle is released after the last one.
    UINT n = ::DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    CWinApp* app = AfxGetApp();
    for (UINT i = 0; i < n && app != nullptr; ++i) {
        char path[MAX_PATH * 4];
        ::DragQueryFile(hDropInfo, i, path, sizeof path);
        app->OpenDocumentFile(path);
    }
    ::DragFinish(hDropInfo);
}

BOOL CFrameWnd::OnDropFilesFrame(HDROP) { return FALSE; }

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

// Activating the view that is already active does nothing, so no view is notified twice for one
// change.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // While the old view handles its deactivation, GetActiveView answers null and commands skip
    // the view. The new view is stored before its own notification, so it already finds itself
    // active there.
    m_pViewActive = nullptr;
    if (pViewOld != nullptr && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

// Adding a bar twice is harmless, which lets DockControlBar register a bar that is already in the
// list. A duplicate would be saved and restored twice.
void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (m_listControlBars.Find(pBar) == nullptr)
        m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    POSITION pos = m_listControlBars.Find(pBar);
    if (pos != nullptr)
        m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos != nullptr) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return nullptr;
}


void CFrameWnd::DockControlBar(CControlBar* pBar, UINT, LPCRECT)
{
    AddControlBar(pBar);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

// Each bar has its own section, made of the profile name and its control id: "Main" and id 7 give
// "Main-Bar7". Changing a bar's id therefore loses its stored state.
void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // Lives until the function returns and so spans the writes for all bars.
    const CRegistryBatch batch;
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos != nullptr) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        CString section;
        section.Format("%s-Bar%d", lpszProfileName, pBar->GetDlgCtrlID());
        app->WriteProfileInt(section, "Visible", pBar->IsVisible() ? 1 : 0);
    }
}

void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos != nullptr) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        CString section;
        section.Format("%s-Bar%d", lpszProfileName, pBar->GetDlgCtrlID());
        // The default -1 tells "never saved" from a stored 0. A bar without an entry keeps its
        // present state, 0 hides it and 1 shows it.
        int visible = static_cast<int>(app->GetProfileInt(section, "Visible", -1));
        if (visible >= 0)
            pBar->ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    }
    RecalcLayout();
}

// Does nothing before the window exists. The range 0 to 0xFFFF admits every child id, so a bar
// needs no special id to get its strip.
void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr)
        return;
    // The bars take their strips; the view area (AFX_IDW_PANE_FIRST) the rest.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

// -1 means "choose for me": a visible frame is shown as it is, so a maximized one stays maximized,
// while a hidden one comes up at normal size.
void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = GetActiveView();
    if (pView == nullptr) {
        // The first pane, also inside a splitter.
        CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST);
        // Each step goes one level down: a splitter carries the pane id itself, and its first pane
        // carries it again. The search ends at the first CView or where no such child exists.
        while (pPane != nullptr && !pPane->IsKindOf(RUNTIME_CLASS(CView)))
            pPane = pPane->GetDlgItem(AFX_IDW_PANE_FIRST);
        if (pPane != nullptr) {
            pView = static_cast<CView*>(pPane);
            // No notification yet, since the view has not had its initial update; it follows below
            // once the frame is shown.
            SetActiveView(pView, FALSE);
        }
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible) {
        CWinApp* app = AfxGetApp();
        // The main window honours the show state the program was started with; other frames let
        // ActivateFrame decide.
        ActivateFrame(app != nullptr && app->m_pMainWnd == this ? app->m_nCmdShow : -1);
        if (pView != nullptr)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc != nullptr)
        OnUpdateFrameTitle(TRUE);
}

// For a document "Report" in a frame titled "Editor", the prefix style gives "Report - Editor" and
// its absence "Editor - Report". Without FWS_ADDTOTITLE the title is never touched.
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && pDoc != nullptr) {
        const CString title = (GetStyle() & FWS_PREFIXTITLE) ? pDoc->GetTitle() + " - " + m_strTitle
                                                             : m_strTitle + " - " + pDoc->GetTitle();
        SetWindowText(title);
    } else {
        SetWindowText(m_strTitle);
    }
}

// Takes only the text before the line break: "Opens a file\nOpen" gives "Opens a file". An unknown
// id leaves the message empty.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    rMessage.Empty();
    CString s;
    if (s.LoadString(nID)) {
        int nl = s.Find('\n');
        rMessage = nl >= 0 ? s.Left(nl) : s;
    }
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

// The text travels as a bare pointer, which works because SendMessage returns only after the
// handler has run. Posting the message instead would leave the pointer dangling.
void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

// A text pointer wins over a string id. With both zero the text stays empty, which clears the
// status bar.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    CWnd* pBar = GetMessageBar();
    if (pBar == nullptr)
        return 0;
    CString text;
    if (lParam != 0)
        text = reinterpret_cast<LPCTSTR>(lParam);
    else if (wParam != 0)
        GetMessageString(static_cast<UINT>(wParam), text);
    pBar->SetWindowText(text);
    return 0;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar != nullptr) {
        pCmdUI->SetCheck(pBar->IsVisible());
        return;
    }
    // No bar with this id here, so another handler along the command route may still update the
    // item.
    pCmdUI->ContinueRouting();
}

// FALSE reports the command as not handled, so routing goes on when the frame has no such bar.
BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == nullptr)
        return FALSE;
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

// Brings the items up to date just before the popup appears. The system menu is left alone, since
// its items are not program commands.
void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || pMenu == nullptr)
        return;
    AfxUpdateMenuCmdUI(pMenu, this, m_bAutoMenuEnable);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The menu bar's items follow their update handlers in the same pass as
    // the control bars, so a disabled command never looks available. Not while a
    // menu is open: as on Windows, an open menu was brought up to date when it opened,
    // and handlers that rebuild their menus would pull the items out from under it.
    CMenu* pMenu = AfxIsMenuOpen() ? nullptr : GetMenu();
    if (pMenu != nullptr) {
        for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
            if (CMenu* pSub = pMenu->GetSubMenu(i))
                AfxUpdateMenuCmdUI(pSub, this, m_bAutoMenuEnable);
    }
    // Repeating this on idle lets the title follow a changed document name or a switch of the
    // active view without an explicit call.
    OnUpdateFrameTitle(TRUE);
    return 0;
}

// The first taker ends the search, so a view can override a frame command, and the frame one of
// the application.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view first (it routes on to its document), then the frame,
    // then the application.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    // Toolbar buttons send their command as from a control: route it as a
    // command, after offering it to the control.
    if (hWndCtrl != nullptr) {
        // Only a permanent window object counts; a control without one falls through to the normal
        // path. For a bar, the notification code and handle are dropped, so the base class sees
        // the same message as from a menu.
        CWnd* pCtrl = CWnd::FromHandlePermanent(hWndCtrl);
        if (pCtrl != nullptr && pCtrl->IsKindOf(RUNTIME_CLASS(CControlBar)))
            return CWnd::OnCommand(MAKEWPARAM(LOWORD(wParam), 0), 0);
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Accelerators are tried before the base class sees the key, and only for keyboard messages. TRUE
// means the key has become a command and must not be dispatched again.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}
