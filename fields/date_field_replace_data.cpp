#include "fields/date_field_replace_data.h"
#include "fields/date_field_val.h"
#include "fields/field_family_support.h"
#include "fields/field_match_data.h"

IMPLEMENT_DYNCREATE(CDateFieldReplaceData, CFieldReplaceData)

CDateFieldReplaceData::CDateFieldReplaceData(EField nField)
    : CFieldReplaceData(nField), m_nMode(MATCH_MODE_NOT_SET), m_bClear(FALSE), m_nKind(0)
{
    m_findDate.SetToday();
    m_newDate = m_findDate;
}

CCloneableObject* CDateFieldReplaceData::Clone() const { return new CDateFieldReplaceData(*this); }

BOOL CDateFieldReplaceData::IsEqual(const CCloneableObject* pOther) const
{
    const CDateFieldReplaceData* o = dynamic_cast<const CDateFieldReplaceData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && o->m_nKind == m_nKind &&
           !o->m_bClear == !m_bClear && o->m_findDate == m_findDate && o->m_newDate == m_newDate;
}

void CDateFieldReplaceData::InitFromValue(const CFieldVal* pValue)
{
    const CDateFieldVal* v = dynamic_cast<const CDateFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nKind = KIND_EQUAL;
    m_findDate = v->m_value;
}

BOOL CDateFieldReplaceData::Apply(BOOL bNotSet, CDate& date, int& nNewNotSet) const
{
    BOOL bQualifies = FALSE;
    if (m_nMode == MATCH_MODE_NOT_SET)
        bQualifies = bNotSet;
    else if (m_nMode == MATCH_MODE_ANY)
        bQualifies = !bNotSet;
    else if (m_nMode == MATCH_MODE_VALUE)
        bQualifies = !bNotSet && ComparisonKindHolds(m_nKind, ComparePartialDates(date, m_findDate));
    if (!bQualifies)
        return FALSE;
    if (m_bClear) {
        nNewNotSet = 1;
        return FALSE;
    }
    if (bNotSet || date != m_newDate) {
        date = m_newDate;
        nNewNotSet = m_newDate.m_nYear == 0 ? 1 : 0;
        return TRUE;
    }
    return FALSE;
}

void CDateFieldReplaceData::GetSettings(CFieldReplaceSettings& settings) const
{
    CFieldReplaceData::GetSettings(settings);
    settings.m_date.m_nMode = m_nMode;
    settings.m_date.m_bClear = m_bClear;
    settings.m_date.m_nKind = m_nKind;
    settings.m_date.m_findDate = m_findDate;
    settings.m_date.m_newDate = m_newDate;
}

void CDateFieldReplaceData::SetSettings(const CFieldReplaceSettings& settings)
{
    CFieldReplaceData::SetSettings(settings);
    m_nMode = settings.m_date.m_nMode;
    m_bClear = settings.m_date.m_bClear;
    m_nKind = settings.m_date.m_nKind;
    m_findDate = settings.m_date.m_findDate;
    m_newDate = settings.m_date.m_newDate;
}
