#include "ui/scroll_wnd.h"

#include "foundation/window_utils.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/scroll_bar.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "ui/msg_hook.h"
#include "ui/scroll_bar_utils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

BEGIN_MESSAGE_MAP(CScrollWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CScrollWnd::CScrollWnd()
    : m_sizeTotal(0, 0), m_sizePage(0, 0), m_sizeLine(0, 0), m_bInsideUpdate(FALSE), m_bDragging(FALSE),
      m_ptDragStart(0, 0), m_ptDragLast(0, 0), m_nDragKind(0)
{}

CScrollWnd::~CScrollWnd()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CScrollWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.style & WS_BORDER) {
        cs.style &= ~static_cast<LONG>(WS_BORDER);
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return CWnd::PreCreateWindow(cs);
}

HCURSOR CScrollWnd::LoadScrollCursor(UINT nId)
{
    if (nId == 0)
        return ::LoadCursor(nullptr, IDC_ARROW);
    // the system's own cursors (the arrows of moving and sizing)
    if (nId >= 32512)
        return ::LoadCursor(nullptr, MAKEINTRESOURCE(nId));
    return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nId));
}

UINT CScrollWnd::KeyFlags() { return GetModifierKeyFlags() | (::GetKeyState(VK_LBUTTON) < 0 ? MK_LBUTTON : 0); }

// ---------------------------------------------------------------- sizes and bars
void CScrollWnd::SetScrollSizes(int cxTotal, int cyTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_sizeTotal = CSize(cxTotal, cyTotal);
    m_sizePage = sizePage;
    if (m_sizePage.cx == 0)
        m_sizePage.cx = cxTotal / 10;
    if (m_sizePage.cy == 0)
        m_sizePage.cy = cyTotal / 10;
    m_sizeLine = sizeLine;
    if (m_sizeLine.cx == 0)
        m_sizeLine.cx = m_sizePage.cx / 10;
    if (m_sizeLine.cy == 0)
        m_sizeLine.cy = m_sizePage.cy / 10;
    if (IsWindow()) {
        UpdateBars();
        CWnd::Invalidate(TRUE);
    }
}

CPoint CScrollWnd::GetWindowScrollPos() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

void CScrollWnd::UpdateBars()
{
    if (m_bInsideUpdate || !IsWindow())
        return;
    m_bInsideUpdate = TRUE;
    DWORD style = GetStyle();
    int cxShown = ::GetSystemMetrics(SM_CXVSCROLL);
    int cyShown = ::GetSystemMetrics(SM_CYHSCROLL);
    int cxBar = cxShown + 1;
    int cyBar = cyShown + 1;
    if (style & WS_BORDER) {
        --cxBar;
        --cyBar;
    }
    CRect rc;
    GetClientRect(&rc);
    CSize sizeTrue(rc.Width() + ((style & WS_VSCROLL) ? cxShown : 0),
                   rc.Height() + ((style & WS_HSCROLL) ? cyShown : 0));
    if (sizeTrue.cx <= cxBar || sizeTrue.cy <= cyBar) {
        if (!rc.IsRectEmpty())
            ShowWindowScrollBar(this, SB_BOTH, FALSE);
        m_bInsideUpdate = FALSE;
        return;
    }
    CSize range(m_sizeTotal.cx - sizeTrue.cx, m_sizeTotal.cy - sizeTrue.cy);
    CPoint pos = GetWindowScrollPos();
    BOOL bHorz = range.cx > 0;
    if (bHorz)
        range.cy += cyBar;
    else
        pos.x = 0;
    BOOL bVert = range.cy > 0;
    if (bVert) {
        range.cx += cxBar;
        if (!bHorz && range.cx > 0) {
            bHorz = TRUE;
            range.cy += cyBar;
        }
    } else {
        pos.y = 0;
    }
    if (range.cx > 0 && pos.x > range.cx)
        pos.x = range.cx;
    if (range.cy > 0 && pos.y > range.cy)
        pos.y = range.cy;
    ScrollToPosition(pos);
    ShowWindowScrollBar(this, SB_HORZ, bHorz);
    ShowWindowScrollBar(this, SB_VERT, bVert);
    SCROLLINFO si;
    memset(&si, 0, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_PAGE | SIF_RANGE;
    if (bHorz) {
        si.nMax = m_sizeTotal.cx - 1;
        si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(sizeTrue.cx) - (bVert ? cxBar : 0)));
        if (!SetScrollInfo(SB_HORZ, &si, TRUE))
            SetScrollRange(SB_HORZ, 0, range.cx, TRUE);
    }
    if (bVert) {
        si.nMax = m_sizeTotal.cy - 1;
        si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(sizeTrue.cy) - (bHorz ? cyBar : 0)));
        if (!SetScrollInfo(SB_VERT, &si, TRUE))
            SetScrollRange(SB_VERT, 0, range.cy, TRUE);
    }
    // Setting a range may show a bar the layout left hidden.
    ShowWindowScrollBar(this, SB_HORZ, bHorz);
    ShowWindowScrollBar(this, SB_VERT, bVert);
    m_bInsideUpdate = FALSE;
}

