#include "ui/msg_hook.h"

#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/view.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/gui/work_area.h"

namespace {

MSG g_currentMessage = {};

LRESULT HookWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG saved = g_currentMessage;
    g_currentMessage.hwnd = hWnd;
    g_currentMessage.message = message;
    g_currentMessage.wParam = wParam;
    g_currentMessage.lParam = lParam;
    LRESULT result = 0;
    CMsgHook* first = GetMsgHookMap().Lookup(hWnd);
    if (first == nullptr) {
        result = ::DefWindowProc(hWnd, message, wParam, lParam);
    } else if (message == WM_NCDESTROY) {
        WNDPROC previous = first->m_pfnOldWndProc;
        GetMsgHookMap().RemoveAll(hWnd);
        result = ::CallWindowProc(previous, hWnd, message, wParam, lParam);
    } else {
        result = first->WindowProc(message, wParam, lParam);
    }
    g_currentMessage = saved;
    return result;
}

} // namespace

CMsgHookMap& GetMsgHookMap()
{
    static CMsgHookMap map;
    return map;
}

void CMsgHookMap::Add(HWND hWnd, CMsgHook* hook)
{
    hook->m_hWndHooked = hWnd;
    CMsgHook* first = Lookup(hWnd);
    hook->m_pNext = first;
    m_map[hWnd] = hook;
    if (first != nullptr) {
        hook->m_pfnOldWndProc = first->m_pfnOldWndProc;
    } else {
        hook->m_pfnOldWndProc =
            reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProc)));
    }
}

void CMsgHookMap::Remove(CMsgHook* hook)
{
    HWND hWnd = hook->m_hWndHooked;
    CMsgHook* first = Lookup(hWnd);
    if (first == hook) {
        if (hook->m_pNext != nullptr) {
            m_map[hWnd] = hook->m_pNext;
        } else {
            m_map.erase(hWnd);
            if (::IsWindow(hWnd))
                ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->m_pfnOldWndProc));
        }
    } else {
        for (CMsgHook* h = first; h != nullptr; h = h->m_pNext) {
            if (h->m_pNext == hook) {
                h->m_pNext = hook->m_pNext;
                break;
            }
        }
    }
    hook->m_hWndHooked = nullptr;
    hook->m_pNext = nullptr;
}

void CMsgHookMap::RemoveAll(HWND hWnd)
{
    while (CMsgHook* first = Lookup(hWnd))
        first->HookHwnd(nullptr);
}

CMsgHook* CMsgHookMap::Lookup(HWND hWnd) const
{
    auto found = m_map.find(hWnd);
    return found != m_map.end() ? found->second : nullptr;
}

CMsgHook::CMsgHook() : m_hWndHooked(nullptr), m_pfnOldWndProc(nullptr), m_pNext(nullptr) {}

CMsgHook::~CMsgHook() { HookHwnd(nullptr); }

BOOL CMsgHook::HookHwnd(HWND hWnd)
{
    if (m_hWndHooked != nullptr)
        GetMsgHookMap().Remove(this);
    if (hWnd != nullptr && ::IsWindow(hWnd))
        GetMsgHookMap().Add(hWnd, this);
    return TRUE;
}

LRESULT CMsgHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pNext != nullptr)
        return m_pNext->WindowProc(message, wParam, lParam);
    return ::CallWindowProc(m_pfnOldWndProc, m_hWndHooked, message, wParam, lParam);
}

LRESULT CMsgHook::Default()
{
    // The rest of the chain: the next hook, or the window's own procedure.
    return CMsgHook::WindowProc(g_currentMessage.message, g_currentMessage.wParam, g_currentMessage.lParam);
}

// ------------------------------------------------------------------ palette

LRESULT CPalMsgHandler::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_SETFOCUS: OnSetFocus(reinterpret_cast<HWND>(wParam)); return 0;
        case WM_QUERYNEWPALETTE: return OnQueryNewPalette();
        case WM_PALETTECHANGED: OnPaletteChanged(reinterpret_cast<HWND>(wParam)); return 0;
        default: return CMsgHook::WindowProc(message, wParam, lParam);
    }
}

int CPalMsgHandler::DoRealizePalette(BOOL foreground)
{
    if (m_hPalette == nullptr || m_hWndHooked == nullptr)
        return -1;
    HDC hdc = ::GetDC(m_hWndHooked);
    HPALETTE old = ::SelectPalette(hdc, m_hPalette, !foreground);
    int changed = static_cast<int>(::RealizePalette(hdc));
    ::SelectPalette(hdc, old, TRUE);
    ::ReleaseDC(m_hWndHooked, hdc);
    if (changed > 0)
        ::InvalidateRect(m_hWndHooked, nullptr, FALSE);
    return changed;
}

void CPalMsgHandler::OnSetFocus(HWND)
{
    ::SetForegroundWindow(m_hWndHooked);
    DoRealizePalette(TRUE);
    Default();
}

BOOL CPalMsgHandler::OnQueryNewPalette()
{
    if (DoRealizePalette(TRUE) != -1)
        return TRUE;
    CWnd* window = CWnd::FromHandle(m_hWndHooked);
    HWND view = nullptr;
    if (window != nullptr && window->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        CView* active = static_cast<CFrameWnd*>(window)->GetActiveView();
        if (active != nullptr) {
            view = active->GetSafeHwnd();
            if (::SendMessage(view, WM_QUERYNEWPALETTE, 0, 0))
                return TRUE;
        }
    }
    if (m_hwndPreferred != nullptr && ::IsWindow(m_hwndPreferred) &&
        ::SendMessage(m_hwndPreferred, WM_QUERYNEWPALETTE, 0, 0))
        return TRUE;
    for (HWND child = ::GetWindow(m_hWndHooked, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == view || child == m_hwndPreferred)
            continue;
        if (::SendMessage(child, WM_QUERYNEWPALETTE, 0, 0))
            return TRUE;
    }
    return FALSE;
}

void CPalMsgHandler::OnPaletteChanged(HWND changer)
{
    if (changer == m_hWndHooked || DoRealizePalette(FALSE) != -1 || ::GetParent(m_hWndHooked) != nullptr)
        return;
    CWnd* window = CWnd::FromHandle(m_hWndHooked);
    if (window != nullptr)
        window->SendMessageToDescendants(WM_PALETTECHANGED, g_currentMessage.wParam, g_currentMessage.lParam, TRUE);
}

int GetMouseWheelScrollLines()
{
    // The old wheel driver's window is looked for once; its answer is kept.
    static int driverLines = 0;
    static bool asked = false;
    if (!asked) {
        asked = true;
        UINT message = ::RegisterWindowMessage("MSH_SCROLL_LINES_MSG");
        HWND wheel = message != 0 ? ::FindWindow("MouseZ", "Magellan MSWHEEL") : nullptr;
        if (wheel != nullptr)
            driverLines = static_cast<int>(::SendMessage(wheel, message, 0, 0));
    }
    if (driverLines != 0)
        return driverLines;
    // Otherwise the desktop's setting, read each time: the user may change it
    // while the program runs.
    UINT lines = 0;
    if (::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        return static_cast<int>(lines);
    return 3;
}
