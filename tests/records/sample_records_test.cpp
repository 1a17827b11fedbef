// The sample contacts and animals of a new database, made from the sample data's terms:
// names, addresses and countries, the pedigree links of the kennel, every sample animal
// whole even when a younger one names it first, and the popup columns trimmed to the
// fields the animals have.
#include "foundation/date.h"
#include "foundation/named_string_map.h"
#include "records/animal_ent.h"
#include "records/contact_ent.h"
#include "storage/reg_doc_base.h"
#include "tests/records/records_test_util.h"

#include <string>

namespace {

class SampleRecordsTest : public RecordsTest {};

// The order matters: a person's place in this list, counted from 1, becomes the number in all
// their texts. ForeignBreeder1 is therefore "Surname6" and ForeignBreeder2 "Surname7", and moving
// an entry breaks the expected owners, breeders and countries below.
const char* const kPeople[] = {"DomesticBreeder1",
                               "DomesticBreeder2",
                               "DomesticBreeder3",
                               "DomesticBreeder4",
                               "DomesticBreeder5",
                               "ForeignBreeder1",
                               "ForeignBreeder2",
                               "Vet1",
                               "Vet2",
                               "StudOwner1"};

// Sample terms: person N is "Title N^Forename N^Surname N"; animal N is "Kennel Animal N"
// born on the Nth of March 2010, a Boer with a tattoo and a number; varieties are empty
// unless asked for.
CNamedStringMap SampleTerms(BOOL bWithVariety)
{
    // Key names must match those that the record classes look up. Most values differ by number, so
    // a text that lands in the wrong record or field shows up in the comparisons.
    CNamedStringMap terms;
    const auto set = [&](const std::string& strKey, const std::string& strValue) {
        terms.SetAt(strKey.c_str(), strValue.c_str());
    };
    set("DomesticCountry", "United Kingdom");
    set("ForeignBreeder1Country", "France");
    set("ForeignBreeder2Country", "Sweden");
    set("myprefix", "Kennel");
    set("blankprefix", "");
    set("DomesticBreeder3Prefix", "Other");
    set("breed2", "Boer");
    set("InstDir", "/opt/stirpex");
    set("animal11picture", "SamplePictures/goat.jpg");
    int nPerson = 0;
    // Each address holds the three cases that splitting into lines must tell apart: a plain comma,
    // a comma after a backslash and a comma inside brackets.
    for (const char* pszPerson : kPeople) {
        const std::string strNumber = std::to_string(++nPerson);
        const std::string strPerson = pszPerson;
        set(strPerson + "Name", "Title" + strNumber + "^Forename" + strNumber + "^Surname" + strNumber);
        set(strPerson + "Address", strNumber + " High Street, Ashby\\, North, (Leics, UK)");
        set(strPerson + "Phone", "0100 " + strNumber);
        set(strPerson + "Email", "person" + strNumber + "@example.com");
        set(strPerson + "WebSite", "www.person" + strNumber + ".example");
    }
    // The animal's number doubles as the day of its birth, which works up to 30 because March has
    // 31 days. Titles, tattoos and varieties are empty except for single animals, so that both
    // filled and empty terms are tried.
    for (int nAnimal = 1; nAnimal <= 30; ++nAnimal) {
        const std::string strKey = "animal" + std::to_string(nAnimal);
        set(strKey + "name", "~myprefix~ Animal " + std::to_string(nAnimal));
        set(strKey + "title", nAnimal == 5 ? "CH" : "");
        set(strKey + "tattoo", nAnimal == 8 ? "T8" : "");
        set(strKey + "regno", "XY " + std::to_string(nAnimal));
        set(strKey + "breed", "~breed2~");
        set(strKey + "variety", bWithVariety && nAnimal == 30 ? "Brown" : "");
        set(strKey + "dob", std::to_string(nAnimal) + "/03/2010");
    }
    return terms;
}

// Builds a complete sample database from the terms above, so each test starts from its own fresh
// document. The only choice is whether animal 30 has a variety.
struct SampleDatabase {
    explicit SampleDatabase(BOOL bWithVariety) : pDoc(NewDatabase()), terms(SampleTerms(bWithVariety))
    {
        // Contacts and animals are added inside one transaction, which the test opens and closes
        // itself because it calls the record classes directly.
        pDoc->BeginTransaction(1);
        pDoc->GetContacts().GetPrototype()->AddSampleRecords(pDoc.get(), &terms);
        // Animals come after the contacts, so that their breeder and owner links meet contacts
        // that already exist.
        pDoc->GetAnimals().GetPrototype()->AddSampleRecords(pDoc.get(), &terms);
        pDoc->EndTransaction(TRUE);
    }

