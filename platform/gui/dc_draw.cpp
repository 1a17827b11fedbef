// Lines, shapes, fills and pixels on a device context.
//
// Shapes follow the Windows pixel rules: rectangles are half-open (right and
// bottom edges excluded), a line does not draw its last point, and the
// interior of a shape drawn without a pen is one pixel smaller.
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/sys_colors.h"

#include "platform/core/geometry.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace gdi;

namespace {

// Points are rounded to whole pixels after the mapping. Fills use them as they are, while callers
// that stroke with a wide pen or a path add half a pixel to reach the pixel centres.
QPolygonF ToDevice(DcImpl* dc, const POINT* pts, int count)
{
    QPolygonF poly;
    poly.reserve(count);
    QTransform t = dc->LogicalToDevice();
    for (int i = 0; i < count; ++i) {
        QPointF p = t.map(QPointF(pts[i].x, pts[i].y));
        poly << QPointF(std::round(p.x()), std::round(p.y()));
    }
    return poly;
}

// Pixel-centre coordinates for an aliased stroke through device pixels.
QPointF Centre(QPointF p) { return QPointF(p.x() + 0.5, p.y() + 0.5); }

// Takes whole device pixels. A thin pen uses them directly, and a line of no length draws nothing.
// A wide pen is moved to the pixel centres so that it spreads evenly: 3 wide at y = 10, it runs
// from 9 to 12 and covers rows 9, 10 and 11.
void StrokeLine(QPainter* p, const QPen& pen, QPointF a, QPointF b)
{
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    if (pen.widthF() <= 1.0) {
        // Qt's aliased lines leave out their last point, as Windows does
        if (a == b)
            return;
        p->drawLine(a, b);
    } else {
        p->drawLine(Centre(a), Centre(b));
    }
}

void FillDeviceRect(DcImpl* dc, QPainter* p, const QRect& r, HGDIOBJ brush)
{
    // An empty rectangle or a null brush is a normal case that paints nothing.
    if (r.isEmpty() || dc->BrushIsNull(brush))
        return;
    p->setBrushOrigin(dc->st.brushOrg);
    p->fillRect(r, dc->MakeBrush(brush));
}

// A solid brush's rectangle on a bitmap, written straight into its pixels as
// the painter would fill it: setting the painter up (transform, clip, hints)
// for each rectangle costs more than filling the many small rectangles of a
// chart's lines and cells. False when the fill needs the painter.
constexpr int kPrefetchedWidth = 8; // pixels: at most two cache lines a row
// How far the fill loop asks ahead, in rows, for rectangles no wider than kPrefetchedWidth.
constexpr int kRowsAhead = 16;

// FillRect tries this first and turns to the painter on false. False comes before any pixel is
// written, so the fallback does not paint twice. A rectangle that is fully clipped away counts as
// done.
bool FillSolidStraight(DcImpl* dc, const QRect& r, HGDIOBJ brush)
{
    const Brush* b = BrushOf(brush);
    if (b == nullptr || b->style != BS_SOLID)
        return false;
    // No painter is involved, so nothing else clips the writes. Each one must stay inside both
    // this region and the image, or it would land outside the pixel memory.
    QRegion clip;
    QImage* image = dc->StraightImage(clip);
    if (image == nullptr)
        return false;
    const QRect inside = r & image->rect();
    const QRgb pixel = ToQRgb(b->color);
    // The non-const bits() would detach an image whose data is shared, and the fill would go to a
    // private copy. Reading the address through constBits() keeps the writes in the pixels that
    // are there.
    auto* bits = const_cast<uchar*>(image->constBits());
    const qsizetype rowBytes = image->bytesPerLine();
    for (const QRect& area : clip) {
        const QRect part = area & inside;
        if (part.isEmpty())
            continue;
        // The rows of a narrow rectangle lie far apart in a page-sized bitmap
        // and the processor does not guess the next: each is asked for ahead.
        const bool narrow = part.width() <= kPrefetchedWidth;
        // The first rows are asked for up front, and the loop then asks for the row 16 further on.
        // A rectangle 5 rows high is covered by this alone; one of 40 rows gets rows 0 to 15 here
        // and 16 to 39 from the loop.
        const int ahead = narrow ? std::min(kRowsAhead, part.height()) : 0;
        for (int y = part.top(); y < part.top() + ahead; ++y)
            __builtin_prefetch(reinterpret_cast<QRgb*>(bits + y * rowBytes) + part.left(), 1);
        for (int y = part.top(); y <= part.bottom(); ++y) {
            if (narrow && y + kRowsAhead <= part.bottom())
                __builtin_prefetch(reinterpret_cast<QRgb*>(bits + (y + kRowsAhead) * rowBytes) + part.left(), 1);
            // Pixels are written as whole 32-bit values, so this relies on StraightImage handing
            // out images of four bytes a pixel.
            std::fill_n(reinterpret_cast<QRgb*>(bits + y * rowBytes) + part.left(), part.width(), pixel);
        }
    }
    return true;
}

// Draws a closed shape: interior with the brush, outline with the pen.
void DrawShape(DcImpl* dc, const QPainterPath& fillPath, const QPainterPath& outlinePath)
{
    // Two paths are taken because a fill is bounded by pixel edges and a stroke runs through pixel
    // centres. The interior is painted first, so the pen covers the rim of the fill. A null brush
    // or a null pen leaves out its own half.
    QPainter* p = dc->Begin();
    if (!p)
        return;
    if (!dc->BrushIsNull(dc->st.brush)) {
        p->setBrushOrigin(dc->st.brushOrg);
        p->fillPath(fillPath, dc->MakeBrush(dc->st.brush));
    }
    if (!dc->PenIsNull()) {
        p->setBrush(Qt::NoBrush);
        p->setPen(dc->MakePen());
        p->drawPath(outlinePath);
    }
}

// The device rectangle of a shape's bounding box, and its outline and fill
// paths in pixel-centre coordinates.
void BoxPaths(DcImpl* dc, int l, int t, int r, int b, bool ellipse, double rx, double ry, QPainterPath& fill,
              QPainterPath& outline)
{
    QRect d = dc->LpToDpRect(l, t, r, b);
    // A pen of width 0 still draws one pixel, so it counts as 1.
    double pw = dc->PenIsNull() ? 0.0 : std::max(1.0, dc->MakePen().widthF());
    Pen* pen = PenOf(dc->st.pen);
    bool inside = pen && (pen->style & PS_STYLE_MASK) == PS_INSIDEFRAME;
    QRectF box(d.left(), d.top(), d.width() - 1, d.height() - 1); // through pixel centres
    // Half a pixel puts the stroke on the pixel centres. A box of 5 pixels from 10 has its outline
    // from 10.5 to 14.5, and a pen of width 1 then marks pixels 10 and 14, the first and the last.
    QRectF stroke = box.translated(0.5, 0.5);
    // An inside frame is pulled in until the pen's outer side meets the edge of the box. With
    // width 3 the shift is 1: the stroke at 11.5 covers 10 to 13, where it would otherwise start
    // at 9.
    if (inside && pw > 1)
        stroke = stroke.adjusted(pw / 2 - 0.5, pw / 2 - 0.5, -(pw / 2 - 0.5), -(pw / 2 - 0.5));
    // With a pen the fill reaches the full box, and the outline covers its last row and column.
    // Without one, a box of 5 pixels is filled 4 wide.
    QRectF interior = dc->PenIsNull() ? QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1)
                                      : QRectF(d.left(), d.top(), d.width(), d.height());
    if (ellipse) {
        fill.addEllipse(interior);
        outline.addEllipse(stroke);
    } else if (rx > 0 || ry > 0) {
        fill.addRoundedRect(interior, rx, ry);
        outline.addRoundedRect(stroke, rx, ry);
    } else {
        fill.addRect(interior);
        outline.addRect(stroke);
    }
}

