#include "foundation/currency_amount.h"

#include "foundation/locale_info.h"
#include "foundation/number_text.h"
#include "foundation/value_archive.h"
#include "platform/core/c_locale.h"
#include "platform/core/win_resource.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const g_aszPositiveCurrencyFormats[] = {
    "SX.Y",     "SX.y",     "S X.Y",     "S X.y",     "X.Y",       "X.y",       "X.YS",       "X.yS",
    "XS",       "S X",      "X",         "SX",        "X.YS#blue", "X.yS#blue", "S X.Y#blue", "S X.y#blue",
    "X.Y#blue", "X.y#blue", "SX.Y#blue", "SX.y#blue", "XS#blue",   "S X#blue",  "X#blue",     "SX#blue",
};
const int g_nPositiveCurrencyFormats = 24;

const char* const g_aszNegativeCurrencyFormats[] = {
    "-SX.Y",      "-SX.y",      "S-X.Y",      "S-X.y",      "SX.Y-",      "SX.y-",      "(X.YS)",     "(X.yS)",
    "-X.YS",      "-X.yS",      "X.Y-S",      "X.y-S",      "X.YS-",      "X.yS-",      "-X.Y S",     "-X.y S",
    "-S X.Y",     "-S X.y",     "S X.Y-",     "S X.y-",     "(SX.Y)",     "(SX.y)",     "-SX",        "S-X",
    "SX-",        "(XS)",       "-XS",        "X-S",        "XS-",        "-X S",       "-S X",       "S X-",
    "(SX)",       "-SX.Y#red",  "-SX.y#red",  "S-X.Y#red",  "S-X.y#red",  "SX.Y-#red",  "SX.y-#red",  "(X.YS)#red",
    "(X.yS)#red", "-X.YS#red",  "-X.yS#red",  "X.Y-S#red",  "X.y-S#red",  "X.YS-#red",  "X.yS-#red",  "-X.Y S#red",
    "-X.y S#red", "-S X.Y#red", "-S X.y#red", "S X.Y-#red", "S X.y-#red", "(SX.Y)#red", "(SX.y)#red", "-SX#red",
    "S-X#red",    "SX-#red",    "(XS)#red",   "-XS#red",    "X-S#red",    "XS-#red",    "-X S#red",   "-S X#red",
    "S X-#red",   "(SX)#red",   "-X.Y",       "-X.y",       "X.Y-",       "X.y-",       "(X.Y)",      "(X.y)",
    "-X",         "X-",         "(X)",        "-X.Y#red",   "-X.y#red",   "X.Y-#red",   "X.y-#red",   "(X.Y)#red",
    "(X.y)#red",  "-X#red",     "X-#red",     "(X)#red",
};
const int g_nNegativeCurrencyFormats = 84;

CStringArray g_aPositiveCurrencyPatterns;
CStringArray g_aNegativeCurrencyPatterns;

CString g_strCurrencySymbol = "\xA3";
CString g_strCurrencyGroupSymbol = ",";
CString g_strCurrencyFractionalSymbol = ".";
int g_nCurrencyGroupDigitsCount = 3;
CString g_strPositiveDataEntryCurrencyFormat, g_strNegativeDataEntryCurrencyFormat;
CString g_strPositiveListCurrencyFormat, g_strNegativeListCurrencyFormat;
CString g_strPositiveOutputCurrencyFormat, g_strNegativeOutputCurrencyFormat;
CString g_strPositiveExportCurrencyFormat, g_strNegativeExportCurrencyFormat;
CString g_strPositiveImportTextCurrencyFormat, g_strNegativeImportTextCurrencyFormat;

