// The toolbars from which menus take the pictures that the main menu's toolbar (104)
// does not hold: 105, the pictures of the large toolbar's context menu, and 106, the
// commands that are only pictures (shown for other commands through the menu-image alias
// maps, beside forms by their image indexes and beside the parent links' entries). Neither
// is shown as a toolbar; their bitmaps are drawn at start-up from the command images.
#pragma once

#include "platform/core/core.h"

#define IDR_TOOLBAR_MENU_IMAGES 105
#define IDR_IMAGE_COMMANDS 106

// Draws and registers the bitmap of toolbar 105 or 106, each button's picture chosen by
// its command; FALSE when the toolbar holds a command without a picture here.
BOOL RegisterToolbarMenuImages();
BOOL RegisterImageCommandImages();
