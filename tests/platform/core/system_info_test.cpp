#include "platform/core/system_info.h"
#include "platform/core/win_error.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInfoTest, ReportsAModernWindows)
{
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
    EXPECT_STREQ(info.szCSDVersion, "");
    OSVERSIONINFOEX ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    ASSERT_TRUE(GetVersionEx(&ex));
    EXPECT_EQ(ex.dwMajorVersion, 10u);
    OSVERSIONINFO bad{};
    bad.dwOSVersionInfoSize = 12;
    EXPECT_FALSE(GetVersionEx(&bad));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(SystemInfoTest, MemoryFiguresAreClampedInTheOldForm)
{
    MEMORYSTATUSEX ex{};
    ex.dwLength = sizeof ex;
    ASSERT_TRUE(GlobalMemoryStatusEx(&ex));
    EXPECT_GT(ex.ullTotalPhys, 0u);
    EXPECT_LE(ex.ullAvailPhys, ex.ullTotalPhys);
    MEMORYSTATUS old{};
    GlobalMemoryStatus(&old);
    EXPECT_EQ(old.dwTotalPhys, ex.ullTotalPhys > 0xFFFFFFFFull ? SIZE_T{0xFFFFFFFFu} : ex.ullTotalPhys);
    EXPECT_LE(old.dwTotalVirtual, SIZE_T{0xFFFFFFFFu});
}

} // namespace
