// Large glyphs blended straight into a painter's image must come out pixel
// for pixel as the painter draws the same glyph images in the text's colour.
#include "platform/gui/dc.h"
#include "platform/gui/dc_qt.h"
#include "platform/gui/font_engine_qt.h"
#include "platform/gui/glyph_blend_qt.h"
#include "platform/gui/glyph_pixels_qt.h"
#include "tests/platform/gui/patterned_image.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Draws on the device through a painter, as a window's device context draws.
template <typename Draw>
void DrawThroughPainter(QPaintDevice& device, const Draw& draw)
{
    QPainter painter(&device);
    HDC hdc = QtCreateHdcForPainter(&painter, nullptr);
    draw(CDC::FromHandle(hdc));
    QtReleaseHdc(hdc);
}

// A glyph's coverage: clear margins, then clear, solid and partly covered
// pixels mixed as on an antialiased edge.
QImage GlyphImage(int width, int height, unsigned seed)
{
    QImage glyph = gdi::ClearGlyphImage(width, height);
    std::mt19937 random(seed);
    for (int y = 2; y < height - 3; ++y)
        for (int x = 1 + static_cast<int>(random() % 4); x < width - 1 - static_cast<int>(random() % 4); ++x) {
            const unsigned kind = random() % 3;
            glyph.scanLine(y)[x] = static_cast<uchar>(kind == 0 ? 0 : kind == 1 ? 255 : random() % 256);
        }
    return glyph;
}

// Every blending kernel the processor runs, on glyphs whose rows hold ink
// runs of every length modulo eight (vector blocks and their tails).
TEST(DrawGlyphBlend, GlyphsBlendAsThePainterDrawsTheirImages)
{
    const QImage narrow = GlyphImage(23, 31, 7);
    const std::vector<gdi::InkSpan> narrowInk = gdi::InkSpansOf(narrow);
    ASSERT_EQ(narrowInk.size(), 31u);
    EXPECT_EQ(narrowInk[0].first, narrowInk[0].end); // a clear row
    const QImage wide = GlyphImage(37, 29, 5);
    const std::vector<gdi::InkSpan> wideInk = gdi::InkSpansOf(wide);
    std::set<int> tails;
    for (const auto* ink : {&narrowInk, &wideInk})
        for (const gdi::InkSpan& span : *ink)
            if (span.end > span.first)
                tails.insert((span.end - span.first) % 8);
    EXPECT_EQ(tails.size(), 8u);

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
    const std::pair<const QImage*, const std::vector<gdi::InkSpan>*> glyphs[] = {{&narrow, &narrowInk},
                                                                                 {&wide, &wideInk}};
    // Opaque text colours (black, white, and mixed channels), and a translucent one.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 30, 90), qRgba(20, 120, 200, 130)};
    ASSERT_TRUE(gdi::HasBlendKernel(gdi::BlendKernel::Portable));
    for (const gdi::BlendKernel kernel : {gdi::BlendKernel::Portable, gdi::BlendKernel::Avx2}) {
        if (!gdi::HasBlendKernel(kernel))
            continue;
        SCOPED_TRACE(kernel == gdi::BlendKernel::Avx2 ? "AVX2" : "portable");
        for (const auto& [glyph, ink] : glyphs)
            for (const QRgb colour : colours)
                for (const Case& c : cases) {
                    SCOPED_TRACE(testing::Message()
                                 << c.name << ", " << glyph->width() << " pixels wide, colour " << std::hex << colour);
                    const QRgb premultiplied = gdi::PremultipliedColour(colour);
                    QImage painted = PatternedImage(64, 56, c.format, 3);
                    QImage blended = painted.copy();
                    {
                        QPainter painter(&painted);
                        if (!c.clip.isEmpty())
                            painter.setClipRegion(c.clip);
                        painter.drawImage(c.at, gdi::ColouredGlyph(*glyph, premultiplied));
                    }
                    QPainter painter(&blended);
                    if (!c.clip.isEmpty())
                        painter.setClipRegion(c.clip);
                    gdi::BlendTarget target;
                    ASSERT_TRUE(gdi::DirectBlendTarget(&painter, target));
                    target.kernel = kernel;
                    gdi::BlendGlyph(target, c.at, *glyph, *ink, premultiplied);
                    painter.end();
                    EXPECT_EQ(blended, painted);
                }
    }
}

