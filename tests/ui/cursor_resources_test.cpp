// The program's own cursors: each id loads the picture and hot spot that its
// resource holds, and the pictures are not the arrow nor each other.
#include "ui/cursor_ids.h"

#include "tests/ui/cursor_resource_check.h"

#include <vector>

namespace {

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
        QImage picture = CheckedCursorResource(c.id, c.hotSpot);
        ASSERT_FALSE(picture.isNull()) << c.id;
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << c.id;
        pictures.push_back(picture);
    }
}

} // namespace
