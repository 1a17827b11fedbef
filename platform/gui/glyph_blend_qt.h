// Private: large glyphs blended straight into the pixels of an image that a
// raster painter draws on. The painter's image drawing costs a call with its
// state checks per glyph and scans each glyph's whole box, half of it clear;
// a page of text at printer resolution is thousands of such glyphs. A glyph is
// kept as its coverage (8 bits a pixel) and coloured as it is blended, as the
// painter colours the coverage of an outline it fills. Included only by
// platform/gui .cpp files.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

class QPainter;

namespace gdi {

// The pixels of one row of a glyph image that hold ink: [first, end).
struct InkSpan {
    int first = 0;
    int end = 0;
};

// Each row's ink in a coverage image (QImage::Format_Alpha8): every pixel
// outside it is clear.
std::vector<InkSpan> InkSpansOf(const QImage& glyph);

// A text colour premultiplied as the painter premultiplies a pen's colour
// before it fills with it.
QRgb PremultipliedColour(QRgb colour);
// The coverage image in a premultiplied colour, as the painter's fill of the
// same outline in that colour gives it on a clear image: each pixel the colour
// times its coverage.
QImage ColouredGlyph(const QImage& glyph, QRgb premultipliedColour);

// The code that blends a glyph's rows: portable, or with AVX2 instructions
// on a processor that has them (about twice as fast on short rows).
enum class BlendKernel {
    Portable,
    Avx2
};
bool HasBlendKernel(BlendKernel kernel);
// The fastest kernel this processor runs.
BlendKernel BestBlendKernel();

// Where glyphs may be blended directly: a 32-bit target image with the clip
// in device pixels.
struct BlendTarget {
    QImage* image = nullptr;
    QRegion clip;
    BlendKernel kernel = BestBlendKernel();
};
// A painter's target, when the painter would only blend the glyphs over its
// image (source over, opaque, unturned, no view transform).
bool DirectBlendTarget(QPainter* painter, BlendTarget& target);
// An image's own target within `clip` (device pixels), when glyphs can be
// blended into its format.
bool ImageBlendTarget(QImage* image, const QRegion& clip, BlendTarget& target);

// Blends a glyph's coverage image (made by ClearGlyphImage, which leaves room
// to read its rows eight pixels at a time) in a premultiplied colour with its
// top-left corner at `at` over the target, within its clip, pixel for pixel as
// the painter's source-over drawing of the coloured image does.
void BlendGlyph(const BlendTarget& target, QPoint at, const QImage& glyph, const std::vector<InkSpan>& ink,
                QRgb premultipliedColour);

// Asks the processor to fetch the target rows a glyph will be blended into:
// rows of a page-sized image lie far apart, and each would otherwise wait
// for memory in turn.
void PrefetchGlyph(const BlendTarget& target, QPoint at, const QImage& glyph, const std::vector<InkSpan>& ink);

// Asks the processor to fetch the pixels of an area of a 32-bit image that is
// about to be drawn on, row by row.
void PrefetchArea(const QImage& image, const QRect& area);

} // namespace gdi
