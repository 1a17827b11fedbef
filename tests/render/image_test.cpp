// Pictures: loaded by content whatever their names, recoloured for
// watermarks (faded, black turned into a colour, white made transparent),
// measured, and drawn stretched, fitted, anchored and tiled, checked pixel
// by pixel on memory bitmaps.
#include "platform/core/byte_order.h"
#include "platform/core/profile.h"
#include "render/image.h"
#include "render/metafile_writer.h"
#include "render/picture_settings.h"
#include "render/sample_pictures.h"
#include "tests/render/picture_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const COLORREF WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0), GREEN = RGB(0, 128, 0),
               BLUE = RGB(0, 0, 255);

BOOL LoadFile(CImage& image, const std::string& path, COLORREF colour = NO_COLOUR, double fade = 0.0,
              BOOL transparent = FALSE)
{
    return image.Load(path.c_str(), 96, 96, 1.0, 0, FALSE, 0, colour, fade, transparent);
}

BOOL LoadBytes(CImage& image, const PictureBytes& bytes, COLORREF colour = NO_COLOUR, double fade = 0.0,
               BOOL transparent = FALSE, int resolution = 96)
{
    return image.LoadFromMemory(bytes.data(), bytes.size(), resolution, resolution, 1.0, 0, FALSE, 0, colour, fade,
                                transparent);
}

// Ink in the left half of a 20 x 10 picture.
bool LeftHalf(int x, int) { return x < 10; }

} // namespace

TEST(Image, LoadsEveryKindByContentWhateverItsName)
{
    auto stripes = [](int x, int) { return x < 20 ? RED : BLUE; };
    PictureBytes jpeg = JpegOf(MakeDib(40, 30, 24, {}, nullptr, stripes));
    PictureBytes bmp8 = BmpOf(MakeDib(
        16, 8, 8, std::vector<RGBQUAD>(256, WHITE_ENTRY), [](int, int) { return 3; }, nullptr));
    PictureBytes mono = TwoColourBmp(20, 10, BLACK_ENTRY, WHITE_ENTRY, LeftHalf);
    PictureBytes png = PngOf(MakeDib(12, 6, 24, {}, nullptr, stripes));
    PictureBytes wmf = SolidWmf(200, 100, 100, RED);
    PictureBytes emf = SolidEmf(2540, 5080, GREEN);
    struct Case {
        const char* name;
        PictureBytes bytes;
        const char* type; // empty when the load must fail
        CSize pixels;     // a bitmap's size
    } cases[] = {
        {"photo.bmp", jpeg, "full colour bitmap", CSize(40, 30)},
        {"logo.png", bmp8, "256 colour bitmap", CSize(16, 8)},
        {"mark.jpg", mono, "monochrome bitmap", CSize(20, 10)},
        {"scan.emf", png, "full colour bitmap", CSize(12, 6)},
        {"chart.emf", wmf, "vector graphics", CSize()},
        {"chart.wmf", emf, "vector graphics", CSize()},
        {"PHOTO.QGF", QgfOf(jpeg, g_dwPictureFileKey), "full colour bitmap", CSize(40, 30)},
        {"chart.qgf", QgfOf(wmf, g_dwPictureFileKey), "vector graphics", CSize()},
        {"notes.txt", PictureBytes{'h', 'e', 'l', 'l', 'o'}, "", CSize()},
        {"empty.bmp", PictureBytes(), "", CSize()},
        {"other-key.qgf", QgfOf(jpeg, g_dwPictureFileKey + 1), "", CSize()},
        {"plain.qgf", jpeg, "", CSize()}, // the extension asks for the container
        {"cut.jpg", PictureBytes(jpeg.begin(), jpeg.begin() + 20), "", CSize()},
        {"cut.wmf", PictureBytes(wmf.begin(), wmf.end() - 10), "", CSize()},
    };
    for (const Case& c : cases) {
        CImage image;
        BOOL loaded = LoadFile(image, WritePictureFile(c.name, c.bytes));
        EXPECT_EQ(*c.type != '\0', loaded != FALSE) << c.name;
        EXPECT_STREQ(c.type, image.GetTypeText()) << c.name;
        if (c.pixels.cx > 0) {
            ASSERT_TRUE(image.IsBitmap()) << c.name;
            EXPECT_EQ(c.pixels, CSize(image.m_bitmap.m_bm.bmWidth, image.m_bitmap.m_bm.bmHeight)) << c.name;
        }
    }
    CImage image;
    EXPECT_FALSE(LoadFile(image, ScratchPicturePath("missing.jpg")));
    EXPECT_FALSE(image.Load("", 96, 96, 1.0, 0, FALSE, 0, NO_COLOUR, 0.0, FALSE));
    EXPECT_FALSE(image.Load(nullptr, 96, 96, 1.0, 0, FALSE, 0, NO_COLOUR, 0.0, FALSE));
    // a failed load leaves the picture empty
    ASSERT_TRUE(LoadBytes(image, wmf));
    EXPECT_FALSE(LoadBytes(image, PictureBytes{1, 2, 3}));
    EXPECT_FALSE(image.HasPicture());
    EXPECT_EQ(0u, image.GetByteSize());
    EXPECT_STREQ("", image.GetTypeText());
    EXPECT_EQ(CSize(1, 1), image.GetScaledSize(96, 96));
}

