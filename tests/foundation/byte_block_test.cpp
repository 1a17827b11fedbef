/*
 * Tests the byte block and the packed container that is loaded into it. A container is a 12-byte
 * header (packed length, unpacked length, check value) followed by zlib data, padded to whole
 * 8-byte blocks and scrambled under a key. MakeContainer builds one step by step, and the tests
 * unpack it, damage it and compare it with what PackScrambledBytes produces. A block goes through
 * InitByteBlock before use and FreeByteBlock at the end; in between it can be reused, as a failed
 * unpack or load leaves it empty.
 */
#include "foundation/byte_block.h"
#include "tests/foundation/scratch_folder.h"
#include "tests/support/archive_bytes.h"
#include "tests/support/source_folders.h"

#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

// Writes the low byte first whatever the machine's own order: 5000, which is 0x1388, becomes 88 13
// 00 00.
void PutLE32(std::vector<BYTE>& bytes, size_t offset, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = (BYTE)(value >> (8 * i));
}

// A picture container as the program writes it.
std::vector<BYTE> MakeContainer(const std::string& data, DWORD key)
{
    // compressBound gives the largest size the packed data could need. compress then overwrites
    // packedLength with the size really used, and only that many bytes are copied below.
    uLongf packedLength = compressBound(data.size());
    std::vector<BYTE> packed(packedLength);
    compress(packed.data(), &packedLength, (const Bytef*)data.data(), data.size());
    // Rounds up to whole blocks of 8, so 21 packed bytes take an area of 24. The filler stays zero
    // until it is scrambled along with the data.
    size_t area = (packedLength + 7) / 8 * 8;
    std::vector<BYTE> file(12 + area, 0);
    memcpy(file.data() + 12, packed.data(), packedLength);
    ScrambleBytes(file.data() + 12, (DWORD)area, key);
    PutLE32(file, 0, (DWORD)packedLength);
    PutLE32(file, 4, (DWORD)data.size());
    // The check value covers the whole file, header included, with its own four bytes still zero.
    // It must therefore come last, after both lengths and the scrambling.
    PutLE32(file, 8, CrcOfBlock(file.data(), (DWORD)file.size()));
    return file;
}

} // namespace

TEST(ByteBlock, CrcIsReflectedWithoutInversion)
{
    // the standard CRC-32 of "123456789" is CBF43926; started at 0 and not
    // inverted at the end the same table gives this value
    const char* text = "123456789";
    DWORD crc = CrcOfBlock((const BYTE*)text, 9);
    DWORD standard = (DWORD)crc32(0, (const Bytef*)text, 9);
    EXPECT_EQ(0xCBF43926u, standard);
    EXPECT_NE(standard, crc);
    EXPECT_EQ(0u, CrcOfBlock((const BYTE*)text, 0));
    EXPECT_EQ(0x2DFD2D88u, crc);
}

TEST(ByteBlock, ScramblerRoundTripsWholeBlocks)
{
    // 21 bytes are two blocks of 8 and a tail of 5, so the scrambler changes the first 16 bytes
    // and leaves the rest alone.
    std::vector<BYTE> bytes(21);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (BYTE)i;
    std::vector<BYTE> original = bytes;
    ScrambleBytes(bytes.data(), 21, 77);
    EXPECT_NE(0, memcmp(bytes.data(), original.data(), 16));
    EXPECT_EQ(0, memcmp(bytes.data() + 16, original.data() + 16, 5)); // the tail is left
    // Unscrambling under the wrong key doesn't give the original but loses nothing either:
    // scrambling again under 78 takes that step back, and 77 then restores the bytes.
    UnscrambleBytes(bytes.data(), 21, 78);
    EXPECT_NE(original, bytes);
    ScrambleBytes(bytes.data(), 21, 78);
    UnscrambleBytes(bytes.data(), 21, 77);
    EXPECT_EQ(original, bytes);
}

