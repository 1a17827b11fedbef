// The hover hint over a window, as the window system shows it when the pointer rests
// there. Header only: it needs the window half, which the shared test support does not
// link.
#pragma once

#include "platform/gui/window_qt.h"
#include "platform/gui/wnd.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <string>

// The hint shown over the window (near its top-left corner); empty when none shows.
inline std::string HoverHint(CWnd* pWnd)
{
    QWidget* pWidget = pWnd != nullptr ? QtWidgetFromHwnd(pWnd->GetSafeHwnd()) : nullptr;
    if (pWidget == nullptr)
        return "(no window)";
    QToolTip::hideText();
    const QPoint at(2, 2);
    QHelpEvent help(QEvent::ToolTip, at, pWidget->mapToGlobal(at));
    QApplication::sendEvent(pWidget, &help);
    const std::string hint = QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    QToolTip::hideText();
    return hint;
}
