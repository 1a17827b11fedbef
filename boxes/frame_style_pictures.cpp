#include "boxes/frame_style_pictures.h"

#include "platform/gui/gdi_types.h"
#include "render/metafile_writer.h"

#include <cmath>
#include <functional>
#include <utility>

namespace {

const COLORREF INK = RGB(0, 0, 0);
const COLORREF PAW_RED = RGB(196, 28, 36);
const int UNITS_PER_INCH = 1000;

// How a picture drawn in its first orientation is turned for another
// anchor: mirrored across, mirrored down, or turned on its diagonal (x and y
// swapped), applied in that order after the swap.
struct ORIENTATION {
    bool swap = false;
    bool mirrorX = false;
    bool mirrorY = false;
};

// A metafile writer whose drawing calls take points of the picture's first
// orientation. Only quarter turns and mirrors are made, so ellipses and
// rectangles stay upright.
class COrientedWriter {
public:
    COrientedWriter(int width, int height, ORIENTATION orientation)
        : m_nWidth(width), m_nHeight(height), m_orientation(orientation),
          m_writer(0, 0, orientation.swap ? height : width, orientation.swap ? width : height, UNITS_PER_INCH)
    {
        m_writer.SetPolyFillMode(WINDING);
    }

    // Solid ink (brush and pen) or outlines of a pen width with no fill.
    void Ink(COLORREF colour = INK)
    {
        m_writer.SelectObject(m_writer.CreateBrush(BS_SOLID, colour));
        m_writer.SelectObject(m_writer.CreatePen(PS_NULL, 0, colour));
    }
    void Outline(int width, COLORREF colour = INK)
    {
        m_writer.SelectObject(m_writer.CreateBrush(BS_NULL, colour));
        m_writer.SelectObject(m_writer.CreatePen(PS_SOLID, width, colour));
    }

    void Ellipse(int left, int top, int right, int bottom)
    {
        const RECT r = Map(left, top, right, bottom);
        m_writer.Ellipse(r.left, r.top, r.right, r.bottom);
    }
    void Circle(int x, int y, int radius) { Ellipse(x - radius, y - radius, x + radius, y + radius); }
    void Rectangle(int left, int top, int right, int bottom)
    {
        const RECT r = Map(left, top, right, bottom);
        m_writer.Rectangle(r.left, r.top, r.right, r.bottom);
    }
    void Polygon(std::vector<POINT> points)
    {
        for (POINT& point : points)
            point = Map(point);
        m_writer.Polygon(points);
    }
    void Polyline(std::vector<POINT> points)
    {
        for (POINT& point : points)
            point = Map(point);
        m_writer.Polyline(points);
    }
    std::vector<BYTE> Finish() const { return m_writer.Finish(); }

private:
    POINT Map(POINT point) const
    {
        LONG x = point.x, y = point.y;
        LONG width = m_nWidth, height = m_nHeight;
        if (m_orientation.swap) {
            std::swap(x, y);
            std::swap(width, height);
        }
        if (m_orientation.mirrorX)
            x = width - x;
        if (m_orientation.mirrorY)
            y = height - y;
        return {x, y};
    }
    RECT Map(int left, int top, int right, int bottom) const
    {
        const POINT a = Map(POINT{left, top}), b = Map(POINT{right, bottom});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    int m_nWidth, m_nHeight;
    ORIENTATION m_orientation;
    CMetafileWriter m_writer;
};

// The points of a curve y = f(x) or of any parametric curve.
std::vector<POINT> Curve(int steps, const std::function<POINT(double t)>& at)
{
    std::vector<POINT> points;
    for (int i = 0; i <= steps; i++)
        points.push_back(at(static_cast<double>(i) / steps));
    return points;
}

POINT Pt(double x, double y) { return {static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))}; }

// A spiral of `turns` turns around (x, y) from radius `outer` inwards.
std::vector<POINT> Spiral(double x, double y, double outer, double turns, double startAngle)
{
    return Curve(static_cast<int>(48 * turns), [=](double t) {
        const double angle = startAngle + t * turns * 2 * M_PI, radius = outer * (1 - 0.8 * t);
        return Pt(x + radius * std::cos(angle), y + radius * std::sin(angle));
    });
}

