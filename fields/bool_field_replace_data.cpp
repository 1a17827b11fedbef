/*
 * Carries the find and replace choices for a flag between the settings structure and
 * CBOOLFieldVal::ApplyReplace, which acts on them. InitFromValue fills in the find side from an
 * existing value; GetSettings and SetSettings copy the members out and in after the base class has
 * handled its own part.
 */
#include "fields/bool_field_replace_data.h"
#include "fields/bool_field_val.h"
#include "fields/field_match_data.h"

IMPLEMENT_DYNCREATE(CBOOLFieldReplaceData, CFieldReplaceData)

CBOOLFieldReplaceData::CBOOLFieldReplaceData(EField nField)
    : CFieldReplaceData(nField), m_nMode(MATCH_MODE_NOT_SET), m_bClear(FALSE), m_bFindSetting(FALSE),
      m_bNewSetting(FALSE)
{}

// The copy constructor takes every member along, whereas IsEqual, GetSettings and SetSettings name
// them one by one and need extending when a member is added.
CCloneableObject* CBOOLFieldReplaceData::Clone() const { return new CBOOLFieldReplaceData(*this); }

BOOL CBOOLFieldReplaceData::IsEqual(const CCloneableObject* pOther) const
{
    const CBOOLFieldReplaceData* o = dynamic_cast<const CBOOLFieldReplaceData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && !o->m_bClear == !m_bClear &&
           o->m_bFindSetting == m_bFindSetting && o->m_bNewSetting == m_bNewSetting;
}

void CBOOLFieldReplaceData::InitFromValue(const CFieldVal* pValue)
{
    const CBOOLFieldVal* v = dynamic_cast<const CBOOLFieldVal*>(pValue);
    // Null, another class or a flag not set all lead to a search for flags not set; the find
    // setting is left alone, as that mode does not use it.
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_bFindSetting = v->m_value ? 1 : 0;
}

void CBOOLFieldReplaceData::GetSettings(CFieldReplaceSettings& settings) const
{
    CFieldReplaceData::GetSettings(settings);
    settings.m_flag.m_nMode = m_nMode;
    settings.m_flag.m_bClear = m_bClear;
    settings.m_flag.m_bFindSetting = m_bFindSetting;
    settings.m_flag.m_bNewSetting = m_bNewSetting;
}

void CBOOLFieldReplaceData::SetSettings(const CFieldReplaceSettings& settings)
{
    CFieldReplaceData::SetSettings(settings);
    m_nMode = settings.m_flag.m_nMode;
    m_bClear = settings.m_flag.m_bClear;
    m_bFindSetting = settings.m_flag.m_bFindSetting;
    m_bNewSetting = settings.m_flag.m_bNewSetting;
}
