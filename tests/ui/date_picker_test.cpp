// Popups and the date picker: calendar arithmetic across months and leap
// years, placement near the screen's edges, one report per popup, keys and
// clicks, and the date button and date dialog driven headless.
#include "ui/currency_button.h"
#include "ui/date_button.h"
#include "ui/date_popup_wnd.h"
#include "ui/help_popup_wnd.h"
#include "ui/popup_wnd.h"

#include "foundation/date_format.h"
#include "platform/gui/edit.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "platform/gui/work_area.h"
#include "ui/ui_globals.h"

#include <gtest/gtest.h>

#include "tests/support/window_pictures.h"

#include <vector>

namespace {

// A window that records the popup messages it receives.
class CRecorderWnd : public CFrameWnd {
public:
    struct Report {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Report> reports;
    // Both popup messages are recorded and swallowed, so they never reach the frame's own
    // handling; everything else passes through. The tests expect WM_USER + 14 for a chosen value
    // and WM_USER + 15 for a popup closed without one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 14 || message == WM_USER + 15) {
            reports.push_back({message, wParam, lParam});
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Returning TRUE keeps the enumeration going, so the last date popup met wins, and the caller's
// pointer is left alone when there is none.
BOOL FindPopupProc(HWND hwnd, LPARAM lParam)
{
    if (CDatePopupWnd* p = dynamic_cast<CDatePopupWnd*>(CWnd::FromHandlePermanent(hwnd)))
        *reinterpret_cast<CDatePopupWnd**>(lParam) = p;
    return TRUE;
}

CDatePopupWnd* FindDatePopup()
{
    CDatePopupWnd* popup = nullptr;
    ::EnumWindows(FindPopupProc, reinterpret_cast<LPARAM>(&popup));
    return popup;
}

class PopupTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test framework skip the test body, so the tests can use the
    // owner without checking it.
    void SetUp() override
    {
        owner = new CRecorderWnd;
        ASSERT_TRUE(owner->Create(nullptr, "Owner"));
        owner->ShowWindow(SW_SHOW);
    }
    // No delete follows, because an MFC frame window frees itself once its window is destroyed.
    void TearDown() override { owner->DestroyWindow(); }
    CDatePopupWnd* Open(const CDate& date) { return new CDatePopupWnd(100, 100, 100, 80, owner, date); }
    // Sent rather than posted, so the popup has handled the key by the time this returns. A key
    // that closes the popup leaves the caller's pointer unfit for further use.
    void Key(CDatePopupWnd* popup, UINT key) { popup->SendMessage(WM_KEYDOWN, key, 0); }
    CRecorderWnd* owner = nullptr;
};

// The move is held as a member function pointer, so one table can cover each direction and step
// with the same loop.
struct MoveCase {
    CCalendarDate from;
    void (CCalendarDate::*move)();
    CCalendarDate to;
};

// Day and week moves carry over into the next or previous month: 3 March 2024 less a week is 25
// February, as that February has 29 days. Month and year moves keep the day where they can and
// otherwise fall back to the last day of the target month, so 31 March 2023 goes to 28 February.
TEST(CalendarDate, MovesAcrossMonthsYearsAndLeapYears)
{
    const MoveCase cases[] = {
        {{2023, 1, 31}, &CCalendarDate::NextDay, {2023, 2, 1}},
        {{2024, 3, 1}, &CCalendarDate::PrevDay, {2024, 2, 29}},
        {{2023, 3, 1}, &CCalendarDate::PrevDay, {2023, 2, 28}},
        {{2024, 3, 31}, &CCalendarDate::PrevMonth, {2024, 2, 29}},
        {{2023, 3, 31}, &CCalendarDate::PrevMonth, {2023, 2, 28}},
        {{2023, 12, 31}, &CCalendarDate::NextDay, {2024, 1, 1}},
        {{2024, 1, 1}, &CCalendarDate::PrevDay, {2023, 12, 31}},
        {{2024, 1, 15}, &CCalendarDate::PrevMonth, {2023, 12, 15}},
        {{2023, 12, 15}, &CCalendarDate::NextMonth, {2024, 1, 15}},
        {{2024, 3, 3}, &CCalendarDate::PrevWeek, {2024, 2, 25}},
        {{2024, 2, 25}, &CCalendarDate::NextWeek, {2024, 3, 3}},
        {{2023, 1, 28}, &CCalendarDate::NextWeek, {2023, 2, 4}},
        {{2024, 2, 29}, &CCalendarDate::NextYear, {2025, 2, 28}},
        {{2024, 2, 29}, &CCalendarDate::PrevYear, {2023, 2, 28}},
    };
    for (const MoveCase& c : cases) {
        // The move changes its object, so it works on a copy and the failure messages can still
        // name the starting date.
        CCalendarDate date = c.from;
        (date.*c.move)();
        EXPECT_EQ(c.to.year, date.year) << c.from.year << "-" << c.from.month << "-" << c.from.day;
        EXPECT_EQ(c.to.month, date.month) << c.from.year << "-" << c.from.month << "-" << c.from.day;
        EXPECT_EQ(c.to.day, date.day) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    }
}

// The arguments are the left edge, the top, the bottom to use when placed above the anchor, the
// width, the height and the area. At 900 a width of 250 would end at 1150, so the left becomes
// 1024 - 250 = 774. At 720 a height of 250 would end at 970, past 768, so the bottom becomes 700
// and the top 450.
TEST(PopupPlacement, KeptInsideAndAboveTheFieldNearTheBottom)
{
    CRect area(0, 0, 1024, 768);
    EXPECT_EQ(CRect(100, 300, 350, 550), FitRectToArea(100, 300, 280, 250, 250, area));
    // Past the right edge: moved left.
    EXPECT_EQ(CRect(774, 300, 1024, 550), FitRectToArea(900, 300, 280, 250, 250, area));
    // Near the bottom: above the anchor.
    EXPECT_EQ(CRect(100, 450, 350, 700), FitRectToArea(100, 720, 700, 250, 250, area));
    // Wider than the area: the left edge wins.
    EXPECT_EQ(0, FitRectToArea(50, 0, 0, 2000, 10, area).left);
}

// The picker buttons show what they open: a calendar with its red band and
// days, a calculator with its display and keys.
TEST_F(PopupTest, PickerButtonsShowACalendarAndACalculator)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 32), owner, 300));
    CButton plainDate, plainMoney;
    ASSERT_TRUE(plainDate.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(112, 10, 136, 32), owner, 301));
    ASSERT_TRUE(plainMoney.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(140, 10, 164, 32), owner, 302));
    CDateButton date;
    // Detach gives up the plain button's handle before the picker button takes it over, so two
    // objects never hold the same window.
    ASSERT_TRUE(date.Attach(owner, "", plainDate.Detach()));
    CCurrencyButton money;
    ASSERT_TRUE(money.Attach(owner, "", plainMoney.Detach()));
    // Counts the pixels that pass a test, so the picture is judged by how much of each colour it
    // holds and not by exact positions.
    auto count = [](const QImage& img, auto test) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += test(img.pixel(x, y)) ? 1 : 0;
        return n;
    };
    // Red accepts a range of shades, while white and grey below must match exactly.
    auto red = [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; };
    auto white = [](QRgb p) { return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255; };
    auto grey = [](QRgb p) { return qRed(p) == 128 && qGreen(p) == 128 && qBlue(p) == 128; };
    QImage calendar = GrabPicture(date, "date_button");
    // A null image has no pixels, so stopping here gives a clearer failure than a row of zero
    // counts.
    ASSERT_FALSE(calendar.isNull());
    EXPECT_GE(count(calendar, red), 20) << "the month's red band";
    EXPECT_GE(count(calendar, white), 40) << "the sheet of days";
    EXPECT_GE(count(calendar, grey), 15) << "the days";
    QImage calculator = GrabPicture(money, "currency_button");
    ASSERT_FALSE(calculator.isNull());
    EXPECT_GE(count(calculator, white), 20) << "the display and keys";
    EXPECT_GE(count(calculator, red), 2) << "the red key";
    // The colour counts overlap, so this rules out both buttons showing the same picture.
    EXPECT_NE(calendar, calculator);
}

