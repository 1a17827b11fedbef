/*
 * Shows a job's message, status line, bar and button in a popup and keeps the owner disabled while
 * the job runs. The job works on the same thread, so SetPos and SetRange end in PumpMessages,
 * which lets clicks, keys and repaints through. Create builds the window and Layout sizes it from
 * its texts; Show then disables the owner, and ReleaseOwner undoes that when the window goes. A
 * cancel is recorded in m_bCancelled, which stays set until Create clears it. A window closed over
 * its running job comes back at the next pump.
 */
#include "ui/progress_wnd.h"

#include "platform/gui/dc.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "ui/draw_utils.h"
#include "ui/interface_fonts.h"
#include "ui/toolkit_layers.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <cstdarg>

namespace {

const int kDefaultWidth = 390;

// Keeps the position within 0 and the maximum: 120 of 100 gives 100, -5 gives 0. A negative
// maximum counts as 0.
int ClampPosition(int position, int maximum) { return std::min(std::max(position, 0), std::max(maximum, 0)); }

} // namespace

BEGIN_MESSAGE_MAP(CProgressWnd, CMyWnd)
    ON_COMMAND(IDC_PROGRESS_BUTTON, &CProgressWnd::OnCancel)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_CHAR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CProgressWnd::CProgressWnd()
    : CIconControlMixin(this), CBackgroundImageMixin(this), m_nWidth(kDefaultWidth), m_bCancelled(FALSE),
      m_bShown(FALSE), m_nPos(0), m_nMax(100), m_bOwnerWasEnabled(FALSE), m_pOwner(nullptr), m_nIconId(0), m_nFlags(0),
      m_strButton(" Cancel "), m_pButtonFont(nullptr), m_bWaitCursor(FALSE), m_pPicture(nullptr),
      m_nStatusFlags(DT_WORDBREAK | DT_NOPREFIX), m_bShowAgain(FALSE)
{}

CProgressWnd::~CProgressWnd()
{
    // The window goes before the font, which its button still uses.
    EndWaitCursor();
    DestroyWindow();
    delete m_pButtonFont;
}

void CProgressWnd::EndWaitCursor()
{
    // The flag pairs the end with the begin in Show, so the destructor, Create and OnDestroy may
    // all call this.
    if (!m_bWaitCursor)
        return;
    m_bWaitCursor = FALSE;
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
}

