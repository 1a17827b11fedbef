#include "foundation/date.h"

#include "foundation/date_names.h"
#include "foundation/number_text.h"
#include "foundation/value_archive.h"
#include "platform/core/system_time.h"
#include "platform/core/win_resource.h"

namespace {

AfxStringRegistrar s_strings[] = {
    {IDS_CORRUPT_FILE_DATE_EXPECTED, "Corrupt file (date expected)"},
};

const int s_anMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Today as (year, month, day) from the program's clock.
void GetTodayParts(int* year, int* month, int* day)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    *year = now.wYear;
    *month = now.wMonth;
    *day = now.wDay;
}

} // namespace

BOOL IsLeapYear(int year) { return (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0); }

int DaysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return -1;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return s_anMonthLengths[month - 1];
}

namespace {

// Long arithmetic throughout, so that an absurd year read from a key text
// can neither overflow nor send DayNumberToDate round in circles.
BOOL IsLeapYearLong(long year) { return (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0); }

void YearBounds(long y, long* firstDay, long* nextYearFirstDay, int* monthLengths)
{
    long base;
    if (y >= 0)
        base = 365 * y + y / 4 - y / 100 + y / 400;
    else
        base = 365 * y + (y - 3) / 4 - (y - 99) / 100 + (y - 399) / 400;
    int lengths[12];
    for (int i = 0; i < 12; i++)
        lengths[i] = s_anMonthLengths[i];
    if (IsLeapYearLong(y)) {
        lengths[1] = 29;
        base -= 1;
    }
    long first = base + 1721061;
    long total = 0;
    for (int i = 0; i < 12; i++)
        total += lengths[i];
    if (firstDay != nullptr)
        *firstDay = first;
    if (nextYearFirstDay != nullptr)
        *nextYearFirstDay = first + total;
    if (monthLengths != nullptr)
        for (int i = 0; i < 12; i++)
            monthLengths[i] = lengths[i];
}

} // namespace

void GetYearBounds(int year, long* firstDay, long* nextYearFirstDay, int* monthLengths)
{
    YearBounds(year, firstDay, nextYearFirstDay, monthLengths);
}

long DateToDayNumber(int day, int month, int year)
{
    long first;
    int lengths[12];
    GetYearBounds(year, &first, nullptr, lengths);
    long n = first;
    for (int m = 1; m < month && m <= 12; m++)
        n += lengths[m - 1];
    return n + day - 1;
}

void DayNumberToDate(long number, int* day, int* month, int* year)
{
    // Estimated with the mean year length, then corrected a year at a time.
    long y = (number - 1721060) * 400 / 146097;
    long first, next;
    int lengths[12];
    for (;;) {
        YearBounds(y, &first, &next, lengths);
        if (number < first)
            y--;
        else if (number >= next)
            y++;
        else
            break;
    }
    long offset = number - first;
    int m = 0;
    while (m < 11 && offset >= lengths[m]) {
        offset -= lengths[m];
        m++;
    }
    *year = static_cast<int>(y);
    *month = m + 1;
    *day = static_cast<int>(offset) + 1;
}

int DayOfWeek(int year, int month, int day)
{
    long a = (14 - month) / 12;
    long y = static_cast<long>(year) - a;
    long w = (day + y + y / 4 - y / 100 + y / 400 + (31 * (month + 12 * a - 2)) / 12) % 7;
    if (w < 0)
        w += 7;
    return static_cast<int>(w) + 1;
}

BOOL ValidateDate(int year, int month, int day, BOOL allowPartial, CString* error)
{
    CString message;
    if (year < 1600)
        message = "Year must be given";
    else if (month != 0 && (month < 1 || month > 12))
        message = "Invalid month";
    else if (month == 0 && !allowPartial)
        message = "The month must be given";
    else if (day == 0) {
        if (!allowPartial)
            message = "The day in the month must be given";
    } else if (month == 0)
        message = "The day in the month must not be given unless the month is also given";
    else if (day < 1 || day > DaysInMonth(year, month))
        message.Format("Invalid day of the month %d for %s %d", day,
                       static_cast<const char*>(GetMonthAbbrevName(month)), year);
    if (message.IsEmpty())
        return TRUE;
    if (error != nullptr)
        *error = message;
    return FALSE;
}

