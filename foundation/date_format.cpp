#include "foundation/date_format.h"

#include "foundation/date_names.h"
#include "foundation/locale_info.h"
#include "foundation/number_text.h"
#include "foundation/string_lists.h"
#include "foundation/string_splitting.h"
#include "foundation/text_utilities.h"

#include <cstring>
#include <utility>

const char* const g_szDateSeparators = "!\"\xA3$%^&*()_-+=}]{[~#@':;/>.<,|\\ ";

namespace {

// Longest codes first where one code begins another.
const DATE_PATTERN_ELEMENT s_aElements[] = {
    {"andmonths", DATE_ELEMENT_AGE_AND_MONTHS, TRUE, FALSE},
    {"months", DATE_ELEMENT_AGE_MONTHS, TRUE, FALSE},
    {"years", DATE_ELEMENT_AGE_YEARS, TRUE, FALSE},
    {"days", DATE_ELEMENT_AGE_DAYS, TRUE, FALSE},
    {"dddd", DATE_ELEMENT_WEEKDAY, FALSE, TRUE},
    {"ddd", DATE_ELEMENT_WEEKDAY, FALSE, FALSE},
    {"dd", DATE_ELEMENT_DAY, TRUE, TRUE},
    {"d", DATE_ELEMENT_DAY, TRUE, FALSE},
    {"mmmm", DATE_ELEMENT_MONTH, FALSE, TRUE},
    {"mmm", DATE_ELEMENT_MONTH, FALSE, FALSE},
    {"mm", DATE_ELEMENT_MONTH, TRUE, TRUE},
    {"m", DATE_ELEMENT_MONTH, TRUE, FALSE},
    {"yyyy", DATE_ELEMENT_YEAR, TRUE, FALSE},
    {"yy", DATE_ELEMENT_YEAR, TRUE, TRUE},
};

BOOL IsDateSeparator(char c) { return c != '\0' && strchr(g_szDateSeparators, c) != nullptr; }

// Ages between a date and the reference date, whichever comes first.
struct AGES {
    long days;
    long months;
    long years;
};

// FALSE when the reference date is not a full calendar date.
BOOL ComputeAges(const CDate& date, int refYear, int refMonth, int refDay, AGES* ages)
{
    if (refMonth < 1 || refMonth > 12 || refDay < 1 || refDay > DaysInMonth(refYear, refMonth))
        return FALSE;
    // Missing parts of the date count as the first of the year or month.
    int y1 = date.m_nYear, m1 = date.m_nMonth ? date.m_nMonth : 1, d1 = date.m_nDay ? date.m_nDay : 1;
    int y2 = refYear, m2 = refMonth, d2 = refDay;
    // Whole calendar days, so that summer time never takes a day off.
    long n1 = DateToDayNumber(d1, m1, y1), n2 = DateToDayNumber(d2, m2, y2);
    if (n2 < n1) {
        std::swap(y1, y2);
        std::swap(m1, m2);
        std::swap(d1, d2);
        std::swap(n1, n2);
    }
    ages->days = n2 - n1;
    // Whole months or years: as many as can be added to the start date one
    // at a time without passing the end, worked out directly.
    ages->months = (static_cast<long>(y2) * 12 + m2) - (static_cast<long>(y1) * 12 + m1) - (d1 > d2 ? 1 : 0);
    ages->years = static_cast<long>(y2) - y1 - ((m1 > m2 || (m1 == m2 && d1 > d2)) ? 1 : 0);
    if (ages->months < 0)
        ages->months = 0;
    if (ages->years < 0)
        ages->years = 0;
    return TRUE;
}

} // namespace

const DATE_PATTERN_ELEMENT* TokeniseDatePattern(const char* pattern, int& position, CString* literal)
{
    if (pattern == nullptr)
        return nullptr;
    while (IsDateSeparator(pattern[position])) {
        if (literal != nullptr && pattern[position] != '\'')
            *literal += pattern[position];
        position++;
    }
    const char* p = pattern + position;
    const DATE_PATTERN_ELEMENT* best = nullptr;
    size_t bestLength = 0;
    for (const DATE_PATTERN_ELEMENT& element : s_aElements) {
        size_t n = strlen(element.pszCode);
        if (n > bestLength && strncasecmp(p, element.pszCode, n) == 0) {
            best = &element;
            bestLength = n;
        }
    }
    if (best != nullptr)
        position += static_cast<int>(bestLength);
    return best;
}

