/*
 * Runs CRegistryKey through opening, creating, reading, writing, deleting and copying on top of
 * the temporary registry fixture. The fixture sets an application path, and Open places key names
 * below it unless a base path is passed. Several tests write through one key object and read back
 * through another, or through the plain registry API, so that a result does not rest on a single
 * object's state.
 */
#include "foundation/registry_key.h"

#include "temp_registry.h"

namespace {

class RegistryKeyTest : public TempRegistryTest {
protected:
    void SetUp() override
    {
        TempRegistryTest::SetUp();
        // The trailing backslash matters because key names are put straight after this path:
        // "Terminology" becomes "Software\Maker\Title\Terminology", which CreateWriteReadDelete
        // checks with the plain API.
        SetAppRegistryPath("Software\\Maker\\Title\\", HKEY_CURRENT_USER);
    }
};

TEST_F(RegistryKeyTest, OpenOnlyOfAMissingKeyFails)
{
    CRegistryKey key;
    // TRUE as the second argument asks for an existing key, so nothing is created and the handle
    // stays null after the failure.
    EXPECT_FALSE(key.Open("Nothing", TRUE, KEY_READ));
    EXPECT_EQ(nullptr, key.GetHandle());
}

TEST_F(RegistryKeyTest, CreateWriteReadDelete)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open("Terminology"));
    EXPECT_TRUE(key.WriteString("Father", "Stallion"));
    EXPECT_TRUE(key.WriteDWord("Count", 42));
    EXPECT_TRUE(key.WriteString("Empty", nullptr));
    EXPECT_EQ(0, key.Close());
    EXPECT_EQ(nullptr, key.GetHandle());

    // The values sit below the application path.
    HKEY raw = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\Title\\Terminology", 0, KEY_READ, &raw));
    RegCloseKey(raw);

    CRegistryKey again;
    ASSERT_TRUE(again.Open("Terminology", TRUE, KEY_READ));
    CString text;
    EXPECT_TRUE(again.ReadString("Father", text));
    EXPECT_STREQ("Stallion", (const char*)text);
    DWORD value = 0;
    EXPECT_TRUE(again.ReadDWord("Count", &value));
    EXPECT_EQ(42u, value);
    // A DWORD is not a string; nor is a missing value.
    EXPECT_FALSE(again.ReadString("Count", text));
    EXPECT_FALSE(again.ReadString("Missing", text));
    EXPECT_FALSE(again.ReadDWord("Missing", &value));

    CRegistryKey writer;
    ASSERT_TRUE(writer.Open("Terminology"));
    EXPECT_TRUE(writer.DeleteValue("Father"));
    EXPECT_FALSE(writer.DeleteValue("Father"));
    EXPECT_FALSE(writer.ReadString("Father", text));
}

TEST_F(RegistryKeyTest, EmptyStringValueIsNotReadable)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open("S"));
    // Written through the plain API with a size of 0, so not even a terminating zero is stored.
    // ReadString reports such a value as a failure, although it exists and has the string type.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Zero", 0, REG_SZ, (const BYTE*)"", 0));
    CString text("unchanged");
    EXPECT_FALSE(key.ReadString("Zero", text));
}

TEST_F(RegistryKeyTest, BasePathAndSubKeys)
{
    CRegistryKey base;
    // A base path takes the place of the application path, and both missing levels, Elsewhere and
    // Deep, are created by this one call. The child is later opened by its full path to show where
    // it landed.
    ASSERT_TRUE(base.Open("Elsewhere\\Deep", FALSE, KEY_READ | KEY_WRITE, 0, "Software\\Other\\"));
    CRegistryKey sub;
    ASSERT_TRUE(base.OpenSubKey("Child", sub));
    EXPECT_TRUE(sub.WriteString("v", "1"));
    CRegistryKey check;
    ASSERT_TRUE(check.Open("Child", TRUE, KEY_READ, 0, "Software\\Other\\Elsewhere\\Deep\\"));
    CString text;
    EXPECT_TRUE(check.ReadString("v", text));
}

