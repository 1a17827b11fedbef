// The shared command images: bitmap resource 1351, 16 x 15 cells, normal
// images in the top row and disabled ones below, magenta transparent.
#pragma once

#include "platform/core/win_types.h"

#include <vector>

#define IDB_COMMAND_IMAGES 1351
#define COMMAND_IMAGE_COUNT 112
#define COMMAND_IMAGE_WIDTH 16
#define COMMAND_IMAGE_HEIGHT 15

// The packed bitmap (header and bottom-up 24-bit pixels) of the strip.
const std::vector<BYTE>& GetCommandImagesBitmap();

// Registers bitmap resource `bitmapId` for the toolbar of the same id: the command images
// named (by image index), in order, as one row of 16 x 15 cells on the button grey, the
// look of a toolbar bitmap from which menus take their items' pictures. TRUE when done.
BOOL RegisterCommandImageToolbar(UINT bitmapId, const int* imageIndexes, int count);
