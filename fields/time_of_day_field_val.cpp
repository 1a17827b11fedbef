/*
 * Holds one time of day as a field value and supplies the objects used to search, sort and replace
 * it. Comparisons work on the minutes, while the shared helpers MatchesByMode and
 * ApplyReplaceFrame deal with the modes. Replacing and importing store a new time through SetTime,
 * which keeps the not-set flag in step with it.
 */
#include "fields/time_of_day_field_val.h"

#include "fields/field_family_support.h"
#include "fields/time_of_day_field_compare_data.h"
#include "fields/time_of_day_field_match_data.h"
#include "fields/time_of_day_field_replace_data.h"

IMPLEMENT_DYNCREATE(CTimeOfDayFieldVal, CFieldVal)

CTimeOfDayFieldVal::CTimeOfDayFieldVal(EField nField) : CTypedFieldVal(nField, CTimeOfDay()) {}

void CTimeOfDayFieldVal::SetTime(const CTimeOfDay& time)
{
    m_value = time;
    // The inherited SetValue would mark even an empty time as set, so times that may be empty have
    // to be stored through this method.
    m_bNotSet = !time.HasTime();
}

BOOL CTimeOfDayFieldVal::Matches(const CFieldMatchData* pCondition, CReg*, int) const
{
    const CTimeOfDayFieldMatchData* c = dynamic_cast<const CTimeOfDayFieldMatchData*>(pCondition);
    // A value that is not set fails the comparison whatever its minutes are. The result is only an
    // input to MatchesByMode, which also receives the condition itself.
    const BOOL bTest = c != nullptr && IsSet() &&
                       ComparisonKindHolds(c->m_nKind, SignOfCompare(m_value.m_nMinutes, c->m_time.m_nMinutes));
    return MatchesByMode(this, pCondition, bTest);
}

CFieldCompareData* CTimeOfDayFieldVal::CreateCompareData(EField nField, CReg*, BOOL) const
{
    return new CTimeOfDayFieldCompareData(nField, TRUE);
}

CFieldMatchData* CTimeOfDayFieldVal::CreateMatchData(EField nField, CReg*) const
{
    // The proposed condition is "equal to the current time"; the time held in this value plays no
    // part.
    CTimeOfDay now;
    now.SetToNow();
    return new CTimeOfDayFieldMatchData(nField, MATCH_MODE_VALUE, KIND_EQUAL, now);
}

void CTimeOfDayFieldVal::AppendEqualsCondition(CEntMatchData& condition) const
{
    CTimeOfDayFieldMatchData* p = new CTimeOfDayFieldMatchData(m_nField);
    // CopyFrom turns a value that is not set into a condition for missing values, so both cases
    // work without a test here.
    p->CopyFrom(this);
    AppendFieldCondition(condition, p);
}

BOOL CTimeOfDayFieldVal::ApplyReplace(const CFieldReplaceData* pReplace)
{
    const CTimeOfDayFieldReplaceData* r = dynamic_cast<const CTimeOfDayFieldReplaceData*>(pReplace);
    if (r == nullptr)
        return FALSE;
    const BOOL bHolds = ComparisonKindHolds(r->m_nKind, SignOfCompare(m_value.m_nMinutes, r->m_matchTime.m_nMinutes));
    const int nFrame = ApplyReplaceFrame(*this, r->m_nMode, bHolds, r->m_bClear);
    // A result of 0 or more is the final answer and is returned as it is; a negative one means the
    // new time still has to be stored.
    if (nFrame >= 0)
        return nFrame;
    // FALSE reports no change: replacing minute 510 by minute 510 doesn't count as a replacement.
    if (IsSet() && m_value.m_nMinutes == r->m_newTime.m_nMinutes)
        return FALSE;
    SetTime(r->m_newTime);
    return TRUE;
}

CFieldReplaceData* CTimeOfDayFieldVal::CreateReplaceData(EField nField) const
{
    CTimeOfDayFieldReplaceData* p = new CTimeOfDayFieldReplaceData(nField);
    // Without a value to copy, the setting keeps the current time proposed by its constructor.
    if (IsSet())
        p->InitFromValue(this);
    return p;
}

CString CTimeOfDayFieldVal::GetText() const { return IsSet() ? m_value.Format(FALSE) : CString(); }

CString CTimeOfDayFieldVal::GetEditText() const { return m_value.Format(FALSE); }

int CTimeOfDayFieldVal::DecodeImportText(CReg*, LPCTSTR pszText, LPCTSTR, CFieldValArray& values)
{
    // Emptied first, so that a text that can't be parsed returns 0 with nothing left over from an
    // earlier call.
    values.DeleteAll();
    CTimeOfDayFieldVal* pValue = new CTimeOfDayFieldVal(m_nField);
    // A null or empty text is no error: it yields one value without a time, and the result is 1.
    if (pszText != nullptr && *pszText != '\0') {
        CTimeOfDay time;
        if (!time.Parse(pszText)) {
            // The value has not been added to the array yet, so it must be freed here.
            delete pValue;
            return 0;
        }
        pValue->SetTime(time);
    }
    values.Add(pValue);
    return int(values.GetSize());
}

// The parameters and the purpose have no effect; the text has one fixed format.
CString CTimeOfDayFieldVal::FormatWithParams(const CStringArray&, CReg*, int) const { return m_value.Format(FALSE); }

CString CTimeOfDayFieldVal::GetCanonicalText() const { return m_value.Format(FALSE); }
