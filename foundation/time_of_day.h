// CTimeOfDay: a clock time held as minutes since midnight (0..1439); any
// other value means no time. Shown on a 12-hour clock ("1:05pm") or, with
// the "Use24HourClock" preference, a 24-hour clock ("13:05").
//
// Archive form: one WORD, the minutes plus 1 (0 = no time).
#pragma once

#include "platform/core/core.h"

class CDataExchange;

// Preference "Use24HourClock".
extern BOOL g_bUse24HourClock;

BOOL ValidateTime(int hour, int minute, CString* error = nullptr);

class CTimeOfDay {
public:
    int m_nMinutes = -1;

    CTimeOfDay() = default;
    explicit CTimeOfDay(int minutes) : m_nMinutes(minutes) {}

    BOOL HasTime() const { return m_nMinutes >= 0 && m_nMinutes < 1440; }
    void SetEmpty() { m_nMinutes = -1; }
    int GetHour() const { return m_nMinutes / 60; }
    int GetMinute() const { return m_nMinutes % 60; }

    CString Format(BOOL force24Hours = FALSE) const;
    // An empty or blank text gives no time. On failure the value is unchanged
    // and `error` gets the message with the expected-format line.
    BOOL Parse(const char* text, CString* error = nullptr);
    BOOL SetValidated(int hour, int minute, CString* error = nullptr);
    // The local time, seconds dropped.
    void SetToNow();

    bool operator==(const CTimeOfDay& other) const { return m_nMinutes == other.m_nMinutes; }

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
};

// Flags of DDX_TimeOfDay.
#define DDX_TIME_REQUIRED 0x01
#define DDX_TIME_NO_MESSAGES 0x02

void DDX_TimeOfDay(CDataExchange* pDX, int controlId, CTimeOfDay& time, UINT flags);
