/*
 * Checks two growing buffers and the allocation helpers. CFixedStringBuffer keeps short text
 * inside the object, moves to the heap when the length exceeds its template size and returns when
 * the text fits again; CByteBuffer holds raw bytes on the heap. The tests pin down exact
 * capacities, and cover sources that lie inside the buffer being written, where the order of
 * copying and freeing matters.
 */
#include "foundation/byte_buffer.h"
#include "foundation/fixed_string_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FixedStringBufferTest, SmallBufferMovesToHeapAndBack)
{
    CFixedStringBuffer<100> buf(std::string(100, 'a').c_str());
    EXPECT_FALSE(buf.IsOnHeap());
    EXPECT_EQ(100, buf.GetCapacity());
    // SetLength keeps the existing text and returns a pointer to it, so the new last character can
    // be written directly. The heap block gets twice the length: 2 * 101 = 202.
    buf.SetLength(101)[100] = 'b';
    EXPECT_TRUE(buf.IsOnHeap());
    EXPECT_EQ(202, buf.GetCapacity());
    EXPECT_EQ(std::string(100, 'a').append(1, 'b'), std::string(buf.GetText()));
    buf.SetLength(50);
    EXPECT_FALSE(buf.IsOnHeap());
    EXPECT_EQ(100, buf.GetCapacity());
    EXPECT_EQ(std::string(50, 'a'), std::string(buf.GetText()));
    // Growing again past the heap block reallocates to twice the length.
    buf.SetLength(300);
    EXPECT_EQ(600, buf.GetCapacity());
}

TEST(FixedStringBufferTest, LargeBufferGrowthRules)
{
    CFixedStringBuffer<2000> buf;
    buf.SetLength(2001);
    EXPECT_EQ(4002, buf.GetCapacity());
    // Doubling would give 8006 here, but the block grows to 10000. Further up, 12001 gives the
    // plain double, 24002.
    buf.SetLength(4003);
    EXPECT_EQ(10000, buf.GetCapacity());

    CFixedStringBuffer<2000> big;
    big.SetLength(6000);
    EXPECT_EQ(12000, big.GetCapacity());
    // A length equal to the capacity does not reallocate.
    big.SetLength(12000);
    EXPECT_EQ(12000, big.GetCapacity());
    big.SetLength(12001);
    EXPECT_EQ(24002, big.GetCapacity());
}

TEST(FixedStringBufferTest, AssignAppendAndCopy)
{
    CFixedStringBuffer<2000> buf;
    buf = 'x';
    EXPECT_STREQ("x", buf.GetText());
    // Assigning the null character empties the text and does not store a character of length 1.
    buf = '\0';
    EXPECT_EQ(0, buf.GetLength());
    buf = "abc";
    buf.Append(CString("def"));
    CFixedStringBuffer<100> small("ghi");
    buf.Append(small);
    buf.Append((const char*)nullptr);
    buf.Append("");
    EXPECT_STREQ("abcdefghi", buf.GetText());

    // Appending a text to itself, also across the move to the heap.
    std::string s(1500, 'q');
    buf = s.c_str();
    // 1500 + 1500 exceeds 2000, so the text moves to the heap while the source still points at the
    // inline copy.
    buf.Append(buf.GetText());
    EXPECT_EQ(s + s, std::string(buf.GetText()));

    CFixedStringBuffer<100> longSmall(std::string(150, 'z').c_str());
    CFixedStringBuffer<100> copy(longSmall);
    EXPECT_EQ(300, copy.GetCapacity());
    EXPECT_STREQ(longSmall.GetText(), copy.GetText());
    // The second argument is an upper limit: negative counts as 0, and 10 for "ab" below stops at
    // the end of the text.
    CFixedStringBuffer<100> part("hello", 3);
    EXPECT_STREQ("hel", part.GetText());
    CFixedStringBuffer<100> none("hello", -2);
    EXPECT_EQ(0, none.GetLength());
    EXPECT_STREQ("he", (const char*)part.Left(2));
    EXPECT_STREQ("llo", (const char*)CFixedStringBuffer<100>("hello").Mid(2));
    EXPECT_STREQ("", (const char*)CFixedStringBuffer<100>("hello").Mid(9));

    // Assigning a part of the buffer's own text, inline and on the heap.
    CFixedStringBuffer<100> self("abcdef");
    // Source and destination overlap, so the copy has to cope with shared bytes.
    self = self.GetText() + 2;
    EXPECT_STREQ("cdef", self.GetText());
    CFixedStringBuffer<100> selfHeap(std::string(300, 'h').c_str());
    // The 10 characters left fit inline again, but they lie in the heap block being given up, so
    // they must be copied before it is freed.
    selfHeap = selfHeap.GetText() + 290;
    EXPECT_STREQ("hhhhhhhhhh", selfHeap.GetText());
    EXPECT_FALSE(selfHeap.IsOnHeap());
    CFixedStringBuffer<100> shortText("ab", 10);
    EXPECT_STREQ("ab", shortText.GetText());

    CFixedStringBuffer<100> fromLarge;
    // The sizes differ, so this assigns across two template types, and 3000 characters force the
    // smaller one onto the heap.
    fromLarge = buf;
    EXPECT_EQ(3000, fromLarge.GetLength());
    buf = (const char*)nullptr;
    EXPECT_EQ(0, buf.GetLength());
    EXPECT_FALSE(buf.IsOnHeap());
}

