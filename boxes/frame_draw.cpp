// Drawing a frame: each drawn edge fills the band between the outer
// rectangle and the inset rectangle with its lines, outermost first; the
// horizontal edges also draw the corner pieces. Lines and corners are frame
// shapes or pictures from the frame picture folders.
#include "boxes/frame.h"

#include "boxes/box_pos_spec.h"
#include "foundation/colour_codes.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "render/cached_image_ref.h"
#include "render/clip_to_rect.h"
#include "render/image.h"
#include "render/physical_aspect.h"
#include "ui/button_image_layout.h"
#include "ui/draw_utils.h"
#include "ui/my_edit.h"

#include <algorithm>
#include <cmath>

namespace {

const COLORREF WHITE = 0xFFFFFF;
// Lengths beyond this many device units are clamped.
const double MAX_DEVICE_LENGTH = 1 << 26;
// A picture line draws at most about this many tiles: a picture shrunk to
// almost nothing is drawn larger instead.
const long long MAX_PICTURE_TILES = 4096;

const UINT NEST_NW = 0x100;
const UINT NEST_NE = 0x200;
const UINT NEST_SW = 0x400;
const UINT NEST_SE = 0x800;

// The bit of a corner that ends an edge, else its nesting bit when the
// lines nest there, else nothing.
UINT EdgeEnd(bool corner, UINT cornerBit, bool nests, UINT nestBit)
{
    return corner ? cornerBit : nests ? nestBit : 0u;
}

// Anchors of the corners and of the line pieces.
enum {
    ANCHOR_CENTRE = 0,
    ANCHOR_N = 1,
    ANCHOR_S = 2,
    ANCHOR_E = 3,
    ANCHOR_W = 4
};
enum {
    ANCHOR_NE = 5,
    ANCHOR_NW = 6,
    ANCHOR_SE = 7,
    ANCHOR_SW = 8
};

// Inches to device units: times the scale plus a half, the fraction dropped.
int ToDevice(double inches, double scale)
{
    const double units = std::trunc(inches * scale + 0.5);
    return static_cast<int>(std::isnan(units) ? 0 : std::clamp(units, -MAX_DEVICE_LENGTH, MAX_DEVICE_LENGTH));
}

int ToDeviceAtLeastOne(const CDecimal& inches, double scale) { return std::max(1, ToDevice(inches.ToDouble(), scale)); }

long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// The screen's pixels per inch, read once: corner pictures are loaded at it.
const CSize& ScreenPixelsPerInch()
{
    static const CSize s_ppi = [] {
        HDC screen = ::GetDC(nullptr);
        CSize ppi(::GetDeviceCaps(screen, LOGPIXELSX), ::GetDeviceCaps(screen, LOGPIXELSY));
        ::ReleaseDC(nullptr, screen);
        return ppi;
    }();
    return s_ppi;
}

double PercentFactor(const CDecimal& percent) { return percent.ToDouble() / 100; }

class CFrameDrawer {
public:
    CFrameDrawer(const CFrame& frame, CDC* dc, const RECT& clip, POINT origin, double sx, double sy)
        : m_frame(frame), m_pDC(dc), m_clip(clip), m_origin(origin), m_sx(sx), m_sy(sy)
    {}

    void DrawEdge(const CRect& band, UINT selection)
    {
        if ((selection & (FRAME_EDGE_TOP | FRAME_EDGE_BOTTOM)) != 0)
            DrawHorizontalEdge(band, selection);
        else
            DrawVerticalEdge(band, selection);
    }

private:
    COLORREF ResolveColour(COLORREF colour) const
    {
        return colour == DEFAULT_COLOUR ? GetTextColourForDC(m_pDC) : colour;
    }

    BOOL AcquireCorner(int anchor, CCachedImageRef& picture) const
    {
        const CFrameCorner& corner = m_frame.CornerOfAnchor(anchor);
        const CString path = CFrame::GetCornerPicturePath(corner.m_strStyle, anchor);
        const CSize& ppi = ScreenPixelsPerInch();
        return !path.IsEmpty() &&
               picture.Acquire(path, ppi.cx, ppi.cy, PercentFactor(corner.m_mag), 0, FALSE, 0,
                               ResolveColour(corner.m_crColour), PercentFactor(corner.m_fade), corner.m_bTransparent) &&
               picture.GetImage() != nullptr;
    }

