// The C library's number and time conversions in the "C" locale, whatever locale
// the process runs in. The toolkit sets the process locale from the environment
// when it starts, so a decimal-comma locale would make "2.5" read as 2 and turn
// day names into another language; the program's numbers, dates and stored texts
// use its own separators and words, never the C library's. (The user's date order
// and currency are read from the locale on purpose, in system_profile.cpp.)
#pragma once

#include <locale.h>

// Puts the calling thread in the "C" locale for its lifetime.
class CClassicLocaleScope {
public:
    CClassicLocaleScope();
    ~CClassicLocaleScope();
    CClassicLocaleScope(const CClassicLocaleScope&) = delete;
    CClassicLocaleScope& operator=(const CClassicLocaleScope&) = delete;

private:
    locale_t m_previous;
};

// strtod in the "C" locale.
double AfxStrToD(const char* text, char** end);

// Sets the process locale's number, time, money and collation categories back to
// "C" (the character type stays as the environment gives it), as a Windows
// program's C run-time is; called once the toolkit has started.
void AfxUseClassicCRuntimeLocale();
