// Fonts realised for a device: face substitution, metrics and drawing.
#include "platform/gui/device_reach_qt.h"
#include "platform/gui/font_engine_qt.h"
#include "platform/gui/font_face.h"
#include "platform/gui/glyph_outlines_qt.h"
#include "platform/gui/glyph_pixels_qt.h"

#include "platform/core/win_string.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {

namespace {

// Windows faces the program names, and the installed metric-compatible
// families that stand in for them (scripts/install-deps.sh installs these).
// The dialog faces have no metric-compatible stand-in: their glyphs come from
// Liberation Sans, whose letters are as wide as theirs, but their character
// cell (ascent and descent as fractions of the em) stays the Windows face's,
// taller than Liberation Sans's, so that dialog base units, line heights and
// the layouts made for Windows come out alike.
struct FaceSubstitute {
    const char* face;
    const char* family;
    double cellAscent = 0; // 0: the family's own
    double cellDescent = 0;
};
const double kDialogAscent = 2049.0 / 2048, kDialogDescent = 423.0 / 2048;
const FaceSubstitute kSubstitutes[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans", kDialogAscent, kDialogDescent},
    {"microsoft sans serif", "Liberation Sans", kDialogAscent, kDialogDescent},
    {"ms shell dlg", "Liberation Sans", kDialogAscent, kDialogDescent},
    {"ms shell dlg 2", "Liberation Sans", kDialogAscent, kDialogDescent},
    {"tahoma", "Liberation Sans", kDialogAscent, kDialogDescent},
    {"verdana", "DejaVu Sans"},
    {"segoe ui", "Liberation Sans"},
    {"system", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"georgia", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"lucida console", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},
    {"terminal", "Liberation Mono"},
};

QString FamilyForPitch(BYTE pitchAndFamily)
{
    BYTE fam = pitchAndFamily & 0xF0;
    if (fam == FF_ROMAN || fam == FF_SCRIPT || fam == FF_DECORATIVE)
        return QStringLiteral("Liberation Serif");
    if (fam == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH)
        return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<const RealFont>> g_fonts;

QString FaceOf(const char* faceName)
{
    char buf[LF_FACESIZE + 1] = {};
    if (faceName)
        std::strncpy(buf, faceName, LF_FACESIZE);
    return QString::fromStdString(Cp1252ToUtf8(buf)).trimmed();
}

const FaceSubstitute* FindSubstitute(const QString& face)
{
    QString lower = face.toLower();
    for (const auto& s : kSubstitutes)
        if (lower == QLatin1String(s.face))
            return &s;
    return nullptr;
}

} // namespace

QString ResolveFaceName(const char* faceName, BYTE pitchAndFamily)
{
    QString face = FaceOf(faceName);
    if (const FaceSubstitute* s = FindSubstitute(face))
        return QString::fromLatin1(s->family);
    if (!face.isEmpty() && QFontDatabase::hasFamily(face))
        return face;
    return FamilyForPitch(pitchAndFamily);
}

std::shared_ptr<const RealFont> RealizeFont(const LOGFONT& lfIn, double scaleX, double scaleY, int dpiY)
{
    LOGFONT lf = lfIn;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    QString family = ResolveFaceName(lf.lfFaceName, lf.lfPitchAndFamily);
    const FaceSubstitute* substitute = FindSubstitute(FaceOf(lf.lfFaceName));
    bool ownCell = substitute != nullptr && substitute->cellAscent > 0;
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);

    // Height in device pixels: negative is the character height, positive
    // the cell height, zero the default of 10 points.
    double devHeight;
    bool cell = false;
    if (lf.lfHeight < 0)
        devHeight = std::round(-static_cast<double>(lf.lfHeight) * std::fabs(scaleY));
    else if (lf.lfHeight > 0) {
        devHeight = std::round(static_cast<double>(lf.lfHeight) * std::fabs(scaleY));
        cell = true;
    } else
        devHeight = MulDiv(10, dpiY, 72);
    devHeight = std::clamp(devHeight, 1.0, 20000.0);
    double devWidth = lf.lfWidth == 0 ? 0 : std::clamp(std::round(std::fabs(lf.lfWidth * scaleX)), 1.0, 20000.0);

