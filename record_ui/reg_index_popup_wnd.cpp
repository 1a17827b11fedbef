/*
 * Runs a record list as a short-lived popup that ends through Accept or Cancel. Enter, Esc, a
 * click or loss of focus leads to one of them, which tells the owner and then closes the window;
 * m_bAccepted and m_bCancelled turn later calls away. Destruction ends in PostNcDestroy, which
 * deletes the object, so a handler must touch no member after calling either one.
 */
#include "record_ui/reg_index_popup_wnd.h"

#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "storage/reg_index.h"
#include "ui/list_preferences.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CRegIndexPopupWnd, CRegIndexListWnd)
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CRegIndexPopupWnd::CRegIndexPopupWnd(CWnd* pOwner)
    : CPopupMixin(GetSysColor(COLOR_WINDOW)), m_pOwner(pOwner), m_nPressedRow(-1)
{}

CRegIndexPopupWnd::~CRegIndexPopupWnd() = default;

// The height depends on the index's count. With 16-pixel rows, cyMaxHeight 200 and 5 records, 12
// rows would fit, 5 are used and the window is 82 high; an empty or null index still gets one row.
BOOL CRegIndexPopupWnd::CreatePopup(const RECT& rcAnchor, int cxWidth, int cyMaxHeight, UINT nTypedChar,
                                    BOOL bFirstColumnOnly)
{
    m_bFirstColumnOnly = bFirstColumnOnly;
    const int cyRow = std::max(int(GetListFontMetrics(FALSE).tmHeight), 1);
    const int nRecords = GetIndex() != nullptr ? GetIndex()->GetCount() : 0;
    const int nRows = std::max(std::min(cyMaxHeight / cyRow, nRecords), 1);
    // The border takes a pixel on each side.
    const int cyWindow = nRows * cyRow + 2;
    const CRect rc = FitRectToWorkArea(rcAnchor.left, rcAnchor.bottom, rcAnchor.top, cxWidth, cyWindow);
    HWND hOwner = m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr;
    if (!CreateEx(0, m_strClassName, "", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL, rc.left, rc.top, rc.Width(),
                  rc.Height(), hOwner, nullptr))
        return FALSE;
    m_rcPlaced = rc;
    // CPopupMixin keeps its own handle, which must name the same window until OnNcDestroy clears
    // it.
    CPopupMixin::m_hWnd = CWnd::m_hWnd;
    FitPageToWindow();
    SetFocus();
    UpdateWindow();
    if (nTypedChar != 0)
        FindTyped(CString(static_cast<char>(nTypedChar)));
    return TRUE;
}

void CRegIndexPopupWnd::Accept()
{
    if (m_bAccepted || m_bCancelled)
        return;
    // Sent before closing, while the object still exists. With no record selected the owner
    // receives NO_RECORD.
    NotifyValue(m_pOwner, 0, LPARAM(GetSelectedRecordNo()));
    CloseAccepted();
}

void CRegIndexPopupWnd::Cancel()
{
    if (m_bAccepted || m_bCancelled)
        return;
    NotifyClosed(m_pOwner);
    CloseCancelled();
}

void CRegIndexPopupWnd::NotifyActivate(UINT, int) { Accept(); }

void CRegIndexPopupWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    if (nChar == VK_ESCAPE || (bCtrl && nChar == 'C')) {
        Cancel();
        return;
    }
    if (nChar == VK_RETURN) {
        Accept();
        return;
    }
    CRegIndexListWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CRegIndexPopupWnd::OnKillFocus(CWnd* pNewWnd)
{
    // The base handler goes first because Cancel can delete the object.
    CListWnd::OnKillFocus(pNewWnd);
    Cancel();
}

void CRegIndexPopupWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CListWnd::OnLButtonDown(nFlags, point);
    m_nPressedRow = GetCurSel();
    // With the capture, the button-up arrives here even when the mouse has left the window.
    SetCapture();
}

void CRegIndexPopupWnd::OnLButtonUp(UINT, CPoint point)
{
    ::ReleaseCapture();
    // Taken only when the button comes up over the row it went down on.
    const int nRow = point.y >= 0 && m_cyRow > 0 ? GetTopIndex() + point.y / m_cyRow : -1;
    const int nPressedRow = m_nPressedRow;
    m_nPressedRow = -1;
    // Accepting closes and deletes the window: nothing of it is touched after.
    if (nPressedRow >= 0 && nRow == nPressedRow)
        Accept();
}

void CRegIndexPopupWnd::OnNcDestroy()
{
    // Cleared before the base call, which runs PostNcDestroy and so deletes this object.
    CPopupMixin::m_hWnd = nullptr;
    CWnd::OnNcDestroy();
}

void CRegIndexPopupWnd::PostNcDestroy() { delete this; }
