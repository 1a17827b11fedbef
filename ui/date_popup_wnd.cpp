/*
 * Shows one month as a grid and lets mouse, keys and four buttons move the selected date.
 * CCalendarDate does the date arithmetic and keeps the day inside the shown month; CDatePopupWnd
 * turns it into rectangles in Layout, draws them in OnPaint and tests clicks against the same
 * rectangles. Any change of month or year therefore needs a new Layout before the next hit test.
 * Closing goes through CloseAccepted, which sends the date to the owner, or CloseCancelled, which
 * sends only the notice of closing.
 */
#include "ui/date_popup_wnd.h"

#include "foundation/date_names.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "ui/interface_fonts.h"
#include "ui/system_colours.h"
#include "ui/ui_globals.h"

#include <ctime>

// ------------------------------------------------------------ CCalendarDate

int CCalendarDate::DaysInShownMonth() const { return DaysInMonth(year, month); }

// Keeps the day valid after a change of month or year: 31 March moved back a month becomes 29
// February in 2024, and 29 February 2024 moved on a year becomes 28 February 2025.
void CCalendarDate::ClampDay() { day = std::min(day, DaysInShownMonth()); }

void CCalendarDate::PrevMonth()
{
    // January steps back to December of the year before.
    if (--month < 1) {
        month = 12;
        --year;
    }
    ClampDay();
}

void CCalendarDate::NextMonth()
{
    if (++month > 12) {
        month = 1;
        ++year;
    }
    ClampDay();
}

void CCalendarDate::PrevYear()
{
    --year;
    ClampDay();
}

void CCalendarDate::NextYear()
{
    ++year;
    ClampDay();
}

void CCalendarDate::PrevDay()
{
    if (--day < 1) {
        PrevMonth();
        // PrevMonth has already changed the month, so this is the last day of the new one: 1 March
        // 2024 goes to 29 February.
        day = DaysInShownMonth();
    }
}

void CCalendarDate::NextDay()
{
    if (++day > DaysInShownMonth()) {
        NextMonth();
        // Set after NextMonth, because its clamping works on the overrun day.
        day = 1;
    }
}

// Keeps the weekday across a month boundary. From 3 May, moved is -4; April has 30 days, so the
// result is 26 April.
void CCalendarDate::PrevWeek()
{
    int moved = day - 7;
    if (moved <= 0) {
        PrevMonth();
        moved += DaysInShownMonth();
    }
    day = moved;
}

void CCalendarDate::NextWeek()
{
    // The length must be taken before NextMonth changes the month. From 28 April, moved is 35,
    // less 30 gives 5 May.
    int length = DaysInShownMonth();
    int moved = day + 7;
    if (moved > length) {
        NextMonth();
        moved -= length;
    }
    day = moved;
}

// ------------------------------------------------------------ CDatePopupWnd

