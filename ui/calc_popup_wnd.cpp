/*
 * Builds a calculator window from a table of keys and turns mouse, character and key input into
 * engine commands. The constructor creates keys and fonts, lays them out, derives the digit
 * capacity from the display width, opens the window and only then sets the value. Input ends in
 * RunCommand, which runs the engine and invalidates the display; painting reads the text back from
 * the engine. Return completes the pending operation and closes with the result sent to the owner,
 * while cancelling only reports the closing.
 */
#include "ui/calc_popup_wnd.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"
#include "ui/dialog_units.h"
#include "ui/system_colours.h"

#include <algorithm>
#include <cctype>

namespace {

enum KeyStyle {
    kDigit,
    kOperator,
    kSpecial,
    kPlain
};

struct KeyDef {
    int id;
    const char* caption;
    const char* keys;
    UINT virtKey;
    int span;
    KeyStyle style;
    BOOL newRow;
};

// The ids are the CALC_ commands, and the order is the order of layout, left to right and top to
// bottom. The spans in each row add up to 5, which keeps the right edge straight. OnChar compares
// lower-case input with the characters in keys, so these must be lower case, and either "o" or "k"
// presses OK.
const KeyDef kKeys[] = {
    {16, "7", "7", 0, 1, kDigit, TRUE},
    {17, "8", "8", 0, 1, kDigit, FALSE},
    {18, "9", "9", 0, 1, kDigit, FALSE},
    {1, "*", "*", 0, 1, kOperator, FALSE},
    {2, "+", "+", 0, 1, kOperator, FALSE},
    {13, "4", "4", 0, 1, kDigit, TRUE},
    {14, "5", "5", 0, 1, kDigit, FALSE},
    {15, "6", "6", 0, 1, kDigit, FALSE},
    {4, "/", "/", 0, 1, kOperator, FALSE},
    {3, "-", "-", 0, 1, kOperator, FALSE},
    {10, "1", "1", 0, 1, kDigit, TRUE},
    {11, "2", "2", 0, 1, kDigit, FALSE},
    {12, "3", "3", 0, 1, kDigit, FALSE},
    {5, "%", "%", 0, 1, kOperator, FALSE},
    {20, "Del", "\b", VK_DELETE, 1, kSpecial, FALSE},
    {9, "0", "0", 0, 2, kDigit, TRUE},
    {19, ".", ".", 0, 1, kDigit, FALSE},
    {7, "C", "c", 0, 1, kSpecial, FALSE},
    {8, "CE", "e", 0, 1, kSpecial, FALSE},
    {6, "=", "=", VK_RETURN, 4, kOperator, TRUE},
    {100, "OK", "ok", 0, 1, kPlain, FALSE},
};

COLORREF StyleColour(KeyStyle style)
{
    switch (style) {
        case kDigit: return 0x8B0000;
        case kOperator: return 139;
        case kSpecial: return 0x800080;
        default: return GetSystemColour(COLOR_BTNTEXT);
    }
}

// A copy of the owner's font, or of the system font when it has none.
void CopyOwnerFont(CWnd* pOwner, CFont& font)
{
    // The handle belongs to the owner, so only its description is used to create a separate font
    // that the popup can keep and delete by itself.
    HFONT h =
        pOwner != nullptr && pOwner->IsWindow() ? reinterpret_cast<HFONT>(pOwner->SendMessage(WM_GETFONT)) : nullptr;
    if (h == nullptr)
        h = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONT lf{};
    ::GetObject(h, sizeof(lf), &lf);
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}

// Draws a frame one pixel wide and shrinks rc by it, so that successive calls nest inwards.
void Edge(CDC* pDC, CRect& rc, int topLeft, int bottomRight)
{
    pDC->Draw3dRect(&rc, GetSystemColour(topLeft), GetSystemColour(bottomRight));
    rc.DeflateRect(1, 1);
}

} // namespace

