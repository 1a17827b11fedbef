// The scroll window: sizes and bars, keys, the wheel and dragging the content.
#include "ui/scroll_wnd.h"

#include "ui/msg_hook.h"

#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/work_area.h"
#include "tests/ui/shown_cursor.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class CTestScroll : public CScrollWnd {
public:
    int begins = 0;
    int ends = 0;
    int cancels = 0;
    void OnDraw(CDC* pDC) override
    {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    }
    void OnBeginDrag(UINT, int, int) override { ++begins; }
    void OnEndDrag(UINT, int, int) override { ++ends; }
    void OnCancelDrag() override { ++cancels; }
};

class ScrollWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, "Scrolling"));
        host->MoveWindow(0, 0, 400, 400);
        host->ShowWindow(SW_SHOW);
        ASSERT_TRUE(wnd.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), host, 600));
    }
    void TearDown() override
    {
        wnd.DestroyWindow();
        host->DestroyWindow();
    }
    void Key(UINT vk) { wnd.SendMessage(WM_KEYDOWN, vk, 0); }
    void Mouse(UINT msg, int x, int y) { wnd.SendMessage(msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y)); }
    void Large() { wnd.SetScrollSizes(1000, 800, CSize(100, 100), CSize(10, 10)); }

    CFrameWnd* host = nullptr;
    CTestScroll wnd;
};

TEST_F(ScrollWndTest, ContentThatFitsShowsNoBarsAndCannotBeDragged)
{
    wnd.SetScrollSizes(100, 100, CSize(0, 0), CSize(0, 0));
    EXPECT_EQ(wnd.m_sizePage, CSize(10, 10));
    EXPECT_EQ(wnd.m_sizeLine, CSize(1, 1));
    EXPECT_EQ(wnd.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(wnd.GetWindowScrollPos(), CPoint(0, 0));
    EXPECT_EQ(wnd.HitTestToCode(10, 10, 0), 0u);
    Mouse(WM_LBUTTONDOWN, 10, 10);
    EXPECT_FALSE(wnd.IsDragging());
    EXPECT_EQ(wnd.begins, 0);
    Key(VK_DOWN);
    EXPECT_EQ(wnd.GetWindowScrollPos(), CPoint(0, 0));
}

TEST_F(ScrollWndTest, KeysScrollByLinesPagesAndToTheEnds)
{
    Large();
    ASSERT_EQ(wnd.GetStyle() & (WS_HSCROLL | WS_VSCROLL), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
    int yLimit = wnd.GetScrollLimit(SB_VERT);
    CRect rc;
    wnd.GetClientRect(&rc);
    EXPECT_NEAR(yLimit, 800 - rc.Height(), 2);
    struct Step {
        UINT key;
        CPoint pos;
    } steps[] = {
        {VK_DOWN, CPoint(0, 10)},    {VK_NEXT, CPoint(0, 110)},           {VK_UP, CPoint(0, 100)},
        {VK_RIGHT, CPoint(10, 100)}, {VK_LEFT, CPoint(0, 100)},           {VK_LEFT, CPoint(0, 100)},
        {VK_END, CPoint(0, yLimit)}, {VK_PRIOR, CPoint(0, yLimit - 100)}, {VK_HOME, CPoint(0, 0)},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(wnd.GetWindowScrollPos(), s.pos) << "key " << s.key;
    }
}

TEST_F(ScrollWndTest, TheWheelScrollsThreeLinesOrAPage)
{
    Large();
    wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
    EXPECT_EQ(wnd.GetWindowScrollPos().y, 30);
    wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(-40))), 0);
    EXPECT_EQ(wnd.GetWindowScrollPos().y, 40);
    // One line upwards stands for a page.
    wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 40), 0);
    EXPECT_EQ(wnd.GetWindowScrollPos().y, 0);
    // Ctrl leaves the wheel to others.
    wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(static_cast<short>(-120))), 0);
    EXPECT_EQ(wnd.GetWindowScrollPos().y, 0);
}

// The wheel turned over the window, as the window system delivers it: each notch
// scrolls the lines the desktop sets, at most a page.
TEST_F(ScrollWndTest, ANotchOfTheWheelScrollsTheLinesTheDesktopSets)
{
    Large();
    UINT desktopLines = 0;
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &desktopLines, 0));
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == "Scrolling")
            window = top;
    ASSERT_NE(window, nullptr);
    struct Case {
        UINT nLines;
        int nMoved; // pixels, the line being 10 and the page 100
    } cases[] = {{1, 10}, {5, 50}, {3, 30}, {12, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLines);
        ASSERT_TRUE(::SystemParametersInfo(SPI_SETWHEELSCROLLLINES, c.nLines, nullptr, 0));
        EXPECT_EQ(GetMouseWheelScrollLines(), static_cast<int>(c.nLines));
        wnd.SendMessage(WM_VSCROLL, SB_TOP, 0);
        CPoint centre(50, 50);
        wnd.ClientToScreen(&centre);
        const QPoint global(centre.x, centre.y);
        QWidget* under = window->childAt(window->mapFromGlobal(global));
        ASSERT_NE(under, nullptr);
        QWheelEvent notch(under->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(under, &notch);
        EXPECT_EQ(wnd.GetWindowScrollPos().y, c.nMoved);
    }
    ::SystemParametersInfo(SPI_SETWHEELSCROLLLINES, desktopLines, nullptr, 0);
}

