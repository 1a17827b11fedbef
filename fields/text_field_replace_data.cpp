/*
 * Carries the choices of a text search and replace between the settings structure and the field
 * value that applies them. GetSettings and SetSettings copy the same members in opposite
 * directions, each after the base class has handled its own part. InitFromValue fills in the
 * search side from an existing value.
 */
#include "fields/text_field_replace_data.h"
#include "fields/field_match_data.h"
#include "fields/text_field_match_data.h"
#include "fields/text_field_val.h"

IMPLEMENT_DYNCREATE(CTextFieldReplaceData, CFieldReplaceData)

CTextFieldReplaceData::CTextFieldReplaceData(EField nField)
    : CFieldReplaceData(nField), m_nMode(MATCH_MODE_NOT_SET), m_bClear(FALSE),
      m_nMatchFlags(TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE), m_bReplaceMatching(FALSE), m_bAllOccurrences(FALSE)
{}

// The copy constructor takes over each member, so a new member needs no change here, but it must
// be added by hand to IsEqual, GetSettings and SetSettings.
CCloneableObject* CTextFieldReplaceData::Clone() const { return new CTextFieldReplaceData(*this); }

BOOL CTextFieldReplaceData::IsEqual(const CCloneableObject* pOther) const
{
    const CTextFieldReplaceData* o = dynamic_cast<const CTextFieldReplaceData*>(pOther);
    // Negating both sides compares a switch by truth, so 1 and 2 count as the same.
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && !o->m_bClear == !m_bClear &&
           o->m_nMatchFlags == m_nMatchFlags && o->m_strMatch == m_strMatch &&
           o->m_strReplacement == m_strReplacement && !o->m_bReplaceMatching == !m_bReplaceMatching &&
           o->m_strOverwrite == m_strOverwrite && o->m_bAllOccurrences == m_bAllOccurrences;
}

void CTextFieldReplaceData::InitFromValue(const CFieldVal* pValue)
{
    const CTextFieldVal* v = dynamic_cast<const CTextFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    // Sets the search side alone; the replacement and overwrite texts and the switches keep their
    // contents.
    m_nMode = MATCH_MODE_VALUE;
    m_nMatchFlags = TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE;
    m_strMatch = v->m_value;
}

void CTextFieldReplaceData::GetSettings(CFieldReplaceSettings& settings) const
{
    CFieldReplaceData::GetSettings(settings);
    settings.m_text.m_nMode = m_nMode;
    settings.m_text.m_bClear = m_bClear;
    settings.m_text.m_nMatchFlags = m_nMatchFlags;
    settings.m_text.m_strMatch = m_strMatch;
    settings.m_text.m_bReplaceMatching = m_bReplaceMatching;
    settings.m_text.m_strReplacement = m_strReplacement;
    settings.m_text.m_bAllOccurrences = m_bAllOccurrences;
    settings.m_text.m_strOverwrite = m_strOverwrite;
}

void CTextFieldReplaceData::SetSettings(const CFieldReplaceSettings& settings)
{
    CFieldReplaceData::SetSettings(settings);
    // Must stay the counterpart of GetSettings: a member copied in one direction only would be
    // lost on a round trip.
    m_nMode = settings.m_text.m_nMode;
    m_bClear = settings.m_text.m_bClear;
    m_nMatchFlags = settings.m_text.m_nMatchFlags;
    m_strMatch = settings.m_text.m_strMatch;
    m_bReplaceMatching = settings.m_text.m_bReplaceMatching;
    m_strReplacement = settings.m_text.m_strReplacement;
    m_bAllOccurrences = settings.m_text.m_bAllOccurrences;
    m_strOverwrite = settings.m_text.m_strOverwrite;
}
