// What a change period changed, so that committing many records rebuilds only the
// deferred indexes whose order or membership can differ: those with a key or condition
// on a field some updated record changed, directly or through a link to another
// register's changed field. Records added or deleted anywhere in the document, keys or
// conditions of a kind not known to read only stored values, and equal keys listed out
// of number order rebuild an index as before.
#include "fields/bool_field_compare_data.h"
#include "fields/bool_field_match_data.h"
#include "fields/currency_field_compare_data.h"
#include "fields/currency_field_match_data.h"
#include "fields/date_field_compare_data.h"
#include "fields/date_field_match_data.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_val.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/ref_field_compare_data.h"
#include "fields/ref_field_link.h"
#include "fields/ref_field_match_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "fields/time_of_day_field_compare_data.h"
#include "fields/time_of_day_field_match_data.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_change_period.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Keys and conditions that read nothing but the record's own stored value of their field.
BOOL ReadsOwnValueOnly(const CFieldCompareData& key)
{
    const std::type_info& kind = typeid(key);
    return kind == typeid(CTextFieldCompareData) || kind == typeid(CDateFieldCompareData) ||
           kind == typeid(CTimeOfDayFieldCompareData) || kind == typeid(CIntFieldCompareData) ||
           kind == typeid(CBOOLFieldCompareData) || kind == typeid(CCurrencyFieldCompareData) ||
           kind == typeid(CDynRefFieldCompareData);
}

BOOL ReadsOwnValueOnly(const CFieldMatchData& condition)
{
    const std::type_info& kind = typeid(condition);
    return kind == typeid(CTextFieldMatchData) || kind == typeid(CDateFieldMatchData) ||
           kind == typeid(CTimeOfDayFieldMatchData) || kind == typeid(CIntFieldMatchData) ||
           kind == typeid(CBOOLFieldMatchData) || kind == typeid(CCurrencyFieldMatchData) ||
           kind == typeid(CDynRefFieldMatchData);
}

void AddOnce(std::vector<EField>& fields, EField nField)
{
    if (std::find(fields.begin(), fields.end(), nField) == fields.end())
        fields.push_back(nField);
}

// The fields a key or condition reads, in its own register or, through links, in others.
void CollectFields(const CFieldCompareData& key, std::vector<EField>& fields)
{
    AddOnce(fields, key.m_nField);
    if (const auto* pRef = dynamic_cast<const CRefFieldCompareData*>(&key); pRef != nullptr && pRef->GetSubKey())
        CollectFields(*pRef->GetSubKey(), fields);
}

void CollectFields(const CFieldMatchData& condition, std::vector<EField>& fields)
{
    AddOnce(fields, condition.m_nField);
    if (const auto* pRef = dynamic_cast<const CRefFieldMatchData*>(&condition);
        pRef != nullptr && pRef->GetSubCondition())
        CollectFields(*pRef->GetSubCondition(), fields);
}

// Set and unset alike, or both set to equal values.
BOOL SameValue(const CFieldVal* pNow, const CFieldVal* pBefore)
{
    const BOOL bSetNow = pNow != nullptr && !pNow->m_bNotSet;
    const BOOL bSetBefore = pBefore != nullptr && !pBefore->m_bNotSet;
    if (!bSetNow || !bSetBefore)
        return bSetNow == bSetBefore;
    return pNow == pBefore || pNow->IsEqual(pBefore);
}

BOOL SameNumbers(const CRegMap& first, const CRegMap& second)
{
    const int nWords = std::max(first.GetCapacity(), second.GetCapacity());
    for (int k = 0; k <= nWords; ++k) {
        if (first.GetWord(k) != second.GetWord(k))
            return FALSE;
    }
    return TRUE;
}

} // namespace

void CRegChangePeriod::NotePeriodNumbers()
{
    m_bPeriodNumbersChanged = m_added.GetCount() > 0 || !SameNumbers(m_reg.GetAllocationMap(), m_changeStartMap);
}

const std::vector<CReg*>& CRegChangePeriod::GetPeriodRegisters() const
{
    static const std::vector<CReg*> s_none;
    const CRegDocBase* pDoc = m_reg.GetDocument();
    return pDoc != nullptr ? pDoc->GetRegisters() : s_none;
}

