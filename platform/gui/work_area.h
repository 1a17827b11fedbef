// The work area: the part of the screen that popups and centred windows keep
// to, clear of the desktop's panels.
#pragma once

#include "platform/gui/gdi_types.h"

// SystemParametersInfo actions.
#define SPI_SETWORKAREA 0x002F
#define SPI_GETWORKAREA 0x0030

// Win32: the work area (the screen less the desktop's panels, from the
// screen's available geometry) in a RECT; SPI_SETWORKAREA sets another one
// for the rest of the run (a null RECT goes back to the screen's). FALSE for
// other actions.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
