// The month calendar that opens below a date field: a grid of days with
// year and month buttons, keyboard navigation, and the chosen date posted
// to its owner (wParam year, lParam month * 100 + day).
#pragma once

#include "foundation/date.h"
#include "ui/popup_wnd.h"

#define IDC_DATE_POPUP_PREV_YEAR 100
#define IDC_DATE_POPUP_PREV_MONTH 101
#define IDC_DATE_POPUP_NEXT_YEAR 102
#define IDC_DATE_POPUP_NEXT_MONTH 103

// The shown year and month and the selected day, moved as the keys move it.
struct CCalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;

    int DaysInShownMonth() const;
    void PrevMonth();
    void NextMonth();
    void PrevYear();
    void NextYear();
    void PrevDay();
    void NextDay();
    void PrevWeek();
    void NextWeek();

private:
    void ClampDay();
};

class CDatePopupWnd : public CPopupWnd {
public:
    // Opens at once at (left, top) below the field, or above the anchor
    // when there is no room below.
    CDatePopupWnd(int left, int top, int anchorLeft, int anchorTop, CWnd* owner, const CDate& date);

    void CloseAccepted() override;
    void CloseCancelled() override;
    // The day under a client point, 0 for none.
    int HitTestDay(CPoint point) const;
    CRect GetDayRect(int day) const;

    CWnd* m_pOwner;
    CCalendarDate m_date;
    CPopupWndButton m_buttons[4];
    CRect m_rectButtons[4];
    CRect m_rectTitle;
    CRect m_rectDays[31];
    int m_nCellWidth;
    int m_nCellHeight;
    int m_nRows;
    int m_nColumns;
    int m_nMargin;
    int m_nGridStyle;

protected:
    using CPopupWnd::Create;
    BOOL Create(int left, int top, int anchorTop);
    void Layout();
    void RepaintDays(int oldDay, int oldMonth, int oldYear);

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnPrevYear();
    afx_msg void OnNextYear();
    afx_msg void OnPrevMonth();
    afx_msg void OnNextMonth();
    DECLARE_MESSAGE_MAP()
};
