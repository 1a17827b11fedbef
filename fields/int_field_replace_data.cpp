/*
 * Carries the choices of a search and replace on a count field: which values to meet, and what to
 * put in their place. InitFromValue presets the search side from an existing value, GetSettings
 * and SetSettings exchange all choices with the m_count part of the shared settings, and
 * CIntFieldVal::ApplyReplace carries them out.
 */
#include "fields/int_field_replace_data.h"
#include "fields/field_match_data.h"
#include "fields/int_field_val.h"

IMPLEMENT_DYNCREATE(CIntFieldReplaceData, CFieldReplaceData)

CIntFieldReplaceData::CIntFieldReplaceData(EField nField)
    : CFieldReplaceData(nField), m_nMode(MATCH_MODE_NOT_SET), m_bClear(FALSE), m_nKind(0), m_nMatchNumber(0),
      m_nNewNumber(0)
{}

CCloneableObject* CIntFieldReplaceData::Clone() const { return new CIntFieldReplaceData(*this); }

BOOL CIntFieldReplaceData::IsEqual(const CCloneableObject* pOther) const
{
    const CIntFieldReplaceData* o = dynamic_cast<const CIntFieldReplaceData*>(pOther);
    // The flags are compared through "!" because a BOOL is an int: 1 and 2 both mean true and must
    // count as equal.
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && !o->m_bClear == !m_bClear &&
           o->m_nKind == m_nKind && o->m_nMatchNumber == m_nMatchNumber && o->m_nNewNumber == m_nNewNumber;
}

// Presets only the search side; m_bClear and m_nNewNumber keep their contents. Without a set count
// value the search is for values not set.
void CIntFieldReplaceData::InitFromValue(const CFieldVal* pValue)
{
    const CIntFieldVal* v = dynamic_cast<const CIntFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nKind = 0;
    m_nMatchNumber = v->m_value;
}

void CIntFieldReplaceData::GetSettings(CFieldReplaceSettings& settings) const
{
    CFieldReplaceData::GetSettings(settings);
    settings.m_count.m_nMode = m_nMode;
    settings.m_count.m_bClear = m_bClear;
    settings.m_count.m_nKind = m_nKind;
    settings.m_count.m_nMatchNumber = m_nMatchNumber;
    settings.m_count.m_nNewNumber = m_nNewNumber;
}

// The mirror of GetSettings: a new member has to be added to both, and to IsEqual, or it would be
// lost on the way.
void CIntFieldReplaceData::SetSettings(const CFieldReplaceSettings& settings)
{
    CFieldReplaceData::SetSettings(settings);
    m_nMode = settings.m_count.m_nMode;
    m_bClear = settings.m_count.m_bClear;
    m_nKind = settings.m_count.m_nKind;
    m_nMatchNumber = settings.m_count.m_nMatchNumber;
    m_nNewNumber = settings.m_count.m_nNewNumber;
}
