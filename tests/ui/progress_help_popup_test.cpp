// The progress window as a job drives it (positions clamped, Cancel by
// button and Esc, the owner disabled and re-enabled as it was, a quit request
// passed on, closed by what comes up over it and shown again at the job's next
// step) and the help popup's layout and closing.
#include "tests/support/source_folders.h"
#include "ui/help_popup_wnd.h"
#include "ui/interface_fonts.h"
#include "ui/progress_wnd.h"

#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/resource_loader.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "tests/ui/ui_test_support.h"
#include "ui/message_box.h"
#include "ui/message_box_dlg.h"
#include "ui/my_property_sheet.h"
#include "ui/ui_globals.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/progress_layout.h"
#include "tests/support/window_pictures.h"
#include "ui/toolkit_layers.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = new CFrameWnd;
        ASSERT_TRUE(owner->Create(nullptr, "Job owner"));
        owner->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        owner->DestroyWindow();
        AfxPumpUntilIdle();
    }
    CFrameWnd* owner = nullptr;
};

TEST_F(ProgressTest, PositionsClampedToTheRange)
{
    CProgressWnd progress;
    ASSERT_TRUE(progress.Show(owner, 0, nullptr, "Saving the database", PWF_PROGRESS | PWF_SMOOTH | PWF_STATUS));
    EXPECT_EQ(0, progress.SetPos(-5));
    EXPECT_EQ(100, progress.SetPos(150));
    EXPECT_EQ(100, progress.m_progress.GetPos());
    EXPECT_EQ(40, progress.SetRange(40, 50));
    EXPECT_EQ(50, progress.SetPos(51));
    EXPECT_EQ(7, progress.SetPos(7));
    EXPECT_EQ(7, progress.m_progress.GetPos());
    progress.SetStatusTextF("Record %d of %d", 7, 50);
    EXPECT_STREQ("Record 7 of 50", progress.m_strStatus);
}

// The program's picture as a token three units wide for two high; nothing is drawn.
class CPictureToken : public CToolkitOutputLayer {
public:
    CPictureToken() { InstallToolkitOutputLayer(this); }
    ~CPictureToken() override { InstallToolkitOutputLayer(nullptr); }
    CPictureToken(const CPictureToken&) = delete;
    CPictureToken& operator=(const CPictureToken&) = delete;
    CImage* BuiltInPicture() override { return reinterpret_cast<CImage*>(&m_token); }
    CSize FitPictureSize(CImage*, CDC*, SIZE box) override
    {
        return box.cx * 2 >= box.cy * 3 ? CSize(box.cy * 3 / 2, box.cy) : CSize(box.cx, box.cx * 2 / 3);
    }

private:
    int m_token = 0;
};

// A picture added to a window already shown widens it by a column of its own, and the
// window's parts stay clear of one another. The window manager, told of one size only
// before, is told of the new one: no sizing border, no handle to resize it.
TEST_F(ProgressTest, APictureAddedToAShownWindowWidensItByAColumnOfItsOwn)
{
    CPictureToken pictures;
    CProgressWnd progress;
    ASSERT_TRUE(progress.Show(owner, 0, "Exporting", "Exporting...", PWF_BUTTON | PWF_PROGRESS));
    const QWidget* window = nullptr;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == "Exporting")
            window = top;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->minimumSize(), window->size());
    EXPECT_EQ(window->maximumSize(), window->size());
    CRect before;
    progress.GetClientRect(&before);
    progress.AddBuiltInPicture();
    CRect after;
    progress.GetClientRect(&after);
    EXPECT_EQ(pictures.BuiltInPicture(), progress.m_pPicture);
    EXPECT_GE(after.Width(), before.Width() + progress.m_rectPicture.Width());
    EXPECT_NEAR(progress.m_rectPicture.Width() * 2, progress.m_rectPicture.Height() * 3, 1) << "in its proportions";
    EXPECT_EQ("", ProgressLayoutFaults(progress));
    EXPECT_GT(window->width(), before.Width());
    EXPECT_EQ(window->minimumSize(), window->size()) << "one size, the new one";
    EXPECT_EQ(window->maximumSize(), window->size());
}

