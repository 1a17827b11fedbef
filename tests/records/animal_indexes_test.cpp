// The animal register's set-up: the built-in indexes with their keys, titles, sorts,
// subsets and columns; the field order and column sets; an older database gaining a
// missing index; and the orders the indexes list animals in.
#include "foundation/date.h"
#include "foundation/term_expansion.h"
#include "foundation/time_of_day.h"
#include "records/reg_setup_support.h"
#include "tests/records/index_description.h"
#include "tests/records/records_test_util.h"

#include <map>

namespace {

class AnimalIndexesTest : public RecordsTest {};

// Written in the notation of the index descriptions: the kind of key, the field number and the
// direction, + for ascending and - for descending. Field 34 is a_str_name.
const std::string kName = "Text(34+)";
// Appended as the last key of a sort, so that animals equal in every earlier key are listed by
// name.
const std::string kByName = ", " + kName;

// The sort keys for a link to a contact: three texts of the contact, compared in the order 65, 64,
// 63. ContactLink(44) gives "Ref(44+Text(65+)), Ref(44+Text(64+)), Ref(44+Text(63+))". Field 44 is
// the breeder and 43 the owner.
std::string ContactLink(int nField)
{
    const std::string strField = std::to_string(nField);
    return "Ref(" + strField + "+Text(65+)), Ref(" + strField + "+Text(64+)), Ref(" + strField + "+Text(63+))";
}

// One row for each built-in index, in the order a new database is expected to hold them. The
// number of rows also serves as the expected index count after an older database is opened, so an
// index added to the register needs its row here, in its place.
std::vector<IndexCase> AnimalIndexCases()
{
    // Father, mother, breeder and owner, the tail shared by several of the column lists below.
    const std::string strParentsAndContacts = "45, 46, 44, 43";
    // A calculated column is described as title=<expression>. The title goes through the term
    // expansion, so the expected text follows the wording of the terms instead of fixing it here.
    const std::string strInbreeding =
        std::string(ExpandTermsText("~ShortInbreedingCoefficient~").GetString()) + "=<InbreedingCoefficient>";
    std::string strUserFields = "34";
    // Gives "34, 2, 3, ... 26": the name and then 25 fields.
    for (int nField = 2; nField <= 26; ++nField)
        strUserFields += ", " + std::to_string(nField);
    // The number after the comma picks which result of the inbreeding calculation a column shows.
    // Results 3 and 7 have no column, so the numbers are not consecutive.
    const std::string strInbreedingTable =
        "34, " + std::string(ExpandTermsText("~ShortInbreedingCoefficient~").GetString()) +
        "=<InbreedingCoefficient,0>, Generations Found=<InbreedingCoefficient,1>, "
        "Full Generations=<InbreedingCoefficient,2>, Ancestors Found=<InbreedingCoefficient,4>, "
        "Unique Ancestors=<InbreedingCoefficient,5>, Common Ancestors=<InbreedingCoefficient,6>, "
        "CPU=<InbreedingCoefficient,8>";
    // Most titles are expected with their ~term~ marks still in them, while those of the d- lists
    // are expected already expanded. The allfields row leaves its columns blank; they are worked
    // out in the test of all columns below.
    return {
        {"", "By name", kName, "all", 0, 1, 35, "34, 45, 46, 44, 43, 53, 85"},
        {"allfields", "All columns", kName, "all", 0, 1, 35, ""},
        {"userfields", "User defined fields", kName, "all", 0, 1, 35, strUserFields},
        {"d-uniq", ExpandTermsText("~animals~"), kName, "all", 1, 0, -1, "35, 34"},
        {"subset", "Search Results", kName, "none", 0, 0, 37, "34"},
        {"breed", "By ~breed~", "Text(36+)" + kByName, "all", 0, 1, 35, "36, 34, " + strParentsAndContacts},
        {"regno", "By reg. no.", "Text(53+)" + kByName, "all", 0, 1, 35, "53, 34, " + strParentsAndContacts},
        {"bydob", "By ~dateofbirth~", "Date(47-)" + kByName, "all", 0, 1, 35, "47, 34, " + strParentsAndContacts},
        {"title", "By ~animaltitle~", "Text(35+)" + kByName, "all", 0, 1, 35, "35, 34, " + strParentsAndContacts},
        {"father", "By ~father~", "Ref(45+Text(34+))" + kByName, "all", 0, 1, 35,
         "45, 34, 46, " + strInbreeding + ", 44, 43"},
        {"mother", "By ~mother~", "Ref(46+Text(34+))" + kByName, "all", 0, 1, 35,
         "46, 34, 45, " + strInbreeding + ", 44, 43"},
        {"breeder", "By breeder", ContactLink(44) + kByName, "all", 0, 1, 35, "44, 34, 43, 45, 46"},
        {"owner", "By owner", ContactLink(43) + kByName, "all", 0, 1, 35, "43, 34, 44, 45, 46"},
        {"d-a-male-byname", ExpandTermsText("~fathers~"), kName, "Flag(39=1 mode 0)", 1, 0, -1, "34"},
        {"d-a-female-byname", ExpandTermsText("~mothers~"), kName, "Flag(39=0 mode 0)", 1, 0, -1, "34"},
        {"s-a-all-byname", "", kName, "all", 0, 0, 35, "34"},
        {"s-a-all-byfather", "", "Ref(45+Text(34+)), Ref(46+Text(34+))" + kByName, "all", 0, 0, 35, "45, 46, 34"},
        {"s-a-all-bymother", "", "Ref(46+Text(34+)), Ref(45+Text(34+))" + kByName, "all", 0, 0, 35, "46, 45, 34"},
        {"s-a-all-bybreeder", "", ContactLink(44) + kByName, "all", 0, 0, 35, "44, 34"},
        {"s-a-all-byowner", "", ContactLink(43) + kByName, "all", 0, 0, 35, "43, 34"},
        {"bycreationdate", "By date of creation", "Date(27-), TimeOfDay(28-)" + kByName, "all", 0, 1, 35, "27, 28, 34"},
        {"byupdatedate", "By date of last update", "Date(29-), TimeOfDay(30-)" + kByName, "all", 0, 1, 35,
         "29, 30, 34"},
        {"s-a-all-byrighttoleftname", "", "Text(34+/16)", "all", 0, 0, 35, "34"},
        {"bynameplusinbreeding", "Inbreeding table", kName, "all", 0, 1, 35, strInbreedingTable},
    };
}

TEST_F(AnimalIndexesTest, ANewDatabaseHasTheBuiltInIndexesInOrder)
{
    auto pDoc = NewDatabase();
    const CReg& animals = pDoc->GetAnimals();
    ExpectIndexes(animals, AnimalIndexCases());
    // The parent lists carry their pictures; their records show the register's popup
    // columns and then Sex.
    const CRegIndex* pFathers = animals.FindIndexByName("d-a-male-byname");
    const CRegIndex* pMothers = animals.FindIndexByName("d-a-female-byname");
    // Each list holds one value in both settings, and the value differs between fathers and
    // mothers, so a mix-up of the two lists shows here.
    EXPECT_EQ(0xA00, pFathers->m_nDisplaySetting1);
    EXPECT_EQ(0xA00, pFathers->m_nDisplaySetting2);
    EXPECT_EQ(0xB00, pMothers->m_nDisplaySetting1);
    EXPECT_EQ(0xB00, pMothers->m_nDisplaySetting2);
    EXPECT_EQ("39", DescribeColumns(pFathers->m_typicalColumns));
    EXPECT_EQ("39", DescribeColumns(pMothers->m_typicalColumns));
    EXPECT_EQ("47, 37", DescribeColumns(animals.FindIndexByName("bynameplusinbreeding")->m_typicalColumns));
    // The names are compared in order: the list of all animals first, then fathers, then mothers.
    // The size is asserted first because the lines below read three elements.
    ASSERT_EQ(3, animals.m_popupIndexNames.GetSize());
    EXPECT_EQ("d-uniq", animals.m_popupIndexNames[0]);
    EXPECT_EQ("d-a-male-byname", animals.m_popupIndexNames[1]);
    EXPECT_EQ("d-a-female-byname", animals.m_popupIndexNames[2]);
}

TEST_F(AnimalIndexesTest, AllColumnsListsTheUsualColumnsThenEveryField)
{
    auto pDoc = NewDatabase();
    const CReg& animals = pDoc->GetAnimals();
    const CRegIndex& index = *animals.FindIndexByName("allfields");
    // The dictionary's columns are asked of the register itself, so the expected text need not
    // repeat them.
    CRegIndexColItemArray dictionaryColumns;
    animals.BuildIndexColItems(0, 0, dictionaryColumns);
    // With no dictionary columns the comparison below would say nothing about where they belong.
    ASSERT_GT(dictionaryColumns.GetSize(), 0);
    // The extra columns are the raw list, repeats included: 43, 44, 45, 46, 53 and 85 each occur
    // twice in the numbers written here. The repeats go only when the shown columns are made from
    // it.
    std::string strExpected = "45, 46, 44, 43, 53, 85, 34, 35, 47, 39, 37, 43, 44, 45, 46, 53, " +
                              DescribeColumns(dictionaryColumns) +
                              ", 36, 40, 41, 42, 48, 49, 50, 51, 54, 61, 62, 85, 2, 3, 4, 5, 6, 32";
    // With 2 to 6 and 32 already placed above, this completes the run from 2 to 32.
    for (int nField = 7; nField <= 31; ++nField)
        strExpected += ", " + std::to_string(nField);
    EXPECT_EQ(strExpected, DescribeColumns(index.m_extraColumns));
    // Shown: Name first, each field once.
    const std::string strShown = DescribeColumns(index.m_columns);
    // A search from the end limited to position 0 tests whether the text starts this way. The name
    // moves to the front, the usual columns follow, and then 34 is passed over as already shown,
    // leaving 35, 47, 39, 37. The closing comma keeps 37 from matching the start of a longer
    // number.
    EXPECT_EQ(0u, strShown.rfind("34, 45, 46, 44, 43, 53, 85, 35, 47, 39, 37, ", 0)) << strShown;
    std::map<int, int> timesShown;
    for (INT_PTR i = 0; i < index.m_columns.GetSize(); ++i) {
        // Columns without a field share the value field_none, so counting them would make
        // different columns look like repeats of one field.
        if (index.m_columns[i].m_nField != field_none)
            ++timesShown[int(index.m_columns[i].m_nField)];
    }
    for (const auto& [nField, nTimes] : timesShown)
        EXPECT_EQ(1, nTimes) << nField;
}

TEST_F(AnimalIndexesTest, FieldOrderAndColumnSets)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    std::vector<EField> expected = {a_str_name,
                                    a_str_title,
                                    a_flag_male,
                                    a_str_variety,
                                    a_date_birth,
                                    a_refanimal_father,
                                    a_refanimal_mother,
                                    a_refcontact_owner,
                                    a_refcontact_breeder,
                                    a_str_regno,
                                    a_str_breed,
                                    a_str_tattoo,
                                    g_str_u1,
                                    g_str_u2,
                                    g_str_u3,
                                    g_str_u4,
                                    g_str_u5,
                                    a_flag_entire,
                                    a_str_missingancestor,
                                    a_strpath_picture,
                                    a_str_weight,
                                    a_str_height,
                                    a_str_length,
                                    a_str_studbookno,
                                    a_str_dnaprofile,
                                    a_str_cage,
                                    a_brc_offspring};
    // Here the run goes on to 33, unlike the list of all columns, where it stops at 31.
    for (int nField = 7; nField <= 33; ++nField)
        expected.push_back(static_cast<EField>(nField));
    EXPECT_EQ(expected, FieldList(animals.GetFieldOrder()));
    EXPECT_EQ("34, 39, 47, 37", DescribeColumns(animals.m_builtInTypicalColumns));
    EXPECT_EQ("34, 36, 37", DescribeColumns(animals.m_builtInPopupColumns));
    // A new database takes them as its current columns ...
    EXPECT_EQ("34, 39, 47, 37", DescribeColumns(animals.m_typicalColumns));
    EXPECT_EQ("34, 36, 37", DescribeColumns(animals.m_popupColumns));

