/*
 * Tests a bit map that hands out numbers below REG_MAP_NUMBERS: allocating, freeing, walking,
 * copying and storing. Allocation starts at a cursor, GetNextNumber, which Remove moves back to a
 * freed number, and wraps from the top of the range to 0. The map keeps a count and highest values
 * beside the bits, so several cases check that these agree with the words, or that stored data is
 * refused where they do not.
 */
#include "storage/archive_checksum.h"
#include "storage/reg_errors.h"
#include "storage/reg_map.h"
#include "tests/storage/archive_test_util.h"

TEST(RegMap, NextFitReusesFreedNumbers)
{
    CRegMap map;
    EXPECT_EQ(map.AllocateNumber(), 0);
    EXPECT_EQ(map.AllocateNumber(), 1);
    EXPECT_EQ(map.AllocateNumber(), 2);
    map.Remove(1);
    EXPECT_EQ(map.GetCount(), 2);
    // Freeing 1 brought the cursor back to it; with 1 taken again the search passes 2 and arrives
    // at 3.
    EXPECT_EQ(map.AllocateNumber(), 1);
    EXPECT_EQ(map.AllocateNumber(), 3);
    // Removing does not lower the highest number; beyond it nothing is found.
    map.Remove(3);
    EXPECT_EQ(map.GetHighestNumber(), 3);
    EXPECT_EQ(map.GetHighestWord(), 0);
    EXPECT_FALSE(map.Contains(3));
    EXPECT_EQ(map.FindNextSet(3), REG_MAP_NUMBERS);
    EXPECT_EQ(map.FindNextSet(4), REG_MAP_NUMBERS);
    EXPECT_EQ(map.FindNextSet(1), 1u);
}

TEST(RegMap, WrapsAroundAndFills)
{
    CRegMap map;
    for (DWORD n = 0; n < REG_MAP_NUMBERS; ++n)
        map.Add(n);
    map.Remove(0xFFFFF);
    map.Remove(5);
    // The cursor stands at 5 now; a full search from the top wraps to 0.
    EXPECT_EQ(map.AllocateNumber(), 5);
    EXPECT_EQ(map.AllocateNumber(), 0xFFFFF);
    EXPECT_EQ(map.GetNextNumber(), 0);
    EXPECT_EQ(map.GetCount(), int(REG_MAP_NUMBERS));
    EXPECT_EQ(map.AllocateNumber(), -1);
    EXPECT_EQ(map.GetCapacity(), CRegMap::MAX_WORD_INDEX);
}

TEST(RegMap, DriftedCountNeverLoopsForever)
{
    CRegMap map;
    for (DWORD n = 0; n < REG_MAP_NUMBERS; ++n)
        map.Add(n);
    map.Remove(7);
    map.Remove(7); // removed twice: the cached count is one too low
    map.Add(7);
    // The count claims one free number while every bit is set. The search must end after finding
    // none, and it puts the count right.
    EXPECT_EQ(map.AllocateNumber(), -1);
    EXPECT_EQ(map.GetCount(), int(REG_MAP_NUMBERS));
}

TEST(RegMap, FindNextSetWalksWords)
{
    CRegMap map;
    map.Add(3);
    map.Add(31);
    map.Add(70000);
    DWORD found[4];
    int n = 0;
    // FindNextSet includes the number it starts from, hence r + 1. 3 and 31 share word 0, and
    // 70000 is bit 16 of word 2187.
    for (DWORD r = map.FindNextSet(0); r < REG_MAP_NUMBERS && n < 4; r = map.FindNextSet(r + 1))
        found[n++] = r;
    ASSERT_EQ(n, 3);
    EXPECT_EQ(found[0], 3u);
    EXPECT_EQ(found[1], 31u);
    EXPECT_EQ(found[2], 70000u);
}

TEST(RegMap, AssignmentKeepsTheTargetsWords)
{
    CRegMap big;
    // The lowest bit of word 2047. The words are kept on assignment, so those beyond the source's
    // own must be cleared or old numbers would show up again.
    big.Add(2047 * 32);
    ASSERT_GE(big.GetCapacity(), 2047);
    big.Add(5);
    CRegMap small;
    small.Add(1);
    small.Add(90);
    big = small;
    EXPECT_GE(big.GetCapacity(), 2047);
    EXPECT_TRUE(big.Contains(1));
    EXPECT_TRUE(big.Contains(90));
    EXPECT_FALSE(big.Contains(5));
    EXPECT_EQ(big.GetWord(2047), 0u);
    EXPECT_EQ(big.GetCount(), 2);
    EXPECT_TRUE(big.IsValid());
}

