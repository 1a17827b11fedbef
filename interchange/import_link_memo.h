// CImportLinkMemo: the first matches of the links of recent import records, kept for the
// rest of a pass. Rows come in runs (a litter names one sire, one dam, one breeder): a
// link named by the same values as a recent row's is answered without searching the
// index again, while the index vouches that nothing since could have changed the answer
// (see CRegIndex::GetChangeKey). "None found" is kept too: the record an earlier row
// makes for the values goes into the index, which logs it.
#pragma once

#include "platform/core/win_types.h"
#include "storage/reg_index.h"

#include <cstdint>
#include <string>
#include <vector>

class CImportKeyMatch;

class CImportLinkMemo {
public:
    // What match.FindFirstRecord() answers now.
    DWORD FindFirstRecord(const CImportKeyMatch& match);
    void Clear() { m_entries.clear(); }

    // The values kept: those searched most recently.
    static constexpr size_t MAX_KEPT = 8;
    // Whether answers are kept (tests turn it off to compare with searching every time).
    static BOOL s_bUse;

private:
    struct CEntry {
        const CRegIndex* pIndex;
        CRegIndex::CChangeMark mark;
        uint64_t nChangeKey;
        std::string values;
        DWORD nRecord;
    };
    // The most recently searched last.
    std::vector<CEntry> m_entries;
};
