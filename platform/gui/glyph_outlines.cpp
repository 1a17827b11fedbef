// The outlines of several glyphs made in one pass: a painter on a device of
// our own draws them as one run, and the device keeps the path the painter
// hands it instead of filling it.
#include "platform/gui/glyph_outlines_qt.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace gdi {

namespace {

class OutlineCatcher final : public QPaintEngine {
public:
    OutlineCatcher() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath& path) override { m_caught.push_back(path); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return User; }

    std::vector<QPainterPath> m_caught;
};

class OutlineDevice final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
            case PdmWidth:
            case PdmHeight: return 1 << 24;
            case PdmWidthMM:
            case PdmHeightMM: return (1 << 24) / 4;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return QPaintDevice::metric(metric);
        }
    }

    mutable OutlineCatcher m_engine;
};

// After each glyph comes a separator glyph far to the right, each at a place
// of its own, so that the outlines between two separators are one glyph's. The
// glyphs themselves stay where they are asked for: Qt converts a glyph's curves
// after placing its points, so that a glyph moved elsewhere and back would not
// come out exactly alike. The separator is a hyphen, in the usual faces a bar of
// straight edges, quicker to make than the curves of a full stop.
const double kSeparatorsFrom = 1 << 20;
const double kSeparatorStep = 1 << 12;
const double kNearerThan = 1 << 16; // where the glyphs themselves lie

} // namespace

std::optional<std::vector<QPainterPath>> GlyphOutlines(const QRawFont& font, const QList<quint32>& glyphs,
                                                       const QList<QPointF>& positions)
{
    const qsizetype count = glyphs.size();
    if (!font.isValid() || count == 0 || positions.size() != count || count > 1024)
        return std::nullopt;
    const QList<quint32> separator = font.glyphIndexesForString(QStringLiteral("-"));
    if (separator.size() != 1)
        return std::nullopt;
    QList<quint32> run;
    QList<QPointF> at;
    run.reserve(2 * count);
    at.reserve(2 * count);
    for (qsizetype index = 0; index < count; ++index) {
        if (std::fabs(positions[index].x()) >= kNearerThan || std::fabs(positions[index].y()) >= kNearerThan)
            return std::nullopt;
        run.append(glyphs[index]);
        at.append(positions[index]);
        run.append(separator.front());
        at.append(QPointF(kSeparatorsFrom + static_cast<double>(index) * kSeparatorStep, 0));
    }
    QGlyphRun glyphRun;
    glyphRun.setRawFont(font);
    glyphRun.setGlyphIndexes(run);
    glyphRun.setPositions(at);
    OutlineDevice device;
    {
        QPainter painter(&device);
        painter.drawGlyphRun(QPointF(0, 0), glyphRun);
    }
    if (device.m_engine.m_caught.size() != 1)
        return std::nullopt;
    const QPainterPath& caught = device.m_engine.m_caught.front();

    std::vector<QPainterPath> outlines(static_cast<size_t>(count));
    for (QPainterPath& outline : outlines)
        outline.setFillRule(Qt::WindingFill);
    // The glyph whose outlines come next: the one after the last separator seen.
    qsizetype current = 0;
    bool inSeparator = false;
    for (int index = 0; index < caught.elementCount(); ++index) {
        const QPainterPath::Element& element = caught.elementAt(index);
        if (element.isMoveTo()) {
            inSeparator = element.x >= kSeparatorsFrom - kSeparatorStep / 2;
            if (inSeparator) {
                const auto place = std::lround((element.x - kSeparatorsFrom) / kSeparatorStep);
                if (place == current)
                    ++current; // the separator after the glyph
                else if (place != current - 1)
                    return std::nullopt; // neither the next separator nor another outline of the last
                continue;
            }
            if (current >= count)
                return std::nullopt;
            outlines[static_cast<size_t>(current)].moveTo(element.x, element.y);
            continue;
        }
        if (inSeparator)
            continue;
        QPainterPath& outline = outlines[static_cast<size_t>(current)];
        if (element.isLineTo())
            outline.lineTo(element.x, element.y);
        else if (element.isCurveTo() && index + 2 < caught.elementCount()) {
            const QPainterPath::Element& second = caught.elementAt(index + 1);
            const QPainterPath::Element& end = caught.elementAt(index + 2);
            outline.cubicTo(element.x, element.y, second.x, second.y, end.x, end.y);
            index += 2;
        } else
            return std::nullopt;
    }
    if (current != count)
        return std::nullopt;
    return outlines;
}

} // namespace gdi
