// The progress window of long jobs: icon, message, progress bar, Cancel (or
// OK) button and status line in a small tool window. While it shows, its
// owner is disabled; the job pumps waiting messages through it and polls
// m_bCancelled between its steps.
#pragma once

#include "foundation/progress_report.h"
#include "platform/gui/button.h"
#include "platform/gui/common_controls.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/static_ctrl.h"
#include "ui/icon_control_mixin.h"
#include "ui/my_dialog.h"
#include "ui/my_wnd.h"

enum EProgressWndFlags {
    PWF_TITLE = 0x01,
    PWF_BUTTON = 0x02,
    PWF_PROGRESS = 0x04,
    PWF_ICON = 0x08,
    PWF_SMOOTH = 0x10,
    PWF_STATUS = 0x40,
    PWF_OKBUTTON = 0x80,
    PWF_TOPMOST = 0x100,
};

#define IDC_PROGRESS_BUTTON 10
#define IDC_PROGRESS_BAR 12
#define IDC_PROGRESS_ICON 13

class CProgressWnd : public CMyWnd, public CIconControlMixin, public CBackgroundImageMixin, public CProgressReport {
public:
    CProgressWnd();
    ~CProgressWnd() override;

    using CMyWnd::Create;
    BOOL Create(CWnd* owner, UINT iconId, const char* title, const char* message, UINT flags);
    BOOL Show(CWnd* owner, UINT iconId, const char* title, const char* message, UINT flags);
    BOOL DestroyWindow() override;
    // In OK mode the window's keys are a box's: Enter presses its default button
    // wherever the focus is in the window, and Esc closes it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The program's built-in picture, whole, in a column of its own at the right of the
    // texts, bar and button (none while the program's pictures are not drawn).
    void AddBuiltInPicture();

    int SetRange(int position, int maximum) override;
    int SetPos(int position) override;
    void PumpMessages() override;
    int GetPos() const override { return m_nPos; }
    void SetMessageText(const char* pszText) override { SetMessageTextF("%s", pszText); }
    BOOL IsCancelled() const override { return m_bCancelled; }
    void SetStatusTextF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetStatusTextRes(UINT stringId, ...);
    void SetMessageTextF(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int m_nWidth;
    BOOL m_bCancelled;
    BOOL m_bShown;
    int m_nPos;
    int m_nMax;
    BOOL m_bOwnerWasEnabled;
    CWnd* m_pOwner;
    CString m_strTitle;
    CString m_strMessage;
    CString m_strStatus;
    UINT m_nIconId;
    UINT m_nFlags;
    CStatic m_icon;
    CProgressCtrl m_progress;
    CButton m_button;
    CString m_strButton;
    CFont* m_pButtonFont;
    BOOL m_bWaitCursor;
    CRect m_rectMessage;
    CRect m_rectStatus;
    CRect m_rectIcon;
    CRect m_rectProgress;
    CRect m_rectButton;
    // The built-in picture and where it stands (empty without one).
    CImage* m_pPicture;
    CRect m_rectPicture;
    UINT m_nStatusFlags;
    // Closed by a message box, a modal dialog or a new tool window while its job was
    // still under way: the job's next step shows it again.
    BOOL m_bShowAgain;

protected:
    // The text column's width and the heights the message and the status line take in it.
    struct CTextHeights {
        int column;
        int message;
        int status;
    };
    CTextHeights MeasureTexts(CDC* dc) const;
    // The texts as they are now need other room than the window gives them.
    BOOL TextsNeedLayout();
    // Shows a text just set in its rectangle, laying the window out again when needed.
    void ShowChangedText(const CRect& rect);
    void Layout();
    void ApplyRange();
    void ShowAgain();
    void ReleaseOwner();
    void EndWaitCursor();

    afx_msg void OnCancel();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
