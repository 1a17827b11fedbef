/*
 * Holds a search-and-replace rule for one link field and carries it out on link values. The find
 * mode picks the values that qualify, then the clear flag or the replacement record decides what
 * they become. InitFromValue seeds the find side from an existing value, and Apply edits the value
 * it is given in place.
 */
#include "fields/ref_field_replace_data.h"

#include "fields/ent_config.h"
#include "fields/ref_field_link.h"
#include "fields/ref_field_val.h"
#include "storage/reg.h"

IMPLEMENT_DYNAMIC(CRefFieldReplaceData, CFieldReplaceData)

CRefFieldReplaceData::CRefFieldReplaceData() : CRefFieldReplaceData(field_none) {}

CRefFieldReplaceData::CRefFieldReplaceData(EField nField)
    : CFieldReplaceData(nField), m_nFindMode(2), m_bClear(FALSE), m_nFindRecord(NO_RECORD),
      m_nReplacementRecord(NO_RECORD)
{}

CCloneableObject* CRefFieldReplaceData::Clone() const { return new CRefFieldReplaceData(*this); }

BOOL CRefFieldReplaceData::IsEqual(const CCloneableObject* pOther) const
{
    const CRefFieldReplaceData* o = dynamic_cast<const CRefFieldReplaceData*>(pOther);
    // The flags are negated before comparing, so two BOOLs that are non-zero but different count
    // as equal.
    return o != nullptr && o->m_nField == m_nField && o->m_nFindMode == m_nFindMode && (!o->m_bClear) == (!m_bClear) &&
           o->m_nFindRecord == m_nFindRecord && o->m_nReplacementRecord == m_nReplacementRecord;
}

void CRefFieldReplaceData::InitFromValue(const CFieldVal* pValue)
{
    const CRefFieldVal* v = dynamic_cast<const CRefFieldVal*>(pValue);
    // Null, a value of another type and an unset link all select finding unset links;
    // m_nFindRecord keeps its old number, which that mode does not read.
    if (v == nullptr || v->IsNotSet()) {
        m_nFindMode = 2;
        return;
    }
    m_nFindMode = 0;
    m_nFindRecord = v->m_value;
}

BOOL CRefFieldReplaceData::IsClearAllowed(CReg* pContext) const
{
    GetRefFieldTargetReg(pContext, m_nField); // the invalid-argument exception without one
    const CEntConfig* pConfig = pContext->GetConfig();
    return pConfig == nullptr || pConfig->m_requiredFields.Find(m_nField) < 0;
}

BOOL CRefFieldReplaceData::Apply(CRefFieldVal& value) const
{
    // IsSet is tested before the record number, so a number left behind in an unset value cannot
    // match.
    const BOOL bQualifies = m_nFindMode == 2   ? value.IsNotSet()
                            : m_nFindMode == 1 ? value.IsSet()
                                               : value.IsSet() && value.m_value == m_nFindRecord;
    if (!bQualifies)
        return FALSE;
    if (m_bClear) {
        const BOOL bWasSet = value.IsSet();
        value.m_bNotSet = TRUE;
        return bWasSet;
    }
    // A link that already points at the replacement is reported as unchanged.
    if (value.IsSet() && value.m_value == m_nReplacementRecord)
        return FALSE;
    if (m_nReplacementRecord == NO_RECORD)
        value.m_bNotSet = TRUE;
    else
        value.SetValue(m_nReplacementRecord);
    return TRUE;
}