namespace {

AfxStringRegistrar s_strings[] = {
    {IDS_CORRUPT_FILE_CURRENCY_EXPECTED, "Corrupt file (currency expected)"},
};

struct LOCALE_CURRENCY {
    BOOL bRead = FALSE;
    CString strSymbol, strThousand, strDecimal, strPositive, strNegative;
};

LOCALE_CURRENCY s_locale;

const LOCALE_CURRENCY& GetLocaleCurrency()
{
    if (!s_locale.bRead) {
        s_locale.strSymbol = GetIntlString("sCurrency", "\xA3");
        s_locale.strThousand = GetIntlString("sThousand", ",");
        s_locale.strDecimal = GetIntlString("sDecimal", ".");
        static const char* const positive[] = {"SX.Y", "X.YS", "S X.Y", "X.Y"};
        int n = GetIntlInt("iCurrency", 0);
        s_locale.strPositive = positive[n >= 1 && n <= 3 ? n : 0];
        static const char* const negative[] = {
            "(SX.Y)", "-SX.Y", "S-X.Y", "SX.Y-", "(X.YS)", "-X.YS", "X.Y-S", "X.YS-", "-X.Y S", "-S X.Y", "S X.Y-",
        };
        n = GetIntlInt("iNegCurr", 0);
        s_locale.strNegative = negative[n >= 1 && n <= 10 ? n : 0];
        s_locale.bRead = TRUE;
    }
    return s_locale;
}

// Blanks play no part in reading an amount.
CString WithoutBlanks(const char* text)
{
    CString result(text != nullptr ? text : "");
    result.Remove(' ');
    return result;
}

BOOL StartsWith(const CString& text, int position, const CString& prefix)
{
    return !prefix.IsEmpty() && text.GetLength() - position >= prefix.GetLength() &&
           strncmp(static_cast<const char*>(text) + position, prefix, static_cast<size_t>(prefix.GetLength())) == 0;
}

BOOL IsDigitAt(const CString& text, int position)
{
    return position < text.GetLength() && isdigit(static_cast<unsigned char>(text[position]));
}

// Reads the text against one pattern. An empty text is no amount.
BOOL MatchCurrencyPattern(const char* rawText, const char* rawPattern, BOOL* hasAmount, ULONGLONG* units,
                          UINT* hundredths)
{
    CString text(rawText != nullptr ? rawText : "");
    text.Trim();
    text.Remove(' ');
    CString pattern = WithoutBlanks(rawPattern);
    *units = 0;
    *hundredths = 0;
    *hasAmount = FALSE;
    if (text.IsEmpty())
        return TRUE;
    CString symbol = WithoutBlanks(g_strCurrencySymbol);
    CString group = WithoutBlanks(g_strCurrencyGroupSymbol);
    CString decimal = WithoutBlanks(g_strCurrencyFractionalSymbol);
    int pos = 0;
    BOOL decimalSeen = FALSE;
    for (int i = 0; i < pattern.GetLength() && pattern[i] != '#'; i++) {
        char c = pattern[i];
        if (c == '.') {
            if (StartsWith(text, pos, decimal)) {
                pos += decimal.GetLength();
                decimalSeen = TRUE;
            }
        } else if (c == 'S') {
            if (StartsWith(text, pos, symbol))
                pos += symbol.GetLength();
            else if (pos < text.GetLength() && !IsDigitAt(text, pos) && !StartsWith(text, pos, decimal))
                return FALSE;
        } else if (c == 'X' || c == 'x') {
            while (IsDigitAt(text, pos)) {
                // Saturates well above the largest amount, which clamps later.
                if (*units < 100000000000ull)
                    *units = *units * 10 + static_cast<ULONGLONG>(text[pos] - '0');
                pos++;
                if (StartsWith(text, pos, group) && IsDigitAt(text, pos + group.GetLength()))
                    pos += group.GetLength();
            }
        } else if (c == 'Y' || c == 'y') {
            if (decimalSeen) {
                int digits = 0;
                while (IsDigitAt(text, pos)) {
                    if (digits < 2)
                        *hundredths = *hundredths * 10 + static_cast<UINT>(text[pos] - '0');
                    digits++;
                    pos++;
                }
                if (digits == 1)
                    *hundredths *= 10;
            }
        } else {
            if (pos >= text.GetLength() || text[pos] != c)
                return FALSE;
            pos++;
        }
    }
    if (pos != text.GetLength())
        return FALSE;
    *hasAmount = TRUE;
    return TRUE;
}

// The units with the group symbol between groups of the configured size.
CString FormatGroupedUnits(UINT units)
{
    CString digits = FormatUInt(units);
    int g = g_nCurrencyGroupDigitsCount;
    int n = digits.GetLength();
    if (g < 2 || n <= g)
        return digits;
    CString result;
    int first = n % g == 0 ? g : n % g;
    result = digits.Left(first);
    for (int i = first; i < n; i += g) {
        result += g_strCurrencyGroupSymbol;
        result += digits.Mid(i, g);
    }
    return result;
}

} // namespace

