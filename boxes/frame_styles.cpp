/*
 * Expands a compact table of line sets, corners and edges into CFrame objects and serves them by
 * index or by name. BuildFrameStyles fills the file-level storage once. It adds the empty frame
 * and the single-line frame first, then runs each table row through MakeStyle, with AddStyle
 * storing every result. Each lookup calls BuildFrameStyles before it reads that storage, so
 * callers need no set-up call. The references and pointers handed out point into this storage and
 * stay valid because nothing is appended after the first build.
 */
#include "boxes/frame_styles.h"

#include "foundation/colour_codes.h"

#include <vector>

namespace {

// Parallel to theFrameStyleNames: entry i here belongs to name i there, so both must grow
// together, as AddStyle does.
std::vector<CFrame> theFrameStyles;
CStringArray theFrameStyleNames;
// Serves as the source of entry 0 and as the answer for an index outside the library. Entry 0 is a
// copy, so GetFrameStyle(0) and GetEmptyFrame() return different objects.
CFrame theEmptyFrame;
CFrame theSingleLineFrame;

// A COLORREF holds its channels as blue, green, red from high to low. These four have equal
// channels, so the order makes no difference here; it would for any other colour.
const COLORREF WHITE = 0xFFFFFF;
const COLORREF BLACK = 0x000000;
const COLORREF SILVER = 0xC0C0C0;
const COLORREF GREY = 0x7F7F7F;

// One line of a line set: its width in inches and what differs from a
// default line.
struct LINE_DEF {
    // The one member without a default, so {0.02} is a complete entry: 0.02 in wide, in the
    // default colour and style, tiled and stretched.
    double width;
    COLORREF colour = DEFAULT_COLOUR;
    const char* style = nullptr; // "Solid"
    int tiling = FRAME_TILED;
    BOOL stretch = TRUE;
};
using LINE_SET = std::initializer_list<LINE_DEF>;

// An initializer_list only refers to its elements, and copying one does not copy them. The sets
// must therefore stay at namespace scope and above s_aStyles, whose rows keep pointing at these
// elements.
const LINE_SET S = {{0.005, BLACK}};
// The widths add up to 0.02 + 0.05 + 0.02 = 0.09 in, the size that the hollow corners of the
// double line pass to RectOf.
const LINE_SET D = {{0.02}, {0.05, WHITE}, {0.02}};
// Five lines of 0.02 in make 0.1 in, again the size given to RectOf for the hollow corners that go
// with this set.
const LINE_SET T = {{0.02}, {0.02, WHITE}, {0.02}, {0.02, WHITE}, {0.02}};
const LINE_SET C1 = {{0.06, WHITE}, {0.01}};
const LINE_SET C2 = {{0.06, WHITE}, {0.01}, {0.02, WHITE}, {0.01}};
const LINE_SET LV = {{0.035, WHITE}, {0.0035}, {0.02, WHITE}, {0.0035}};
const LINE_SET RB = {{0.01}, {0.3, DEFAULT_COLOUR, "Std-Ribbon", FRAME_TILED_WHOLE}, {0.01}};
// The white line turns stretching off, while the swirl line after it keeps the default of TRUE.
const LINE_SET SW = {
    {0.03, WHITE, nullptr, FRAME_TILED_WHOLE, FALSE}, {0.3, DEFAULT_COLOUR, "Std-Swirl", FRAME_TILED_WHOLE}, {0.01}};
const LINE_SET TP = {{0.15, DEFAULT_COLOUR, "Std-TinyPawsWalking", FRAME_TILED_WHOLE}};
const LINE_SET RP = {{0.02, WHITE}, {0.02}, {0.4, DEFAULT_COLOUR, "Std-RedPaw"}, {0.02}, {0.02, WHITE}};
const LINE_SET M1 = {{0.02, SILVER}, {0.03, GREY}, {0.01, SILVER}};
// Each width is twice the one in M1, with the same colours.
const LINE_SET M2 = {{0.04, SILVER}, {0.06, GREY}, {0.02, SILVER}};
const LINE_SET CL = {{0.13, WHITE}, {0.01}};
const LINE_SET DS = {{0.0525, WHITE}, {0.018}};

// One corner: a null style keeps the default corner.
struct CORNER_DEF {
    const char* style = nullptr;
    double size = 0, gapX = 0, gapY = 0, padX = 0, padY = 0;
};
// Fills a place in a corner list so that a later corner can be given by position. RECT differs
// from it: its style is not null, so MakeStyle writes that corner, with every measure 0.
const CORNER_DEF NONE;
// A "Rectangle" corner with no piece, and one of a size with gaps of 0.05 in.
const CORNER_DEF RECT = {"Rectangle"};
constexpr CORNER_DEF RectOf(double size) { return {"Rectangle", size, 0.05, 0.05, 0, 0}; }

const UINT TOP = FRAME_EDGE_TOP, RIGHT = FRAME_EDGE_RIGHT, BOTTOM = FRAME_EDGE_BOTTOM, LEFT = FRAME_EDGE_LEFT;
const UINT ALL = TOP | RIGHT | BOTTOM | LEFT;

struct STYLE_DEF {
    const char* name;
    UINT edges;
    double padX, padY;
    // Refers to one of the sets above and owns no elements.
    LINE_SET lines;
    // A list shorter than the array, such as {}, leaves the remaining corners with a null style
    // and so with their defaults. The positions are the indexes of CFrame::m_corners.
    CORNER_DEF corners[FRAME_CORNER_COUNT]; // NW, NE, SW, SE
};

CDecimal Inches(double value) { return CDecimal::FromDouble(value, 8); }

// Starts from a default CFrame and overwrites only what the definition gives, so unused lines and
// corners keep the values of their constructors.
CFrame MakeStyle(const STYLE_DEF& def)
{
    CFrame frame;
    // Each flag is tested on its own, so TOP | BOTTOM turns on the top and bottom edges and sets
    // the other two to off.
    frame.m_bTop = (def.edges & TOP) != 0;
    frame.m_bRight = (def.edges & RIGHT) != 0;
    frame.m_bBottom = (def.edges & BOTTOM) != 0;
    frame.m_bLeft = (def.edges & LEFT) != 0;
    frame.m_padX = Inches(def.padX);
    frame.m_padY = Inches(def.padY);
    // Counts the lines written: S fills only m_lines[0], T fills 0 to 4. The index is not compared
    // with a limit, so a new set must fit into m_lines.
    int index = 0;
    for (const LINE_DEF& lineDef : def.lines) {
        CFrameLine& line = frame.m_lines[index++];
        line.m_width = Inches(lineDef.width);
        line.m_crColour = lineDef.colour;
        // Assigned only when given, because a null pointer here means that the line keeps the
        // style it was constructed with.
        if (lineDef.style != nullptr)
            line.m_strStyle = lineDef.style;
        line.m_nTiling = lineDef.tiling;
        line.m_bStretch = lineDef.stretch;
    }
    for (int i = 0; i < FRAME_CORNER_COUNT; i++) {
        const CORNER_DEF& cornerDef = def.corners[i];
        // For the cut line with scissors at the left of the top edge, only corner 0 gets past this
        // test; the other three stay at their defaults.
        if (cornerDef.style == nullptr)
            continue;
        CFrameCorner& corner = frame.m_corners[i];
        corner.m_strStyle = cornerDef.style;
        corner.m_size = Inches(cornerDef.size);
        corner.m_gapX = Inches(cornerDef.gapX);
        corner.m_gapY = Inches(cornerDef.gapY);
        corner.m_padX = Inches(cornerDef.padX);
        corner.m_padY = Inches(cornerDef.padY);
    }
    return frame;
}

// The single place that appends to the two arrays, which keeps their indexes in step. The frame is
// copied, so it must be complete before the call.
void AddStyle(const char* name, const CFrame& frame)
{
    theFrameStyles.push_back(frame);
    theFrameStyleNames.Add(name);
}

// Styles 2 onwards (0 and 1 are the reference frames).
const CORNER_DEF FANCY = {"Std-Corner-Fancy", 0.4, 0.1, 0.1, 0.3, 0.3};
const CORNER_DEF CURLY = {"Std-Corner-Curly", 0.7, 0.1, 0.1, 0.5, 0.5};
const CORNER_DEF FLORAL = {"Std-Corner-Floral", 0.7, 0.1, 0.1, 0.45, 0.45};
const CORNER_DEF LEAVES = {"Std-Corner-Leaves", 0.9, 0.1, 0.1, 0.4, 0.4};
// The scissors point from their corner along the line: this one sits at the left end of a top or
// bottom edge. The 0.3 in of padding lies across the line, in padY here and in padX for the two
// vertical ones.
const CORNER_DEF SCISSORS_RIGHT = {"Std-ScissorsPointingRight", 0.4, 0, 0, 0, 0.3};
const CORNER_DEF SCISSORS_LEFT = {"Std-ScissorsPointingLeft", 0.4, 0, 0, 0, 0.3};
const CORNER_DEF SCISSORS_DOWN = {"Std-ScissorsPointingDown", 0.4, 0, 0, 0.3, 0};
const CORNER_DEF SCISSORS_UP = {"Std-ScissorsPointingUp", 0.4, 0, 0, 0.3, 0};
// The gap of 0.05 in runs along the line and the padding of 0.18 in across it, so the top and
// bottom stops swap the X and Y values.
const CORNER_DEF STOP_LEFT = {"Std-LineStop1Left", 1.0, 0.05, 0, 0, 0.18};
const CORNER_DEF STOP_RIGHT = {"Std-LineStop1Right", 1.0, 0.05, 0, 0, 0.18};
const CORNER_DEF STOP_TOP = {"Std-LineStop1Top", 1.0, 0, 0.05, 0.18, 0};
const CORNER_DEF STOP_BOTTOM = {"Std-LineStop1Bottom", 1.0, 0, 0.05, 0.18, 0};

// Row r becomes library index r + 2, so inserting or reordering rows shifts the indexes of the
// styles after them. Names should differ by more than case, since FindFrameStyle returns the first
// match. The ribbon, swirl and mitred separators pad only across their line: with ribbons, TOP has
// padX 0 and padY 0.1, and LEFT has the reverse.
const STYLE_DEF s_aStyles[] = {
    {"Separator Above - Single Line", TOP, 0.02, 0.02, S, {}},
    {"Separator Below - Single Line", BOTTOM, 0.02, 0.02, S, {}},
    {"Separator To The Left - Single Line", LEFT, 0.02, 0.02, S, {}},
    {"Separator To The Right - Single Line", RIGHT, 0.02, 0.02, S, {}},
    {"Frame - Double Line", ALL, 0.04, 0.04, D, {RECT, RECT, RECT, RECT}},
    {"Frame - Double Line With Hollow Corners",
     ALL,
     0.04,
     0.04,
     D,
     {RectOf(0.09), RectOf(0.09), RectOf(0.09), RectOf(0.09)}},
    {"Frame - Triple Line", ALL, 0.03, 0.03, T, {RECT, RECT, RECT, RECT}},
    {"Frame - Triple Line With Hollow Corners",
     ALL,
     0.03,
     0.03,
     T,
     {RectOf(0.1), RectOf(0.1), RectOf(0.1), RectOf(0.1)}},
    {"Frame - Triple Line With Fancy Corners", ALL, 0, 0, T, {FANCY, FANCY, FANCY, FANCY}},
    {"Frame - Single Line With Curly Corners", ALL, 0, 0, C1, {CURLY, CURLY, CURLY, CURLY}},
    {"Frame - Double Line With Curly Corners", ALL, 0, 0, C2, {CURLY, CURLY, CURLY, CURLY}},
    {"Frame - Single Line With Floral Corners", ALL, 0, 0, C1, {FLORAL, FLORAL, FLORAL, FLORAL}},
    {"Frame - Double Line With Leaves", ALL, 0, 0, LV, {LEAVES, LEAVES, LEAVES, LEAVES}},
    {"Frame - Ribbons Top And Bottom", TOP | BOTTOM, 0, 0.1, RB, {}},
    {"Frame - Ribbons Left And Right", RIGHT | LEFT, 0.1, 0, RB, {}},
    {"Frame - Swirl Top And Bottom", TOP | BOTTOM, 0, 0.1, SW, {}},
    {"Frame - Swirl Left And Right", RIGHT | LEFT, 0.1, 0, SW, {}},
    {"Frame - Tiny Paws Walking", ALL, 0.08, 0.08, TP, {}},
    {"Frame - Red Paws Walking Top + Bottom", TOP | BOTTOM, 0.1, 0.1, RP, {}},
    {"Frame - Mitred Style 1", ALL, 0.03, 0.03, M1, {}},
    {"Frame - Mitred Style 2", ALL, 0.04, 0.04, M2, {}},
    {"Separator Above - Ribbons", TOP, 0, 0.1, RB, {}},
    {"Separator Below - Ribbons", BOTTOM, 0, 0.1, RB, {}},
    {"Separator To The Left - Ribbons", LEFT, 0.1, 0, RB, {}},
    {"Separator To The Right - Ribbons", RIGHT, 0.1, 0, RB, {}},
    {"Separator Above - Swirl", TOP, 0, 0.1, SW, {}},
    {"Separator Below - Swirl", BOTTOM, 0, 0.1, SW, {}},
    {"Separator To The Left - Swirl", LEFT, 0.1, 0, SW, {}},
    {"Separator To The Right - Swirl", RIGHT, 0.1, 0, SW, {}},
    {"Separator Above - Mitred Style 1", TOP, 0, 0.03, M1, {}},
    {"Separator Below - Mitred Style 1", BOTTOM, 0, 0.03, M1, {}},
    {"Separator To The Left - Mitred Style 1", LEFT, 0.03, 0, M1, {}},
    {"Separator To The Right - Mitred Style 1", RIGHT, 0.03, 0, M1, {}},
    {"Separator Above - Mitred Style 2", TOP, 0, 0.04, M2, {}},
    {"Separator Below - Mitred Style 2", BOTTOM, 0, 0.04, M2, {}},
    {"Separator To The Left - Mitred Style 2", LEFT, 0.04, 0, M2, {}},
    {"Separator To The Right - Mitred Style 2", RIGHT, 0.04, 0, M2, {}},
    {"Separator Above - Cut Line, Scissors Left", TOP, 0, 0, CL, {SCISSORS_RIGHT, NONE, NONE, NONE}},
    {"Separator Above - Cut Line, Scissors Right", TOP, 0, 0, CL, {NONE, SCISSORS_LEFT, NONE, NONE}},
    {"Separator Below - Cut Line, Scissors Left", BOTTOM, 0, 0, CL, {NONE, NONE, SCISSORS_RIGHT, NONE}},
    {"Separator Below - Cut Line, Scissors Right", BOTTOM, 0, 0, CL, {NONE, NONE, NONE, SCISSORS_LEFT}},
    {"Separator To The Left - Cut Line, Scissors Top", LEFT, 0, 0, CL, {SCISSORS_DOWN, NONE, NONE, NONE}},
    {"Separator To The Left - Cut Line, Scissors Bottom", LEFT, 0, 0, CL, {NONE, NONE, SCISSORS_UP, NONE}},
    {"Separator To The Right - Cut Line, Scissors Top", RIGHT, 0, 0, CL, {NONE, SCISSORS_DOWN, NONE, NONE}},
    {"Separator To The Right - Cut Line, Scissors Bottom", RIGHT, 0, 0, CL, {NONE, NONE, NONE, SCISSORS_UP}},
    {"Separator Above - Triple Line With Hollow Corners", TOP, 0, 0.05, T, {RectOf(0.1), RectOf(0.1), RECT, RECT}},
    {"Separator Below - Triple Line With Hollow Corners", BOTTOM, 0, 0.05, T, {RECT, RECT, RectOf(0.1), RectOf(0.1)}},
    {"Separator To The Left - Triple Line With Hollow Corners",
     LEFT,
     0.05,
     0,
     T,
     {RectOf(0.1), RECT, RectOf(0.1), RECT}},
    {"Separator To The Right - Triple Line With Hollow Corners",
     RIGHT,
     0.05,
     0,
     T,
     {RECT, RectOf(0.1), RECT, RectOf(0.1)}},
    {"Separator Above - Single Line With Decorative Stops", TOP, 0, 0, DS, {STOP_LEFT, STOP_RIGHT, NONE, NONE}},
    {"Separator Below - Single Line With Decorative Stops", BOTTOM, 0, 0, DS, {NONE, NONE, STOP_LEFT, STOP_RIGHT}},
    {"Separator To The Left - Single Line With Decorative Stops", LEFT, 0, 0, DS, {STOP_TOP, NONE, STOP_BOTTOM, NONE}},
    {"Separator To The Right - Single Line With Decorative Stops",
     RIGHT,
     0,
     0,
     DS,
     {NONE, STOP_TOP, NONE, STOP_BOTTOM}},
};

} // namespace

