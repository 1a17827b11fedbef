#include "interchange/import_key_match.h"

#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "fields/text_field_val.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_index.h"

#include <typeinfo>

DWORD GetLinkRecordKind(const CReg& reg, EField nLink)
{
    const CEntConfig* pConfig = reg.GetConfig();
    const int nSlot = pConfig != nullptr ? pConfig->GetLinkSlotOfField(nLink) : -1;
    return nSlot >= 0 ? DWORD(pConfig->GetLinkParentRole(nSlot)) : 0;
}

void GetIdentifyingFields(const CReg& reg, CFieldArray& fields)
{
    fields.RemoveAll();
    const CEntConfig* pConfig = reg.GetConfig();
    if (pConfig == nullptr)
        return;
    for (INT_PTR i = 0; i < pConfig->m_uniqueFields.GetSize(); ++i)
        if (pConfig->m_requiredFields.Contains(pConfig->m_uniqueFields.GetAt(i)))
            fields.Add(pConfig->m_uniqueFields.GetAt(i));
}

CImportKeyMatch::CImportKeyMatch(CReg* pRegister, LPCTSTR pszIndexName, BOOL bKeyText)
    : m_pRegister(pRegister), m_pIndex(nullptr), m_bKeyText(bKeyText)
{
    if (m_pRegister == nullptr)
        return;
    const CString strIndex = pszIndexName != nullptr && *pszIndexName != '\0' ? pszIndexName : "d-uniq";
    m_pIndex = m_pRegister->FindIndexByName(strIndex);
    if (const CEntConfig* pConfig = m_pRegister->GetConfig(); pConfig != nullptr && m_bKeyText)
        m_strKeyText = pConfig->m_strEntityName;
}

BOOL CImportKeyMatch::AddValue(const CFieldVal& value)
{
    const CEntConfig* pConfig = m_pRegister != nullptr ? m_pRegister->GetConfig() : nullptr;
    if (pConfig == nullptr || value.IsNotSet() || !pConfig->m_uniqueFields.Contains(value.m_nField) ||
        m_covered.Contains(value.m_nField))
        return FALSE;
    const int nBefore = m_condition.GetCount();
    value.AppendEqualsCondition(m_condition);
    if (m_condition.GetCount() == nBefore)
        return FALSE;
    m_covered.Add(value.m_nField);
    const auto* pText = typeid(value) == typeid(CTextFieldVal) ? static_cast<const CTextFieldVal*>(&value) : nullptr;
    if (pText != nullptr && m_bTextValuesOnly) {
        const CString& strText = pText->m_value;
        m_textValuesKey += std::to_string(int(value.m_nField)) + ':' + std::to_string(strText.GetLength()) + ':';
        m_textValuesKey.append(strText.GetString(), size_t(strText.GetLength()));
    } else
        m_bTextValuesOnly = false;
    if (m_bKeyText)
        m_strKeyText += ":" + value.GetCanonicalText();
    return TRUE;
}

BOOL CImportKeyMatch::CanIdentify() const
{
    const CEntConfig* pConfig = m_pRegister != nullptr ? m_pRegister->GetConfig() : nullptr;
    if (pConfig == nullptr || IsEmpty())
        return FALSE;
    BOOL bAnyRequired = FALSE;
    for (INT_PTR i = 0; i < pConfig->m_uniqueFields.GetSize(); ++i) {
        const EField nField = pConfig->m_uniqueFields.GetAt(i);
        if (!pConfig->m_requiredFields.Contains(nField))
            continue;
        bAnyRequired = TRUE;
        if (m_covered.Contains(nField))
            return TRUE;
    }
    return !bAnyRequired;
}

int CImportKeyMatch::FindFrom(int nStart) const
{
    if (m_pIndex == nullptr || !CanIdentify())
        return -1;
    return m_pIndex->FindFirstMatch(m_condition, nStart, NO_RECORD, 0);
}

DWORD CImportKeyMatch::RecordAt(int nPosition) const
{
    return m_pIndex != nullptr && nPosition >= 0 ? m_pIndex->GetEntNo(nPosition) : NO_RECORD;
}

DWORD CImportKeyMatch::FindFirstRecord() const { return RecordAt(FindFirst()); }

BOOL CImportKeyMatch::IsExact(DWORD nRecord) const
{
    const CEntConfig* pConfig = m_pRegister->GetConfig();
    for (INT_PTR i = 0; i < pConfig->m_uniqueFields.GetSize(); ++i) {
        const EField nField = pConfig->m_uniqueFields.GetAt(i);
        if (m_covered.Contains(nField))
            continue;
        CRegFieldValGetter getter;
        const CFieldVal* pValue = getter.Fetch(m_pRegister, nRecord, nField);
        if (pValue != nullptr && pValue->IsSet())
            return FALSE;
    }
    return TRUE;
}

DWORD CImportKeyMatch::FindFirstExact(int nPosition) const
{
    for (int nPos = nPosition; nPos >= 0; nPos = FindNext(nPos)) {
        const DWORD nRecord = RecordAt(nPos);
        if (IsExact(nRecord))
            return nRecord;
    }
    return NO_RECORD;
}

BOOL CImportKeyMatch::Matches(const CEnt& record) const
{
    return CanIdentify() && m_condition.Matches(record, m_pRegister, 0);
}
