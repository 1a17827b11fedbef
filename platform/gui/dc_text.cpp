// Text on a device context: output, measuring, metrics and DrawText.
//
// Widths come from the realised font's integer advances in device pixels,
// converted to logical units for the caller; drawing places every glyph at
// those same advances, so what is measured is what is drawn.
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"

#include "platform/core/geometry.h"
#include "platform/core/win_string.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace gdi;

namespace {

// Converts a device length to logical units, rounding to the nearest integer with halves away from
// zero. At scale 1.5, 10 pixels give 6.67 and so 7. A scale of zero or less can't be divided by,
// so the device value is then just rounded.
int ToLogical(double scale, double device)
{
    return static_cast<int>(std::lround(scale > 0 ? device / scale : device));
}

int ToLogicalX(DcImpl* dc, double device) { return ToLogical(dc->ScaleX(), device); }

// Same rule as ToLogical, but with the vertical scale, which may differ from the horizontal one.
int ToLogicalY(DcImpl* dc, double device)
{
    double s = dc->ScaleY();
    return static_cast<int>(std::lround(s > 0 ? device / s : device));
}

// Settles the character count for callers that may pass -1 for a zero-terminated string. Null text
// counts as empty whatever count says, so loops over the result don't touch the pointer.
int Length(LPCSTR text, int count)
{
    if (!text)
        return 0;
    return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

// Where the text starts from the reference point across (by its horizontal
// alignment, for text `total` pixels wide) and where its baseline lies below
// it (by its vertical alignment).
double AlignedX(const DcImpl* dc, double total)
{
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so the centre test compares the full mask and
    // comes first. With the tests swapped, centred text would be taken as right-aligned. For a
    // total of 30 the results are -15 centred, -30 right and 0 left.
    const UINT align = dc->st.textAlign;
    if ((align & TA_CENTER) == TA_CENTER)
        return -total / 2;
    if (align & TA_RIGHT)
        return -total;
    return 0;
}

double AlignedBaseline(const DcImpl* dc, const RealFont& font)
{
    // TA_BASELINE (24) contains the TA_BOTTOM bit (8), so it has to be tested first here too. With
    // ascent 12 and descent 4, the baseline lies 12 below the point for top alignment, 4 above it
    // for bottom alignment and on it for TA_BASELINE.
    const UINT align = dc->st.textAlign;
    if ((align & TA_BASELINE) == TA_BASELINE)
        return 0;
    if (align & TA_BOTTOM)
        return -font.descent;
    return font.ascent;
}

// Unturned text over a bitmap, with nothing but its glyphs to draw (large, or
// small on whole pixels), is blended straight into the bitmap's pixels with the
// clip the painter would have: setting the painter up for each call (transform,
// clip, hints, a saved state) and Qt's own blending of its cached glyphs cost
// more than blending a short run. False when the text needs the painter.
bool BlendStraight(DcImpl* dc, const RealFont& font, QPointF origin, UINT options, const QRectF* deviceRect,
                   LPCSTR text, int count, const double* advances)
{
    // What needs more than glyphs goes to the painter: turned or lined text, an opaque background,
    // ETO_OPAQUE fills, and raster operations that don't amount to plain source-over blending.
    if (!dc->canPaint() || font.escapement != 0 || font.underline || font.strikeOut ||
        !BlendsFromGlyphImages(font, origin, count, advances) || dc->st.bkMode == OPAQUE ||
        (options & ETO_OPAQUE) != 0 || dc->CompositionForRop2() != QPainter::CompositionMode_SourceOver)
        return false;
    QRegion clip;
    QImage* image = dc->StraightImage(clip);
    if (image == nullptr)
        return false;
    if (deviceRect && (options & ETO_CLIPPED)) {
        // The clip region holds whole pixels. A rectangle that rounding would change can't be
        // expressed in it, so that text is left to the painter.
        const QRect whole = deviceRect->toRect();
        if (QRectF(whole) != *deviceRect)
            return false;
        clip &= whole;
    }
    BlendTarget target;
    if (!ImageBlendTarget(image, clip, target))
        return false;
    // No glyph is drawn before this point, so a false result above lets OutputChars draw the same
    // text through the painter without blending its edges twice.
    BlendChars(target, font, origin, ToQColor(dc->st.textColor).rgba(), text, count, advances);
    return true;
}

// Whether all the ink of characters drawn from `origin` (the baseline's
// start) lies inside `rect`, where clipping to it changes no pixel. Each
// glyph's outline box gets a margin for its antialiased edge and the
// painter's placement of it between pixels.
bool InkWithin(const RealFont& font, QPointF origin, const char* text, int count, const double* advances,
               const QRectF& rect)
{
    const int margin = 1;
    // Shrinking the rectangle by the margin has the same effect as growing each ink box by it, and
    // is done once instead of per character.
    const QRectF inside = rect.adjusted(margin, margin, -margin, -margin);
    double pen = 0;
    for (int i = 0; i < count; ++i) {
        const QRect ink = font.InkBox(static_cast<unsigned char>(text[i]));
        // Characters without ink, such as blanks, can't be cut by a clip, so their empty boxes are
        // skipped; their advance still moves the pen.
        if (!ink.isEmpty() && !inside.contains(QRectF(ink).translated(origin.x() + pen, origin.y())))
            return false;
        pen += advances[i];
    }
    return true;
}

// Whether the characters drawn from `origin` on the bitmap `image` change
// no pixel outside `rect`: from each character's pixels as drawn alone where
// its pen stands on a whole pixel, else (and for large characters) from its
// outline box as InkWithin sees it.
bool PaintedInkWithin(const RealFont& font, const QImage& image, QPointF origin, const char* text, int count,
                      const double* advances, const QRectF& rect)
{
    // Large characters are judged by their outlines: drawing one alone to find
    // its pixels would cost more than any clip (a picture's font may be
    // thousands of pixels high and wide).
    const double largest = 512;
    // The pixel test below works on whole pixels, so a rectangle with fractional edges falls back
    // to the outline test, as do large fonts. The width is checked apart from the height because
    // xScale can stretch a font of modest em.
    const QRect whole = rect.toRect();
    if (QRectF(whole) != rect || font.em > largest || font.em * font.xScale > largest)
        return InkWithin(font, origin, text, count, advances, rect);
    // The reach test bounds the coordinates before they are cast to int further down.
    const bool wholeY = origin.y() == std::floor(origin.y()) && std::fabs(origin.y()) <= DEVICE_REACH;
    // Unlike in InkWithin, the pen here starts at origin.x() and is an absolute position. That is
    // why a single character can be handed to InkWithin with the pen itself as its origin.
    double pen = origin.x();
    for (int i = 0; i < count; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (!wholeY || pen != std::floor(pen) || std::fabs(pen) > DEVICE_REACH) {
            if (!InkWithin(font, QPointF(pen, origin.y()), &text[i], 1, &advances[i], rect))
                return false;
        } else {
            // The box is taken for this image's format and is relative to the pen, so it is moved
            // by the whole-pixel pen position before the comparison.
            const QRect ink = font.PaintedInkBox(ch, image.format());
            if (!ink.isEmpty() && !whole.contains(ink.translated(static_cast<int>(pen), static_cast<int>(origin.y()))))
                return false;
        }
        pen += advances[i];
    }
    return true;
}

// Whether clipping characters drawn from `origin` through the painter to
// `rect` would change no pixel.
bool ClipChangesNothing(QPainter* painter, const RealFont& font, QPointF origin, const char* text, int count,
                        const double* advances, const QRectF& rect)
{
    const QPaintDevice* device = painter->device();
    // The cast to QImage below relies on devType() reporting an image. The pixel test also needs
    // the raster engine, no world transform and one of the three 32-bit formats; other cases are
    // judged by outline boxes.
    if (device != nullptr && device->devType() == QInternal::Image && painter->paintEngine() != nullptr &&
        painter->paintEngine()->type() == QPaintEngine::Raster &&
        painter->worldTransform().type() == QTransform::TxNone) {
        const auto* image = static_cast<const QImage*>(device);
        const QImage::Format format = image->format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
            format == QImage::Format_ARGB32_Premultiplied)
            return PaintedInkWithin(font, *image, origin, text, count, advances, rect);
    }
    return InkWithin(font, origin, text, count, advances, rect);
}

// Draws characters at a device point with the DC's alignment, colours and
// background; answers the advance in device pixels.
double OutputChars(DcImpl* dc, QPointF devicePoint, UINT options, const QRectF* deviceRect, LPCSTR text, int count,
                   const double* advances)
{
    // Tries the direct blend first and sets up the painter only if that declines. The total is
    // worked out before either, and is returned even when nothing could be drawn, so ExtTextOut
    // can still move the current position.
    const RealFont& font = dc->CurrentFont();
    double total = 0;
    for (int i = 0; i < count; ++i)
        total += advances[i];
    if (count > 0 && BlendStraight(dc, font, devicePoint + QPointF(AlignedX(dc, total), AlignedBaseline(dc, font)),
                                   options, deviceRect, text, count, advances))
        return total;
    QPainter* p = dc->Begin();
    if (!p)
        return total;
    // This fill comes before the clip, the text and the test for an empty string, so ETO_OPAQUE
    // with no characters works as a plain rectangle fill.
    if (deviceRect && (options & ETO_OPAQUE))
        p->fillRect(*deviceRect, ToQColor(dc->st.bkColor));
    const double x = AlignedX(dc, total);
    const double baseline = AlignedBaseline(dc, font);
    // Most text lies well inside its clip rectangle; the painter's clip costs
    // more than drawing the text.
    const bool plain = font.escapement == 0 && !font.underline && !font.strikeOut && dc->st.bkMode != OPAQUE &&
                       dc->baseTransform.type() <= QTransform::TxTranslate;
    if (deviceRect && (options & ETO_CLIPPED) &&
        !(plain &&
          ClipChangesNothing(p, font, devicePoint + QPointF(x, baseline), text, count, advances, *deviceRect))) {
        // An existing clip is narrowed, not replaced, or text could appear outside the region the
        // DC already allows. ReplaceClip serves the case where there is nothing to intersect with.
        // clipKept is cleared because the painter's clip has just been changed.
        p->setClipRect(*deviceRect, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        dc->clipKept = false;
    }
    if (count <= 0)
        return total;
    if (font.escapement == 0 && p->worldTransform().type() == QTransform::TxNone) {
        // Unturned text on an untransformed painter needs no saved state of
        // its own: the characters are placed from the point itself, the sum
        // a translation would have made, and only the pen is put back.
        const QPointF origin = devicePoint + QPointF(x, baseline);
        // The opaque background covers the advance width, from the ascent above the baseline to
        // the descent below it. It must be filled before the characters, or it would cover them.
        if (dc->st.bkMode == OPAQUE)
            p->fillRect(WithinReach(QPointF(devicePoint.x() + x, devicePoint.y() + (baseline - font.ascent)),
                                    QPointF(devicePoint.x() + x + total, devicePoint.y() + (baseline + font.descent))),
                        ToQColor(dc->st.bkColor));
        const QPen pen = p->pen();
        p->setPen(ToQColor(dc->st.textColor));
        DrawChars(p, font, origin, text, count, advances);
        p->setPen(pen);
        return total;
    }
    // Turned text beyond the reach of glyph positions is never seen (DrawChars).
    if (std::fabs(devicePoint.x()) > TEXT_REACH || std::fabs(devicePoint.y()) > TEXT_REACH)
        return total;
    // Translating before rotating makes the text turn about its reference point. The alignment
    // offsets x and baseline are then applied along the turned axes, so aligned text keeps its
    // relation to the point at any angle.
    p->save();
    p->translate(devicePoint);
    // Escapement is in tenths of a degree, counter-clockwise, while QPainter::rotate turns
    // clockwise, hence the division and the minus sign: 900 becomes rotate(-90), text running
    // upwards.
    if (font.escapement != 0)
        p->rotate(-(font.escapement / 10.0));
    if (dc->st.bkMode == OPAQUE)
        p->fillRect(WithinReach(QPointF(x, baseline - font.ascent), QPointF(x + total, baseline + font.descent)),
                    ToQColor(dc->st.bkColor));
    p->setPen(ToQColor(dc->st.textColor));
    DrawChars(p, font, QPointF(x, baseline), text, count, advances);
    p->restore();
    return total;
}

// Gives the pen movement after each character in device pixels. Spacing from the caller's dx is in
// logical units and is scaled (10 at scale 1.5 gives 15); it replaces both the font's advance and
// the DC's extra character spacing. dx, when given, must hold count entries. A negative count
// gives an empty result.
std::vector<double> Advances(DcImpl* dc, LPCSTR text, int count, const INT* dx)
{
    const RealFont& font = dc->CurrentFont();
    std::vector<double> adv(static_cast<size_t>(std::max(count, 0)));
    double sx = dc->ScaleX();
    double extra = dc->st.charExtra * sx;
    for (int i = 0; i < count; ++i)
        adv[i] = dx ? dx[i] * sx : font.Advance(static_cast<unsigned char>(text[i])) + extra;
    return adv;
}

} // namespace

// The advance is rounded as a whole and C takes what is left, so A + B + C equals the rounded
// advance. At scale 2 with A 1, B 7 and an advance of 9, A becomes 1, B 4 and the advance 5, so C
// is 0. Rounding a C of 1 by itself would give 1 and a sum of 6.
ABC gdi::LogicalAbc(const RealFont& font, double scaleX, unsigned char ch)
{
    const ABC device = font.Abc(ch);
    ABC out;
    out.abcA = ToLogical(scaleX, device.abcA);
    out.abcB = static_cast<UINT>(ToLogical(scaleX, device.abcB));
    out.abcC = ToLogical(scaleX, font.Advance(ch)) - out.abcA - static_cast<int>(out.abcB);
    return out;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* r, LPCSTR text, UINT countIn, const INT* dx)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // Null text counts as no characters, which still allows a call that just fills the rectangle.
    // The cap of 1u << 24 keeps the cast to int positive and bounds the advance array.
    int count = text ? static_cast<int>(std::min<UINT>(countIn, 1u << 24)) : 0;
    bool updateCp = (dc->st.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the text starts at the DC's current position and the x and y arguments are
    // ignored.
    QPointF at = updateCp ? dc->LpToDpF(dc->st.curPos.x(), dc->st.curPos.y()) : dc->LpToDpF(x, y);
    // Starting on a whole device pixel lets glyphs with whole advances stay on whole pixels, where
    // BlendStraight and PaintedInkWithin can work from finished glyph images.
    at = WithinReach(QPointF(std::round(at.x()), std::round(at.y())));
    QRectF devRect;
    if (r) {
        QRect d = dc->LpToDpRect(r->left, r->top, r->right, r->bottom);
        devRect = QRectF(d);
    }
    std::vector<double> adv = Advances(dc, text, count, dx);
    double total = OutputChars(dc, at, options, r ? &devRect : nullptr, text, count, adv.data());
    if (updateCp) {
        // The advance is added in device pixels and the end converted back, so the next output
        // continues where this one stopped. Just the x coordinate moves. The clamp keeps the
        // result inside int before it is cast.
        QPointF end = dc->DpToLpF(at.x() + total, at.y());
        dc->st.curPos.setX(static_cast<int>(
            std::lround(std::clamp(end.x(), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)))));
    }
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    // The length is settled here because ExtTextOut takes an unsigned count, in which -1 would
    // become a huge number.
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(Length(text, count)), nullptr);
}

