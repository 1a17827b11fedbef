// Import columns and text-file import layouts: their stored texts read back equal, texts
// that do not fit the register are refused, and the duplicate check of a column list.
#include "tests/interchange/import_test_support.h"

#include "fields/field_array.h"
#include "foundation/string_array_codec.h"
#include "interchange/import_field_list.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_item.h"

namespace {

using ImportTextItemTest = ImportTest;

TEST_F(ImportTextItemTest, TextFormsReadBackOrAreRefused)
{
    struct Case {
        const char* pszText;
        bool bReads;
        const char* pszWritten; // what reads back is written as
    };
    const Case cases[] = {
        {"+BIRT|DATE;47;0;1;1;", true, "+BIRT|DATE;47;0;1;1;"},
        {"47;0;5;3;dd/mm/yyyy", true, "+;47;0;5;3;dd/mm/yyyy"},
        {"+;34;0;1;1;0,a;b,c;d", true, "+;34;0;1;1;0,a;b,c;d"},
        {"+;1;0;7;2;", true, "+;1;0;7;2;"},
        {"+;45;34;1;1;", true, "+;45;34;1;1;"},
        {"+;45;0;1;1;", false, ""},   // a link found by nothing
        {"+;34;34;1;1;", false, ""},  // a plain field with a link field
        {"+;45;999;1;1;", false, ""}, // a link field that is no field
        {"+;89;0;1;1;", false, ""},   // no such field
        {"+;0;0;1;1;", false, ""},
        {"", false, ""},
        {"+BIRT", false, ""},
        {"+;34;0;x;1;", false, ""},
        {"+;34;0;1;1", false, ""},
    };
    for (const Case& c : cases) {
        CImportTextItem item;
        ASSERT_EQ(c.bReads, bool(item.LoadFromString(c.pszText, Animals()))) << c.pszText;
        if (c.bReads) {
            EXPECT_STREQ(c.pszWritten, item.SaveToString().GetString()) << c.pszText;
        }
    }
}

TEST_F(ImportTextItemTest, DuplicateFieldsAreFound)
{
    CFieldArray allowed;
    BuildImportFieldList(allowed, Animals());
    const auto make = [&](const char* pszText) {
        auto pItem = CImportTextItem::FromString(pszText, Animals(), allowed);
        EXPECT_NE(nullptr, pItem) << pszText;
        return pItem;
    };
    struct Case {
        std::vector<const char*> items;
        bool bDuplicate;
    };
    const Case cases[] = {
        {{"+;1;0;1;1;", "+;1;0;1;1;"}, false},
        {{"+;34;0;1;1;", "+;36;0;1;1;"}, false},
        {{"+;34;0;1;1;", "+;1;0;1;1;", "+;34;0;1;1;"}, true},
        {{"+;45;34;1;1;", "+;45;34;1;1;"}, true},
        {{"+;45;34;1;1;", "+;45;53;1;1;"}, false},
        {{"+;45;34;1;1;", "+;46;34;1;1;", "+;34;0;1;1;"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CImportTextItem>> owned;
        std::vector<const CImportTextItem*> items;
        for (const char* pszText : c.items) {
            owned.push_back(make(pszText));
            items.push_back(owned.back().get());
        }
        const CString strMessage = CImportTextItem::CheckDuplicates(items, Animals());
        EXPECT_EQ(c.bDuplicate, strMessage.Find("Duplicate field detected") == 0) << strMessage.GetString();
        if (!c.bDuplicate) {
            EXPECT_TRUE(strMessage.IsEmpty()) << strMessage.GetString();
        }
    }
    EXPECT_STREQ("No import fields were specified.", CImportTextItem::CheckDuplicates({}, Animals()).GetString());
}

TEST_F(ImportTextItemTest, PositionsOfFixedWidthColumns)
{
    struct Case {
        int nColumn, nWidth;
        bool bValid;
    };
    const Case cases[] = {{1, 1, true},    {2000, 48, true}, {2000, 49, false}, {0, 5, false},
                          {1, 1024, true}, {1, 1025, false}, {5, 0, false},     {2147483647, 1024, false}};
    for (const Case& c : cases) {
        CImportTextItem item;
        item.m_nColumn = c.nColumn;
        item.m_nWidth = c.nWidth;
        EXPECT_EQ(c.bValid, bool(item.IsPositionValid())) << c.nColumn << "," << c.nWidth;
    }
}

TEST(ImportTextFileLayoutTest, StoredTextsReadBackEqual)
{
    CImportTextFileLayout fresh;
    EXPECT_EQ(121, fresh.m_nObjectValue);
    EXPECT_TRUE(fresh.m_bDelimited);
    EXPECT_EQ(1, fresh.m_nDelimiterKind);
    EXPECT_EQ(0, fresh.m_nQuoteKind);
    EXPECT_TRUE(fresh.m_bIgnoreHeaderLine);

    CImportTextFileLayout set;
    set.m_bDelimited = FALSE;
    set.m_nDelimiterKind = 7;
    set.m_strOtherDelimiter = ";";
    set.m_nQuoteKind = 3;
    set.m_strOtherQuote = "\xA7";
    set.m_items.Add("+;34;0;10;1;");
    set.m_items.Add("+;1;0;5;11;a;b");
    set.m_bIgnoreHeaderLine = FALSE;
    for (const CImportTextFileLayout* pLayout : {&fresh, &set}) {
        CImportTextFileLayout read;
        read.m_nObjectValue = pLayout->m_nObjectValue;
        ASSERT_TRUE(read.LoadFromString(pLayout->SaveToString()));
        EXPECT_TRUE(read.IsEqual(pLayout));
    }
}

TEST(ImportTextFileLayoutTest, OlderAndBrokenTextsAreRead)
{
    const auto text = [](std::vector<const char*> entries) {
        CStringArray array;
        for (const char* psz : entries)
            array.Add(psz);
        return EncodeStringArray(array);
    };
    struct Case {
        CString strText;
        bool bReads;
        bool bHeader;
    };
    const Case cases[] = {
        {text({"a", "t", "1", "", "2", "", "a0,"}), true, true},
        {text({"b", "t", "1", "", "2", "", "a0,", "f"}), true, false},
        {text({"b", "t", "1", "", "2", "", "a0,"}), false, true},
        {text({"a", "t", "1", "", "2", "", "a0,", "f"}), false, true},
        {text({"b", "x", "1", "", "2", "", "a0,", "f"}), false, true},
        {text({"b", "t", "one", "", "2", "", "a0,", "f"}), false, true},
        {text({"b", "t", "1", "", "2", "", "", "f"}), false, true},
        {"garbage", false, true},
        {"", false, true},
    };
    for (const Case& c : cases) {
        CImportTextFileLayout layout;
        EXPECT_EQ(c.bReads, bool(layout.LoadFromString(c.strText))) << c.strText.GetString();
        if (c.bReads) {
            EXPECT_EQ(c.bHeader, bool(layout.m_bIgnoreHeaderLine)) << c.strText.GetString();
        }
    }
}

} // namespace
