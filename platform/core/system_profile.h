// The Windows system profile (the old win.ini) as far as the program reads it:
// the regional settings of section "intl" and the default printer, entry
// "device" of section "windows".
//
// "intl" comes from the POSIX locale of the environment (LANG, LC_*):
//   sDecimal, sThousand   the number separators
//   sCurrency             the currency symbol (in Windows-1252)
//   iCurrency             positive currency pattern: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
//   iNegCurr              negative currency pattern, the Windows codes 0..15
//   iDate                 short date order: 0 month-day-year, 1 day-month-year, 2 year-month-day
//   iCountry              the country's telephone code (Canada 2, as on Windows)
//   sLanguage             Windows' three-letter language name ("ENU", "ENG", "DEU" ...)
// A value the locale does not give (the "C" locale gives little) is missing,
// so that the caller's default applies. Tests set any value with
// AfxSetSystemProfileValue.
//
// "windows" "device" is "device,driver,port" of the default printer, from the
// provider that the printing layer installs; "PDF file,winspool,FILE:" when
// there is none, since the PDF printer is always present.
#pragma once

#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

// Win32: the value of `key` in `section`, cut to size - 1 characters; the
// default (NULL: empty) when missing. Returns the number of characters copied.
DWORD GetProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size);
// Win32: the leading integer of the value; the default when missing, 0 when negative.
UINT GetProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue);

// Tests: sets a value (NULL: the entry is missing) until AfxResetSystemProfile.
void AfxSetSystemProfileValue(LPCTSTR section, LPCTSTR key, LPCTSTR value);
// Forgets the values set and reads the locale again.
void AfxResetSystemProfile();

// The printing layer's answer to "which is the default printer": the
// "device,driver,port" text, or "" for none. NULL removes the provider.
typedef CString (*AfxDefaultPrinterProvider)();
void AfxSetDefaultPrinterProvider(AfxDefaultPrinterProvider provider);

// ---- the mappings from the POSIX locale (exposed for tests)
// iDate from an nl_langinfo(D_FMT) format; -1 when it tells no order.
int AfxIntlDateOrder(const char* dateFormat);
// iCurrency from p_cs_precedes and p_sep_by_space; -1 when unknown.
int AfxIntlPositiveCurrency(int csPrecedes, int sepBySpace);
// iNegCurr from n_cs_precedes, n_sep_by_space and n_sign_posn; -1 when unknown.
int AfxIntlNegativeCurrency(int csPrecedes, int sepBySpace, int signPosn);
// sLanguage from an ISO 639 language and ISO 3166 country code ("en", "GB" -> "ENG").
CString AfxIntlLanguageName(const char* language, const char* country);