    // ... an existing one keeps its own.
    animals.SetDefaultIndexColumns(MakeFieldColumns({a_str_name, a_str_regno}));
    animals.SetPopupColumnItems(MakeFieldColumns({a_str_name}));
    auto pReopened = Reopen(*pDoc);
    // Fields 34 and 53 are a_str_name and a_str_regno, as set before the reopen.
    EXPECT_EQ("34, 53", DescribeColumns(pReopened->GetAnimals().m_typicalColumns));
    EXPECT_EQ("34", DescribeColumns(pReopened->GetAnimals().m_popupColumns));
    // Choosing other columns replaces the current set only; the built-in set is still the
    // register's own after a reopen.
    EXPECT_EQ("34, 39, 47, 37", DescribeColumns(pReopened->GetAnimals().m_builtInTypicalColumns));
}

TEST_F(AnimalIndexesTest, AnOlderDatabaseGainsAMissingIndexBuiltAndKeepsTheOthers)
{
    auto pDoc = NewDatabase();
    // Chosen so that sorting from the left (Abc, Bbb, Cab, Xba) and from the right give different
    // orders.
    for (const char* pszName : {"Abc", "Xba", "Cab", "Bbb"})
        AddAnimal(*pDoc, pszName);
    CReg& animals = pDoc->GetAnimals();
    // Taken before any index is removed, so that the re-created ones can be held against what they
    // listed originally.
    std::map<std::string, std::vector<DWORD>> before;
    for (int i = 0; i < animals.GetIndexCount(); ++i)
        before[animals.GetIndex(i)->GetName().GetString()] = IndexRecords(*animals.GetIndex(i));
    // Taking out two indexes before the save makes the stored database look like one from before
    // they existed. One has a plain text key, the other a key through a link to another record.
    ASSERT_TRUE(animals.RemoveIndexByName("s-a-all-byrighttoleftname", TRUE, FALSE));
    ASSERT_TRUE(animals.RemoveIndexByName("father", TRUE, FALSE));
    // Cleared so that the removals themselves cannot account for the modified state found after
    // the reopen.
    pDoc->SetModifiedFlag(FALSE);

    // A complete database opens unmodified.
    auto pComplete = Reopen(*NewDatabase());
    // The counterpart of the next check: opening marks a database modified only when an index had
    // to be added.
    EXPECT_FALSE(pComplete->IsModified());

    auto pReopened = Reopen(*pDoc);
    EXPECT_TRUE(pReopened->IsModified());
    const CReg& reopened = pReopened->GetAnimals();
    // Both removed indexes are back and none has been added twice.
    ASSERT_EQ(int(AnimalIndexCases().size()), reopened.GetIndexCount());
    for (int i = 0; i < reopened.GetIndexCount(); ++i) {
        const CRegIndex& index = *reopened.GetIndex(i);
        SCOPED_TRACE(index.GetName().GetString());
        // Equal contents in equal order, for the indexes read from the file as well as for the two
        // built anew. A name not in the map yields an empty list, so an unexpected index with
        // records fails too.
        EXPECT_EQ(before[index.GetName().GetString()], IndexRecords(index));
    }
    // Compared from the last letter: a, b, b (then the second letters b, c), c.
    const std::vector<DWORD> fromRight = IndexRecords(*reopened.FindIndexByName("s-a-all-byrighttoleftname"));
    ASSERT_EQ(4u, fromRight.size());
    std::vector<CString> names;
    for (DWORD nRecord : fromRight)
        names.push_back(const_cast<CReg&>(reopened).GetEnt(nRecord)->GetTextField(a_str_name));
    // Read backwards the names are abX, baC, bbB and cbA, which is ascending order.
    EXPECT_EQ((std::vector<CString>{"Xba", "Cab", "Bbb", "Abc"}), names);
    // The re-created index has its full definition again.
    EXPECT_EQ("By ~father~", reopened.FindIndexByName("father")->GetTitle());
    // Only the lowest flag bit is compared; the others may have any value.
    EXPECT_EQ(1u, reopened.FindIndexByName("father")->m_dwStandardFlags & 1);
}

