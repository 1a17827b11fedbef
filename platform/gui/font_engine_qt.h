// Private: fonts realised for a device. A LOGFONT becomes a Qt raw font at
// the device's pixel size, with integer metrics and per-character advances
// computed from the font's design metrics (no hinting), so that measuring
// and drawing agree and give the same numbers on every machine.
// Included only by platform/gui .cpp files.
#pragma once

#include "platform/gui/gdi_types.h"
#include "platform/gui/glyph_blend_qt.h"

#include <QImage>
#include <QRawFont>
#include <QString>

#include <array>
#include <bitset>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

namespace gdi {

struct RealFont {
    QRawFont raw;        // at pixel size `em`
    QString family;      // the installed family that stands in
    double em = 0;       // character height in device pixels
    double xScale = 1.0; // horizontal stretch asked for by lfWidth
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveWidth = 0;
    int maxWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
    int escapement = 0; // tenths of a degree, counter-clockwise
    BYTE family_bits = FF_DONTCARE;
    quint32 glyph[256] = {};
    bool glyphsFound = false; // glyph[] holds the characters' glyphs
    // Each character's advance in device pixels (stretch included). A text
    // uses few of the 256, so each is found when first asked for.
    int Advance(unsigned char ch) const
    {
        const int known = advances[ch];
        return known != kUnknownAdvance ? known : MeasureAdvance(ch);
    }
    double ulPos = 0; // underline offset below the baseline
    double lineWidth = 1;

    // Large glyphs drawn on bitmaps, as coverage (stretch included): Qt draws
    // glyphs above 64 pixels as outlines on every call, so they are rendered
    // once here, and coloured as they are drawn.
    struct GlyphImage {
        QImage image;             // 8-bit coverage
        QPoint offset;            // from the pen position to the image's top-left corner
        std::vector<InkSpan> ink; // each row's pixels that are not clear
    };
    mutable std::unordered_map<quint32, GlyphImage> glyphImages;
    mutable size_t glyphBytes = 0;
    // The images by character, so that a run finds each glyph without hashing
    // (pointers into glyphImages, whose elements stay put until it is cleared).
    mutable std::array<const GlyphImage*, 256> charImages{};

    // Each character's outline box from its pen position on the baseline,
    // rounded outwards (stretch included), found when first asked for. The tables of
    // boxes are made when first asked for too: most fonts never need them.
    using CharBoxes = std::array<QRect, 256>;
    mutable std::unique_ptr<CharBoxes> inkBoxes;
    mutable std::bitset<256> inkBoxKnown;
    QRect InkBox(unsigned char ch) const;
    // The pixels a character drawn alone by DrawChars, from a whole-pixel pen
    // position on the baseline, changes on a 32-bit bitmap of `format` (from that pen
    // position), found by drawing it once; empty when it changes none.
    QRect PaintedInkBox(unsigned char ch, QImage::Format format) const;
    mutable std::unique_ptr<CharBoxes> paintedInkBoxes;
    mutable std::bitset<256> paintedInkKnown;
    mutable QImage::Format paintedInkFormat = QImage::Format_Invalid;

    static constexpr int kUnknownAdvance = std::numeric_limits<int>::min();
    static constexpr std::array<int, 256> UnknownAdvances()
    {
        std::array<int, 256> unknown{};
        unknown.fill(kUnknownAdvance);
        return unknown;
    }
    mutable std::array<int, 256> advances = UnknownAdvances();
    int MeasureAdvance(unsigned char ch) const;

    // A, B and C spacing of one character (device pixels).
    ABC Abc(unsigned char ch) const;
    // Width of a run of Windows-1252 characters in device pixels.
    int Extent(const char* text, int count, int charExtra = 0) const;
};

// The installed family that stands in for a face name: a fixed table for the
// Windows core fonts, then the installed family of that name, then a
// metric-compatible family chosen by the pitch and family bits.
QString ResolveFaceName(const char* faceName, BYTE pitchAndFamily);

// The realised font for a logical font whose heights and widths are scaled
// to device pixels by scaleY and scaleX; dpiY decides the default size.
std::shared_ptr<const RealFont> RealizeFont(const LOGFONT& lf, double scaleX, double scaleY, int dpiY);

// Draws characters with their baseline starting at `origin` (in the
// painter's current coordinates), each advanced by dx[i] pixels; the caller
// turns the painter for rotated text. The painter's pen colour is the text
// colour.
void DrawChars(QPainter* painter, const RealFont& font, QPointF origin, const char* text, int count, const double* dx);

// A glyph's image, drawn alone (not kept).
RealFont::GlyphImage RenderGlyphImage(const RealFont& font, quint32 glyph);
// The images of several glyphs, their outlines made in one pass (not kept);
// none when the outlines could not be told apart.
std::vector<RealFont::GlyphImage> RenderGlyphImages(const RealFont& font, const QList<quint32>& glyphs);

// Whether unturned text of the font is drawn from glyph images, which
// BlendChars can blend: large glyphs, at the font's own width or stretched.
bool DrawnFromGlyphImages(const RealFont& font);
// Whether a run of the font, its baseline starting at `origin` and each pen
// advanced by dx[i] (else the font's advances), is drawn from glyph images just
// as Qt draws it: large glyphs wherever they stand, smaller ones only where the
// baseline and every pen stand on whole pixels.
bool BlendsFromGlyphImages(const RealFont& font, QPointF origin, int count, const double* dx);
// Blends characters in a colour straight into a target, the baseline starting
// at `origin` in device pixels, each advanced by dx[i] pixels; answers the
// whole advance. Underline and strike-out are not drawn.
double BlendChars(const BlendTarget& target, const RealFont& font, QPointF origin, QRgb colour, const char* text,
                  int count, const double* dx);

} // namespace gdi
