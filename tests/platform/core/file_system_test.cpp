/*
 * Exercises the Win32-style file, folder, path, error-text and global memory calls on a real POSIX
 * file system, checking return values and, for many failures, the last-error code. The file tests
 * share a fixture that gives each test a fresh folder under /tmp and deletes it afterwards; the
 * standard library or raw system calls set up the files and confirm the result independently. The
 * current folder and the last error outlive a single call, so tests that move the current folder
 * put it back, and an error is read before the next call under test.
 */
#include "platform/core/file_faults.h"
#include "platform/core/file_system.h"
#include "platform/core/global_memory.h"
#include "platform/core/win_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/stirpex-fs-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override
    {
        // Listing the folder needs read and search permission, and removing its entries needs
        // write. Adding bits, rather than setting them, leaves the other permissions as they were.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& e : fs::recursive_directory_iterator(m_dir))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(m_dir);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }
    // The temporary stream truncates the file, then flushes and closes it at the end of the
    // statement, so the next call sees the whole text.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A file that cannot be opened gives an empty string, the same as an empty file; use
    // fs::exists where the difference matters.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path m_dir;
};

TEST_F(FileSystemTest, MoveRefusesOrReplacesExistingTargets)
{
    const std::string a = Path("a.txt"), b = Path("b.txt"), c = Path("c.txt");
    Write(a, "A");
    Write(b, "B");
    EXPECT_FALSE(MoveFileEx(a.c_str(), b.c_str(), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Read(b), "B");
    EXPECT_TRUE(MoveFileEx(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Read(b), "A");
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(MoveFile(b.c_str(), c.c_str()));
    EXPECT_EQ(Read(c), "A");
    // Here b is already gone while c exists, so the missing source must be reported rather than
    // the existing target.
    EXPECT_FALSE(MoveFile(b.c_str(), c.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileSystemTest, CopyKeepsContentAndRespectsFailIfExists)
{
    const std::string a = Path("src.db"), b = Path("copy.db");
    Write(a, std::string(200000, 'x'));
    ASSERT_TRUE(CopyFile(a.c_str(), b.c_str(), TRUE));
    EXPECT_EQ(Read(b), Read(a));
    // The source shrinks from 200000 bytes to 3, so the later overwrite must also drop the old
    // tail of the copy.
    Write(a, "new");
    EXPECT_FALSE(CopyFile(a.c_str(), b.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    EXPECT_TRUE(CopyFile(a.c_str(), b.c_str(), FALSE));
    EXPECT_EQ(Read(b), "new");
    // Truncating the target before reading would empty the source too, hence the check that the
    // text survives.
    EXPECT_FALSE(CopyFile(a.c_str(), a.c_str(), FALSE)); // onto itself
    EXPECT_EQ(Read(a), "new");
    EXPECT_FALSE(CopyFile(Path("missing").c_str(), b.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // No temporary files are left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(m_dir)) {
        (void)e;
        ++files;
    }
    // Just src.db and copy.db may remain; a leftover from a successful, refused or failed copy
    // would raise the count to 3.
    EXPECT_EQ(files, 2);
}

TEST_F(FileSystemTest, HardLinksGiveAFileASecondName)
{
    const std::string a = Path("Dogs.gzk"), b = Path("Dogs.gz1");
    Write(a, "A");
    ASSERT_TRUE(CreateHardLink(b.c_str(), a.c_str(), nullptr));
    // Compares file identity, not content, so a plain copy would fail here.
    EXPECT_TRUE(fs::equivalent(a, b));
    // The second name keeps the file when the first one is replaced.
    Write(Path("new"), "new");
    // The rename puts another file under the first name. The old file lives on through b, which
    // still reads "A".
    fs::rename(Path("new"), a);
    EXPECT_EQ(Read(a), "new");
    EXPECT_EQ(Read(b), "A");

    EXPECT_FALSE(CreateHardLink(b.c_str(), a.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Read(b), "A");
    EXPECT_FALSE(CreateHardLink(Path("c").c_str(), Path("missing").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(CreateHardLink(Path("c").c_str(), m_dir.string().c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Makes the next file call that takes part in fault injection fail; by default the failure is
    // reported as a full disk.
    AfxFailNthFileCall(1);
    EXPECT_FALSE(CreateHardLink(Path("c").c_str(), a.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    // as on a file system without hard links
    AfxFailNthFileCall(1, FileFault::Unsupported);
    EXPECT_FALSE(CreateHardLink(Path("c").c_str(), a.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    // Ends the injection so that no fault carries over into other tests. The check after it shows
    // that none of the four failed links to c left a file.
    AfxFailNthFileCall(0);
    EXPECT_FALSE(fs::exists(Path("c")));
}

TEST_F(FileSystemTest, AttributesAndReadOnlyFiles)
{
    const std::string f = Path("file.txt");
    Write(f, "x");
    EXPECT_EQ(GetFileAttributes(f.c_str()), DWORD(FILE_ATTRIBUTE_NORMAL));
    // Masked, because a folder may carry other attribute bits as well; the plain file above must
    // match exactly.
    EXPECT_EQ(GetFileAttributes(m_dir.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    // This value has all bits set, so it must be compared before testing single flags: a missing
    // file would otherwise pass as a folder.
    EXPECT_EQ(GetFileAttributes(Path("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    ASSERT_TRUE(SetFileAttributes(f.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(f.c_str()), DWORD(FILE_ATTRIBUTE_READONLY));
    // POSIX decides deletion by the permissions of the folder, not of the file, so the refusal has
    // to come from DeleteFile itself.
    EXPECT_FALSE(DeleteFile(f.c_str())); // as on Windows
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(SetFileAttributes(f.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile(f.c_str()));
    EXPECT_FALSE(fs::exists(f));
}

TEST_F(FileSystemTest, Folders)
{
    const std::string d = Path("sub");
    EXPECT_TRUE(CreateDirectory(d.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectory(d.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // POSIX reports ENOENT here, which the general mapping turns into ERROR_FILE_NOT_FOUND; a
    // missing parent needs the path error instead.
    EXPECT_FALSE(CreateDirectory(Path("no/such").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    Write(d + "/f", "x");
    EXPECT_FALSE(RemoveDirectory(d.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
    // DeleteFile must leave folders alone, or the RemoveDirectory below would find nothing to
    // remove.
    EXPECT_FALSE(DeleteFile(d.c_str()));
    fs::remove(d + "/f");
    EXPECT_TRUE(RemoveDirectory(d.c_str()));

    // The current folder belongs to the whole process, so it is restored before TearDown deletes
    // the one entered here.
    char old[MAX_PATH];
    ASSERT_GT(GetCurrentDirectory(MAX_PATH, old), 0u);
    ASSERT_TRUE(SetCurrentDirectory(m_dir.c_str()));
    char now[MAX_PATH];
    const DWORD len = GetCurrentDirectory(MAX_PATH, now);
    // The system reports the current folder with links resolved, so m_dir is resolved too before
    // comparing.
    EXPECT_EQ(std::string(now), fs::canonical(m_dir).string());
    // Success returns the length without the ending null, a short buffer the size with it: 22
    // characters give 22, then 23.
    EXPECT_EQ(GetCurrentDirectory(2, now), len + 1); // the size needed
    ASSERT_TRUE(SetCurrentDirectory(old));
}

TEST_F(FileSystemTest, FullPathsAreMadeFromTheCurrentFolderByText)
{
    char old[MAX_PATH];
    ASSERT_GT(GetCurrentDirectory(MAX_PATH, old), 0u);
    ASSERT_TRUE(SetCurrentDirectory(m_dir.c_str()));
    const std::string here = fs::current_path().string();
    // No file need exist, since the work is on text alone: "dogs/.." cancels out, a trailing slash
    // is dropped so that "breeder" becomes the file part, and the root has no file part.
    struct Case {
        const char* name;
        std::string full;
        const char* filePart; // nullptr: none
    } cases[] = {
        {"kennel.sbd", here + "/kennel.sbd", "kennel.sbd"},
        {"./kennel.sbd", here + "/kennel.sbd", "kennel.sbd"},
        {"sub/../kennel.sbd", here + "/kennel.sbd", "kennel.sbd"},
        {"/home/breeder/./dogs/../kennel.sbd", "/home/breeder/kennel.sbd", "kennel.sbd"},
        {"/home/breeder/", "/home/breeder", "breeder"},
        {"/", "/", nullptr},
        {"H\xE9l\xE8ne.sbd", here + "/H\xE9l\xE8ne.sbd", "H\xE9l\xE8ne.sbd"},
    };
    for (const Case& c : cases) {
        char full[MAX_PATH];
        // Starts non-null, so that the null expected for "/" must have been stored by the call.
        LPTSTR filePart = full;
        const DWORD len = GetFullPathName(c.name, MAX_PATH, full, &filePart);
        EXPECT_EQ(std::string(full), c.full) << c.name;
        // Lengths count the program's single-byte characters: the accented file name adds 10,
        // where its UTF-8 form would add 12.
        EXPECT_EQ(len, c.full.size()) << c.name;
        if (c.filePart == nullptr)
            EXPECT_EQ(filePart, nullptr) << c.name;
        else
            EXPECT_STREQ(filePart, c.filePart) << c.name;
        // Room for one character holds just the null, so even "/" does not fit and gives 2.
        EXPECT_EQ(GetFullPathName(c.name, 1, full, nullptr), c.full.size() + 1) << c.name; // the size needed
    }
    EXPECT_EQ(GetFullPathName("", MAX_PATH, nullptr, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ASSERT_TRUE(SetCurrentDirectory(old));
}

// In a current folder whose name the program cannot keep, it cannot name the folder nor a
// path made from it: each such answer fails, rather than give a text that leads elsewhere.
TEST_F(FileSystemTest, AFolderTheProgramCannotKeepIsNoCurrentFolderOrFullPath)
{
    char old[MAX_PATH];
    ASSERT_GT(GetCurrentDirectory(MAX_PATH, old), 0u);
    // These bytes are the UTF-8 form of one character that has no single-byte equivalent in the
    // program's text.
    const std::string dog = Path("\xE7\x8A\xAC");
    ASSERT_TRUE(fs::create_directory(dog));
    // Enters the folder with its raw bytes, bypassing the text conversion that is being tested.
    ASSERT_EQ(::chdir(dog.c_str()), 0);
    char text[MAX_PATH] = "unchanged";
    SetLastError(0);
    EXPECT_EQ(GetCurrentDirectory(MAX_PATH, text), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    // The first call left the same code behind; without this reset the next check could pass on
    // the old value.
    SetLastError(0);
    EXPECT_EQ(GetFullPathName("kennel.sbd", MAX_PATH, text, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_STREQ(text, "unchanged");
    // A whole path needs no current folder.
    EXPECT_EQ(GetFullPathName("/home/k\xE4the/kennel.sbd", MAX_PATH, text, nullptr), 22u);
    // The length is 11 for "/home/k\xE4the" plus 11 for "/kennel.sbd", 22 in all; success also
    // overwrites the marker text.
    EXPECT_STREQ(text, "/home/k\xE4the/kennel.sbd");
    ASSERT_TRUE(SetCurrentDirectory(old));
}

TEST_F(FileSystemTest, TempNamesProgramPathAndProcess)
{
    char name[MAX_PATH];
    // With a number of 0 the call picks one itself and creates the file, which reserves the name.
    // The prefix is cut to three characters, "stirpex" to "sti".
    const UINT n = GetTempFileName(m_dir.c_str(), "stirpex", 0, name);
    ASSERT_NE(n, 0u);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(fs::path(name).filename().string().substr(0, 3), "sti");
    EXPECT_EQ(fs::path(name).extension().string(), ".TMP");
    char second[MAX_PATH];
    ASSERT_NE(GetTempFileName(m_dir.c_str(), "stirpex", 0, second), 0u);
    EXPECT_STRNE(name, second);
    // A given number is used as it is, in hexadecimal, and no file is created.
    EXPECT_EQ(GetTempFileName(m_dir.c_str(), "ab", 0x12AB, second), 0x12ABu);
    EXPECT_EQ(std::string(second), (m_dir / "ab12AB.TMP").string());
    EXPECT_FALSE(fs::exists(second));

    char temp[MAX_PATH];
    const DWORD len = GetTempPath(MAX_PATH, temp);
    ASSERT_GT(len, 0u);
    EXPECT_EQ(temp[len - 1], '/');

    char exe[MAX_PATH];
    ASSERT_GT(GetModuleFileName(nullptr, exe, MAX_PATH), 0u);
    EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe"));
    char shortBuf[4];
    // A short buffer returns the buffer size here, not the size needed as GetCurrentDirectory
    // does, so the error code tells truncation apart.
    EXPECT_EQ(GetModuleFileName(nullptr, shortBuf, 4), 4u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
}

TEST(WinErrorTest, ErrnoMappingAndMessages)
{
    EXPECT_EQ(AfxErrnoToWin32Error(ENOENT), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(AfxErrnoToWin32Error(EACCES), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(AfxErrnoToWin32Error(ENOSPC), DWORD(ERROR_DISK_FULL));
    EXPECT_EQ(AfxErrnoToWin32Error(EXDEV), DWORD(ERROR_NOT_SAME_DEVICE));
    char buf[256];
    const DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  ERROR_ACCESS_DENIED, 0, buf, sizeof buf, nullptr);
    EXPECT_EQ(std::string(buf, n), "Access is denied.\r\n");
    LPTSTR allocated = nullptr;
    // With this flag the buffer argument is really the address of a pointer that receives a new
    // block, hence the cast. The caller owns the block and frees it with LocalFree.
    ASSERT_GT(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_DISK_FULL, 0,
                            reinterpret_cast<LPTSTR>(&allocated), 0, nullptr),
              0u);
    EXPECT_STREQ(allocated, "There is not enough space on the disk.\r\n");
    LocalFree(allocated);
    // A code without a message gives length 0.
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999, 0, buf, sizeof buf, nullptr), 0u);
}

TEST(GlobalMemoryTest, MovableAndFixedBlocks)
{
    HGLOBAL movable = GlobalAlloc(GHND, 6);
    ASSERT_NE(movable, nullptr);
    EXPECT_EQ(GlobalSize(movable), 6u);
    char* p = static_cast<char*>(GlobalLock(movable));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "\0\0\0\0\0\0", 6), 0); // zero-filled
    std::memcpy(p, "hello", 6);
    EXPECT_EQ(GlobalFlags(movable) & GMEM_LOCKCOUNT, 1u);
    EXPECT_EQ(GlobalHandle(p), movable);
    // FALSE with NO_ERROR is success: the lock count went from 1 to 0. TRUE would mean that the
    // block is still locked.
    EXPECT_FALSE(GlobalUnlock(movable));
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
    // The handle survives but the address may not, so p must be fetched again. Bytes 0 to 5 are
    // kept and the added bytes up to 3999 read as zero.
    HGLOBAL grown = GlobalReAlloc(movable, 4000, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_EQ(grown, movable); // a movable block keeps its handle
    p = static_cast<char*>(GlobalLock(grown));
    EXPECT_STREQ(p, "hello");
    EXPECT_EQ(p[3999], 0);
    GlobalUnlock(grown);
    EXPECT_EQ(GlobalFree(grown), nullptr);
    EXPECT_EQ(GlobalSize(grown), 0u);

    HGLOBAL fixed = GlobalAlloc(GPTR, 3);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(GlobalLock(fixed), fixed);             // the handle is the address
    // The refused growth leaves the 3-byte block valid, so it can still be shrunk to 2 under the
    // same address.
    EXPECT_EQ(GlobalReAlloc(fixed, 10, 0), nullptr); // cannot grow in place
    EXPECT_NE(GlobalReAlloc(fixed, 2, 0), nullptr);
    EXPECT_EQ(GlobalSize(fixed), 2u);
    EXPECT_EQ(GlobalFree(fixed), nullptr);

    // A movable block of size 0 still has a real handle, which must be freed like the others.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    GlobalFree(empty);
    int notABlock = 0;
    // GlobalFree returns null on success and the handle itself on failure, so an unknown address
    // comes straight back.
    EXPECT_EQ(GlobalFree(&notABlock), &notABlock);
}

} // namespace