TEST_F(AnimalIndexesTest, OnlyTheChoosingListsGetTheirTitlesBackOnOpen)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    // Two ordinary indexes, one of them the "By name" index with the empty key, and the three
    // lists offered for choosing an animal. All are renamed alike, so the difference after the
    // reopen comes from the opening alone.
    for (const char* pszKey : {"breed", "", "d-uniq", "d-a-male-byname", "d-a-female-byname"})
        animals.FindIndexByName(pszKey)->SetTitle("Renamed");
    auto pReopened = Reopen(*pDoc);
    const CReg& reopened = pReopened->GetAnimals();
    EXPECT_EQ("Renamed", reopened.FindIndexByName("breed")->GetTitle());
    EXPECT_EQ("Renamed", reopened.FindIndexByName("")->GetTitle());
    // A choosing list's title is set from the current terms at each opening, so a new title for it
    // does not outlast a save and reopen.
    EXPECT_EQ(ExpandTermsText("~animals~"), reopened.FindIndexByName("d-uniq")->GetTitle());
    EXPECT_EQ(ExpandTermsText("~fathers~"), reopened.FindIndexByName("d-a-male-byname")->GetTitle());
    EXPECT_EQ(ExpandTermsText("~mothers~"), reopened.FindIndexByName("d-a-female-byname")->GetTitle());
    // The parent lists' pictures are read back with them.
    EXPECT_EQ(0xB00, reopened.FindIndexByName("d-a-female-byname")->m_nDisplaySetting1);
}

