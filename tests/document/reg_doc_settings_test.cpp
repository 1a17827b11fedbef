/*
 * Checks how the settings of a database are kept in memory and carried to and from the registry.
 * Most settings are lists indexed by register number, and the tests pin what a missing entry reads
 * as, how a write past the end grows the list and what text that does not decode loads as. The
 * registry tests write one object with TransferWithRegistry and FALSE, read a second one with TRUE
 * under the same file name, and compare the two. The last ones cover the additional settings of
 * CKnDocSettings and the text format of CRecentlyUsedItems.
 */
#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "document/reg_doc_settings.h"
#include "foundation/registry_key.h"
#include "foundation/string_array_codec.h"
#include "storage/reg.h"
#include "tests/document/doc_test_util.h"
#include "ui/recently_used_items.h"

#include <unistd.h>

namespace {

// Builds the stored form of one register's view options: strings of key, period and number,
// encoded together into a single text.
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
    // With no list at all the zoom reads as 20. An entry that exists merely because the list grew
    // past it reads as 18 instead, as a later test shows.
    EXPECT_EQ(settings.GetZoom(0), 20u);
    EXPECT_EQ(settings.GetViewOption(1, "k", 9), 9u);
}

TEST(RegDocSettings, WritingBeyondAListGrowsItWithEmptyEntries)
{
    CRegDocSettings settings;
    settings.SetFormName(1, 0, "Pedigree");
    // Register 1 needs a list of two, so an empty entry for register 0 is made on the way.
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
    // A null name is stored as an empty text, but the list still grows to reach register 1.
    settings.SetIndexName(1, nullptr);
    EXPECT_EQ(settings.m_indexNames.GetSize(), 2);
    EXPECT_EQ(settings.GetIndexName(1), "");
    // The lists grow independently: writing names, views and forms has left this one untouched.
    EXPECT_EQ(settings.m_formSavedAsNames.GetSize(), 0);
}

TEST(RegDocSettings, ViewOptionsAreFoundByTheirExactKey)
{
    struct {
        const char* pszKey;
        // For "k" the entry "k.x" has no number and is passed over, so "k.3" supplies the 3. "K"
        // misses because case counts, and "kk" gets its own value rather than that of "k".
        // 4294967295 is the largest DWORD, so the number has to be read as unsigned. Keys without
        // a usable entry give the 7 passed as the default.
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
    // Animals are register 1 and contacts register 0, so setting the animals' index fills entry 1
    // and leaves entry 0 empty.
    EXPECT_EQ(doc.GetDocSettings().GetIndexName(1), "s-a-all-byname");
    EXPECT_EQ(doc.GetDocSettings().GetIndexName(0), "");
    EXPECT_EQ(doc.GetAnimals().GetCurrentIndexName(), "s-a-all-byname");
    EXPECT_EQ(doc.GetContacts().GetCurrentIndexName(), "");
}

} // namespace

