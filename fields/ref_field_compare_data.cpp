/*
 * Orders records by a link field, either through a sort key on a field of the linked record or by
 * the linked record's number. A sort first sizes the storage, then fills one position for each
 * record, compares positions in pairs and finally frees the memory. The reference key keeps only a
 * missing flag for a position and leaves both the value and the direction to its sub-key, so the
 * two must be sized, filled, turned and freed together.
 */
#include "fields/ref_field_compare_data.h"

#include "fields/field_family_support.h"
#include "fields/ref_field_link.h"
#include "fields/ref_field_val.h"
#include "storage/archive_checksum.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"

IMPLEMENT_DYNCREATE(CRefFieldCompareData, CFieldCompareData)
IMPLEMENT_DYNCREATE(CDynRefFieldCompareData, CFieldCompareData)

namespace {

constexpr BYTE kRefMagic = 0x85;
constexpr BYTE kDynRefMagic = 0x9A;

} // namespace

// ---- CRefFieldCompareData

CRefFieldCompareData::CRefFieldCompareData() : m_pSubKey(nullptr) {}

// Clones pSubKey, so the caller keeps its own object, and turns the clone to bAscending: a
// descending sub-key passed with TRUE is held ascending.
CRefFieldCompareData::CRefFieldCompareData(EField nField, BOOL bAscending, const CFieldCompareData* pSubKey)
    : CFieldCompareData(nField, bAscending),
      m_pSubKey(pSubKey != nullptr ? static_cast<CFieldCompareData*>(pSubKey->Clone()) : nullptr)
{
    if (m_pSubKey != nullptr)
        m_pSubKey->SetAscending(bAscending);
}

CRefFieldCompareData::~CRefFieldCompareData() { delete m_pSubKey; }

void CRefFieldCompareData::SetSubKey(const CFieldCompareData* pSubKey)
{
    delete m_pSubKey;
    m_pSubKey = pSubKey != nullptr ? static_cast<CFieldCompareData*>(pSubKey->Clone()) : nullptr;
    if (m_pSubKey != nullptr)
        m_pSubKey->SetAscending(m_bAscending);
}

CCloneableObject* CRefFieldCompareData::Clone() const
{
    // The constructor clones the sub-key, so the copy shares nothing with this key; its missing
    // flags start out empty.
    return new CRefFieldCompareData(m_nField, m_bAscending, m_pSubKey);
}

BOOL CRefFieldCompareData::IsEqual(const CCloneableObject* pOther) const
{
    const CRefFieldCompareData* o = dynamic_cast<const CRefFieldCompareData*>(pOther);
    // BOOL is an integer, so the directions are compared by truth value: 1 and 2 count as the same
    // direction.
    if (o == nullptr || o->m_nField != m_nField || (!o->m_bAscending) != (!m_bAscending))
        return FALSE;
    if (m_pSubKey == nullptr || o->m_pSubKey == nullptr)
        return m_pSubKey == nullptr && o->m_pSubKey == nullptr;
    return m_pSubKey->m_nField == o->m_pSubKey->m_nField && m_pSubKey->IsEqual(o->m_pSubKey);
}

void CRefFieldCompareData::SetAscending(BOOL bAscending)
{
    CFieldCompareData::SetAscending(bAscending);
    if (m_pSubKey != nullptr)
        m_pSubKey->SetAscending(bAscending);
}

BOOL CRefFieldCompareData::IsSameOrder(const CFieldCompareData* pOther) const
{
    if (!CFieldCompareData::IsSameOrder(pOther))
        return FALSE;
    const CRefFieldCompareData* o = dynamic_cast<const CRefFieldCompareData*>(pOther);
    // Two keys without a sub-key have no common order here, although IsEqual calls them equal.
    if (o == nullptr || m_pSubKey == nullptr || o->m_pSubKey == nullptr ||
        o->m_pSubKey->m_nField != m_pSubKey->m_nField)
        return FALSE;
    return m_pSubKey->IsSameOrder(o->m_pSubKey);
}

CString CRefFieldCompareData::GetDescription() const
{
    return m_pSubKey != nullptr ? m_pSubKey->GetDescription() : CString();
}

void CRefFieldCompareData::AllocSortKeys(int nRecords)
{
    // A position that SetSortKey never fills stays missing and sorts last; a negative count gives
    // no positions.
    m_missing.assign(size_t(nRecords > 0 ? nRecords : 0), true);
    if (m_pSubKey != nullptr)
        m_pSubKey->AllocSortKeys(nRecords);
}