TEST(ByteBufferTest, GrowthRules)
{
    CByteBuffer empty;
    empty.Grow(10);
    // A small request is raised to 128 bytes.
    EXPECT_EQ(128, empty.GetCapacity());

    CByteBuffer full;
    full.Grow(1000);
    ASSERT_EQ(1000, full.GetCapacity());
    full.SetLength(1000);
    // Grow takes the bytes to add beyond the current length, not a total: 1000 + 100000 = 101000.
    full.Grow(100000);
    EXPECT_EQ(101000, full.GetCapacity());
}

TEST(ByteBufferTest, CopyAssignTakeAndFree)
{
    CByteBuffer a;
    a.Append("hello world", 11);
    CByteBuffer b;
    b.CopyFrom(a);
    EXPECT_EQ(11, b.GetLength());
    EXPECT_EQ(11, b.GetCapacity());
    EXPECT_EQ(0, memcmp(b.GetData(), "hello world", 11));

    CByteBuffer c;
    // Copies 5 bytes from offset 6 of a into c. Below, the target is a itself, which must survive
    // being its own source.
    a.AssignBytes(c, 6, 5);
    EXPECT_EQ(5, c.GetLength());
    EXPECT_EQ(0, memcmp(c.GetData(), "world", 5));
    a.AssignBytes(a, 0, 5);
    EXPECT_EQ(5, a.GetLength());
    EXPECT_EQ(0, memcmp(a.GetData(), "hello", 5));

    CByteBuffer d;
    // Hands the block over without leaving a second owner: c ends up with no data and no capacity.
    d.TakeBuffer(c);
    EXPECT_EQ(5, d.GetLength());
    EXPECT_EQ(nullptr, c.GetData());
    EXPECT_EQ(0, c.GetCapacity());

    d.Grow(1000);
    d.FreeExtra(TRUE);
    EXPECT_EQ(5, d.GetCapacity());
    d.ClearGrowBuffer();
    EXPECT_EQ(nullptr, d.GetData());
}

TEST(AllocationTest, ZeroSizesAndDuplicates)
{
    EXPECT_EQ(nullptr, MallocOrThrow(0));
    void* p = MallocOrThrow(4);
    // Size 0 returns null, and p is not freed afterwards, so it must not be used again.
    EXPECT_EQ(nullptr, ReallocOrThrow(p, 0));
    BYTE* zeros = (BYTE*)CallocOrThrow(8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(0, zeros[i]);
    free(zeros);
    // The caller owns the new block and releases it with free.
    char* dup = (char*)DuplicateBlock("abcdef", 6, 3);
    EXPECT_EQ(0, memcmp(dup, "abc", 3));
    free(dup);
}

} // namespace