TEST(Image, SizesAtAResolutionAndInInches)
{
    CImage image;
    ASSERT_TRUE(LoadBytes(image, SolidBmp(300, 150, RED), NO_COLOUR, 0.0, FALSE, 300));
    EXPECT_EQ(CSize(96, 48), image.GetScaledSize(96, 96));
    EXPECT_DOUBLE_EQ(1.0, image.GetNaturalWidth());
    EXPECT_DOUBLE_EQ(0.5, image.GetNaturalHeight());
    // 300 x 150 pixels plus twice the 40-byte header
    EXPECT_EQ(DWORD(DibRowBytes(300, 24) * 150 + 80), image.GetByteSize());
    ASSERT_TRUE(LoadBytes(image, SolidBmp(300, 150, RED), NO_COLOUR, 0.0, FALSE, 0));
    EXPECT_EQ(CSize(300, 150), image.GetScaledSize(96, 96)) << "no resolution: the pixels";
    EXPECT_DOUBLE_EQ(300.0, image.GetNaturalWidth());

    // a placeable metafile of 0..2 x 0..1 units with no units per inch is 2 x 1 inches
    ASSERT_TRUE(LoadBytes(image, SolidWmf(2, 1, 0, RED)));
    EXPECT_DOUBLE_EQ(2.0, image.GetNaturalWidth());
    EXPECT_DOUBLE_EQ(2.0, image.m_metafile.m_dAspect);
    EXPECT_EQ(CSize(192, 96), image.GetScaledSize(96, 96));
    ASSERT_TRUE(image.LoadFromMemory(SolidWmf(200, 100, 100, RED).data(), SolidWmf(200, 100, 100, RED).size(), 96, 96,
                                     1.5, 0, FALSE, 0, NO_COLOUR, 0.0, FALSE));
    EXPECT_EQ(CSize(288, 144), image.GetScaledSize(96, 96)) << "the scale multiplies a metafile's size";

    // an enhanced metafile of frame 25.4 x 50.8 mm is 1 x 2 inches
    PictureBytes emf = SolidEmf(2540, 5080, GREEN);
    ASSERT_TRUE(LoadBytes(image, emf));
    EXPECT_DOUBLE_EQ(1.0, image.GetNaturalWidth());
    EXPECT_DOUBLE_EQ(2.0, image.GetNaturalHeight());
    EXPECT_DOUBLE_EQ(0.5, image.m_enhMetafile.m_dAspect);
    EXPECT_EQ(DWORD(emf.size()), image.GetByteSize());
    EXPECT_EQ(nullptr, image.GetPalette()) << "no palette entries";
    EXPECT_FALSE(image.CanRecolour());
    ASSERT_TRUE(LoadBytes(image, SolidEmf(2540, 2540, GREEN, {{10, 20, 30, 0}, {40, 50, 60, 0}})));
    ASSERT_NE(nullptr, image.GetPalette());
    EXPECT_EQ(2, image.GetPalette()->GetEntryCount());
}