    char key[256];
    std::snprintf(key, sizeof key, "%s|%d|%d|%d|%d|%d|%.3f|%.3f|%d|%d", family.toUtf8().constData(), weight,
                  lf.lfItalic ? 1 : 0, lf.lfUnderline ? 1 : 0, lf.lfStrikeOut ? 1 : 0, cell ? 1 : 0, devHeight,
                  devWidth, static_cast<int>(lf.lfEscapement), ownCell ? 1 : 0);
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        auto it = g_fonts.find(key);
        if (it != g_fonts.end())
            return it->second;
    }

    auto f = std::make_shared<RealFont>();
    QFont qf(family);
    qf.setWeight(static_cast<QFont::Weight>(weight));
    qf.setItalic(lf.lfItalic != 0);
    qf.setHintingPreference(QFont::PreferNoHinting);
    qf.setStyleStrategy(QFont::NoFontMerging);
    qf.setPixelSize(100);
    QRawFont raw = QRawFont::fromFont(qf);
    QFont used = qf;
    if (!raw.isValid()) {
        used = QFont(QStringLiteral("Liberation Sans"));
        used.setPixelSize(100);
        raw = QRawFont::fromFont(used);
    }
    // With no font installed at all, Qt answers a stand-in that draws boxes and has
    // no family to name: the font is then one without glyphs.
    if (raw.isValid() && QFontInfo(used).family().isEmpty())
        raw = QRawFont();
    // Design-unit proportions taken at 100 px, then the real size.
    double asc100 = raw.isValid() ? raw.ascent() : 90.0;
    double desc100 = raw.isValid() ? raw.descent() : 21.0;
    if (ownCell) {
        asc100 = substitute->cellAscent * 100.0;
        desc100 = substitute->cellDescent * 100.0;
    }
    double em = devHeight;
    if (cell && asc100 + desc100 > 0)
        em = devHeight * 100.0 / (asc100 + desc100);
    if (raw.isValid())
        raw.setPixelSize(em);

    f->raw = raw;
    f->family = raw.isValid() ? raw.familyName() : family;
    f->em = em;
    f->weight = weight;
    f->italic = lf.lfItalic != 0;
    f->underline = lf.lfUnderline != 0;
    f->strikeOut = lf.lfStrikeOut != 0;
    f->escapement = lf.lfEscapement;
    f->ascent = static_cast<int>(std::lround(asc100 * em / 100.0));
    f->descent = static_cast<int>(std::lround(desc100 * em / 100.0));
    f->height = f->ascent + f->descent;
    f->internalLeading = std::max(0, f->height - static_cast<int>(std::lround(em)));
    f->externalLeading = raw.isValid() ? static_cast<int>(std::lround(raw.leading())) : 0;
    if (f->externalLeading < 0)
        f->externalLeading = 0;
    double ave = raw.isValid() ? raw.averageCharWidth() : em / 2;
    // Stretching is limited to what a layout can mean; far beyond it the
    // glyph rasteriser itself fails.
    if (devWidth > 0 && ave > 0)
        f->xScale = std::clamp(devWidth / ave, 1.0 / 16, 16.0);
    f->aveWidth = static_cast<int>(std::lround(ave * f->xScale));
    f->maxWidth = static_cast<int>(std::lround((raw.isValid() ? raw.maxCharWidth() : em) * f->xScale));
    f->ulPos = raw.isValid() ? raw.underlinePosition() : em / 10;
    f->lineWidth = std::max(1.0, raw.isValid() ? raw.lineThickness() : em / 20);
    f->fixedPitch = f->family.contains(QLatin1String("Mono"), Qt::CaseInsensitive);
    QString famLower = f->family.toLower();
    f->family_bits =
        f->fixedPitch
            ? FF_MODERN
            : (famLower.contains(QLatin1String("serif")) && !famLower.contains(QLatin1String("sans")) ? FF_ROMAN
                                                                                                      : FF_SWISS);

    if (raw.isValid()) {
        QString chars;
        for (int c = 0; c < 256; ++c)
            chars.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c)))));
        QList<quint32> glyphs = raw.glyphIndexesForString(chars);
        f->glyphsFound = glyphs.size() == 256;
        if (f->glyphsFound)
            std::copy(glyphs.begin(), glyphs.end(), f->glyph);
    }

    std::lock_guard<std::mutex> lock(g_cacheMutex);
    // Fonts in use stay alive through their holders; the cache itself is
    // bounded so that damaged metafiles asking for endless sizes cannot grow it.
    if (g_fonts.size() >= 512)
        g_fonts.clear();
    auto [it, inserted] = g_fonts.emplace(key, f);
    return it->second;
}