// Whether the last line of a text drawn in the rectangle shows: ink in its band.
bool LastLineShows(CProgressWnd& progress, const QImage& picture, const CString& text, const CRect& rect, UINT flags)
{
    CWindowDC dc(&progress);
    CFont* old = dc.SelectObject(GetLargeBoldInterfaceFont());
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    CRect needed(0, 0, rect.Width(), 0);
    dc.DrawText(text, &needed, flags | DT_CALCRECT);
    dc.SelectObject(old);
    const int lines = std::max(1, static_cast<int>(needed.Height() / tm.tmHeight));
    const int top = rect.top + (lines - 1) * static_cast<int>(tm.tmHeight);
    return InkPixels(picture, QRect(rect.left, top, rect.Width(), std::min(int(tm.tmHeight), rect.bottom - top)),
                     picture.pixel(1, 1)) > 0;
}

// A window shown without a message (the jobs that set it at their first step, or never)
// leaves no empty row for it; a message or status text set once the window shows, on one
// line or several, has the room it needs and shows whole, last line and all.
TEST_F(ProgressTest, TextsSetAfterTheWindowShowsHaveTheRoomTheyNeed)
{
    const char* longMessage = "Checking the links of every animal to its sire and dam, its litter mates and the "
                              "contacts that bred and own it, which takes a while on a large database...";
    const struct {
        const char* name;
        const char* title;
        const char* message;
        UINT flags;
        const char* laterMessage;
        const char* laterStatus;
    } cases[] = {
        {"no message, bar and Cancel", "Detecting inconsistencies...", "", PWF_PROGRESS | PWF_BUTTON, nullptr, nullptr},
        {"no message, bar only", "Deleting Records...", "", PWF_PROGRESS, nullptr, nullptr},
        {"message at the first step", "Repairing Database...", "", PWF_PROGRESS, "Checking for damaged records...",
         nullptr},
        {"long message at the first step", "Repairing Database...", "", PWF_PROGRESS, longMessage, nullptr},
        {"message grows", nullptr, "Rebuilding indexes...", PWF_PROGRESS | PWF_STATUS, longMessage, nullptr},
        {"status only", nullptr, nullptr, PWF_PROGRESS | PWF_SMOOTH | PWF_STATUS, nullptr, "Loading animals..."},
        {"status over four lines", "Backup", nullptr, PWF_PROGRESS | PWF_SMOOTH | PWF_STATUS, nullptr,
         "Copying\n   /home/breeder/Kennel/Dogs.gzk\nto\n   /media/breeder/USB STICK/Backups/Dogs.gzk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProgressWnd progress;
        ASSERT_TRUE(progress.Show(owner, 0, c.title, c.message, c.flags));
        progress.SetRange(0, 10);
        EXPECT_EQ("", ProgressLayoutFaults(progress)) << "as it showed";
        if (c.laterMessage != nullptr)
            progress.SetMessageText(c.laterMessage);
        if (c.laterStatus != nullptr)
            progress.SetStatusTextF("%s", c.laterStatus);
        progress.SetPos(5);
        EXPECT_EQ("", ProgressLayoutFaults(progress)) << "with its texts set";
        const QImage picture = GrabPicture(progress, std::string("progress_texts_") + c.name);
        ASSERT_FALSE(picture.isNull());
        if (!progress.m_strMessage.IsEmpty()) {
            EXPECT_TRUE(LastLineShows(progress, picture, progress.m_strMessage, progress.m_rectMessage,
                                      DT_WORDBREAK | DT_NOPREFIX));
        }
        if (!progress.m_strStatus.IsEmpty()) {
            EXPECT_TRUE(
                LastLineShows(progress, picture, progress.m_strStatus, progress.m_rectStatus, progress.m_nStatusFlags));
        }
    }
}

TEST_F(ProgressTest, OwnerDisabledAndReenabledAsItWas)
{
    {
        CProgressWnd progress;
        ASSERT_TRUE(progress.Show(owner, 0, "Backup", "Copying", PWF_PROGRESS));
        EXPECT_EQ(owner, progress.m_pOwner);
        EXPECT_FALSE(owner->IsWindowEnabled());
        // A title gives a caption bar.
        EXPECT_EQ(static_cast<DWORD>(WS_CAPTION), progress.GetStyle() & WS_CAPTION);
        progress.DestroyWindow();
        EXPECT_TRUE(owner->IsWindowEnabled());
    }
    owner->EnableWindow(FALSE);
    {
        CProgressWnd progress;
        ASSERT_TRUE(progress.Show(owner, 0, nullptr, "Copying", PWF_PROGRESS));
        EXPECT_NE(static_cast<DWORD>(WS_CAPTION), progress.GetStyle() & WS_CAPTION);
        EXPECT_TRUE(progress.GetStyle() & WS_BORDER);
    }
    EXPECT_FALSE(owner->IsWindowEnabled());
    owner->EnableWindow(TRUE);
}

TEST_F(ProgressTest, EscapeCancelsOnlyWithAButton)
{
    {
        CProgressWnd progress;
        ASSERT_TRUE(progress.Show(owner, 0, nullptr, "Importing", PWF_PROGRESS | PWF_BUTTON));
        HWND hwnd = progress.GetSafeHwnd();
        ::PostMessage(hwnd, WM_CHAR, VK_ESCAPE, 0);
        progress.PumpMessages();
        EXPECT_TRUE(progress.m_bCancelled);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_TRUE(owner->IsWindowEnabled());
    }
    {
        CProgressWnd progress;
        ASSERT_TRUE(progress.Show(owner, 0, nullptr, "Importing", PWF_PROGRESS));
        ::PostMessage(progress.GetSafeHwnd(), WM_CHAR, VK_ESCAPE, 0);
        progress.PumpMessages();
        EXPECT_FALSE(progress.m_bCancelled);
        EXPECT_TRUE(::IsWindow(progress.GetSafeHwnd()));
    }
}

TEST_F(ProgressTest, CancelButtonSetsTheFlagTheJobPolls)
{
    CProgressWnd progress;
    ASSERT_TRUE(progress.Show(owner, 0xFFFF, nullptr, "Rebuilding indexes",
                              PWF_PROGRESS | PWF_SMOOTH | PWF_STATUS | PWF_BUTTON));
    EXPECT_EQ(103u, progress.m_nIconId);
    EXPECT_TRUE(progress.m_nFlags & PWF_ICON);
    CString caption;
    progress.m_button.GetWindowText(caption);
    EXPECT_STREQ(" Cancel ", caption);
    // Laid out: the button right of the bar, the status line below both.
    EXPECT_LE(progress.m_rectProgress.right, progress.m_rectButton.left);
    EXPECT_GE(progress.m_rectStatus.top, progress.m_rectButton.bottom);
    int steps = 0;
    for (; steps < 100 && !progress.m_bCancelled; ++steps) {
        if (steps == 3)
            ClickButton(&progress, IDC_PROGRESS_BUTTON);
        progress.SetPos(steps);
    }
    EXPECT_EQ(4, steps);
    EXPECT_TRUE(owner->IsWindowEnabled());
}

TEST_F(ProgressTest, TheCancelButtonTakesAClickWhileTheOwnerIsDisabled)
{
    CProgressWnd progress;
    ASSERT_TRUE(progress.Show(owner, 0xFFFF, nullptr, "Rebuilding the indexes of the database",
                              PWF_PROGRESS | PWF_SMOOTH | PWF_STATUS | PWF_BUTTON));
    EXPECT_FALSE(owner->IsWindowEnabled());
    EXPECT_TRUE(progress.IsWindowEnabled());
    EXPECT_TRUE(progress.m_button.IsWindowEnabled());
    // The user sees Cancel in black, not greyed.
    QImage shown = GrabPicture(progress.m_button, "progress_cancel");
    ASSERT_FALSE(shown.isNull());
    QRect inside = shown.rect().adjusted(3, 3, -3, -3);
    QRgb face = CommonColour(shown, inside);
    int black = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(shown.pixel(x, y)) < 60 && qGray(face) > 160)
                ++black;
    EXPECT_GT(black, 10);
    // A click of the mouse on the button, as the window system delivers it.
    QPushButton* cancel = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* button = qobject_cast<QPushButton*>(widget);
            button != nullptr && button->isVisible() && button->text().trimmed() == QStringLiteral("Cancel"))
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isEnabled());
    QPointF centre = QRectF(cancel->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, cancel->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(cancel, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, cancel->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(cancel, &release);
    progress.SetPos(10);
    EXPECT_TRUE(progress.m_bCancelled);
}

// The program's icon (0xFFFF stands for it) shows at the top left, beside the message, with
// the bar and the Cancel button right of it.
TEST_F(ProgressTest, TheProgramsIconShowsBesideTheMessage)
{
    // A plain red icon stands in for the program's icon.
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    const std::string ico = PicturePath("red_program_icon.ico");
    ASSERT_TRUE(red.save(QString::fromStdString(ico), "ICO"));
    const std::string script = "103 ICON \"" + ico + "\"\n";
    CString error;
    ASSERT_TRUE(AfxRegisterResourceScript(script.c_str(), TestSourceDir(), &error)) << static_cast<LPCTSTR>(error);

    CProgressWnd progress;
    ASSERT_TRUE(progress.Show(owner, 0xFFFF, nullptr, "Rebuilding the indexes of the database",
                              PWF_PROGRESS | PWF_SMOOTH | PWF_STATUS | PWF_BUTTON));
    ASSERT_NE(progress.m_icon.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(progress.m_icon.IsWindowVisible());
    CRect iconRect;
    progress.m_icon.GetWindowRect(&iconRect);
    progress.ScreenToClient(&iconRect);
    EXPECT_EQ(iconRect, progress.m_rectIcon);
    EXPECT_LE(progress.m_rectIcon.right, progress.m_rectProgress.left);
    QImage shown = GrabPicture(progress, "progress_with_icon");
    ASSERT_FALSE(shown.isNull());
    const QPoint centre(progress.m_rectIcon.CenterPoint().x, progress.m_rectIcon.CenterPoint().y);
    EXPECT_EQ(QColor(shown.pixel(centre)), QColor(255, 0, 0));
}

// What comes up over a running job (a message box, a modal dialog or sheet, a new tool
// window) closes its registered window; the job goes on, and its next step shows the
// window again over its owner, as it was, Cancel and all.
TEST_F(ProgressTest, ClosedByWhatComesUpAndShownAgainAtTheJobsNextStep)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> comeUp; // is given the window, which must be gone meanwhile
    };
    const auto noteAlive = [](HWND shown, BOOL* alive) {
        return [shown, alive](CWnd*) {
            *alive = ::IsWindow(shown);
            return IDOK;
        };
    };
    const Case cases[] = {
        {"message box",
         [&](HWND shown) {
             BOOL alive = TRUE;
             AfxPushModalAnswer("The disk is nearly full", noteAlive(shown, &alive));
             ShowInfo(nullptr, 0, "The disk is nearly full");
             EXPECT_FALSE(alive);
         }},
        {"modal dialog",
         [&](HWND shown) {
             BOOL alive = TRUE;
             CMyDialog dialog(IDD_MESSAGEBOX);
             AfxPushModalAnswer("", noteAlive(shown, &alive));
             dialog.DoModal();
             EXPECT_FALSE(alive);
         }},
        {"modal sheet",
         [&](HWND shown) {
             BOOL alive = TRUE;
             CMyPropertySheet sheet("Options");
             CMyPropertyPage page(IDD_MESSAGEBOX);
             sheet.AddPage(&page);
             AfxPushModalAnswer("", noteAlive(shown, &alive));
             sheet.DoModal();
             EXPECT_FALSE(alive);
         }},
        {"new tool window", [](HWND) { CMyWnd other; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CProgressWnd progress;
        progress.Register();
        ASSERT_TRUE(progress.Show(owner, 0, "Importing", "Importing records...",
                                  PWF_TITLE | PWF_BUTTON | PWF_PROGRESS | PWF_STATUS));
        progress.SetRange(20, 50);
        progress.SetStatusTextF("%d records", 20);
        const HWND shown = progress.GetSafeHwnd();
        test.comeUp(shown);
        EXPECT_FALSE(::IsWindow(shown));
        EXPECT_TRUE(owner->IsWindowEnabled()) << "the owner is the user's while the window is away";

        EXPECT_EQ(21, progress.SetPos(21));
        ASSERT_TRUE(::IsWindow(progress.GetSafeHwnd())) << "back at the job's next step";
        EXPECT_TRUE(progress.IsWindowVisible());
        EXPECT_FALSE(owner->IsWindowEnabled());
        CString caption;
        progress.GetWindowText(caption);
        EXPECT_STREQ("Importing", caption);
        EXPECT_STREQ("Importing records...", progress.m_strMessage);
        EXPECT_STREQ("20 records", progress.m_strStatus);
        EXPECT_EQ(21, progress.m_progress.GetPos());
        EXPECT_EQ(50, progress.m_nMax);
        EXPECT_TRUE(progress.IsRegistered());
        // Cancel still stops the job, and the window stays closed.
        ClickButton(&progress, IDC_PROGRESS_BUTTON);
        progress.SetPos(22);
        EXPECT_TRUE(progress.m_bCancelled);
        EXPECT_EQ(nullptr, progress.GetSafeHwnd());
        EXPECT_TRUE(owner->IsWindowEnabled());
    }
    for (int registry = 0; registry < 4; ++registry)
        EXPECT_TRUE(GetToolWindowRegistry(registry).empty()) << registry;
}

// A window its job closed, or one the user cancelled, is not brought back by a message box
// that comes afterwards; a window not registered stays up under the box.
TEST_F(ProgressTest, OnlyARunningJobsRegisteredWindowComesBack)
{
    struct Case {
        const char* name;
        BOOL registered;
        std::function<void(CProgressWnd&)> before; // what happens before the box
        BOOL upDuringBox;
        BOOL upAfterNextStep;
    };
    const Case cases[] = {
        {"closed by its job", TRUE, [](CProgressWnd& progress) { progress.DestroyWindow(); }, FALSE, FALSE},
        {"cancelled", TRUE, [](CProgressWnd& progress) { ClickButton(&progress, IDC_PROGRESS_BUTTON); }, FALSE, FALSE},
        {"not registered", FALSE, [](CProgressWnd&) {}, TRUE, TRUE},
        {"registered and running", TRUE, [](CProgressWnd&) {}, FALSE, TRUE},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CProgressWnd progress;
        if (test.registered)
            progress.Register();
        ASSERT_TRUE(progress.Show(owner, 0, "Export", "Exporting...", PWF_TITLE | PWF_BUTTON | PWF_PROGRESS));
        test.before(progress);
        BOOL upDuringBox = FALSE;
        AfxPushModalAnswer("Nothing to do", [&](CWnd*) {
            upDuringBox = progress.GetSafeHwnd() != nullptr;
            return IDOK;
        });
        ShowInfo(nullptr, 0, "Nothing to do");
        EXPECT_EQ(test.upDuringBox, upDuringBox);
        progress.SetPos(5);
        EXPECT_EQ(test.upAfterNextStep, progress.GetSafeHwnd() != nullptr);
        EXPECT_EQ(test.upAfterNextStep, !owner->IsWindowEnabled());
    }
}

TEST_F(ProgressTest, QuitRequestMetWhilePumpingIsPassedOn)
{
    CProgressWnd progress;
    ASSERT_TRUE(progress.Show(owner, 0, nullptr, "Exporting", PWF_PROGRESS | PWF_BUTTON));
    ::PostQuitMessage(0);
    progress.SetPos(10);
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), msg.message);
}

