// Window handles, synchronous and posted messages, message maps and the idle pass.
#include "window_test_support.h"

#include "tests/support/window_keys.h"

#include "platform/gui/window_qt.h"

#include <QApplication>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>

namespace {

const UINT WM_TEST_VALUE = WM_USER + 14;
const UINT WM_TEST_POST = WM_APP + 3;

class CCountingWnd : public CWnd {
public:
    int m_nValues = 0;
    int m_nValuesSeenByPoster = -1;
    WPARAM m_lastValue = 0;
    int m_nSized = 0;
    int m_nCreated = 0;
    std::vector<UINT> m_order;

protected:
    LRESULT OnValue(WPARAM wParam, LPARAM)
    {
        ++m_nValues;
        m_lastValue = wParam;
        m_order.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    LRESULT OnPost(WPARAM, LPARAM)
    {
        PostMessage(WM_TEST_VALUE, 42, 0);
        PostMessage(WM_TEST_VALUE, 43, 0);
        m_nValuesSeenByPoster = m_nValues;
        return 7;
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        ++m_nCreated;
        return CWnd::OnCreate(lpcs);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        ++m_nSized;
        CWnd::OnSize(nType, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_MESSAGE(WM_TEST_VALUE, &CCountingWnd::OnValue)
    ON_MESSAGE(WM_TEST_POST, &CCountingWnd::OnPost)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

using WindowMessagesTest = WindowTest;

// A window that counts its characters and leaves them, as its keys, to the default
// processing.
class CCharCountingWnd : public CWnd {
public:
    std::vector<UINT> m_chars;

protected:
    afx_msg void OnChar(UINT nChar, UINT, UINT)
    {
        m_chars.push_back(nChar);
        Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCharCountingWnd, CWnd)
    ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(WindowMessagesTest, AKeyLeftToTheDefaultProcessingMakesOneCharacter)
{
    // With a scroll bar the window's client sits inside a container of its own; the key
    // must not reach the window a second time through it.
    CWnd frame;
    ASSERT_TRUE(
        frame.CreateEx(0, nullptr, "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr));
    CCharCountingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 10, 10, 200, 100,
                             frame.GetSafeHwnd(), nullptr));
    frame.SetFocus();
    QCoreApplication::processEvents();
    wnd.SetFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(::GetFocus(), wnd.GetSafeHwnd());
    ASSERT_TRUE(PressKeyIn("Keys", Qt::Key_K));
    EXPECT_EQ(std::vector<UINT>{UINT('k')}, wnd.m_chars);
    wnd.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(WindowMessagesTest, PostedPrivateMessageArrivesOnceAfterTheHandlerReturns)
{
    CCountingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "counting", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr));
    EXPECT_EQ(wnd.m_nCreated, 1);
    EXPECT_GE(wnd.m_nSized, 1);

    EXPECT_EQ(wnd.SendMessage(WM_TEST_POST), 7); // synchronous: the handler's answer
    EXPECT_EQ(wnd.m_nValuesSeenByPoster, 0);
    EXPECT_EQ(wnd.m_nValues, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(wnd.m_nValues, 2);
    EXPECT_EQ(wnd.m_order, (std::vector<UINT>{42, 43})); // in the order posted
    AfxPumpUntilIdle();
    EXPECT_EQ(wnd.m_nValues, 2); // exactly once each
    wnd.DestroyWindow();
}

// Counts the desktop-change messages a window hears.
class CDesktopListenerWnd : public CWnd {
public:
    int m_nColourChanges = 0;
    int m_nSettingChanges = 0;

protected:
    afx_msg void OnSysColorChange() { ++m_nColourChanges; }
    afx_msg void OnSettingChange(UINT, LPCTSTR) { ++m_nSettingChanges; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDesktopListenerWnd, CWnd)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

TEST_F(WindowMessagesTest, DesktopColourAndFontChangesReachTopLevelWindowsOnly)
{
    CDesktopListenerWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr));
    CDesktopListenerWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &top, 1));
    AfxPumpUntilIdle();

    const QPalette palette = QApplication::palette();
    QPalette changed(palette);
    changed.setColor(QPalette::Window, QColor(10, 120, 30));
    QApplication::setPalette(changed);
    AfxPumpUntilIdle();
    EXPECT_GE(top.m_nColourChanges, 1);
    EXPECT_EQ(0, child.m_nColourChanges);
    QApplication::setPalette(palette);

    const QFont font = QApplication::font();
    QFont bigger(font);
    bigger.setPointSize(font.pointSize() + 5);
    QApplication::setFont(bigger);
    AfxPumpUntilIdle();
    EXPECT_GE(top.m_nSettingChanges, 1);
    EXPECT_EQ(0, child.m_nSettingChanges);
    QApplication::setFont(font);
    AfxPumpUntilIdle();
    top.DestroyWindow();
}

TEST_F(WindowMessagesTest, HandlesNameLiveWindowsOnly)
{
    CCountingWnd* pWnd = new CCountingWnd;
    ASSERT_TRUE(pWnd->CreateEx(0, nullptr, "one", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    HWND h = pWnd->m_hWnd;
    EXPECT_TRUE(::IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), pWnd);
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(1, 2, 31, 22), pWnd, 1234));
    EXPECT_EQ(pWnd->GetDlgItem(1234), &child);
    EXPECT_EQ(::GetParent(child.m_hWnd), h);
    CRect rc;
    child.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 30);
    EXPECT_EQ(rc.Height(), 20);

