// GDI objects behind handles: registration, creation, GetObject, bitmaps,
// palettes and regions.
#include "platform/core/byte_order.h"
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_objects_qt.h"

#include <QColor>
#include <QPainterPath>
#include <QPolygon>

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace gdi {

namespace {

// Never destroyed: objects that outlive it at exit (a static pen or font)
// still look themselves up when they are deleted.
std::unordered_set<Object*>& Live()
{
    static auto* live = new std::unordered_set<Object*>;
    return *live;
}

// The largest bitmap made: 32767 pixels a side and 1 GiB of pixels.
constexpr long long kMaxSide = 32767;
// The limit counts whole rows: 20000 by 20000 pixels pass at 8 bits (400,000,000 bytes) but not at
// 32 bits (1,600,000,000 against 1,073,741,824).
constexpr long long kMaxBytes = 1LL << 30;

bool SizeAcceptable(long long w, long long h, int bpp)
{
    // The sides are checked before the product, which keeps the cast to LONG and the
    // multiplication below within range.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return false;
    return static_cast<long long>(DibRowBytes(static_cast<LONG>(w), bpp)) * h <= kMaxBytes;
}

// The pixels of a device bitmap. A page-sized one (a 600 dpi page is 100 MB)
// is drawn on in rows far apart, a glyph's rows in as many 4 KB pages: on
// huge pages its rows are found without walking the page tables for each,
// and it is cleared with dozens of page faults instead of tens of thousands.
QImage DeviceBitmapImage(int width, int height)
{
    const size_t hugePage = size_t(2) << 20;
    const size_t bytes = static_cast<size_t>(width) * 4 * static_cast<size_t>(height);
    // Below 16 MiB (eight pages of 2 MiB) an image allocated by Qt is used.
    if (bytes < 8 * hugePage)
        return QImage(width, height, QImage::Format_RGB32);
    // aligned_alloc wants a size that is a multiple of the alignment. A 2100 by 2000 bitmap needs
    // 16,800,000 bytes and is rounded up to nine pages, 18,874,368 bytes.
    const size_t whole = (bytes + hugePage - 1) / hugePage * hugePage;
    void* pixels = std::aligned_alloc(hugePage, whole);
    if (pixels == nullptr)
        return QImage(width, height, QImage::Format_RGB32);
    madvise(pixels, whole, MADV_HUGEPAGE); // only advice: without it the pixels are the same
    // The image does not copy the pixels. Qt calls the lambda when the last QImage sharing them
    // goes away, so the memory must not be freed anywhere else.
    return QImage(
        static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(width) * 4, QImage::Format_RGB32,
        [](void* owned) { std::free(owned); }, pixels);
}

// Extracts one colour channel and scales it to 0..255 with rounding. With mask 0x7C00 a field
// value of 16 gives (16 * 255 + 15) / 31 = 132.
QRgb MaskedChannel(DWORD pixel, DWORD mask)
{
    // An empty mask has no lowest set bit, so the search below would never find one.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    DWORD m = mask >> shift;
    DWORD v = (pixel & mask) >> shift;
    return static_cast<QRgb>(m ? (v * 255 + m / 2) / m : 0);
}

// The reverse of MaskedChannel: 132 under mask 0x7C00 gives (132 * 31 + 127) / 255 = 16, moved up
// to 0x4000. A field decoded to 132 is thus stored again as 16.
DWORD PackChannel(int value, DWORD mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    DWORD m = mask >> shift;
    return ((static_cast<DWORD>(value) * m + 127) / 255) << shift;
}

} // namespace

// A COLORREF holds red in its lowest byte, the opposite order to Qt's QRgb, so the channels are
// passed one by one.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The handle is the object's own address. From here on the object belongs to the handle table and
// is freed through Destroy. Serials start at 1 and are not reused, so they tell apart two objects
// that had the same address one after the other.
HGDIOBJ Register(Object* obj)
{
    static quint64 lastSerial = 0;
    obj->serial = ++lastSerial;
    Live().insert(obj);
    return static_cast<HGDIOBJ>(obj);
}

Object* Lookup(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    auto* o = static_cast<Object*>(h);
    // Only the address is compared, without reading the object, so a handle already deleted or of
    // another sort gives null instead of an access to freed memory.
    return Live().count(o) ? o : nullptr;
}

bool Destroy(HGDIOBJ h)
{
    Object* o = Lookup(h);
    // Stock objects are shared by the whole program and outlive any request to delete them.
    if (!o || o->stock)
        return false;
    if (o->kind == Kind::Bitmap) {
        auto* b = static_cast<Bitmap*>(o);
        if (b->selectedInto)
            return false; // Windows refuses to delete a selected bitmap
    }
    // Removed from the table before the memory is freed, so that Lookup never accepts a dead
    // address.
    Live().erase(o);
    delete o;
    return true;
}

// The pixels come from calloc in CreateDibBitmap and so must go back through free.
Bitmap::~Bitmap() { std::free(bits); }

// Gives the channel masks for 16 and 32 bit pixels. ToImage and FromImage call it at every depth
// but use the result only for those two.
void Bitmap::EffectiveMasks(DWORD& rm, DWORD& gm, DWORD& bm) const
{
    // without bit fields: 5-5-5 for 16 bits, 8-8-8 for 32 bits
    if (bih.biCompression == BI_BITFIELDS) {
        rm = masks[0];
        gm = masks[1];
        bm = masks[2];
    } else if (bih.biBitCount == 16) {
        rm = 0x7C00;
        gm = 0x03E0;
        bm = 0x001F;
    } else {
        rm = 0x00FF0000;
        gm = 0x0000FF00;
        bm = 0x000000FF;
    }
}

// Gives the bitmap as an RGB32 picture with the top row first, whatever its storage. The result
// may share its pixels with image, so a caller that writes to it must do so through scanLine,
// which makes Qt copy them first.
QImage Bitmap::ToImage() const
{
    if (!dib) {
        // A one-bit device bitmap is stored as RGB32 as well, so drawing can leave greys in it.
        // Each pixel is forced to black or white, with a grey value of 128 already counting as
        // white.
        if (bpp == 1) {
            QImage img = image.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < img.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    row[x] = qGray(row[x]) >= 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            }
            return img;
        }
        return image;
    }
    // While the bitmap is selected, the drawing surface can be newer than bits, as Flush writes it
    // back only later.
    if (selectedInto && !image.isNull())
        return image;
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        return img;
    int bitCount = bih.biBitCount;
    DWORD rm, gm, bm;
    EffectiveMasks(rm, gm, bm);
    auto colourAt = [&](unsigned idx) -> QRgb {
        // A pixel can name an index beyond a short colour table; it is shown black instead of
        // reading past the end.
        if (idx >= colours.size())
            return qRgb(0, 0, 0);
        const RGBQUAD& q = colours[idx];
        return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
    };
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom first unless topDown is set. In a bitmap 10 rows high, picture
        // row 0 then comes from stored row 9.
        int srcRow = topDown ? y : height - 1 - y;
        const BYTE* src = bits + static_cast<size_t>(srcRow) * rowBytes;
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (bitCount) {
                // The leftmost pixel is the highest bit. Pixel 10 is in byte 1, moved down by 7 -
                // 2 = 5 places.
                case 1: dst[x] = colourAt((src[x >> 3] >> (7 - (x & 7))) & 1); break;
                // Two pixels share a byte, the even one in the upper half.
                case 4: dst[x] = colourAt((x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)); break;
                case 8: dst[x] = colourAt(src[x]); break;
                case 16: {
                    DWORD p = ReadLE16(src + 2 * x);
                    dst[x] = qRgb(MaskedChannel(p, rm), MaskedChannel(p, gm), MaskedChannel(p, bm));
                    break;
                }
                // Stored as blue, green, red.
                case 24: dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
                case 32: {
                    DWORD p = ReadLE32(src + 4 * x);
                    dst[x] = qRgb(MaskedChannel(p, rm), MaskedChannel(p, gm), MaskedChannel(p, bm));
                    break;
                }
                default: dst[x] = qRgb(0, 0, 0);
            }
        }
    }
    return img;
}

