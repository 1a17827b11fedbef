#include "ui/my_button.h"

#include "ui/my_combo_box.h"
#include "ui/my_list_box.h"
#include "ui/my_tool_tip_ctrl.h"
#include "ui/system_colours.h"

IMPLEMENT_DYNAMIC(CMyButton, CButton)

BEGIN_MESSAGE_MAP(CMyButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CMyButton::OnClicked)
    ON_MESSAGE(WM_POPUP_VALUE, &CMyButton::OnPopupValueMessage)
    ON_MESSAGE(WM_POPUP_CLOSED, &CMyButton::OnPopupClosedMessage)
END_MESSAGE_MAP()

CMyButton::CMyButton()
    : m_pListHandler(nullptr), m_pHandlerListBox(nullptr), m_pHandlerComboBox(nullptr), m_nGlyph(GLYPH_NONE),
      m_bCornerMark(FALSE), m_crCornerMark(0), m_bBlackFrame(FALSE), m_nLastItemAction(0), m_nLastItemState(0),
      m_pClickHandler(nullptr), m_bMouseDown(FALSE), m_bFlat(FALSE), m_bHot(FALSE), m_bAutoDelete(FALSE),
      m_bDefault(FALSE)
{}

CMyButton::~CMyButton() = default;

void CMyButton::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void CMyButton::OnPopupValue(WPARAM, LPARAM) {}
void CMyButton::OnPopupClosed(WPARAM, LPARAM) {}

