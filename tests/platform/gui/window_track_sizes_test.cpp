// A top-level window with a sizing border is asked for its track sizes (WM_GETMINMAXINFO,
// offered the system's defaults), and the window manager is told them as the smallest and
// largest size the user may drag the window to. The program's own sizing is not bound by
// them, as on Windows.
#include "window_test_support.h"

#include "platform/gui/window_table_qt.h"
#include "platform/gui/work_area.h"
#include "tests/support/window_drag.h"

#include <QWindow>

#include <algorithm>
#include <optional>
#include <string>

namespace {

std::string Str(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }
std::string Str(POINT point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

// Answers WM_GETMINMAXINFO with its own track sizes when it has them, and keeps what the
// system offered it.
class CTrackedWnd : public CWnd {
public:
    std::optional<CSize> m_minTrack;
    std::optional<CSize> m_maxTrack;
    MINMAXINFO m_offered{};
    int m_asked = 0;

    QWidget* Window() const { return AfxFindWindowRecord(m_hWnd)->outer; }
    std::string WindowSize() const
    {
        CRect rc;
        GetWindowRect(&rc);
        return std::to_string(rc.Width()) + "x" + std::to_string(rc.Height());
    }

protected:
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info)
    {
        ++m_asked;
        m_offered = *info;
        if (m_minTrack)
            info->ptMinTrackSize = CPoint(m_minTrack->cx, m_minTrack->cy);
        if (m_maxTrack)
            info->ptMaxTrackSize = CPoint(m_maxTrack->cx, m_maxTrack->cy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTrackedWnd, CWnd)
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

class WindowTrackSizesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        RECT desktop = {0, 0, 1600, 1000};
        ::SystemParametersInfo(SPI_SETWORKAREA, 0, &desktop, 0);
    }
    void TearDown() override
    {
        ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
        WindowTest::TearDown();
    }
};

TEST_F(WindowTrackSizesTest, TheUserDragsWithinTheTrackSizesTheWindowAnswers)
{
    const QSize screen(::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    const QSize leastWithCaption(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK));
    const struct {
        const char* name;
        std::optional<CSize> minTrack;
        std::optional<CSize> maxTrack;
        QSize minimum; // the bounds the window manager is given
        QSize maximum;
    } cases[] = {
        {"answering both", CSize(300, 200), CSize(700, 500), QSize(300, 200), QSize(700, 500)},
        {"answering its least size", CSize(300, 200), std::nullopt, QSize(300, 200), screen},
        {"leaving the defaults", std::nullopt, std::nullopt, leastWithCaption, screen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTrackedWnd wnd;
        wnd.m_minTrack = c.minTrack;
        wnd.m_maxTrack = c.maxTrack;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Tracked", WS_OVERLAPPEDWINDOW, 10, 20, 400, 300, nullptr, nullptr));
        wnd.ShowWindow(SW_SHOW);
        AfxPumpUntilIdle();
        EXPECT_GT(wnd.m_asked, 0);
        // What the system offers: the work area to maximise to, the smallest window with a
        // title bar and the whole screen to drag within.
        EXPECT_EQ(Str(wnd.m_offered.ptMaxSize), "1600,1000");
        EXPECT_EQ(Str(wnd.m_offered.ptMaxPosition), "0,0");
        EXPECT_EQ(Str(wnd.m_offered.ptMinTrackSize), Str(POINT{leastWithCaption.width(), leastWithCaption.height()}));
        EXPECT_EQ(Str(wnd.m_offered.ptMaxTrackSize), Str(POINT{screen.width(), screen.height()}));
        QWidget* window = wnd.Window();
        EXPECT_EQ(Str(window->minimumSize()), Str(c.minimum));
        EXPECT_EQ(Str(window->maximumSize()), Str(c.maximum));
        EXPECT_EQ(Str(window->windowHandle()->minimumSize()), Str(c.minimum)) << "as the window manager is told";
        EXPECT_EQ(Str(window->windowHandle()->maximumSize()), Str(c.maximum));
        DragWindowCornerTo(window, QSize(1, 1));
        EXPECT_EQ(wnd.WindowSize(), Str(c.minimum)) << "dragged smaller";
        DragWindowCornerTo(window, QSize(5000, 5000));
        EXPECT_EQ(wnd.WindowSize(), Str(c.maximum)) << "dragged larger";
        EXPECT_EQ(Str(window->minimumSize()), Str(c.minimum)) << "after the drags";
        wnd.DestroyWindow();
    }
}

// MoveWindow and SetWindowPos size the window as the program asks, inside its track sizes
// or not; a user drag after it is bound by them again.
TEST_F(WindowTrackSizesTest, TheProgramSizesTheWindowBeyondItsTrackSizes)
{
    CTrackedWnd wnd;
    wnd.m_minTrack = CSize(300, 200);
    wnd.m_maxTrack = CSize(700, 500);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Tracked", WS_OVERLAPPEDWINDOW, 10, 20, 120, 80, nullptr, nullptr));
    EXPECT_EQ(wnd.WindowSize(), "120x80") << "as created";
    wnd.ShowWindow(SW_SHOW);
    AfxPumpUntilIdle();
    EXPECT_EQ(wnd.WindowSize(), "120x80") << "as shown";
    const struct {
        const char* name;
        int cx, cy;
    } sizes[] = {{"smaller", 150, 90}, {"larger", 900, 700}, {"narrower and taller", 200, 650}, {"within", 400, 300}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(wnd.SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER));
        AfxPumpUntilIdle();
        EXPECT_EQ(wnd.WindowSize(), std::to_string(s.cx) + "x" + std::to_string(s.cy));
        CRect client;
        wnd.GetClientRect(&client);
        EXPECT_EQ(client.Width(), s.cx);
    }
    wnd.MoveWindow(10, 20, 100, 60);
    EXPECT_EQ(wnd.WindowSize(), "100x60");
    // Larger by the user, then as small as the window lets the user make it.
    DragWindowCornerTo(wnd.Window(), QSize(500, 400));
    EXPECT_EQ(wnd.WindowSize(), "500x400");
    DragWindowCornerTo(wnd.Window(), QSize(50, 50));
    EXPECT_EQ(wnd.WindowSize(), "300x200");
    wnd.DestroyWindow();
}

// The window is asked again when it shows, when its style changes and when the program says
// its frame changed: an answer set up after creation (a dialog's initialisation) holds.
TEST_F(WindowTrackSizesTest, TheWindowIsAskedAgainAsItsAnswerChanges)
{
    CTrackedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Tracked", WS_OVERLAPPEDWINDOW, 10, 20, 400, 300, nullptr, nullptr));
    EXPECT_GT(wnd.m_asked, 0) << "asked as created";
    QWidget* window = wnd.Window();
    const QSize leastWithCaption(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK));
    EXPECT_EQ(Str(window->minimumSize()), Str(leastWithCaption));

