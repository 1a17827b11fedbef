#include "ui/list_wnd.h"

#include "foundation/window_utils.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"
#include "ui/list_preferences.h"
#include "ui/message_box.h"
#include "ui/scroll_bar_utils.h"
#include "ui/system_colours.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
struct PendingBinding {
    int nCtrlId;
    CListWnd* pList;
};
PendingBinding g_pending[LISTWND_PENDING_SLOTS];

BOOL RectsMeet(const RECT& a, const RECT& b)
{
    RECT r;
    return ::IntersectRect(&r, &a, &b);
}
} // namespace

BEGIN_MESSAGE_MAP(CListWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CListWnd::CListWnd()
    : m_nItems(0), m_nLast(-1), m_cxContent(0), m_cyRow(0), m_cxLine(0), m_cxPage(0), m_nRowsPartial(0), m_nRowsFull(0),
      m_bPartialRow(FALSE), m_nTop(0), m_cyFooter(0), m_cyHeader(0), m_yRowsBottom(0), m_cyRows(0), m_cxClient(0),
      m_cyClient(0), m_bInLayout(FALSE), m_xScroll(0), m_xScrollMin(0), m_xScrollMax(0), m_yScrollMin(0),
      m_yScrollMax(0), m_nCur(-1), m_bRepaintAll(TRUE), m_bWindowColours(TRUE), m_bAlternateRows(TRUE),
      m_bNoNotify(FALSE)
{}

CListWnd::~CListWnd()
{
    for (PendingBinding& slot : g_pending) {
        if (slot.pList == this) {
            slot.nCtrlId = 0;
            slot.pList = nullptr;
        }
    }
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// ---------------------------------------------------------------- binding
BOOL CListWnd::RegisterWindowClass(int nCtrlId)
{
    for (PendingBinding& slot : g_pending) {
        if (slot.nCtrlId == 0) {
            slot.nCtrlId = nCtrlId;
            slot.pList = this;
            return TRUE;
        }
    }
    // Every slot waits for its control: this list cannot be bound.
    return FALSE;
}

BOOL CListWnd::BindControl(HWND hWnd)
{
    if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != nullptr)
        return FALSE;
    int id = ::GetDlgCtrlID(hWnd);
    if (id == 0)
        return FALSE;
    for (PendingBinding& slot : g_pending) {
        if (slot.nCtrlId != id)
            continue;
        CListWnd* pList = slot.pList;
        slot.nCtrlId = 0;
        slot.pList = nullptr;
        if (!pList->SubclassWindow(hWnd))
            return FALSE;
        // The control was sized before the object was attached.
        CRect rc;
        pList->GetClientRect(&rc);
        pList->m_cxClient = rc.Width();
        pList->m_cyClient = rc.Height();
        pList->RecalcLayout();
        return TRUE;
    }
    // A "LISTWND" control nobody asked for stays a plain window.
    return FALSE;
}

int CListWnd::BindPendingControls(CWnd* pParent)
{
    // Every dialog asks: without a pending list there is nothing to look for.
    if (pParent == nullptr || !pParent->IsWindow() || GetPendingCount() == 0)
        return 0;
    int nBound = 0;
    for (HWND h = ::GetWindow(pParent->m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char name[32] = {0};
        ::GetClassName(h, name, sizeof(name));
        if (strcasecmp(name, "LISTWND") == 0 && BindControl(h))
            ++nBound;
    }
    return nBound;
}

int CListWnd::GetPendingCount()
{
    return static_cast<int>(std::count_if(std::begin(g_pending), std::end(g_pending),
                                          [](const PendingBinding& s) { return s.nCtrlId != 0; }));
}

// ---------------------------------------------------------------- rows and page
void CListWnd::SetItemCount(int n)
{
    m_nItems = std::max(n, 0);
    m_nLast = m_nItems - 1;
    if (m_nCur < 0 && m_nItems > 0) {
        int first = FindSelectable(0, TRUE);
        m_nCur = first >= 0 ? first : FindSelectable(0, FALSE);
    }
    RecalcLayout();
}

void CListWnd::SetPageSize(int cxContent, int cyRow)
{
    m_cxContent = cxContent;
    m_cyRow = cyRow;
    m_cxPage = cxContent / 10;
    m_cxLine = cxContent / 100;
    RecalcLayout();
}

void CListWnd::SetCurSel(int n)
{
    if (n < 0) {
        m_nCur = -1;
        return;
    }
    if (n == m_nCur)
        return;
    RedrawRow(m_nCur, FALSE);
    m_nCur = n;
    RedrawRow(m_nCur, FALSE);
}

BOOL CListWnd::IsRowFullyVisible(int nRow) const { return nRow >= m_nTop && nRow < m_nTop + m_nRowsFull; }

BOOL CListWnd::IsRowPartlyVisible(int nRow) const { return nRow >= m_nTop && nRow < m_nTop + m_nRowsPartial; }

void CListWnd::MakeTopRow(int nRow) { ScrollTo(m_xScroll, nRow); }

void CListWnd::MakeLastFullRow(int nRow) { ScrollTo(m_xScroll, nRow - std::max(m_nRowsFull, 1) + 1); }

void CListWnd::ScrollToSelection(BOOL bCentre)
{
    if (m_nCur < 0)
        return;
    if (bCentre && m_nRowsFull > 2) {
        int half = m_nRowsFull / 2;
        ScrollTo(m_xScroll, m_nCur < half ? 0 : m_nCur - half);
        return;
    }
    if (IsRowFullyVisible(m_nCur))
        return;
    if (m_nCur < m_nTop)
        MakeTopRow(m_nCur);
    else
        MakeLastFullRow(m_nCur);
}

BOOL CListWnd::GetRowRect(RECT* pRect, int nRow, BOOL bAllowNone) const
{
    ::SetRectEmpty(pRect);
    int row = nRow;
    if (bAllowNone && nRow == -1)
        row = 0;
    else if (nRow < 0 || nRow > m_nLast)
        return FALSE;
    if (!IsRowPartlyVisible(row))
        return FALSE;
    pRect->left = -m_xScroll;
    pRect->right = m_cxClient;
    pRect->top = (std::max(nRow, 0) - m_nTop) * m_cyRow + m_cyHeader;
    pRect->bottom = std::min(pRect->top + m_cyRow, m_yRowsBottom);
    return TRUE;
}

BOOL CListWnd::GetFocusRect(RECT* pRect) const
{
    if (m_nItems > 0)
        return GetRowRect(pRect, m_nCur, TRUE);
    ::SetRect(pRect, 0, m_cyHeader, m_cxClient, m_yRowsBottom);
    ::InflateRect(pRect, -1, -1);
    return !::IsRectEmpty(pRect);
}

void CListWnd::RedrawRow(int nRow, BOOL bAllowNone)
{
    RECT rc;
    if (IsWindow() && GetRowRect(&rc, nRow, bAllowNone))
        InvalidateRect(&rc, FALSE);
}

void CListWnd::Invalidate(BOOL bErase)
{
    m_bRepaintAll = TRUE;
    if (IsWindow())
        CWnd::Invalidate(bErase);
}

// ---------------------------------------------------------------- colours
static COLORREF Lighter10(COLORREF c)
{
    auto up = [](int v) { return std::min(255, v + v * 10 / 100); };
    return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

COLORREF CListWnd::GetColours(COLORREF* pText, COLORREF* pBack, BOOL bSelected, int nRow)
{
    COLORREF text, back, selText, selBack, grey, alt;
    BOOL bAlternate = FALSE;
    if (m_bWindowColours) {
        text = GetSystemColour(COLOR_WINDOWTEXT);
        back = GetSystemColour(COLOR_WINDOW);
        selText = GetSystemColour(COLOR_HIGHLIGHTTEXT);
        selBack = GetSystemColour(COLOR_HIGHLIGHT);
        grey = GetSystemColour(COLOR_GRAYTEXT);
        alt = back;
    } else {
        text = g_crEntColour != LIST_COLOUR_NOT_SET ? g_crEntColour : GetSystemColour(COLOR_BTNTEXT);
        back = g_crEntBg != LIST_COLOUR_NOT_SET ? g_crEntBg : GetSystemColour(COLOR_BTNFACE);
        selBack = g_crEntBgSelected != LIST_COLOUR_NOT_SET ? g_crEntBgSelected : GetSystemColour(COLOR_BTNSHADOW);
        alt =
            g_crEntBgAlternate != LIST_COLOUR_NOT_SET ? g_crEntBgAlternate : Lighter10(GetSystemColour(COLOR_BTNFACE));
        selText = GetSystemColour(COLOR_BTNHIGHLIGHT);
        grey = GetSystemColour(COLOR_BTNSHADOW);
        bAlternate = m_bAlternateRows && g_bAlternatingIndexBackgroundColours && !bSelected && nRow % 2 == 0;
    }
    BOOL bEnabled = IsWindowEnabled();
    COLORREF crBack = (bSelected && bEnabled) ? selBack : (bAlternate ? alt : back);
    COLORREF crText;
    if (!bEnabled)
        crText = grey;
    else if (nRow >= 0 && nRow <= m_nLast && !IsItemSelectable(nRow))
        crText = bSelected ? crBack : grey;
    else
        crText = bSelected ? selText : text;
    if (crText == crBack) {
        crText = selText;
        if (crText == crBack) {
            crText = RGB(0xC0, 0xC0, 0xC0);
            crBack = RGB(0xFF, 0xFF, 0xFF);
        }
    }
    if (pText != nullptr)
        *pText = crText;
    if (pBack != nullptr)
        *pBack = crBack;
    return crBack;
}

// ---------------------------------------------------------------- layout
void CListWnd::ResetLayout()
{
    if (m_cxClient > 0 && m_cyClient > 0) {
        ShowWindowScrollBar(this, SB_BOTH, FALSE);
    }
    m_nTop = 0;
    m_xScroll = 0;
    m_xScrollMin = m_xScrollMax = m_yScrollMin = m_yScrollMax = 0;
    m_nRowsPartial = m_nRowsFull = 0;
    m_bPartialRow = FALSE;
    Invalidate(TRUE);
    m_bInLayout = FALSE;
}

void CListWnd::RecalcLayout()
{
    m_cyHeader = GetHeaderHeight();
    m_yRowsBottom = m_cyClient - m_cyFooter;
    if (!IsWindow() || m_bInLayout)
        return;
    m_bInLayout = TRUE;
    if (m_cxContent < 1 || m_cyRow < 1) {
        ResetLayout();
        return;
    }
    DWORD style = GetStyle();
    int cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    int cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    int cxTrue = m_cxClient + ((style & WS_VSCROLL) ? cxBar : 0);
    int cyTrue = m_cyClient + ((style & WS_HSCROLL) ? cyBar : 0);
    if (style & WS_BORDER) {
        --cxBar;
        --cyBar;
    }
    BOOL bFit = cxBar < cxTrue && cyBar < cyTrue;

    int h = m_cxContent - cxTrue;
    int u = std::max(0, cyTrue - m_cyHeader - m_cyFooter);
    int xPos = m_xScroll;
    int yPos = m_nTop;
    BOOL bHorz = FALSE;
    if (h < 1) {
        xPos = 0;
    } else {
        bHorz = TRUE;
        u = std::max(0, u - cyBar);
    }
    int v = m_nItems - u / m_cyRow;
    BOOL bVert = v >= 1;
    if (bVert) {
        h += cxBar;
        if (!bHorz && h > 0) {
            bHorz = TRUE;
            u = std::max(0, u - cyBar);
            v = m_nItems - u / m_cyRow;
        }
    } else {
        yPos = 0;
    }
    if ((bHorz || bVert) && !bFit)
        ResetLayout();
    m_bInLayout = TRUE;
    if (h > 0)
        xPos = std::min(xPos, h);
    if (v > 0)
        yPos = std::min(yPos, v);
    m_xScrollMin = m_yScrollMin = 0;
    m_xScrollMax = bHorz ? h : 0;
    m_yScrollMax = bVert ? v : 0;
    SCROLLINFO si;
    memset(&si, 0, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = m_xScrollMax;
    SetScrollInfo(SB_HORZ, &si, TRUE);
    si.nMax = m_yScrollMax;
    SetScrollInfo(SB_VERT, &si, TRUE);
    ShowWindowScrollBar(this, SB_HORZ, bHorz);
    ShowWindowScrollBar(this, SB_VERT, bVert);

    m_cyRows = u;
    m_nRowsFull = u / m_cyRow;
    m_nRowsPartial = (u + m_cyRow - 1) / m_cyRow;
    m_bPartialRow = m_nRowsFull != m_nRowsPartial;
    ScrollTo(xPos, yPos);

    int cur = FindSelectable(std::min(m_nCur, m_nLast), FALSE);
    if (cur != m_nCur) {
        m_nCur = cur;
        RedrawRow(m_nCur, FALSE);
    }
    m_bInLayout = FALSE;
}

void CListWnd::ScrollTo(int x, int nTopRow)
{
    x = std::clamp(x, 0, std::max(m_xScrollMax, 0));
    nTopRow = std::clamp(nTopRow, 0, std::max(m_yScrollMax, 0));
    if (IsWindow()) {
        SetScrollPos(SB_HORZ, x, TRUE);
        SetScrollPos(SB_VERT, nTopRow, TRUE);
    }
    int d = m_nTop - nTopRow;
    if (std::abs(d) >= m_nRowsFull) {
        if (IsWindow()) {
            RECT rc{0, m_cyHeader, m_cxClient, m_yRowsBottom};
            InvalidateRect(&rc, FALSE);
        }
        m_xScroll = x;
        m_nTop = nTopRow;
        return;
    }
    if (nTopRow == m_nTop && x == m_xScroll)
        return;
    int dx = m_xScroll - x;
    if (!m_bRepaintAll && IsWindow()) {
        if (dx != 0 && m_cyHeader > 0) {
            RECT rc{0, 0, m_cxClient, m_cyHeader};
            ScrollWindow(dx, 0, &rc, &rc);
        }
        RECT rcRows{0, m_cyHeader, m_cxClient, m_yRowsBottom};
        ScrollWindow(dx, d * m_cyRow, &rcRows, &rcRows);
        if (dx != 0 && m_cyClient > m_yRowsBottom) {
            RECT rc{0, m_yRowsBottom, m_cxClient, m_cyClient};
            ScrollWindow(dx, 0, &rc, &rc);
        }
    }
    m_nTop = nTopRow;
    m_xScroll = x;
    if (m_bPartialRow && d < 0)
        RedrawRow(nTopRow + m_nRowsFull, FALSE);
}

// ---------------------------------------------------------------- scroll bars
void CListWnd::HandleScroll(int nBar, UINT nSBCode, int nPos)
{
    BOOL bVert = nBar == SB_VERT;
    if (bVert && (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION)) {
        // The message carries only 16 bits of the position.
        SCROLLINFO si;
        memset(&si, 0, sizeof(si));
        si.cbSize = sizeof(si);
        GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS);
        nPos = si.nTrackPos;
    }
    int nMax = bVert ? m_yScrollMax : m_xScrollMax;
    if (nMax < 1)
        return;
    int old = bVert ? m_nTop : m_xScroll;
    int line = bVert ? 1 : m_cxLine;
    int page = bVert ? m_nRowsFull : m_cxPage;
    int pos = old;
    switch (nSBCode) {
        case SB_LINEUP: pos = old - line; break;
        case SB_LINEDOWN: pos = old + line; break;
        case SB_PAGEUP: pos = old - page; break;
        case SB_PAGEDOWN: pos = old + page; break;
        case SB_THUMBTRACK: pos = nPos; break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = nMax; break;
        default: break;
    }
    pos = std::clamp(pos, 0, nMax);
    if (pos == old)
        return;
    if (bVert)
        ScrollTo(m_xScroll, pos);
    else
        ScrollTo(pos, m_nTop);
    Invalidate(TRUE);
    UpdateWindow();
}

void CListWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    HandleScroll(SB_HORZ, nSBCode, static_cast<int>(nPos));
    RedrawRow(m_nCur, FALSE);
}

void CListWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    HandleScroll(SB_VERT, nSBCode, static_cast<int>(nPos));
    RedrawRow(m_nCur, FALSE);
}

// ---------------------------------------------------------------- painting
void CListWnd::OnPaint()
{
    CPaintDC dc(this);
    PaintList(&dc, dc.m_ps.rcPaint);
}

void CListWnd::PaintList(CDC* pDC, const RECT& rcPaint)
{
    CDC& dc = *pDC;
    int nOldMode = dc.GetBkMode();
    COLORREF crOldBack = dc.GetBkColor();
    COLORREF crOldText = dc.GetTextColor();
    if (m_nRowsPartial <= 0) {
        dc.FillSolidRect(&rcPaint, GetSystemColour(COLOR_WINDOW));
        return;
    }
    m_bRepaintAll = FALSE;
    PreDrawRows(&dc);
    for (int i = 0; i < m_nRowsPartial && m_nTop + i <= m_nLast; ++i) {
        int row = m_nTop + i;
        RECT rc;
        if (GetRowRect(&rc, row, FALSE) && RectsMeet(rc, rcPaint))
            DrawItem(&dc, rc, row, row == m_nCur);
    }
    int yTop = m_cyHeader + m_cyRow * std::min(m_nRowsPartial, m_nItems - m_nTop);
    RECT rcBack{-m_xScroll, std::max(yTop, static_cast<int>(rcPaint.top)), rcPaint.right,
                std::min(static_cast<int>(rcPaint.bottom), m_yRowsBottom)};
    if (!::IsRectEmpty(&rcBack))
        DrawBackground(&dc, rcBack);
    RECT rcFocus;
    if (CWnd::GetFocus() == this && GetFocusRect(&rcFocus) && RectsMeet(rcFocus, rcPaint)) {
        if (m_nItems > 0)
            DrawFocus(&dc, rcFocus);
        else
            dc.DrawFocusRect(&rcFocus);
    }
    PostDrawRows(&dc);
    dc.SetBkMode(nOldMode);
    dc.SetBkColor(crOldBack);
    dc.SetTextColor(crOldText);
}

void CListWnd::PreDrawRows(CDC*) {}

void CListWnd::PostDrawRows(CDC*) {}

void CListWnd::DrawFocus(CDC* pDC, RECT rcRow) { pDC->DrawFocusRect(&rcRow); }

void CListWnd::DrawBackground(CDC* pDC, RECT rc) { pDC->FillSolidRect(&rc, GetSystemColour(COLOR_WINDOW)); }

// ---------------------------------------------------------------- notifications
void CListWnd::SendNotify(NMHDR* pHdr, UINT nCode)
{
    if (m_bNoNotify || !IsWindow())
        return;
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    pHdr->hwndFrom = m_hWnd;
    pHdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    pHdr->code = nCode;
    pParent->SendMessage(WM_NOTIFY, pHdr->idFrom, reinterpret_cast<LPARAM>(pHdr));
}

void CListWnd::NotifyActivate(UINT nFlags, int nRow)
{
    NMLISTWNDACTIVATE nm{};
    nm.nRow = nRow;
    nm.nFlags = nFlags;
    SendNotify(&nm.hdr, LWN_ACTIVATE);
}

void CListWnd::NotifyContextClick(UINT nFlags, int nRow, int x, int y)
{
    NMLISTWNDCONTEXT nm{};
    nm.nRow = nRow;
    nm.nFlags = nFlags;
    nm.x = x;
    nm.y = y;
    SendNotify(&nm.hdr, LWN_CONTEXTCLICK);
}

void CListWnd::NotifyParent()
{
    NMHDR hdr{};
    SendNotify(&hdr, LWN_SELCHANGE);
}

// ---------------------------------------------------------------- overridables
void CListWnd::OnItemClick(int, int, int nRow)
{
    if (nRow == m_nCur)
        EditCurrent();
}

void CListWnd::OnHorzKey(UINT nChar)
{
    if (nChar == VK_LEFT && m_xScroll != 0)
        HandleScroll(SB_HORZ, SB_PAGELEFT, 0);
    else if (nChar == VK_RIGHT && m_xScroll < m_xScrollMax)
        HandleScroll(SB_HORZ, SB_PAGERIGHT, 0);
    RedrawRow(m_nCur, FALSE);
}

void CListWnd::EditCurrent() {}

BOOL CListWnd::IsItemSelectable(int) { return TRUE; }

BOOL CListWnd::CanChangeSelection(CString&) { return TRUE; }

int CListWnd::GetHeaderHeight() { return GetListFontMetrics(TRUE).tmHeight + 6; }

// ---------------------------------------------------------------- selection
int CListWnd::FindSelectable(int n, BOOL bForwards)
{
    if (bForwards) {
        for (int i = std::max(n, 0); i <= m_nLast; ++i)
            if (IsItemSelectable(i))
                return i;
    } else {
        for (int i = std::min(n, m_nLast); i >= 0; --i)
            if (IsItemSelectable(i))
                return i;
    }
    return -1;
}

BOOL CListWnd::AllowSelectionChange(BOOL bQuiet)
{
    CString strMessage;
    if (CanChangeSelection(strMessage))
        return TRUE;
    if (!bQuiet && !strMessage.IsEmpty())
        ShowInfo(nullptr, 0, "%s", static_cast<const char*>(strMessage));
    return FALSE;
}

// -2: the veto refused; -1: no row at the point.
int CListWnd::SelectAtPoint(CPoint point)
{
    if (point.y < m_cyHeader || point.y >= m_yRowsBottom || m_cyRow < 1)
        return -1;
    if (!AllowSelectionChange())
        return -2;
    int r = (point.y - m_cyHeader) / m_cyRow + m_nTop;
    if (r < 0 || r > m_nLast || !IsItemSelectable(r))
        return -1;
    OnItemClick(point.x, point.y, r);
    if (r != m_nCur) {
        SetCurSel(r);
        if (!IsRowFullyVisible(r))
            MakeLastFullRow(r);
        UpdateWindow();
    }
    NotifyParent();
    return m_nCur;
}

void CListWnd::OnLButtonDown(UINT, CPoint point)
{
    if (IsWindowEnabled() && CWnd::GetFocus() != this)
        SetFocus();
    SelectAtPoint(point);
}

void CListWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    int row = SelectAtPoint(point);
    if (row >= 0)
        NotifyActivate(nFlags, row);
}

void CListWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    int row = SelectAtPoint(point);
    if (row == -2)
        return;
    NotifyContextClick(nFlags, row, point.x, point.y);
}

void CListWnd::OnContextMenu(CWnd*, CPoint)
{
    if (m_nCur >= 0)
        NotifyContextClick(GetModifierKeyFlags(), m_nCur, -1, -1);
}

BOOL CListWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    if ((nFlags & (MK_SHIFT | MK_CONTROL)) || m_nItems == 0 || m_nCur < 0 || !AllowSelectionChange(TRUE))
        return FALSE;
    int n = ::MulDiv(-zDelta, 1, 120);
    n = std::clamp(n, -m_nRowsFull, m_nRowsFull);
    int old = m_nCur;
    if (n < 0) {
        int target = FindSelectable(m_nCur + n, FALSE);
        if (target < 0) {
            if (!IsRowPartlyVisible(m_nCur))
                MakeTopRow(m_nCur);
            Invalidate(TRUE);
        } else {
            RedrawRow(old, FALSE);
            m_nCur = target;
            if (!IsRowFullyVisible(target))
                MakeTopRow(target);
            RedrawRow(target, FALSE);
        }
    } else if (n > 0) {
        int target = FindSelectable(m_nCur + n, TRUE);
        if (target < 0) {
            if (m_nTop < m_yScrollMax)
                HandleScroll(SB_VERT, SB_LINEDOWN, 0);
            Invalidate(TRUE);
        } else {
            RedrawRow(old, FALSE);
            m_nCur = target;
            if (!IsRowFullyVisible(target))
                MakeLastFullRow(target);
            RedrawRow(target, FALSE);
        }
    }
    UpdateWindow();
    if (m_nCur != old)
        NotifyParent();
    return TRUE;
}

