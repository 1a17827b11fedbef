// The pictures of the main window's large toolbar (bitmap resource 103): one
// 48 x 51 cell per button, a pictogram above the button's short name, drawn
// on the button grey that the toolbar makes transparent.
#pragma once

#include "platform/core/core.h"

#include <vector>

#define TOOLBAR_PICTURE_WIDTH 48
#define TOOLBAR_PICTURE_HEIGHT 51

// Draws the pictures (the names in the current wording) and registers them
// as bitmap 103; TRUE when done.
BOOL RegisterMainToolbarPictures();
// The packed bitmap (header and bottom-up 24-bit pixels) last registered.
const std::vector<BYTE>& GetMainToolbarPictures();
// The buttons' short names as the pictures show them, in the current wording.
void GetMainToolbarLabels(CStringArray& labels);