TEST(ByteBlock, TeaBlockCipherMatchesThePublishedVector)
{
    // TEA with an all-zero key enciphers the zero block to 41EA3A0A 94BAA940
    const DWORD zeroKey[4] = {0, 0, 0, 0};
    BYTE block[8] = {};
    // Source and target are the same buffer here, so the cipher has to work in place.
    TeaEncipherBlock(block, block, zeroKey);
    // The two result words are laid out low byte first, so 41EA3A0A is expected as 0A 3A EA 41.
    const BYTE expected[8] = {0x0A, 0x3A, 0xEA, 0x41, 0x40, 0xA9, 0xBA, 0x94};
    EXPECT_EQ(0, memcmp(expected, block, 8));
    BYTE back[8];
    TeaDecipherBlock(block, back, zeroKey);
    EXPECT_EQ(std::vector<BYTE>(8, 0), std::vector<BYTE>(back, back + 8));
    // any key: decipher undoes encipher, block by block
    const DWORD key[4] = {0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u};
    const BYTE plain[8] = {'B', 'r', 'e', 'e', 'd', 'e', 'r', 's'};
    BYTE cipher[8];
    TeaEncipherBlock(plain, cipher, key);
    EXPECT_NE(0, memcmp(plain, cipher, 8));
    TeaDecipherBlock(cipher, back, key);
    EXPECT_EQ(0, memcmp(plain, back, 8));
}

TEST(ByteBlock, ContainerReadsBackAndRefusesDamage)
{
    std::string data(5000, 'a');
    for (size_t i = 0; i < data.size(); i += 7)
        data[i] = (char)('a' + i % 26);
    std::vector<BYTE> good = MakeContainer(data, 1234);
    BYTE_BLOCK block;
    InitByteBlock(block);
    // The undamaged container must unpack first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(UnpackScrambledBytes(block, good.data(), (DWORD)good.size(), 1234));
    ASSERT_EQ(data.size(), block.nSize);
    EXPECT_EQ(0, memcmp(block.pData, data.data(), data.size()));

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        DWORD key;
    };
    std::vector<Case> cases;
    cases.push_back({"wrong key", good, 999});
    // Taking off 8 bytes keeps the length in the form a container must have (12 + 8n, so length -
    // 4 divides by 8). It is thus refused for its contents, whereas the next case, one byte
    // shorter, already has an impossible length.
    cases.push_back({"truncated", std::vector<BYTE>(good.begin(), good.end() - 8), 1234});
    cases.push_back({"length - 4 not a multiple of 8", std::vector<BYTE>(good.begin(), good.end() - 1), 1234});
    cases.push_back({"shorter than a header", std::vector<BYTE>(good.begin(), good.begin() + 4), 1234});
    std::vector<BYTE> flipped = good;
    // Offset 20 is the start of the second scrambled block, since the data begins at 12. The check
    // value isn't renewed, so it no longer fits.
    flipped[20] ^= 0x10;
    cases.push_back({"bit flipped", flipped, 1234});
    std::vector<BYTE> badCheck = good;
    badCheck[8] ^= 1;
    cases.push_back({"check value", badCheck, 1234});
    std::vector<BYTE> hugeSize = good;
    PutLE32(hugeSize, 4, 0xFFFFFFF0u);
    // The check value is zeroed and worked out again so that it fits the altered header. Without
    // this the container would be refused for its check value and the test of the size would never
    // be reached. The two cases after it do the same.
    PutLE32(hugeSize, 8, 0);
    PutLE32(hugeSize, 8, CrcOfBlock(hugeSize.data(), (DWORD)hugeSize.size()));
    cases.push_back({"absurd unpacked size", hugeSize, 1234});
    std::vector<BYTE> payloadPastEnd = good;
    // The packed length is set to that of the whole file, 12 more than the area behind the header
    // can hold.
    PutLE32(payloadPastEnd, 0, (DWORD)good.size());
    PutLE32(payloadPastEnd, 8, 0);
    PutLE32(payloadPastEnd, 8, CrcOfBlock(payloadPastEnd.data(), (DWORD)payloadPastEnd.size()));
    cases.push_back({"payload past the end", payloadPastEnd, 1234});
    std::vector<BYTE> wrongSize = good;
    // The header promises 4999 bytes where the data unpacks to 5000.
    PutLE32(wrongSize, 4, (DWORD)data.size() - 1);
    PutLE32(wrongSize, 8, 0);
    PutLE32(wrongSize, 8, CrcOfBlock(wrongSize.data(), (DWORD)wrongSize.size()));
    cases.push_back({"unpacks to another size", wrongSize, 1234});

    for (Case& c : cases) {
        // Gives the block three bytes before each attempt, so that the null pointer and zero size
        // afterwards show that a failure drops the old contents and doesn't leave them standing.
        ASSERT_TRUE(ReserveByteBlock(block, 3));
        EXPECT_FALSE(UnpackScrambledBytes(block, c.bytes.data(), (DWORD)c.bytes.size(), c.key)) << c.what;
        EXPECT_EQ(nullptr, block.pData) << c.what;
        EXPECT_EQ(0u, block.nSize) << c.what;
    }
    FreeByteBlock(block);
}