// A pointed leaf from `base` along the direction (dx, dy), `length` long.
std::vector<POINT> Leaf(double x, double y, double dx, double dy, double length, double width)
{
    const double norm = std::hypot(dx, dy);
    const double ux = dx / norm, uy = dy / norm;
    std::vector<POINT> points;
    for (int side : {1, -1})
        for (int i = 0; i <= 12; i++) {
            const double t = side == 1 ? i / 12.0 : 1 - i / 12.0;
            const double bulge = side * width / 2 * std::sin(t * M_PI);
            points.push_back(Pt(x + ux * t * length - uy * bulge, y + uy * t * length + ux * bulge));
        }
    return points;
}

// A paw print with its toes towards +x, centred at (x, y): a broad pad and
// four toes in an arc ahead of it.
void Paw(COrientedWriter& writer, int x, int y, int unit)
{
    auto at = [&](double along, double across) { return Pt(x + along * unit, y + across * unit); };
    const POINT padFrom = at(-2.0, -1.7), padTo = at(0.6, 1.7);
    writer.Ellipse(padFrom.x, padFrom.y, padTo.x, padTo.y);
    const double toes[4][2] = {{1.2, -2.1}, {2.1, -0.75}, {2.1, 0.75}, {1.2, 2.1}};
    for (const auto& toe : toes) {
        const POINT from = at(toe[0] - 0.7, toe[1] - 0.55), to = at(toe[0] + 0.7, toe[1] + 0.55);
        writer.Ellipse(from.x, from.y, to.x, to.y);
    }
}

// ---- border pictures, first drawn for the top edge (running across)

// A twisted ribbon: a band that waves and narrows where it turns.
std::vector<BYTE> Ribbon(ORIENTATION orientation)
{
    const int width = 600, height = 300;
    COrientedWriter writer(width, height, orientation);
    writer.Ink();
    auto edge = [&](double t, int side) {
        const double x = t * width, phase = t * 2 * M_PI;
        const double middle = height / 2.0 - 70 * std::sin(phase);
        const double half = 12 + 58 * std::abs(std::cos(phase));
        return Pt(x, middle + side * half);
    };
    std::vector<POINT> band = Curve(48, [&](double t) { return edge(t, -1); });
    std::vector<POINT> lower = Curve(48, [&](double t) { return edge(1 - t, 1); });
    band.insert(band.end(), lower.begin(), lower.end());
    writer.Polygon(band);
    // the fold lines where the ribbon turns over, in white
    writer.Outline(12, RGB(255, 255, 255));
    for (double t : {0.25, 0.75})
        writer.Polyline({edge(t - 0.06, -1), edge(t + 0.06, 1)});
    return writer.Finish();
}

// A wave with a curl at each crest.
std::vector<BYTE> Swirl(ORIENTATION orientation)
{
    const int width = 600, height = 300;
    COrientedWriter writer(width, height, orientation);
    writer.Outline(28);
    writer.Polyline(Curve(48, [&](double t) { return Pt(t * width, 150 + 80 * std::sin(t * 2 * M_PI)); }));
    writer.Polyline(Spiral(150, 150, 70, 1.3, M_PI / 2));
    writer.Polyline(Spiral(450, 150, 70, 1.3, -M_PI / 2));
    writer.Ink();
    writer.Circle(150, 150, 16);
    writer.Circle(450, 150, 16);
    return writer.Finish();
}

// Two small paw prints, one step apart, walking along the edge.
std::vector<BYTE> TinyPaws(ORIENTATION orientation)
{
    COrientedWriter writer(300, 150, orientation);
    writer.Ink();
    Paw(writer, 70, 45, 11);
    Paw(writer, 220, 105, 11);
    return writer.Finish();
}

// One red paw print (it keeps its colour whatever the line's).
std::vector<BYTE> RedPaw()
{
    COrientedWriter writer(400, 400, {});
    writer.Ink(PAW_RED);
    Paw(writer, 180, 200, 42);
    return writer.Finish();
}