int RealFont::MeasureAdvance(unsigned char ch) const
{
    // The control characters advance as far as a space.
    if (ch < 32)
        return advances[ch] = Advance(32);
    double designAdvance = 0;
    if (raw.isValid() && glyphsFound) {
        QPointF measured;
        if (raw.advancesForGlyphIndexes(&glyph[ch], &measured, 1, QRawFont::UseDesignMetrics))
            designAdvance = measured.x();
    }
    return advances[ch] = static_cast<int>(std::lround(designAdvance * xScale));
}

ABC RealFont::Abc(unsigned char ch) const
{
    ABC abc{0, static_cast<UINT>(Advance(ch)), 0};
    if (!raw.isValid())
        return abc;
    QRectF box = raw.boundingRect(glyph[ch]);
    if (box.width() <= 0) {
        abc.abcA = 0;
        abc.abcB = 0;
        abc.abcC = Advance(ch);
        return abc;
    }
    int left = static_cast<int>(std::floor(box.left() * xScale));
    int right = static_cast<int>(std::ceil(box.right() * xScale));
    abc.abcA = left;
    abc.abcB = static_cast<UINT>(std::max(1, right - left));
    abc.abcC = Advance(ch) - abc.abcA - static_cast<int>(abc.abcB);
    return abc;
}

QRect RealFont::InkBox(unsigned char ch) const
{
    if (!inkBoxes)
        inkBoxes = std::make_unique<CharBoxes>();
    if (!inkBoxKnown[ch]) {
        const QRectF box = raw.isValid() ? raw.boundingRect(glyph[ch]) : QRectF();
        if (box.width() > 0 && box.height() > 0) {
            const int left = static_cast<int>(std::floor(box.left() * xScale));
            const int right = static_cast<int>(std::ceil(box.right() * xScale));
            const int top = static_cast<int>(std::floor(box.top()));
            const int bottom = static_cast<int>(std::ceil(box.bottom()));
            (*inkBoxes)[ch] = QRect(left, top, right - left, bottom - top);
        }
        inkBoxKnown.set(ch);
    }
    return (*inkBoxes)[ch];
}

namespace {

// The pixels of a 32-bit `image` that differ from `background`, or the whole image
// when one of them lies on its edge (the glyph may reach further).
QRect ChangedPixels(const QImage& image, QRgb background)
{
    QRect changed;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != background)
                changed |= QRect(x, y, 1, 1);
    }
    if (!changed.isEmpty() && (changed.left() == 0 || changed.top() == 0 || changed.right() == image.width() - 1 ||
                               changed.bottom() == image.height() - 1))
        return image.rect();
    return changed;
}

} // namespace

QRect RealFont::PaintedInkBox(unsigned char ch, QImage::Format format) const
{
    if (format != paintedInkFormat) {
        paintedInkKnown.reset();
        paintedInkFormat = format;
    }
    if (!paintedInkBoxes)
        paintedInkBoxes = std::make_unique<CharBoxes>();
    if (!paintedInkKnown[ch]) {
        QRect painted;
        const QRect outline = InkBox(ch);
        if (!outline.isEmpty()) {
            // Dark on light and light on dark, so that no faint edge pixel is
            // missed by rounding back to the background.
            const int margin = static_cast<int>(em / 4) + 4;
            const QRect area = outline.adjusted(-margin, -margin, margin, margin);
            const QPoint pen = -area.topLeft();
            const char text = static_cast<char>(ch);
            const double advance = Advance(ch);
            for (const auto& [ink, background] : {std::pair{Qt::black, Qt::white}, std::pair{Qt::white, Qt::black}}) {
                QImage image(area.size(), format);
                image.fill(background);
                const QRgb clear = reinterpret_cast<const QRgb*>(image.constBits())[0];
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setRenderHint(QPainter::TextAntialiasing, true);
                painter.setPen(QColor(ink));
                DrawChars(&painter, *this, QPointF(pen), &text, 1, &advance);
                painter.end();
                painted |= ChangedPixels(image, clear);
            }
            painted.translate(-pen);
        }
        (*paintedInkBoxes)[ch] = painted;
        paintedInkKnown.set(ch);
    }
    return (*paintedInkBoxes)[ch];
}

