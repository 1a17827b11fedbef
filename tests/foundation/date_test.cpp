/*
 * Checks CDate and the free date functions: validation, day numbers, arithmetic, ordering, archive
 * bytes and key text. A date is a year, month and day in which 0 stands for a missing part, and
 * the tests rely on that convention throughout. Archive and key text forms are mostly read into a
 * date that already holds another value, so a load that changed nothing would show. StoreDate and
 * LoadDate carry dates through byte vectors and turn a prompt exception into a plain code.
 */
#include "foundation/date.h"

#include "foundation/prompt_exception.h"
#include "platform/core/system_time.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ValidationCase {
    int year, month, day;
    // TRUE lets the day, or the month and day together, be 0. The year is still required, so {0,
    // 0, 0, TRUE} fails.
    BOOL partial;
    const char* error; // NULL when valid
};

TEST(DateValidation, TableOfCases)
{
    // The rows fix the limits and which message wins. 1600 is accepted and 1599 is not; 1900 has
    // no 29 February because a century year is a leap year only when 400 divides it, as it does
    // 2000. With month and day both missing in strict mode, the month is reported.
    const ValidationCase cases[] = {
        {2000, 2, 29, FALSE, nullptr},
        {2004, 2, 29, FALSE, nullptr},
        {1900, 2, 29, FALSE, "Invalid day of the month 29 for Feb 1900"},
        {2003, 2, 29, FALSE, "Invalid day of the month 29 for Feb 2003"},
        {2003, 2, 30, FALSE, "Invalid day of the month 30 for Feb 2003"},
        {2003, 4, 31, FALSE, "Invalid day of the month 31 for Apr 2003"},
        {2003, 12, 32, FALSE, "Invalid day of the month 32 for Dec 2003"},
        {1599, 1, 1, FALSE, "Year must be given"},
        {0, 0, 0, TRUE, "Year must be given"},
        {1600, 1, 1, FALSE, nullptr},
        {2003, 13, 1, FALSE, "Invalid month"},
        {2003, -1, 1, TRUE, "Invalid month"},
        {2003, 0, 0, TRUE, nullptr},
        {2003, 5, 0, TRUE, nullptr},
        {2003, 0, 5, TRUE, "The day in the month must not be given unless the month is also given"},
        {2003, 5, 0, FALSE, "The day in the month must be given"},
        {2003, 0, 0, FALSE, "The month must be given"},
        {2003, 5, -3, TRUE, "Invalid day of the month -3 for May 2003"},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        CString error;
        BOOL ok = ValidateDate(c.year, c.month, c.day, c.partial, &error);
        if (c.error == nullptr) {
            EXPECT_TRUE(ok);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_STREQ(c.error, error);
        }
    }
}

TEST(DateValidation, FailedSetKeepsTheOldValue)
{
    CDate date(2001, 2, 3);
    CString error;
    // Partial mode excuses missing parts, not impossible ones, so 30 February still fails.
    EXPECT_FALSE(date.SetValidated(2003, 2, 30, TRUE, &error));
    EXPECT_EQ(CDate(2001, 2, 3), date);
    // SetYMD takes no partial flag and refuses a missing day.
    EXPECT_FALSE(date.SetYMD(2003, 5, 0));
    EXPECT_EQ(CDate(2001, 2, 3), date);
    EXPECT_TRUE(date.SetYMD(2003, 5, 1));
    EXPECT_EQ(CDate(2003, 5, 1), date);
}

TEST(DayNumbers, KnownValuesAndRoundTrip)
{
    // These are Julian day numbers of the Gregorian calendar. The arguments run day, month, year,
    // while DaysInMonth and DayOfWeek take the year first.
    EXPECT_EQ(1721426, DateToDayNumber(1, 1, 1));
    EXPECT_EQ(2305448, DateToDayNumber(1, 1, 1600));
    EXPECT_EQ(2451545, DateToDayNumber(1, 1, 2000));
    long first, next;
    int lengths[12];
    // The second result is the first day of the following year, so the difference is the length of
    // the year: 366 for 2000. The lengths array counts from 0, which puts February at index 1.
    GetYearBounds(2000, &first, &next, lengths);
    EXPECT_EQ(2451545, first);
    EXPECT_EQ(2451545 + 366, next);
    EXPECT_EQ(29, lengths[1]);
    // 800 * 366 days covers two full 400-year cycles of 146097 days each. That cycle is not a
    // multiple of 37, so the second pass samples other calendar days than the first.
    for (long n = 2305448; n < 2305448 + 800 * 366; n += 37) {
        int d, m, y;
        DayNumberToDate(n, &d, &m, &y);
        ASSERT_EQ(n, DateToDayNumber(d, m, y)) << y << "-" << m << "-" << d;
        ASSERT_GE(d, 1);
        ASSERT_LE(d, DaysInMonth(y, m));
    }
}

