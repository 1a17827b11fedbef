// Program-wide start-up values of the user-interface toolkit: the shared fonts
// and image lists that the application's start-up creates before any window.
#pragma once

#include "platform/core/afx.h"

class CFont;
class CImageList;

// Screen bits per pixel (planes times bits, capped at 24).
extern int g_nScreenBitsPerPixel;

// The program's standard dialog font (the stock default GUI font); NULL before start-up.
extern CFont* g_pDialogFont;
// The small text font (nine tenths of the standard height) for notes and tips.
extern CFont* g_pSmallFont;
// The menu font, from the system's menu metrics.
extern CFont* g_pMenuFont;

// The shared command image lists (normal and disabled, 16 x 15 cells) of
// bitmap resource 1351; NULL before start-up. An image number names the
// image at its index times 256.
CImageList* GetCommandImageList(BOOL disabled);

// The desktop's work area in screen coordinates.
CRect GetDesktopWorkArea();

// Creates the fonts, the command image lists and the colour table (the fonts
// and lists are freed when the program ends), and installs the toolkit's
// answers to the platform (the help failure report). Part of the
// application's start-up; safe to call again.
void InitUiGlobals();
