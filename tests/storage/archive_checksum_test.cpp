/*
 * Checks a 16-bit running checksum and the progress count of an archive. The table entries are
 * fixed first, then feeding by byte, block and integer must agree on the same values. Scopes are
 * tested on real archives: closing one while storing returns its checksum and writes it behind the
 * data, and closing it while loading compares the two. Scopes nest and close innermost first. The
 * last test follows progress counting, which reports through a virtual method of the archive.
 */
#include "storage/archive_checksum.h"
#include "storage/storage_errors.h"
#include "tests/storage/archive_test_util.h"

namespace {

// The reflected CRC-16/CCITT table entry, for the first 16 entries that agree.
WORD ReflectedCcittEntry(int i)
{
    // Shifts the low bit out eight times, applying 0x8408 whenever it was set. For 1 the values
    // run 0x8408, 0x4204, 0x2102, 0x1081, 0x8C48, 0x4624, 0x2312 and end at 0x1189.
    unsigned c = unsigned(i);
    for (int bit = 0; bit < 8; ++bit)
        c = (c & 1) ? (c >> 1) ^ 0x8408 : c >> 1;
    return WORD(c);
}

} // namespace

// The entry of x ^ y is the XOR of both entries, so the eight single-bit entries determine the
// whole table: entry 3 is 0x1189 ^ 0x2312 = 0x329B.
TEST(ArchiveChecksum, TableIsLinearAndFixedByItsBasis)
{
    const WORD basis[8] = {0x1189, 0x2312, 0x4624, 0x8C48, 0x1891, 0x3122, 0x6244, 0xC488};
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(ArchiveChecksumTableEntry(BYTE(1 << b)), basis[b]);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; y += 37)
            ASSERT_EQ(ArchiveChecksumTableEntry(BYTE(x ^ y)),
                      ArchiveChecksumTableEntry(BYTE(x)) ^ ArchiveChecksumTableEntry(BYTE(y)));
    // Agreement ends at 16, where the CRC gives 0x1081 but the basis above has 0x1891.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ArchiveChecksumTableEntry(BYTE(i)), ReflectedCcittEntry(i));
    // Beyond the first 16 entries the table is not the CRC table.
    EXPECT_NE(ArchiveChecksumTableEntry(16), ReflectedCcittEntry(16));
}

TEST(ArchiveChecksum, KnownChecksums)
{
    // From a running value of 0 a single byte yields its table entry: 'A' is 0x41, so 0x6244 ^
    // 0x1189 = 0x73CD. Zero bytes leave 0 unchanged, so leading zeros don't show in the result.
    struct Case {
        std::vector<BYTE> bytes;
        WORD expected;
    } cases[] = {
        {{}, 0x0000},
        {{'A'}, 0x73CD},
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x57FF},
        {{0xFD, 0x01}, 0x629E},
        {{0x12, 0x34, 0x56, 0x78}, 0x4FB8},
        {{0, 0, 0, 0}, 0x0000},
        {{0xFF}, 0x7788},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChecksumFeedBytes(0, c.bytes.data(), c.bytes.size()), c.expected);
}

// Blocks are fed several bytes at a time: every length, alignment and running value
// must give what feeding the bytes one by one gives.
TEST(ArchiveChecksum, BlocksFeedAsTheirBytesOneByOne)
{
    std::vector<BYTE> bytes(67);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    unsigned seed = 12345;
    for (BYTE& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = BYTE(seed >> 16);
    }
    for (const WORD nStart : {WORD(0), WORD(0x0001), WORD(0x8000), WORD(0xA5C3), WORD(0xFFFF)}) {
        // Eight starting offsets shift the block against its alignment, and the lengths run from 0
        // to the end of the buffer, covering leftovers of every size.
        for (size_t nFirst = 0; nFirst < 8; ++nFirst) {
            for (size_t nLength = 0; nFirst + nLength <= bytes.size(); ++nLength) {
                WORD nOneByOne = nStart;
                for (size_t i = 0; i < nLength; ++i)
                    nOneByOne = ChecksumFeedByte(nOneByOne, bytes[nFirst + i]);
                ASSERT_EQ(ChecksumFeedBytes(nStart, bytes.data() + nFirst, nLength), nOneByOne)
                    << "start " << nStart << " first " << nFirst << " length " << nLength;
            }
        }
    }
}