// Stores a picture into the bitmap, the counterpart of ToImage. A device bitmap takes the RGB32
// pixels as they are; a DIB has them encoded into bits in its own format, which leaves its image
// member untouched.
void Bitmap::FromImage(const QImage& srcImg)
{
    QImage img = srcImg.convertToFormat(QImage::Format_RGB32);
    if (!dib) {
        // A painter may be drawing into the current pixels: copy into them.
        if (image.size() == img.size() && image.format() == img.format()) {
            // constScanLine with the cast writes in place. A plain scanLine could make Qt move a
            // shared image to new memory, and a painter at work would go on drawing into the old
            // pixels.
            for (int y = 0; y < img.height(); ++y)
                std::memcpy(const_cast<uchar*>(image.constScanLine(y)), img.constScanLine(y), img.bytesPerLine());
        } else if (!selectedInto) {
            // With a different size or format the image is replaced outright, but only while no DC
            // has the bitmap selected; otherwise the call leaves it unchanged.
            image = img;
        }
        return;
    }
    int bitCount = bih.biBitCount;
    DWORD rm, gm, bm;
    EffectiveMasks(rm, gm, bm);
    QRgb lastRgb = 0;
    int lastIdx = -1;
    // Finds the table entry with the smallest squared distance in red, green and blue. On a tie
    // the lower index wins, and an empty table gives 0. The last answer is remembered, because
    // neighbouring pixels often repeat a colour and each search can walk the whole table.
    auto nearest = [&](QRgb c) -> int {
        if (lastIdx >= 0 && c == lastRgb)
            return lastIdx;
        int best = 0;
        long bestD = -1;
        for (size_t i = 0; i < colours.size(); ++i) {
            long dr = qRed(c) - colours[i].rgbRed, dg = qGreen(c) - colours[i].rgbGreen,
                 db = qBlue(c) - colours[i].rgbBlue;
            long d = dr * dr + dg * dg + db * db;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = static_cast<int>(i);
                if (d == 0)
                    break;
            }
        }
        lastRgb = c;
        lastIdx = best;
        return best;
    };
    // Only the part common to both sizes is written; pixels of the bitmap outside it keep their
    // values.
    int h = std::min(height, img.height());
    int w = std::min(width, img.width());
    for (int y = 0; y < h; ++y) {
        int dstRow = topDown ? y : height - 1 - y;
        BYTE* dst = bits + static_cast<size_t>(dstRow) * rowBytes;
        const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c = src[x];
            switch (bitCount) {
                case 1: {
                    int i = nearest(c) & 1;
                    BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
                    // Sets or clears one bit and leaves the other seven pixels of the byte alone.
                    // For pixel 10 the bit is 0x80 >> 2 = 0x20 in byte 1, the same one that
                    // ToImage reads.
                    dst[x >> 3] = static_cast<BYTE>(i ? (dst[x >> 3] | bit) : (dst[x >> 3] & ~bit));
                    break;
                }
                case 4: {
                    int i = nearest(c) & 0x0F;
                    if (x & 1)
                        dst[x >> 1] = static_cast<BYTE>((dst[x >> 1] & 0xF0) | i);
                    else
                        dst[x >> 1] = static_cast<BYTE>((dst[x >> 1] & 0x0F) | (i << 4));
                    break;
                }
                case 8: dst[x] = static_cast<BYTE>(nearest(c)); break;
                case 16: {
                    DWORD p = PackChannel(qRed(c), rm) | PackChannel(qGreen(c), gm) | PackChannel(qBlue(c), bm);
                    WriteLE16(dst + 2 * x, static_cast<WORD>(p));
                    break;
                }
                case 24:
                    dst[3 * x] = static_cast<BYTE>(qBlue(c));
                    dst[3 * x + 1] = static_cast<BYTE>(qGreen(c));
                    dst[3 * x + 2] = static_cast<BYTE>(qRed(c));
                    break;
                case 32: {
                    DWORD p = PackChannel(qRed(c), rm) | PackChannel(qGreen(c), gm) | PackChannel(qBlue(c), bm);
                    // keep the fourth byte (alpha) the program may have set
                    DWORD keep = ReadLE32(dst + 4 * x) & ~(rm | gm | bm);
                    WriteLE32(dst + 4 * x, p | keep);
                    break;
                }
                default: break;
            }
        }
    }
}

