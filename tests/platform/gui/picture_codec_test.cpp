// Pictures: BMP, JPEG and PNG written and read back, metafiles played onto
// memory DCs, and damaged files refused.
#include "platform/core/byte_order.h"
#include "platform/core/file_faults.h"
#include "platform/gui/dc.h"
#include "platform/gui/draw_dib.h"
#include "platform/gui/metafile.h"
#include "platform/gui/picture_bmp.h"
#include "platform/gui/picture_file.h"
#include "platform/gui/picture_jpeg.h"
#include "platform/gui/picture_png.h"
#include "tests/platform/gui/picture_samples.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Checks the picture codecs, the metafile players and the DIB drawing calls by looking at single
// pixels and sizes. Most tests build a sample, send it through an encoder, a player or a drawing
// call, and then read back a few points whose colours are known. The helpers here do that reading
// for bitmaps, while the drawing tests read from their own memory DC. The refusal tests damage
// good samples at chosen offsets and expect a null handle. Bitmaps and metafile handles belong to
// the test that made them, which deletes them itself.
COLORREF PixelOf(HBITMAP bmp, int x, int y)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(bmp));
    COLORREF c = dc.GetPixel(x, y);
    // GDI won't delete a bitmap that is still selected into a DC, and the callers delete theirs
    // soon after this returns.
    dc.SelectObject(old);
    return c;
}

CSize SizeOf(HBITMAP bmp)
{
    BITMAP bm{};
    GetObject(bmp, sizeof bm, &bm);
    return CSize(bm.bmWidth, bm.bmHeight);
}

// Compares channel by channel. The BYTE values widen to int before the subtraction, so a negative
// difference is handled by abs. A tolerance of 0 demands equal colours.
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

} // namespace

TEST(PictureCodecs, BmpJpegAndPngRoundTrip)
{
    HBITMAP original = MakePattern(40, 30);
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas can't capture. They give the three codecs one
        // signature and fix the JPEG quality at 95.
        bool (*encode)(HBITMAP, std::vector<BYTE>&);
        HBITMAP (*decode)(const BYTE*, size_t);
        // The largest difference allowed in a channel. JPEG is lossy, so a 255 may come back as
        // low as 231, while BMP and PNG must match exactly.
        int tolerance;
    } cases[] = {
        {"bmp", [](HBITMAP b, std::vector<BYTE>& o) { return EncodeBmp(b, o); },
         [](const BYTE* d, size_t n) { return DecodeBmp(d, n); }, 0},
        {"png", [](HBITMAP b, std::vector<BYTE>& o) { return EncodePng(b, o); },
         [](const BYTE* d, size_t n) { return DecodePng(d, n); }, 0},
        {"jpeg", [](HBITMAP b, std::vector<BYTE>& o) { return EncodeJpeg(b, 95, o); },
         [](const BYTE* d, size_t n) { return DecodeJpeg(d, n); }, 24},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes;
        ASSERT_TRUE(c.encode(original, bytes)) << c.name;
        HBITMAP back = c.decode(bytes.data(), bytes.size());
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(SizeOf(back), CSize(40, 30)) << c.name;
        // One point in each quarter, 5 pixels or so from the outer edges and well away from the
        // middle, where JPEG would mix neighbouring colours.
        for (auto [x, y] : {std::pair{5, 5}, {35, 5}, {5, 25}, {35, 25}})
            EXPECT_TRUE(Near(PixelOf(back, x, y), PixelOf(original, x, y), c.tolerance))
                << c.name << " at " << x << "," << y << ": " << std::hex << PixelOf(back, x, y);
        DeleteObject(back);
    }
    DeleteObject(original);
}

