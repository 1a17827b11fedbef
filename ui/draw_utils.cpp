/*
 * Paints frames, border strips and solid fills through a caller's device context, and works out
 * rectangle positions, text extents, window ownership and memory size. The border calls form a
 * chain: DrawRectBordersOneBrush hands over to DrawRectBordersInset, which shrinks the rectangle
 * and calls DrawRectBorders, and that ends in FillRectBorders, where the strips are computed.
 * KeepRectInside alters its argument in place, while the functions taking const rectangles work on
 * copies.
 */
#include "ui/draw_utils.h"

#include "platform/core/system_info.h"
#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_styles.h"
#include "platform/gui/wnd.h"
#include "ui/control_metrics.h"
#include "ui/dc_with_ppi_override.h"
#include "ui/system_colours.h"

#include <algorithm>

// Draw3dRect puts its first colour on the top and left and its second on the bottom and right, one
// pixel thick, so the two nested calls give a raised edge of two pixels.
void DrawDoubleFrame(CDC* dc, const RECT& rect)
{
    CRect r(rect);
    dc->Draw3dRect(&r, GetSystemColour(COLOR_3DLIGHT), GetSystemColour(COLOR_3DDKSHADOW));
    r.DeflateRect(1, 1);
    dc->Draw3dRect(&r, GetSystemColour(COLOR_3DHIGHLIGHT), GetSystemColour(COLOR_3DSHADOW));
}

void FillRectBorders(CDC* dc, const RECT& inner, CBrush* firstBrush, CBrush* secondBrush, CBrush* cornerBrush, int left,
                     int top, int right, int bottom, const RECT* clip)
{
    auto fill = [&](int x1, int y1, int x2, int y2, CBrush* brush) {
        CRect strip(x1, y1, x2, y2);
        // Zero widths and absent brushes end here, so callers need not test for them.
        if (brush == nullptr || strip.IsRectEmpty())
            return;
        if (clip != nullptr)
            FillRectIntersection(dc, strip, *clip, CPoint(0, 0), brush);
        else
            dc->FillRect(&strip, brush);
    };
    // With inner (10, 10, 50, 40) and widths 2, 2, 5, 5 both excesses are 3 and the right and
    // bottom widths drop to 2. The first brush then frames (8, 8) to (52, 42), and the second adds
    // a shadow from x 52 to 55 and from y 42 to 45.
    int rightExcess = 0, bottomExcess = 0;
    if (right > left) {
        rightExcess = right - left;
        right = left;
    }
    if (bottom > top) {
        bottomExcess = bottom - top;
        bottom = top;
    }
    const RECT& r = inner;
    fill(r.left - left, r.top - top, r.right + right, r.top, firstBrush);
    fill(r.left - left, r.top, r.left, r.bottom + bottom, firstBrush);
    fill(r.left, r.bottom, r.right + right, r.bottom + bottom, bottomExcess > 0 ? firstBrush : secondBrush);
    fill(r.right, r.top, r.right + right, r.bottom, rightExcess > 0 ? firstBrush : secondBrush);
    if (rightExcess > 0) {
        fill(r.right + right, r.top - top, r.right + right + rightExcess, r.top, cornerBrush);
        fill(r.right + right, r.top, r.right + right + rightExcess, r.bottom + bottom, secondBrush);
    }
    if (bottomExcess > 0) {
        fill(r.left - left, r.bottom + bottom, r.left, r.bottom + bottom + bottomExcess, cornerBrush);
        // Adding rightExcess carries this strip under the right-hand shadow, so the two meet in
        // the bottom right corner without a gap.
        fill(r.left, r.bottom + bottom, r.right + rightExcess + right, r.bottom + bottom + bottomExcess, secondBrush);
    }
}

void DrawRectBorders(CDC* dc, const RECT& rect, CBrush* firstBrush, CBrush* secondBrush, CBrush* cornerBrush,
                     SIZE leftTopWidths, SIZE rightBottomWidths)
{
    FillRectBorders(dc, rect, firstBrush, secondBrush, cornerBrush, leftTopWidths.cx, leftTopWidths.cy,
                    rightBottomWidths.cx, rightBottomWidths.cy);
}

void DrawRectBordersInset(CDC* dc, const RECT& rect, CBrush* firstBrush, CBrush* secondBrush, CBrush* cornerBrush,
                          SIZE leftTopWidths, SIZE rightBottomWidths)
{
    // FillRectBorders paints outward from the inner rectangle, so the widths come off first: (0,
    // 0, 100, 50) with 2 all round gives (2, 2, 98, 48).
    CRect inner(rect.left + leftTopWidths.cx, rect.top + leftTopWidths.cy, rect.right - rightBottomWidths.cx,
                rect.bottom - rightBottomWidths.cy);
    DrawRectBorders(dc, inner, firstBrush, secondBrush, cornerBrush, leftTopWidths, rightBottomWidths);
}

void DrawRectBordersOneBrush(CDC* dc, const RECT& rect, CBrush* brush, SIZE widths)
{
    // Equal widths on opposite sides leave no excess, so the corner brush is not needed.
    DrawRectBordersInset(dc, rect, brush, brush, nullptr, widths, widths);
}