TEST(DayNumbers, MonthLengthsAndWeekdays)
{
    EXPECT_EQ(29, DaysInMonth(2000, 2));
    EXPECT_EQ(28, DaysInMonth(1900, 2));
    EXPECT_EQ(31, DaysInMonth(2003, 12));
    // A month outside 1 to 12 gives -1, not a length, so callers have to test for it before
    // adding.
    EXPECT_EQ(-1, DaysInMonth(2003, 0));
    EXPECT_EQ(-1, DaysInMonth(2003, 13));
    // Weekdays count from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(7, DayOfWeek(2000, 1, 1));   // Saturday
    EXPECT_EQ(6, DayOfWeek(2003, 3, 7));   // Friday
    EXPECT_EQ(1, DayOfWeek(2026, 12, 13)); // Sunday
    EXPECT_EQ(5, DayOfWeek(1600, 3, 2));   // Thursday
}

TEST(DateArithmetic, DaysMonthsYears)
{
    CDate d(1999, 12, 31);
    EXPECT_EQ(CDate(2000, 1, 1), d.AddDays(1));
    CDate partial(2003, 0, 0);
    // Missing parts count as 1 in day arithmetic: 2003 alone is taken as 1 January, and one day
    // later is 2 January.
    EXPECT_EQ(CDate(2003, 1, 2), partial.AddDays(1));
    CDate march(2000, 3, 1);
    EXPECT_EQ(CDate(2000, 2, 29), march.SubtractDays(1));
    CDate back(2000, 1, 1);
    EXPECT_EQ(CDate(1999, 12, 22), back.AddDays(-10));

    CDate dec(2003, 12, 15);
    EXPECT_EQ(CDate(2004, 1, 15), dec.AddMonths(1));
    CDate dec2(2003, 12, 15);
    // 12 + 13 = 25 months, which is two whole years and month 1, hence January 2005.
    EXPECT_EQ(CDate(2005, 1, 15), dec2.AddMonths(13));
    CDate jan31(2003, 1, 31);
    EXPECT_EQ(CDate(2003, 2, 31), jan31.AddMonths(1)); // the day is kept
    CDate year(2003, 0, 0);
    // A missing month counts as January, so adding 2 gives month 3, while the missing day stays
    // missing.
    EXPECT_EQ(CDate(2003, 3, 0), year.AddMonths(2));

    CDate leap(2004, 2, 29);
    EXPECT_EQ(CDate(2005, 2, 29), leap.AddYears(1));

    // 31 days of January and 29 of February 2000 make 60. The sign is negative when the argument
    // is the earlier date.
    EXPECT_EQ(60, CDate(2000, 1, 1).DaysTo(CDate(2000, 3, 1)));
    EXPECT_EQ(-60, CDate(2000, 3, 1).DaysTo(CDate(2000, 1, 1)));
}

TEST(DateComparison, MissingPartsSortFirst)
{
    EXPECT_TRUE(CDate(2003, 0, 0) < CDate(2003, 1, 1));
    EXPECT_TRUE(CDate(2003, 5, 0) < CDate(2003, 5, 1));
    EXPECT_TRUE(CDate(2003, 12, 31) < CDate(2004, 0, 0));
    EXPECT_TRUE(CDate(2004, 1, 1) > CDate(2003, 12, 31));
    EXPECT_FALSE(CDate(2003, 5, 1) < CDate(2003, 5, 1));
}

TEST(DateComparison, AgainstToday)
{
    // Fixes today as 15 June 2010, so the expectations hold on whatever day the tests run.
    AfxSetTestClockLocal(2010, 6, 15);
    EXPECT_TRUE(CDate(2009, 12, 31).CompareToToday());
    EXPECT_FALSE(CDate(2011, 1, 1).CompareToToday());
    // A missing part never makes the date earlier. 2010 alone and June 2010 are not before today,
    // but May 2010 is, since its month already decides.
    EXPECT_FALSE(CDate(2010, 0, 0).CompareToToday());
    EXPECT_TRUE(CDate(2010, 5, 0).CompareToToday());
    EXPECT_FALSE(CDate(2010, 6, 0).CompareToToday());
    EXPECT_TRUE(CDate(2010, 6, 14).CompareToToday());
    EXPECT_FALSE(CDate(2010, 6, 15).CompareToToday());
    CDate today;
    today.SetToday();
    EXPECT_EQ(CDate(2010, 6, 15), today);
    // The clock setting outlives the test, so it has to be cleared for the tests that follow.
    AfxClearTestClock();
}

