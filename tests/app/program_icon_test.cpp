// The program has an icon of its own (resource 103): an icon file with a picture of each
// size the desktop asks for, from 16 to 256 pixels, which every window shows.
#include "platform/core/win_resource.h"
#include "platform/gui/wnd.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(ProgramIcon, IsAnIconFileWithAPictureOfEachSize)
{
    HRSRC found = ::FindResource(nullptr, MAKEINTRESOURCE(103), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(::LockResource(::LoadResource(nullptr, found)));
    DWORD size = ::SizeofResource(nullptr, found);
    ASSERT_NE(bytes, nullptr);
    ASSERT_GE(size, 6u);
    // Header: reserved 0, type 1 (icon), the number of pictures.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 1);
    int count = bytes[4] | bytes[5] << 8;
    ASSERT_GE(size, 6u + 16u * static_cast<DWORD>(count));
    std::set<int> sides;
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = bytes + 6 + 16 * i;
        sides.insert(entry[0] == 0 ? 256 : entry[0]); // a side of 256 is written as 0
        DWORD length = entry[8] | entry[9] << 8 | entry[10] << 16 | static_cast<DWORD>(entry[11]) << 24;
        DWORD offset = entry[12] | entry[13] << 8 | entry[14] << 16 | static_cast<DWORD>(entry[15]) << 24;
        ASSERT_LE(offset + length, size) << "picture " << i << " lies inside the file";
        EXPECT_EQ(std::memcmp(bytes + offset, "\x89PNG", 4), 0) << "picture " << i;
    }
    EXPECT_EQ(sides, (std::set<int>{16, 32, 48, 64, 128, 256}));
}

// The picture of this size in the program's icon file.
QImage ProgramIconPicture(int side)
{
    HRSRC found = ::FindResource(nullptr, MAKEINTRESOURCE(103), RT_GROUP_ICON);
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, found)));
    QByteArray file(bytes, static_cast<qsizetype>(::SizeofResource(nullptr, found)));
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "ICO");
    for (QImage picture = reader.read(); !picture.isNull(); picture = reader.read()) {
        if (picture.width() == side)
            return picture.convertToFormat(QImage::Format_ARGB32);
        if (!reader.jumpToNextImage())
            break;
    }
    return QImage();
}

// Not the window manager's blank icon: the program's own, on a window like the main one
// and on a dialog, none of which was given an icon of its own.
TEST(ProgramIcon, ShowsInTheTitleBarOfEveryWindow)
{
    const QImage expected = ProgramIconPicture(32);
    ASSERT_FALSE(expected.isNull());
    const struct {
        const char* title;
        DWORD style;
    } windows[] = {
        {"Main window of the icon test", WS_OVERLAPPEDWINDOW},
        {"Dialog of the icon test", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.title);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, w.title, w.style | WS_VISIBLE, 10, 20, 300, 200, nullptr, nullptr));
        QWidget* shown = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == w.title)
                shown = top;
        ASSERT_NE(shown, nullptr);
        const QImage icon = shown->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(icon, expected);
        // The desktop is given every size: a large one is never a small one enlarged.
        for (int side : {16, 48, 64, 128, 256}) {
            SCOPED_TRACE(side);
            EXPECT_TRUE(shown->windowIcon().availableSizes().contains(QSize(side, side)));
            const QImage picture = ProgramIconPicture(side);
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(shown->windowIcon().pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32), picture);
        }
        wnd.DestroyWindow();
    }
}
