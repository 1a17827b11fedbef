/*
 * Ties a C++ object to a window handle and turns the handle's messages into calls on that object.
 * The window's record, found with AfxFindWindowRecord, points to the object through pWnd, and the
 * object holds the handle in m_hWnd; Attach, Detach and OnNcDestroy change both sides together. A
 * message enters through AfxWndProc, is put on a stack by AfxCallWndProc, and goes through
 * WindowProc and OnWndMsg to a handler, or to DefWindowProc when none takes it. Default and
 * ReflectLastMsg read the top of that stack, so they belong inside a handler. Much of the rest
 * forwards to the global function of the same name.
 */
#include "platform/gui/wnd.h"

#include "platform/core/null_object.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/menu.h"
#include "platform/gui/message_queue_qt.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/temporary_window.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_class.h"
#include "platform/gui/window_table_qt.h"
#include "platform/gui/work_area.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"

#include <QImage>
#include <QPixmap>
#include <QScrollBar>

#include <cstdio>
#include <cstring>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {
// A deque, so that the current message of an outer handler stays where it
// is while inner handlers run.
std::deque<MSG>& CurrentMessages()
{
    // Being local to the function, the stack is built on first use, so a window message handled
    // during static initialisation finds it ready.
    static std::deque<MSG> stack;
    return stack;
}
// GetCurrentMessage points here when no message is being handled, so its callers get a zeroed
// message and not a null pointer.
MSG g_emptyMsg{};
} // namespace

// Only these messages reach a CWnd handler by themselves. Handlers such as OnMove or OnTimer have
// no entry here; they are defined so that a derived class can map the message and still call the
// base version. A message without an entry makes OnWndMsg return FALSE, and WindowProc then passes
// it to DefWindowProc.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_DELETEITEM()
    ON_WM_COMPAREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCDESTROY()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
    ON_WM_INITMENUPOPUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CWnd::CWnd()
    : m_hWnd(nullptr), m_nModalResult(0), m_nFlags(0), m_pToolTip(nullptr), m_bTemporary(FALSE), m_pfnSuper(nullptr)
{}

// Destroys the window together with its object, unless the object is temporary or no longer holds
// a handle. By this point the derived parts are gone, so messages sent during the destruction
// reach CWnd's own handlers and a derived PostNcDestroy does not run. A class that needs its
// overrides to see the end of the window must call DestroyWindow earlier.
CWnd::~CWnd()
{
    if (m_hWnd != nullptr && !m_bTemporary) {
        // The record must still name this object; a window that now belongs to another object is
        // left alone.
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        if (rec != nullptr && rec->pWnd == this) {
            // The object goes before its window: the window lives on with a
            // temporary object so that late messages find something.
            HWND h = m_hWnd;
            ::DestroyWindow(h);
        }
    }
}

CDC* AfxDCFromHandle(HDC hDC) { return hDC != nullptr ? CDC::FromHandle(hDC) : nullptr; }
CMenu* AfxMenuFromHandle(HMENU hMenu) { return CMenu::FromHandle(hMenu); }

// When AfxIsNullObject reports this object as null, the result is nullptr and m_hWnd is not read.
HWND CWnd::GetSafeHwnd() const { return AfxIsNullObject(this) ? nullptr : m_hWnd; }

CWnd::operator HWND() const { return GetSafeHwnd(); }

// ---------------------------------------------------------------- handle map
CWnd* CWnd::FromHandle(HWND hWnd)
{
    // A window with a record gives the object linked to it, and a temporary one is made and linked
    // if there is none, so repeated calls return the same pointer. Such a pointer should not be
    // kept: Attach deletes the temporary object when a permanent one takes the window over.
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr) {
        if (!AfxIsOtherInstanceWindow(hWnd))
            return nullptr;
        // A window of another copy: an object that only passes requests on.
        static std::map<HWND, CWnd*> remotes;
        // The reference into the map lets the new object be stored in place. One object is kept
        // per foreign handle, and marking it temporary stops its destructor from destroying a
        // window that belongs to the other copy.
        CWnd*& p = remotes[hWnd];
        if (p == nullptr) {
            p = new CWnd;
            p->m_bTemporary = TRUE;
            p->m_hWnd = hWnd;
        }
        return p;
    }
    if (rec->pWnd == nullptr) {
        rec->pWnd = AfxNewTemporaryWindow(rec->className);
        rec->pWnd->m_hWnd = hWnd;
    }
    return rec->pWnd;
}

// Like FromHandle, but creates nothing and treats a temporary object as absent. Code that looks
// for real handlers, such as ReflectLastMsg and WalkPreTranslateTree, uses this one, since a
// temporary object has no handlers written for that window.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || rec->pWnd == nullptr || rec->pWnd->m_bTemporary)
        return nullptr;
    return rec->pWnd;
}

// Makes this object the permanent one for the window and fails only when the handle has no record.
// A temporary object in its place is deleted; the window survives that because ~CWnd skips
// temporary objects. A permanent one merely loses its handle, so its later destruction does not
// touch the window.
BOOL CWnd::Attach(HWND hWndNew)
{
    WindowRecord* rec = AfxFindWindowRecord(hWndNew);
    if (rec == nullptr)
        return FALSE;
    if (rec->pWnd != nullptr && rec->pWnd != this) {
        if (rec->pWnd->m_bTemporary)
            delete rec->pWnd;
        else
            rec->pWnd->m_hWnd = nullptr;
    }
    rec->pWnd = this;
    m_hWnd = hWndNew;
    m_bTemporary = FALSE;
    return TRUE;
}