// A glyph's image is its coverage, made once and coloured as it is drawn: in
// every colour it must be what the painter's own fill of the glyph in that
// colour gives on a clear image. Every character of plain, bold italic and
// stretched faces, in opaque colours and a translucent one.
TEST(DrawGlyphBlend, CoverageInAColourIsThePaintersGlyphInThatColour)
{
    struct Face {
        const char* name;
        int height;
        int width;
        int weight;
        bool italic;
    };
    const Face faces[] = {
        {"Times New Roman", 83, 0, FW_NORMAL, false},
        {"Arial", 70, 0, FW_BOLD, true},
        {"Times New Roman", 75, 50, FW_NORMAL, false},
    };
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 30, 90), qRgb(1, 254, 128),
                            qRgba(20, 120, 200, 130)};
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        LOGFONT lf{};
        lf.lfHeight = -face.height;
        lf.lfWidth = face.width;
        lf.lfWeight = face.weight;
        lf.lfItalic = face.italic ? TRUE : FALSE;
        std::strncpy(lf.lfFaceName, face.name, LF_FACESIZE - 1);
        const std::shared_ptr<const gdi::RealFont> font = gdi::RealizeFont(lf, 1.0, 1.0, 96);
        ASSERT_TRUE(gdi::DrawnFromGlyphImages(*font));
        int inked = 0;
        for (int code = 33; code < 256; ++code) {
            const quint32 glyph = font->glyph[code];
            const gdi::RealFont::GlyphImage image = gdi::RenderGlyphImage(*font, glyph);
            if (image.image.isNull())
                continue;
            ASSERT_EQ(image.image.format(), QImage::Format_Alpha8);
            ++inked;
            for (const QRgb colour : colours) {
                SCOPED_TRACE(testing::Message() << "character " << code << ", colour " << std::hex << colour);
                QImage painted(image.image.size(), QImage::Format_ARGB32_Premultiplied);
                painted.fill(Qt::transparent);
                {
                    QPainter painter(&painted);
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    painter.setPen(QColor::fromRgba(colour));
                    QGlyphRun run;
                    run.setRawFont(font->raw);
                    run.setGlyphIndexes({glyph});
                    run.setPositions({QPointF(0, 0)});
                    if (font->xScale != 1.0) {
                        painter.translate(-image.offset);
                        painter.scale(font->xScale, 1.0);
                        painter.drawGlyphRun(QPointF(0, 0), run);
                    } else
                        painter.drawGlyphRun(-QPointF(image.offset), run);
                }
                ASSERT_EQ(gdi::ColouredGlyph(image.image, gdi::PremultipliedColour(colour)), painted);
            }
        }
        EXPECT_GT(inked, 150);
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

// Large text on a memory device context's bitmap, which is blended straight
// into the bitmap's pixels, against the same calls through a painter on a
// pixmap, which only the painter draws on (an image of another format would
// not do: the painter itself rounds a few pixels otherwise there): alignment,
// clip rectangle, clip region and an opaque box must come out pixel for pixel
// alike.
TEST(DrawGlyphBlend, TextOnABitmapDrawsAsThePainterDrawsIt)
{
    struct Case {
        const char* name;
        UINT align;
        UINT options;
        bool clipRegion;
    };
    const Case cases[] = {
        {"top left", TA_LEFT | TA_TOP, 0, false},
        {"centred on the baseline, clipped to its box", TA_CENTER | TA_BASELINE, ETO_CLIPPED, false},
        {"right and bottom, within a clip region", TA_RIGHT | TA_BOTTOM, 0, true},
        {"an opaque box within a clip region", TA_LEFT | TA_TOP, ETO_OPAQUE | ETO_CLIPPED, true},
    };
    const int width = 300, height = 160;
    auto drawSample = [](CDC* dc, const Case& c) {
        LOGFONT lf{};
        lf.lfHeight = -90;
        std::strncpy(lf.lfFaceName, "Times New Roman", LF_FACESIZE - 1);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetBkColor(RGB(250, 240, 10));
        dc->SetTextColor(RGB(20, 120, 200));
        dc->SetTextAlign(c.align);
        if (c.clipRegion) {
            CRgn region, right;
            region.CreateRectRgn(0, 0, 200, 70);
            right.CreateRectRgn(220, 0, 300, 160);
            region.CombineRgn(&region, &right, RGN_OR);
            dc->SelectClipRgn(&region);
        }
        const CRect box(15, 20, 260, 120);
        dc->ExtTextOut(150, 80, c.options, &box, "Sovereign", 9, nullptr);
        dc->SelectClipRgn(nullptr);
        dc->SelectObject(old);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage pattern = PatternedImage(width, height, QImage::Format_RGB32, 13);
        QPixmap pixmap = QPixmap::fromImage(pattern);
        ASSERT_EQ(pixmap.toImage().format(), QImage::Format_RGB32);
        DrawThroughPainter(pixmap, [&](CDC* dc) { drawSample(dc, c); });
        const QImage painted = pixmap.toImage();

        CDC screen;
        screen.Attach(GetDC(nullptr));
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, width, height);
        ReleaseDC(nullptr, screen.Detach());
        CBitmap* old = memory.SelectObject(&bitmap);
        DrawThroughPainter(pattern, [&](CDC* dc) { memory.BitBlt(0, 0, width, height, dc, 0, 0, SRCCOPY); });
        drawSample(&memory, c);
        QImage blended(width, height, QImage::Format_RGB32);
        DrawThroughPainter(blended, [&](CDC* dc) { dc->BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY); });
        memory.SelectObject(old);

        EXPECT_EQ(blended, painted);
        EXPECT_NE(blended, pattern);
    }
}

