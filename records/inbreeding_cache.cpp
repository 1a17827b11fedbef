/*
 * Keeps results in one growing pool, linked into chains. Find and Add pick the chain through the
 * same SlotOf and both blank the record number of a shared key, so a result added for one sibling
 * is found for another. Chain heads hold the position plus 1, which lets zero-filled slots mean
 * empty chains.
 */
#include "records/inbreeding_cache.h"

#include "fields/ent_config.h"

DWORD CInbreedingCache::SlotOf(const CICKey& key, BOOL bByParents)
{
    if (!bByParents)
        return key.nRecord;
    return key.nMother != NO_RECORD ? key.nMother : key.nFather;
}

const CICData* CInbreedingCache::Find(const CICKey& key, BOOL bByParents) const
{
    const DWORD nSlot = SlotOf(key, bByParents);
    const std::vector<int>& slots = bByParents ? m_byParent : m_byRecord;
    int nFirst = 0;
    if (nSlot < slots.size())
        nFirst = slots[nSlot];
    else if (nSlot >= NO_RECORD && bByParents)
        nFirst = m_nFirstWithoutParents;
    CICKey wanted = key;
    if (bByParents)
        wanted.nRecord = NO_RECORD;
    for (int i = nFirst - 1; i >= 0;) {
        const CEntry& entry = EntryAt(i);
        if (entry.key == wanted)
            return &entry.result;
        i = entry.nNext;
    }
    return nullptr;
}

void CInbreedingCache::Add(const CICKey& key, BOOL bByParents, const CICData& result)
{
    const DWORD nSlot = SlotOf(key, bByParents);
    if (key.nRecord >= NO_RECORD || (nSlot >= NO_RECORD && !bByParents))
        return;
    std::vector<int>& slots = bByParents ? m_byParent : m_byRecord;
    if (nSlot < NO_RECORD && nSlot >= slots.size())
        slots.resize(size_t(nSlot) + 1, 0);
    // Taken after the resize, which could move the slots and leave the reference dangling.
    int& nFirst = nSlot < NO_RECORD ? slots[nSlot] : m_nFirstWithoutParents;
    if (m_nCount == int(m_blocks.size()) * BLOCK_ENTRIES)
        m_blocks.push_back(std::make_unique<CEntry[]>(BLOCK_ENTRIES));
    CEntry& entry = EntryAt(m_nCount);
    entry.key = key;
    if (bByParents)
        entry.key.nRecord = NO_RECORD;
    entry.result = result;
    // With the head at 3 and five entries kept, the new entry 5 links to 2 and the head becomes 6.
    entry.nNext = nFirst - 1;
    nFirst = ++m_nCount;
}

void CInbreedingCache::Clear()
{
    m_byParent.clear();
    m_byRecord.clear();
    m_nFirstWithoutParents = 0;
    m_blocks.clear();
    m_nCount = 0;
}
