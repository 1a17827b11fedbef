/*
 * Holds one length of a box as a kind and its value, and converts it to and from text and into
 * whole layout units. m_nHow decides which members count when comparing, saving and evaluating.
 * The setters and the loader reset everything first, so members the new kind does not use hold
 * their defaults. A percentage of another box depends on that box's solved size, so IsReady should
 * hold before Evaluate is asked for it.
 */
#include "boxes/box_pos_spec.h"

#include "boxes/box.h"
#include "boxes/box_layout_values.h"
#include "foundation/number_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int PERCENT_PLACES = 5;
const int AMOUNT_PLACES = 8;

// A truncated layout length as an int, clamped so that it cannot overflow.
int ClampedLength(double value)
{
    value = std::trunc(value);
    // NaN fails both range tests below and would reach the cast, whose result would then be
    // undefined.
    if (std::isnan(value))
        return 0;
    if (value > BOX_MAX_LAYOUT_LENGTH)
        return BOX_MAX_LAYOUT_LENGTH;
    if (value < -BOX_MAX_LAYOUT_LENGTH)
        return -BOX_MAX_LAYOUT_LENGTH;
    return static_cast<int>(value);
}

} // namespace

CBoxPosSpec::CBoxPosSpec() : m_nHow(BOXPOS_PAGE_PERCENT), m_nBoxId(0)
{
    m_percent.m_nPlaces = PERCENT_PLACES;
    m_amount.m_nPlaces = AMOUNT_PLACES;
}

void CBoxPosSpec::Reset()
{
    m_nHow = BOXPOS_PAGE_PERCENT;
    m_percent.SetFromDouble(0);
    m_amount.SetFromDouble(0);
    m_nBoxId = 0;
}

BOOL CBoxPosSpec::IsEqual(const CBoxPosSpec& other) const
{
    if (m_nHow != other.m_nHow)
        return FALSE;
    // Only the value in use is compared: two fixed amounts are equal whatever their percentages
    // hold, and the box id counts only for a percentage of another box.
    if (m_nHow == BOXPOS_FIXED)
        return m_amount.Compare(other.m_amount) == 0;
    if (m_percent.Compare(other.m_percent) != 0)
        return FALSE;
    return m_nHow != BOXPOS_BOX_PERCENT || m_nBoxId == other.m_nBoxId;
}

CString CBoxPosSpec::SaveToString() const
{
    switch (m_nHow) {
        case BOXPOS_FIXED: return "aa" + m_amount.FormatMeasurement();
        case BOXPOS_BOX_PERCENT: return "ab" + FormatUInt(static_cast<UINT>(m_nBoxId)) + "," + FormatPercent(m_percent);
        // Any kind other than the two above is saved as a percentage of the page.
        default: return "ap" + FormatPercent(m_percent);
    }
}

BOOL CBoxPosSpec::LoadFromString(const char* text)
{
    Reset();
    if (text == nullptr || text[0] != 'a')
        return FALSE;
    // For the text "a" alone this points just past the terminator, but the switch then takes the
    // default case, which does not read it.
    const char* rest = text + 2;
    switch (text[1]) {
        case 'a': m_nHow = BOXPOS_FIXED; return m_amount.ParseMeasurement(rest);
        case 'p': m_nHow = BOXPOS_PAGE_PERCENT; return m_percent.Parse(rest);
        case 'b': {
            // Ten digits are enough for the largest int and cannot overflow strtoull; the test on
            // the id then refuses what an int cannot hold. In "ab3,50%" there is one digit, the id
            // is 3 and the percentage is read from "50%".
            const size_t digits = std::strspn(rest, "0123456789");
            if (digits == 0 || digits > 10 || rest[digits] != ',')
                return FALSE;
            const unsigned long long id = std::strtoull(std::string(rest, digits).c_str(), nullptr, 10);
            if (id == 0 || id > 0x7FFFFFFFu)
                return FALSE;
            m_nHow = BOXPOS_BOX_PERCENT;
            m_nBoxId = static_cast<int>(id);
            return m_percent.Parse(rest + digits + 1);
        }
        default: return FALSE;
    }
}

void CBoxPosSpec::SetFixed(const CDecimal& inches)
{
    Reset();
    m_nHow = BOXPOS_FIXED;
    m_amount = inches;
    // Set after the copy, so that the amount has 8 places whatever the given decimal had.
    m_amount.SetPlaces(AMOUNT_PLACES);
}

void CBoxPosSpec::SetPagePercent(const CDecimal& percent)
{
    Reset();
    m_percent = percent;
    m_percent.SetPlaces(PERCENT_PLACES);
}

void CBoxPosSpec::SetBoxPercent(int boxId, const CDecimal& percent)
{
    // This call resets the kind and the box id, so both must be set after it.
    SetPagePercent(percent);
    m_nHow = BOXPOS_BOX_PERCENT;
    m_nBoxId = boxId;
}

BOOL CBoxPosSpec::IsReady(const CBoxLayoutValues& form, BOOL vertical) const
{
    if (m_nHow != BOXPOS_BOX_PERCENT)
        return TRUE;
    const CBox* other = form.GetLayoutBox(m_nBoxId);
    // A missing box counts as not ready, and only the size in the asked direction matters: a known
    // width does not help a height.
    return other != nullptr && (other->m_nLayoutFlags & (vertical ? BOX_KNOWN_CY : BOX_KNOWN_CX)) != 0;
}

int CBoxPosSpec::Evaluate(const CBoxLayoutValues& form, BOOL vertical) const
{
    // Remembers which decimal gave the value, for the zero test at the end.
    const CDecimal* used = &m_percent;
    double value = 0;
    if (m_nHow == BOXPOS_FIXED) {
        used = &m_amount;
        // The added half rounds a fixed amount to the nearest unit: 0.02 inches at 96 units per
        // inch is 1.92, then 2.42, and gives 2. Percentages get no half, so 50% of 25 gives 12.
        value = m_amount.ToDouble() * (vertical ? form.m_nUnitsPerInchY : form.m_nUnitsPerInchX) + 0.5;
    } else if (m_nHow == BOXPOS_BOX_PERCENT) {
        const CBox* other = form.GetLayoutBox(m_nBoxId);
        const int size = other == nullptr ? 0 : vertical ? other->m_cy : other->m_cx;
        value = m_percent.ToDouble() * size / 100;
    } else {
        value = m_percent.ToDouble() * (vertical ? form.m_nPrintableHeight : form.m_nPrintableWidth) / 100;
    }
    const int length = ClampedLength(value);
    if (length > 0)
        return length;
    // A non-zero amount, even a negative one, never gives less than one unit.
    return IsZeroDecimal(*used) ? 0 : 1;
}

int MeasurementToUnits(const CDecimal& inches, int unitsPerInch)
{
    return ClampedLength(inches.ToDouble() * unitsPerInch + 0.5);
}