namespace {

// A database name of its own per test run, so that runs never share settings.
CString ScratchDatabasePath(const char* pszName)
{
    CString strPath;
    // The process number has to be in the file name, since the registry key is made from that name
    // without its folder. Callers that want another folder cut off the six characters of "/data/"
    // with Mid(6), so the prefix must keep that length.
    strPath.Format("/data/%s-%d.GZK", pszName, int(getpid()));
    return strPath;
}

void FillEverySetting(CRegDocSettings& settings)
{
    // The values sit at the edges of what has to survive the trip: empty texts, commas and
    // backslashes that could be taken for separators, a letter outside ASCII, zero, and the
    // largest DWORD.
    settings.SetIndexName(0, "s-c-all-byname");
    settings.SetIndexName(1, "");
    settings.SetDataView(1, 0xFFFFFFFFu);
    settings.SetFormName(1, 0, "Pedigree, 5 generations");
    settings.m_formSavedAsNames.Add("");
    settings.m_formSavedAsNames.Add("saved,as");
    settings.SetExportData(0, "a2,1,1,xy");
    settings.SetImportTextData(1, "\xe9t\xe9");
    settings.m_textFormPrintData.Add("plain");
    settings.SetZoom(1, 0);
    settings.SetDocViewOption(1, "grid", 4294967295u);
    settings.SetIndexPosition(1, "", 0);
    settings.SetIndexPosition(0, "s-c-all-byname", 99999);
    settings.SetIndexPosition(1, "byreg", CRegDocSettings::NO_POSITION);
    // Asking for the list of register 1 is enough to create it, along with the one for register 0
    // before it.
    settings.GetRecentItemsList(1).Add("second list");
    settings.m_textFormPrintLists.push_back(std::make_unique<CRecentlyUsedItems>());
    settings.m_textFormPrintLists[0]->Add("text print");
    settings.m_nInconsistencyChecks = 0x80000001u;
    settings.SetSimilaritySearchData(0, "first");
    // 15 is the last slot that is kept; 16 and -1 are ignored, as a later test shows.
    settings.SetSimilaritySearchData(15, "last");
    settings.m_miscSettings.SetAt("empty", "");
    settings.m_miscSettings.SetAt("Note", "a,b\\c");
}

void ExpectListsEqual(const std::vector<std::unique_ptr<CRecentlyUsedItems>>& actual,
                      const std::vector<std::unique_ptr<CRecentlyUsedItems>>& expected)
{
    // Must hold before the loop, which indexes both vectors. It leaves this helper alone, so the
    // calling test goes on after a failure.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i]->SaveToText(), expected[i]->SaveToText()) << i;
}

void ExpectStringsEqual(const CStringArray& actual, const CStringArray& expected)
{
    // Comparing the encoded texts covers the number of strings and their contents in one step.
    EXPECT_EQ(EncodeStringArray(actual), EncodeStringArray(expected));
}

} // namespace

TEST(RegDocSettings, EverySettingComesBackFromTheRegistryAsWritten)
{
    const CString strPath = ScratchDatabasePath("EverySetting");
    CRegDocSettings written;
    FillEverySetting(written);
    ASSERT_TRUE(written.TransferWithRegistry(strPath, FALSE));

    CRegDocSettings read;
    // Values that the stored settings lack are planted first, so that a load which merged instead
    // of replacing would show: the index list would stay four entries long and the extra name
    // would remain in the map.
    read.SetIndexName(3, "left over");
    read.m_miscSettings.SetAt("left", "over");
    ASSERT_TRUE(read.TransferWithRegistry(strPath, TRUE));
    ExpectStringsEqual(read.m_indexNames, written.m_indexNames);
    ASSERT_EQ(read.m_dataViews.GetSize(), 2);
    EXPECT_EQ(read.m_dataViews[1], 0xFFFFFFFFu);
    ExpectStringsEqual(read.m_formNames, written.m_formNames);
    ExpectStringsEqual(read.m_formSavedAsNames, written.m_formSavedAsNames);
    ExpectStringsEqual(read.m_exportData, written.m_exportData);
    ExpectStringsEqual(read.m_textFormPrintData, written.m_textFormPrintData);
    ExpectStringsEqual(read.m_importTextData, written.m_importTextData);
    // SetZoom(1, 0) had to create an entry for register 0, and that filler of 18 was stored and
    // read like any other value. The 0 of register 1 also comes back as a value and is not
    // mistaken for a missing one.
    EXPECT_EQ(read.GetZoom(0), 18u);
    EXPECT_EQ(read.GetZoom(1), 0u);
    EXPECT_EQ(read.GetViewOption(1, "grid", 0), 4294967295u);
    EXPECT_TRUE(read.m_indexPositions == written.m_indexPositions);
    EXPECT_EQ(read.GetIndexPosition(0, "s-c-all-byname"), 99999);
    EXPECT_EQ(read.GetIndexPosition(1, ""), 0);
    ExpectListsEqual(read.m_formPrintLists, written.m_formPrintLists);
    ExpectListsEqual(read.m_textFormPrintLists, written.m_textFormPrintLists);
    EXPECT_EQ(read.m_nInconsistencyChecks, 0x80000001u);
    for (int i = 0; i < CRegDocSettings::SIMILARITY_SEARCH_SLOTS; ++i)
        EXPECT_EQ(read.GetSimilaritySearchData(i), written.GetSimilaritySearchData(i)) << i;
    EXPECT_TRUE(read.m_miscSettings == written.m_miscSettings);
}

