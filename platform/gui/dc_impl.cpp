// Device contexts: creation, state, selection, mapping modes and clipping.
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/dc_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/print_job_qt.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_qt.h"
#include "platform/gui/window_table_qt.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_set>

namespace gdi {

namespace {
// Never destroyed: a static CDC deleted at exit still looks its context up.
std::unordered_set<DcImpl*>& LiveDcs()
{
    static auto* live = new std::unordered_set<DcImpl*>;
    return *live;
}
} // namespace

// The handle is the object's own address. It starts to work when the address enters the live set,
// so the creating functions call this last, once the context is filled in.
HDC RegisterDc(DcImpl* dc)
{
    LiveDcs().insert(dc);
    return reinterpret_cast<HDC>(dc);
}

// The address is looked up in the live set before it is followed, so the handle of a deleted
// context yields null instead of a read of freed memory. The functions taking an HDC start here
// and turn null into their own failure value.
DcImpl* DcOf(HDC hdc)
{
    if (!hdc)
        return nullptr;
    auto* dc = reinterpret_cast<DcImpl*>(hdc);
    return LiveDcs().count(dc) ? dc : nullptr;
}

// This takes the handle out of use but frees nothing. DeleteDC calls it before the delete, so that
// no lookup can return an object being torn down.
void UnregisterDc(DcImpl* dc) { LiveDcs().erase(dc); }

// The order matters. The surface is detached first, which ends the context's own painter on the
// selected bitmap and hands a DIB section its pixels back. The default bitmap can then be
// destroyed. A borrowed painter is not deleted, because its owner still needs it.
DcImpl::~DcImpl()
{
    DetachBitmapSurface();
    if (Bitmap* b = BitmapOf(defaultBitmap)) {
        b->selectedInto = nullptr;
        Destroy(defaultBitmap);
    }
    if (ownsPainter && painter) {
        if (painter->isActive())
            painter->end();
        delete painter;
    }
    painter = nullptr;
}

// ---------------------------------------------------------------- coordinates

bool DcImpl::OnlyMapping() const
{
    // True when logical units reach the device by scale and shift alone. The world transform
    // counts only in GM_ADVANCED, so outside that mode its value does not matter.
    return (st.graphicsMode != GM_ADVANCED || st.world.isIdentity()) && st.outer.isIdentity();
}

// The mapping is device = (logical - winOrg) * vpExt / winExt + vpOrg on each axis. In MM_LOMETRIC
// at 96 dpi the window extent is 254 and the viewport extent 96 by -96, so with origins at zero
// the point (254, 254) lands on (96, -96). A zero window extent counts as scale 1 rather than
// dividing by zero.
QTransform DcImpl::LogicalToDevice() const
{
    double sx = st.winExt.width() ? static_cast<double>(st.vpExt.width()) / st.winExt.width() : 1.0;
    double sy = st.winExt.height() ? static_cast<double>(st.vpExt.height()) / st.winExt.height() : 1.0;
    QTransform map(sx, 0, 0, sy, st.vpOrg.x() - st.winOrg.x() * sx, st.vpOrg.y() - st.winOrg.y() * sy);
    QTransform t = map;
    // QTransform applies the left operand first, so a point passes through the world transform,
    // then the window and viewport mapping, then the outer transform. Swapping the operands would
    // scale the translations wrongly.
    if (st.graphicsMode == GM_ADVANCED && !st.world.isIdentity())
        t = st.world * map;
    if (!st.outer.isIdentity())
        t = t * st.outer;
    return t;
}

QPointF DcImpl::LpToDpF(double x, double y) const { return LogicalToDevice().map(QPointF(x, y)); }

// Device points for drawing and clipping are made whole by WholeDeviceCoordinate. LPtoDP, which
// answers the program, goes through LpToDpF and rounds by its own rule.
QPoint DcImpl::LpToDp(int x, int y) const
{
    QPointF p = LpToDpF(x, y);
    return QPoint(WholeDeviceCoordinate(p.x()), WholeDeviceCoordinate(p.y()));
}

// The corners are sorted after mapping because an axis may be flipped. In MM_LOENGLISH at 96 dpi,
// (0, 0, 100, 100) maps to the corners (0, 0) and (96, -96), giving top -96 and height 96.
// Unsorted, the height would be negative and the rectangle would count as empty.
QRect DcImpl::LpToDpRect(int l, int t, int r, int b) const
{
    QPoint a = LpToDp(l, t);
    QPoint c = LpToDp(r, b);
    int left = std::min(a.x(), c.x()), right = std::max(a.x(), c.x());
    int top = std::min(a.y(), c.y()), bottom = std::max(a.y(), c.y());
    return QRect(left, top, right - left, bottom - top);
}

// A transform that cannot be inverted, such as a world transform of all zeros, gives the point
// back unchanged.
QPointF DcImpl::DpToLpF(double x, double y) const
{
    bool ok = false;
    QTransform inv = LogicalToDevice().inverted(&ok);
    if (!ok)
        return QPointF(x, y);
    return inv.map(QPointF(x, y));
}

// Device pixels per horizontal logical unit, without sign, so a mirrored axis still gives a usable
// pen width or font size. With a rotation the first matrix row is the image of the unit x vector
// and its length is the scale: a quarter turn at double size has m11 = 0 and m12 = 2, which gives
// 2.
double DcImpl::ScaleX() const
{
    if (OnlyMapping())
        return std::fabs(st.winExt.width() ? static_cast<double>(st.vpExt.width()) / st.winExt.width() : 1.0);
    QTransform t = LogicalToDevice();
    return std::hypot(t.m11(), t.m12());
}

// The same measure for a vertical logical unit, taken from the second matrix row.
double DcImpl::ScaleY() const
{
    if (OnlyMapping())
        return std::fabs(st.winExt.height() ? static_cast<double>(st.vpExt.height()) / st.winExt.height() : 1.0);
    QTransform t = LogicalToDevice();
    return std::hypot(t.m21(), t.m22());
}

// Evens out the two scales of MM_ISOTROPIC by changing the viewport extent and leaving the window
// extent alone. With a window of 100 by 100 and a viewport of 200 by 50 the scales are 2 and 0.5,
// so the viewport becomes 50 by 50. SetMapMode and SetExtent call it after their change.
void DcImpl::FixIsotropic()
{
    if (st.mapMode != MM_ISOTROPIC || !st.winExt.width() || !st.winExt.height())
        return;
    double sx = std::fabs(static_cast<double>(st.vpExt.width()) / st.winExt.width());
    double sy = std::fabs(static_cast<double>(st.vpExt.height()) / st.winExt.height());
    if (sx == sy)
        return;
    // shrink the larger scale so that a logical unit is as wide as high (in
    // floating point: a picture's extent may be the smallest int, whose size
    // int cannot hold)
    double s = std::min(sx, sy);
    // The new extent takes its size from the window and its sign from the viewport, so the
    // direction of the axis survives: at scale 0.5, a viewport of -200 over a window of 100
    // becomes -50, and over a window of -100 it is -50 too.
    auto shrunk = [s](int viewport, int window) {
        const double extent = (viewport < 0 ? -s : s) * static_cast<double>(window) * (window < 0 ? -1 : 1);
        return static_cast<int>(
            std::lround(std::clamp(extent, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX))));
    };
    if (sx > s)
        st.vpExt.setWidth(shrunk(st.vpExt.width(), st.winExt.width()));
    else
        st.vpExt.setHeight(shrunk(st.vpExt.height(), st.winExt.height()));
}