int RealFont::Extent(const char* text, int count, int charExtra) const
{
    int w = 0;
    for (int i = 0; i < count; ++i)
        w += Advance(static_cast<unsigned char>(text[i])) + charExtra;
    return w;
}

namespace {

size_t g_glyphImageBytes = 0;

// Keeps the glyph images of all fonts together near 64 MB. Called before a
// run is drawn, never during it: the run holds its glyphs' images.
void TrimGlyphImages(const RealFont& font)
{
    if (g_glyphImageBytes <= (64u << 20))
        return;
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (auto& [k, f] : g_fonts) {
        f->glyphImages.clear();
        f->charImages.fill(nullptr);
        f->glyphBytes = 0;
    }
    font.glyphImages.clear();
    font.charImages.fill(nullptr);
    font.glyphBytes = 0;
    g_glyphImageBytes = 0;
}

// Where a glyph's image lies from the pen position, and its size: the glyph's
// outline box (stretch included) with a pixel to spare on each side.
struct GlyphImageBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool Drawn() const { return width > 0 && height > 0 && width <= 1200 && height <= 1200; }
};

GlyphImageBox GlyphImageBoxOf(const RealFont& font, quint32 glyph)
{
    QRectF box = font.raw.boundingRect(glyph);
    box.setLeft(box.left() * font.xScale);
    box.setRight(box.right() * font.xScale);
    GlyphImageBox image;
    image.left = static_cast<int>(std::floor(box.left())) - 1;
    image.top = static_cast<int>(std::floor(box.top())) - 1;
    image.width = static_cast<int>(std::ceil(box.right())) - image.left + 2;
    image.height = static_cast<int>(std::ceil(box.bottom())) - image.top + 2;
    return image;
}

// Where the glyph is drawn on its image's canvas: at the pen position, or at
// the origin of the stretched coordinates.
QPointF GlyphPositionOn(const RealFont& font, const GlyphImageBox& box)
{
    return font.xScale == 1.0 ? QPointF(-box.left, -box.top) : QPointF(0, 0);
}

// The canvas a glyph is drawn on before its coverage is kept: one buffer,
// cleared where each glyph is drawn, so that drawing a page's glyphs touches no
// fresh memory but their coverage. It is never cleared whole: its pages are
// mapped as the glyphs first reach them. The largest glyphs have canvases of
// their own.
constexpr size_t kLargestSharedCanvas = size_t(256) << 10; // pixels

quint32* CanvasBuffer(size_t pixels, std::unique_ptr<quint32[]>& own)
{
    thread_local const std::unique_ptr<quint32[]> t_canvas =
        std::make_unique_for_overwrite<quint32[]>(kLargestSharedCanvas);
    if (pixels <= kLargestSharedCanvas)
        return t_canvas.get();
    own = std::make_unique_for_overwrite<quint32[]>(pixels);
    return own.get();
}

// Sets the painter up to draw a glyph in opaque black, which leaves each pixel's
// coverage in its alpha; a stretched glyph as a run of the font is drawn, so that
// its outline lands on the same pixels.
void PrepareGlyphPainter(QPainter& painter, const RealFont& font, const GlyphImageBox& box)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(Qt::black));
    if (font.xScale != 1.0) {
        painter.translate(-box.left, -box.top);
        painter.scale(font.xScale, 1.0);
    }
}