    // The corner piece's size and its gaps in device units.
    void GetCornerExtent(int anchor, CSize& size, CSize& gap) const
    {
        const CFrameCorner& corner = m_frame.CornerOfAnchor(anchor);
        size = CSize(0, 0);
        if (IsPositiveDecimal(corner.m_size)) {
            size = CSize(ToDeviceAtLeastOne(corner.m_size, m_sx), ToDeviceAtLeastOne(corner.m_size, m_sy));
            CCachedImageRef picture;
            if (!FindFrameShape(corner.m_strStyle) && AcquireCorner(anchor, picture)) {
                const CImage* image = picture.GetImage();
                size = FitSizeToPhysicalAspect(m_pDC, size, image->GetNaturalWidth(), image->GetNaturalHeight());
            }
        }
        gap = CSize(ToDevice(corner.m_gapX.ToDouble(), m_sx), ToDevice(corner.m_gapY.ToDouble(), m_sy));
    }

    void DrawHorizontalEdge(const CRect& band, UINT selection)
    {
        const BOOL top = (selection & FRAME_EDGE_TOP) != 0;
        const int startAnchor = top ? ANCHOR_NW : ANCHOR_SW, endAnchor = top ? ANCHOR_NE : ANCHOR_SE;
        CSize start(0, 0), startGap(0, 0), end(0, 0), endGap(0, 0);
        BOOL startNests = FALSE, endNests = FALSE;
        if ((selection & (top ? FRAME_CORNER_BIT_NW : FRAME_CORNER_BIT_SW)) != 0)
            GetCornerExtent(startAnchor, start, startGap);
        else
            startNests = (selection & (top ? NEST_NW : NEST_SW)) != 0;
        if ((selection & (top ? FRAME_CORNER_BIT_NE : FRAME_CORNER_BIT_SE)) != 0)
            GetCornerExtent(endAnchor, end, endGap);
        else
            endNests = (selection & (top ? NEST_NE : NEST_SE)) != 0;

        auto pieceRows = [&](int height, CRect& piece) {
            piece.top = top ? band.top : band.bottom - height;
            piece.bottom = top ? band.top + height : band.bottom;
        };
        if (start.cx > 0 && start.cy > 0) {
            CRect piece(band.left, 0, band.left + start.cx, 0);
            pieceRows(start.cy, piece);
            DrawCorner(piece, startAnchor);
        }
        int x0 = band.left + start.cx + startGap.cx;
        if (end.cx > 0 && end.cy > 0) {
            CRect piece(band.right - end.cx, 0, band.right, 0);
            pieceRows(end.cy, piece);
            DrawCorner(piece, endAnchor);
        }
        int x1 = band.right - (end.cx + endGap.cx);
        if (!(top ? m_frame.m_bTop : m_frame.m_bBottom))
            return;
        int offset = 0;
        for (const CFrameLine& line : m_frame.m_lines) {
            if (!IsPositiveDecimal(line.m_width))
                continue;
            const int px = ToDeviceAtLeastOne(line.m_width, m_sx), py = ToDeviceAtLeastOne(line.m_width, m_sy);
            const CRect piece = top ? CRect(x0, band.top + offset, x1, band.top + offset + py)
                                    : CRect(x0, band.bottom - py - offset, x1, band.bottom - offset);
            DrawLinePiece(piece, line, top ? ANCHOR_N : ANCHOR_S);
            offset += py;
            if (startNests)
                x0 += px;
            if (endNests)
                x1 -= px;
        }
    }

