#include "foundation/bool_array.h"

#include <gtest/gtest.h>

namespace {

TEST(BoolArrayTest, SizeRangeAndCount)
{
    CBOOLArray a;
    EXPECT_EQ(0, a.GetSize());
    a.SetSize(10);
    EXPECT_EQ(0, a.GetTrueCount());
    a.SetRange(0, 10, TRUE);
    EXPECT_EQ(10, a.GetTrueCount());
    EXPECT_EQ(10, a.CountSetBits());
    // Bits beyond the size left over in the last byte are not counted, and
    // growing clears them.
    a.SetSize(9);
    EXPECT_EQ(9, a.GetTrueCount());
    a.SetSize(16);
    EXPECT_EQ(9, a.GetTrueCount());
    EXPECT_FALSE(a.GetAt(9));
    EXPECT_FALSE(a.GetAt(15));

    a.SetRange(3, 13, FALSE);
    EXPECT_EQ(3, a.GetTrueCount());
    a.SetRange(0, 0, FALSE);
    EXPECT_EQ(3, a.GetTrueCount());
    a.SetSize(100);
    a.SetRange(5, 90, TRUE);
    EXPECT_EQ(93, a.GetTrueCount());
    EXPECT_EQ(a.CountSetBits(), a.GetTrueCount());
    a.SetAt(99, TRUE);
    a.SetAt(99, TRUE);
    EXPECT_EQ(a.CountSetBits(), a.GetTrueCount());
    a.SetSize(0);
    EXPECT_EQ(0, a.GetTrueCount());
}

TEST(BoolArrayTest, ArchiveRoundTripAndDamage)
{
    CBOOLArray a;
    a.SetSize(13);
    a.SetAt(0, TRUE);
    a.SetAt(12, TRUE);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        a.Serialize(ar);
    }
    EXPECT_EQ(1u + 4 + 2 + 4, (unsigned)file.GetLength());
    file.SeekToBegin();
    CBOOLArray b;
    {
        CArchive ar(&file, CArchive::load);
        b.Serialize(ar);
    }
    EXPECT_EQ(13, b.GetSize());
    EXPECT_EQ(2, b.GetTrueCount());
    EXPECT_TRUE(b.GetAt(12));

    auto load = [](const BYTE* bytes, UINT n) {
        CMemFile f;
        f.Write(bytes, n);
        f.SeekToBegin();
        CArchive ar(&f, CArchive::load);
        CBOOLArray c;
        c.Serialize(ar);
    };
    auto expectArchiveError = [&](const BYTE* bytes, UINT n) {
        bool thrown = false;
        try {
            load(bytes, n);
        } catch (CArchiveException* e) {
            thrown = e->m_cause == CArchiveException::genericException;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
    };
    const BYTE badVersion[] = {2, 0, 0, 0, 0, 0, 0, 0, 0};
    expectArchiveError(badVersion, sizeof badVersion);
    const BYTE shortBits[] = {1, 16, 0, 0, 0, 0xFF};
    expectArchiveError(shortBits, sizeof shortBits);
    const BYTE hugeSize[] = {1, 0xF0, 0xFF, 0xFF, 0x7F, 0};
    expectArchiveError(hugeSize, sizeof hugeSize);
    const BYTE empty[] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_NO_THROW(load(empty, sizeof empty));
}

} // namespace
