// A click on the main window's toolbar leaves the keyboard where it was: on an empty
// part of the bar, on a greyed button, or on a button whose window is closed again, the
// record list keeps the focus and Down moves to the next animal at once.
#include "app/app_command_ids.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_table_qt.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

// The window system's own mouse input (as the test library of Qt sends it): a click so
// delivered moves the focus as a real one does.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

// A click at a point of a window's client area, from the window system.
void ClickFromTheWindowSystem(CWnd& window, CPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    WindowRecord* record = AfxFindWindowRecord(window.GetSafeHwnd());
    ASSERT_NE(record, nullptr);
    QWidget* widget = record->client;
    QWidget* top = widget->window();
    ASSERT_NE(top->windowHandle(), nullptr);
    const QPointF local = widget->mapTo(top, QPoint(point.x, point.y));
    const QPointF global = widget->mapToGlobal(QPoint(point.x, point.y));
    static int time = 1000;
    qt_handleMouseEvent(top->windowHandle(), local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier,
                        time += 500);
    qt_handleMouseEvent(top->windowHandle(), local, global, Qt::NoButton, button, QEvent::MouseButtonRelease,
                        Qt::NoModifier, time += 50);
    PumpEventsFor(30);
    AfxPumpUntilIdle();
}

class ToolBarFocus : public SampleKennelWindow {
protected:
    // The middle of the button of a command, in the bar's client area.
    CPoint ButtonPoint(UINT command)
    {
        CToolBarCtrl& bar = m_frame->m_wndToolBar.GetToolBarCtrl();
        CRect button;
        bar.GetItemRect(static_cast<int>(bar.CommandToIndex(command)), &button);
        return CPoint(button.left + 8, button.CenterPoint().y);
    }
    // A point of the bar below its last button.
    CPoint EmptyPoint()
    {
        CToolBarCtrl& bar = m_frame->m_wndToolBar.GetToolBarCtrl();
        CRect last;
        bar.GetItemRect(bar.GetButtonCount() - 1, &last);
        CRect client;
        m_frame->m_wndToolBar.GetClientRect(&client);
        return CPoint(client.CenterPoint().x, (last.bottom + client.bottom) / 2);
    }
};

TEST_F(ToolBarFocus, AClickOnTheToolBarLeavesTheKeyboardOnTheRecordList)
{
    const struct {
        const char* where;
        bool button;
        UINT command;
    } clicks[] = {
        {"an empty part of the bar", false, 0},
        {"the greyed Forward button", true, ID_REGDOC_RECORD_FORWARD},
        {"the Update button, its window cancelled", true, ID_RECORD_UPDATE},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.where);
        m_frame->ActivateFrame();
        m_records->m_wndList.SetFocus();
        m_records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        AfxPumpUntilIdle();
        ASSERT_EQ(::GetFocus(), m_records->m_wndList.GetSafeHwnd());
        const CPoint point = click.button ? ButtonPoint(click.command) : EmptyPoint();
        ClickFromTheWindowSystem(m_frame->m_wndToolBar, point);
        EXPECT_EQ(::GetFocus(), m_records->m_wndList.GetSafeHwnd()) << "the record list keeps the focus";
        const DWORD before = m_records->GetCurrentRecordNo();
        PressKeyAtTheFocus(Qt::Key_Down);
        AfxPumpUntilIdle();
        EXPECT_NE(m_records->GetCurrentRecordNo(), before) << "Down moves to the next animal";
    }
    GrabPicture(*m_frame, "main_window_after_toolbar_clicks");
}

// A right-click on a button opens the bar's menu; Escape closes it, and once the mouse
// has left, the button looks as it did before: not pressed, with no frame.
TEST_F(ToolBarFocus, AButtonRightClickedLooksAsBeforeOnceTheMenuIsClosed)
{
    m_frame->ActivateFrame();
    AfxPumpUntilIdle();
    CToolBarCtrl& bar = m_frame->m_wndToolBar.GetToolBarCtrl();
    CRect button;
    bar.GetItemRect(static_cast<int>(bar.CommandToIndex(ID_RECORD_UPDATE)), &button);
    const QRect area(button.left, button.top, button.Width(), button.Height());
    WindowRecord* record = AfxFindWindowRecord(m_frame->m_wndToolBar.GetSafeHwnd());
    ASSERT_NE(record, nullptr);
    const QImage before = record->client->grab().toImage().copy(area);
    bool menuShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || menuShown)
            return;
        menuShown = true;
        PressKeyOn(menu, Qt::Key_Escape);
    });
    watch.start(10);
    QTimer::singleShot(3000, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
    });
    // As on X11: the press asks for the bar's menu, and the menu's popup takes the
    // release. The real menu, closed by Escape as the user closes it.
    AfxSetUnansweredModalResult(FALSE);
    const CPoint point = ButtonPoint(ID_RECORD_UPDATE);
    QWidget* top = record->client->window();
    const QPoint local(point.x, point.y);
    const QPointF global = record->client->mapToGlobal(local);
    qt_handleMouseEvent(top->windowHandle(), record->client->mapTo(top, local), global, Qt::RightButton,
                        Qt::RightButton, QEvent::MouseButtonPress, Qt::NoModifier, 5000);
    PumpEventsFor(30);
    if (!menuShown)
        m_frame->m_wndToolBar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_frame->m_wndToolBar.GetSafeHwnd()),
                                          MAKELPARAM(global.x(), global.y()));
    PumpEventsFor(100);
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    watch.stop();
    EXPECT_TRUE(menuShown) << "the right-click opened the bar's menu";
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
    // The mouse leaves the bar.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(record->client, &leave);
    PumpEventsFor(30);
    const QImage after = record->client->grab().toImage().copy(area);
    after.save(QString::fromStdString(PicturePath("toolbar_button_after_right_click.png")));
    EXPECT_EQ(before, after) << "the button is drawn as before the right-click";
}

} // namespace
