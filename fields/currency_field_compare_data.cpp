/*
 * Sorts records by a currency field from amounts copied into a vector. AllocSortKeys sizes it,
 * SetSortKey or SetSortKeyAmount fills it by index, CompareSortKeys orders two entries, and
 * FreeSortKeys empties it. Serialize handles the base part and a header, not the keys.
 */
#include "fields/currency_field_compare_data.h"

#include "fields/currency_field_val.h"
#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"

IMPLEMENT_DYNCREATE(CCurrencyFieldCompareData, CFieldCompareData)

namespace {
constexpr BYTE kMagic = 0x93;
constexpr BYTE kVersion = 0;
} // namespace

CCurrencyFieldCompareData::CCurrencyFieldCompareData() = default;

CCurrencyFieldCompareData::CCurrencyFieldCompareData(EField nField, BOOL bAscending)
    : CFieldCompareData(nField, bAscending)
{}

CCloneableObject* CCurrencyFieldCompareData::Clone() const
{
    return new CCurrencyFieldCompareData(m_nField, m_bAscending);
}

BOOL CCurrencyFieldCompareData::IsEqual(const CCloneableObject* pOther) const
{
    const CCurrencyFieldCompareData* o = dynamic_cast<const CCurrencyFieldCompareData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && IsSameOrder(o);
}

void CCurrencyFieldCompareData::AllocSortKeys(int nRecords)
{
    // Every key restarts as a default amount, so nothing of an earlier sort remains; a negative
    // count gives no keys.
    m_keys.assign(size_t(nRecords > 0 ? nRecords : 0), CCurrencyAmount());
}

void CCurrencyFieldCompareData::SetSortKey(int nKey, const CEnt* pEnt, int nWhich)
{
    SetSortKeyAmount(nKey, CCurrencyFieldVal::GetAmount(pEnt, m_nField, nWhich));
}

void CCurrencyFieldCompareData::SetSortKeyAmount(int nKey, const CCurrencyAmount& amount)
{
    // A key outside the allocated range is ignored.
    if (nKey >= 0 && size_t(nKey) < m_keys.size())
        m_keys[size_t(nKey)] = amount;
}

int CCurrencyFieldCompareData::CompareSortKeys(int i, int j) const
{
    // Unlike the setter this does not check the range, so i and j must be below the count given to
    // AllocSortKeys.
    const int r = m_keys[size_t(i)].Compare(m_keys[size_t(j)]);
    return m_bAscending ? r : -r;
}

// Swapping with an empty vector gives up the storage, which clear() would keep.
void CCurrencyFieldCompareData::FreeSortKeys() { std::vector<CCurrencyAmount>().swap(m_keys); }

void CCurrencyFieldCompareData::Serialize(CArchive& ar)
{
    // The base part comes before the header in both directions.
    SerializeBase(ar);
    if (ar.IsStoring())
        StoreFamilyHeader(ar, kMagic, kVersion);
    else
        LoadFamilyHeader(ar, kMagic, kVersion, IDS_CURRENCY_FIELD_COMPARE_EXPECTED,
                         IDS_UNSUPPORTED_CURRENCY_FIELD_COMPARE);
}
