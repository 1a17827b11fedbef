/*
 * Holds the conditions on link fields, and copies, compares, stores and turns them into index
 * keys. A reference condition owns its sub-condition and answers most questions by asking it and
 * wrapping the result for the link field, so an index key on the linked field becomes one on the
 * link. A dynamic condition carries just a record number. Neither tests a value itself:
 * LinkValueMatches does so from the mode, the sub-condition and the record number held here.
 */
#include "fields/ref_field_match_data.h"

#include "fields/ent_config.h"
#include "fields/field_family_support.h"
#include "fields/field_val.h"
#include "fields/ref_field_compare_data.h"
#include "fields/ref_field_val.h"
#include "foundation/string_array_codec.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/reg_errors.h"

IMPLEMENT_DYNCREATE(CRefFieldMatchData, CFieldMatchData)
IMPLEMENT_DYNCREATE(CDynRefFieldMatchData, CFieldMatchData)

namespace {

// The sort key classes use the same names for other bytes; the unnamed namespaces keep them apart.
constexpr BYTE kRefMagic = 0x8A;
constexpr BYTE kDynRefMagic = 0x9B;

// Copies an optional condition: null stays null, and the caller owns the copy.
CFieldMatchData* CloneCondition(const CFieldMatchData* p)
{
    return p != nullptr ? static_cast<CFieldMatchData*>(p->Clone()) : nullptr;
}

} // namespace

// ---- CRefFieldMatchData

CRefFieldMatchData::CRefFieldMatchData() : CFieldMatchData(field_none, MATCH_MODE_NOT_SET), m_pSubCondition(nullptr) {}

CRefFieldMatchData::CRefFieldMatchData(EField nField, int nMode, const CFieldMatchData* pSubCondition)
    : CFieldMatchData(nField, nMode), m_pSubCondition(CloneCondition(pSubCondition))
{
    // The sub-condition keeps its mode: the search for the animals of a contact without
    // forenames asks for linked records whose forenames are not set.
}

CRefFieldMatchData::~CRefFieldMatchData() { delete m_pSubCondition; }

void CRefFieldMatchData::SetSubCondition(const CFieldMatchData* pCondition)
{
    // Cloned before the old one is deleted, so the condition's own sub-condition may be passed in.
    CFieldMatchData* pCopy = CloneCondition(pCondition);
    delete m_pSubCondition;
    m_pSubCondition = pCopy;
    // Unlike the constructor, this forces the mode: a "not set" condition installed here becomes a
    // value condition.
    if (m_pSubCondition != nullptr)
        m_pSubCondition->m_nMode = MATCH_MODE_VALUE;
}

CCloneableObject* CRefFieldMatchData::Clone() const
{
    CRefFieldMatchData* p = new CRefFieldMatchData(m_nField, m_nMode);
    // Copied directly and not through SetSubCondition, which would turn a "not set" sub-condition
    // into a value condition.
    p->m_pSubCondition = CloneCondition(m_pSubCondition);
    return p;
}

BOOL CRefFieldMatchData::IsEqual(const CCloneableObject* pOther) const
{
    const CRefFieldMatchData* o = dynamic_cast<const CRefFieldMatchData*>(pOther);
    if (o == nullptr || o->m_nField != m_nField || o->m_nMode != m_nMode)
        return FALSE;
    // Two conditions without a sub-condition are equal; one with and one without are not.
    if (m_pSubCondition == nullptr || o->m_pSubCondition == nullptr)
        return m_pSubCondition == nullptr && o->m_pSubCondition == nullptr;
    return m_pSubCondition->m_nField == o->m_pSubCondition->m_nField && m_pSubCondition->IsEqual(o->m_pSubCondition);
}

// Leaves the condition unchanged whatever the value; the dynamic form is the one that takes over a
// link's record number.
void CRefFieldMatchData::CopyFrom(const CFieldVal*) {}

BOOL CRefFieldMatchData::IsConditionOnField(const CFieldCompareData* pKey) const
{
    // The link field alone is not enough, the linked field has to agree too: a key on the father's
    // name does not serve a condition on another field of the father.
    if (!CFieldMatchData::IsConditionOnField(pKey) || m_pSubCondition == nullptr)
        return FALSE;
    const CRefFieldCompareData* pRefKey = dynamic_cast<const CRefFieldCompareData*>(pKey);
    return pRefKey != nullptr && pRefKey->GetSubKey() != nullptr &&
           pRefKey->GetSubKey()->m_nField == m_pSubCondition->m_nField;
}

BOOL CRefFieldMatchData::MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const
{
    if (m_nMode != MATCH_MODE_VALUE || m_pSubCondition == nullptr)
        return FALSE;
    CFieldCompareData* pSubKey = nullptr;
    // The sub-condition writes the bounds, so they are values of the linked field and not links.
    // That is the form CompareLinkValueInContext expects under a reference key.
    if (!m_pSubCondition->MakeIndexKey(&pSubKey, ppLow, ppHigh))
        return FALSE;
    *ppKey = new CRefFieldCompareData(m_nField, TRUE, pSubKey);
    // The new key holds its own clone of the sub-key. *ppKey is written only on success.
    delete pSubKey;
    return TRUE;
}

BOOL CRefFieldMatchData::MatchesVaryingValues() const
{
    // The mode decides first: "not set" admits a single state, "any" admits many, and only a value
    // condition depends on its sub-condition.
    if (m_nMode == MATCH_MODE_NOT_SET)
        return FALSE;
    if (m_nMode == MATCH_MODE_ANY)
        return TRUE;
    return m_pSubCondition != nullptr && m_pSubCondition->MatchesVaryingValues();
}

