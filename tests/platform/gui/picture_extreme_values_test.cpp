// Pictures whose headers and records carry extreme values: every one is read or
// refused and played without arithmetic that leaves the numbers it works in (the
// sanitizer build, scripts/sanitize.sh, runs these tables under UndefinedBehaviorSanitizer),
// and draws what its values mean on a small bitmap.
#include "platform/gui/dc.h"
#include "platform/gui/metafile.h"
#include "platform/gui/picture_bmp.h"
#include "tests/platform/gui/extreme_pictures.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A 64 x 64 white bitmap, the size the picture fuzz targets play onto.
class CExtremeCanvas {
public:
    CExtremeCanvas()
    {
        m_dc.CreateCompatibleDC(nullptr);
        CDC screen;
        screen.Attach(GetDC(nullptr));
        m_bitmap.CreateCompatibleBitmap(&screen, kSide, kSide);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, kSide, kSide, RGB(255, 255, 255));
    }
    ~CExtremeCanvas() { m_dc.SelectObject(m_pOld); }
    CExtremeCanvas(const CExtremeCanvas&) = delete;
    CExtremeCanvas& operator=(const CExtremeCanvas&) = delete;

    CDC& Dc() { return m_dc; }
    COLORREF Centre() { return m_dc.GetPixel(kSide / 2, kSide / 2); }
    // (read without the DC's clip region, outside which no pixel is read)
    int PixelsNotWhite()
    {
        const int nSaved = m_dc.SaveDC();
        m_dc.SelectClipRgn(nullptr);
        int nCount = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                nCount += m_dc.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
        m_dc.RestoreDC(nSaved);
        return nCount;
    }
    // The DC still draws as it did before the picture: its mapping and objects are its own.
    bool StillDrawsPlainly()
    {
        m_dc.FillSolidRect(0, 0, 2, 2, RGB(0, 128, 0));
        return m_dc.GetMapMode() == MM_TEXT && m_dc.GetPixel(1, 1) == RGB(0, 128, 0) &&
               m_dc.GetPixel(2, 2) != RGB(0, 128, 0);
    }

    static constexpr int kSide = 64;

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(bitmap));
    const COLORREF colour = dc.GetPixel(x, y);
    dc.SelectObject(old);
    return colour;
}

void ExpectReadWholeOrRefused(HBITMAP bitmap, COLORREF expected, const char* pszHow)
{
    if (bitmap == nullptr) {
        EXPECT_EQ(CLR_INVALID, expected) << pszHow << " refused it";
        return;
    }
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(2, bm.bmWidth) << pszHow;
    EXPECT_EQ(2, bm.bmHeight) << pszHow;
    EXPECT_EQ(RGB(255, 0, 0), BitmapPixel(bitmap, 1, 1)) << pszHow;
    DeleteObject(bitmap);
}

TEST(PictureExtremeValues, BmpHeadersAreReadWholeOrRefused)
{
    for (const ExtremePicture& picture : ExtremeBmps()) {
        SCOPED_TRACE(picture.name);
        ExpectReadWholeOrRefused(DecodeBmp(picture.bytes.data(), picture.bytes.size()), picture.centre, "the file");
        // The same header as a packed picture of the clipboard or a resource: its pixels
        // follow the header whatever the file said of their offset.
        const COLORREF packed = picture.name == "largest_pixel_offset" ? RGB(255, 0, 0) : picture.centre;
        ExpectReadWholeOrRefused(DecodeDibResource(picture.bytes.data() + 14, picture.bytes.size() - 14), packed,
                                 "the packed picture");
    }
}