// ---------------------------------------------------------------- keys
void CCalcBtn::Draw(CDC* pDC)
{
    CRect rc = m_rect;
    Edge(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    Edge(pDC, rc, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    if (m_nFlags & 1) {
        Edge(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        pDC->FillSolidRect(&rc, GetSystemColour(COLOR_BTNFACE));
        // Shifted only after the face is filled: the caption moves down and right while the
        // background stays put.
        rc.OffsetRect(2, 2);
    } else {
        Edge(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        Edge(pDC, rc, COLOR_3DLIGHT, COLOR_BTNSHADOW);
        pDC->FillSolidRect(&rc, GetSystemColour(COLOR_BTNFACE));
    }
    CFont* old = m_pFont != nullptr ? pDC->SelectObject(m_pFont) : nullptr;
    pDC->SetTextColor(m_crText);
    pDC->SetBkColor(GetSystemColour(COLOR_BTNFACE));
    pDC->SetBkMode(OPAQUE);
    pDC->DrawText(m_strCaption, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old != nullptr)
        pDC->SelectObject(old);
}

// ---------------------------------------------------------------- popup
BEGIN_MESSAGE_MAP(CCalcPopupWnd, CPopupWnd)
    ON_WM_PAINT()
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CCalcPopupWnd::CCalcPopupWnd(int left, int top, int, int anchorTop, CWnd* pOwner, double value)
    : m_pOwner(pOwner), m_cxKey(0), m_cyKey(0), m_cyMarginTop(0), m_cxMarginLeft(0), m_cyGap(0), m_cxGap(0),
      m_nTrackKey(-1), m_bTracking(FALSE), m_bValueSetEarly(FALSE)
{
    // Create comes first because it sets the engine's digit limit; with the initial limit of 0 any
    // value would be formatted as an error.
    Create(left, top, anchorTop);
    SetValue(value);
}

CCalcPopupWnd::~CCalcPopupWnd() { m_aKeys.DeleteAll(); }

void CCalcPopupWnd::CreateKeys(CWnd* pOwner)
{
    CopyOwnerFont(pOwner, m_fontKeys);
    DWORD base = GetDialogBaseUnitsForFont(static_cast<HFONT>(m_fontKeys.GetSafeHandle()));
    // Sizes are in dialog units, a quarter of the font's base width and an eighth of its height.
    // With a base of 6 by 13, a key is 16 * 6 / 4 = 24 pixels wide and 14 * 13 / 8, rounded to 23,
    // high.
    m_cxKey = ::MulDiv(16, LOWORD(base), 4);
    m_cyKey = ::MulDiv(14, HIWORD(base), 8);
    m_cyMarginTop = 4;
    m_cxMarginLeft = 4;
    m_cyGap = 1;
    m_cxGap = 1;
    for (const KeyDef& def : kKeys) {
        auto* key = new CCalcBtn;
        key->m_pFont = &m_fontKeys;
        key->m_crText = StyleColour(def.style);
        key->m_strCaption = def.caption;
        key->m_strKeys = def.keys;
        key->m_nVirtKey = def.virtKey;
        key->m_nSpan = def.span;
        // Bit 1 marks the start of a row for LayOut; bit 0, the pressed state, starts clear.
        key->m_nFlags = def.newRow ? 2u : 0u;
        key->m_nId = def.id;
        m_aKeys.Add(key);
    }
}

void CCalcPopupWnd::CreateDisplayFont(CWnd* pOwner)
{
    CopyOwnerFont(pOwner, m_fontDisplay);
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, m_fontDisplay.GetSafeHandle());
    SIZE size{0, 0};
    ::GetTextExtentPoint32(hdc, "T", 1, &size);
    ::SelectObject(hdc, old);
    ::ReleaseDC(nullptr, hdc);
    m_rcDisplay.SetRectEmpty();
    // Only the height matters here, as LayOut sets the position and width. The 4 pixels hold the
    // two frames that DrawContents draws at top and bottom.
    m_rcDisplay.bottom = size.cy + 4;
}

CSize CCalcPopupWnd::LayOut()
{
    int cyDisplay = m_rcDisplay.Height();
    m_rcDisplay = CRect(m_cxMarginLeft, m_cyMarginTop, m_cxMarginLeft, m_cyMarginTop + cyDisplay);
    int x = m_cxMarginLeft;
    int y = m_rcDisplay.bottom + m_cyGap;
    int widest = m_cxMarginLeft;
    int lowest = y;
    for (int i = 0; i < GetKeyCount(); ++i) {
        CCalcBtn* key = GetKey(i);
        // The first key is excluded, or its new-row flag would leave an empty row under the
        // display.
        if ((key->m_nFlags & 2) && i > 0) {
            y += m_cyKey + m_cyGap;
            x = m_cxMarginLeft;
        } else if (i > 0) {
            x += m_cxGap;
        }
        // A wide key also covers the gaps it bridges: span 2 with 24-pixel keys and a gap of 1 is
        // 49 pixels wide.
        key->m_rect = CRect(x, y, x + key->m_nSpan * m_cxKey + (key->m_nSpan - 1) * m_cxGap, y + m_cyKey);
        x = key->m_rect.right;
        widest = std::max(widest, x);
        lowest = std::max(lowest, static_cast<int>(key->m_rect.bottom));
    }
    // The display spans the widest row, so its width is known only after all keys are placed.
    m_rcDisplay.right = widest;
    return CSize(widest + m_cxMarginLeft, lowest + m_cyMarginTop);
}

BOOL CCalcPopupWnd::Create(int left, int top, int anchorTop)
{
    // A value set before the window existed is kept; otherwise the engine starts from zero.
    m_calc.Clear(!m_bValueSetEarly);
    if (GetKeyCount() == 0)
        CreateKeys(m_pOwner);
    if (m_fontDisplay.GetSafeHandle() == nullptr)
        CreateDisplayFont(m_pOwner);
    CSize client = LayOut();
    // How many digits the display holds.
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, m_fontDisplay.GetSafeHandle());
    SIZE point{0, 0}, zero{0, 0};
    ::GetTextExtentPoint32(hdc, ".", 1, &point);
    ::GetTextExtentPoint32(hdc, "0", 1, &zero);
    ::SelectObject(hdc, old);
    ::ReleaseDC(nullptr, hdc);
    // Room is taken off for the point and the frames, and one place is left spare. A display 124
    // wide with a 3-pixel point and 6-pixel digits gives (124 - 3 - 4) / 6 - 1 = 18; the engine
    // applies its own limit of 15 or 16 on top. The lower bound of 1 prevents division by zero.
    m_calc.m_nMaxDigits = (m_rcDisplay.Width() - point.cx - 4) / std::max(1, static_cast<int>(zero.cx)) - 1;
    m_calc.m_nMaxDecimals = std::min(m_calc.m_nMaxDecimals, m_calc.m_nMaxDigits);

    const DWORD style = WS_POPUP | WS_VISIBLE | WS_BORDER;
    // LayOut measured the client area; this adds the border.
    CRect rc(0, 0, client.cx, client.cy);
    ::AdjustWindowRectEx(&rc, style, FALSE, 0);
    CRect r = FitRectToWorkArea(left, top, anchorTop, rc.Width(), rc.Height());
    HWND owner = m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr;
    if (!CreateEx(0, m_strClassName, "", style, r.left, r.top, r.Width(), r.Height(), owner, nullptr))
        return FALSE;
    // The mixin base has a window handle of its own, which must match the one CWnd received.
    CPopupMixin::m_hWnd = CWnd::m_hWnd;
    m_bValueSetEarly = FALSE;
    UpdateWindow();
    return TRUE;
}

void CCalcPopupWnd::SetValue(double value)
{
    // Tells a later Create not to wipe this value.
    if (!IsWindow())
        m_bValueSetEarly = TRUE;
    m_calc.SetValue(value);
    if (IsWindow())
        InvalidateRect(&m_rcDisplay, FALSE);
}

void CCalcPopupWnd::CloseAccepted()
{
    // In the error state the popup closes without sending a value. Otherwise the result goes out
    // before the base class closes.
    if (!m_calc.IsError()) {
        DWORD high = 0, low = 0;
        SplitDouble(m_calc.GetValue(), &high, &low);
        NotifyValue(m_pOwner, high, low);
    }
    CPopupWnd::CloseAccepted();
}

void CCalcPopupWnd::CloseCancelled()
{
    NotifyClosed(m_pOwner);
    CPopupWnd::CloseCancelled();
}

void CCalcPopupWnd::RunCommand(int nId)
{
    // OK is posted as a Return key, so PreTranslateMessage computes and closes from the message
    // loop after the current mouse or key handler has returned.
    if (nId == CALC_OK) {
        PostMessage(WM_KEYDOWN, VK_RETURN, 0);
        return;
    }
    m_calc.Execute(nId);
    if (IsWindow())
        InvalidateRect(&m_rcDisplay, FALSE);
}

int CCalcPopupWnd::HitTestKey(CPoint point) const
{
    for (int i = 0; i < GetKeyCount(); ++i)
        if (GetKey(i)->m_rect.PtInRect(point))
            return i;
    return -1;
}

int CCalcPopupWnd::FindKeyById(int nId) const
{
    for (int i = 0; i < GetKeyCount(); ++i)
        if (GetKey(i)->m_nId == nId)
            return i;
    return -1;
}

void CCalcPopupWnd::RedrawKey(int i)
{
    if (i >= 0 && i < GetKeyCount() && IsWindow())
        InvalidateRect(&GetKey(i)->m_rect, FALSE);
}

void CCalcPopupWnd::PressKey(int i)
{
    GetKey(i)->m_nFlags |= 1;
    RedrawKey(i);
    // Paints the pressed key at once. Without it both invalidations would merge into one paint and
    // the key would never appear to go down.
    UpdateWindow();
    int id = GetKey(i)->m_nId;
    GetKey(i)->m_nFlags &= ~1u;
    RedrawKey(i);
    // Runs last, after the key has been released and its id copied.
    RunCommand(id);
}

// ---------------------------------------------------------------- drawing
void CCalcPopupWnd::DrawContents(CDC* pDC)
{
    if (pDC->RectVisible(&m_rcDisplay)) {
        CRect rc = m_rcDisplay;
        Edge(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        Edge(pDC, rc, COLOR_WINDOWFRAME, COLOR_BTNFACE);
        CFont* old = pDC->SelectObject(&m_fontDisplay);
        pDC->SetTextColor(GetSystemColour(COLOR_BTNTEXT));
        pDC->SetBkColor(GetSystemColour(COLOR_BTNFACE));
        pDC->FillSolidRect(&rc, GetSystemColour(COLOR_BTNFACE));
        pDC->DrawText(m_calc.GetDisplayText(), &rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pDC->SelectObject(old);
    }
    for (int i = 0; i < GetKeyCount(); ++i)
        if (pDC->RectVisible(&GetKey(i)->m_rect))
            GetKey(i)->Draw(pDC);
}

void CCalcPopupWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawContents(&dc);
}

// ---------------------------------------------------------------- mouse
void CCalcPopupWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CWnd::GetFocus() != this) {
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(point))
            return;
        SetFocus();
    }
    int key = HitTestKey(point);
    if (key < 0) {
        CPopupWnd::OnLButtonDown(nFlags, point);
        return;
    }
    m_nTrackKey = key;
    m_bTracking = TRUE;
    // With the mouse captured, the release is seen even outside the window, so the key cannot stay
    // down.
    SetCapture();
    GetKey(key)->m_nFlags |= 1;
    RedrawKey(key);
}

void CCalcPopupWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        CPopupWnd::OnMouseMove(nFlags, point);
        return;
    }
    CCalcBtn* key = GetKey(m_nTrackKey);
    UINT pressed = key->m_rect.PtInRect(point) ? 1u : 0u;
    // Redraws only when the pointer crosses the edge of the tracked key, not on each move.
    if ((key->m_nFlags & 1) != pressed) {
        key->m_nFlags = (key->m_nFlags & ~1u) | pressed;
        RedrawKey(m_nTrackKey);
    }
}

void CCalcPopupWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        CPopupWnd::OnLButtonUp(nFlags, point);
        return;
    }
    // The index is copied because the tracking state is reset before the capture is released and
    // the command runs.
    int key = m_nTrackKey;
    m_bTracking = FALSE;
    m_nTrackKey = -1;
    ::ReleaseCapture();
    GetKey(key)->m_nFlags &= ~1u;
    RedrawKey(key);
    // Dragging off the key before releasing cancels the press.
    if (HitTestKey(point) == key)
        RunCommand(GetKey(key)->m_nId);
}

void CCalcPopupWnd::OnCancelMode()
{
    CPopupWnd::OnCancelMode();
    // When the system cancels the mouse mode, the tracked key pops up without running its command.
    if (!m_bTracking)
        return;
    m_bTracking = FALSE;
    ::ReleaseCapture();
    GetKey(m_nTrackKey)->m_nFlags &= ~1u;
    RedrawKey(m_nTrackKey);
    m_nTrackKey = -1;
}