std::vector<BYTE> StoreDate(const CDate& date)
{
    return StoreToBytes([&](CArchive& ar) { date.Store(ar); });
}

// Loads a date from the bytes; returns the prompt exception's code, or -1
// when the load succeeded.
int LoadDate(const std::vector<BYTE>& bytes, CDate& date)
{
    try {
        LoadFromBytes(bytes, [&](CArchive& ar) { date.Load(ar); });
    } catch (CPromptException* e) {
        // The code is copied out first because Delete() may free the exception object.
        int code = e->m_nCode;
        EXPECT_EQ(8077u, e->m_nMessageId);
        e->Delete();
        return code;
    }
    return -1;
}

TEST(DateArchive, BytesAndDamagedForms)
{
    EXPECT_EQ((std::vector<BYTE>{0, 0}), StoreDate(CDate()));
    // After a 0 byte comes a flag: 0 for no date, 1 when one follows. The year is two bytes, low
    // byte first: 0xD3 + 7 * 256 = 2003. Month and day take one byte each.
    EXPECT_EQ((std::vector<BYTE>{0, 1, 0xD3, 0x07, 5, 0}), StoreDate(CDate(2003, 5, 0)));

    CDate date(1999, 1, 1);
    EXPECT_EQ(-1, LoadDate({0, 1, 0xD3, 0x07, 5, 0}, date));
    EXPECT_EQ(CDate(2003, 5, 0), date);
    EXPECT_EQ(-1, LoadDate({0, 0}, date));
    EXPECT_TRUE(date.IsEmpty());
    date = CDate(1999, 1, 1);
    // A stored year of 0 empties the date, even with month 5 and day 6 behind it.
    EXPECT_EQ(-1, LoadDate({0, 1, 0, 0, 5, 6}, date));
    EXPECT_TRUE(date.IsEmpty());
    // A wrong first byte gives code 0, a flag other than 0 or 1 gives code 1.
    EXPECT_EQ(0, LoadDate({1, 0}, date));
    EXPECT_EQ(1, LoadDate({0, 2}, date));
}

TEST(DateArchive, TruncatedFormRaisesTheArchiveError)
{
    CDate date;
    bool thrown = false;
    try {
        // The data ends halfway through the year, and this error comes from the archive, not as a
        // prompt exception.
        LoadFromBytes({0, 1, 0xD3}, [&](CArchive& ar) { date.Load(ar); });
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(DateKeyText, BothWays)
{
    EXPECT_STREQ("2003_5_0", CDate(2003, 5, 0).ToKeyText());
    EXPECT_STREQ("0_0_0", CDate().ToKeyText());
    CDate date(1, 2, 3);
    EXPECT_TRUE(date.FromKeyText("2003_5_0"));
    EXPECT_EQ(CDate(2003, 5, 0), date);
    // A lone dash is read as a missing part.
    EXPECT_TRUE(date.FromKeyText("2003_-_0"));
    EXPECT_EQ(CDate(2003, 0, 0), date);
    // Exactly three non-empty parts are needed; too few, too many, an empty one or a letter is
    // refused, and the date keeps its value.
    const char* rejected[] = {"2003_5", "", "2003__0", "2003_5_", "x_1_1", "2003_5_1_2"};
    for (const char* text : rejected) {
        CDate kept(1, 2, 3);
        EXPECT_FALSE(kept.FromKeyText(text)) << text;
        EXPECT_EQ(CDate(1, 2, 3), kept) << text;
    }
    EXPECT_FALSE(date.FromKeyText(nullptr));
}

TEST(DateKeyText, AbsurdStoredPartsDoNotHang)
{
    // Key texts are stored without validation; arithmetic on them must end.
    CDate date;
    // The year is the largest int, so the test passes here simply by returning from AddDays.
    ASSERT_TRUE(date.FromKeyText("2147483647_12_31"));
    date.AddDays(1);
    ASSERT_TRUE(date.FromKeyText("-2147483647_1_1"));
    date.AddDays(-1);
    ASSERT_TRUE(date.FromKeyText("2003_99_99"));
    date.AddDays(1);
    EXPECT_GE(date.m_nMonth, 1);
    EXPECT_LE(date.m_nMonth, 12);
}

} // namespace
