/*
 * Describes a search on a time-of-day field and converts it to and from text and archive form.
 * CTimeOfDayFieldVal::Matches reads the mode, kind and time held here and does the comparing. Kind
 * and time carry meaning in MATCH_MODE_VALUE; for other modes the index key and the varying-values
 * answer come from the base class, and the description is the mode's own text.
 */
#include "fields/time_of_day_field_match_data.h"

#include "fields/canonical_text.h"
#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "fields/time_of_day_field_compare_data.h"
#include "fields/time_of_day_field_val.h"
#include "foundation/number_text.h"
#include "foundation/prompt_exception.h"
#include "storage/archive_checksum.h"

IMPLEMENT_DYNCREATE(CTimeOfDayFieldMatchData, CFieldMatchData)

namespace {
constexpr BYTE kMagic = 0x9E;
constexpr BYTE kVersion = 0;
} // namespace

CTimeOfDayFieldMatchData::CTimeOfDayFieldMatchData() : m_nKind(0) {}

CTimeOfDayFieldMatchData::CTimeOfDayFieldMatchData(EField nField, int nMode, int nKind, CTimeOfDay time)
    : CFieldMatchData(nField, nMode), m_nKind(nKind), m_time(time)
{}

CCloneableObject* CTimeOfDayFieldMatchData::Clone() const
{
    return new CTimeOfDayFieldMatchData(m_nField, m_nMode, m_nKind, m_time);
}

BOOL CTimeOfDayFieldMatchData::IsEqual(const CCloneableObject* pOther) const
{
    const CTimeOfDayFieldMatchData* o = dynamic_cast<const CTimeOfDayFieldMatchData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && o->m_nKind == m_nKind &&
           o->m_time.m_nMinutes == m_time.m_nMinutes;
}

void CTimeOfDayFieldMatchData::CopyFrom(const CFieldVal* pValue)
{
    const CTimeOfDayFieldVal* v = dynamic_cast<const CTimeOfDayFieldVal*>(pValue);
    // A null pointer, a value of another class and a value that is not set all lead to a condition
    // for fields without a value. The condition's own field number is not changed by this method.
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nKind = KIND_EQUAL;
    m_time = v->m_value;
}

BOOL CTimeOfDayFieldMatchData::MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const
{
    // Only a comparison against a time gives bounds for an index search, so the other modes are
    // left to the base class.
    if (m_nMode != MATCH_MODE_VALUE)
        return CFieldMatchData::MakeIndexKey(ppKey, ppLow, ppHigh);
    CTimeOfDayFieldVal* pBound = new CTimeOfDayFieldVal(m_nField);
    pBound->SetTime(m_time);
    // The bound and the ascending key are both new objects and are not freed here; they are passed
    // on together with the caller's three output pointers.
    return HandOutKindIndexKey(m_nKind, pBound, CreateCompareData(), ppKey, ppLow, ppHigh);
}

BOOL CTimeOfDayFieldMatchData::MatchesVaryingValues() const
{
    // Equality admits a single time, while the other kinds can hold for several different times.
    if (m_nMode == MATCH_MODE_VALUE)
        return m_nKind != KIND_EQUAL;
    return CFieldMatchData::MatchesVaryingValues();
}

CFieldCompareData* CTimeOfDayFieldMatchData::CreateCompareData() const
{
    return new CTimeOfDayFieldCompareData(m_nField, TRUE);
}

CString CTimeOfDayFieldMatchData::SaveToString() const
{
    // The order matters: LoadFromString expects the kind as item 0 and the minutes as item 1.
    CStringArray items;
    items.Add(FormatIntText(m_nKind));
    items.Add(FormatIntText(m_time.m_nMinutes));
    return SaveFamilyCondition(*this, items);
}

BOOL CTimeOfDayFieldMatchData::LoadFromString(LPCTSTR pszText)
{
    // Cleared first, so that a text refused by LoadFamilyCondition doesn't leave the previous
    // comparison in place.
    m_nKind = 0;
    m_time.SetEmpty();
    CStringArray items;
    if (!LoadFamilyCondition(*this, pszText, 2, items))
        return FALSE;
    int nKind = 0, nMinutes = 0;
    if (!ParseInt(items.GetAt(0), &nKind) || nKind < 0 || nKind > 5)
        return FALSE;
    m_nKind = nKind;
    if (items.GetAt(1).IsEmpty() || !ParseInt(items.GetAt(1), &nMinutes))
        return FALSE;
    m_time.m_nMinutes = nMinutes;
    return TRUE;
}

CString CTimeOfDayFieldMatchData::GetDescription() const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return GetMatchModeText(m_nMode);
    if (!m_time.HasTime())
        return CString();
    return GetComparisonKindText(m_nKind, KIND_WORDS_TIME) + " " + m_time.Format(FALSE);
}

void CTimeOfDayFieldMatchData::Serialize(CArchive& ar)
{
    // Cleared before the base part is read, so that a load that breaks off part way doesn't keep
    // the old kind and time.
    if (ar.IsLoading()) {
        m_nKind = 0;
        m_time.SetEmpty();
    }
    // Base part, header, kind and time must be read in exactly the order in which they are
    // written.
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kMagic, kVersion);
        ArWriteByte(ar, BYTE(m_nKind));
        ArWriteWord(ar, m_time.HasTime() ? WORD(m_time.m_nMinutes + 1) : WORD(0));
        return;
    }
    LoadFamilyHeader(ar, kMagic, kVersion, IDS_TIME_FIELD_MATCH_EXPECTED, IDS_UNSUPPORTED_TIME_FIELD_MATCH);
    const BYTE nKind = ArReadByte(ar);
    const WORD nStored = ArReadWord(ar);
    // The highest valid stored number is 1,440, for minute 1,439 (23:59). The members are assigned
    // after this check, so a refused number never reaches them. A stored 0 becomes -1 below,
    // meaning no time.
    if (nStored > 1440)
        ThrowPromptException(IDS_TIME_FIELD_MATCH_EXPECTED, 3);
    m_nKind = nKind;
    m_time.m_nMinutes = int(nStored) - 1;
}