void Bitmap::Flush()
{
    // A clean surface is skipped on purpose: writing it back would overwrite pixels that the
    // program has put into bits directly through its pointer.
    if (dib && selectedInto && surfaceDirty && !image.isNull()) {
        // The painter may still be active on the surface; reading it is safe.
        FromImage(image);
        surfaceDirty = false;
    }
}

// Builds a DIB from a header, with its masks and colour table but with all pixels zero. Nothing
// beyond infoSize bytes of info is read. The result is not registered: the caller either passes it
// to Register or deletes it. Returns null for a header it cannot accept.
Bitmap* CreateDibBitmap(const BITMAPINFO* info, size_t infoSize)
{
    if (!info || infoSize < sizeof(BITMAPINFOHEADER))
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > infoSize)
        return nullptr;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return nullptr;
    // Uncompressed pixels are accepted at each of these depths, explicit masks only at 16 and 32
    // bits.
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return nullptr;
    // Widened before the sign is changed, since the negative of the smallest 32-bit height does
    // not fit in 32 bits.
    long long w = h.biWidth;
    long long ht = h.biHeight;
    bool topDown = ht < 0;
    if (topDown)
        ht = -ht;
    if (!SizeAcceptable(w, ht, bpp))
        return nullptr;
    auto* b = new Bitmap;
    b->dib = true;
    b->width = static_cast<int>(w);
    b->height = static_cast<int>(ht);
    b->bpp = bpp;
    b->bih = h;
    // Only the basic 40-byte header is kept, so the stored size must say so even when the caller
    // passed a longer one.
    b->bih.biSize = sizeof(BITMAPINFOHEADER);
    b->topDown = topDown;
    const BYTE* after = reinterpret_cast<const BYTE*>(info) + h.biSize;
    size_t left = infoSize - h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        // 52 is the basic header of 40 bytes plus three masks of 4 bytes each. Such a header
        // contains the masks itself, at offset 40; a shorter one has them right behind it.
        if (h.biSize >= 52) {
            // masks inside a larger header (V4/V5 style)
            std::memcpy(b->masks, reinterpret_cast<const BYTE*>(info) + 40, 12);
        } else {
            if (left < 12) {
                delete b;
                return nullptr;
            }
            std::memcpy(b->masks, after, 12);
            // Moves past the masks, so that after and left again describe what follows them.
            after += 12;
            left -= 12;
        }
    }
    if (bpp <= 8) {
        // A count of 0 means the full table, and larger counts are capped: at 4 bits both 0 and
        // 300 give 16 entries.
        size_t n = h.biClrUsed ? std::min<size_t>(h.biClrUsed, size_t(1) << bpp) : (size_t(1) << bpp);
        // Copies only the entries that fit in the data given. The rest stay zero, which is black.
        size_t have = std::min(n, left / sizeof(RGBQUAD));
        b->colours.resize(n);
        if (have)
            std::memcpy(b->colours.data(), after, have * sizeof(RGBQUAD));
        b->bih.biClrUsed = static_cast<DWORD>(n);
    }
    b->rowBytes = DibRowBytes(b->width, bpp);
    b->bitsSize = static_cast<size_t>(b->rowBytes) * b->height;
    b->bih.biSizeImage = static_cast<DWORD>(b->bitsSize);
    // calloc clears the pixels, so a new DIB starts with index 0 or colour value 0 everywhere.
    b->bits = static_cast<BYTE*>(std::calloc(1, b->bitsSize));
    if (!b->bits) {
        delete b;
        return nullptr;
    }
    return b;
}