// Breaks the link without destroying the window and returns the handle, which the caller must then
// look after. The record is cleared only if it still names this object, so another object attached
// in the meantime keeps its link. The window procedure is left as it is; UnsubclassWindow restores
// that too.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (WindowRecord* rec = AfxFindWindowRecord(h)) {
        if (rec->pWnd == this)
            rec->pWnd = nullptr;
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Called after Attach, so an override can already use m_hWnd, but before the procedure is
    // exchanged below.
    PreSubclassWindow();
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    // The old procedure is kept in m_pfnSuper, where DefWindowProc finds it. A window that already
    // runs AfxWndProc is skipped: storing AfxWndProc as its own super procedure would make
    // DefWindowProc call back into it without end.
    if (rec->wndProc != &AfxWndProc) {
        m_pfnSuper = rec->wndProc;
        rec->wndProc = &AfxWndProc;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr)
        return FALSE;
    HWND h = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return h != nullptr ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND h = m_hWnd;
    // The old procedure goes back first, while m_hWnd still leads to the record. The handle was
    // copied to h because Detach sets m_hWnd to null.
    if (WindowRecord* rec = AfxFindWindowRecord(h)) {
        if (m_pfnSuper != nullptr) {
            rec->wndProc = m_pfnSuper;
            m_pfnSuper = nullptr;
        }
    }
    Detach();
    return h;
}

void CWnd::PreSubclassWindow() {}
WNDPROC* CWnd::GetSuperWndProcAddr() { return &m_pfnSuper; }

// ---------------------------------------------------------------- creation
BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void*)
{
    // WS_CHILD is added here, so the overload below passes nID on as the control ID.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, nullptr);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // One parameter serves two purposes: for a child window it carries the control ID cast to a
    // menu handle, and for other windows it is a menu. Without WS_CHILD nID is therefore dropped
    // and no menu is passed.
    HMENU idOrMenu = (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<uintptr_t>(nID)) : nullptr;
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    AfxCreationExtent(rect.left, rect.right), AfxCreationExtent(rect.top, rect.bottom),
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, idOrMenu, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs = AfxMakeCreateStruct(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                                          hWndParent, nIDorHMenu, lpParam);
    // PreCreateWindow gets the structure by reference, so an override can change the class, style
    // or size before the window exists. If it refuses, no WM_NCDESTROY will ever arrive, and
    // PostNcDestroy is called here in its place. An override of that method that deletes the
    // object has then done so by the time FALSE is returned, and the caller must not touch it.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND h = AfxCreateWindow(this, cs);
    return h != nullptr ? TRUE : FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// ---------------------------------------------------------------- messages
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Default and ReflectLastMsg rely on this entry. Handlers can send further messages, so
    // entries nest: if WM_SIZE leads to WM_PAINT, the inner call sees WM_PAINT and the outer one
    // sees WM_SIZE again afterwards. The time and the cursor position are not filled in.
    CurrentMessages().push_back(MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}});
    // Popping in a destructor keeps the stack balanced when a handler throws as well as when it
    // returns.
    struct Pop {
        ~Pop() { CurrentMessages().pop_back(); }
    } pop;
    return pWnd->WindowProc(nMsg, wParam, lParam);
}

LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // A handle without a record gets 0 and no default processing. A window without an object gets
    // a temporary one through FromHandle, so WindowProc has something to run on.
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return 0;
    CWnd* pWnd = rec->pWnd != nullptr ? rec->pWnd : CWnd::FromHandle(hWnd);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// The pointer refers to the stack entry itself, so it is good only until the handler of that
