// Private: the reach of device coordinates. A picture's records may name
// coordinates, extents and scales whose device position lies far beyond any
// surface (or beyond what int or the painter can hold); positions are held
// within this reach before they become whole pixels or go to the painter.
// What lies beyond is never drawn, and the sum or difference of two held
// coordinates stays inside int. Included only by platform/gui .cpp files.
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace gdi {

inline constexpr int DEVICE_REACH = 1 << 29;
// Glyphs are placed within a smaller reach: the painter holds their positions
// in 64ths of a pixel in an int.
inline constexpr double TEXT_REACH = 1 << 24;

// A device coordinate held within the reach (NaN as 0).
inline double WithinReach(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, -static_cast<double>(DEVICE_REACH), static_cast<double>(DEVICE_REACH));
}

inline QPointF WithinReach(QPointF point) { return QPointF(WithinReach(point.x()), WithinReach(point.y())); }

// A rectangle given by two corners, each held within the reach.
inline QRectF WithinReach(QPointF corner, QPointF opposite)
{
    return QRectF(WithinReach(corner), WithinReach(opposite));
}

// A device coordinate rounded to a whole pixel within the reach.
inline int WholeDeviceCoordinate(double value) { return static_cast<int>(std::lround(WithinReach(value))); }

// Every pixel a device coordinate can name.
inline QRect DeviceReachRect()
{
    return QRect(QPoint(-DEVICE_REACH, -DEVICE_REACH), QPoint(DEVICE_REACH, DEVICE_REACH));
}

} // namespace gdi