    void DrawVerticalEdge(const CRect& band, UINT selection)
    {
        const BOOL left = (selection & FRAME_EDGE_LEFT) != 0;
        CSize topSize(0, 0), topGap(0, 0), bottomSize(0, 0), bottomGap(0, 0);
        BOOL topNests = FALSE, bottomNests = FALSE;
        if ((selection & (left ? FRAME_CORNER_BIT_NW : FRAME_CORNER_BIT_NE)) != 0)
            GetCornerExtent(left ? ANCHOR_NW : ANCHOR_NE, topSize, topGap);
        else
            topNests = (selection & (left ? NEST_NW : NEST_NE)) != 0;
        if ((selection & (left ? FRAME_CORNER_BIT_SW : FRAME_CORNER_BIT_SE)) != 0)
            GetCornerExtent(left ? ANCHOR_SW : ANCHOR_SE, bottomSize, bottomGap);
        else
            bottomNests = (selection & (left ? NEST_SW : NEST_SE)) != 0;
        int y0 = band.top + topSize.cy + topGap.cy;
        int y1 = band.bottom - (bottomSize.cy + bottomGap.cy);
        if (!(left ? m_frame.m_bLeft : m_frame.m_bRight))
            return;
        int offset = 0;
        for (const CFrameLine& line : m_frame.m_lines) {
            if (!IsPositiveDecimal(line.m_width))
                continue;
            const int px = ToDeviceAtLeastOne(line.m_width, m_sx), py = ToDeviceAtLeastOne(line.m_width, m_sy);
            const CRect piece = left ? CRect(band.left + offset, y0, band.left + offset + px, y1)
                                     : CRect(band.right - px - offset, y0, band.right - offset, y1);
            DrawLinePiece(piece, line, left ? ANCHOR_W : ANCHOR_E);
            offset += px;
            if (topNests)
                y0 += py;
            if (bottomNests)
                y1 -= py;
        }
    }

    void DrawCorner(const CRect& piece, int anchor)
    {
        const CFrameCorner& corner = m_frame.CornerOfAnchor(anchor);
        const COLORREF colour = ResolveColour(corner.m_crColour);
        int shape = 0;
        if (FindFrameShape(corner.m_strStyle, &shape)) {
            DrawShape(piece, colour, shape, piece.Width(), piece.Height(), FRAME_NOT_TILED, FALSE, ANCHOR_CENTRE);
            return;
        }
        const COLORREF oldText = m_pDC->SetTextColor(colour), oldBack = m_pDC->SetBkColor(WHITE);
        CCachedImageRef picture;
        if (AcquireCorner(anchor, picture))
            picture.GetImage()->Draw(m_pDC, piece, m_clip, m_origin);
        m_pDC->SetTextColor(oldText);
        m_pDC->SetBkColor(oldBack);
    }

    void DrawLinePiece(const CRect& piece, const CFrameLine& line, int kind)
    {
        const COLORREF colour = ResolveColour(line.m_crColour);
        int anchor = ANCHOR_CENTRE;
        if (line.m_nTiling == FRAME_TILED) {
            static const int s_aTiledAnchors[5] = {ANCHOR_CENTRE, ANCHOR_NW, ANCHOR_SE, ANCHOR_NE, ANCHOR_SW};
            anchor = s_aTiledAnchors[kind];
        } else if (line.m_nTiling == FRAME_TILED_WHOLE) {
            anchor = kind;
        }
        int shape = 0;
        if (FindFrameShape(line.m_strStyle, &shape)) {
            // White lines are the gaps between the lines of the standard styles.
            if (colour == WHITE && line.m_bTransparent)
                return;
            const int side = std::min(piece.Width(), piece.Height());
            DrawShape(piece, colour, shape, side, side, line.m_nTiling, line.m_bStretch, anchor);
            return;
        }
        const COLORREF oldText = m_pDC->SetTextColor(colour), oldBack = m_pDC->SetBkColor(WHITE);
        const CString path = CFrame::GetBorderPicturePath(line.m_strStyle, kind);
        const int dpi = std::clamp(line.m_nDpi, 1, 100000);
        CCachedImageRef picture;
        if (!path.IsEmpty() && picture.Acquire(path, dpi, dpi, PercentFactor(line.m_mag), 0, FALSE, 0, colour,
                                               PercentFactor(line.m_fade), line.m_bTransparent)) {
            CImage* image = picture.GetImage();
            if (image != nullptr) {
                CSize size = image->GetScaledSize(m_sx, m_sy);
                if (line.m_bStretch)
                    size = FitSizeToPhysicalAspect(m_pDC, piece.Size(), size);
                LimitTiles(piece, line.m_nTiling, size);
                image->DrawAligned(m_pDC, piece, m_clip, m_origin, size, anchor, line.m_nTiling, FALSE, CPoint(0, 0));
            }
        }
        m_pDC->SetTextColor(oldText);
        m_pDC->SetBkColor(oldBack);
    }