CString FormatDate(const CDate& date, const char* pattern, int refYear, int refMonth, int refDay)
{
    CString result;
    if (date.IsEmpty() || pattern == nullptr)
        return result;
    int position = 0;
    AGES ages = {};
    for (;;) {
        CString literal;
        const DATE_PATTERN_ELEMENT* element = TokeniseDatePattern(pattern, position, &literal);
        if (element == nullptr)
            break;
        BOOL optional = FALSE;
        if (!literal.IsEmpty() && literal[0] == '(') {
            optional = TRUE;
            literal.Delete(0);
        }
        long value = 0;
        switch (element->element) {
            case DATE_ELEMENT_WEEKDAY:
                value = DayOfWeek(date.m_nYear, date.m_nMonth ? date.m_nMonth : 1, date.m_nDay ? date.m_nDay : 1);
                break;
            case DATE_ELEMENT_DAY: value = date.m_nDay; break;
            case DATE_ELEMENT_MONTH: value = date.m_nMonth; break;
            case DATE_ELEMENT_YEAR: value = date.m_nYear; break;
            default:
                // Without a (valid) reference date no age can be given.
                if (refYear == 0 || !ComputeAges(date, refYear, refMonth, refDay, &ages))
                    return CString("?");
                if (element->element == DATE_ELEMENT_AGE_DAYS)
                    value = ages.days;
                else if (element->element == DATE_ELEMENT_AGE_MONTHS)
                    value = ages.months;
                else if (element->element == DATE_ELEMENT_AGE_YEARS)
                    value = ages.years;
                else
                    value = ages.months % 12;
                break;
        }
        if (value == 0 && optional)
            continue;
        if (!result.IsEmpty())
            result += literal;
        if (value == 0) {
            BOOL zeroAge = element->element == DATE_ELEMENT_AGE_MONTHS || element->element == DATE_ELEMENT_AGE_YEARS ||
                           element->element == DATE_ELEMENT_AGE_AND_MONTHS;
            result += zeroAge ? "0" : "?";
            continue;
        }
        if (element->bNumeric) {
            if (element->element == DATE_ELEMENT_YEAR && element->bLongForm)
                result += FormatInt(static_cast<int>(value % 100), 2);
            else
                result += FormatInt(static_cast<int>(value), element->bLongForm ? 2 : 0);
        } else {
            const CString* list;
            if (element->element == DATE_ELEMENT_WEEKDAY)
                list = element->bLongForm ? &g_strWeekdays : &g_strWeekdaysAbbrev;
            else
                list = element->bLongForm ? &g_strMonths : &g_strMonthsAbbrev;
            result += GetCommaListItem(*list, static_cast<int>(value) - 1);
        }
    }
    return result;
}