class ByteBlockFileTest : public ScratchFolderTest {};

TEST_F(ByteBlockFileTest, LoadFilesWhole)
{
    std::vector<BYTE> container = MakeContainer("picture bytes", 5);
    std::string path = Write("p.qgf", std::string(container.begin(), container.end()));
    BYTE_BLOCK block;
    InitByteBlock(block);
    ASSERT_TRUE(LoadScrambledFileIntoByteBlock(block, path.c_str(), 5));
    EXPECT_EQ("picture bytes", std::string((const char*)block.pData, block.nSize));
    // The same cut of 8 bytes as above, now read from a file. The block still holds the picture
    // from the first load and must come back empty.
    std::string truncated = Write("t.qgf", std::string(container.begin(), container.end() - 8));
    EXPECT_FALSE(LoadScrambledFileIntoByteBlock(block, truncated.c_str(), 5));
    EXPECT_EQ(nullptr, block.pData);
    EXPECT_FALSE(LoadScrambledFileIntoByteBlock(block, Path("missing.qgf"), 5));

    ASSERT_TRUE(LoadFileIntoByteBlock(block, Write("plain", "abc").c_str()));
    EXPECT_EQ(3u, block.nSize);
    // An empty file is a success with size 0, while a missing file is a failure.
    ASSERT_TRUE(LoadFileIntoByteBlock(block, Write("empty", "").c_str()));
    EXPECT_EQ(0u, block.nSize);
    EXPECT_FALSE(LoadFileIntoByteBlock(block, Path("missing")));
    EXPECT_EQ(nullptr, block.pData);
    FreeByteBlock(block);
}

TEST(ByteBlock, ReserveKeepsBytes)
{
    BYTE_BLOCK block;
    InitByteBlock(block);
    ReserveByteBlock(block, 3);
    memcpy(block.pData, "abc", 3);
    // Growing may move the data, so pData has to be read again afterwards. The first three bytes
    // are kept and the capacity becomes the 10 asked for.
    ReserveByteBlock(block, 10);
    EXPECT_EQ(10u, block.nCapacity);
    EXPECT_EQ(0, memcmp(block.pData, "abc", 3));
    // Asking for less only lowers the size; the capacity stays at 10.
    ReserveByteBlock(block, 2);
    EXPECT_EQ(10u, block.nCapacity);
    EXPECT_EQ(2u, block.nSize);
    FreeByteBlock(block);
}

