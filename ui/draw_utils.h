// Small drawing, window and machine helpers of the toolkit: frames and
// fills in the system colours, rectangle arithmetic, text measuring, points
// to device units, window geometry and the machine's memory.
#pragma once

#include "platform/core/afx.h"

class CDC;
class CWnd;
class CBrush;

void DrawDoubleFrame(CDC* dc, const RECT& rect);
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
// Rounded up; computed once.
UINT GetPhysicalMemoryMB();
// The rule behind it: 4096 when the system reports 0xFFFFFFFF bytes.
UINT PhysicalMemoryMBFor(ULONGLONG bytes);