void FillRectIntersection(CDC* dc, const RECT& rect, const RECT& clip, POINT origin, CBrush* brush)
{
    CRect part;
    if (!part.IntersectRect(&rect, &clip))
        return;
    // The shift follows the clipping because rect and clip share one coordinate system, in which
    // origin is the device context's zero point. Edges 10 to 30 clipped to 20 to 50 with origin.x
    // 5 fill 15 to 25.
    part.OffsetRect(-origin.x, -origin.y);
    dc->FillRect(&part, brush);
}

void KeepRectInside(RECT& rect, const RECT& bounds)
{
    // Right and bottom are corrected first so that the left and top correction has the last word.
    // In bounds 0 to 100, a rectangle from 50 to 170 moves to -20 to 100, then to 0 to 120.
    int dx = std::max(0L, static_cast<long>(rect.right - bounds.right));
    int dy = std::max(0L, static_cast<long>(rect.bottom - bounds.bottom));
    OffsetRect(&rect, -dx, -dy);
    dx = std::max(0L, static_cast<long>(bounds.left - rect.left));
    dy = std::max(0L, static_cast<long>(bounds.top - rect.top));
    OffsetRect(&rect, dx, dy);
}

void FillRectWithColour(CDC* dc, int x, int y, int width, int height, COLORREF colour)
{
    CBrush brush(colour);
    CBrush* old = dc->SelectObject(&brush);
    dc->PatBlt(x, y, width, height, PATCOPY);
    // The earlier brush must be back in place before the local one is destroyed, as GDI objects
    // may not be deleted while selected.
    dc->SelectObject(old);
}

void FillRectWithColourCorners(CDC* dc, int left, int top, int right, int bottom, COLORREF colour)
{
    FillRectWithColour(dc, left, top, right - left, bottom - top, colour);
}

CPoint RectCentre(const RECT& rect)
{
    // Odd extents round down: edges 10 and 15 give 12.
    return CPoint((rect.right - rect.left) / 2 + rect.left, (rect.bottom - rect.top) / 2 + rect.top);
}

CRect DeflateRectByControlMetrics(const RECT& rect)
{
    CRect r(rect);
    r.left += GetGroupBoxMarginLeft();
    r.top += GetGroupBoxMarginTop();
    r.right -= GetGroupBoxMarginRight();
    r.bottom -= GetGroupBoxMarginBottom();
    return r;
}

CSize MeasureTextInRect(CDC* dc, const RECT& rect, const char* text, int length, UINT format)
{
    if (text == nullptr || text[0] == '\0' || length == 0)
        return CSize(0, 0);
    // Declared outside the block because dc may point to it until DrawText returns.
    CDC screen;
    if (dc == nullptr) {
        screen.CreateCompatibleDC(nullptr);
        dc = &screen;
    }
    CRect r(rect);
    // DT_CALCRECT makes DrawText resize r instead of drawing; the incoming width still decides
    // where lines wrap if the format asks for word breaks.
    dc->DrawText(text, length, &r, format | DT_CALCRECT);
    return CSize(r.Width(), r.Height());
}

int PointsToDeviceUnits(int points, CDC* dc)
{
    if (dc == nullptr)
        return points;
    // A point is 1/72 inch. At 96 pixels per inch 9 points give 12 units, and 10 give 13 because
    // the division truncates.
    return points * GetDCPixelsPerInchY(dc) / 72;
}

CRect GetWindowRectInParent(CWnd* window)
{
    CRect r;
    window->GetWindowRect(&r);
    // Without a parent the result stays in screen coordinates.
    if (CWnd* parent = window->GetParent())
        parent->ScreenToClient(&r);
    return r;
}

CWnd* GetOwningFrameOrDialog(CWnd* window)
{
    while (window != nullptr) {
        if (window->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return window;
        // Dialogs with WS_CHILD are embedded in another window, so the walk continues past them; a
        // frame is accepted even as a child. Null comes back only for a null argument, since the
        // topmost window reached is returned otherwise.
        BOOL child = (window->GetStyle() & WS_CHILD) != 0;
        if (!child && (window->IsKindOf(RUNTIME_CLASS(CDialog)) || window->IsKindOf(RUNTIME_CLASS(CPropertySheet))))
            return window;
        CWnd* parent = window->GetParent();
        if (parent == nullptr)
            return window;
        window = parent;
    }
    return nullptr;
}

CString GetTrimmedWindowText(CWnd* window)
{
    CString text;
    window->GetWindowText(text);
    text.Trim();
    return text;
}

BOOL IsSlowMachine() { return GetSystemMetrics(SM_SLOWMACHINE) != 0; }

UINT PhysicalMemoryMBFor(ULONGLONG bytes)
{
    constexpr ULONGLONG kMegabyte = 1024 * 1024;
    // Any remainder counts as a whole megabyte: 1048577 bytes give 2, and 0 gives 0.
    return static_cast<UINT>(bytes / kMegabyte + (bytes % kMegabyte != 0 ? 1 : 0));
}

UINT GetPhysicalMemoryMB()
{
    // The 64-bit figures: the old form stops at 4 GB.
    static UINT megabytes = [] {
        MEMORYSTATUSEX status = {};
        // The call requires dwLength to be set beforehand. A failed query yields 0, and that value
        // is kept as well.
        status.dwLength = sizeof(status);
        return GlobalMemoryStatusEx(&status) ? PhysicalMemoryMBFor(status.ullTotalPhys) : 0u;
    }();
    return megabytes;
}
