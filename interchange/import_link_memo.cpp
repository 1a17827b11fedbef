#include "interchange/import_link_memo.h"

#include "interchange/import_key_match.h"
#include "storage/ent.h"
#include "storage/reg.h"

#include <algorithm>
#include <utility>

BOOL CImportLinkMemo::s_bUse = TRUE;

namespace {

// The record kept still matches the values (none found needs no record).
bool StillMatches(const CImportKeyMatch& match, DWORD nRecord)
{
    if (nRecord == NO_RECORD)
        return true;
    CReg* pReg = match.GetRegister();
    if (const CEnt* pEnt = pReg->PeekEnt(nRecord))
        return match.Matches(*pEnt) != FALSE;
    const CEnt* pEnt = pReg->GetEnt(nRecord);
    const bool bMatches = pEnt != nullptr && match.Matches(*pEnt);
    pReg->TrimRecordCache();
    return bMatches;
}

} // namespace

DWORD CImportLinkMemo::FindFirstRecord(const CImportKeyMatch& match)
{
    const std::string* pValues = match.GetTextValuesKey();
    const CRegIndex* pIndex = match.GetIndex();
    // Only values of plain text: one key, one condition.
    if (!s_bUse || pValues == nullptr || pIndex == nullptr)
        return match.FindFirstRecord();
    // Values kept were checked as the values are now (the index's generation vouches for
    // its sort order); only what changed since is asked.
    for (size_t i = m_entries.size(); i-- > 0;) {
        CEntry& entry = m_entries[i];
        if (entry.pIndex != pIndex || entry.values != *pValues)
            continue;
        if (pIndex->IsUnchangedFor(entry.mark, entry.nChangeKey) && StillMatches(match, entry.nRecord)) {
            const DWORD nRecord = entry.nRecord;
            std::rotate(m_entries.begin() + std::ptrdiff_t(i), m_entries.begin() + std::ptrdiff_t(i) + 1,
                        m_entries.end());
            return nRecord;
        }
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