TEST_F(ScrollWndTest, TheCursorIsTheOpenHandOverContentThatCanBeDraggedAndTheClosedHandWhileDragging)
{
    auto setCursor = [&] {
        wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    PointAt(wnd, 50, 50);
    wnd.SetScrollSizes(100, 100, CSize(0, 0), CSize(0, 0));
    setCursor();
    EXPECT_EQ(ShownCursorId(), 0);
    Large();
    setCursor();
    EXPECT_EQ(ShownCursorId(), IDC_DRAG_OPEN_HAND);
    Mouse(WM_LBUTTONDOWN, 50, 50);
    EXPECT_EQ(ShownCursorId(), IDC_DRAG_CLOSED_HAND);
    Mouse(WM_MOUSEMOVE, 40, 40);
    PointAt(wnd, 40, 40);
    setCursor();
    EXPECT_EQ(ShownCursorId(), IDC_DRAG_CLOSED_HAND);
    Mouse(WM_LBUTTONUP, 40, 40);
    EXPECT_EQ(ShownCursorId(), IDC_DRAG_OPEN_HAND);
}

TEST_F(ScrollWndTest, DraggingMovesTheContentWithTheMouse)
{
    Large();
    EXPECT_EQ(wnd.HitTestToCode(50, 50, 0), static_cast<UINT>(IDC_DRAG_OPEN_HAND));
    // Three different cursors: arrow, open hand, closed hand.
    HCURSOR arrow = CScrollWnd::LoadScrollCursor(0);
    EXPECT_NE(CScrollWnd::LoadScrollCursor(IDC_DRAG_OPEN_HAND), arrow);
    EXPECT_NE(CScrollWnd::LoadScrollCursor(IDC_DRAG_CLOSED_HAND), arrow);
    EXPECT_NE(CScrollWnd::LoadScrollCursor(IDC_DRAG_CLOSED_HAND), CScrollWnd::LoadScrollCursor(IDC_DRAG_OPEN_HAND));
    wnd.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    ASSERT_EQ(wnd.GetWindowScrollPos(), CPoint(0, 100));
    Mouse(WM_LBUTTONDOWN, 100, 100);
    ASSERT_TRUE(wnd.IsDragging());
    EXPECT_EQ(wnd.begins, 1);
    EXPECT_EQ(::GetCursor(), CScrollWnd::LoadScrollCursor(IDC_DRAG_CLOSED_HAND));
    Mouse(WM_MOUSEMOVE, 80, 70);
    EXPECT_EQ(wnd.GetWindowScrollPos(), CPoint(20, 130));
    // Dragging towards the origin stops at 0.
    Mouse(WM_MOUSEMOVE, 150, 300);
    EXPECT_EQ(wnd.GetWindowScrollPos(), CPoint(0, 0));
    Mouse(WM_LBUTTONUP, 150, 300);
    EXPECT_FALSE(wnd.IsDragging());
    EXPECT_EQ(wnd.ends, 1);
    EXPECT_EQ(::GetCursor(), CScrollWnd::LoadScrollCursor(IDC_DRAG_OPEN_HAND));

    Mouse(WM_LBUTTONDOWN, 100, 100);
    wnd.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(wnd.IsDragging());
    EXPECT_EQ(wnd.cancels, 1);
    EXPECT_EQ(wnd.ends, 1);
}

TEST_F(ScrollWndTest, ShrinkingTheContentPullsThePositionBack)
{
    Large();
    Key(VK_END);
    ASSERT_GT(wnd.GetWindowScrollPos().y, 300);
    wnd.SetScrollSizes(1000, 300, CSize(100, 100), CSize(10, 10));
    EXPECT_LE(wnd.GetWindowScrollPos().y, 300 - 100);
    wnd.SetScrollSizes(50, 50, CSize(0, 0), CSize(0, 0));
    EXPECT_EQ(wnd.GetWindowScrollPos(), CPoint(0, 0));
    EXPECT_EQ(wnd.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
}

TEST_F(ScrollWndTest, TheThumbScrollsToItsTrackingPositionBeyondSixteenBits)
{
    wnd.SetScrollSizes(500, 200000, CSize(0, 0), CSize(0, 0));
    QScrollBar* bar = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* sb = qobject_cast<QScrollBar*>(w);
        if (sb != nullptr && sb->orientation() == Qt::Vertical && sb->isVisible() && sb->maximum() > 100000)
            bar = sb;
    }
    ASSERT_NE(bar, nullptr);
    bar->setSliderPosition(123456);
    EXPECT_EQ(wnd.GetWindowScrollPos().y, 123456);
    EXPECT_EQ(wnd.GetWindowScrollPos().x, 0);
}

TEST_F(ScrollWndTest, WithOnlyAHorizontalBarTheWheelScrollsSideways)
{
    wnd.SetScrollSizes(1000, 50, CSize(100, 0), CSize(10, 0));
    ASSERT_EQ(wnd.GetStyle() & (WS_HSCROLL | WS_VSCROLL), static_cast<DWORD>(WS_HSCROLL));
    wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(-120))), 0);
    EXPECT_EQ(wnd.GetWindowScrollPos(), CPoint(30, 0));
}

TEST(ScrollWndCreate, ABorderBecomesAClientEdge)
{
    CFrameWnd* host = new CFrameWnd;
    ASSERT_TRUE(host->Create(nullptr, "Edge"));
    CTestScroll wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "", WS_CHILD | WS_BORDER, CRect(0, 0, 50, 50), host, 601));
    EXPECT_EQ(wnd.GetStyle() & WS_BORDER, 0u);
    EXPECT_NE(wnd.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    wnd.DestroyWindow();
    host->DestroyWindow();
}

} // namespace
