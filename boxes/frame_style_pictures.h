// The corner and border pictures of the standard frame styles: drawn by the
// program's own code as placeable metafiles in black ink (so that they take
// the colour of their line or corner; the red paw keeps its colour), turned
// and mirrored for each anchor, and written beside the program at build time
// as its own picture files in "BorderStyles" and "CornerStyles".
#pragma once

#include "render/sample_pictures.h"

// Every frame style picture file, `count` of them.
const SAMPLE_PICTURE_FILE* GetFrameStylePictureFiles(int& count);

// Writes them into the program's folder under the picture file key; FALSE
// with the path in `failed` when one cannot be written.
BOOL WriteFrameStylePictureFiles(const char* folder, DWORD key, CString& failed);