TEST(PictureCodecs, IndexedBmpKeepsItsColourTable)
{
    // BITMAPINFO has room for one colour only, so a raw buffer holds the header and both table
    // entries.
    BYTE buf[sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD)] = {};
    auto* bi = reinterpret_cast<BITMAPINFO*>(buf);
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = 9;
    // A positive height stores the rows from the bottom up, so the first byte of the bits belongs
    // to y = 2.
    bi->bmiHeader.biHeight = 3;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = 1;
    bi->bmiHeader.biClrUsed = 2;
    bi->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    // RGBQUAD is ordered blue, green, red, so this entry reads back as RGB(255, 128, 0).
    bi->bmiColors[1] = RGBQUAD{0, 128, 255, 0}; // orange
    void* bits = nullptr;
    HBITMAP mono = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(mono, nullptr);
    // The highest bit is the leftmost pixel. 0x80 gives pixel 0 index 1, orange, and leaves pixel
    // 1 at index 0, black.
    static_cast<BYTE*>(bits)[0] = 0x80; // bottom row, first pixel
    std::vector<BYTE> bytes;
    ASSERT_TRUE(EncodeBmp(mono, bytes));
    HBITMAP back = DecodeBmp(bytes.data(), bytes.size());
    ASSERT_NE(back, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(back, sizeof ds, &ds), static_cast<int>(sizeof ds));
    // The depth must stay at 1 bit. Expanding the picture to true colour would show the same
    // pixels but lose the table.
    EXPECT_EQ(ds.dsBmih.biBitCount, 1);
    EXPECT_EQ(PixelOf(back, 0, 2), RGB(255, 128, 0));
    EXPECT_EQ(PixelOf(back, 1, 2), RGB(0, 0, 0));
    DeleteObject(mono);
    DeleteObject(back);
}