// message returns.
const MSG* CWnd::GetCurrentMessage() { return CurrentMessages().empty() ? &g_emptyMsg : &CurrentMessages().back(); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(::GetDlgItem(m_hWnd, nID), message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr)
        return;
    // The list is copied because a handler may create or destroy children while the loop runs. For
    // the same reason the handle is tested before the message is sent and again before going
    // deeper.
    std::vector<HWND> kids = rec->children;
    for (HWND c : kids) {
        if (!::IsWindow(c))
            continue;
        // With bOnlyPerm the object is called directly and the window's own procedure is bypassed.
        // Children without a permanent object get no message, but with bDeep their descendants are
        // still visited.
        if (bOnlyPerm) {
            if (CWnd* p = FromHandlePermanent(c))
                AfxCallWndProc(p, c, message, wParam, lParam);
        } else {
            ::SendMessage(c, message, wParam, lParam);
        }
        if (bDeep && ::IsWindow(c))
            FromHandle(c)->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// The result of OnWndMsg counts only when it returns TRUE. Otherwise DefWindowProc runs and its
// result is used, so a handler that declines a message also gives up its result.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window falls back to the procedure it had before SubclassWindow, which keeps
    // the built-in behaviour of a control.
    if (m_pfnSuper != nullptr)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Hands the message being handled to DefWindowProc with its original parameters. Values that a
// handler was given or has changed in its own arguments have no effect on it, and nothing checks
// that the message was meant for this window.
LRESULT CWnd::Default()
{
    const MSG* m = GetCurrentMessage();
    return DefWindowProc(m->message, m->wParam, m->lParam);
}

// Finds the handler for one message. WM_COMMAND and WM_NOTIFY go to their own virtual methods,
// which route by control ID and code; the colour messages share one map entry; the others are
// looked up by number. FALSE means that the caller should do the default processing, and *pResult
// is then not to be used.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // OnNotify reads the header without a test of its own, so a null one is stopped here.
        if (hdr != nullptr && OnNotify(wParam, lParam, &lResult)) {
            *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }
    const AFX_MSGMAP* map = GetMessageMap();
    AFX_MSGARGS args{};
    args.message = message;
    args.wParam = wParam;
    args.lParam = lParam;
    // The seven colour messages are consecutive and are folded into WM_CTLCOLOR, with the kind of
    // control in nCode. It counts from the message box: WM_CTLCOLORMSGBOX gives 0, WM_CTLCOLOREDIT
    // 1 and WM_CTLCOLORSTATIC 6.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        args.message = WM_CTLCOLOR;
        args.nCode = static_cast<int>(message - WM_CTLCOLORMSGBOX);
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map, WM_CTLCOLOR, 0, 0);
        if (e == nullptr)
            return FALSE;
        e->pfn(this, args);
        *pResult = args.lResult;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map, message, 0, 0);
    if (e == nullptr)
        return FALSE;
    BOOL handled = e->pfn(this, args);
    *pResult = args.lResult;
    return handled;
}

// Handles a command from a menu or accelerator, where lParam is null, or a notification from a
// control, where lParam is its handle. A TRUE result ends the processing of the message.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        if (nID == 0)
            return FALSE;
        // A command whose user interface is disabled is not carried out
        // (accelerators of greyed items).
        CCmdUI state;
        state.m_nID = nID;
        state.m_bEnableChanged = FALSE;
        // A probe that goes through the same routing as a real update request and only remembers
        // what Enable was told. The other setters do nothing, as there is no menu item or button
        // behind it. If no update handler answers, m_bEnabled stays TRUE and the command goes
        // ahead.
        struct CTestCmdUI : CCmdUI {
            BOOL m_bEnabled = TRUE;
            void Enable(BOOL bOn) override
            {
                m_bEnabled = bOn;
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int) override {}
            void SetRadio(BOOL) override {}
            void SetText(LPCTSTR) override {}
        } test;
        test.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &test, nullptr);
        // TRUE reports the command as handled, so a disabled command stops here and is not passed
        // to DefWindowProc.
        if (!test.m_bEnabled)
            return TRUE;
        // The high word tells a menu (0) from an accelerator (1). Both are replaced by CN_COMMAND,
        // so one handler serves the two.
        nCode = CN_COMMAND;
    } else {
        // The control itself is asked first, and its parent sees the notification only if the
        // control declines. The test for ID 0 comes afterwards, so a control without an ID can
        // still handle its own notifications.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = hdr->hwndFrom;
    UINT nID = static_cast<UINT>(hdr->idFrom);
    if (hWndCtrl != nullptr && ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, hdr};
    // The routing code holds the low word of the notification code, with WM_NOTIFY in the high
    // word to keep it apart from WM_COMMAND codes. NM_CLICK, for example, is -2 and goes in as
    // 0xFFFE. The handler writes its result through the pointer in notify.
    return OnCmdMsg(nID, MAKELONG(static_cast<WORD>(hdr->code), WM_NOTIFY), &notify, nullptr);
}

// Offers the message now being handled to the child that caused it. It takes the message from the
// stack, not from its caller, so it must be called while the parent is handling that very message.
// A child without a permanent object has no handlers, and the answer is FALSE.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == nullptr)
        return FALSE;
    const MSG* m = GetCurrentMessage();
    return pWnd->OnChildNotify(m->message, m->wParam, m->lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs in the child: looks for a handler of its own under the message number raised by
// WM_REFLECT_BASE, which keeps it apart from the same message sent to the child as a window. TRUE
// tells the parent to do nothing more.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
        case WM_COMMAND: {
            int nCode = HIWORD(wParam);
            // ID 0 is used because the handler sits in the control's own map, where the control's
            // ID in its parent plays no part.
            return OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr);
        }
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            // The handler writes its result through the pointer in notify, so callers that want no
            // result still need somewhere for it to go.
            LRESULT dummy = 0;
            AFX_NOTIFY notify{pResult != nullptr ? pResult : &dummy, hdr};
            return OnCmdMsg(0, MAKELONG(static_cast<WORD>(hdr->code), WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
            if (e == nullptr)
                return FALSE;
            AFX_MSGARGS args{};
            args.message = WM_REFLECT_BASE + WM_CTLCOLOR;
            args.wParam = wParam;
            args.lParam = lParam;
            args.nCode = static_cast<int>(message - WM_CTLCOLORMSGBOX);
            BOOL handled = e->pfn(this, args);
            if (pResult != nullptr)
                *pResult = args.lResult;
            // A null brush counts as not handled, which lets the parent choose the colours or fall
            // back to the default.
            return handled && args.lResult != 0;
        }
        default: {
            // A message that has already been reflected is not reflected a second time.
            if (message >= WM_REFLECT_BASE)
                return FALSE;
            LRESULT r = 0;
            BOOL handled = OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &r);
            if (handled && pResult != nullptr)
                *pResult = r;
            return handled;
        }
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers a message to its target window and then to the parents one by one, before it is
// dispatched. The walk ends when one of them takes it, after hWndStop has had its turn, or at a
// window without WS_CHILD. Windows without a permanent object are passed over but do not end it.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND h = pMsg->hwnd; h != nullptr; h = ::GetParent(h)) {
        CWnd* p = FromHandlePermanent(h);
        if (p != nullptr && p->PreTranslateMessage(pMsg))
            return TRUE;
        // PreTranslateMessage may have destroyed the window, in which case its style and parent
        // can no longer be asked for.
        if (h == hWndStop || !::IsWindow(h))
            break;
        if (!(::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
            break; // a top-level window ends the walk
    }
    return FALSE;
}