// The image of a glyph too large to be drawn, or with nothing to draw: none.
RealFont::GlyphImage UndrawnGlyphImage(const GlyphImageBox& box)
{
    RealFont::GlyphImage g;
    g.offset = QPoint(box.left, box.top);
    return g;
}

// The alpha bytes of `count` 32-bit pixels.
void AlphasOf(const quint32* pixels, uchar* alphas, int count)
{
    int x = 0;
#if defined(__SSE2__)
    // Sixteen at a time: each pixel's top byte, narrowed twice (the alphas fit either way).
    for (; x + 16 <= count; x += 16) {
        const auto* from = reinterpret_cast<const __m128i*>(pixels + x);
        const __m128i first = _mm_srli_epi32(_mm_loadu_si128(from), 24);
        const __m128i second = _mm_srli_epi32(_mm_loadu_si128(from + 1), 24);
        const __m128i third = _mm_srli_epi32(_mm_loadu_si128(from + 2), 24);
        const __m128i fourth = _mm_srli_epi32(_mm_loadu_si128(from + 3), 24);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(alphas + x),
                         _mm_packus_epi16(_mm_packs_epi32(first, second), _mm_packs_epi32(third, fourth)));
    }
#endif
    for (; x < count; ++x)
        alphas[x] = static_cast<uchar>(pixels[x] >> 24);
}

// The glyph's image from the coverage drawn at the corner of a canvas whose rows are
// `stride` pixels apart.
RealFont::GlyphImage GlyphImageOfCanvas(const quint32* canvas, size_t stride, const GlyphImageBox& box)
{
    RealFont::GlyphImage g;
    g.offset = QPoint(box.left, box.top);
    g.image = ClearGlyphImage(box.width, box.height);
    if (g.image.isNull())
        return g; // no memory for it: the glyph is left out, as an image the painter could not make
    uchar* covered = g.image.bits();
    const auto coveredStride = static_cast<size_t>(g.image.bytesPerLine());
    for (int y = 0; y < box.height; ++y, covered += coveredStride)
        AlphasOf(canvas + static_cast<size_t>(y) * stride, covered, box.width);
    g.ink = InkSpansOf(g.image);
    return g;
}

// A glyph drawn alone by the painter, and its coverage kept.
RealFont::GlyphImage GlyphImageFrom(const RealFont& font, quint32 glyph, const GlyphImageBox& box)
{
    if (!box.Drawn())
        return UndrawnGlyphImage(box);
    std::unique_ptr<quint32[]> own;
    const size_t pixels = static_cast<size_t>(box.width) * static_cast<size_t>(box.height);
    quint32* const buffer = CanvasBuffer(pixels, own);
    std::fill_n(buffer, pixels, 0u);
    {
        // Drawn through a canvas over the buffer that goes away with its paint engine (an
        // image keeps the engine a painter made for it, buffers and all, for as long as it
        // lives).
        QImage canvas(reinterpret_cast<uchar*>(buffer), box.width, box.height, static_cast<qsizetype>(box.width) * 4,
                      QImage::Format_ARGB32_Premultiplied);
        QPainter p(&canvas);
        PrepareGlyphPainter(p, font, box);
        QGlyphRun run;
        run.setRawFont(font.raw);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(0, 0)});
        p.drawGlyphRun(GlyphPositionOn(font, box), run);
    }
    return GlyphImageOfCanvas(buffer, static_cast<size_t>(box.width), box);
}

// One canvas and one painter for the glyphs of a run whose outlines were made
// together (a painter costs more to set up than such a glyph to fill): each glyph
// is filled at the canvas's corner, clipped to its own box, so that its pixels are
// those it has on a canvas of its own size.
class OutlineCanvas {
public:
    OutlineCanvas(int width, int height)
        : m_stride(static_cast<size_t>(width)), m_buffer(CanvasBuffer(m_stride * static_cast<size_t>(height), m_own)),
          m_canvas(reinterpret_cast<uchar*>(m_buffer), width, height, static_cast<qsizetype>(width) * 4,
                   QImage::Format_ARGB32_Premultiplied),
          m_painter(&m_canvas)
    {}