TEST(Image, BitmapsFadeTowardWhite)
{
    struct Case {
        double fade;
        COLORREF expected;
    } cases[] = {
        {0.0, RGB(200, 100, 0)},   {0.9, RGB(249, 239, 229)}, // each channel 90% of the way to white, truncated
        {0.5, RGB(227, 177, 127)}, {1.0, RGB(200, 100, 0)},   // a fade of exactly 1 leaves the colours alone
        {0.996, RGB(200, 100, 0)},
    };
    for (const Case& c : cases) {
        for (int depth : {24, 32, 8}) {
            std::vector<RGBQUAD> table;
            if (depth == 8)
                table = {RGBQUAD{0, 100, 200, 0}};
            PictureBytes bytes = BmpOf(MakeDib(
                8, 8, depth, table, [](int, int) { return 0; }, [](int, int) { return RGB(200, 100, 0); }));
            CImage image;
            ASSERT_TRUE(LoadBytes(image, bytes, NO_COLOUR, c.fade)) << depth;
            PictureCanvas canvas(8, 8);
            image.Draw(canvas.DC(), CRect(0, 0, 8, 8));
            EXPECT_EQ(c.expected, canvas.Pixel(4, 4)) << "fade " << c.fade << ", " << depth << " bits";
        }
    }
    // 16-bit pixels fade each 5-bit channel toward 31: a 4 x 1 BMP of red 0,
    // green 16, blue 31
    PictureBytes bmp16 = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  40,
                          0,   0,   0,  4, 0, 0, 0, 1, 0, 0, 0,  1, 0, 16, 0};
    bmp16.resize(62, 0);
    for (int x = 0; x < 4; ++x)
        bmp16.insert(bmp16.end(), {0x1F, 0x02});
    CImage image;
    ASSERT_TRUE(LoadBytes(image, bmp16, NO_COLOUR, 0.5));
    ASSERT_EQ(16, image.m_bitmap.m_bm.bmBitsPixel);
    const BYTE* pixel = static_cast<const BYTE*>(image.m_bitmap.m_bm.bmBits);
    WORD value = ReadLE16(pixel);
    EXPECT_EQ(15, (value >> 10) & 31); // 0 + trunc(31 x 0.5)
    EXPECT_EQ(23, (value >> 5) & 31);  // 16 + trunc(15 x 0.5)
    EXPECT_EQ(31, value & 31);
}

TEST(Image, TwoColourBitmapsTakeAColourAndTransparency)
{
    PictureBytes mono = TwoColourBmp(20, 10, BLACK_ENTRY, WHITE_ENTRY, LeftHalf);
    CImage image;
    ASSERT_TRUE(LoadBytes(image, mono, GREEN, 0.0));
    EXPECT_TRUE(image.IsTwoColour());
    EXPECT_TRUE(image.CanRecolour());
    {
        PictureCanvas canvas(20, 10, RED);
        image.Draw(canvas.DC(), CRect(0, 0, 20, 10));
        EXPECT_EQ(GREEN, canvas.Pixel(4, 5)) << "black turned into the colour";
        EXPECT_EQ(WHITE, canvas.Pixel(15, 5));
        EXPECT_FALSE(image.m_bitmap.m_bHasTransparent);
    }
    // transparent: the white parts leave the background when alpha blending is on
    ASSERT_TRUE(LoadBytes(image, mono, GREEN, 0.0, TRUE));
    ASSERT_TRUE(image.m_bitmap.m_bHasTransparent);
    EXPECT_EQ(GREEN, image.m_bitmap.m_crTransparent);
    for (BOOL blending : {TRUE, FALSE}) {
        g_bEnableAlphaBlending = blending;
        PictureCanvas canvas(20, 10, RED);
        image.Draw(canvas.DC(), CRect(0, 0, 20, 10));
        EXPECT_EQ(GREEN, canvas.Pixel(4, 5)) << blending;
        EXPECT_EQ(blending ? RED : WHITE, canvas.Pixel(15, 5)) << blending;
    }
    g_bEnableAlphaBlending = FALSE;
    // no colour given: the ink keeps its own colour
    ASSERT_TRUE(
        LoadBytes(image, TwoColourBmp(20, 10, RGBQUAD{0, 0, 200, 0}, WHITE_ENTRY, LeftHalf), NO_COLOUR, 0.0, TRUE));
    ASSERT_TRUE(image.m_bitmap.m_bHasTransparent);
    // two colours without white: no transparent variant
    ASSERT_TRUE(LoadBytes(image, TwoColourBmp(20, 10, BLACK_ENTRY, RGBQUAD{0, 0, 255, 0}, LeftHalf), GREEN, 0.0, TRUE));
    EXPECT_TRUE(image.IsTwoColour());
    EXPECT_FALSE(image.m_bitmap.m_bHasTransparent);
    // a full-colour picture is not two-colour
    ASSERT_TRUE(LoadBytes(image, SolidBmp(4, 4, RED), GREEN, 0.0, TRUE));
    EXPECT_FALSE(image.IsTwoColour());
    EXPECT_FALSE(image.m_bitmap.m_bHasTransparent);
}

