/*
 * Checks how an application's settings are read and written through the profile functions, looking
 * at the result both through them and through the registry calls underneath. The fixture gives
 * each test a registry file in a directory of its own and sets the two names that form the
 * application's key, so no test sees another's values. Naming the file again drops what is in
 * memory, which shows that values reached the disk. The last test runs two processes on one file
 * and checks that no change of either is lost.
 */
#include "platform/core/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the six X characters in place, so the name has to be a writable array
        // and not a literal.
        char tmpl[] = "/tmp/stirpex-profile-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        AfxRegistryUseFile((m_dir / "registry.txt").c_str());
        AfxProfileSetAppName("Breeder");
        AfxProfileSetRegistryKey("Maker");
    }
    void TearDown() override
    {
        // The registry lets go of the file before its directory is removed.
        AfxRegistryUseFile(nullptr);
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

TEST_F(ProfileTest, ValuesLiveUnderTheApplicationKey)
{
    EXPECT_EQ(AfxProfileGetAppRegistryPath(), CString("Software\\Maker\\Breeder"));
    ASSERT_TRUE(AfxProfileWriteInt("Preferences", "Width", -5));
    ASSERT_TRUE(AfxProfileWriteString("Preferences", "Name", "Caf\xE9"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\Breeder\\Preferences", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "Width", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    // Four letters in a one-byte encoding and the closing NUL make 5.
    EXPECT_EQ(size, 5u);
    RegCloseKey(key);

    AfxRegistryUseFile((m_dir / "registry.txt").c_str()); // read back from the file
    // The value comes back unsigned, as 0xFFFFFFFB; the cast restores -5.
    EXPECT_EQ(static_cast<int>(AfxProfileGetInt("Preferences", "Width", 0)), -5);
    EXPECT_EQ(AfxProfileGetString("preferences", "NAME"), CString("Caf\xE9"));

    // A profile name of its own replaces the application's name.
    AfxProfileSetRegistryKey("Maker", "Other");
    EXPECT_EQ(AfxProfileGetString("Preferences", "Name", "none"), CString("none"));
}

TEST_F(ProfileTest, MissingOrForeignValuesGiveTheDefault)
{
    EXPECT_EQ(AfxProfileGetInt("Nowhere", "X", 42), 42u);
    EXPECT_EQ(AfxProfileGetString("Nowhere", "X", "dflt"), CString("dflt"));
    EXPECT_EQ(AfxProfileGetString("Nowhere", "X"), CString(""));
    ASSERT_TRUE(AfxProfileWriteString("S", "Text", "12"));
    EXPECT_EQ(AfxProfileGetInt("S", "Text", 7), 7u); // a string is not an integer
    ASSERT_TRUE(AfxProfileWriteInt("S", "Number", 12));
    EXPECT_EQ(AfxProfileGetString("S", "Number", "d"), CString("d"));
    // Neither start value can pass the checks below, so the failing call itself has to set both to
    // null and 0.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    UINT bytes = 9;
    EXPECT_FALSE(AfxProfileGetBinary("S", "Number", &data, &bytes));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(bytes, 0u);
    // Reading created nothing.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\Breeder\\Nowhere", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(ProfileTest, BinaryBlocks)
{
    // Zero bytes at the start and in the middle would cut the block short if it were handled as
    // text.
    const BYTE block[] = {0, 1, 2, 0xFF, 0, 0x80};
    ASSERT_TRUE(AfxProfileWriteBinary("Windows", "Placement", block, sizeof block));
    BYTE* data = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(AfxProfileGetBinary("Windows", "Placement", &data, &bytes));
    // The read hands over an array that the caller frees with delete[]; this owner does so even
    // when a later check leaves the test.
    std::unique_ptr<BYTE[]> owned(data);
    ASSERT_EQ(bytes, sizeof block);
    EXPECT_EQ(0, std::memcmp(data, block, sizeof block));
    // A null block of length 0 is stored as an empty entry, which the read then finds; it does not
    // delete the entry as a null string does.
    ASSERT_TRUE(AfxProfileWriteBinary("Windows", "Empty", nullptr, 0));
    BYTE* empty = nullptr;
    ASSERT_TRUE(AfxProfileGetBinary("Windows", "Empty", &empty, &bytes));
    delete[] empty;
    EXPECT_EQ(bytes, 0u);
}

TEST_F(ProfileTest, NullValueDeletesEntryAndNullEntryDeletesSection)
{
    ASSERT_TRUE(AfxProfileWriteString("Recent", "Item0", "a"));
    ASSERT_TRUE(AfxProfileWriteString("Recent", "Item1", "b"));
    ASSERT_TRUE(AfxProfileWriteString("Recent", "Item0", nullptr));
    EXPECT_EQ(AfxProfileGetString("Recent", "Item0", "gone"), CString("gone"));
    EXPECT_EQ(AfxProfileGetString("Recent", "Item1"), CString("b"));
    EXPECT_FALSE(AfxProfileWriteString("Recent", "Item0", nullptr)); // nothing left to delete
    EXPECT_FALSE(AfxProfileWriteString("NoSection", "Item0", nullptr));

    // Item1 is still there at this point, so this deletes a section that is not empty, together
    // with its key.
    ASSERT_TRUE(AfxProfileWriteString("Recent", nullptr, nullptr));
    EXPECT_EQ(AfxProfileGetString("Recent", "Item1", "gone"), CString("gone"));
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\Breeder\\Recent", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(ProfileTest, SectionKeysAreCreatedForTheCaller)
{
    HKEY key = AfxProfileGetSectionKey("DocSettings\\home\\db");
    ASSERT_NE(key, nullptr);
    const DWORD v = 3;
    EXPECT_EQ(RegSetValueEx(key, "Zoom", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(AfxProfileGetInt("DocSettings\\home\\db", "Zoom", 0), 3u);
    HKEY app = AfxProfileGetAppRegistryKey();
    ASSERT_NE(app, nullptr);
    DWORD subKeys = 0;
    EXPECT_EQ(RegQueryInfoKey(app, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    // Only DocSettings lies directly below the application's key; home and db are deeper and are
    // not counted.
    EXPECT_EQ(subKeys, 1u);
    RegCloseKey(app);
}

// Entries changed as one step: the texts as stored (a missing entry or one of another type
// reads as ""), an empty text deletes its entry, the section is made when missing.
TEST_F(ProfileTest, StringEntriesAreChangedAsOneStep)
{
    ASSERT_TRUE(AfxProfileWriteString("List", "A", "first"));
    ASSERT_TRUE(AfxProfileWriteInt("List", "C", 7));
    std::vector<CString> seen;
    // The texts arrive in the order of the names and are written back by the same positions. Here
    // A is emptied and so deleted, B is new, and C turns from a number into a string.
    ASSERT_TRUE(AfxProfileChangeStrings("List", {"A", "B", "C"}, [&](std::vector<CString>& texts) {
        seen = texts;
        texts = {"", "second", "third"};
    }));
    EXPECT_EQ((std::vector<CString>{"first", "", ""}), seen);
    EXPECT_EQ(AfxProfileGetString("List", "A", "gone"), CString("gone"));
    EXPECT_EQ(AfxProfileGetString("List", "B"), CString("second"));
    EXPECT_EQ(AfxProfileGetString("List", "C"), CString("third"));

    ASSERT_TRUE(AfxProfileChangeStrings("New", {"One"}, [](std::vector<CString>& texts) { texts[0] = "1"; }));
    EXPECT_EQ(AfxProfileGetString("New", "One"), CString("1"));
}

// Two programs that each put their own names at the top of one list, read and written back
// whole each time, find all of them there at the end.
TEST_F(ProfileTest, TwoProgramsChangingOneListAtOnceLoseNothing)
{
    const int kEach = 15;
    std::vector<CString> entries;
    // As many slots as there will be changes, 2 * 15 = 30, so each pop_back drops an empty text
    // and not a name.
    for (int i = 0; i < 2 * kEach; ++i)
        entries.emplace_back(("Entry" + std::to_string(i)).c_str());
    const std::string file = (m_dir / "registry.txt").string();
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // The child starts again from the file and not from the state copied by fork. It
            // leaves through _exit, so neither the fixture's clean-up nor the parent's exit
            // handlers run in it.
            AfxRegistryUseFile(file.c_str());
            for (int i = 0; i < kEach; ++i) {
                const CString name = ("P" + std::to_string(c) + "_" + std::to_string(i)).c_str();
                // Insert and pop_back keep the number of texts equal to the number of entries.
                // Reading, changing and writing must be one step, or the other program's latest
                // name would be overwritten.
                const BOOL ok = AfxProfileChangeStrings("Shared", entries, [&](std::vector<CString>& texts) {
                    texts.insert(texts.begin(), name);
                    texts.pop_back();
                });
                if (!ok)
                    ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    AfxRegistryUseFile(file.c_str());
    std::vector<std::string> list;
    for (const CString& entry : entries)
        list.emplace_back(AfxProfileGetString("Shared", entry).GetString());
    for (int c = 0; c < 2; ++c) {
        // each program's names, newest first, in the order it put them there
        std::vector<std::string> own;
        for (const std::string& name : list)
            if (name.rfind("P" + std::to_string(c) + "_", 0) == 0)
                own.push_back(name);
        std::vector<std::string> expected;
        // Only the order within one program is fixed, 14 down to 0; how the two interleave depends
        // on timing, which is why each program's names are filtered out first.
        for (int i = kEach - 1; i >= 0; --i)
            expected.push_back("P" + std::to_string(c) + "_" + std::to_string(i));
        EXPECT_EQ(expected, own);
    }
}

} // namespace
