/*
 * Shows a help text and an OK button in a small popup window that is measured, placed and created
 * within its constructor. The text is measured first, the button is set below it, and PlaceWindow
 * turns the resulting client size into a screen rectangle. OnPaint later draws into the text
 * rectangle found then, so both steps have to use the same font and wrapping. Closing by either
 * route first notifies the tool tip's window, if there is one, and then goes on in CPopupWnd.
 */
#include "ui/help_popup_wnd.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "ui/control_metrics.h"
#include "ui/date_button.h"
#include "ui/my_tool_tip_ctrl.h"
#include "ui/system_colours.h"
#include "ui/ui_globals.h"

#include <algorithm>

namespace {

const DWORD kHelpPopupStyle = WS_POPUP | WS_VISIBLE | WS_BORDER;
const DWORD kHelpPopupExStyle = WS_EX_TOOLWINDOW;


CFont* DialogFont()
{
    if (g_pDialogFont != nullptr)
        return g_pDialogFont;
    return CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

} // namespace

void ShowHelpPopup(CWnd* parent, const char* text, POINT screenPoint)
{
    // No pointer is kept, because the popup deletes itself when closed.
    new CHelpPopupWnd(screenPoint.x, screenPoint.y, GetWindowToolTips(parent), text);
}

void (*g_pfnShowHelpPopup)(CWnd* parent, const char* text, POINT screenPoint) = &ShowHelpPopup;

BEGIN_MESSAGE_MAP(CHelpPopupWnd, CPopupWnd)
    ON_WM_PAINT()
    ON_COMMAND(IDOK, &CHelpPopupWnd::OnOK)
END_MESSAGE_MAP()

int CHelpPopupWnd::TextWidthFor(int screenWidth) { return std::max(screenWidth * 30 / 100, 390); }

CRect CHelpPopupWnd::PlaceWindow(int x, int y, const CRect& button, CSize client, const RECT& workArea)
{
    CRect frame(0, 0, 0, 0);
    ::AdjustWindowRectEx(&frame, kHelpPopupStyle, FALSE, kHelpPopupExStyle);
    int left = x - (button.Width() / 2 + frame.left + button.left);
    int top = y - (button.Height() / 2 + frame.top + button.top);
    CRect r(left, top, left + client.cx + frame.right - frame.left, top + client.cy + frame.bottom - frame.top);
    // Right and bottom are corrected first, left and top last, so a window larger than the work
    // area keeps its top left corner visible. With a work area of 0 to 1000, a window at 900 to
    // 1100 moves to 800 to 1000; one at 0 to 1200 moves to -200 and back to 0.
    int dx = r.right - workArea.right, dy = r.bottom - workArea.bottom;
    r.OffsetRect(-std::max(dx, 0), -std::max(dy, 0));
    dx = workArea.left - r.left;
    dy = workArea.top - r.top;
    r.OffsetRect(std::max(dx, 0), std::max(dy, 0));
    return r;
}

CHelpPopupWnd::CHelpPopupWnd(int x, int y, CMyToolTipCtrl* toolTip, const char* text)
    : m_strText(text != nullptr ? text : ""), m_nEdgeWidth(::GetSystemMetrics(SM_CXEDGE)),
      m_nEdgeHeight(::GetSystemMetrics(SM_CYEDGE)), m_pToolTip(toolTip)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(DialogFont());
    // The height is left at 0 for DT_CALCRECT to fill in. A screen 1920 wide gives a wrap width of
    // 576, one 1000 wide gives the minimum of 390.
    CRect measure(0, 0, TextWidthFor(::GetSystemMetrics(SM_CXSCREEN)), 0);
    dc.DrawText(m_strText, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    CSize ok = dc.GetTextExtent("OK");
    dc.SelectObject(old);
    CSize okText = GetOkTextSize();
    CSize buttonSize(ok.cx + okText.cx, ok.cy + okText.cy);

    m_rectText = CRect(m_nEdgeWidth, m_nEdgeHeight, m_nEdgeWidth + measure.Width(), m_nEdgeHeight + measure.Height());
    m_rectButton = CRect(CPoint(m_nEdgeWidth, m_rectText.bottom + m_nEdgeHeight), buttonSize);
    // Lines the button up with the right edge of the text unless it already reaches that far.
    if (m_rectButton.right < m_rectText.right)
        m_rectButton.OffsetRect(m_rectText.right - m_rectButton.right, 0);
    CSize client(m_rectButton.right + m_nEdgeWidth, m_rectButton.bottom + m_nEdgeHeight);
    CRect window = PlaceWindow(x, y, m_rectButton, client, GetDesktopWorkArea());

    HWND owner = toolTip != nullptr ? toolTip->GetSafeHwnd() : nullptr;
    if (!CreateEx(kHelpPopupExStyle, m_strClassName, "", kHelpPopupStyle, window.left, window.top, window.Width(),
                  window.Height(), owner, nullptr))
        return;
    // The two base classes each have an m_hWnd, and creation sets the one in CWnd, so the mixin's
    // has to be copied.
    CPopupMixin::m_hWnd = CWnd::m_hWnd;
    if (m_buttonOK.Create("OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, m_rectButton, this, IDOK)) {
        m_buttonOK.SetFont(DialogFont());
        m_ownedWnds.push_back(m_buttonOK.GetSafeHwnd());
        m_buttonOK.SetFocus();
    }
    UpdateWindow();
}

void CHelpPopupWnd::OnPaint()
{
    CPaintDC dc(this);
    CFont* old = dc.SelectObject(DialogFont());
    dc.SetTextColor(GetSystemColour(COLOR_INFOTEXT));
    dc.SetBkColor(GetSystemColour(COLOR_INFOBK));
    CRect r = m_rectText;
    dc.DrawText(m_strText, &r, DT_WORDBREAK | DT_NOPREFIX);
    dc.SelectObject(old);
}

// Posted rather than sent, so the button's command handler returns before the window closes.
void CHelpPopupWnd::OnOK() { PostMessage(WM_CLOSE); }

void CHelpPopupWnd::CloseAccepted()
{
    HWND owner = m_pToolTip != nullptr ? m_pToolTip->GetSafeHwnd() : nullptr;
    NotifyValue(owner != nullptr ? CWnd::FromHandle(owner) : nullptr, 0, 0);
    CPopupWnd::CloseAccepted();
}

void CHelpPopupWnd::CloseCancelled()
{
    HWND owner = m_pToolTip != nullptr ? m_pToolTip->GetSafeHwnd() : nullptr;
    NotifyValue(owner != nullptr ? CWnd::FromHandle(owner) : nullptr, 0, 0);
    CPopupWnd::CloseCancelled();
}
