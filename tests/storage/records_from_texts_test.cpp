// Records made from rows of texts: every field kind read in its fixed form, links found
// by name or added, records that fail their checks left out.
#include "fields/currency_field_val.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/text_field_compare_data.h"
#include "foundation/term_expansion.h"
#include "storage/records_from_texts.h"
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The index positions the document's settings were asked to remember.
std::map<std::string, DWORD> s_remembered;

// Keeps each remembered position under the register's number, an underscore and the index name, so
// the animals' index with the empty name comes out as "1_". A later call with the same key
// replaces the earlier one.
class CRememberingDoc : public CTestDoc {
public:
    void RememberIndexPosition(int nRegister, LPCTSTR pszIndexName, DWORD nRecord) override
    {
        s_remembered[std::to_string(nRegister) + "_" + pszIndexName] = nRecord;
    }
};

// Contacts at position 0 and animals at position 1, each with its "d-uniq" index.
class CTwoTypes : public ::testing::Test {
protected:
    // Contacts come first throughout because positions count from 0: the last argument of each
    // Init, the order of the AddReg calls and the first number after the label text of each link
    // field have to agree. The breeder link gives 0 and leads to contacts, the father link gives 1
    // and leads to animals.
    CTwoTypes()
    {
        contactsConfig.m_strSingular = "contact";
        contactsConfig.m_strPlural = "contacts";
        contactsConfig.m_entityType = 0x83;
        contactsConfig.AddTextField(c_str_title, 0xE, "Title\nTitle\nTitle\nTitle\n6");
        contactsConfig.AddTextField(c_str_forename, 0xE, "Forename\nForename\nForename\nForename\n12");
        contactsConfig.AddTextField(c_str_surname, 0x3E, "Surname\nSurname\nSurname\nSurname\n12");
        contactsConfig.AddTextField(c_strmulti_addr, 0x1000E, "Address\nAddress\nAddress\nAddress\n20");
        contactsConfig.m_nameField = c_str_surname;
        contactsConfig.FinishFieldLists();
        contacts.Init(&contactsConfig, RUNTIME_CLASS(CTestRecord), new CTestRecord, 0);

        animalsConfig.m_strSingular = "animal";
        animalsConfig.m_strPlural = "animals";
        animalsConfig.m_entityType = 0x81;
        animalsConfig.AddTextField(a_str_name, 0x3E, "Name\nName\nName\nName\n20");
        animalsConfig.AddTextField(a_strpath_picture, 0xE, "Picture\nPicture\nPicture\nPicture\n20");
        animalsConfig.AddDateField(a_date_birth, 0xE, "Born\nBorn\nBorn\nBorn\n10");
        animalsConfig.AddTimeField(g_tod_created, 0xE, "Time\nTime\nTime\nTime\n6");
        animalsConfig.AddCurrencyField(g_currency_u1, 0xE, "Price\nPrice\nPrice\nPrice\n10");
        animalsConfig.AddUserFlagFields();
        animalsConfig.AddLinkField(a_refcontact_breeder, 0xE, "Breeder\nBreeder\nBreeder\nBreeder\n20", 0, 1, "breeder",
                                   0, 0, 0);
        animalsConfig.AddLinkField(a_refanimal_father, 0xE, "Father\nFather\nFather\nFather\n20", 1, 2, "father", 0, 1,
                                   0);
        animalsConfig.m_nameField = a_str_name;
        animalsConfig.FinishFieldLists();
        animals.Init(&animalsConfig, RUNTIME_CLASS(CTestRecord), new CTestRecord, 1);

        doc.AddReg(&contacts);
        doc.AddReg(&animals);
        AddUniquenessIndex(contacts, {c_str_surname, c_str_forename, c_str_title});
        AddUniquenessIndex(animals, {a_str_name});
        CEntCompareData none;
        CEntMatchData all;
        all.m_bRelaxed = TRUE;
        animals.AddIndex(new CRegIndex("", "By name", &animals, none, all, 0, nullptr, 1));
    }
    // Animals are cleared first, while the contacts that they link to still exist.
    ~CTwoTypes() override
    {
        animals.Clear();
        contacts.Clear();
    }

