#include "platform/core/mul_div.h"
#include "platform/core/time_value.h"

#include "platform/core/exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

// Local time is UTC in these tests, whatever the machine says.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz)
            m_tz = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override
    {
        AfxClearTestClock();
        if (m_hadTz)
            ::setenv("TZ", m_tz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    bool m_hadTz = false;
    std::string m_tz;
};

TEST_F(TimeTest, TestClockSetsNowForEveryReader)
{
    AfxSetTestClockLocal(2024, 2, 29, 13, 45, 10);
    ASSERT_TRUE(AfxIsTestClockSet());
    SYSTEMTIME st{};
    GetLocalTime(&st);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 2);
    EXPECT_EQ(st.wDay, 29);
    EXPECT_EQ(st.wDayOfWeek, 4); // Thursday
    EXPECT_EQ(st.wHour, 13);
    EXPECT_EQ(st.wMinute, 45);
    EXPECT_EQ(st.wSecond, 10);
    const CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(now.GetYear(), 2024);
    EXPECT_EQ(now.GetDayOfWeek(), 5);
    AfxAdvanceTestClock(11 * 3600);
    EXPECT_EQ(CTime::GetCurrentTime().GetDay(), 1);
    EXPECT_EQ(CTime::GetCurrentTime().GetMonth(), 3);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    EXPECT_EQ(AfxUnixFromFileTime(ft), CTime::GetCurrentTime().GetTime());
    AfxClearTestClock();
    EXPECT_GT(CTime::GetCurrentTime().GetYear(), 2024);
}

TEST_F(TimeTest, CTimeFieldsFormatAndArithmetic)
{
    const CTime t(1999, 12, 31, 23, 59, 58);
    EXPECT_EQ(t.GetTime(), 946684798);
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S %A"), CString("1999-12-31 23:59:58 Friday"));
    EXPECT_EQ(t.Format("caf\xE9 %d"), CString("caf\xE9 31")); // Windows-1252 text survives
    const CTime later = t + CTimeSpan(0, 0, 0, 3);
    EXPECT_EQ(later.GetYear(), 2000);
    EXPECT_EQ(later.GetSecond(), 1);
    const CTimeSpan span = CTime(2000, 3, 1, 0, 0, 0) - CTime(2000, 2, 1, 12, 30, 15);
    EXPECT_EQ(span.GetDays(), 28);
    EXPECT_EQ(span.GetHours(), 11);
    EXPECT_EQ(span.GetMinutes(), 29);
    EXPECT_EQ(span.GetSeconds(), 45);
    EXPECT_EQ(span.Format("%D days %H:%M:%S"), CString("28 days 11:29:45"));
    EXPECT_LT(t, later);
    SYSTEMTIME st{};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(CTime(st), t);
    const FILETIME ft = AfxFileTimeFromUnix(t.GetTime());
    EXPECT_EQ(CTime(ft), t);
}

TEST_F(TimeTest, InvalidDatesRaiseInvalidArgument)
{
    const int bad[][6] = {{1899, 1, 1, 0, 0, 0},  {2000, 13, 1, 0, 0, 0}, {2000, 1, 0, 0, 0, 0},
                          {2000, 1, 1, 24, 0, 0}, {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, 60}};
    for (const auto& b : bad) {
        try {
            CTime t(b[0], b[1], b[2], b[3], b[4], b[5]);
            ADD_FAILURE() << "accepted " << b[0] << "-" << b[1] << "-" << b[2];
        } catch (CException* e) {
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
            e->Delete();
        }
    }
}

TEST_F(TimeTest, FileTimeConversions)
{
    SYSTEMTIME st{2001, 9, 0, 9, 1, 46, 40, 123};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    EXPECT_EQ(AfxUnixFromFileTime(ft), 1000000000);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wMilliseconds, 123);
    EXPECT_EQ(back.wDayOfWeek, 0); // a Sunday
    SYSTEMTIME bad{2001, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
    FILETIME epoch{0, 0};
    ASSERT_TRUE(FileTimeToSystemTime(&epoch, &back));
    EXPECT_EQ(back.wYear, 1601);
    FILETIME a = AfxFileTimeFromUnix(5), b = AfxFileTimeFromUnix(6);
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

TEST(MulDivTest, RoundsHalvesAwayFromZero)
{
    const struct {
        int a, b, c, result;
    } cases[] = {
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {3, 1, -2, -2},
        {-3, -1, 2, 2},
        {5, 1, 4, 1},
        {6, 1, 4, 2},
        {7, 1, 4, 2},
        {-7, 1, 4, -2},
        {2, 1, 3, 1},
        {1, 1, 3, 0},
        {-2, 1, 3, -1},
        {100, 254, 72, 353},
        {0, 5, 7, 0},
        {10, 0, 3, 0},
        {5, 3, 0, -1},
        {INT_MAX, 2, 1, -1},
        {INT_MAX, 2, 2, INT_MAX},
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
        {65536, 65536, 65536, 65536},
        {300, 1440, 1000, 432},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
}

} // namespace
