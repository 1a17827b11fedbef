/*
 * Builds small pictures in memory as the file bytes the picture tests load, and gives them a
 * bitmap to draw on and read back. The bitmap formats take one path: MakeDib fills a DIB section
 * from per-pixel callbacks, and an encoder wrapper turns it into bytes and deletes it. Metafiles
 * are written record by record instead, through the program's writer for WMF and by hand for EMF.
 * The bytes can then be packed into the program's own container or written to a scratch folder
 * named after the process id, so that parallel test runs do not share files.
 */
#include "tests/render/picture_test_support.h"

#include "foundation/byte_block.h"
#include "platform/core/byte_order.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/metafile.h"
#include "platform/gui/picture_bmp.h"
#include "platform/gui/picture_file.h"
#include "platform/gui/picture_jpeg.h"
#include "platform/gui/picture_png.h"
#include "render/metafile_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Only the process folder is made, and an existing one is left as it is. A name with a subfolder,
// such as "cache/a.bmp", needs that subfolder to be made by the caller.
std::string ScratchPicturePath(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/stirpex-picture-tests-" +
                         std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    return folder + "/" + name;
}

// The path comes back even when the file could not be opened, so a failure shows only when the
// picture is loaded.
std::string WritePictureFile(const std::string& name, const PictureBytes& bytes)
{
    std::string path = ScratchPicturePath(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

HBITMAP MakeDib(int width, int height, int bitsPerPixel, const std::vector<RGBQUAD>& table,
                const std::function<int(int x, int y)>& index, const std::function<COLORREF(int x, int y)>& colour)
{
    // Room for the header and the 256 entries an 8-bit picture can use; a longer table would
    // overrun it.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bitsPerPixel);
    header->biClrUsed = static_cast<DWORD>(table.size());
    if (!table.empty())
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), table.data(), table.size() * sizeof(RGBQUAD));
    void* pixels = nullptr;
    HBITMAP section =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (section == nullptr)
        return nullptr;
    LONG rowBytes = DibRowBytes(width, bitsPerPixel);
    for (int y = 0; y < height; ++y) {
        // A positive biHeight stores the last row first: in a picture 20 high, y 0 is written to
        // row 19.
        BYTE* row = static_cast<BYTE*>(pixels) + static_cast<size_t>(height - 1 - y) * rowBytes; // bottom-up
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel <= 8) {
                int value = index(x, y);
                // The leftmost pixel takes the highest bit: x 10 is bit 5 of byte 1. Bits are only
                // ORed in, which relies on the section starting out zeroed.
                if (bitsPerPixel == 1)
                    row[x / 8] = static_cast<BYTE>(row[x / 8] | ((value & 1) << (7 - x % 8)));
                else if (bitsPerPixel == 4)
                    row[x / 2] = static_cast<BYTE>(row[x / 2] | ((value & 15) << (x % 2 == 0 ? 4 : 0)));
                else
                    row[x] = static_cast<BYTE>(value);
                continue;
            }
            COLORREF c = colour(x, y);
            if (bitsPerPixel == 16) {
                // Five bits a channel with red on top, so the low three bits are lost: RGB(200, 0,
                // 0) becomes 25 << 10, or 0x6400.
                WORD pixel =
                    static_cast<WORD>(((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3));
                WriteLE16(row + 2 * x, pixel);
            } else {
                // Blue comes first in memory; at 32 bits the fourth byte is left alone.
                BYTE* p = row + x * (bitsPerPixel / 8);
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
        }
    }
    return section;
}

// Takes over the bitmap and deletes it, as JpegOf and PngOf do, so the handle must not be used
// afterwards.
PictureBytes BmpOf(HBITMAP bitmap)
{
    PictureBytes bytes;
    EncodeBmp(bitmap, bytes);
    DeleteObject(bitmap);
    return bytes;
}

PictureBytes JpegOf(HBITMAP bitmap)
{
    PictureBytes bytes;
    EncodeJpeg(bitmap, 95, bytes);
    DeleteObject(bitmap);
    return bytes;
}

PictureBytes PngOf(HBITMAP bitmap)
{
    PictureBytes bytes;
    EncodePng(bitmap, bytes);
    DeleteObject(bitmap);
    return bytes;
}

PictureBytes SolidBmp(int width, int height, COLORREF colour)
{
    return BmpOf(MakeDib(width, height, 24, {}, nullptr, [colour](int, int) { return colour; }));
}

PictureBytes TwoColourBmp(int width, int height, RGBQUAD first, RGBQUAD second,
                          const std::function<bool(int x, int y)>& ink)
{
    return BmpOf(MakeDib(
        width, height, 1, {first, second}, [&](int x, int y) { return ink(x, y) ? 0 : 1; }, nullptr));
}

