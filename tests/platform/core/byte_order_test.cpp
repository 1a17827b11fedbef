/*
 * Pins down the little-endian form of 16, 32 and 64-bit values, first against literal bytes, then
 * by writing edge values and reading them back. The round trip alone would pass with any byte
 * order the writer and reader shared, so the literal bytes are what fix the order.
 */
#include "platform/core/byte_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using ByteVector = std::vector<std::uint8_t>;

TEST(ByteOrder, ValuesAreStoredLowByteFirst)
{
    ByteVector bytes(8);
    WriteLE16(bytes.data(), 0x1234);
    EXPECT_EQ(bytes, (ByteVector{0x34, 0x12, 0, 0, 0, 0, 0, 0}));
    // The buffer is reused: the zeros after the fourth byte show that the write stays within its
    // width.
    WriteLE32(bytes.data(), 0x89ABCDEFu);
    EXPECT_EQ(bytes, (ByteVector{0xEF, 0xCD, 0xAB, 0x89, 0, 0, 0, 0}));
    WriteLE64(bytes.data(), 0x0123456789ABCDEFull);
    EXPECT_EQ(bytes, (ByteVector{0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}));

    ByteVector appended;
    AppendLE16(appended, 0xBEEF);
    AppendLE32(appended, 0x01020304u);
    EXPECT_EQ(appended, (ByteVector{0xEF, 0xBE, 0x04, 0x03, 0x02, 0x01}));
}

TEST(ByteOrder, EveryValueReadsBackEqual)
{
    for (std::uint16_t v : {0, 1, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF}) {
        std::uint8_t bytes[2];
        WriteLE16(bytes, v);
        EXPECT_EQ(ReadLE16(bytes), v);
    }
    for (std::uint32_t v : {0u, 1u, 0xFFu, 0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x00FF00FFu}) {
        std::uint8_t bytes[4];
        WriteLE32(bytes, v);
        EXPECT_EQ(ReadLE32(bytes), v);
        // Appending to an empty vector puts the value at offset 0.
        ByteVector appended;
        AppendLE32(appended, v);
        EXPECT_EQ(ReadLE32(appended.data()), v);
    }
    for (std::uint64_t v : {0ull, 1ull, 0xFFFFFFFFull, 0x100000000ull, 0x8000000000000000ull, ~0ull}) {
        std::uint8_t bytes[8];
        WriteLE64(bytes, v);
        EXPECT_EQ(ReadLE64(bytes), v);
    }
}

} // namespace