// ---------------------------------------------------------------- painting

QPainter* DcImpl::Begin()
{
    // A window DC made outside painting gets its painter here, at the first drawing call, so one
    // used just for measuring never starts a drawing on the window. The function is moved out and
    // cleared before it runs, so it is tried once, even if it finds no painter.
    if (!canPaint() && attachSurface) {
        std::function<void(DcImpl&)> attach = std::move(attachSurface);
        attachSurface = nullptr;
        attach(*this);
    }
    // Callers must expect null: a metrics context, for one, has nothing to draw on.
    if (!canPaint())
        return nullptr;
    // The painter gets back the transform it came with, without the logical mapping, so drawing
    // code has to pass coordinates already mapped by LpToDp or LpToDpF. This comes before the clip
    // is set, because QPainter reads a clip region in the transform of that moment.
    painter->setTransform(baseTransform);
    // The clip set last time may be reused just where nobody else sets one, on a memory DC's own
    // painter. The owner of a borrowed painter can change its clip between two calls, so there it
    // is set again every time.
    const bool keepable = kind == DcKind::Memory && ownsPainter && !baseHasClip;
    if (!keepable || !clipKept || keptHasClip != st.hasClip || (st.hasClip && keptClip != st.clip)) {
        if (st.hasClip) {
            // Setting a clip replaces the former one, so the program's clip goes first and the
            // clip the painter arrived with is intersected afterwards. That keeps drawing inside
            // the area the painter's owner allowed.
            painter->setClipRegion(st.clip);
            if (baseHasClip)
                painter->setClipRegion(baseClip, Qt::IntersectClip);
        } else if (baseHasClip) {
            painter->setClipRegion(baseClip);
        } else {
            painter->setClipping(false);
        }
        // What was applied is remembered for the comparison above. Attaching or detaching a bitmap
        // clears clipKept, since a painter that begins anew has lost its clip.
        clipKept = keepable;
        keptHasClip = st.hasClip;
        keptClip = st.hasClip ? st.clip : QRegion();
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    // The mode is set on each call because the ROP2 may have changed since the last one, or
    // drawing code may have left another mode on the painter.
    painter->setCompositionMode(CompositionForRop2());
    painter->setOpacity(1.0);
    return painter;
}

// Gives the image behind the painter for direct pixel access, if one device unit is exactly one
// image pixel; otherwise null. The clip argument is filled in just when an image is returned.
QImage* DcImpl::StraightImage(QRegion& clip) const
{
    if (!canPaint() || !baseTransform.isIdentity() || painter->viewTransformEnabled())
        return nullptr;
    QPaintDevice* device = painter->device();
    if (device == nullptr || device->devType() != QInternal::Image || painter->paintEngine() == nullptr ||
        painter->paintEngine()->type() != QPaintEngine::Raster)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    // Both formats keep a pixel in one 32-bit word, so a caller can treat a row as QRgb values. A
    // pixel ratio other than 1 would make device coordinates differ from pixel positions.
    if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0)
        return nullptr;
    // The program's clip is passed on as it stands and may reach past the image, so the caller has
    // to keep within image->rect() itself before writing pixels.
    clip = st.hasClip ? st.clip : QRegion(image->rect());
    if (baseHasClip)
        clip &= baseClip;
    return image;
}

QPainter::CompositionMode DcImpl::CompositionForRop2() const
{
    // The RasterOp modes need an engine that can read the destination back. On other engines, such
    // as a PDF or printer engine, everything is drawn as a plain copy.
    if (painter && painter->paintEngine() && painter->paintEngine()->type() != QPaintEngine::Raster)
        return QPainter::CompositionMode_SourceOver;
    switch (st.rop2) {
        case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
        case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
        case R2_NOT: return QPainter::RasterOp_NotDestination;
        case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
        case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
        case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
        // R2_BLACK and R2_WHITE arrive here too and draw as a copy, since MakePen has already
        // replaced the colour. R2_NOP is stopped earlier, by PenIsNull.
        default: return QPainter::CompositionMode_SourceOver;
    }
}

bool DcImpl::PenIsNull() const
{
    Pen* p = PenOf(st.pen);
    // R2_NOP leaves the destination as it is, so for the caller it amounts to having no pen.
    return !p || (p->style & PS_STYLE_MASK) == PS_NULL || st.rop2 == R2_NOP;
}

QPen DcImpl::MakePen(bool) const
{
    Pen* p = PenOf(st.pen);
    if (!p)
        return QPen(Qt::NoPen);
    // No composition mode stands for R2_BLACK or R2_WHITE in CompositionForRop2, so the pen colour
    // itself is swapped for black or white.
    COLORREF c = p->color;
    if (st.rop2 == R2_BLACK)
        c = 0;
    else if (st.rop2 == R2_WHITE)
        c = RGB(255, 255, 255);
    // A picture's pen may be wider than the painter takes (32767 pixels, wider
    // than a bitmap can be): held there.
    double w = p->width <= 1 ? 0.0 : std::min(std::max(1.0, std::round(p->width * ScaleX())), 32767.0);
    QPen pen(ToQColor(c));
    // A pen width of 0 or 1 becomes width 0, which is cosmetic and stays one pixel wide at any
    // scale. Wider pens scale: width 3 at scale 2.5 gives 7.5, rounded to 8, while at scale 0.1 it
    // gives 0.3, which rounds to 0 and is raised to 1.
    pen.setWidthF(w);
    pen.setCosmetic(w == 0.0);
    switch (p->style & PS_STYLE_MASK) {
        case PS_NULL: return QPen(Qt::NoPen);
        case PS_DASH: pen.setStyle(Qt::DashLine); break;
        case PS_DOT:
        case PS_ALTERNATE: pen.setStyle(Qt::DotLine); break;
        case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
        case PS_DASHDOTDOT: pen.setStyle(Qt::DashDotDotLine); break;
        default: pen.setStyle(Qt::SolidLine); break;
    }
    // Without a square or flat flag, thick pens get round ends as GDI's do. A one-pixel line has
    // no room for a round end and takes the flat one. The joins below follow the same pattern.
    switch (p->style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_SQUARE: pen.setCapStyle(Qt::SquareCap); break;
        case PS_ENDCAP_FLAT: pen.setCapStyle(Qt::FlatCap); break;
        default: pen.setCapStyle(w == 0.0 ? Qt::FlatCap : Qt::RoundCap); break;
    }
    switch (p->style & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL: pen.setJoinStyle(Qt::BevelJoin); break;
        case PS_JOIN_MITER: pen.setJoinStyle(Qt::MiterJoin); break;
        default: pen.setJoinStyle(w == 0.0 ? Qt::MiterJoin : Qt::RoundJoin); break;
    }
    return pen;
}

