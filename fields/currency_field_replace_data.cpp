/*
 * Keeps what a search-and-replace on a currency field looks for and what it puts there.
 * CCurrencyFieldVal::ApplyReplace reads the members directly, while GetSettings and SetSettings
 * copy them to and from the shared settings structure. A new member must be added to both of these
 * and to IsEqual; Clone takes it along through the copy constructor.
 */
#include "fields/currency_field_replace_data.h"
#include "fields/currency_field_val.h"
#include "fields/field_match_data.h"

IMPLEMENT_DYNCREATE(CCurrencyFieldReplaceData, CFieldReplaceData)

CCurrencyFieldReplaceData::CCurrencyFieldReplaceData(EField nField)
    : CFieldReplaceData(nField), m_nMode(MATCH_MODE_NOT_SET), m_bClear(FALSE), m_nOperator(0)
{
    // With the flags set, the amounts count as real amounts; a new amount without a value would
    // make SetAmount turn the field to not set.
    m_findAmount.m_bHasValue = TRUE;
    m_newAmount.m_bHasValue = TRUE;
}

CCloneableObject* CCurrencyFieldReplaceData::Clone() const { return new CCurrencyFieldReplaceData(*this); }

BOOL CCurrencyFieldReplaceData::IsEqual(const CCloneableObject* pOther) const
{
    const CCurrencyFieldReplaceData* o = dynamic_cast<const CCurrencyFieldReplaceData*>(pOther);
    // The negations reduce the BOOLs to true or false, so 1 and another nonzero number agree.
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && o->m_nOperator == m_nOperator &&
           !o->m_bClear == !m_bClear && IsSameAmount(o->m_findAmount, m_findAmount) &&
           IsSameAmount(o->m_newAmount, m_newAmount);
}

// Fills in the search side only: m_bClear and m_newAmount keep their settings.
void CCurrencyFieldReplaceData::InitFromValue(const CFieldVal* pValue)
{
    const CCurrencyFieldVal* v = dynamic_cast<const CCurrencyFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nOperator = 0;
    m_findAmount = v->m_value;
}

void CCurrencyFieldReplaceData::GetSettings(CFieldReplaceSettings& settings) const
{
    CFieldReplaceData::GetSettings(settings);
    settings.m_currency.m_nMode = m_nMode;
    settings.m_currency.m_bClear = m_bClear;
    settings.m_currency.m_nOperator = m_nOperator;
    settings.m_currency.m_findAmount = m_findAmount;
    settings.m_currency.m_newAmount = m_newAmount;
}

void CCurrencyFieldReplaceData::SetSettings(const CFieldReplaceSettings& settings)
{
    CFieldReplaceData::SetSettings(settings);
    m_nMode = settings.m_currency.m_nMode;
    m_bClear = settings.m_currency.m_bClear;
    m_nOperator = settings.m_currency.m_nOperator;
    m_findAmount = settings.m_currency.m_findAmount;
    m_newAmount = settings.m_currency.m_newAmount;
}
