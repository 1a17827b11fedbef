// Private bridge between windows and drawing: device contexts over a Qt
// painter. Included only by platform/gui .cpp files.
#pragma once

#include "platform/core/win_types.h"

class QPainter;
class QWidget;

// A device context that draws with `painter` (already begun on the widget or
// image being painted). The painter's state is saved here and restored by
// QtReleaseHdc, so whatever the program selects or changes stays local.
// `widget` may be null; it gives the window the DC belongs to.
HDC QtCreateHdcForPainter(QPainter* painter, QWidget* widget);

// The device context handed to owner-draw code of a control (WM_DRAWITEM):
// as QtCreateHdcForPainter, with the control's font selected (WM_SETFONT;
// the default interface font when it has none), as Windows does.
HDC QtCreateHdcForControl(QPainter* painter, QWidget* widget, HWND hControl);

// Ends a device context made by QtCreateHdcForPainter. Objects still selected
// are released, never deleted.
void QtReleaseHdc(HDC hdc);
