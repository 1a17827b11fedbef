// BMP pictures.
//
// Layout read and written (little-endian):
//   file header, 14 bytes: "BM", file size (u32), two reserved u16, offset of the pixels (u32)
//   information header, at least 40 bytes: size, width, height (negative: rows top-down),
//     planes, bits per pixel, compression (0 plain, 3 bit fields), image size,
//     resolution x and y (pixels per metre), colours used, colours important
//   three colour masks (u32) when the compression is "bit fields" and the header is 40 bytes
//   colour table: 4 bytes per colour (blue, green, red, 0) for 1, 4 and 8 bits per pixel
//   pixels: rows padded to 4 bytes
#include "platform/gui/picture_bmp.h"

#include "platform/core/byte_order.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_objects_qt.h"

#include <algorithm>
#include <cstring>

namespace {

// The bits per pixel of an information header: its planes times its bit count, both
// read from the file and multiplied wide; 0 when that is not a depth this reader takes.
int HeaderDepth(const BYTE* info)
{
    const long long depth = static_cast<long long>(ReadLE16(info + 12)) * ReadLE16(info + 14);
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32 ? static_cast<int>(depth)
                                                                                               : 0;
}

// Reads the information header, masks and colour table at `info` (`infoAvail`
// bytes there) and the pixels at `pixels` (`pixelAvail` bytes), both already
// known to lie inside the data.
HBITMAP DecodeDib(const BYTE* info, size_t infoAvail, const BYTE* pixels, size_t pixelAvail)
{
    if (infoAvail < 40)
        return nullptr;
    DWORD headerSize = ReadLE32(info);
    if (headerSize < 40 || headerSize > infoAvail)
        return nullptr;
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = static_cast<LONG>(ReadLE32(info + 4));
    h.biHeight = static_cast<LONG>(ReadLE32(info + 8));
    h.biPlanes = ReadLE16(info + 12);
    h.biBitCount = ReadLE16(info + 14);
    h.biCompression = ReadLE32(info + 16);
    h.biSizeImage = ReadLE32(info + 20);
    h.biXPelsPerMeter = static_cast<LONG>(ReadLE32(info + 24));
    h.biYPelsPerMeter = static_cast<LONG>(ReadLE32(info + 28));
    h.biClrUsed = ReadLE32(info + 32);
    h.biClrImportant = ReadLE32(info + 36);
    const int depth = HeaderDepth(info);
    if (depth == 0)
        return nullptr;
    h.biBitCount = static_cast<WORD>(depth);
    h.biPlanes = 1;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return nullptr;
    bool bitfields = h.biCompression == BI_BITFIELDS;
    if (h.biCompression != BI_RGB && !(bitfields && (depth == 16 || depth == 32)))
        return nullptr;
    // masks and colour table must fit
    size_t pos = headerSize;
    DWORD masks[3] = {0, 0, 0};
    if (bitfields) {
        if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                masks[i] = ReadLE32(info + 40 + 4 * i);
        } else {
            if (pos + 12 > infoAvail)
                return nullptr;
            for (int i = 0; i < 3; ++i)
                masks[i] = ReadLE32(info + pos + 4 * i);
            pos += 12;
        }
        if (!masks[0] && !masks[1] && !masks[2])
            return nullptr;
    }
    size_t colours = 0;
    if (depth <= 8) {
        size_t maxColours = size_t(1) << depth;
        if (h.biClrUsed > maxColours)
            return nullptr;
        colours = h.biClrUsed ? h.biClrUsed : maxColours;
        if (pos + colours * 4 > infoAvail)
            return nullptr;
    } else if (h.biClrUsed > 256 || pos + static_cast<size_t>(h.biClrUsed) * 4 > infoAvail) {
        return nullptr;
    }
    long long rows = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (h.biWidth > 32767 || rows > 32767)
        return nullptr;
    long long expected = static_cast<long long>(DibRowBytes(h.biWidth, depth)) * rows;
    // A file far shorter than its pixels is damaged, not merely truncated:
    // refuse it rather than allocate for pixels that are not there.
    if (expected > 16 * (static_cast<long long>(pixelAvail) + 4096))
        return nullptr;
    std::vector<BYTE> bi(sizeof(BITMAPINFOHEADER) + 12 + colours * 4);
    BITMAPINFOHEADER copy = h;
    copy.biClrUsed = static_cast<DWORD>(colours);
    std::memcpy(bi.data(), &copy, sizeof copy);
    size_t at = sizeof copy;
    if (bitfields) {
        std::memcpy(bi.data() + at, masks, 12);
        at += 12;
    }
    if (colours)
        std::memcpy(bi.data() + at, info + pos, colours * 4);
    bi.resize(at + colours * 4);
    gdi::Bitmap* b = gdi::CreateDibBitmap(reinterpret_cast<const BITMAPINFO*>(bi.data()), bi.size());
    if (!b)
        return nullptr;
    size_t n = std::min(b->bitsSize, pixelAvail);
    if (n)
        std::memcpy(b->bits, pixels, n);
    return static_cast<HBITMAP>(gdi::Register(b));
}

} // namespace