// Measures with the same advances and extra spacing that Advances uses for drawing. The sum is
// converted to logical units once at the end, so rounding errors don't add up over the characters.
// Null text gives a width of 0 and the font's full height.
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !size)
        return FALSE;
    count = Length(text, count);
    const RealFont& font = dc->CurrentFont();
    double extra = dc->st.charExtra * dc->ScaleX();
    double w = font.Extent(text, count) + extra * count;
    size->cx = ToLogicalX(dc, w);
    size->cy = ToLogicalY(dc, font.height);
    return TRUE;
}

// Works from running totals: dx[i] is the rounded distance from the start to the end of character
// i, not that character's width. With three advances of 10 at scale 1.5 the entries are 7, 13 and
// 20. dx is filled for the whole text, beyond the part that fits, so it needs count entries.
BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    count = Length(text, count);
    const RealFont& font = dc->CurrentFont();
    double extra = dc->st.charExtra * dc->ScaleX();
    double w = 0;
    int fitCount = 0;
    for (int i = 0; i < count; ++i) {
        w += font.Advance(static_cast<unsigned char>(text[i])) + extra;
        int logical = ToLogicalX(dc, w);
        if (dx)
            dx[i] = logical;
        // A negative maxExtent means no limit. The comparison uses the rounded logical width, the
        // same number the caller sees in dx.
        if (maxExtent < 0 || logical <= maxExtent)
            fitCount = i + 1;
    }
    if (fit)
        *fit = fitCount;
    // The size describes the whole text, whatever number of characters fits.
    if (size) {
        size->cx = ToLogicalX(dc, w);
        size->cy = ToLogicalY(dc, font.height);
    }
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !tm)
        return FALSE;
    const RealFont& f = dc->CurrentFont();
    *tm = TEXTMETRIC{};
    tm->tmHeight = ToLogicalY(dc, f.height);
    tm->tmAscent = ToLogicalY(dc, f.ascent);
    // Taken as a difference, not rounded by itself, so that ascent plus descent equals the height.
    // At scale 2, height 16 and ascent 13 give 8 and 7, so the descent is 1; a descent of 3
    // rounded alone would give 2 and a sum of 9.
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = ToLogicalY(dc, f.internalLeading);
    tm->tmExternalLeading = ToLogicalY(dc, f.externalLeading);
    tm->tmAveCharWidth = ToLogicalX(dc, f.aveWidth);
    tm->tmMaxCharWidth = ToLogicalX(dc, f.maxWidth);
    tm->tmWeight = f.weight;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = dc->dpiX;
    tm->tmDigitizedAspectY = dc->dpiY;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = 31;
    tm->tmBreakChar = 32;
    tm->tmItalic = f.italic ? 255 : 0;
    tm->tmUnderlined = f.underline ? 255 : 0;
    tm->tmStruckOut = f.strikeOut ? 255 : 0;
    // The pitch bit is set for variable-pitch fonts, as Windows reports it.
    tm->tmPitchAndFamily =
        static_cast<BYTE>(TMPF_TRUETYPE | TMPF_VECTOR | (f.fixedPitch ? 0 : TMPF_FIXED_PITCH) | f.family_bits);
    tm->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