// ---------------------------------------------------------------- relations
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd())); }

// The owner set with SetOwner comes first, and the parent stands in when none was set.
CWnd* CWnd::GetOwner() const
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr)
        return nullptr;
    return FromHandle(rec->owner != nullptr ? rec->owner : rec->parent);
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    if (WindowRecord* rec = AfxFindWindowRecord(m_hWnd)) {
        rec->owner = pOwnerWnd->GetSafeHwnd();
        if (!(rec->style & WS_CHILD))
            AfxFollowOwner(*rec);
    }
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }

CWnd* CWnd::GetTopLevelOwner() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOTOWNER)); }

// Climbs through the parents to the first window that is not a child. The climb starts at this
// window, so a top-level window returns itself. The result is null when a window on the way has no
// record.
CWnd* CWnd::GetParentOwner() const
{
    HWND h = m_hWnd;
    while (WindowRecord* rec = AfxFindWindowRecord(h)) {
        if (!(rec->style & WS_CHILD))
            return FromHandle(h);
        h = rec->parent;
    }
    return nullptr;
}

// Starts at the parent, so a frame does not find itself. GetTopLevelFrame relies on this to climb
// from one frame to the next until there is none above.
CFrameWnd* CWnd::GetParentFrame() const
{
    for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h)) {
        CWnd* p = FromHandlePermanent(h);
        if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* pFrame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this))
                                                           : GetParentFrame();
    while (pFrame != nullptr) {
        CFrameWnd* up = pFrame->GetParentFrame();
        if (up == nullptr)
            break;
        pFrame = up;
    }
    return pFrame;
}

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetWindow(m_hWnd, GW_CHILD)); }
// The active window when this window owns it (directly or through its owners),
// else this window.
CWnd* CWnd::GetLastActivePopup() const
{
    const HWND active = ::GetActiveWindow();
    for (HWND h = ::GetWindow(active, GW_OWNER); h != nullptr; h = ::GetWindow(h, GW_OWNER)) {
        if (h == m_hWnd)
            return FromHandle(active);
    }
    return const_cast<CWnd*>(this);
}
BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, pWnd->GetSafeHwnd()); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID)); }

// Looks at the direct children first and only then inside each of them, so a direct child wins
// over a deeper window with the same ID. With bOnlyPerm, a child that has the ID but no permanent
// object does not end the search.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr)
        return nullptr;
    for (HWND c : rec->children) {
        if (::GetDlgCtrlID(c) == nID) {
            CWnd* p = bOnlyPerm ? FromHandlePermanent(c) : FromHandle(c);
            if (p != nullptr)
                return p;
        }
    }
    for (HWND c : rec->children) {
        CWnd* p = FromHandle(c)->GetDescendantWindow(nID, bOnlyPerm);
        if (p != nullptr)
            return p;
    }
    return nullptr;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const
{
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}

CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName)
{
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}

// ---------------------------------------------------------------- state
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE));
    // Bits are removed before others are added, so a bit named in both ends up set. With style
    // 0110, remove 0010 and add 0001, the result is 0101. If nothing changes, the method returns
    // FALSE and does not touch the window.
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLong(hWnd, GWL_STYLE, static_cast<LONG>(newStyle));
    // The fixed flags make SetWindowPos leave size, position, order and activation alone, so only
    // the caller's flags take effect, such as SWP_FRAMECHANGED to have the frame worked out again.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetExStyle();
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(newStyle));
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

// ---------------------------------------------------------------- text and font
void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    int n = ::GetWindowTextLength(m_hWnd);
    // The extra character holds the terminator. As the buffer starts out zeroed, an empty title
    // still gives a valid empty string.
    std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
    ::GetWindowText(m_hWnd, buf.data(), n + 1);
    rString = buf.data();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    HFONT h = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    return h != nullptr ? CFont::FromHandle(h) : nullptr;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a control that does not exist leaves an empty string and not the caller's
    // old text.
    rString.Empty();
    CWnd* p = GetDlgItem(nID);
    if (p == nullptr)
        return 0;
    p->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

// Both ends of the range are included, and the first checked button wins. With none checked the
// result is 0, so 0 should not be used as the ID of a button in the group.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
            return id;
    return 0;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

// ---------------------------------------------------------------- geometry
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                 bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    HWND after = pWndInsertAfter == nullptr ? nullptr : pWndInsertAfter->m_hWnd;
    // &CWnd::wndTop and friends are not objects here; callers pass HWND_xxx through FromHandle.
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// Converts the two corners separately. The casts read left and top, then right and bottom, as
// points, which works because RECT lays out its four members in that order.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), lpPoint, nCount);
}