    pWnd->DestroyWindow();
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    // A message to a dead window is dropped and never delivered later.
    EXPECT_FALSE(::PostMessage(h, WM_TEST_VALUE, 1, 0));
    EXPECT_EQ(::SendMessage(h, WM_TEST_VALUE, 1, 0), 0);
    delete pWnd;
}

// A window that counts the cursor questions and the mouse moves it is sent.
class CCursorCountingWnd : public CWnd {
public:
    int m_nSetCursor = 0;
    int m_nMoves = 0;

protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        ++m_nSetCursor;
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    afx_msg void OnMouseMove(UINT, CPoint) { ++m_nMoves; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCursorCountingWnd, CWnd)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

TEST_F(WindowMessagesTest, AWindowThatHasCapturedTheMouseKeepsItsCursorWhileTheMouseMoves)
{
    CCursorCountingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "moves", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr));
    QWidget* widget = QtWidgetFromHwnd(wnd.m_hWnd);
    ASSERT_NE(widget, nullptr);
    auto move = [&](int x) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 10), widget->mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    move(10);
    EXPECT_EQ(wnd.m_nSetCursor, 1);
    wnd.SetCapture();
    move(20);
    move(30);
    EXPECT_EQ(wnd.m_nSetCursor, 1);
    EXPECT_EQ(wnd.m_nMoves, 3);
    ::ReleaseCapture();
    move(40);
    EXPECT_EQ(wnd.m_nSetCursor, 2);
    wnd.DestroyWindow();
}

TEST_F(WindowMessagesTest, SubclassedWindowProcedureSeesMessagesFirst)
{
    CCountingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "hooked", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    static WNDPROC s_old = nullptr;
    static int s_seen = 0;
    s_seen = 0;
    s_old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
        wnd.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_TEST_VALUE)
                ++s_seen;
            return ::CallWindowProc(s_old, h, m, w, l);
        })));
    wnd.SendMessage(WM_TEST_VALUE, 5, 0);
    EXPECT_EQ(s_seen, 1);
    EXPECT_EQ(wnd.m_nValues, 1);
    ::SetWindowLongPtr(wnd.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_old));
    wnd.DestroyWindow();
}

TEST_F(WindowMessagesTest, TimerMessagesArriveThroughTheLoop)
{
    class CTimerWnd : public CWnd {
    public:
        int m_ticks = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_TIMER && wParam == 9) {
                ++m_ticks;
                KillTimer(9);
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "timer", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    wnd.SetTimer(9, 10, nullptr);
    for (int i = 0; i < 200 && wnd.m_ticks == 0; ++i) {
        ::WaitMessage();
        AfxPumpUntilIdle();
    }
    EXPECT_EQ(wnd.m_ticks, 1);
    wnd.DestroyWindow();
}

} // namespace

namespace {

class CLoopWnd : public CWnd {
public:
    int m_starts = 0;
    int m_idleUpdates = 0;

protected:
    LRESULT OnStart(WPARAM, LPARAM)
    {
        ++m_starts;
        SetTimer(3, 20, nullptr);
        return 0;
    }
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        ++m_idleUpdates;
        return 0;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        // A loaded machine may deliver the timer before the loop first
        // waits: the quit comes once an idle pass was seen.
        if (m_idleUpdates == 0 && ++m_early < 100)
            return;
        KillTimer(3);
        ::PostQuitMessage(5);
    }
    int m_early = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoopWnd, CWnd)
    ON_MESSAGE(WM_USER + 1, &CLoopWnd::OnStart)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CLoopWnd::OnIdleUpdate)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(WindowMessagesTest, MessageLoopRunsIdlePassesUntilTheQuitMessage)
{
    CLoopWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    CWinApp* app = AfxGetApp();
    app->m_pMainWnd = &wnd;
    wnd.PostMessage(WM_USER + 1);
    EXPECT_EQ(app->Run(), 5);
    EXPECT_EQ(wnd.m_starts, 1);
    EXPECT_GE(wnd.m_idleUpdates, 1);
    app->m_pMainWnd = nullptr;
    MSG msg;
    EXPECT_FALSE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)); // the loop took it
    wnd.DestroyWindow();
}

} // namespace
