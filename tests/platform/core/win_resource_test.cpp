#include "platform/core/win_resource.h"

#include "platform/core/byte_order.h"
#include "platform/core/exception.h"
#include "platform/core/win_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A stand-in for the terminology: "~Animal~" -> "Dog", "~~" -> "".
CString ExpandForTest(const CString& text)
{
    CString s = text;
    s.Replace("~Animal~", "Dog");
    s.Replace("~Long~", "A much longer word");
    s.Replace("~~", "");
    return s;
}

class ResourceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        AfxSetResourceTextHook(nullptr);
        for (UINT id : m_strings)
            AfxUnregisterString(id);
    }
    void AddString(UINT id, LPCTSTR text)
    {
        AfxRegisterString(id, text);
        m_strings.push_back(id);
    }
    std::vector<UINT> m_strings;
};

TEST_F(ResourceTest, FindsResourcesByIdAndName)
{
    static const BYTE dialog[] = {1, 2, 3, 4};
    static const BYTE data[] = {9, 8};
    AfxRegisterResource(RT_DIALOG, 4711, dialog, sizeof dialog);
    AfxRegisterResource(RT_RCDATA, "Chunk_Index", data, sizeof data);
    AfxRegisterResource("CUSTOM", 7, data, 1);

    HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(4711), RT_DIALOG);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, res), 4u);
    HGLOBAL loaded = LoadResource(nullptr, res);
    EXPECT_EQ(std::memcmp(LockResource(loaded), dialog, 4), 0);
    EXPECT_EQ(FindResource(nullptr, "#4711", RT_DIALOG), res);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(4711), RT_MENU), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(4712), RT_DIALOG), nullptr);

    HRSRC named = FindResourceEx(nullptr, RT_RCDATA, "chunk_index", 0);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, named), 2u);
    EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(7), "custom"), nullptr);

    // The table keeps its own copy of what a registrar passes.
    {
        std::vector<BYTE> temporary = {5, 6, 7};
        AfxRegisterResource(RT_RCDATA, 4712, temporary.data(), 3);
    }
    HRSRC copied = FindResource(nullptr, MAKEINTRESOURCE(4712), RT_RCDATA);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(static_cast<const BYTE*>(LockResource(LoadResource(nullptr, copied)))[2], 7);
    AfxUnregisterResource(RT_RCDATA, MAKEINTRESOURCE(4712));

    AfxUnregisterResource(RT_DIALOG, MAKEINTRESOURCE(4711));
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(4711), RT_DIALOG), nullptr);
}

// The names of one type come as Windows lists them (text names first, then ids from the
// lowest), until the callback says stop; a type with none is an error.
TEST_F(ResourceTest, EnumeratesTheNamesOfATypeInWindowsOrder)
{
    static const BYTE bytes[] = {1};
    const char* const kType = "ENUMTEST";
    AfxRegisterResource(kType, 300, bytes, 1);
    AfxRegisterResource(kType, "zeta", bytes, 1);
    AfxRegisterResource(kType, 12, bytes, 1);
    AfxRegisterResource(kType, "Alpha", bytes, 1);
    AfxRegisterResource("OTHERTYPE", 1, bytes, 1);
    struct Walk {
        std::vector<std::string> names;
        size_t stopAfter = 100;
    };
    auto collect = [](HMODULE, LPCTSTR, LPTSTR name, LONG_PTR param) -> BOOL {
        auto* walk = reinterpret_cast<Walk*>(param);
        walk->names.push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                                   : std::string(name));
        return walk->names.size() < walk->stopAfter;
    };
    Walk all;
    EXPECT_TRUE(EnumResourceNames(nullptr, kType, collect, reinterpret_cast<LONG_PTR>(&all)));
    EXPECT_EQ(all.names, (std::vector<std::string>{"ALPHA", "ZETA", "#12", "#300"}));
    Walk first;
    first.stopAfter = 1;
    EXPECT_TRUE(EnumResourceNames(nullptr, kType, collect, reinterpret_cast<LONG_PTR>(&first)));
    EXPECT_EQ(first.names, std::vector<std::string>{"ALPHA"});
    Walk none;
    EXPECT_FALSE(EnumResourceNames(nullptr, "NOSUCHTYPE", collect, reinterpret_cast<LONG_PTR>(&none)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_TRUE(none.names.empty());
    for (LPCTSTR name : std::vector<LPCTSTR>{MAKEINTRESOURCE(300), "zeta", MAKEINTRESOURCE(12), "Alpha"})
        AfxUnregisterResource(kType, name);
    AfxUnregisterResource("OTHERTYPE", MAKEINTRESOURCE(1));
}

TEST_F(ResourceTest, TypeValuesAreWin32s)
{
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(RT_STRING), 6u);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(RT_DIALOG), 5u);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(RT_MENU), 4u);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(RT_TOOLBAR), 241u);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(RT_ACCELERATOR), 9u);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(RT_GROUP_ICON), 14u);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(RT_RCDATA), 10u);
}