TEST(Image, MetafilesRecolourOnlyWhenBlackAndWhite)
{
    auto drawn = [](const PictureBytes& bytes, COLORREF colour, double fade, CImage& image) {
        EXPECT_TRUE(LoadBytes(image, bytes, colour, fade));
        PictureCanvas canvas(20, 20);
        image.Draw(canvas.DC(), CRect(0, 0, 20, 20));
        return canvas.Pixel(10, 10);
    };
    CImage image;
    EXPECT_EQ(BLUE, drawn(SolidWmf(100, 100, 100, BLACK), BLUE, 0.0, image));
    EXPECT_TRUE(image.IsTwoColour());
    EXPECT_EQ(RGB(229, 229, 255), drawn(SolidWmf(100, 100, 100, BLACK), BLUE, 0.9, image)) << "recoloured, then faded";
    EXPECT_EQ(RGB(255, 229, 229), drawn(SolidWmf(100, 100, 100, RED), BLUE, 0.9, image));
    EXPECT_FALSE(image.IsTwoColour());
    EXPECT_EQ(RED, drawn(SolidWmf(100, 100, 100, RED), BLUE, 1.0, image));

    // black with another colour is not black and white: black stays
    CMetafileWriter mixed(0, 0, 100, 100, 100);
    mixed.SelectObject(mixed.CreatePen(PS_NULL, 0, BLACK));
    mixed.SelectObject(mixed.CreateBrush(BS_SOLID, BLACK));
    mixed.Rectangle(0, 0, 101, 101);
    mixed.SetTextColour(RGB(1, 2, 3));
    EXPECT_EQ(BLACK, drawn(mixed.Finish(), BLUE, 0.0, image));
    EXPECT_FALSE(image.IsTwoColour());

    // a bitmap record anywhere: neither recoloured nor faded, not two-colour
    CMetafileWriter withBitmap(0, 0, 100, 100, 100);
    withBitmap.SelectObject(withBitmap.CreatePen(PS_NULL, 0, BLACK));
    withBitmap.SelectObject(withBitmap.CreateBrush(BS_SOLID, BLACK));
    withBitmap.Rectangle(0, 0, 101, 101);
    withBitmap.AddRecord(0x0940, {0, 0, 0, 0, 0, 0, 0, 0}); // a bitmap copy without its bitmap
    EXPECT_EQ(BLACK, drawn(withBitmap.Finish(), BLUE, 0.5, image));
    EXPECT_FALSE(image.IsTwoColour());
    EXPECT_TRUE(image.CanRecolour());
}

// Every colour a record carries is found: palette entries, background and
// text colours, flood fills, pixels, pens and brushes.
TEST(Image, RecordWalkFindsEveryColour)
{
    CMetafileWriter writer(0, 0, 10, 10, 100);
    writer.AddRecord(0x00F7, {0x300, 2, ColourLow(BLACK), ColourHigh(BLACK), ColourLow(WHITE), ColourHigh(WHITE)});
    writer.SetBkColour(BLACK);
    writer.SetTextColour(BLACK);
    writer.AddRecord(0x0419, {ColourLow(BLACK), ColourHigh(BLACK), 1, 1});
    writer.SetPixel(2, 2, BLACK);
    writer.CreatePen(PS_SOLID, 1, BLACK);
    writer.CreateBrush(BS_SOLID, BLACK);
    writer.AddRecord(0x0548, {1, ColourLow(BLACK), ColourHigh(BLACK), 3, 3});
    PictureBytes bytes = writer.Finish();
    PictureBytes records(bytes.begin() + 40, bytes.end());
    ASSERT_TRUE(RecolourMetafileRecords(records.data(), records.size(), RGB(1, 2, 3), 0.0));
    // each black became (1, 2, 3); the white palette entry stayed
    const BYTE want[3] = {1, 2, 3};
    int found = 0;
    for (size_t i = 0; i + 3 <= records.size(); ++i)
        found += std::memcmp(records.data() + i, want, 3) == 0 ? 1 : 0;
    EXPECT_EQ(8, found);
    PictureBytes again(bytes.begin() + 40, bytes.end());
    EXPECT_TRUE(RecolourMetafileRecords(again.data(), again.size(), NO_COLOUR, 1.0));
    EXPECT_EQ(PictureBytes(bytes.begin() + 40, bytes.end()), again) << "no colour, no fade: unchanged";
    // damaged record sizes end the walk without reading beyond the bytes
    PictureBytes damaged = records;
    damaged[0] = 0xFF, damaged[1] = 0xFF;
    RecolourMetafileRecords(damaged.data(), damaged.size(), BLUE, 0.5);
}

