// The title bars of the toolkit's own windows ask the window system for no more than
// their styles give: a progress window and the program's message box offer no minimise
// or maximise button, nor the progress window a close button, whose request it refuses
// when a window manager offers one anyway.
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The flags of the visible top-level window with this title; none when there is none.
Qt::WindowFlags TitleBarOf(const char* title)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QString::fromUtf8(title))
            return top->windowFlags();
    return Qt::WindowFlags();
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

} // namespace