BOOL ParseDate(CDate& date, const char* text, const char* pattern, BOOL allowPartial, CString* error, BOOL wholeNumbers)
{
    if (text == nullptr || *text == '\0') {
        date.SetEmpty();
        return TRUE;
    }
    if (pattern == nullptr)
        pattern = "";
    CStringArray tokens;
    SplitString(text, &tokens, g_szDateSeparators, 0, 0, 0, 0);
    int next = 0;
    int parts[3] = {0, 0, 0}; // year, month, day
    CString message;
    int position = 0;
    const DATE_PATTERN_ELEMENT* element;
    while (message.IsEmpty() && (element = TokeniseDatePattern(pattern, position, nullptr)) != nullptr) {
        int slot;
        if (element->element == DATE_ELEMENT_YEAR)
            slot = 0;
        else if (element->element == DATE_ELEMENT_MONTH)
            slot = 1;
        else if (element->element == DATE_ELEMENT_DAY)
            slot = 2;
        else
            continue; // weekdays and ages are not read back
        if (next >= tokens.GetSize()) {
            message = "Date is incomplete";
            break;
        }
        CString token = tokens[next];
        int codeLength = static_cast<int>(strlen(element->pszCode));
        if (element->bNumeric && codeLength < token.GetLength()) {
            if (wholeNumbers) {
                int following = position;
                const DATE_PATTERN_ELEMENT* nextElement = TokeniseDatePattern(pattern, following, nullptr);
                if (nextElement == nullptr || following - position != static_cast<int>(strlen(nextElement->pszCode))) {
                    int number = 0;
                    if (ParseInt(token, &number))
                        message.Format("Date error, '%s' has more digits than '%s' in the date format",
                                       static_cast<const char*>(token), element->pszCode);
                    else
                        message.Format("Date error, '%s' seen but a number was expected",
                                       static_cast<const char*>(token));
                    break;
                }
            }
            // Digits run together ("01022003" against "ddmmyyyy").
            tokens[next] = token.Mid(codeLength);
            token = token.Left(codeLength);
        } else
            next++;
        int value = 0;
        if (token == "?" || (token == "0" && slot != 0))
            value = 0;
        else if (element->bNumeric) {
            if (!ParseInt(token, &value)) {
                message.Format("Date error, '%s' seen but a number was expected", static_cast<const char*>(token));
                break;
            }
            if (slot == 0 && value < 100)
                value += value < 50 ? 2000 : 1900;
        } else {
            const CString& list = element->bLongForm ? g_strMonths : g_strMonthsAbbrev;
            int index = FindInCommaList(list, token, TRUE);
            if (index < 0) {
                message = "Invalid month";
                break;
            }
            value = index + 1;
        }
        parts[slot] = value;
    }
    if (!message.IsEmpty()) {
        if (error != nullptr) {
            CString line;
            line.Format("\n\nExpected date format is %s.", pattern);
            *error = message + line;
        }
        return FALSE;
    }
    return date.SetValidated(parts[0], parts[1], parts[2], allowPartial, error);
}

CString GetLocaleDateFormat(BOOL withOptionalParts)
{
    int order = GetIntlInt("iDate", IsEuropeanLocale() ? 1 : 0);
    if (order == 1)
        return withOptionalParts ? "(dd(/mm/yyyy" : "dd/mm/yyyy";
    if (order == 2)
        return "yyyy/mm/dd";
    return "mm/dd/yyyy";
}

