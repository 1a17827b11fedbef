// The images of large glyphs made together, their outlines taken in one pass,
// must be pixel for pixel those of each glyph drawn alone.
#include "platform/gui/font_engine_qt.h"
#include "platform/gui/glyph_outlines_qt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

struct BatchCase {
    const char* face;
    int height; // character height in pixels
    int width;  // 0: the face's own
    int weight;
    bool italic;
};

// Large enough for glyph images, at the face's width and stretched both ways; the
// smallest below the size from which the painter fills outlines.
const BatchCase kBatchCases[] = {
    {"Times New Roman", 83, 0, FW_NORMAL, false}, {"Times New Roman", 92, 0, FW_BOLD, false},
    {"Times New Roman", 66, 0, FW_NORMAL, true},  {"Times New Roman", 75, 0, FW_BOLD, true},
    {"Arial", 61, 0, FW_NORMAL, false},           {"Arial", 140, 0, FW_BOLD, false},
    {"Courier New", 100, 0, FW_NORMAL, true},     {"Tahoma", 70, 0, FW_NORMAL, false},
    {"Verdana", 97, 0, FW_BOLD, false},           {"Arial", 120, 20, FW_NORMAL, false},
    {"Times New Roman", 90, 80, FW_BOLD, true},   {"Courier New", 300, 0, FW_NORMAL, false},
};

void ExpectSameImages(const gdi::RealFont::GlyphImage& alone, const gdi::RealFont::GlyphImage& together)
{
    EXPECT_EQ(together.offset, alone.offset);
    EXPECT_EQ(together.image.size(), alone.image.size());
    EXPECT_TRUE(together.image == alone.image);
    ASSERT_EQ(together.ink.size(), alone.ink.size());
    for (size_t row = 0; row < alone.ink.size(); ++row) {
        EXPECT_EQ(together.ink[row].first, alone.ink[row].first);
        EXPECT_EQ(together.ink[row].end, alone.ink[row].end);
    }
}

TEST(GlyphOutlines, GlyphsMadeTogetherAreAsEachDrawnAlone)
{
    std::mt19937 random(11);
    for (const BatchCase& c : kBatchCases) {
        SCOPED_TRACE(::testing::Message()
                     << c.face << " " << c.height << " w" << c.width << " " << c.weight << (c.italic ? " italic" : ""));
        LOGFONT lf{};
        lf.lfHeight = -c.height;
        lf.lfWidth = c.width;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic ? TRUE : FALSE;
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        const std::shared_ptr<const gdi::RealFont> font = gdi::RealizeFont(lf, 1.0, 1.0, 96);
        ASSERT_TRUE(gdi::DrawnFromGlyphImages(*font));
        // Every character from the space up, in runs of varied length (one alone too) and order, with
        // repeats; spaces and unmapped characters have no outline.
        std::vector<quint32> all;
        for (int code = 32; code < 256; ++code)
            all.push_back(font->glyph[code]);
        std::shuffle(all.begin(), all.end(), random);
        for (size_t from = 0; from < all.size();) {
            const size_t length = std::min<size_t>(all.size() - from, 1 + random() % 40);
            const QList<quint32> glyphs(all.begin() + static_cast<std::ptrdiff_t>(from),
                                        all.begin() + static_cast<std::ptrdiff_t>(from + length));
            from += length;
            const std::vector<gdi::RealFont::GlyphImage> together = gdi::RenderGlyphImages(*font, glyphs);
            // Below 64 pixels the painter draws glyphs from its cache, not from outlines.
            if (font->em * font->em * font->xScale < 64.0 * 64.0) {
                EXPECT_TRUE(together.empty());
                continue;
            }
            ASSERT_EQ(together.size(), static_cast<size_t>(glyphs.size()));
            for (qsizetype index = 0; index < glyphs.size(); ++index) {
                SCOPED_TRACE(::testing::Message() << "glyph " << glyphs[index]);
                ExpectSameImages(gdi::RenderGlyphImage(*font, glyphs[index]), together[static_cast<size_t>(index)]);
            }
        }
    }
}

// Outlines that cannot be told apart (positions out of reach) are refused, not mixed up.
TEST(GlyphOutlines, PositionsOutOfReachAreRefused)
{
    LOGFONT lf{};
    lf.lfHeight = -80;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    const std::shared_ptr<const gdi::RealFont> font = gdi::RealizeFont(lf, 1.0, 1.0, 96);
    const QList<quint32> glyphs = {font->glyph[unsigned{'A'}], font->glyph[unsigned{'B'}]};
    EXPECT_TRUE(gdi::GlyphOutlines(font->raw, glyphs, {QPointF(3, 70), QPointF(5, 70)}).has_value());
    EXPECT_FALSE(gdi::GlyphOutlines(font->raw, glyphs, {QPointF(3, 70), QPointF(1 << 20, 70)}).has_value());
    EXPECT_FALSE(gdi::GlyphOutlines(font->raw, glyphs, {QPointF(3, 70)}).has_value());
}

} // namespace
