// A picture whose every pixel differs from its neighbours, in colour and (when
// the format has one) in alpha, so that drawing one pixel off, or a blend that
// rounds or weights wrongly, shows.
#pragma once

#include <QImage>

#include <random>

inline QImage PatternedImage(int width, int height, QImage::Format format, unsigned seed)
{
    QImage image(width, height, format);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int alpha = format == QImage::Format_RGB32 ? 255 : static_cast<int>(random() % 256);
            image.setPixel(x, y,
                           qRgba(static_cast<int>(random() % (alpha + 1)), static_cast<int>(random() % (alpha + 1)),
                                 static_cast<int>(random() % (alpha + 1)), alpha));
        }
    return image;
}
