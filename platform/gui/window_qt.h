// Private bridge between the window half and the drawing half of the GUI
// platform layer. Included only by .cpp files under platform/gui.
#pragma once

#include "platform/core/win_types.h"

class QWidget;
class QPainter;

// The Qt widget behind a live window handle, or nullptr when the handle names
// no live window.
QWidget* QtWidgetFromHwnd(HWND hWnd);

// The painter of the paint event being handled for the window right now
// (inside WM_PAINT), or nullptr when the window is not being painted.
QPainter* QtPaintPainterFromHwnd(HWND hWnd);

// The window handle of a widget created by the window layer, or nullptr.
HWND QtHwndFromWidget(const QWidget* widget);