// The names of an index's animals in the order it lists them. The index must exist, as the pointer
// found is used at once.
std::vector<CString> NamesOf(CReg& reg, const char* pszIndex)
{
    std::vector<CString> names;
    for (DWORD nRecord : IndexRecords(*reg.FindIndexByName(pszIndex)))
        names.push_back(reg.GetEnt(nRecord)->GetTextField(a_str_name));
    return names;
}

TEST_F(AnimalIndexesTest, IndexesListAnimalsInTheirOrder)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    // Sex is 1 for male, 0 for female and negative for unknown. Unknown sex and an empty date
    // leave their fields unset.
    const auto born = [&](const char* pszName, int nSex, CDate date) {
        return StoreNew(*pDoc, animals, [&](CEnt& ent) {
            ent.SetTextField(a_str_name, pszName);
            // Storing FALSE for an unknown sex would make the animal a female and put it in the
            // list of mothers.
            if (nSex >= 0)
                ent.SetBOOLField(a_flag_male, nSex != 0);
            if (!date.IsEmpty())
                ent.SetDateField(a_date_birth, date);
        });
    };
    const DWORD nSire = born("Zeus", 1, CDate(2015, 3, 1));
    const DWORD nDam = born("Athena", 0, CDate(2016, 1, 2));
    born("Hermes", 1, CDate(2020, 5, 5));
    born("Apollo", 1, CDate(2020, 5, 5));
    born("Nobody", -1, CDate());
    // The two offspring get no birth date, so by date they join Nobody at the end, where the name
    // decides: Ares, Eris, Nobody.
    const DWORD nChild = AddAnimal(*pDoc, "Ares", 1, nSire, nDam);
    const DWORD nOther = AddAnimal(*pDoc, "Eris", 0, NO_RECORD, nDam);
    ASSERT_NE(NO_RECORD, nChild);
    ASSERT_NE(NO_RECORD, nOther);

    // Newest first, equal dates by name, no date last.
    EXPECT_EQ((std::vector<CString>{"Apollo", "Hermes", "Athena", "Zeus", "Ares", "Eris", "Nobody"}),
              NamesOf(animals, "bydob"));
    // Animals of unknown sex are in neither parent list.
    EXPECT_EQ((std::vector<CString>{"Apollo", "Ares", "Hermes", "Zeus"}), NamesOf(animals, "d-a-male-byname"));
    EXPECT_EQ((std::vector<CString>{"Athena", "Eris"}), NamesOf(animals, "d-a-female-byname"));
    // By the father's name, animals without a father last; by the mother's name, then
    // the father's.
    const std::vector<CString> byFather = NamesOf(animals, "father");
    // All seven animals are listed, including the six without a father.
    ASSERT_EQ(7u, byFather.size());
    // Ares is the only animal with a father, which puts him first whatever the names of the
    // others.
    EXPECT_EQ("Ares", byFather[0]);
    const std::vector<CString> byMother = NamesOf(animals, "s-a-all-bymother");
    ASSERT_EQ(7u, byMother.size());
    // Both have Athena as mother, so the next key, the father, decides: Ares has Zeus, and Eris,
    // having none, comes after him.
    EXPECT_EQ((std::vector<CString>{"Ares", "Eris"}), (std::vector<CString>{byMother[0], byMother[1]}));
}