// ---- corner pictures, first drawn for the north-west corner (the frame's
// corner at the top left, arms along the top and the left)

std::vector<BYTE> FancyCorner(ORIENTATION orientation)
{
    COrientedWriter writer(1000, 1000, orientation);
    writer.Outline(40);
    writer.Polyline({{960, 60}, {60, 60}, {60, 960}});
    writer.Outline(20);
    writer.Polyline({{760, 170}, {170, 170}, {170, 760}});
    writer.Polyline(Curve(24, [](double t) { return Pt(170 + 330 * t, 170 + 160 * std::sin(t * M_PI)); }));
    writer.Polyline(Curve(24, [](double t) { return Pt(170 + 160 * std::sin(t * M_PI), 170 + 330 * t); }));
    writer.Ink();
    writer.Polygon({{115, 20}, {210, 115}, {115, 210}, {20, 115}});
    writer.Circle(960, 60, 38);
    writer.Circle(60, 960, 38);
    writer.Circle(760, 170, 24);
    writer.Circle(170, 760, 24);
    return writer.Finish();
}

std::vector<BYTE> CurlyCorner(ORIENTATION orientation)
{
    COrientedWriter writer(1000, 1000, orientation);
    writer.Outline(30);
    writer.Polyline(Spiral(230, 230, 170, 1.6, M_PI * 1.25));
    // S-curves along each arm, from the spiral to the arm's end
    writer.Polyline(Curve(36, [](double t) { return Pt(330 + 650 * t, 80 + 50 * std::sin(t * 3 * M_PI)); }));
    writer.Polyline(Curve(36, [](double t) { return Pt(80 + 50 * std::sin(t * 3 * M_PI), 330 + 650 * t); }));
    writer.Polyline(Spiral(640, 170, 60, 1.2, 0));
    writer.Polyline(Spiral(170, 640, 60, 1.2, M_PI));
    writer.Ink();
    writer.Circle(230, 230, 26);
    return writer.Finish();
}

std::vector<BYTE> FloralCorner(ORIENTATION orientation)
{
    COrientedWriter writer(1000, 1000, orientation);
    writer.Outline(22);
    writer.Polyline({{330, 80}, {980, 80}});
    writer.Polyline({{80, 330}, {80, 980}});
    writer.Ink();
    for (int petal = 0; petal < 6; petal++) {
        const double angle = petal * M_PI / 3;
        writer.Polygon(Leaf(220, 220, std::cos(angle), std::sin(angle), 170, 110));
    }
    writer.Circle(220, 220, 45);
    for (int i = 0; i < 3; i++) {
        const int along = 450 + 190 * i, side = i % 2 == 0 ? 1 : -1;
        writer.Polygon(Leaf(along, 80, 1, side * 0.8, 140, 60));
        writer.Polygon(Leaf(80, along, side * 0.8, 1, 140, 60));
    }
    return writer.Finish();
}

std::vector<BYTE> LeavesCorner(ORIENTATION orientation)
{
    COrientedWriter writer(1000, 1000, orientation);
    writer.Outline(18);
    auto topVine = [](double t) { return Pt(150 + 840 * t, 110 + 35 * std::sin(t * 4 * M_PI)); };
    auto leftVine = [](double t) { return Pt(110 + 35 * std::sin(t * 4 * M_PI), 150 + 840 * t); };
    writer.Polyline(Curve(40, topVine));
    writer.Polyline(Curve(40, leftVine));
    writer.Ink();
    for (int i = 0; i < 6; i++) {
        const double t = 0.08 + i * 0.16;
        const POINT top = topVine(t), left = leftVine(t);
        const double side = i % 2 == 0 ? -1 : 1;
        writer.Polygon(Leaf(top.x, top.y, 0.7, side, 120, 55));
        writer.Polygon(Leaf(left.x, left.y, side, 0.7, 120, 55));
    }
    for (int i = 0; i < 3; i++) {
        const double angle = M_PI / 12 + i * M_PI / 6;
        writer.Polygon(Leaf(150, 150, std::cos(angle), std::sin(angle), 160, 80));
    }
    return writer.Finish();
}

