// Glyph images carved out of shared blocks of memory: each is clear when made,
// holds pixels of its own, and keeps them while the blocks move on.
#include "platform/gui/glyph_pixels_qt.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

bool AllClear(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != 0)
                return false;
    }
    return true;
}

uchar Mark(size_t index, int x, int y) { return static_cast<uchar>((index * 7 + size_t(x) * 3 + size_t(y)) % 251); }

TEST(GlyphPixels, ImagesAreClearAndKeepTheirOwnPixels)
{
    // More than one block's worth, of varied sizes, each written all over once made.
    std::vector<std::pair<size_t, QImage>> images;
    for (size_t index = 0; index < 400; ++index) {
        const int width = 20 + int(index * 7 % 90), height = 30 + int(index * 13 % 110);
        QImage image = gdi::ClearGlyphImage(width, height);
        ASSERT_EQ(image.size(), QSize(width, height));
        ASSERT_EQ(image.format(), QImage::Format_Alpha8);
        ASSERT_TRUE(AllClear(image)) << "image " << index;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                const_cast<uchar*>(image.constScanLine(y))[x] = Mark(index, x, y);
        images.emplace_back(index, image);
        // Some go again at once, as the images of a trimmed cache do.
        if (index % 5 == 4)
            images.erase(images.begin() + long(index % 3));
    }
    for (const auto& [index, image] : images) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.constScanLine(y)[x], Mark(index, x, y)) << "image " << index << " at " << x << "," << y;
    }
}

// A glyph too large to share a block, and sizes that make no image.
TEST(GlyphPixels, LargeAndEmptyImages)
{
    const QImage large = gdi::ClearGlyphImage(1200, 1200);
    ASSERT_EQ(large.size(), QSize(1200, 1200));
    EXPECT_EQ(large.format(), QImage::Format_Alpha8);
    EXPECT_TRUE(AllClear(large));
    EXPECT_TRUE(gdi::ClearGlyphImage(0, 10).isNull());
    EXPECT_TRUE(gdi::ClearGlyphImage(10, 0).isNull());
}

} // namespace