TEST(PopupPlacement, PopupsKeepClearOfTheDesktopsPanels)
{
    // The work area is shared state. The full one is read first to derive the panel from it, and
    // it is reset at the end so later tests do not inherit the smaller area.
    RECT screen{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
    // A panel of 60 pixels along the bottom of the screen.
    RECT panel{screen.left, screen.top, screen.right, screen.bottom - 60};
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, &panel, 0);
    EXPECT_EQ(CRect(panel), GetDesktopWorkArea());
    // A field just above the panel: the calendar opens above it, not under the panel.
    CRect r = FitRectToWorkArea(100, panel.bottom - 20, panel.bottom - 40, 250, 250);
    // On a screen 768 high the panel leaves 708. The field runs from 668 to 688, and 688 + 250 =
    // 938 does not fit, so the calendar's bottom lands on 668, the field's top.
    EXPECT_EQ(r.bottom, panel.bottom - 40);
    EXPECT_LE(r.bottom, panel.bottom);
    // A help popup asked for in the corner stays inside the work area.
    CHelpPopupWnd* help = new CHelpPopupWnd(panel.right - 1, panel.bottom - 1, nullptr, "Short help.");
    CRect window;
    // The rectangle is read while the popup is still open, as the Escape below is there to close
    // it.
    help->GetWindowRect(&window);
    EXPECT_LE(window.bottom, panel.bottom);
    EXPECT_LE(window.right, panel.right);
    help->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    AfxPumpUntilIdle();
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
}

