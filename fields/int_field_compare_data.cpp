/*
 * Sorts records by a count field through one int per record. AllocSortKeys sizes the store,
 * SetSortKey or SetSortKeyNumber fills it, CompareSortKeys and SortBySortKeys read it, and
 * FreeSortKeys releases it. The keys are working data: copying, comparing and serializing this
 * object leave them out.
 */
#include "fields/int_field_compare_data.h"

#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "fields/int_field_val.h"
#include "storage/ent.h"

IMPLEMENT_DYNCREATE(CIntFieldCompareData, CFieldCompareData)

namespace {
constexpr BYTE kMagic = 0xA2;
constexpr BYTE kVersion = 0;
} // namespace

CIntFieldCompareData::CIntFieldCompareData() = default;

CIntFieldCompareData::CIntFieldCompareData(EField nField, BOOL bAscending) : CFieldCompareData(nField, bAscending) {}

// The copy starts without keys, so it needs AllocSortKeys and a new filling before it can sort.
CCloneableObject* CIntFieldCompareData::Clone() const { return new CIntFieldCompareData(m_nField, m_bAscending); }

BOOL CIntFieldCompareData::IsEqual(const CCloneableObject* pOther) const
{
    const CIntFieldCompareData* o = dynamic_cast<const CIntFieldCompareData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && IsSameOrder(o);
}

// Each key starts as 0, so a record whose key is never filled sorts as the number 0. A negative
// count allocates nothing.
void CIntFieldCompareData::AllocSortKeys(int nRecords) { m_keys.assign(size_t(nRecords > 0 ? nRecords : 0), 0); }

void CIntFieldCompareData::SetSortKey(int nKey, const CEnt* pEnt, int nWhich)
{
    const CIntFieldVal* v =
        pEnt != nullptr ? dynamic_cast<const CIntFieldVal*>(pEnt->FindFieldVal(m_nField, nWhich)) : nullptr;
    // A missing record, a missing value and one that is not set all get key 0, and so sort between
    // -1 and 1.
    SetSortKeyNumber(nKey, v != nullptr && v->IsSet() ? v->m_value : 0);
}

void CIntFieldCompareData::SetSortKeyNumber(int nKey, int nNumber)
{
    // A key number outside the allocated store is ignored.
    if (nKey >= 0 && size_t(nKey) < m_keys.size())
        m_keys[size_t(nKey)] = nNumber;
}

// Both indices must lie inside the allocated store. Descending order only turns the sign round, so
// equal keys still give 0.
int CIntFieldCompareData::CompareSortKeys(int i, int j) const
{
    const int r = SignOfCompare(m_keys[size_t(i)], m_keys[size_t(j)]);
    return m_bAscending ? r : -r;
}

void CIntFieldCompareData::SortBySortKeys(std::vector<DWORD>& numbers) const
{
    // The entries of numbers are themselves indices into m_keys; one beyond the store sorts as 0.
    SortNumbersByOrderKeys(numbers, m_bAscending, [this](DWORD n) { return n < m_keys.size() ? m_keys[n] : 0; });
}

// Swapping with an empty vector gives the memory back, which clear() would not ensure.
void CIntFieldCompareData::FreeSortKeys() { std::vector<int>().swap(m_keys); }

// Loading must read in the order of storing: the base part, then the two header bytes.
void CIntFieldCompareData::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring())
        StoreFamilyHeader(ar, kMagic, kVersion);
    else
        LoadFamilyHeader(ar, kMagic, kVersion, IDS_INT_FIELD_COMPARE_EXPECTED, IDS_UNSUPPORTED_INT_FIELD_COMPARE);
}