void BuildFrameStyles()
{
    // The name list doubles as the "already built" mark. Without this test each lookup would
    // append the whole library again and could move the frames that callers still refer to.
    if (!theFrameStyleNames.IsEmpty())
        return;
    AddStyle("No Frame Or Separator", theEmptyFrame);
    // Must come before the AddStyle call below, which stores a copy of the frame as it is at that
    // moment.
    theSingleLineFrame.SetSingleLine(Inches(0.005), Inches(0.02), BLACK);
    AddStyle("Frame - Single Line", theSingleLineFrame);
    for (const STYLE_DEF& def : s_aStyles)
        AddStyle(def.name, MakeStyle(def));
}

int GetFrameStyleCount()
{
    BuildFrameStyles();
    return static_cast<int>(theFrameStyles.size());
}

const CFrame& GetFrameStyle(int index)
{
    BuildFrameStyles();
    // Both branches name existing CFrame objects, so the result is a reference to one of them and
    // not to a temporary.
    return index >= 0 && index < static_cast<int>(theFrameStyles.size()) ? theFrameStyles[index] : theEmptyFrame;
}

CString GetFrameStyleName(int index)
{
    BuildFrameStyles();
    // An index outside the library gives an empty string.
    return index >= 0 && index < theFrameStyleNames.GetSize() ? theFrameStyleNames[index] : CString();
}

// Compares the names one after another. A null name is treated as an empty one, and the library
// keeps ownership of the frame returned.
const CFrame* FindFrameStyle(const char* name)
{
    BuildFrameStyles();
    for (INT_PTR i = 0; i < theFrameStyleNames.GetSize(); i++)
        if (theFrameStyleNames[i].CompareNoCase(name != nullptr ? name : "") == 0)
            return &theFrameStyles[i];
    return nullptr;
}

const CFrame& GetEmptyFrame()
{
    BuildFrameStyles();
    return theEmptyFrame;
}

const CFrame& GetSingleLineFrame()
{
    // Needed here: until the library is built, theSingleLineFrame is still a default frame without
    // its line and padding.
    BuildFrameStyles();
    return theSingleLineFrame;
}