    RealFont::GlyphImage Draw(const RealFont& font, const GlyphImageBox& box, const QPainterPath& outline)
    {
        for (int y = 0; y < box.height; ++y)
            std::fill_n(m_buffer + static_cast<size_t>(y) * m_stride, box.width, 0u);
        if (!outline.isEmpty()) {
            m_painter.resetTransform();
            m_painter.setClipRect(QRect(0, 0, box.width, box.height));
            PrepareGlyphPainter(m_painter, font, box);
            // As the painter fills a glyph too large for its cache.
            m_painter.fillPath(outline, m_painter.pen().brush());
        }
        return GlyphImageOfCanvas(m_buffer, m_stride, box);
    }

private:
    size_t m_stride;
    std::unique_ptr<quint32[]> m_own;
    quint32* m_buffer;
    QImage m_canvas; // goes away with its paint engine, before the buffer
    QPainter m_painter;
};

const RealFont::GlyphImage& KeepGlyphImage(const RealFont& font, quint32 glyph, RealFont::GlyphImage image)
{
    font.glyphBytes += static_cast<size_t>(image.image.sizeInBytes());
    g_glyphImageBytes += static_cast<size_t>(image.image.sizeInBytes());
    return font.glyphImages.emplace(glyph, std::move(image)).first->second;
}

// A glyph rendered alone into a small image.
const RealFont::GlyphImage& GlyphImageOf(const RealFont& font, quint32 glyph)
{
    auto it = font.glyphImages.find(glyph);
    if (it != font.glyphImages.end())
        return it->second;
    return KeepGlyphImage(font, glyph, RenderGlyphImage(font, glyph));
}

// The images of the run's characters that have none yet, made together: their
// outlines come in one pass.
void PrepareGlyphImages(const RealFont& font, const char* text, int count)
{
    QList<quint32> glyphs;
    std::bitset<256> asked;
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (asked[code] || font.charImages[code] != nullptr)
            continue;
        asked.set(code);
        const quint32 glyph = font.glyph[code];
        if (!font.glyphImages.contains(glyph) && !glyphs.contains(glyph))
            glyphs.append(glyph);
    }
    if (glyphs.isEmpty())
        return;
    std::vector<RealFont::GlyphImage> images = RenderGlyphImages(font, glyphs);
    for (size_t index = 0; index < images.size(); ++index)
        KeepGlyphImage(font, glyphs[static_cast<qsizetype>(index)], std::move(images[index]));
}

const RealFont::GlyphImage& CharImageOf(const RealFont& font, unsigned char code)
{
    const RealFont::GlyphImage*& image = font.charImages[code];
    if (image == nullptr)
        image = &GlyphImageOf(font, font.glyph[code]);
    return *image;
}

QPoint CornerOf(const RealFont::GlyphImage& glyph, QPointF origin, double pen)
{
    return QPoint(WholeDeviceCoordinate(origin.x() + pen) + glyph.offset.x(),
                  WholeDeviceCoordinate(origin.y()) + glyph.offset.y());
}

// The painter's own drawing of the glyph images, for targets that cannot be
// blended into directly; answers the whole advance.
double PaintGlyphImages(QPainter* painter, const RealFont& font, QPointF origin, QRgb colour, const char* text,
                        int count, const double* dx)
{
    PrepareGlyphImages(font, text, count);
    const QRgb premultiplied = PremultipliedColour(colour);
    double x = 0;
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        const RealFont::GlyphImage& g = CharImageOf(font, code);
        if (!g.image.isNull())
            painter->drawImage(CornerOf(g, origin, x), ColouredGlyph(g.image, premultiplied));
        x += dx ? dx[i] : font.Advance(code);
    }
    return x;
}

} // namespace

RealFont::GlyphImage RenderGlyphImage(const RealFont& font, quint32 glyph)
{
    return GlyphImageFrom(font, glyph, GlyphImageBoxOf(font, glyph));
}