const char* const g_aszInputDateFormats[] = {
    "dd/mm/yyyy",
    "dd-mm-yyyy",
    "dd.mm.yyyy",
    "dd mm yyyy",
    "ddmmyyyy",
    "dd/mmm/yy;dd/mon/yy",
    "dd-mmm-yy;dd-mon-yy",
    "dd.mmm.yy;dd.mon.yy",
    "dd mmm yy;dd mon yy",
    "dd/mm/yy",
    "dd-mm-yy",
    "dd.mm.yy",
    "dd mm yy",
    "ddmmyy",
    "dd/mmm/yyyy;dd/mon/yyyy",
    "dd-mmm-yyyy;dd-mon-yyyy",
    "dd.mmm.yyyy;dd.mon.yyyy",
    "dd mmm yyyy;dd mon yyyy",
    "mm/dd/yy",
    "mm-dd-yy",
    "mm.dd.yy",
    "mm dd yy",
    "mmddyy",
    "mmm/dd/yy;mon/dd/yy",
    "mmm-dd-yy;mon-dd-yy",
    "mmm.dd.yy;mon.dd.yy",
    "mmm dd yy;mon dd yy",
    "mm/dd/yyyy",
    "mm-dd-yyyy",
    "mm.dd.yyyy",
    "mm dd yyyy",
    "mmddyyyy",
    "mmm/dd/yyyy;mon/dd/yyyy",
    "mmm-dd-yyyy;mon-dd-yyyy",
    "mmm.dd.yyyy;mon.dd.yyyy",
    "mmm dd yyyy;mon dd yyyy",
    "yyyy/dd/mm",
    "yyyy-dd-mm",
    "yyyy.dd.mm",
    "yyyy dd mm",
    "yyyyddmm",
    "yy/dd/mmm;yy/dd/mon",
    "yy-dd-mmm;yy-dd-mon",
    "yy.dd.mmm;yy.dd.mon",
    "yy dd mmm;yy dd mon",
    "yy/dd/mm",
    "yy-dd-mm",
    "yy.dd.mm",
    "yy dd mm",
    "yyddmm",
    "yyyy/dd/mmm;yyyy/dd/mon",
    "yyyy-dd-mmm;yyyy-dd-mon",
    "yyyy.dd.mmm;yyyy.dd.mon",
    "yyyy dd mmm;yyyy dd mon",
    "yy/mm/dd",
    "yy-mm-dd",
    "yy.mm.dd",
    "yy mm dd",
    "yymmdd",
    "yy/mmm/dd;yy/mon/dd",
    "yy-mmm-dd;yy-mon-dd",
    "yy.mmm.dd;yy.mon.dd",
    "yy mmm dd;yy mon dd",
    "yyyy/mm/dd",
    "yyyy-mm-dd",
    "yyyy.mm.dd",
    "yyyy mm dd",
    "yyyymmdd",
    "yyyy/mmm/dd;yyyy/mon/dd",
    "yyyy-mmm-dd;yyyy-mon-dd",
    "yyyy.mmm.dd;yyyy.mon.dd",
    "yyyy mmm dd;yyyy mon dd",
    "mm/yyyy",
    "mm-yyyy",
    "mm.yyyy",
    "mm yyyy",
    "mmyyyy",
    "mmm/yy;mon/yy",
    "mmm-yy;mon-yy",
    "mmm.yy;mon.yy",
    "mmm yy;mon yy",
    "mm/yy",
    "mm-yy",
    "mm.yy",
    "mm yy",
    "mmyy",
    "mmm/yyyy;mon/yyyy",
    "mmm-yyyy;mon-yyyy",
    "mmm.yyyy;mon.yyyy",
    "mmm yyyy;mon yyyy",
    "yyyy/mm",
    "yyyy-mm",
    "yyyy.mm",
    "yyyy mm",
    "yyyymm",
    "yy/mmm;yy/mon",
    "yy-mmm;yy-mon",
    "yy.mmm;yy.mon",
    "yy mmm;yy mon",
    "yy/mm",
    "yy-mm",
    "yy.mm",
    "yy mm",
    "yymm",
    "yyyy/mmm;yyyy/mon",
    "yyyy-mmm;yyyy-mon",
    "yyyy.mmm;yyyy.mon",
    "yyyy mmm;yyyy mon",
    "yyyy",
    "yy",
};
const int g_nInputDateFormats = 110;

const char* const g_aszOutputDateFormats[] = {
    "(dd(/mm/yy;dd/mm/yy",
    "(dd( mm yy;dd mm yy",
    "(dd(-mm-yy;dd-mm-yy",
    "(dd(.mm.yy;dd.mm.yy",
    "(dd(/mmm/yy;dd/mon/yy",
    "(dd( mmm yy;dd mon yy",
    "(dd(-mmm-yy;dd-mon-yy",
    "(dd(.mmm.yy;dd.mon.yy",
    "(dd(/mm/yyyy;dd/mm/yyyy",
    "(dd( mm yyyy;dd mm yyyy",
    "(dd(-mm-yyyy;dd-mm-yyyy",
    "(dd(.mm.yyyy;dd.mm.yyyy",
    "(dd(/mmm/yyyy;dd/mon/yyyy",
    "(dd( mmm yyyy;dd mon yyyy",
    "(dd(-mmm-yyyy;dd-mon-yyyy",
    "(dd(.mmm.yyyy;dd.mon.yyyy",
    "ddmmyy",
    "ddmmyyyy",
    "mm/dd/yy",
    "mm dd yy",
    "mmddyy",
    "mm-dd-yy",
    "mm.dd.yy",
    "mmm/dd/yy;mon/dd/yy",
    "mmm dd yy;mon dd yy",
    "mmm-dd-yy;mon-dd-yy",
    "mmm.dd.yy;mon.dd.yy",
    "mm/dd/yyyy",
    "mm dd yyyy",
    "mmddyyyy",
    "mm-dd-yyyy",
    "mm.dd.yyyy",
    "mmm/dd/yyyy;mon/dd/yyyy",
    "mmm dd yyyy;mon dd yyyy",
    "mmm-dd-yyyy;mon-dd-yyyy",
    "mmm.dd.yyyy;mon.dd.yyyy",
    "yy/dd/mm",
    "yy-dd-mm",
    "yy.dd.mm",
    "yy dd mm",
    "yyddmm",
    "yy/dd/mmm;yy/dd/mon",
    "yy-dd-mmm;yy-dd-mon",
    "yy.dd.mmm;yy.dd.mon",
    "yy dd mmm;yy dd mon",
    "yyyy/dd/mm",
    "yyyy-dd-mm",
    "yyyy.dd.mm",
    "yyyy dd mm",
    "yyyyddmm",
    "yyyy/dd/mmm;yyyy/dd/mon",
    "yyyy-dd-mmm;yyyy-dd-mon",
    "yyyy.dd.mmm;yyyy.dd.mon",
    "yyyy dd mmm;yyyy dd mon",
    "yy/mm/dd",
    "yy-mm-dd",
    "yy.mm.dd",
    "yy mm dd",
    "yymmdd",
    "yy/mmm/dd;yy/mon/dd",
    "yy-mmm-dd;yy-mon-dd",
    "yy.mmm.dd;yy.mon.dd",
    "yy mmm dd;yy mon dd",
    "yyyy/mm/dd",
    "yyyy-mm-dd",
    "yyyy.mm.dd",
    "yyyy mm dd",
    "yyyymmdd",
    "yyyy/mmm/dd;yyyy/mon/dd",
    "yyyy-mmm-dd;yyyy-mon-dd",
    "yyyy.mmm.dd;yyyy.mon.dd",
    "yyyy mmm dd;yyyy mon dd",
    "(dddd( d( mmmm yyyy;weekday day month yyyy",
    "(ddd( dd( mmm yyyy;wday dd mon yyyy",
    "days;age in days",
    "months;age in months",
    "years;age in years",
    "andmonths;age in months not including years",
    "dd",
    "ddd;wday",
    "dddd;weekday",
    "mm",
    "mmm;mon",
    "yy",
    "yyyy",
};
const int g_nOutputDateFormats = 85;