BOOL CDate::SetValidated(int year, int month, int day, BOOL allowPartial, CString* error)
{
    if (!ValidateDate(year, month, day, allowPartial, error))
        return FALSE;
    m_nYear = year;
    m_nMonth = month;
    m_nDay = day;
    return TRUE;
}

BOOL CDate::SetYMD(int year, int month, int day, CString* error)
{
    return SetValidated(year, month, day, FALSE, error);
}

void CDate::SetToday() { GetTodayParts(&m_nYear, &m_nMonth, &m_nDay); }

CDate& CDate::AddDays(long n)
{
    if (m_nMonth == 0)
        m_nMonth = 1;
    if (m_nDay == 0)
        m_nDay = 1;
    DayNumberToDate(DateToDayNumber(m_nDay, m_nMonth, m_nYear) + n, &m_nDay, &m_nMonth, &m_nYear);
    return *this;
}

CDate& CDate::SubtractDays(long n) { return AddDays(-n); }

CDate& CDate::AddMonths(int n)
{
    if (m_nMonth == 0)
        m_nMonth = 1;
    if (n < 0)
        return *this;
    m_nYear += n / 12;
    m_nMonth += n % 12;
    if (m_nMonth > 12) {
        m_nMonth -= 12;
        m_nYear += 1;
    }
    return *this;
}

CDate& CDate::AddYears(int n)
{
    m_nYear += n;
    return *this;
}

long CDate::DaysTo(const CDate& other) const
{
    return DateToDayNumber(other.m_nDay, other.m_nMonth, other.m_nYear) - DateToDayNumber(m_nDay, m_nMonth, m_nYear);
}

bool CDate::operator<(const CDate& other) const
{
    if (m_nYear != other.m_nYear)
        return m_nYear < other.m_nYear;
    if (m_nMonth != other.m_nMonth)
        return m_nMonth < other.m_nMonth;
    return m_nDay < other.m_nDay;
}

bool CDate::operator>(const CDate& other) const { return other < *this; }

BOOL CDate::CompareToToday() const
{
    int year, month, day;
    GetTodayParts(&year, &month, &day);
    if (m_nYear != year)
        return m_nYear < year;
    if (m_nMonth == 0)
        return FALSE;
    if (m_nMonth != month)
        return m_nMonth < month;
    if (m_nDay == 0)
        return FALSE;
    return m_nDay < day;
}

void CDate::Store(CArchive& ar) const
{
    StoreValueHeader(ar, m_nYear != 0);
    if (m_nYear == 0)
        return;
    ar << static_cast<WORD>(m_nYear);
    ar << static_cast<BYTE>(m_nMonth);
    ar << static_cast<BYTE>(m_nDay);
}

void CDate::Load(CArchive& ar)
{
    if (!LoadValueHeader(ar, IDS_CORRUPT_FILE_DATE_EXPECTED)) {
        SetEmpty();
        return;
    }
    WORD year;
    BYTE month, day;
    ar >> year;
    ar >> month;
    ar >> day;
    if (year == 0) {
        SetEmpty();
        return;
    }
    m_nYear = year;
    m_nMonth = month;
    m_nDay = day;
}

CString CDate::ToKeyText() const
{
    CString text;
    text.Format("%d_%d_%d", m_nYear, m_nMonth, m_nDay);
    return text;
}

BOOL CDate::FromKeyText(const char* text)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    CString all(text);
    int first = all.Find('_');
    if (first < 0)
        return FALSE;
    int second = all.Find('_', first + 1);
    if (second < 0)
        return FALSE;
    int year, month, day;
    if (!ParseInt(all.Left(first), &year) || !ParseInt(all.Mid(first + 1, second - first - 1), &month) ||
        !ParseInt(all.Mid(second + 1), &day))
        return FALSE;
    m_nYear = year;
    m_nMonth = month;
    m_nDay = day;
    return TRUE;
}
