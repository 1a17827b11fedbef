/*
 * Drives a registry kept in a plain text file through the Windows-style key and value calls and
 * checks what they return, what lands on disk and what the user is told. The fixture points the
 * registry at a file in a fresh directory, records error reports in a list and afterwards undoes
 * the settings that the whole process shares. Many tests write through a key handle, reload to
 * force a new read of the file, and read the value back. Others make a chosen file call fail, hold
 * the lock or run a second process, to show that a write replaces the file whole or leaves it
 * alone.
 */
#include "platform/core/exception.h"
#include "platform/core/file_faults.h"
#include "platform/core/registry.h"
#include "platform/core/registry_file.h"
#include "platform/core/save_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binary mode leaves line ends and other bytes as they are, so contents can be compared exactly. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is closed on return, so the text is in the file before the registry is told to read
// it.
void WriteFile(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// What the user was told, through the error report.
std::vector<std::string>& Reports()
{
    // A single list for the process, because the hook is a bare function without room for a
    // pointer to the test; SetUp empties it before each test.
    static std::vector<std::string> reports;
    return reports;
}

// Keeps the text and answers IDOK at once, so no test waits for a user; the second argument is
// ignored.
int RecordReport(LPCTSTR text, UINT)
{
    Reports().push_back(text);
    return IDOK;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/stirpex-registry-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_file = m_dir / "registry.txt";
        AfxRegistryUseFile(m_file.c_str());
        Reports().clear();
        m_oldReport = AfxSetReportErrorHook(&RecordReport);
    }
    void TearDown() override
    {
        // An armed fault or a shortened lock wait would otherwise carry over into the next test,
        // as both belong to the process.
        AfxFailNthFileCall(0);
        AfxSetReportErrorHook(m_oldReport);
        RegistryFile::SetLockWait(5000);
        AfxRegistryUseFile(nullptr);
        // One test takes away the right to write in the directory; without giving it back, its
        // files could not be removed.
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    AfxReportErrorHook m_oldReport = nullptr;
    // Drops everything read so that the next call reads the file again.
    void Reload() { AfxRegistryUseFile(m_file.c_str()); }
    // Makes the settings file a link to "synced/settings.txt" (in a synchronised folder, say).
    void LinkToSyncedFile()
    {
        fs::create_directories(m_dir / "synced");
        // The target is relative to the link's own directory and does not exist yet, so the first
        // write has to create it through the link.
        fs::create_symlink("synced/settings.txt", m_file);
        Reload();
    }

    HKEY Create(LPCTSTR path)
    {
        HKEY key = nullptr;
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded here
        // and the test goes on. The caller closes the key.
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    static LONG SetString(HKEY key, LPCTSTR name, const std::string& text)
    {
        // The size counts the closing NUL, as REG_SZ data does on Windows: "hello" goes in as 6
        // bytes.
        return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1));
    }
    static std::string GetString(HKEY key, LPCTSTR name)
    {
        // Holds text of up to 511 characters and its NUL; a longer value fails the query and comes
        // back as "<missing>", as does an absent one or one of another type.
        char buf[512] = {};
        DWORD size = sizeof buf;
        DWORD type = 0;
        if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return "<missing>";
        return std::string(buf);
    }
    std::vector<std::string> FilesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, and the tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(RegistryTest, ValuesSurviveReloadFromFile)
{
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += static_cast<char>(i);
    // Holds characters the text form uses for itself (quote, backslash, bracket) and bytes above
    // 0x7F; %41 must come back as those three characters and not as A.
    const std::string text = "caf\xE9 \"quoted\" back\\slash [x] %41\t\x80\x9F\xFF";
    {
        HKEY key = Create("Software\\Maker\\App\\Preferences");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(SetString(key, "Name", text), ERROR_SUCCESS);
        const DWORD number = 0xDEADBEEF;
        EXPECT_EQ(RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, reinterpret_cast<const BYTE*>(allBytes.data()), 256),
                  ERROR_SUCCESS);
        EXPECT_EQ(SetString(key, "Odd \"name\" \xE9\\", "v"), ERROR_SUCCESS);
        // A null name sets the key's default value, which is stored under the empty name and read
        // back below as "".
        EXPECT_EQ(SetString(key, nullptr, "default"), ERROR_SUCCESS);
        HKEY odd = Create("Software\\Maker\\Key [%] \"\xC9t\xE9\"");
        // This key has no values and still has to survive the reload.
        EXPECT_EQ(RegCloseKey(odd), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
    Reload();
    HKEY key = nullptr;
    // Names compare without regard to case, Windows-1252 letters included.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\maker\\APP\\preferences", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(GetString(key, "name"), text);
    // 0xC9 and 0xE9 are the capital and small form of one letter in Windows-1252.
    EXPECT_EQ(GetString(key, "ODD \"NAME\" \xC9\\"), "v");
    EXPECT_EQ(GetString(key, ""), "default");
    DWORD number = 0, type = 0, size = 4;
    ASSERT_EQ(RegQueryValueEx(key, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(number, 0xDEADBEEFu);
    std::string blob(256, '\0');
    size = 256;
    ASSERT_EQ(RegQueryValueEx(key, "Blob", nullptr, &type, reinterpret_cast<BYTE*>(blob.data()), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(blob, allBytes);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\KEY [%] \"\xE9T\xC9\"", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // The file is plain text.
    const std::string file = ReadFile(m_file);
    EXPECT_NE(file.find("[Software\\Maker\\App\\Preferences]\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Count\"=dword:deadbeef\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"\"=sz:\"default\"\n"), std::string::npos) << file;
}

TEST_F(RegistryTest, ErrorCodesAsOnWindows)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);

    DWORD disposition = 0;
    HKEY app = nullptr;
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\M\\A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &app, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    HKEY again = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\m\\a", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again,
                             &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(again);

    EXPECT_EQ(SetString(app, "Text", "hello"), ERROR_SUCCESS);
    // Too small a buffer: ERROR_MORE_DATA and the size needed.
    char small[3];
    // size goes in as the room available, 3, and comes out as the room needed: five letters and a
    // NUL, 6.
    DWORD size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(app, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    // With no buffer the call only asks for the size, so 0 going in is no error.
    size = 0;
    EXPECT_EQ(RegQueryValueEx(app, "Text", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueEx(app, "Nothing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(app, "Nothing"), ERROR_FILE_NOT_FOUND);

    // A read-only handle cannot write.
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\M\\A", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(SetString(readOnly, "Text", "x"), ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);

    // A key with subkeys is not deleted; without, it is.
    HKEY sub = nullptr;
    ASSERT_EQ(RegCreateKeyEx(app, "Sub\\Deeper", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(app, "Sub"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(app, "Sub\\Deeper"), ERROR_SUCCESS);
    // The handle outlives the key it was opened on: a write through it fails as deleted, yet it
    // still has to be closed.
    EXPECT_EQ(SetString(sub, "X", "y"), ERROR_KEY_DELETED);
    RegCloseKey(sub);
    EXPECT_EQ(RegDeleteKey(app, "sub"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(app, "Sub"), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegCloseKey(app), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(app), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetString(app, "Text", "x"), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, EnumerationAndInfo)
{
    HKEY key = Create("Software\\E");
    HKEY b = Create("Software\\E\\beta");
    HKEY a = Create("Software\\E\\Alpha");
    RegCloseKey(a);
    RegCloseKey(b);
    SetString(key, "Second", "22");
    SetString(key, "First", "1");
    DWORD subKeys = 0, maxSub = 0, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &values, &maxName, &maxData,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    // Name lengths leave out the NUL, 5 for Alpha and 6 for Second, while data sizes count it, so
    // "22" gives 3.
    EXPECT_EQ(subKeys, 2u);
    EXPECT_EQ(maxSub, 5u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 6u);
    EXPECT_EQ(maxData, 3u);

    char name[16];
    DWORD len = sizeof name;
    ASSERT_EQ(RegEnumKeyEx(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Alpha"); // subkeys in name order
    EXPECT_EQ(len, 5u);
    // len is the buffer size going in and the name's length coming out, so it is set again before
    // each call; left alone, it would announce a buffer of only 5 bytes here.
    len = sizeof name;
    ASSERT_EQ(RegEnumKeyEx(key, 1, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "beta");
    len = sizeof name;
    EXPECT_EQ(RegEnumKeyEx(key, 2, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    len = 3;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    char data[8];
    DWORD type = 0, dataLen = sizeof data;
    len = sizeof name;
    ASSERT_EQ(RegEnumValue(key, 0, name, &len, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataLen), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Second"); // values in the order first set
    EXPECT_STREQ(data, "22");
    EXPECT_EQ(dataLen, 3u);
    len = sizeof name;
    EXPECT_EQ(RegEnumValue(key, 2, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, StringsWithAndWithoutTerminator)
{
    HKEY key = Create("Software\\S");
    // Written without the NUL (size = length): read back whole, size with NUL.
    ASSERT_EQ(RegSetValueEx(key, "NoNul", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueEx(key, "NoNul", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    // Three bytes were written; the missing NUL is counted in on reading, hence 4.
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(GetString(key, "NoNul"), "abc");
    // Size 0 stays an empty value of size 0.
    ASSERT_EQ(RegSetValueEx(key, "Empty", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 0), ERROR_SUCCESS);
    Reload();
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\S", 0, KEY_READ, &again), ERROR_SUCCESS);
    // Starts at 99, so the 0 expected below must come from the call.
    size = 99;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueEx(again, "Empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(GetString(again, "NoNul"), "abc");
    RegCloseKey(again);
    RegCloseKey(key);
}

TEST_F(RegistryTest, InterruptedWriteLeavesPreviousFile)
{
    HKEY key = Create("Software\\Crash");
    // Passing 0 arms no fault and starts the count of file calls anew, so the count after the next
    // write is that write's own.
    AfxFailNthFileCall(0);
    ASSERT_EQ(SetString(key, "Value", "before"), ERROR_SUCCESS);
    const int renameCall = AfxFileCallCount(); // a write's last file call
    RegCloseKey(key);
    const std::string before = ReadFile(m_file);

    // The child process dies between writing the temporary file and the rename.
    EXPECT_EXIT(
        {
            AfxFailNthFileCall(renameCall, FileFault::Crash);
            HKEY k = nullptr;
            RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Crash", 0, KEY_ALL_ACCESS, &k);
            SetString(k, "Value", "after");
            ::_exit(0);
        },
        ::testing::ExitedWithCode(kFileFaultCrashStatus), "");

    // The crash came before the rename, so the new text is only in the temporary file and the
    // settings file is byte for byte the old one.
    EXPECT_EQ(ReadFile(m_file), before);
    Reload();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Crash", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(GetString(key, "Value"), "before");
    // The dead writer's temporary file is cleared away by the next write.
    auto names = FilesInDir();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind("registry.txt.tmp-", 0) == 0; }));
    ASSERT_EQ(SetString(key, "Value", "later"), ERROR_SUCCESS);
    names = FilesInDir();
    EXPECT_EQ(names, (std::vector<std::string>{"registry.txt", "registry.txt.lock"}));
    RegCloseKey(key);
}

TEST_F(RegistryTest, FailedWriteReportsAndKeepsOldValue)
{
    HKEY key = Create("Software\\Fail");
    AfxFailNthFileCall(0);
    ASSERT_EQ(SetString(key, "Value", "kept"), ERROR_SUCCESS);
    // The number of calls in one successful write, measured and not fixed here, so the loop below
    // goes on covering each step when the write gains or loses one.
    const int calls = AfxFileCallCount();
    // whichever step of the write fails, as a full disk would make it
    for (int call = 1; call <= calls; ++call) {
        SCOPED_TRACE(testing::Message() << "call " << call);
        AfxFailNthFileCall(call);
        EXPECT_EQ(SetString(key, "Value", "lost"), ERROR_REGISTRY_IO_FAILED);
        // The value in memory goes back too; otherwise the program would go on with a setting the
        // file does not have.
        EXPECT_EQ(GetString(key, "Value"), "kept");
        EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"registry.txt", "registry.txt.lock"}));
    }
    // The user hears of it once in the session, not at every change.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("Settings could not be saved"), std::string::npos) << Reports()[0];
    // With the fault gone the same handle can write again: an earlier failure must not block later
    // saves, and success adds no report.
    AfxFailNthFileCall(0);
    EXPECT_EQ(SetString(key, "Value", "saved"), ERROR_SUCCESS);
    EXPECT_EQ(Reports().size(), 1u);
    RegCloseKey(key);
}

// A copy of the program that hangs while it holds the settings lock does not
// hang this one: the write waits a while, then fails and says so.
TEST_F(RegistryTest, ALockHeldByAHungCopyIsWaitedForABoundedTime)
{
    HKEY key = Create("Software\\Locked");
    ASSERT_EQ(SetString(key, "Value", "before"), ERROR_SUCCESS);
    // The lock file exists already from the write above, so no O_CREAT is needed. flock binds to
    // the opening of the file, so a second descriptor in this same process conflicts just as
    // another program's would.
    const int hung = ::open((m_file.string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(hung, 0);
    ASSERT_EQ(::flock(hung, LOCK_EX), 0);
    RegistryFile::SetLockWait(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SetString(key, "Value", "blocked"), ERROR_REGISTRY_IO_FAILED);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    // A generous upper limit: it shows that the wait ends and leaves room for a slow machine.
    EXPECT_LT(waited, std::chrono::seconds(5));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("another copy of the program"), std::string::npos) << Reports()[0];
    ::close(hung);
    EXPECT_EQ(SetString(key, "Value", "after"), ERROR_SUCCESS);
    EXPECT_EQ(GetString(key, "Value"), "after");
    RegCloseKey(key);
}

// A settings file that is a symbolic link (to a synchronised folder, say) stays
// a link: the file it leads to is written.
TEST_F(RegistryTest, ASymbolicLinkIsWrittenThrough)
{
    LinkToSyncedFile();
    HKEY key = Create("Software\\Linked");
    ASSERT_EQ(SetString(key, "Value", "first"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "Value", "second"), ERROR_SUCCESS);
    RegCloseKey(key);
    // Saving ends in a rename, and a rename onto the link's own name would replace the link with a
    // plain file; two writes make sure the second finds the link as well.
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_NE(ReadFile(m_dir / "synced" / "settings.txt").find("second"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir / "registry.txt.tmp"));
    Reload();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Linked", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(GetString(key, "Value"), "second");
    RegCloseKey(key);
    EXPECT_TRUE(Reports().empty());
}

// Copies of the program that reach the settings file by different names (one through a
// link, one by the file's own name) take the same lock, so that neither loses the other's
// changes.
TEST_F(RegistryTest, ALinkedSettingsFileIsLockedWhereItLeads)
{
    LinkToSyncedFile();
    HKEY key = Create("Software\\Linked");
    ASSERT_EQ(SetString(key, "Value", "before"), ERROR_SUCCESS);
    // the other copy, in the middle of its write
    const int other = ::open((m_dir / "synced" / "settings.txt.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    RegistryFile::SetLockWait(300);
    // Fails as expected only if this write looks for its lock beside the target; a lock beside the
    // link would be free and the write would go through.
    EXPECT_EQ(SetString(key, "Value", "blocked"), ERROR_REGISTRY_IO_FAILED);
    ::close(other);
    EXPECT_EQ(SetString(key, "Value", "after"), ERROR_SUCCESS);
    EXPECT_EQ(GetString(key, "Value"), "after");
    RegCloseKey(key);
    // No lock file beside the link: two copies locking different names would both believe they
    // were alone.
    EXPECT_FALSE(fs::exists(m_dir / "registry.txt.lock"));
}

// A write clears what a settings save that stopped left beside the file, but never the
// temporary file of a save still in progress, which holds it until it ends, whatever
// locks the two writers took.
TEST_F(RegistryTest, AWriteRemovesOnlyTheTemporaryFilesNoSaveHolds)
{
    HKEY key = Create("Software\\Temporaries");
    ASSERT_EQ(SetString(key, "Value", "before"), ERROR_SUCCESS);
    // The name has the form that an interrupted write leaves behind, registry.txt.tmp- and a
    // suffix, so the clean-up takes it for one of its own.
    const fs::path leftover = m_dir / "registry.txt.tmp-a1b2c3";
    WriteFile(leftover, "left by a copy that was killed");
    CSaveFile running;
    // This save goes to the same file without passing through the registry calls; its temporary
    // file must be told from the leftover by being held.
    ASSERT_TRUE(running.OpenNative(m_file.string()));
    running.Write("running", 7);
    const fs::path held = running.GetFilePath().GetString();
    // The test shows something only when both temporary files lie in the directory that the write
    // cleans.
    ASSERT_EQ(held.parent_path(), m_dir);

    ASSERT_EQ(SetString(key, "Value", "after"), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(ReadFile(held), "running");
    running.Abort();
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"registry.txt", "registry.txt.lock"}));
    RegCloseKey(key);
    Reload();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Temporaries", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(GetString(key, "Value"), "after");
    RegCloseKey(key);
}

// A damaged file in a folder that cannot be changed stays as it is; the user is
// told once that the settings start empty and cannot be saved.
TEST_F(RegistryTest, ADamagedFileThatCannotBeSetAsideIsReportedAndKept)
{
    // The child's exit codes tell which check failed: 10 for not becoming an ordinary user, 11 to
    // 15 for the checks in their order. The group is changed before the user, since after giving
    // up root the process may no longer change it.
    const std::string damaged = "garbage \x01 not a settings file";
    WriteFile(m_file, damaged);
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Readable for others, since the child may run as another user; without that it would fail on
    // opening the file and not on setting it aside.
    fs::permissions(m_file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // As root the folder's permissions would not stop anything: the check runs as
    // an ordinary user.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(10);
            Reload();
            HKEY key = nullptr;
            if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Kept", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                               nullptr) != ERROR_REGISTRY_IO_FAILED)
                ::_exit(11);
            if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key) != ERROR_FILE_NOT_FOUND)
                ::_exit(12);
            if (Reports().size() != 1)
                ::_exit(13);
            const std::string& told = Reports()[0];
            if (told.find("damaged") == std::string::npos || told.find("cannot be saved") == std::string::npos)
                ::_exit(14);
            if (ReadFile(m_file) != damaged || AfxRegistryWasSetAside())
                ::_exit(15);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(m_file), damaged);
}

TEST_F(RegistryTest, ChangesOfAnotherProgramAreKept)
{
    HKEY key = Create("Software\\Shared");
    ASSERT_EQ(SetString(key, "Mine", "1"), ERROR_SUCCESS);
    // Another program writes while this one keeps the file open.
    EXPECT_EXIT(
        {
            AfxRegistryUseFile(m_file.c_str());
            HKEY k = nullptr;
            RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_ALL_ACCESS, &k);
            ::_exit(SetString(k, "Theirs", "2") == ERROR_SUCCESS ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // This write has to start from the file as it is now and not from the copy in memory, or it
    // would wipe out Theirs.
    ASSERT_EQ(SetString(key, "MineToo", "3"), ERROR_SUCCESS);
    Reload();
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &again), ERROR_SUCCESS);
    EXPECT_EQ(GetString(again, "Mine"), "1");
    EXPECT_EQ(GetString(again, "Theirs"), "2");
    EXPECT_EQ(GetString(again, "MineToo"), "3");
    RegCloseKey(again);
    RegCloseKey(key);
}

TEST_F(RegistryTest, TwoProgramsWritingAtOnceLoseNothing)
{
    // Made before the fork, because the children only open the key and a missing one would fail.
    HKEY key = Create("Software\\Busy");
    RegCloseKey(key);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            AfxRegistryUseFile(m_file.c_str());
            HKEY k = nullptr;
            if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Busy", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
                ::_exit(1);
            for (int i = 0; i < 15; ++i) {
                const std::string name = "P" + std::to_string(c) + "_" + std::to_string(i);
                // Exit status 2 means a failed write and 1 a key that could not be opened; the
                // parent only tells 0 from the rest.
                if (SetString(k, name.c_str(), name) != ERROR_SUCCESS)
                    ::_exit(2);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Reload();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Busy", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 15; ++i) {
            const std::string name = "P" + std::to_string(c) + "_" + std::to_string(i);
            EXPECT_EQ(GetString(key, name.c_str()), name);
        }
    }
    RegCloseKey(key);
    // The file the two left behind can be parsed; a mangled one would have been set aside after
    // the reload.
    EXPECT_FALSE(AfxRegistryWasSetAside());
}

// A batch of changes reaches the file in one write when the batch ends (batches
// nest); reads meanwhile see the changes; a change that fails inside leaves the
// others as they were.
TEST_F(RegistryTest, ABatchWritesItsChangesOnceWhenItEnds)
{
    HKEY key = Create("Software\\Batch");
    ASSERT_EQ(SetString(key, "Old", "0"), ERROR_SUCCESS);
    const std::string before = ReadFile(m_file);
    // Counting starts here, so that the calls of the whole batch can be compared with those of one
    // write.
    AfxFailNthFileCall(0);
    {
        const CRegistryBatch batch;
        for (int i = 1; i <= 20; ++i) {
            const std::string name = "V" + std::to_string(i);
            ASSERT_EQ(SetString(key, name.c_str(), std::to_string(i)), ERROR_SUCCESS);
        }
        {
            // Ending the inner batch must not write; the comparison of the file further down would
            // show it.
            const CRegistryBatch inner;
            ASSERT_EQ(SetString(key, "Old", "changed"), ERROR_SUCCESS);
        }
        // Fails on purpose: the batch must neither undo its other changes nor give up its write.
        EXPECT_EQ(RegDeleteValue(key, "Missing"), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(GetString(key, "V20"), "20");
        EXPECT_EQ(GetString(key, "Old"), "changed");
        EXPECT_EQ(ReadFile(m_file), before) << "nothing written before the batch ends";
    }
    const int batchCalls = AfxFileCallCount();
    EXPECT_NE(ReadFile(m_file), before);
    // One write's file calls, not twenty-one writes'.
    AfxFailNthFileCall(0);
    ASSERT_EQ(SetString(key, "Single", "1"), ERROR_SUCCESS);
    // Equal only if a write takes the same number of calls however much it holds, and if the 21
    // changes came to one write.
    EXPECT_EQ(batchCalls, AfxFileCallCount());
    RegCloseKey(key);
    Reload();
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Batch", 0, KEY_READ, &again), ERROR_SUCCESS);
    EXPECT_EQ(GetString(again, "Old"), "changed");
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(GetString(again, ("V" + std::to_string(i)).c_str()), std::to_string(i));
    RegCloseKey(again);
    EXPECT_TRUE(Reports().empty());
}

// The batch holds the lock: another program's change waits for the batch and is
// kept with it, and a batch whose one write fails keeps the file as it was and says so.
TEST_F(RegistryTest, ABatchKeepsAnotherProgramsChangeAndReportsAFailedWrite)
{
    HKEY key = Create("Software\\Batch");
    ASSERT_EQ(SetString(key, "Kept", "yes"), ERROR_SUCCESS);
    // The other program is started first and told to write once the batch is open.
    int go[2];
    // The child blocks on this pipe until the batch is open. It is forked before that, so it
    // starts without a copy of the batch.
    ASSERT_EQ(::pipe(go), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        char signal = 0;
        if (::read(go[0], &signal, 1) != 1)
            ::_exit(3);
        AfxRegistryUseFile(m_file.c_str());
        HKEY k = nullptr;
        RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Batch", 0, KEY_ALL_ACCESS, &k);
        ::_exit(SetString(k, "Theirs", "2") == ERROR_SUCCESS ? 0 : 1);
    }
    {
        const CRegistryBatch batch;
        ASSERT_EQ(SetString(key, "Mine", "1"), ERROR_SUCCESS);
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        ::usleep(150 * 1000);
        // The pause before this gives the other program time to run into the lock, so MineToo
        // joins the batch while that write waits. Should the other start later, the values
        // expected are the same.
        ASSERT_EQ(SetString(key, "MineToo", "3"), ERROR_SUCCESS);
    }
    ::close(go[0]);
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Reload();
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Batch", 0, KEY_ALL_ACCESS, &again), ERROR_SUCCESS);
    EXPECT_EQ(GetString(again, "Mine"), "1");
    EXPECT_EQ(GetString(again, "Theirs"), "2");
    EXPECT_EQ(GetString(again, "MineToo"), "3");

    const std::string before = ReadFile(m_file);
    AfxFailNthFileCall(1, FileFault::DiskFull);
    {
        const CRegistryBatch batch;
        // Reports success because the change is so far only in memory. The failure comes at the
        // end of the batch, where no return value can carry it, so the report is how the user
        // learns of it.
        EXPECT_EQ(SetString(again, "Lost", "1"), ERROR_SUCCESS);
    }
    AfxFailNthFileCall(0);
    EXPECT_EQ(ReadFile(m_file), before);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("Settings could not be saved"), std::string::npos) << Reports()[0];
    // The failed batch is taken back in memory as well, leaving only what the file has.
    EXPECT_EQ(GetString(again, "Lost"), "<missing>");
    EXPECT_EQ(GetString(again, "Kept"), "yes");
    RegCloseKey(again);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedFilesAreSetAsideAndReported)
{
    // Each text breaks one rule: no heading, an empty file, a value before any key, an open
    // string, g as a hex digit, an unknown escape, a dword without digits, an empty name between
    // two backslashes, a key without its closing bracket, an unknown type.
    const char* damaged[] = {
        "garbage \x01\x02\x03 not a settings file",
        "",
        "STIRPEX REGISTRY 1\n\"Value\"=sz:\"before any key\"\n",
        "STIRPEX REGISTRY 1\n[Software]\n\"Value\"=sz:\"unterminated\n",
        "STIRPEX REGISTRY 1\n[Software]\n\"Value\"=hex:0g\n",
        "STIRPEX REGISTRY 1\n[Software]\n\"Value\"=sz:\"bad \\q escape\"\n",
        "STIRPEX REGISTRY 1\n[Software]\n\"Value\"=dword:\n",
        "STIRPEX REGISTRY 1\n[Software\\\\Twice]\n",
        "STIRPEX REGISTRY 1\n[Software\n",
        "STIRPEX REGISTRY 1\n[Software]\n\"Value\"=text:\"x\"\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // A fresh directory for each text, so the files set aside in earlier rounds cannot be
        // mistaken for this one's.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        WriteFile(m_file, text);
        Reload();
        HKEY key = nullptr;
        // Nothing is taken over from a damaged file, not even the [Software] heading that precedes
        // the bad line in some of them.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        CString aside, reason;
        ASSERT_TRUE(AfxRegistryWasSetAside(&aside, &reason));
        EXPECT_FALSE(reason.IsEmpty());
        EXPECT_EQ(ReadFile(static_cast<LPCTSTR>(aside)), text); // kept, not deleted
        EXPECT_FALSE(fs::exists(m_file));
        // The user is told once, naming the kept file.
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_NE(Reports()[0].find("damaged"), std::string::npos);
        EXPECT_NE(Reports()[0].find(static_cast<LPCTSTR>(aside)), std::string::npos);
        // The program goes on with empty settings and can save again.
        key = Create("Software\\New");
        // The new settings file must not land on the kept one, whose text is compared again
        // afterwards.
        EXPECT_EQ(SetString(key, "V", "ok"), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(ReadFile(static_cast<LPCTSTR>(aside)), text);
        EXPECT_EQ(Reports().size(), 1u);
        Reports().clear();
    }
}

TEST_F(RegistryTest, GoodFileIsNotSetAside)
{
    // A comment before the heading, CR LF line ends, blank lines and upper-case hex digits are all
    // accepted; 0000000A is 10.
    WriteFile(m_file, "; hand-written\r\nSTIRPEX REGISTRY 1\r\n\r\n[Software\\A]\r\n\"X\"=dword:0000000A\r\n");
    Reload();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueEx(key, "X", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 10u);
    EXPECT_FALSE(AfxRegistryWasSetAside());
    RegCloseKey(key);
}

TEST(RegistryTreeTest, TextFormRoundTripsAnyBytes)
{
    RegistryKeyNode root;
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // Bytes 1 to 91 and 93 to 255: NUL is left out, and so is 92, the backslash that separates key
    // names.
    RegistryKeyNode* key = root.FindOrAddChild(all.substr(1, 91) + all.substr(93));
    // The value's name may hold any byte, NUL included; the text has NUL only at its end, where it
    // is the terminator.
    key->SetValue(all, REG_SZ, all.substr(1) + '\0');
    key->SetValue("raw", REG_SZ, all); // embedded NUL: kept in the raw form
    // The explicit length of 5 matters: built from the literal alone, the string would stop after
    // a.
    key->SetValue("multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
    // Three bytes are no proper dword, so the eight-digit form could not give them back; the round
    // trip must keep both type and length.
    key->SetValue("dword3", REG_DWORD, "abc");
    // Has neither values nor children, and must still appear in the text to be there after
    // parsing.
    key->FindOrAddChild("empty child");
    const std::string text = FormatRegistryText(root);
    RegistryKeyNode back;
    std::string error;
    ASSERT_TRUE(ParseRegistryText(text, back, error)) << error << "\n" << text;
    // Compares whole trees, so a key, value or byte lost on the way makes this fail.
    EXPECT_TRUE(back == root) << text;
}

} // namespace
