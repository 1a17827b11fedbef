// Blits between device contexts: BitBlt, StretchBlt, PatBlt, MaskBlt,
// PlgBlt, AlphaBlend, TransparentBlt and DIB pixels to a device.
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

using namespace gdi;

namespace {

// PutImage and PatternOp ask this before they use Qt's bitwise RasterOp modes, which depend on the
// paint engine. On any other engine, or with no engine at all, the answer is false and they fall
// back to a plain draw or draw nothing.
bool IsRaster(QPainter* p) { return p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster; }

// A source rectangle of a DC as an image, with monochrome sources turned
// into the destination's text (0) and background (1) colours.
QImage SourcePixels(DcImpl* src, const QRect& srcDev, DcImpl* dst)
{
    QImage scratch;
    // scratch is handed over as room for an image that may have to be built, so it has to stay
    // alive as long as img is used.
    const QImage* img = SourceImage(src, scratch);
    if (!img || img->isNull())
        return QImage();
    // copy() keeps the size of srcDev even where it reaches past the image and fills the missing
    // part with zero pixels, so the scale from source to target does not change at the edges.
    // RGB32 lets the loops below read a row as QRgb.
    QImage part = img->copy(srcDev).convertToFormat(QImage::Format_RGB32);
    Bitmap* sb = src->kind == DcKind::Memory ? BitmapOf(src->st.bitmap) : nullptr;
    bool srcMono = sb && sb->bpp == 1;
    bool dstMono = dst->bitsPixel == 1;
    // Colours are translated only when the two depths differ. A monochrome source on a monochrome
    // destination keeps its black and white.
    if (srcMono && !dstMono) {
        // The split is at half brightness: a white pixel (grey 255) takes the destination's
        // background colour, a black one (grey 0) its text colour. Both colours come from the
        // destination DC, not from the source.
        QRgb fg = ToQRgb(dst->st.textColor), bg = ToQRgb(dst->st.bkColor);
        for (int y = 0; y < part.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                row[x] = qGray(row[x]) >= 128 ? bg : fg;
        }
    } else if (!srcMono && dstMono) {
        // pixels of the source's background colour become white, others black
        QRgb key = ToQRgb(src->st.bkColor) | 0xFF000000u;
        for (int y = 0; y < part.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                row[x] = ((row[x] | 0xFF000000u) == key) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return part;
}

// Gives the Qt mode for a raster operation that needs a source. Pattern operations are not listed,
// because callers try PatternOp first. NOTSRCCOPY has no mode of its own here: it is a copy with
// invertSource set, and the caller must invert the image itself. An unknown code clears ok and
// still returns a usable mode.
QPainter::CompositionMode ModeForRop(DWORD rop, bool& invertSource, bool& ok)
{
    invertSource = false;
    ok = true;
    switch (rop) {
        case SRCCOPY: return QPainter::CompositionMode_Source;
        case SRCAND: return QPainter::RasterOp_SourceAndDestination;
        case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
        case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
        case NOTSRCCOPY: invertSource = true; return QPainter::CompositionMode_Source;
        case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
        case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
        case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
        default: ok = false; return QPainter::CompositionMode_Source;
    }
}

// Draws `img` into a device rectangle with a raster operation.
void PutImage(DcImpl* dst, const QRectF& target, QImage img, DWORD rop, bool smooth)
{
    QPainter* p = dst->Begin();
    if (!p || img.isNull())
        return;
    bool invert = false, ok = false;
    QPainter::CompositionMode mode = ModeForRop(rop, invert, ok);
    // A code without a mode is drawn as a plain copy.
    if (!ok)
        mode = QPainter::CompositionMode_Source;
    // The inversion is done on the pixels and not through a mode, so NOTSRCCOPY also works on
    // engines that lack the raster modes. img was passed by value, so the caller's image stays as
    // it was.
    if (invert)
        img.invertPixels();
    // Without raster modes the picture is simply painted over the destination, so SRCAND or
    // SRCINVERT on such a device looks like a copy.
    if (!IsRaster(p) && mode != QPainter::CompositionMode_Source)
        mode = QPainter::CompositionMode_SourceOver;
    if (mode == QPainter::CompositionMode_Source)
        mode = QPainter::CompositionMode_SourceOver; // the image is opaque
    p->setCompositionMode(mode);
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p->setRenderHint(QPainter::LosslessImageRendering, dst->st.exactPictures);
    // A negative extent means a mirrored picture. A target at x 100 with width -40 becomes the
    // span from 60 to 100 with the image flipped left to right. Callers that have already mirrored
    // the image must pass a normalised rectangle, or it is flipped twice.
    if (target.width() < 0 || target.height() < 0) {
        bool fx = target.width() < 0, fy = target.height() < 0;
        img = img.mirrored(fx, fy);
        p->drawImage(target.normalized(), img);
    } else {
        p->drawImage(target, img);
    }
}

// Handles the raster operations that need no source. The result tells whether the code was one of
// these, not whether something was drawn: a null brush, a missing painter or an engine without
// raster modes still gives true. False tells the caller to go on with a source, or to fail if it
// has none.
bool PatternOp(DcImpl* dc, const QRect& r, DWORD rop)
{
    QPainter* p = dc->Begin();
    if (!p)
        return true;
    switch (rop) {
        case BLACKNESS: p->fillRect(r, Qt::black); return true;
        case WHITENESS: p->fillRect(r, Qt::white); return true;
        case DSTINVERT:
            if (IsRaster(p)) {
                // This mode ignores the source colour, so the black given to the fill has no
                // effect on the result.
                p->setCompositionMode(QPainter::RasterOp_NotDestination);
                p->fillRect(r, Qt::black);
            }
            return true;
        case PATCOPY:
            if (!dc->BrushIsNull(dc->st.brush)) {
                // The pattern is anchored at the DC's brush origin and not at the rectangle's
                // corner, so neighbouring fills continue one pattern without a seam.
                p->setBrushOrigin(dc->st.brushOrg);
                p->fillRect(r, dc->MakeBrush(dc->st.brush));
            }
            return true;
        case PATINVERT:
            if (!dc->BrushIsNull(dc->st.brush) && IsRaster(p)) {
                p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                p->setBrushOrigin(dc->st.brushOrg);
                p->fillRect(r, dc->MakeBrush(dc->st.brush));
            }
            return true;
        default: return false;
    }
}

// The far edge of an origin and an extent, held inside int: a hostile picture
// may name extents that would overflow.
int FarEdge(int origin, int extent)
{
    // The sum is made in 64 bits and then clamped: origin 2147483000 with extent 1000 would be
    // 2147484000 and is held at 2147483647.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(origin) + extent, INT_MIN, INT_MAX));
}

// The distance between two device coordinates, held inside int.
int Span(int from, int to)
{
    // The full range from INT_MIN to INT_MAX is 4294967295 wide, so the difference is also taken
    // in 64 bits before it is cut to INT_MAX.
    return static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(to) - from), INT_MAX));
}

