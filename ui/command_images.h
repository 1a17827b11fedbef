// The shared command images: bitmap resource 1351, 16 x 15 cells, normal
// images in the top row and disabled ones below, magenta transparent.
#pragma once

#include "platform/core/win_types.h"

#include <vector>

#define IDB_COMMAND_IMAGES 1351
#define COMMAND_IMAGE_COUNT 121
#define COMMAND_IMAGE_WIDTH 16
#define COMMAND_IMAGE_HEIGHT 15

// The packed bitmap (header and bottom-up 24-bit pixels) of the strip.
const std::vector<BYTE>& GetCommandImagesBitmap();

// Pictures drawn only for the toolbars from which menus take their items' pictures,
// numbered after the strip's images (they are not part of bitmap 1351).
enum MenuPicture {
    MENU_PICTURE_LARGE_TOOLBAR = COMMAND_IMAGE_COUNT,
    MENU_PICTURE_SMALL_TOOLBAR,
    MENU_PICTURE_BACKUP,
    MENU_PICTURE_RESTORE,
    MENU_PICTURE_TEST_BACKUP,
    MENU_PICTURE_DATABASE_PROPERTIES,
    MENU_PICTURE_IMPORT_DATABASE,
    MENU_PICTURE_TEXT_IMPORT,
    MENU_PICTURE_ORGANISE_FORMS,
    MENU_PICTURE_DOC_FORM_TEMPLATES,
    MENU_PICTURE_TEXT_FORM_TEMPLATES,
    MENU_PICTURE_HTML_FORM_TEMPLATES,
    MENU_PICTURE_EXPORT_FORM,
    MENU_PICTURE_FORM_PRINTER,
    MENU_PICTURE_PRINTER_CONFIGS,
    MENU_PICTURE_REPORT_LAYOUTS,
    MENU_PICTURE_CONTACT_TITLES,
    MENU_PICTURE_PHONE_FORMATS,
    MENU_PICTURE_TERMINOLOGY,
    MENU_PICTURE_CHANGE_CASE,
    MENU_PICTURE_RESET_CONFIGURATION,
    MENU_PICTURE_SEARCH_AND_TAG,
    MENU_PICTURE_LITTER,
    MENU_PICTURE_TUTORIAL,
    MENU_PICTURE_LINKED_RECORDS,
    MENU_PICTURE_QUESTIONS,
    MENU_PICTURE_END
};

// Registers bitmap resource `bitmapId` for the toolbar of the same id: the command images
// named (by image index, or a menu picture above), in order, as one row of 16 x 15 cells on
// the button grey, the look of a toolbar bitmap from which menus take their items'
// pictures. TRUE when done.
BOOL RegisterCommandImageToolbar(UINT bitmapId, const int* imageIndexes, int count);
