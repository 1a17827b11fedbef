/*
 * Sorts records by a flag, keeping one bit for each. AllocSortKeys sets the number of keys,
 * SetSortKey or SetSortKeySetting fills them by index, CompareSortKeys orders two of them, and
 * FreeSortKeys drops them. The bit array is made when the first key is set, and until then any two
 * records tie.
 */
#include "fields/bool_field_compare_data.h"

#include "fields/bool_field_val.h"
#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "foundation/bool_array.h"
#include "storage/ent.h"

IMPLEMENT_DYNCREATE(CBOOLFieldCompareData, CFieldCompareData)

namespace {
constexpr BYTE kMagic = 0x86;
constexpr BYTE kVersion = 0;
} // namespace

CBOOLFieldCompareData::CBOOLFieldCompareData() = default;

CBOOLFieldCompareData::CBOOLFieldCompareData(EField nField, BOOL bAscending) : CFieldCompareData(nField, bAscending) {}

CBOOLFieldCompareData::~CBOOLFieldCompareData() = default;

CCloneableObject* CBOOLFieldCompareData::Clone() const { return new CBOOLFieldCompareData(m_nField, m_bAscending); }

BOOL CBOOLFieldCompareData::IsEqual(const CCloneableObject* pOther) const
{
    const CBOOLFieldCompareData* o = dynamic_cast<const CBOOLFieldCompareData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && IsSameOrder(o);
}

void CBOOLFieldCompareData::AllocSortKeys(int nRecords)
{
    // A negative count becomes 0, and bits from an earlier sort are dropped so that they cannot
    // mix with the new keys.
    m_nCount = nRecords > 0 ? nRecords : 0;
    m_pBits.reset();
}

void CBOOLFieldCompareData::SetSortKey(int nKey, const CEnt* pEnt, int nWhich)
{
    const CBOOLFieldVal* v =
        pEnt != nullptr ? dynamic_cast<const CBOOLFieldVal*>(pEnt->FindFieldVal(m_nField, nWhich)) : nullptr;
    // A null record, or one without a flag value in this field, sorts as FALSE.
    SetSortKeySetting(nKey, v != nullptr && v->m_value);
}

void CBOOLFieldCompareData::SetSortKeySetting(int nKey, BOOL bSetting)
{
    // The array takes its size from m_nCount, so AllocSortKeys must come first; with a count of 0
    // the range check below ignores every key.
    if (!m_pBits) {
        m_pBits.reset(new CBOOLArray);
        m_pBits->SetSize(m_nCount);
    }
    if (nKey >= 0 && nKey < m_nCount)
        m_pBits->SetAt(nKey, bSetting ? TRUE : FALSE);
}

int CBOOLFieldCompareData::CompareSortKeys(int i, int j) const
{
    if (!m_pBits)
        return 0;
    const BOOL a = m_pBits->GetAt(i), b = m_pBits->GetAt(j);
    // For TRUE against FALSE r is 1, which is returned as 1 when ascending and as -1 when
    // descending.
    const int r = (a && !b) ? 1 : ((!a && b) ? -1 : 0);
    return m_bAscending ? r : -r;
}

void CBOOLFieldCompareData::FreeSortKeys()
{
    m_pBits.reset();
    m_nCount = 0;
}

void CBOOLFieldCompareData::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring())
        StoreFamilyHeader(ar, kMagic, kVersion);
    else
        LoadFamilyHeader(ar, kMagic, kVersion, IDS_BOOL_FIELD_COMPARE_EXPECTED, IDS_UNSUPPORTED_BOOL_FIELD_COMPARE);
}