TEST(PictureCodecs, FormatComesFromTheBytesNotTheName)
{
    QTemporaryDir dir;
    HBITMAP original = MakePattern(16, 16);
    QString path = dir.filePath("photo.bmp");
    std::string p = path.toStdString();
    // Writes JPEG bytes under a .bmp name, so a loader that trusted the extension would fail
    // below.
    ASSERT_TRUE(SavePictureFile(original, p.c_str(), PictureFormat::Jpeg));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    EXPECT_EQ(DetectPictureFormat(reinterpret_cast<const BYTE*>(bytes.constData()), bytes.size()), PictureFormat::Jpeg);
    HBITMAP back = LoadPictureFile(p.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(SizeOf(back), CSize(16, 16));
    DeleteObject(back);
    CString error;
    back = DecodeJpegFile(p.c_str(), &error);
    ASSERT_NE(back, nullptr);
    DeleteObject(back);
    EXPECT_EQ(DecodeJpegFile(dir.filePath("missing.jpg").toStdString().c_str(), &error), nullptr);
    // Only the first 19 characters, the fixed words, are compared.
    EXPECT_EQ(error.Left(19), CString("unable to open file"));
    DeleteObject(original);
    // nothing but the picture is left in the folder
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A picture saved over an older one replaces it whole or not at all.
TEST(PictureCodecs, AFailedSaveKeepsTheOlderPicture)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("photo.png").toStdString();
    HBITMAP older = MakePattern(4, 4);
    HBITMAP newer = MakePattern(16, 16);
    ASSERT_TRUE(SavePictureFile(older, path.c_str(), PictureFormat::Png));
    // Zero arms no failure. The count read after the next save tells how many file calls one save
    // makes, so the loop can fail each of them in turn.
    AfxFailNthFileCall(0);
    ASSERT_TRUE(SavePictureFile(newer, path.c_str(), PictureFormat::Png));
    const int calls = AfxFileCallCount();
    for (int call = 1; call <= calls; ++call) {
        SCOPED_TRACE(testing::Message() << "call " << call);
        // Puts the small picture back before every round, so each fault meets the same starting
        // state.
        ASSERT_TRUE(SavePictureFile(older, path.c_str(), PictureFormat::Png));
        // The fault hits one call only: the load that follows, and the next round's first save,
        // must succeed without disarming it.
        AfxFailNthFileCall(call, FileFault::IoError);
        EXPECT_FALSE(SavePictureFile(newer, path.c_str(), PictureFormat::Png));
        HBITMAP back = LoadPictureFile(path.c_str());
        ASSERT_NE(back, nullptr);
        // The sizes tell the pictures apart: 4 x 4 is the older one, 16 x 16 would mean the failed
        // save had replaced it.
        EXPECT_EQ(SizeOf(back), CSize(4, 4));
        DeleteObject(back);
        // A second file here would be a leftover of the interrupted save.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // The fault setting is global, so it is cleared for whatever test runs next.
    AfxFailNthFileCall(0);
    DeleteObject(older);
    DeleteObject(newer);
}

TEST(PictureCodecs, DamagedPicturesAreRefused)
{
    HBITMAP original = MakePattern(20, 20);
    std::vector<BYTE> bmp, jpeg, png;
    ASSERT_TRUE(EncodeBmp(original, bmp));
    ASSERT_TRUE(EncodeJpeg(original, 80, jpeg));
    ASSERT_TRUE(EncodePng(original, png));
    DeleteObject(original);
    // Takes the bytes by value, so each case damages its own copy. The four bytes from the offset
    // on must lie inside the vector.
    auto patch32 = [](std::vector<BYTE> v, size_t at, DWORD value) {
        std::memcpy(v.data() + at, &value, 4);
        return v;
    };
    std::vector<BYTE> garbage(300);
    // A fixed sequence, 11, 48, 85 and so on, so a failure can be repeated. It starts with no
    // picture signature.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<BYTE>(i * 37 + 11);
    // Offsets count from the start of the file: the pixel offset is at 10, and the info header
    // starts at 14 with its size, then width at 18, height at 22, depth at 28 and compression at
    // 30. A width of 30000 claims 600000 pixels where the file holds 400.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } bmpCases[] = {
        {"empty", {}},
        {"header only", std::vector<BYTE>(bmp.begin(), bmp.begin() + 14)},
        {"garbage", garbage},
        {"pixel offset past the end", patch32(bmp, 10, 100000)},
        {"small info header", patch32(bmp, 14, 12)},
        {"huge width", patch32(bmp, 18, 0x7FFFFFFF)},
        {"width far beyond the data", patch32(bmp, 18, 30000)},
        {"zero height", patch32(bmp, 22, 0)},
        {"bad depth", patch32(bmp, 28, 7 | (1u << 16))},
        {"run-length compression", patch32(bmp, 30, BI_RLE8)},
    };
    for (const Case& c : bmpCases) {
        HBITMAP h = DecodeBmp(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(h, nullptr) << c.what;
        DeleteObject(h);
    }
    CString error;
    EXPECT_EQ(DecodeJpeg(garbage.data(), garbage.size(), &error), nullptr);
    EXPECT_EQ(error.Left(17), CString("jpeg load failed:"));
    // The lengths cut the picture within its first bytes, a little later, and a third of the way
    // through.
    for (size_t cut : {size_t(2), size_t(20), jpeg.size() / 3}) {
        HBITMAP h = DecodeJpeg(jpeg.data(), cut, &error);
        // a cut picture either fails or decodes partly; it never crashes
        DeleteObject(h);
    }
    // 8 bytes are the PNG signature alone and 33 add the header chunk. Even the loss of the very
    // last byte must be refused, although all the pixel data is there.
    for (size_t cut : {size_t(8), size_t(33), png.size() / 2, png.size() - 1})
        EXPECT_EQ(DecodePng(png.data(), cut), nullptr) << cut;
    EXPECT_EQ(DecodePng(garbage.data(), garbage.size()), nullptr);
    EXPECT_EQ(LoadPictureFromMemory(garbage.data(), garbage.size()), nullptr);
}

TEST(PictureMetafiles, AMetafileIsPlayedOntoItsMapping)
{
    std::vector<BYTE> wmf = MakeWmf();
    HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(wmf.size()), wmf.data());
    ASSERT_NE(mf, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    CDC screen;
    // The bitmap is made to match the screen, because a new memory DC holds a monochrome bitmap
    // and a match to it would have no colours.
    screen.Attach(GetDC(nullptr));
    bmp.CreateCompatibleBitmap(&screen, 200, 200);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 200, 200, RGB(255, 255, 255));
    // GetPixel takes logical coordinates, so the mapping is saved here and restored before the
    // checks, which count in pixels.
    int saved = dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(0, 0);
    dc.SetViewportExt(200, 200); // the metafile's window of 100 fills 200 pixels
    ASSERT_TRUE(dc.PlayMetaFile(mf));
    dc.RestoreDC(saved);
    // At a scale of 2, the red points are 12.5 and 87.5 across in the metafile's units. The white
    // ones, at 7.5 and 92.5, lie just beyond opposite corners of the shape.
    EXPECT_EQ(dc.GetPixel(25, 25), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(175, 115), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(15, 15), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(185, 125), RGB(255, 255, 255));
    // Locals are destroyed in reverse order, so the bitmap goes before the DC and must be out of
    // it by then.
    dc.SelectObject(old);
    DeleteMetaFile(mf);
}

TEST(PictureMetafiles, AnEnhancedMetafileFillsItsRectangle)
{
    std::vector<BYTE> emf = MakeEmf();
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data());
    ASSERT_NE(h, nullptr);
    ENHMETAHEADER header{};
    ASSERT_GT(GetEnhMetaFileHeader(h, sizeof header, &header), 0u);
    // The frame is measured in hundredths of a millimetre, so 2540 is one inch.
    EXPECT_EQ(header.rclFrame.right, 2540);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    CDC screen;
    screen.Attach(GetDC(nullptr));
    bmp.CreateCompatibleBitmap(&screen, 300, 100);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 300, 100, RGB(255, 255, 255));
    CRect target(100, 0, 300, 100); // 200 x 100: the left half is 100 wide
    ASSERT_TRUE(dc.PlayMetaFile(h, &target));
    // The green must fill x from 100 to 200. The points at 90 and 220 lie left of the target and
    // in its right half, so they stay white.
    EXPECT_EQ(dc.GetPixel(110, 50), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(190, 50), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(90, 50), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(220, 50), RGB(255, 255, 255));
    // playing leaves the DC's own state alone
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    dc.SelectObject(old);
    DeleteEnhMetaFile(h);
    // the same from a file, and its bytes back
    QTemporaryDir dir;
    QString path = dir.filePath("x.emf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(emf.data()), static_cast<qint64>(emf.size()));
    // Closing writes out QFile's buffer, so the file is complete before it is read by name.
    f.close();
    HENHMETAFILE fromFile = GetEnhMetaFile(path.toStdString().c_str());
    ASSERT_NE(fromFile, nullptr);
    // A null buffer asks only for the size.
    EXPECT_EQ(GetEnhMetaFileBits(fromFile, 0, nullptr), emf.size());
    EXPECT_TRUE(DeleteEnhMetaFile(fromFile));
    // Deleting the same handle again must report failure, so a handle has to stop being recognised
    // once it is gone.
    EXPECT_FALSE(DeleteEnhMetaFile(fromFile));
    EXPECT_EQ(GetEnhMetaFile(dir.filePath("missing.emf").toStdString().c_str()), nullptr);
}