bool DcImpl::BrushIsNull(HGDIOBJ brush) const
{
    Brush* b = BrushOf(brush);
    return !b || b->style == BS_NULL;
}

namespace {
// Builds one 8 by 8 tile that the brush repeats. The straight lines lie in the last row or column,
// so they come every 8 pixels. The diagonals run from corner to corner and therefore join up with
// those of the next tile.
QImage HatchImage(int hatch, QColor fg, QColor bg, bool opaque)
{
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    // In transparent mode the gaps get alpha 0, which is why the tile needs a format with alpha:
    // what lies under the hatch then shows through.
    img.fill(opaque ? bg : QColor(0, 0, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (hatch) {
                case HS_HORIZONTAL: on = y == 7; break;
                case HS_VERTICAL: on = x == 7; break;
                case HS_FDIAGONAL: on = x == y; break;
                case HS_BDIAGONAL: on = x + y == 7; break;
                case HS_CROSS: on = x == 7 || y == 7; break;
                case HS_DIAGCROSS: on = x == y || x + y == 7; break;
                default: break;
            }
            if (on)
                img.setPixelColor(x, y, fg);
        }
    return img;
}
} // namespace

// Hatches and monochrome patterns take their colours from the state at the time of the call, so a
// QBrush kept by a caller is out of date after SetTextColor, SetBkColor or SetBkMode. The brush
// origin is not applied here.
QBrush DcImpl::MakeBrush(HGDIOBJ brush) const
{
    Brush* b = BrushOf(brush);
    if (!b || b->style == BS_NULL)
        return QBrush(Qt::NoBrush);
    switch (b->style) {
        case BS_HATCHED:
            return QBrush(HatchImage(b->hatch, ToQColor(b->color), ToQColor(st.bkColor), st.bkMode == OPAQUE));
        case BS_PATTERN:
        case BS_DIBPATTERN:
        case BS_DIBPATTERNPT: {
            if (b->pattern.isNull())
                return QBrush(Qt::NoBrush);
            if (!b->patternMono)
                return QBrush(b->pattern);
            // A monochrome pattern is coloured in a converted copy, so the brush object keeps its
            // original for other contexts and colours. Dark pixels become the text colour and
            // light ones the background: a gray of 100 is below 128 and takes the text colour, one
            // of 200 the background.
            QImage img = b->pattern.convertToFormat(QImage::Format_RGB32);
            QRgb fg = ToQRgb(st.textColor), bg = ToQRgb(st.bkColor);
            for (int y = 0; y < img.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    row[x] = qGray(row[x]) >= 128 ? bg : fg;
            }
            return QBrush(img);
        }
        default: return QBrush(ToQColor(b->color));
    }
}

// ---------------------------------------------------------------- bitmaps of memory DCs

bool DcImpl::AttachBitmapSurface(Bitmap* bmp)
{
    if (!bmp)
        return false;
    // A DIB section is drawn through an image made from its own pixels at this point. What is
    // drawn reaches those pixels when DetachBitmapSurface converts the image back.
    if (bmp->dib)
        bmp->image = bmp->ToImage();
    bmp->selectedInto = this;
    bmp->surfaceDirty = bmp->dib;
    if (!painter) {
        painter = new QPainter;
        ownsPainter = true;
    }
    // A QPainter works on one device at a time, so it must end on the old image before it can
    // begin on the new one. The remembered clip goes with it.
    if (painter->isActive())
        painter->end();
    clipKept = false;
    // A bitmap without an image leaves the painter inactive, but the bitmap still counts as
    // selected here.
    if (!bmp->image.isNull())
        painter->begin(&bmp->image);
    // A memory DC takes its size from the selected bitmap, and GetDeviceCaps and SurfaceRegion
    // report from these fields. The depth is given as 1 or 32, so a bitmap of 24 bits reads as 32.
    width = bmp->width;
    height = bmp->height;
    bitsPixel = bmp->bpp == 1 ? 1 : 32;
    return true;
}

void DcImpl::DetachBitmapSurface()
{
    // The bitmap is found through st.bitmap, so this has to run before that field is changed.
    // Otherwise the old bitmap would stay marked as selected and a DIB section would lose what was
    // drawn on it.
    Bitmap* bmp = BitmapOf(st.bitmap);
    // The painter ends before the image is read back and released, because Qt does not allow an
    // image to go away while a painter is active on it.
    if (painter && ownsPainter && painter->isActive() && kind == DcKind::Memory)
        painter->end();
    clipKept = false;
    if (bmp && bmp->selectedInto == this) {
        // For a DIB section the image existed just for the drawing: its pixels are converted back
        // and it is dropped. Other bitmaps keep theirs.
        if (bmp->dib) {
            bmp->FromImage(bmp->image);
            bmp->image = QImage();
            bmp->surfaceDirty = false;
        }
        bmp->selectedInto = nullptr;
    }
}

// The result points into the selected bitmap, the painter's device or the caller's scratch, so it
// is good only while that object lives and the selection stays. A context without a readable
// image, such as a metrics DC, gives null.
const QImage* SourceImage(DcImpl* dc, QImage& scratch)
{
    // Never copied as a whole: a QImage copied while a painter draws on it is
    // copied pixel by pixel, which a pixel read must not pay for.
    if (!dc)
        return nullptr;
    if (dc->kind == DcKind::Memory) {
        Bitmap* b = BitmapOf(dc->st.bitmap);
        if (!b)
            return nullptr;
        // (a selected DIB section is drawn on as it is, whatever its depth)
        if (b->bpp == 1 && !b->dib) {
            scratch = b->ToImage();
            return &scratch;
        }
        return &b->image;
    }
    if (dc->kind == DcKind::Painter && dc->painter && dc->painter->device()) {
        if (auto* img = dynamic_cast<QImage*>(dc->painter->device()))
            return img;
    }
    return nullptr;
}

// ---------------------------------------------------------------- selection

HGDIOBJ SelectInto(DcImpl* dc, HGDIOBJ obj)
{
    // The object's own kind decides which slot it enters. The handle that was there is returned so
    // that the caller can select it back later; null means that nothing was changed.
    Object* o = Lookup(obj);
    if (!dc || !o)
        return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->kind) {
        case Kind::Pen:
            old = dc->st.pen;
            dc->st.pen = obj;
            break;
        case Kind::Brush:
            old = dc->st.brush;
            dc->st.brush = obj;
            break;
        case Kind::Font:
            old = dc->st.font;
            dc->st.font = obj;
            break;
        case Kind::Palette:
            old = dc->st.palette;
            dc->st.palette = obj;
            break;
        case Kind::Bitmap: {
            if (dc->kind != DcKind::Memory)
                return nullptr;
            auto* b = static_cast<Bitmap*>(o);
            if (b->selectedInto && b->selectedInto != dc)
                return nullptr; // a bitmap lives in one memory DC at a time
            old = dc->st.bitmap;
            // Selecting the same bitmap again stops here and so avoids ending the painter and
            // converting a DIB section back and forth.
            if (old == obj)
                return old;
            // Detaching comes first because it looks up the old bitmap in st.bitmap; attaching
            // comes last because it marks the new one and starts the painter on it.
            dc->DetachBitmapSurface();
            dc->st.bitmap = obj;
            dc->AttachBitmapSurface(b);
            break;
        }
        // A region is copied into the clip and does not stay selected, so the program may change
        // or delete it afterwards. The result is a region kind cast to a handle, not an earlier
        // object to select back.
        case Kind::Region: {
            auto* r = static_cast<Region*>(o);
            dc->st.hasClip = true;
            dc->st.clip = r->rgn;
            return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(
                r->rgn.isEmpty() ? NULLREGION : (r->rgn.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION)));
        }
    }
    return old;
}

