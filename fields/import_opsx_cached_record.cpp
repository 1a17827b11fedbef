/*
 * Collects a record's values in two parallel arrays, where index i of m_linkFields tells through
 * which link value i belongs. Field and link together form the key for both adding and finding.
 */
#include "fields/import_opsx_cached_record.h"

#include "fields/text_field_val.h"

void CImportOPSXCachedRecord::AddValue(CFieldVal* pValue, EField nLinkField)
{
    for (INT_PTR i = 0; i < m_values.GetSize(); ++i) {
        if (m_values[i]->GetField() == pValue->GetField() && m_linkFields[size_t(i)] == nLinkField) {
            // The new value takes the old one's index, so the link stored there still fits.
            m_values.SetAtOwned(i, pValue);
            return;
        }
    }
    // Both arrays must grow together, or later values would be paired with the wrong link.
    m_values.Add(pValue);
    m_linkFields.push_back(nLinkField);
}

void CImportOPSXCachedRecord::AddText(EField nField, LPCTSTR pszText, EField nLinkField)
{
    auto* pValue = new CTextFieldVal(nField);
    pValue->SetTextValue(pszText);
    AddValue(pValue, nLinkField);
}

CFieldVal* CImportOPSXCachedRecord::FindValue(EField nField, EField nLinkField) const
{
    for (INT_PTR i = 0; i < m_values.GetSize(); ++i) {
        CFieldVal* pValue = m_values[i];
        // A value that is held but not set counts as absent.
        if (pValue->GetField() == nField && m_linkFields[size_t(i)] == nLinkField && pValue->IsSet())
            return pValue;
    }
    return nullptr;
}
