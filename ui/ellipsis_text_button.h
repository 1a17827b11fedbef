// A button that shows its text cut with an ellipsis, or typeset in a text
// style, and sends a configured message when clicked.
#pragma once

#include "ui/my_button.h"

class CEllipsisTextButton : public CMyButton {
    DECLARE_DYNAMIC(CEllipsisTextButton)
public:
    CEllipsisTextButton();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    void SetShowFocus(BOOL flag);
    void SetDrawTextFormat(UINT format);
    void SetTextStyle(const char* style);
    void SetSunkenFrame(BOOL flag);
    void SetTextColour(COLORREF colour, BOOL repaint);
    void SetDisabledTextColour(COLORREF colour, BOOL repaint);
    void SetTextColours(COLORREF colour, BOOL repaint);
    // The message sent (or posted) to `target` on a click.
    void SetClickMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam, BOOL post);
    // Whether the button, at its size and in its font, would draw `text` whole, without
    // an ellipsis or a line it has no room for.
    BOOL ShowsWhole(const CString& text);

    BOOL m_bPlainDrawing;
    UINT m_nDrawTextFormat;
    CString m_strTextStyle;
    BOOL m_bSunkenFrame;
    BOOL m_bShowFocus;
    COLORREF m_crText;
    COLORREF m_crDisabledText;
    BOOL m_bPostClick;
    HWND m_hClickTarget;
    UINT m_nClickMessage;
    WPARAM m_wClickParam;
    LPARAM m_lClickParam;

protected:
    // The format and rectangle of the plain text: taller than the room inside the frame,
    // a line uses the frame's rows; in a button of two or more lines' height, the text
    // wraps.
    UINT FitTextFormat(CDC* pDC, const CString& label, const CRect& whole, CRect& textRect) const;
    // The font the text is drawn in.
    CFont* DrawingFont();

    afx_msg BOOL OnClicked();
    DECLARE_MESSAGE_MAP()
};
