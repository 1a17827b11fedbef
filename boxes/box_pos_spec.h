// CBoxPosSpec: one amount of a box's layout (its width, its height, or the
// spacing of an edge from what it is tied to): a fixed amount in inches, a
// percentage of the printable page's width or height, or a percentage of
// another box's width or height.
//
// Text form: "a" then "a" and the amount as a measurement in the user's unit
// with its suffix ("aa0.5 in"), "p" and the percentage ("ap25%"), or "b", the
// other box's id, "," and the percentage ("ab3,50%").
#pragma once

#include "foundation/decimal.h"

class CBoxLayoutValues;

// How an amount is given.
enum EBoxPosSpecHow {
    BOXPOS_FIXED = 0,        // m_amount inches
    BOXPOS_PAGE_PERCENT = 1, // m_percent of the printable width or height
    BOXPOS_BOX_PERCENT = 2,  // m_percent of the width or height of box m_nBoxId
};

class CBoxPosSpec {
public:
    // A percentage of 0 of the printable page.
    CBoxPosSpec();

    void Reset();
    // Equal when `how` is and the value it uses is (decimals by value, the
    // box id for a percentage of another box).
    BOOL IsEqual(const CBoxPosSpec& other) const;
    bool operator==(const CBoxPosSpec& other) const { return IsEqual(other) != FALSE; }

    CString SaveToString() const;
    // FALSE for a text that is not one of the three forms; the position is then
    // a percentage of 0 of the page, or partly read.
    BOOL LoadFromString(const char* text);

    // A fixed amount of inches, or a percentage of the page or of a box.
    void SetFixed(const CDecimal& inches);
    void SetPagePercent(const CDecimal& percent);
    void SetBoxPercent(int boxId, const CDecimal& percent);

    // Whether the amount can be evaluated: a percentage of another box needs
    // that box's width (or height) known.
    BOOL IsReady(const CBoxLayoutValues& form, BOOL vertical) const;
    // The amount in layout units across (or down): truncated, never below 1
    // when the amount is not zero, clamped to BOX_MAX_LAYOUT_LENGTH.
    int Evaluate(const CBoxLayoutValues& form, BOOL vertical) const;

    int m_nHow;
    CDecimal m_percent; // 5 places
    CDecimal m_amount;  // inches, 8 places
    int m_nBoxId;
};

// A decimal that is exactly zero.
inline BOOL IsZeroDecimal(const CDecimal& value) { return value.m_nWhole == 0 && value.m_nFraction == 0; }
// A decimal above zero.
inline BOOL IsPositiveDecimal(const CDecimal& value) { return !IsZeroDecimal(value) && !value.m_bNegative; }

// A measurement in layout units: inches times units per inch plus a half,
// truncated toward zero (the form window's rulers and grid use it).
int MeasurementToUnits(const CDecimal& inches, int unitsPerInch);