// Centres the window over its parent, its owner or the work area, then keeps it inside the allowed
// area. A child is placed in the client coordinates of its parent, other windows in screen
// coordinates. An owner that is hidden is ignored, and the work area is used in its place.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT rcDlg;
    GetWindowRect(&rcDlg);
    // Windows are centred within the work area, clear of the desktop's panels.
    RECT rcArea{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcArea, 0);
    RECT rcCenter = rcArea;
    HWND hCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    bool child = (GetStyle() & WS_CHILD) != 0;
    if (child) {
        hCenter = ::GetParent(m_hWnd);
        ::GetClientRect(hCenter, &rcArea);
        rcCenter = rcArea;
    } else if (hCenter != nullptr && ::IsWindowVisible(hCenter)) {
        ::GetWindowRect(hCenter, &rcCenter);
    }
    int w = rcDlg.right - rcDlg.left, h = rcDlg.bottom - rcDlg.top;
    // With an owner from 200 to 800 and a window 300 wide, the middle is 500 and x becomes 350.
    int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
    // The right and bottom edges are corrected before the left and top ones, so a window too big
    // for the area keeps its upper left corner in view. In an area from 0 to 1000, a width of 1200
    // first gives x = -100, then -200, and finally 0.
    if (x + w > rcArea.right)
        x = rcArea.right - w;
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + h > rcArea.bottom)
        y = rcArea.bottom - h;
    if (y < rcArea.top)
        y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }
// Enlarges a client rectangle to the window rectangle it needs, using the margins this window has
// at present. If the window cannot be measured, the margins are worked out from its styles,
// without a menu.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    if (lpClientRect == nullptr)
        return;
    CRect window, client;
    if (!::GetWindowRect(m_hWnd, &window) || !::GetClientRect(m_hWnd, &client)) {
        ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
        return;
    }
    // What lies around the client area of this window (its menu bar, scroll
    // bars and border) lies around the rectangle asked for.
    ClientToScreen(&client);
    // This holds four margin widths and not a rectangle. For a window at (100,100)-(500,400) with
    // its client area at (104,130)-(496,396) they are 4, 30, 4 and 4, and a request for
    // (0,0)-(200,100) becomes (-4,-30)-(204,104).
    CRect around(client.left - window.left, client.top - window.top, window.right - client.right,
                 window.bottom - client.bottom);
    if (nAdjustType == adjustBorder) {
        // The scroll bars are counted inside the window's area.
        if (GetStyle() & WS_VSCROLL)
            around.right = std::max(0L, static_cast<long>(around.right - ::GetSystemMetrics(SM_CXVSCROLL)));
        if (GetStyle() & WS_HSCROLL)
            around.bottom = std::max(0L, static_cast<long>(around.bottom - ::GetSystemMetrics(SM_CYHSCROLL)));
    }
    lpClientRect->left -= around.left;
    lpClientRect->top -= around.top;
    lpClientRect->right += around.right;
    lpClientRect->bottom += around.bottom;
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { return ::GetWindowPlacement(m_hWnd, lpwndpl); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }

// ---------------------------------------------------------------- painting
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate, flags);
}
void CWnd::SetRedraw(BOOL bRedraw) { SendMessage(WM_SETREDRAW, bRedraw, 0); }
// Gives the rectangle being painted, and only while the record has a paintPainter. At other times
// it returns FALSE with an empty rectangle, even if part of the window has been invalidated.
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || rec->paintPainter == nullptr) {
        if (lpRect != nullptr)
            *lpRect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (lpRect != nullptr) {
        // The right and bottom edges of a RECT lie just outside it, while QRect::right() is left +
        // width - 1. Adding the width and height gives the edges a RECT needs.
        QRect r = rec->paintRect;
        *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    return TRUE;
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()) : 0; }
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

// ---------------------------------------------------------------- scroll bars of the window
CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