std::vector<RealFont::GlyphImage> RenderGlyphImages(const RealFont& font, const QList<quint32>& glyphs)
{
    // Only where the painter fills each glyph's outline: below 64 pixels (stretch
    // included) it draws them from its cache of rendered glyphs, unless the
    // environment moves that size.
    static const bool s_bCacheLimitMoved = qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE");
    if (s_bCacheLimitMoved || font.em * font.em * std::fabs(font.xScale) < 64.0 * 64.0)
        return {};
    std::vector<GlyphImageBox> boxes;
    QList<quint32> outlined;
    QList<QPointF> positions;
    for (const quint32 glyph : glyphs) {
        boxes.push_back(GlyphImageBoxOf(font, glyph));
        if (boxes.back().Drawn()) {
            outlined.append(glyph);
            positions.append(GlyphPositionOn(font, boxes.back()));
        }
    }
    std::optional<std::vector<QPainterPath>> outlines;
    int width = 0, height = 0;
    if (!outlined.isEmpty()) {
        outlines = GlyphOutlines(font.raw, outlined, positions);
        if (!outlines)
            return {};
        for (const GlyphImageBox& box : boxes)
            if (box.Drawn()) {
                width = std::max(width, box.width);
                height = std::max(height, box.height);
            }
    }
    std::optional<OutlineCanvas> canvas;
    if (width > 0)
        canvas.emplace(width, height);
    std::vector<RealFont::GlyphImage> images;
    size_t next = 0;
    for (const GlyphImageBox& box : boxes) {
        images.push_back(box.Drawn() ? canvas->Draw(font, box, (*outlines)[next++]) : UndrawnGlyphImage(box));
    }
    return images;
}

bool DrawnFromGlyphImages(const RealFont& font)
{
    if (!font.raw.isValid() || font.em > 512 || font.em * font.xScale > 512)
        return false;
    if (font.xScale == 1.0)
        return font.em > 60;
    // A stretched font only where Qt itself would fill each glyph's outline
    // (its pixel size squared times the stretch reaching 64 squared): below
    // that Qt renders the glyphs otherwise, and they would not come out alike.
    return font.em * font.em * font.xScale >= 64.0 * 64.0;
}

bool BlendsFromGlyphImages(const RealFont& font, QPointF origin, int count, const double* dx)
{
    if (DrawnFromGlyphImages(font))
        return true;
    // Smaller glyphs come from Qt's cache of rendered glyphs, as their images are
    // made: alike only where each lands on a whole pixel, as on its image (between
    // pixels Qt renders the glyph shifted).
    static const bool s_bCacheLimitMoved = qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE");
    if (s_bCacheLimitMoved || !font.raw.isValid() || font.em * font.em * std::fabs(font.xScale) >= 64.0 * 64.0)
        return false;
    const auto whole = [](double value) { return value == std::floor(value) && std::fabs(value) <= DEVICE_REACH; };
    if (!whole(origin.x()) || !whole(origin.y()))
        return false;
    // The font's own advances are whole pixels.
    double pen = origin.x();
    for (int i = 0; dx != nullptr && i < count; ++i) {
        pen += dx[i];
        if (!whole(pen))
            return false;
    }
    return true;
}

double BlendChars(const BlendTarget& target, const RealFont& font, QPointF origin, QRgb colour, const char* text,
                  int count, const double* dx)
{
    if (count <= 0)
        return 0;
    TrimGlyphImages(font);
    PrepareGlyphImages(font, text, count);
    const QRgb premultiplied = PremultipliedColour(colour);
    double x = 0;
    // Each glyph's target rows are asked for while the one before is blended.
    const RealFont::GlyphImage* next = &CharImageOf(font, static_cast<unsigned char>(text[0]));
    if (!next->image.isNull())
        PrefetchGlyph(target, CornerOf(*next, origin, 0), next->image, next->ink);
    for (int i = 0; i < count; ++i) {
        const RealFont::GlyphImage& g = *next;
        const double advance = dx ? dx[i] : font.Advance(static_cast<unsigned char>(text[i]));
        if (i + 1 < count) {
            next = &CharImageOf(font, static_cast<unsigned char>(text[i + 1]));
            if (!next->image.isNull())
                PrefetchGlyph(target, CornerOf(*next, origin, x + advance), next->image, next->ink);
        }
        if (!g.image.isNull())
            BlendGlyph(target, CornerOf(g, origin, x), g.image, g.ink, premultiplied);
        x += advance;
    }
    return x;
}

