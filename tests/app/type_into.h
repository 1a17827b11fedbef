// Typing into the program's windows in the application tests, key by key as the window
// system delivers the keys.
#pragma once

#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "tests/support/window_keys.h"

#include <gtest/gtest.h>

#include <cctype>

// Keys typed into a control of a window as the window system delivers them; the control
// is emptied first.
inline void TypeInto(CWnd& window, CWnd& control, const char* text)
{
    control.SetFocus();
    control.SendMessage(EM_SETSEL, 0, -1);
    CString title;
    window.GetWindowText(title);
    QWidget* top = VisibleWindowTitled(title);
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_NE(top->focusWidget(), nullptr);
    QWidget* focus = top->focusWidget();
    auto send = [focus](int key, const QString& typed) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(focus, &release);
        AfxPumpUntilIdle();
    };
    send(Qt::Key_Delete, QString());
    for (const char* c = text; *c != '\0'; ++c) {
        const char upper = char(toupper(static_cast<unsigned char>(*c)));
        const int key = upper >= 'A' && upper <= 'Z' ? int(Qt::Key_A) + (upper - 'A')
                        : *c == ' '                  ? int(Qt::Key_Space)
                                                     : int(*c);
        send(key, QString(QChar(*c)));
    }
}
