// PNG pictures through libpng.
#include "platform/gui/picture_png.h"

#include "platform/gui/gdi_api.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace {

struct Reader {
    const BYTE* data;
    size_t size;
    size_t pos;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n)
{
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (n > r->size - r->pos)
        png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

void WriteBytes(png_structp png, png_bytep in, png_size_t n)
{
    auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + n);
}

void Flush(png_structp) {}

void Warning(png_structp, png_const_charp) {}

// A damaged picture ends the load quietly: the caller says what it could not show.
[[noreturn]] void Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The rows (24-bit, blue-green-red) as a PNG file image. Apart from the
// setjmp frame that a libpng error jumps back to: nothing in it needs its
// destructor run.
bool WriteRows(png_bytep* rows, int width, int height, std::vector<BYTE>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Warning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, WriteBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_set_bgr(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

HBITMAP DecodePng(const BYTE* data, size_t size)
{
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    Reader reader{data, size, 0};
    HBITMAP volatile bitmap = nullptr;
    png_bytep* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (bitmap)
            DeleteObject(bitmap);
        delete[] rows;
        return nullptr;
    }
    png_set_user_limits(png, 32767, 32767);
    png_set_read_fn(png, &reader, ReadBytes);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    unsigned long long pixels = static_cast<unsigned long long>(width) * height;
    if (pixels == 0 || pixels > 64ull * 1024 * 1024 || pixels > 65536ull + size * 1024ull)
        png_error(png, "picture too large");
    int colourType = png_get_color_type(png, info);
    bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!alpha)
        png_set_strip_alpha(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    int channels = png_get_channels(png, info);
    if (channels != (alpha ? 4 : 3))
        png_error(png, "unexpected channels");
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = static_cast<LONG>(width);
    bi.bmiHeader.biHeight = -static_cast<LONG>(height); // top-down: libpng gives rows from the top
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = static_cast<WORD>(alpha ? 32 : 24);
    void* bitsPtr = nullptr;
    bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bitsPtr, nullptr, 0);
    if (!bitmap)
        png_error(png, "no memory");
    LONG rowBytes = DibRowBytes(static_cast<LONG>(width), alpha ? 32 : 24);
    if (png_get_rowbytes(png, info) > static_cast<png_size_t>(rowBytes))
        png_error(png, "row size");
    rows = new png_bytep[height];
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = static_cast<BYTE*>(bitsPtr) + static_cast<size_t>(y) * rowBytes;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;
    return bitmap;
}

bool EncodePng(HBITMAP bitmap, std::vector<BYTE>& out)
{
    out.clear();
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    int width = bm.bmWidth, height = bm.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    LONG rowBytes = DibRowBytes(width, 24);
    std::vector<BYTE> pixels(static_cast<size_t>(rowBytes) * height);
    if (GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS) != height)
        return false;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * rowBytes;
    return WriteRows(rows.data(), width, height, out);
}
