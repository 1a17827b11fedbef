// System time: SYSTEMTIME, FILETIME, the current time, tick counts, and the
// one clock of the program.
//
// Every reading of the current date and time in the program goes through
// AfxGetCurrentTime (GetLocalTime, GetSystemTime, CTime::GetCurrentTime use
// it), never the C library's time() directly, so that a test can set "now"
// with AfxSetTestClock. Local time follows the TZ of the process.
// GetTickCount measures elapsed time and is never frozen by the test clock.
#pragma once

#include "platform/core/win_types.h"

#include <ctime>

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;
typedef FILETIME* PFILETIME;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;     // 1..12
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;
typedef SYSTEMTIME* PSYSTEMTIME;

// ---- the clock
// Seconds since 1970-01-01 UTC (and the milliseconds of that second).
std::time_t AfxGetCurrentTime(int* milliseconds = nullptr);
// Tests: "now" stays at `utcSeconds` (plus what AfxAdvanceTestClock adds)
// until AfxClearTestClock.
void AfxSetTestClock(std::time_t utcSeconds);
// Tests: "now" at a local date and time (month 1..12).
void AfxSetTestClockLocal(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
void AfxAdvanceTestClock(std::time_t seconds);
void AfxClearTestClock();
BOOL AfxIsTestClockSet();

void GetSystemTime(SYSTEMTIME* st);
void GetLocalTime(SYSTEMTIME* st);
void GetSystemTimeAsFileTime(FILETIME* ft);
// Milliseconds since an arbitrary start; GetTickCount wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD milliseconds);

// ---- conversions (FILETIME: 100 ns units since 1601-01-01, UTC unless "local")
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
FILETIME AfxFileTimeFromUnix(std::time_t seconds, long nanoseconds = 0);
std::time_t AfxUnixFromFileTime(const FILETIME& ft);
void AfxTmToSystemTime(const std::tm& tm, int milliseconds, SYSTEMTIME* st);
// mktime of a local date and time (month 1..12; dst -1: the time zone decides); -1 when impossible.
std::time_t AfxMakeLocalTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