// The name is the one stored with the selected font object, not that of the realised font. The
// result has two meanings: without a buffer it is the size needed including the terminating zero,
// with one it is the number of characters copied without it.
int GetTextFace(HDC hdc, int count, LPSTR face)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return 0;
    Font* f = FontOf(dc->st.font);
    const char* name = f ? f->lf.lfFaceName : "System";
    int len = static_cast<int>(std::strlen(name));
    if (!face)
        return len + 1;
    if (count <= 0)
        return 0;
    // One place is kept for the terminating zero, so "Arial" with a count of 4 gives "Ari" and the
    // result 3.
    int n = std::min(len, count - 1);
    std::memcpy(face, name, n);
    face[n] = 0;
    return n;
}

// Covers first to last inclusive, so widths needs last - first + 1 entries. Codes above 255 are
// refused because text here is single-byte. Widths are rounded one by one and leave out the DC's
// extra spacing, so their sum can differ from GetTextExtentPoint32.
BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !widths || first > last || last > 255)
        return FALSE;
    const RealFont& f = dc->CurrentFont();
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = ToLogicalX(dc, f.Advance(c));
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT widths) { return GetCharWidth32(hdc, first, last, widths); }

// Takes the same inclusive range and limits as GetCharWidth32; abc needs last - first + 1 entries.
BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, LPABC abc)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !abc || first > last || last > 255)
        return FALSE;
    const RealFont& f = dc->CurrentFont();
    const double scaleX = dc->ScaleX();
    for (UINT c = first; c <= last; ++c)
        abc[c - first] = gdi::LogicalAbc(f, scaleX, static_cast<unsigned char>(c));
    return TRUE;
}