void CScrollWnd::ScrollToPosition(CPoint pt)
{
    CPoint old = GetWindowScrollPos();
    SetScrollPos(SB_HORZ, pt.x, TRUE);
    SetScrollPos(SB_VERT, pt.y, TRUE);
    CPoint now = GetWindowScrollPos();
    int dx = old.x - now.x;
    int dy = old.y - now.y;
    if (dx == 0 && dy == 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    if (std::abs(dx) < rc.Width() && std::abs(dy) < rc.Height())
        ScrollWindow(dx, dy);
    else
        CWnd::Invalidate(TRUE);
}

BOOL CScrollWnd::ScrollByPixels(long long dx, long long dy)
{
    DWORD style = GetStyle();
    if (!(style & WS_HSCROLL))
        dx = 0;
    if (!(style & WS_VSCROLL))
        dy = 0;
    CPoint pos = GetWindowScrollPos();
    long long x = std::clamp<long long>(pos.x + dx, 0, std::max(0, GetScrollLimit(SB_HORZ)));
    long long y = std::clamp<long long>(pos.y + dy, 0, std::max(0, GetScrollLimit(SB_VERT)));
    if (x == pos.x && y == pos.y)
        return FALSE;
    ScrollToPosition(CPoint(static_cast<int>(x), static_cast<int>(y)));
    UpdateWindow();
    return TRUE;
}

// ---------------------------------------------------------------- messages
void CScrollWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollWnd::OnScroll(int nBar, UINT nSBCode)
{
    BOOL bHorz = nBar == SB_HORZ;
    int pos = bHorz ? GetScrollPos(SB_HORZ) : GetScrollPos(SB_VERT);
    int line = bHorz ? m_sizeLine.cx : m_sizeLine.cy;
    int page = bHorz ? m_sizePage.cx : m_sizePage.cy;
    long long d = 0;
    switch (nSBCode) {
        case SB_LINEUP: d = -line; break;
        case SB_LINEDOWN: d = line; break;
        case SB_PAGEUP: d = -page; break;
        case SB_PAGEDOWN: d = page; break;
        case SB_THUMBTRACK: {
            SCROLLINFO si;
            memset(&si, 0, sizeof(si));
            si.cbSize = sizeof(si);
            int track = pos;
            if (GetScrollInfo(nBar, &si, SIF_TRACKPOS))
                track = si.nTrackPos;
            else if (const MSG* msg = GetCurrentMessage())
                track = static_cast<short>(HIWORD(msg->wParam));
            d = static_cast<long long>(track) - pos;
            break;
        }
        case SB_TOP: d = -static_cast<long long>(pos); break;
        case SB_BOTTOM: d = 0x7FFFFFFFLL - pos; break;
        default: return;
    }
    if (bHorz)
        ScrollByPixels(d, 0);
    else
        ScrollByPixels(0, d);
}

void CScrollWnd::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && ReflectLastMsg(pScrollBar->GetSafeHwnd()))
        return;
    OnScroll(SB_HORZ, nSBCode);
}

void CScrollWnd::OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && ReflectLastMsg(pScrollBar->GetSafeHwnd()))
        return;
    OnScroll(SB_VERT, nSBCode);
}

UINT CScrollWnd::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CScrollWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    switch (nChar) {
        case VK_PRIOR: OnScroll(bShift ? SB_HORZ : SB_VERT, SB_PAGEUP); break;
        case VK_NEXT: OnScroll(bShift ? SB_HORZ : SB_VERT, SB_PAGEDOWN); break;
        case VK_HOME: OnScroll(bShift ? SB_HORZ : SB_VERT, SB_TOP); break;
        case VK_END: OnScroll(bShift ? SB_HORZ : SB_VERT, SB_BOTTOM); break;
        case VK_UP: OnScroll(SB_VERT, SB_LINEUP); break;
        case VK_DOWN: OnScroll(SB_VERT, SB_LINEDOWN); break;
        case VK_LEFT: OnScroll(SB_HORZ, SB_LINEUP); break;
        case VK_RIGHT: OnScroll(SB_HORZ, SB_LINEDOWN); break;
        default: CWnd::OnKeyDown(nChar, nRepCnt, nFlags); break;
    }
}