CStringArray g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions;
CStringArray g_aExportDatePatterns, g_aExportDateDescriptions;
CStringArray g_aImportTextDatePatterns, g_aImportTextDateDescriptions;
CStringArray g_aOutputDatePatterns, g_aOutputDateDescriptions;

CString g_strDataEntryDateFormat;
CString g_strExportDateFormat;
CString g_strImportTextDateFormat;
CString g_strOutputDateFormat;

void SplitFormatList(const char* const* table, int count, CStringArray& patterns, CStringArray& descriptions)
{
    patterns.RemoveAll();
    descriptions.RemoveAll();
    for (int i = 0; i < count; i++) {
        CString entry = table[i];
        int semicolon = entry.Find(';');
        if (semicolon < 0) {
            patterns.Add(entry);
            descriptions.Add(entry);
        } else {
            patterns.Add(entry.Left(semicolon));
            descriptions.Add(entry.Mid(semicolon + 1));
        }
    }
}

void LoadDateFormatLists()
{
    SplitFormatList(g_aszInputDateFormats, g_nInputDateFormats, g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions);
    SplitFormatList(g_aszInputDateFormats, g_nInputDateFormats, g_aExportDatePatterns, g_aExportDateDescriptions);
    SplitFormatList(g_aszInputDateFormats, g_nInputDateFormats, g_aImportTextDatePatterns,
                    g_aImportTextDateDescriptions);
    SplitFormatList(g_aszOutputDateFormats, g_nOutputDateFormats, g_aOutputDatePatterns, g_aOutputDateDescriptions);
}

CString DescribeDateFormat(const char* pattern, const CStringArray& patterns, const CStringArray& descriptions,
                           const CDate& date)
{
    for (int i = 0; i < patterns.GetSize() && i < descriptions.GetSize(); i++)
        if (patterns[i] == pattern)
            return descriptions[i] + ", e.g. " + FormatDate(date, pattern);
    return CString(pattern);
}

void SetDefaultDateFormats()
{
    g_strDataEntryDateFormat = GetLocaleDateFormat(FALSE);
    g_strExportDateFormat = GetLocaleDateFormat(FALSE);
    g_strImportTextDateFormat = GetLocaleDateFormat(FALSE);
    g_strOutputDateFormat = GetLocaleDateFormat(TRUE);
}