void CMyButton::SetImage(UINT bitmapId, COLORREF transparent, int width, int height, int imageNumber,
                         int disabledNumber)
{
    UNUSED(transparent);
    m_layout.SetImage(bitmapId, width, height, imageNumber, disabledNumber);
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CMyButton::SetImagePosition(int placement)
{
    m_layout.m_nPlacement = placement;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CMyButton::SetAlignmentA(int imageAlign)
{
    m_layout.m_nImageAlign = imageAlign;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CMyButton::SetAlignmentB(int textAlign)
{
    m_layout.m_nTextAlign = textAlign;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CMyButton::SetImageMargins(int x, int y)
{
    m_layout.m_nImageMarginX = x;
    m_layout.m_nImageMarginY = y;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

BOOL CMyButton::SetBlackFrame(BOOL flag)
{
    BOOL previous = m_bBlackFrame;
    m_bBlackFrame = flag;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    return previous;
}

void CMyButton::SetDefault(BOOL isDefault) { m_bDefault = isDefault; }

CPoint CMyButton::GetPopupPos() const
{
    if (m_nGlyph < 0 || m_nGlyph > 5)
        return CPoint(0, 0);
    CRect rect;
    GetWindowRect(&rect);
    return m_nGlyph == GLYPH_RIGHT ? CPoint(rect.right, rect.top) : CPoint(rect.left, rect.top);
}

CPoint CMyButton::GetPopupAltPos() const
{
    if (m_nGlyph < 0 || m_nGlyph > 5)
        return CPoint(0, 0);
    CRect rect;
    GetWindowRect(&rect);
    return m_nGlyph == GLYPH_RIGHT ? CPoint(rect.right, rect.top) : CPoint(rect.left, rect.bottom);
}

void CMyButton::EnableWithField(BOOL enable)
{
    EnableWindow(enable);
    HWND previous = ::GetWindow(GetSafeHwnd(), GW_HWNDPREV);
    char className[32] = "";
    if (previous == nullptr || ::GetClassName(previous, className, sizeof(className)) <= 0 ||
        CString(className).CompareNoCase("EDIT") != 0)
        return;
    ::EnableWindow(previous, enable);
    HWND label = ::GetWindow(previous, GW_HWNDPREV);
    if (label != nullptr && ::GetClassName(label, className, sizeof(className)) > 0 &&
        CString(className).CompareNoCase("STATIC") == 0)
        ::EnableWindow(label, enable);
}

void CMyButton::SetHelpTexts(CMyToolTipCtrl* toolTip, BOOL set, const char* fieldText, const char* buttonText)
{
    if (toolTip == nullptr || !::IsWindow(GetSafeHwnd()))
        return;
    HWND field = ::GetWindow(GetSafeHwnd(), GW_HWNDPREV);
    if (field == nullptr)
        return;
    if (set) {
        toolTip->SetToolTextForHwnd(field, fieldText);
        toolTip->SetToolTextForHwnd(GetSafeHwnd(), buttonText);
    } else {
        toolTip->RemoveTool(CWnd::FromHandle(field));
        toolTip->RemoveTool(this);
    }
}

void CMyButton::DrawGlyph(CDC* pDC, const CRect& inner, int d, BOOL disabled)
{
    int w = inner.Width(), h = inner.Height();
    int side = min(w, h);
    CRect square(inner.left + (w - side) / 2 + d, inner.top + (h - side) / 2 + d, 0, 0);
    square.right = square.left + side;
    square.bottom = square.top + side;
    COLORREF colour = GetSystemColour(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    CPen pen(PS_SOLID, 1, colour);
    CPen* oldPen = pDC->SelectObject(&pen);
    CRect r(square);
    r.DeflateRect(2, 2);
    switch (m_nGlyph) {
        case GLYPH_DOWN: {
            int u = r.Width();
            if (u % 2 == 0)
                --u;
            int x0 = w / 2 + d - u / 2;
            int x1 = x0 + u;
            int y = h / 2 + d - (u / 2 + 1) / 2;
            for (; x0 < x1; ++x0, --x1, ++y) {
                pDC->MoveTo(x0, y);
                pDC->LineTo(x1, y);
            }
            break;
        }
        case GLYPH_RIGHT: {
            int u = r.Height();
            if (u % 2 == 0)
                --u;
            int y0 = h / 2 + d - u / 2;
            int y1 = y0 + u;
            int x = w / 2 + d - (u / 2 + 1) / 2;
            for (; y0 < y1; ++y0, --y1, ++x) {
                pDC->MoveTo(x, y0);
                pDC->LineTo(x, y1);
            }
            break;
        }
        case GLYPH_DOTS:
            for (int i = 0; i < 3; ++i)
                pDC->FillSolidRect(r.left + 4 * i, r.bottom - 2, 2, 2, colour);
            break;
        case GLYPH_STAR: {
            int m = (r.top + r.bottom) / 2, c = (r.left + r.right) / 2;
            pDC->MoveTo(r.left + 2, r.top + 2);
            pDC->LineTo(r.right - 1, r.bottom - 1);
            pDC->MoveTo(r.left + 2, r.bottom - 2);
            pDC->LineTo(r.right - 1, r.top + 1);
            pDC->MoveTo(r.left, m);
            pDC->LineTo(r.right, m);
            pDC->MoveTo(c, r.top);
            pDC->LineTo(c, r.bottom);
            break;
        }
        case GLYPH_CROSS:
            pDC->MoveTo(r.left, r.top + 1);
            pDC->LineTo(r.right, r.bottom + 1);
            pDC->MoveTo(r.left, r.top);
            pDC->LineTo(r.right, r.bottom);
            pDC->MoveTo(r.left, r.bottom - 1);
            pDC->LineTo(r.right, r.top - 1);
            pDC->MoveTo(r.left, r.bottom);
            pDC->LineTo(r.right, r.top);
            break;
        default: break;
    }
    pDC->SelectObject(oldPen);
}

void CMyButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    BOOL pressed = (lpDIS->itemState & ODS_SELECTED) != 0;
    BOOL disabled = !IsWindowEnabled() || (lpDIS->itemState & ODS_DISABLED) != 0;
    UINT frameState = DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0);
    int d = pressed ? 1 : 0;
    CRect item(lpDIS->rcItem);
    pDC->FillSolidRect(&item, GetSystemColour(COLOR_BTNFACE));
    CRect face(item);
    if (m_bFlat) {
        if (pressed)
            pDC->Draw3dRect(&item, GetSystemColour(COLOR_BTNSHADOW), GetSystemColour(COLOR_BTNHIGHLIGHT));
        else
            pDC->Draw3dRect(&item, GetSystemColour(COLOR_BTNFACE), GetSystemColour(COLOR_BTNFACE));
    } else {
        if (m_bBlackFrame) {
            face.DeflateRect(1, 1);
            pDC->Draw3dRect(&item, RGB(0, 0, 0), RGB(0, 0, 0));
        }
        pDC->DrawFrameControl(&face, DFC_BUTTON, frameState);
    }
    CRect inner(face);
    inner.DeflateRect(2, 2);
    if (m_nGlyph != GLYPH_NONE) {
        DrawGlyph(pDC, inner, d, disabled);
    } else {
        if (m_bCornerMark) {
            CPen pen(PS_SOLID, 1, m_crCornerMark);
            CPen* old = pDC->SelectObject(&pen);
            for (int i = 0; i <= 6; ++i) {
                int y = inner.top + d + i + 1;
                pDC->MoveTo(inner.left + d + 1, y);
                pDC->LineTo(inner.left + d + 1 + (7 - i), y);
            }
            pDC->SelectObject(old);
        }
        CString text;
        GetWindowText(text);
        m_layout.Draw(pDC, inner, d, d, disabled ? BIL_DISABLED : 0, text,
                      GetSystemColour(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT), GetSystemColour(COLOR_BTNFACE),
                      NO_COLOUR);
    }
    if (!disabled && (lpDIS->itemState & ODS_FOCUS)) {
        CRect focus(face);
        if (face.Width() >= 4 && face.Height() >= 4)
            focus.DeflateRect(1, 1);
        pDC->DrawFocusRect(&focus);
    }
    m_nLastItemAction = lpDIS->itemAction;
    m_nLastItemState = lpDIS->itemState;
}

void CMyButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bFlat) {
        SetTimer(1, 10, nullptr);
        OnTimer(1);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CMyButton::OnTimer(UINT_PTR nIDEvent)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    if (!m_bMouseDown && window.PtInRect(cursor)) {
        if (m_bFlat && !m_bHot) {
            CDC* dc = GetDC();
            CRect client;
            GetClientRect(&client);
            dc->Draw3dRect(&client, GetSystemColour(COLOR_BTNHIGHLIGHT), GetSystemColour(COLOR_BTNSHADOW));
            ReleaseDC(dc);
            m_bHot = TRUE;
        }
        CButton::OnTimer(nIDEvent);
        return;
    }
    KillTimer(1);
    if (m_bHot) {
        m_bHot = FALSE;
        Invalidate(TRUE);
    }
}

void CMyButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bMouseDown = TRUE;
    CButton::OnLButtonDown(nFlags, point);
}

void CMyButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bMouseDown = FALSE;
    CButton::OnLButtonUp(nFlags, point);
}

BOOL CMyButton::OnClicked()
{
    if (m_pClickHandler != nullptr && m_pClickHandler->HandleClick(this))
        return TRUE;
    if (m_pListHandler != nullptr && m_pHandlerListBox != nullptr) {
        m_pHandlerListBox->m_depCtrls.RunHandler(m_pListHandler);
        return TRUE;
    }
    if (m_pListHandler != nullptr && m_pHandlerComboBox != nullptr) {
        m_pHandlerComboBox->m_depCtrls.RunHandler(m_pListHandler);
        return TRUE;
    }
    return FALSE;
}

LRESULT CMyButton::OnPopupValueMessage(WPARAM wParam, LPARAM lParam)
{
    OnPopupValue(wParam, lParam);
    EnableWindow(TRUE);
    SetFocus();
    return 0;
}

LRESULT CMyButton::OnPopupClosedMessage(WPARAM wParam, LPARAM lParam)
{
    OnPopupClosed(wParam, lParam);
    EnableWindow(TRUE);
    SetFocus();
    return 0;
}

void MakeControlDependOnList(CMyButton* button, CMyListBox* listBox, CListBoxOrComboBoxHandler* handler, DWORD flags,
                             int minCount)
{
    button->m_pHandlerListBox = listBox;
    button->m_pHandlerComboBox = nullptr;
    button->m_pListHandler = handler;
    listBox->m_depCtrls.AddAndUpdate(button->GetSafeHwnd(), flags, minCount);
}
