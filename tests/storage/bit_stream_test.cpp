// Packed bits: several bits at a time, read or written, give what reading or writing them
// one by one gives.
#include "storage/bit_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Reads nBits bits one at a time, the first the highest.
BOOL ReadBitsOneByOne(CBitReader& reader, DWORD& nValue, int nBits)
{
    // The bits read before a failure stay in nValue, and the reader test compares them too: after
    // a failed read both readers must leave the same value.
    nValue = 0;
    for (int i = 0; i < nBits; ++i) {
        DWORD nBit = 0;
        if (!reader.ReadBit(nBit))
            return FALSE;
        // The shift binds tighter than the or, so bits 1, 0, 1 build 1, then 2, then 5.
        nValue = nValue << 1 | nBit;
    }
    return TRUE;
}

// Writes the low nBits bits one at a time, the highest first.
void WriteBitsOneByOne(CBitWriter& writer, DWORD nValue, int nBits)
{
    // The shifted value still carries higher bits, so this relies on WriteBit taking only the
    // lowest one. For value 5 and width 3 it passes 1, 2 and 5, whose lowest bits are 1, 0, 1.
    // Width 0 writes nothing.
    for (int i = nBits - 1; i >= 0; --i)
        writer.WriteBit(nValue >> i);
}

} // namespace

TEST(BitWriter, WritesRunsOfBitsAsWritingThemOneByOne)
{
    struct {
        const char* pszName;
        std::vector<int> widths; // repeated
        int nWrites;
    } const cases[] = {
        {"presence bits", {1}, 77},
        {"flag pairs", {2}, 61},
        {"link numbers", {1, 20}, 90},
        {"six-bit codes", {6}, 130},
        {"mixed widths up to 32", {0, 3, 8, 13, 32, 1, 7, 9, 31, 24, 16, 5}, 700},
        {"whole bytes past the inline area", {8}, 300},
        {"nothing", {1}, 0},
    };
    std::mt19937 random(53);
    for (const auto& c : cases) {
        CBitWriter chunked;
        CBitWriter single;
        for (int i = 0; i < c.nWrites; ++i) {
            const int nBits = c.widths[size_t(i) % c.widths.size()];
            // Bits above the width must be left out.
            const DWORD nValue = DWORD(random());
            // Widths of 8 or less, 0 among them, go through WriteBits8 and the rest through
            // WriteBits, so the mixed case has both calls append to one stream at changing bit
            // offsets.
            if (nBits <= 8)
                chunked.WriteBits8(BYTE(nValue), nBits);
            else
                chunked.WriteBits(nValue, nBits);
            WriteBitsOneByOne(single, nValue, nBits);
        }
        int nChunkedBytes = 0, nChunkedBits = 0, nSingleBytes = 0, nSingleBits = 0;
        const BYTE* pChunked = chunked.Flush(&nChunkedBytes, &nChunkedBits);
        const BYTE* pSingle = single.Flush(&nSingleBytes, &nSingleBits);
        ASSERT_EQ(nChunkedBytes, nSingleBytes) << c.pszName;
        EXPECT_EQ(nChunkedBits, nSingleBits) << c.pszName;
        EXPECT_EQ(std::vector<BYTE>(pChunked, pChunked + nChunkedBytes),
                  std::vector<BYTE>(pSingle, pSingle + nSingleBytes))
            << c.pszName;
    }
}

TEST(BitReader, ReadsRunsOfBitsAsReadingThemOneByOne)
{
    struct {
        const char* pszName;
        int nBytes;
        std::vector<int> widths; // repeated until the data runs out
    } const cases[] = {
        {"presence bits", 16, {1}},
        {"flag pairs", 16, {2}},
        {"link numbers", 40, {1, 20}},
        {"six-bit codes", 30, {6}},
        {"mixed widths up to 32", 200, {0, 3, 8, 13, 32, 1, 7, 9, 31, 24, 16, 5}},
        {"nothing to read", 0, {1, 8}},
    };
    std::mt19937 random(47);
    for (const auto& c : cases) {
        std::vector<BYTE> data(size_t(c.nBytes));
        for (BYTE& b : data)
            b = BYTE(random());
        CBitReader chunked(data.data(), c.nBytes);
        CBitReader single(data.data(), c.nBytes);
        // The first failing read ends the loop; the cap on i only stops a reader that never fails.
        // In the mixed case twelve widths take 149 bits, so ten rounds use 1,490 of 1,600, and
        // read 129 asks for 24 bits with 6 left.
        for (size_t i = 0;; ++i) {
            const int nBits = c.widths[i % c.widths.size()];
            DWORD nChunked = 0;
            DWORD nSingle = 0;
            const BOOL bChunked = chunked.ReadBits(nChunked, nBits);
            const BOOL bSingle = ReadBitsOneByOne(single, nSingle, nBits);
            ASSERT_EQ(bChunked, bSingle) << c.pszName << " read " << i;
            ASSERT_EQ(nChunked, nSingle) << c.pszName << " read " << i;
            // This is checked after a failing read as well, so both ways must also agree on how
            // much input a failure has used.
            ASSERT_EQ(chunked.GetBytesUsed(), single.GetBytesUsed()) << c.pszName << " read " << i;
            if (!bChunked || i > 10000)
                break;
        }
    }
}
