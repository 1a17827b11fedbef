// The frame the window system gives a top-level window follows its styles as on
// Windows: a pop-up with a thin border has no title bar, a dialog has a close button
// but no minimise or maximise button unless its style asks for them.
#include "window_test_support.h"

#include "platform/gui/window_table_qt.h"

namespace {

class WindowFrameStylesTest : public WindowTest {};

struct FrameCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    bool titleBar;
    bool closeButton;
    bool minimiseButton;
    bool maximiseButton;
};

TEST_F(WindowFrameStylesTest, TitleBarAndButtonsFollowTheStyles)
{
    const FrameCase cases[] = {
        {"bordered pop-up (a picker)", WS_POPUP | WS_BORDER, 0, false, false, false, false},
        {"bordered pop-up with a scroll bar", WS_POPUP | WS_BORDER | WS_VSCROLL, 0, false, false, false, false},
        {"pop-up with a dialog frame only", WS_POPUP | WS_DLGFRAME, 0, false, false, false, false},
        {"bare pop-up", WS_POPUP, 0, false, false, false, false},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, true, true, false, false},
        {"dialog without a system menu", WS_POPUP | WS_CAPTION, 0, true, false, false, false},
        {"dialog that may be minimised", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, true, true, true,
         false},
        {"captioned tool window", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_TOOLWINDOW, true, true,
         false, false},
        {"main window", WS_OVERLAPPEDWINDOW, 0, true, true, true, true},
        {"overlapped window without boxes", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, true, true, false, false},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, nullptr, c.name, c.style, 10, 20, 200, 100, nullptr, nullptr));
        const Qt::WindowFlags flags = AfxFindWindowRecord(wnd.GetSafeHwnd())->outer->windowFlags();
        EXPECT_EQ(!flags.testFlag(Qt::FramelessWindowHint) && flags.testFlag(Qt::WindowTitleHint), c.titleBar);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.closeButton);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimiseButton);
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximiseButton);
        wnd.DestroyWindow();
    }
}

} // namespace
