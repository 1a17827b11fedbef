#include "interchange/import_link_memo.h"

#include "interchange/import_key_match.h"
#include "storage/ent.h"
#include "storage/reg.h"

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
    uint64_t nChangeKey = 0;
    // Only values of plain text (one key, one condition) whose answers the index can vouch for.
    if (!s_bUse || pValues == nullptr || pIndex == nullptr || !match.CanIdentify() ||
        !pIndex->GetChangeKey(match.GetCondition(), nChangeKey))
        return match.FindFirstRecord();
    for (size_t i = m_entries.size(); i-- > 0;) {
        CEntry& entry = m_entries[i];
        if (entry.pIndex != pIndex || entry.values != *pValues)
            continue;
        if (entry.nChangeKey == nChangeKey && pIndex->IsUnchangedFor(entry.mark, nChangeKey) &&
            StillMatches(match, entry.nRecord)) {
            CEntry kept = std::move(entry);
            m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
            const DWORD nRecord = kept.nRecord;
            m_entries.push_back(std::move(kept));
            return nRecord;
        }
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
        break;
    }
    const DWORD nRecord = match.FindFirstRecord();
    if (m_entries.size() >= MAX_KEPT)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({pIndex, pIndex->GetChangeMark(), nChangeKey, *pValues, nRecord});
    return nRecord;
}