    // The record of the animal of that sample number, found by its name.
    CEnt* Animal(int nAnimal)
    {
        // Found by name because an animal may be created early, through a younger one's link, so
        // its record number says nothing about its sample number. The result is null when no name
        // matches.
        CReg& animals = pDoc->GetAnimals();
        const CString strName = "Kennel Animal " + CString(std::to_string(nAnimal).c_str());
        for (DWORD n : IndexRecords(*animals.FindIndexByName("d-uniq"))) {
            // The whole name must match, so a search for animal 1 does not stop at "Kennel Animal
            // 10".
            if (animals.GetEnt(n)->GetTextField(a_str_name) == strName)
                return animals.GetEnt(n);
        }
        return nullptr;
    }

    std::unique_ptr<CKnDoc> pDoc;
    CNamedStringMap terms;
};

TEST_F(SampleRecordsTest, TenContactsWithTheirNamesAddressesAndCountries)
{
    SampleDatabase db(FALSE);
    CReg& contacts = db.pDoc->GetContacts();
    ASSERT_EQ(10, contacts.GetAllocationMap().GetCount());
    std::vector<CString> surnames;
    for (DWORD n : IndexRecords(*contacts.FindIndexByName("s-c-unique"))) {
        CEnt* pContact = contacts.GetEnt(n);
        surnames.push_back(pContact->GetTextField(c_str_surname));
        // "Surname" has seven letters, so Mid(7) leaves the number: "Surname10" gives "10". All
        // other expected texts are built from it, which makes the order of the index irrelevant.
        const CString strNumber = pContact->GetTextField(c_str_surname).Mid(7);
        SCOPED_TRACE(strNumber.GetString());
        EXPECT_EQ("Title" + strNumber, pContact->GetTextField(c_str_title));
        EXPECT_EQ("Forename" + strNumber, pContact->GetTextField(c_str_forename));
        // A comma between parts becomes a line break and its following space goes. The escaped
        // comma in "Ashby\, North" stays and loses its backslash, and the one inside the brackets
        // stays as it is, so the address has three lines.
        EXPECT_EQ(strNumber + " High Street\r\nAshby, North\r\n(Leics, UK)", pContact->GetTextField(c_strmulti_addr));
        EXPECT_EQ("0100 " + strNumber, pContact->GetTextField(c_strtel_phone));
        EXPECT_EQ("person" + strNumber + "@example.com", pContact->GetTextField(c_stremail_email));
        EXPECT_EQ("www.person" + strNumber + ".example", pContact->GetTextField(c_strwebsite_website));
        // Persons 6 and 7 are the foreign breeders, each with a country term of their own. The
        // rest take DomesticCountry.
        const CString strCountry = strNumber == "6" ? "France" : strNumber == "7" ? "Sweden" : "United Kingdom";
        EXPECT_EQ(strCountry, pContact->GetTextField(c_str_country));
    }
    // Counts the records met in the index, while the check at the top counted those allocated;
    // both must be 10.
    EXPECT_EQ(10u, surnames.size());
}

TEST_F(SampleRecordsTest, ThirtyAnimalsWithTheirPedigreeBreedersAndOwners)
{
    SampleDatabase db(FALSE);
    CReg& animals = db.pDoc->GetAnimals();
    CReg& contacts = db.pDoc->GetContacts();
    // An animal first created through a link must be filled in by its own row, not added again, or
    // the count would exceed 30.
    ASSERT_EQ(30, animals.GetAllocationMap().GetCount());
    // No contact was made by a link: the animals name the sample contacts.
    EXPECT_EQ(10, contacts.GetAllocationMap().GetCount());
    // Parents are given as sample numbers, with 0 for an unknown parent, and the owner by surname.
    struct Case {
        int nAnimal;
        BOOL bMale;
        int nFather;
        int nMother;
        const char* pszOwner;
    };
    // The rows take in both sexes and animals with and without parents. Some are linked to each
    // other: 1 is out of 30, and 30 is out of 12, so a dam is checked both as a link and as a
    // record of her own.
    const Case cases[] = {
        {1, FALSE, 2, 30, "Surname2"},   {2, TRUE, 28, 23, "Surname1"}, {4, TRUE, 0, 0, "Surname1"},
        {12, FALSE, 14, 27, "Surname3"}, {22, TRUE, 0, 0, "Surname1"},  {30, FALSE, 9, 12, "Surname6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAnimal);
        CEnt* pAnimal = db.Animal(c.nAnimal);
        ASSERT_NE(nullptr, pAnimal);
        // Named by a younger animal's link before its own row, an animal is still whole.
        EXPECT_FALSE(pAnimal->IsFieldMissing(a_flag_male));
        // Checked after the field is known to be present, so that FALSE means a stored female and
        // not a sex that was never set.
        EXPECT_EQ(c.bMale, pAnimal->GetBOOLField(a_flag_male));
        EXPECT_EQ(CDate(2010, 3, c.nAnimal), pAnimal->GetDateField(a_date_birth));
        EXPECT_EQ("Boer", pAnimal->GetTextField(a_str_breed));
        EXPECT_EQ("XY " + CString(std::to_string(c.nAnimal).c_str()), pAnimal->GetTextField(a_str_regno));
        // An empty term leaves the field missing rather than storing an empty text.
        EXPECT_TRUE(pAnimal->IsFieldMissing(a_str_variety));
        const DWORD nFather = pAnimal->GetRefField(a_refanimal_father);
        const DWORD nMother = pAnimal->GetRefField(a_refanimal_mother);
        // The expected link is the record number of the parent found by name, or NO_RECORD for 0.
        // The cast gives both branches of the conditional the same type.
        EXPECT_EQ(c.nFather > 0 ? DWORD(db.Animal(c.nFather)->GetRecordNumber()) : NO_RECORD, nFather);
        EXPECT_EQ(c.nMother > 0 ? DWORD(db.Animal(c.nMother)->GetRecordNumber()) : NO_RECORD, nMother);
        const DWORD nOwner = pAnimal->GetRefField(a_refcontact_owner);
        // ASSERT, because the number is used to fetch the contact on the next line.
        ASSERT_NE(NO_RECORD, nOwner);
        EXPECT_EQ(c.pszOwner, contacts.GetEnt(nOwner)->GetTextField(c_str_surname));
        const DWORD nBreeder = pAnimal->GetRefField(a_refcontact_breeder);
        ASSERT_NE(NO_RECORD, nBreeder);
        // Of the animals in the table only 22 comes from the second foreign breeder, person 7; the
        // others were bred by person 1.
        EXPECT_EQ(c.nAnimal == 22 ? "Surname7" : "Surname1", contacts.GetEnt(nBreeder)->GetTextField(c_str_surname));
    }
    EXPECT_EQ("CH", db.Animal(5)->GetTextField(a_str_title));
    EXPECT_EQ("T8", db.Animal(8)->GetTextField(a_str_tattoo));
    // The stored path is InstDir, a slash and the picture term. Animal 12 has no picture term, so
    // its field stays missing.
    EXPECT_EQ("/opt/stirpex/SamplePictures/goat.jpg", db.Animal(11)->GetTextField(a_strpath_picture));
    EXPECT_TRUE(db.Animal(12)->IsFieldMissing(a_strpath_picture));
}

TEST_F(SampleRecordsTest, PopupColumnsKeepTheFieldsTheAnimalsHave)
{
    SampleDatabase without(FALSE);
    CReg& animals = without.pDoc->GetAnimals();
    // The built-in list keeps its three columns; trimming affects only the list in use.
    ASSERT_EQ(3, animals.m_builtInPopupColumns.GetSize());
    // Must hold before the two elements are read by index. The columns that remain keep name
    // before breed.
    ASSERT_EQ(2, animals.m_popupColumns.GetSize());
    EXPECT_EQ(a_str_name, animals.m_popupColumns[0].m_nField);
    EXPECT_EQ(a_str_breed, animals.m_popupColumns[1].m_nField);

    // The two databases differ only in the variety of animal 30, so a single animal with a value
    // is enough to keep the third column.
    SampleDatabase with(TRUE);
    EXPECT_EQ(3, with.pDoc->GetAnimals().m_popupColumns.GetSize());
}

} // namespace