    wnd.m_minTrack = CSize(350, 250);
    wnd.ShowWindow(SW_SHOW);
    EXPECT_EQ(Str(window->minimumSize()), "350x250") << "as shown";

    wnd.m_minTrack = CSize(380, 280);
    wnd.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(Str(window->minimumSize()), "380x280") << "its frame changed";

    // Without the sizing border the window has one size; with it again, the answer's bounds.
    wnd.ModifyStyle(WS_THICKFRAME, 0);
    EXPECT_EQ(Str(window->minimumSize()), "400x300");
    EXPECT_EQ(Str(window->maximumSize()), "400x300");
    wnd.m_minTrack = CSize(390, 290);
    wnd.ModifyStyle(0, WS_THICKFRAME);
    EXPECT_EQ(Str(window->minimumSize()), "390x290");
    EXPECT_NE(window->maximumSize(), window->minimumSize());
    wnd.DestroyWindow();
}

// A window that sizes itself while it answers is not asked again from within its answer.
TEST_F(WindowTrackSizesTest, AWindowThatSizesItselfWhileAnsweringIsAskedOnce)
{
    class CSelfSizingWnd : public CTrackedWnd {
    public:
        int m_depth = 0;
        int m_deepest = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message != WM_GETMINMAXINFO || m_hWnd == nullptr)
                return CTrackedWnd::WindowProc(message, wParam, lParam);
            ++m_depth;
            m_deepest = std::max(m_deepest, m_depth);
            SetWindowPos(nullptr, 0, 0, 320 + m_asked, 240, SWP_NOMOVE | SWP_NOZORDER);
            LRESULT result = CTrackedWnd::WindowProc(message, wParam, lParam);
            --m_depth;
            return result;
        }
    };
    CSelfSizingWnd wnd;
    wnd.m_minTrack = CSize(300, 200);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Tracked", WS_OVERLAPPEDWINDOW, 10, 20, 400, 300, nullptr, nullptr));
    wnd.ShowWindow(SW_SHOW);
    EXPECT_EQ(wnd.m_deepest, 1);
    EXPECT_EQ(Str(wnd.Window()->minimumSize()), "300x200");
    wnd.DestroyWindow();
}

} // namespace