// Updates the stored state of one of the window's own scroll bars, then shows or hides the bar and
// brings the widget into line. Only the parts named in fMask are taken over. SB_CTL means that
// this window is itself a scroll bar control, so the request is sent to it as a message.
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || lpScrollInfo == nullptr)
        return FALSE;
    if (nBar == SB_CTL)
        return static_cast<BOOL>(SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(lpScrollInfo)));
    // nBar is used as an index into rec->scroll below, so SB_BOTH and other values must not get
    // past this point.
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return FALSE;
    WindowScrollInfo& si = rec->scroll[nBar];
    if (lpScrollInfo->fMask & SIF_RANGE) {
        si.nMin = lpScrollInfo->nMin;
        si.nMax = lpScrollInfo->nMax;
    }
    if (lpScrollInfo->fMask & SIF_PAGE)
        si.nPage = lpScrollInfo->nPage;
    if (lpScrollInfo->fMask & SIF_POS)
        si.nPos = lpScrollInfo->nPos;
    // The last position is the one where the final page is fully shown: with nMax 99 and nPage 10
    // it is 90, so a request for 95 is cut to 90. The lower limit is applied second, because a
    // page larger than the range puts maxPos below nMin, and the position must then be nMin.
    int maxPos = si.nPage > 0 ? si.nMax - static_cast<int>(si.nPage) + 1 : si.nMax;
    if (si.nPos > maxPos)
        si.nPos = maxPos;
    if (si.nPos < si.nMin)
        si.nPos = si.nMin;
    // Visibility is decided again only when the range or page is given; a change of position alone
    // does not show or hide the bar. With a range of 0 to 99 and a page of 100, maxPos is 0 and
    // the bar goes away, unless SIF_DISABLENOSCROLL keeps it.
    if (lpScrollInfo->fMask & (SIF_RANGE | SIF_PAGE)) {
        bool needed = maxPos > si.nMin;
        bool visible = needed || (lpScrollInfo->fMask & SIF_DISABLENOSCROLL);
        if (visible != si.visible) {
            si.visible = visible;
            if (visible)
                rec->style |= (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL);
            else
                rec->style &= ~static_cast<DWORD>(nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL);
            // Showing or hiding a bar changes the room left for the client area, so the parts are
            // laid out again, but only when the visibility really changed.
            AfxLayoutFrameParts(*rec);
        }
    }
    AfxSyncScrollBar(*rec, nBar);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || lpScrollInfo == nullptr)
        return FALSE;
    if (nBar == SB_CTL) {
        lpScrollInfo->fMask = nMask;
        return static_cast<BOOL>(SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpScrollInfo)));
    }
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return FALSE;
    const WindowScrollInfo& si = rec->scroll[nBar];
    // For the window's own bars the fields below are filled in whatever nMask asks for; the mask
    // is merely recorded.
    lpScrollInfo->fMask = nMask;
    lpScrollInfo->nMin = si.nMin;
    lpScrollInfo->nMax = si.nMax;
    lpScrollInfo->nPage = si.nPage;
    lpScrollInfo->nPos = si.nPos;
    lpScrollInfo->nTrackPos = si.nTrackPos;
    return TRUE;
}

int CWnd::GetScrollPos(int nBar) const
{
    // Starting from zeros means that the result is 0 if GetScrollInfo fails.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    const_cast<CWnd*>(this)->GetScrollInfo(nBar, &si, SIF_POS);
    return si.nPos;
}

// Returns the position from before the call. The new one goes through SetScrollInfo and is limited
// there, so the bar may end up at a different position from nPos.
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    int old = GetScrollPos(nBar);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(nBar, &si, bRedraw);
    return old;
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    const_cast<CWnd*>(this)->GetScrollInfo(nBar, &si, SIF_RANGE);
    if (lpMinPos != nullptr)
        *lpMinPos = si.nMin;
    if (lpMaxPos != nullptr)
        *lpMaxPos = si.nMax;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(nBar, &si, bRedraw);
}

int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(nBar, &si, SIF_ALL);
    // The same limit that SetScrollInfo applies: a range of 0 to 99 with a page of 10 gives 90. A
    // page of 0 takes nothing off and gives 99, and the result does not fall below nMin.
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr)
        return;
    // This choice lasts until SetScrollInfo is next given a range or page, which decides the
    // visibility by need again.
    if (nBar == SB_HORZ || nBar == SB_BOTH)
        rec->scroll[SB_HORZ].visible = bShow != 0;
    if (nBar == SB_VERT || nBar == SB_BOTH)
        rec->scroll[SB_VERT].visible = bShow != 0;
    AfxLayoutFrameParts(*rec);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr)
        return FALSE;
    // A Qt scroll bar is enabled or disabled as a whole, so a request to disable just one arrow
    // disables the entire bar.
    bool enable = nArrowFlags == ESB_ENABLE_BOTH;
    if ((nSBFlags == SB_HORZ || nSBFlags == SB_BOTH) && rec->hScroll != nullptr)
        rec->hScroll->setEnabled(enable);
    if ((nSBFlags == SB_VERT || nSBFlags == SB_BOTH) && rec->vScroll != nullptr)
        rec->vScroll->setEnabled(enable);
    return TRUE;
}

// ---------------------------------------------------------------- timers, menus, misc
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

CMenu* CWnd::GetMenu() const
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    return rec != nullptr && rec->menu != nullptr ? CMenu::FromHandle(rec->menu) : nullptr;
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    // A child window has no menu bar; its menu parameter carries the control ID at creation.
    if (rec == nullptr || (rec->style & WS_CHILD))
        return FALSE;
    rec->menu = pMenu != nullptr ? pMenu->GetSafeHmenu() : nullptr;
    // The menu bar is attached before the layout, so the layout runs with the new menu in place. A
    // null pMenu goes the same way and removes the handle from the record.
    AfxAttachMenuBar(*rec);
    AfxLayoutFrameParts(*rec);
    return TRUE;
}

void CWnd::DrawMenuBar()
{
    if (WindowRecord* rec = AfxFindWindowRecord(m_hWnd))
        AfxAttachMenuBar(*rec);
}

CMenu* CWnd::GetSystemMenu(BOOL) const { return nullptr; }
void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    if (lpszCaption == nullptr)
        lpszCaption = AfxGetAppName();
    return ::MessageBox(GetSafeHwnd(), lpszText, lpszCaption, nType);
}