struct QtGlyphsCase {
    const char* name;
    int height; // character height in pixels
    int width;  // average character width asked for (0: the font's own)
    bool italic;
    COLORREF colour;
    const char* text;
    bool eachGlyphFilled; // else Qt draws the whole run
    bool bold = false;
};

// Text drawn on a bitmap with TextOut against what Qt draws: each glyph on its own at its
// pen position where the text is drawn from glyph images, else the whole run.
void ExpectDrawnAsQtDrawsGlyphs(const QtGlyphsCase& c)
{
    const int width = 900, height = 200, x = 7, y = 30;
    LOGFONT lf{};
    lf.lfHeight = -c.height;
    lf.lfWidth = c.width;
    lf.lfItalic = c.italic ? TRUE : FALSE;
    lf.lfWeight = c.bold ? FW_BOLD : FW_NORMAL;
    std::strncpy(lf.lfFaceName, "Times New Roman", LF_FACESIZE - 1);
    const std::shared_ptr<const gdi::RealFont> real = gdi::RealizeFont(lf, 1.0, 1.0, 96);
    ASSERT_TRUE(real->raw.isValid());
    ASSERT_EQ(real->xScale != 1.0, c.width != 0);
    if (c.width != 0) {
        ASSERT_EQ(real->em * real->em * real->xScale >= 64.0 * 64.0, c.eachGlyphFilled);
    }
    ASSERT_EQ(gdi::DrawnFromGlyphImages(*real), c.eachGlyphFilled);
    const int count = static_cast<int>(std::strlen(c.text));

    // What Qt draws: each glyph filled on its own at its pen position, or
    // the whole run at positions in the unstretched font.
    QImage expected(width, height, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QColor(GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour)));
        QList<quint32> glyphs;
        QList<QPointF> positions;
        double pen = 0;
        for (int index = 0; index < count; ++index) {
            const auto code = static_cast<unsigned char>(c.text[index]);
            glyphs.append(real->glyph[code]);
            positions.append(QPointF(pen / real->xScale, 0));
            if (c.eachGlyphFilled) {
                QGlyphRun one;
                one.setRawFont(real->raw);
                one.setGlyphIndexes({real->glyph[code]});
                one.setPositions({QPointF(0, 0)});
                painter.save();
                painter.translate(x + pen, y + real->ascent);
                painter.scale(real->xScale, 1.0);
                painter.drawGlyphRun(QPointF(0, 0), one);
                painter.restore();
            }
            pen += real->Advance(code);
        }
        if (!c.eachGlyphFilled) {
            QGlyphRun run;
            run.setRawFont(real->raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.translate(x, y + real->ascent);
            painter.scale(real->xScale, 1.0);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
    }

    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    memory.PatBlt(0, 0, width, height, WHITENESS);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = memory.SelectObject(&font);
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextColor(c.colour);
    memory.TextOut(x, y, c.text, count);
    memory.SelectObject(oldFont);
    QImage drawn(width, height, QImage::Format_RGB32);
    {
        QPainter painter(&drawn);
        HDC hdc = QtCreateHdcForPainter(&painter, nullptr);
        CDC::FromHandle(hdc)->BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
        QtReleaseHdc(hdc);
    }
    memory.SelectObject(oldBitmap);

    int inked = 0, differing = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            inked += expected.pixel(column, row) != qRgb(255, 255, 255) ? 1 : 0;
            differing += drawn.pixel(column, row) != expected.pixel(column, row) ? 1 : 0;
        }
    EXPECT_GT(inked, 20 * count);
    EXPECT_EQ(differing, 0);
}

