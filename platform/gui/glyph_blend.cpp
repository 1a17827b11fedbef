// Large glyphs blended straight into a painter's target image.
#include "platform/gui/glyph_blend_qt.h"

#include <QPaintEngine>
#include <QPainter>

#include <QRgba64>

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace gdi {

namespace {

// x * alpha / 255 on each 8-bit channel, rounded as the painter rounds it,
// two channels per 32-bit multiply.
inline quint32 ByteMul(quint32 x, quint32 alpha)
{
    quint32 redBlue = (x & 0xff00ffu) * alpha;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    quint32 alphaGreen = ((x >> 8) & 0xff00ffu) * alpha;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return alphaGreen | redBlue;
}

// Source over for a block of a glyph's rows in a premultiplied colour, [left,
// right) of rows [top, bottom) in glyph pixels, the glyph's corner at (atX, atY)
// of the target. Each pixel's source is the colour times its coverage; a clear
// one leaves the target as it was and a solid one replaces it, so each row's ink
// needs no branch.
using BlendRowsFunction = void (*)(uchar* bits, qsizetype targetRowBytes, int atX, int atY, const uchar* coverage,
                                   qsizetype coverageRowBytes, const InkSpan* ink, QRgb colour, int left, int top,
                                   int right, int bottom);

void BlendRowsPortable(uchar* bits, qsizetype targetRowBytes, int atX, int atY, const uchar* coverage,
                       qsizetype coverageRowBytes, const InkSpan* ink, QRgb colour, int left, int top, int right,
                       int bottom)
{
    for (int y = top; y < bottom; ++y) {
        const int first = std::max(left, ink[y].first);
        const int end = std::min(right, ink[y].end);
        if (first >= end)
            continue;
        auto* __restrict target = reinterpret_cast<quint32*>(bits + (atY + y) * targetRowBytes) + atX + first;
        const uchar* __restrict covered = coverage + y * coverageRowBytes + first;
        for (int x = 0; x < end - first; ++x) {
            const quint32 pixel = ByteMul(colour, covered[x]);
            target[x] = pixel + ByteMul(target[x], 255 - (pixel >> 24));
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define STIRPEX_BLEND_AVX2 1

// x * alpha / 255 on each 8-bit channel of eight pixels, as ByteMul rounds: each
// product fits a 16-bit lane, so two channels share a 32-bit pixel's lane pair
// and one 16-bit multiply serves eight pixels. `alpha` holds each pixel's factor
// in both halves of its lane.
__attribute__((target("avx2"))) inline __m256i ByteMul8(__m256i x, __m256i alpha)
{
    const __m256i lowBytes = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i redBlue = _mm256_mullo_epi16(_mm256_and_si256(x, lowBytes), alpha);
    redBlue = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(redBlue, _mm256_srli_epi16(redBlue, 8)), half), 8);
    __m256i alphaGreen = _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(x, 8), lowBytes), alpha);
    alphaGreen = _mm256_andnot_si256(
        lowBytes, _mm256_add_epi16(_mm256_add_epi16(alphaGreen, _mm256_srli_epi16(alphaGreen, 8)), half));
    return _mm256_or_si256(alphaGreen, redBlue);
}

// What the colour asks of the blending: any colour; an opaque one, whose
// source alpha is the coverage itself; or opaque black, the usual text colour,
// whose source is the coverage as alpha alone. Each gives what the first does.
enum class ColourKind {
    Any,
    Opaque,
    Black
};

// Eight pixels of source over: the colour times each pixel's coverage (eight
// 32-bit lanes of 0 to 255), then over the target as ByteMul rounds.
template <ColourKind kind>
__attribute__((target("avx2"))) inline __m256i CoveredOver8(__m256i colour, __m256i coverage, __m256i target)
{
    const __m256i coveragePair = _mm256_or_si256(coverage, _mm256_slli_epi32(coverage, 16));
    const __m256i source = kind == ColourKind::Black ? _mm256_slli_epi32(coverage, 24) : ByteMul8(colour, coveragePair);
    const __m256i all = _mm256_set1_epi16(255);
    __m256i inverse = _mm256_sub_epi16(all, coveragePair);
    if constexpr (kind == ColourKind::Any) {
        const __m256i alpha = _mm256_srli_epi32(source, 24);
        inverse = _mm256_sub_epi16(all, _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16)));
    }
    return _mm256_add_epi32(source, ByteMul8(target, inverse));
}

// Glyph rows are short (a 10-point letter at 600 dpi has about 20 pixels of
// ink a row), so the last few pixels go through masked loads and stores
// rather than a pixel-at-a-time tail.
template <ColourKind kind>
__attribute__((target("avx2"))) void
BlendRowsAvx2(uchar* bits, qsizetype targetRowBytes, int atX, int atY, const uchar* coverage,
              qsizetype coverageRowBytes, const InkSpan* ink, QRgb colour, int left, int top, int right, int bottom)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i colours = _mm256_set1_epi32(static_cast<int>(colour));
    for (int y = top; y < bottom; ++y) {
        const int first = std::max(left, ink[y].first);
        const int end = std::min(right, ink[y].end);
        if (first >= end)
            continue;
        auto* target = reinterpret_cast<quint32*>(bits + (atY + y) * targetRowBytes) + atX + first;
        const uchar* covered = coverage + y * coverageRowBytes + first;
        const int count = end - first;
        int x = 0;
        for (; x + 8 <= count; x += 8) {
            const __m256i from = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(covered + x)));
            const __m256i onto = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + x));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x), CoveredOver8<kind>(colours, from, onto));
        }
        if (x < count) {
            // Eight bytes of coverage are readable here (see ClearGlyphImage); those
            // past the row's ink only meet lanes the mask leaves alone.
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - x), lanes);
            const __m256i from = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(covered + x)));
            const __m256i onto = _mm256_maskload_epi32(reinterpret_cast<const int*>(target + x), mask);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(target + x), mask, CoveredOver8<kind>(colours, from, onto));
        }
    }
}
#endif

