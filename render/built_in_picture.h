// The program's built-in picture: a placeable metafile drawn by the program
// itself (a pedigree of boxes in the program's chart colours with a paw
// print), shown behind the progress windows and the information window.
#pragma once

#include "platform/core/core.h"

#include <vector>

class CMetafileWriter;

// Made on first use and kept until the program ends.
const std::vector<BYTE>& BuiltInPictureBytes();

// The paw print of the program's pictures: four toes over a pad, centred at
// (x, y), `unit` its scale, in the selected brush and pen.
void DrawPawPrint(CMetafileWriter& writer, int x, int y, int unit);