// Scissors pointing across (to +x): two finger rings and two blades.
std::vector<BYTE> Scissors(ORIENTATION orientation)
{
    COrientedWriter writer(400, 240, orientation);
    writer.Outline(22);
    writer.Ellipse(25, 25, 145, 105);
    writer.Ellipse(25, 135, 145, 215);
    writer.Ink();
    writer.Polygon({{140, 80}, {390, 118}, {210, 132}});
    writer.Polygon({{140, 160}, {390, 122}, {210, 108}});
    writer.Ink(RGB(255, 255, 255));
    writer.Circle(215, 120, 9);
    return writer.Finish();
}

// The end of a separator line: an ornament at the outer end and the line's
// own stroke (0.0525 in down, 0.018 in thick) running on to the inner end.
std::vector<BYTE> LineStop(ORIENTATION orientation)
{
    COrientedWriter writer(1000, 140, orientation);
    writer.Ink();
    writer.Rectangle(330, 53, 1000, 71);
    writer.Polygon({{60, 62}, {200, 8}, {340, 62}, {200, 116}});
    writer.Ink(RGB(255, 255, 255));
    writer.Polygon({{130, 62}, {200, 36}, {270, 62}, {200, 88}});
    writer.Ink();
    writer.Circle(30, 62, 26);
    return writer.Finish();
}

// The orientations of the anchors: first the top edge or north-west corner.
const ORIENTATION AS_DRAWN{};
const ORIENTATION MIRROR_ACROSS{false, true, false};
const ORIENTATION MIRROR_DOWN{false, false, true};
const ORIENTATION MIRROR_BOTH{false, true, true};
const ORIENTATION TURNED{true, false, false};
const ORIENTATION TURNED_MIRROR_DOWN{true, false, true};
const ORIENTATION TURNED_MIRROR_ACROSS{true, true, false};
const ORIENTATION TURNED_MIRROR_BOTH{true, true, true};

#define ORIENTED(function, orientation) [] { return function(orientation); }

