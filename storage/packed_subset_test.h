// A search condition tested on records still packed in their clusters, for the
// conditions of the simple search's shape: text conditions on tokenised text fields,
// any one (relaxed) or all of them to hold. A pattern without blanks can only match
// inside one word, so each word of the field's token store is tested once, and a
// record then only needs its token numbers looked up: no record is unpacked and no
// text is rebuilt.
#pragma once

#include "platform/core/afx.h"
#include "storage/packed_record.h"

#include <memory>
#include <vector>

class CEntMatchData;
class CReg;

class CPackedSubsetTest {
public:
    // Usable only when every condition has that shape.
    CPackedSubsetTest(const CEntMatchData& subset, CReg& reg);
    ~CPackedSubsetTest();

    BOOL IsUsable() const { return m_bUsable; }
    // 1 when the record's field part satisfies the conditions, 0 when not, -1 when the
    // bytes cannot tell (an older layout, damage): the caller then tests the record.
    int Test(const BYTE* pData, int nLength) const;

private:
    struct CTextTest;
    int TestOne(const CTextTest& test, const BYTE* pData, int nLength) const;

    std::vector<std::unique_ptr<CTextTest>> m_tests;
    BOOL m_bRelaxed = FALSE;
    BOOL m_bUsable = FALSE;
};