QRect DeviceRect(DcImpl* dc, int x, int y, int w, int h) { return dc->LpToDpRect(x, y, FarEdge(x, w), FarEdge(y, h)); }

// The device rectangle a picture is drawn into, its corners on whole pixels
// within the reach of device coordinates; a negative extent gives a negative
// width or height (the picture is mirrored).
QRectF DeviceTarget(DcImpl* dc, int x, int y, int w, int h)
{
    // The corners are added as doubles, so no int can overflow, and each is rounded by itself.
    // Pictures that share a logical edge therefore share a device edge: at half scale one spanning
    // 1 to 3 ends at pixel 2, and one starting at 3 begins there.
    const QPointF d0 = dc->LpToDpF(x, y), d1 = dc->LpToDpF(static_cast<double>(x) + w, static_cast<double>(y) + h);
    return WithinReach(QPointF(std::round(d0.x()), std::round(d0.y())),
                       QPointF(std::round(d1.x()), std::round(d1.y())));
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // There is no source to fall back on, so a code that PatternOp does not know makes the call
    // fail.
    return PatternOp(dc, DeviceRect(dc, x, y, w, h), rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop)
{
    DcImpl* dst = DcOf(hdst);
    if (!dst)
        return FALSE;
    // Pattern operations are tried before the source is looked up, because callers may pass no
    // source DC for them.
    if (PatternOp(dst, DeviceRect(dst, x, y, w, h), rop))
        return TRUE;
    DcImpl* src = DcOf(hsrc);
    if (!src || sw == 0 || sh == 0 || w == 0 || h == 0)
        return FALSE;
    // The source corners go through the source DC's own mapping, which may reverse an axis. The
    // minimum and the distance of the two corners give an upright rectangle in either case, and
    // the order of the corners is kept in flipX and flipY.
    QPoint s0 = src->LpToDp(sx, sy), s1 = src->LpToDp(FarEdge(sx, sw), FarEdge(sy, sh));
    QRect srcDev(QPoint(std::min(s0.x(), s1.x()), std::min(s0.y(), s1.y())),
                 QSize(Span(s0.x(), s1.x()), Span(s0.y(), s1.y())));
    bool flipX = (s1.x() < s0.x()), flipY = (s1.y() < s0.y());
    QImage img = SourcePixels(src, srcDev, dst);
    if (img.isNull())
        return FALSE;
    // A source that runs backwards is mirrored here, and a destination that runs backwards is
    // mirrored in PutImage. With BitBlt and w = -10 both happen, and the picture comes out
    // unmirrored.
    if (flipX || flipY)
        img = img.mirrored(flipX, flipY);
    QRectF target = DeviceTarget(dst, x, y, w, h);
    PutImage(dst, target, img, rop, dst->st.stretchMode == HALFTONE);
    return TRUE;
}

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, DWORD rop)
{
    DcImpl* dst = DcOf(hdst);
    if (!dst)
        return FALSE;
    if (PatternOp(dst, DeviceRect(dst, x, y, w, h), rop))
        return TRUE;
    // The same extent is passed for both sides, but in logical units: two DCs with different
    // mappings still scale the picture.
    return StretchBlt(hdst, x, y, w, h, hsrc, sx, sy, w, h, rop);
}