BEGIN_MESSAGE_MAP(CDatePopupWnd, CPopupWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_COMMAND(IDC_DATE_POPUP_PREV_YEAR, &CDatePopupWnd::OnPrevYear)
    ON_COMMAND(IDC_DATE_POPUP_NEXT_YEAR, &CDatePopupWnd::OnNextYear)
    ON_COMMAND(IDC_DATE_POPUP_PREV_MONTH, &CDatePopupWnd::OnPrevMonth)
    ON_COMMAND(IDC_DATE_POPUP_NEXT_MONTH, &CDatePopupWnd::OnNextMonth)
END_MESSAGE_MAP()

CDatePopupWnd::CDatePopupWnd(int left, int top, int, int anchorTop, CWnd* owner, const CDate& date)
    : m_pOwner(owner), m_nCellWidth(0), m_nCellHeight(0), m_nRows(9), m_nColumns(7), m_nMargin(4), m_nGridStyle(1)
{
    m_date.year = date.m_nYear;
    // The month is settled before the day, as the day's upper limit depends on it. A month outside
    // 1 to 12 becomes 1, a day below 1 becomes 1, and a day too high becomes the month's last.
    m_date.month = date.m_nMonth >= 1 && date.m_nMonth <= 12 ? date.m_nMonth : 1;
    m_date.day = date.m_nDay >= 1 ? std::min(date.m_nDay, m_date.DaysInShownMonth()) : 1;
    // Comes last: the window is created visible and painted at once, so the date and grid sizes
    // must already be set.
    Create(left, top, anchorTop);
}

BOOL CDatePopupWnd::Create(int left, int top, int anchorTop)
{
    CRect r = FitRectToWorkArea(left, top, anchorTop, 250, 250);
    HWND owner = m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr;
    if (!CreateEx(0, m_strClassName, "", WS_POPUP | WS_VISIBLE | WS_BORDER, r.left, r.top, r.Width(), r.Height(), owner,
                  nullptr))
        return FALSE;
    // The popup mixin has a window handle of its own, which must be filled in once the window
    // exists.
    CPopupMixin::m_hWnd = CWnd::m_hWnd;
    // An entry's index also selects its rectangle in m_rectButtons, so both orders must change
    // together.
    static const struct {
        const char* text;
        UINT id;
    } buttons[4] = {{"<<", IDC_DATE_POPUP_PREV_YEAR},
                    {">>", IDC_DATE_POPUP_NEXT_YEAR},
                    {"<", IDC_DATE_POPUP_PREV_MONTH},
                    {">", IDC_DATE_POPUP_NEXT_MONTH}};
    // The buttons are created at rectangles that this call computes.
    Layout();
    for (int i = 0; i < 4; ++i) {
        if (m_buttons[i].CreateIn(this, buttons[i].text, buttons[i].id, m_rectButtons[i]))
            m_ownedWnds.push_back(m_buttons[i].GetSafeHwnd());
    }
    UpdateWindow();
    return TRUE;
}

void CDatePopupWnd::Layout()
{
    CRect client;
    GetClientRect(&client);
    // Whole pixels only; the remainder is split around the grid. A client area of 248 by 248 with
    // margin 4 gives cells 34 wide and 26 high, starting at x0 = 5 and y0 = 7.
    m_nCellHeight = (client.Height() - 2 * m_nMargin) / m_nRows;
    m_nCellWidth = (client.Width() - 2 * m_nMargin) / m_nColumns;
    int x0 = (client.Width() - m_nCellWidth * m_nColumns) / 2;
    int y0 = (client.Height() - m_nCellHeight * m_nRows) / 2;
    auto cell = [&](int row, int column) {
        return CRect(x0 + column * m_nCellWidth, y0 + row * m_nCellHeight, x0 + (column + 1) * m_nCellWidth,
                     y0 + (row + 1) * m_nCellHeight);
    };
    // Order of the buttons: "<<", ">>", "<", ">".
    m_rectButtons[0] = cell(1, 0);
    m_rectButtons[1] = cell(1, m_nColumns - 1);
    m_rectButtons[2] = cell(0, 0);
    m_rectButtons[3] = cell(0, m_nColumns - 1);
    // The title spans both button rows, between the buttons at the sides.
    m_rectTitle = CRect(cell(0, 0).right + 5, cell(0, 0).top, cell(0, m_nColumns - 1).left - 5, cell(1, 0).bottom);
    // The column, from 0, in which the first of the month falls. With first = 6, day 31 has index
    // 36 and lands in row 8, column 1, the last of the nine rows.
    int first = DayOfWeek(m_date.year, m_date.month, 1) - 1;
    for (int day = 1; day <= 31; ++day) {
        int index = first + day - 1;
        m_rectDays[day - 1] = cell(3 + index / 7, index % 7);
    }
}

CRect CDatePopupWnd::GetDayRect(int day) const { return day >= 1 && day <= 31 ? m_rectDays[day - 1] : CRect(); }

int CDatePopupWnd::HitTestDay(CPoint point) const
{
    // Rectangles exist for 31 days in every month, so the search stops at the month's real length.
    int days = m_date.DaysInShownMonth();
    for (int day = 1; day <= days; ++day) {
        if (m_rectDays[day - 1].PtInRect(point))
            return day;
    }
    return 0;
}

void CDatePopupWnd::OnPaint()
{
    CPaintDC dc(this);
    // Laid out again so that the drawing and the buttons follow the current client size and month.
    Layout();
    for (int i = 0; i < 4; ++i) {
        if (m_buttons[i].GetSafeHwnd() != nullptr)
            m_buttons[i].MoveWindow(&m_rectButtons[i]);
    }
    CRect client;
    GetClientRect(&client);
    COLORREF background = GetSystemColour(COLOR_INFOBK);
    COLORREF text = GetSystemColour(COLOR_INFOTEXT);
    dc.FillSolidRect(&client, background);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);

    CFont* normal = g_pDialogFont;
    CFont* bold = GetBoldInterfaceFont();
    CFont* old = dc.SelectObject(bold);
    CString title;
    CString month = m_date.month >= 1 && m_date.month <= g_aMonths.GetSize() ? g_aMonths[m_date.month - 1] : CString();
    title.Format("%s %d", static_cast<const char*>(month), m_date.year);
    CRect titleRect = m_rectTitle;
    dc.DrawText(title, &titleRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    if (normal != nullptr)
        dc.SelectObject(normal);
    // The same origin as in Layout; the two must stay equal for the weekday names to stand above
    // their columns.
    int x0 = (client.Width() - m_nCellWidth * m_nColumns) / 2;
    int y0 = (client.Height() - m_nCellHeight * m_nRows) / 2;
    for (int column = 0; column < 7; ++column) {
        CRect cell(x0 + column * m_nCellWidth, y0 + 2 * m_nCellHeight, x0 + (column + 1) * m_nCellWidth,
                   y0 + 3 * m_nCellHeight);
        dc.FillSolidRect(&cell, background);
        CString name = column < g_aWeekdaysAbbrev.GetSize() ? g_aWeekdaysAbbrev[column].Left(2) : CString();
        dc.DrawText(name, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Stays selected through the day loop, where grid style 0 draws its cell borders with it.
    CPen line(PS_SOLID, 1, text);
    CPen* oldPen = dc.SelectObject(&line);
    if (m_nGridStyle == 1) {
        dc.MoveTo(x0, y0 + 3 * m_nCellHeight - 1);
        dc.LineTo(x0 + 7 * m_nCellWidth, y0 + 3 * m_nCellHeight - 1);
    }

    CDate today;
    today.SetToday();
    int days = m_date.DaysInShownMonth();
    for (int day = 1; day <= 31; ++day) {
        CRect cell = m_rectDays[day - 1];
        if (day > days) {
            // Clears what a longer month may have left in this cell.
            dc.FillSolidRect(&cell, background);
            continue;
        }
        BOOL selected = day == m_date.day;
        dc.FillSolidRect(&cell, GetSystemColour(selected ? COLOR_HIGHLIGHT : COLOR_INFOBK));
        dc.SetTextColor(GetSystemColour(selected ? COLOR_HIGHLIGHTTEXT : COLOR_INFOTEXT));
        BOOL isToday = today.m_nYear == m_date.year && today.m_nMonth == m_date.month && today.m_nDay == day;
        // Today is bold whether selected or not; without a dialog font, the bold one serves for
        // all days.
        dc.SelectObject(isToday ? bold : (normal != nullptr ? normal : bold));
        CString label;
        label.Format("%d", day);
        dc.DrawText(label, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (m_nGridStyle == 0) {
            dc.MoveTo(cell.left, cell.top);
            dc.LineTo(cell.right, cell.top);
            dc.LineTo(cell.right, cell.bottom);
            dc.LineTo(cell.left, cell.bottom);
            dc.LineTo(cell.left, cell.top);
        }
    }
    // The local pen must leave the device context before it is destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(old);
}

void CDatePopupWnd::RepaintDays(int oldDay, int oldMonth, int oldYear)
{
    // Within one month only the old and the new day change. Otherwise the days shift to other
    // cells, so the grid is laid out and painted anew.
    if (oldMonth == m_date.month && oldYear == m_date.year) {
        CRect a = GetDayRect(oldDay), b = GetDayRect(m_date.day);
        InvalidateRect(&a, FALSE);
        InvalidateRect(&b, FALSE);
    } else {
        Layout();
        Invalidate();
    }
}

void CDatePopupWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CPopupWnd::OnLButtonDown(nFlags, point);
    int day = HitTestDay(point);
    if (day != 0 && day != m_date.day) {
        int old = m_date.day;
        m_date.day = day;
        RepaintDays(old, m_date.month, m_date.year);
    }
}

void CDatePopupWnd::OnLButtonUp(UINT, CPoint point)
{
    // The press has already selected the day; a release outside the days accepts nothing.
    if (HitTestDay(point) != 0)
        CloseAccepted();
}

void CDatePopupWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    int oldDay = m_date.day, oldMonth = m_date.month, oldYear = m_date.year;
    switch (nChar) {
        // Returns at once, so the base key handling below does not run on a popup that has been
        // closed.
        case VK_SPACE: CloseAccepted(); return;
        case VK_PRIOR:
            m_date.PrevMonth();
            Layout();
            Invalidate();
            break;
        case VK_NEXT:
            m_date.NextMonth();
            Layout();
            Invalidate();
            break;
        case VK_LEFT:
            m_date.PrevDay();
            RepaintDays(oldDay, oldMonth, oldYear);
            break;
        case VK_RIGHT:
            m_date.NextDay();
            RepaintDays(oldDay, oldMonth, oldYear);
            break;
        case VK_UP:
            m_date.PrevWeek();
            RepaintDays(oldDay, oldMonth, oldYear);
            break;
        case VK_DOWN:
            m_date.NextWeek();
            RepaintDays(oldDay, oldMonth, oldYear);
            break;
        default: break;
    }
    // The base also sees the keys handled above, and all others.
    CPopupWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDatePopupWnd::CloseAccepted()
{
    // The owner gets the value before the base closes the popup. 14 March 2024 is sent as 2024 and
    // 314.
    NotifyValue(m_pOwner, static_cast<WPARAM>(m_date.year), static_cast<LPARAM>(m_date.month * 100 + m_date.day));
    CPopupWnd::CloseAccepted();
}

void CDatePopupWnd::CloseCancelled()
{
    NotifyClosed(m_pOwner);
    CPopupWnd::CloseCancelled();
}

void CDatePopupWnd::OnPrevYear()
{
    // The weekday of the first changes with the year, so even the same month needs a new layout.
    m_date.PrevYear();
    Layout();
    Invalidate();
}

void CDatePopupWnd::OnNextYear()
{
    m_date.NextYear();
    Layout();
    Invalidate();
}

void CDatePopupWnd::OnPrevMonth()
{
    m_date.PrevMonth();
    Layout();
    Invalidate();
}

void CDatePopupWnd::OnNextMonth()
{
    m_date.NextMonth();
    Layout();
    Invalidate();
}
