// Small drawing and window helpers of the toolkit: line clipping, hatching
// and hatched placeholders, enabling a control with its label, the colour
// word of a currency pattern, the largest text of an edit control and
// absolute paths.
#pragma once

#include "platform/core/core.h"

class CDC;
class CWnd;

// Clips the segment to the rectangle (Cohen-Sutherland); FALSE when it lies
// wholly outside. The ends are moved in place.
BOOL ClipLineToRect(double& x1, double& y1, double& x2, double& y2, double xMin, double yMin, double xMax, double yMax);
// Parallel diagonal lines of `width` pixels, `gap` pixels apart, inside the
// rectangle; `mirror` turns them the other way.
void DrawHatchLines(CDC* dc, COLORREF lineColour, const RECT& rect, int width, int gap, BOOL mirror);
// A hatched rectangle or ellipse with an optional caption in bold Arial of
// `pointSize` points (80% when it does not fit); crCaption 0xFF000000 takes
// the hatch colour.
void DrawHatchedPlaceholder(CDC* dc, RECT rect, const char* caption, int pointSize, BOOL ellipse, COLORREF hatchColour,
                            COLORREF backColour, COLORREF captionColour);
// Enables or disables the dialog's control and the window before it (its label).
void EnableDlgItemAndLabel(CWnd* dialog, UINT id, BOOL enable);
void EnableControlAndLabel(CWnd* control, BOOL enable);
// The colour named after "#" in a currency pattern: "green", "blue" or
// "red"; 0xFF000000 otherwise.
COLORREF ColourFromHashName(const char* pattern);
// 65535 below Windows version code 5, else 4194304.
int GetMaxEditTextLength();
// The path when it is absolute, else CombinePath(base, path).
CString MakePathAbsolute(const char* path, const char* base);
