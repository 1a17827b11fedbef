// Large glyphs blended straight into a painter's target image.
#include "platform/gui/glyph_blend_qt.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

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

// Source over for a block of a glyph's rows, [left, right) of rows [top, bottom) in
// glyph pixels, the glyph's corner at (atX, atY) of the target. A clear source pixel
// leaves the target as it was and a solid one replaces it, so each row's ink needs no
// branch and vectorises.
__attribute__((target_clones("avx2", "default"))) void BlendRows(uchar* bits, qsizetype targetRowBytes, int atX,
                                                                 int atY, const uchar* source, qsizetype sourceRowBytes,
                                                                 const InkSpan* ink, int left, int top, int right,
                                                                 int bottom)
{
    for (int y = top; y < bottom; ++y) {
        const int first = std::max(left, ink[y].first);
        const int end = std::min(right, ink[y].end);
        if (first >= end)
            continue;
        auto* __restrict target = reinterpret_cast<quint32*>(bits + (atY + y) * targetRowBytes) + atX + first;
        const auto* __restrict pixels = reinterpret_cast<const quint32*>(source + y * sourceRowBytes) + first;
        for (int x = 0; x < end - first; ++x) {
            const quint32 pixel = pixels[x];
            target[x] = pixel + ByteMul(target[x], 255 - (pixel >> 24));
        }
    }
}

} // namespace

std::vector<InkSpan> InkSpansOf(const QImage& glyph)
{
    std::vector<InkSpan> ink(static_cast<size_t>(std::max(glyph.height(), 0)));
    for (int y = 0; y < glyph.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(glyph.constScanLine(y));
        int first = 0, end = glyph.width();
        while (first < end && row[first] == 0)
            ++first;
        while (end > first && row[end - 1] == 0)
            --end;
        ink[static_cast<size_t>(y)] = {first, end};
    }
    return ink;
}

bool DirectBlendTarget(QPainter* painter, BlendTarget& target)
{
    target.image = nullptr;
    QPaintDevice* device = painter->device();
    if (device == nullptr || device->devType() != QInternal::Image || painter->paintEngine() == nullptr ||
        painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    auto* image = static_cast<QImage*>(device);
    if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter->opacity() != 1.0 || painter->viewTransformEnabled() ||
        painter->worldTransform().type() != QTransform::TxNone)
        return false;
    target.clip = painter->hasClipping() ? painter->clipRegion() & image->rect() : QRegion(image->rect());
    target.image = image;
    return true;
}

void BlendGlyph(const BlendTarget& target, QPoint at, const QImage& glyph, const std::vector<InkSpan>& ink)
{
    const QRect box(at, glyph.size());
    auto* bits = const_cast<uchar*>(target.image->constBits());
    const qsizetype targetRowBytes = target.image->bytesPerLine();
    for (const QRect& clip : target.clip) {
        const QRect part = clip & box;
        if (part.isEmpty())
            continue;
        BlendRows(bits, targetRowBytes, at.x(), at.y(), glyph.constBits(), glyph.bytesPerLine(), ink.data(),
                  part.left() - at.x(), part.top() - at.y(), part.right() + 1 - at.x(), part.bottom() + 1 - at.y());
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
        const uchar* row = bits + y * targetRowBytes;
        for (qsizetype byte = first * 4; byte < end * 4; byte += kLineBytes)
            __builtin_prefetch(row + byte, 1);
        __builtin_prefetch(row + end * 4 - 1, 1);
    }
}

} // namespace gdi