    // Enlarges a tile so that tiling the piece takes at most about
    // MAX_PICTURE_TILES pictures.
    static void LimitTiles(const CRect& piece, int tiling, CSize& size)
    {
        if (tiling == FRAME_NOT_TILED || size.cx <= 0 || size.cy <= 0)
            return;
        const long long across = piece.Width() / size.cx + 2, down = piece.Height() / size.cy + 2;
        if (across * down <= MAX_PICTURE_TILES)
            return;
        const double grow = std::sqrt(static_cast<double>(across * down) / MAX_PICTURE_TILES);
        size.cx = static_cast<int>(std::min(MAX_DEVICE_LENGTH, std::ceil(size.cx * grow)));
        size.cy = static_cast<int>(std::min(MAX_DEVICE_LENGTH, std::ceil(size.cy * grow)));
    }

    void DrawShape(const CRect& rect, COLORREF colour, int shape, int width, int height, int tiling, BOOL stretch,
                   int anchor)
    {
        if (width <= 0 || height <= 0)
            return;
        CBrush brush;
        brush.CreateSolidBrush(colour);
        const int thickness = std::max(1, ToDevice(0.02, m_sx));
        if (shape == FRAME_SHAPE_SOLID) {
            FillRectIntersection(m_pDC, rect, m_clip, m_origin, &brush);
            return;
        }
        CRect area(rect), clip(m_clip);
        area.OffsetRect(-m_origin.x, -m_origin.y);
        clip.OffsetRect(-m_origin.x, -m_origin.y);
        CClipToRect clipping(m_pDC, clip);
        CBrush* oldBrush = shape == FRAME_SHAPE_HOLLOW_ELLIPSE
                               ? static_cast<CBrush*>(m_pDC->SelectStockObject(NULL_BRUSH))
                               : m_pDC->SelectObject(&brush);
        CSize tile(width, height);
        if (stretch)
            tile = FitSizeToPhysicalAspect(m_pDC, area.Size(), tile);
        if (tile.cx > 0 && tile.cy > 0) {
            const CRect base = AlignRectInRect(tile.cx, tile.cy, area, 0, 0, anchor);
            long long firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
            if (tiling == FRAME_TILED || tiling == FRAME_TILED_WHOLE) {
                firstColumn = -std::max(0LL, CeilDiv(base.left - area.left, tile.cx));
                lastColumn = std::max(0LL, CeilDiv(area.right - base.right, tile.cx));
                firstRow = -std::max(0LL, CeilDiv(base.top - area.top, tile.cy));
                lastRow = std::max(0LL, CeilDiv(area.bottom - base.bottom, tile.cy));
                // Only the tiles that meet the clip can show.
                firstColumn = std::max(firstColumn, FloorDiv(clip.left - base.left - tile.cx, tile.cx) + 1);
                lastColumn = std::min(lastColumn, CeilDiv(clip.right - base.left, tile.cx) - 1);
                firstRow = std::max(firstRow, FloorDiv(clip.top - base.top - tile.cy, tile.cy) + 1);
                lastRow = std::min(lastRow, CeilDiv(clip.bottom - base.top, tile.cy) - 1);
            }
            for (long long column = firstColumn; column <= lastColumn; column++) {
                for (long long row = firstRow; row <= lastRow; row++) {
                    CRect piece(base);
                    piece.OffsetRect(static_cast<int>(column * tile.cx), static_cast<int>(row * tile.cy));
                    if (tiling == FRAME_TILED_WHOLE && (piece.left < area.left || piece.top < area.top ||
                                                        piece.right > area.right || piece.bottom > area.bottom))
                        continue;
                    if (shape == FRAME_SHAPE_RECTANGLE)
                        DrawRectangleOutline(piece, thickness, brush);
                    else
                        m_pDC->Ellipse(&piece);
                }
            }
        }
        m_pDC->SelectObject(oldBrush);
    }