TEST(Image, DrawsStretchedAndClipped)
{
    CImage image;
    ASSERT_TRUE(LoadBytes(image, TwoColourBmp(20, 10, BLACK_ENTRY, WHITE_ENTRY, LeftHalf)));
    for (BOOL alternative : {FALSE, TRUE}) {
        g_bUseAlternativePictureRendering = alternative;
        PictureCanvas canvas(60, 40, RED);
        // stretched to 40 x 20 at (10, 10)
        EXPECT_TRUE(image.Draw(canvas.DC(), CRect(10, 10, 50, 30)));
        EXPECT_EQ(BLACK, canvas.Pixel(15, 20)) << alternative;
        EXPECT_EQ(WHITE, canvas.Pixel(45, 20)) << alternative;
        EXPECT_EQ(RED, canvas.Pixel(5, 20)) << alternative;
        EXPECT_EQ(RED, canvas.Pixel(55, 20)) << alternative;
    }
    g_bUseAlternativePictureRendering = FALSE;
    // only the part inside the clip rectangle, all moved by minus the origin
    PictureCanvas canvas(60, 40, RED);
    EXPECT_TRUE(image.Draw(canvas.DC(), CRect(20, 20, 60, 40), CRect(20, 20, 40, 40), CPoint(10, 10)));
    EXPECT_EQ(BLACK, canvas.Pixel(15, 20));
    EXPECT_EQ(RED, canvas.Pixel(35, 20)) << "outside the clip";
    EXPECT_EQ(RED, canvas.Pixel(5, 5));
    // nothing visible, nothing loaded
    EXPECT_TRUE(image.Draw(canvas.DC(), CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), CPoint(0, 0)));
    CImage empty;
    EXPECT_FALSE(empty.Draw(canvas.DC(), CRect(0, 0, 10, 10)));
}

TEST(Image, MetafilesKeepTheirShapeInTheirBox)
{
    CImage image;
    ASSERT_TRUE(LoadBytes(image, SolidWmf(200, 100, 100, BLUE)));
    PictureCanvas canvas(40, 40);
    image.Draw(canvas.DC(), CRect(0, 0, 40, 40));
    // 2 x 1 inches fitted into 40 x 40: 40 x 20, centred
    EXPECT_EQ(WHITE, canvas.Pixel(20, 5));
    EXPECT_EQ(BLUE, canvas.Pixel(20, 15));
    EXPECT_EQ(BLUE, canvas.Pixel(2, 25));
    EXPECT_EQ(WHITE, canvas.Pixel(20, 35));
    // an enhanced metafile is stretched to the rectangle
    ASSERT_TRUE(LoadBytes(image, SolidEmf(2540, 5080, GREEN)));
    PictureCanvas wide(40, 40);
    image.Draw(wide.DC(), CRect(0, 0, 40, 40));
    EXPECT_EQ(GREEN, wide.Pixel(35, 5));
    EXPECT_EQ(GREEN, wide.Pixel(5, 35));
    // zero or negative boxes draw nothing
    PictureCanvas blank(20, 20);
    ASSERT_TRUE(LoadBytes(image, SolidWmf(200, 100, 100, BLUE)));
    image.Draw(blank.DC(), CRect(10, 10, 10, 20));
    image.Draw(blank.DC(), CRect(10, 10, 5, 20));
    EXPECT_EQ(400, blank.Count(CRect(0, 0, 20, 20), WHITE));
}

TEST(Image, PhysicalAspectFitting)
{
    PictureCanvas canvas(100, 100);
    CDC* dc = canvas.DC();
    EXPECT_EQ(CSize(100, 50), FitSizeToPhysicalAspect(dc, CSize(100, 100), CSize(20, 10)));
    EXPECT_EQ(CSize(30, 60), FitSizeToPhysicalAspect(dc, CSize(100, 60), CSize(1, 2)));
    EXPECT_EQ(CSize(100, 60), FitSizeToPhysicalAspect(dc, CSize(100, 60), CSize(0, 2))) << "no content: unchanged";
    EXPECT_EQ(CSize(100, 60), FitSizeToPhysicalAspect(dc, CSize(100, 60), 0.004, 2.0));
    EXPECT_EQ(CSize(33, 100), FitSizeToPhysicalAspect(dc, CSize(100, 100), 1.0, 3.0));
}