BOOL CProgressWnd::Create(CWnd* owner, UINT iconId, const char* title, const char* message, UINT flags)
{
    // Create may be called on a used object. The old window must go while m_pOwner is still known,
    // because ReleaseOwner needs it to enable the former owner. Status text, width and picture are
    // not reset, so they may be set beforehand.
    EndWaitCursor();
    DestroyWindow();
    delete m_pButtonFont;
    m_pButtonFont = nullptr;
    m_pOwner = nullptr;
    m_bOwnerWasEnabled = FALSE;
    m_bCancelled = FALSE;
    m_bShown = FALSE;
    m_bShowAgain = FALSE;
    m_nPos = 0;
    m_nMax = 100;
    m_strButton = " Cancel ";

    m_strTitle = title != nullptr ? title : "";
    if (!m_strTitle.IsEmpty())
        flags |= PWF_TITLE;
    m_strMessage = message != nullptr ? message : "";
    // 0xFFFF stands for icon 103, and 0 means no icon.
    if (iconId == 0xFFFF)
        iconId = 103;
    if (iconId != 0)
        flags |= PWF_ICON;
    // The resolved icon and flags are kept so that ShowAgain can pass them back in; going through
    // the steps above a second time changes nothing.
    m_nIconId = iconId;
    m_nFlags = flags;
    // OK mode needs both flags; PWF_OKBUTTON alone makes no button.
    if ((flags & PWF_BUTTON) && (flags & PWF_OKBUTTON))
        m_strButton = " OK ";
    if (iconId != 0)
        CIconControlMixin::SetIcon(IDC_PROGRESS_ICON, static_cast<WORD>(iconId));

    // The system's message font.
    LOGFONT lf = {};
    if (g_pDialogFont != nullptr)
        g_pDialogFont->GetLogFont(&lf);
    else
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    m_pButtonFont = new CFont;
    m_pButtonFont->CreateFontIndirect(&lf);

    CWnd* start = ParentIfNotToolWindow(owner);
    if (start == nullptr)
        start = AfxGetMainWnd();
    // This is the window that Show disables and that the popup is centred on. It may be null, and
    // then neither happens.
    m_pOwner = start != nullptr ? GetOwningFrameOrDialog(start) : nullptr;

    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW;
    if (flags & PWF_TOPMOST)
        exStyle |= WS_EX_TOPMOST;
    DWORD style = WS_POPUP | (m_strTitle.IsEmpty() ? WS_BORDER : WS_CAPTION);
    // Made without WS_VISIBLE and with a provisional size, so the children can be added and laid
    // out before anything shows.
    if (!CreateEx(exStyle, "StirpexProgress", m_strTitle, style, 0, 0, kDefaultWidth, 130,
                  m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr, nullptr))
        return FALSE;

    // The children start with this dummy rectangle; Layout moves them to their places.
    CRect placeholder(0, 0, 10, 10);
    if (flags & PWF_ICON) {
        if (!m_icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON | SS_NOPREFIX, placeholder, this, IDC_PROGRESS_ICON))
            return FALSE;
        ApplyIcon();
    }
    if (flags & PWF_PROGRESS) {
        if (!m_progress.Create(WS_CHILD | WS_VISIBLE | ((flags & PWF_SMOOTH) ? PBS_SMOOTH : 0), placeholder, this,
                               IDC_PROGRESS_BAR))
            return FALSE;
    }
    if (flags & PWF_BUTTON) {
        DWORD buttonStyle =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ((flags & PWF_OKBUTTON) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (!m_button.Create(m_strButton, buttonStyle, placeholder, this, IDC_PROGRESS_BUTTON))
            return FALSE;
        m_button.SetFont(m_pButtonFont);
    }
    SetFont(GetLargeBoldInterfaceFont());
    // Without pumping: what a waiting message brings up must not find the window half made.
    ApplyRange();

    // Layout sets the final size, so it has to come before the centring.
    Layout();
    if (m_pOwner != nullptr)
        CenterWindow(m_pOwner);
    if (!IsWindowVisible()) {
        ModifyStyle(0, WS_VISIBLE);
        // Shows the window without activating it. UpdateWindow then paints it at once, since the
        // job may not pump messages for a while.
        ShowWindow(SW_SHOWNA);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        UpdateWindow();
        BringWindowToTop();
    }
    return TRUE;
}

// Layout and TextsNeedLayout both measure here, so a difference between the new heights and the
// current rectangles means that the texts changed.
CProgressWnd::CTextHeights CProgressWnd::MeasureTexts(CDC* dc) const
{
    // The margin follows the screen resolution: 96 dpi gives 13 pixels, 120 dpi gives 17. Without
    // a device context it is 10.
    const int e = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) / 7 : 10;
    const int width = m_nWidth < 1 ? kDefaultWidth : m_nWidth;
    CTextHeights heights;
    heights.column = width - 20;
    heights.message = m_strMessage.IsEmpty() ? 0 : 120;
    heights.status = 16;
    if (dc == nullptr)
        return heights;
    CFont* old = dc->SelectObject(GetLargeBoldInterfaceFont());
    TEXTMETRIC tm = {};
    dc->GetTextMetrics(&tm);
    const int lineHeight = tm.tmHeight + tm.tmInternalLeading;
    // No message, no row for it: the bar and button stand at the top beside the icon.
    heights.message = 0;
    heights.column = width;
    if (!m_strMessage.IsEmpty()) {
        CRect measure(0, 0, width - 2 * e, 0);
        dc->DrawText(m_strMessage, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        // DT_CALCRECT widens the rectangle for a word that cannot be broken. At width 390 and
        // margin 13 the text wraps at 364, but a word of 450 makes the column 450.
        heights.column = std::max(width, static_cast<int>(measure.Width()));
        heights.message = measure.Height();
    }
    // The status line is one line high, or as many as its text takes (a copy's
    // "Copying <file> to <file>" over four).
    heights.status = lineHeight;
    if (!m_strStatus.IsEmpty()) {
        // Uses the column found above, so the message must be measured first.
        CRect measure(0, 0, heights.column, 0);
        dc->DrawText(m_strStatus, &measure, m_nStatusFlags | DT_CALCRECT);
        heights.status = std::max(lineHeight, static_cast<int>(measure.Height()));
    }
    dc->SelectObject(old);
    return heights;
}