TEST_F(RegistryKeyTest, RefusedExtraAccessFallsBackToAccessAlone)
{
    // The machine root refuses everything; with extra access asked for the
    // call is repeated once and still fails there.
    CRegistryKey key;
    EXPECT_FALSE(key.Open("X", TRUE, KEY_READ, KEY_WRITE, "Software\\", HKEY_LOCAL_MACHINE));
}

TEST_F(RegistryKeyTest, CopyTreeOfANestedTree)
{
    // Moves the application path to a tree of its own, so that the empty name opened as the source
    // below means "Title 1" itself and the copy takes in Preferences and everything under it.
    SetAppRegistryPath("Software\\Maker\\Title 1\\", HKEY_CURRENT_USER);
    {
        CRegistryKey old;
        ASSERT_TRUE(old.Open("Preferences"));
        old.WriteString("Name", "Caf\xe9");
        old.WriteDWord("Width", 120);
        CRegistryKey deeper;
        ASSERT_TRUE(old.OpenSubKey("Window\\Placement", deeper));
        deeper.WriteString("Rect", "1,2,3,4");
        // The zero in the middle and the 255 show that binary data is copied by its size and not
        // as text. The query below starts with room for 8 bytes and must come back with 3.
        BYTE blob[3] = {1, 0, 255};
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(deeper, "Blob", 0, REG_BINARY, blob, 3));
    }
    CRegistryKey source;
    ASSERT_TRUE(source.Open("", TRUE, 0x20019));
    CRegistryKey target;
    ASSERT_TRUE(target.Open("", FALSE, 0x2001F, 0, "Software\\Maker\\Title 2\\"));
    // TRUE makes the copy descend, here through Preferences and Window to Placement.
    ASSERT_TRUE(source.CopyTree(target, TRUE));

    CRegistryKey copy;
    ASSERT_TRUE(copy.Open("Preferences\\Window\\Placement", TRUE, KEY_READ, 0, "Software\\Maker\\Title 2\\"));
    CString text;
    EXPECT_TRUE(copy.ReadString("Rect", text));
    EXPECT_STREQ("1,2,3,4", (const char*)text);
    BYTE blob[8] = {};
    DWORD size = sizeof blob, type = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(copy, "Blob", nullptr, &type, blob, &size));
    EXPECT_EQ((DWORD)REG_BINARY, type);
    EXPECT_EQ(3u, size);
    EXPECT_EQ(255, blob[2]);
    CRegistryKey prefs;
    ASSERT_TRUE(prefs.Open("Preferences", TRUE, KEY_READ, 0, "Software\\Maker\\Title 2\\"));
    EXPECT_TRUE(prefs.ReadString("Name", text));
    EXPECT_STREQ("Caf\xe9", (const char*)text);
    DWORD width = 0;
    EXPECT_TRUE(prefs.ReadDWord("Width", &width));
    EXPECT_EQ(120u, width);

    // Without recursion only the values of the key itself are copied.
    CRegistryKey flatTarget;
    ASSERT_TRUE(flatTarget.Open("", FALSE, 0x2001F, 0, "Software\\Maker\\Flat\\"));
    CRegistryKey prefSource;
    ASSERT_TRUE(prefSource.Open("Preferences", TRUE, KEY_READ));
    ASSERT_TRUE(prefSource.CopyTree(flatTarget, FALSE));
    CRegistryKey flatChild;
    EXPECT_FALSE(flatChild.Open("Window", TRUE, KEY_READ, 0, "Software\\Maker\\Flat\\"));
    EXPECT_TRUE(flatTarget.ReadString("Name", text));
}

TEST_F(RegistryKeyTest, CopyTreeOfAnEmptyKeyCopiesNothing)
{
    CRegistryKey empty;
    ASSERT_TRUE(empty.Open("Empty"));
    CRegistryKey target;
    ASSERT_TRUE(target.Open("Target"));
    EXPECT_TRUE(empty.CopyTree(target, TRUE));
    // Both counts start at 1, so the zeros expected below can come only from the query itself.
    DWORD subKeys = 1, values = 1;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(target, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                                             nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0u, subKeys);
    EXPECT_EQ(0u, values);
}

} // namespace