// A 10 x 10 red square placed, fitted and tiled in the 40 x 30 area of a
// white canvas.
TEST(Image, AlignedDrawingPlacesFitsAndTiles)
{
    CImage image;
    ASSERT_TRUE(LoadBytes(image, SolidBmp(10, 10, RED)));
    const CRect area(0, 0, 40, 30);
    struct Case {
        const char* what;
        CSize size;
        int anchor, tiling;
        BOOL fit;
        int reds;
        CPoint red, white;
    } cases[] = {
        {"centred", CSize(10, 10), 0, 0, FALSE, 100, CPoint(20, 15), CPoint(12, 15)},
        {"bottom right", CSize(10, 10), 7, 0, FALSE, 100, CPoint(35, 25), CPoint(25, 25)},
        {"top left", CSize(10, 10), 6, 0, FALSE, 100, CPoint(5, 5), CPoint(15, 5)},
        {"fitted", CSize(10, 10), 0, 0, TRUE, 900, CPoint(20, 15), CPoint(3, 15)},
        {"whole tiles", CSize(15, 15), 6, 1, FALSE, 900, CPoint(25, 25), CPoint(35, 5)},
        {"every tile", CSize(15, 15), 6, 2, FALSE, 1200, CPoint(35, 5), CPoint(-1, -1)},
        {"too big, whole tiles", CSize(50, 50), 0, 1, FALSE, 0, CPoint(-1, -1), CPoint(20, 15)},
        {"too big, once", CSize(50, 50), 7, 0, FALSE, 1200, CPoint(20, 15), CPoint(-1, -1)},
        {"too big, every tile", CSize(50, 50), 0, 2, FALSE, 1200, CPoint(1, 1), CPoint(-1, -1)},
        {"empty size", CSize(0, 10), 0, 0, FALSE, 0, CPoint(-1, -1), CPoint(20, 15)},
    };
    for (const Case& c : cases) {
        PictureCanvas canvas(40, 30);
        image.DrawAligned(canvas.DC(), area, area, CPoint(0, 0), c.size, c.anchor, c.tiling, c.fit, CPoint(0, 0));
        EXPECT_EQ(c.reds, canvas.Count(area, RED, 8)) << c.what;
        if (c.red.x >= 0) {
            EXPECT_TRUE(NearColour(RED, canvas.Pixel(c.red.x, c.red.y), 8)) << c.what;
        }
        if (c.white.x >= 0) {
            EXPECT_EQ(WHITE, canvas.Pixel(c.white.x, c.white.y)) << c.what;
        }
    }
    // tiles move by the offset and stop at the clip rectangle, not at the area
    PictureCanvas canvas(40, 30);
    image.DrawAligned(canvas.DC(), CRect(0, 0, 20, 20), CRect(0, 0, 40, 30), CPoint(0, 0), CSize(10, 10), 6, 2, FALSE,
                      CPoint(5, 5));
    EXPECT_EQ(400, canvas.Count(CRect(0, 0, 40, 30), RED, 8));
    EXPECT_EQ(WHITE, canvas.Pixel(2, 2));
    EXPECT_TRUE(NearColour(RED, canvas.Pixel(22, 22), 8));
}

TEST(Image, BuiltInPictureIsAMetafileOfOurOwn)
{
    CImage image;
    ASSERT_TRUE(image.LoadBuiltInPicture());
    EXPECT_TRUE(image.IsMetafile());
    EXPECT_STREQ("vector graphics", image.GetTypeText());
    EXPECT_DOUBLE_EQ(1.5, image.m_metafile.m_dAspect);
    EXPECT_FALSE(image.IsTwoColour());
    PictureCanvas canvas(150, 100);
    image.Draw(canvas.DC(), CRect(0, 0, 150, 100));
    // the pedigree's boxes in the chart colours
    EXPECT_GT(canvas.Count(CRect(0, 0, 150, 100), RGB(125, 158, 192), 4), 200);
    EXPECT_GT(canvas.Count(CRect(0, 0, 150, 100), RGB(255, 192, 203), 4), 200);
}