void InitState(DcImpl* dc)
{
    // The whole state is replaced, so anything a creating function sets in st, such as the default
    // bitmap, has to come after this call.
    dc->st = DcState{};
    dc->st.pen = Stock(BLACK_PEN);
    dc->st.brush = Stock(WHITE_BRUSH);
    dc->st.font = Stock(SYSTEM_FONT);
    dc->st.palette = Stock(DEFAULT_PALETTE);
}

namespace {

// The fixed fields are compared as bytes up to the face name. The name is compared as text,
// because what follows its terminator may differ between two equal fonts.
bool SameLogFont(const LOGFONT& a, const LOGFONT& b)
{
    return std::memcmp(&a, &b, offsetof(LOGFONT, lfFaceName)) == 0 &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

std::shared_ptr<const RealFont> RecentOrRealisedFont(DcImpl& dc, const LOGFONT& lf, double scaleX, double scaleY)
{
    // The key holds everything RealizeFont is given, so a match can stand in for a new
    // realisation. This pays off for a program that keeps switching between a few fonts.
    for (const DcImpl::RecentFont& recent : dc.recentFonts) {
        if (recent.font && recent.scaleX == scaleX && recent.scaleY == scaleY && recent.dpiY == dc.dpiY &&
            SameLogFont(recent.lf, lf))
            return recent.font;
    }
    // The slots are filled in a ring, so the one filled longest ago is overwritten. A font still
    // in use as realFont survives that through its shared pointer.
    DcImpl::RecentFont& slot = dc.recentFonts[dc.nextRecentFont];
    dc.nextRecentFont = (dc.nextRecentFont + 1) % DcImpl::RECENT_FONTS;
    slot.lf = lf;
    slot.scaleX = scaleX;
    slot.scaleY = scaleY;
    slot.dpiY = dc.dpiY;
    slot.font = RealizeFont(lf, scaleX, scaleY, dc.dpiY);
    return slot.font;
}

} // namespace

// The realised font is kept until the selected font's serial or one of the scales changes. The
// reference belongs to realFont, so a caller should not hold it across a change of font or mapping
// followed by another call.
const RealFont& DcImpl::CurrentFont()
{
    double sx = ScaleX(), sy = ScaleY();
    Font* f = FontOf(st.font);
    quint64 serial = f ? f->serial : 0;
    if (!realFont || realFontSerial != serial || sx != realFontScaleX || sy != realFontScaleY) {
        LOGFONT lf = f ? f->lf : LOGFONT{};
        // Without a valid font object, a bold font 16 units high stands in, so callers get a font
        // in any case.
        if (!f) {
            lf.lfHeight = 16;
            lf.lfWeight = FW_BOLD;
        }
        // Windows measures the stock system font in device pixels
        if (st.font == Stock(SYSTEM_FONT) || st.font == Stock(DEFAULT_GUI_FONT)) {
            sx = 1;
            sy = 1;
            // Both heights follow the resolution. The GUI font is 8 points, at 96 dpi MulDiv(8,
            // 96, 72) = 11, negative because it means the character height rather than the cell
            // height. The system font is 16 pixels at 96 dpi and 32 at 192.
            if (st.font == Stock(DEFAULT_GUI_FONT))
                lf.lfHeight = -MulDiv(8, dpiY, 72);
            else
                lf.lfHeight = MulDiv(16, dpiY, 96);
        }
        realFont = RecentOrRealisedFont(*this, lf, sx, sy);
        realFontSerial = serial;
        // The true scales are stored, not sx and sy, which the stock fonts set to 1. With those
        // stored, the test above would fail on every call at any other scale and the font would be
        // looked up each time.
        realFontScaleX = ScaleX();
        realFontScaleY = ScaleY();
    }
    return *realFont;
}

// One routine serves the window, viewport and brush origins through a pointer to the member. With
// offset set, x and y are added to the present value; otherwise they replace it. The old point is
// written out before the change.
BOOL SetPointState(HDC hdc, QPoint DcState::*field, int x, int y, bool offset, LPPOINT old)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    QPoint& p = dc->st.*field;
    if (old)
        *old = POINT{p.x(), p.y()};
    // An offset that would pass the end of int stops there.
    auto moved = [](int from, int by) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(from) + by, INT_MIN, INT_MAX));
    };
    p = offset ? QPoint(moved(p.x(), x), moved(p.y(), y)) : QPoint(x, y);
    return TRUE;
}

BOOL GetPointState(HDC hdc, QPoint DcState::*field, LPPOINT out)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !out)
        return FALSE;
    *out = POINT{(dc->st.*field).x(), (dc->st.*field).y()};
    return TRUE;
}

} // namespace gdi

using namespace gdi;

// ---------------------------------------------------------------- creation

namespace {

// The new context is not registered yet, so the caller can finish it before making a handle. At 96
// by 96 dpi a metrics context takes the size of the primary screen.
DcImpl* NewScreenLike(DcKind kind, int dpiX, int dpiY)
{
    auto* dc = new DcImpl;
    dc->kind = kind;
    dc->dpiX = dpiX;
    dc->dpiY = dpiY;
    if (kind == DcKind::Metrics && dpiX == 96 && dpiY == 96) {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen, 1024 by 768 is assumed, so the size is never zero.
        QSize sz = screen ? screen->size() : QSize(1024, 768);
        dc->width = sz.width();
        dc->height = sz.height();
    } else {
        // a notional A4 page at that resolution
        dc->width = static_cast<int>(std::lround(8.27 * dpiX));
        // At 300 dpi the page comes to 2481 by 3507 pixels.
        dc->height = static_cast<int>(std::lround(11.69 * dpiY));
    }
    dc->physWidth = dc->width;
    dc->physHeight = dc->height;
    InitState(dc);
    return dc;
}

} // namespace