TEST_F(ProgressTest, CursorAndOkMode)
{
    {
        CProgressWnd progress;
        ASSERT_TRUE(progress.Show(owner, 0, nullptr, "Loading", PWF_PROGRESS));
        progress.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(progress.GetSafeHwnd()), HTCLIENT);
        EXPECT_EQ(::LoadCursor(nullptr, IDC_APPSTARTING), ::GetCursor());
    }
    CProgressWnd progress;
    ASSERT_TRUE(progress.Show(owner, 0, nullptr, "Done", PWF_BUTTON | PWF_OKBUTTON | PWF_ICON));
    CString caption;
    progress.m_button.GetWindowText(caption);
    EXPECT_STREQ(" OK ", caption);
    EXPECT_TRUE(progress.m_button.GetStyle() & BS_DEFPUSHBUTTON);
    progress.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(progress.GetSafeHwnd()), HTCLIENT);
    EXPECT_EQ(::LoadCursor(nullptr, IDC_ARROW), ::GetCursor());
}

TEST(HelpPopup, WrapWidthFollowsTheScreen)
{
    EXPECT_EQ(390, CHelpPopupWnd::TextWidthFor(1024));
    EXPECT_EQ(480, CHelpPopupWnd::TextWidthFor(1600));
    CRect area(0, 0, 1024, 768);
    CRect button(2, 50, 40, 70);
    for (CPoint point : {CPoint(0, 0), CPoint(1023, 767), CPoint(500, 300), CPoint(-50, 900)}) {
        CRect r = CHelpPopupWnd::PlaceWindow(point.x, point.y, button, CSize(400, 80), area);
        EXPECT_GE(r.left, area.left);
        EXPECT_GE(r.top, area.top);
        EXPECT_LE(r.right, area.right);
        EXPECT_LE(r.bottom, area.bottom);
    }
}

