/*
 * Holds the operator and amount that a currency value is compared with, and carries them to and
 * from text and archives. The comparison itself runs in CCurrencyFieldVal::Matches. Index bounds
 * and the description use the operator and amount only in mode MATCH_MODE_VALUE; in other modes
 * the base class or the mode's own text answers. Both loaders clear the operator and the amount's
 * has-value flag before reading, so a load that fails early does not keep the former condition's.
 */
#include "fields/currency_field_match_data.h"

#include "fields/canonical_text.h"
#include "fields/currency_field_compare_data.h"
#include "fields/currency_field_val.h"
#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "foundation/colour_codes.h"
#include "foundation/number_text.h"
#include "foundation/prompt_exception.h"
#include "storage/archive_checksum.h"

#include <cctype>

IMPLEMENT_DYNCREATE(CCurrencyFieldMatchData, CFieldMatchData)

namespace {
constexpr BYTE kMagic = 0x94;
constexpr BYTE kVersion = 1;
} // namespace

// An amount of minus 12.05 with a value gives "t_-12.05". The hundredths are padded to two digits
// because ParseCurrencyKeyText accepts no other length. Units and hundredths are written even when
// the flag is "f".
CString FormatCurrencyKeyText(const CCurrencyAmount& amount)
{
    CString strText;
    strText.Format("%s_%s%u.%02u", (LPCTSTR)TriStateToLetter(amount.HasValue() ? 1 : 0), amount.IsNegative() ? "-" : "",
                   amount.GetUnits(), amount.GetHundredths());
    return strText;
}

// Writes to the amount only after the whole text has passed, so on FALSE the caller's amount is
// unchanged.
BOOL ParseCurrencyKeyText(LPCTSTR pszText, CCurrencyAmount& amount)
{
    if (pszText == nullptr || pszText[0] == '\0' || pszText[1] != '_')
        return FALSE;
    int nHasValue = 0;
    const char szLetter[2] = {pszText[0], '\0'};
    // The flag has just two states, so a letter that reads as a number above 1 is refused.
    if (!ParseTriState(szLetter, &nHasValue) || nHasValue > 1)
        return FALSE;
    const char* p = pszText + 2;
    const BOOL bNegative = *p == '-';
    if (bNegative)
        ++p;
    unsigned long nUnits = 0;
    int nDigits = 0;
    for (; std::isdigit((unsigned char)*p); ++p, ++nDigits) {
        nUnits = nUnits * 10 + unsigned(*p - '0');
        // Checked after each digit, so a long run of digits is refused before the number can wrap.
        if (nUnits > CURRENCY_MAX_UNITS)
            return FALSE;
    }
    // The tests run left to right, so a text that ends early stops at its terminator and is not
    // read beyond it. Exactly two decimals must end the text: "t_5.5" and "t_5.500" both fail.
    if (nDigits == 0 || *p != '.' || !std::isdigit((unsigned char)p[1]) || !std::isdigit((unsigned char)p[2]) ||
        p[3] != '\0')
        return FALSE;
    const unsigned nHundredths = unsigned(p[1] - '0') * 10 + unsigned(p[2] - '0');
    // Units lie in the low bits, hundredths from bit 24 and the sign in bit 31. "t_-12.34" gives
    // 0x0C, 0x22000000 and 0x80000000, together 0xA200000C.
    amount.m_dwPacked = DWORD(nUnits) | (DWORD(nHundredths) << 24) | (bNegative ? 0x80000000u : 0u);
    amount.m_bHasValue = nHasValue == 1;
    return TRUE;
}

CCurrencyFieldMatchData::CCurrencyFieldMatchData() : m_nOperator(0) {}

CCurrencyFieldMatchData::CCurrencyFieldMatchData(EField nField, int nMode, int nOperator, const CCurrencyAmount& amount)
    : CFieldMatchData(nField, nMode), m_nOperator(nOperator), m_amount(amount)
{}

// Passes each member through the constructor, so a new member must be added there to survive
// cloning.
CCloneableObject* CCurrencyFieldMatchData::Clone() const
{
    return new CCurrencyFieldMatchData(m_nField, m_nMode, m_nOperator, m_amount);
}

BOOL CCurrencyFieldMatchData::IsEqual(const CCloneableObject* pOther) const
{
    const CCurrencyFieldMatchData* o = dynamic_cast<const CCurrencyFieldMatchData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && o->m_nOperator == m_nOperator &&
           IsSameAmount(o->m_amount, m_amount);
}

