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