// The key of the program's own picture files is a setting: files made under
// another key load once the setting names it, and the key is never written
// among the user's settings.
TEST(Image, PictureFileKeyIsASetting)
{
    const DWORD other = 0x12345678;
    std::string path = WritePictureFile("other-key.qgf", QgfOf(SolidBmp(4, 4, RED), other));
    CImage image;
    EXPECT_EQ(PICTURE_FILE_KEY_DEFAULT, g_dwPictureFileKey);
    EXPECT_FALSE(LoadFile(image, path));
    AfxProfileWriteInt("Settings", "PictureFileKey", static_cast<int>(other));
    ASSERT_TRUE(PictureFileKeySettings(nullptr, TRUE));
    EXPECT_EQ(other, g_dwPictureFileKey);
    EXPECT_TRUE(LoadFile(image, path));
    AfxProfileWriteString("Settings", "PictureFileKey", nullptr);
    ASSERT_TRUE(PictureFileKeySettings(nullptr, TRUE));
    EXPECT_EQ(PICTURE_FILE_KEY_DEFAULT, g_dwPictureFileKey) << "missing: the default";
    ASSERT_TRUE(PictureFileKeySettings(nullptr, FALSE));
    EXPECT_EQ(12345u, AfxProfileGetInt("Settings", "PictureFileKey", 12345)) << "saving writes nothing";
}

// Damaged pictures of every kind fail cleanly: cut short anywhere, with a
// byte changed in their headers, or claiming a size far beyond their bytes
// (which must be refused before anything of that size is made).
TEST(Image, DamagedTruncatedAndEnormousPicturesFail)
{
    auto stripes = [](int x, int) { return x < 20 ? RED : BLUE; };
    PictureBytes jpeg = JpegOf(MakeDib(40, 30, 24, {}, nullptr, stripes));
    PictureBytes png = PngOf(MakeDib(12, 6, 24, {}, nullptr, stripes));
    struct Kind {
        const char* name;
        PictureBytes bytes;
    } kinds[] = {
        {"bmp", SolidBmp(30, 20, RED)},
        {"mono", TwoColourBmp(20, 10, BLACK_ENTRY, WHITE_ENTRY, LeftHalf)},
        {"jpeg", jpeg},
        {"png", png},
        {"wmf", SolidWmf(200, 100, 100, RED)},
        {"emf", SolidEmf(2540, 5080, GREEN, {{1, 2, 3, 0}})},
        {"qgf", QgfOf(jpeg, g_dwPictureFileKey)},
    };
    PictureCanvas canvas(40, 40);
    for (const Kind& kind : kinds) {
        // every prefix, and every header byte changed: whatever loads draws
        for (size_t length = 0; length < kind.bytes.size(); length += length < 128 ? 1 : 37) {
            CImage image;
            PictureBytes cut(kind.bytes.begin(), kind.bytes.begin() + static_cast<long>(length));
            std::string path = WritePictureFile(std::string("cut.") + kind.name, cut);
            if (image.Load(path.c_str(), 96, 96, 1.0, 0, FALSE, 0, NO_COLOUR, 0.0, FALSE))
                image.Draw(canvas.DC(), CRect(0, 0, 40, 40));
            // a picture cut inside its headers never loads (one cut among
            // its pixels may: what is missing stays blank)
            if (length < 40) {
                EXPECT_FALSE(image.HasPicture()) << kind.name << " cut at " << length;
            }
        }
        for (size_t at = 0; at < std::min<size_t>(kind.bytes.size(), 120); ++at) {
            PictureBytes changed = kind.bytes;
            changed[at] ^= 0xA5;
            CImage image;
            if (LoadBytes(image, changed, RED, 0.5, TRUE)) {
                image.Draw(canvas.DC(), CRect(0, 0, 40, 40));
                image.DrawAligned(canvas.DC(), CRect(0, 0, 40, 40), CRect(0, 0, 40, 40), CPoint(0, 0), CSize(7, 7), 0,
                                  2, TRUE, CPoint(0, 0));
            }
        }
    }

    // claims of enormous sizes
    PictureBytes bmp = SolidBmp(30, 20, RED);
    WriteLE32(bmp.data() + 18, 30000); // 30,000 x 30,000 pixels in a few bytes
    WriteLE32(bmp.data() + 22, 30000);
    PictureBytes bigJpeg = jpeg;
    for (size_t i = 2; i + 9 < bigJpeg.size(); ++i)
        if (bigJpeg[i] == 0xFF && (bigJpeg[i + 1] == 0xC0 || bigJpeg[i + 1] == 0xC2)) {
            bigJpeg[i + 5] = bigJpeg[i + 7] = 0xEA; // 60,000 x 60,000 pixels
            bigJpeg[i + 6] = bigJpeg[i + 8] = 0x60;
            break;
        }
    PictureBytes bigPng = png;
    WriteLE32(bigPng.data() + 16, 0x30750000); // 30,000 x 30,000 (big-endian), CRC left stale
    WriteLE32(bigPng.data() + 20, 0x30750000);
    PictureBytes wmf = SolidWmf(200, 100, 100, RED);
    WriteLE32(wmf.data() + 22 + 6, 0x7FFFFFFF); // records far beyond the file
    PictureBytes emf = SolidEmf(2540, 5080, GREEN);
    WriteLE32(emf.data() + 48, 0x7FFFFFF0); // a total size beyond the bytes
    PictureBytes qgf = QgfOf(jpeg, g_dwPictureFileKey);
    WriteLE32(qgf.data() + 4, 0x7FFFFFF0); // unpacking to 2 GB
    for (const Kind& kind :
         std::initializer_list<Kind>{{"bmp", bmp}, {"jpeg", bigJpeg}, {"png", bigPng}, {"wmf", wmf}, {"emf", emf}}) {
        CImage image;
        EXPECT_FALSE(LoadBytes(image, kind.bytes)) << kind.name;
    }
    CImage image;
    EXPECT_FALSE(LoadFile(image, WritePictureFile("huge.qgf", qgf)));

    // an enhanced metafile as large as its frame can say still measures and draws
    PictureBytes wide = SolidEmf(0x7FFFFF00, 0x7FFFFF00, GREEN);
    if (LoadBytes(image, wide)) {
        CSize size = image.GetScaledSize(600, 600);
        EXPECT_GT(size.cx, 0);
        image.DrawAligned(canvas.DC(), CRect(0, 0, 40, 40), CRect(0, 0, 40, 40), CPoint(0, 0), size, 0, 2, TRUE,
                          CPoint(0, 0));
    }
}

