/*
 * Implements the currency value: comparing, matching, replacing, importing and formatting it.
 * SetAmount ties the not-set flag to the amount's has-value flag, and import and replacement store
 * their amounts through it. Matching and replacing first compare amounts, then let the shared
 * helpers combine the result with the mode. Each kind of output takes its own pair of patterns,
 * one for positive and one for negative amounts.
 */
#include "fields/currency_field_val.h"

#include "fields/currency_field_compare_data.h"
#include "fields/currency_field_match_data.h"
#include "fields/currency_field_replace_data.h"
#include "fields/field_family_support.h"
#include "storage/ent.h"

IMPLEMENT_DYNCREATE(CCurrencyFieldVal, CFieldVal)

BOOL IsSameAmount(const CCurrencyAmount& a, const CCurrencyAmount& b)
{
    // A zero that has a value differs from an amount without one. The negations make any nonzero
    // flag count as true.
    return !a.HasValue() == !b.HasValue() && a.Compare(b) == 0;
}

CCurrencyFieldVal::CCurrencyFieldVal(EField nField) : CTypedFieldVal(nField, CCurrencyAmount()) {}

BOOL CCurrencyFieldVal::IsEqual(const CCloneableObject* pOther) const
{
    const CCurrencyFieldVal* o = dynamic_cast<const CCurrencyFieldVal*>(pOther);
    if (o == nullptr)
        return FALSE;
    // Two not-set values are equal without a look at their amounts, and a not-set value never
    // equals a set one. The field numbers are not compared.
    if (IsNotSet() || o->IsNotSet())
        return IsNotSet() && o->IsNotSet();
    return IsSameAmount(m_value, o->m_value);
}

void CCurrencyFieldVal::SetAmount(const CCurrencyAmount& amount)
{
    m_value = amount;
    m_bNotSet = !amount.HasValue();
}

// A null record, an absent field value and a value of another kind all give a default amount, so
// callers need no check of their own.
CCurrencyAmount CCurrencyFieldVal::GetAmount(const CEnt* pEnt, EField nField, int nWhich)
{
    const CCurrencyFieldVal* v =
        pEnt != nullptr ? dynamic_cast<const CCurrencyFieldVal*>(pEnt->FindFieldVal(nField, nWhich)) : nullptr;
    return v != nullptr ? v->m_value : CCurrencyAmount();
}

BOOL CCurrencyFieldVal::Matches(const CFieldMatchData* pCondition, CReg*, int) const
{
    const CCurrencyFieldMatchData* c = dynamic_cast<const CCurrencyFieldMatchData*>(pCondition);
    // A not-set value or a condition of another kind makes the comparison false, but MatchesByMode
    // still decides, since a mode may not depend on the amount.
    const BOOL bTest = c != nullptr && IsSet() && ComparisonKindHolds(c->m_nOperator, m_value.Compare(c->m_amount));
    return MatchesByMode(this, pCondition, bTest);
}

CFieldCompareData* CCurrencyFieldVal::CreateCompareData(EField nField, CReg*, BOOL) const
{
    return new CCurrencyFieldCompareData(nField, TRUE);
}

CFieldMatchData* CCurrencyFieldVal::CreateMatchData(EField nField, CReg*) const
{
    // The has-value flag makes the new condition compare with a real zero rather than with a
    // missing amount.
    CCurrencyAmount zero;
    zero.m_bHasValue = TRUE;
    return new CCurrencyFieldMatchData(nField, MATCH_MODE_VALUE, KIND_EQUAL, zero);
}

void CCurrencyFieldVal::AppendEqualsCondition(CEntMatchData& condition) const
{
    CCurrencyFieldMatchData* p = new CCurrencyFieldMatchData(m_nField);
    // CopyFrom also sets the mode, so a not-set value yields a condition for not-set fields
    // instead of one for an amount.
    p->CopyFrom(this);
    AppendFieldCondition(condition, p);
}

