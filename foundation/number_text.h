// Number and count texts: the lenient integer parsers that settings readers
// use, decimal texts, and the count texts of status lines and lists. The
// thousands separator here is always ",", whatever the locale.
#pragma once

#include "platform/core/core.h"

BOOL ParseInt(const char* text, int* value);
BOOL TryParseUInt(const char* text, UINT* value);
BOOL ParseDouble(const char* text, double* value);

CString FormatUInt(UINT value, int width = -1);
CString FormatUInt64(ULONGLONG value, int width = -1);
CString FormatWithThousandsCommas(UINT value);
// Up to `places` decimals (six for 0) with trailing zeros and point dropped;
// exactly -places decimals when negative. "-0" is written "0".
CString FormatDecimalPlaces(double value, int places);
// Preference "InbreedingPrecision" (1..3): the decimals of percentages.
extern int g_nInbreedingPrecision;

// Count flags.
enum {
    CNT_NOEXPAND = 0x01, // FormatCountWithNoun: formats are not term-expanded
    CNT_PLAIN = 0x02,    // plain decimal, no separators
    CNT_EMPTYIFZERO = 0x04,
    CNT_FILESIZE = 0x08, // a size in bytes (never written in bytes)
};
CString FormatCountNumber(UINT flags, int count);
CString FormatCountNumber64(UINT flags, LONGLONG count);
CString FormatCountAndTotal(UINT flags, int count, int total);
CString FormatCountAndTotal64(UINT flags, LONGLONG count, LONGLONG total);
CString FormatCountWithNoun(UINT flags, const char* singular, const char* plural, int count, int total = -1);

int CountChar(const char* text, char character);
CString KeepLetters(const char* text);

// Flags: 1 never in bytes, 2 always in megabytes.
CString FormatFileSize(DWORD size, UINT flags = 0);
CString FormatByteCount(ULONGLONG size, UINT flags = 0);