HDC CreateMetricsDC(int dpiX, int dpiY)
{
    // Zero is refused because GetDeviceCaps divides by the resolution. The upper limit keeps the
    // page size well inside int: 11.69 * 100000 is 1169000.
    if (dpiX <= 0 || dpiY <= 0 || dpiX > 100000 || dpiY > 100000)
        return nullptr;
    return RegisterDc(NewScreenLike(DcKind::Metrics, dpiX, dpiY));
}

HDC CreateCompatibleDC(HDC hdc)
{
    DcImpl* ref = DcOf(hdc);
    auto* dc = new DcImpl;
    dc->kind = DcKind::Memory;
    // Nothing but the resolution is taken from the reference context; colours, objects and mapping
    // start at their defaults. A null or unknown handle means 96 dpi.
    dc->dpiX = ref ? ref->dpiX : 96;
    dc->dpiY = ref ? ref->dpiY : 96;
    InitState(dc);
    // A new memory DC holds a monochrome bitmap of one pixel, so until the program selects its own
    // bitmap the context is 1 by 1 in size. The handle is kept apart from st.bitmap so that the
    // destructor can destroy this bitmap whatever is selected by then.
    dc->defaultBitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    dc->st.bitmap = dc->defaultBitmap;
    dc->AttachBitmapSurface(BitmapOf(dc->defaultBitmap));
    return RegisterDc(dc);
}

HDC GetDC(HWND hWnd) { return QtCreateWindowDc(hWnd, false); }

HDC GetWindowDC(HWND hWnd) { return QtCreateWindowDc(hWnd, true); }

// GetDC makes a new context on each call, so releasing one means deleting it. For a window drawn
// on outside painting this is also the moment its drawing is ended.
int ReleaseDC(HWND, HDC hdc) { return DeleteDC(hdc); }

HWND WindowFromDC(HDC hdc)
{
    DcImpl* dc = DcOf(hdc);
    return dc ? dc->hwnd : nullptr;
}

BOOL DeleteDC(HDC hdc)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // An open print job is aborted while the handle can still be looked up; after UnregisterDc,
    // AbortDoc could no longer find the context.
    if (dc->job && dc->job->docOpen)
        AbortDoc(hdc);
    AfxDcHandleDestroyed(hdc);
    UnregisterDc(dc);
    // a client DC's painter belongs to its window, gone when the window is
    const bool painterAlive = !dc->onRelease || dc->widget;
    // This restore matches the save in BorrowPainter and gives the owner its transform, clip and
    // other settings back. It must not touch a painter that has gone with its window.
    if (dc->kind == DcKind::Painter && painterAlive && dc->painter && dc->painter->isActive()) {
        dc->painter->restore();
        dc->painter = nullptr;
    }
    // The callback is moved out because the context that holds it is deleted first. It runs last,
    // after the painter was restored, since for a window it ends the drawing that painter belongs
    // to.
    std::function<void()> onRelease = std::move(dc->onRelease);
    delete dc;
    if (onRelease)
        onRelease();
    return TRUE;
}

// Takes over a painter that somebody else owns. Its transform and clip are recorded as the base
// that Begin returns to on each call, and its state is saved for DeleteDC to restore. An inactive
// painter is neither saved nor read.
void DcImpl::BorrowPainter(QPainter* borrowed)
{
    kind = DcKind::Painter;
    painter = borrowed;
    ownsPainter = false;
    if (painter && painter->isActive()) {
        painter->save();
        baseTransform = painter->transform();
        baseHasClip = painter->hasClipping();
        if (baseHasClip)
            baseClip = painter->clipRegion();
    }
}

HDC QtCreateHdcForPainter(QPainter* painter, QWidget* widget)
{
    auto* dc = new DcImpl;
    dc->widget = widget;
    InitState(dc);
    dc->BorrowPainter(painter);
    if (painter && painter->isActive()) {
        QPaintDevice* dev = painter->device();
        if (dev) {
            dc->width = dev->width();
            dc->height = dev->height();
        }
    }
    // The widget's size wins over that of the device, because a painter may be drawing the widget
    // into a surface of another size.
    if (widget) {
        dc->width = widget->width();
        dc->height = widget->height();
    }
    dc->physWidth = dc->width;
    dc->physHeight = dc->height;
    return RegisterDc(dc);
}

HDC QtCreateHdcForControl(QPainter* painter, QWidget* widget, HWND hControl)
{
    HDC hdc = QtCreateHdcForPainter(painter, widget);
    // The control is asked for its font, so that owner-drawn text matches it. A control that
    // reports none gets the default GUI font rather than the system font a new context starts
    // with.
    auto font = reinterpret_cast<HFONT>(::SendMessage(hControl, WM_GETFONT, 0, 0));
    SelectObject(hdc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    return hdc;
}

void QtReleaseHdc(HDC hdc) { DeleteDC(hdc); }

// Window DCs draw with the window's painter while the window is being
// painted. At other times a shown window of the program's own draws into the
// copy of its contents it keeps, shown when the DC is released; other windows
// (and the screen) measure at the screen's resolution and show nothing.
HDC QtCreateWindowDc(HWND hWnd, bool)
{
    if (hWnd) {
        if (QPainter* painter = QtPaintPainterFromHwnd(hWnd)) {
            HDC hdc = QtCreateHdcForPainter(painter, QtWidgetFromHwnd(hWnd));
            if (DcImpl* dc = DcOf(hdc))
                dc->hwnd = hWnd;
            return hdc;
        }
    }
    // Outside painting the context starts as a metrics one, which can measure at once. For a
    // window of the program's own it becomes a painter context at the first Begin, when
    // attachSurface runs BorrowPainter.
    DcImpl* dc = NewScreenLike(DcKind::Metrics, 96, 96);
    dc->hwnd = hWnd;
    QWidget* widget = hWnd ? QtWidgetFromHwnd(hWnd) : nullptr;
    if (widget != nullptr) {
        dc->width = widget->width();
        dc->height = widget->height();
    }
    if (auto* drawn = dynamic_cast<QtWindowWidget*>(widget)) {
        // The window may be destroyed before the first drawing call or before the release. The
        // QPointer then reads as null and both functions do nothing.
        QPointer<QtWindowWidget> window = drawn;
        dc->attachSurface = [window](DcImpl& self) {
            QPainter* painter = window ? window->BeginClientDrawing() : nullptr;
            if (painter == nullptr)
                return;
            self.widget = window.data();
            self.BorrowPainter(painter);
            // The callback is set only after drawing has really begun, so each EndClientDrawing
            // has its BeginClientDrawing. DeleteDC also reads it, together with widget, to tell
            // whether the painter still exists.
            self.onRelease = [window]() {
                if (window)
                    window->EndClientDrawing();
            };
        };
    }
    return RegisterDc(dc);
}

int GetDeviceCaps(HDC hdc, int index)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return 0;
    bool printer = dc->isPrinter;
    switch (index) {
        case DRIVERVERSION: return 0x4000;
        case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
        // The size in millimetres follows from pixels and resolution, not from the monitor's real
        // dimensions: 1920 pixels at 96 dpi give 1920 * 25.4 / 96 = 508.
        case HORZSIZE: return static_cast<int>(std::lround(dc->width * 25.4 / dc->dpiX));
        case VERTSIZE: return static_cast<int>(std::lround(dc->height * 25.4 / dc->dpiY));
        case HORZRES: return dc->width;
        case VERTRES: return dc->height;
        case DESKTOPHORZRES: return dc->width;
        case DESKTOPVERTRES: return dc->height;
        case LOGPIXELSX: return dc->dpiX;
        case LOGPIXELSY: return dc->dpiY;
        case BITSPIXEL: return dc->bitsPixel;
        case PLANES: return 1;
        case NUMBRUSHES:
        case NUMPENS:
        case NUMCOLORS: return -1;
        case NUMFONTS: return 0;
        case SIZEPALETTE: return 0;
        case NUMRESERVED: return 20;
        case COLORRES: return 24;
        case ASPECTX:
        case ASPECTY: return 36;
        case ASPECTXY: return 51;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
                   RC_STRETCHDIB | (printer ? 0 : RC_FLOODFILL);
        case TEXTCAPS: return TC_TT_ABLE | TC_SO_ABLE | TC_UA_ABLE;
        case CURVECAPS:
        case LINECAPS:
        case POLYGONALCAPS: return 0xFF;
        case CLIPCAPS: return 1;
        // The sheet size and the unprintable margin mean something for printers alone; other
        // contexts report 0.
        case PHYSICALWIDTH: return printer ? dc->physWidth : 0;
        case PHYSICALHEIGHT: return printer ? dc->physHeight : 0;
        case PHYSICALOFFSETX: return printer ? dc->offsetX : 0;
        case PHYSICALOFFSETY: return printer ? dc->offsetY : 0;
        case SCALINGFACTORX:
        case SCALINGFACTORY: return 0;
        case VREFRESH: return printer ? 0 : 60;
        case BLTALIGNMENT: return 0;
        case SHADEBLENDCAPS: return printer ? (SB_CONST_ALPHA) : (SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA);
        default: return 0;
    }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) { return SelectInto(DcOf(hdc), obj); }

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
        case OBJ_PEN: return dc->st.pen;
        case OBJ_BRUSH: return dc->st.brush;
        case OBJ_FONT: return dc->st.font;
        case OBJ_PAL: return dc->st.palette;
        case OBJ_BITMAP: return dc->st.bitmap;
        default: return nullptr;
    }
}