TEST(RegDocSettings, DatabasesOfOneFileNameShareTheirKey)
{
    struct Case {
        const char* pszPath;
        const char* pszKey;
    };
    // The key is the file name in lower case, whatever stands before the last slash, backslash or
    // drive colon. A path without a file name gives an empty key.
    const Case cases[] = {
        {"C:\\Data\\Dogs.gzk", "DocSettings\\dogs.gzk"},
        {"D:\\Backup\\DOGS.GZK", "DocSettings\\dogs.gzk"},
        {"/home/breeder/Dogs.gzk", "DocSettings\\dogs.gzk"},
        {"Dogs.gzk", "DocSettings\\dogs.gzk"},
        {"C:Dogs.gzk", "DocSettings\\dogs.gzk"},
        {"", ""},
        {"/home/breeder/", ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CRegDocSettings::GetRegistryKeyName(test.pszPath), test.pszKey) << test.pszPath;

    const CString strPath = ScratchDatabasePath("Shared");
    CRegDocSettings written;
    written.SetIndexName(1, "byname");
    // Mid(6) strips "/data/", so both paths have the same file name under different folders. The
    // read below also uses lower case, which must lead to the same key.
    ASSERT_TRUE(written.TransferWithRegistry("/one/folder/" + strPath.Mid(6), FALSE));
    CRegDocSettings read;
    ASSERT_TRUE(read.TransferWithRegistry("/other/" + strPath.Mid(6).MakeLower(), TRUE));
    EXPECT_EQ(read.GetIndexName(1), "byname");
}

TEST(RegDocSettings, AnUntitledDatabaseNeitherReadsNorWrites)
{
    CRegDocSettings settings;
    settings.SetIndexName(0, "kept");
    // Returns TRUE although nothing was transferred: having no file name is not an error. The name
    // set above survives, so the load does not clear the object first either.
    EXPECT_TRUE(settings.TransferWithRegistry("", TRUE));
    EXPECT_EQ(settings.GetIndexName(0), "kept");
    EXPECT_TRUE(settings.TransferWithRegistry("", FALSE));
}

TEST(RegDocSettings, OldZoomCodesAreRenumberedAndBadValuesLoadEmpty)
{
    const CString strPath = ScratchDatabasePath("OldZooms");
    CRegistryKey key;
    ASSERT_TRUE(key.Open(CRegDocSettings::GetRegistryKeyName(strPath)));
    // Marks the stored zooms as using the old codes, so that the load renumbers them.
    key.WriteDWord("Schema", 0);
    // The first number is the count, so there are five zooms: 2 becomes 5, 11 becomes 18, 13
    // becomes 20, 0 stays 0 and 14 becomes 18.
    key.WriteString("Zooms", "5,2,11,13,0,14");
    // Three strings cannot be divided into pairs of name and value, so the whole map loads empty.
    CStringArray three;
    three.Add("a");
    three.Add("b");
    three.Add("c");
    key.WriteString("MiscSettings", EncodeStringArray(three));
    CStringArray positions;
    // Names and positions alternate. A name is the register number, an underscore and the index
    // name, so the first pair gives register 1 the position 12 under an empty index name. The
    // second pair has no number and yields no position.
    positions.Add("1_");
    positions.Add("12");
    positions.Add("0_x");
    positions.Add("not a number");
    key.WriteString("IndexPositions", EncodeStringArray(positions));
    key.WriteString("Indexes", "not compact");
    key.WriteString("MRUDocFormPrint_0", CRecentlyUsedItems().SaveToText());
    // The numbered lists are read until one fails to decode. The broken list 1 ends the reading,
    // so one list is loaded and the good list 2 is not reached.
    key.WriteString("MRUDocFormPrint_1", "broken");
    key.WriteString("MRUDocFormPrint_2", CRecentlyUsedItems().SaveToText());
    key.Close();

    CRegDocSettings read;
    ASSERT_TRUE(read.TransferWithRegistry(strPath, TRUE));
    ASSERT_EQ(read.m_zooms.GetSize(), 5);
    const DWORD expected[] = {5, 18, 20, 0, 18};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(read.m_zooms[i], expected[i]) << i;
    EXPECT_EQ(read.m_miscSettings.GetCount(), 0);
    EXPECT_EQ(read.GetIndexPosition(1, ""), 12);
    EXPECT_EQ(read.GetIndexPosition(0, "x"), CRegDocSettings::NO_POSITION);
    EXPECT_EQ(read.m_indexNames.GetSize(), 0);
    EXPECT_EQ(read.m_formPrintLists.size(), 1u);

    // Written again, the codes are this build's and load unchanged.
    ASSERT_TRUE(read.TransferWithRegistry(strPath, FALSE));
    CRegDocSettings again;
    ASSERT_TRUE(again.TransferWithRegistry(strPath, TRUE));
    EXPECT_EQ(again.GetZoom(1), 18u);
    EXPECT_EQ(again.GetZoom(2), 20u);
}

TEST(RegDocSettings, SettersGrowTheirListsAndKeepTheirBounds)
{
    CRegDocSettings settings;
    EXPECT_EQ(settings.GetZoom(0), 20u);
    settings.SetZoom(1, 7);
    // Register 0 had no entry before and read as 20. Writing register 1 created one for it, and
    // such a filler holds 18.
    EXPECT_EQ(settings.GetZoom(0), 18u);
    EXPECT_EQ(settings.GetZoom(1), 7u);

    settings.m_viewOptions.Add(Options({"a.3", "b.1"}));
    // The key "a" exists and changes in place, while "c" is new and goes to the end, so the order
    // of the other options stays as it was.
    settings.SetDocViewOption(0, "a", 5);
    settings.SetDocViewOption(0, "c", 2);
    EXPECT_EQ(settings.m_viewOptions[0], Options({"a.5", "b.1", "c.2"}));
    settings.SetDocViewOption(2, "A", 1);
    EXPECT_EQ(settings.m_viewOptions[1], "");
    EXPECT_EQ(settings.m_viewOptions[2], Options({"A.1"}));

    // The slots run from 0 to 15. Writing outside them does nothing, and reading outside them
    // gives an empty text.
    settings.SetSimilaritySearchData(16, "never");
    settings.SetSimilaritySearchData(-1, "never");
    EXPECT_EQ(settings.GetSimilaritySearchData(16), "");
    EXPECT_EQ(settings.GetExportData(4), "");
    EXPECT_EQ(settings.GetIndexPosition(1, "unseen"), CRegDocSettings::NO_POSITION);

    CRecentlyUsedItems list;
    list.m_nMode = 1;
    list.m_nMax = 4;
    list.Add("/one");
    settings.SetRecentItemsList(2, list);
    // Setting register 2 on an empty vector also creates the lists for registers 0 and 1.
    ASSERT_EQ(settings.m_formPrintLists.size(), 3u);
    EXPECT_EQ(settings.GetRecentItemsList(2).SaveToText(), list.SaveToText());

    settings.Reset();
    // 20 again rather than 18: the list itself is gone, not just its values.
    EXPECT_EQ(settings.GetZoom(0), 20u);
    EXPECT_TRUE(settings.m_formPrintLists.empty());
    EXPECT_EQ(settings.m_viewOptions.GetSize(), 0);
}

TEST(KnDocSettings, ItsOwnSettingsComeBackAsWrittenAndResetToTheirDefaults)
{
    const CString strPath = ScratchDatabasePath("KnSettings");
    CKnDocSettings written;
    written.SetIndexName(1, "by-sire");
    written.m_nRecentRegister = 0;
    written.m_emailAddresses.m_nMode = 2;
    written.m_emailAddresses.Add("first");
    written.m_emailAddresses.Add("newest");
    written.m_webSites.m_nMax = 3;
    written.m_webSites.Add("https://example.org/a,b");
    written.SetLastBackupDate(20251231);
    // Must have as many entries as OPTION_TEXT_COUNT, because the loops below index it up to that
    // number.
    const char* const texts[] = {"kn", "", "opsx \xe9", "gedcom,with\\marks"};
    for (int i = 0; i < CKnDocSettings::OPTION_TEXT_COUNT; ++i)
        written.m_optionTexts[i] = texts[i];
    ASSERT_TRUE(written.TransferWithRegistry(strPath, FALSE));

    CKnDocSettings read;
    ASSERT_TRUE(read.TransferWithRegistry(strPath, TRUE));
    EXPECT_EQ(read.GetIndexName(1), "by-sire");
    EXPECT_EQ(read.m_nRecentRegister, 0u);
    EXPECT_EQ(read.m_emailAddresses.SaveToText(), written.m_emailAddresses.SaveToText());
    EXPECT_EQ(read.m_emailAddresses.m_nMode, 2u);
    EXPECT_EQ(read.m_webSites.SaveToText(), written.m_webSites.SaveToText());
    EXPECT_EQ(read.GetLastBackupDate(), 20251231u);
    for (int i = 0; i < CKnDocSettings::OPTION_TEXT_COUNT; ++i)
        EXPECT_EQ(read.m_optionTexts[i], texts[i]) << i;

    read.Reset();
    // The values before the reset were 0 here and 3 for m_nMax, so 1 and 9 show that defaults are
    // put back and not merely that lists are emptied.
    EXPECT_EQ(read.m_nRecentRegister, 1u);
    EXPECT_EQ(read.m_emailAddresses.GetCount(), 0);
    EXPECT_EQ(read.m_emailAddresses.m_nMode, 2u);
    EXPECT_EQ(read.m_webSites.m_nMax, 9u);
    EXPECT_EQ(read.GetLastBackupDate(), 0u);
    EXPECT_EQ(read.GetIndexName(1), "");

    // Missing values read as their defaults; a list that does not decode reads empty.
    const CString strOther = ScratchDatabasePath("KnSettingsMissing");
    CRegistryKey key;
    ASSERT_TRUE(key.Open(CRegDocSettings::GetRegistryKeyName(strOther)));
    // The only value under this key, so everything else is missing for the load below.
    key.WriteString("MRUWebSitesNew", "broken");
    key.Close();
    CKnDocSettings missing;
    // Set away from the default 1, so that the load has to put the default back. The entry in
    // m_webSites serves the same purpose for the list that does not decode.
    missing.m_nRecentRegister = 0;
    missing.m_webSites.Add("left over");
    ASSERT_TRUE(missing.TransferWithRegistry(strOther, TRUE));
    EXPECT_EQ(missing.m_nRecentRegister, 1u);
    EXPECT_EQ(missing.m_webSites.GetCount(), 0);
    EXPECT_EQ(missing.GetLastBackupDate(), 0u);
}

TEST(KnDocSettings, RecentContactsAreKeptAsFiveItemTexts)
{
    CKnDoc doc;
    doc.AddRecentEmailAddress("Dr", "Ann", "Smith", "ann@example.org");
    doc.AddRecentWebSite("", "Bo", "Lee", "https://example.org");
    CStringArray items;
    // An entry is itself an encoded array: five texts starting with "a", with the title second,
    // the surname fourth and the address or web site last.
    ASSERT_TRUE(DecodeStringArray(doc.GetKnDocSettings().m_emailAddresses.GetAt(0), items));
    ASSERT_EQ(items.GetSize(), 5);
    EXPECT_EQ(items[0], "a");
    EXPECT_EQ(items[1], "Dr");
    EXPECT_EQ(items[3], "Smith");
    EXPECT_EQ(items[4], "ann@example.org");
    ASSERT_TRUE(DecodeStringArray(doc.GetKnDocSettings().m_webSites.GetAt(0), items));
    EXPECT_EQ(items[4], "https://example.org");
}

TEST(RecentlyUsedItems, ModeLettersReadInEitherCaseAndAsDigits)
{
    const struct {
        const char* pszMode;
        DWORD nMode;
    } cases[] = {{"f", 0}, {"N", 0}, {"0", 0}, {"t", 1}, {"Y", 1}, {"1", 1}, {"i", 2}, {"U", 2}, {"2", 2}};
    for (const auto& c : cases) {
        // The saved form is an array of four texts. The mode is the second, and the last one is an
        // array encoded in its turn, empty here.
        CStringArray outer;
        outer.Add("a");
        outer.Add(c.pszMode);
        outer.Add("9");
        outer.Add(EncodeStringArray(CStringArray()));
        CRecentlyUsedItems list;
        EXPECT_TRUE(list.LoadFromText(EncodeStringArray(outer))) << c.pszMode;
        EXPECT_EQ(list.m_nMode, c.nMode) << c.pszMode;
    }
    CRecentlyUsedItems pathList;
    pathList.m_nMode = 2;
    CStringArray outer;
    ASSERT_TRUE(DecodeStringArray(pathList.SaveToText(), outer));
    // Saving writes the lower-case letter, "i" for mode 2, although loading also takes "I", "U"
    // and the digit. A letter outside the known ones makes the load fail.
    EXPECT_EQ(outer[1], "i");
    outer[1] = "x";
    EXPECT_FALSE(pathList.LoadFromText(EncodeStringArray(outer)));
}
