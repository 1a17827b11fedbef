// Keys pressed in the windows of the window tests, as the window system delivers them:
// first to the window's shortcuts (mnemonics), then to the focused control.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

// Qt's own delivery of a key from the window system (as its test library uses it).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
// Qt's own delivery of a key to the shortcuts of a window (as its test library uses it).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

// The visible top-level window with this title; null when there is none.
inline QWidget* VisibleWindowTitled(const char* windowTitle)
{
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QString::fromUtf8(windowTitle))
            window = top;
    return window;
}

// The modifier keys held with a key let go after it, Shift, then Ctrl, then Alt, each
// released from the window system where the keyboard's focus is, as a person lets go,
// with the modifiers still held after it: a modifier left held would stay down for every
// window (and every test) after, in the program's record of the keys and in Qt's own.
inline void ReleaseModifierKeys(QWidget* focus, Qt::KeyboardModifiers held)
{
    const struct {
        Qt::KeyboardModifier modifier;
        int key;
    } kModifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    for (const auto& m : kModifierKeys) {
        if (!(held & m.modifier))
            continue;
        held &= ~m.modifier;
        QWindow* window = focus != nullptr ? focus->window()->windowHandle() : nullptr;
        if (window == nullptr)
            window = QGuiApplication::focusWindow();
        if (window != nullptr)
            qt_handleKeyEvent(window, QEvent::KeyRelease, m.key, held);
    }
}

// A Qt key (with Qt modifiers) pressed and released on this widget, as the window system
// delivers it: first to the window's shortcuts (mnemonics), then to the widget; the
// modifiers are let go after the key.
inline void PressKeyOn(QWidget* focus, int qtKey, int qtModifiers = 0)
{
    const Qt::KeyboardModifiers modifiers(qtModifiers);
    // The text the window system gives with the key: the letter, or the control
    // character of Esc, Enter, Tab and Backspace.
    QString text;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        text = QChar('a' + (qtKey - Qt::Key_A));
    else if (qtKey == Qt::Key_Escape)
        text = QChar(0x1B);
    else if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        text = QChar('\r');
    else if (qtKey == Qt::Key_Tab)
        text = QChar('\t');
    else if (qtKey == Qt::Key_Backspace)
        text = QChar('\b');
    if (!qt_sendShortcutOverrideEvent(focus, 0, qtKey, modifiers, text, false, 1)) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
        QCoreApplication::sendEvent(focus, &press);
    }
    const QPointer<QWidget> stillThere(focus);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(focus, &release);
    ReleaseModifierKeys(stillThere, modifiers);
    QCoreApplication::processEvents();
}

// A Qt key (with Qt modifiers) pressed and released where the focus of the window is;
// false when there is no such window.
inline bool PressKeyIn(const char* windowTitle, int qtKey, int qtModifiers = 0)
{
    QWidget* window = VisibleWindowTitled(windowTitle);
    if (window == nullptr)
        return false;
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    PressKeyOn(window->focusWidget() != nullptr ? window->focusWidget() : window, qtKey, qtModifiers);
    return true;
}

// A Qt key pressed where the keyboard is as the user finds it: at the focus of the active
// window, which is not activated first; false when no window has the focus.
inline bool PressKeyAtTheFocus(int qtKey, int qtModifiers = 0)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return false;
    PressKeyOn(focus, qtKey, qtModifiers);
    return true;
}

// Text typed key by key where the keyboard is (the focus of the active window), each
// character with its key: letters, digits, space and the punctuation of file names.
inline bool TypeAtTheFocus(const char* text)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return false;
    for (const char* c = text; *c != '\0'; ++c) {
        const QChar typed = QChar::fromLatin1(*c);
        const QChar upper = typed.toUpper();
        const int key = upper >= QChar('A') && upper <= QChar('Z') ? int(Qt::Key_A) + (upper.unicode() - 'A')
                                                                   : int(upper.unicode());
        QKeyEvent press(QEvent::KeyPress, key, typed.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(typed));
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, typed.isUpper() ? Qt::ShiftModifier : Qt::NoModifier,
                          QString(typed));
        QCoreApplication::sendEvent(focus, &release);
        ReleaseModifierKeys(focus, typed.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QCoreApplication::processEvents();
    return true;
}

// Text in any script typed where the keyboard is: each character as the window system
// gives it from a key of another layout or an input method, with no key code of its own.
inline bool TypeTextAtTheFocus(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return false;
    for (const char32_t character : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&character, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(focus, &release);
    }
    QCoreApplication::processEvents();
    return true;
}

// The text typed over everything in the focused field of the window (Ctrl+A first), as a
// user replaces a suggested name; false when there is no such window.
inline bool TypeOverIn(const char* windowTitle, const char* text)
{
    return PressKeyIn(windowTitle, Qt::Key_A, Qt::ControlModifier) && TypeAtTheFocus(text);
}

// Lets the event loop run a while: a mnemonic clicks its button a moment later.
inline void PumpEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Lets the event loop run until the window shows what a step should lead to, or the
// time is up; answers whether it came. A loaded machine may take longer than a fixed
// pump for what a user sees at once.
template <typename Condition>
bool PumpEventsUntil(Condition reached, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (!reached()) {
        if (timer.elapsed() >= milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