// Fills the arrays the caller supplied and skips null ones. The result packs the width into the
// low word and the height into the high word, capped at 0xFFFF so that a large value doesn't wrap
// to a small one. Invalid arguments give 0.
DWORD GetCharacterPlacement(HDC hdc, LPCSTR text, int count, int, LPGCP_RESULTS results, DWORD)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || count < 0 || (count > 0 && !text))
        return 0;
    const RealFont& f = dc->CurrentFont();
    double extra = dc->st.charExtra * dc->ScaleX();
    double w = 0;
    int prev = 0;
    for (int i = 0; i < count; ++i) {
        w += f.Advance(static_cast<unsigned char>(text[i])) + extra;
        int logical = ToLogicalX(dc, w);
        // The width is the difference between two rounded running totals, so the entries add up to
        // the returned width. Advances of 10 at scale 1.5 give 7, 6 and 7, together 20.
        if (results && results->lpDx)
            results->lpDx[i] = logical - prev;
        if (results && results->lpCaretPos)
            results->lpCaretPos[i] = prev;
        // On entry nGlyphs is the capacity of lpOutString. It is overwritten with the number of
        // characters after the loop, so it must not be set any earlier.
        if (results && results->lpOutString && i < static_cast<int>(results->nGlyphs))
            results->lpOutString[i] = text[i];
        if (results && results->lpOrder)
            results->lpOrder[i] = static_cast<UINT>(i);
        prev = logical;
    }
    if (results) {
        results->nGlyphs = static_cast<UINT>(count);
        results->nMaxFit = count;
    }
    int width = ToLogicalX(dc, w);
    int height = ToLogicalY(dc, f.height);
    return static_cast<DWORD>(MAKELONG(std::min(width, 0xFFFF), std::min(height, 0xFFFF)));
}