PictureBytes SolidWmf(int width, int height, int unitsPerInch, COLORREF fill)
{
    CMetafileWriter writer(0, 0, width, height, unitsPerInch);
    writer.SelectObject(writer.CreatePen(PS_NULL, 0, fill));
    writer.SelectObject(writer.CreateBrush(BS_SOLID, fill));
    // With a null pen GDI draws a rectangle one unit short at the right and bottom; the extra unit
    // fills the box to its edge.
    writer.Rectangle(0, 0, width + 1, height + 1);
    return writer.Finish();
}

namespace {

struct EmfRecords {
    PictureBytes bytes;
    void Dword(DWORD value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
    }
    // The size counts the type and size fields too: four parameters make 24 bytes.
    void Record(DWORD type, const std::vector<DWORD>& params)
    {
        Dword(type);
        Dword(static_cast<DWORD>(8 + 4 * params.size()));
        for (DWORD value : params)
            Dword(value);
    }
};

} // namespace

PictureBytes SolidEmf(int frameWidth, int frameHeight, COLORREF fill, const std::vector<PALETTEENTRY>& palette)
{
    // a reference device of 1000 pixels in 254 millimetres
    DWORD pixelsAcross = static_cast<DWORD>(frameWidth / 100.0 * 1000 / 254 + 1);
    // Adding 1 before the cast rounds a fraction up: 1000 hundredths are 39.37 pixels, giving 40.
    DWORD pixelsDown = static_cast<DWORD>(frameHeight / 100.0 * 1000 / 254 + 1);
    EmfRecords body;
    // Handle 1 is the first free one, since slot 0 belongs to the metafile itself.
    body.Record(39, {1, BS_SOLID, fill, 0});   // CreateBrushIndirect
    body.Record(37, {1});                      // SelectObject
    body.Record(37, {0x80000000u | NULL_PEN}); // a stock null pen
    body.Record(43, {0, 0, pixelsAcross + 1, pixelsDown + 1});
    // The palette starts 16 bytes into the record, after type, size, count and this offset.
    std::vector<DWORD> end = {static_cast<DWORD>(palette.size()), 16};
    for (const PALETTEENTRY& entry : palette)
        end.push_back(static_cast<DWORD>(entry.peRed | (entry.peGreen << 8) | (entry.peBlue << 16)));
    // The closing record repeats its own size as its last value, and the added 1 counts that
    // value: 20 bytes without a palette.
    end.push_back(static_cast<DWORD>(8 + 4 * (end.size() + 1)));
    body.Record(14, end);
    EmfRecords file;
    // The 6 counts this header and the five body records, and the 2 counts handle slots including
    // the reserved one; both must change if records or objects are added.
    file.Record(1, {0,
                    0,
                    pixelsAcross,
                    pixelsDown,
                    0,
                    0,
                    static_cast<DWORD>(frameWidth),
                    static_cast<DWORD>(frameHeight),
                    ENHMETA_SIGNATURE,
                    0x10000,
                    0,
                    6,
                    2,
                    0,
                    0,
                    static_cast<DWORD>(palette.size()),
                    1000,
                    1000,
                    254,
                    254,
                    0,
                    0,
                    0,
                    0,
                    0});
    DWORD total = static_cast<DWORD>(file.bytes.size() + body.bytes.size());
    // The file size sits after type, size and ten values, 8 + 40 = 48, and is known only now.
    // Without a palette it is 108 + 92 = 200.
    std::memcpy(file.bytes.data() + 48, &total, 4);
    file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
    return file.bytes;
}

PictureBytes QgfOf(const PictureBytes& bytes, DWORD key)
{
    BYTE_BLOCK block;
    InitByteBlock(block);
    PackScrambledBytes(block, bytes.data(), static_cast<DWORD>(bytes.size()), key);
    PictureBytes packed(block.pData, block.pData + block.nSize);
    FreeByteBlock(block);
    return packed;
}

PictureCanvas::PictureCanvas(int width, int height, COLORREF background)
{
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    m_pOld = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, background);
}

// The bitmap member is destroyed before the DC, and GDI does not delete a bitmap that is still
// selected, so the old one goes back first.
PictureCanvas::~PictureCanvas() { m_dc.SelectObject(m_pOld); }

// The right and bottom edges are excluded, so an empty area counts 0.
int PictureCanvas::Count(const RECT& area, COLORREF colour, int tolerance)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += NearColour(Pixel(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

bool NearColour(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string PictureCanvas::SavePng(const std::string& name)
{
    std::string path = ScratchPicturePath(name);
    // The bitmap is taken out of the DC while it is saved, then selected again so that drawing can
    // go on.
    m_dc.SelectObject(m_pOld);
    SavePictureFile(static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), path.c_str(), PictureFormat::Png);
    m_pOld = m_dc.SelectObject(&m_bitmap);
    return path;
}
