// Small drawing, window and machine helpers of the toolkit: frames and
// fills in the system colours, rectangle arithmetic, text measuring, points
// to device units, window geometry and the machine's memory.
#pragma once

#include "platform/core/afx.h"

class CDC;
class CWnd;
class CBrush;

void DrawDoubleFrame(CDC* dc, const RECT& rect);
// Paints the strips around the inner rectangle with the widths given, the
// top and left with the first brush. Where the right (bottom) width exceeds
// the left (top) one, a strip as wide as the left (top) one takes the first
// brush and the excess is drawn as a drop shadow with the second brush,
// offset by the top (left) width, the corner it leaves free taking the
// corner brush when there is one; without excess the right and bottom
// strips take the second brush. With a clip rectangle only the parts of the
// strips inside it are painted.
void FillRectBorders(CDC* dc, const RECT& inner, CBrush* firstBrush, CBrush* secondBrush, CBrush* cornerBrush, int left,
                     int top, int right, int bottom, const RECT* clip = nullptr);
// The borders outside the rectangle, widths as (left, top) and (right,
// bottom); the inset form draws them inside it; the one-brush form is the
// inset form with one brush, no corner brush and the same widths all round.
void DrawRectBorders(CDC* dc, const RECT& rect, CBrush* firstBrush, CBrush* secondBrush, CBrush* cornerBrush,
                     SIZE leftTopWidths, SIZE rightBottomWidths);
void DrawRectBordersInset(CDC* dc, const RECT& rect, CBrush* firstBrush, CBrush* secondBrush, CBrush* cornerBrush,
                          SIZE leftTopWidths, SIZE rightBottomWidths);
void DrawRectBordersOneBrush(CDC* dc, const RECT& rect, CBrush* brush, SIZE widths);
void FillRectIntersection(CDC* dc, const RECT& rect, const RECT& clip, POINT origin, CBrush* brush);
// Moves the rectangle (size kept) inside the bounds; the top-left corner
// wins when it is larger.
void KeepRectInside(RECT& rect, const RECT& bounds);
void FillRectWithColour(CDC* dc, int x, int y, int width, int height, COLORREF colour);
void FillRectWithColourCorners(CDC* dc, int left, int top, int right, int bottom, COLORREF colour);
CPoint RectCentre(const RECT& rect);
CRect DeflateRectByControlMetrics(const RECT& rect);
// The extent of the text laid out in the rectangle (DT_CALCRECT added);
// without a device context the screen's is used.
CSize MeasureTextInRect(CDC* dc, const RECT& rect, const char* text, int length, UINT format);
int PointsToDeviceUnits(int points, CDC* dc);

CRect GetWindowRectInParent(CWnd* window);
CWnd* GetOwningFrameOrDialog(CWnd* window);
CString GetTrimmedWindowText(CWnd* window);

BOOL IsSlowMachine();
// The machine's memory in megabytes, rounded up; computed once.
UINT GetPhysicalMemoryMB();
// The rule behind it.
UINT PhysicalMemoryMBFor(ULONGLONG bytes);
