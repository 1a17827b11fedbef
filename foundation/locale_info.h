// Readings of the Windows regional settings ("intl" profile section) that
// the program's defaults are built on. Each is read once per run and kept.
#pragma once

#include "platform/core/core.h"

// "sLanguage" (default "ENG") is US or Canadian English.
BOOL IsUsLanguage();
// "iCountry" is one of the European countries (the United Kingdom included).
BOOL IsEuropeanLocale();
BOOL IsUnitedKingdomLocale();
// The country's name through its terminology token ("~Country_France~").
CString GetLocaleCountryName();
// The "iCountry" code; a missing one is 1 for American English, else 44.
int GetLocaleCountryCode();

// One value of the "intl" section (the default when it is missing).
CString GetIntlString(const char* key, const char* defaultValue);
int GetIntlInt(const char* key, int defaultValue);

// Forgets the kept readings so that the next call reads the profile again
// (after the regional settings were changed, as tests do).
void ResetLocaleReadings();