int SaveDC(HDC hdc)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return 0;
    // The entire state is copied: objects, colours, mapping and clip. The result is the new depth,
    // counted from 1, which RestoreDC accepts as its argument; 0 means failure.
    dc->saved.push_back(dc->st);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || dc->saved.empty())
        return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // A negative number counts back from the latest save and a positive one is a depth given by
    // SaveDC. With three saved states, -1 gives index 2, the latest, and 2 gives index 1.
    int index = saved < 0 ? n + saved : saved - 1;
    if (index < 0 || index >= n)
        return FALSE;
    // The state is copied before the list is cut, because the cut removes this entry along with
    // those saved after it.
    DcState s = dc->saved[index];
    dc->saved.resize(index);
    // Assigning the state alone would leave the painter on the old bitmap. The surface is
    // therefore moved over first, while st.bitmap still names the bitmap to detach.
    if (s.bitmap != dc->st.bitmap && dc->kind == DcKind::Memory && BitmapOf(s.bitmap)) {
        dc->DetachBitmapSurface();
        dc->st.bitmap = s.bitmap;
        dc->AttachBitmapSurface(BitmapOf(s.bitmap));
    }
    // objects deleted meanwhile fall back to the stock ones
    if (!PenOf(s.pen))
        s.pen = Stock(BLACK_PEN);
    if (!BrushOf(s.brush))
        s.brush = Stock(WHITE_BRUSH);
    if (!FontOf(s.font))
        s.font = Stock(SYSTEM_FONT);
    dc->st = s;
    return TRUE;
}

// Defines a setter that returns the former value and the matching getter, both giving 0 for a bad
// handle. Values are stored unchecked. The colours have helpers of their own, because 0 is black
// there and failure has to be CLR_INVALID.
#define DC_SETTER(Name, field, Type)                                                                                   \
    Type Set##Name(HDC hdc, Type v)                                                                                    \
    {                                                                                                                  \
        DcImpl* dc = DcOf(hdc);                                                                                        \
        if (!dc)                                                                                                       \
            return 0;                                                                                                  \
        Type old = dc->st.field;                                                                                       \
        dc->st.field = v;                                                                                              \
        return old;                                                                                                    \
    }                                                                                                                  \
    Type Get##Name(HDC hdc)                                                                                            \
    {                                                                                                                  \
        DcImpl* dc = DcOf(hdc);                                                                                        \
        return dc ? dc->st.field : 0;                                                                                  \
    }

namespace {
COLORREF SetColourState(HDC hdc, COLORREF DcState::*field, COLORREF c)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->st.*field;
    // Only the three colour bytes are kept, so a palette flag in the top byte is dropped:
    // 0x02112233 is stored as 0x00112233. A stored colour thus cannot equal CLR_INVALID.
    dc->st.*field = c & 0x00FFFFFF;
    return old;
}
COLORREF GetColourState(HDC hdc, COLORREF DcState::*field)
{
    DcImpl* dc = DcOf(hdc);
    return dc ? dc->st.*field : CLR_INVALID;
}
} // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c) { return SetColourState(hdc, &DcState::textColor, c); }
COLORREF GetTextColor(HDC hdc) { return GetColourState(hdc, &DcState::textColor); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return SetColourState(hdc, &DcState::bkColor, c); }
COLORREF GetBkColor(HDC hdc) { return GetColourState(hdc, &DcState::bkColor); }
DC_SETTER(BkMode, bkMode, int)
DC_SETTER(ROP2, rop2, int)
DC_SETTER(StretchBltMode, stretchMode, int)
DC_SETTER(TextAlign, textAlign, UINT)
DC_SETTER(PolyFillMode, polyFillMode, int)
DC_SETTER(TextCharacterExtra, charExtra, int)

BOOL AfxSetExactPictures(HDC hdc, BOOL exact)
{
    DcImpl* dc = DcOf(hdc);
    if (dc == nullptr)
        return FALSE;
    // The flag is part of the state, so SaveDC and RestoreDC carry it along. FALSE can mean either
    // that it was off or that the handle was bad.
    const BOOL old = dc->st.exactPictures ? TRUE : FALSE;
    dc->st.exactPictures = exact != FALSE;
    return old;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetPointState(hdc, &DcState::brushOrg, x, y, false, old);
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT org) { return GetPointState(hdc, &DcState::brushOrg, org); }

