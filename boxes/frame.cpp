#include "boxes/frame.h"

#include "boxes/box_pos_spec.h"
#include "boxes/frame_styles.h"
#include "foundation/colour_codes.h"
#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"
#include "foundation/text_utilities.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const int MEASUREMENT_PLACES = 8;
const int PERCENT_PLACES = 5;
// Insets beyond this (in device units) are clamped, so that a frame of
// absurd widths cannot overflow the rectangles it shrinks.
const double MAX_INSET = 1 << 28;

CDecimal Measurement(double inches) { return CDecimal::FromDouble(inches, MEASUREMENT_PLACES); }
CDecimal Percentage(double percent) { return CDecimal::FromDouble(percent, PERCENT_PLACES); }

// The item counts of the versions: lines and corners each have more items
// in the later ones.
struct FRAME_VERSION {
    char letter;
    int items;
    int lineItems;
    int cornerItems;
};
const FRAME_VERSION s_aVersions[] = {{'a', 80, 5, 7}, {'b', 115, 8, 9}, {'c', 128, 9, 10}};

const char* TilingLetter(int tiling) { return tiling == FRAME_TILED_WHOLE ? "w" : tiling == FRAME_TILED ? "t" : "n"; }

// Reads the items one after the other; the first that does not read stops
// the reading.
class CFrameItemReader {
public:
    CFrameItemReader(const CStringArray& items, int first) : m_items(items), m_nNext(first) {}

    BOOL TriState(BOOL& value)
    {
        int read = 0;
        if (!ParseTriState(Next(), &read))
            return FALSE;
        value = read;
        return TRUE;
    }
    BOOL Measurement(CDecimal& value) { return value.ParseMeasurement(Next()); }
    BOOL Percentage(CDecimal& value) { return value.Parse(Next()); }
    BOOL Colour(COLORREF& value) { return ParseColourText(Next(), &value); }
    BOOL Tiling(int& value)
    {
        UINT mode = 0;
        if (!ParseModeLetterNWT(Next(), &mode))
            return FALSE;
        value = static_cast<int>(mode);
        return TRUE;
    }
    BOOL Int(int& value) { return ParseInt(Next(), &value); }
    BOOL Text(CString& value)
    {
        value = Next();
        return TRUE;
    }

private:
    const char* Next() { return m_items[m_nNext++]; }

    const CStringArray& m_items;
    int m_nNext;
};

} // namespace

CFrameLine::CFrameLine()
    : m_width(Measurement(0)), m_crColour(DEFAULT_COLOUR), m_strStyle("Solid"), m_mag(Percentage(100)),
      m_fade(Percentage(0))
{}

CFrameCorner::CFrameCorner()
    : m_strStyle("Solid"), m_size(Measurement(0)), m_crColour(DEFAULT_COLOUR), m_gapX(Measurement(0)),
      m_gapY(Measurement(0)), m_padX(Measurement(0)), m_padY(Measurement(0)), m_mag(Percentage(100)),
      m_fade(Percentage(0))
{}

CFrame::CFrame() : m_padX(Measurement(0)), m_padY(Measurement(0)) {}

void CFrame::Reset() { *this = CFrame(); }

BOOL CFrame::IsEqual(const CFrame& other) const
{
    if (!m_bTop != !other.m_bTop || !m_bRight != !other.m_bRight || !m_bBottom != !other.m_bBottom ||
        !m_bLeft != !other.m_bLeft)
        return FALSE;
    if (m_padX.Compare(other.m_padX) != 0 || m_padY.Compare(other.m_padY) != 0)
        return FALSE;
    for (int i = 0; i < FRAME_LINE_COUNT; i++) {
        const CFrameLine &a = m_lines[i], &b = other.m_lines[i];
        if (a.m_width.Compare(b.m_width) != 0 || a.m_mag.Compare(b.m_mag) != 0 || a.m_fade.Compare(b.m_fade) != 0 ||
            a.m_nTiling != b.m_nTiling || a.m_crColour != b.m_crColour || a.m_nDpi != b.m_nDpi ||
            a.m_strStyle != b.m_strStyle || !a.m_bStretch != !b.m_bStretch || !a.m_bTransparent != !b.m_bTransparent)
            return FALSE;
    }
    for (int i = 0; i < FRAME_CORNER_COUNT; i++) {
        const CFrameCorner &a = m_corners[i], &b = other.m_corners[i];
        if (a.m_strStyle != b.m_strStyle || a.m_size.Compare(b.m_size) != 0 || a.m_gapX.Compare(b.m_gapX) != 0 ||
            a.m_gapY.Compare(b.m_gapY) != 0 || a.m_padX.Compare(b.m_padX) != 0 || a.m_padY.Compare(b.m_padY) != 0 ||
            a.m_mag.Compare(b.m_mag) != 0 || a.m_fade.Compare(b.m_fade) != 0 || a.m_crColour != b.m_crColour ||
            !a.m_bTransparent != !b.m_bTransparent)
            return FALSE;
    }
    return TRUE;
}

