// The buffered paging file against the plain file it stands in for: the same writes,
// seeks and reads leave the same bytes and answer the same positions, lengths and
// contents; a write the disk refuses fails from the call that reaches the disk, and
// the file stays usable.
#include "platform/core/file_faults.h"
#include "storage/paging_file.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> FileBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const UINT kOpenFlags = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;

// Versions of a few bytes up to more than a buffer, appended at the end as the registers
// page them, read back in writing order and at random, with seeks from every origin in
// between.
TEST(PagingFile, DoesWhatThePlainFileDoes)
{
    ScratchDirectory folder("paging-file");
    for (const unsigned nSeed : {1u, 2u, 3u}) {
        SCOPED_TRACE(nSeed);
        const std::string strPlain = folder.PathOf("plain-" + std::to_string(nSeed));
        const std::string strBuffered = folder.PathOf("buffered-" + std::to_string(nSeed));
        CFile plain;
        CPagingFile buffered;
        ASSERT_TRUE(plain.Open(strPlain.c_str(), kOpenFlags));
        ASSERT_TRUE(buffered.Open(strBuffered.c_str(), kOpenFlags));
        std::mt19937 random(nSeed);
        std::vector<ULONGLONG> offsets;
        std::vector<UINT> sizes;
        for (int nStep = 0; nStep < 3000; ++nStep) {
            const unsigned nWhat = random() % 10;
            if (nWhat < 6 || offsets.empty()) {
                // A version appended at the end: header, then body.
                const UINT nSize = nStep % 500 == 7 ? UINT(CPagingFile::BUFFER_BYTES + 1000) : 1 + random() % 300;
                std::vector<BYTE> bytes(nSize);
                for (BYTE& b : bytes)
                    b = BYTE(random());
                const ULONGLONG nAt = plain.SeekToEnd();
                ASSERT_EQ(nAt, buffered.SeekToEnd());
                const UINT nHeader = std::min<UINT>(16, nSize);
                plain.Write(bytes.data(), nHeader);
                buffered.Write(bytes.data(), nHeader);
                plain.Write(bytes.data() + nHeader, nSize - nHeader);
                buffered.Write(bytes.data() + nHeader, nSize - nHeader);
                offsets.push_back(nAt);
                sizes.push_back(nSize);
            } else if (nWhat < 8) {
                // A version read back, whole or in part, from its start or past the end.
                const size_t i = random() % offsets.size();
                const UINT nCount = nWhat == 6 ? sizes[i] : 1 + random() % 1000;
                ASSERT_EQ(plain.Seek(LONGLONG(offsets[i]), CFile::begin),
                          buffered.Seek(LONGLONG(offsets[i]), CFile::begin));
                std::vector<BYTE> fromPlain(nCount), fromBuffered(nCount);
                ASSERT_EQ(plain.Read(fromPlain.data(), nCount), buffered.Read(fromBuffered.data(), nCount));
                ASSERT_EQ(fromPlain, fromBuffered);
            } else {
                // Seeks from the current position and from the end.
                const LONGLONG nBy = LONGLONG(random() % 200) - 100;
                const UINT nFrom = nWhat == 8 ? CFile::current : CFile::end;
                if (LONGLONG(nFrom == CFile::end ? plain.GetLength() : plain.GetPosition()) + nBy >= 0) {
                    ASSERT_EQ(plain.Seek(nBy, nFrom), buffered.Seek(nBy, nFrom));
                }
            }
            ASSERT_EQ(plain.GetPosition(), buffered.GetPosition()) << "step " << nStep;
            ASSERT_EQ(plain.GetLength(), buffered.GetLength()) << "step " << nStep;
        }
        plain.Close();
        buffered.Close();
        EXPECT_EQ(FileBytes(strPlain), FileBytes(strBuffered));
    }
}

TEST(PagingFile, SeekingBeforeTheStartFailsAsThePlainFileDoes)
{
    ScratchDirectory folder("paging-file");
    CPagingFile file;
    ASSERT_TRUE(file.Open(folder.PathOf("file").c_str(), kOpenFlags));
    file.Write("abc", 3);
    for (const UINT nFrom : {UINT(CFile::begin), UINT(CFile::current), UINT(CFile::end)}) {
        try {
            file.Seek(-4, nFrom);
            ADD_FAILURE() << "no exception from " << nFrom;
        } catch (CFileException* e) {
            EXPECT_EQ(CFileException::badSeek, e->m_cause);
            e->Delete();
        }
    }
    EXPECT_EQ(3u, file.GetPosition());
}

// The disk refuses the one write that reaches it: the call that made it fails, the
// bytes it held are not in the file, and later writes and reads work.
TEST(PagingFile, AWriteTheDiskRefusesFailsWhereItReachesTheDisk)
{
    ScratchDirectory folder("paging-file");
    const std::string strPath = folder.PathOf("file");
    CPagingFile file;
    ASSERT_TRUE(file.Open(strPath.c_str(), kOpenFlags));
    const std::vector<BYTE> first(100, 0x11);
    file.Write(first.data(), UINT(first.size()));
    AfxFailNthFileCall(1, FileFault::DiskFull);
    BYTE byte = 0;
    file.SeekToBegin();
    try {
        file.Read(&byte, 1);
        ADD_FAILURE() << "the waiting bytes were written";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::diskFull, e->m_cause);
        e->Delete();
    }
    AfxFailNthFileCall(0);
    const std::vector<BYTE> second(50, 0x22);
    file.SeekToEnd();
    file.Write(second.data(), UINT(second.size()));
    file.Seek(100, CFile::begin);
    std::vector<BYTE> read(50);
    EXPECT_EQ(50u, file.Read(read.data(), 50));
    EXPECT_EQ(second, read);
    file.Close();
    const std::vector<BYTE> stored = FileBytes(strPath);
    ASSERT_EQ(150u, stored.size());
    EXPECT_EQ(std::vector<BYTE>(100, 0), std::vector<BYTE>(stored.begin(), stored.begin() + 100));
}

} // namespace