template <size_t N>
void ExpectEachDrawnAsQtDrawsGlyphs(const QtGlyphsCase (&cases)[N])
{
    for (const QtGlyphsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDrawnAsQtDrawsGlyphs(c);
    }
}

// Stretched text (a font narrower or wider than its own) on a bitmap: where Qt
// fills each glyph's outline (the pixel size squared times the stretch from
// 64 squared up) the glyphs come from images of those same outlines, so each
// glyph must land on the pixels Qt's fill of it at its pen position gives;
// below that Qt draws the run itself, as before.
TEST(DrawGlyphBlend, StretchedTextDrawsAsQtDrawsItsGlyphs)
{
    const QtGlyphsCase cases[] = {
        {"widened, as a squeezed chart cell draws", 70, 45, false, RGB(0, 0, 0), "Sire: Wendover 0123", true},
        {"condensed", 110, 30, false, RGB(20, 120, 200), "Regent Hips 4:5", true},
        {"italic, far wider", 52, 60, true, RGB(200, 30, 90), "Ch. Dralec", true},
        {"just below Qt's outline size", 48, 40, false, RGB(0, 0, 0), "Born 12/03", false},
        {"small and very wide", 8, 40, false, RGB(0, 90, 0), "Sable", false},
    };
    ExpectEachDrawnAsQtDrawsGlyphs(cases);
}

// Large text at the font's own width, as a page printed at printer resolution draws it:
// each glyph image must hold the pixels Qt gives that glyph, and a glyph
// drawn again (from the image made the first time) must land as the first did.
TEST(DrawGlyphBlend, LargeTextDrawsAsQtDrawsItsGlyphs)
{
    const QtGlyphsCase cases[] = {
        {"a pedigree cell's second line at 600 dpi, italic", 83, 0, true, RGB(0, 0, 0), "Sire: Wendover Regent", true},
        {"coloured, bold and italic", 120, 0, true, RGB(20, 120, 200), "Hips 4:5", true, true},
        {"just above where glyph images start", 61, 0, false, RGB(200, 30, 90), "Born 12/03/2019", true},
        {"below it, drawn as a run", 40, 0, false, RGB(0, 90, 0), "0123-4567", false},
    };
    ExpectEachDrawnAsQtDrawsGlyphs(cases);
}

// The same text in one colour, then in another: the second is drawn from the
// glyph images made for the first, and must land as Qt draws it in its own
// colour.
TEST(DrawGlyphBlend, OneGlyphImageServesEveryColour)
{
    const QtGlyphsCase cases[] = {
        {"red", 83, 0, true, RGB(200, 30, 90), "Sire: Wendover Regent", true},
        {"then blue", 83, 0, true, RGB(20, 120, 200), "Sire: Wendover Regent", true},
        {"then black", 83, 0, true, RGB(0, 0, 0), "Sire: Wendover Regent", true},
    };
    ExpectEachDrawnAsQtDrawsGlyphs(cases);
}

} // namespace

