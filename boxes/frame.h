// CFrame: the border or separator drawn around a box or a form's page: which
// of the four edges are drawn, up to nine parallel lines that every drawn
// edge is made of (line 1 outermost), a decorative piece in each corner, and
// how far the content stays inside. Lines and corners are one of the four
// frame shapes ("Solid", "Rectangle", "Ellipse", "Hollow Ellipse") or
// pictures from the folders "BorderStyles" and "CornerStyles" of the
// program's folder, named after the style with an optional anchor suffix
// ("Std-Ribbon_n", "Std-Corner-Curly_nw").
//
// Text form: a string array (EncodeStringArray) of "d" and "0" for the empty
// frame, "d" and "1" for the standard single-line frame, or "d", "2" and 127
// items: the four edges (tri-state letters), the two pads (measurements),
// nine lines of nine items (width, tiling letter n/w/t, colour, style,
// stretch, magnification %, dpi, fade %, transparent) and four corners of ten
// (style, size, colour, gap x, gap y, pad x, pad y, magnification %, fade %,
// transparent). The older forms "a" (80 items), "b" (115) and "c" (128) are
// read too.
#pragma once

#include "foundation/decimal.h"
#include "platform/core/core.h"

class CDC;

const int FRAME_LINE_COUNT = 9;
const int FRAME_CORNER_COUNT = 4;

// Corner indices, in the order of the text form.
enum EFrameCorner {
    FRAME_NW = 0,
    FRAME_NE = 1,
    FRAME_SW = 2,
    FRAME_SE = 3
};

// How a line's picture or shape repeats along its edge.
enum EFrameTiling {
    FRAME_NOT_TILED = 0,
    FRAME_TILED_WHOLE = 1,
    FRAME_TILED = 2
};

// The frame shapes, by index.
enum EFrameShape {
    FRAME_SHAPE_SOLID = 0,
    FRAME_SHAPE_RECTANGLE,
    FRAME_SHAPE_ELLIPSE,
    FRAME_SHAPE_HOLLOW_ELLIPSE
};

// Selection bits of GetEdgeExtent (and of the edge drawing).
enum : UINT {
    FRAME_EDGE_TOP = 0x1,
    FRAME_EDGE_RIGHT = 0x2,
    FRAME_EDGE_BOTTOM = 0x4,
    FRAME_EDGE_LEFT = 0x8,
    FRAME_CORNER_BIT_NW = 0x10,
    FRAME_CORNER_BIT_NE = 0x20,
    FRAME_CORNER_BIT_SW = 0x40,
    FRAME_CORNER_BIT_SE = 0x80,
    FRAME_WITH_PADDING = 0x1000,
};

// One of the nine lines that every drawn edge is made of.
struct CFrameLine {
    CFrameLine();
    CDecimal m_width; // inches; a line whose width is not positive is left out
    int m_nTiling = FRAME_TILED;
    COLORREF m_crColour; // 0xFF000000: the device's text colour
    CString m_strStyle;  // a frame shape or a border picture's name
    BOOL m_bStretch = TRUE;
    CDecimal m_mag; // percent
    int m_nDpi = 72;
    CDecimal m_fade; // percent
    BOOL m_bTransparent = TRUE;
};

// The piece in one corner.
struct CFrameCorner {
    CFrameCorner();
    CString m_strStyle; // a frame shape or a corner picture's name
    CDecimal m_size;    // inches, the side of its square; not positive: no piece
    COLORREF m_crColour;
    CDecimal m_gapX; // from the lines of the top or bottom edge
    CDecimal m_gapY; // from the lines of the left or right edge
    CDecimal m_padX; // least distance of the content from the left or right side
    CDecimal m_padY; // least distance of the content from the top or bottom side
    CDecimal m_mag;  // percent
    CDecimal m_fade; // percent
    BOOL m_bTransparent = TRUE;
};

class CFrame {
public:
    CFrame();
    CFrame(const CFrame& other) = default;
    CFrame& operator=(const CFrame& other) = default;
    virtual ~CFrame() = default;

    // No edge, no line, no corner.
    void Reset();
    // Edges as truth values, decimals by value, styles with case, the rest
    // identical.
    BOOL IsEqual(const CFrame& other) const;
    bool operator==(const CFrame& other) const { return IsEqual(other) != FALSE; }
    // All four edges of one solid line of the width and colour (none when the
    // width is not positive), and the padding on every side.
    void SetSingleLine(const CDecimal& width, const CDecimal& padding, COLORREF colour);

    CString SaveToString() const;
    // FALSE, with the frame reset or partly read, for a text that is not one
    // of the forms or an item that does not read.
    BOOL LoadFromString(const char* text);

    // The width of one edge's band (a FRAME_EDGE_ bit), with FRAME_WITH_PADDING
    // its padding and the pads of the corners selected, in inches.
    CDecimal GetEdgeExtent(UINT selection) const;
    // How far the content stays inside the frame on each side (left, top,
    // right, bottom) at the units per inch.
    CRect GetInsets(double unitsPerInchX, double unitsPerInchY) const;
    BOOL HasAnyEdge() const { return m_bTop || m_bRight || m_bBottom || m_bLeft; }

    // Draws the frame: the outer rectangle, the clip and the insets in one
    // coordinate space whose point (x, y) lands at (x - origin.x, y -
    // origin.y) on the device context; sx and sy are its units per inch.
    void Draw(CDC* dc, const RECT& outer, const RECT& clip, POINT origin, const RECT& insets, double sx,
              double sy) const;

    // The corner of a corner anchor (5 north-east, 7 south-east, 8
    // south-west, any other north-west).
    const CFrameCorner& CornerOfAnchor(int anchor) const;

    // The picture file of a line or corner style for an anchor (the style's
    // name with the anchor's suffix, else the bare name), empty when there
    // is none.
    static CString GetBorderPicturePath(const char* style, int anchor);
    static CString GetCornerPicturePath(const char* style, int anchor);
    // The styles a line or a corner may take: the pictures of the folder
    // without their anchor suffixes and the four shapes, sorted.
    static void ListBorderStyles(CStringArray& names);
    static void ListCornerStyles(CStringArray& names);

    BOOL m_bTop = FALSE;
    BOOL m_bRight = FALSE;
    BOOL m_bBottom = FALSE;
    BOOL m_bLeft = FALSE;
    CDecimal m_padX; // between the left and right lines and the content
    CDecimal m_padY; // between the top and bottom lines and the content
    CFrameLine m_lines[FRAME_LINE_COUNT];
    CFrameCorner m_corners[FRAME_CORNER_COUNT];
};

// "Solid", "Rectangle", "Ellipse", "Hollow Ellipse".
const CStringArray& GetFrameShapeNames();
// Whether a style names a frame shape (ignoring case), and which.
BOOL FindFrameShape(const char* style, int* index = nullptr);

// The folders of the frame pictures, under the program's folder.
#define FRAME_BORDER_FOLDER "BorderStyles"
#define FRAME_CORNER_FOLDER "CornerStyles"