BOOL CCurrencyFieldVal::ApplyReplace(const CFieldReplaceData* pReplace)
{
    const CCurrencyFieldReplaceData* r = dynamic_cast<const CCurrencyFieldReplaceData*>(pReplace);
    if (r == nullptr)
        return FALSE;
    const BOOL bHolds = ComparisonKindHolds(r->m_nOperator, m_value.Compare(r->m_findAmount));
    // A result of 0 or more is the final answer and is returned as it is. A negative one means
    // that the new amount is still to be stored.
    const int nFrame = ApplyReplaceFrame(*this, r->m_nMode, bHolds, r->m_bClear);
    if (nFrame >= 0)
        return nFrame;
    // Returns FALSE when the amount would stay the same, so TRUE from here on stands for a real
    // change. A not-set field skips this test and takes the new amount.
    if (IsSet() && m_value.Compare(r->m_newAmount) == 0)
        return FALSE;
    SetAmount(r->m_newAmount);
    return TRUE;
}

CFieldReplaceData* CCurrencyFieldVal::CreateReplaceData(EField nField) const
{
    CCurrencyFieldReplaceData* p = new CCurrencyFieldReplaceData(nField);
    // Without a set value the constructor's defaults stay: mode not set and both amounts zero.
    if (IsSet())
        p->InitFromValue(this);
    return p;
}

CString CCurrencyFieldVal::GetText() const
{
    if (IsNotSet())
        return CString();
    return m_value.Format(g_strPositiveListCurrencyFormat, g_strNegativeListCurrencyFormat);
}

CString CCurrencyFieldVal::GetListColourName() const
{
    if (IsNotSet())
        return CString();
    const CString& strPattern =
        m_value.IsNegative() ? g_strNegativeListCurrencyFormat : g_strPositiveListCurrencyFormat;
    // The pattern "X.Y#red" gives "red"; a pattern without "#" gives an empty name.
    const int nHash = strPattern.Find('#');
    return nHash >= 0 ? strPattern.Mid(nHash + 1) : CString();
}

CString CCurrencyFieldVal::GetEditText() const
{
    return m_value.Format(g_strPositiveDataEntryCurrencyFormat, g_strNegativeDataEntryCurrencyFormat);
}

// Empty or null text is valid input and adds one not-set value, so the result is 1. Text that
// cannot be parsed gives 0 and leaves the array empty.
int CCurrencyFieldVal::DecodeImportText(CReg*, LPCTSTR pszText, LPCTSTR, CFieldValArray& values)
{
    values.DeleteAll();
    CCurrencyFieldVal* pValue = new CCurrencyFieldVal(m_nField);
    if (pszText != nullptr && *pszText != '\0') {
        CCurrencyAmount amount;
        if (!amount.Parse(pszText, g_strPositiveImportTextCurrencyFormat, g_strNegativeImportTextCurrencyFormat)) {
            // The value has not been added to the array yet, so it must be freed here.
            delete pValue;
            return 0;
        }
        pValue->SetAmount(amount);
    }
    values.Add(pValue);
    return int(values.GetSize());
}

CString CCurrencyFieldVal::FormatWithParams(const CStringArray& params, CReg*, int nPurpose) const
{
    if (IsNotSet())
        return CString();
    // Purpose 1 takes the export patterns and ignores the parameters.
    if (nPurpose == 1)
        return m_value.Format(g_strPositiveExportCurrencyFormat, g_strNegativeExportCurrencyFormat);
    CString strPositive = g_strPositiveOutputCurrencyFormat;
    CString strNegative = g_strNegativeOutputCurrencyFormat;
    // Each parameter replaces one pattern and leaves the other at its default; when a name is
    // repeated, the last one wins.
    for (INT_PTR i = 0; i < params.GetSize(); ++i) {
        CString strValue;
        if (GetNamedParam(params.GetAt(i), "posfmt=", strValue))
            strPositive = strValue;
        else if (GetNamedParam(params.GetAt(i), "negfmt=", strValue))
            strNegative = strValue;
    }
    return m_value.Format(strPositive, strNegative);
}

// The pattern is fixed here, so the text does not follow the configurable currency formats.
CString CCurrencyFieldVal::GetCanonicalText() const { return m_bNotSet ? CString() : m_value.Format("X.Y", "-X.Y"); }

CString CCurrencyFieldVal::GetXmlTypeName() const { return CString("currency"); }

CString CCurrencyFieldVal::GetXmlValue() const { return GetCanonicalText(); }

CString CCurrencyFieldVal::GetXmlAttributes() { return CString("format='%a.%b'"); }
