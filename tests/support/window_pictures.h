// Pictures of windows for the window tests: each test process grabs to files
// of its own (test processes run side by side), and a few checks of what a
// user would see in them (text present in a row, a line through a title).
#pragma once

#include "platform/gui/wnd.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The folder of this process's pictures: $TMPDIR/stirpex-pictures-<pid>.
inline std::string PictureFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/stirpex-pictures-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0755);
    return folder;
}

inline std::string PicturePath(const std::string& fileName) { return PictureFolder() + "/" + fileName; }

// The window as the user sees it, kept as <name>.png in the process's folder.
inline QImage GrabPicture(CWnd& wnd, const std::string& name)
{
    std::string png = PicturePath(name + ".png");
    if (!wnd.SaveImageToFile(png.c_str()))
        return QImage();
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

// How far apart two colours are (the largest difference of a channel).
inline int ColourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The most frequent colour of an area: its background.
inline QRgb CommonColour(const QImage& img, QRect area)
{
    area &= img.rect();
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            best = colour;
            most = count;
        }
    return best;
}

// Pixels of an area that stand out clearly from a colour: the ink of text
// or lines drawn on that background.
inline int InkPixels(const QImage& img, QRect area, QRgb background, int tolerance = 64)
{
    area &= img.rect();
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ColourDistance(img.pixel(x, y), background) > tolerance)
                ++ink;
    return ink;
}

// Ink against the area's own most frequent colour.
inline int InkPixels(const QImage& img, const QRect& area) { return InkPixels(img, area, CommonColour(img, area)); }

// The rows of an area that hold ink (top to bottom, relative to the image).
inline std::vector<int> InkRows(const QImage& img, QRect area, QRgb background, int tolerance = 64)
{
    area &= img.rect();
    std::vector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (InkPixels(img, QRect(area.left(), y, area.width(), 1), background, tolerance) > 0)
            rows.push_back(y);
    return rows;
}