    static void AddUniquenessIndex(CReg& reg, std::initializer_list<EField> fields)
    {
        CEntCompareData order;
        for (EField f : fields)
            order.m_keys.Add(new CTextFieldCompareData(f, TRUE, 0));
        CEntMatchData all;
        all.m_bRelaxed = TRUE;
        reg.AddIndex(new CRegIndex("d-uniq", nullptr, &reg, order, all, 1, nullptr, 0, -1));
    }

    // Declared first and so destroyed last: the registers below were given the configurations and
    // are attached to the document, and members are destroyed from the bottom up.
    CRememberingDoc doc;
    CEntConfig contactsConfig;
    CEntConfig animalsConfig;
    CReg contacts;
    CReg animals;
};

TEST_F(CTwoTypes, EveryFieldKindIsReadInItsFixedForm)
{
    const EField fields[] = {a_str_name, a_date_birth,         g_tod_created,      g_currency_u1,    g_flag_u1,
                             g_flag_u2,  a_refcontact_breeder, a_refanimal_father, a_strpath_picture};
    // One row after another, nine texts each, in the order of fields: the text for row r and field
    // f is at r * 9 + f. Bella's father is at 1 * 9 + 7 = 16, the second Rex.
    const char* const texts[] = {
        "Rex",   "03/04/2005", "1:05pm", "-12.50", "t", "0", "Mr^John^Smith", "",       "rex.jpg",
        "Bella", "31/02/2007", "",       "7.05",   "",  "",  "Mr^John^Smith", "Rex",    "",
        "Max",   "",           "",       "",       "",  "",  "^^Jones",       "Nobody", "",
    };
    s_remembered.clear();
    CDWordArray stored;
    AddRecordsFromFieldTexts(&animals, fields, 9, texts, 3, &stored);
    ASSERT_EQ(stored.GetSize(), 3);
    EXPECT_FALSE(doc.IsChangeOpen());

    const CEnt* pRex = animals.GetEnt(stored[0]);
    // Day before month: 03/04/2005 is the third of April.
    EXPECT_TRUE(pRex->GetDateField(a_date_birth) == CDate(2005, 4, 3));
    // Minutes count from midnight, so 1:05pm is 785.
    EXPECT_EQ(pRex->GetTimeFieldOr(g_tod_created, CTimeOfDay()).m_nMinutes, 13 * 60 + 5);
    const auto* pPrice = dynamic_cast<const CCurrencyFieldVal*>(pRex->FindFieldVal(g_currency_u1));
    ASSERT_TRUE(pPrice != nullptr && pPrice->IsSet());
    // The sign is kept apart from the amount, so -12.50 is negative with 12 units and 50
    // hundredths, not -12.
    EXPECT_TRUE(pPrice->m_value.IsNegative());
    EXPECT_EQ(pPrice->m_value.GetUnits(), 12u);
    EXPECT_EQ(pPrice->m_value.GetHundredths(), 50u);
    EXPECT_TRUE(pRex->GetBOOLField(g_flag_u1));
    // The text 0 is a value, FALSE, and not the same as a field left without one.
    EXPECT_FALSE(pRex->IsFieldMissing(g_flag_u2));
    EXPECT_FALSE(pRex->GetBOOLField(g_flag_u2));
    // Of the three rows, the first row's record is the one remembered, not the last.
    EXPECT_EQ(s_remembered["1_"], stored[0]);

    // One breeder for both, found the second time; the father found by name.
    EXPECT_EQ(contacts.GetAllocationMap().GetCount(), 2);
    const CEnt* pBella = animals.GetEnt(stored[1]);
    EXPECT_EQ(pBella->GetRefField(a_refcontact_breeder), pRex->GetRefField(a_refcontact_breeder));
    // The row before was already stored and within reach of the name lookup, so a row can link to
    // one above it in the same call.
    EXPECT_EQ(pBella->GetRefField(a_refanimal_father), stored[0]);
    EXPECT_TRUE(pBella->IsFieldMissing(a_date_birth)); // no such day
    const CEnt* pSmith = contacts.GetEnt(pRex->GetRefField(a_refcontact_breeder));
    EXPECT_EQ(pSmith->GetTextField(c_str_title), "Mr");
    EXPECT_EQ(pSmith->GetTextField(c_str_forename), "John");
    EXPECT_EQ(pSmith->GetTextField(c_str_surname), "Smith");

    // A father that did not exist is added under that name.
    const CEnt* pMax = animals.GetEnt(stored[2]);
    const DWORD nNobody = pMax->GetRefField(a_refanimal_father);
    ASSERT_LT(nNobody, NO_RECORD);
    EXPECT_EQ(animals.GetEnt(nNobody)->GetTextField(a_str_name), "Nobody");
    EXPECT_EQ(contacts.GetEnt(pMax->GetRefField(a_refcontact_breeder))->GetTextField(c_str_surname), "Jones");
    // Rex, Bella, Max and the added Nobody.
    EXPECT_EQ(animals.GetAllocationMap().GetCount(), 4);
    // The records are in the register's indexes and counted in back references.
    EXPECT_TRUE(IndexIsSound(animals, *animals.FindIndexByName("")));
    // Bella links to Rex; Rex and Bella both link to Smith.
    EXPECT_EQ(animals.GetEnt(stored[0])->GetBackrefCount(), 1);
    EXPECT_EQ(pSmith->GetBackrefCount(), 2);
}

