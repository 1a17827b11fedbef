// The command ids of the toolkit layer (foundation, ui): each named once, here, and
// used by name in the code and the resource scripts of this layer and of the layers
// above. Plain defines, so that the resource compiler reads them too.
#pragma once

// The range menus of push-button items in generated dialogs may use.
#define ID_DYN_PUSH_BUTTON_MENU_FIRST 39252
#define ID_DYN_PUSH_BUTTON_MENU_LAST 39351
// Posted to a dialog once it shows, to show its first-show notice.
#define ID_SHOW_NOTICE 39903
// The plain-text print job's own print command.
#define ID_TEXT_PRINT_NO_UI_PRINT 40199
