// The cursor that a window shows: the handle last set and the cursor that
// the widget under the mouse carries, named by its cursor resource id.
#pragma once

#include "platform/gui/cursor_qt.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "platform/gui/wnd.h"
#include "ui/cursor_ids.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <initializer_list>
#include <vector>

// Puts the mouse over a client point of the window.
inline void PointAt(CWnd& wnd, int x, int y)
{
    CPoint pt(x, y);
    wnd.ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
}

inline bool SameCursor(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    return a.shape() != Qt::BitmapCursor ||
           (a.hotSpot() == b.hotSpot() && a.pixmap().toImage() == b.pixmap().toImage());
}

// 0 for the arrow, the id of one of the program's cursors (the toolkit's and
// those of higher layers named), -1 for another cursor or when the widget
// under the mouse shows another than the one set.
inline int ShownCursorId(std::initializer_list<UINT> higherIds = {})
{
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    std::vector<UINT> ids = {0u, UINT(IDC_DRAG_CLOSED_HAND), UINT(IDC_DRAG_OPEN_HAND), UINT(IDC_COLUMN_DIVIDER)};
    ids.insert(ids.end(), higherIds);
    for (UINT id : ids) {
        HCURSOR cursor =
            id == 0 ? ::LoadCursor(nullptr, IDC_ARROW) : ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
        if (::GetCursor() == cursor)
            return under != nullptr && SameCursor(under->cursor(), AfxCursorOf(cursor)) ? static_cast<int>(id) : -1;
    }
    return -1;
}

// A mouse event as Qt delivers it to the widget under a client point of the
// window, the mouse put there first.
inline void MouseEventAt(CWnd& wnd, QEvent::Type type, int x, int y, Qt::MouseButtons buttons)
{
    PointAt(wnd, x, y);
    const QPoint global = QCursor::pos();
    QWidget* under = QApplication::widgetAt(global);
    if (under == nullptr)
        return;
    const QPointF local = under->mapFromGlobal(global);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(QWidget::mouseGrabber() != nullptr ? QWidget::mouseGrabber() : under, &event);
}
