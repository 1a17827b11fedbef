// Private: the objects behind GDI handles (pens, brushes, fonts, bitmaps,
// palettes, regions). A handle is the address of its object; every live
// object is registered so that a stale or foreign handle is refused instead
// of being followed. Included only by platform/gui .cpp files.
#pragma once

#include "platform/gui/gdi_types.h"

#include <QImage>
#include <QRegion>

#include <memory>
#include <vector>

namespace gdi {

enum class Kind {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Palette = OBJ_PAL,
    Region = OBJ_REGION
};

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false; // stock objects ignore DeleteObject
    // Unique for the life of the program: a handle is an address that a
    // later object may reuse, so caches are keyed by this number instead.
    quint64 serial = 0;
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    UINT style = PS_SOLID; // full style word, PS_STYLE_MASK gives the dash style
    int width = 0;         // logical units; 0 is one device pixel
    COLORREF color = 0;
};

struct Bitmap;

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;           // BS_PATTERN / BS_DIBPATTERN
    bool patternMono = false; // 1-bit patterns take the text and background colours
};

struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONT lf{};
};

struct Palette : Object {
    Palette() : Object(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct Region : Object {
    Region() : Object(Kind::Region) {}
    QRegion rgn;
};

struct DcImpl;

// A bitmap is either device-dependent (pixels kept as an image) or a DIB
// section (pixels kept in the DIB layout the program reads and writes).
// While a DIB section is selected into a memory DC the DC paints into
// `image`, which is written back into the DIB bytes when the bitmap is
// deselected, flushed or read.
struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    ~Bitmap() override;

    int width = 0;
    int height = 0;
    int bpp = 32; // 1 for monochrome device bitmaps
    bool dib = false;
    // DIB section only
    BITMAPINFOHEADER bih{};
    DWORD masks[3] = {0, 0, 0};
    std::vector<RGBQUAD> colours;
    BYTE* bits = nullptr;
    size_t bitsSize = 0;
    LONG rowBytes = 0;
    bool topDown = false;
    // pixels of a device bitmap, or the drawing surface of a selected DIB
    QImage image;
    DcImpl* selectedInto = nullptr;
    bool surfaceDirty = false; // image holds drawing not yet in `bits`

    // The pixels as a 32-bit image (monochrome bitmaps as black and white).
    QImage ToImage() const;
    // Replaces the pixels from a 32-bit image of the same size.
    void FromImage(const QImage& img);
    // DIB sections: copy the drawing surface back into the DIB bytes.
    void Flush();
    // The red, green and blue masks of 16- and 32-bit pixels.
    void EffectiveMasks(DWORD& rm, DWORD& gm, DWORD& bm) const;
};

// Registration of live objects (gives the object its serial number).
HGDIOBJ Register(Object* obj);
Object* Lookup(HGDIOBJ h);
template <typename T>
T* LookupAs(HGDIOBJ h, Kind k)
{
    Object* o = Lookup(h);
    return (o && o->kind == k) ? static_cast<T*>(o) : nullptr;
}
inline Pen* PenOf(HGDIOBJ h) { return LookupAs<Pen>(h, Kind::Pen); }
inline Brush* BrushOf(HGDIOBJ h) { return LookupAs<Brush>(h, Kind::Brush); }
inline Font* FontOf(HGDIOBJ h) { return LookupAs<Font>(h, Kind::Font); }
inline Bitmap* BitmapOf(HGDIOBJ h) { return LookupAs<Bitmap>(h, Kind::Bitmap); }
inline Palette* PaletteOf(HGDIOBJ h) { return LookupAs<Palette>(h, Kind::Palette); }
inline Region* RegionOf(HGDIOBJ h) { return LookupAs<Region>(h, Kind::Region); }
// Removes and deletes a non-stock object; false for unknown or stock handles.
bool Destroy(HGDIOBJ h);

// Colour helpers
inline QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
QColor ToQColor(COLORREF c);

// A DIB section from a header (with masks and colour table following it).
// `info` must hold `infoSize` bytes. Null when the header is not usable.
Bitmap* CreateDibBitmap(const BITMAPINFO* info, size_t infoSize);

} // namespace gdi
