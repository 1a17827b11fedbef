/*
 * Turns typed text into minutes since midnight and back, and saves that number in an archive.
 * Parse splits the text into hour, minute and suffix, settles the half of the day, and passes the
 * numbers through SetValidated, which changes the object only when ValidateTime accepts them.
 * Format and Parse both follow g_bUse24HourClock, so "7:30" can mean morning or evening depending
 * on the setting. Store and Load shift the minutes by one so that zero can stand for no time.
 */
#include "foundation/time_of_day.h"

#include "foundation/number_text.h"
#include "platform/core/system_time.h"

#include <cctype>

BOOL g_bUse24HourClock = FALSE;

// `error` is written only on failure; on success the caller's text stays as it was.
BOOL ValidateTime(int hour, int minute, CString* error)
{
    const char* message = nullptr;
    if (hour < 0 || hour > 23)
        message = "Invalid hour";
    else if (minute < 0 || minute > 59)
        message = "Invalid minute";
    if (message == nullptr)
        return TRUE;
    if (error != nullptr)
        *error = message;
    return FALSE;
}

// 785 minutes give "13:05" or "1:05pm". Hour 0 is shown as 12am and hour 12 as 12pm. No time gives
// an empty text.
CString CTimeOfDay::Format(BOOL force24Hours) const
{
    CString text;
    if (!HasTime())
        return text;
    int hour = GetHour(), minute = GetMinute();
    if (force24Hours || g_bUse24HourClock)
        text.Format("%02d:%02d", hour, minute);
    else if (hour < 12)
        text.Format("%d:%02dam", hour == 0 ? 12 : hour, minute);
    else
        text.Format("%d:%02dpm", hour == 12 ? 12 : hour - 12, minute);
    return text;
}

namespace {

// Length of the run of digits at the start of `text`.
int LeadingDigits(const CString& text)
{
    int n = 0;
    while (n < text.GetLength() && isdigit(static_cast<unsigned char>(text[n])))
        n++;
    return n;
}

} // namespace

BOOL CTimeOfDay::Parse(const char* text, CString* error)
{
    if (error != nullptr)
        error->Empty();
    CString input(text != nullptr ? text : "");
    input.Trim();
    if (input.IsEmpty()) {
        SetEmpty();
        return TRUE;
    }
    CString hourText, minuteText, suffix;
    int colon = input.Find(':');
    if (colon >= 0) {
        hourText = input.Left(colon);
        CString rest = input.Mid(colon + 1);
        // For "7:30 pm" the rest is "30 pm": two digits go to the minute, and " pm" is trimmed
        // later to the suffix.
        int digits = LeadingDigits(rest);
        minuteText = rest.Left(digits);
        suffix = rest.Mid(digits);
    } else {
        int digits = LeadingDigits(input);
        hourText = input.Left(digits);
        suffix = input.Mid(digits);
    }
    hourText.Trim();
    minuteText.Trim();
    suffix.Trim();

    CString message;
    // An empty message means no error so far. Without a suffix, the 12-hour clock reads "7" as
    // 19:00 but keeps "8" and "12" as they are; the 24-hour clock keeps "7" as 07:00.
    int hour = 0, minute = 0;
    if (hourText.IsEmpty())
        message = "Hour is missing";
    else if (!ParseInt(hourText, &hour))
        message = "Invalid hour";
    else if (!suffix.IsEmpty()) {
        if (suffix.CompareNoCase("am") == 0) {
            if (hour < 1 || hour > 12)
                message = "Invalid hour";
            else if (hour == 12)
                hour = 0;
        } else if (suffix.CompareNoCase("pm") == 0) {
            if (hour < 1 || hour > 12)
                message = "Invalid hour";
            else if (hour != 12)
                hour += 12;
        } else
            message = "Invalid time";
    } else if (hour >= 13 && hour <= 23) {
        // an afternoon hour needs no suffix on either clock
    } else if (g_bUse24HourClock) {
        if (hour < 0 || hour > 23)
            message = "Invalid hour";
    } else if (hour < 1 || hour > 12)
        message = "Invalid hour";
    else if (hour <= 7)
        hour += 12; // nobody records 1 to 7 in the small hours
    // A missing minute text leaves 0, so "7" and "7:" are both full hours. An hour error is kept
    // in preference to a minute error.
    if (message.IsEmpty() && !minuteText.IsEmpty() && (!ParseInt(minuteText, &minute) || minute < 0 || minute > 59))
        message = "Invalid Minute";
    if (message.IsEmpty()) {
        CTimeOfDay time;
        if (time.SetValidated(hour, minute, &message)) {
            *this = time;
            return TRUE;
        }
    }
    if (error != nullptr) {
        *error = message;
        *error += "\n\nExpected format is 'HH:MM";
        if (!g_bUse24HourClock)
            *error += "am/pm";
        *error += "', e.g. '7:30";
        if (!g_bUse24HourClock)
            *error += "pm";
        *error += "'.";
    }
    return FALSE;
}

BOOL CTimeOfDay::SetValidated(int hour, int minute, CString* error)
{
    if (!ValidateTime(hour, minute, error))
        return FALSE;
    m_nMinutes = hour * 60 + minute;
    return TRUE;
}

void CTimeOfDay::SetToNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    m_nMinutes = now.wHour * 60 + now.wMinute;
}

// A value outside 0 to 1439 is stored as 0, like an empty time.
void CTimeOfDay::Store(CArchive& ar) const { ar << static_cast<WORD>(HasTime() ? m_nMinutes + 1 : 0); }

void CTimeOfDay::Load(CArchive& ar)
{
    WORD stored;
    ar >> stored;
    // The largest valid word is 1440, for 23:59. The test comes before the assignment, so a bad
    // word leaves the old time in place.
    if (stored >= 1441)
        AfxThrowArchiveException(CArchiveException::genericException);
    m_nMinutes = static_cast<int>(stored) - 1;
}