namespace {

// Tab expansion shared by TabbedTextOut and GetTabbedTextExtent: answers the
// width in logical units, drawing when `draw` is set.
int TabbedRun(DcImpl* dc, HDC hdc, int x, int y, LPCSTR text, int count, int tabs, const INT* tabStops, int tabOrigin,
              bool draw)
{
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // The first stop, when given, also serves as the distance between further stops; otherwise the
    // distance is eight average characters. The check below keeps it positive, since it is used as
    // a divisor.
    int defaultTab = tabs > 0 && tabStops ? tabStops[0] : 8 * tm.tmAveCharWidth;
    if (defaultTab <= 0)
        defaultTab = 8 * std::max(1, static_cast<int>(tm.tmAveCharWidth));
    int pos = x;
    int start = 0;
    int stopIndex = 0;
    // The loop runs one step past the last character, so the end of the text closes the final
    // piece just as a tab does.
    for (int i = 0; i <= count; ++i) {
        if (i == count || text[i] == '\t') {
            SIZE s{0, 0};
            GetTextExtentPoint32(hdc, text + start, i - start, &s);
            if (draw && i > start) {
                UINT oldAlign = dc->st.textAlign;
                // With TA_UPDATECP set, ExtTextOut would ignore pos and draw at the current
                // position, so the flag is cleared for the piece and put back afterwards.
                dc->st.textAlign &= ~TA_UPDATECP;
                ExtTextOut(hdc, pos, y, 0, nullptr, text + start, static_cast<UINT>(i - start), nullptr);
                dc->st.textAlign = oldAlign;
            }
            pos += s.cx;
            if (i == count)
                break;
            int next;
            if (tabs > 1 && tabStops) {
                // Takes the first stop to the right of pos. stopIndex carries over between tabs,
                // so stops already passed aren't looked at again.
                while (stopIndex < tabs && tabOrigin + tabStops[stopIndex] <= pos)
                    ++stopIndex;
                // Past the last stop the tabs go on at multiples of the first one. With stops 40
                // and 100, origin 0 and pos 130, the next position is 130 + 40 - 10 = 160.
                next = stopIndex < tabs ? tabOrigin + tabStops[stopIndex]
                                        : pos + defaultTab - ((pos - tabOrigin) % defaultTab);
            } else {
                // With one stop or none the positions are evenly spaced. Text ending exactly on a
                // stop moves on to the next: with a distance of 40 and origin 0, both 40 and 50
                // lead to 80.
                next = tabOrigin + ((pos - tabOrigin) / defaultTab + 1) * defaultTab;
            }
            pos = next;
            start = i + 1;
        }
    }
    return pos - x;
}

} // namespace

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabs, const INT* tabStops, int tabOrigin)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return 0;
    count = Length(text, count);
    int w = TabbedRun(dc, hdc, x, y, text, count, tabs, tabStops, tabOrigin, true);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // The width is limited to 16 bits because it shares the result with the height.
    return MAKELONG(std::clamp(w, 0, 0xFFFF), tm.tmHeight);
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tabs, const INT* tabStops)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return 0;
    count = Length(text, count);
    // Runs the same expansion without drawing, from position 0 with origin 0. The width therefore
    // matches a TabbedTextOut whose tabOrigin equals its x; another origin can put the stops
    // elsewhere relative to the text.
    int w = TabbedRun(dc, hdc, 0, 0, text, count, tabs, tabStops, 0, false);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    return static_cast<DWORD>(MAKELONG(std::clamp(w, 0, 0xFFFF), tm.tmHeight));
}

// ---------------------------------------------------------------- DrawText

