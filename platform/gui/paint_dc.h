// Device contexts of a window: CPaintDC while the window handles its paint
// message, CClientDC and CWindowDC at other times. Qt paints a window only
// from its paint event, so outside it these DCs measure (at the screen's 96
// pixels per inch, with the window's size) but what they draw is not shown.
#pragma once

#include "platform/gui/dc.h"

class CWnd;

struct PAINTSTRUCT_DC {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT_DC m_ps{};

protected:
    HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