// ---------------------------------------------------------------- keyboard
UINT CCalcPopupWnd::OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTCHARS; }

BOOL CCalcPopupWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == CWnd::m_hWnd) {
        if (pMsg->wParam == VK_RETURN) {
            // A typed number reaches the accumulator only through an operation, so equals must run
            // before closing: 5 + 3 Return hands over 8.
            RunCommand(CALC_EQUALS);
            CloseAccepted();
            return TRUE;
        }
        if (pMsg->wParam == VK_DELETE) {
            // Sent on as a backspace character, which OnChar finds in the Del key's characters, so
            // that key flashes too.
            PostMessage(WM_CHAR, '\b', 0);
            return TRUE;
        }
    }
    return CPopupWnd::PreTranslateMessage(pMsg);
}

void CCalcPopupWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // std::tolower is defined only for unsigned char values and EOF, hence the cast.
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(nChar)));
    for (int i = 0; i < GetKeyCount(); ++i) {
        if (c != '\0' && GetKey(i)->m_strKeys.Find(c) >= 0) {
            PressKey(i);
            return;
        }
    }
    CPopupWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CCalcPopupWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Tab skips the popup class and goes straight to CWnd.
    if (nChar == VK_TAB) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (nChar == VK_RETURN) {
        RunCommand(CALC_EQUALS);
    } else if (nChar == VK_SPACE) {
        CloseAccepted();
        return;
    } else {
        for (int i = 0; i < GetKeyCount(); ++i) {
            // A virtual key of 0 means none. Return was handled above, so in the standard table
            // only Del can match here.
            if (GetKey(i)->m_nVirtKey != 0 && GetKey(i)->m_nVirtKey == nChar) {
                PressKey(i);
                return;
            }
        }
    }
    CPopupWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}
