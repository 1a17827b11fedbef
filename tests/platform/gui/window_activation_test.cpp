// A window that goes (hidden or destroyed) leaves the activation and the keys with the
// window that had them, even when it goes before the window system has answered its
// showing: a progress window over work done between two messages is shown, asked to
// come to the top and gone again before any event is read.
#include "window_test_support.h"

#include "platform/gui/window_table_qt.h"
#include "tests/support/window_keys.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace {

void ProcessEvents()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QWidget* WidgetOf(HWND hWnd) { return AfxFindWindowRecord(hWnd)->outer; }

class WindowActivationTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(
            m_main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        AfxGetApp()->m_pMainWnd = &m_main;
        ASSERT_TRUE(m_find.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 5, 150, 25), &m_main, 7801));
        m_main.ShowWindow(SW_SHOW);
        m_find.SetFocus();
        ProcessEvents();
    }
    void TearDown() override
    {
        m_main.DestroyWindow();
        WindowTest::TearDown();
    }
    CWnd m_main;
    CEdit m_find;
};

TEST_F(WindowActivationTest, AWindowGoneBeforeItsShowingWasAnsweredLeavesTheKeysWhereTheyWere)
{
    ASSERT_EQ(::GetFocus(), m_find.m_hWnd);
    ASSERT_EQ(QApplication::activeWindow(), WidgetOf(m_main.m_hWnd));
    const struct {
        const char* name;
        bool tookFocus; // as a progress window does while it pumps messages
        bool destroyed;
    } cases[] = {
        {"destroyed", false, true},
        {"destroyed after taking the focus", true, true},
        {"hidden", false, false},
        {"hidden after taking the focus", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd progress;
        ASSERT_TRUE(progress.CreateEx(WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW, nullptr, "", WS_POPUP | WS_BORDER,
                                      CRect(0, 0, 300, 60), &m_main, 0));
        // All in one step, no event read in between.
        m_main.EnableWindow(FALSE);
        progress.ShowWindow(SW_SHOWNA);
        progress.BringWindowToTop();
        if (c.tookFocus)
            progress.SetFocus();
        m_main.EnableWindow(TRUE);
        const QPointer<QWidget> widget = WidgetOf(progress.m_hWnd);
        if (c.destroyed)
            progress.DestroyWindow();
        else
            progress.ShowWindow(SW_HIDE);
        ProcessEvents();

        if (c.destroyed) {
            EXPECT_TRUE(widget == nullptr || widget->windowHandle() == nullptr ||
                        widget->windowHandle()->handle() == nullptr)
                << "nothing of it is left for the window system to answer";
        }
        EXPECT_EQ(QApplication::activeWindow(), WidgetOf(m_main.m_hWnd));
        EXPECT_EQ(::GetActiveWindow(), m_main.m_hWnd);
        EXPECT_EQ(::GetFocus(), m_find.m_hWnd);
        // A key goes where the window system sends it: to the application's focus.
        m_find.SetWindowText("");
        QWidget* keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        PressKeyOn(keys, Qt::Key_Z);
        CString typed;
        m_find.GetWindowText(typed);
        EXPECT_EQ(typed, CString("z"));
        if (!c.destroyed)
            progress.DestroyWindow();
        ProcessEvents();
    }
}

} // namespace
