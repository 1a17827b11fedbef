#include "interchange/import_link_memo.h"

#include "interchange/import_key_match.h"

#include <utility>

BOOL CImportLinkMemo::s_bUse = TRUE;

DWORD CImportLinkMemo::FindFirstRecord(const CImportKeyMatch& match)
{
    const std::string* pValues = match.GetTextValuesKey();
    const CRegIndex* pIndex = match.GetIndex();
    // Only values of plain text: one key, one condition.
    if (!s_bUse || pValues == nullptr || pIndex == nullptr)
        return match.FindFirstRecord();
    // Values kept were checked as the values are now (the index's generation vouches for
    // its sort order); only what changed since is asked. The record found needs no second
    // test: any change of the keys it was found by takes it out of the index and back,
    // logged under those keys, and a record open for editing stops every answer.
    for (size_t i = m_entries.size(); i-- > 0;) {
        CEntry& entry = m_entries[i];
        if (entry.pIndex != pIndex || entry.values != *pValues)
            continue;
        if (pIndex->IsUnchangedFor(entry.mark, entry.nChangeKey))
            return entry.nRecord;
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
        break;
    }
    uint64_t nChangeKey = 0;
    if (!match.CanIdentify() || !pIndex->GetChangeKey(match.GetCondition(), nChangeKey))
        return match.FindFirstRecord();
    const DWORD nRecord = match.FindFirstRecord();
    if (m_entries.size() >= MAX_KEPT)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({pIndex, pIndex->GetChangeMark(), nChangeKey, *pValues, nRecord});
    return nRecord;
}