TEST(PictureExtremeValues, EnhancedMetafileRecordsDrawWhatTheirValuesMean)
{
    for (const ExtremePicture& picture : ExtremeEmfs()) {
        SCOPED_TRACE(picture.name);
        HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(picture.bytes.size()), picture.bytes.data());
        ASSERT_NE(nullptr, emf);
        CExtremeCanvas canvas;
        CRect whole(0, 0, CExtremeCanvas::kSide, CExtremeCanvas::kSide);
        EXPECT_TRUE(canvas.Dc().PlayMetaFile(emf, &whole));
        if (picture.centre != CLR_INVALID) {
            EXPECT_EQ(picture.centre, canvas.Centre());
        }
        EXPECT_TRUE(canvas.StillDrawsPlainly());
        DeleteEnhMetaFile(emf);
    }
}

TEST(PictureExtremeValues, WindowsMetafileRecordsDrawWhatTheirValuesMean)
{
    std::vector<ExtremePicture> pictures = ExtremeWmfs();
    pictures.push_back(WmfOriginMovedBeyondInt());
    for (const ExtremePicture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        HMETAFILE wmf = SetMetaFileBitsEx(static_cast<UINT>(picture.bytes.size()), picture.bytes.data());
        ASSERT_NE(nullptr, wmf);
        CExtremeCanvas canvas;
        const int nSaved = canvas.Dc().SaveDC();
        canvas.Dc().SetMapMode(MM_ANISOTROPIC);
        canvas.Dc().SetViewportExt(CExtremeCanvas::kSide, CExtremeCanvas::kSide);
        EXPECT_TRUE(canvas.Dc().PlayMetaFile(wmf));
        canvas.Dc().RestoreDC(nSaved);
        if (picture.centre != CLR_INVALID) {
            EXPECT_EQ(picture.centre, canvas.Centre());
        }
        EXPECT_TRUE(canvas.StillDrawsPlainly());
        DeleteMetaFile(wmf);
    }
}

// Characters spaced so far apart that their places pass the end of int are out of view,
// however far they go: none comes back in where the place would wrap around.
TEST(PictureExtremeValues, CharactersSpacedBeyondIntStayOutOfView)
{
    // Large characters are blended from their images, small ones drawn by the painter.
    for (const int nHeight : {-80, -12}) {
        SCOPED_TRACE(nHeight);
        CExtremeCanvas canvas;
        CFont font;
        font.CreateFont(nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        CFont* pOld = canvas.Dc().SelectObject(&font);
        canvas.Dc().SetBkMode(TRANSPARENT);
        // the third character's place is 10 + 2 x 2147483647, 8 past the end of 32 bits
        INT spacing[] = {INT_MAX, INT_MAX, 0};
        canvas.Dc().ExtTextOut(10, 10, 0, nullptr, "  C", 3, spacing);
        EXPECT_EQ(0, canvas.PixelsNotWhite());
        canvas.Dc().ExtTextOut(10, 10, 0, nullptr, "C", 1, nullptr);
        EXPECT_LT(0, canvas.PixelsNotWhite()) << "the same character in view";
        canvas.Dc().SelectObject(pOld);
    }
}

// A clip region moved, step by step, beyond the end of int is out of view: it never
// comes back where its numbers would wrap around.
TEST(PictureExtremeValues, AClipRegionMovedBeyondIntStaysOutOfView)
{
    CExtremeCanvas canvas;
    CBrush red;
    red.CreateSolidBrush(RGB(255, 0, 0));
    CBrush* pOld = canvas.Dc().SelectObject(&red);
    canvas.Dc().IntersectClipRect(0, 0, 10, 10);
    // three steps of a third of 2 to the 32nd and a little: 2 past the end of 32 bits
    for (int i = 0; i < 3; ++i)
        canvas.Dc().OffsetClipRgn(1431655766, 1431655766);
    canvas.Dc().PatBlt(0, 0, CExtremeCanvas::kSide, CExtremeCanvas::kSide, PATCOPY);
    EXPECT_EQ(0, canvas.PixelsNotWhite());
    canvas.Dc().SelectClipRgn(nullptr);
    canvas.Dc().PatBlt(0, 0, CExtremeCanvas::kSide, CExtremeCanvas::kSide, PATCOPY);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Centre());
    canvas.Dc().SelectObject(pOld);
}

} // namespace