void CFrame::SetSingleLine(const CDecimal& width, const CDecimal& padding, COLORREF colour)
{
    Reset();
    if (IsPositiveDecimal(width)) {
        m_bTop = m_bRight = m_bBottom = m_bLeft = TRUE;
        m_lines[0].m_width = width;
        m_lines[0].m_width.SetPlaces(MEASUREMENT_PLACES);
        m_lines[0].m_crColour = colour;
        m_lines[0].m_strStyle = GetFrameShapeNames()[FRAME_SHAPE_SOLID];
    }
    m_padX = padding;
    m_padX.SetPlaces(MEASUREMENT_PLACES);
    m_padY = m_padX;
}

CString CFrame::SaveToString() const
{
    CStringArray items;
    items.Add("d");
    if (IsEqual(GetEmptyFrame())) {
        items.Add("0");
        return EncodeStringArray(items);
    }
    if (IsEqual(GetSingleLineFrame())) {
        items.Add("1");
        return EncodeStringArray(items);
    }
    items.Add("2");
    for (BOOL edge : {m_bTop, m_bRight, m_bBottom, m_bLeft})
        items.Add(TriStateToLetter(edge));
    items.Add(m_padX.FormatMeasurement());
    items.Add(m_padY.FormatMeasurement());
    for (const CFrameLine& line : m_lines) {
        items.Add(line.m_width.FormatMeasurement());
        items.Add(TilingLetter(line.m_nTiling));
        items.Add(FormatColourText(line.m_crColour));
        items.Add(line.m_strStyle);
        items.Add(TriStateToLetter(line.m_bStretch));
        items.Add(FormatPercent(line.m_mag));
        CString dpi;
        dpi.Format("%d", line.m_nDpi);
        items.Add(dpi);
        items.Add(FormatPercent(line.m_fade));
        items.Add(TriStateToLetter(line.m_bTransparent));
    }
    for (const CFrameCorner& corner : m_corners) {
        items.Add(corner.m_strStyle);
        items.Add(corner.m_size.FormatMeasurement());
        items.Add(FormatColourText(corner.m_crColour));
        for (const CDecimal* length : {&corner.m_gapX, &corner.m_gapY, &corner.m_padX, &corner.m_padY})
            items.Add(length->FormatMeasurement());
        items.Add(FormatPercent(corner.m_mag));
        items.Add(FormatPercent(corner.m_fade));
        items.Add(TriStateToLetter(corner.m_bTransparent));
    }
    return EncodeStringArray(items);
}

BOOL CFrame::LoadFromString(const char* text)
{
    Reset();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() == 0)
        return FALSE;
    const int count = static_cast<int>(items.GetSize());
    FRAME_VERSION version = s_aVersions[2];
    if (items[0] == "d") {
        if (count < 2)
            return FALSE;
        if (items[1] == "0") {
            *this = GetEmptyFrame();
            return TRUE;
        }
        if (items[1] == "1") {
            *this = GetSingleLineFrame();
            return TRUE;
        }
        if (items[1] != "2" || count != 129)
            return FALSE;
    } else {
        const FRAME_VERSION* found =
            std::find_if(std::begin(s_aVersions), std::end(s_aVersions),
                         [&](const FRAME_VERSION& v) { return items[0] == CString(v.letter); });
        if (found == std::end(s_aVersions) || count != found->items)
            return FALSE;
        version = *found;
    }

    CFrameItemReader read(items, items[0] == "d" ? 2 : 1);
    if (!read.TriState(m_bTop) || !read.TriState(m_bRight) || !read.TriState(m_bBottom) || !read.TriState(m_bLeft) ||
        !read.Measurement(m_padX) || !read.Measurement(m_padY))
        return FALSE;
    for (CFrameLine& line : m_lines) {
        if (!read.Measurement(line.m_width) || !read.Tiling(line.m_nTiling) || !read.Colour(line.m_crColour) ||
            !read.Text(line.m_strStyle) || !read.TriState(line.m_bStretch))
            return FALSE;
        if (version.lineItems >= 8 &&
            (!read.Percentage(line.m_mag) || !read.Int(line.m_nDpi) || !read.Percentage(line.m_fade)))
            return FALSE;
        if (version.lineItems >= 9 && !read.TriState(line.m_bTransparent))
            return FALSE;
    }
    for (CFrameCorner& corner : m_corners) {
        if (!read.Text(corner.m_strStyle) || !read.Measurement(corner.m_size) || !read.Colour(corner.m_crColour) ||
            !read.Measurement(corner.m_gapX) || !read.Measurement(corner.m_gapY) || !read.Measurement(corner.m_padX) ||
            !read.Measurement(corner.m_padY))
            return FALSE;
        if (version.cornerItems >= 9 && (!read.Percentage(corner.m_mag) || !read.Percentage(corner.m_fade)))
            return FALSE;
        if (version.cornerItems >= 10 && !read.TriState(corner.m_bTransparent))
            return FALSE;
    }
    return TRUE;
}