void SetDefaultCurrencySettings()
{
    g_strCurrencySymbol = GetLocaleCurrencySymbol();
    g_strCurrencyGroupSymbol = GetLocaleThousandSeparator();
    g_strCurrencyFractionalSymbol = GetLocaleDecimalSeparator();
    g_nCurrencyGroupDigitsCount = 3;
    CString positive = GetLocaleCurrencyPattern(), negative = GetLocaleNegativeCurrencyPattern();
    g_strPositiveDataEntryCurrencyFormat = g_strPositiveListCurrencyFormat = positive;
    g_strPositiveOutputCurrencyFormat = g_strPositiveExportCurrencyFormat = positive;
    g_strPositiveImportTextCurrencyFormat = positive;
    g_strNegativeDataEntryCurrencyFormat = g_strNegativeListCurrencyFormat = negative;
    g_strNegativeOutputCurrencyFormat = g_strNegativeExportCurrencyFormat = negative;
    g_strNegativeImportTextCurrencyFormat = negative;
}

void LoadCurrencyPatternLists()
{
    g_aPositiveCurrencyPatterns.RemoveAll();
    for (int i = 0; i < g_nPositiveCurrencyFormats; i++)
        g_aPositiveCurrencyPatterns.Add(g_aszPositiveCurrencyFormats[i]);
    g_aNegativeCurrencyPatterns.RemoveAll();
    for (int i = 0; i < g_nNegativeCurrencyFormats; i++)
        g_aNegativeCurrencyPatterns.Add(g_aszNegativeCurrencyFormats[i]);
}

CString GetLocaleCurrencyPattern() { return GetLocaleCurrency().strPositive; }
CString GetLocaleNegativeCurrencyPattern() { return GetLocaleCurrency().strNegative; }
CString GetLocaleCurrencySymbol() { return GetLocaleCurrency().strSymbol; }
CString GetLocaleThousandSeparator() { return GetLocaleCurrency().strThousand; }
CString GetLocaleDecimalSeparator() { return GetLocaleCurrency().strDecimal; }

void ResetLocaleCurrencyReadings() { s_locale = LOCALE_CURRENCY(); }

CString DescribeCurrencyPattern(const char* pattern)
{
    CString result;
    for (const char* p = pattern != nullptr ? pattern : ""; *p != '\0'; p++) {
        if (*p == 'S')
            result += g_strCurrencySymbol;
        else if (*p == '.')
            result += g_strCurrencyFractionalSymbol;
        else
            result += *p;
    }
    return result;
}

CCurrencyAmount CCurrencyAmount::FromDouble(double x)
{
    CCurrencyAmount amount;
    amount.SetFromDouble(x);
    amount.m_bHasValue = TRUE;
    return amount;
}

double CCurrencyAmount::ToDouble() const
{
    double x = GetUnits() + GetHundredths() / 100.0;
    return IsNegative() ? -x : x;
}

void CCurrencyAmount::SetFromDouble(double x)
{
    m_dwPacked = 0;
    if (std::isnan(x) || std::fabs(x) <= 0.005)
        return;
    BOOL negative = x < 0;
    double magnitude = std::fabs(x);
    ULONGLONG whole;
    UINT hundredths;
    if (magnitude >= static_cast<double>(CURRENCY_MAX_UNITS) + 1) {
        whole = CURRENCY_MAX_UNITS + 1;
        hundredths = 0;
    } else {
        whole = static_cast<ULONGLONG>(magnitude);
        hundredths = static_cast<UINT>((magnitude - static_cast<double>(whole) + 0.005) * 100);
        if (hundredths >= 100) {
            hundredths -= 100;
            whole++;
        }
    }
    if (whole > CURRENCY_MAX_UNITS)
        whole = CURRENCY_MAX_UNITS;
    m_dwPacked = static_cast<DWORD>(whole) | (static_cast<DWORD>(hundredths) << 24) | (negative ? 0x80000000u : 0u);
}

