// The title bars of the toolkit's own windows ask the window system for no more than
// their styles give: a progress window and the program's message box offer no minimise
// or maximise button, nor the progress window a close button, whose request it refuses
// when a window manager offers one anyway. A window without a sizing border tells the
// window manager it has one size only, the one the program gave it last.
#include "tests/support/source_folders.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"
#include "ui/widen_within_work_area.h"

#include "platform/gui/dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/resource_loader.h"
#include "platform/gui/win_app.h"
#include "platform/gui/work_area.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char kScript[] = R"(
#define IDD_TEST_FIXED_BOX 9461
#define IDD_TEST_SIZING_BOX 9462

IDD_TEST_FIXED_BOX DIALOG 0, 0, 160, 60
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Fixed box"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 50, 40, 50, 14
    PUSHBUTTON "Cancel", IDCANCEL, 105, 40, 50, 14
END

IDD_TEST_SIZING_BOX DIALOG 0, 0, 160, 60
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
CAPTION "Sizing box"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 50, 40, 50, 14
    PUSHBUTTON "Cancel", IDCANCEL, 105, 40, 50, 14
END
)";

// The visible top-level window with this title, as the window manager is told of it.
QWidget* ShownWindowTitled(const char* title)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QString::fromUtf8(title))
            return top;
    return nullptr;
}

// The flags of the visible top-level window with this title; none when there is none.
Qt::WindowFlags TitleBarOf(const char* title)
{
    const QWidget* top = ShownWindowTitled(title);
    return top != nullptr ? top->windowFlags() : Qt::WindowFlags();
}

TEST(TitleBar, AProgressWindowAndAMessageBoxOfferNoMinimiseOrMaximise)
{
    auto* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(nullptr, "Job owner"));
    owner->ShowWindow(SW_SHOW);
    {
        CProgressWnd progress;
        ASSERT_TRUE(progress.Show(owner, 0, "Repairing Database...", "Checking for damaged records...",
                                  PWF_PROGRESS | PWF_SMOOTH));
        const Qt::WindowFlags flags = TitleBarOf("Repairing Database...");
        ASSERT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << "a progress window with a title has a caption";
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << "only the buttons asked for";
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        // A window manager that draws a close button anyway: the job's window stays, and its
        // owner stays disabled while the job runs.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == "Repairing Database...")
                top->windowHandle()->close();
        EXPECT_TRUE(::IsWindow(progress.GetSafeHwnd()) && progress.IsWindowVisible());
        EXPECT_FALSE(owner->IsWindowEnabled());
        progress.DestroyWindow();
    }
    Qt::WindowFlags boxFlags;
    bool asked = false;
    AfxPushModalAnswer("", [&](CWnd* box) {
        asked = true;
        CString caption;
        box->GetWindowText(caption);
        boxFlags = TitleBarOf(caption);
        return IDOK;
    });
    CAppMessageBoxHandler* handler = SetAppMessageBoxHandler(nullptr); // the program's own box
    ShowInfo(nullptr, 0, "%s", "No errors found. Indexes rebuilt.");
    SetAppMessageBoxHandler(handler);
    EXPECT_TRUE(asked);
    ASSERT_TRUE(boxFlags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(boxFlags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(boxFlags.testFlag(Qt::WindowCloseButtonHint)) << "a message box closes as Cancel does";
    EXPECT_FALSE(boxFlags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(boxFlags.testFlag(Qt::WindowMaximizeButtonHint));
    owner->DestroyWindow();
    AfxPumpUntilIdle();
}

// Each size a window without a sizing border is given, at its showing and when the program
// widens it afterwards, is its only size for the window manager (which then offers neither
// a handle to resize it nor maximising); a window with a sizing border stays free.
TEST(TitleBar, OnlyASizingBorderLeavesTheSizeFreeAfterTheProgramResizes)
{
    CString error;
    ASSERT_TRUE(AfxRegisterResourceScript(kScript, TestSourceDir(), &error)) << static_cast<LPCTSTR>(error);
    RECT desktop = {0, 0, 1600, 1000};
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, &desktop, 0);
    const std::unique_ptr<void, void (*)(void*)> screenAgain(
        &desktop, [](void*) { ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0); });
    auto* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(nullptr, "Box owner"));
    owner->ShowWindow(SW_SHOW);
    const struct {
        UINT templateId;
        const char* title;
        bool userResizes;
    } cases[] = {{9461, "Fixed box", false}, {9462, "Sizing box", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        CDialog box;
        ASSERT_TRUE(box.Create(c.templateId, owner));
        box.ShowWindow(SW_SHOW);
        AfxPumpUntilIdle();
        QWidget* window = ShownWindowTitled(c.title);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->minimumSize() != window->maximumSize(), c.userResizes) << "as shown";
        CRect before;
        box.GetWindowRect(&before);
        ASSERT_GT(WidenDialogWithinWorkArea(&box, 120), 0);
        AfxPumpUntilIdle();
        CRect after;
        box.GetWindowRect(&after);
        EXPECT_EQ(after.Width(), before.Width() + 120);
        EXPECT_EQ(window->size(), QSize(after.Width(), after.Height()));
        EXPECT_EQ(window->minimumSize() != window->maximumSize(), c.userResizes) << "widened by the program";
        if (!c.userResizes) {
            EXPECT_EQ(window->maximumSize(), window->size()) << "its one size is the new one";
        }
        box.DestroyWindow();
    }
    owner->DestroyWindow();
    AfxPumpUntilIdle();
}

} // namespace
