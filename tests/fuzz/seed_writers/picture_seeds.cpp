// Writes the seeds of the picture fuzz targets into the tests/fuzz folder named
// by its one argument: the four-colour pattern as BMP, JPEG and PNG, the
// one-rectangle Windows and enhanced metafiles, and the pictures with extreme
// values in their headers and records ("extreme_..."). scripts/write-fuzz-seeds.sh
// runs it when a picture format changes.
#include "platform/gui/picture_bmp.h"
#include "platform/gui/picture_jpeg.h"
#include "platform/gui/picture_png.h"
#include "tests/fuzz/seed_writers/seed_file.h"
#include "tests/platform/gui/extreme_pictures.h"

#include <QGuiApplication>

#include <cstdio>
#include <string>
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
    bool extremesWritten = true;
    auto writeAll = [&](const char* target, const char* extension, const std::vector<ExtremePicture>& pictures) {
        for (const ExtremePicture& picture : pictures) {
            const std::string name = "extreme_" + picture.name + extension;
            extremesWritten = WriteSeedFile(folder, target, name.c_str(), picture.bytes) && extremesWritten;
        }
    };
    writeAll("picture_bmp", ".bmp", ExtremeBmps());
    writeAll("picture_emf", ".emf", ExtremeEmfs());
    writeAll("picture_wmf", ".wmf", ExtremeWmfs());
    return written && extremesWritten ? 0 : 1;
}