HBITMAP DecodeBmp(const BYTE* data, size_t size)
{
    if (!data || size < 14 + 40 || data[0] != 'B' || data[1] != 'M')
        return nullptr;
    DWORD offBits = ReadLE32(data + 10);
    if (offBits < 14 + 40 || offBits > size)
        return nullptr;
    return DecodeDib(data + 14, offBits - 14, data + offBits, size - offBits);
}

HBITMAP DecodeDibResource(const BYTE* data, size_t size)
{
    if (!data || size < 40)
        return nullptr;
    DWORD headerSize = ReadLE32(data);
    if (headerSize < 40 || headerSize > size)
        return nullptr;
    // the pixels follow the header, masks and colour table
    const int bpp = HeaderDepth(data);
    if (bpp == 0)
        return nullptr;
    DWORD compression = ReadLE32(data + 16);
    DWORD clrUsed = ReadLE32(data + 32);
    size_t infoSize = headerSize;
    if (compression == BI_BITFIELDS && headerSize < 52)
        infoSize += 12;
    if (bpp <= 8) {
        size_t maxColours = size_t(1) << bpp;
        infoSize += (clrUsed && clrUsed <= maxColours ? clrUsed : maxColours) * 4;
    } else if (clrUsed <= 256) {
        infoSize += static_cast<size_t>(clrUsed) * 4;
    }
    if (infoSize > size)
        return nullptr;
    return DecodeDib(data, infoSize, data + infoSize, size - infoSize);
}

bool EncodeBmp(HBITMAP bitmap, std::vector<BYTE>& out)
{
    gdi::Bitmap* b = gdi::BitmapOf(bitmap);
    out.clear();
    if (!b)
        return false;
    int depth = 24;
    std::vector<RGBQUAD> table;
    if (b->dib) {
        b->Flush();
        depth = b->bih.biBitCount;
        if (depth == 16 || depth == 32)
            depth = 24; // written plain, without masks
        if (depth <= 8)
            table = b->colours;
    }
    // Let GetDIBits turn the pixels into the chosen format.
    std::vector<BYTE> infoBuf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBuf.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = b->width;
    info->bmiHeader.biHeight = b->height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(depth);
    LONG rowBytes = DibRowBytes(b->width, depth);
    std::vector<BYTE> pixels(static_cast<size_t>(rowBytes) * b->height);
    if (::GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(b->height), pixels.data(), info, DIB_RGB_COLORS) != b->height)
        return false;
    size_t colours = depth <= 8 ? (size_t(1) << depth) : 0;
    if (!table.empty())
        std::memcpy(info->bmiColors, table.data(), std::min(table.size(), colours) * sizeof(RGBQUAD));
    DWORD offBits = static_cast<DWORD>(14 + 40 + colours * 4);
    DWORD fileSize = offBits + static_cast<DWORD>(pixels.size());
    out.reserve(fileSize);
    out.push_back('B');
    out.push_back('M');
    AppendLE32(out, fileSize);
    AppendLE16(out, 0);
    AppendLE16(out, 0);
    AppendLE32(out, offBits);
    AppendLE32(out, 40);
    AppendLE32(out, static_cast<DWORD>(b->width));
    AppendLE32(out, static_cast<DWORD>(b->height));
    AppendLE16(out, 1);
    AppendLE16(out, static_cast<WORD>(depth));
    AppendLE32(out, BI_RGB);
    AppendLE32(out, static_cast<DWORD>(pixels.size()));
    LONG ppm = b->dib ? b->bih.biXPelsPerMeter : 3780;
    LONG ppmY = b->dib ? b->bih.biYPelsPerMeter : 3780;
    AppendLE32(out, static_cast<DWORD>(ppm));
    AppendLE32(out, static_cast<DWORD>(ppmY));
    AppendLE32(out, static_cast<DWORD>(colours));
    AppendLE32(out, 0);
    for (size_t i = 0; i < colours; ++i) {
        const RGBQUAD& q = info->bmiColors[i];
        out.push_back(q.rgbBlue);
        out.push_back(q.rgbGreen);
        out.push_back(q.rgbRed);
        out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return true;
}