TEST_F(CTwoTypes, RecordsThatFailTheirChecksAreLeftOut)
{
    const EField fields[] = {a_str_name, g_currency_u1};
    const char* const texts[] = {"Rex", "1.00", "", "2.00", "Rex", "3.00", "Dot", "4.00"};
    CDWordArray stored;
    AddRecordsFromFieldTexts(&animals, fields, 2, texts, 4, &stored);
    // The list keeps one place for each row, with NO_RECORD for a row left out, so positions still
    // match the rows.
    ASSERT_EQ(stored.GetSize(), 4);
    EXPECT_LT(stored[0], NO_RECORD);
    EXPECT_EQ(stored[1], NO_RECORD); // no name
    EXPECT_EQ(stored[2], NO_RECORD); // a second Rex
    EXPECT_LT(stored[3], NO_RECORD);
    EXPECT_EQ(animals.GetAllocationMap().GetCount(), 2);
    // The numbers of the records left out are free again.
    EXPECT_EQ(stored[3], stored[0] + 1);
}

TEST_F(CTwoTypes, AddressesAndTermsAreExpanded)
{
    // A term whose value holds a term of its own.
    SetTerm("TestKennel", "~TestHill~ Farm", FALSE);
    // Set after the term that uses it. The nested term is therefore resolved when the text is
    // read, not when TestKennel is set.
    SetTerm("TestHill", "Windy Hill", FALSE);
    // The contact name is one text, split at the carets into title, forename and surname; the
    // configuration has no field of that kind.
    const EField fields[] = {x_fullcontactname, c_strmulti_addr};
    // Commas separate the address lines, and blanks around a line are dropped. A comma after a
    // backslash or inside brackets stays in its line, so these four commas give three lines.
    const char* const texts[] = {"Dr^Ann^~TestKennel~", " 1 High St , Newtown\\, North ,(Shire, Main) "};
    CDWordArray stored;
    AddRecordsFromFieldTexts(&contacts, fields, 2, texts, 1, &stored);
    ASSERT_LT(stored[0], NO_RECORD);
    const CEnt* pAnn = contacts.GetEnt(stored[0]);
    EXPECT_EQ(pAnn->GetTextField(c_strmulti_addr), "1 High St\r\nNewtown, North\r\n(Shire, Main)");
    EXPECT_EQ(pAnn->GetTextField(c_str_surname), "Windy Hill Farm");
    // A contact needs a surname and an animal a name; without them the lookup gives NO_RECORD.
    EXPECT_EQ(FindOrAddContactByName(&contacts, "^Ann^"), NO_RECORD);
    EXPECT_EQ(FindOrAddAnimalByName(&animals, ""), NO_RECORD);
}

} // namespace
