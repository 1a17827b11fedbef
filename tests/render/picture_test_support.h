// Pictures for the picture tests, made here as their files would hold them
// (BMP, JPEG, PNG, placeable and enhanced metafiles, the program's own
// container), a scratch folder of this test process for their files, and a
// memory bitmap to draw them on and read back pixel by pixel.
#pragma once

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "ui/button_image_layout.h" // NO_COLOUR: no recolouring colour

#include <functional>
#include <string>
#include <vector>

using PictureBytes = std::vector<BYTE>;

// The black and white colour-table entries.
inline constexpr RGBQUAD BLACK_ENTRY{0, 0, 0, 0}, WHITE_ENTRY{255, 255, 255, 0};

// $TMPDIR/stirpex-picture-tests-<pid>/<name> (the folder is made).
std::string ScratchPicturePath(const std::string& name);
std::string WritePictureFile(const std::string& name, const PictureBytes& bytes);

// A DIB section of the depth: with 1, 4 or 8 bits a pixel `index` gives each
// pixel's colour-table entry; otherwise `colour` gives its colour.
HBITMAP MakeDib(int width, int height, int bitsPerPixel, const std::vector<RGBQUAD>& table,
                const std::function<int(int x, int y)>& index, const std::function<COLORREF(int x, int y)>& colour);
PictureBytes BmpOf(HBITMAP bitmap);
PictureBytes JpegOf(HBITMAP bitmap);
PictureBytes PngOf(HBITMAP bitmap);
// A whole picture of one colour, as a 24-bit BMP file image.
PictureBytes SolidBmp(int width, int height, COLORREF colour);
// A monochrome BMP: ink (entry 0) where `ink` says so, the rest entry 1.
PictureBytes TwoColourBmp(int width, int height, RGBQUAD first, RGBQUAD second,
                          const std::function<bool(int x, int y)>& ink);

// A placeable metafile of a bounding box 0..width x 0..height at the units
// per inch, filled with one rectangle of the colour.
PictureBytes SolidWmf(int width, int height, int unitsPerInch, COLORREF fill);
// An enhanced metafile whose frame is the size given in hundredths of a
// millimetre, filled with one colour, with palette entries when given.
PictureBytes SolidEmf(int frameWidth, int frameHeight, COLORREF fill, const std::vector<PALETTEENTRY>& palette = {});
// The bytes as the program's own picture file under the key.
PictureBytes QgfOf(const PictureBytes& bytes, DWORD key);

// A white memory bitmap to draw on.
class PictureCanvas {
public:
    PictureCanvas(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~PictureCanvas();
    CDC* DC() { return &m_dc; }
    COLORREF Pixel(int x, int y) { return m_dc.GetPixel(x, y); }
    // How many pixels of the area have the colour (within the tolerance per
    // channel).
    int Count(const RECT& area, COLORREF colour, int tolerance = 0);
    // The canvas as a PNG file in the scratch folder, to look at; its path.
    std::string SavePng(const std::string& name);

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

// Whether two colours are within the tolerance in every channel.
bool NearColour(COLORREF a, COLORREF b, int tolerance);