namespace {

// One output line of DrawTextEx, with its '&' marks already resolved. prefixPos is an index into
// text, so it is dropped to -1 when wrapping splits the paragraph or an ellipsis changes the text.
struct Line {
    std::string text;
    int prefixPos = -1; // character to underline (the one after a single '&')
};

// Width in logical units, extra character spacing included; an empty string gives 0. The wrapping
// and ellipsis code relies on it to measure exactly what ExtTextOut will draw.
int WidthOf(HDC hdc, const std::string& s)
{
    SIZE sz{0, 0};
    GetTextExtentPoint32(hdc, s.data(), static_cast<int>(s.size()), &sz);
    return sz.cx;
}

// Stops are counted from the start of the string, so this has to run before the paragraph is
// wrapped. tabWidth must be positive, as it is a divisor.
std::string ExpandTabs(HDC hdc, const std::string& s, int tabWidth)
{
    std::string out;
    for (char c : s) {
        if (c != '\t') {
            out += c;
            continue;
        }
        // pad with blanks to the next stop
        int w = WidthOf(hdc, out);
        int blank = std::max(1, WidthOf(hdc, " "));
        // The stop lies strictly beyond the current width: with a tabWidth of 48, a width of 50
        // leads to 96 and a width of 48 does too. Padding uses whole blanks and may end slightly
        // past the stop.
        int next = (w / tabWidth + 1) * tabWidth;
        while (WidthOf(hdc, out) < next) {
            out += ' ';
            if (blank <= 0)
                break;
        }
    }
    return out;
}

// Resolves '&' marks: "&&" becomes a single '&', and a lone '&' is removed and marks the character
// after it. prefixPos is the position in the returned text, so "E&xit" gives "Exit" and 1. With
// several marks the last one counts; a '&' at the very end is dropped and marks nothing.
std::string StripPrefix(const std::string& s, int& prefixPos, UINT format)
{
    prefixPos = -1;
    if (format & DT_NOPREFIX)
        return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
                continue;
            }
            if (i + 1 < s.size())
                prefixPos = static_cast<int>(out.size());
            continue;
        }
        out += s[i];
    }
    if (format & DT_PREFIXONLY)
        return std::string();
    return out;
}

// Shortens `s` from its end until it and "..." fit into width.
std::string EndEllipsis(HDC hdc, const std::string& s, int width)
{
    if (WidthOf(hdc, s) <= width)
        return s;
    std::string t = s;
    // Can shrink to nothing, in which case "..." is returned even where it is itself wider than
    // the space.
    while (!t.empty() && WidthOf(hdc, t + "...") > width)
        t.pop_back();
    return t + "...";
}

// Keeps the end of a path and shortens its beginning.
std::string PathEllipsis(HDC hdc, const std::string& s, int width)
{
    if (WidthOf(hdc, s) <= width)
        return s;
    size_t slash = s.find_last_of("\\/");
    // Without a separator there is no file name to preserve, so the text is shortened from its
    // end.
    if (slash == std::string::npos)
        return EndEllipsis(hdc, s, width);
    std::string head = s.substr(0, slash);
    std::string tail = s.substr(slash);
    // Takes characters off the end of the directory part and keeps the last separator with the
    // name. With equally wide characters and room for 14, "C:\dir\file.txt" becomes
    // "C:...\file.txt".
    while (!head.empty() && WidthOf(hdc, head + "..." + tail) > width)
        head.pop_back();
    // Even the name alone is too wide here, so it has to be cut from its end as well.
    if (head.empty() && WidthOf(hdc, "..." + tail) > width)
        return EndEllipsis(hdc, "..." + tail, width);
    return head + "..." + tail;
}

// Breaks one paragraph into lines no wider than width, at blanks; a word
// wider than the line stays whole unless `breakWords` (edit control rules).
void WrapParagraph(HDC hdc, const std::string& para, int width, bool breakWords, std::vector<std::string>& out)
{
    // An empty paragraph still takes up a line, which keeps blank lines in the output.
    if (para.empty()) {
        out.push_back(std::string());
        return;
    }
    size_t pos = 0;
    while (pos < para.size()) {
        size_t lineStart = pos;
        size_t lastBreak = std::string::npos;
        size_t i = pos;
        while (i < para.size()) {
            if (para[i] == ' ')
                lastBreak = i;
            // Measures the line from its start up to and including character i. The first
            // character is accepted whatever its width, so a very narrow rectangle can't produce a
            // line that makes no progress.
            if (WidthOf(hdc, para.substr(lineStart, i - lineStart + 1)) > width && i > lineStart) {
                break;
            }
            ++i;
        }
        if (i >= para.size()) {
            out.push_back(para.substr(lineStart));
            break;
        }
        size_t end;
        size_t next;
        // Picks the break: at the blank that overflowed, else at the last blank on the line, else
        // inside or after the long word. With characters 10 wide and a width of 50, "ab cdef"
        // overflows at 'e', goes back to the blank at 2 and gives "ab" and "cdef".
        if (para[i] == ' ') {
            end = i;
            next = i;
        } else if (lastBreak != std::string::npos && lastBreak >= lineStart) {
            end = lastBreak;
            next = lastBreak;
        } else if (breakWords) {
            end = i;
            next = i;
        } else {
            // the word does not fit: it overflows, the line ends after it
            size_t w = i;
            while (w < para.size() && para[w] != ' ')
                ++w;
            end = w;
            next = w;
        }
        std::string line = para.substr(lineStart, end - lineStart);
        // Blanks around a break belong to neither line. Trimming them here keeps centred and
        // right-aligned lines true, and skipping them below lets the next line start with a word.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out.push_back(line);
        pos = next;
        while (pos < para.size() && para[pos] == ' ')
            ++pos;
    }
}

} // namespace

