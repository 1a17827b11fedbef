// Window-procedure hooks that several objects can chain onto one window
// without the window's class knowing; the newest hook sees a message first.
#pragma once

#include "platform/gui/wnd.h"

#include <map>

class CMsgHook : public CObject {
public:
    CMsgHook();
    ~CMsgHook() override;
    CMsgHook(const CMsgHook&) = delete;
    CMsgHook& operator=(const CMsgHook&) = delete;

    // Attach to a window, or with NULL detach; TRUE.
    BOOL HookHwnd(HWND hWnd);
    BOOL HookWnd(CWnd* window) { return HookHwnd(window != nullptr ? window->GetSafeHwnd() : nullptr); }
    BOOL IsHooked() const { return m_hWndHooked != nullptr; }

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Passes the message being handled now on down the chain.
    LRESULT Default();

    HWND m_hWndHooked;
    WNDPROC m_pfnOldWndProc;
    CMsgHook* m_pNext;
};

// Window handle -> first hook of its chain.
class CMsgHookMap {
public:
    void Add(HWND hWnd, CMsgHook* hook);
    void Remove(CMsgHook* hook);
    void RemoveAll(HWND hWnd);
    CMsgHook* Lookup(HWND hWnd) const;

private:
    std::map<HWND, CMsgHook*> m_map;
};

CMsgHookMap& GetMsgHookMap();

// Realises a palette for its window and passes palette messages to children.
class CPalMsgHandler : public CMsgHook {
public:
    CPalMsgHandler() : m_hPalette(nullptr), m_hwndPreferred(nullptr) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual int DoRealizePalette(BOOL foreground);
    virtual void OnPaletteChanged(HWND changer);
    virtual BOOL OnQueryNewPalette();
    virtual void OnSetFocus(HWND losing);

    HPALETTE m_hPalette;
    HWND m_hwndPreferred;
};

// Lines to scroll per wheel notch: the old wheel driver's answer when its
// window is there, else the desktop's setting (-1 for a page per notch), 3
// when neither can be read.
int GetMouseWheelScrollLines();
