// The program's own picture files that come with it: the default logo, the
// sample watermarks and the decorative titles that the form templates name.
// They are drawn here as placeable metafiles (black ink only where a
// watermark may take another colour) and written at build time beside the
// program, as its own picture files under the picture file key.
#pragma once

#include "platform/core/core.h"

#include <vector>

struct SAMPLE_PICTURE_FILE {
    // Relative to the program's folder, "/" between folders.
    const char* pszPath;
    std::vector<BYTE> (*pfnDraw)();
};

// Every sample picture file, `count` of them.
const SAMPLE_PICTURE_FILE* GetSamplePictureFiles(int& count);

// Writes every sample picture file into the folder (its sub-folders made as
// needed) as the program's own picture files under the key. FALSE with the
// path in `failed` when a file cannot be written.
BOOL WriteSamplePictureFiles(const char* folder, DWORD key, CString& failed);
// Writes the picture files of a list the same way (the frame styles' corner
// and border pictures are drawn by the layer that owns them).
BOOL WriteProgramPictureFiles(const char* folder, DWORD key, const SAMPLE_PICTURE_FILE* files, int count,
                              CString& failed);