// Works in stages that depend on their order: split into paragraphs, resolve '&' marks, expand
// tabs, wrap, shorten with ellipses, measure, then draw. Marks go before measuring so that they
// add no width. Returns the height used, or 0 without a valid DC or rectangle.
int DrawTextEx(HDC hdc, LPSTR text, int count, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !rc)
        return 0;
    count = Length(text, count);
    std::string all(text ? text : "", static_cast<size_t>(count));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int leftMargin = params ? params->iLeftMargin : 0;
    int rightMargin = params ? params->iRightMargin : 0;
    int tabLength = (params && params->iTabLength > 0) ? params->iTabLength : 8;
    if (format & DT_TABSTOP)
        tabLength = static_cast<int>((format >> 8) & 0xFF);
    // A tab is eight average characters wide unless params or bits 8 to 15 of format say
    // otherwise. The lower limit of 1 protects the division in ExpandTabs.
    int tabWidth = std::max(1, tabLength * std::max(1, static_cast<int>(tm.tmAveCharWidth)));
    RECT r = *rc;
    r.left += leftMargin;
    r.right -= rightMargin;
    int width = r.right - r.left;

    // split into paragraphs, then lines
    std::vector<std::string> paragraphs;
    // Line breaks are removed without a replacement, so "a\r\nb" becomes "ab".
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : all)
            if (c != '\r' && c != '\n')
                one += c;
        paragraphs.push_back(one);
    } else {
        std::string cur;
        for (size_t i = 0; i < all.size(); ++i) {
            char c = all[i];
            if (c == '\r' || c == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                // A "\r\n" pair counts as one break, while a lone '\r' or '\n' counts as one as
                // well. Text ending in a break gets an empty last line, which adds to the height.
                if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                    ++i;
            } else
                cur += c;
        }
        paragraphs.push_back(cur);
    }
    std::vector<Line> lines;
    for (auto& para : paragraphs) {
        int prefixPos = -1;
        std::string clean = StripPrefix(para, prefixPos, format);
        if (format & DT_EXPANDTABS)
            clean = ExpandTabs(hdc, clean, tabWidth);
        // DT_SINGLELINE wins over DT_WORDBREAK. The width passed on is at least 1, even when the
        // margins use up the rectangle.
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            std::vector<std::string> wrapped;
            WrapParagraph(hdc, clean, std::max(width, 1), (format & DT_EDITCONTROL) != 0, wrapped);
            for (auto& w : wrapped)
                lines.push_back(Line{w, -1});
            // The mark's position refers to the whole paragraph and fits a wrapped line only if
            // the paragraph stayed in one piece.
            if (!lines.empty() && prefixPos >= 0 && wrapped.size() == 1)
                lines.back().prefixPos = prefixPos;
        } else {
            lines.push_back(Line{clean, prefixPos});
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        for (auto& l : lines) {
            std::string before = l.text;
            l.text = (format & DT_PATH_ELLIPSIS) ? PathEllipsis(hdc, l.text, width) : EndEllipsis(hdc, l.text, width);
            if (l.text != before)
                l.prefixPos = -1;
        }
        // the caller's buffer has room for the text and four more characters
        if ((format & DT_MODIFYSTRING) && text && lines.size() == 1 &&
            static_cast<int>(lines[0].text.size()) <= count + 3) {
            std::memcpy(text, lines[0].text.data(), lines[0].text.size());
            text[lines[0].text.size()] = 0;
        }
    }
    int total = lineHeight * static_cast<int>(lines.size());
    int maxWidth = 0;
    for (auto& l : lines)
        maxWidth = std::max(maxWidth, WidthOf(hdc, l.text));
    if (params)
        params->uiLengthDrawn = static_cast<UINT>(count);

    // Measures without drawing: the rectangle's right and bottom are moved to enclose the text,
    // margins included. With an ellipsis flag the right edge can move inwards but not outwards, as
    // the text was shortened to the given width.
    if (format & DT_CALCRECT) {
        if ((format & DT_WORDBREAK) || (format & DT_SINGLELINE) || lines.size() >= 1) {
            if (!(format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) || maxWidth < width)
                rc->right = rc->left + leftMargin + maxWidth + rightMargin;
        }
        rc->bottom = rc->top + total;
        return total;
    }

    int y = r.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = r.top + ((r.bottom - r.top) - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = r.bottom - lineHeight;
    }
    int saved = 0;
    // The clip is the caller's full rectangle, margins included. Saving the DC first is what
    // allows the narrowed clip to be undone; saved stays 0 with DT_NOCLIP, so nothing is restored
    // then.
    if (!(format & DT_NOCLIP)) {
        saved = SaveDC(hdc);
        IntersectClipRect(hdc, rc->left, rc->top, rc->right, rc->bottom);
    }
    // The positions below are top left corners. This setting also turns off TA_UPDATECP, under
    // which ExtTextOut would ignore them.
    UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    int startY = y;
    for (auto& l : lines) {
        int w = WidthOf(hdc, l.text);
        int x = r.left;
        if (format & DT_CENTER)
            x = r.left + (width - w) / 2;
        else if (format & DT_RIGHT)
            x = r.right - w;
        if (!l.text.empty())
            ExtTextOut(hdc, x, y, 0, nullptr, l.text.data(), static_cast<UINT>(l.text.size()), nullptr);
        if (l.prefixPos >= 0 && l.prefixPos < static_cast<int>(l.text.size()) && !(format & DT_HIDEPREFIX)) {
            // The underline starts after the text before the marked character and is as wide as
            // that character. It is a filled strip one unit high just below the baseline: with y 0
            // and ascent 12 it spans 13 to 14.
            int ux = x + WidthOf(hdc, l.text.substr(0, l.prefixPos));
            int uw = WidthOf(hdc, l.text.substr(l.prefixPos, 1));
            HBRUSH b = CreateSolidBrush(GetTextColor(hdc));
            RECT u{ux, y + tm.tmAscent + 1, ux + uw, y + tm.tmAscent + 2};
            FillRect(hdc, &u, b);
            DeleteObject(b);
        }
        y += lineHeight;
    }
    SetTextAlign(hdc, oldAlign);
    if (saved)
        RestoreDC(hdc, saved);
    // For centred or bottom text the result is the distance from the rectangle's top to the end of
    // the text: 12 + 16 = 28 in the example above.
    if (format & (DT_VCENTER | DT_BOTTOM))
        return startY - rc->top + total;
    return total;
}

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT r, UINT format)
{
    // Clearing DT_MODIFYSTRING is what makes the const_cast below valid, since DrawTextEx writes
    // to the text under that flag alone.
    format &= ~DT_MODIFYSTRING;
    return DrawTextEx(hdc, const_cast<LPSTR>(text), count, r, format, nullptr);
}

