// Window rectangles read back exactly as they were set, so that positions
// saved by the program and restored later never drift.
#include "window_test_support.h"

#include "platform/gui/work_area.h"

#include <string>

namespace {

std::string Str(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class WindowPositionTest : public WindowTest {};

struct PlacedStyle {
    const char* name;
    DWORD style;
    bool visible;
};

TEST_F(WindowPositionTest, TopLevelRectangleIsTheOneSet)
{
    const PlacedStyle cases[] = {
        {"plain pop-up", WS_POPUP, false},
        {"shown pop-up", WS_POPUP | WS_VISIBLE, true},
        {"captioned", WS_POPUP | WS_CAPTION | WS_SYSMENU, false},
        {"shown captioned", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, true},
        {"overlapped", WS_OVERLAPPEDWINDOW, false},
        {"shown overlapped", WS_OVERLAPPEDWINDOW | WS_VISIBLE, true},
    };
    for (const PlacedStyle& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, c.name, c.style, 10, 20, 300, 200, nullptr, nullptr));
        CRect rc;
        wnd.GetWindowRect(&rc);
        EXPECT_EQ(Str(rc), Str(CRect(10, 20, 310, 220))) << "as created";
        wnd.SetWindowPos(nullptr, 137, 91, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        wnd.GetWindowRect(&rc);
        EXPECT_EQ(Str(rc), Str(CRect(137, 91, 437, 291)));
        // Saving and restoring the rectangle a few times keeps it still.
        for (int i = 0; i < 3; ++i) {
            CRect saved;
            wnd.GetWindowRect(&saved);
            wnd.MoveWindow(&saved);
        }
        wnd.GetWindowRect(&rc);
        EXPECT_EQ(Str(rc), Str(CRect(137, 91, 437, 291)));
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        ASSERT_TRUE(wnd.GetWindowPlacement(&wp));
        EXPECT_EQ(Str(CRect(wp.rcNormalPosition)), Str(CRect(137, 91, 437, 291)));
        wp.rcNormalPosition = CRect(40, 50, 240, 150);
        ASSERT_TRUE(wnd.SetWindowPlacement(&wp));
        wnd.GetWindowRect(&rc);
        EXPECT_EQ(Str(rc), Str(CRect(40, 50, 240, 150)));
        ASSERT_TRUE(wnd.GetWindowPlacement(&wp));
        EXPECT_EQ(Str(CRect(wp.rcNormalPosition)), Str(CRect(40, 50, 240, 150)));
        wnd.DestroyWindow();
    }
}

// The work area is the screen less the desktop's panels; windows are centred
// within it.
TEST_F(WindowPositionTest, WindowsAreCentredInTheWorkArea)
{
    RECT screen{};
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0));
    EXPECT_GT(screen.right - screen.left, 0);
    EXPECT_GT(screen.bottom - screen.top, 0);
    // A panel of 40 pixels along the top and one of 100 along the bottom.
    RECT panels{screen.left, screen.top + 40, screen.right, screen.bottom - 100};
    ASSERT_TRUE(::SystemParametersInfo(SPI_SETWORKAREA, 0, &panels, 0));
    RECT area{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(Str(area), Str(panels));
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "centred", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    wnd.CenterWindow();
    CRect placed;
    wnd.GetWindowRect(&placed);
    EXPECT_EQ(placed.CenterPoint().y, (panels.top + panels.bottom) / 2);
    // Taller than the work area: it starts below the top panel.
    wnd.SetWindowPos(nullptr, 0, 0, 200, panels.bottom - panels.top + 50, SWP_NOMOVE | SWP_NOZORDER);
    wnd.CenterWindow();
    wnd.GetWindowRect(&placed);
    EXPECT_EQ(placed.top, panels.top);
    wnd.DestroyWindow();
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(Str(area), Str(screen));
}