// A zero month or day stands for a part not given. The popup needs a whole date to show, so each
// becomes 1 while the year is kept.
TEST_F(PopupTest, OpensOnPartialDateAtFirstOfMonth)
{
    CDatePopupWnd* popup = Open(CDate(1998, 0, 0));
    EXPECT_EQ(1998, popup->m_date.year);
    EXPECT_EQ(1, popup->m_date.month);
    EXPECT_EQ(1, popup->m_date.day);
    Key(popup, VK_ESCAPE);
    AfxPumpUntilIdle();
}

TEST_F(PopupTest, KeysMoveAndSpaceReportsOnce)
{
    CDatePopupWnd* popup = Open(CDate(2023, 1, 31));
    // The handle is saved because the popup object must not be touched after the key that closes
    // it; IsWindow can still be asked about the handle.
    HWND hwnd = popup->GetSafeHwnd();
    Key(popup, VK_RIGHT);
    EXPECT_EQ(2, popup->m_date.month);
    EXPECT_EQ(1, popup->m_date.day);
    Key(popup, VK_SPACE);
    EXPECT_FALSE(::IsWindow(hwnd));
    // The window is gone as soon as the key returns, but the report is looked for only after the
    // message queue has run.
    AfxPumpUntilIdle();
    ASSERT_EQ(1u, owner->reports.size());
    EXPECT_EQ(WM_USER + 14u, owner->reports[0].message);
    EXPECT_EQ(2023u, owner->reports[0].wParam);
    // The date is packed as the year in wParam and month times 100 plus day in lParam, so 1
    // February gives 2 * 100 + 1 = 201.
    EXPECT_EQ(201, owner->reports[0].lParam);
}