// Moves data between the controls and the members through DoDataExchange, from controls to members
// when bSaveAndValidate is TRUE. A CUserException thrown on the way ends the exchange and gives
// FALSE; what was moved before it is not undone. Other exceptions pass through to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        AfxCatchGuard caught(e);
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}
void CWnd::WinHelp(DWORD_PTR dwData, UINT)
{
    // The Windows help engine does not exist here, so a request always fails.
    AfxReportHelpFailure(dwData);
}
BOOL CWnd::ExecuteDlgInit(LPCTSTR) { return TRUE; }
BOOL CWnd::IsTopParentActive() const { return ::GetActiveWindow() == ::GetAncestor(m_hWnd, GA_ROOT); }
void CWnd::ActivateTopParent() { ::SetActiveWindow(::GetAncestor(m_hWnd, GA_ROOT)); }

// Lets the bars with IDs from nIDFirst to nIDLast take their places along the edges, then gives
// the remaining room to the window nIDLeftOver. With reposQuery nothing is moved and only the
// outcome is reported.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout{};
    layout.bMove = nFlag != reposQuery;
    layout.bStretch = bStretch;
    if (lpRectClient != nullptr)
        layout.rect = *lpRectClient;
    else
        GetClientRect(&layout.rect);
    // One layout structure goes to the bars in turn, and each takes its strip from layout.rect.
    // The order of the children therefore decides which bar lies further out. The nIDLeftOver
    // window is skipped even if its ID is in the range, as it gets what is left.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (id >= nIDFirst && id <= nIDLast && id != nIDLeftOver)
            ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (nFlag == reposQuery) {
        // When stretching, the caller gets the rectangle that remains; otherwise it gets the total
        // size the bars need, placed at the origin.
        if (lpRectParam != nullptr)
            *lpRectParam = bStretch ? layout.rect : RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        return;
    }
    CRect rest(layout.rect);
    // With reposExtra the four members of lpRectParam are margins to take off the remaining room,
    // not a rectangle.
    if (nFlag == reposExtra && lpRectParam != nullptr) {
        rest.left += lpRectParam->left;
        rest.top += lpRectParam->top;
        rest.right -= lpRectParam->right;
        rest.bottom -= lpRectParam->bottom;
    }
    // The bars or margins may need more than there is, which would make the width or height
    // negative, so both stop at 0.
    if (HWND leftOver = ::GetDlgItem(m_hWnd, static_cast<int>(nIDLeftOver)))
        ::MoveWindow(leftOver, rest.left, rest.top, std::max(0L, static_cast<long>(rest.Width())),
                     std::max(0L, static_cast<long>(rest.Height())), TRUE);
}

BOOL CWnd::SaveImageToFile(LPCTSTR lpszPngPath)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || lpszPngPath == nullptr)
        return FALSE;
    // Qt draws the widget into the pixmap instead of copying the screen, so other windows lying
    // over it do not appear in the picture.
    QPixmap pm = rec->outer->grab();
    return pm.save(AfxToQString(lpszPngPath), "PNG") ? TRUE : FALSE;
}

// ---------------------------------------------------------------- modal loops
BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

// Stores the result and asks RunModalLoop to stop; the loop ends once control gets back to it. The
// posted message is needed because the loop may be waiting inside AfxPumpOnce(true) and would not
// look at the flag until something arrived. A second call replaces the result but posts nothing.
void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessage(nullptr, WM_NULL, 0, 0); // wakes the loop
    }
}

namespace {
// Counts the modal loops now running, one inside another, for AfxGetModalLoopDepth.
int g_nModalLoops = 0;
} // namespace

int AfxGetModalLoopDepth() { return g_nModalLoops; }

// Handles messages until EndModalLoop is called, the window is destroyed or a quit message turns
// up, and returns m_nModalResult. Waiting messages come first, then idle work, and only when both
// are done does it block. The object must outlive the loop even if its window does not, since the
// flags and the result are used after the window is gone.
int CWnd::RunModalLoop(DWORD dwFlags)
{
    ++g_nModalLoops;
    // The destructor lowers the count on the way out, also when a handler throws.
    struct CLoopLeft {
        ~CLoopLeft() { --g_nModalLoops; }
    } left;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // A window that is still hidden is shown at the first idle moment, after the messages already
    // waiting have been handled.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    // OnNcDestroy sets m_hWnd to null, so the handle is copied here to test later whether the
    // window still exists.
    HWND self = m_hWnd;
    // A scripted answer, when a test has one for this window, is given once
    // the loop runs.
    AfxOfferModalAnswer(this);
    for (;;) {
        if (!ContinueModal())
            break;
        int r = AfxPumpOnce(false);
        if (r < 0)
            break; // quit message: it stays queued for the outer loop
        if (!::IsWindow(self))
            break;
        // Idle work starts over after each message: a new idle period begins with the count at 0.
        if (r > 0) {
            bIdle = TRUE;
            lIdleCount = 0;
            continue;
        }
        if (!ContinueModal())
            break;
        if (bIdle) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The parent hears of an idle period once, at its start. The window's own WM_KICKIDLE
            // is sent repeatedly with a rising count for as long as it answers with a non-zero
            // value. With MLF_NOKICKIDLE it is not sent, and the idle period ends at once.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessage(hWndParent, WM_ENTERIDLE, 0, reinterpret_cast<LPARAM>(m_hWnd));
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, 0, lIdleCount++))
                bIdle = FALSE;
            continue;
        }
        // Idle handlers may have called EndModalLoop, so the flag is looked at again before the
        // loop blocks.
        if (!ContinueModal())
            break;
        AfxPumpOnce(true);
        bIdle = TRUE;
        lIdleCount = 0;
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

