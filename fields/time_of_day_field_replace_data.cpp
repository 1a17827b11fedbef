/*
 * Carries what a search and replace on a time-of-day field looks for and what it puts in its
 * place. InitFromValue can prime the search side from an existing value, and the settings travel
 * to and from CFieldReplaceSettings through its time part. CTimeOfDayFieldVal::ApplyReplace
 * finally reads them to change a value.
 */
#include "fields/time_of_day_field_replace_data.h"
#include "fields/field_match_data.h"
#include "fields/time_of_day_field_val.h"

IMPLEMENT_DYNCREATE(CTimeOfDayFieldReplaceData, CFieldReplaceData)

CTimeOfDayFieldReplaceData::CTimeOfDayFieldReplaceData(EField nField)
    : CFieldReplaceData(nField), m_nMode(MATCH_MODE_NOT_SET), m_bClear(FALSE), m_nKind(0)
{
    m_matchTime.SetToNow();
    // Copied rather than read from the clock again, so the two times agree even when the minute
    // changes in between.
    m_newTime = m_matchTime;
}

CCloneableObject* CTimeOfDayFieldReplaceData::Clone() const { return new CTimeOfDayFieldReplaceData(*this); }

BOOL CTimeOfDayFieldReplaceData::IsEqual(const CCloneableObject* pOther) const
{
    const CTimeOfDayFieldReplaceData* o = dynamic_cast<const CTimeOfDayFieldReplaceData*>(pOther);
    // Negating both flags reduces them to 0 or 1, so two different nonzero BOOL values still count
    // as equal.
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && !o->m_bClear == !m_bClear &&
           o->m_nKind == m_nKind && o->m_matchTime == m_matchTime && o->m_newTime == m_newTime;
}

void CTimeOfDayFieldReplaceData::InitFromValue(const CFieldVal* pValue)
{
    const CTimeOfDayFieldVal* v = dynamic_cast<const CTimeOfDayFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nKind = 0;
    // Only the search side follows the value; the new time and the clear flag stay as they were.
    m_matchTime = v->m_value;
}

void CTimeOfDayFieldReplaceData::GetSettings(CFieldReplaceSettings& settings) const
{
    // The base class fills in its share first. A member added below must be added to SetSettings
    // as well, or it is lost on the way back.
    CFieldReplaceData::GetSettings(settings);
    settings.m_time.m_nMode = m_nMode;
    settings.m_time.m_bClear = m_bClear;
    settings.m_time.m_nKind = m_nKind;
    settings.m_time.m_matchTime = m_matchTime;
    settings.m_time.m_newTime = m_newTime;
}

void CTimeOfDayFieldReplaceData::SetSettings(const CFieldReplaceSettings& settings)
{
    CFieldReplaceData::SetSettings(settings);
    m_nMode = settings.m_time.m_nMode;
    m_bClear = settings.m_time.m_bClear;
    m_nKind = settings.m_time.m_nKind;
    m_matchTime = settings.m_time.m_matchTime;
    m_newTime = settings.m_time.m_newTime;
}
