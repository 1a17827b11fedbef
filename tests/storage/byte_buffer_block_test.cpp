/*
 * Stores a byte buffer as a block through an archive over memory and loads it back, whole and
 * damaged. The intact block fixes the layout, chosen damage fixes the prompt id and code raised,
 * and a sweep tries truncations and bit flips. Loads go into a buffer that may already hold bytes,
 * which a failed load must have emptied.
 */
#include "foundation/byte_buffer.h"
#include "storage/byte_buffer_block.h"
#include "storage/storage_errors.h"
#include "tests/storage/archive_test_util.h"

#include <cstring>

namespace {

Bytes StoreBuffer(const char* text)
{
    CByteBuffer buffer;
    buffer.Append(text, int(std::strlen(text)));
    return StoreToBytes([&](CArchive& ar) { SerializeByteBuffer(ar, buffer); });
}

} // namespace

TEST(ByteBufferBlock, RoundTripsAndLayout)
{
    const Bytes bytes = StoreBuffer("packed records");
    // Mark, version, count, the 14 characters and a closing word: 24 bytes in all. The damage
    // cases below rely on these offsets.
    ASSERT_EQ(bytes.size(), 2 + 2 + 4 + 14 + 2u);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[1], 0xFD);
    CByteBuffer loaded;
    // Old contents show that a load replaces the buffer and does not append to it.
    loaded.Append("old", 3);
    LoadFromBytes(bytes, [&](CArchive& ar) { SerializeByteBuffer(ar, loaded); });
    ASSERT_EQ(loaded.GetLength(), 14);
    EXPECT_EQ(std::memcmp(loaded.GetData(), "packed records", 14), 0);
}

TEST(ByteBufferBlock, DamageRaisesItsErrorAndLeavesTheBufferEmpty)
{
    const Bytes good = StoreBuffer("packed records");
    // Byte 10 is the third character of the text, so the checksum case only turns 'c' into 'C' and
    // leaves mark, version and count valid.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        long long id;
        int code;
    } cases[] = {
        {"magic", [](Bytes& b) { b[0] = 0; }, IDS_FLEX_BUFFER_EXPECTED, 15},
        {"version", [](Bytes& b) { b[2] = 1; }, IDS_UNSUPPORTED_FLEX_BUFFER, 16},
        {"checksum", [](Bytes& b) { b[10] ^= 0x20; }, IDS_CORRUPT_DATA_BUFFER, 19},
        {"count beyond data", [](Bytes& b) { PutDWord(b, 4, 1000000); }, IDS_CORRUPT_DATA_BUFFER, 18},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        CByteBuffer loaded;
        loaded.Append("old", 3);
        const ReadOutcome r = TryLoad(bytes, [&](CArchive& ar) { SerializeByteBuffer(ar, loaded); });
        EXPECT_EQ(r.id, c.id) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(loaded.GetLength(), 0) << c.name;
    }
}

TEST(ByteBufferBlock, EveryTruncationAndBitFlipFailsCleanly)
{
    CByteBuffer loaded;
    SweepDamage(
        StoreBuffer("packed records of a cluster"), [&](CArchive& ar) { SerializeByteBuffer(ar, loaded); },
        [&](const ReadOutcome& r) {
            if (r.id != 0) {
                EXPECT_EQ(loaded.GetLength(), 0);
            }
        });
}