namespace {
// The mask bitmap as a selection: true where its bit is set (white).
QImage MaskImage(HBITMAP mask, int mx, int my, int w, int h)
{
    Bitmap* m = BitmapOf(mask);
    if (!m)
        return QImage();
    // Parts of the rectangle outside the bitmap come back as zero pixels, which count as not
    // selected. Callers read the rows as QRgb, so they rely on ToImage giving 32-bit pixels.
    return m->ToImage().copy(mx, my, w, h);
}
} // namespace

BOOL MaskBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, HBITMAP mask, int mx, int my, DWORD)
{
    DcImpl* dst = DcOf(hdst);
    DcImpl* src = DcOf(hsrc);
    if (!dst || !src)
        return FALSE;
    // Without a mask the whole rectangle is selected, which is an ordinary copy.
    if (!mask)
        return BitBlt(hdst, x, y, w, h, hsrc, sx, sy, SRCCOPY);
    QImage m = MaskImage(mask, mx, my, w, h);
    // SourcePixels gives opaque RGB32. The alpha channel is added so that pixels can be switched
    // off below.
    QImage s = SourcePixels(src, src->LpToDpRect(sx, sy, FarEdge(sx, w), FarEdge(sy, h)), dst)
                   .convertToFormat(QImage::Format_ARGB32);
    if (m.isNull() || s.isNull())
        return FALSE;
    for (int yy = 0; yy < std::min(s.height(), m.height()); ++yy) {
        auto* row = reinterpret_cast<QRgb*>(s.scanLine(yy));
        const auto* mrow = reinterpret_cast<const QRgb*>(m.constScanLine(yy));
        // A deselected pixel becomes 0, which is fully transparent, and SourceOver then leaves the
        // destination untouched there.
        for (int xx = 0; xx < std::min(s.width(), m.width()); ++xx)
            if (qGray(mrow[xx]) < 128)
                row[xx] = 0;
    }
    if (QPainter* p = dst->Begin()) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(DeviceRect(dst, x, y, w, h), s);
    }
    return TRUE;
}