// The sample pictures, watermarks and decorative titles come with the
// program as its own picture files beside it: each loads as a placeable
// metafile and draws; the black-and-white ones take a watermark's colour.
TEST(Image, SamplePictureFilesComeWithTheProgram)
{
    int count = 0;
    const SAMPLE_PICTURE_FILE* files = GetSamplePictureFiles(count);
    ASSERT_GE(count, 12);
    for (int i = 0; i < count; ++i) {
        std::string path = files[i].pszPath;
        CImage image;
        ASSERT_TRUE(image.Load(path.c_str(), 96, 96, 1.0, 0, FALSE, 0, RED, 0.0, FALSE)) << path;
        EXPECT_TRUE(image.IsMetafile()) << path;
        bool blackAndWhite = path.find("DecorativeText/") == 0 || path.find("SampleWatermark.") != std::string::npos ||
                             path.find("SampleWatermarkTile.") != std::string::npos;
        EXPECT_EQ(blackAndWhite, image.IsTwoColour() != FALSE) << path;
        PictureCanvas canvas(240, 120);
        CRect all(0, 0, 240, 120);
        image.Draw(canvas.DC(), all);
        if (blackAndWhite) {
            EXPECT_GT(canvas.Count(all, RED, 60), 100) << path << ": black drawn in the watermark's colour";
            EXPECT_EQ(0, canvas.Count(all, BLACK, 60)) << path;
        } else {
            EXPECT_LT(canvas.Count(all, WHITE), 240 * 120 - 500) << path;
        }
        if (i <= 2 || path.find("TwoLine/Fancy") != std::string::npos)
            canvas.SavePng(path.substr(path.rfind('/') + 1) + ".png");
    }
    // written again anywhere, under another key, they load under that key only
    CString failed;
    std::string folder = ScratchPicturePath("samples");
    ASSERT_TRUE(WriteSamplePictureFiles(folder.c_str(), 77, failed)) << failed;
    CImage image;
    std::string logo = folder + "/" + files[0].pszPath;
    EXPECT_FALSE(LoadFile(image, logo));
    DWORD savedKey = g_dwPictureFileKey;
    g_dwPictureFileKey = 77;
    EXPECT_TRUE(LoadFile(image, logo));
    g_dwPictureFileKey = savedKey;
    EXPECT_FALSE(WriteSamplePictureFiles("/proc/no-such-folder", 77, failed));
    EXPECT_STREQ("/proc/no-such-folder/DemoLogo.qgf", failed);
}
