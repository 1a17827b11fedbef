// The day and month name lists that dates are written and read with.
//
// Four comma-separated lists (Sunday first; January first), set at start-up
// from the terms "~WeekdaysAbbrev~", "~Weekdays~", "~MonthsAbbrev~" and
// "~Months~" so that the user's terminology decides the wording. Each list is
// also kept split into an array. Until start-up sets them they hold the
// English names.
#pragma once

#include "platform/core/core.h"

extern CString g_strWeekdaysAbbrev;
extern CString g_strWeekdays;
extern CString g_strMonthsAbbrev;
extern CString g_strMonths;
extern CStringArray g_aWeekdaysAbbrev;
extern CStringArray g_aWeekdays;
extern CStringArray g_aMonthsAbbrev;
extern CStringArray g_aMonths;

extern const char* const g_szEnglishWeekdaysAbbrev;
extern const char* const g_szEnglishWeekdays;
extern const char* const g_szEnglishMonthsAbbrev;
extern const char* const g_szEnglishMonths;

// Sets the four lists from the terminology; a term that does not give 7
// weekday or 12 month names is replaced by the English list.
void LoadDateNameLists();

// The abbreviated name of month 1..12 ("" outside that range).
CString GetMonthAbbrevName(int month);
