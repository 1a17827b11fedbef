#include "document/kn_doc.h"
#include "document/reg_doc_settings.h"
#include "foundation/string_array_codec.h"
#include "storage/reg.h"
#include "tests/document/doc_test_util.h"

namespace {

CString Options(std::initializer_list<const char*> entries)
{
    CStringArray options;
    for (const char* pszEntry : entries)
        options.Add(pszEntry);
    return EncodeStringArray(options);
}

TEST(RegDocSettings, EntriesMissingForARegisterReadAsTheirDefaults)
{
    CRegDocSettings settings;
    settings.m_indexNames.Add("s-c-all-byname");
    EXPECT_EQ(settings.GetIndexName(0), "s-c-all-byname");
    EXPECT_EQ(settings.GetIndexName(1), "");
    EXPECT_EQ(settings.GetFormName(1, 0), "");
    EXPECT_EQ(settings.GetDataView(1), 0u);
    EXPECT_EQ(settings.GetZoom(0), 20u);
    EXPECT_EQ(settings.GetViewOption(1, "k", 9), 9u);
}

TEST(RegDocSettings, WritingBeyondAListGrowsItWithEmptyEntries)
{
    CRegDocSettings settings;
    settings.SetFormName(1, 0, "Pedigree");
    ASSERT_EQ(settings.m_formNames.GetSize(), 2);
    EXPECT_EQ(settings.m_formNames[0], "");
    EXPECT_EQ(settings.GetFormName(1, 0), "Pedigree");
    // Only forms of kind 0 are kept.
    settings.SetFormName(0, 2, "Other");
    EXPECT_EQ(settings.GetFormName(0, 2), "");
    EXPECT_EQ(settings.m_formNames[0], "");
    settings.SetDataView(1, 3);
    ASSERT_EQ(settings.m_dataViews.GetSize(), 2);
    EXPECT_EQ(settings.m_dataViews[0], 0u);
    settings.SetIndexName(1, nullptr);
    EXPECT_EQ(settings.m_indexNames.GetSize(), 2);
    EXPECT_EQ(settings.GetIndexName(1), "");
    EXPECT_EQ(settings.m_formSavedAsNames.GetSize(), 0);
}

TEST(RegDocSettings, ViewOptionsAreFoundByTheirExactKey)
{
    struct {
        const char* pszKey;
        DWORD nExpected;
    } cases[] = {{"k", 3}, {"K", 7}, {"", 7}, {"margin", 12}, {"kk", 4294967295u}, {"none", 7}};
    CRegDocSettings settings;
    settings.m_viewOptions.Add("");
    settings.m_viewOptions.Add(Options({"k.x", "k.3", ".5", "margin.12", "kk.4294967295", "noperiod"}));
    for (const auto& c : cases)
        EXPECT_EQ(settings.GetViewOption(1, c.pszKey, 7), c.nExpected) << c.pszKey;
    // An empty entry and one that does not decode give the default.
    EXPECT_EQ(settings.GetViewOption(0, "k", 7), 7u);
    settings.m_viewOptions[1] = "a3,k.";
    EXPECT_EQ(settings.GetViewOption(1, "k", 7), 7u);
}

TEST(RegDocSettings, RegistersKeepTheirCurrentIndexInTheDatabaseSettings)
{
    CKnDoc doc;
    doc.GetAnimals().SetCurrentIndexName("s-a-all-byname");
    EXPECT_EQ(doc.GetDocSettings().GetIndexName(1), "s-a-all-byname");
    EXPECT_EQ(doc.GetDocSettings().GetIndexName(0), "");
    EXPECT_EQ(doc.GetAnimals().GetCurrentIndexName(), "s-a-all-byname");
    EXPECT_EQ(doc.GetContacts().GetCurrentIndexName(), "");
}

} // namespace
