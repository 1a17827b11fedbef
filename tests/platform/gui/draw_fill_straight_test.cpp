// Solid rectangles on a 32-bit bitmap are written straight into its pixels;
// they must come out pixel for pixel as the painter fills them.
#include "platform/gui/dc.h"
#include "platform/gui/dc_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/sys_colors.h"
#include "tests/platform/gui/patterned_image.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct FillCase {
    const char* name;
    std::function<void(QPainter&)> painterSetUp; // a borrowed painter's own transform and clip
    std::function<void(CDC&)> dcSetUp;
};

// Fills through a device context over a painter on `image`.
void FillThroughDc(QImage& image, const FillCase& fill)
{
    QPainter painter(&image);
    if (fill.painterSetUp)
        fill.painterSetUp(painter);
    HDC hdc = QtCreateHdcForPainter(&painter, nullptr);
    CDC* dc = CDC::FromHandle(hdc);
    if (fill.dcSetUp)
        fill.dcSetUp(*dc);
    CBrush green(RGB(20, 200, 40)), plum(RGB(142, 69, 133));
    const CRect inside(10, 12, 70, 30), overEdges(-15, 50, 200, 140), thin(5, 35, 120, 36), upright(90, 0, 91, 100);
    dc->FillRect(&inside, &green);
    dc->FillRect(&overEdges, &plum);
    dc->FillRect(&thin, &green);
    dc->FillRect(&upright, &plum);
    const CRect empty(40, 40, 40, 90), inverted(80, 90, 60, 70);
    dc->FillRect(&empty, &green);
    dc->FillRect(&inverted, &green);
    // A system colour index plus one in place of a brush.
    const CRect system(100, 5, 130, 25);
    ::FillRect(hdc, &system, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_HIGHLIGHT + 1)));
    QtReleaseHdc(hdc);
}

// The same fills on a bitmap the painter alone draws on (a 32-bit format
// with separate alpha, which is never written straight) and on bitmaps that
// are written straight: every pixel alike.
TEST(DrawFillStraight, SolidRectanglesFillAsThePainterFillsThem)
{
    const FillCase cases[] = {
        {"plain", nullptr, nullptr},
        {"clip region of two rectangles", nullptr,
         [](CDC& dc) {
             dc.IntersectClipRect(0, 0, 100, 120);
             dc.ExcludeClipRect(20, 20, 50, 60);
         }},
        {"round clip region", nullptr,
         [](CDC& dc) {
             CRgn round;
             round.CreateEllipticRgn(5, 5, 140, 110);
             dc.SelectClipRgn(&round);
         }},
        {"mapping mode", nullptr,
         [](CDC& dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(100, 100);
             dc.SetViewportExt(130, 70);
             dc.SetViewportOrg(7, -3);
         }},
        {"painter's own clip", [](QPainter& painter) { painter.setClipRect(30, 10, 80, 90); }, nullptr},
        {"painter's own transform", [](QPainter& painter) { painter.translate(9, 4); }, nullptr},
    };
    for (const FillCase& fill : cases) {
        SCOPED_TRACE(fill.name);
        QImage expected = PatternedImage(150, 120, QImage::Format_ARGB32, 23);
        QImage opaque = expected.convertToFormat(QImage::Format_RGB32);
        QImage premultiplied = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage before = opaque.copy();
        FillThroughDc(expected, fill);
        FillThroughDc(opaque, fill);
        FillThroughDc(premultiplied, fill);
        EXPECT_EQ(opaque, expected.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(premultiplied, expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        EXPECT_NE(opaque, before);
    }
}

// A memory device context's bitmap: the solid brush, written straight, against
// a pattern brush of the same colour, which the painter fills.
TEST(DrawFillStraight, SolidBrushOnABitmapFillsAsAPatternOfItsColour)
{
    const COLORREF colour = RGB(201, 17, 96);
    CDC patternDc;
    patternDc.CreateCompatibleDC(nullptr);
    CBitmap tile;
    tile.CreateBitmap(8, 8, 1, 32, nullptr);
    CBitmap* oldTile = patternDc.SelectObject(&tile);
    CBrush solid(colour);
    const CRect whole(0, 0, 8, 8);
    patternDc.FillRect(&whole, &solid);
    patternDc.SelectObject(oldTile);
    CBrush pattern;
    ASSERT_TRUE(pattern.CreatePatternBrush(&tile));

    auto fill = [&](CBrush& brush, std::vector<COLORREF>& pixels) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(64, 48, 1, 32, nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        CBrush grey(RGB(128, 128, 128));
        const CRect all(0, 0, 64, 48);
        dc.FillRect(&all, &grey);
        dc.SetViewportOrg(3, 2);
        dc.IntersectClipRect(0, 0, 50, 40);
        const CRect cell(-10, 5, 70, 20), line(20, -5, 22, 60);
        dc.FillRect(&cell, &brush);
        dc.FillRect(&line, &brush);
        dc.SetViewportOrg(0, 0);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        dc.SelectObject(old);
    };
    std::vector<COLORREF> straight, painted;
    fill(solid, straight);
    fill(pattern, painted);
    EXPECT_EQ(straight, painted);
    EXPECT_EQ(std::count(straight.begin(), straight.end(), colour), 50 * 15 + 2 * (40 - 15));
}

} // namespace
