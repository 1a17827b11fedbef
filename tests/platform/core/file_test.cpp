/*
 * Checks the CFile family: disk files, memory files, line-based text files, file status and
 * wildcard searches. Failures arrive in two ways, as FALSE with a filled exception object from
 * Open or as an exception thrown by pointer, and both are tested. The fixture gives each disk test
 * its own folder; the calls under test take names in the program's single-byte text, while direct
 * checks on the disk use UTF-8 bytes.
 */
#include "platform/core/file.h"
#include "platform/core/file_find.h"
#include "platform/core/file_status.h"
#include "platform/core/mem_file.h"
#include "platform/core/stdio_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/stirpex-file-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }
    // Converts only the folder from UTF-8; name must already be in the program's text, so an
    // accented letter is one byte such as \xE9.
    CString Path(const char* name) const { return CStringFromUtf8(m_dir) + "/" + name; }

    std::string m_dir;
};

// Runs f and returns the cause of the CFileException it throws, or none if it returns normally.
// Other exceptions pass through.
int FileCause(const std::function<void()>& f)
{
    try {
        f();
    } catch (CFileException* e) {
        // The catcher owns the exception, so the cause is copied out before Delete frees it.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CFileException::none;
}

TEST_F(FileTest, WriteReadSeekAndLength)
{
    // A name with an accented letter reaches the disk as UTF-8.
    const CString name = Path("caf\xE9.bin");
    {
        CFile f(name, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.GetFileName(), "caf\xE9.bin");
        EXPECT_EQ(f.GetFileTitle(), "caf\xE9");
        f.Close();
    }
    // Looks for the two-byte UTF-8 form directly, so a mistake made alike in writing and reading
    // names cannot hide.
    std::ifstream check(m_dir + "/caf\xC3\xA9.bin");
    EXPECT_TRUE(check.good());

    CFile f;
    ASSERT_TRUE(f.Open(name, CFile::modeReadWrite));
    char buf[16] = {};
    EXPECT_EQ(f.Seek(6, CFile::begin), 6u);
    // From offset 6 of 11 just 5 bytes remain, so a short count is normal and not an error. The
    // zeroed buffer supplies the ending null.
    EXPECT_EQ(f.Read(buf, 16), 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(f.Read(buf, 16), 0u);
    f.SeekToBegin();
    // Overwrites in place, giving "Jello world"; the cut to 5 bytes below then leaves "Jello".
    f.Write("J", 1);
    EXPECT_EQ(f.GetPosition(), 1u);
    f.SetLength(5);
    EXPECT_EQ(f.SeekToEnd(), 5u);
    f.Close();
    EXPECT_FALSE(f.IsOpen());

    CFile again(name, CFile::modeRead);
    EXPECT_EQ(again.Read(buf, 16), 5u);
    EXPECT_EQ(std::string(buf, 5), "Jello");
}

TEST_F(FileTest, CreateKeepsOrTruncates)
{
    const CString name = Path("a.txt");
    // The temporary closes at the end of the statement, so the 3 bytes are on disk for the next
    // open.
    CFile(name, CFile::modeCreate | CFile::modeWrite).Write("abc", 3);
    {
        CFile keep(name, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    }
    EXPECT_EQ(CFile(name, CFile::modeRead).GetLength(), 3u);
    {
        CFile trunc(name, CFile::modeCreate | CFile::modeWrite);
    }
    EXPECT_EQ(CFile(name, CFile::modeRead).GetLength(), 0u);
}

TEST_F(FileTest, OpenErrorsAndStatics)
{
    CFile f;
    CFileException error;
    // With an exception object passed in, Open fills it and returns FALSE instead of throwing.
    EXPECT_FALSE(f.Open(Path("missing"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_EQ(error.m_strFileName, Path("missing"));
    // POSIX lets a folder be opened for reading, so this refusal needs a check of its own.
    EXPECT_FALSE(f.Open(CStringFromUtf8(m_dir), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    // The constructor has no return value, so it reports failure by throwing; a missing parent
    // folder counts as fileNotFound.
    EXPECT_EQ(FileCause([&] { CFile g(Path("no/such/dir"), CFile::modeCreate | CFile::modeWrite); }),
              CFileException::fileNotFound);

    CFile(Path("x"), CFile::modeCreate | CFile::modeWrite).Write("12", 2);
    CFile::Rename(Path("x"), Path("y"));
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(Path("x"), status));
    ASSERT_TRUE(CFile::GetStatus(Path("y"), status));
    EXPECT_EQ(status.m_size, 2u);
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    // Reuses the status just read, so the other fields go back with the values the file already
    // had.
    status.m_attribute = CFile::readOnly;
    CFile::SetStatus(Path("y"), status);
    ASSERT_TRUE(CFile::GetStatus(Path("y"), status));
    EXPECT_NE(status.m_attribute & CFile::readOnly, 0);
    status.m_attribute = 0;
    CFile::SetStatus(Path("y"), status);
    CFile::Remove(Path("y"));
    EXPECT_EQ(FileCause([&] { CFile::Remove(Path("y")); }), CFileException::fileNotFound);
}

TEST_F(FileTest, ExclusiveShareKeepsOthersOut)
{
    const CString name = Path("locked");
    CFile first(name, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
    first.Write("data", 4);
    CFile second;
    CFileException error;
    // modeCreate would empty the file, so sharing must be settled before truncation. Both objects
    // live in one process, where classic per-process record locks would not conflict.
    EXPECT_FALSE(second.Open(name, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(first.GetLength(), 4u); // the refused open did not truncate it
    first.Close();
    EXPECT_TRUE(second.Open(name, CFile::modeRead | CFile::shareDenyWrite));
}

TEST(MemFile, GrowsAndDetaches)
{
    // The block starts small and grows in steps of 16 bytes, so the 1000 bytes written below force
    // it to grow many times.
    CMemFile f(16);
    for (int i = 0; i < 100; ++i)
        f.Write("0123456789", 10);
    EXPECT_EQ(f.GetLength(), 1000u);
    f.Seek(-5, CFile::end);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 5u);
    EXPECT_STREQ(buf, "56789");
    // Seeking past the end leaves the length alone until something is written: one byte at offset
    // 1010 makes it 1011, with a gap at 1000 to 1009.
    f.Seek(1010, CFile::begin);
    f.Write("x", 1);
    EXPECT_EQ(f.GetLength(), 1011u);
    EXPECT_EQ(f.GetData()[1005], 0); // the gap reads as zeros
    // Taken before Detach, which leaves the file empty. The block then belongs to the caller and
    // is released with free.
    const ULONGLONG length = f.GetLength();
    BYTE* block = f.Detach();
    EXPECT_EQ(block[1010], 'x');
    EXPECT_EQ(length, 1011u);
    std::free(block);
    EXPECT_EQ(f.GetLength(), 0u);

    BYTE fixed[4] = {1, 2, 3, 4};
    // Works directly on the caller's array, so the write below shows up in fixed[0].
    CMemFile attached(fixed, 4);
    EXPECT_EQ(attached.GetLength(), 4u);
    attached.Write("\x09", 1);
    EXPECT_EQ(fixed[0], 9);
    attached.SeekToEnd();
    try {
        attached.Write("z", 1); // a fixed block cannot grow
        FAIL();
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

TEST_F(FileTest, StdioTextAndBinaryLines)
{
    const CString name = Path("lines.txt");
    {
        CStdioFile out(name, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        out.WriteString("one\ntwo\n");
        out.WriteString("last");
    }
    // Read in binary to see the line ends as stored: text mode wrote each \n as \r\n.
    std::ifstream raw(m_dir + "/lines.txt", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "one\r\ntwo\r\nlast");

    CStdioFile in(name, CFile::modeRead | CFile::typeText);
    CString line;
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "one");
    // The position counts bytes on disk, "one" plus \r\n, although the returned line has 3
    // characters.
    EXPECT_EQ(in.GetPosition(), 5u);
    char buf[10];
    // This overload keeps the newline in the buffer, while the CString one strips it.
    ASSERT_NE(in.ReadString(buf, 10), nullptr);
    EXPECT_STREQ(buf, "two\n");
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(in.ReadString(line));

    CStdioFile bin(name, CFile::modeRead | CFile::typeBinary);
    ASSERT_TRUE(bin.ReadString(line));
    // Binary mode strips the \n but does not translate, so the \r stays in the line.
    EXPECT_EQ(line, "one\r");
}

TEST_F(FileTest, FindWithWildcards)
{
    for (const char* n : {"Dogs.gzk", "cats.GZK", "dogs.bak", "a.b.gzk", "x"})
        CFile(Path(n), CFile::modeCreate | CFile::modeWrite);
    ::mkdir((m_dir + "/sub.gzk").c_str(), 0755);

    auto find = [&](const char* mask) {
        std::set<std::string> names;
        CFileFind finder;
        BOOL more = finder.FindFile(CStringFromUtf8(m_dir) + "/" + mask);
        while (more) {
            // FindNextFile loads a match and returns whether another follows. The last match comes
            // with FALSE, so it must be used before the loop tests more.
            more = finder.FindNextFile();
            if (!finder.IsDots())
                names.insert(finder.GetFileName().GetString());
        }
        return names;
    };
    // Case is ignored, the star spans dots as in "a.b.gzk", and folders match too.
    EXPECT_EQ(find("*.gzk"), (std::set<std::string>{"Dogs.gzk", "cats.GZK", "a.b.gzk", "sub.gzk"}));
    EXPECT_EQ(find("?ogs.*"), (std::set<std::string>{"Dogs.gzk", "dogs.bak"}));
    // Five files and one folder; by the Windows rule "*.*" also matches "x", which has no dot.
    EXPECT_EQ(find("*.*").size(), 6u);
    EXPECT_TRUE(find("*.none").empty());

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(CStringFromUtf8(m_dir) + "/sub.*"));
    EXPECT_FALSE(finder.FindNextFile()); // the only (so last) match
    EXPECT_TRUE(finder.IsDirectory());
    EXPECT_EQ(finder.GetFilePath(), CStringFromUtf8(m_dir) + "/sub.gzk");
    EXPECT_EQ(finder.GetFileTitle(), "sub");
    EXPECT_FALSE(finder.FindFile(CStringFromUtf8(m_dir) + "/nowhere/*"));
}

// A name that the program cannot keep is not found: its text ("?\xF3" "d?.bak") would name
// another file, here one whose name holds question marks of its own, or none at all.
TEST_F(FileTest, FindLeavesOutNamesTheProgramCannotKeep)
{
    // Pairs the bytes on disk with the text the search should give. The euro sign fits as \x80;
    // the last name is not valid UTF-8. Literals are split before "d", which would otherwise be
    // read as part of the hex escape.
    const struct {
        const char* native;
        const char* found; // nullptr: not found
    } names[] = {
        {"caf\xC3\xA9.bak", "caf\xE9.bak"},
        {"\xE2\x82\xAC.bak", "\x80.bak"},
        {"?\xC3\xB3"
         "d?.bak",
         "?\xF3"
         "d?.bak"},
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA.bak",
         nullptr},
        {"\xE7\x8A\xAC.bak", nullptr},
        {"latin\xE9.bak", nullptr},
    };
    std::set<std::string> expected;
    for (const auto& name : names) {
        std::ofstream(m_dir + "/" + name.native) << "x";
        if (name.found != nullptr)
            expected.insert(name.found);
    }
    std::set<std::string> found;
    CFileFind finder;
    BOOL more = finder.FindFile(CStringFromUtf8(m_dir) + "/*.bak");
    while (more) {
        more = finder.FindNextFile();
        found.insert(finder.GetFileName().GetString());
        // Converts the reported path back to UTF-8 and opens it, proving that the name leads to a
        // real file.
        std::ifstream named(CStringToUtf8(finder.GetFilePath()));
        EXPECT_TRUE(named.good()) << "each name found names its file";
    }
    // Comparing whole sets catches missing names as well as extra ones.
    EXPECT_EQ(found, expected);
}

} // namespace