CDecimal CFrame::GetEdgeExtent(UINT selection) const
{
    double total = 0;
    for (const CFrameLine& line : m_lines)
        total += line.m_width.ToDouble();
    const BOOL horizontal = (selection & (FRAME_EDGE_TOP | FRAME_EDGE_BOTTOM)) != 0;
    BOOL edgeOn = FALSE;
    if ((selection & FRAME_EDGE_TOP) != 0)
        edgeOn = m_bTop;
    else if ((selection & FRAME_EDGE_BOTTOM) != 0)
        edgeOn = m_bBottom;
    else if ((selection & FRAME_EDGE_LEFT) != 0)
        edgeOn = m_bLeft;
    else if ((selection & FRAME_EDGE_RIGHT) != 0)
        edgeOn = m_bRight;
    double extent = edgeOn ? total : 0;
    if ((selection & FRAME_WITH_PADDING) != 0) {
        if (edgeOn)
            extent += (horizontal ? m_padY : m_padX).ToDouble();
        const UINT cornerBits[FRAME_CORNER_COUNT] = {FRAME_CORNER_BIT_NW, FRAME_CORNER_BIT_NE, FRAME_CORNER_BIT_SW,
                                                     FRAME_CORNER_BIT_SE};
        for (int i = 0; i < FRAME_CORNER_COUNT; i++)
            if ((selection & cornerBits[i]) != 0)
                extent = std::max(extent, (horizontal ? m_corners[i].m_padY : m_corners[i].m_padX).ToDouble());
    }
    return Measurement(extent);
}

CRect CFrame::GetInsets(double unitsPerInchX, double unitsPerInchY) const
{
    auto toUnits = [](const CDecimal& inches, double unitsPerInch) {
        const double units = std::trunc(inches.ToDouble() * unitsPerInch + 0.5);
        return static_cast<int>(std::isnan(units) ? 0 : std::clamp(units, -MAX_INSET, MAX_INSET));
    };
    // Each line is drawn at least a unit wide, however thin: an edge that shows
    // lines keeps room for them where a coarse device rounds them away.
    const int lines =
        static_cast<int>(std::count_if(std::begin(m_lines), std::end(m_lines),
                                       [](const CFrameLine& line) { return IsPositiveDecimal(line.m_width); }));
    auto edge = [&](UINT selection, BOOL on, double unitsPerInch) {
        const int units = toUnits(GetEdgeExtent(selection | FRAME_WITH_PADDING), unitsPerInch);
        return on ? std::max(units, lines) : units;
    };
    return CRect(edge(FRAME_EDGE_LEFT | FRAME_CORNER_BIT_NW | FRAME_CORNER_BIT_SW, m_bLeft, unitsPerInchX),
                 edge(FRAME_EDGE_TOP | FRAME_CORNER_BIT_NW | FRAME_CORNER_BIT_NE, m_bTop, unitsPerInchY),
                 edge(FRAME_EDGE_RIGHT | FRAME_CORNER_BIT_NE | FRAME_CORNER_BIT_SE, m_bRight, unitsPerInchX),
                 edge(FRAME_EDGE_BOTTOM | FRAME_CORNER_BIT_SW | FRAME_CORNER_BIT_SE, m_bBottom, unitsPerInchY));
}

const CFrameCorner& CFrame::CornerOfAnchor(int anchor) const
{
    switch (anchor) {
        case 5: return m_corners[FRAME_NE];
        case 7: return m_corners[FRAME_SE];
        case 8: return m_corners[FRAME_SW];
        default: return m_corners[FRAME_NW];
    }
}

const CStringArray& GetFrameShapeNames()
{
    static CStringArray s_names;
    if (s_names.IsEmpty())
        for (const char* name : {"Solid", "Rectangle", "Ellipse", "Hollow Ellipse"})
            s_names.Add(name);
    return s_names;
}

BOOL FindFrameShape(const char* style, int* index)
{
    const CStringArray& names = GetFrameShapeNames();
    for (int i = 0; i < names.GetSize(); i++)
        if (names[i].CompareNoCase(style != nullptr ? style : "") == 0) {
            if (index != nullptr)
                *index = i;
            return TRUE;
        }
    return FALSE;
}
