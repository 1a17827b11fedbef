// The program has an icon of its own (resource 103): an icon file with a
// large and a small picture.
#include "platform/core/win_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(ProgramIcon, IsAnIconFileWithALargeAndASmallPicture)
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
        sides.insert(entry[0]);
        DWORD length = entry[8] | entry[9] << 8 | entry[10] << 16 | static_cast<DWORD>(entry[11]) << 24;
        DWORD offset = entry[12] | entry[13] << 8 | entry[14] << 16 | static_cast<DWORD>(entry[15]) << 24;
        ASSERT_LE(offset + length, size) << "picture " << i << " lies inside the file";
        EXPECT_EQ(std::memcmp(bytes + offset, "\x89PNG", 4), 0) << "picture " << i;
    }
    EXPECT_EQ(sides, (std::set<int>{16, 32}));
}