TEST_F(PopupTest, EscapeAndFocusElsewhereCancel)
{
    CDatePopupWnd* popup = Open(CDate(2024, 3, 31));
    Key(popup, VK_PRIOR);
    // Page Up goes back a month, and 31 March 2024 becomes 29 February because that month has no
    // 31st.
    EXPECT_EQ(29, popup->m_date.day);
    Key(popup, VK_ESCAPE);
    AfxPumpUntilIdle();
    ASSERT_EQ(1u, owner->reports.size());
    EXPECT_EQ(WM_USER + 15u, owner->reports[0].message);

    // Emptied so that the count below covers the second popup alone.
    owner->reports.clear();
    popup = Open(CDate(2024, 3, 10));
    HWND hwnd = popup->GetSafeHwnd();
    // The focus moving to one of its own buttons keeps it open.
    popup->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(popup->m_buttons[0].GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(hwnd));
    // Focus leaving one of the popup's buttons for a window outside it counts as leaving the
    // popup. The queue is run before the window is checked, unlike after a key that closes it
    // directly.
    popup->m_buttons[3].SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(owner->GetSafeHwnd()));
    AfxPumpUntilIdle();
    EXPECT_FALSE(::IsWindow(hwnd));
    ASSERT_EQ(1u, owner->reports.size());
    EXPECT_EQ(WM_USER + 15u, owner->reports[0].message);
}

TEST_F(PopupTest, NavigationButtonsAndDayClicks)
{
    // The 31st is shortened on the way and never restored: 31 January 2024, then 29 February, 28
    // February 2025, 28 February 2024 and at last 28 January 2024. None of these buttons may close
    // the popup.
    CDatePopupWnd* popup = Open(CDate(2024, 1, 31));
    HWND hwnd = popup->GetSafeHwnd();
    popup->SendMessage(WM_COMMAND, IDC_DATE_POPUP_NEXT_MONTH);
    EXPECT_EQ(2, popup->m_date.month);
    EXPECT_EQ(29, popup->m_date.day);
    popup->SendMessage(WM_COMMAND, IDC_DATE_POPUP_NEXT_YEAR);
    EXPECT_EQ(2025, popup->m_date.year);
    EXPECT_EQ(28, popup->m_date.day);
    popup->SendMessage(WM_COMMAND, IDC_DATE_POPUP_PREV_YEAR);
    popup->SendMessage(WM_COMMAND, IDC_DATE_POPUP_PREV_MONTH);
    EXPECT_TRUE(::IsWindow(hwnd));
    AfxPumpUntilIdle();
    popup->UpdateWindow();

    // 1 January 2024 was a Monday: the first week row starts one cell in.
    CRect first = popup->GetDayRect(1);
    CRect eighth = popup->GetDayRect(8);
    // Days seven apart share a column, and their rows touch without a gap, so no click between
    // them can fall outside a day.
    EXPECT_EQ(first.left, eighth.left);
    EXPECT_EQ(first.bottom, eighth.top);
    CRect tenth = popup->GetDayRect(10);
    CPoint inTenth = tenth.CenterPoint();
    EXPECT_EQ(10, popup->HitTestDay(inTenth));
    // Pressing only moves the selection; it is the release over a day that chooses it and closes
    // the popup.
    popup->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(inTenth.x, inTenth.y));
    EXPECT_EQ(10, popup->m_date.day);
    // Released outside any day: only the selection moved.
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_TRUE(::IsWindow(hwnd));
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inTenth.x, inTenth.y));
    EXPECT_FALSE(::IsWindow(hwnd));
    AfxPumpUntilIdle();
    ASSERT_EQ(1u, owner->reports.size());
    EXPECT_EQ(2024u, owner->reports[0].wParam);
    // 10 January packs to 1 * 100 + 10 = 110.
    EXPECT_EQ(110, owner->reports[0].lParam);
}

// The first report wins: after NotifyValue, the NotifyClosed that follows adds nothing. This lets
// a popup report a choice and then go through its normal closing without the owner hearing a
// cancel as well.
TEST_F(PopupTest, ReportsAtMostOnceAndNeverToAGoneOwner)
{
    CPopupMixin mixin(0);
    mixin.NotifyValue(owner, 1, 2);
    mixin.NotifyClosed(owner);
    AfxPumpUntilIdle();
    ASSERT_EQ(1u, owner->reports.size());
    EXPECT_EQ(WM_USER + 14u, owner->reports[0].message);

    // The C++ object outlives its window, so the pointer passed below is valid while the window
    // behind it no longer exists.
    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    gone.DestroyWindow();
    CPopupMixin other(0);
    other.NotifyClosed(&gone);
    // The report counts as made even though no window could receive it, so it will not be tried
    // again later.
    EXPECT_TRUE(other.m_bOwnerNotified);
    AfxPumpUntilIdle();
}