// A null, not-set or other-kind value changes the mode alone. The old operator and amount stay,
// and IsEqual still compares them.
void CCurrencyFieldMatchData::CopyFrom(const CFieldVal* pValue)
{
    const CCurrencyFieldVal* v = dynamic_cast<const CCurrencyFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nOperator = KIND_EQUAL;
    m_amount = v->m_value;
}

BOOL CCurrencyFieldMatchData::MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return CFieldMatchData::MakeIndexKey(ppKey, ppLow, ppHigh);
    CCurrencyFieldVal* pBound = new CCurrencyFieldVal(m_nField);
    pBound->SetAmount(m_amount);
    return HandOutKindIndexKey(m_nOperator, pBound, CreateCompareData(), ppKey, ppLow, ppHigh);
}

BOOL CCurrencyFieldMatchData::MatchesVaryingValues() const
{
    // Equality pins the field to one amount; the other operators can hold for many different ones.
    if (m_nMode == MATCH_MODE_VALUE)
        return m_nOperator != KIND_EQUAL;
    return CFieldMatchData::MatchesVaryingValues();
}

CFieldCompareData* CCurrencyFieldMatchData::CreateCompareData() const
{
    return new CCurrencyFieldCompareData(m_nField, TRUE);
}

CString CCurrencyFieldMatchData::SaveToString() const
{
    CStringArray items;
    items.Add(FormatIntText(m_nOperator));
    items.Add(FormatCurrencyKeyText(m_amount));
    return SaveFamilyCondition(*this, items);
}

BOOL CCurrencyFieldMatchData::LoadFromString(LPCTSTR pszText)
{
    m_nOperator = 0;
    m_amount.m_bHasValue = FALSE;
    CStringArray items;
    if (!LoadFamilyCondition(*this, pszText, 2, items))
        return FALSE;
    int nOperator = 0;
    if (!ParseInt(items.GetAt(0), &nOperator) || nOperator < 0 || nOperator > 5)
        return FALSE;
    m_nOperator = nOperator;
    return ParseCurrencyKeyText(items.GetAt(1), m_amount);
}

CString CCurrencyFieldMatchData::GetDescription() const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return GetMatchModeText(m_nMode);
    CString strText = GetComparisonKindText(m_nOperator, KIND_WORDS_CURRENCY);
    const CString strAmount =
        m_amount.Format(g_strPositiveDataEntryCurrencyFormat, g_strNegativeDataEntryCurrencyFormat);
    // An amount that formats to nothing leaves the operator's words without a trailing space.
    if (!strAmount.IsEmpty())
        strText += " " + strAmount;
    return strText;
}

void CCurrencyFieldMatchData::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        m_nOperator = 0;
        m_amount.m_bHasValue = FALSE;
    }
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kMagic, kVersion);
        ArWriteByte(ar, BYTE(m_nOperator));
        ArWriteByte(ar, 0);
        ArWriteByte(ar, m_amount.HasValue() ? 1 : 0);
        if (m_amount.HasValue())
            ArWriteDWord(ar, m_amount.m_dwPacked);
        return;
    }
    const BYTE nVersion =
        LoadFamilyHeader(ar, kMagic, kVersion, IDS_CURRENCY_FIELD_MATCH_EXPECTED, IDS_UNSUPPORTED_CURRENCY_FIELD_MATCH);
    const BYTE nOperator = ArReadByte(ar);
    CCurrencyAmount amount;
    if (nVersion == 0) {
        amount.m_dwPacked = ArReadDWord(ar);
    } else {
        if (ArReadByte(ar) != 0)
            ThrowPromptException(IDS_CORRUPT_FILE_CURRENCY_EXPECTED, 0);
        const BYTE nPresent = ArReadByte(ar);
        if (nPresent > 1)
            ThrowPromptException(IDS_CORRUPT_FILE_CURRENCY_EXPECTED, 1);
        if (nPresent == 1) {
            amount.m_dwPacked = ArReadDWord(ar);
            amount.m_bHasValue = TRUE;
        }
    }
    // The members are assigned only after the reads and checks above, so an exception there leaves
    // the cleared state from the start of the load.
    m_nOperator = nOperator;
    m_amount = amount;
}