TEST(RegMap, EmptyMapStoredForm)
{
    CRegMap map;
    const Bytes b = StoreToBytes([&](CArchive& ar) { map.Serialize(ar); });
    // The count and the cursor are 0 and the two highest values -1; no words follow. The last two
    // bytes, the checksum, are taken from the output itself.
    const Bytes expected = {0x8E, 0,    0,    0,    0,    0,    0,    0,    0,     0,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, b[18], b[19]};
    EXPECT_EQ(b, expected);
    CRegMap back;
    back.Add(7);
    EXPECT_EQ(TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); }).id, 0);
    EXPECT_EQ(back.GetCount(), 0);
    EXPECT_EQ(back.GetHighestWord(), -1);
}

TEST(RegMap, RoundTripAndDamage)
{
    CRegMap map;
    for (int i = 0; i < 100; ++i)
        map.AllocateNumber();
    map.Remove(40);
    const Bytes good = StoreToBytes([&](CArchive& ar) { map.Serialize(ar); });
    CRegMap back;
    ASSERT_EQ(TryLoad(good, [&](CArchive& ar) { back.Serialize(ar); }).id, 0);
    EXPECT_EQ(back.GetCount(), 99);
    EXPECT_EQ(back.GetNextNumber(), 40);
    EXPECT_FALSE(back.Contains(40));
    EXPECT_TRUE(back.Contains(99));

    // Offsets 2, 6, 10 and 14 hold the count, the cursor, the highest word and the highest number,
    // and 18 the first word. Upper limits are tested at their first bad value: 0x100000 numbers
    // make 0x8000 words, so 0x7FFF is the last word. -2 is used since -1 is what an empty map
    // stores.
    struct {
        size_t at;
        DWORD value;
        int width;
        UINT id;
        int code;
    } cases[] = {
        {0, 0x8F, 1, IDS_REG_MAP_EXPECTED, 1},
        {1, 1, 1, IDS_UNSUPPORTED_REG_MAP, 2},
        {2, 0x100001, 4, IDS_REG_MAP_TOO_LARGE, 3},
        {6, 0x100000, 4, IDS_REG_MAP_TOO_LARGE, 4},
        {10, DWORD(-2), 4, IDS_INVALID_REG_MAP_PARAMS, 5},
        {10, 0x8000, 4, IDS_REG_MAP_TOO_LARGE, 6},
        {14, DWORD(-2), 4, IDS_INVALID_REG_MAP_PARAMS, 7},
        {14, 0x100000, 4, IDS_REG_MAP_TOO_LARGE, 8},
        {18, 0x12345678, 4, IDS_INVALID_REG_MAP_PARAMS, 9}, // a word's bits changed
    };
    for (const auto& c : cases) {
        Bytes b = good;
        if (c.width == 1)
            b[c.at] = BYTE(c.value);
        else
            PutDWord(b, c.at, c.value);
        const ReadOutcome r = TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); });
        EXPECT_EQ(r.id, c.id) << c.at;
        EXPECT_EQ(r.code, c.code) << c.at;
        EXPECT_EQ(back.GetCapacity(), -1); // reset with the words freed
    }
    SweepDamage(good, [&](CArchive& ar) { back.Serialize(ar); });
}

TEST(RegMap, CountThatDisagreesWithTheWordsIsRefused)
{
    CRegMap map;
    for (int i = 0; i < 4; ++i)
        map.AllocateNumber();
    // Write a map whose count says 5: build it by hand with a correct checksum.
    const Bytes b = StoreToBytes([&](CArchive& ar) {
        ArWriteByte(ar, 0x8E);
        ArWriteByte(ar, 0);
        CChecksumScopeGuard scope(ar);
        ArWriteDWord(ar, 5);
        ArWriteDWord(ar, 4);
        ArWriteDWord(ar, 0);
        ArWriteDWord(ar, 3);
        // Four bits set against a count of 5. The checksum is right, so the comparison with the
        // words has to catch it.
        ArWriteDWord(ar, 0xF);
        scope.Close();
    });
    CRegMap back;
    const ReadOutcome r = TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(r.id, IDS_INVALID_REG_MAP_PARAMS);
    EXPECT_EQ(r.code, 10);
    EXPECT_EQ(r.text, "Corrupt file (invalid register allocation map parameters)");
}
