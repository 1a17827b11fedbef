#include "foundation/drawing_utils.h"

#include "foundation/colour_codes.h"
#include "foundation/path_utils.h"
#include "foundation/windows_version.h"
#include "platform/gui/gui.h"

#include <cstring>

namespace {

// Region codes of a point against the rectangle.
enum {
    INSIDE = 0,
    LEFT_OF = 1,
    RIGHT_OF = 2,
    ABOVE = 4,
    BELOW = 8
};

int RegionCode(double x, double y, double xMin, double yMin, double xMax, double yMax)
{
    int code = INSIDE;
    if (x < xMin)
        code |= LEFT_OF;
    else if (x > xMax)
        code |= RIGHT_OF;
    if (y < yMin)
        code |= ABOVE;
    else if (y > yMax)
        code |= BELOW;
    return code;
}

} // namespace

BOOL ClipLineToRect(double& x1, double& y1, double& x2, double& y2, double xMin, double yMin, double xMax, double yMax)
{
    int code1 = RegionCode(x1, y1, xMin, yMin, xMax, yMax), code2 = RegionCode(x2, y2, xMin, yMin, xMax, yMax);
    // Each move clears a region bit of one end; a few more rounds allow for rounding.
    for (int round = 0; round < 16; ++round) {
        if ((code1 | code2) == 0)
            return TRUE;
        if ((code1 & code2) != 0)
            return FALSE;
        int outside = code1 != 0 ? code1 : code2;
        double x, y;
        if (outside & BELOW) {
            x = x1 + (x2 - x1) * (yMax - y1) / (y2 - y1);
            y = yMax;
        } else if (outside & ABOVE) {
            x = x1 + (x2 - x1) * (yMin - y1) / (y2 - y1);
            y = yMin;
        } else if (outside & RIGHT_OF) {
            y = y1 + (y2 - y1) * (xMax - x1) / (x2 - x1);
            x = xMax;
        } else {
            y = y1 + (y2 - y1) * (xMin - x1) / (x2 - x1);
            x = xMin;
        }
        if (outside == code1) {
            x1 = x;
            y1 = y;
            code1 = RegionCode(x1, y1, xMin, yMin, xMax, yMax);
        } else {
            x2 = x;
            y2 = y;
            code2 = RegionCode(x2, y2, xMin, yMin, xMax, yMax);
        }
    }
    return FALSE;
}

void DrawHatchLines(CDC* dc, COLORREF lineColour, const RECT& rect, int width, int gap, BOOL mirror)
{
    if (dc == nullptr)
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, width, lineColour);
    CPen* oldPen = dc->SelectObject(&pen);
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    double maxX = w - width, maxY = h - width;
    // a step of at least one pixel, so that no width and gap can loop forever
    int step = width + gap > 0 ? width + gap : 1;
    for (int d = gap; d < w + h; d += step) {
        double x0 = 0, y0 = d, x1 = d, y1 = 0;
        if (maxX < 0 || maxY < 0 || !ClipLineToRect(x0, y0, x1, y1, 0, 0, maxX, maxY))
            continue;
        if (mirror) {
            y0 = maxY - y0;
            y1 = maxY - y1;
        }
        dc->MoveTo(rect.left + static_cast<int>(x0 + 0.5), rect.top + static_cast<int>(y0 + 0.5));
        dc->LineTo(rect.left + static_cast<int>(x1 + 0.5), rect.top + static_cast<int>(y1 + 0.5));
    }
    dc->SelectObject(oldPen);
}

void DrawHatchedPlaceholder(CDC* dc, RECT rect, const char* caption, int pointSize, BOOL ellipse, COLORREF hatchColour,
                            COLORREF backColour, COLORREF captionColour)
{
    if (dc == nullptr)
        return;
    int oldMode = dc->SetBkMode(OPAQUE);
    COLORREF oldText = dc->SetTextColor(hatchColour);
    COLORREF oldBack = dc->SetBkColor(backColour);
    CBrush brush;
    brush.CreateHatchBrush(HS_BDIAGONAL, hatchColour);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, hatchColour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    if (ellipse)
        dc->Ellipse(&rect);
    else
        dc->Rectangle(&rect);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);

    if (caption != nullptr && *caption != '\0') {
        const UINT format = DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;
        int width = rect.right - rect.left, height = rect.bottom - rect.top;
        auto measure = [&](CFont& font, int points, CRect& measured) {
            LOGFONT lf{};
            lf.lfHeight = -MulDiv(points, dc->GetDeviceCaps(LOGPIXELSY), 72);
            lf.lfWeight = FW_BOLD;
            strcpy(lf.lfFaceName, "Arial");
            font.CreateFontIndirect(&lf);
            CFont* previous = dc->SelectObject(&font);
            measured.SetRect(0, 0, width, 0);
            dc->DrawText(caption, -1, &measured, format | DT_CALCRECT);
            return previous;
        };
        CFont font;
        CRect measured;
        CFont* oldFont = measure(font, pointSize, measured);
        CFont smaller;
        if (!(measured.Width() < width && measured.Height() < height)) {
            dc->SelectObject(oldFont);
            oldFont = measure(smaller, pointSize * 8 / 10, measured);
        }
        CRect place(measured);
        place.OffsetRect(rect.left + (width - measured.Width()) / 2, rect.top + (height - measured.Height()) / 2);
        dc->SetBkMode(TRANSPARENT);
        // a halo in the background colour keeps the caption readable on the hatching
        dc->SetTextColor(backColour);
        static const int s_offsets[5][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {0, 0}};
        for (const auto& offset : s_offsets) {
            CRect r(place);
            r.OffsetRect(offset[0], offset[1]);
            dc->DrawText(caption, -1, &r, format);
        }
        dc->SetTextColor(captionColour == DEFAULT_COLOUR ? hatchColour : captionColour);
        CRect r(place);
        r.OffsetRect(-1, 0);
        dc->DrawText(caption, -1, &r, format);
        dc->SelectObject(oldFont);
    }
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

void EnableControlAndLabel(CWnd* control, BOOL enable)
{
    if (control == nullptr || control->GetSafeHwnd() == nullptr)
        return;
    control->EnableWindow(enable);
    CWnd* label = control->GetWindow(GW_HWNDPREV);
    if (label != nullptr)
        label->EnableWindow(enable);
}

void EnableDlgItemAndLabel(CWnd* dialog, UINT id, BOOL enable)
{
    if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr)
        return;
    EnableControlAndLabel(dialog->GetDlgItem(static_cast<int>(id)), enable);
}

COLORREF ColourFromHashName(const char* pattern)
{
    const char* hash = pattern != nullptr ? strchr(pattern, '#') : nullptr;
    if (hash == nullptr)
        return DEFAULT_COLOUR;
    if (strcmp(hash + 1, "green") == 0)
        return 0x009300;
    if (strcmp(hash + 1, "blue") == 0)
        return 0xFF0000;
    if (strcmp(hash + 1, "red") == 0)
        return 0x0000FF;
    return DEFAULT_COLOUR;
}

int GetMaxEditTextLength() { return g_nWindowsVersionCode < 5 ? 65535 : 0x400000; }

CString MakePathAbsolute(const char* path, const char* base)
{
    if (!IsRelativePath(path))
        return CString(path != nullptr ? path : "");
    return CombinePath(base, path);
}
