// Small drawing services of the output code: lighter shades of a colour, a
// brush for a colour that may be "none", rectangles and sizes scaled by
// ratios, and the size of a bitmap. (Anchored placement of a rectangle is
// AlignRectInRect of the toolkit.)
#pragma once

#include "platform/core/core.h"

class CBitmap;
class CBrush;

// Each of red, green and blue becomes c + c x percent / 100, at most 255
// (and not below 0).
COLORREF BrightenColour(COLORREF colour, int percent);
inline COLORREF BrightenColourByHalf(COLORREF colour) { return BrightenColour(colour, 50); }

// The colour that stands for "no colour" in box and picture settings.
#define NO_BRUSH_COLOUR ((COLORREF)-1)

// Replaces the brush's object by a solid brush of the colour, or a hollow
// brush for NO_BRUSH_COLOUR; TRUE when the brush was made.
BOOL CreateBrushForColour(CBrush& brush, COLORREF colour);

// Each x times xNumerator / xDenominator, each y likewise, rounded with
// 64-bit intermediates (MulDiv).
CRect ScaleRectMulDiv(const RECT& rect, int xNumerator, int yNumerator, int xDenominator, int yDenominator);
CSize ScaleSizeMulDiv(SIZE size, int xNumerator, int yNumerator, int xDenominator, int yDenominator);

// Width and height in pixels; (0, 0) when the bitmap cannot be read.
CSize GetBitmapSize(CBitmap* bitmap);