BOOL CScrollWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    DWORD style = GetStyle();
    if ((nFlags & (MK_SHIFT | MK_CONTROL)) || !(style & (WS_HSCROLL | WS_VSCROLL)))
        return FALSE;
    const int lines = GetMouseWheelScrollLines(); // -1: a page per notch
    BOOL bVert = (style & WS_VSCROLL) != 0;
    int page = bVert ? m_sizePage.cy : m_sizePage.cx;
    int line = bVert ? m_sizeLine.cy : m_sizeLine.cx;
    int n = ::MulDiv(-zDelta, lines, 120);
    int move;
    if (n == -1 || lines == -1)
        move = zDelta > 0 ? -page : page;
    else
        move = std::clamp(n * line, -page, page);
    BOOL bMoved = bVert ? ScrollByPixels(0, move) : ScrollByPixels(move, 0);
    if (bMoved)
        UpdateWindow();
    return bMoved;
}

// ---------------------------------------------------------------- dragging
void CScrollWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bDragging)
        return;
    SetFocus();
    if (!HitTestDrag(point.x, point.y, nFlags)) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    m_nDragKind = -1;
    SetCapture();
    m_ptDragStart = point;
    m_ptDragLast = point;
    m_bDragging = TRUE;
    UpdateCursor(point, nFlags);
    OnBeginDrag(nFlags, point.x, point.y);
}

void CScrollWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    OnDrag(nFlags, point.x, point.y, m_ptDragLast.x, m_ptDragLast.y);
    m_ptDragLast = point;
}

void CScrollWnd::EndDrag(UINT nFlags, CPoint point, BOOL bCancel)
{
    ::ReleaseCapture();
    m_bDragging = FALSE;
    UpdateCursor(point, nFlags);
    if (bCancel)
        OnCancelDrag();
    else
        OnEndDrag(nFlags, point.x, point.y);
}

void CScrollWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    EndDrag(nFlags, point, FALSE);
}

void CScrollWnd::OnCancelMode()
{
    CWnd::OnCancelMode();
    if (m_bDragging)
        EndDrag(KeyFlags(), m_ptDragLast, TRUE);
}

void CScrollWnd::OnDrag(UINT, int x, int y, int xLast, int yLast)
{
    if (m_nDragKind != -1)
        return;
    CRect rc;
    GetClientRect(&rc);
    CPoint pos = GetWindowScrollPos();
    int nx = std::clamp(pos.x + xLast - x, 0, std::max(0, static_cast<int>(m_sizeTotal.cx) - rc.Width()));
    int ny = std::clamp(pos.y + yLast - y, 0, std::max(0, static_cast<int>(m_sizeTotal.cy) - rc.Height()));
    nx = std::clamp(nx, 0, std::max(0, GetScrollLimit(SB_HORZ)));
    ny = std::clamp(ny, 0, std::max(0, GetScrollLimit(SB_VERT)));
    ScrollToPosition(CPoint(nx, ny));
    UpdateWindow();
}

void CScrollWnd::OnBeginDrag(UINT, int, int) {}

void CScrollWnd::OnEndDrag(UINT, int, int) {}

void CScrollWnd::OnCancelDrag() {}

BOOL CScrollWnd::HitTestDrag(int, int, UINT)
{
    CRect rc;
    GetClientRect(&rc);
    return rc.Width() < m_sizeTotal.cx || rc.Height() < m_sizeTotal.cy;
}

UINT CScrollWnd::HitTestToCode(int x, int y, UINT nFlags) { return HitTestDrag(x, y, nFlags) ? IDC_DRAG_OPEN_HAND : 0; }

// ---------------------------------------------------------------- cursor and painting
void CScrollWnd::UpdateCursor(CPoint point, UINT nFlags)
{
    UINT id = m_bDragging ? IDC_DRAG_CLOSED_HAND : HitTestToCode(point.x, point.y, nFlags);
    ::SetCursor(LoadScrollCursor(id));
}

BOOL CScrollWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    UpdateCursor(pt, KeyFlags());
    return TRUE;
}

void CScrollWnd::OnPrepareDC(CDC* pDC) { pDC->SetMapMode(MM_TEXT); }

void CScrollWnd::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}
