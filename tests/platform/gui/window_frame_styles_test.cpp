// The frame the window system gives a top-level window follows its styles as on
// Windows: a pop-up with a thin border has no title bar, a dialog has a close button
// but no minimise or maximise button unless its style asks for them, and only a window
// with a sizing border can be resized by the user. Each shows the program's icon, or one
// of its own.
#include "window_test_support.h"

#include "platform/gui/icon_qt.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_table_qt.h"

#include <QBuffer>
#include <QIcon>
#include <QImageWriter>
#include <QWindow>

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

struct SizingCase {
    const char* name;
    DWORD style;
    bool userResizes;
};

// The window system offers a handle to resize a window only when its sizes may vary: a
// dialog or message box keeps the size the program gives it, and takes each new one.
TEST_F(WindowFrameStylesTest, OnlyASizingBorderLetsTheUserResize)
{
    const SizingCase cases[] = {
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false},
        {"dialog without a system menu", WS_POPUP | WS_CAPTION, false},
        {"overlapped window without a sizing border", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, false},
        {"dialog with a sizing border", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, true},
        {"main window", WS_OVERLAPPEDWINDOW, true},
    };
    auto resizable = [](QWidget* window) { return window->minimumSize() != window->maximumSize(); };
    for (const SizingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, c.name, c.style, 10, 20, 200, 100, nullptr, nullptr));
        QWidget* window = AfxFindWindowRecord(wnd.GetSafeHwnd())->outer;
        EXPECT_EQ(resizable(window), c.userResizes);
        EXPECT_EQ(window->size(), QSize(200, 100));
        wnd.SetWindowPos(nullptr, 0, 0, 320, 140, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(window->size(), QSize(320, 140)) << "the program's new size";
        EXPECT_EQ(resizable(window), c.userResizes);
        wnd.ModifyStyle(c.userResizes ? WS_THICKFRAME : 0, c.userResizes ? 0 : WS_THICKFRAME);
        EXPECT_EQ(resizable(window), !c.userResizes) << "after the sizing border came or went";
        EXPECT_EQ(window->size(), QSize(320, 140));
        wnd.DestroyWindow();
    }
}

// A message box is a window of that kind: no handle to resize it.
TEST_F(WindowFrameStylesTest, AMessageBoxCannotBeResizedByTheUser)
{
    bool asked = false, resizable = true;
    AfxPushModalAnswer("Save changes to Kennel.stx?", [&](CWnd* box) {
        asked = true;
        const QWidget* window = AfxFindWindowRecord(box->GetSafeHwnd())->outer;
        resizable = window->minimumSize() != window->maximumSize();
        return IDNO;
    });
    EXPECT_EQ(AfxMessageBox("Save changes to Kennel.stx?", MB_YESNOCANCEL), IDNO);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(resizable);
}

// The window manager may draw a close button on any title bar; only a window with a
// system menu (which holds Close on Windows) takes its request, as WM_SYSCOMMAND SC_CLOSE.
TEST_F(WindowFrameStylesTest, TheWindowManagersCloseReachesOnlyAWindowWithASystemMenu)
{
    class CCloseCounter : public CWnd {
    public:
        int m_nCloses = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
                ++m_nCloses;
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    const struct {
        const char* name;
        DWORD style;
        DWORD exStyle;
        int closes;
    } cases[] = {
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 1},
        {"main window", WS_OVERLAPPEDWINDOW, 0, 1},
        {"progress window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME, 0},
        {"job status without a system menu", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCloseCounter wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, nullptr, c.name, c.style | WS_VISIBLE, 10, 20, 200, 100, nullptr, nullptr));
        QWindow* window = AfxFindWindowRecord(wnd.GetSafeHwnd())->outer->windowHandle();
        ASSERT_NE(window, nullptr);
        window->close(); // as the window system delivers its close request
        EXPECT_EQ(wnd.m_nCloses, c.closes);
        EXPECT_TRUE(wnd.IsWindowVisible());
        wnd.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        EXPECT_EQ(wnd.m_nCloses, c.closes + 1) << "the program's own close is the window's still";
        wnd.DestroyWindow();
    }
}

// An icon file of one colour, with a large and a small picture, as a resource holds it.
QByteArray IconFileOfColour(QColor colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ICO");
    for (int side : {32, 16}) {
        QImage picture(side, side, QImage::Format_ARGB32);
        picture.fill(colour);
        writer.write(picture);
    }
    return bytes;
}

// The colour in the middle of the icon a window shows in its title bar.
QRgb TitleBarIconColour(HWND hWnd)
{
    const QIcon icon = AfxFindWindowRecord(hWnd)->outer->windowIcon();
    if (icon.isNull())
        return 0;
    return icon.pixmap(32, 32).toImage().pixel(16, 16);
}

// Every top-level window shows the program's icon (its first icon resource), not the
// window manager's blank one, until the program gives it one of its own.
TEST_F(WindowFrameStylesTest, ATopLevelWindowShowsTheProgramsIconOrItsOwn)
{
    const QRgb programColour = qRgb(200, 40, 40), ownColour = qRgb(40, 40, 200);
    const QByteArray program = IconFileOfColour(programColour), own = IconFileOfColour(ownColour);
    AfxRegisterResource(RT_GROUP_ICON, 1, program.constData(), static_cast<DWORD>(program.size()));
    AfxRegisterResource(RT_GROUP_ICON, 2, own.constData(), static_cast<DWORD>(own.size()));
    ASSERT_EQ(AfxProgramIcon(), reinterpret_cast<HICON>(1));
    const struct {
        const char* name;
        DWORD style;
        DWORD exStyle;
    } cases[] = {
        {"main window", WS_OVERLAPPEDWINDOW, 0},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0},
        {"progress window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, nullptr, c.name, c.style, 10, 20, 200, 100, nullptr, nullptr));
        EXPECT_EQ(TitleBarIconColour(wnd.m_hWnd), programColour);
        wnd.SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(2)), FALSE);
        EXPECT_EQ(TitleBarIconColour(wnd.m_hWnd), ownColour) << "its own small icon";
        wnd.SetIcon(nullptr, FALSE);
        EXPECT_EQ(TitleBarIconColour(wnd.m_hWnd), programColour) << "without one, the program's again";
        wnd.DestroyWindow();
    }
    bool asked = false;
    QRgb boxColour = 0;
    AfxPushModalAnswer("Save changes to Kennel.stx?", [&](CWnd* box) {
        asked = true;
        boxColour = TitleBarIconColour(box->GetSafeHwnd());
        return IDNO;
    });
    EXPECT_EQ(AfxMessageBox("Save changes to Kennel.stx?", MB_YESNOCANCEL), IDNO);
    EXPECT_TRUE(asked);
    EXPECT_EQ(boxColour, programColour) << "a message box";
    AfxUnregisterResource(RT_GROUP_ICON, MAKEINTRESOURCE(1));
    AfxUnregisterResource(RT_GROUP_ICON, MAKEINTRESOURCE(2));
}

} // namespace
