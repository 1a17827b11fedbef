// Private: the Qt cursor of a cursor handle, for SetCursor and for tests.
#pragma once

#include "platform/core/win_types.h"

#include <QCursor>

// The system's standard cursors (IDC_ARROW ...) as Qt's shapes, the
// program's cursor resources as their picture and hot spot. The arrow for a
// handle that is neither.
QCursor AfxCursorOf(HCURSOR hCursor);