void CRegChangePeriod::StartNotingChangedFields()
{
    m_periodChangedFields.clear();
    m_periodWatchedFields.clear();
    if (m_reg.GetConfig() == nullptr)
        return;
    std::vector<EField> fields;
    auto collectFrom = [&fields](const CReg& reg) {
        for (int i = 0; i < reg.GetIndexCount(); ++i) {
            const CRegIndex* pIndex = reg.GetIndex(i);
            if (pIndex->m_nInternal != 0)
                continue;
            const CEntCompareData& order = pIndex->GetSortOrder();
            for (INT_PTR k = 0; k < order.m_keys.GetSize(); ++k)
                CollectFields(*order.m_keys[k], fields);
            const CEntMatchData& subset = pIndex->GetSubset();
            for (INT_PTR c = 0; c < subset.m_conditions.GetSize(); ++c)
                CollectFields(*subset.m_conditions[c], fields);
        }
    };
    collectFrom(m_reg);
    for (const CReg* pReg : GetPeriodRegisters()) {
        if (pReg != &m_reg)
            collectFrom(*pReg);
    }
    for (const EField nField : fields) {
        const int nSlot = m_reg.GetConfig()->GetFieldSlot(nField);
        if (nSlot >= 0)
            m_periodWatchedFields.push_back({nField, nSlot});
    }
}

void CRegChangePeriod::NoteChangedFields(CEnt& ent)
{
    // By slot: a record that had no values at all when the period began has an empty
    // set of earlier values, which must not read as its current ones.
    const CFieldValArray& now = ent.GetValues();
    for (size_t i = 0; i < m_periodWatchedFields.size();) {
        const auto [nField, nSlot] = m_periodWatchedFields[i];
        const CFieldVal* pNow = nSlot < now.GetSize() ? now.GetAt(nSlot) : nullptr;
        if (SameValue(pNow, ent.GetAlternateValueAt(nSlot))) {
            ++i;
            continue;
        }
        // Known changed: no further record need be asked about it.
        m_periodChangedFields.push_back(nField);
        m_periodWatchedFields.erase(m_periodWatchedFields.begin() + std::ptrdiff_t(i));
    }
}

BOOL CRegChangePeriod::PeriodChangedField(EField nField) const
{
    return std::find(m_periodChangedFields.begin(), m_periodChangedFields.end(), nField) != m_periodChangedFields.end();
}

BOOL CRegChangePeriod::KeyMayHaveChanged(const CFieldCompareData& key) const
{
    if (PeriodChangedField(key.m_nField))
        return TRUE;
    if (ReadsOwnValueOnly(key))
        return FALSE;
    const auto* pRef = dynamic_cast<const CRefFieldCompareData*>(&key);
    if (pRef == nullptr)
        return TRUE;
    if (pRef->GetSubKey() == nullptr)
        return FALSE;
    const CReg* pTarget = FindRefFieldTargetReg(&m_reg, key.m_nField);
    if (pTarget == nullptr || !IsPeriodRegister(pTarget))
        return TRUE;
    return pTarget->GetChangePeriod().KeyMayHaveChanged(*pRef->GetSubKey());
}

BOOL CRegChangePeriod::ConditionMayHaveChanged(const CFieldMatchData& condition) const
{
    if (PeriodChangedField(condition.m_nField))
        return TRUE;
    if (ReadsOwnValueOnly(condition))
        return FALSE;
    const auto* pRef = dynamic_cast<const CRefFieldMatchData*>(&condition);
    if (pRef == nullptr)
        return TRUE;
    if (pRef->GetSubCondition() == nullptr)
        return FALSE;
    const CReg* pTarget = FindRefFieldTargetReg(&m_reg, condition.m_nField);
    if (pTarget == nullptr || !IsPeriodRegister(pTarget))
        return TRUE;
    return pTarget->GetChangePeriod().ConditionMayHaveChanged(*pRef->GetSubCondition());
}

BOOL CRegChangePeriod::IsPeriodRegister(const CReg* pReg) const
{
    if (pReg == &m_reg)
        return TRUE;
    const std::vector<CReg*>& registers = GetPeriodRegisters();
    return std::find(registers.begin(), registers.end(), pReg) != registers.end();
}

BOOL CRegChangePeriod::IndexMayHaveChanged(const CRegIndex& index) const
{
    // An index kept up to date record by record may list equal keys in an order a
    // rebuild changes.
    if (m_reg.GetConfig() == nullptr || m_bPeriodNumbersChanged || index.HasTiesOutOfNumberOrder())
        return TRUE;
    for (const CReg* pReg : GetPeriodRegisters()) {
        if (pReg->GetChangePeriod().m_bPeriodNumbersChanged)
            return TRUE;
    }
    const CEntCompareData& order = index.GetSortOrder();
    for (INT_PTR k = 0; k < order.m_keys.GetSize(); ++k) {
        if (KeyMayHaveChanged(*order.m_keys[k]))
            return TRUE;
    }
    const CEntMatchData& subset = index.GetSubset();
    for (INT_PTR c = 0; c < subset.m_conditions.GetSize(); ++c) {
        if (ConditionMayHaveChanged(*subset.m_conditions[c]))
            return TRUE;
    }
    return FALSE;
}