BOOL CProgressWnd::TextsNeedLayout()
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    CWindowDC screen(nullptr);
    const CTextHeights heights = MeasureTexts(screen.GetSafeHdc() != nullptr ? &screen : nullptr);
    // The rectangles hold the result of the last Layout. A status height counts only when the
    // window has a status line.
    return heights.message != m_rectMessage.Height() || heights.column != m_rectMessage.Width() ||
           ((m_nFlags & PWF_STATUS) && heights.status != m_rectStatus.Height());
}

void CProgressWnd::Layout()
{
    CWindowDC screen(nullptr);
    CDC* dc = screen.GetSafeHdc() != nullptr ? &screen : nullptr;
    int e = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) / 7 : 10;
    int iconWidth = ::GetSystemMetrics(SM_CXICON), iconHeight = ::GetSystemMetrics(SM_CYICON);
    int edgeX = ::GetSystemMetrics(SM_CXEDGE), edgeY = ::GetSystemMetrics(SM_CYEDGE);

    const CTextHeights heights = MeasureTexts(dc);
    const int column = heights.column, textHeight = heights.message;
    CSize button(100, 20);
    if ((m_nFlags & PWF_BUTTON) && dc != nullptr) {
        CFont* old = dc->SelectObject(m_pButtonFont);
        CSize text = dc->GetTextExtent(m_strButton + "  ");
        button = CSize(text.cx + 4 * edgeX, text.cy + 3 * edgeY);
        dc->SelectObject(old);
    }

    // With a 32-pixel icon and a margin of 13 the column starts at 58, without an icon at 13.
    int x0 = (m_nFlags & PWF_ICON) ? iconWidth + 2 * e : e;
    m_rectMessage = CRect(x0, e, x0 + column, e + textHeight);
    m_rectIcon = CRect(e, e, e + iconWidth, e + iconHeight);
    // Bar and button share the row that starts here. A message 40 high, margin 13 and edge 2 put
    // it at 55.
    int y1 = textHeight > 0 ? e + textHeight + edgeY : e;
    m_rectButton = CRect(x0 + column - button.cx, y1, x0 + column, y1 + button.cy);
    // With a button the bar ends one edge before it (not one edge inside it).
    int barWidth = (m_nFlags & PWF_BUTTON) ? column - button.cx - edgeX : column;
    m_rectProgress = CRect(x0, y1, x0 + barWidth, y1 + button.cy);
    // Without a bar or button the status line moves up into their row.
    int statusTop = (m_nFlags & (PWF_BUTTON | PWF_PROGRESS)) ? y1 + button.cy + edgeY : y1;
    m_rectStatus = CRect(x0, statusTop, x0 + column, statusTop + heights.status);

    // The rectangles are computed for every part, but only the parts whose flags are set enlarge
    // the window.
    CRect all = m_rectMessage;
    if (m_nFlags & PWF_ICON)
        all |= m_rectIcon;
    if (m_nFlags & PWF_PROGRESS)
        all |= m_rectProgress;
    if (m_nFlags & PWF_BUTTON)
        all |= m_rectButton;
    if (m_nFlags & PWF_STATUS)
        all |= m_rectStatus;
    // The picture stands beside all that, as tall as it (at least two icons tall, so that
    // it can be made out) and in its own proportions: nothing is drawn over it and none of
    // it is cut off.
    m_rectPicture.SetRectEmpty();
    if (m_pPicture != nullptr) {
        // Measured from the top margin to the lowest part. With 32-pixel icons the picture gets at
        // least 64.
        const int height = std::max(static_cast<int>(all.bottom) - e, 2 * iconHeight);
        CSize picture(height * 3 / 2, height);
        // The box is four times as wide as high, so a wide picture is limited by its width.
        // Without a device context the 3:2 size above stands.
        if (dc != nullptr)
            picture = GetToolkitOutputLayer().FitPictureSize(m_pPicture, dc, CSize(4 * height, height));
        m_rectPicture = CRect(CPoint(all.right + e, e), picture);
        all |= m_rectPicture;
    }
    CRect client(0, 0, all.right + e, all.bottom + e);
    ::AdjustWindowRectEx(&client, GetStyle(), FALSE, GetExStyle());
    CRect window;
    GetWindowRect(&window);
    // Keeps the top left corner where it is; callers that want the window centred do so
    // afterwards.
    SetWindowPos(nullptr, window.left, window.top, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_icon.GetSafeHwnd() != nullptr)
        m_icon.MoveWindow(&m_rectIcon);
    if (m_progress.GetSafeHwnd() != nullptr)
        m_progress.MoveWindow(&m_rectProgress);
    if (m_button.GetSafeHwnd() != nullptr)
        m_button.MoveWindow(&m_rectButton);
}

