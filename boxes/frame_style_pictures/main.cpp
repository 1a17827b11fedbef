// Writes the corner and border pictures of the standard frame styles into
// the folder given (the program's own folder), at build time.
#include "boxes/frame_style_pictures.h"
#include "render/picture_settings.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder of the program>\n", argv[0]);
        return 2;
    }
    CString failed;
    if (!WriteFrameStylePictureFiles(argv[1], PICTURE_FILE_KEY_DEFAULT, failed)) {
        std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(failed));
        return 1;
    }
    return 0;
}