CFieldCompareData* CRefFieldMatchData::CreateCompareData() const
{
    if (m_pSubCondition == nullptr)
        return nullptr;
    // A nested link condition returns a reference key here, so a chain of conditions gives a chain
    // of keys. If the innermost one has no sort key, null passes all the way up.
    CFieldCompareData* pSubKey = m_pSubCondition->CreateCompareData();
    if (pSubKey == nullptr)
        return nullptr;
    CFieldCompareData* pKey = new CRefFieldCompareData(m_nField, TRUE, pSubKey);
    delete pSubKey;
    return pKey;
}

CString CRefFieldMatchData::SaveToString() const
{
    CStringArray base;
    AppendBaseItems(base);
    CStringArray items;
    items.Add("a");
    // The base items are encoded as an array of their own, which keeps the outer array at the
    // three items LoadFromString insists on.
    items.Add(EncodeStringArray(base));
    items.Add(SaveTaggedCondition(m_pSubCondition));
    return EncodeStringArray(items);
}

BOOL CRefFieldMatchData::LoadFromString(LPCTSTR pszText)
{
    // The old sub-condition goes first, so a failed load leaves none. The base items may already
    // be replaced when the last item fails, so the condition should not be used after FALSE.
    delete m_pSubCondition;
    m_pSubCondition = nullptr;
    CStringArray items;
    // The order of the tests matters: null is ruled out before decoding, and the count before the
    // first item is read.
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() != 3 || items[0] != "a")
        return FALSE;
    CStringArray base;
    if (!DecodeStringArray(items[1], base) || !LoadBaseItems(base))
        return FALSE;
    m_pSubCondition = LoadTaggedCondition(items[2]);
    return m_pSubCondition != nullptr;
}

CString CRefFieldMatchData::GetDescription() const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return GetMatchModeText(m_nMode);
    return m_pSubCondition != nullptr ? m_pSubCondition->GetDescription() : CString();
}

void CRefFieldMatchData::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        // Dropped before the base part is read, so a load that fails part way cannot pair the old
        // sub-condition with a new base part.
        delete m_pSubCondition;
        m_pSubCondition = nullptr;
    }
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kRefMagic, 0);
        SerializeFieldMatchDataPtr(ar, m_pSubCondition, FALSE);
        return;
    }
    LoadFamilyHeader(ar, kRefMagic, 0, IDS_REF_FIELD_MATCH_EXPECTED, IDS_UNSUPPORTED_REF_FIELD_MATCH);
    CFieldMatchData* pSub = nullptr;
    SerializeFieldMatchDataPtr(ar, pSub, FALSE);
    // The member takes ownership only after the pointer has been read completely.
    m_pSubCondition = pSub;
}

// ---- CDynRefFieldMatchData

CDynRefFieldMatchData::CDynRefFieldMatchData() : CFieldMatchData(field_none, MATCH_MODE_NOT_SET), m_nRecord(NO_RECORD)
{}

CDynRefFieldMatchData::CDynRefFieldMatchData(EField nField, int nMode, DWORD nRecord)
    : CFieldMatchData(nField, nMode), m_nRecord(nRecord)
{}

CCloneableObject* CDynRefFieldMatchData::Clone() const
{
    return new CDynRefFieldMatchData(m_nField, m_nMode, m_nRecord);
}

BOOL CDynRefFieldMatchData::IsEqual(const CCloneableObject* pOther) const
{
    const CDynRefFieldMatchData* o = dynamic_cast<const CDynRefFieldMatchData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && o->m_nRecord == m_nRecord;
}

void CDynRefFieldMatchData::CopyFrom(const CFieldVal* pValue)
{
    const CRefFieldVal* v = dynamic_cast<const CRefFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        // The old number stays in m_nRecord; LinkValueMatches reads it only in value mode.
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nRecord = v->m_value;
}

BOOL CDynRefFieldMatchData::MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return FALSE;
    // Low and high bound are the same number, so record 12 gives the range 12 to 12. They are
    // separate objects, and the key compares plain record numbers.
    CRefFieldVal* pLow = new CRefFieldVal(m_nField);
    pLow->SetValue(m_nRecord);
    *ppLow = pLow;
    *ppHigh = static_cast<CFieldVal*>(pLow->Clone());
    *ppKey = new CDynRefFieldCompareData(m_nField, TRUE);
    return TRUE;
}

// Has no sort key to offer; a reference condition wrapped around this one then returns null as
// well.
CFieldCompareData* CDynRefFieldMatchData::CreateCompareData() const { return nullptr; }

// Writes the tag alone, without the field, mode or record number.
CString CDynRefFieldMatchData::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    return EncodeStringArray(items);
}

BOOL CDynRefFieldMatchData::LoadFromString(LPCTSTR)
{
    return FALSE; // a condition on a record number never survives the text form
}

CString CDynRefFieldMatchData::GetDescription() const { return GetMatchModeText(m_nMode); }

void CDynRefFieldMatchData::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kDynRefMagic, 0);
        ArWriteDWord(ar, m_nRecord);
        return;
    }
    // A condition that fails to load names no record.
    ScopeExit forgetRecordOnFailure([this] { m_nRecord = NO_RECORD; });
    LoadFamilyHeader(ar, kDynRefMagic, 0, IDS_DYNREF_FIELD_MATCH_EXPECTED, IDS_UNSUPPORTED_DYNREF_FIELD_MATCH);
    m_nRecord = ArReadDWord(ar);
    // Comes after the last read: without it the guard would erase the number just loaded when the
    // function returns.
    forgetRecordOnFailure.Dismiss();
}