// Draws the string in mid grey directly and restores the text colour afterwards; the brush and
// callback arguments are ignored. data must point to the text itself, and a count of 0 means
// zero-terminated.
BOOL GrayString(HDC hdc, HBRUSH, void*, LPARAM data, int count, int x, int y, int, int)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !data)
        return FALSE;
    COLORREF old = SetTextColor(hdc, RGB(128, 128, 128));
    BOOL ok = TextOut(hdc, x, y, reinterpret_cast<LPCSTR>(data), count == 0 ? -1 : count);
    SetTextColor(hdc, old);
    return ok;
}

BOOL DrawState(HDC hdc, HBRUSH, void*, LPARAM data, WPARAM len, int x, int y, int cx, int cy, UINT flags)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    UINT kind = flags & 0x000F;
    bool disabled = (flags & DSS_DISABLED) != 0;
    if (kind == DST_TEXT || kind == DST_PREFIXTEXT) {
        LPCSTR text = reinterpret_cast<LPCSTR>(data);
        if (!text)
            return FALSE;
        // A length of 0 means zero-terminated text. A missing width or height is replaced by
        // 10000, so that the clip in DrawText doesn't cut the text at an empty rectangle.
        int n = len ? static_cast<int>(len) : -1;
        RECT r{x, y, x + (cx ? cx : 10000), y + (cy ? cy : 10000)};
        UINT fmt = DT_LEFT | DT_TOP | DT_SINGLELINE | (kind == DST_TEXT ? DT_NOPREFIX : 0);
        // The background must be transparent, or the second pass of disabled text would paint over
        // the highlight left by the first.
        int oldMode = SetBkMode(hdc, TRANSPARENT);
        COLORREF oldColour = GetTextColor(hdc);
        // Disabled text looks engraved: a white copy one unit to the right and down, then the grey
        // text over it. The order matters, as the grey has to lie on top.
        if (disabled) {
            SetTextColor(hdc, RGB(255, 255, 255));
            RECT s = r;
            OffsetRect(&s, 1, 1);
            DrawText(hdc, text, n, &s, fmt);
            SetTextColor(hdc, RGB(128, 128, 128));
        }
        DrawText(hdc, text, n, &r, fmt);
        SetTextColor(hdc, oldColour);
        SetBkMode(hdc, oldMode);
        return TRUE;
    }
    if (kind == DST_BITMAP) {
        HBITMAP bmp = reinterpret_cast<HBITMAP>(data);
        Bitmap* b = BitmapOf(bmp);
        if (!b)
            return FALSE;
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, bmp);
        // A width or height of 0 stands for the bitmap's own size; other values set the area
        // copied, without scaling.
        BitBlt(hdc, x, y, cx ? cx : b->width, cy ? cy : b->height, mem, 0, 0, SRCCOPY);
        // The bitmap is the caller's, so it is taken out of the memory DC before that DC is
        // deleted.
        SelectObject(mem, old);
        DeleteDC(mem);
        return TRUE;
    }
    return FALSE;
}