BOOL PlgBlt(HDC hdst, const POINT* pts, HDC hsrc, int sx, int sy, int w, int h, HBITMAP mask, int mx, int my)
{
    DcImpl* dst = DcOf(hdst);
    DcImpl* src = DcOf(hsrc);
    // The extents must be positive: the transform below divides by the size of the source image,
    // and mirroring is expressed through the three points instead.
    if (!dst || !src || !pts || w <= 0 || h <= 0)
        return FALSE;
    QImage s = SourcePixels(src, src->LpToDpRect(sx, sy, FarEdge(sx, w), FarEdge(sy, h)), dst)
                   .convertToFormat(QImage::Format_ARGB32);
    if (s.isNull())
        return FALSE;
    if (mask) {
        // The mask is cut to the size of the source image in device pixels, so that mask and
        // source pixels pair up one to one.
        QImage m = MaskImage(mask, mx, my, s.width(), s.height());
        if (m.isNull())
            return FALSE;
        for (int yy = 0; yy < std::min(s.height(), m.height()); ++yy) {
            auto* row = reinterpret_cast<QRgb*>(s.scanLine(yy));
            const auto* mrow = reinterpret_cast<const QRgb*>(m.constScanLine(yy));
            for (int xx = 0; xx < std::min(s.width(), m.width()); ++xx)
                if (qGray(mrow[xx]) < 128)
                    row[xx] = 0;
        }
    }
    QPointF p0 = dst->LpToDpF(pts[0].x, pts[0].y);
    QPointF p1 = dst->LpToDpF(pts[1].x, pts[1].y);
    QPointF p2 = dst->LpToDpF(pts[2].x, pts[2].y);
    double sw = s.width(), sh = s.height();
    // Maps the image onto the parallelogram: (0, 0) lands on the first point, (sw, 0) on the
    // second and (0, sh) on the third; the fourth corner follows from these. With sw = 10 and the
    // first two points at (100, 50) and (120, 50), one source pixel moves 2 to the right, and
    // column 10 lands on 120.
    QTransform t((p1.x() - p0.x()) / sw, (p1.y() - p0.y()) / sw, (p2.x() - p0.x()) / sh, (p2.y() - p0.y()) / sh, p0.x(),
                 p0.y());
    if (QPainter* p = dst->Begin()) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setTransform(t, true);
        p->drawImage(QPointF(0, 0), s);
    }
    return TRUE;
}

BOOL AlphaBlend(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, BLENDFUNCTION bf)
{
    DcImpl* dst = DcOf(hdst);
    DcImpl* src = DcOf(hsrc);
    // Mirrored and empty rectangles are refused, as is any blend operation other than source-over.
    if (!dst || !src || w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || bf.BlendOp != AC_SRC_OVER)
        return FALSE;
    QRect srcDev = src->LpToDpRect(sx, sy, FarEdge(sx, sw), FarEdge(sy, sh));
    QImage img;
    Bitmap* sb = src->kind == DcKind::Memory ? BitmapOf(src->st.bitmap) : nullptr;
    // Per-pixel alpha needs the flag and a 32-bit DIB selected into a memory DC. Any other source
    // goes through SourcePixels, comes out opaque and is blended with the constant alpha alone.
    if ((bf.AlphaFormat & AC_SRC_ALPHA) && sb && sb->dib && sb->bih.biBitCount == 32) {
        // per-pixel alpha: the DIB's bytes are premultiplied BGRA
        sb->Flush();
        QImage full(sb->width, sb->height, QImage::Format_ARGB32_Premultiplied);
        for (int yy = 0; yy < sb->height; ++yy) {
            // The image counts rows from the top, a bottom-up DIB from the bottom: with a height
            // of 4, image row 0 is read from memory row 3.
            int row = sb->topDown ? yy : sb->height - 1 - yy;
            std::memcpy(full.scanLine(yy), sb->bits + static_cast<size_t>(row) * sb->rowBytes,
                        static_cast<size_t>(sb->width) * 4);
        }
        img = full.copy(srcDev);
    } else {
        img = SourcePixels(src, srcDev, dst);
    }
    if (img.isNull())
        return FALSE;
    if (QPainter* p = dst->Begin()) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The constant alpha multiplies whatever alpha the pixels have: 255 leaves them as they
        // are, and 128 gives about half.
        p->setOpacity(bf.SourceConstantAlpha / 255.0);
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(QRectF(DeviceRect(dst, x, y, w, h)), img);
        // Put back so that the opacity does not carry over to later drawing with the same painter.
        p->setOpacity(1.0);
    }
    return TRUE;
}

BOOL TransparentBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, UINT transparent)
{
    DcImpl* dst = DcOf(hdst);
    DcImpl* src = DcOf(hsrc);
    if (!dst || !src || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return FALSE;
    QImage img = SourcePixels(src, src->LpToDpRect(sx, sy, FarEdge(sx, sw), FarEdge(sy, sh)), dst)
                     .convertToFormat(QImage::Format_ARGB32);
    if (img.isNull())
        return FALSE;
    // The key is compared with the pixels after SourcePixels has converted them. For a monochrome
    // source on a colour destination it must therefore match the destination's text or background
    // colour, not black or white.
    QRgb key = ToQRgb(transparent) | 0xFF000000u;
    for (int yy = 0; yy < img.height(); ++yy) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(yy));
        // Matching pixels are cleared at the source's own size. The scaling comes afterwards in
        // drawImage, so the comparison sees exact colours.
        for (int xx = 0; xx < img.width(); ++xx)
            if ((row[xx] | 0xFF000000u) == key)
                row[xx] = 0;
    }
    if (QPainter* p = dst->Begin()) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(QRectF(DeviceRect(dst, x, y, w, h)), img);
    }
    return TRUE;
}