TEST(ByteBlock, ArchiveForm)
{
    BYTE_BLOCK block;
    InitByteBlock(block);
    ReserveByteBlock(block, 4);
    memcpy(block.pData, "wxyz", 4);
    // One function serves both directions, the archive decides whether it stores or loads. The
    // stored form is a version byte, a four-byte count with the low byte first, and the bytes
    // themselves: 1 + 4 + 4 = 9.
    const Bytes stored = StoreToBytes([&](CArchive& ar) { SerializeByteBlock(block, ar); });
    ASSERT_EQ(9u, stored.size());
    EXPECT_EQ(1, stored[0]);
    EXPECT_EQ(4, stored[1]);
    EXPECT_EQ(0, memcmp(stored.data() + 5, "wxyz", 4));

    // A wrong version is a generic error, but a count greater than the bytes that follow is an end
    // of file. That also goes for 0x7FFFFFFF, which must not surface as a failure to get memory.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"version 2", {2, 0, 0, 0, 0}, CArchiveException::genericException},
        {"short", {1, 4, 0, 0, 0, 'a'}, CArchiveException::endOfFile},
        {"huge count", {1, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}, CArchiveException::endOfFile},
    };
    for (Case& c : cases) {
        try {
            LoadFromBytes(c.bytes, [&](CArchive& ar) { SerializeByteBlock(block, ar); });
            // Reached only when loading didn't throw, which is itself the failure.
            ADD_FAILURE() << c.what;
        } catch (CArchiveException* e) {
            EXPECT_EQ(c.cause, e->m_cause) << c.what;
            e->Delete();
        }
    }
    // The same block went through three failed loads and must still take a good one.
    LoadFromBytes(stored, [&](CArchive& ar) { SerializeByteBlock(block, ar); });
    EXPECT_EQ(4u, block.nSize);
    EXPECT_EQ(0, memcmp(block.pData, "wxyz", 4));
    FreeByteBlock(block);
}

TEST(ByteBlock, FuzzSeedsAreGoodContainers)
{
    BYTE_BLOCK block;
    InitByteBlock(block);
    // The seed containers are read from the source tree and were all packed under key 7.
    std::string seeds = std::string(TestSourceDir()) + "/tests/fuzz/picture_container/";
    ASSERT_TRUE(LoadScrambledFileIntoByteBlock(block, (seeds + "small").c_str(), 7));
    EXPECT_EQ(202u, block.nSize);
    EXPECT_EQ('B', block.pData[0]);
    ASSERT_TRUE(LoadScrambledFileIntoByteBlock(block, (seeds + "repeats").c_str(), 7));
    EXPECT_EQ(6000u, block.nSize);
    // A container of no data is valid and loads with size 0, unlike the last seed, which must be
    // refused.
    ASSERT_TRUE(LoadScrambledFileIntoByteBlock(block, (seeds + "empty").c_str(), 7));
    EXPECT_EQ(0u, block.nSize);
    EXPECT_FALSE(LoadScrambledFileIntoByteBlock(block, (seeds + "header_only").c_str(), 7));
    FreeByteBlock(block);
}

TEST(ByteBlock, PackedContainersUnpackUnderTheirKeyOnly)
{
    // Covers no data, a single byte, and 5004 bytes that pack well. Even no data gives a container
    // with a payload, since zlib writes a short stream for it.
    for (const std::string& data : {std::string(), std::string("x"), std::string(5000, 'a').append(4, 't')}) {
        BYTE_BLOCK packed, back;
        InitByteBlock(packed);
        InitByteBlock(back);
        ASSERT_TRUE(PackScrambledBytes(packed, (const BYTE*)data.data(), (DWORD)data.size(), 99));
        // Compares byte for byte, so PackScrambledBytes has to agree with MakeContainer on
        // compression level, padding, scrambling and check value.
        EXPECT_EQ(MakeContainer(data, 99), std::vector<BYTE>(packed.pData, packed.pData + packed.nSize));
        ASSERT_TRUE(UnpackScrambledBytes(back, packed.pData, packed.nSize, 99)) << data.size();
        EXPECT_EQ(data, std::string((const char*)back.pData, back.nSize));
        EXPECT_FALSE(UnpackScrambledBytes(back, packed.pData, packed.nSize, 98));
        FreeByteBlock(packed);
        FreeByteBlock(back);
    }
}
