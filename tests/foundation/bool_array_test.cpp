/*
 * Checks an array that packs its BOOLs into bits: resizing, filling ranges and counting, then its
 * archived form. The count from GetTrueCount is compared with that of CountSetBits after several
 * changes, so the two must stay in step. Stored bytes are loaded back, and damaged ones must end
 * in an archive exception.
 */
#include "foundation/bool_array.h"
#include "tests/support/archive_bytes.h"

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

    // The second argument is a length: this clears bits 3 to 15 and leaves 0 to 2.
    a.SetRange(3, 13, FALSE);
    EXPECT_EQ(3, a.GetTrueCount());
    a.SetRange(0, 0, FALSE);
    EXPECT_EQ(3, a.GetTrueCount());
    a.SetSize(100);
    // Sets bits 5 to 94, and 3 + 90 makes 93.
    a.SetRange(5, 90, TRUE);
    EXPECT_EQ(93, a.GetTrueCount());
    EXPECT_EQ(a.CountSetBits(), a.GetTrueCount());
    // Setting a bit that is already set must not count it again.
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
    const Bytes bytes = StoreObject(a);
    // A version byte, a four-byte size, two bytes for 13 bits, and four more bytes.
    EXPECT_EQ(1u + 4 + 2 + 4, bytes.size());
    CBOOLArray b;
    LoadObject(bytes, b);
    EXPECT_EQ(13, b.GetSize());
    EXPECT_EQ(2, b.GetTrueCount());
    EXPECT_TRUE(b.GetAt(12));

    auto load = [](const Bytes& stored) {
        CBOOLArray c;
        LoadObject(stored, c);
    };
    auto expectArchiveError = [&](const Bytes& stored) {
        bool thrown = false;
        try {
            load(stored);
        } catch (CArchiveException* e) {
            // Another cause, such as end of file, leaves the flag false and fails the check.
            thrown = e->m_cause == CArchiveException::genericException;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
    };
    expectArchiveError({2, 0, 0, 0, 0, 0, 0, 0, 0});    // bad version
    // Size 16 needs two bytes of bits, but one follows.
    expectArchiveError({1, 16, 0, 0, 0, 0xFF});         // short bits
    expectArchiveError({1, 0xF0, 0xFF, 0xFF, 0x7F, 0}); // huge size
    EXPECT_NO_THROW(load({1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

} // namespace
