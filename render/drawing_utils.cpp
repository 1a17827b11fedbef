/*
 * Integer helpers for colours, brushes, scaled rectangles and bitmap sizes, none of which keeps
 * state between calls.
 */
#include "render/drawing_utils.h"

#include "platform/gui/gdi_object.h"

#include <algorithm>

COLORREF BrightenColour(COLORREF colour, int percent)
{
    // The division truncates: at 50 percent, 125 becomes 187, and 200 would become 300 and is held
    // at 255. A channel of 0 stays 0, so black is not brightened.
    auto brighten = [percent](int channel) { return std::clamp(channel + channel * percent / 100, 0, 255); };
    return RGB(brighten(GetRValue(colour)), brighten(GetGValue(colour)), brighten(GetBValue(colour)));
}

BOOL CreateBrushForColour(CBrush& brush, COLORREF colour)
{
    brush.DeleteObject();
    if (colour == NO_BRUSH_COLOUR) {
        LOGBRUSH hollow{BS_HOLLOW, 0, 0};
        return brush.CreateBrushIndirect(&hollow);
    }
    return brush.CreateSolidBrush(colour);
}

CRect ScaleRectMulDiv(const RECT& rect, int xNumerator, int yNumerator, int xDenominator, int yDenominator)
{
    // The edges are scaled one by one, so rectangles that share an edge still share it afterwards.
    // MulDiv answers -1 for a zero denominator.
    return CRect(MulDiv(rect.left, xNumerator, xDenominator), MulDiv(rect.top, yNumerator, yDenominator),
                 MulDiv(rect.right, xNumerator, xDenominator), MulDiv(rect.bottom, yNumerator, yDenominator));
}

CSize ScaleSizeMulDiv(SIZE size, int xNumerator, int yNumerator, int xDenominator, int yDenominator)
{
    return CSize(MulDiv(size.cx, xNumerator, xDenominator), MulDiv(size.cy, yNumerator, yDenominator));
}

CSize GetBitmapSize(CBitmap* bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || bitmap->GetSafeHandle() == nullptr || bitmap->GetBitmap(&info) == 0)
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}