// A window's rectangle leaves out the frame the window system draws around it: a place
// that is to lie in the work area is made to fit with its frame, moved only as far as it
// must and made smaller only where it is larger than the room.
TEST(WindowFitTest, AWindowFitsTheWorkAreaTogetherWithItsFrame)
{
    const RECT screen{0, 0, 1600, 1000};
    const RECT openbox{0, 19, 0, 0}; // a title bar 19 pixels high, no border
    const RECT framed{4, 24, 4, 4};
    const RECT none{0, 0, 0, 0};
    const struct {
        const char* name;
        RECT window, frame, work, fitted;
    } cases[] = {
        {"the whole screen, restored from maximised", {0, 0, 1600, 1000}, openbox, screen, {0, 19, 1600, 1000}},
        {"the whole screen in a frame with borders", {0, 0, 1600, 1000}, framed, screen, {4, 24, 1596, 996}},
        {"a place that fits is kept", {100, 80, 1000, 780}, framed, screen, {100, 80, 1000, 780}},
        {"the title bar above the screen", {200, 5, 900, 605}, framed, screen, {200, 24, 900, 624}},
        {"off to the left and the top", {-300, -200, 500, 400}, framed, screen, {4, 24, 804, 624}},
        {"off to the right and the bottom", {1200, 900, 1800, 1300}, framed, screen, {996, 596, 1596, 996}},
        {"from a larger screen", {2000, 1500, 4000, 2800}, openbox, screen, {0, 19, 1600, 1000}},
        {"beside a panel at the top", {0, 0, 1600, 1000}, openbox, {0, 30, 1600, 1000}, {0, 49, 1600, 1000}},
        {"beside a panel at the left", {0, 0, 800, 600}, none, {64, 0, 1600, 1000}, {64, 0, 864, 600}},
        {"no frame, off the screen", {1700, 100, 1900, 300}, none, screen, {1400, 100, 1600, 300}},
        {"a frame larger than the room", {0, 0, 100, 100}, {0, 30, 0, 0}, {0, 0, 100, 20}, {0, 30, 100, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Str(AfxFitWindowToWorkArea(c.window, c.frame, c.work)), Str(c.fitted));
    }
}

TEST_F(WindowPositionTest, ChildRectangleIsTheOneSetInItsParent)
{
    const PlacedStyle parents[] = {
        {"plain parent", WS_POPUP | WS_VISIBLE, true},
        {"captioned parent", WS_POPUP | WS_CAPTION | WS_VISIBLE, true},
        {"hidden captioned parent", WS_POPUP | WS_CAPTION, false},
    };
    const DWORD childStyles[] = {WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | WS_BORDER, WS_CHILD};
    for (const PlacedStyle& p : parents) {
        SCOPED_TRACE(p.name);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, p.name, p.style, 200, 150, 400, 300, nullptr, nullptr));
        for (DWORD style : childStyles) {
            SCOPED_TRACE(style);
            CWnd child;
            ASSERT_TRUE(child.Create(nullptr, "child", style, CRect(5, 6, 105, 56), &parent, 1));
            child.SetWindowPos(nullptr, 23, 17, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            CRect rc;
            child.GetWindowRect(&rc);
            parent.ScreenToClient(&rc);
            EXPECT_EQ(Str(rc), Str(CRect(23, 17, 123, 67)));
            CPoint origin(0, 0);
            parent.ClientToScreen(&origin);
            child.GetWindowRect(&rc);
            EXPECT_EQ(Str(CRect(rc.TopLeft(), CSize(1, 1))), Str(CRect(origin + CPoint(23, 17), CSize(1, 1))));
            // The usual save-and-restore of a child's place.
            for (int i = 0; i < 3; ++i) {
                CRect saved;
                child.GetWindowRect(&saved);
                parent.ScreenToClient(&saved);
                child.MoveWindow(&saved);
            }
            child.GetWindowRect(&rc);
            parent.ScreenToClient(&rc);
            EXPECT_EQ(Str(rc), Str(CRect(23, 17, 123, 67)));
            child.DestroyWindow();
        }
        parent.DestroyWindow();
    }
}

} // namespace
