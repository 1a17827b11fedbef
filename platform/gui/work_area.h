// The desktop's settings that SystemParametersInfo reads: the work area (the
// part of the screen that popups and centred windows keep to, clear of the
// desktop's panels) and the lines the mouse wheel scrolls per notch.
#pragma once

#include "platform/gui/gdi_types.h"

#include <vector>

// SystemParametersInfo actions.
#define SPI_SETWORKAREA 0x002F
#define SPI_GETWORKAREA 0x0030
#define SPI_GETWHEELSCROLLLINES 0x0068
#define SPI_SETWHEELSCROLLLINES 0x0069

// Win32: the work area (the screen less the desktop's panels, from the
// screen's available geometry) in a RECT; SPI_SETWORKAREA sets another one
// for the rest of the run (a null RECT goes back to the screen's).
// SPI_GETWHEELSCROLLLINES gives the desktop's lines per wheel notch (Qt's
// style hint, which follows the desktop's setting) in a UINT, and
// SPI_SETWHEELSCROLLLINES sets them from uiParam for the rest of the run
// (a count of lines: Qt knows no page per notch, nor none). FALSE for other
// actions, and for the wheel without a Qt application.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

// The place of a top-level window whose frame, drawn around it by the window system (its
// title bar and borders: `frame` holds their thickness on each side), must lie in the work
// area: no larger than the work area less the frame, and moved inside it as far as it
// must. A place that fits is kept.
RECT AfxFitWindowToWorkArea(const RECT& window, const RECT& frame, const RECT& workArea);
// The work areas of the desktop's screens, the primary screen's first (the one set with
// SPI_SETWORKAREA stands for it); the others in the order the window system gives them.
std::vector<RECT> AfxGetWorkAreas();
// A place on several screens: fitted, as AfxFitWindowToWorkArea fits it, into the work
// area its frame lies on most, and only where it lies on none into the nearest; a place on
// a screen other than the first stays there.
RECT AfxFitWindowToWorkAreas(const RECT& window, const RECT& frame, const std::vector<RECT>& workAreas);
// The thickness of the window system's frame on each side of a top-level window (left,
// top, right, bottom). Known once the window is shown; before that, the frame last seen on
// a window with a title bar, else none. None for a child or a window without a frame.
RECT AfxGetWindowFrameThickness(HWND hWnd);
