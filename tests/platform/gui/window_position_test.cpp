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

// On a desktop of several screens a place stays on the screen it lies on, fitted there as
// on one screen; only a place on no screen is brought onto the nearest.
TEST(WindowFitTest, APlaceStaysOnTheScreenItLiesOn)
{
    const RECT openbox{0, 19, 0, 0};
    const RECT none{0, 0, 0, 0};
    // The primary screen, a second to its right (lower, with a panel at its top) and a
    // third to the left of the primary, at negative places.
    const std::vector<RECT> screens = {{0, 0, 1600, 1000}, {1600, 30, 2880, 800}, {-1024, 0, 0, 768}};
    const struct {
        const char* name;
        RECT window, frame, fitted;
    } cases[] = {
        {"on the primary screen", {100, 80, 1000, 780}, openbox, {100, 80, 1000, 780}},
        {"on the second screen", {1800, 200, 2600, 700}, openbox, {1800, 200, 2600, 700}},
        {"on the third screen", {-900, 100, -100, 600}, openbox, {-900, 100, -100, 600}},
        {"the second screen's title bar under its panel", {1800, 20, 2600, 520}, openbox, {1800, 49, 2600, 549}},
        {"larger than the second screen", {1600, 30, 3200, 1030}, openbox, {1600, 49, 2880, 800}},
        {"mostly on the second screen", {1500, 100, 2500, 600}, none, {1600, 100, 2600, 600}},
        {"mostly on the primary screen", {1000, 100, 1800, 600}, none, {800, 100, 1600, 600}},
        {"below the second screen, on none", {2000, 900, 2400, 1200}, none, {2000, 500, 2400, 800}},
        {"far right, on none", {4000, 100, 4400, 400}, none, {2480, 100, 2880, 400}},
        {"far left, on none", {-3000, 100, -2600, 400}, none, {-1024, 100, -624, 400}},
        {"above every screen", {100, -900, 500, -500}, openbox, {100, 19, 500, 419}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Str(AfxFitWindowToWorkAreas(c.window, c.frame, screens)), Str(c.fitted));
    }
    // One screen: as AfxFitWindowToWorkArea fits.
    const RECT off{2000, 1500, 4000, 2800};
    EXPECT_EQ(Str(AfxFitWindowToWorkAreas(off, openbox, {screens.front()})),
              Str(AfxFitWindowToWorkArea(off, openbox, screens.front())));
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
