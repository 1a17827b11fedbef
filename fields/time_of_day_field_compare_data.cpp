/*
 * Orders records by a time-of-day field through an array of small integer keys instead of the
 * field values themselves. AllocSortKeys only notes the record count, the first key set creates
 * the array, the comparing and sorting methods then read it, and FreeSortKeys drops it.
 */
#include "fields/time_of_day_field_compare_data.h"

#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "fields/time_of_day_field_val.h"
#include "foundation/exact_type_cast.h"
#include "storage/ent.h"

IMPLEMENT_DYNCREATE(CTimeOfDayFieldCompareData, CFieldCompareData)

namespace {
constexpr BYTE kMagic = 0x9D;
constexpr BYTE kVersion = 0;
} // namespace

CTimeOfDayFieldCompareData::CTimeOfDayFieldCompareData() = default;

CTimeOfDayFieldCompareData::CTimeOfDayFieldCompareData(EField nField, BOOL bAscending)
    : CFieldCompareData(nField, bAscending)
{}

CCloneableObject* CTimeOfDayFieldCompareData::Clone() const
{
    // The copy takes the field and the direction but no keys, so it needs its own AllocSortKeys
    // call before keys are set.
    return new CTimeOfDayFieldCompareData(m_nField, m_bAscending);
}

BOOL CTimeOfDayFieldCompareData::IsEqual(const CCloneableObject* pOther) const
{
    const CTimeOfDayFieldCompareData* o = dynamic_cast<const CTimeOfDayFieldCompareData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && IsSameOrder(o);
}

void CTimeOfDayFieldCompareData::AllocSortKeys(int nRecords)
{
    m_nCount = nRecords > 0 ? nRecords : 0;
    // With the old keys gone, the next SetSortKeyTime builds a zero-filled array of the new size.
    m_keys.clear();
}

void CTimeOfDayFieldCompareData::SetSortKey(int nKey, const CEnt* pEnt, int nWhich)
{
    const CTimeOfDayFieldVal* v =
        pEnt != nullptr ? ExactTypeCast<CTimeOfDayFieldVal>(pEnt->FindFieldVal(m_nField, nWhich)) : nullptr;
    SetSortKeyTime(nKey, v != nullptr && v->IsSet() ? v->m_value : CTimeOfDay());
}

void CTimeOfDayFieldCompareData::SetSortKeyTime(int nKey, const CTimeOfDay& time)
{
    if (m_keys.empty())
        m_keys.assign(size_t(m_nCount), 0);
    // An index outside the array is ignored. 08:30 is minute 510 and is stored as 511; the last
    // minute, 1,439, gives 1,440.
    if (nKey >= 0 && nKey < m_nCount)
        m_keys[size_t(nKey)] = time.HasTime() ? WORD(time.m_nMinutes + 1) : WORD(0);
}

int CTimeOfDayFieldCompareData::CompareSortKeys(int i, int j) const
{
    // Both indexes must lie inside the array, which exists only once a key has been set. Taking
    // the one off again gives -1 for no time, below midnight's 0.
    const int r = SignOfCompare(int(m_keys[size_t(i)]) - 1, int(m_keys[size_t(j)]) - 1);
    return m_bAscending ? r : -r;
}

void CTimeOfDayFieldCompareData::SortBySortKeys(std::vector<DWORD>& numbers) const
{
    // A stored key is the minutes plus one, 0 for no time: it orders as the times do.
    SortNumbersByOrderKeys(numbers, m_bAscending, [this](DWORD n) { return n < m_keys.size() ? m_keys[n] : 0; });
}

void CTimeOfDayFieldCompareData::FreeSortKeys()
{
    m_nCount = 0;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<WORD>().swap(m_keys);
}

void CTimeOfDayFieldCompareData::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring())
        StoreFamilyHeader(ar, kMagic, kVersion);
    else
        LoadFamilyHeader(ar, kMagic, kVersion, IDS_TIME_FIELD_COMPARE_EXPECTED, IDS_UNSUPPORTED_TIME_FIELD_COMPARE);
}
