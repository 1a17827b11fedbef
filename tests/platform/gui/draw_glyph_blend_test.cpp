// Large glyphs blended straight into a painter's image must come out pixel
// for pixel as the painter draws the same glyph images.
#include "platform/gui/dc.h"
#include "platform/gui/dc_qt.h"
#include "platform/gui/glyph_blend_qt.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Every pixel differs from its neighbours, in colour and (when the format
// has one) in alpha, so that a blend that rounds or weights wrongly shows.
QImage PatternedImage(int width, int height, QImage::Format format, unsigned seed)
{
    QImage image(width, height, format);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int alpha = format == QImage::Format_RGB32 ? 255 : static_cast<int>(random() % 256);
            image.setPixel(x, y,
                           qRgba(static_cast<int>(random() % (alpha + 1)), static_cast<int>(random() % (alpha + 1)),
                                 static_cast<int>(random() % (alpha + 1)), alpha));
        }
    return image;
}

// A premultiplied glyph: clear margins, then clear, solid and partly covered
// pixels mixed as on an antialiased edge.
QImage GlyphImage(int width, int height, unsigned seed)
{
    QImage glyph(width, height, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    std::mt19937 random(seed);
    for (int y = 2; y < height - 3; ++y)
        for (int x = 1 + static_cast<int>(random() % 4); x < width - 1 - static_cast<int>(random() % 4); ++x) {
            const unsigned kind = random() % 3;
            const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(random() % 256);
            glyph.setPixel(x, y,
                           qRgba(static_cast<int>(random() % (alpha + 1)), static_cast<int>(random() % (alpha + 1)),
                                 static_cast<int>(random() % (alpha + 1)), alpha));
        }
    return glyph;
}

TEST(DrawGlyphBlend, GlyphsBlendAsThePainterDrawsTheirImages)
{
    const QImage glyph = GlyphImage(23, 31, 7);
    const std::vector<gdi::InkSpan> ink = gdi::InkSpansOf(glyph);
    ASSERT_EQ(ink.size(), 31u);
    EXPECT_EQ(ink[0].first, ink[0].end); // a clear row
    struct Case {
        const char* name;
        QImage::Format format;
        QRegion clip; // empty: no clip
        QPoint at;
    };
    const QRegion twoRects = QRegion(5, 5, 20, 40) + QRegion(40, 10, 15, 8);
    const Case cases[] = {
        {"opaque target", QImage::Format_RGB32, {}, {10, 12}},
        {"target with alpha", QImage::Format_ARGB32_Premultiplied, {}, {10, 12}},
        {"over the top left corner", QImage::Format_RGB32, {}, {-9, -14}},
        {"over the bottom right corner", QImage::Format_ARGB32_Premultiplied, {}, {50, 40}},
        {"clipped by two rectangles", QImage::Format_RGB32, twoRects, {14, 6}},
        {"clipped away", QImage::Format_RGB32, QRegion(0, 0, 5, 5), {20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage painted = PatternedImage(64, 56, c.format, 3);
        QImage blended = painted.copy();
        {
            QPainter painter(&painted);
            if (!c.clip.isEmpty())
                painter.setClipRegion(c.clip);
            painter.drawImage(c.at, glyph);
        }
        QPainter painter(&blended);
        if (!c.clip.isEmpty())
            painter.setClipRegion(c.clip);
        gdi::BlendTarget target;
        ASSERT_TRUE(gdi::DirectBlendTarget(&painter, target));
        gdi::BlendGlyph(target, c.at, glyph, ink);
        painter.end();
        EXPECT_EQ(blended, painted);
    }
}

TEST(DrawGlyphBlend, OnlyAPainterThatWouldJustBlendIsBypassed)
{
    QImage image(20, 20, QImage::Format_RGB32);
    gdi::BlendTarget target;
    {
        QPainter painter(&image);
        ASSERT_TRUE(gdi::DirectBlendTarget(&painter, target));
        EXPECT_EQ(target.clip, QRegion(0, 0, 20, 20));
        painter.setClipRect(QRect(-5, 3, 10, 40));
        ASSERT_TRUE(gdi::DirectBlendTarget(&painter, target));
        EXPECT_EQ(target.clip, QRegion(0, 3, 5, 17));
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        EXPECT_FALSE(gdi::DirectBlendTarget(&painter, target));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(0.5);
        EXPECT_FALSE(gdi::DirectBlendTarget(&painter, target));
        painter.setOpacity(1);
        painter.translate(1, 0);
        EXPECT_FALSE(gdi::DirectBlendTarget(&painter, target));
        painter.resetTransform();
        painter.setViewTransformEnabled(true);
        EXPECT_FALSE(gdi::DirectBlendTarget(&painter, target));
    }
    QImage unpremultiplied(20, 20, QImage::Format_ARGB32);
    QPainter painter(&unpremultiplied);
    EXPECT_FALSE(gdi::DirectBlendTarget(&painter, target));
}

// Text large enough to be drawn from glyph images, through a device context,
// once blended directly and once by the painter (on an opaque image whose
// format the painter alone draws on): the pixels must be the same.
TEST(DrawGlyphBlend, LargeTextDrawsTheSameEitherWay)
{
    auto draw = [](QImage& image) {
        QPainter painter(&image);
        painter.setClipRegion(QRegion(0, 0, 300, 70) + QRegion(0, 90, 150, 60));
        HDC hdc = QtCreateHdcForPainter(&painter, nullptr);
        CDC* dc = CDC::FromHandle(hdc);
        LOGFONT lf{};
        lf.lfHeight = -90;
        lf.lfItalic = TRUE; // neighbouring glyphs overlap
        std::strncpy(lf.lfFaceName, "Times New Roman", LF_FACESIZE - 1);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(200, 30, 90));
        dc->TextOut(-20, -10, "Wafted", 6);
        const CRect clip(10, 80, 260, 130);
        dc->ExtTextOut(5, 70, ETO_CLIPPED, &clip, "Sovereign", 9, nullptr);
        dc->SelectObject(old);
        QtReleaseHdc(hdc);
    };
    QImage direct = PatternedImage(300, 160, QImage::Format_RGB32, 11);
    QImage painted = direct.convertToFormat(QImage::Format_ARGB32);
    const QImage before = direct.copy();
    draw(direct);
    draw(painted);
    EXPECT_EQ(direct, painted.convertToFormat(QImage::Format_RGB32));
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += direct.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 2000);
    EXPECT_EQ(direct.pixel(299, 80), before.pixel(299, 80)); // between the clip's rectangles
}

} // namespace
