/*
 * Holds one record's values and their links in two arrays matched by index, so AddValue and Clear
 * must keep both in step.
 */
#include "interchange/import_record.h"

#include "fields/ent_config.h"

#include <algorithm>

CImportRecord::CImportRecord() : m_pRegister(nullptr), m_nExisting(NO_RECORD) {}

CImportRecord::~CImportRecord() { m_values.DeleteAll(); }

void CImportRecord::Clear()
{
    m_values.DeleteAll();
    m_links.clear();
    m_pRegister = nullptr;
    m_nExisting = NO_RECORD;
}

void CImportRecord::AddValue(CFieldVal* pValue, EField nLink)
{
    if (pValue == nullptr)
        return;
    // Matched by field and link together: the owner's surname never replaces the
    // breeder's, whichever column came first.
    for (INT_PTR i = 0; i < m_values.GetSize(); ++i) {
        const CFieldVal* pOld = m_values.GetAt(i);
        if (pOld != nullptr && pOld->m_nField == pValue->m_nField && m_links[size_t(i)] == nLink) {
            // The link at i already equals nLink, so m_links needs no change.
            m_values.SetAtOwned(i, pValue);
            return;
        }
    }
    m_values.Add(pValue);
    m_links.push_back(nLink);
}

std::vector<EField> CImportRecord::GetLinkFields() const
{
    std::vector<EField> links;
    // Links 0, 5, 9, 5 give 5, 9: the record's own fields and repeats are skipped, and the first
    // occurrence sets the order.
    for (EField nLink : m_links)
        if (nLink != field_none && std::find(links.begin(), links.end(), nLink) == links.end())
            links.push_back(nLink);
    return links;
}