UINT CListWnd::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CListWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (m_nItems == 0)
        return;
    int old = m_nCur;
    switch (nChar) {
        case VK_RETURN:
            if (m_nCur >= 0)
                NotifyActivate(GetModifierKeyFlags(), m_nCur);
            break;
        case VK_PRIOR:
        case VK_NEXT: {
            if (!AllowSelectionChange())
                break;
            BOOL bUp = nChar == VK_PRIOR;
            int target = bUp ? FindSelectable(std::max(m_nCur - m_nRowsFull, 0), FALSE)
                             : FindSelectable(std::min(m_nCur + m_nRowsFull, m_nLast), TRUE);
            if (target >= 0 && target != m_nCur) {
                m_nCur = target;
                if (bUp)
                    MakeTopRow(target);
                else
                    MakeLastFullRow(target);
                Invalidate(TRUE);
            }
            break;
        }
        case VK_END:
        case VK_HOME: {
            if (!AllowSelectionChange())
                break;
            BOOL bEnd = nChar == VK_END;
            int target = bEnd ? FindSelectable(m_nLast, FALSE) : FindSelectable(0, TRUE);
            if (target >= 0) {
                m_nCur = target;
                if (bEnd)
                    MakeLastFullRow(target);
                else
                    MakeTopRow(target);
                Invalidate(TRUE);
            } else if (m_nCur >= 0 && !IsRowFullyVisible(m_nCur)) {
                if (bEnd)
                    MakeLastFullRow(m_nCur);
                else
                    MakeTopRow(m_nCur);
                UpdateWindow();
            }
            break;
        }
        case VK_UP: {
            if (!AllowSelectionChange())
                break;
            int target = m_nCur >= 0 ? FindSelectable(m_nCur - 1, FALSE) : -1;
            if (target >= 0) {
                RedrawRow(old, FALSE);
                m_nCur = target;
                if (!IsRowFullyVisible(target))
                    MakeTopRow(target);
                RedrawRow(target, FALSE);
            } else if (m_nCur >= 0 && !IsRowPartlyVisible(m_nCur)) {
                MakeTopRow(m_nCur);
            }
            break;
        }
        case VK_DOWN: {
            if (!AllowSelectionChange())
                break;
            int target = FindSelectable(m_nCur + 1, TRUE);
            if (target >= 0) {
                RedrawRow(old, FALSE);
                m_nCur = target;
                if (!IsRowFullyVisible(target))
                    MakeLastFullRow(target);
                RedrawRow(target, FALSE);
            } else if (m_nTop < m_yScrollMax) {
                HandleScroll(SB_VERT, SB_LINEDOWN, 0);
            }
            break;
        }
        case VK_LEFT:
        case VK_RIGHT: OnHorzKey(nChar); break;
        case VK_F2: EditCurrent(); break;
        default: break;
    }
    if (m_nCur != old)
        NotifyParent();
}

// ---------------------------------------------------------------- focus and size
void CListWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    RECT rcFocus;
    if (IsWindow() && GetFocusRect(&rcFocus))
        InvalidateRect(&rcFocus, FALSE);
}

void CListWnd::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    RECT rcFocus;
    if (IsWindow() && GetFocusRect(&rcFocus))
        InvalidateRect(&rcFocus, FALSE);
}

void CListWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    m_cxClient = cx;
    m_cyClient = cy;
    RecalcLayout();
}