TEST(PictureMetafiles, DamagedMetafilesAreRefused)
{
    std::vector<BYTE> wmf = MakeWmf();
    std::vector<BYTE> emf = MakeEmf();
    auto patch32 = [](std::vector<BYTE> v, size_t at, DWORD value) {
        std::memcpy(v.data() + at, &value, 4);
        return v;
    };
    // A WMF header takes 18 bytes, with the type at 0 and the total size at 6, so offset 18 is the
    // size of the first record. A player that steps by record size would never get past a zero.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } wmfCases[] = {
        {"empty", {}},
        {"truncated", std::vector<BYTE>(wmf.begin(), wmf.begin() + wmf.size() - 8)},
        {"size beyond the data", patch32(wmf, 6, 100000)},
        {"record of size zero", patch32(wmf, 18, 0)},
        {"record past the end", patch32(wmf, 18, 5000)},
        {"bad type", patch32(wmf, 0, 0x00090007)},
    };
    for (const Case& c : wmfCases) {
        HMETAFILE h = SetMetaFileBitsEx(static_cast<UINT>(c.bytes.size()), c.bytes.data());
        EXPECT_EQ(h, nullptr) << c.what;
        DeleteMetaFile(h);
    }
    // In an EMF the signature is at 40 and the total size at 48. The record after the 108-byte
    // header has its type at 108 and its size at 112. The last 20 bytes are the end record.
    Case emfCases[] = {
        {"empty", {}},
        {"truncated", std::vector<BYTE>(emf.begin(), emf.begin() + emf.size() - 4)},
        {"no signature", patch32(emf, 40, 0)},
        {"total beyond the data", patch32(emf, 48, 100000)},
        {"record of size zero", patch32(emf, 108, 39) /* keeps type */},
        {"record size not a multiple of four", patch32(emf, 112, 10)},
        {"record past the end", patch32(emf, 112, 4000)},
        {"missing end record", std::vector<BYTE>(emf.begin(), emf.end() - 20)},
    };
    // Replaces the fifth case, "record of size zero", with one whose size field at 112 is zero.
    // The index is tied to the table's order, so a row added above it must shift it.
    emfCases[4].bytes = patch32(emf, 112, 0);
    for (const Case& c : emfCases) {
        HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(c.bytes.size()), c.bytes.data());
        EXPECT_EQ(h, nullptr) << c.what;
        DeleteEnhMetaFile(h);
    }
}

