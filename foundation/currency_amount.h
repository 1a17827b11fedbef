// CCurrencyAmount: a money value packed into one 32-bit word, with a flag
// telling whether there is an amount at all.
//
// Packed word: bits 0-23 whole units (at most 9,999,999), bits 24-30
// hundredths (0..99), bit 31 negative.
//
// Archive form (little-endian): BYTE version 0; BYTE present (1 = an amount
// follows, 0 = none); DWORD packed word when present.
//
// Currency patterns, one character at a time: "S" currency symbol, "X"/"x"
// whole units with grouping, "." decimal symbol, "Y" two-digit hundredths,
// "y" hundredths only when not zero (a decimal symbol just before goes too),
// "#" ends the pattern (the rest names the colour lists use), a blank writes
// a blank, anything else is itself.
#pragma once

#include "platform/core/core.h"

class CDataExchange;

// String resource of the error raised when a stored amount is damaged.
#define IDS_CORRUPT_FILE_CURRENCY_EXPECTED 8074

#define CURRENCY_MAX_UNITS 9999999u

// The user's currency settings (preferences).
extern CString g_strCurrencySymbol;           // "CurrencySymbol"
extern CString g_strCurrencyGroupSymbol;      // "CurrencyGroupSymbol"
extern CString g_strCurrencyFractionalSymbol; // "CurrencyFractionalSymbol"
extern int g_nCurrencyGroupDigitsCount;       // "CurrencyGroupDigitsCount"
extern CString g_strPositiveDataEntryCurrencyFormat, g_strNegativeDataEntryCurrencyFormat;
extern CString g_strPositiveListCurrencyFormat, g_strNegativeListCurrencyFormat;
extern CString g_strPositiveOutputCurrencyFormat, g_strNegativeOutputCurrencyFormat;
extern CString g_strPositiveExportCurrencyFormat, g_strNegativeExportCurrencyFormat;
extern CString g_strPositiveImportTextCurrencyFormat, g_strNegativeImportTextCurrencyFormat;
// Sets all of them to the locale's defaults.
void SetDefaultCurrencySettings();

// The fixed pattern lists offered in the preferences.
extern const char* const g_aszPositiveCurrencyFormats[];
extern const int g_nPositiveCurrencyFormats;
extern const char* const g_aszNegativeCurrencyFormats[];
extern const int g_nNegativeCurrencyFormats;
extern CStringArray g_aPositiveCurrencyPatterns;
extern CStringArray g_aNegativeCurrencyPatterns;
void LoadCurrencyPatternLists();

// Locale defaults from the "intl" section, read once per run.
CString GetLocaleCurrencyPattern();
CString GetLocaleNegativeCurrencyPattern();
CString GetLocaleCurrencySymbol();
CString GetLocaleThousandSeparator();
CString GetLocaleDecimalSeparator();
void ResetLocaleCurrencyReadings();

// The pattern with "S" and "." replaced by the currency and decimal symbols.
CString DescribeCurrencyPattern(const char* pattern);

class CCurrencyAmount {
public:
    DWORD m_dwPacked = 0;
    BOOL m_bHasValue = FALSE;

    CCurrencyAmount() = default;
    static CCurrencyAmount FromDouble(double x);

    // Replaces the packed word; the has-value flag is left alone.
    CCurrencyAmount& operator=(DWORD packed)
    {
        m_dwPacked = packed;
        return *this;
    }

    BOOL HasValue() const { return m_bHasValue; }
    BOOL IsNegative() const { return (m_dwPacked & 0x80000000u) != 0; }
    UINT GetUnits() const { return m_dwPacked & 0x00FFFFFFu; }
    UINT GetHundredths() const { return (m_dwPacked >> 24) & 0x7Fu; }

    double ToDouble() const;
    // Rounded half up to hundredths; the has-value flag is not touched.
    void SetFromDouble(double x);
    void Add(const CCurrencyAmount& other);
    // On the packed words alone.
    int Compare(const CCurrencyAmount& other) const;

    CString Format(const char* positivePattern, const char* negativePattern) const;
    // An empty pattern stands for the locale's pattern of its sign. An empty
    // text means no amount.
    BOOL Parse(const char* text, const char* positivePattern, const char* negativePattern);

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
};

// DDX_Currency flags.
#define DDX_CURRENCY_REQUIRED 0x01
#define DDX_CURRENCY_NO_CHECKS 0x02
#define DDX_CURRENCY_NO_POSITIVE 0x04
#define DDX_CURRENCY_NO_NEGATIVE 0x08

void DDX_Currency(CDataExchange* pDX, int controlId, CCurrencyAmount& amount, UINT flags);
void DDX_CurrencyFormatCombo(CDataExchange* pDX, int controlId, CString& pattern, const CStringArray& list);
