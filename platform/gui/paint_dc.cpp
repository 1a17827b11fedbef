// Device contexts of a window.
#include "platform/gui/paint_dc.h"

#include "platform/gui/wnd.h"

// The paint rectangle is the whole client area, not just an invalidated part, and fErase is FALSE.
CPaintDC::CPaintDC(CWnd* wnd)
{
    m_hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    Attach(::GetDC(m_hWnd));
    m_ps.hdc = m_hDC;
    m_ps.fErase = FALSE;
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &m_ps.rcPaint);
}

// The window is remembered from construction because the context has to be released for the same
// handle it was obtained with.
CPaintDC::~CPaintDC() { ::ReleaseDC(m_hWnd, Detach()); }

CClientDC::CClientDC(CWnd* wnd)
{
    m_hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd)
{
    m_hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
