/*
 * Closes small popups by key or loss of focus and reports the outcome to the opening window once.
 * Keys and focus changes lead to CloseAccepted or CloseCancelled, which set a flag and destroy the
 * native window; CPopupWndButton passes its focus loss on to its parent. The end of the native
 * window also deletes the CPopupWnd object, so it must be made with new. The mixin works with its
 * own m_hWnd, which must hold the popup's handle for closing to have an effect.
 */
#include "ui/popup_wnd.h"

#include "platform/gui/dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "ui/system_colours.h"
#include "ui/ui_globals.h"

#include <algorithm>

CPopupMixin::CPopupMixin(COLORREF background)
    : m_hWnd(nullptr), m_strClassName("StirpexPopup"), m_crBackground(background), m_bCloseOnFocusLoss(TRUE),
      m_bAcceptOnFocusLoss(FALSE), m_bCancelled(FALSE), m_bAccepted(FALSE), m_bOwnerNotified(FALSE)
{}

CPopupMixin::~CPopupMixin() = default;

void CPopupMixin::CloseAccepted()
{
    // Set before the destroy: a CPopupWnd is deleted during DestroyWindow, so no member may be
    // touched after it.
    m_bAccepted = TRUE;
    if (::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

void CPopupMixin::CloseCancelled()
{
    m_bCancelled = TRUE;
    if (::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

void CPopupMixin::NotifyValue(CWnd* owner, WPARAM wParam, LPARAM lParam)
{
    PostToOwnerOnce(owner, WM_USER + 14, wParam, lParam);
}

void CPopupMixin::NotifyClosed(CWnd* owner) { PostToOwnerOnce(owner, WM_USER + 15, 0, 0); }

void CPopupMixin::PostToOwnerOnce(CWnd* owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bOwnerNotified)
        return;
    // Value and closed notices share this flag, so NotifyClosed after NotifyValue posts nothing. A
    // missing owner uses up the notice too.
    m_bOwnerNotified = TRUE;
    if (owner != nullptr && ::IsWindow(owner->GetSafeHwnd()))
        owner->PostMessage(message, wParam, lParam);
}

void CPopupMixin::OnFocusLost(HWND newFocus)
{
    if (!m_bCloseOnFocusLoss)
        return;
    // Focus that moves to the popup or a listed owned window has not left it. A null handle counts
    // as having left.
    if (newFocus != nullptr &&
        (newFocus == m_hWnd || std::find(m_ownedWnds.begin(), m_ownedWnds.end(), newFocus) != m_ownedWnds.end()))
        return;
    if (m_bAcceptOnFocusLoss)
        CloseAccepted();
    else
        CloseCancelled();
}

void CPopupMixin::DestroyOwnedWindows()
{
    std::vector<HWND> owned;
    // Takes the list away first, so focus changes during the destruction cannot disturb the loop.
    owned.swap(m_ownedWnds);
    for (HWND window : owned) {
        if (::IsWindow(window))
            ::DestroyWindow(window);
    }
}

void CPopupMixin::HandlePopupKey(UINT key)
{
    if (key == VK_CANCEL || key == VK_ESCAPE)
        CloseCancelled();
    else if (key == VK_RETURN)
        CloseAccepted();
}

CRect FitRectToArea(int x, int y, int anchorTop, int width, int height, const RECT& area)
{
    CRect r(x, y, x + width, y + height);
    // The right edge is fitted before the left, so the left edge wins when the popup is wider than
    // the area. With right at 1000, x 900 and width 200 move to x 800.
    if (r.right > area.right)
        r.OffsetRect(area.right - r.right, 0);
    if (r.left < area.left)
        r.OffsetRect(area.left - r.left, 0);
    // Flips above the anchor: bottom 700, y 600, height 150 and anchorTop 580 give 430 to 580.
    if (r.bottom > area.bottom) {
        r.bottom = anchorTop;
        r.top = anchorTop - height;
    }
    return r;
}

CRect FitRectToWorkArea(int x, int y, int anchorTop, int width, int height)
{
    return FitRectToArea(x, y, anchorTop, width, height, GetDesktopWorkArea());
}

// ---------------------------------------------------------------- CPopupWnd

BEGIN_MESSAGE_MAP(CPopupWnd, CWnd)
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_NCDESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPopupWnd::CPopupWnd() : CPopupMixin(GetSysColor(COLOR_INFOBK)) {}

CPopupWnd::~CPopupWnd() = default;

void CPopupWnd::OnKillFocus(CWnd* pNewWnd) { OnFocusLost(pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr); }

void CPopupWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    // Comes last because Esc or Enter may delete this object.
    HandlePopupKey(nChar);
}

void CPopupWnd::OnNcDestroy()
{
    // Done while the members still exist: the base call at the end runs PostNcDestroy, which
    // deletes the object.
    DestroyOwnedWindows();
    CPopupMixin::m_hWnd = nullptr;
    CWnd::OnNcDestroy();
}

void CPopupWnd::PostNcDestroy() { delete this; }

BOOL CPopupWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_crBackground);
    return TRUE;
}

// ---------------------------------------------------------- CPopupWndButton

BEGIN_MESSAGE_MAP(CPopupWndButton, CMyButton)
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CPopupWndButton::CreateIn(CWnd* popup, const char* text, UINT id, const RECT& rect)
{
    return Create(text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, popup, id);
}

void CPopupWndButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect r(lpDrawItemStruct->rcItem);
    BOOL disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    UINT state = DFCS_BUTTONPUSH;
    if (lpDrawItemStruct->itemState & ODS_SELECTED)
        state |= DFCS_PUSHED;
    if (disabled)
        state |= DFCS_INACTIVE;
    dc->DrawFrameControl(&r, DFC_BUTTON, state);
    CString text;
    GetWindowText(text);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF oldColour = dc->SetTextColor(GetSystemColour(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

void CPopupWndButton::OnKillFocus(CWnd* pNewWnd)
{
    // The notice is posted, so the focus change is finished before the popup may close and take
    // this button with it.
    CMyButton::OnKillFocus(pNewWnd);
    // The popup decides whether the focus left it.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_KILLFOCUS,
                            reinterpret_cast<WPARAM>(pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr));
}

void CPopupWndButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    CMyButton::OnLButtonUp(nFlags, point);
    // Returns the focus to the popup, whose OnKeyDown handles Esc and Enter.
    if (CWnd* parent = GetParent())
        parent->SetFocus();
}
