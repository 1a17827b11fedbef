// CDate: a calendar date of the proleptic Gregorian calendar whose smaller
// parts may be missing, so that "May 2003" or just "2003" can be recorded
// when the exact day is unknown.
//
// Year 0 means no date at all; month 0 and day 0 mean "not given". A day is
// never given without its month. Valid years start at 1600.
//
// Day numbers are Julian Day Numbers: 1 January 1 is 1721426, 1 January 1600
// is 2305448, 1 January 2000 is 2451545.
//
// Archive form (little-endian):
//   BYTE  version   always 0
//   BYTE  present   0 = no date (nothing follows), 1 = date follows
//   WORD  year      } only when present = 1
//   BYTE  month     }   0..12
//   BYTE  day       }   0..31
// A stored year of 0 with present = 1 reads as the empty date.
#pragma once

#include "platform/core/core.h"

// String resource of the error raised when a stored date is damaged.
#define IDS_CORRUPT_FILE_DATE_EXPECTED 8077

BOOL IsLeapYear(int year);
// Length of the month, February by the leap-year rule; -1 outside 1..12.
int DaysInMonth(int year, int month);
// Day number of 1 January of the year and of the next year, and the twelve
// month lengths of the year (any output may be NULL).
void GetYearBounds(int year, long* firstDay, long* nextYearFirstDay, int* monthLengths);
long DateToDayNumber(int day, int month, int year);
void DayNumberToDate(long number, int* day, int* month, int* year);
// 1 = Sunday, 2 = Monday ... 7 = Saturday.
int DayOfWeek(int year, int month, int day);

// Checks the parts of a date; on failure `error` (optional) gets the message.
BOOL ValidateDate(int year, int month, int day, BOOL allowPartial, CString* error = nullptr);

class CDate {
public:
    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;

    CDate() = default;
    CDate(int year, int month, int day) : m_nYear(year), m_nMonth(month), m_nDay(day) {}

    BOOL IsEmpty() const { return m_nYear == 0; }
    // A date with all three parts.
    BOOL IsFull() const { return m_nYear != 0 && m_nMonth != 0 && m_nDay != 0; }
    void SetEmpty() { m_nYear = m_nMonth = m_nDay = 0; }

    // Stores the parts only when ValidateDate accepts them.
    BOOL SetValidated(int year, int month, int day, BOOL allowPartial, CString* error = nullptr);
    // Full dates only (used when unpacking stored records).
    BOOL SetYMD(int year, int month, int day, CString* error = nullptr);
    // Today's local date; each part 0 when the clock cannot be read.
    void SetToday();

    // A missing day or month counts as 1 from here on.
    CDate& AddDays(long n);
    CDate& SubtractDays(long n);
    // n >= 0. The day is left alone even when the new month is shorter.
    CDate& AddMonths(int n);
    CDate& AddYears(int n);
    // Days from this date to `other`, positive when `other` is later.
    long DaysTo(const CDate& other) const;

    // Ordered on (year, month, day) as stored: a missing part sorts first.
    bool operator<(const CDate& other) const;
    bool operator>(const CDate& other) const;
    bool operator==(const CDate& other) const
    {
        return m_nYear == other.m_nYear && m_nMonth == other.m_nMonth && m_nDay == other.m_nDay;
    }
    bool operator!=(const CDate& other) const { return !(*this == other); }
    // TRUE when the date, as far as it is given, lies strictly before today.
    BOOL CompareToToday() const;

    void Store(CArchive& ar) const;
    // Raises the prompt exception "Corrupt file (date expected)" on a damaged form.
    void Load(CArchive& ar);

    // "2003_5_0" for May 2003.
    CString ToKeyText() const;
    BOOL FromKeyText(const char* text);
};
