// JPEG pictures through libjpeg.
#include "platform/gui/picture_jpeg.h"

#include "platform/gui/gdi_api.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// INT32 is already ours (32 bits); keep the library from defining its own.
#define XMD_H
#include <jpeglib.h>

namespace {

// Converts between JPEG data and bitmaps, with libjpeg doing the compression. The library reports
// fatal errors through a callback that must not return, so ErrorExit stores the message and jumps
// back to the setjmp in DecodeJpeg or EncodeJpeg, which cleans up and reports failure. Both
// functions therefore install the error manager before creating the library object. DecodeJpegFile
// only reads the bytes and leaves the rest to DecodeJpeg.
struct ErrorMgr {
    // This must stay the first member: the library holds a pointer to it, and the callbacks cast
    // that pointer back to the whole ErrorMgr.
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The library's fatal errors come back here and end the load, never the program.
[[noreturn]] void ErrorExit(j_common_ptr c)
{
    auto* e = reinterpret_cast<ErrorMgr*>(c->err);
    (*c->err->format_message)(c, e->message);
    // The function that called setjmp must still be running. Objects with destructors must not be
    // created between its setjmp and the library calls, since the jump would skip their
    // destruction.
    std::longjmp(e->jump, 1);
}

// The library's default would print warnings to stderr; here they are dropped.
void OutputMessage(j_common_ptr) {}

// A damaged progressive picture can hold endless scans: stop after a few hundred.
void Progress(j_common_ptr c)
{
    // The cast below is valid for a decompressor only.
    if (!c->is_decompressor)
        return;
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > 500) {
        auto* e = reinterpret_cast<ErrorMgr*>(c->err);
        std::snprintf(e->message, sizeof e->message, "too many scans");
        std::longjmp(e->jump, 1);
    }
}

// The largest picture decoded: 64 million pixels, and no more than the data
// could plausibly hold, so that a tiny damaged file cannot claim gigabytes.
bool SizeAcceptable(unsigned long w, unsigned long h, size_t dataSize)
{
    if (w == 0 || h == 0 || w > 32767 || h > 32767)
        return false;
    unsigned long long pixels = static_cast<unsigned long long>(w) * h;
    // The second limit grows with the data: 2000 bytes allow 65536 + 2000 * 2048 = 4161536 pixels,
    // so a claim of 2000 x 2000 passes and one of 2100 x 2100 is refused.
    return pixels <= 64ull * 1024 * 1024 && pixels <= 65536ull + dataSize * 2048ull;
}

} // namespace

// Returns a DIB section that the caller must delete, or null with the reason in error when one was
// given. Error is emptied first, so after success it holds no old text.
HBITMAP DecodeJpeg(const BYTE* data, size_t size, CString* error)
{
    if (error)
        error->Empty();
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        if (error)
            *error = "jpeg load failed: Not a JPEG file";
        return nullptr;
    }
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    jpeg_progress_mgr progress;
    // Both pointers change after setjmp and are read after a jump back; without volatile their
    // values would then be indeterminate and the cleanup could miss or misfree them.
    HBITMAP volatile bitmap = nullptr;
    BYTE* volatile row = nullptr;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    err.message[0] = 0;
    // The first pass returns 0 and goes on; a jump from ErrorExit, Progress or the checks below
    // arrives here with 1. Either pointer may still be null, depending on how far the load came.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (bitmap)
            DeleteObject(bitmap);
        std::free(row);
        if (error)
            error->Format("jpeg load failed: %s", err.message);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    // This is set after jpeg_create_decompress, which clears the structure apart from a few fields
    // such as err.
    progress.progress_monitor = Progress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // The size is known from the header alone, so it is checked before the library allocates its
    // working memory and before the bitmap is made.
    if (!SizeAcceptable(cinfo.image_width, cinfo.image_height, size)) {
        std::snprintf(err.message, sizeof err.message, "picture too large");
        std::longjmp(err.jump, 1);
    }
    jpeg_start_decompress(&cinfo);
    // The output fields are valid once decompression has started. One component is grey, three are
    // red-green-blue and four are CMYK.
    int comps = cinfo.output_components;
    int width = static_cast<int>(cinfo.output_width);
    int height = static_cast<int>(cinfo.output_height);
    if (comps != 1 && comps != 3 && comps != 4) {
        std::snprintf(err.message, sizeof err.message, "unsupported number of components");
        std::longjmp(err.jump, 1);
    }
    // the DIB section: grey pictures get a 256-entry grey colour table
    BYTE infoBuf[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBuf);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(comps == 1 ? 8 : 24);
    if (comps == 1) {
        info->bmiHeader.biClrUsed = 256;
        for (int i = 0; i < 256; ++i)
            info->bmiColors[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    }
    void* bitsPtr = nullptr;
    bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bitsPtr, nullptr, 0);
    // The library writes rows without padding: a colour row 5 pixels wide takes 15 bytes here but
    // 16 in the DIB, so each row is unpacked separately.
    row = static_cast<BYTE*>(std::malloc(static_cast<size_t>(width) * comps));
    if (!bitmap || !row) {
        std::snprintf(err.message, sizeof err.message, "unable to allocate bitmap memory");
        jpeg_destroy_decompress(&cinfo);
        if (bitmap)
            DeleteObject(bitmap);
        std::free(row);
        if (error)
            *error = "unable to allocate bitmap memory";
        return nullptr;
    }
    auto* bits = static_cast<BYTE*>(bitsPtr);
    LONG rowBytes = DibRowBytes(width, comps == 1 ? 8 : 24);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row};
        int y = static_cast<int>(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;
        // In a picture 3 rows high, the first row read (y = 0) goes to stored row 2 and the last
        // to row 0.
        BYTE* dst = bits + static_cast<size_t>(height - 1 - y) * rowBytes; // rows are stored bottom-up
        if (comps == 1) {
            // The grey table maps each index to the same shade, so samples serve directly as
            // indexes.
            std::memcpy(dst, row, width);
        } else if (comps == 3) {
            for (int x = 0; x < width; ++x) {
                // The library delivers red first, the DIB stores blue first.
                dst[3 * x] = row[3 * x + 2];
                dst[3 * x + 1] = row[3 * x + 1];
                dst[3 * x + 2] = row[3 * x];
            }
        } else {
            for (int x = 0; x < width; ++x) {
                // The fourth sample scales the other three: 255 leaves them as they are and 0
                // gives black. For example 200, 100, 50 with 128 becomes red 100, green 50 and
                // blue 25.
                int k = row[4 * x + 3];
                dst[3 * x] = static_cast<BYTE>(row[4 * x + 2] * k / 255);
                dst[3 * x + 1] = static_cast<BYTE>(row[4 * x + 1] * k / 255);
                dst[3 * x + 2] = static_cast<BYTE>(row[4 * x] * k / 255);
            }
        }
    }
    // This call can still raise an error and jump to the handler, which frees the row and the
    // bitmap; the row must therefore not be freed before it.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    return bitmap;
}