const SAMPLE_PICTURE_FILE s_files[] = {
    {"BorderStyles/Std-Ribbon_n.qgf", ORIENTED(Ribbon, AS_DRAWN)},
    {"BorderStyles/Std-Ribbon_s.qgf", ORIENTED(Ribbon, MIRROR_BOTH)},
    {"BorderStyles/Std-Ribbon_e.qgf", ORIENTED(Ribbon, TURNED_MIRROR_ACROSS)},
    {"BorderStyles/Std-Ribbon_w.qgf", ORIENTED(Ribbon, TURNED_MIRROR_DOWN)},
    {"BorderStyles/Std-Swirl_n.qgf", ORIENTED(Swirl, AS_DRAWN)},
    {"BorderStyles/Std-Swirl_s.qgf", ORIENTED(Swirl, MIRROR_BOTH)},
    {"BorderStyles/Std-Swirl_e.qgf", ORIENTED(Swirl, TURNED_MIRROR_ACROSS)},
    {"BorderStyles/Std-Swirl_w.qgf", ORIENTED(Swirl, TURNED_MIRROR_DOWN)},
    {"BorderStyles/Std-TinyPawsWalking_n.qgf", ORIENTED(TinyPaws, AS_DRAWN)},
    {"BorderStyles/Std-TinyPawsWalking_s.qgf", ORIENTED(TinyPaws, MIRROR_BOTH)},
    {"BorderStyles/Std-TinyPawsWalking_e.qgf", ORIENTED(TinyPaws, TURNED_MIRROR_ACROSS)},
    {"BorderStyles/Std-TinyPawsWalking_w.qgf", ORIENTED(TinyPaws, TURNED_MIRROR_DOWN)},
    {"BorderStyles/Std-RedPaw.qgf", &RedPaw},
    {"CornerStyles/Std-Corner-Fancy_nw.qgf", ORIENTED(FancyCorner, AS_DRAWN)},
    {"CornerStyles/Std-Corner-Fancy_ne.qgf", ORIENTED(FancyCorner, MIRROR_ACROSS)},
    {"CornerStyles/Std-Corner-Fancy_sw.qgf", ORIENTED(FancyCorner, MIRROR_DOWN)},
    {"CornerStyles/Std-Corner-Fancy_se.qgf", ORIENTED(FancyCorner, MIRROR_BOTH)},
    {"CornerStyles/Std-Corner-Curly_nw.qgf", ORIENTED(CurlyCorner, AS_DRAWN)},
    {"CornerStyles/Std-Corner-Curly_ne.qgf", ORIENTED(CurlyCorner, MIRROR_ACROSS)},
    {"CornerStyles/Std-Corner-Curly_sw.qgf", ORIENTED(CurlyCorner, MIRROR_DOWN)},
    {"CornerStyles/Std-Corner-Curly_se.qgf", ORIENTED(CurlyCorner, MIRROR_BOTH)},
    {"CornerStyles/Std-Corner-Floral_nw.qgf", ORIENTED(FloralCorner, AS_DRAWN)},
    {"CornerStyles/Std-Corner-Floral_ne.qgf", ORIENTED(FloralCorner, MIRROR_ACROSS)},
    {"CornerStyles/Std-Corner-Floral_sw.qgf", ORIENTED(FloralCorner, MIRROR_DOWN)},
    {"CornerStyles/Std-Corner-Floral_se.qgf", ORIENTED(FloralCorner, MIRROR_BOTH)},
    {"CornerStyles/Std-Corner-Leaves_nw.qgf", ORIENTED(LeavesCorner, AS_DRAWN)},
    {"CornerStyles/Std-Corner-Leaves_ne.qgf", ORIENTED(LeavesCorner, MIRROR_ACROSS)},
    {"CornerStyles/Std-Corner-Leaves_sw.qgf", ORIENTED(LeavesCorner, MIRROR_DOWN)},
    {"CornerStyles/Std-Corner-Leaves_se.qgf", ORIENTED(LeavesCorner, MIRROR_BOTH)},
    {"CornerStyles/Std-ScissorsPointingRight.qgf", ORIENTED(Scissors, AS_DRAWN)},
    {"CornerStyles/Std-ScissorsPointingLeft.qgf", ORIENTED(Scissors, MIRROR_ACROSS)},
    {"CornerStyles/Std-ScissorsPointingDown.qgf", ORIENTED(Scissors, TURNED)},
    {"CornerStyles/Std-ScissorsPointingUp.qgf", ORIENTED(Scissors, TURNED_MIRROR_DOWN)},
    // the stops meet the separator's line, which lies near the outer side
    {"CornerStyles/Std-LineStop1Left.qgf", ORIENTED(LineStop, AS_DRAWN)},
    {"CornerStyles/Std-LineStop1Left_sw.qgf", ORIENTED(LineStop, MIRROR_DOWN)},
    {"CornerStyles/Std-LineStop1Right.qgf", ORIENTED(LineStop, MIRROR_ACROSS)},
    {"CornerStyles/Std-LineStop1Right_se.qgf", ORIENTED(LineStop, MIRROR_BOTH)},
    {"CornerStyles/Std-LineStop1Top.qgf", ORIENTED(LineStop, TURNED)},
    {"CornerStyles/Std-LineStop1Top_ne.qgf", ORIENTED(LineStop, TURNED_MIRROR_ACROSS)},
    {"CornerStyles/Std-LineStop1Bottom.qgf", ORIENTED(LineStop, TURNED_MIRROR_DOWN)},
    {"CornerStyles/Std-LineStop1Bottom_se.qgf", ORIENTED(LineStop, TURNED_MIRROR_BOTH)},
};

#undef ORIENTED

} // namespace

const SAMPLE_PICTURE_FILE* GetFrameStylePictureFiles(int& count)
{
    count = static_cast<int>(std::size(s_files));
    return s_files;
}

BOOL WriteFrameStylePictureFiles(const char* folder, DWORD key, CString& failed)
{
    return WriteProgramPictureFiles(folder, key, s_files, static_cast<int>(std::size(s_files)), failed);
}