void DrawChars(QPainter* painter, const RealFont& font, QPointF origin, const char* text, int count, const double* dx)
{
    if (!painter || count <= 0 || !font.raw.isValid())
        return;
    bool raster = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster;
    bool plain = painter->worldTransform().type() <= QTransform::TxTranslate;
    if (raster && plain && DrawnFromGlyphImages(font)) {
        QRgb colour = painter->pen().color().rgba();
        QPointF at = painter->worldTransform().map(origin);
        painter->save();
        painter->resetTransform();
        BlendTarget target;
        double x = 0;
        if (DirectBlendTarget(painter, target))
            x = BlendChars(target, font, at, colour, text, count, dx);
        else {
            TrimGlyphImages(font);
            x = PaintGlyphImages(painter, font, at, colour, text, count, dx);
        }
        if (font.underline || font.strikeOut) {
            double t = std::max(1.0, std::round(font.lineWidth));
            auto line = [&](double y) {
                painter->fillRect(WithinReach(QPointF(at.x(), at.y() + y), QPointF(at.x() + x, at.y() + y + t)),
                                  QColor::fromRgb(colour));
            };
            if (font.underline)
                line(std::round(font.ulPos));
            if (font.strikeOut)
                line(-std::round(font.ascent / 3.0));
        }
        painter->restore();
        return;
    }
    // Glyphs beyond the reach of text are never seen, and their positions could
    // not be held by the painter: they are left out.
    if (std::fabs(origin.x()) > TEXT_REACH || std::fabs(origin.y()) > TEXT_REACH)
        return;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(count);
    positions.reserve(count);
    double x = 0;
    for (int i = 0; i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::fabs(x) <= TEXT_REACH) {
            glyphs.append(font.glyph[c]);
            positions.append(QPointF(x / font.xScale, 0));
        }
        x += dx ? dx[i] : font.Advance(c);
    }
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);

    // Only the transform changes here: on a bitmap, putting it back costs
    // less than a saved painter state, which is large enough to make the
    // allocator gather its free small blocks on every call.
    const QTransform outside = painter->worldTransform();
    if (raster)
        painter->setWorldTransform(QTransform(outside).translate(origin.x(), origin.y()).scale(font.xScale, 1.0));
    else {
        painter->save();
        painter->translate(origin);
        painter->scale(font.xScale, 1.0);
    }
    // The rows of a run lie far apart in a page-sized bitmap, and the painter's
    // blending waits for each in turn: they are asked for together first.
    const QTransform toDevice = painter->combinedTransform();
    if (raster && toDevice.type() <= QTransform::TxTranslate && painter->device() != nullptr &&
        painter->device()->devType() == QInternal::Image) {
        const QPointF at = toDevice.map(QPointF(0, 0));
        const double margin = font.em / 4 + 2;
        PrefetchArea(*static_cast<const QImage*>(painter->device()),
                     WithinReach(QPointF(at.x() - margin, at.y() - font.ascent - 2),
                                 QPointF(at.x() + x + margin, at.y() + font.descent + 2))
                         .toAlignedRect());
    }
    painter->drawGlyphRun(QPointF(0, 0), run);
    if (font.underline || font.strikeOut) {
        QColor c = painter->pen().color();
        double w = std::clamp(x, -TEXT_REACH, TEXT_REACH) / font.xScale;
        double t = std::max(1.0, std::round(font.lineWidth));
        if (font.underline)
            painter->fillRect(QRectF(0, std::round(font.ulPos), w, t), c);
        if (font.strikeOut)
            painter->fillRect(QRectF(0, -std::round(font.ascent / 3.0), w, t), c);
    }
    if (raster)
        painter->setWorldTransform(outside);
    else
        painter->restore();
}

} // namespace gdi

CString GetSubstituteFontFamily(LPCTSTR faceName, BYTE pitchAndFamily)
{
    return CStringFromUtf8(gdi::ResolveFaceName(faceName, pitchAndFamily).toStdString());
}