COLORREF GetNearestColor(HDC hdc, COLORREF c)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    // On a monochrome surface the answer is black or white by weighted brightness. Pure red gives
    // 255 * 30 / 100 = 76 and becomes black; pure green gives 150 and becomes white.
    if (dc->bitsPixel == 1)
        return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100 >= 128 ? RGB(255, 255, 255) : 0;
    return c & 0x00FFFFFF;
}

// ---------------------------------------------------------------- mapping

int SetMapMode(HDC hdc, int mode)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    int old = dc->st.mapMode;
    dc->st.mapMode = mode;
    // A fixed metric mode maps one inch of logical units to one inch of pixels, with y growing
    // upwards through the negative height. In MM_TWIPS at 96 dpi, 1440 units make 96 pixels, so
    // 720 make 48. The origins are left alone in every mode.
    auto metric = [&](int perInch) {
        dc->st.winExt = QSize(perInch, perInch);
        dc->st.vpExt = QSize(dc->dpiX, -dc->dpiY);
    };
    switch (mode) {
        case MM_TEXT:
            dc->st.winExt = QSize(1, 1);
            dc->st.vpExt = QSize(1, 1);
            break;
        case MM_LOMETRIC: metric(254); break;
        case MM_HIMETRIC: metric(2540); break;
        case MM_LOENGLISH: metric(100); break;
        case MM_HIENGLISH: metric(1000); break;
        case MM_TWIPS: metric(1440); break;
        // The two scalable modes keep the extents of the mode before, so a program can start from
        // a metric mode and adjust it. MM_ISOTROPIC evens out the scales at once.
        case MM_ISOTROPIC: dc->FixIsotropic(); break;
        default: break;
    }
    return old;
}

int GetMapMode(HDC hdc)
{
    DcImpl* dc = DcOf(hdc);
    return dc ? dc->st.mapMode : 0;
}

// The window and the viewport each have an origin and an extent; these
// helpers serve both through a pointer to the state member.
namespace {

using ExtentField = QSize DcState::*;

// Extents change only in the two scalable mapping modes, and never to zero.
BOOL SetExtent(HDC hdc, ExtentField field, int cx, int cy, LPSIZE old)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    QSize& ext = dc->st.*field;
    if (old)
        *old = SIZE{ext.width(), ext.height()};
    // In the fixed modes the call succeeds without any effect, and the old extent has already been
    // reported.
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC)
        return TRUE;
    if (cx == 0 || cy == 0)
        return FALSE;
    ext = QSize(cx, cy);
    // In MM_ISOTROPIC this may shrink the viewport extent even when the window extent was the one
    // set. A program should therefore set the window first: a viewport set earlier may already
    // have been cut to fit the old window.
    dc->FixIsotropic();
    return TRUE;
}

BOOL GetExtent(HDC hdc, ExtentField field, LPSIZE ext)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !ext)
        return FALSE;
    *ext = SIZE{(dc->st.*field).width(), (dc->st.*field).height()};
    return TRUE;
}

BOOL ScaleExtent(HDC hdc, ExtentField field, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !xDenom || !yDenom)
        return FALSE;
    SIZE cur{(dc->st.*field).width(), (dc->st.*field).height()};
    if (old)
        *old = cur;
    // The old extent was reported above, hence the nullptr. MulDiv multiplies in 64 bits and
    // rounds, and SetExtent refuses a result of zero: an extent of 1 scaled by 1/4 rounds to 0 and
    // the call fails in the scalable modes.
    return SetExtent(hdc, field, MulDiv(cur.cx, xNum, xDenom), MulDiv(cur.cy, yNum, yDenom), nullptr);
}

} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetPointState(hdc, &DcState::winOrg, x, y, false, old);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) { return GetPointState(hdc, &DcState::winOrg, org); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return SetPointState(hdc, &DcState::winOrg, dx, dy, true, old);
}
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old) { return SetExtent(hdc, &DcState::winExt, cx, cy, old); }
BOOL GetWindowExtEx(HDC hdc, LPSIZE ext) { return GetExtent(hdc, &DcState::winExt, ext); }
BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old)
{
    return ScaleExtent(hdc, &DcState::winExt, xNum, xDenom, yNum, yDenom, old);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetPointState(hdc, &DcState::vpOrg, x, y, false, old);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) { return GetPointState(hdc, &DcState::vpOrg, org); }
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return SetPointState(hdc, &DcState::vpOrg, dx, dy, true, old);
}
BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old) { return SetExtent(hdc, &DcState::vpExt, cx, cy, old); }
BOOL GetViewportExtEx(HDC hdc, LPSIZE ext) { return GetExtent(hdc, &DcState::vpExt, ext); }
BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old)
{
    return ScaleExtent(hdc, &DcState::vpExt, xNum, xDenom, yNum, yDenom, old);
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !pts)
        return FALSE;
    // The caller's points are held at the ends of int (NaN as 0), not within the
    // reach the drawing keeps to.
    auto whole = [](double value) {
        if (std::isnan(value))
            return 0;
        return static_cast<int>(
            std::lround(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX))));
    };
    for (int i = 0; i < count; ++i) {
        const QPointF p = dc->LpToDpF(pts[i].x, pts[i].y);
        pts[i] = POINT{whole(p.x()), whole(p.y())};
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !pts)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        // The inverse of the full transform is used. In MM_LOMETRIC at 96 dpi with origins at
        // zero, (96, -96) comes back as (254, 254).
        QPointF p = dc->DpToLpF(pts[i].x, pts[i].y);
        pts[i] = POINT{static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y()))};
    }
    return TRUE;
}

int SetGraphicsMode(HDC hdc, int mode)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED))
        return 0;
    int old = dc->st.graphicsMode;
    dc->st.graphicsMode = mode;
    // The world transform is dropped here, so a later return to GM_ADVANCED starts from the
    // identity instead of bringing an old transform back.
    if (mode == GM_COMPATIBLE)
        dc->st.world.reset();
    return old;
}

int GetGraphicsMode(HDC hdc)
{
    DcImpl* dc = DcOf(hdc);
    return dc ? dc->st.graphicsMode : 0;
}

BOOL SetWorldTransform(HDC hdc, const XFORM* xf)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !xf || dc->st.graphicsMode != GM_ADVANCED)
        return FALSE;
    // XFORM and QTransform both multiply a row vector from the left, so the six numbers carry over
    // in the same order without transposing.
    dc->st.world = QTransform(xf->eM11, xf->eM12, xf->eM21, xf->eM22, xf->eDx, xf->eDy);
    return TRUE;
}