BOOL CProgressWnd::Show(CWnd* owner, UINT iconId, const char* title, const char* message, UINT flags)
{
    // An existing window is shown as it is, and the arguments are then ignored.
    if (GetSafeHwnd() == nullptr && !Create(owner, iconId, title, message, flags))
        return FALSE;
    if (m_pOwner != nullptr) {
        // Remembered so that an owner that was already disabled stays so when the job ends.
        m_bOwnerWasEnabled = m_pOwner->IsWindowEnabled();
        m_pOwner->EnableWindow(FALSE);
    }
    EnableWindow(TRUE);
    // A window with a button needs a usable pointer, so only one without gets the wait cursor. The
    // flag prevents a second begin.
    if (!(m_nFlags & PWF_BUTTON) && !(m_nFlags & PWF_OKBUTTON) && !m_bWaitCursor) {
        if (CWinApp* app = AfxGetApp()) {
            app->BeginWaitCursor();
            m_bWaitCursor = TRUE;
        }
    }
    m_bShown = TRUE;
    return TRUE;
}

void CProgressWnd::ReleaseOwner()
{
    if (!m_bShown)
        return;
    // Cleared first, so the second call, from OnDestroy after DestroyWindow, does nothing.
    m_bShown = FALSE;
    // The owner may have been destroyed during the job, hence the IsWindow test.
    if (m_pOwner != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd()) && m_bOwnerWasEnabled)
        m_pOwner->EnableWindow(TRUE);
}

BOOL CProgressWnd::DestroyWindow()
{
    // Closed over its running job by what came up: the job goes on, and its next step
    // shows the window again, so that the owner is not left open to the user meanwhile.
    m_bShowAgain = IsClosingToolWindows() && m_bShown && !m_bCancelled && GetSafeHwnd() != nullptr;
    // Clears m_bShown, so the line above has to read it first. The owner is enabled before the
    // window goes; otherwise Windows could activate another program's window instead.
    ReleaseOwner();
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    return CMyWnd::DestroyWindow();
}

void CProgressWnd::ShowAgain()
{
    m_bShowAgain = FALSE;
    CWnd* owner = m_pOwner != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd()) ? m_pOwner : nullptr;
    // Create resets the position and maximum and overwrites the strings while it reads its
    // arguments, so copies are taken.
    const CString title = m_strTitle, message = m_strMessage;
    const int position = m_nPos, maximum = m_nMax;
    if (!Show(owner, m_nIconId, title, message, m_nFlags))
        return;
    // Put back straight into the fields: SetRange would pump messages, and this already runs
    // inside PumpMessages.
    m_nMax = maximum;
    m_nPos = position;
    ApplyRange();
}

