// The popup that shows a control's full help text with an OK button, opened
// by context help (the "?" button, then a click on the control).
#pragma once

#include "ui/popup_wnd.h"

class CMyToolTipCtrl;

class CHelpPopupWnd : public CPopupWnd {
public:
    // Lays out and opens at once with the OK button's centre at the screen
    // point (x, y); deletes itself when closed.
    CHelpPopupWnd(int x, int y, CMyToolTipCtrl* toolTip, const char* text);

    void CloseAccepted() override;
    void CloseCancelled() override;

    // The width the text is wrapped at on a screen of this width.
    static int TextWidthFor(int screenWidth);
    // The window rectangle for the layout's client size with the OK button
    // centred on (x, y), kept inside the work area.
    static CRect PlaceWindow(int x, int y, const CRect& button, CSize client, const RECT& workArea);

    CRect m_rectText;
    CString m_strText;
    CRect m_rectButton;
    CPopupWndButton m_buttonOK;
    int m_nEdgeWidth;
    int m_nEdgeHeight;
    CMyToolTipCtrl* m_pToolTip;

protected:
    afx_msg void OnPaint();
    afx_msg void OnOK();
    DECLARE_MESSAGE_MAP()
};

// Opens the help popup with a control's full help text at a screen point, as context
// help of dialogs and pages does (a test may set another).
void ShowHelpPopup(CWnd* parent, const char* text, POINT screenPoint);
extern void (*g_pfnShowHelpPopup)(CWnd* parent, const char* text, POINT screenPoint);