namespace {

// Small text (below the size Qt fills as outlines) on a memory device context's bitmap,
// against the same calls through a painter on a pixmap, which only the painter draws
// on: where every pen stands on a whole pixel its glyphs are blended from images of
// what Qt draws there, elsewhere Qt draws them shifted between pixels and the text is
// left to it; either way the pixels must be the same, over a background whose every
// pixel differs.
TEST(DrawGlyphBlend, SmallTextOnABitmapDrawsAsThePainterDrawsIt)
{
    struct Case {
        const char* name;
        int height; // logical units
        int width;  // 0: the font's own
        int scale;  // device pixels per two logical units
        COLORREF colour;
        bool italic;
        bool clipped; // to a box through the text
        int spacing;  // each character's advance in logical units (0: the font's own)
        UINT align;
    };
    const Case cases[] = {
        {"a chart cell's line at its own width", 42, 0, 2, RGB(0, 0, 0), false, false, 0, TA_LEFT},
        {"coloured and italic", 23, 0, 2, RGB(200, 30, 90), true, false, 0, TA_BASELINE},
        {"widened, as a squeezed cell draws it", 23, 20, 2, RGB(0, 0, 0), false, false, 0, TA_LEFT},
        {"widened far, a few pixels high", 8, 16, 2, RGB(20, 120, 200), false, false, 0, TA_LEFT},
        {"condensed", 50, 12, 2, RGB(0, 90, 0), false, false, 0, TA_RIGHT},
        {"clipped to a box through its letters", 28, 22, 2, RGB(0, 0, 0), false, true, 0, TA_LEFT},
        {"spaced on whole pixels through a mapping", 20, 0, 3, RGB(0, 0, 0), false, false, 8, TA_LEFT},
        {"spaced between pixels through a mapping", 20, 0, 3, RGB(0, 0, 0), false, false, 7, TA_LEFT},
        {"centred on half a pixel", 20, 0, 2, RGB(0, 0, 0), false, false, 9, TA_CENTER},
        {"widened, spaced between pixels and clipped", 16, 14, 3, RGB(200, 30, 90), true, true, 9, TA_LEFT},
    };
    const int width = 900, height = 120;
    auto drawSample = [](CDC* dc, const Case& c) {
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(2, 2);
        dc->SetViewportExt(c.scale, c.scale);
        LOGFONT lf{};
        lf.lfHeight = -c.height;
        lf.lfWidth = c.width;
        lf.lfItalic = c.italic ? TRUE : FALSE;
        std::strncpy(lf.lfFaceName, "Times New Roman", LF_FACESIZE - 1);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(c.colour);
        dc->SetTextAlign(c.align);
        const CRect box(0, 45, 250, 60);
        const char* const text = "Sire: Wendover Regent 4:5 gjQ@!";
        const int count = static_cast<int>(std::strlen(text));
        std::vector<INT> spacing(static_cast<size_t>(count), c.spacing);
        dc->ExtTextOut(c.align == TA_CENTER  ? 300
                       : c.align == TA_RIGHT ? 580
                                             : 11,
                       40, c.clipped ? ETO_CLIPPED : 0, &box, text, count, c.spacing != 0 ? spacing.data() : nullptr);
        dc->SelectObject(old);
        dc->SetMapMode(MM_TEXT);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage pattern = PatternedImage(width, height, QImage::Format_RGB32, 17);
        QPixmap pixmap = QPixmap::fromImage(pattern);
        DrawThroughPainter(pixmap, [&](CDC* dc) { drawSample(dc, c); });
        const QImage painted = pixmap.toImage();

        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        CBitmap* old = memory.SelectObject(&bitmap);
        DrawThroughPainter(pattern, [&](CDC* dc) { memory.BitBlt(0, 0, width, height, dc, 0, 0, SRCCOPY); });
        drawSample(&memory, c);
        QImage blended(width, height, QImage::Format_RGB32);
        DrawThroughPainter(blended, [&](CDC* dc) { dc->BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY); });
        memory.SelectObject(old);

        int changed = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                changed += blended.pixel(x, y) != pattern.pixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, 300);
        EXPECT_EQ(blended, painted);
    }
}

// Which runs are blended from glyph images: large glyphs wherever they stand, smaller
// ones only from whole pixels.
TEST(DrawGlyphBlend, SmallGlyphsAreBlendedOnlyFromWholePixels)
{
    auto realize = [](int height, int width) {
        LOGFONT lf{};
        lf.lfHeight = -height;
        lf.lfWidth = width;
        std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
        return gdi::RealizeFont(lf, 1.0, 1.0, 96);
    };
    const auto small = realize(20, 0), widened = realize(20, 20), large = realize(90, 0);
    const double whole[] = {9, 11, 10}, half[] = {9, 10.5, 10};
    struct Case {
        const char* name;
        const gdi::RealFont* font;
        QPointF origin;
        const double* advances;
        bool blended;
    };
    const Case cases[] = {
        {"small, whole pixels", small.get(), {4, 30}, whole, true},
        {"small, the font's own advances", small.get(), {4, 30}, nullptr, true},
        {"widened, whole pixels", widened.get(), {-4, 30}, whole, true},
        {"small, starting between pixels", small.get(), {4.5, 30}, whole, false},
        {"small, baseline between pixels", small.get(), {4, 30.25}, whole, false},
        {"small, a pen between pixels", small.get(), {4, 30}, half, false},
        {"large, between pixels", large.get(), {4.5, 30.25}, half, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gdi::BlendsFromGlyphImages(*c.font, c.origin, 3, c.advances), c.blended) << c.name;
}

} // namespace