void CCurrencyAmount::Add(const CCurrencyAmount& other) { SetFromDouble(ToDouble() + other.ToDouble()); }

int CCurrencyAmount::Compare(const CCurrencyAmount& other) const
{
    if (m_dwPacked == other.m_dwPacked)
        return 0;
    if (IsNegative() != other.IsNegative())
        return IsNegative() ? -1 : 1;
    int magnitude;
    if (GetUnits() != other.GetUnits())
        magnitude = GetUnits() < other.GetUnits() ? -1 : 1;
    else if (GetHundredths() != other.GetHundredths())
        magnitude = GetHundredths() < other.GetHundredths() ? -1 : 1;
    else
        magnitude = 0;
    return IsNegative() ? -magnitude : magnitude;
}

CString CCurrencyAmount::Format(const char* positivePattern, const char* negativePattern) const
{
    CString text;
    if (!m_bHasValue)
        return text;
    const char* pattern = IsNegative() ? negativePattern : positivePattern;
    if (pattern == nullptr)
        return text;
    BOOL decimalLast = FALSE;
    int beforeDecimal = 0;
    for (const char* p = pattern; *p != '\0' && *p != '#'; p++) {
        char c = *p;
        if (c == '.') {
            beforeDecimal = text.GetLength();
            text += g_strCurrencyFractionalSymbol;
            decimalLast = TRUE;
            continue;
        }
        if (c == 'S')
            text += g_strCurrencySymbol;
        else if (c == 'X' || c == 'x')
            text += FormatGroupedUnits(GetUnits());
        else if (c == 'Y')
            text += FormatUInt(GetHundredths(), 2);
        else if (c == 'y') {
            if (GetHundredths() != 0)
                text += FormatUInt(GetHundredths(), 2);
            else if (decimalLast)
                text = text.Left(beforeDecimal);
        } else
            text += c;
        decimalLast = FALSE;
    }
    return text;
}

BOOL CCurrencyAmount::Parse(const char* text, const char* positivePattern, const char* negativePattern)
{
    CString positive =
        positivePattern != nullptr && *positivePattern != '\0' ? CString(positivePattern) : GetLocaleCurrencyPattern();
    CString negative = negativePattern != nullptr && *negativePattern != '\0' ? CString(negativePattern)
                                                                              : GetLocaleNegativeCurrencyPattern();
    BOOL hasAmount;
    ULONGLONG units;
    UINT hundredths;
    BOOL isNegative = FALSE;
    if (!MatchCurrencyPattern(text, positive, &hasAmount, &units, &hundredths)) {
        if (!MatchCurrencyPattern(text, negative, &hasAmount, &units, &hundredths))
            return FALSE;
        isNegative = TRUE;
    }
    if (!hasAmount) {
        m_bHasValue = FALSE;
        m_dwPacked = 0;
        return TRUE;
    }
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%llu.%02u", static_cast<unsigned long long>(units), hundredths);
    double x = AfxStrToD(buffer, nullptr);
    SetFromDouble(isNegative ? -x : x);
    m_bHasValue = TRUE;
    return TRUE;
}

void CCurrencyAmount::Store(CArchive& ar) const
{
    StoreValueHeader(ar, m_bHasValue);
    if (m_bHasValue)
        ar << m_dwPacked;
}

void CCurrencyAmount::Load(CArchive& ar)
{
    if (!LoadValueHeader(ar, IDS_CORRUPT_FILE_CURRENCY_EXPECTED)) {
        m_dwPacked = 0;
        m_bHasValue = FALSE;
        return;
    }
    DWORD packed;
    ar >> packed;
    m_dwPacked = packed;
    m_bHasValue = TRUE;
}