TEST(PictureCodecs, DrawDibStretchesAPictureIntoARectangle)
{
    HBITMAP pattern = MakePattern(10, 10); // bottom-up 24-bit
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(pattern, sizeof ds, &ds), static_cast<int>(sizeof ds));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CDC screen;
    screen.Attach(GetDC(nullptr));
    CBitmap target;
    target.CreateCompatibleBitmap(&screen, 40, 40);
    CBitmap* old = dc.SelectObject(&target);
    HDRAWDIB dd = DrawDibOpen();
    // 10 pixels become 40, so each source pixel covers 4 x 4 and each quarter of the pattern 20 x
    // 20.
    ASSERT_TRUE(DrawDibDraw(dd, dc, 0, 0, 40, 40, &ds.dsBmih, ds.dsBm.bmBits, 0, 0, 10, 10, 0));
    // the red top-left quarter fills the top-left 20 x 20 pixels
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(35, 5), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(5, 35), RGB(0, 0, 255));
    // only the bottom-right quarter of the picture, stretched over everything
    ASSERT_TRUE(DrawDibDraw(dd, dc, 0, 0, 40, 40, &ds.dsBmih, ds.dsBm.bmBits, 5, 5, 5, 5, 0));
    EXPECT_EQ(dc.GetPixel(20, 20), RGB(255, 255, 255));
    DrawDibClose(dd);
    dc.SelectObject(old);
    DeleteObject(pattern);
}