TEST_F(AnimalIndexesTest, CreationAndUpdateListsShowTheNewestFirst)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    // Gives the creation and the update fields the same values, so one expected order serves both
    // indexes.
    const auto made = [&](const char* pszName, CDate date, int nMinutes) {
        StoreNew(*pDoc, animals, [&](CEnt& ent) {
            ent.SetTextField(a_str_name, pszName);
            for (EField nDate : {g_date_created, g_date_updated})
                ent.SetDateField(nDate, date);
            for (EField nTime : {g_tod_created, g_tod_updated})
                ent.SetTimeField(nTime, CTimeOfDay(nMinutes));
        });
    };
    // The date is compared before the time: 700 on the first day is the highest time but stays
    // below both animals of the second day. Those two agree in date and time, so the name puts
    // "Also next day" first although it was stored last.
    made("Early", CDate(2020, 1, 1), 600);
    made("Later that day", CDate(2020, 1, 1), 700);
    made("Next day", CDate(2020, 1, 2), 10);
    made("Also next day", CDate(2020, 1, 2), 10);
    for (const char* pszIndex : {"bycreationdate", "byupdatedate"}) {
        SCOPED_TRACE(pszIndex);
        EXPECT_EQ((std::vector<CString>{"Also next day", "Next day", "Later that day", "Early"}),
                  NamesOf(animals, pszIndex));
    }
}

} // namespace
