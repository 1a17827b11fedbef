// CDecimal: a fixed-point number of a whole part, a fraction in units of the
// last decimal place, a sign and a number of places (5 by default). It holds
// percentages and measurements; measurements are always kept in inches and
// shown in the user's unit ("MeasurementUnits": 0 inches, 1 millimetres,
// 2 centimetres, 3 points).
#pragma once

#include "platform/core/core.h"

class CDataExchange;

// Preference "MeasurementUnits" (0..3).
extern int g_nMeasurementUnits;
extern const char* const g_szMeasurementUnitNames;

class CDecimal {
public:
    UINT m_nWhole = 0;
    UINT m_nFraction = 0; // below 10^places
    BOOL m_bNegative = FALSE;
    int m_nPlaces = 5;

    CDecimal() = default;
    // A whole number with 5 places.
    static CDecimal FromInt(int value);
    static CDecimal FromDouble(double value, int places = 5);

    double ToDouble() const;
    // Rounded half up to the value's places.
    void SetFromDouble(double x);
    void SetPlaces(int places);
    int Compare(const CDecimal& other) const;
    void Add(const CDecimal& other);
    static CDecimal Subtract(const CDecimal& a, const CDecimal& b);

    // "2.5", "3", "-0.125".
    CString Format() const;
    // The measurement in the user's unit with its suffix ("25.4 mm").
    CString FormatMeasurement() const;
    // Reads the number at the start of the text; a text that does not begin
    // with one reads as 0.
    BOOL Parse(const char* text);
    // Reads a measurement with an optional unit ("2.54 cm", "72PT"); without
    // one the user's unit is meant.
    BOOL ParseMeasurement(const char* text);

    bool operator==(const CDecimal& other) const { return Compare(other) == 0; }
};

CString FormatPercent(const CDecimal& value);

// The decimals 0..500 (whole numbers, 5 places) that range checks use.
extern CDecimal g_aSmallDecimals[501];
void InitSmallDecimals();

// No number in a whole-number dialog field.
#define DDX_NUMBER_NONE 1000000000

// DDX_Number flags.
#define DDX_NUMBER_NO_CHECKS 0x01
#define DDX_NUMBER_REQUIRED 0x02
// DDX_Measurement flags (DDX_Percentage takes the first).
#define DDX_MEASURE_REPORT_INVALID 0x01
#define DDX_MEASURE_POSITIVE 0x04
#define DDX_MEASURE_NON_NEGATIVE 0x08

void DDX_Number(CDataExchange* pDX, int controlId, int& value, int minimum, int maximum, UINT flags);
void DDX_Measurement(CDataExchange* pDX, int controlId, CDecimal& value, UINT flags);
void DDX_Percentage(CDataExchange* pDX, int controlId, CDecimal& value, UINT flags);
void DDV_MeasurementRange(CDataExchange* pDX, const CDecimal& value, const CDecimal& minimum, const CDecimal& maximum);
void DDV_PercentageRange(CDataExchange* pDX, const CDecimal& value, const CDecimal& minimum, const CDecimal& maximum);
// Checks shares that must each be 1..100 and add up to 100; the error text,
// empty when they are acceptable.
CString DDV_PercentagesTotal100(int count, const CDecimal* values, const CDecimal* extra, const char* singularNoun,
                                const char* pluralNoun);
