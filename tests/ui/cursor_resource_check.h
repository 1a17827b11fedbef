// Checks one of the program's own cursors: the id loads the picture and hot
// spot that its resource holds, and the hot spot lies on the drawing.
#pragma once

#include "platform/core/win_resource.h"
#include "platform/gui/cursor_qt.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPoint>

#include <gtest/gtest.h>

// The picture the id loads; a null image when it has none of its own.
inline QImage CheckedCursorResource(UINT id, QPoint hotSpot)
{
    HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    HRSRC res = ::FindResource(nullptr, MAKEINTRESOURCE(id), RT_GROUP_CURSOR);
    if (cursor == ::LoadCursor(nullptr, IDC_ARROW) || res == nullptr) {
        ADD_FAILURE() << id << ": no cursor resource";
        return QImage();
    }
    const auto* bytes = static_cast<const uchar*>(::LockResource(::LoadResource(nullptr, res)));
    QImage stored;
    EXPECT_TRUE(stored.loadFromData(bytes, static_cast<int>(::SizeofResource(nullptr, res)), "CUR")) << id;

    QImage picture = AfxCursorOf(cursor).pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(picture.size(), QSize(32, 32)) << id;
    EXPECT_EQ(picture, stored.convertToFormat(QImage::Format_ARGB32)) << id;
    EXPECT_EQ(AfxCursorOf(cursor).hotSpot(), hotSpot) << id;
    EXPECT_EQ(QPoint(bytes[10] | (bytes[11] << 8), bytes[12] | (bytes[13] << 8)), hotSpot) << id;
    // The hot spot lies on the drawing, not on a clear pixel beside it.
    if (picture.valid(hotSpot)) {
        EXPECT_EQ(qAlpha(picture.pixel(hotSpot)), 255) << id;
    }
    return picture;
}