    void DrawRectangleOutline(const CRect& tile, int thickness, CBrush& brush)
    {
        const int band = thickness;
        const CRect bands[4] = {
            CRect(tile.left, tile.top, tile.right, tile.top + band),
            CRect(tile.left, tile.bottom - band, tile.right, tile.bottom),
            CRect(tile.left, tile.top + band, tile.left + band, tile.bottom - band),
            CRect(tile.right - band, tile.top + band, tile.right, tile.bottom - band),
        };
        for (const CRect& part : bands)
            if (!part.IsRectEmpty())
                m_pDC->FillRect(&part, &brush);
    }

    const CFrame& m_frame;
    CDC* m_pDC;
    CRect m_clip;
    CPoint m_origin;
    double m_sx;
    double m_sy;
};

} // namespace

void CFrame::Draw(CDC* dc, const RECT& outer, const RECT& clip, POINT origin, const RECT& insets, double sx,
                  double sy) const
{
    if (dc == nullptr || ::IsRectEmpty(&clip) || !(sx > 0) || !(sy > 0))
        return;
    auto hasSize = [](const CFrameCorner& corner) { return IsPositiveDecimal(corner.m_size); };
    const CFrameCorner &nw = m_corners[FRAME_NW], &ne = m_corners[FRAME_NE], &sw = m_corners[FRAME_SW],
                       &se = m_corners[FRAME_SE];
    auto endsAcross = [&](const CFrameCorner& corner) { return hasSize(corner) || IsPositiveDecimal(corner.m_gapX); };
    auto endsDown = [&](const CFrameCorner& corner) { return hasSize(corner) || IsPositiveDecimal(corner.m_gapY); };
    const CRect box(outer);
    CFrameDrawer drawer(*this, dc, clip, origin, sx, sy);
    if (m_bTop || hasSize(nw) || hasSize(ne)) {
        UINT selection = FRAME_EDGE_TOP;
        selection |= EdgeEnd(endsAcross(nw), FRAME_CORNER_BIT_NW, m_bTop && m_bLeft, NEST_NW);
        selection |= EdgeEnd(endsAcross(ne), FRAME_CORNER_BIT_NE, m_bTop && m_bRight, NEST_NE);
        drawer.DrawEdge(CRect(box.left, box.top, box.right, box.top + insets.top), selection);
    }
    if (m_bBottom || hasSize(sw) || hasSize(se)) {
        UINT selection = FRAME_EDGE_BOTTOM;
        selection |= EdgeEnd(endsAcross(sw), FRAME_CORNER_BIT_SW, m_bBottom && m_bLeft, NEST_SW);
        selection |= EdgeEnd(endsAcross(se), FRAME_CORNER_BIT_SE, m_bBottom && m_bRight, NEST_SE);
        drawer.DrawEdge(CRect(box.left, box.bottom - insets.bottom, box.right, box.bottom), selection);
    }
    if (m_bLeft) {
        UINT selection = FRAME_EDGE_LEFT;
        selection |= EdgeEnd(endsDown(nw), FRAME_CORNER_BIT_NW, m_bTop, NEST_NW);
        selection |= EdgeEnd(endsDown(sw), FRAME_CORNER_BIT_SW, m_bBottom, NEST_SW);
        drawer.DrawEdge(CRect(box.left, box.top, box.left + insets.left, box.bottom), selection);
    }
    if (m_bRight) {
        UINT selection = FRAME_EDGE_RIGHT;
        selection |= EdgeEnd(endsDown(ne), FRAME_CORNER_BIT_NE, m_bTop, NEST_NE);
        selection |= EdgeEnd(endsDown(se), FRAME_CORNER_BIT_SE, m_bBottom, NEST_SE);
        drawer.DrawEdge(CRect(box.right - insets.right, box.top, box.right, box.bottom), selection);
    }
}