namespace gdi {
namespace {

// A 24-bit picture (the kind JPEG photographs give) is turned into the
// surface's format in one pass straight from its bits, without the copies
// of the general path: pictures of millions of pixels are drawn again on
// every page. The rows drawn, or -1 when the picture is not of that kind.
// The part of a DIB's source rectangle (a negative extent reaching left or up)
// that lies inside the picture, in rows from its top; `fromBottom`: the
// rectangle counts rows from the bottom, as for bottom-up pictures. Computed
// wide so that hostile values cannot overflow.
QRect ClipSource(int sx, int sy, int sw, int sh, int width, int height, bool fromBottom)
{
    // A negative extent is turned round first: sx = 10 with sw = -4 covers columns 6 to 10.
    long long left = std::min<long long>(sx, static_cast<long long>(sx) + sw);
    long long top = std::min<long long>(sy, static_cast<long long>(sy) + sh);
    long long right = left + std::llabs(sw), bottom = top + std::llabs(sh);
    // Turns rows counted from the bottom into rows from the top: in a picture 100 high, rows 0 to
    // 20 become 80 to 100. The old bottom is needed for the new top, so it is used before it is
    // overwritten.
    if (fromBottom) {
        const long long flippedTop = height - bottom;
        bottom = height - top;
        top = flippedTop;
    }
    // A rectangle wholly outside the picture collapses onto one edge here and is returned as
    // empty.
    left = std::clamp<long long>(left, 0, width);
    right = std::clamp<long long>(right, 0, width);
    top = std::clamp<long long>(top, 0, height);
    bottom = std::clamp<long long>(bottom, 0, height);
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

int DrawPlainDibBits(DcImpl* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                     const BITMAPINFOHEADER& header, const void* bits, size_t bitsSize, DWORD rop)
{
    // Whatever this path cannot do gives -1 and goes to the general path, including mirrored
    // extents. INT32_MIN is refused because the next line negates the height, and that value has
    // no positive counterpart.
    if (rop != SRCCOPY || header.biCompression != BI_RGB || header.biBitCount != 24 || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == INT32_MIN || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return -1;
    const int rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // No bitmap is wider or higher (a row's bytes must fit an int).
    if (header.biWidth > 32767 || rows > 32767)
        return -1;
    const LONG rowBytes = DibRowBytes(header.biWidth, header.biBitCount);
    // The image below reads the caller's memory directly and does not know its length, so the
    // buffer must be shown to hold all rows first. DIB rows are padded to 4 bytes: 5 pixels of 24
    // bits take 16 bytes, not 15.
    if (bitsSize < static_cast<size_t>(rowBytes) * static_cast<size_t>(rows))
        return -1;
    // Wraps the caller's bits without copying them, so they must stay valid until the conversion
    // below has made its own pixels. BGR888 is the byte order of a 24-bit DIB.
    const QImage picture(static_cast<const uchar*>(bits), header.biWidth, rows, rowBytes, QImage::Format_BGR888);
    // the source rectangle in rows of memory (counted from the bottom row of
    // a bottom-up picture, as the caller counts them)
    QRect source = ClipSource(sx, sy, sw, sh, header.biWidth, rows, false);
    QPainter* painter = dc->Begin();
    // Zero, unlike -1, means the picture was dealt with and nothing was visible, so the general
    // path is not tried as well.
    if (source.isEmpty() || painter == nullptr)
        return 0;
    // w and h are positive here, but the DC's mapping can still reverse an axis. Normalising keeps
    // the picture upright in that case.
    const QRectF target = DeviceTarget(dc, x, y, w, h).normalized();
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, dc->st.stretchMode == HALFTONE);
    painter->setRenderHint(QPainter::LosslessImageRendering, dc->st.exactPictures);
    // in the surface's own format the stretch takes the fast path
    QImage part = (source == picture.rect() ? picture : picture.copy(source)).convertToFormat(QImage::Format_RGB32);
    if (header.biHeight > 0)
        part = std::move(part).mirrored(false, true); // bottom-up: the first row of memory at the bottom
    painter->drawImage(target, part);
    painter->restore();
    return source.height();
}

} // namespace

// Draws DIB pixels of a known size: the header, masks and colour table in
// `info` (infoSize bytes) and the rows in `bits` (bitsSize bytes).
int DrawDibBits(DcImpl* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const BITMAPINFO* info,
                size_t infoSize, const void* bits, size_t bitsSize, DWORD rop)
{
    if (info != nullptr && bits != nullptr) {
        // The direct path comes first; a negative result means it has drawn nothing, and the
        // general path below starts afresh.
        int drawn = DrawPlainDibBits(dc, x, y, w, h, sx, sy, sw, sh, info->bmiHeader, bits, bitsSize, rop);
        if (drawn >= 0)
            return drawn;
    }
    std::unique_ptr<Bitmap> tmp(CreateDibBitmap(info, infoSize));
    if (!tmp)
        return 0;
    // The smaller of the two sizes is copied, so neither buffer is overrun when the header and the
    // given size disagree.
    std::memcpy(tmp->bits, bits, std::min(bitsSize, tmp->bitsSize));
    QImage img = tmp->ToImage();
    // source rectangle in DIB coordinates (origin at the top-left of the image)
    const QRect srcRect = ClipSource(sx, sy, sw, sh, img.width(), img.height(), !tmp->topDown);
    if (srcRect.isEmpty())
        return 0;
    QImage part = img.copy(srcRect);
    // Mirroring is needed only where source and target run in opposite directions: w = -50 with sw
    // = 20 flips the picture, while two negative extents cancel out.
    if ((sw < 0) != (w < 0) || (sh < 0) != (h < 0))
        part = part.mirrored((sw < 0) != (w < 0), (sh < 0) != (h < 0));
    // The flips are already in the pixels. A negative width or height left in the target would
    // make PutImage mirror once more.
    const QRectF target = DeviceTarget(dc, x, y, w, h).normalized();
    if (rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT || rop == NOTSRCCOPY)
        PutImage(dc, target, part, rop, dc->st.stretchMode == HALFTONE);
    else
        PatternOp(dc, target.toRect(), rop);
    return srcRect.height();
}

// Gives the bytes from the start of the header to the end of the colour table. DrawDibBits needs
// this size, and StretchDIBits is not told it by its caller.
size_t DibInfoSize(const BITMAPINFOHEADER& h)
{
    size_t size = h.biSize;
    // Headers shorter than 52 bytes have no room for the three colour masks, which then follow as
    // 12 extra bytes.
    if (h.biCompression == BI_BITFIELDS && h.biSize < 52)
        size += 12;
    if (h.biBitCount <= 8) {
        // A zero count stands for the full table, and a larger one is cut to what the depth can
        // address. A 40-byte header with 4 bits per pixel and no count gives 40 + 16 * 4 = 104
        // bytes.
        size_t n = h.biClrUsed ? std::min<size_t>(h.biClrUsed, size_t(1) << h.biBitCount) : (size_t(1) << h.biBitCount);
        size += n * sizeof(RGBQUAD);
    }
    return size;
}
} // namespace gdi

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !bits || !info || usage != DIB_RGB_COLORS)
        return 0;
    const BITMAPINFOHEADER& hd = info->bmiHeader;
    // Widened before the sign is changed, so that the lowest 32-bit height can be negated too.
    long long rows = hd.biHeight < 0 ? -static_cast<long long>(hd.biHeight) : hd.biHeight;
    size_t bitsSize = static_cast<size_t>(DibRowBytes(hd.biWidth, hd.biBitCount)) * static_cast<size_t>(rows);
    return DrawDibBits(dc, x, y, w, h, sx, sy, sw, sh, info, DibInfoSize(hd), bits, bitsSize, rop);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT, UINT, const void* bits,
                      const BITMAPINFO* info, UINT usage)
{
    return StretchDIBits(hdc, x, y, static_cast<int>(w), static_cast<int>(h), sx, sy, static_cast<int>(w),
                         static_cast<int>(h), bits, info, usage, SRCCOPY);
}

HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !PaletteOf(pal))
        return nullptr;
    // The palette is just recorded, and the previous one is returned so that the caller can select
    // it back. An invalid handle leaves the state unchanged.
    HGDIOBJ old = dc->st.palette;
    dc->st.palette = pal;
    return static_cast<HPALETTE>(old);
}

UINT RealizePalette(HDC hdc)
{
    // true-colour devices have nothing to realise
    return DcOf(hdc) ? 0 : 0xFFFFFFFFu;
}
