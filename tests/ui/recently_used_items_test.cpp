#include "ui/recently_used_items.h"

#include "foundation/registry_key.h"
#include "foundation/string_array_codec.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

namespace {

CString Joined(const CRecentlyUsedItems& list)
{
    CString text;
    for (int i = 0; i < list.GetCount(); ++i)
        text += (i ? "," : "") + list.GetAt(i);
    return text;
}

} // namespace

TEST(RecentlyUsedItems, AddMovesToFrontAndDropsOldest)
{
    CRecentlyUsedItems list;
    list.Add("c");
    list.Add("b");
    list.Add("a");
    list.Add("b");
    EXPECT_STREQ("b,a,c", (const char*)Joined(list));
    list.Add("");
    EXPECT_EQ(3, list.GetCount());
    for (int i = 0; i < 9; ++i) {
        CString item;
        item.Format("x%d", i);
        list.Add(item);
    }
    EXPECT_EQ(9, list.GetCount());
    EXPECT_STREQ("x8", (const char*)list.GetAt(0));
    list.RemoveAt(-1);
    list.RemoveAt(9);
    EXPECT_EQ(9, list.GetCount());
    list.RemoveAt(0);
    EXPECT_STREQ("x7", (const char*)list.GetAt(0));
}

TEST(RecentlyUsedItems, PathModeNormalises)
{
    CRecentlyUsedItems list;
    list.m_nMode = 1;
    list.Add(" C:/Data/ ");
    list.Add("C:\\");
    list.Add("/home/user/db/");
    list.Add("/");
    EXPECT_STREQ("/,/home/user/db,C:\\,C:\\Data", (const char*)Joined(list));
}

TEST(RecentlyUsedItems, TextForm)
{
    CRecentlyUsedItems empty;
    CStringArray outer;
    ASSERT_TRUE(DecodeStringArray(empty.SaveToText(), outer));
    ASSERT_EQ(4, (int)outer.GetSize());
    EXPECT_STREQ("a", (const char*)outer[0]);
    EXPECT_STREQ("f", (const char*)outer[1]);
    EXPECT_STREQ("9", (const char*)outer[2]);

    CRecentlyUsedItems list;
    list.m_nMax = 3;
    list.Add("one");
    list.Add("two, with comma");
    CRecentlyUsedItems back;
    ASSERT_TRUE(back.LoadFromText(list.SaveToText()));
    EXPECT_EQ(3u, back.m_nMax);
    EXPECT_STREQ("two, with comma,one", (const char*)Joined(back));
    EXPECT_FALSE(back.LoadFromText("nonsense"));
    EXPECT_FALSE(back.LoadFromText(""));
}

TEST(RecentlyUsedItems, RegistryFormAndBadValues)
{
    SetAppRegistryPath("Software\\Dralec Technologies Ltd\\Stirpex Tests\\", HKEY_CURRENT_USER);
    CRegistryKey key;
    ASSERT_TRUE(key.Open("Test\\Recent"));
    CRecentlyUsedItems list;
    list.Add("first");
    list.Add("second");
    ASSERT_TRUE(list.ExchangeWithRegistry(TRUE, &key, nullptr));
    CRecentlyUsedItems back;
    ASSERT_TRUE(back.ExchangeWithRegistry(FALSE, &key, nullptr));
    EXPECT_STREQ("second,first", (const char*)Joined(back));
    key.WriteDWord("Max", 12);
    back.ExchangeWithRegistry(FALSE, &key, nullptr);
    EXPECT_EQ(9u, back.m_nMax);
    key.WriteDWord("Max", 3);
    key.WriteDWord("Count", 5);
    back.ExchangeWithRegistry(FALSE, &key, nullptr);
    EXPECT_EQ(0, back.GetCount());
    key.Close();
}

TEST(RecentlyUsedItems, ArchiveFormAndWrongVersion)
{
    CRecentlyUsedItems list;
    list.Add("kept");
    CRecentlyUsedItems back;
    LoadObject(StoreObject(list), back);
    EXPECT_STREQ("kept", (const char*)Joined(back));
    bool thrown = false;
    try {
        CRecentlyUsedItems newer;
        LoadObject({2}, newer); // a wrong version
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}