BOOL GetWorldTransform(HDC hdc, LPXFORM xf)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !xf)
        return FALSE;
    const QTransform& t = dc->st.world;
    *xf = XFORM{static_cast<FLOAT>(t.m11()), static_cast<FLOAT>(t.m12()), static_cast<FLOAT>(t.m21()),
                static_cast<FLOAT>(t.m22()), static_cast<FLOAT>(t.dx()),  static_cast<FLOAT>(t.dy())};
    return TRUE;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* xf, DWORD mode)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || dc->st.graphicsMode != GM_ADVANCED)
        return FALSE;
    // This is tested before the pointer, because MWT_IDENTITY does not use the matrix and callers
    // may pass null with it.
    if (mode == MWT_IDENTITY) {
        dc->st.world.reset();
        return TRUE;
    }
    if (!xf)
        return FALSE;
    QTransform t(xf->eM11, xf->eM12, xf->eM21, xf->eM22, xf->eDx, xf->eDy);
    // The left operand acts first on a point. With a world that shifts by 10 and a matrix that
    // doubles, a left multiply takes x = 5 to 10 and then 20, and a right multiply takes it to 15
    // and then 30.
    if (mode == MWT_LEFTMULTIPLY)
        dc->st.world = t * dc->st.world;
    else if (mode == MWT_RIGHTMULTIPLY)
        dc->st.world = dc->st.world * t;
    else
        return FALSE;
    return TRUE;
}

// ---------------------------------------------------------------- clipping

namespace {
int ClipKind(const DcImpl* dc)
{
    // Without a clip the whole surface is open, which counts as one rectangle. The empty region is
    // tested apart, because its count of 0 rectangles would otherwise come out as COMPLEXREGION.
    if (!dc->st.hasClip)
        return SIMPLEREGION;
    if (dc->st.clip.isEmpty())
        return NULLREGION;
    return dc->st.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
// The pixels a DC can reach: its surface, within the part of a window
// being painted.
QRegion SurfaceRegion(const DcImpl* dc)
{
    QRegion all(0, 0, std::max(dc->width, 1), std::max(dc->height, 1));
    return dc->baseHasClip ? all.intersected(dc->baseClip) : all;
}
} // namespace

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    Region* r = RegionOf(rgn);
    // A null region with RGN_COPY removes the clip. With any other mode there is nothing to
    // combine, so it is an error.
    if (!r) {
        if (mode != RGN_COPY)
            return ERROR;
        dc->st.hasClip = false;
        dc->st.clip = QRegion();
        return SIMPLEREGION;
    }
    // With no clip set, the combination starts from the surface, so RGN_DIFF cuts a hole into the
    // visible area. The region is in device units and the logical mapping is not applied to it.
    QRegion cur = dc->st.hasClip ? dc->st.clip : SurfaceRegion(dc);
    switch (mode) {
        case RGN_COPY: cur = r->rgn; break;
        case RGN_AND: cur = cur.intersected(r->rgn); break;
        case RGN_OR: cur = cur.united(r->rgn); break;
        case RGN_XOR: cur = cur.xored(r->rgn); break;
        case RGN_DIFF: cur = cur.subtracted(r->rgn); break;
        default: return ERROR;
    }
    // The state is written only after the mode was recognised, so a call with an unknown mode
    // leaves the clip as it was.
    dc->st.hasClip = true;
    dc->st.clip = cur;
    return ClipKind(dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

int GetClipRgn(HDC hdc, HRGN rgn)
{
    DcImpl* dc = DcOf(hdc);
    Region* r = RegionOf(rgn);
    // There are three results: -1 for a bad handle, 0 for no clip, in which case the caller's
    // region is left untouched, and 1 when the clip was copied into it.
    if (!dc || !r)
        return -1;
    if (!dc->st.hasClip)
        return 0;
    r->rgn = dc->st.clip;
    return 1;
}

int GetClipBox(HDC hdc, LPRECT rc)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !rc)
        return ERROR;
    // The clip may reach beyond the surface, since RGN_COPY stores it as given, so the box is cut
    // to what can be drawn on.
    QRegion visible = dc->st.hasClip ? dc->st.clip.intersected(SurfaceRegion(dc)) : SurfaceRegion(dc);
    if (dc->st.hasClip && dc->st.clip.isEmpty())
        visible = QRegion();
    if (visible.isEmpty()) {
        *rc = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    QRect b = visible.boundingRect();
    QPointF a = dc->DpToLpF(b.left(), b.top());
    // QRect::right() and bottom() name the last pixel inside, while a RECT ends one past it. For a
    // box 100 wide at 0, right() is 99 and the edge mapped is 100.
    QPointF c = dc->DpToLpF(b.right() + 1, b.bottom() + 1);
    // The edges are sorted after mapping back, since in a metric mode the upper device edge has
    // the larger logical y.
    rc->left = static_cast<LONG>(std::lround(std::min(a.x(), c.x())));
    rc->right = static_cast<LONG>(std::lround(std::max(a.x(), c.x())));
    rc->top = static_cast<LONG>(std::lround(std::min(a.y(), c.y())));
    rc->bottom = static_cast<LONG>(std::lround(std::max(a.y(), c.y())));
    return visible.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    // The rectangle is turned into device units at once, so the clip stays where it is when the
    // mapping changes later.
    QRect r = dc->LpToDpRect(left, top, right, bottom);
    QRegion cur = dc->st.hasClip ? dc->st.clip : SurfaceRegion(dc);
    // An empty rectangle shares no pixel with anything, so the clip becomes empty and nothing more
    // is drawn until it is changed.
    dc->st.clip = r.isEmpty() ? QRegion() : cur.intersected(r);
    dc->st.hasClip = true;
    return ClipKind(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    QRect r = dc->LpToDpRect(left, top, right, bottom);
    QRegion cur = dc->st.hasClip ? dc->st.clip : SurfaceRegion(dc);
    // Excluding an empty rectangle removes nothing. The context still has an explicit clip
    // afterwards, which is the surface region if there was none before.
    dc->st.clip = r.isEmpty() ? cur : cur.subtracted(r);
    dc->st.hasClip = true;
    return ClipKind(dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    if (dc->st.hasClip) {
        // The offset is given in logical units. Taking the difference of two mapped points cancels
        // the origins: with a viewport origin of 50 at scale 1, an offset of 10 gives 60 - 50 =
        // 10.
        QPoint d = dc->LpToDp(dx, dy) - dc->LpToDp(0, 0);
        // What moves beyond the reach of device coordinates can never be drawn on:
        // it is dropped, so that the region's numbers stay inside int however often
        // and far it moves.
        dc->st.clip = dc->st.clip.intersected(DeviceReachRect().translated(-d)).translated(d);
    }
    return ClipKind(dc);
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    QPoint p = dc->LpToDp(x, y);
    return (!dc->st.hasClip || dc->st.clip.contains(p)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* r)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !r)
        return FALSE;
    QRect d = dc->LpToDpRect(r->left, r->top, r->right, r->bottom);
    // A rectangle that maps to no width or height covers no pixel and is not visible.
    if (d.isEmpty())
        return FALSE;
    QRegion visible = dc->st.hasClip ? dc->st.clip : SurfaceRegion(dc);
    // One shared pixel is enough. The test goes against the region itself, so a rectangle lying
    // wholly in a hole of the clip is reported as not visible.
    return visible.intersects(d) ? TRUE : FALSE;
}
