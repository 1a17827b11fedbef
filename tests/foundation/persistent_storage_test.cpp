/*
 * Checks three readers of stored data: the folder tree kept in an archive, a binary resource split
 * into chunks, and a lookup table read from a text file. The tree tests turn objects into bytes
 * with Store and read them with Load, which reports an archive exception as a number so that
 * damaged input can be compared in a table. The resource tests register an index and its chunks
 * under fixed numbers and remove them after each test. In all three, a failed read must leave no
 * partial content behind.
 */
#include "foundation/lookup_table.h"
#include "foundation/persistent_dir.h"
#include "foundation/read_binary_resource_file.h"
#include "tests/foundation/scratch_folder.h"
#include "tests/support/archive_bytes.h"
#include "tests/support/source_folders.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace {

std::vector<BYTE> Store(CPersistentDir& dir) { return StoreObject(dir); }

// The archive exception's cause, or -1 when reading worked.
int Load(CPersistentDir& dir, const std::vector<BYTE>& bytes)
{
    try {
        LoadObject(bytes, dir);
    } catch (CArchiveException* e) {
        // The cause is copied first because Delete releases the exception object.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

TEST(PersistentDir, ArchiveFormAndRoundTrip)
{
    CPersistentDir root;
    root.m_strName = "root";
    CPersistentFile* file = new CPersistentFile;
    file->m_strName = "a.txt";
    file->m_nValue1 = 7;
    file->m_nValue2 = -1;
    // Set to a value that must not come back: this field is not part of the archive, so the copy
    // below has 0 in it.
    file->m_nTransient = 99;
    ReserveByteBlock(file->m_data, 3);
    memcpy(file->m_data.pData, "xyz", 3);
    // The children are created with new and handed to the folder; nothing here deletes them.
    root.m_children.Add(file);
    CPersistentDir* sub = new CPersistentDir;
    sub->m_strName = "sub";
    root.m_children.Add(sub);

    std::vector<BYTE> bytes = Store(root);
    // The folder writes version 1, its name with a length byte, and a 16-bit count of 2. Each
    // child starts with a 16-bit kind, here 0 for a file, then the file's own version 1, the
    // values 7 and -1 as four bytes each, low byte first, and 5 as the length of "a.txt".
    std::vector<BYTE> head = {1, 4, 'r', 'o', 'o', 't', 2, 0, 0, 0, 1, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 5};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(head, std::vector<BYTE>(bytes.begin(), bytes.begin() + (long)head.size()));
    // The end holds the block of three bytes with a 32-bit length, then kind 1 for a folder,
    // followed by its version, the name "sub" and a count of 0. The bytes between head and tail
    // are not compared.
    std::vector<BYTE> tail = {1, 3, 0, 0, 0, 'x', 'y', 'z', 1, 0, 1, 3, 's', 'u', 'b', 0, 0};
    EXPECT_EQ(tail, std::vector<BYTE>(bytes.end() - (long)tail.size(), bytes.end()));

    CPersistentDir back;
    ASSERT_EQ(-1, Load(back, bytes));
    EXPECT_STREQ("root", (const char*)back.m_strName);
    ASSERT_EQ(2, back.m_children.GetSize());
    // The cast proves that the stored kind brought back the right class, not merely some child
    // object.
    CPersistentFile* f = dynamic_cast<CPersistentFile*>(back.m_children[0]);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(7, f->m_nValue1);
    EXPECT_EQ(0, f->m_nTransient);
    EXPECT_EQ(0, memcmp(f->m_data.pData, "xyz", 3));
    EXPECT_NE(nullptr, dynamic_cast<CPersistentDir*>(back.m_children[1]));
    // Both classes must be found by their name at run time and be able to create an object.
    for (const char* name : {"CPersistentDir", "CPersistentFile"}) {
        CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(nullptr, cls) << name;
        CObject* made = cls->CreateObject();
        EXPECT_NE(nullptr, made) << name;
        delete made;
    }
}

TEST(PersistentDir, DamagedArchivesRaiseAndKeepNothingHalfRead)
{
    CPersistentDir root;
    root.m_strName = "r";
    for (int i = 0; i < 3; ++i) {
        CPersistentFile* file = new CPersistentFile;
        file->m_strName = "f";
        root.m_children.Add(file);
    }
    // An intact archive with three files, from which the damaged ones are derived.
    std::vector<BYTE> good = Store(root);

    std::vector<BYTE> badVersion = good;
    badVersion[0] = 2;
    std::vector<BYTE> badChildVersion = good;
    // Seven bytes come before it: the version, a name length of 1, "r", two bytes of count and two
    // bytes of kind.
    badChildVersion[7] = 9; // the first file's version byte
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"folder version", badVersion, CArchiveException::genericException},
        {"file version", badChildVersion, CArchiveException::genericException},
        {"truncated", std::vector<BYTE>(good.begin(), good.end() - 3), CArchiveException::endOfFile},
        {"empty", {}, CArchiveException::endOfFile},
    };
    for (Case& c : cases) {
        CPersistentDir back;
        EXPECT_EQ(c.cause, Load(back, c.bytes)) << c.what;
        // In the truncated case the first two files are complete and only the third breaks off,
        // yet those two must be dropped as well.
        EXPECT_EQ(0, back.m_children.GetSize()) << c.what;
    }

    // folders nested without end come only from damaged data
    std::vector<BYTE> deep;
    for (int i = 0; i < 5000; ++i) {
        // One level is a folder with version 1, an empty name, one child, and kind 1 announcing
        // another folder.
        std::vector<BYTE> level = {1, 0, 1, 0, 1, 0};
        deep.insert(deep.end(), level.begin(), level.end());
    }
    CPersistentDir back;
    // A limit on the depth has to stop the loader. Reaching the end of the bytes would give
    // endOfFile instead, and unlimited recursion could exhaust the stack.
    EXPECT_EQ(CArchiveException::genericException, Load(back, deep));
}

class ResourceFileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Registered resources outlive a test. The missing-chunk case, for example, relies on
        // 61002 being gone again.
        for (UINT id : {61000u, 61001u, 61002u})
            AfxUnregisterResource(RT_RCDATA, MAKEINTRESOURCE(id));
    }
    static void Register(UINT id, const std::vector<BYTE>& bytes)
    {
        AfxRegisterResource(RT_RCDATA, id, bytes.data(), (DWORD)bytes.size());
    }
    // Values count up from first and wrap at 256, so a byte tells which position of which chunk it
    // came from.
    static std::vector<BYTE> Chunk(int size, BYTE first)
    {
        std::vector<BYTE> bytes((size_t)size);
        for (int i = 0; i < size; ++i)
            bytes[(size_t)i] = (BYTE)(first + i);
        return bytes;
    }
};

TEST_F(ResourceFileTest, ReadsAcrossChunks)
{
    // The index holds 16-bit numbers, low byte first: the count, then a size and a resource number
    // for each chunk. 0x49, 0xEE is 0xEE49, which is 61001.
    Register(61000, {2, 0, 100, 0, 0x49, 0xEE, 100, 0, 0x4A, 0xEE}); // chunks 61001, 61002
    // Longer than the 100 bytes stated in the index; the total of 200 shows that the 20 extra
    // bytes are ignored.
    Register(61001, Chunk(120, 0));
    Register(61002, Chunk(100, 200));
    CReadBinaryResourceFile file;
    ASSERT_TRUE(file.Open((HINSTANCE) nullptr, 61000));
    EXPECT_EQ(200u, file.GetLength());
    // Ten bytes before the end of the first chunk, so reading 50 takes 10 from it and 40 from the
    // second, which starts at 200.
    EXPECT_EQ(90u, file.Seek(90, CFile::begin));
    BYTE buffer[50];
    ASSERT_EQ(50u, file.Read(buffer, 50));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(90 + i, buffer[i]);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ((BYTE)(200 + i), buffer[10 + i]);
    // Valid targets are 0 to 199. Seeking to the length itself is refused, and the position stays
    // where the read left it, at 90 + 50 = 140.
    EXPECT_EQ((ULONGLONG)-1, file.Seek(200, CFile::begin));
    EXPECT_EQ(140u, file.GetPosition());
    // 140 - 141 would be -1, just before the start.
    EXPECT_EQ((ULONGLONG)-1, file.Seek(-141, CFile::current));
    // 140 + 59 is 199, the last byte. The next read therefore gives one byte instead of 50, and
    // the one after it gives none.
    EXPECT_EQ(199u, file.Seek(59, CFile::current));
    EXPECT_EQ(1u, file.Read(buffer, 50));
    EXPECT_EQ(0u, file.Read(buffer, 50));
}

