// The inbreeding results of the pedigree walk, kept per key (record, mother, father,
// generations asked) until the links change.
//
// A walk from an animal whose ancestry holds no loop starts from its parents and never
// meets the animal itself, so full siblings (a litter) get the same result: such results
// are kept once per parents and generations, chained from the mother (the father when
// the mother is unknown), and every sibling finds the one its litter made. An animal that
// is its own ancestor, or descends from one, keeps results of its own, chained from its
// record number. The results live in blocks that never move, so that a list of a million
// animals costs no allocation per result and no search through a table spread over the
// whole memory.
#pragma once

#include "records/pedigree_walk.h"

#include <memory>
#include <vector>

class CInbreedingCache {
public:
    // The result kept under the key (bByParents: one shared by the key's full siblings);
    // null when none is.
    const CICData* Find(const CICKey& key, BOOL bByParents) const;
    // Keeps the result under a key not kept yet (a record number below NO_RECORD).
    void Add(const CICKey& key, BOOL bByParents, const CICData& result);
    void Clear();
    // The results kept (one for a whole litter).
    int GetCount() const { return m_nCount; }

private:
    struct CEntry {
        CICKey key; // the record number is NO_RECORD in a result shared by a litter
        CICData result;
        int nNext = -1; // the next result of the same chain, -1 for none
    };
    static constexpr int BLOCK_ENTRIES = 256;

    CEntry& EntryAt(int i) const { return m_blocks[size_t(i / BLOCK_ENTRIES)][size_t(i % BLOCK_ENTRIES)]; }
    // The record number whose slot starts the key's chain; NO_RECORD for the chain of
    // the litters without known parents.
    static DWORD SlotOf(const CICKey& key, BOOL bByParents);

    // Per record number: the first result + 1 (0 for none) of the litters of that mother
    // (or of that father and no known mother), and of the record's own results.
    std::vector<int> m_byParent;
    std::vector<int> m_byRecord;
    int m_nFirstWithoutParents = 0;
    std::vector<std::unique_ptr<CEntry[]>> m_blocks;
    int m_nCount = 0;
};