void CRefFieldCompareData::SetSortKey(int nKey, const CEnt* pEnt, int nWhich)
{
    if (nKey < 0 || size_t(nKey) >= m_missing.size())
        return;
    // Marked missing first, so each early return below, and the exception for a link field without
    // a target register, leaves a valid state even when the position held a value before.
    m_missing[size_t(nKey)] = true;
    const CRefFieldVal* pLink =
        pEnt != nullptr ? dynamic_cast<const CRefFieldVal*>(pEnt->FindFieldVal(m_nField, nWhich)) : nullptr;
    CReg* pRegister = pEnt != nullptr ? dynamic_cast<CReg*>(pEnt->GetOwnerRegister()) : nullptr;
    if (pLink == nullptr || pLink->IsNotSet() || pRegister == nullptr || m_pSubKey == nullptr)
        return;
    const CEnt* pLinked = GetRefFieldTargetReg(pRegister, m_nField)->GetEnt(pLink->m_value);
    const CFieldVal* pValue = pLinked != nullptr ? pLinked->FindFieldVal(m_pSubKey->m_nField, nWhich) : nullptr;
    if (pValue == nullptr || pValue->IsNotSet())
        return;
    // The flag is cleared only for a linked value that is set. The sub-key gets the linked record
    // itself, so a sub-key that is again a link key takes the next step from there.
    m_missing[size_t(nKey)] = false;
    m_pSubKey->SetSortKey(nKey, pLinked, nWhich);
}

// Missing records are ranked before the sub-key is asked, so the direction never touches them:
// missing against present gives 1 whether ascending or descending. Both positions must lie within
// the allocated range.
int CRefFieldCompareData::CompareSortKeys(int i, int j) const
{
    const bool bMissingI = m_missing[size_t(i)];
    const bool bMissingJ = m_missing[size_t(j)];
    if (bMissingI)
        return bMissingJ ? 0 : 1;
    if (bMissingJ)
        return -1;
    // A cleared flag means SetSortKey had a sub-key to fill, so the sub-key must not be exchanged
    // between filling and comparing.
    return m_pSubKey->CompareSortKeys(i, j);
}

void CRefFieldCompareData::FreeSortKeys()
{
    m_missing.clear();
    m_missing.shrink_to_fit();
    if (m_pSubKey != nullptr)
        m_pSubKey->FreeSortKeys();
}

void CRefFieldCompareData::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        // Dropped and nulled before anything is read, so a load that fails part way leaves no
        // sub-key instead of a dangling pointer.
        delete m_pSubKey;
        m_pSubKey = nullptr;
    }
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kRefMagic, 0);
        SerializeFieldCompareDataPtr(ar, m_pSubKey, FALSE);
        return;
    }
    LoadFamilyHeader(ar, kRefMagic, 0, IDS_REF_FIELD_COMPARE_EXPECTED, IDS_UNSUPPORTED_REF_FIELD_COMPARE);
    CFieldCompareData* pSub = nullptr;
    SerializeFieldCompareDataPtr(ar, pSub, FALSE);
    m_pSubKey = pSub;
}

// ---- CDynRefFieldCompareData

CDynRefFieldCompareData::CDynRefFieldCompareData() = default;

CDynRefFieldCompareData::CDynRefFieldCompareData(EField nField, BOOL bAscending) : CFieldCompareData(nField, bAscending)
{}

CCloneableObject* CDynRefFieldCompareData::Clone() const { return new CDynRefFieldCompareData(m_nField, m_bAscending); }

BOOL CDynRefFieldCompareData::IsEqual(const CCloneableObject* pOther) const
{
    const CDynRefFieldCompareData* o = dynamic_cast<const CDynRefFieldCompareData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && (!o->m_bAscending) == (!m_bAscending);
}

void CDynRefFieldCompareData::AllocSortKeys(int nRecords) { m_keys.assign(size_t(nRecords > 0 ? nRecords : 0), 0); }

void CDynRefFieldCompareData::SetSortKey(int nKey, const CEnt* pEnt, int nWhich)
{
    if (nKey < 0 || size_t(nKey) >= m_keys.size())
        return;
    // A link that is not set keeps the "no record" number, which sorts after every record.
    const CRefFieldVal* p =
        pEnt != nullptr ? dynamic_cast<const CRefFieldVal*>(pEnt->FindFieldVal(m_nField, nWhich)) : nullptr;
    m_keys[size_t(nKey)] = p != nullptr && p->IsSet() ? int(p->m_value) : 0x100000;
}

int CDynRefFieldCompareData::CompareSortKeys(int i, int j) const
{
    const int a = m_keys[size_t(i)];
    const int b = m_keys[size_t(j)];
    // Compared instead of subtracted, so no difference can overflow. Keys 7 and 12 give -1, and 1
    // when descending.
    const int r = a < b ? -1 : (b < a ? 1 : 0);
    return m_bAscending ? r : -r;
}

void CDynRefFieldCompareData::FreeSortKeys()
{
    m_keys.clear();
    m_keys.shrink_to_fit();
}

void CDynRefFieldCompareData::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        // Nothing follows the header, since m_keys is working storage for a sort.
        StoreFamilyHeader(ar, kDynRefMagic, 0);
        return;
    }
    LoadFamilyHeader(ar, kDynRefMagic, 0, IDS_DYNREF_FIELD_COMPARE_EXPECTED, IDS_UNSUPPORTED_DYNREF_FIELD_COMPARE);
}