HBITMAP DecodeJpegFile(LPCTSTR path, CString* error)
{
    std::FILE* f = path ? std::fopen(Cp1252ToUtf8(path).c_str(), "rb") : nullptr;
    std::vector<BYTE> bytes;
    bool ok = f != nullptr;
    if (f) {
        BYTE buf[65536];
        size_t n;
        // The limit is tested after each block, so the buffer can pass 256 MB by at most one
        // block, enough for the check below to notice and refuse the file.
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() <= (256u << 20))
            bytes.insert(bytes.end(), buf, buf + n);
        // The error state has to be read before fclose ends the stream.
        ok = !std::ferror(f) && bytes.size() <= (256u << 20);
        std::fclose(f);
    }
    if (!ok) {
        if (error)
            error->Format("unable to open file %s", path ? path : "");
        return nullptr;
    }
    // An empty file gets this far and is refused there as not being a JPEG.
    return DecodeJpeg(bytes.data(), bytes.size(), error);
}

// Returns false with out empty when there is no usable bitmap or encoding fails. The pixels are
// fetched as a 24-bit copy, so the bitmap's own depth does not matter and the bitmap is not
// changed.
bool EncodeJpeg(HBITMAP bitmap, int quality, std::vector<BYTE>& out)
{
    out.clear();
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    int width = bm.bmWidth, height = bm.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as the encoder takes rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    LONG rowBytes = DibRowBytes(width, 24);
    std::vector<BYTE> pixels(static_cast<size_t>(rowBytes) * height);
    // GetDIBits returns the number of rows copied; anything short of the full height counts as
    // failure.
    if (GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) != height)
        return false;
    for (int y = 0; y < height; ++y) {
        BYTE* r = pixels.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x)
            std::swap(r[3 * x], r[3 * x + 2]); // blue-green-red to red-green-blue
    }
    jpeg_compress_struct cinfo;
    ErrorMgr err;
    // the library grows this buffer; its address stays with the library
    unsigned char* dest = nullptr;
    unsigned long bufferSize = 0;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(dest);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &dest, &bufferSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before. Quality and density come
    // after, because this call would overwrite them.
    jpeg_set_defaults(&cinfo);
    // Out-of-range values are pulled in: 0 becomes 1 and 150 becomes 100.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    // Unit 1 means dots per inch, so the file states 96 by 96.
    cinfo.density_unit = 1;
    cinfo.X_density = 96;
    cinfo.Y_density = 96;
    jpeg_start_compress(&cinfo, TRUE);
    // The library advances next_scanline itself as it takes each row.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {pixels.data() + static_cast<size_t>(cinfo.next_scanline) * rowBytes};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer's final address and length are in place only after jpeg_finish_compress, so the
    // copy is made here and before the buffer is freed.
    out.assign(dest, dest + bufferSize);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor does not release the memory destination's buffer; that is left to
    // the caller.
    std::free(dest);
    return true;
}