TEST_F(ResourceTest, StringsAreServedAsWindowsStringBlocks)
{
    AddString(60015, "last of block");
    AddString(60016, "first of next");
    AddString(60017, "\x80\x9F\xE9\xFF");
    // Block 60016/16 + 1 = 3752 holds ids 60000..60015.
    HRSRC block = FindResource(nullptr, MAKEINTRESOURCE(60015 / 16 + 1), RT_STRING);
    ASSERT_NE(block, nullptr);
    const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, block)));
    ASSERT_EQ(SizeofResource(nullptr, block), 15u * 2 + 2 + 13u * 2);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(p[2 * i] | (p[2 * i + 1] << 8), 0) << i;
    EXPECT_EQ(p[30], 13);
    EXPECT_EQ(p[32], 'l');
    EXPECT_EQ(p[33], 0);

    HRSRC next = FindResource(nullptr, MAKEINTRESOURCE(60016 / 16 + 1), RT_STRING);
    ASSERT_NE(next, nullptr);
    const auto* q = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, next)));
    EXPECT_EQ(q[0], 13); // id 60016 first
    // id 60017: bytes 0x80..0xFF kept as code units of the same value.
    const BYTE* second = q + 2 + 26;
    EXPECT_EQ(second[0], 4);
    EXPECT_EQ(second[2], 0x80);
    EXPECT_EQ(second[3], 0x00);
    EXPECT_EQ(second[4], 0x9F);
    EXPECT_EQ(second[8], 0xFF);

    char buffer[64];
    EXPECT_EQ(LoadString(nullptr, 60015, buffer, sizeof buffer), 13);
    EXPECT_STREQ(buffer, "last of block");
    EXPECT_EQ(LoadString(nullptr, 60017, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "\x80\x9F\xE9\xFF");
    EXPECT_EQ(LoadString(nullptr, 60016, buffer, 6), 5); // cut to the buffer
    EXPECT_STREQ(buffer, "first");
    EXPECT_EQ(LoadString(nullptr, 60018, buffer, sizeof buffer), 0);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(61000 / 16 + 1), RT_STRING), nullptr);
}

TEST_F(ResourceTest, RegisteredBlocksAreSplitIntoStrings)
{
    // Block 2 (ids 16..31) with id 16 = "Hi" and id 31 = "\xE9".
    std::vector<BYTE> block;
    auto put = [&](WORD w) { AppendLE16(block, w); };
    put(2);
    put('H');
    put('i');
    for (int i = 0; i < 14; ++i)
        put(0);
    put(1);
    put(0xE9);
    AfxRegisterResource(RT_STRING, 2, block.data(), static_cast<DWORD>(block.size()));
    m_strings.push_back(16);
    m_strings.push_back(31);
    CString text;
    ASSERT_TRUE(AfxGetStringResource(16, text));
    EXPECT_EQ(text, CString("Hi"));
    ASSERT_TRUE(AfxGetStringResource(31, text));
    EXPECT_EQ(text, CString("\xE9"));
    EXPECT_FALSE(AfxGetStringResource(17, text));
}

TEST_F(ResourceTest, AfxLoadStringExpandsOnlyTextsWithTokens)
{
    AfxSetResourceTextHook(&ExpandForTest);
    AddString(61001, "Plain text");
    AddString(61002, "~Animal~ list");
    AddString(61003, "~Long~!");
    char buffer[256];
    EXPECT_EQ(AfxLoadString(61001, buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "Plain text");
    EXPECT_EQ(AfxLoadString(61002, buffer, sizeof buffer), 9); // "Dog list" + 1
    EXPECT_STREQ(buffer, "Dog list");
    // The expansion is cut to the buffer.
    char small[10];
    EXPECT_EQ(AfxLoadString(61003, small, sizeof small), 10);
    EXPECT_STREQ(small, "A much lo");
    // A resource text that does not fit at all gives nothing.
    char tiny[5];
    EXPECT_EQ(AfxLoadString(61001, tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "");
    EXPECT_EQ(AfxLoadString(61999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    try {
        AfxLoadString(61001, nullptr, 10);
        ADD_FAILURE() << "no exception";
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
        e->Delete();
    }
}

TEST_F(ResourceTest, CStringLoadStringAlwaysPassesTheHook)
{
    int calls = 0;
    static int* s_calls = nullptr;
    s_calls = &calls;
    AfxSetResourceTextHook([](const CString& t) {
        ++*s_calls;
        return ExpandForTest(t);
    });
    AddString(61101, "No token \xE9\x80");
    AddString(61102, "~~");
    AddString(61103, "~Animal~ \xE9");
    CString s;
    EXPECT_TRUE(s.LoadString(61101));
    EXPECT_EQ(s, CString("No token \xE9\x80"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s.LoadString(61102));
    EXPECT_EQ(s, CString(""));
    EXPECT_TRUE(s.LoadString(61103));
    EXPECT_EQ(s, CString("Dog \xE9"));
    s = "unchanged";
    EXPECT_FALSE(s.LoadString(61199));
    EXPECT_EQ(s, CString("unchanged"));
}

} // namespace
