// Reading packed bits: several bits at a time give what reading them one by one gives.
#include "storage/bit_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Reads nBits bits one at a time, the first the highest.
BOOL ReadBitsOneByOne(CBitReader& reader, DWORD& nValue, int nBits)
{
    nValue = 0;
    for (int i = 0; i < nBits; ++i) {
        DWORD nBit = 0;
        if (!reader.ReadBit(nBit))
            return FALSE;
        nValue = nValue << 1 | nBit;
    }
    return TRUE;
}

} // namespace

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
        for (size_t i = 0;; ++i) {
            const int nBits = c.widths[i % c.widths.size()];
            DWORD nChunked = 0;
            DWORD nSingle = 0;
            const BOOL bChunked = chunked.ReadBits(nChunked, nBits);
            const BOOL bSingle = ReadBitsOneByOne(single, nSingle, nBits);
            ASSERT_EQ(bChunked, bSingle) << c.pszName << " read " << i;
            ASSERT_EQ(nChunked, nSingle) << c.pszName << " read " << i;
            ASSERT_EQ(chunked.GetBytesUsed(), single.GetBytesUsed()) << c.pszName << " read " << i;
            if (!bChunked || i > 10000)
                break;
        }
    }
}
