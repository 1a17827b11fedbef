// The user drags a top-level window's corner in the window tests, as a window manager lets
// the user: the size stays within the smallest and largest size the window told the window
// system, and the window hears of its new size from the window system.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

// The size the window has after the drag.
inline QSize DragWindowCornerTo(QWidget* window, QSize wanted)
{
    QWindow* handle = window->windowHandle();
    if (handle == nullptr)
        return window->size();
    handle->resize(wanted.expandedTo(handle->minimumSize()).boundedTo(handle->maximumSize()));
    QCoreApplication::processEvents();
    return window->size();
}
