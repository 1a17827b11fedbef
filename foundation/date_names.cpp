#include "foundation/date_names.h"

#include "foundation/string_lists.h"
#include "foundation/string_splitting.h"
#include "foundation/term_expansion.h"

const char* const g_szEnglishWeekdaysAbbrev = "Sun,Mon,Tue,Wed,Thu,Fri,Sat";
const char* const g_szEnglishWeekdays = "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday";
const char* const g_szEnglishMonthsAbbrev = "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec";
const char* const g_szEnglishMonths =
    "January,February,March,April,May,June,July,August,September,October,November,December";

CString g_strWeekdaysAbbrev = g_szEnglishWeekdaysAbbrev;
CString g_strWeekdays = g_szEnglishWeekdays;
CString g_strMonthsAbbrev = g_szEnglishMonthsAbbrev;
CString g_strMonths = g_szEnglishMonths;
CStringArray g_aWeekdaysAbbrev;
CStringArray g_aWeekdays;
CStringArray g_aMonthsAbbrev;
CStringArray g_aMonths;

namespace {

// One list from its term; the English list when the term does not give
// exactly `count` names.
void LoadNameList(const char* term, const char* english, int count, CString& list, CStringArray& array)
{
    CString expanded;
    ExpandTerms(term, expanded, nullptr, nullptr, '~', '~');
    array.RemoveAll();
    if (SplitString(expanded, &array, ",", 0x01, 0, 0, 0) != count) {
        expanded = english;
        array.RemoveAll();
        SplitString(expanded, &array, ",", 0x01, 0, 0, 0);
    }
    list = expanded;
}

} // namespace

void LoadDateNameLists()
{
    LoadNameList("~WeekdaysAbbrev~", g_szEnglishWeekdaysAbbrev, 7, g_strWeekdaysAbbrev, g_aWeekdaysAbbrev);
    LoadNameList("~Weekdays~", g_szEnglishWeekdays, 7, g_strWeekdays, g_aWeekdays);
    LoadNameList("~MonthsAbbrev~", g_szEnglishMonthsAbbrev, 12, g_strMonthsAbbrev, g_aMonthsAbbrev);
    LoadNameList("~Months~", g_szEnglishMonths, 12, g_strMonths, g_aMonths);
}

CString GetMonthAbbrevName(int month)
{
    if (month < 1)
        return CString();
    return GetCommaListItem(g_strMonthsAbbrev, month - 1);
}