// The angle of a point as Qt's arc functions count it: in degrees, counter-clockwise, which is why
// y, growing downwards, is negated. Crossing width and height stretches the ellipse to a circle,
// since Qt measures on that circle. In a box of 200 by 100 the offset (100, -50) gives
// atan2(10000, 10000), or 45 degrees.
double ArcAngle(QRectF box, double x, double y)
{
    QPointF c = box.center();
    double a = std::atan2(-(y - c.y()) * box.width(), (x - c.x()) * box.height());
    return a * 180.0 / M_PI;
}

} // namespace

// The position is stored in logical units and LineTo maps it when it draws, so a change of mapping
// in between also moves the start of the line.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) { return SetPointState(hdc, &DcState::curPos, x, y, false, old); }
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt) { return GetPointState(hdc, &DcState::curPos, pt); }

BOOL LineTo(HDC hdc, int x, int y)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    QPoint from = dc->LpToDp(dc->st.curPos.x(), dc->st.curPos.y());
    QPoint to = dc->LpToDp(x, y);
    // Set after the old position has been read and before the pen is looked at: a null pen draws
    // nothing but still moves the position.
    dc->st.curPos = QPoint(x, y);
    if (dc->PenIsNull())
        return TRUE;
    if (QPainter* p = dc->Begin())
        StrokeLine(p, dc->MakePen(), from, to);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !pts || count < 2)
        return FALSE;
    if (dc->PenIsNull())
        return TRUE;
    QPolygonF poly = ToDevice(dc, pts, count);
    if (QPainter* p = dc->Begin()) {
        QPen pen = dc->MakePen();
        // Thin lines are drawn segment by segment. Each leaves out its last point, which the next
        // one draws as its first, so joints are painted once and the end of the whole line stays
        // open. A wide pen needs a single polyline to get its joins.
        if (pen.widthF() <= 1.0) {
            for (int i = 0; i + 1 < poly.size(); ++i)
                StrokeLine(p, pen, poly[i], poly[i + 1]);
        } else {
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            p->drawPolyline(poly.translated(0.5, 0.5));
        }
    }
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count)
{
    DcImpl* dc = DcOf(hdc);
    // The upper limit bounds the copy made below and keeps its size within the int that Polyline
    // takes.
    if (!dc || !pts || count == 0 || count > 1000000)
        return FALSE;
    std::vector<POINT> all;
    all.push_back(POINT{dc->st.curPos.x(), dc->st.curPos.y()});
    all.insert(all.end(), pts, pts + count);
    // The current position becomes the first point, so there are at least two and Polyline's own
    // checks are already met. Polyline leaves the position alone; it is moved afterwards, with a
    // null pen too.
    Polyline(hdc, all.data(), static_cast<int>(all.size()));
    dc->st.curPos = QPoint(pts[count - 1].x, pts[count - 1].y);
    return TRUE;
}

