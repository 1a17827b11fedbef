// The program's own cursors: each id loads the picture and hot spot that its
// resource holds, and the pictures are not the arrow nor each other.
#include "ui/cursor_ids.h"

#include "platform/core/win_resource.h"
#include "platform/gui/cursor_qt.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage PictureOf(HCURSOR cursor)
{
    return AfxCursorOf(cursor).pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(CursorResources, EachLoadsThePictureAndHotSpotOfItsResource)
{
    const struct Case {
        UINT id;
        QPoint hotSpot;
    } cases[] = {
        {IDC_DRAG_CLOSED_HAND, QPoint(15, 16)},
        {IDC_DRAG_OPEN_HAND, QPoint(15, 16)},
        {IDC_COLUMN_DIVIDER, QPoint(15, 15)},
    };
    std::vector<QImage> pictures;
    for (const Case& c : cases) {
        HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(c.id));
        ASSERT_NE(cursor, ::LoadCursor(nullptr, IDC_ARROW)) << c.id;
        HRSRC res = ::FindResource(nullptr, MAKEINTRESOURCE(c.id), RT_GROUP_CURSOR);
        ASSERT_NE(res, nullptr) << c.id;
        const auto* bytes = static_cast<const uchar*>(::LockResource(::LoadResource(nullptr, res)));
        QImage stored;
        ASSERT_TRUE(stored.loadFromData(bytes, static_cast<int>(::SizeofResource(nullptr, res)), "CUR")) << c.id;

        QImage picture = PictureOf(cursor);
        EXPECT_EQ(picture.size(), QSize(32, 32)) << c.id;
        EXPECT_EQ(picture, stored.convertToFormat(QImage::Format_ARGB32)) << c.id;
        EXPECT_EQ(AfxCursorOf(cursor).hotSpot(), c.hotSpot) << c.id;
        EXPECT_EQ(QPoint(bytes[10] | (bytes[11] << 8), bytes[12] | (bytes[13] << 8)), c.hotSpot) << c.id;
        // The hot spot lies on the drawing, not on a clear pixel beside it.
        EXPECT_EQ(qAlpha(picture.pixel(c.hotSpot)), 255) << c.id;
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << c.id;
        pictures.push_back(picture);
    }
}

} // namespace