// 24-bit pictures take a shorter road to the surface than other depths:
// both roads give the same pixels, rows in either order, whole pictures and
// parts of them, counted as StretchDIBits counts them.
TEST(PictureCodecs, TwentyFourBitPicturesDrawLikeEveryOtherDepth)
{
    // An odd width makes row padding matter: 9 pixels of 24 bits take 27 bytes, padded to 28.
    const int width = 9, height = 7;
    // The largest values are 224, 216 and 48, so no channel overflows, and each pixel has its own
    // colour.
    auto colourAt = [](int x, int y) { return RGB(x * 28, y * 36, (x * y) % 200); };
    struct Case {
        // The last part starts at 5,5 and is 10 x 10, so it reaches past the edges of the 9 x 7
        // picture, where both depths must still agree.
        int sx, sy, sw, sh;
    } parts[] = {{0, 0, width, height}, {2, 1, 5, 4}, {0, 3, width, 4}, {6, 0, 3, 7}, {5, 5, 10, 10}};
    for (LONG direction : {1, -1}) {
        // the same picture as 24 and as 32 bits a pixel (the general road)
        std::vector<BYTE> bits24(static_cast<size_t>(DibRowBytes(width, 24)) * height);
        std::vector<BYTE> bits32(static_cast<size_t>(width) * 4 * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // With a positive height the top row comes last in memory: y = 0 goes to row 6 of
                // 7.
                int memoryRow = direction > 0 ? height - 1 - y : y;
                COLORREF c = colourAt(x, y);
                BYTE* p24 = bits24.data() + static_cast<size_t>(memoryRow) * DibRowBytes(width, 24) + 3 * x;
                BYTE* p32 = bits32.data() + (static_cast<size_t>(memoryRow) * width + x) * 4;
                // DIB pixels are stored blue, green, red. The fourth byte of the 32-bit pixel
                // stays zero.
                p24[0] = p32[0] = GetBValue(c);
                p24[1] = p32[1] = GetGValue(c);
                p24[2] = p32[2] = GetRValue(c);
            }
        BITMAPINFO info24{}, info32{};
        // A negative height marks rows stored from the top. The image size may be 0 for
        // uncompressed BI_RGB pixels.
        info24.bmiHeader = {sizeof(BITMAPINFOHEADER), width, direction * height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        info32.bmiHeader = info24.bmiHeader;
        info32.bmiHeader.biBitCount = 32;
        for (const Case& part : parts) {
            COLORREF seen[2][18 * 14];
            for (int road = 0; road < 2; ++road) {
                CDC dc;
                dc.CreateCompatibleDC(nullptr);
                CBitmap target;
                target.CreateBitmap(18, 14, 1, 32, nullptr);
                CBitmap* old = dc.SelectObject(&target);
                // A colour the picture never contains, since its red values are multiples of 28.
                // Pixels left undrawn therefore show up in the comparison.
                dc.FillSolidRect(0, 0, 18, 14, RGB(1, 2, 3));
                int rows = road == 0 ? StretchDIBits(dc, 0, 0, 18, 14, part.sx, part.sy, part.sw, part.sh,
                                                     bits24.data(), &info24, DIB_RGB_COLORS, SRCCOPY)
                                     : StretchDIBits(dc, 0, 0, 18, 14, part.sx, part.sy, part.sw, part.sh,
                                                     bits32.data(), &info32, DIB_RGB_COLORS, SRCCOPY);
                // Without this, two calls that drew nothing would compare as equal.
                EXPECT_GT(rows, 0);
                for (int y = 0; y < 14; ++y)
                    for (int x = 0; x < 18; ++x)
                        seen[road][y * 18 + x] = dc.GetPixel(x, y);
                dc.SelectObject(old);
            }
            // Stops at the first differing pixel instead of reporting up to 252 of them.
            for (int i = 0; i < 18 * 14; ++i)
                ASSERT_EQ(seen[1][i], seen[0][i]) << "rows " << direction << ", part " << part.sx << "," << part.sy
                                                  << ", pixel " << i % 18 << "," << i / 18;
        }
    }
}

TEST(PictureCodecs, PngTransparencyIsKeptAsAlpha)
{
    // a PNG written by another program: half transparent, grey
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(qRgba(100, 100, 100, 255));
    source.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QByteArray png;
    {
        // The inner block ends the buffer's life before the bytes are used.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(source.save(&buffer, "PNG"));
    }
    HBITMAP bmp = DecodePng(reinterpret_cast<const BYTE*>(png.constData()), static_cast<size_t>(png.size()));
    ASSERT_NE(bmp, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(bmp, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biBitCount, 32);
    EXPECT_LT(ds.dsBmih.biHeight, 0); // rows from the top
    const BYTE* first = static_cast<const BYTE*>(ds.dsBm.bmBits);
    // Each pixel takes four bytes with alpha last, so byte 3 belongs to the first pixel and byte 7
    // to the second.
    EXPECT_EQ(first[3], 0);       // transparent
    EXPECT_EQ(first[4 + 3], 255); // opaque
    // The second pixel is opaque, so its blue is 100 whether or not the colours are multiplied by
    // alpha.
    EXPECT_EQ(first[4 + 0], 100);
    DeleteObject(bmp);
}
