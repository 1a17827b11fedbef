// The back-reference entries that a period's new records add to the records they link
// to, gathered and then given to each linked record in one visit. A large import links
// thousands of animals to one breeder, owner or sire; once the record cache has let
// that record go, adding each entry alone reads it back from its bytes (its whole list
// of entries with it) and packs it again. Each linked record takes its entries in the
// order they were gathered, so its list ends as adding them one at a time leaves it.
#pragma once

#include "platform/core/afx.h"

#include <cstdint>
#include <vector>

class CEnt;
class CReg;

class CBackrefBatch {
public:
    // Entries go to records that reg loads (its own and the document's other registers).
    explicit CBackrefBatch(CReg& reg) : m_reg(reg) {}
    CBackrefBatch(const CBackrefBatch&) = delete;
    CBackrefBatch& operator=(const CBackrefBatch&) = delete;

    // The entries of ent's links, as UpdateLinkedBackrefs(1) adds them; given to their
    // records once enough are gathered.
    void Gather(const CEnt& ent);
    // Gives every gathered entry to its record, trimming the record caches as it goes.
    void Apply();

    // How many entries are gathered before they are given (tests make it small).
    static size_t s_nEntriesPerBatch;

private:
    struct CPending {
        std::uint64_t nTarget; // register position, record number
        std::uint32_t nOrder;
        DWORD nEntry;
    };
    CReg& m_reg;
    std::vector<CPending> m_pending;
};