BlendRowsFunction RowsFunction(BlendKernel kernel, QRgb colour)
{
#ifdef STIRPEX_BLEND_AVX2
    if (kernel == BlendKernel::Avx2 && HasBlendKernel(BlendKernel::Avx2)) {
        if (colour == 0xff000000u)
            return BlendRowsAvx2<ColourKind::Black>;
        return qAlpha(colour) == 255 ? BlendRowsAvx2<ColourKind::Opaque> : BlendRowsAvx2<ColourKind::Any>;
    }
#endif
    (void)colour;
    return BlendRowsPortable;
}

} // namespace

bool HasBlendKernel(BlendKernel kernel)
{
#ifdef STIRPEX_BLEND_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    if (kernel == BlendKernel::Avx2)
        return avx2;
#endif
    return kernel == BlendKernel::Portable;
}

BlendKernel BestBlendKernel() { return HasBlendKernel(BlendKernel::Avx2) ? BlendKernel::Avx2 : BlendKernel::Portable; }

std::vector<InkSpan> InkSpansOf(const QImage& glyph)
{
    std::vector<InkSpan> ink(static_cast<size_t>(std::max(glyph.height(), 0)));
    for (int y = 0; y < glyph.height(); ++y) {
        const uchar* row = glyph.constScanLine(y);
        int first = 0, end = glyph.width();
        while (first < end && row[first] == 0)
            ++first;
        while (end > first && row[end - 1] == 0)
            --end;
        ink[static_cast<size_t>(y)] = {first, end};
    }
    return ink;
}

QRgb PremultipliedColour(QRgb colour) { return QRgba64::fromArgb32(colour).premultiplied().toArgb32(); }

QImage ColouredGlyph(const QImage& glyph, QRgb premultipliedColour)
{
    QImage coloured(glyph.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < glyph.height(); ++y) {
        const uchar* covered = glyph.constScanLine(y);
        auto* row = reinterpret_cast<quint32*>(coloured.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            row[x] = ByteMul(premultipliedColour, covered[x]);
    }
    return coloured;
}

bool DirectBlendTarget(QPainter* painter, BlendTarget& target)
{
    target.image = nullptr;
    QPaintDevice* device = painter->device();
    if (device == nullptr || device->devType() != QInternal::Image || painter->paintEngine() == nullptr ||
        painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    auto* image = static_cast<QImage*>(device);
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0 ||
        painter->viewTransformEnabled() || painter->worldTransform().type() != QTransform::TxNone)
        return false;
    return ImageBlendTarget(image, painter->hasClipping() ? painter->clipRegion() : QRegion(image->rect()), target);
}

bool ImageBlendTarget(QImage* image, const QRegion& clip, BlendTarget& target)
{
    target.image = nullptr;
    if (image == nullptr ||
        (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0)
        return false;
    target.clip = clip & image->rect();
    target.image = image;
    return true;
}

void BlendGlyph(const BlendTarget& target, QPoint at, const QImage& glyph, const std::vector<InkSpan>& ink,
                QRgb premultipliedColour)
{
    const QRect box(at, glyph.size());
    auto* bits = const_cast<uchar*>(target.image->constBits());
    const qsizetype targetRowBytes = target.image->bytesPerLine();
    const BlendRowsFunction blendRows = RowsFunction(target.kernel, premultipliedColour);
    for (const QRect& clip : target.clip) {
        const QRect part = clip & box;
        if (part.isEmpty())
            continue;
        blendRows(bits, targetRowBytes, at.x(), at.y(), glyph.constBits(), glyph.bytesPerLine(), ink.data(),
                  premultipliedColour, part.left() - at.x(), part.top() - at.y(), part.right() + 1 - at.x(),
                  part.bottom() + 1 - at.y());
    }
}

void PrefetchGlyph(const BlendTarget& target, QPoint at, const QImage& glyph, const std::vector<InkSpan>& ink)
{
    const QRect part = target.clip.boundingRect() & QRect(at, glyph.size());
    const uchar* bits = target.image->constBits();
    const qsizetype targetRowBytes = target.image->bytesPerLine();
    constexpr int kLineBytes = 64;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const InkSpan& span = ink[static_cast<size_t>(y - at.y())];
        const int first = std::max(part.left(), at.x() + span.first);
        const int end = std::min(part.right() + 1, at.x() + span.end);
        if (first >= end)
            continue;
        // Each cache line of the row's ink once.
        const auto line = [](const uchar* byte) { return reinterpret_cast<uintptr_t>(byte) / kLineBytes; };
        const uchar* row = bits + y * targetRowBytes;
        const uchar* last = row + end * 4 - 1;
        for (const uchar* byte = row + first * 4; line(byte) <= line(last); byte += kLineBytes)
            __builtin_prefetch(byte, 1);
    }
}

void PrefetchArea(const QImage& image, const QRect& area)
{
    const QRect part = area & image.rect();
    if (part.isEmpty() || image.depth() != 32)
        return;
    const uchar* bits = image.constBits();
    const qsizetype rowBytes = image.bytesPerLine();
    constexpr int kLineBytes = 64;
    const auto line = [](const uchar* byte) { return reinterpret_cast<uintptr_t>(byte) / kLineBytes; };
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const uchar* row = bits + y * rowBytes;
        const uchar* last = row + (part.right() + 1) * 4 - 1;
        for (const uchar* byte = row + part.left() * 4; line(byte) <= line(last); byte += kLineBytes)
            __builtin_prefetch(byte, 1);
    }
}

} // namespace gdi
