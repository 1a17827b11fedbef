#include "fields/ent_compare_data.h"

#include "fields/field_val.h"
#include "fields/ref_field_link.h"
#include "foundation/prompt_exception.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/ent.h"
#include "storage/reg_errors.h"

IMPLEMENT_DYNAMIC(CEntCompareData, CObject)

namespace {

constexpr WORD kCompareMagic = 0xFD11;

void CloneKeys(CFieldCompareDataArray& target, const CFieldCompareDataArray& source)
{
    target.DeleteAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
        target.Add(static_cast<CFieldCompareData*>(source[i]->Clone()));
}

BOOL IsEmptyValue(const CFieldVal* p) { return p == nullptr || p->m_bNotSet; }

} // namespace

CEntCompareData::CEntCompareData() = default;

CEntCompareData::CEntCompareData(const CEntCompareData& other) : CObject() { CloneKeys(m_keys, other.m_keys); }

CEntCompareData& CEntCompareData::operator=(const CEntCompareData& other)
{
    if (&other != this)
        CloneKeys(m_keys, other.m_keys);
    return *this;
}

CEntCompareData::~CEntCompareData() = default;

BOOL CEntCompareData::operator!=(const CEntCompareData& other) const
{
    return !ObjectArraysEqual(m_keys, other.m_keys);
}

void CEntCompareData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteWord(ar, kCompareMagic);
        ArWriteWord(ar, 0);
        m_keys.Serialize(ar);
        return;
    }
    if (ArReadWord(ar) != kCompareMagic)
        ThrowPromptException(IDS_ENTRY_COMPARE_DATA_EXPECTED, 1);
    if (ArReadWord(ar) != 0)
        ThrowPromptException(IDS_UNSUPPORTED_ENTRY_COMPARE_DATA, 2);
    // Keys read before a failure go.
    ScopeExit deleteKeysOnFailure([this] { m_keys.DeleteAll(); });
    m_keys.Serialize(ar);
    deleteKeysOnFailure.Dismiss();
}

int CompareFieldValues(const CFieldVal* pA, const CFieldVal* pB, const CFieldCompareData* pKey, CReg* pRegister,
                       int nWhich)
{
    if (IsEmptyValue(pA))
        return IsEmptyValue(pB) ? 0 : 1;
    if (IsEmptyValue(pB))
        return -1;
    return pA->Compare(pB, pKey, pRegister, nWhich);
}

int CompareRecordValues(const CFieldVal* pA, const CFieldVal* pB, const CFieldCompareData* pKey, CReg* pRegister,
                        int nWhich)
{
    // A record's own link that is not set may sort with set ones (those whose linked
    // record has no value): the link's ordering decides.
    const BOOL bEmptyA = IsEmptyValue(pA);
    if (bEmptyA != IsEmptyValue(pB)) {
        if (const CRefFieldVal* pLink = dynamic_cast<const CRefFieldVal*>(bEmptyA ? pB : pA)) {
            const int r = CompareLinkValues(*pLink, nullptr, pKey, pRegister, nWhich);
            return bEmptyA ? -r : r;
        }
    }
    return CompareFieldValues(pA, pB, pKey, pRegister, nWhich);
}

int CompareFieldValueWithBound(const CFieldVal* pValue, const CFieldVal* pBound, const CFieldCompareData* pKey,
                               CReg* pRegister, int nWhich)
{
    // Values that are not set stand last in an index of either direction, as the index
    // sorts them: turned round for a descending key, a probe among them would search the
    // wrong half.
    if (IsEmptyValue(pValue))
        return IsEmptyValue(pBound) ? 0 : 1;
    if (IsEmptyValue(pBound))
        return -1;
    return pValue->CompareInContext(pBound, pKey, pRegister, nWhich);
}

int CEntCompareData::Compare(const CEnt& a, const CEnt& b, CReg* pRegister, int nKeys, int nWhich) const
{
    const INT_PTR nCount = nKeys < 0 || nKeys > m_keys.GetSize() ? m_keys.GetSize() : nKeys;
    for (INT_PTR k = 0; k < nCount; ++k) {
        const CFieldCompareData* pKey = m_keys[k];
        const int r = CompareRecordValues(a.FindFieldVal(pKey->m_nField, nWhich),
                                          b.FindFieldVal(pKey->m_nField, nWhich), pKey, pRegister, nWhich);
        if (r != 0)
            return r;
    }
    return 0;
}

int CEntCompareData::Compare(const CEnt& a, int nWhichA, const CEnt& b, int nWhichB, CReg* pRegister) const
{
    for (INT_PTR k = 0; k < m_keys.GetSize(); ++k) {
        const CFieldCompareData* pKey = m_keys[k];
        const int r = CompareRecordValues(a.FindFieldVal(pKey->m_nField, nWhichA),
                                          b.FindFieldVal(pKey->m_nField, nWhichB), pKey, pRegister, nWhichA);
        if (r != 0)
            return r;
    }
    return 0;
}