namespace {
BOOL BezierPath(DcImpl* dc, const POINT* pts, DWORD count, bool fromCurrent)
{
    if (!dc || !pts || count > 1000000)
        return FALSE;
    std::vector<POINT> all;
    if (fromCurrent)
        all.push_back(POINT{dc->st.curPos.x(), dc->st.curPos.y()});
    all.insert(all.end(), pts, pts + count);
    // A chain of curves has one start point and three more for each curve: 4, 7, 10 and so on.
    // With fromCurrent the start is the current position, so the caller passes 3, 6 or 9.
    if (all.size() < 4 || (all.size() - 1) % 3 != 0)
        return FALSE;
    // Moved only once the count has proved right, so a refused call leaves the position alone, but
    // before the pen check, as in LineTo.
    if (fromCurrent)
        dc->st.curPos = QPoint(all.back().x, all.back().y);
    if (dc->PenIsNull())
        return TRUE;
    QPolygonF poly = ToDevice(dc, all.data(), static_cast<int>(all.size()));
    QPainterPath path(poly[0] + QPointF(0.5, 0.5));
    // Each step takes two control points and an end point, and the end is the start of the next
    // curve: points 1 to 3 first, then 4 to 6.
    for (int i = 1; i + 2 < poly.size(); i += 3)
        path.cubicTo(poly[i] + QPointF(0.5, 0.5), poly[i + 1] + QPointF(0.5, 0.5), poly[i + 2] + QPointF(0.5, 0.5));
    if (QPainter* p = dc->Begin()) {
        p->setPen(dc->MakePen());
        p->setBrush(Qt::NoBrush);
        p->drawPath(path);
    }
    return TRUE;
}
} // namespace

BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count) { return BezierPath(DcOf(hdc), pts, count, false); }

BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count) { return BezierPath(DcOf(hdc), pts, count, true); }

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !pts || !counts || polygons <= 0)
        return FALSE;
    QPainterPath fill, outline;
    // The polygons share one path, so the fill rule works across them: with the alternate rule, a
    // polygon inside another cuts a hole.
    fill.setFillRule(dc->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    int at = 0;
    for (int i = 0; i < polygons; ++i) {
        // Nothing is drawn until the loop is over, so a bad count fails the call without leaving
        // half a picture.
        if (counts[i] < 2)
            return FALSE;
        // The polygons lie one after another in pts, and the running offset finds the start of the
        // next. The counts are trusted to match the array, because its length is not passed.
        QPolygonF poly = ToDevice(dc, pts + at, counts[i]);
        at += counts[i];
        // The first point is repeated so that the outline also gets its closing side.
        poly << poly.first();
        fill.addPolygon(poly);
        outline.addPolygon(poly.translated(0.5, 0.5));
    }
    DrawShape(dc, fill, outline);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count)
{
    INT counts[1] = {count};
    return PolyPolygon(hdc, pts, counts, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    QPainterPath fill, outline;
    BoxPaths(dc, left, top, right, bottom, false, 0, 0, fill, outline);
    DrawShape(dc, fill, outline);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int w, int h)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    QPainterPath fill, outline;
    // w and h are the full size of the corner ellipse, so they are halved into radii: w = 20 at
    // scale 1.5 gives 15 pixels. The absolute value is needed because a reversed axis has a
    // negative scale.
    BoxPaths(dc, left, top, right, bottom, false, std::fabs(w * dc->ScaleX()) / 2, std::fabs(h * dc->ScaleY()) / 2,
             fill, outline);
    DrawShape(dc, fill, outline);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    QPainterPath fill, outline;
    BoxPaths(dc, left, top, right, bottom, true, 0, 0, fill, outline);
    DrawShape(dc, fill, outline);
    return TRUE;
}

namespace {
// Shared by the three arc calls: kind 0 is an open arc, 1 a chord and 2 a pie. The box runs
// through pixel centres like the outline in BoxPaths.
BOOL ArcShape(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2, int kind)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    QRect d = dc->LpToDpRect(l, t, r, b);
    QRectF box(d.left() + 0.5, d.top() + 0.5, d.width() - 1, d.height() - 1);
    // The two points need not lie on the ellipse. They only give directions from its centre, which
    // ArcAngle turns into the start and end angles.
    QPointF s = dc->LpToDpF(x1, y1), e = dc->LpToDpF(x2, y2);
    double a1 = ArcAngle(box, s.x() + 0.5, s.y() + 0.5);
    double a2 = ArcAngle(box, e.x() + 0.5, e.y() + 0.5);
    double span = a2 - a1;
    // The arc runs counter-clockwise from the first direction to the second: from 90 to 0 degrees
    // the difference is -90, and the arc spans 270. Equal directions give the whole ellipse.
    if (span <= 0)
        span += 360;
    QPainterPath path;
    if (kind == 2)
        path.moveTo(box.center());
    path.arcMoveTo(box, a1);
    // A pie starts again from the centre, so that arcTo adds the straight side from there to the
    // start of the arc.
    if (kind == 2) {
        path = QPainterPath();
        path.moveTo(box.center());
    }
    path.arcTo(box, a1, span);
    // An open arc has no interior, so it is stroked here and does not reach the brush in
    // DrawShape.
    if (kind == 0) {
        if (dc->PenIsNull())
            return TRUE;
        if (QPainter* p = dc->Begin()) {
            p->setPen(dc->MakePen());
            p->setBrush(Qt::NoBrush);
            p->drawPath(path);
        }
        return TRUE;
    }
    // Closing draws the last straight side: from the end of the arc to its start for a chord, back
    // to the centre for a pie.
    path.closeSubpath();
    DrawShape(dc, path, path);
    return TRUE;
}
} // namespace

BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    return ArcShape(hdc, l, t, r, b, x1, y1, x2, y2, 0);
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    return ArcShape(hdc, l, t, r, b, x1, y1, x2, y2, 1);
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    return ArcShape(hdc, l, t, r, b, x1, y1, x2, y2, 2);
}

int FillRect(HDC hdc, const RECT* r, HBRUSH brush)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !r)
        return FALSE;
    // Windows lets callers pass a system colour index plus one in place of a brush, so the handle
    // has to be resolved before it is checked.
    HGDIOBJ b = SysColorBrushFromHandle(brush);
    if (!BrushOf(b))
        return FALSE;
    if (FillSolidStraight(dc, dc->LpToDpRect(r->left, r->top, r->right, r->bottom), b))
        return TRUE;
    if (QPainter* p = dc->Begin()) {
        // Set here so that the fill does not depend on the mode an earlier operation used.
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        FillDeviceRect(dc, p, dc->LpToDpRect(r->left, r->top, r->right, r->bottom), b);
    }
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* r, HBRUSH brush)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !r)
        return FALSE;
    HGDIOBJ b = SysColorBrushFromHandle(brush);
    if (!BrushOf(b))
        return FALSE;
    QRect d = dc->LpToDpRect(r->left, r->top, r->right, r->bottom);
    if (d.isEmpty())
        return TRUE;
    if (QPainter* p = dc->Begin()) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Four strips, one device pixel thick whatever the mapping's scale, all inside the
        // rectangle. QRect's bottom() and right() are the last pixels that belong to it: top 10
        // with height 5 gives row 14.
        FillDeviceRect(dc, p, QRect(d.left(), d.top(), d.width(), 1), b);
        FillDeviceRect(dc, p, QRect(d.left(), d.bottom(), d.width(), 1), b);
        FillDeviceRect(dc, p, QRect(d.left(), d.top(), 1, d.height()), b);
        FillDeviceRect(dc, p, QRect(d.right(), d.top(), 1, d.height()), b);
    }
    return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* r)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !r)
        return FALSE;
    if (QPainter* p = dc->Begin()) {
        // Inverting needs to read the destination, so a device that does not raster, such as a
        // printer, is left unchanged and the call still succeeds.
        if (p->paintEngine()->type() != QPaintEngine::Raster)
            return TRUE;
        // Doing this twice on the same rectangle brings the old pixels back, which callers can use
        // to remove a highlight.
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        p->fillRect(dc->LpToDpRect(r->left, r->top, r->right, r->bottom), Qt::black);
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* r)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !r)
        return FALSE;
    QRect d = dc->LpToDpRect(r->left, r->top, r->right, r->bottom);
    if (d.isEmpty())
        return TRUE;
    if (QPainter* p = dc->Begin()) {
        if (p->paintEngine()->type() != QPaintEngine::Raster)
            return TRUE;
        // a dotted frame drawn by inverting every other pixel
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // White under XOR inverts the pixels the dots fall on, so drawing the same frame a second
        // time erases it.
        p->setPen(QPen(Qt::white, 0, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the size it is given, so the size is
        // reduced to stay inside the rectangle: 10 pixels wide is passed as 9.
        p->drawRect(QRect(d.left(), d.top(), d.width() - 1, d.height() - 1));
    }
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush)
{
    DcImpl* dc = DcOf(hdc);
    Region* r = RegionOf(rgn);
    // The brush must be a real handle here: unlike FillRect, this call does not resolve system
    // colour indexes.
    if (!dc || !r || !BrushOf(brush))
        return FALSE;
    if (QPainter* p = dc->Begin()) {
        p->setBrushOrigin(dc->st.brushOrg);
        // Built once for the whole region. The rectangles of a QRegion do not overlap, so no pixel
        // is painted twice even with a translucent brush.
        QBrush qb = dc->MakeBrush(brush);
        for (const QRect& rc : r->rgn)
            p->fillRect(rc, qb);
    }
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn)
{
    DcImpl* dc = DcOf(hdc);
    return dc ? FillRgn(hdc, rgn, static_cast<HBRUSH>(dc->st.brush)) : FALSE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h)
{
    DcImpl* dc = DcOf(hdc);
    Region* r = RegionOf(rgn);
    if (!dc || !r || !BrushOf(brush))
        return FALSE;
    QRegion inner;
    for (const QRect& rc : r->rgn)
        inner = inner.united(rc.adjusted(w, h, -w, -h));
    QRegion frame = r->rgn.subtracted(r->rgn.intersected(inner));
    if (QPainter* p = dc->Begin()) {
        QBrush qb = dc->MakeBrush(brush);
        for (const QRect& rc : frame)
            p->fillRect(rc, qb);
    }
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    QPoint d = dc->LpToDp(x, y);
    // A point outside the clip region is reported as invalid, even if the bitmap has a pixel
    // there.
    if (dc->st.hasClip && !dc->st.clip.contains(d))
        return CLR_INVALID;
    // A monochrome device bitmap is read one pixel at a time: converting the
    // whole bitmap on every read made pixel loops quadratic.
    Bitmap* b = dc->kind == DcKind::Memory ? BitmapOf(dc->st.bitmap) : nullptr;
    if (b && b->bpp == 1 && !b->dib && b->image.format() == QImage::Format_RGB32) {
        if (!b->image.rect().contains(d))
            return CLR_INVALID;
        // The answer is pure black or white, split at the same half brightness that the blits use
        // for monochrome sources.
        return qGray(b->image.pixel(d)) >= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    QImage scratch;
    const QImage* img = SourceImage(dc, scratch);
    if (!img || img->isNull() || !img->rect().contains(d))
        return CLR_INVALID;
    return FromQRgb(img->pixel(d));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    QPoint d = dc->LpToDp(x, y);
    if (QPainter* p = dc->Begin()) {
        p->fillRect(QRect(d, QSize(1, 1)), ToQColor(c));
        // Returns the colour that was asked for, without its top byte, and does not read back what
        // the surface stored.
        return c & 0x00FFFFFF;
    }
    return CLR_INVALID;
}

// The top byte is masked off in SetPixel, so even white comes back as 0x00FFFFFF and cannot be
// mistaken for CLR_INVALID.
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c) { return SetPixel(hdc, x, y, c) != CLR_INVALID; }

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF c, UINT type)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || dc->BrushIsNull(dc->st.brush))
        return FALSE;
    QImage scratch;
    const QImage* live = SourceImage(dc, scratch);
    if (!live)
        return FALSE;
    // The search runs on an image in one known format, so the rows can be read as QRgb whatever
    // the surface uses.
    QImage img = live->convertToFormat(QImage::Format_RGB32);
    QPoint start = dc->LpToDp(x, y);
    if (img.isNull() || !img.rect().contains(start))
        return FALSE;
    QRgb ref = ToQRgb(c);
    QRgb startColour = img.pixel(start) | 0xFF000000u;
    // FLOODFILLSURFACE spreads over pixels that equal the colour; the other type spreads until it
    // meets that colour. The alpha byte is forced on both sides, so it plays no part in the
    // comparison.
    auto inside = [&](QRgb px) {
        px |= 0xFF000000u;
        return type == FLOODFILLSURFACE ? px == (ref | 0xFF000000u) : px != (ref | 0xFF000000u);
    };
    // The start pixel has to qualify itself: a border fill that starts on the border colour fails
    // and paints nothing.
    if (!inside(startColour))
        return FALSE;
    // scan-line fill into a mask, then paint the mask with the brush
    QRegion clip = dc->st.hasClip ? dc->st.clip : QRegion(img.rect());
    // One byte a pixel, indexed by row * width + column. The product is made in size_t so that a
    // large bitmap does not overflow int.
    std::vector<uint8_t> seen(static_cast<size_t>(img.width()) * img.height(), 0);
    std::vector<QPoint> stack{start};
    QRegion filled;
    std::vector<QRect> spans;
    while (!stack.empty()) {
        QPoint p = stack.back();
        stack.pop_back();
        int py = p.y();
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(py));
        // The same run can be on the stack many times, because each open pixel next to a span is
        // pushed. The first one popped marks the whole run, and the others end here.
        if (seen[static_cast<size_t>(py) * img.width() + p.x()] || !inside(row[p.x()]))
            continue;
        // The seed is widened to the full run on its row, so a run costs one entry in spans
        // however long it is.
        int l = p.x(), r = p.x();
        while (l > 0 && !seen[static_cast<size_t>(py) * img.width() + l - 1] && inside(row[l - 1]))
            --l;
        while (r + 1 < img.width() && !seen[static_cast<size_t>(py) * img.width() + r + 1] && inside(row[r + 1]))
            ++r;
        for (int i = l; i <= r; ++i)
            seen[static_cast<size_t>(py) * img.width() + i] = 1;
        spans.push_back(QRect(l, py, r - l + 1, 1));
        // Only the rows directly above and below are searched, from l to r, so the fill does not
        // slip through a diagonal gap. A span from 3 to 7 pushes at most five seeds on each side.
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= img.height())
                continue;
            const auto* nrow = reinterpret_cast<const QRgb*>(img.constScanLine(ny));
            for (int i = l; i <= r; ++i)
                if (!seen[static_cast<size_t>(ny) * img.width() + i] && inside(nrow[i]))
                    stack.push_back(QPoint(i, ny));
        }
    }
    // Painting waits until the search is over. The clip region does not stop the spread: a fill
    // can pass through a clipped part and come out on the other side.
    if (QPainter* p = dc->Begin()) {
        p->setBrushOrigin(dc->st.brushOrg);
        QBrush qb = dc->MakeBrush(dc->st.brush);
        for (const QRect& s : spans)
            if (clip.intersects(s))
                p->fillRect(s, qb);
    }
    return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF c) { return ExtFloodFill(hdc, x, y, c, FLOODFILLBORDER); }

BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !rc)
        return FALSE;
    QRect d = dc->LpToDpRect(rc->left, rc->top, rc->right, rc->bottom);
    // The painter may be missing. The drawing steps check for it, so that the rectangle for
    // BF_ADJUST is still worked out.
    QPainter* p = dc->Begin();
    // Draws a frame one pixel thick on the sides named in flags. Bottom and right come last, so
    // with all four sides the top right and bottom left corners take the lower colour.
    auto band = [&](QRect r, UINT outerTL, UINT outerBR, bool mono) {
        if (!p)
            return;
        QColor tl = ToQColor(GetSysColor(static_cast<int>(outerTL)));
        QColor br = ToQColor(GetSysColor(static_cast<int>(outerBR)));
        if (mono) {
            tl = br = ToQColor(GetSysColor(COLOR_WINDOWFRAME));
        }
        if (flags & BF_TOP)
            p->fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
        if (flags & BF_LEFT)
            p->fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
        if (flags & BF_BOTTOM)
            p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
        if (flags & BF_RIGHT)
            p->fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
    };
    bool mono = (flags & BF_MONO) != 0;
    bool flat = (flags & BF_FLAT) != 0;
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    // r shrinks as the frames are drawn: the outer one lies on the full rectangle, the inner one
    // within it, and the middle fills what is left.
    QRect r = d;
    if (outer) {
        if (flat)
            band(r, COLOR_BTNSHADOW, COLOR_BTNSHADOW, mono);
        else if (outer & BDR_RAISEDOUTER)
            band(r, COLOR_3DLIGHT, COLOR_3DDKSHADOW, mono);
        else
            band(r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, mono);
        // A side gives up its pixel only if it was drawn. With both frames on four sides, a
        // rectangle 20 wide leaves 16 for the middle.
        r.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
                 (flags & BF_BOTTOM) ? -1 : 0);
    }
    if (inner) {
        if (flat)
            band(r, COLOR_BTNFACE, COLOR_BTNFACE, mono);
        else if (inner & BDR_RAISEDINNER)
            band(r, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, mono);
        else
            band(r, COLOR_3DDKSHADOW, COLOR_3DLIGHT, mono);
        r.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
                 (flags & BF_BOTTOM) ? -1 : 0);
    }
    if ((flags & BF_MIDDLE) && p)
        p->fillRect(r, ToQColor(GetSysColor(flat ? COLOR_WINDOW : COLOR_BTNFACE)));
    if (flags & BF_ADJUST) {
        // Hands back the inner rectangle in logical units. The far corner is left plus width,
        // because QRect's right() is the last pixel inside while a RECT ends one past it.
        QPointF a = dc->DpToLpF(r.left(), r.top());
        QPointF b = dc->DpToLpF(r.left() + r.width(), r.top() + r.height());
        *rc = RECT{static_cast<LONG>(std::lround(a.x())), static_cast<LONG>(std::lround(a.y())),
                   static_cast<LONG>(std::lround(b.x())), static_cast<LONG>(std::lround(b.y()))};
    }
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !rc)
        return FALSE;
    if (type == DFC_BUTTON && (state & 0xFF) == DFCS_BUTTONPUSH) {
        RECT r = *rc;
        if (state & (DFCS_PUSHED | DFCS_CHECKED))
            DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0));
        else
            DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0));
        // Takes off the two edge frames, one unit each on every side, to leave the face for the
        // caller. The edge was drawn on a copy, so rc changes only here.
        if (state & DFCS_ADJUSTRECT)
            InflateRect(rc, -2, -2);
        return TRUE;
    }
    if (type == DFC_BUTTON) {
        // check boxes and radio buttons: a sunken white square or circle with a mark
        QRect d = dc->LpToDpRect(rc->left, rc->top, rc->right, rc->bottom);
        int side = std::min(d.width(), d.height());
        // The mark is a square centred in the rectangle: 20 by 13 gives a side of 13 that starts 3
        // pixels in.
        QRect box(d.left() + (d.width() - side) / 2, d.top() + (d.height() - side) / 2, side, side);
        QPainter* p = dc->Begin();
        if (!p)
            return TRUE;
        QColor face =
            ToQColor(GetSysColor((state & DFCS_INACTIVE) || (state & DFCS_PUSHED) ? COLOR_BTNFACE : COLOR_WINDOW));
        QColor mark = ToQColor(GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        bool radio = (state & 0xFF) == DFCS_BUTTONRADIO;
        // Smoothing is for the circle alone; a check box stays on whole pixels and would get
        // blurred edges from it.
        p->setRenderHint(QPainter::Antialiasing, radio);
        p->setPen(QPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)), 1));
        p->setBrush(face);
        if (radio)
            p->drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
        else
            p->drawRect(box.adjusted(0, 0, -1, -1));
        if (state & DFCS_CHECKED) {
            // The mark grows with the box but keeps at least one pixel: a side of 13 gives a pen
            // of 1.625.
            p->setPen(QPen(mark, std::max(1.0, side / 8.0)));
            p->setBrush(mark);
            if (radio)
                p->drawEllipse(QRectF(box).adjusted(side * 0.3, side * 0.3, -side * 0.3, -side * 0.3));
            else {
                // The tick is given in fractions of the side. For a side of 20 it runs from (4,
                // 10) down to (8.4, 14.4) and up to (16, 5.6), counted from the corner of the box.
                QPolygonF tick;
                tick << QPointF(box.left() + side * 0.2, box.top() + side * 0.5)
                     << QPointF(box.left() + side * 0.42, box.top() + side * 0.72)
                     << QPointF(box.left() + side * 0.8, box.top() + side * 0.28);
                p->setBrush(Qt::NoBrush);
                p->drawPolyline(tick);
            }
        }
        return TRUE;
    }
    // other frame controls: a raised button face
    RECT r = *rc;
    return DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}