void CProgressWnd::AddBuiltInPicture()
{
    m_pPicture = GetToolkitOutputLayer().BuiltInPicture();
    // Most jobs add it before the window is made; one added later widens the window.
    if (m_pPicture != nullptr && GetSafeHwnd() != nullptr) {
        // Layout keeps the top left corner, so the widened window is centred anew.
        Layout();
        if (m_pOwner != nullptr)
            CenterWindow(m_pOwner);
        Invalidate();
        UpdateWindow();
    }
}

void CProgressWnd::OnDestroy()
{
    // Also when the window goes by WM_CLOSE.
    ReleaseOwner();
    // Covers a window that the user or the system closes while the C++ object lives on.
    EndWaitCursor();
    CMyWnd::OnDestroy();
}

void CProgressWnd::ApplyRange()
{
    if ((m_nFlags & PWF_PROGRESS) && m_progress.GetSafeHwnd() != nullptr) {
        m_progress.SendMessage(PBM_SETRANGE32, 0, m_nMax);
        m_progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(m_nPos));
    }
}

int CProgressWnd::SetRange(int position, int maximum)
{
    if (m_nFlags & PWF_PROGRESS && m_progress.GetSafeHwnd() != nullptr)
        m_progress.SendMessage(PBM_SETRANGE32, 0, maximum);
    // The new maximum must be in place before SetPos, which clamps against it: SetRange(150, 100)
    // returns 100.
    m_nMax = maximum;
    return SetPos(position);
}

int CProgressWnd::SetPos(int position)
{
    m_nPos = ClampPosition(position, m_nMax);
    if (m_nFlags & PWF_PROGRESS && m_progress.GetSafeHwnd() != nullptr)
        m_progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(m_nPos));
    // Cancelling can happen in here. The return value is only the clamped position, so a job has
    // to look at m_bCancelled as well.
    PumpMessages();
    return m_nPos;
}

void CProgressWnd::PumpMessages()
{
    if (m_bShowAgain)
        ShowAgain();
    // Pulls the focus back, even from the button, so that Esc reaches this window.
    if (m_bShown && GetSafeHwnd() != nullptr && ::GetFocus() != GetSafeHwnd())
        SetFocus();
    if (m_bCancelled)
        return;
    MSG msg;
    // The message is only looked at here; AfxPumpMessage below takes it out and dispatches it. So
    // a cancel is noticed whichever window of the thread the message is for.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (m_nFlags & PWF_BUTTON) {
            if (msg.message == WM_CHAR && msg.wParam == VK_ESCAPE) {
                OnCancel();
            } else if (m_bShown && msg.message == WM_LBUTTONUP && m_button.GetSafeHwnd() != nullptr) {
                CRect button;
                m_button.GetWindowRect(&button);
                // Both the rectangle and msg.pt are in screen coordinates.
                if (button.PtInRect(msg.pt))
                    OnCancel();
            }
        }
        if (!AfxPumpMessage()) {
            // The program is ending: the main loop must still see the request.
            ::PostQuitMessage(0);
            return;
        }
        // Stops at once after a cancel and leaves the other waiting messages to a later loop.
        if (m_bCancelled)
            return;
    }
}

