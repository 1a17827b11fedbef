// CTime and CTimeSpan: a moment as seconds since 1970-01-01 UTC, shown in
// local time, and a signed span of seconds, as the class library has them.
// CTime::GetCurrentTime reads the program's one clock (system_time.h).
#pragma once

#include "platform/core/system_time.h"
#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(std::time_t seconds) : m_span(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds);

    LONGLONG GetDays() const { return m_span / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_span; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    std::time_t GetTimeSpan() const { return m_span; }

    // %D days, %H hours (0-23), %M minutes, %S seconds, %% a percent sign.
    CString Format(LPCTSTR format) const;

    CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_span + other.m_span); }
    CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_span - other.m_span); }
    CTimeSpan& operator+=(CTimeSpan other)
    {
        m_span += other.m_span;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan other)
    {
        m_span -= other.m_span;
        return *this;
    }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    std::time_t m_span = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(std::time_t time) : m_time(time) {}
    // A local date and time (month 1..12); dst -1 lets the time zone decide.
    // Values out of range raise the invalid-argument exception.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    CTime(const SYSTEMTIME& st, int dst = -1);
    CTime(const FILETIME& ft, int dst = -1);

    static CTime GetCurrentTime();
    static BOOL IsValidFILETIME(const FILETIME& ft);

    std::time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 = Sunday .. 7 = Saturday.
    int GetDayOfWeek() const;
    // The broken-down local (or UTC) time in `tm`; returns `tm`, NULL when it cannot be had.
    std::tm* GetLocalTm(std::tm* tm) const;
    std::tm* GetGmtTm(std::tm* tm) const;
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    // strftime codes; local time, or UTC for FormatGmt.
    CString Format(LPCTSTR format) const;
    CString FormatGmt(LPCTSTR format) const;

    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span)
    {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span)
    {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    auto operator<=>(const CTime&) const = default;

private:
    std::time_t m_time = 0;
};
