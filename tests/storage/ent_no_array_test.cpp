/*
 * Stores blocks of record numbers and reads them back, to show that the reader refuses a block
 * with a number above 0xFFFFF wherever it stands, and otherwise returns the numbers unchanged.
 */
#include "storage/ent_no_array.h"
#include "storage/reg_errors.h"
#include "tests/storage/archive_test_util.h"

namespace {

// Record numbers 0, 1, 2 ... with one number put in their place.
CEntNoArray Numbers(DWORD nCount, DWORD nAt, DWORD nPut)
{
    CEntNoArray numbers;
    numbers.Resize(4, nCount, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
    // With nAt equal to nCount no index matches, so the plain sequence results; the last case
    // below relies on this.
    for (DWORD i = 0; i < nCount; ++i)
        numbers.SetDWordAt(i, i == nAt ? nPut : i);
    return numbers;
}

} // namespace

TEST(EntNoArray, ABlockHoldingANumberPastTheLastRecordNumberIsCorrupt)
{
    // 1,024 numbers fill a page: the cases put the number on the first, a full and a
    // partly filled page.
    struct {
        // With 3,000 numbers, index 2047 ends the second page and 2048 starts the third, which
        // holds the remaining 952.
        DWORD nCount;
        DWORD nAt;
        DWORD nPut;
        bool bCorrupt;
    } cases[] = {
        {1, 0, 0xFFFFF, false},         {1, 0, 0x100000, true},       {1024, 1023, 0x100000, true},
        {1025, 1024, 0x100000, true},   {3000, 0, 0xFFFFFFFF, true},  {3000, 2047, 0xFFFFF, false},
        {3000, 2048, 0x80000000, true}, {3000, 2999, 0x100000, true}, {3000, 3000, 0, false},
    };
    for (const auto& c : cases) {
        CEntNoArray stored = Numbers(c.nCount, c.nAt, c.nPut);
        const Bytes bytes = StoreToBytes([&](CArchive& ar) { stored.SerializeBlock(ar); });
        CEntNoArray read;
        const ReadOutcome outcome = TryLoad(bytes, [&](CArchive& ar) { read.SerializeBlock(ar); });
        // The range is judged on reading, and id 0 stands for a load without error.
        EXPECT_EQ(outcome.id, c.bCorrupt ? static_cast<long long>(IDS_ENTRY_NO_ARRAY_RANGE) : 0LL)
            << c.nCount << " " << c.nAt;
        if (!c.bCorrupt) {
            ASSERT_EQ(read.GetCount(), c.nCount);
            for (DWORD i = 0; i < c.nCount; ++i)
                ASSERT_EQ(read.GetDWordAt(i), stored.GetDWordAt(i)) << i;
        }
    }
}
