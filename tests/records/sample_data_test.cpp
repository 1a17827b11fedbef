// The sample data of a new database: the term map's entries and their derived values
// (dates a step apart, registration numbers, breeds, champions), the contacts in the
// British, European and American variants, and the whole sample added as one change
// that leaves the new database without extensive changes.
#include "document/sample_data.h"
#include "foundation/locale_info.h"
#include "foundation/named_string_map.h"
#include "platform/core/system_profile.h"
#include "storage/reg_change_period.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A key that occurs twice keeps its later value, so a map smaller than the entry list shows a
// repeated key. The map also lets the tests look entries up by name, whatever their order in the
// list.
std::map<std::string, std::string> AsMap(const CSampleEntries& entries)
{
    std::map<std::string, std::string> map;
    for (const auto& [strKey, strValue] : entries)
        map[strKey.GetString()] = strValue.GetString();
    return map;
}

class SampleData : public RecordsTest {
protected:
    // Runs after each test, also when an ASSERT ended it early, so the country set by the last
    // test here does not reach the next one.
    void TearDown() override
    {
        AfxSetSystemProfileValue("intl", "iCountry", nullptr);
        // Comes after the profile change, as in the test that sets the country, so that later
        // readings are taken with the new setting in place.
        ResetLocaleReadings();
    }
};

TEST_F(SampleData, TheAnimalEntriesCarryTheirDerivedValues)
{
    const CSampleEntries entries = BuildSampleAnimalTable();
    EXPECT_EQ(entries.size(), 202u);
    auto animals = AsMap(entries);
    // Compared before any lookup, because operator[] on a std::map inserts an empty value for a
    // key it lacks and would change the size.
    EXPECT_EQ(animals.size(), 202u) << "a key given twice";
    // These three follow a line of fathers: 11 is by 6 and 6 is by 5. From 19 October 2006 to 16
    // July 2009 is 1,001 days, and from there to 11 April 2012 is 1,000. Dates are written with
    // the day first.
    EXPECT_EQ(animals["animal11dob"], "11/04/2012");
    EXPECT_EQ(animals["animal6dob"], "16/07/2009");
    EXPECT_EQ(animals["animal5dob"], "19/10/2006");
    // The digits are the animal's own number padded to six places; only the letters before them
    // differ between animals.
    EXPECT_EQ(animals["animal1regno"], "XY 000001");
    EXPECT_EQ(animals["animal6regno"], "AB 000006");
    // A breed is stored as a reference to another key of the same table: ~breed3~ stands for the
    // value of "breed3", which is checked below as "Black Bengal".
    EXPECT_EQ(animals["animal1breed"], "~breed2~");
    EXPECT_EQ(animals["animal10breed"], "~breed3~");
    EXPECT_EQ(animals["breed3"], "Black Bengal");
    EXPECT_EQ(animals["variety5"], "");
    // Date and registration number go together: these ten animals have neither.
    for (int nUndated : {3, 8, 16, 17, 19, 20, 21, 24, 26, 29}) {
        const std::string strAnimal = "animal" + std::to_string(nUndated);
        EXPECT_EQ(animals[strAnimal + "dob"], "") << nUndated;
        EXPECT_EQ(animals[strAnimal + "regno"], "") << nUndated;
    }
    int nTattoos = 0;
    for (int n = 1; n <= 30; ++n) {
        const std::string strAnimal = "animal" + std::to_string(n);
        nTattoos += animals[strAnimal + "tattoo"].empty() ? 0 : 1;
        EXPECT_FALSE(animals[strAnimal + "name"].empty()) << n;
    }
    // Two in all, and the next two lines name them, so no animal other than 8 and 11 may have a
    // tattoo.
    EXPECT_EQ(nTattoos, 2);
    EXPECT_FALSE(animals["animal8tattoo"].empty());
    EXPECT_FALSE(animals["animal11tattoo"].empty());

    // Titles come from a table of their own, one entry for each animal, with an empty value for
    // those without a title. The four champions are counted again on the stored records in the
    // last test.
    auto titles = AsMap(BuildSampleTitleTable());
    EXPECT_EQ(titles.size(), 30u);
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(titles["animal" + std::to_string(n) + "title"], n == 5 || n == 8 || n == 11 || n == 13 ? "CH" : "")
            << n;
}

TEST_F(SampleData, TheContactsFollowTheCountry)
{
    // The argument picks the variant directly, so this test needs no change to the system's
    // country setting.
    auto british = AsMap(BuildSampleContactTable(44));
    auto german = AsMap(BuildSampleContactTable(49));
    auto american = AsMap(BuildSampleContactTable(1));
    for (auto* pTable : {&british, &german, &american})
        EXPECT_EQ(pTable->size(), 88u);
    EXPECT_EQ(british["DomesticCountry"], "United Kingdom");
    EXPECT_EQ(german["DomesticCountry"], "United Kingdom");
    EXPECT_EQ(american["DomesticCountry"], "United States");
    // The German variant keeps the British people and addresses but writes them as seen from
    // abroad, with the country added at the end and the phone's leading 0 replaced by +44.
    EXPECT_EQ(german["Vet1Address"], british["Vet1Address"] + ", United Kingdom");
    EXPECT_EQ(british["Vet1Phone"].substr(0, 7), "01632 9");
    EXPECT_EQ(german["Vet1Phone"].substr(0, 8), "+44 1632");
    // Skips the first five characters, so the area code itself is left open. A number shorter than
    // that would make substr throw.
    EXPECT_EQ(american["Vet1Phone"].substr(5, 5), " 555-");
    // Foreign breeders keep their own addresses everywhere.
    EXPECT_EQ(german["ForeignBreeder1Address"], british["ForeignBreeder1Address"]);
    // Made-up addresses only: every e-mail and web address is in the reserved domain.
    for (const auto& [strKey, strValue] : british) {
        // Empty values pass, since a contact need not have an e-mail or web address. A path or
        // slash after the domain would fail the check.
        if (!strValue.empty() && (strKey.ends_with("Email") || strKey.ends_with("WebSite"))) {
            EXPECT_TRUE(strValue.ends_with(".example")) << strKey;
        }
    }
}

