// Date patterns: the small language in which dates are written and read
// ("dd/mm/yyyy", "(dd(/mmm/yy", "(dddd( d( mmmm yyyy", "years" ...).
//
// A pattern is a run of separator characters followed by an element code,
// repeated. Codes (matched ignoring case, longest first):
//   dddd ddd     weekday, full or abbreviated name
//   dd d         day of month, two digits or no leading zero
//   mmmm mmm     month name, full or abbreviated
//   mm m         month number, two digits or no leading zero
//   yyyy yy      year, in full or two digits
//   days months years andmonths   ages against a reference date
// Separators: the blank and ! " £ $ % ^ & * ( ) _ - + = } ] { [ ~ # @ ' : ; /
// > . < , | \ (the pound sign is the byte 0xA3). They are copied to the output except the apostrophe, which
// writes nothing. A run starting with "(" makes the next element optional
// (left out when its value is missing). Any other character ends the pattern.
#pragma once

#include "foundation/date.h"
#include "platform/core/core.h"

class CDataExchange;

enum EDateElement {
    DATE_ELEMENT_WEEKDAY,
    DATE_ELEMENT_DAY,
    DATE_ELEMENT_MONTH,
    DATE_ELEMENT_YEAR,
    DATE_ELEMENT_AGE_DAYS,
    DATE_ELEMENT_AGE_MONTHS,
    DATE_ELEMENT_AGE_YEARS,
    DATE_ELEMENT_AGE_AND_MONTHS,
};

struct DATE_PATTERN_ELEMENT {
    const char* pszCode;
    EDateElement element;
    BOOL bNumeric;
    // Numeric: zero-padded to two digits. Names: the full name.
    BOOL bLongForm;
};

extern const char* const g_szDateSeparators;

// Skips separators from `position` (appending them, except the apostrophe,
// to `literal` when given) and returns the element whose code starts there,
// advancing `position` past it. NULL at the end of the pattern (position
// after the separators) or at a character that is neither a separator nor a
// code (position left where it was).
const DATE_PATTERN_ELEMENT* TokeniseDatePattern(const char* pattern, int& position, CString* literal);

// The date written through the pattern; the reference date serves the age
// codes only (0, 0, 0 when there is none: an age then makes the whole text
// "?").
CString FormatDate(const CDate& date, const char* pattern, int refYear = 0, int refMonth = 0, int refDay = 0);
// Reads a typed date against the pattern. On failure the date is unchanged
// and `error` (optional) gets the message. With wholeNumbers, a number longer
// than its element is cut only where the pattern runs the next element straight
// on ("ddmmyyyy"): a date read from a file never loses digits unseen, as 2021
// read through "yy" would become 2020.
BOOL ParseDate(CDate& date, const char* text, const char* pattern, BOOL allowPartial, CString* error = nullptr,
               BOOL wholeNumbers = FALSE);

// The locale's date order: "dd/mm/yyyy" (or "(dd(/mm/yyyy"), "yyyy/mm/dd" or
// "mm/dd/yyyy".
CString GetLocaleDateFormat(BOOL withOptionalParts);

// The fixed lists of input patterns (data entry, export, text import) and
// output patterns (forms and lists), split at start-up.
extern CStringArray g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions;
extern CStringArray g_aExportDatePatterns, g_aExportDateDescriptions;
extern CStringArray g_aImportTextDatePatterns, g_aImportTextDateDescriptions;
extern CStringArray g_aOutputDatePatterns, g_aOutputDateDescriptions;
extern const char* const g_aszInputDateFormats[];
extern const int g_nInputDateFormats;
extern const char* const g_aszOutputDateFormats[];
extern const int g_nOutputDateFormats;

void LoadDateFormatLists();
// Splits "pattern;description" entries (an entry without ";" describes itself).
void SplitFormatList(const char* const* table, int count, CStringArray& patterns, CStringArray& descriptions);
// "description, e.g. <date in that pattern>", or the pattern itself when the
// lists do not hold it.
CString DescribeDateFormat(const char* pattern, const CStringArray& patterns, const CStringArray& descriptions,
                           const CDate& date);

// The user's four date patterns (preferences "DataEntryDateFormat",
// "ExportDateFormat", "ImportTextDateFormat", "OutputDateFormat").
extern CString g_strDataEntryDateFormat;
extern CString g_strExportDateFormat;
extern CString g_strImportTextDateFormat;
extern CString g_strOutputDateFormat;
// Sets the four patterns to the locale's defaults.
void SetDefaultDateFormats();

// Flags of DDX_Date.
#define DDX_DATE_ALLOW_PARTIAL 0x01
#define DDX_DATE_REQUIRED 0x02
#define DDX_DATE_NO_MESSAGES 0x04

void DDX_Date(CDataExchange* pDX, int controlId, CDate& date, UINT flags);
void DDX_DateFormatCombo(CDataExchange* pDX, int controlId, CString& pattern, const CStringArray& patterns,
                         const CStringArray& descriptions);