TEST_F(PopupTest, DateDialogThroughTheCalendarButton)
{
    // The format governs how the field's text is written, so it is set before the dialog is
    // opened; 1 February then reads 01/02/2024.
    g_strDataEntryDateFormat = "dd/mm/yyyy";
    CDateDlg dialog(nullptr, TRUE);
    dialog.m_date = CDate(2024, 1, 31);
    dialog.m_strLabel = "Born:";
    CString label, field;
    BOOL disabledWhileOpen = FALSE;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetDlgItemText(IDC_DATE_DLG_LABEL, label);
        CDateButton& button = dialog.m_button;
        EXPECT_NE(nullptr, button.GetSafeHwnd());
        ::SendMessage(wnd->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                      reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
        // Taken while the calendar is still open. Both the button and the field are locked, so
        // neither a second calendar nor typing can compete with the pending choice.
        disabledWhileOpen = !button.IsWindowEnabled() && !wnd->GetDlgItem(IDC_DATE_DLG_EDIT)->IsWindowEnabled();
        // The calendar is the newest popup owned by the button.
        CDatePopupWnd* popup = FindDatePopup();
        EXPECT_NE(nullptr, popup);
        if (popup != nullptr) {
            // Right moves 31 January to 1 February and Space chooses it. The pointer is not used
            // after that, as Space closes the popup.
            popup->SendMessage(WM_KEYDOWN, VK_RIGHT);
            popup->SendMessage(WM_KEYDOWN, VK_SPACE);
        }
        // Lets the calendar's report reach the dialog; only then is the field read and the button
        // expected to be enabled again.
        AfxPumpUntilIdle();
        wnd->GetDlgItemText(IDC_DATE_DLG_EDIT, field);
        EXPECT_TRUE(button.IsWindowEnabled());
        // OK is sent from inside the answer so that the dialog takes the date from its field, and
        // the returned value then leaves the closing to it.
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // The label was set without an ampersand, so the dialog adds the access key itself.
    EXPECT_STREQ("&Born:", label) << "with its letter";
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_STREQ("01/02/2024", field);
    EXPECT_EQ(CDate(2024, 2, 1), dialog.m_date);
}

TEST_F(PopupTest, DateDialogWithoutALabelOfItsOwnAsksToAlterTheDate)
{
    // The label is left unset on purpose, which makes the dialog fall back to its standard
    // sentence.
    CDateDlg dialog(nullptr, TRUE);
    CString label;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetDlgItemText(IDC_DATE_DLG_LABEL, label);
        return IDCANCEL;
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_STREQ("Please alter the &date as required:", label);
}

TEST_F(PopupTest, UnreadableFieldAsksBeforeReplacing)
{
    g_strDataEntryDateFormat = "dd/mm/yyyy";
    CDateDlg dialog(nullptr, FALSE);
    BOOL stillEnabled = FALSE;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->SetDlgItemText(IDC_DATE_DLG_EDIT, "not a date");
        // Queued before the click, because the question comes up while the click is still being
        // handled. Answering No keeps the text and opens no calendar, so the button is never
        // disabled.
        AfxPushModalAnswer("not in the recognised date format", IDNO);
        CDateButton& button = dialog.m_button;
        ::SendMessage(wnd->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                      reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
        stillEnabled = button.IsWindowEnabled();
        return IDCANCEL;
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(stillEnabled);
    // No answer is left over, which shows that the question really was asked; without it the IDNO
    // would still be waiting.
    EXPECT_EQ(0, AfxGetModalAnswerCount());
}

} // namespace
