// Private: the picture of an icon handle, for the controls that show icons.
#pragma once

#include "platform/core/win_types.h"

#include <QPixmap>

// The icon drawn at size x size pixels: the system's standard icons
// (IDI_HAND, IDI_QUESTION ...) in the style's look, the program's icon
// resources from their icon files. A null pixmap for an unknown handle.
QPixmap AfxIconPixmap(HICON hIcon, int size);