// ---------------------------------------------------------------- default handlers
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }

void CWnd::OnNcDestroy()
{
    // Default comes first, as it needs m_hWnd. The record is looked up afterwards because the
    // default processing may have changed it.
    Default();
    HWND h = m_hWnd;
    if (WindowRecord* rec = AfxFindWindowRecord(h)) {
        if (rec->pWnd == this && !m_bTemporary) {
            // Both sides of the link are cleared before PostNcDestroy, and the application gives
            // up its main window pointer if it named this object. PostNcDestroy must stay last: an
            // override may delete the object, and nothing after it may touch a member. A temporary
            // object is left out of all this.
            rec->pWnd = nullptr;
            m_hWnd = nullptr;
            if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this)
                app->m_pMainWnd = nullptr;
            PostNcDestroy();
        }
    }
}

void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
BOOL CWnd::OnQueryEndSession() { return static_cast<BOOL>(Default()); }
void CWnd::OnEndSession(BOOL) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnCancelMode() { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }

// Owner-drawn items are drawn by the menu or control they belong to, and Default is used when
// neither takes the request. For ODT_MENU, hwndItem holds a menu handle and not a window, so it
// must not be used for reflection.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem))) {
            pMenu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        if (CMenu* pMenu = AfxFindPopupMenuOfItem(m_hWnd, lpMeasureItemStruct->itemID)) {
            pMenu->MeasureItem(lpMeasureItemStruct);
            return;
        }
    } else {
        // The measuring structure has no window handle, so the control is found by its ID among
        // the descendants with permanent objects. Its OnChildNotify is called directly, since
        // ReflectLastMsg needs a handle.
        CWnd* pChild = GetDescendantWindow(nIDCtl, TRUE);
        if (pChild != nullptr && pChild->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl),
                                                       reinterpret_cast<LPARAM>(lpMeasureItemStruct), nullptr))
            return;
    }
    Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (ReflectLastMsg(lpDeleteItemStruct->hwndItem))
        return;
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    // The answer is the sort order and not just a yes or no, so the control's result is collected
    // in r and returned.
    LRESULT r = 0;
    if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &r))
        return static_cast<int>(r);
    return static_cast<int>(Default());
}

int CWnd::OnVKeyToItem(UINT, CListBox*, UINT) { return static_cast<int>(Default()); }
int CWnd::OnCharToItem(UINT, CListBox*, UINT) { return static_cast<int>(Default()); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A null pScrollBar means the window's own scroll bar; there is no control to reflect to, and
    // the default processing takes it.
    if (pScrollBar != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnInitMenu(CMenu*) { Default(); }

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT r = 0;
    // The control may choose its own brush. A null result is not used even if the control reports
    // success, and the default brush is taken instead.
    if (pWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &r) && r != 0)
        return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFont(HFONT, BOOL) { Default(); }

// ---------------------------------------------------------------- dialog controls update
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // One state object serves the whole pass; the overload below sets its target fields again for
    // each child.
    CCmdUI state;
    UpdateDialogControls(pTarget, bDisableIfNoHndler, &state);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler, CCmdUI* pState)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || pTarget == nullptr)
        return;
    // A copy is used because update handlers may add or remove children while the loop runs.
    std::vector<HWND> kids = rec->children;
    for (HWND c : kids) {
        if (!::IsWindow(c))
            continue;
        pState->m_nID = static_cast<UINT>(::GetDlgCtrlID(c));
        pState->m_pOther = FromHandle(c);
        pState->m_pMenu = nullptr;
        pState->m_pSubMenu = nullptr;
        CWnd* pPerm = FromHandlePermanent(c);
        // The control is asked first, through a reflected update request with ID 0. If it handles
        // that, neither this window nor pTarget is asked about it.
        if (pPerm != nullptr &&
            pPerm->OnCmdMsg(0, MAKELONG(static_cast<WORD>(CN_UPDATE_COMMAND_UI), WM_REFLECT_BASE + WM_COMMAND), pState,
                            nullptr))
            continue;
        if (OnCmdMsg(pState->m_nID, CN_UPDATE_COMMAND_UI, pState, nullptr) && this != pTarget)
            continue;
        BOOL bDisable = bDisableIfNoHndler;
        if (bDisable) {
            // Disabling for lack of a handler is meant for buttons that carry out commands.
            // Controls that do not report DLGC_BUTTON, such as edit fields, are left alone, and so
            // are automatic check boxes, automatic radio buttons and group boxes, which work
            // without a command handler.
            UINT code = static_cast<UINT>(::SendMessage(c, WM_GETDLGCODE, 0, 0));
            if (!(code & DLGC_BUTTON)) {
                bDisable = FALSE;
            } else {
                UINT type = static_cast<UINT>(::GetWindowLong(c, GWL_STYLE)) & BS_TYPEMASK;
                if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_GROUPBOX ||
                    type == BS_AUTORADIOBUTTON)
                    bDisable = FALSE;
            }
        }
        pState->DoUpdate(pTarget, bDisable);
    }
}
