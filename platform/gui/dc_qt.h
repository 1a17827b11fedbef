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

// Ends a device context made by QtCreateHdcForPainter. Objects still selected
// are released, never deleted.
void QtReleaseHdc(HDC hdc);
