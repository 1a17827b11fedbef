#include "foundation/decimal.h"

#include "foundation/number_text.h"
#include "platform/core/c_locale.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int g_nMeasurementUnits = 0;
const char* const g_szMeasurementUnitNames = "Inches,Millimeters,Centimeters,Points";

CDecimal g_aSmallDecimals[501];

namespace {

// More places than this would not fit the fraction's 32 bits.
const int MAX_PLACES = 9;

UINT PowerOfTen(int places)
{
    UINT n = 1;
    for (int i = 0; i < places; i++)
        n *= 10;
    return n;
}

int ClampPlaces(int places) { return places < 0 ? 0 : places > MAX_PLACES ? MAX_PLACES : places; }

struct MEASUREMENT_UNIT {
    double dFactor;
    const char* pszSuffix;
};

const MEASUREMENT_UNIT s_aUnits[4] = {
    {1.0, " in"},
    {25.4, " mm"},
    {2.54, " cm"},
    {72.0, " pt"},
};

// The number at the start of a text: its longest prefix of "-", "." and
// digits. Returns FALSE for a prefix that does not read as a number; an
// empty prefix reads as 0. `rest` receives what follows the prefix.
BOOL ReadNumberPrefix(const char* text, double* value, CString* rest)
{
    if (text == nullptr)
        text = "";
    size_t n = strspn(text, "-.0123456789");
    CString prefix(text, static_cast<int>(n));
    prefix.Trim();
    if (rest != nullptr)
        *rest = text + n;
    if (prefix.IsEmpty()) {
        *value = 0;
        return TRUE;
    }
    double x;
    const CClassicLocaleScope classic;
    if (sscanf(prefix, "%lf", &x) != 1)
        return FALSE;
    *value = x;
    return TRUE;
}

} // namespace

CDecimal CDecimal::FromInt(int value)
{
    CDecimal d;
    d.m_bNegative = value < 0;
    d.m_nWhole = value < 0 ? 0u - static_cast<UINT>(value) : static_cast<UINT>(value);
    return d;
}

CDecimal CDecimal::FromDouble(double value, int places)
{
    CDecimal d;
    d.m_nPlaces = ClampPlaces(places);
    d.SetFromDouble(value);
    return d;
}

double CDecimal::ToDouble() const
{
    double x = m_nWhole + static_cast<double>(m_nFraction) / PowerOfTen(ClampPlaces(m_nPlaces));
    return m_bNegative ? -x : x;
}

void CDecimal::SetFromDouble(double x)
{
    int places = ClampPlaces(m_nPlaces);
    UINT scale = PowerOfTen(places);
    double half = 0.5 / scale;
    m_nWhole = 0;
    m_nFraction = 0;
    m_bNegative = FALSE;
    if (std::isnan(x))
        return;
    if (x < -half) {
        m_bNegative = TRUE;
        x = -x;
    } else if (x <= half)
        return;
    if (x >= 4294967295.0) {
        // Beyond the whole part's range: the largest value it can hold.
        m_nWhole = 0xFFFFFFFFu;
        return;
    }
    m_nWhole = static_cast<UINT>(x);
    m_nFraction = static_cast<UINT>((x - m_nWhole + half) * scale);
    if (m_nFraction >= scale) {
        m_nFraction -= scale;
        m_nWhole++;
    }
}

void CDecimal::SetPlaces(int places)
{
    places = ClampPlaces(places);
    int current = ClampPlaces(m_nPlaces);
    for (; current < places; current++)
        m_nFraction *= 10;
    for (; current > places; current--)
        m_nFraction /= 10;
    m_nPlaces = places;
}

