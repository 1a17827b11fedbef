#include "platform/core/time_value.h"

#include "platform/core/c_locale.h"
#include "platform/core/exception.h"

#include <cstdio>

namespace {

std::tm LocalTm(std::time_t t)
{
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return tm;
}

// strftime on Windows-1252 text, in the "C" locale (English month and day
// names, as a Windows program's run-time gives them).
CString FormatTm(LPCTSTR format, const std::tm& tm)
{
    if (format == nullptr || *format == '\0')
        return CString();
    const CClassicLocaleScope classic;
    const std::string utf8 = Cp1252ToUtf8(format);
    std::string out(256 + utf8.size() * 4, '\0');
    for (int attempt = 0; attempt < 6; ++attempt) {
        const std::size_t n = std::strftime(out.data(), out.size(), utf8.c_str(), &tm);
        if (n > 0) {
            out.resize(n);
            return CStringFromUtf8(out);
        }
        out.resize(out.size() * 4);
    }
    return CString(); // a format whose result is empty
}

} // namespace

CTimeSpan::CTimeSpan(LONG days, int hours, int minutes, int seconds)
    : m_span(static_cast<std::time_t>(seconds) +
             60 * (static_cast<std::time_t>(minutes) +
                   60 * (static_cast<std::time_t>(hours) + 24 * static_cast<std::time_t>(days))))
{}

CString CTimeSpan::Format(LPCTSTR format) const
{
    CString out;
    if (format == nullptr)
        return out;
    char buf[32];
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        switch (*++p) {
            case 'D':
                std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(GetDays()));
                out += buf;
                break;
            case 'H':
                std::snprintf(buf, sizeof buf, "%02ld", static_cast<long>(GetHours()));
                out += buf;
                break;
            case 'M':
                std::snprintf(buf, sizeof buf, "%02ld", static_cast<long>(GetMinutes()));
                out += buf;
                break;
            case 'S':
                std::snprintf(buf, sizeof buf, "%02ld", static_cast<long>(GetSeconds()));
                out += buf;
                break;
            default: out += *p; break;
        }
    }
    return out;
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        AfxThrowInvalidArgException();
    m_time = AfxMakeLocalTime(year, month, day, hour, minute, second, dst);
    if (m_time == static_cast<std::time_t>(-1))
        AfxThrowInvalidArgException();
}

CTime::CTime(const SYSTEMTIME& st, int dst) : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, dst)
{}

CTime::CTime(const FILETIME& ft, int /*dst*/)
{
    if (!IsValidFILETIME(ft))
        AfxThrowInvalidArgException();
    m_time = AfxUnixFromFileTime(ft);
}

BOOL CTime::IsValidFILETIME(const FILETIME& ft)
{
    SYSTEMTIME st;
    return FileTimeToSystemTime(&ft, &st) && st.wYear >= 1900;
}

CTime CTime::GetCurrentTime() { return CTime(AfxGetCurrentTime()); }

int CTime::GetYear() const { return LocalTm(m_time).tm_year + 1900; }

int CTime::GetMonth() const { return LocalTm(m_time).tm_mon + 1; }

int CTime::GetDay() const { return LocalTm(m_time).tm_mday; }

int CTime::GetHour() const { return LocalTm(m_time).tm_hour; }

int CTime::GetMinute() const { return LocalTm(m_time).tm_min; }

int CTime::GetSecond() const { return LocalTm(m_time).tm_sec; }

int CTime::GetDayOfWeek() const { return LocalTm(m_time).tm_wday + 1; }

std::tm* CTime::GetLocalTm(std::tm* tm) const
{
    if (tm == nullptr)
        return nullptr;
    return ::localtime_r(&m_time, tm);
}

std::tm* CTime::GetGmtTm(std::tm* tm) const
{
    if (tm == nullptr)
        return nullptr;
    return ::gmtime_r(&m_time, tm);
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    std::tm tm{};
    if (::localtime_r(&m_time, &tm) == nullptr)
        return FALSE;
    AfxTmToSystemTime(tm, 0, &st);
    return TRUE;
}

CString CTime::Format(LPCTSTR format) const { return FormatTm(format, LocalTm(m_time)); }

CString CTime::FormatGmt(LPCTSTR format) const
{
    std::tm tm{};
    ::gmtime_r(&m_time, &tm);
    return FormatTm(format, tm);
}