void CProgressWnd::OnCancel()
{
    if (!(m_nFlags & PWF_BUTTON) || m_bCancelled)
        return;
    // Set before the window closes: DestroyWindow then does not mark it to be shown again, and a
    // second cancel from the same click returns at the top. An OK button sets it too.
    m_bCancelled = TRUE;
    if (GetSafeHwnd() != nullptr && IsWindowVisible())
        ShowWindow(SW_HIDE);
    // Sent, not posted, so the window is gone and OnDestroy has enabled the owner before the owner
    // is brought to the front.
    if (m_bShown && GetSafeHwnd() != nullptr)
        SendMessage(WM_CLOSE);
    if (m_pOwner != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->SetForegroundWindow();
}

BOOL CProgressWnd::PreTranslateMessage(MSG* pMsg)
{
    // In OK mode Enter and Esc both press the button, whether the window or a child has the focus.
    const BOOL bOkMode = (m_nFlags & PWF_BUTTON) && (m_nFlags & PWF_OKBUTTON);
    if (bOkMode && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) &&
        m_button.GetSafeHwnd() != nullptr && (pMsg->hwnd == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), pMsg->hwnd))) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_BUTTON, BN_CLICKED),
                    reinterpret_cast<LPARAM>(m_button.GetSafeHwnd()));
        // Swallows the key, so no WM_CHAR follows from it.
        return TRUE;
    }
    return CMyWnd::PreTranslateMessage(pMsg);
}

void CProgressWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Esc typed into the window itself (the platform delivers keys at once).
    if (nChar == VK_ESCAPE && (m_nFlags & PWF_BUTTON))
        OnCancel();
    else
        CMyWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CProgressWnd::SetStatusTextF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The text is kept even without a window or a status line; the next layout and paint use it.
    m_strStatus.FormatV(format, args);
    va_end(args);
    if (m_nFlags & PWF_STATUS)
        ShowChangedText(m_rectStatus);
}

void CProgressWnd::SetStatusTextRes(UINT stringId, ...)
{
    CString format;
    // The format comes from the string table, so the arguments must match that resource's
    // placeholders.
    format.LoadString(stringId);
    va_list args;
    va_start(args, stringId);
    m_strStatus.FormatV(format, args);
    va_end(args);
    if (m_nFlags & PWF_STATUS)
        ShowChangedText(m_rectStatus);
}

void CProgressWnd::SetMessageTextF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_strMessage.FormatV(format, args);
    va_end(args);
    ShowChangedText(m_rectMessage);
}

void CProgressWnd::ShowChangedText(const CRect& rect)
{
    if (GetSafeHwnd() == nullptr)
        return;
    // A text set after the window showed (a job's first step, a copy's file names) is laid
    // out anew when it takes another height than the one before, so that it shows whole.
    if (TextsNeedLayout()) {
        // The size may change but the window is not centred again, so it does not jump about
        // during a job.
        Layout();
        Invalidate();
    } else {
        InvalidateRect(&rect);
    }
    // Paints at once without pumping messages, so setting a text cannot bring in a cancel.
    UpdateWindow();
}

void CProgressWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect clip, client;
    dc.GetClipBox(&clip);
    GetClientRect(&client);
    if (clip.IsRectEmpty() || client.IsRectEmpty())
        return;
    CFont* old = dc.SelectObject(GetLargeBoldInterfaceFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // Draws into copies of the rectangles from the last Layout, because DrawText takes its
    // rectangle by non-const pointer. The background and picture are already there from
    // OnEraseBkgnd.
    CRect message = m_rectMessage;
    dc.DrawText(m_strMessage, &message, DT_WORDBREAK | DT_NOPREFIX);
    // A window without a status line has no room for one.
    if (m_nFlags & PWF_STATUS) {
        CRect status = m_rectStatus;
        dc.DrawText(m_strStatus, &status, m_nStatusFlags);
    }
    dc.SelectObject(old);
}

BOOL CProgressWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The order matters: plain colour first, the background over it, the picture on top.
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    PaintBackground(pDC);
    if (m_pPicture != nullptr && !m_rectPicture.IsRectEmpty())
        GetToolkitOutputLayer().DrawPictureAligned(m_pPicture, pDC, m_rectPicture, 0, 0, TRUE);
    return TRUE;
}

BOOL CProgressWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    BOOL arrow = (m_nFlags & PWF_OKBUTTON) != 0;
    ::SetCursor(::LoadCursor(nullptr, arrow ? IDC_ARROW : IDC_APPSTARTING));
    // TRUE ends the handling, so the default cursor does not replace the one just set.
    return TRUE;
}
