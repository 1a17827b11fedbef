// Private: the pictures of icon handles, for the controls that show icons and
// for the title bars of top-level windows.
#pragma once

#include "platform/core/win_types.h"

#include <QIcon>
#include <QPixmap>

// The icon drawn at size x size pixels: the system's standard icons
// (IDI_HAND, IDI_QUESTION ...) in the style's look, the program's icon
// resources from their icon files. A null pixmap for an unknown handle.
QPixmap AfxIconPixmap(HICON hIcon, int size);

// The icon with every picture of its icon file (or the style's standard
// icon); a null icon for an unknown handle.
QIcon AfxIconQIcon(HICON hIcon);

// The program's icon, as the desktop shows it for the program file on
// Windows: its first icon resource (with an id: an icon handle names one by
// its id); nullptr when it has none.
HICON AfxProgramIcon();

// Every top-level window without an icon of its own (WM_SETICON) shows the
// program's icon in its title bar, rather than the window manager's blank
// one: the Qt application's window icon follows the program's first icon
// resource, looked up again each time (a test may register another).
void AfxShowProgramIconInWindows();
