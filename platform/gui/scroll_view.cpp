#include "platform/gui/scroll_view.h"

#include "platform/gui/dc.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() : m_nMapMode(MM_TEXT), m_bScaleToFit(FALSE) {}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_bScaleToFit = FALSE;
    // Logical sizes to pixels through a device context of the window.
    CDC* pDC = GetDC();
    CSize total = sizeTotal;
    if (pDC != nullptr) {
        pDC->SetMapMode(nMapMode);
        pDC->LPtoDP(reinterpret_cast<LPPOINT>(&total), 1);
        ReleaseDC(pDC);
    }
    m_totalDev = CSize(std::abs(total.cx), std::abs(total.cy));
    m_pageDev = sizePage.cx == 0 && sizePage.cy == 0 ? CSize(m_totalDev.cx / 10, m_totalDev.cy / 10) : CSize(sizePage);
    m_lineDev = sizeLine.cx == 0 && sizeLine.cy == 0 ? CSize(m_pageDev.cx / 10, m_pageDev.cy / 10) : CSize(sizeLine);
    if (m_lineDev.cx < 1)
        m_lineDev.cx = 1;
    if (m_lineDev.cy < 1)
        m_lineDev.cy = 1;
    if (m_hWnd != nullptr)
        UpdateBars();
}

void CScrollView::SetScaleToFitSize(SIZE sizeTotal)
{
    m_totalLog = sizeTotal;
    m_bScaleToFit = TRUE;
    m_nMapMode = MM_ANISOTROPIC;
    if (m_hWnd != nullptr) {
        ShowScrollBar(SB_BOTH, FALSE);
        Invalidate();
    }
}

void CScrollView::UpdateBars()
{
    if (m_bScaleToFit)
        return;
    CRect client;
    GetClientRect(&client);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    si.nMax = m_totalDev.cx - 1;
    si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(client.Width())));
    SetScrollInfo(SB_HORZ, &si);
    si.nMax = m_totalDev.cy - 1;
    si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(client.Height())));
    SetScrollInfo(SB_VERT, &si);
}

CPoint CScrollView::GetDeviceScrollPosition() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT && !m_bScaleToFit) {
        CScrollView* self = const_cast<CScrollView*>(this);
        CDC* pDC = self->GetDC();
        if (pDC != nullptr) {
            pDC->SetMapMode(m_nMapMode);
            pDC->SetViewportOrg(0, 0);
            pDC->DPtoLP(&pt, 1);
            self->ReleaseDC(pDC);
        }
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CPoint dev = pt;
    if (m_nMapMode != MM_TEXT) {
        CDC* pDC = GetDC();
        if (pDC != nullptr) {
            pDC->SetMapMode(m_nMapMode);
            pDC->LPtoDP(&dev, 1);
            ReleaseDC(pDC);
        }
    }
    CPoint old = GetDeviceScrollPosition();
    SetScrollPos(SB_HORZ, dev.x);
    SetScrollPos(SB_VERT, dev.y);
    CPoint now = GetDeviceScrollPosition();
    if (now != old)
        ScrollWindow(old.x - now.x, old.y - now.y);
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_bScaleToFit) {
        CRect client;
        GetClientRect(&client);
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(m_totalLog);
        pDC->SetViewportExt(client.Width(), client.Height());
    } else {
        pDC->SetMapMode(m_nMapMode);
        CPoint pos = GetDeviceScrollPosition();
        pDC->SetViewportOrg(-pos.x, -pos.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    CPoint old = GetDeviceScrollPosition();
    int x = old.x + sizeScroll.cx, y = old.y + sizeScroll.cy;
    int maxX = GetScrollLimit(SB_HORZ), maxY = GetScrollLimit(SB_VERT);
    x = std::max(0, std::min(x, maxX));
    y = std::max(0, std::min(y, maxY));
    if (x == old.x && y == old.y)
        return FALSE;
    if (bDoScroll) {
        SetScrollPos(SB_HORZ, x);
        SetScrollPos(SB_VERT, y);
        ScrollWindow(old.x - x, old.y - y);
    }
    return TRUE;
}

void CScrollView::Scroll(int nBar, UINT nSBCode, int nPos)
{
    int page = nBar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    int line = nBar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    int cur = GetScrollPos(nBar);
    int target = cur;
    switch (nSBCode) {
        case SB_LINEUP: target = cur - line; break;
        case SB_LINEDOWN: target = cur + line; break;
        case SB_PAGEUP: target = cur - page; break;
        case SB_PAGEDOWN: target = cur + page; break;
        case SB_TOP: target = 0; break;
        case SB_BOTTOM: target = GetScrollLimit(nBar); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: target = nPos; break;
        default: return;
    }
    CSize by = nBar == SB_HORZ ? CSize(target - cur, 0) : CSize(0, target - cur);
    OnScrollBy(by, TRUE);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { Scroll(SB_HORZ, nSBCode, static_cast<int>(nPos)); }
void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { Scroll(SB_VERT, nSBCode, static_cast<int>(nPos)); }

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    int lines = -zDelta / WHEEL_DELTA * 3;
    return OnScrollBy(CSize(0, lines * m_lineDev.cy), TRUE);
}
