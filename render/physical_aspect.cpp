#include "render/physical_aspect.h"

#include "platform/gui/dc.h"

#include <algorithm>
#include <cmath>

namespace {

// Millimetres per pixel across and down. The device's pixels per inch give
// them exactly; its sizes in whole millimetres would bend the proportions of
// a small memory bitmap.
void MillimetresPerPixel(CDC* dc, double& across, double& down)
{
    int dpiX = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSX) : 0;
    int dpiY = dc != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) : 0;
    across = dpiX > 0 ? 25.4 / dpiX : 1.0;
    down = dpiY > 0 ? 25.4 / dpiY : 1.0;
}

int Round(double value) { return static_cast<int>(std::lround(std::clamp(value, -2.0e9, 2.0e9))); }

} // namespace

CSize FitSizeToPhysicalAspect(CDC* dc, SIZE box, double contentWidth, double contentHeight)
{
    if (contentWidth < 0.005 || contentHeight < 0.005)
        return CSize(box);
    double across, down;
    MillimetresPerPixel(dc, across, down);
    double m = std::min(box.cx * across / contentWidth, box.cy * down / contentHeight);
    return CSize(Round(contentWidth * m / across), Round(contentHeight * m / down));
}

CSize FitSizeToPhysicalAspect(CDC* dc, SIZE box, SIZE content)
{
    if (content.cx < 1 || content.cy < 1)
        return CSize(box);
    return FitSizeToPhysicalAspect(dc, box, static_cast<double>(content.cx), static_cast<double>(content.cy));
}