int CDecimal::Compare(const CDecimal& other) const
{
    CDecimal a = *this, b = other;
    if (a.m_nPlaces < b.m_nPlaces)
        a.SetPlaces(b.m_nPlaces);
    else if (b.m_nPlaces < a.m_nPlaces)
        b.SetPlaces(a.m_nPlaces);
    if (a.m_bNegative != b.m_bNegative)
        return a.m_bNegative ? -1 : 1;
    int magnitude = 0;
    if (a.m_nWhole != b.m_nWhole)
        magnitude = a.m_nWhole < b.m_nWhole ? -1 : 1;
    else if (a.m_nFraction != b.m_nFraction)
        magnitude = a.m_nFraction < b.m_nFraction ? -1 : 1;
    return a.m_bNegative ? -magnitude : magnitude;
}

void CDecimal::Add(const CDecimal& other) { SetFromDouble(ToDouble() + other.ToDouble()); }

CDecimal CDecimal::Subtract(const CDecimal& a, const CDecimal& b)
{
    CDecimal result;
    result.m_nPlaces = a.m_nPlaces > b.m_nPlaces ? a.m_nPlaces : b.m_nPlaces;
    result.SetFromDouble(a.ToDouble() - b.ToDouble());
    return result;
}

CString CDecimal::Format() const
{
    int places = ClampPlaces(m_nPlaces);
    CString text;
    text.Format("%s%u.", m_bNegative ? "-" : "", m_nWhole);
    if (places > 0)
        text += FormatUInt(m_nFraction, places);
    int end = text.GetLength();
    while (end > 0 && text[end - 1] == '0' && text.Find('.') < end - 1)
        end--;
    if (end > 0 && text[end - 1] == '.')
        end--;
    return text.Left(end);
}

CString CDecimal::FormatMeasurement() const
{
    double x = ToDouble();
    if (g_nMeasurementUnits < 0 || g_nMeasurementUnits > 3)
        return FormatDecimalPlaces(x, m_nPlaces);
    const MEASUREMENT_UNIT& unit = s_aUnits[g_nMeasurementUnits];
    return FormatDecimalPlaces(x * unit.dFactor, m_nPlaces) + unit.pszSuffix;
}

BOOL CDecimal::Parse(const char* text)
{
    double x;
    if (!ReadNumberPrefix(text, &x, nullptr))
        return FALSE;
    SetFromDouble(x);
    return TRUE;
}

BOOL CDecimal::ParseMeasurement(const char* text)
{
    double x;
    CString unit;
    if (!ReadNumberPrefix(text, &x, &unit))
        return FALSE;
    unit.Trim();
    unit.MakeUpper();
    if (unit == "CM" || (unit.IsEmpty() && g_nMeasurementUnits == 2))
        x /= 2.54;
    else if (unit == "MM" || (unit.IsEmpty() && g_nMeasurementUnits == 1))
        x /= 25.4;
    else if (unit == "PT" || (unit.IsEmpty() && g_nMeasurementUnits == 3))
        x /= 72;
    SetFromDouble(x);
    return TRUE;
}

CString FormatPercent(const CDecimal& value) { return value.Format() + "%"; }

void InitSmallDecimals()
{
    for (int i = 0; i <= 500; i++)
        g_aSmallDecimals[i] = CDecimal::FromInt(i);
}

CString DDV_PercentagesTotal100(int count, const CDecimal* values, const CDecimal* extra, const char* singularNoun,
                                const char* pluralNoun)
{
    CString message;
    CDecimal one = CDecimal::FromInt(1), hundred = CDecimal::FromInt(100);
    CDecimal total;
    int shares = count + (extra != nullptr ? 1 : 0);
    for (int i = 0; i < shares; i++) {
        const CDecimal& share = i < count ? values[i] : *extra;
        if (share.Compare(one) < 0 || share.Compare(hundred) > 0) {
            message.Format("All %s should be positive amounts between 1 and 100", pluralNoun);
            return message;
        }
        total.Add(share);
    }
    if (total.Compare(hundred) != 0)
        message.Format(
            "The %s given here must add up to 100.\n(each %s is expressed as a percentage of the total %s available)",
            pluralNoun, singularNoun, singularNoun);
    return message;
}
