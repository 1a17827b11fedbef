/*
 * Implements a count value: its number, its matching, its replacement and its text forms.
 * SetNumber ties the set state to the range, and both import and replace store through it.
 * Conditions, sort keys and replacements are created here as the matching count classes, which the
 * value recognizes again by dynamic_cast, so objects of another family do not match or replace by
 * number.
 */
#include "fields/int_field_val.h"

#include "fields/canonical_text.h"
#include "fields/field_family_support.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/int_field_replace_data.h"
#include "foundation/number_text.h"

IMPLEMENT_DYNCREATE(CIntFieldVal, CFieldVal)

CIntFieldVal::CIntFieldVal(EField nField) : CTypedFieldVal(nField, 0) {}

void CIntFieldVal::SetNumber(int nValue)
{
    m_value = nValue;
    // The number is stored even when it is refused: 1000000000 stays in m_value but is marked not
    // set, so readers must check the flag.
    m_bNotSet = !IsInRange(nValue);
}

BOOL CIntFieldVal::Matches(const CFieldMatchData* pCondition, CReg*, int) const
{
    const CIntFieldMatchData* c = dynamic_cast<const CIntFieldMatchData*>(pCondition);
    // The comparison counts only for a set value and a count condition. MatchesByMode then
    // combines this result with the condition's mode.
    const BOOL bTest = c != nullptr && IsSet() && ComparisonKindHolds(c->m_nKind, SignOfCompare(m_value, c->m_nNumber));
    return MatchesByMode(this, pCondition, bTest);
}

CFieldCompareData* CIntFieldVal::CreateCompareData(EField nField, CReg*, BOOL) const
{
    return new CIntFieldCompareData(nField, TRUE);
}

CFieldMatchData* CIntFieldVal::CreateMatchData(EField nField, CReg*) const
{
    return new CIntFieldMatchData(nField, MATCH_MODE_VALUE, KIND_EQUAL, 0);
}

// CopyFrom picks the mode, so a value that is not set yields a condition for values not set, not
// one for 0.
void CIntFieldVal::AppendEqualsCondition(CEntMatchData& condition) const
{
    CIntFieldMatchData* p = new CIntFieldMatchData(m_nField);
    p->CopyFrom(this);
    AppendFieldCondition(condition, p);
}

BOOL CIntFieldVal::ApplyReplace(const CFieldReplaceData* pReplace)
{
    const CIntFieldReplaceData* r = dynamic_cast<const CIntFieldReplaceData*>(pReplace);
    if (r == nullptr)
        return FALSE;
    const BOOL bHolds = ComparisonKindHolds(r->m_nKind, SignOfCompare(m_value, r->m_nMatchNumber));
    // The shared frame deals with the mode and with clearing. An answer of 0 or more is final and
    // is returned as it is; a negative one means the new number is still to be stored here.
    const int nFrame = ApplyReplaceFrame(*this, r->m_nMode, bHolds, r->m_bClear);
    if (nFrame >= 0)
        return nFrame;
    // Replacing 5 by 5 changes nothing and is reported as FALSE.
    if (IsSet() && m_value == r->m_nNewNumber)
        return FALSE;
    // A new number outside the range leaves the value not set, and the change is still reported as
    // TRUE.
    SetNumber(r->m_nNewNumber);
    return TRUE;
}

CFieldReplaceData* CIntFieldVal::CreateReplaceData(EField nField) const
{
    CIntFieldReplaceData* p = new CIntFieldReplaceData(nField);
    // Without a set value the new object keeps its constructor's mode, which searches for values
    // not set.
    if (IsSet())
        p->InitFromValue(this);
    return p;
}

CString CIntFieldVal::GetText() const { return IsSet() ? FormatCountAndTotal(0, m_value, -1) : CString(); }

CString CIntFieldVal::GetEditText() const { return IsSet() ? FormatIntText(m_value) : CString(); }

// Returns how many values were added. Null or empty text still adds one value, to which no number
// is given, and returns 1; text that is not a number returns 0 with the array empty.
int CIntFieldVal::DecodeImportText(CReg*, LPCTSTR pszText, LPCTSTR, CFieldValArray& values)
{
    values.DeleteAll();
    CIntFieldVal* pValue = new CIntFieldVal(m_nField);
    if (pszText != nullptr && *pszText != '\0') {
        int nValue = 0;
        if (!ParseInt(pszText, &nValue)) {
            delete pValue;
            return 0;
        }
        // A readable number outside the range is no failure: it gives one value that is not set.
        pValue->SetNumber(nValue);
    }
    values.Add(pValue);
    return int(values.GetSize());
}

CString CIntFieldVal::FormatWithParams(const CStringArray&, CReg*, int) const { return GetText(); }

// Plain number text, which also serves as the XML value; GetText uses the display format instead.
CString CIntFieldVal::GetCanonicalText() const { return m_bNotSet ? CString() : FormatIntText(m_value); }

CString CIntFieldVal::GetXmlTypeName() const { return CString("int"); }

CString CIntFieldVal::GetXmlValue() const { return GetCanonicalText(); }