TEST(HelpPopup, ShowsTheTextAndClosesOnOkOrEscape)
{
    CString text = "The registered name of the animal, as it appears on its pedigree and in every "
                   "list of the database. Long names are wrapped in this popup.";
    CRect area = GetDesktopWorkArea();
    CPoint centre = area.CenterPoint();
    CHelpPopupWnd* popup = new CHelpPopupWnd(centre.x, centre.y, nullptr, text);
    HWND hwnd = popup->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_LE(popup->m_rectText.Width(), std::max(390, ::GetSystemMetrics(SM_CXSCREEN) * 30 / 100));
    EXPECT_EQ(popup->m_rectText.right, popup->m_rectButton.right);
    CRect button;
    popup->m_buttonOK.GetWindowRect(&button);
    EXPECT_NEAR(centre.x, button.CenterPoint().x, 2);
    EXPECT_NEAR(centre.y, button.CenterPoint().y, 2);
    popup->SendMessage(WM_COMMAND, IDOK);
    AfxPumpUntilIdle();
    EXPECT_FALSE(::IsWindow(hwnd));

    popup = new CHelpPopupWnd(area.right - 1, area.bottom - 1, nullptr, "Short help.");
    hwnd = popup->GetSafeHwnd();
    CRect window;
    popup->GetWindowRect(&window);
    EXPECT_LE(window.right, area.right);
    EXPECT_LE(window.bottom, area.bottom);
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(hwnd));
}

} // namespace