TEST_F(ResourceFileTest, RefusesBrokenChains)
{
    Register(61001, Chunk(80, 0));
    // Each index breaks one rule. One chunk needs 2 + 4 = 6 bytes, so 7 and 4 bytes are refused; a
    // count of 2 needs 10 bytes but finds 6; and a chunk of 80 bytes cannot supply the stated 100.
    struct Case {
        const char* what;
        std::vector<BYTE> index;
    } cases[] = {
        {"chunk shorter than stated", {1, 0, 100, 0, 0x49, 0xEE}},
        {"odd index size", {1, 0, 10, 0, 0x49, 0xEE, 0}},
        {"index too short", {1, 0, 10, 0}},
        {"count beyond the index", {2, 0, 10, 0, 0x49, 0xEE}},
        {"no chunks", {0, 0, 0, 0, 0, 0}},
        {"missing chunk", {1, 0, 10, 0, 0x4A, 0xEE}},
    };
    for (Case& c : cases) {
        Register(61000, c.index);
        CReadBinaryResourceFile file;
        EXPECT_FALSE(file.Open((HINSTANCE) nullptr, 61000)) << c.what;
        EXPECT_EQ(0u, file.GetLength()) << c.what;
    }
    CReadBinaryResourceFile file;
    EXPECT_FALSE(file.Open((HINSTANCE) nullptr, 61999));
    // The same object opens normally after a failed attempt, and a chunk exactly as long as stated
    // is accepted.
    Register(61000, {1, 0, 80, 0, 0x49, 0xEE});
    ASSERT_TRUE(file.Open((HINSTANCE) nullptr, 61000));
    EXPECT_EQ(80u, file.GetLength());
}

class LookupTableTest : public ScratchFolderTest {};

TEST_F(LookupTableTest, LinesSeparatorsAndLookup)
{
    // Gives three entries. The comment, the blank line and the line without a key are skipped, and
    // " ;SEP=" changes the separator from the comma to "=" for the lines after it, so "a=b,c"
    // keeps its comma in the value.
    std::string path = Write("map.txt", "Bay, Brown \n"
                                        "Chestnut\n"
                                        "; a comment, ignored\n"
                                        "   \n"
                                        " ;SEP=\n"
                                        "a=b,c\n"
                                        " = no key\n");
    CLookupTable table;
    ASSERT_TRUE(table.Load(path.c_str(), ','));
    EXPECT_EQ(3, table.GetCount());
    int index = 5;
    // Keys are found whatever their letter case, and the blanks round the value have been trimmed.
    EXPECT_STREQ("Brown", table.Lookup("BAY", &index));
    // Only a valid index is required; the position of an entry in the table is left open.
    EXPECT_GE(index, 0);
    // A line without a separator is a key with an empty value. That differs from an unknown key,
    // which gives null and sets the index to -1.
    EXPECT_STREQ("", table.Lookup("chestnut", &index));
    EXPECT_STREQ("b,c", table.Lookup("a", &index));
    EXPECT_EQ(nullptr, table.Lookup("grey", &index));
    EXPECT_EQ(-1, index);
    EXPECT_EQ(nullptr, table.Lookup(nullptr, &index));

    // A failed load also throws away the entries of the load before it.
    EXPECT_FALSE(table.Load(Path("missing.txt"), ','));
    EXPECT_EQ(0, table.GetCount());
    EXPECT_FALSE(table.IsLoaded());
}

TEST_F(LookupTableTest, BinaryGarbageLoadsWithoutHarm)
{
    std::string garbage;
    // The factor 7919 is odd, so 256 steps run through all 256 byte values, zero bytes and line
    // ends included. The text is the same on every run.
    for (int i = 0; i < 20000; ++i)
        garbage += (char)((i * 7919 + 13) % 256);
    CLookupTable table;
    EXPECT_TRUE(table.Load(Write("garbage.txt", garbage).c_str(), '\0'));
    for (int i = 0; i < table.GetCount(); ++i) {
        const char* key = table.GetAt(i)->m_strKey;
        // Whatever survives from the garbage must keep the rules of the table: no empty key, and
        // each stored key can be looked up.
        EXPECT_STRNE("", key);
        int index = -1;
        EXPECT_NE(nullptr, table.Lookup(key, &index));
    }
}

TEST(PersistentDir, FuzzSeedReadsBack)
{
    // Reads a stored archive from the source tree, so a change of the archive form makes this test
    // fail until the file is renewed. If it cannot be opened, the bytes are empty and Load reports
    // the end of file instead of -1.
    std::ifstream in(std::string(TestSourceDir()) + "/tests/fuzz/persistent_dir/tree", std::ios::binary);
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CPersistentDir dir;
    ASSERT_EQ(-1, Load(dir, bytes));
    EXPECT_STREQ("root", (const char*)dir.m_strName);
    EXPECT_EQ(2, dir.m_children.GetSize());
}
