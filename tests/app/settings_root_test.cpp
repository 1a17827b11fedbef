// The settings root: the first start of a new major version takes over the
// whole tree of the version before it, and only then.
#include "app/settings_root.h"
#include "foundation/registry_key.h"
#include "platform/gui/win_app.h"

#include <gtest/gtest.h>

namespace {

// Every key these tests touch lies below this one company name, and each carry-over test has
// product names of its own (Breeder, Kennel, Root and so on), so the trees of one test do not meet
// those of another.
const char* const kCompany = "Settings Root Test Ltd";
const CString kBase = CString("Software\\") + kCompany + "\\";

void WriteValue(const char* key, const char* name, DWORD value)
{
    CRegistryKey holder;
    // FALSE here, against TRUE in ReadValue, lets the open make a key that is not there yet. A
    // failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(holder.Open(key, FALSE, KEY_READ | KEY_WRITE, 0, kBase, HKEY_CURRENT_USER));
    ASSERT_TRUE(holder.WriteDWord(name, value));
}

BOOL ReadValue(const char* key, const char* name, DWORD* value)
{
    CRegistryKey holder;
    // A missing key and a missing value both give FALSE, so callers check the result before they
    // trust the number.
    return holder.Open(key, TRUE, KEY_READ, 0, kBase, HKEY_CURRENT_USER) && holder.ReadDWord(name, value);
}

TEST(SettingsRoot, PreviousFolderNameLowersTheLastDigit)
{
    EXPECT_STREQ(GetPreviousVersionFolderName("Stirpex Breeder Edition 4"), "Stirpex Breeder Edition 3");
    EXPECT_STREQ(GetPreviousVersionFolderName("Stirpex 2"), "Stirpex 1");
    // Version 1 has no predecessor: the answer is empty, not "Stirpex 0".
    EXPECT_STREQ(GetPreviousVersionFolderName("Stirpex 1"), "");
    EXPECT_STREQ(GetPreviousVersionFolderName("Stirpex"), "");
    // The digit counts as a version only after a space, and the next case shows that a name must
    // stand before that space.
    EXPECT_STREQ(GetPreviousVersionFolderName("Stirpex4"), "");
    EXPECT_STREQ(GetPreviousVersionFolderName(" 4"), "");
}

TEST(SettingsRoot, NewVersionTakesTheWholeOlderTree)
{
    WriteValue("Breeder 3\\Preferences", "BackupCount", 7);
    WriteValue("Breeder 3\\Preferences\\Deeper", "Level", 2);
    WriteValue("Breeder 3", "Top", 1);
    EXPECT_TRUE(CarryOverPreviousVersionSettings(kCompany, "Breeder 4"));
    DWORD value = 0;
    EXPECT_TRUE(ReadValue("Breeder 4\\Preferences", "BackupCount", &value));
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(ReadValue("Breeder 4\\Preferences\\Deeper", "Level", &value));
    EXPECT_EQ(value, 2u);
    EXPECT_TRUE(ReadValue("Breeder 4", "Top", &value));
    EXPECT_EQ(value, 1u);
    // the older tree stays as it was
    EXPECT_TRUE(ReadValue("Breeder 3\\Preferences", "BackupCount", &value));
}

TEST(SettingsRoot, ExistingSettingsAreNeverOverwritten)
{
    WriteValue("Kennel 3", "Mine", 3);
    WriteValue("Kennel 4", "Mine", 4);
    EXPECT_FALSE(CarryOverPreviousVersionSettings(kCompany, "Kennel 4"));
    DWORD value = 0;
    EXPECT_TRUE(ReadValue("Kennel 4", "Mine", &value));
    EXPECT_EQ(value, 4u);
}

TEST(SettingsRoot, NothingToCarryOver)
{
    // no older settings, a first version, a name without a version digit
    EXPECT_FALSE(CarryOverPreviousVersionSettings(kCompany, "Fresh 5"));
    // The older tree does exist here, so the refusal comes from the version number 1 and not from
    // a lack of settings.
    WriteValue("Early 0", "Old", 1);
    EXPECT_FALSE(CarryOverPreviousVersionSettings(kCompany, "Early 1"));
    // "e" is the character just before "f": lowering the last character without checking that it
    // is a digit would find this tree.
    WriteValue("Lettere", "Old", 1);
    EXPECT_FALSE(CarryOverPreviousVersionSettings(kCompany, "Letterf"));
    CRegistryKey holder;
    // A refused carry-over must not leave an empty key behind.
    EXPECT_FALSE(holder.Open("Fresh 5", TRUE, KEY_READ, 0, kBase, HKEY_CURRENT_USER));
    EXPECT_FALSE(holder.Open("Early 1", TRUE, KEY_READ, 0, kBase, HKEY_CURRENT_USER));
}

TEST(SettingsRoot, TheRootIsWhereTheProgramsSettingsGo)
{
    WriteValue("Root 1\\Preferences", "Carried", 9);
    SetProgramSettingsRoot(kCompany, "Root 2");
    EXPECT_STREQ(GetAppRegistryPath(), kBase + "Root 2\\");
    // The default of 0 differs from the stored 9, so only a carried value passes.
    EXPECT_EQ(AfxGetApp()->GetProfileInt("Preferences", "Carried", 0), 9u);
    AfxGetApp()->WriteProfileInt("Preferences", "Written", 5);
    DWORD value = 0;
    EXPECT_TRUE(ReadValue("Root 2\\Preferences", "Written", &value));
    EXPECT_EQ(value, 5u);
}

} // namespace
