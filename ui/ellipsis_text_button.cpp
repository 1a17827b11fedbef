#include "ui/ellipsis_text_button.h"

#include "platform/gui/paint_dc.h"
#include "ui/system_colours.h"
#include "ui/toolkit_layers.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEllipsisTextButton, CMyButton)

BEGIN_MESSAGE_MAP(CEllipsisTextButton, CMyButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CEllipsisTextButton::OnClicked)
END_MESSAGE_MAP()

CEllipsisTextButton::CEllipsisTextButton()
    : m_bPlainDrawing(TRUE), m_nDrawTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS),
      m_bSunkenFrame(TRUE), m_bShowFocus(TRUE), m_crText(NO_COLOUR), m_crDisabledText(NO_COLOUR), m_bPostClick(FALSE),
      m_hClickTarget(nullptr), m_nClickMessage(0), m_wClickParam(0), m_lClickParam(0)
{}

void CEllipsisTextButton::SetShowFocus(BOOL flag)
{
    m_bShowFocus = flag;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CEllipsisTextButton::SetDrawTextFormat(UINT format)
{
    m_nDrawTextFormat = format;
    m_bPlainDrawing = TRUE;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CEllipsisTextButton::SetTextStyle(const char* style)
{
    m_strTextStyle = style != nullptr ? style : "";
    m_bPlainDrawing = FALSE;
}

void CEllipsisTextButton::SetSunkenFrame(BOOL flag)
{
    m_bSunkenFrame = flag;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CEllipsisTextButton::SetTextColour(COLORREF colour, BOOL repaint)
{
    if (colour == m_crText)
        return;
    m_crText = colour;
    if (repaint && ::IsWindow(GetSafeHwnd()))
        Invalidate(TRUE);
}

void CEllipsisTextButton::SetDisabledTextColour(COLORREF colour, BOOL repaint)
{
    if (colour == m_crDisabledText)
        return;
    m_crDisabledText = colour;
    if (repaint && ::IsWindow(GetSafeHwnd()))
        Invalidate(TRUE);
}

void CEllipsisTextButton::SetTextColours(COLORREF colour, BOOL repaint)
{
    SetTextColour(colour, FALSE);
    SetDisabledTextColour(colour, repaint);
}

void CEllipsisTextButton::SetClickMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam, BOOL post)
{
    m_hClickTarget = target;
    m_nClickMessage = message;
    m_wClickParam = wParam;
    m_lClickParam = lParam;
    m_bPostClick = post;
}

BOOL CEllipsisTextButton::ShowsWhole(const CString& text)
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    CClientDC dc(this);
    CFont* font = DrawingFont();
    CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    CRect whole;
    GetClientRect(&whole);
    CRect textRect(whole);
    if (m_bSunkenFrame)
        textRect.DeflateRect(2, 2);
    const UINT format = FitTextFormat(&dc, text, whole, textRect);
    CRect needed(0, 0, textRect.Width(), 0);
    dc.DrawText(text, &needed, (format & ~(DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) | DT_CALCRECT);
    // One line is as tall as its font, whatever room it has; wrapped lines end where the
    // button does.
    const BOOL bWhole =
        needed.Width() <= textRect.Width() && ((format & DT_SINGLELINE) != 0 || needed.Height() <= textRect.Height());
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
    return bWhole;
}

CFont* CEllipsisTextButton::DrawingFont()
{
    // The button's own font (an ancestor box's generation), else its dialog's.
    CFont* font = GetFont();
    CWnd* parent = GetParent();
    if (font == nullptr && parent != nullptr)
        font = parent->GetFont();
    return font;
}

void CEllipsisTextButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CFont* font = DrawingFont();
    CFont* oldFont = font != nullptr ? pDC->SelectObject(font) : nullptr;
    CRect rect(lpDIS->rcItem);
    if (m_bSunkenFrame) {
        pDC->Draw3dRect(&rect, GetSystemColour(COLOR_BTNSHADOW), GetSystemColour(COLOR_BTNHIGHLIGHT));
        rect.DeflateRect(2, 2);
    }
    BOOL enabled = IsWindowEnabled();
    COLORREF text = enabled ? (m_crText != NO_COLOUR ? m_crText : GetSystemColour(COLOR_BTNTEXT))
                            : (m_crDisabledText != NO_COLOUR ? m_crDisabledText : GetSystemColour(COLOR_BTNSHADOW));
    pDC->SetTextColor(text);
    pDC->SetBkColor(GetSystemColour(COLOR_BTNFACE));
    pDC->FillSolidRect(&rect, GetSystemColour(COLOR_BTNFACE));
    CString label;
    GetWindowText(label);
    // Typeset in its text style by text output, else plain.
    BOOL bStyled = FALSE;
    if (!m_bPlainDrawing) {
        CString markup;
        markup.Format("{r#%02x%02x%02x}%s", GetRValue(text), GetGValue(text), GetBValue(text), label.GetString());
        bStyled = GetToolkitOutputLayer().DrawStyledText(pDC, rect, m_strTextStyle, markup);
    }
    if (!bStyled) {
        CRect textRect(rect);
        const UINT format = FitTextFormat(pDC, label, CRect(lpDIS->rcItem), textRect);
        pDC->DrawText(label, &textRect, format);
    }
    if (m_bShowFocus && (lpDIS->itemState & ODS_FOCUS)) {
        CRect focus(rect);
        focus.DeflateRect(1, 1);
        pDC->DrawFocusRect(&focus);
    }
    if (oldFont != nullptr)
        pDC->SelectObject(oldFont);
}

UINT CEllipsisTextButton::FitTextFormat(CDC* pDC, const CString& label, const CRect& whole, CRect& textRect) const
{
    const UINT single = DT_SINGLELINE | DT_VCENTER;
    if ((m_nDrawTextFormat & single) != single)
        return m_nDrawTextFormat;
    TEXTMETRIC metrics = {};
    pDC->GetTextMetrics(&metrics);
    const int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    if (lineHeight > textRect.Height()) {
        // A line taller than the room inside the frame takes the frame's rows too, so that
        // no letter loses its top or its descender.
        textRect.top = whole.top;
        textRect.bottom = whole.bottom;
        return m_nDrawTextFormat;
    }
    const int lines = textRect.Height() / lineHeight;
    if (lines < 2)
        return m_nDrawTextFormat;
    // A tall button (the sire's and dam's boxes) shows a long text on as many lines as
    // fit, centred as one line is.
    const UINT wrapped = (m_nDrawTextFormat & ~single) | DT_WORDBREAK;
    CRect measure(textRect);
    pDC->DrawText(label, &measure, wrapped | DT_CALCRECT);
    const int height = std::min(measure.Height(), lines * lineHeight);
    textRect.top += (textRect.Height() - height) / 2;
    textRect.bottom = textRect.top + height;
    return wrapped;
}

BOOL CEllipsisTextButton::OnClicked()
{
    // Without a window of its own to tell, the click goes to the button's handler (a link
    // field opens its list), as the space bar does.
    if (m_hClickTarget == nullptr)
        return CMyButton::OnClicked();
    if (m_bPostClick)
        ::PostMessage(m_hClickTarget, m_nClickMessage, m_wClickParam, m_lClickParam);
    else
        ::SendMessage(m_hClickTarget, m_nClickMessage, m_wClickParam, m_lClickParam);
    return TRUE;
}
