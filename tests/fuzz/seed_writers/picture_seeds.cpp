// Writes the seeds of the picture fuzz targets into the tests/fuzz folder named
// by its one argument: the four-colour pattern as BMP, JPEG and PNG, and the
// one-rectangle Windows and enhanced metafiles. scripts/write-fuzz-seeds.sh
// runs it when a picture format changes.
#include "platform/gui/picture_bmp.h"
#include "platform/gui/picture_jpeg.h"
#include "platform/gui/picture_png.h"
#include "tests/fuzz/seed_writers/seed_file.h"
#include "tests/platform/gui/picture_samples.h"

#include <QGuiApplication>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <tests/fuzz folder>\n", argv[0]);
        return 2;
    }
    const char* folder = argv[1];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    HBITMAP pattern = MakePattern(8, 6);
    std::vector<BYTE> bmp, jpeg, png;
    const bool encoded = EncodeBmp(pattern, bmp) && EncodeJpeg(pattern, 50, jpeg) && EncodePng(pattern, png);
    DeleteObject(pattern);
    if (!encoded) {
        std::fprintf(stderr, "the pattern could not be encoded\n");
        return 1;
    }
    const bool written = WriteSeedFile(folder, "picture_bmp", "pattern.bmp", bmp) &&
                         WriteSeedFile(folder, "picture_jpeg", "pattern.jpg", jpeg) &&
                         WriteSeedFile(folder, "picture_png", "pattern.png", png) &&
                         WriteSeedFile(folder, "picture_wmf", "rectangle.wmf", MakeWmf()) &&
                         WriteSeedFile(folder, "picture_emf", "rectangle.emf", MakeEmf());
    return written ? 0 : 1;
}