TEST_F(SampleData, TheTermMapExpandsBangTokensAndKeepsTildeTokens)
{
    CNamedStringMap terms;
    BuildSampleTerms(terms, 44);
    CString strValue;
    // ASSERT rather than EXPECT, because strValue is reused: after a failed lookup the text of the
    // one before could be compared instead.
    ASSERT_TRUE(terms.Lookup("animal1breed", strValue));
    EXPECT_EQ(strValue, "~breed2~");
    ASSERT_TRUE(terms.Lookup("Y1", strValue));
    EXPECT_EQ(strValue.GetLength(), 4);
    ASSERT_TRUE(terms.Lookup("InstDir", strValue));
    EXPECT_FALSE(strValue.IsEmpty());
    ASSERT_TRUE(terms.Lookup("DomesticBreeder3Address", strValue));
    // Find gives -1 when the text is absent, so this accepts the token anywhere inside the
    // address.
    EXPECT_GE(strValue.Find("~Animal~"), 0);
}

TEST_F(SampleData, TheSampleIsAddedAsOneChangeOfTheNewDatabase)
{
    // Set before the database is made and filled, since AddSampleData is given no country. The
    // value 1 is the one the contact table takes for its American variant.
    AfxSetSystemProfileValue("intl", "iCountry", "1");
    ResetLocaleReadings();
    auto pDoc = NewDatabase();
    pDoc->AddSampleData();
    CReg& animals = pDoc->GetAnimals();
    CReg& contacts = pDoc->GetContacts();
    // Exactly 30 and 10: a link from an animal to a parent, breeder or owner must end at a sample
    // record, not add another one.
    EXPECT_EQ(animals.GetAllocationMap().GetCount(), 30);
    EXPECT_EQ(contacts.GetAllocationMap().GetCount(), 10);
    EXPECT_FALSE(pDoc->IsInTransaction());
    EXPECT_FALSE(pDoc->GetChangeMark());
    EXPECT_EQ(animals.GetChangePeriod().GetChangeCounter(), 0);

    std::map<std::string, DWORD> byName;
    int nChampions = 0;
    // Record numbers need not equal the sample numbers, so the records are gathered by name and
    // looked up that way below.
    for (DWORD n : IndexRecords(*animals.FindIndexByName("d-uniq"))) {
        CEnt* pAnimal = animals.GetEnt(n);
        byName[pAnimal->GetTextField(a_str_name).GetString()] = n;
        nChampions += pAnimal->GetTextField(a_str_title) == "CH" ? 1 : 0;
        // No tilde may be left: the references that the term map keeps must be replaced by the
        // time a name is stored.
        EXPECT_EQ(pAnimal->GetTextField(a_str_name).Find('~'), -1);
    }
    EXPECT_EQ(nChampions, 4);
    // at() throws on an unknown name, where operator[] would quietly insert record number 0.
    const DWORD nBracken = byName.at("Larkspur Bracken"); // animal 11, the inbred one
    CEnt* pBracken = animals.GetEnt(nBracken);
    EXPECT_EQ(pBracken->GetTextField(a_str_title), "CH");
    EXPECT_EQ(pBracken->GetTextField(a_str_breed), "Guernsey");
    // Its parents are half siblings: both out of animal 30.
    const DWORD nSire = pBracken->GetRefField(a_refanimal_father);
    const DWORD nDam = pBracken->GetRefField(a_refanimal_mother);
    ASSERT_NE(nSire, NO_RECORD);
    ASSERT_NE(nDam, NO_RECORD);
    EXPECT_EQ(animals.GetEnt(nSire)->GetRefField(a_refanimal_mother),
              animals.GetEnt(nDam)->GetRefField(a_refanimal_mother));
    // One grandmother shared through both parents gives (1/2)^3, or 12.5%. Other common ancestors
    // would add to that, so only zero is ruled out.
    EXPECT_NE(animals.FormatFieldBySpec(nBracken, "InbreedingCoefficient"), "0.0%");
    EXPECT_EQ(animals.FormatFieldBySpec(byName.at("Yarrabee Vetch"), "InbreedingCoefficient"), "0.0%");

    // Five generations behind animal 8: 11, 6, 5, 15, 22.
    int nGenerations = 0;
    // The count includes the starting animal, so five ancestors give 6. The loop ends at the first
    // animal without a father and relies on the father line never returning to itself.
    for (DWORD n = byName.at("Larkspur Clover"); n != NO_RECORD; n = animals.GetEnt(n)->GetRefField(a_refanimal_father))
        ++nGenerations;
    EXPECT_EQ(nGenerations, 6);

    // The American variant: the owner of animal 1 is in the United States.
    const DWORD nOwner = animals.GetEnt(byName.at("Larkspur Bramble"))->GetRefField(a_refcontact_owner);
    ASSERT_NE(nOwner, NO_RECORD);
    EXPECT_EQ(contacts.GetEnt(nOwner)->GetTextField(c_str_country), "United States");
    EXPECT_EQ(contacts.GetEnt(nOwner)->GetTextField(c_str_surname), "Fenwright");
}

} // namespace