TEST(ArchiveChecksum, IntegersFeedMostSignificantByteFirst)
{
    const BYTE msb[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(ChecksumFeedDWord(0, 0x12345678), ChecksumFeedBytes(0, msb, 4));
    EXPECT_EQ(ChecksumFeedWord(0, 0xFD01), 0x629E);

    // Through the archive: the stored bytes are little-endian, the checksum is not.
    WORD nTaken = 0;
    const Bytes bytes = StoreToBytes([&](CArchive& ar) {
        ArchiveOpenChecksumScope(ar);
        ArWriteDWord(ar, 0x12345678);
        nTaken = ArchiveCloseChecksumScope(ar);
    });
    EXPECT_EQ(nTaken, 0x4FB8);
    // Four data bytes and the two checksum bytes that closing the scope appends.
    ASSERT_EQ(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[4], 0xB8);
    EXPECT_EQ(bytes[5], 0x4F);
}

// The nine digits go only to the inner scope. The outer one sees 'A' and then the inner checksum.
TEST(ArchiveChecksum, InnerScopeDoesNotCountTowardsOuter)
{
    WORD nOuter = 0, nInner = 0;
    StoreToBytes([&](CArchive& ar) {
        ArchiveOpenChecksumScope(ar);
        ArWriteByte(ar, 'A');
        ArchiveOpenChecksumScope(ar);
        ArWriteBytes(ar, "123456789", 9);
        EXPECT_EQ(ArchiveChecksumDepth(ar), 2);
        nInner = ArchiveCloseChecksumScope(ar); // the written checksum goes to the outer
        nOuter = ArchiveCloseChecksumScope(ar);
        EXPECT_EQ(ArchiveChecksumDepth(ar), 0);
    });
    EXPECT_EQ(nInner, 0x57FF);
    // The inner checksum, written as a 16-bit value after the inner scope closed, counts
    // towards the outer scope, most significant byte first.
    const BYTE outer[] = {'A', 0x57, 0xFF};
    EXPECT_EQ(nOuter, ChecksumFeedBytes(0, outer, 3));
}

TEST(ArchiveChecksum, LoadingVerifiesAndRejectsMismatch)
{
    const Bytes good = StoreToBytes([](CArchive& ar) {
        ArchiveOpenChecksumScope(ar);
        ArWriteWord(ar, 0xBEEF);
        ArchiveCloseChecksumScope(ar);
    });
    auto read = [](CArchive& ar) {
        CChecksumScopeGuard scope(ar);
        ArReadWord(ar);
        scope.CloseAndVerify(IDS_CORRUPT_DATA_BUFFER, 19);
    };
    EXPECT_EQ(TryLoad(good, read).id, 0);
    Bytes bad = good;
    // Flips a bit in the data, not in the stored checksum, so the word still reads normally and
    // only the comparison can fail.
    bad[0] ^= 0x01;
    const ReadOutcome r = TryLoad(bad, read);
    EXPECT_EQ(r.id, IDS_CORRUPT_DATA_BUFFER);
    // The message and code are those handed to CloseAndVerify, which lets a caller tell which
    // check failed.
    EXPECT_EQ(r.code, 19);
    EXPECT_EQ(r.text, "Corrupt file (data buffer)");
}

namespace {

// Records the reported positions in order. A report with a maximum other than 1000 fails the test.
class CProgressArchive : public CArchive {
public:
    using CArchive::CArchive;
    void SetProgress(ULONGLONG nPosition, ULONGLONG nMaximum) override
    {
        reports.push_back(nPosition);
        EXPECT_EQ(nMaximum, 1000u);
    }
    std::vector<ULONGLONG> reports;
};

} // namespace

TEST(ArchiveProgress, AccumulatesUntilATotalIsSetThenReportsByWindow)
{
    CMemFile file;
    CProgressArchive ar(&file, CArchive::store);
    ArchiveAddProgress(ar, 40);
    EXPECT_EQ(ArchiveGetProgress(ar), 40u);
    EXPECT_TRUE(ar.reports.empty());
    ArchiveSetProgressTotal(ar, 1000);
    // Counting restarts at 0 when the total is set, so the earlier 40 doesn't appear. Only the
    // first position in each window is reported: 8 shares a window with 4, 16 with 12 and 24 with
    // 20.
    for (int i = 0; i < 6; ++i)
        ArchiveAddProgress(ar, 4); // 4, 8 .. 24: windows of 10 bytes
    EXPECT_EQ(ar.reports, (std::vector<ULONGLONG>{4, 12, 20}));
    ArchiveSetProgressTotal(ar, 0);
    ar.Close();

    BYTE bytes[4] = {};
    CMemFile in(bytes, 4);
    CProgressArchive loading(&in, CArchive::load);
    ArchiveAddProgress(loading, 100);
    // An archive that loads ignores added progress.
    EXPECT_EQ(ArchiveGetProgress(loading), 0u);
}
