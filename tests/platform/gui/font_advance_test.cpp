// A realised font finds each character's advance when first asked for; the
// widths must be those of measuring all 256 characters at once with a font
// engine of its own, whatever the order of asking and whatever was drawn
// with the font before.
#include "platform/gui/dc.h"
#include "platform/gui/font_engine_qt.h"

#include <QPointF>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

namespace {

struct AdvanceCase {
    const char* face;
    int height; // negative: character height, positive: cell height
    int width;  // 0: the face's own
    int weight;
    bool italic;
    double scale;
    bool drawFirst; // text drawn with the font before the widths are asked for
};

const AdvanceCase kCases[] = {
    {"Times New Roman", -13, 0, FW_NORMAL, false, 1.0, false},
    {"Times New Roman", -83, 0, FW_BOLD, false, 1.0, true},
    {"Times New Roman", 10, 0, FW_NORMAL, true, 8.33, true},
    {"Arial", -11, 0, FW_NORMAL, false, 1.0, true},
    {"Arial", -40, 30, FW_BOLD, true, 1.0, false},
    {"MS Sans Serif", 8, 0, FW_NORMAL, false, 1.0, false},
    {"Courier New", -17, 5, FW_NORMAL, false, 2.0, true},
    {"Tahoma", -9, 0, FW_NORMAL, false, 6.25, true},
    {"No Such Face", -15, 0, FW_LIGHT, false, 1.0, false},
};

// All 256 widths measured in one go with an engine that has drawn nothing.
std::array<int, 256> AdvancesAllAtOnce(const gdi::RealFont& font)
{
    std::array<int, 256> widths{};
    if (!font.raw.isValid() || !font.glyphsFound)
        return widths;
    QRawFont plain = font.raw;
    plain.setPixelSize(font.em + 1); // a new engine, then back at the font's size
    plain.setPixelSize(font.em);
    const QList<quint32> glyphs(std::begin(font.glyph), std::end(font.glyph));
    const QList<QPointF> advances = plain.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    for (int code = 0; code < 256; ++code)
        widths[code] = static_cast<int>(std::lround(advances[code].x() * font.xScale));
    for (int code = 0; code < 32; ++code)
        widths[code] = widths[32];
    return widths;
}

TEST(FontAdvance, EachWidthAsMeasuringAllAtOnce)
{
    std::mt19937 random(7);
    for (const AdvanceCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.face << " " << c.height << " x" << c.scale);
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic ? TRUE : FALSE;
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        const std::shared_ptr<const gdi::RealFont> font = gdi::RealizeFont(lf, c.scale, c.scale, 96);
        if (c.drawFirst) {
            CDC memory;
            memory.CreateCompatibleDC(nullptr);
            CBitmap bitmap;
            bitmap.CreateBitmap(400, 200, 1, 32, nullptr);
            CBitmap* old = memory.SelectObject(&bitmap);
            CFont drawn;
            lf.lfHeight = static_cast<LONG>(std::lround(c.height * c.scale));
            lf.lfWidth = static_cast<LONG>(std::lround(c.width * c.scale));
            drawn.CreateFontIndirect(&lf);
            CFont* oldFont = memory.SelectObject(&drawn);
            memory.TextOut(3, 20, "Wendover Regent 0123-4567 \xe9\xfc\x80", 28);
            memory.SelectObject(oldFont);
            memory.SelectObject(old);
        }
        std::array<int, 256> order{};
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        const std::array<int, 256> expected = AdvancesAllAtOnce(*font);
        for (const int code : order)
            EXPECT_EQ(font->Advance(static_cast<unsigned char>(code)), expected[code]) << "character " << code;
    }
}

} // namespace
