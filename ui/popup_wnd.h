// Small borderless popups that open beside a field (date, colour and other
// pickers, help texts): they take the focus, close when it leaves them, and
// tell the window that opened them the outcome by posting one message
// (WM_USER+14 with a value, WM_USER+15 without).
#pragma once

#include "platform/gui/wnd.h"
#include "ui/my_button.h"

#include <vector>

class CPopupMixin {
public:
    explicit CPopupMixin(COLORREF background);
    virtual ~CPopupMixin();
    CPopupMixin(const CPopupMixin&) = delete;
    CPopupMixin& operator=(const CPopupMixin&) = delete;

    virtual void CloseAccepted();
    virtual void CloseCancelled();

    void NotifyValue(CWnd* owner, WPARAM wParam, LPARAM lParam);
    void NotifyClosed(CWnd* owner);
    void PostToOwnerOnce(CWnd* owner, UINT message, WPARAM wParam, LPARAM lParam);
    void OnFocusLost(HWND newFocus);
    void DestroyOwnedWindows();
    void HandlePopupKey(UINT key);

    HWND m_hWnd;
    std::vector<HWND> m_ownedWnds;
    CString m_strClassName;
    COLORREF m_crBackground;
    BOOL m_bCloseOnFocusLoss;
    BOOL m_bAcceptOnFocusLoss;
    BOOL m_bCancelled;
    BOOL m_bAccepted;
    BOOL m_bOwnerNotified;
};

// The screen rectangle of a popup of the size at (x, y), kept inside the
// work area; placed above the anchor when it would pass the bottom.
CRect FitRectToWorkArea(int x, int y, int anchorTop, int width, int height);
CRect FitRectToArea(int x, int y, int anchorTop, int width, int height, const RECT& area);

class CPopupWnd : public CWnd, public CPopupMixin {
public:
    CPopupWnd();
    ~CPopupWnd() override;

protected:
    void PostNcDestroy() override;
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnNcDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

// The owner-drawn push button inside popups.
class CPopupWndButton : public CMyButton {
public:
    CPopupWndButton() = default;
    explicit CPopupWndButton(const char* caption) : m_strCaption(caption) {}

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL CreateIn(CWnd* popup, const char* text, UINT id, const RECT& rect);

    CString m_strCaption;
    CRect m_rect1;
    CRect m_rect2;

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
