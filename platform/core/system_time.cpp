/*
 * Supplies the Windows time calls from POSIX clocks and converts between time_t, SYSTEMTIME and
 * FILETIME, the last being a count of 100-nanosecond ticks since 1601. The calls that tell the
 * date and time draw on AfxGetCurrentTime, so setting the test clock moves them together. The tick
 * counts and Sleep run on real time regardless. Conversions go through a signed 64-bit tick count
 * and shift between the 1601 and 1970 epochs in whole seconds.
 */
#include "platform/core/system_time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr long long kEpochDifference = 11644473600LL;
constexpr long long kTicksPerSecond = 10000000LL;

std::atomic<bool> g_testClockSet{false};
std::atomic<long long> g_testClockSeconds{0};

// A value with the top bit set comes out negative, which FileTimeToSystemTime uses to refuse it.
long long FileTimeTicks(const FILETIME& ft)
{
    return static_cast<long long>((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME TicksToFileTime(long long ticks)
{
    const auto u = static_cast<ULONGLONG>(ticks);
    return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Counts years from March, so that the leap day falls at the end of a year; January and
    // February belong to the year before.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted by 399 to round down to their
    // 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The day within the March-based year. The 153 / 5 term gives the days before the month: for 1
    // April the shifted month is 1, (153 + 2) / 5 = 31, and the result is 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days, and 719468 is the day number of 1970-01-01 counted
    // from 1 March of year 0, so that date gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Offset of local time from UTC, in seconds, at a UTC moment.
long LocalOffsetAt(std::time_t utc)
{
    std::tm local{};
    // When the moment cannot be broken down, local time is treated as UTC.
    if (::localtime_r(&utc, &local) == nullptr)
        return 0;
    // tm_gmtoff already includes summer time where it applies at that moment.
    return local.tm_gmtoff;
}

} // namespace

void AfxTmToSystemTime(const std::tm& t, int milliseconds, SYSTEMTIME* st)
{
    // A tm counts years from 1900 and months from 0; SYSTEMTIME holds the full year and months
    // from 1.
    st->wYear = static_cast<WORD>(t.tm_year + 1900);
    st->wMonth = static_cast<WORD>(t.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st->wDay = static_cast<WORD>(t.tm_mday);
    st->wHour = static_cast<WORD>(t.tm_hour);
    st->wMinute = static_cast<WORD>(t.tm_min);
    st->wSecond = static_cast<WORD>(t.tm_sec);
    st->wMilliseconds = static_cast<WORD>(milliseconds);
}

std::time_t AfxGetCurrentTime(int* milliseconds)
{
    if (g_testClockSet.load()) {
        // The test clock keeps whole seconds, so the milliseconds are 0 while it is set.
        if (milliseconds != nullptr)
            *milliseconds = 0;
        return static_cast<std::time_t>(g_testClockSeconds.load());
    }
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    if (milliseconds != nullptr)
        *milliseconds = static_cast<int>(ts.tv_nsec / 1000000);
    return ts.tv_sec;
}

void AfxSetTestClock(std::time_t utcSeconds)
{
    // The seconds are stored before the flag, so that a thread that sees the flag set also finds
    // the new time.
    g_testClockSeconds.store(static_cast<long long>(utcSeconds));
    g_testClockSet.store(true);
}

std::time_t AfxMakeLocalTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative dst lets mktime work out whether summer time applies. mktime also carries fields
    // that are out of range: month 13 becomes January of the next year.
    t.tm_isdst = dst;
    return std::mktime(&t);
}

void AfxSetTestClockLocal(int year, int month, int day, int hour, int minute, int second)
{
    AfxSetTestClock(AfxMakeLocalTime(year, month, day, hour, minute, second, -1));
}

// Moves the stored seconds without setting the flag: the system clock stays in use unless the test
// clock has been set, and a later AfxSetTestClock overwrites the change.
void AfxAdvanceTestClock(std::time_t seconds) { g_testClockSeconds.fetch_add(static_cast<long long>(seconds)); }

void AfxClearTestClock() { g_testClockSet.store(false); }

BOOL AfxIsTestClockSet() { return g_testClockSet.load() ? TRUE : FALSE; }

void GetSystemTime(SYSTEMTIME* st)
{
    int ms = 0;
    const std::time_t now = AfxGetCurrentTime(&ms);
    std::tm t{};
    ::gmtime_r(&now, &t);
    AfxTmToSystemTime(t, ms, st);
}

void GetLocalTime(SYSTEMTIME* st)
{
    int ms = 0;
    const std::time_t now = AfxGetCurrentTime(&ms);
    std::tm t{};
    ::localtime_r(&now, &t);
    AfxTmToSystemTime(t, ms, st);
}

void GetSystemTimeAsFileTime(FILETIME* ft)
{
    int ms = 0;
    const std::time_t now = AfxGetCurrentTime(&ms);
    *ft = AfxFileTimeFromUnix(now, ms * 1000000L);
}

ULONGLONG GetTickCount64()
{
    // The steady clock does not jump when the system time is changed. Its starting point is
    // unspecified, so use differences between two counts, not a count by itself.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Keeps the low 32 bits, which wrap after about 49.7 days. Subtracting two counts as DWORD still
// gives the right interval across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

FILETIME AfxFileTimeFromUnix(std::time_t seconds, long nanoseconds)
{
    // Anything below 100 nanoseconds is cut off. Second 0 of 1970 becomes 116444736000000000
    // ticks.
    return TicksToFileTime((static_cast<long long>(seconds) + kEpochDifference) * kTicksPerSecond + nanoseconds / 100);
}

std::time_t AfxUnixFromFileTime(const FILETIME& ft)
{
    // The fraction of a second is dropped; for moments from 1601 up to 1970 the result is
    // negative.
    return static_cast<std::time_t>(FileTimeTicks(ft) / kTicksPerSecond - kEpochDifference);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft)
{
    // wDayOfWeek is not looked at, so a wrong weekday does not make the call fail.
    if (st == nullptr || ft == nullptr || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 ||
        st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999 || st->wYear < 1601 ||
        st->wYear > 30827)
        return FALSE;
    // Refuse a day the month does not have (31 April, 29 February of a common year).
    const long long days = DaysFromCivil(st->wYear, st->wMonth, st->wDay);
    // 31 April gets the same day number as 1 May, which the comparison below catches. December
    // needs the first of January of the following year.
    const unsigned nextMonth = st->wMonth == 12 ? 1 : st->wMonth + 1u;
    const long long firstOfNext = DaysFromCivil(st->wMonth == 12 ? st->wYear + 1 : st->wYear, nextMonth, 1);
    if (days >= firstOfNext)
        return FALSE;
    const long long seconds = days * 86400LL + st->wHour * 3600LL + st->wMinute * 60LL + st->wSecond;
    *ft = TicksToFileTime((seconds + kEpochDifference) * kTicksPerSecond + st->wMilliseconds * 10000LL);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st)
{
    if (ft == nullptr || st == nullptr)
        return FALSE;
    const long long ticks = FileTimeTicks(*ft);
    if (ticks < 0)
        return FALSE;
    // Divided before the epochs are shifted: the tick count is not negative here, so the division
    // rounds down for dates before 1970 too.
    const std::time_t seconds = static_cast<std::time_t>(ticks / kTicksPerSecond - kEpochDifference);
    std::tm t{};
    if (::gmtime_r(&seconds, &t) == nullptr)
        return FALSE;
    // A millisecond is 10000 ticks: 12345678 ticks are 1 second and a rest of 2345678, which gives
    // 234 ms.
    AfxTmToSystemTime(t, static_cast<int>((ticks % kTicksPerSecond) / 10000), st);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local)
{
    if (ft == nullptr || local == nullptr)
        return FALSE;
    const long long ticks = FileTimeTicks(*ft);
    // The offset is looked up at the file's own moment, so a summer date gets summer time even
    // when the call is made in winter.
    const long offset = LocalOffsetAt(static_cast<std::time_t>(ticks / kTicksPerSecond - kEpochDifference));
    *local = TicksToFileTime(ticks + offset * kTicksPerSecond);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft)
{
    if (ft == nullptr || local == nullptr)
        return FALSE;
    const long long ticks = FileTimeTicks(*local);
    // The offset at the local moment read as UTC is right except within the
    // hour around a change of summer time, as on Windows.
    const long offset = LocalOffsetAt(static_cast<std::time_t>(ticks / kTicksPerSecond - kEpochDifference));
    *ft = TicksToFileTime(ticks - offset * kTicksPerSecond);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    // Compared unsigned, so that values with the top bit set sort after the others instead of
    // before them. Neither pointer may be null.
    const auto ua = static_cast<ULONGLONG>(FileTimeTicks(*a));
    const auto ub = static_cast<ULONGLONG>(FileTimeTicks(*b));
    return ua < ub ? -1 : (ua > ub ? 1 : 0);
}