HGDIOBJ Stock(int index)
{
    // Each stock object is made on first request and kept, so repeated calls return the same
    // handle and callers may compare handles.
    static HGDIOBJ table[DC_PEN + 1] = {};
    // 9 is a gap in the numbering, between NULL_PEN (8) and OEM_FIXED_FONT (10).
    if (index < 0 || index > DC_PEN || index == 9)
        return nullptr;
    if (table[index])
        return table[index];
    Object* o = nullptr;
    auto brush = [](UINT style, COLORREF c) {
        auto* b = new Brush;
        b->style = style;
        b->color = c;
        return b;
    };
    auto pen = [](UINT style, COLORREF c) {
        auto* p = new Pen;
        p->style = style;
        p->color = c;
        return p;
    };
    auto font = [](const char* face, int height, BYTE pitch) {
        auto* f = new Font;
        // A negative height gives the character height and a positive one the cell height, so the
        // fonts below at -13 and -11 are measured differently from the system font at 16.
        f->lf.lfHeight = height;
        f->lf.lfWeight = FW_NORMAL;
        f->lf.lfPitchAndFamily = pitch;
        std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
        return f;
    };
    switch (index) {
        case WHITE_BRUSH: o = brush(BS_SOLID, RGB(255, 255, 255)); break;
        case LTGRAY_BRUSH: o = brush(BS_SOLID, RGB(192, 192, 192)); break;
        case GRAY_BRUSH: o = brush(BS_SOLID, RGB(128, 128, 128)); break;
        case DKGRAY_BRUSH: o = brush(BS_SOLID, RGB(64, 64, 64)); break;
        case BLACK_BRUSH: o = brush(BS_SOLID, RGB(0, 0, 0)); break;
        case NULL_BRUSH: o = brush(BS_NULL, 0); break;
        case DC_BRUSH: o = brush(BS_SOLID, RGB(255, 255, 255)); break;
        case WHITE_PEN: o = pen(PS_SOLID, RGB(255, 255, 255)); break;
        case BLACK_PEN: o = pen(PS_SOLID, RGB(0, 0, 0)); break;
        case NULL_PEN: o = pen(PS_NULL, 0); break;
        case DC_PEN: o = pen(PS_SOLID, RGB(0, 0, 0)); break;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT: o = font("Courier New", -13, FIXED_PITCH | FF_MODERN); break;
        case ANSI_VAR_FONT:
        case DEVICE_DEFAULT_FONT:
        case DEFAULT_GUI_FONT: o = font("MS Shell Dlg", -11, VARIABLE_PITCH | FF_SWISS); break;
        case SYSTEM_FONT: {
            auto* f = font("System", 16, VARIABLE_PITCH | FF_SWISS);
            f->lf.lfWeight = FW_BOLD;
            o = f;
            break;
        }
        case DEFAULT_PALETTE: {
            auto* p = new Palette;
            static const BYTE sys[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                            {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                            {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                            {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                            {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
            for (auto& c : sys)
                p->entries.push_back({c[0], c[1], c[2], 0});
            o = p;
            break;
        }
        default: return nullptr;
    }
    // Marked before the handle is given out, so that Destroy refuses it from the start.
    o->stock = true;
    table[index] = Register(o);
    return table[index];
}

} // namespace gdi

using namespace gdi;

// ---------------------------------------------------------------- objects

HGDIOBJ GetStockObject(int index) { return Stock(index); }

BOOL DeleteObject(HGDIOBJ obj)
{
    if (!Destroy(obj))
        return FALSE;
    // Told only after a successful deletion. The object is already freed here, so obj serves
    // merely as a key for finding the wrapper.
    AfxGdiHandleDestroyed(obj);
    return TRUE;
}

BOOL GdiFlush() { return TRUE; }

DWORD GetObjectType(HGDIOBJ obj)
{
    if (Object* o = Lookup(obj))
        return static_cast<DWORD>(o->kind);
    // Device contexts are not in the table of live objects and are looked up separately; a handle
    // unknown to both gives 0.
    if (DcOf(static_cast<HDC>(obj)))
        return OBJ_DC;
    return 0;
}

// Describes an object in the structure that belongs to its kind. A null out asks for the number of
// bytes needed. Pens and brushes are copied whole or not at all, with 0 returned when the buffer
// is too small.
int GetObject(HGDIOBJ obj, int size, LPVOID out)
{
    Object* o = Lookup(obj);
    if (!o)
        return 0;
    switch (o->kind) {
        case Kind::Pen: {
            auto* p = static_cast<Pen*>(o);
            LOGPEN lp{p->style, {p->width, 0}, p->color};
            if (!out)
                return sizeof lp;
            if (size < static_cast<int>(sizeof lp))
                return 0;
            std::memcpy(out, &lp, sizeof lp);
            return sizeof lp;
        }
        case Kind::Brush: {
            auto* b = static_cast<Brush*>(o);
            LOGBRUSH lb{b->style, b->color, static_cast<ULONG_PTR>(b->hatch)};
            if (!out)
                return sizeof lb;
            if (size < static_cast<int>(sizeof lb))
                return 0;
            std::memcpy(out, &lb, sizeof lb);
            return sizeof lb;
        }
        case Kind::Font: {
            auto* f = static_cast<Font*>(o);
            if (!out)
                return sizeof(LOGFONT);
            // A font may be read in part: a buffer shorter than LOGFONT receives its first bytes,
            // and the result says how many.
            int n = std::min<int>(size, sizeof(LOGFONT));
            std::memcpy(out, &f->lf, n);
            return n;
        }
        case Kind::Palette: {
            auto* p = static_cast<Palette*>(o);
            // A palette reports only its number of entries, as a 16-bit value, hence the fixed
            // result of 2.
            if (!out || size < 2)
                return 2;
            WORD n = static_cast<WORD>(p->entries.size());
            std::memcpy(out, &n, 2);
            return 2;
        }
        case Kind::Bitmap: {
            auto* b = static_cast<Bitmap*>(o);
            BITMAP bm{};
            bm.bmWidth = b->width;
            bm.bmHeight = b->height;
            bm.bmPlanes = 1;
            bm.bmBitsPixel = static_cast<WORD>(b->bpp);
            // Device bitmap rows are padded to 16 bits: 17 pixels at one bit give (17 + 15) / 16 *
            // 2 = 4 bytes.
            bm.bmWidthBytes = b->dib ? b->rowBytes : ((b->width * b->bpp + 15) / 16) * 2;
            // Only a DIB has pixels that the program may reach through a pointer.
            bm.bmBits = b->dib ? b->bits : nullptr;
            if (!out)
                return sizeof bm;
            // The size of the buffer decides the answer: with room for a DIBSECTION a DIB gives
            // the full description, with less it gives just the BITMAP part.
            if (b->dib && size >= static_cast<int>(sizeof(DIBSECTION))) {
                DIBSECTION ds{};
                ds.dsBm = bm;
                ds.dsBmih = b->bih;
                // height is stored as a positive number, so the sign that marks a bitmap with its
                // top row first is put back here.
                ds.dsBmih.biHeight = b->topDown ? -b->height : b->height;
                std::memcpy(ds.dsBitfields, b->masks, sizeof ds.dsBitfields);
                std::memcpy(out, &ds, sizeof ds);
                return sizeof ds;
            }
            if (size < static_cast<int>(sizeof bm))
                return 0;
            std::memcpy(out, &bm, sizeof bm);
            return sizeof bm;
        }
        case Kind::Region: return 0;
    }
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    auto* p = new Pen;
    p->style = static_cast<UINT>(style);
    // A negative width is treated as 0.
    p->width = std::max(0, width);
    // The top byte of a COLORREF carries no colour and is dropped, as in the brush functions.
    p->color = color & 0x00FFFFFF;
    return static_cast<HPEN>(Register(p));
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    if (!lp)
        return nullptr;
    return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*)
{
    COLORREF c = brush ? brush->lbColor : 0;
    // A null brush means that nothing is drawn, so the line style is replaced by PS_NULL while the
    // other style bits stay.
    if (brush && brush->lbStyle == BS_NULL)
        style = (style & ~PS_STYLE_MASK) | PS_NULL;
    // Capped before the cast, since a width above the int range would turn negative and CreatePen
    // would then make it 0.
    return CreatePen(static_cast<int>(style), static_cast<int>(std::min<DWORD>(width, 100000)), c);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* b = new Brush;
    b->style = BS_SOLID;
    b->color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    auto* b = new Brush;
    b->style = BS_HATCHED;
    // The hatch styles run from 0 to 5; a value outside takes the nearest of these.
    b->hatch = std::clamp(hatch, 0, 5);
    b->color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    Bitmap* bmp = BitmapOf(bitmap);
    if (!bmp)
        return nullptr;
    auto* b = new Brush;
    b->style = BS_PATTERN;
    // The brush holds its own QImage, which keeps the pixels alive, so the bitmap may be deleted
    // while the brush is in use.
    b->pattern = bmp->ToImage();
    // Recorded separately because ToImage gives RGB32 even for a one-bit bitmap, and the picture
    // alone no longer tells.
    b->patternMono = bmp->bpp == 1;
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return nullptr;
    switch (lb->lbStyle) {
        case BS_SOLID: return CreateSolidBrush(lb->lbColor);
        case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
        case BS_NULL: {
            auto* b = new Brush;
            b->style = BS_NULL;
            return static_cast<HBRUSH>(Register(b));
        }
        // For a pattern brush the lbHatch field carries the bitmap's handle instead of a hatch
        // style.
        case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
        default: return CreateSolidBrush(lb->lbColor);
    }
}

HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return nullptr;
    auto* f = new Font;
    f->lf = *lf;
    // The caller's name may fill the whole array without an end mark, so the last character is
    // forced to null.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(Register(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName)
{
    // Starts zeroed, so the name copied below always ends in a null and a missing name stays
    // empty.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// ---------------------------------------------------------------- bitmaps

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bitsIn)
{
    int bpp = static_cast<int>(planes * bitsPerPixel);
    // If either side is zero or negative, both become 1, so the result is a single pixel and not a
    // failure.
    if (width <= 0 || height <= 0) {
        width = 1;
        height = 1;
    }
    // Checked at 32 bits whatever the depth asked for, because the pixels are stored as RGB32 even
    // for a one-bit bitmap.
    if (!SizeAcceptable(width, height, 32))
        return nullptr;
    auto* b = new Bitmap;
    b->width = width;
    b->height = height;
    // Just two depths are recorded: 1 for monochrome, which ToImage treats specially, and 32 for
    // the rest.
    b->bpp = bpp == 1 ? 1 : 32;
    b->image = DeviceBitmapImage(width, height);
    if (b->image.isNull()) {
        delete b;
        return nullptr;
    }
    // The memory is not cleared when it is allocated, so this fill makes a bitmap without initial
    // bits black.
    b->image.fill(qRgb(0, 0, 0));
    if (bitsIn) {
        // device bitmap rows are padded to 16 bits
        const BYTE* src = static_cast<const BYTE*>(bitsIn);
        // Five pixels at 24 bits take 15 bytes and are padded to (120 + 15) / 16 * 2 = 16.
        int rowBytes = ((width * bpp + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(b->image.scanLine(y));
            const BYTE* s = src + static_cast<size_t>(y) * rowBytes;
            for (int x = 0; x < width; ++x) {
                if (bpp == 1)
                    row[x] = ((s[x >> 3] >> (7 - (x & 7))) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                else if (bpp == 24)
                    row[x] = qRgb(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
                else if (bpp == 32)
                    row[x] = qRgb(s[4 * x + 2], s[4 * x + 1], s[4 * x]);
            }
        }
    }
    return static_cast<HBITMAP>(Register(b));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    // The DC decides the depth. A freshly made memory DC therefore gives a one-bit bitmap; to get
    // a colour one, ask with a DC of another kind or select a colour bitmap first.
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return nullptr;
    // A memory DC still holding its default bitmap makes monochrome bitmaps.
    bool mono = dc->kind == DcKind::Memory && dc->st.bitmap == dc->defaultBitmap;
    if (width <= 0 || height <= 0)
        return CreateBitmap(1, 1, 1, 1, nullptr);
    HBITMAP h = CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
    return h;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bitsOut, HANDLE, DWORD)
{
    // Cleared before any check, so that the caller finds null after each kind of failure.
    if (bitsOut)
        *bitsOut = nullptr;
    if (!info || usage != DIB_RGB_COLORS)
        return nullptr;
    // The caller passes no length, so it is worked out from the header. With a 40-byte header, 8
    // bits and no colour count it is 40 + 1024 = 1064 bytes; with bit fields 52; at 24 bits just
    // 40.
    size_t infoSize = info->bmiHeader.biSize + 12 + 256 * sizeof(RGBQUAD);
    if (info->bmiHeader.biBitCount > 8 && info->bmiHeader.biCompression != BI_BITFIELDS)
        infoSize = info->bmiHeader.biSize;
    else if (info->bmiHeader.biBitCount <= 8) {
        size_t n = info->bmiHeader.biClrUsed ? std::min<size_t>(info->bmiHeader.biClrUsed, 256)
                                             : (size_t(1) << info->bmiHeader.biBitCount);
        infoSize = info->bmiHeader.biSize + n * sizeof(RGBQUAD);
    } else
        infoSize = info->bmiHeader.biSize + 12;
    Bitmap* b = CreateDibBitmap(info, infoSize);
    if (!b)
        return nullptr;
    if (bitsOut)
        *bitsOut = b->bits;
    return static_cast<HBITMAP>(Register(b));
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bitsIn, const BITMAPINFO* info, UINT usage)
{
    Bitmap* b = BitmapOf(bitmap);
    if (!b || !bitsIn || !info || usage != DIB_RGB_COLORS)
        return 0;
    // Decode the source rows through a temporary section of the source format.
    BITMAPINFOHEADER h = info->bmiHeader;
    LONG fullHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biWidth <= 0 || fullHeight <= 0)
        return 0;
    size_t infoSize = h.biSize + 12 + 256 * sizeof(RGBQUAD);
    if (h.biBitCount <= 8) {
        size_t n = h.biClrUsed ? std::min<size_t>(h.biClrUsed, 256) : (size_t(1) << h.biBitCount);
        infoSize = h.biSize + n * sizeof(RGBQUAD);
    } else
        infoSize = h.biSize + (h.biCompression == BI_BITFIELDS ? 12 : 0);
    // Owned by the unique_ptr and never registered, so it has no handle and is gone when the
    // function ends. Its size and colour table are those of the source.
    std::unique_ptr<Bitmap> tmp(CreateDibBitmap(info, infoSize));
    if (!tmp)
        return 0;
    UINT maxLines = static_cast<UINT>(tmp->height);
    if (start >= maxLines)
        return 0;
    // Compared with what is left after start, so a huge count cannot overflow. With 100 rows,
    // start 90 and 50 lines asked for, 10 are set.
    lines = std::min(lines, maxLines - start);
    // rows are given bottom-up starting at scan line `start`
    for (UINT i = 0; i < lines; ++i) {
        UINT row = start + i;
        size_t dstOff = static_cast<size_t>(tmp->topDown ? (tmp->height - 1 - row) : row) * tmp->rowBytes;
        std::memcpy(tmp->bits + dstOff, static_cast<const BYTE*>(bitsIn) + static_cast<size_t>(i) * tmp->rowBytes,
                    tmp->rowBytes);
    }
    QImage src = tmp->ToImage();
    // This can share its pixels with the bitmap. The first scanLine below makes a private copy,
    // and the bitmap itself changes only in FromImage.
    QImage dst = b->ToImage();
    if (dst.isNull())
        return 0;
    for (int y = 0; y < std::min(dst.height(), src.height()); ++y) {
        // y counts from the top and start from the bottom. With 100 rows, start 90 and 10 lines, y
        // from 0 to 9 gives 99 down to 90 and is copied; y = 10 gives 89 and is skipped.
        int fromBottom = src.height() - 1 - y;
        if (fromBottom < static_cast<int>(start) || fromBottom >= static_cast<int>(start + lines))
            continue;
        std::memcpy(dst.scanLine(y), src.constScanLine(y), std::min(dst.bytesPerLine(), src.bytesPerLine()));
    }
    b->FromImage(dst);
    // For a DIB, FromImage has written only to bits. If it is selected, its drawing surface must
    // get the same pixels, or a later Flush would put the old ones back.
    if (b->dib && b->selectedInto && b->image.size() == dst.size() && b->image.format() == dst.format())
        for (int y = 0; y < dst.height(); ++y)
            std::memcpy(const_cast<uchar*>(b->image.constScanLine(y)), dst.constScanLine(y), dst.bytesPerLine());
    return static_cast<int>(lines);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bitsOut, BITMAPINFO* info, UINT usage)
{
    Bitmap* b = BitmapOf(bitmap);
    if (!b || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    // A depth of 0 is a question: the header is filled in with the bitmap's size and depth, and no
    // pixels or colours are written.
    if (h.biBitCount == 0) {
        // only describe the bitmap
        h.biWidth = b->width;
        h.biHeight = b->height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(b->dib ? b->bpp : (b->bpp == 1 ? 1 : 32));
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(DibRowBytes(b->width, h.biBitCount) * b->height);
        return b->height;
    }
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return 0;
    // Drawing still waiting on the surface is brought into bits before the picture is taken.
    if (b->dib)
        b->Flush();
    QImage img = b->ToImage();
    if (img.isNull())
        return 0;
    h.biWidth = b->width;
    // The sign must be read before biHeight is overwritten: the caller uses it to choose the row
    // order, while the size itself comes from the bitmap.
    bool topDown = h.biHeight < 0;
    h.biHeight = topDown ? -b->height : b->height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    LONG rowBytes = DibRowBytes(b->width, bpp);
    h.biSizeImage = static_cast<DWORD>(rowBytes * b->height);
    // colour table for the indexed formats: the bitmap's own, else a grey ramp
    std::vector<RGBQUAD> table;
    if (bpp <= 8) {
        size_t n = size_t(1) << bpp;
        if (b->dib && b->bpp == bpp && !b->colours.empty())
            table = b->colours;
        else
            for (size_t i = 0; i < n; ++i) {
                // Spreads the greys evenly from 0 to 255. At 4 bits the step is 17, so index 5
                // gets 85; at 1 bit the two entries are black and white.
                BYTE v = static_cast<BYTE>(n > 1 ? i * 255 / (n - 1) : 0);
                table.push_back({v, v, v, 0});
            }
        // The bitmap's own table may be shorter than the format allows and is filled up with
        // black.
        table.resize(n);
        // The caller's structure must have room for the full table, which is 256 entries or 1024
        // bytes at 8 bits.
        std::memcpy(info->bmiColors, table.data(), n * sizeof(RGBQUAD));
        h.biClrUsed = 0;
    }
    // Without a buffer the call still fills in the header and the colour table.
    if (!bitsOut)
        return b->height;
    if (start >= static_cast<UINT>(b->height))
        return 0;
    lines = std::min(lines, static_cast<UINT>(b->height) - start);
    BITMAPINFOHEADER th = h;
    th.biHeight = b->height; // bottom-up temporary
    // Header and table are laid out one behind the other, as CreateDibBitmap expects them.
    std::vector<BYTE> tinfo(sizeof th + table.size() * sizeof(RGBQUAD));
    std::memcpy(tinfo.data(), &th, sizeof th);
    if (!table.empty())
        std::memcpy(tinfo.data() + sizeof th, table.data(), table.size() * sizeof(RGBQUAD));
    std::unique_ptr<Bitmap> tmp(CreateDibBitmap(reinterpret_cast<BITMAPINFO*>(tinfo.data()), tinfo.size()));
    if (!tmp)
        return 0;
    // Does the conversion to the requested depth, choosing the nearest table entry for the indexed
    // formats.
    tmp->FromImage(img);
    for (UINT i = 0; i < lines; ++i) {
        UINT row = start + i; // counted from the bottom
        size_t srcOff = static_cast<size_t>(row) * rowBytes;
        size_t dstOff =
            topDown ? static_cast<size_t>(b->height - 1 - row) * rowBytes : static_cast<size_t>(i) * rowBytes;
        std::memcpy(static_cast<BYTE*>(bitsOut) + dstOff, tmp->bits + srcOff, rowBytes);
    }
    return static_cast<int>(lines);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bitsIn, const BITMAPINFO* info,
                       UINT usage)
{
    if (!header)
        return nullptr;
    LONG h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // Without a DC there is nothing to match, so a 32-bit bitmap is made.
    HBITMAP bmp =
        hdc ? CreateCompatibleBitmap(hdc, header->biWidth, h) : CreateBitmap(header->biWidth, h, 1, 32, nullptr);
    // The pixels are set only if CBM_INIT is given along with both the bits and their description;
    // otherwise the bitmap stays black, as CreateBitmap left it.
    if (bmp && (init & CBM_INIT) && bitsIn && info)
        SetDIBits(hdc, bmp, 0, static_cast<UINT>(h), bitsIn, info, usage);
    return bmp;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* out)
{
    Bitmap* b = BitmapOf(bitmap);
    if (!b || !out || size <= 0)
        return 0;
    QImage img = b->ToImage();
    // The rows come from the RGB32 picture, so each takes 4 bytes per pixel.
    LONG rowBytes = b->width * 4;
    LONG total = std::min<LONG>(size, rowBytes * b->height);
    LONG copied = 0;
    for (int y = 0; y < b->height && copied < total; ++y) {
        // The last row may be cut short: for a width of 100 and a size of 1000 the copies are 400,
        // 400 and 200 bytes.
        LONG n = std::min(rowBytes, total - copied);
        std::memcpy(static_cast<BYTE*>(out) + copied, img.constScanLine(y), n);
        copied += n;
    }
    return copied;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colours)
{
    DcImpl* dc = DcOf(hdc);
    // The bitmap is reached through the DC, so it must be selected there. One without a colour
    // table, such as a device bitmap, fails the test of start below and gives 0.
    Bitmap* b = dc ? BitmapOf(dc->st.bitmap) : nullptr;
    if (!b || !b->dib || !colours || start >= b->colours.size())
        return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(b->colours.size()) - start);
    std::memcpy(colours, b->colours.data() + start, n * sizeof(RGBQUAD));
    return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colours)
{
    DcImpl* dc = DcOf(hdc);
    Bitmap* b = dc ? BitmapOf(dc->st.bitmap) : nullptr;
    if (!b || !b->dib || !colours || start >= b->colours.size())
        return 0;
    // the pixels go back into the bitmap under the old colours, and the
    // drawing surface is made again with the new ones
    DcImpl* selected = b->selectedInto && !b->image.isNull() ? b->selectedInto : nullptr;
    // The order of the next steps matters: detach while the old colours are in place, then change
    // the table, then attach. Changing the table first would match the drawn pixels to the wrong
    // entries.
    if (selected)
        selected->DetachBitmapSurface();
    else
        b->Flush();
    // A range running past the end is cut, so the table never changes its length here.
    UINT n = std::min<UINT>(count, static_cast<UINT>(b->colours.size()) - start);
    std::memcpy(b->colours.data() + start, colours, n * sizeof(RGBQUAD));
    if (selected)
        selected->AttachBitmapSurface(b);
    return n;
}

// ---------------------------------------------------------------- palettes

HPALETTE CreatePalette(const LOGPALETTE* lp)
{
    // The version number must be 0x300, which is also what CPalette::ResizePalette writes.
    if (!lp || lp->palVersion != 0x300)
        return nullptr;
    auto* p = new Palette;
    // The entries are copied, so the caller may free its structure afterwards.
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return static_cast<HPALETTE>(Register(p));
}

HPALETTE CreateHalftonePalette(HDC)
{
    auto* p = new Palette;
    // Six levels per channel give 216 colours, and the 40 greys below fill the palette to 256.
    // Blue runs fastest: (51, 102, 255) has index 1 * 36 + 2 * 6 + 5 = 53.
    static const BYTE levels[6] = {0, 51, 102, 153, 204, 255};
    for (BYTE r : levels)
        for (BYTE g : levels)
            for (BYTE b : levels)
                p->entries.push_back({r, g, b, 0});
    for (int i = 1; i <= 40; ++i) {
        // The greys run from 255 / 41 = 6 to 40 * 255 / 41 = 248, leaving out black and white,
        // which the colour cube already has.
        BYTE v = static_cast<BYTE>(i * 255 / 41);
        p->entries.push_back({v, v, v, 0});
    }
    return static_cast<HPALETTE>(Register(p));
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries)
{
    Palette* p = PaletteOf(pal);
    if (!p)
        return 0;
    // A null buffer asks for the number of entries, whatever start and count say;
    // CPalette::GetEntryCount depends on this.
    if (!entries)
        return static_cast<UINT>(p->entries.size());
    if (start >= p->entries.size())
        return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    std::memcpy(entries, p->entries.data() + start, n * sizeof(PALETTEENTRY));
    return n;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries)
{
    Palette* p = PaletteOf(pal);
    if (!p || !entries || start >= p->entries.size())
        return 0;
    // Overwrites existing entries only and does not lengthen the palette. With 16 entries, start
    // 10 and count 20, six are set.
    UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    std::memcpy(p->entries.data() + start, entries, n * sizeof(PALETTEENTRY));
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c)
{
    Palette* p = PaletteOf(pal);
    if (!p || p->entries.empty())
        return CLR_INVALID;
    // Compares squared distances over the three channels. Only a strictly smaller one replaces the
    // best so far, so the first of several equal entries wins.
    UINT best = 0;
    long bestD = -1;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        long dr = GetRValue(c) - p->entries[i].peRed, dg = GetGValue(c) - p->entries[i].peGreen,
             db = GetBValue(c) - p->entries[i].peBlue;
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = static_cast<UINT>(i);
        }
    }
    return best;
}

// ---------------------------------------------------------------- regions

namespace {
HRGN NewRegion(const QRegion& r)
{
    auto* g = new Region;
    g->rgn = r;
    return static_cast<HRGN>(Register(g));
}
// Sorts a region into the three result codes used by the functions below: empty, one rectangle, or
// several.
int RegionKind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
QRect Normalised(int l, int t, int r, int b)
{
    // Accepts the edges in either order. QRect includes its lower right corner while the right and
    // bottom edges given here are exclusive, hence the - 1: left 10 and right 4 become columns 4
    // to 9, a width of 6.
    return QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1));
}
} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // A rectangle without area still gives a valid handle, to an empty region. Null would mean
    // failure.
    if (left == right || top == bottom)
        return NewRegion(QRegion());
    return NewRegion(QRegion(Normalised(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return NewRegion(QRegion(Normalised(left, top, right, bottom), QRegion::Ellipse));
}

HRGN CreateEllipticRgnIndirect(const RECT* r)
{
    return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h)
{
    QPainterPath path;
    // w and h are the full width and height of the corner ellipse, and Qt wants its radii, so 10
    // becomes 5.
    path.addRoundedRect(QRectF(Normalised(left, top, right, bottom)), w / 2.0, h / 2.0);
    return NewRegion(QRegion(path.toFillPolygon().toPolygon()));
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode)
{
    // Too few points give an empty region and a valid handle, as with a flat rectangle.
    if (!pts || count < 2)
        return NewRegion(QRegion());
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(pts[i].x, pts[i].y);
    // Any mode other than WINDING is treated as the alternate, odd-even rule.
    return NewRegion(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    Region* d = RegionOf(dest);
    Region* a = RegionOf(src1);
    Region* b = RegionOf(src2);
    // The destination must be an existing region, because its contents are replaced and no handle
    // is created. On each ERROR it keeps its old contents.
    if (!d || !a)
        return ERROR;
    // Handled before the check of the second source, which a copy does not need.
    if (mode == RGN_COPY) {
        d->rgn = a->rgn;
        return RegionKind(d->rgn);
    }
    if (!b)
        return ERROR;
    switch (mode) {
        // The result is computed in full before it is assigned, so the destination may also be one
        // of the sources.
        case RGN_AND: d->rgn = a->rgn.intersected(b->rgn); break;
        case RGN_OR: d->rgn = a->rgn.united(b->rgn); break;
        case RGN_XOR: d->rgn = a->rgn.xored(b->rgn); break;
        case RGN_DIFF: d->rgn = a->rgn.subtracted(b->rgn); break;
        default: return ERROR;
    }
    return RegionKind(d->rgn);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    Region* r = RegionOf(rgn);
    if (!r)
        return FALSE;
    // The handle stays the same and only its area changes, so code that holds the handle sees the
    // new rectangle.
    r->rgn = (left == right || top == bottom) ? QRegion() : QRegion(Normalised(left, top, right, bottom));
    return TRUE;
}

int OffsetRgn(HRGN rgn, int dx, int dy)
{
    Region* r = RegionOf(rgn);
    if (!r)
        return ERROR;
    r->rgn.translate(dx, dy);
    // Moving does not alter the shape, so this reports what the region was before.
    return RegionKind(r->rgn);
}

int GetRgnBox(HRGN rgn, LPRECT box)
{
    Region* r = RegionOf(rgn);
    if (!r || !box)
        return ERROR;
    QRect b = r->rgn.boundingRect();
    if (r->rgn.isEmpty())
        *box = RECT{0, 0, 0, 0};
    else
        *box = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return RegionKind(r->rgn);
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    Region* r = RegionOf(rgn);
    // The right and bottom edges are outside: in a region made from 4 to 10, x = 9 is inside and x
    // = 10 is not.
    return r && r->rgn.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rc)
{
    Region* r = RegionOf(rgn);
    // A rectangle without area touches nothing, so it is turned away before Normalised would build
    // an empty QRect from it.
    if (!r || !rc || rc->left == rc->right || rc->top == rc->bottom)
        return FALSE;
    return r->rgn.intersects(Normalised(rc->left, rc->top, rc->right, rc->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    Region* ra = RegionOf(a);
    Region* rb = RegionOf(b);
    // Two invalid handles are not equal: both must name regions before their areas are compared.
    return ra && rb && ra->rgn == rb->rgn ? TRUE : FALSE;
}
