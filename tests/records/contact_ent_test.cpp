// Contact records: full names, the default country, the hidden flags that follow the
// e-mail address and web site, the titles in use, searches by a contact's name, the
// counts of animals owned and bred, and the interchange fields.
#include "fields/ent_match_data.h"
#include "fields/field_val.h"
#include "fields/text_field_val.h"
#include "foundation/term_expansion.h"
#include "records/contact_ent.h"
#include "records/contact_reg_transient_state.h"
#include "tests/records/records_test_util.h"

namespace {

// The contacts in these tests are built loose or stored through a register, and what the test
// reads back is derived from the fields it set. The one thing the class adds to its base is the
// reset of the default country after each test.
class ContactEntTest : public RecordsTest {
protected:
    // The default country is a static member, so it outlives the test that set it. Left at
    // "England", it would give that country to contacts which later tests create without one.
    void TearDown() override { CContactEnt::s_strDefaultCountry.Empty(); }
};

// Wraps one text in a field value and appends it to the array. The value is made with new and
// nothing here deletes it, so after Add the pointer is left to the array.
void AddText(CFieldValArray& values, EField nField, const char* pszText)
{
    CTextFieldVal* pValue = new CTextFieldVal(nField);
    pValue->SetTextValue(pszText);
    values.Add(pValue);
}

// Runs the title, forenames and surname through SetTextField and reads the joined name back in
// three ways: by the method, and by two spellings of the field name. A null part leaves no stray
// blank, so "Dr" and "Smith" give "Dr Smith".
TEST_F(ContactEntTest, FullNameJoinsTitleForenamesAndSurname)
{
    struct Case {
        const char* pszTitle;
        const char* pszForenames;
        const char* pszSurname;
        const char* pszFullName;
    };
    // The surname decides whether there is a full name at all. "Mr" and "John" without one give an
    // empty text, while "Acme Kennels" alone is enough.
    const Case cases[] = {
        {"Mr", "John", "Smith", "Mr John Smith"},
        {"Dr", nullptr, "Smith", "Dr Smith"},
        {nullptr, "Jane", "Smith", "Jane Smith"},
        {nullptr, nullptr, "Acme Kennels", "Acme Kennels"},
        {"Mr", "John", nullptr, ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFullName);
        CContactEnt contact;
        contact.ResetValues();
        contact.SetTextField(c_str_title, c.pszTitle);
        contact.SetTextField(c_str_forename, c.pszForenames);
        contact.SetTextField(c_str_surname, c.pszSurname);
        EXPECT_EQ(c.pszFullName, contact.GetFullName());
        EXPECT_EQ(c.pszFullName, contact.GetFieldTextByName("FullName"));
        // The lookup by name ignores case, so "fullname" must give the same text as "FullName".
        EXPECT_EQ(c.pszFullName, contact.GetFieldTextByName("fullname"));
    }
    CContactEnt contact;
    contact.ResetValues();
    EXPECT_EQ("", contact.GetFieldTextByName("Attributes"));
    // A name that is no field comes back with "!" in front. That tells it apart from a known field
    // with nothing to show, such as "Attributes" on an empty contact, which gives an empty text.
    EXPECT_EQ("!Colour", contact.GetFieldTextByName("Colour"));
}

// The preference is read when AddNewEnt builds the contact, so each row sets the static first and
// then passes the values. A country among those values wins over the preference.
TEST_F(ContactEntTest, TheDefaultCountryIsGivenOnlyWhenNoCountryCame)
{
    struct Case {
        const char* pszPreference;
        const char* pszGiven;
        const char* pszCountry;
    };
    // A null in the last column means that the country must stay unset. This happens in the first
    // row alone, where neither the preference nor the caller supplies one.
    const Case cases[] = {
        {"", nullptr, nullptr},
        {"", "France", "France"},
        {"England", nullptr, "England"},
        // The importer's own country is kept.
        {"England", "France", "France"},
    };
    auto pDoc = NewDatabase();
    CReg& contacts = pDoc->GetContacts();
    for (const Case& c : cases) {
        // A null country is written as "-", so the third row is traced as "England/-".
        SCOPED_TRACE(testing::Message() << c.pszPreference << "/" << (c.pszGiven ? c.pszGiven : "-"));
        CContactEnt::s_strDefaultCountry = c.pszPreference;
        CFieldValArray values;
        AddText(values, c_str_surname, "Smith");
        if (c.pszGiven != nullptr)
            AddText(values, c_str_country, c.pszGiven);
        CEnt* pNew = contacts.AddNewEnt(nullptr, &values);
        ASSERT_NE(nullptr, pNew);
        // Checks both directions at once: the field must be missing when no country is expected
        // and present when one is.
        EXPECT_EQ(c.pszCountry == nullptr, pNew->IsFieldMissing(c_str_country));
        if (c.pszCountry != nullptr) {
            EXPECT_EQ(c.pszCountry, pNew->GetTextField(c_str_country));
        }
        CFieldArray initial;
        pNew->GetInitialFields(0, initial);
        // The country is listed among the initial fields whenever a preference is set, whatever
        // the caller passed. The row with "England" and "France" therefore lists it, and the row
        // with "France" alone does not.
        EXPECT_EQ(*c.pszPreference != '\0', initial.Contains(c_str_country));
        // The contact was created but never stored, so it is given back to the register before the
        // next row asks for a new one.
        contacts.DiscardEnt(pNew);
    }
}

// The test never sets either flag itself. Storing or updating a contact derives the flags from the
// two text fields, and the two indexes take in contacts by those flags, so a wrong flag shows up
// as a wrong list of records.
TEST_F(ContactEntTest, HiddenFlagsFollowEmailAndWebsiteIntoTheirIndexes)
{
    auto pDoc = NewDatabase();
    CReg& contacts = pDoc->GetContacts();
    const DWORD nWithEmail = StoreNew(*pDoc, contacts, [](CEnt& ent) {
        ent.SetTextField(c_str_surname, "Smith");
        ent.SetTextField(c_stremail_email, "smith@example.org");
    });
    const DWORD nWithSite = StoreNew(*pDoc, contacts, [](CEnt& ent) {
        ent.SetTextField(c_str_surname, "Jones");
        ent.SetTextField(c_strwebsite_website, "www.example.org");
    });
    // Both index pointers are fetched once and read again after the update, so the later checks
    // see the same index objects change.
    const CRegIndex* pEmail = contacts.FindIndexByName("s-c-withemailaddresses-byname");
    const CRegIndex* pSites = contacts.FindIndexByName("s-c-withwebsites-byname");
    ASSERT_NE(nullptr, pEmail);
    ASSERT_NE(nullptr, pSites);
    EXPECT_EQ(std::vector<DWORD>{nWithEmail}, IndexRecords(*pEmail));
    EXPECT_EQ(std::vector<DWORD>{nWithSite}, IndexRecords(*pSites));
    EXPECT_TRUE(contacts.GetEnt(nWithEmail)->GetBOOLField(c_flag_hasemailaddress));
    EXPECT_FALSE(contacts.GetEnt(nWithEmail)->GetBOOLField(c_flag_haswebsite));
    // The flag must be stored as false and not just be unset. GetBOOLField alone would not tell
    // the two apart here, hence the second check.
    EXPECT_FALSE(contacts.GetEnt(nWithEmail)->IsFieldMissing(c_flag_haswebsite));

    // One update removes the e-mail address and adds a web site, so the contact has to leave one
    // index and enter the other in the same step.
    Update(*pDoc, contacts, nWithEmail, [](CEnt& ent) {
        ent.SetTextField(c_stremail_email, nullptr);
        ent.SetTextField(c_strwebsite_website, "smith.example.org");
    });
    EXPECT_TRUE(IndexRecords(*pEmail).empty());
    // The order is by name and not by record number or time of entry. Jones comes before Smith, so
    // the updated contact goes second.
    EXPECT_EQ((std::vector<DWORD>{nWithSite, nWithEmail}), IndexRecords(*pSites));
    EXPECT_FALSE(contacts.GetEnt(nWithEmail)->GetBOOLField(c_flag_hasemailaddress));

    auto pReopened = Reopen(*pDoc);
    EXPECT_EQ((std::vector<DWORD>{nWithSite, nWithEmail}),
              IndexRecords(*pReopened->GetContacts().FindIndexByName("s-c-withwebsites-byname")));
}

// The register's transient state keeps one sorted list of titles. "Mr" and "mr" count as one and
// keep the first spelling, " Dr " loses its blanks, and a contact without a title adds nothing, so
// four contacts yield two titles.
TEST_F(ContactEntTest, TitlesInUseAreSortedFoldedAndFollowNewContacts)
{
    auto pDoc = NewDatabase();
    AddContact(*pDoc, "Mr", "John", "Smith");
    AddContact(*pDoc, "mr", "Tom", "Smith");
    AddContact(*pDoc, " Dr ", "Ann", "Brown");
    AddContact(*pDoc, nullptr, "Sue", "Green");
    // The cast gives null if the register carries another kind of state. The pointer is kept
    // across the later additions, which shows that the list is updated in place.
    const auto* pState = dynamic_cast<CContactRegTransientState*>(pDoc->GetContacts().GetTransientState());
    ASSERT_NE(nullptr, pState);
    // Copies the titles into standard strings, so that the whole list can be compared in one go
    // and printed when it differs.
    const auto titles = [](const CContactRegTransientState& state) {
        std::vector<std::string> list;
        for (INT_PTR i = 0; i < state.GetTitles().GetSize(); ++i)
            list.push_back(state.GetTitles()[i].GetString());
        return list;
    };
    EXPECT_EQ((std::vector<std::string>{"Dr", "Mr"}), titles(*pState));
    AddContact(*pDoc, "Prof", nullptr, "White");
    AddContact(*pDoc, "Mrs", nullptr, "Black");
    // New titles go to their sorted place and not to the end: "Mrs" was added after "Prof" but
    // stands before it.
    EXPECT_EQ((std::vector<std::string>{"Dr", "Mr", "Mrs", "Prof"}), titles(*pState));

    // A reopened database reads the titles from the stored records at its first change.
    auto pReopened = Reopen(*pDoc);
    const auto* pReopenedState = dynamic_cast<CContactRegTransientState*>(pReopened->GetContacts().GetTransientState());
    ASSERT_NE(nullptr, pReopenedState);
    // Right after opening, the list is still empty. Code that needs the titles cannot count on
    // them before the first transaction.
    EXPECT_TRUE(pReopenedState->GetTitles().GetSize() == 0);
    // No record is changed between these two calls. Opening and closing the transaction is enough
    // to fill the list.
    pReopened->BeginTransaction(0);
    pReopened->EndTransaction(FALSE);
    // Four again: Dr, Mr, Mrs and Prof. Reading the stored records folds "mr" into "Mr" just as
    // adding them one by one did.
    EXPECT_EQ(4, pReopenedState->GetTitles().GetSize());
}

// An unset title is a value of its own in this comparison, so John Smith without a title may stand
// beside Mr John Smith and Dr John Smith. A second Mr John Smith is refused, and so is a contact
// without a surname.
TEST_F(ContactEntTest, DuplicateNamesAreRefusedOnlyWhenTitleForenamesAndSurnameAllMatch)
{
    auto pDoc = NewDatabase();
    ASSERT_NE(NO_RECORD, AddContact(*pDoc, "Mr", "John", "Smith"));
    EXPECT_NE(NO_RECORD, AddContact(*pDoc, "Dr", "John", "Smith"));
    EXPECT_NE(NO_RECORD, AddContact(*pDoc, nullptr, "John", "Smith"));
    CString strError;
    // A refused record gives NO_RECORD, and the reason is put into strError.
    EXPECT_EQ(NO_RECORD, StoreNew(
                             *pDoc, pDoc->GetContacts(),
                             [](CEnt& ent) {
                                 ent.SetTextField(c_str_title, "Mr");
                                 ent.SetTextField(c_str_forename, "John");
                                 ent.SetTextField(c_str_surname, "Smith");
                             },
                             &strError));
    // The message is checked in pieces, which leaves the field names and the other contact's name
    // open. Find gives 0 for a match at the very start and -1 for none, hence the different
    // comparisons.
    EXPECT_EQ(0, strError.Find("The "));
    EXPECT_GE(strError.Find(" must be unique. There is another contact ('"), 0);
    EXPECT_GE(strError.Find("') that matches these fields."), 0);
    EXPECT_EQ(NO_RECORD,
              StoreNew(
                  *pDoc, pDoc->GetContacts(), [](CEnt& ent) { ent.SetTextField(c_str_forename, "Jo"); }, &strError));
    EXPECT_GE(strError.Find("must be specified."), 0);
}

// Three contacts share the surname Smith and differ in title and forenames, so a search that
// compared the surname alone would return too many animals. The same links feed both the counts
// and the searches.
TEST_F(ContactEntTest, AnimalsOwnedAndBredAreCountedAndFoundByTheContactsName)
{
    auto pDoc = NewDatabase();
    const DWORD nJohn = AddContact(*pDoc, "Mr", "John", "Smith");
    const DWORD nJane = AddContact(*pDoc, nullptr, "Jane", "Smith");
    const DWORD nKennel = AddContact(*pDoc, nullptr, nullptr, "Smith");
    CReg& animals = pDoc->GetAnimals();
    // NO_RECORD means that the link is not set at all, so "Stray" is stored without an owner or
    // breeder and must not be counted for anyone.
    const auto add = [&](const char* pszName, DWORD nOwner, DWORD nBreeder) {
        return StoreNew(*pDoc, animals, [&](CEnt& ent) {
            ent.SetTextField(a_str_name, pszName);
            if (nOwner != NO_RECORD)
                ent.SetRefField(a_refcontact_owner, nOwner);
            if (nBreeder != NO_RECORD)
                ent.SetRefField(a_refcontact_breeder, nBreeder);
        });
    };
    const DWORD nRex = add("Rex", nJohn, nJohn);
    const DWORD nBella = add("Bella", nJane, nJohn);
    const DWORD nMax = add("Max", nKennel, nJane);
    add("Stray", NO_RECORD, NO_RECORD);

    CReg& contacts = pDoc->GetContacts();
    // John owns Rex, which gives "1", and bred Rex and Bella, which gives "2". The count can be
    // read by field name or from the back reference itself.
    EXPECT_EQ("1", contacts.GetEnt(nJohn)->GetFieldTextByName("OwnedCount"));
    EXPECT_EQ("2", contacts.GetEnt(nJohn)->GetBackrefCountText(c_brc_bred));
    EXPECT_EQ("1", contacts.GetEnt(nJane)->GetBackrefCountText(c_brc_bred));
    // A count of nothing is shown as an empty text and not as "0".
    EXPECT_EQ("", contacts.GetEnt(nKennel)->GetBackrefCountText(c_brc_bred));

    struct Case {
        DWORD nContact;
        EField nLink;
        std::vector<DWORD> matches;
    };
    const Case cases[] = {
        {nJohn, a_refcontact_owner, {nRex}},
        {nJohn, a_refcontact_breeder, {nRex, nBella}},
        {nJane, a_refcontact_owner, {nBella}},
        // A surname alone finds the contacts without forenames and title.
        {nKennel, a_refcontact_owner, {nMax}},
    };
    for (const Case& c : cases) {
        CEntMatchData condition;
        // Set to the opposite beforehand, so that the check after the call proves that the method
        // itself turns it off.
        condition.m_bRelaxed = TRUE;
        ASSERT_TRUE(contacts.GetEnt(c.nContact)->MakeLinkedByNameCondition(condition, c.nLink));
        EXPECT_FALSE(condition.m_bRelaxed);
        // The condition has three parts even for the contact with a surname only. Its unset title
        // and forenames are compared too, which keeps John's and Jane's animals out of its result.
        EXPECT_EQ(3, condition.GetCount());
        std::vector<DWORD> found;
        for (DWORD n : {nRex, nBella, nMax}) {
            // The condition is tested on the animal, not on the contact, so it has to follow the
            // animal's owner or breeder link to reach the names.
            if (condition.Matches(*animals.GetEnt(n), &animals))
                found.push_back(n);
        }
        EXPECT_EQ(c.matches, found) << c.nContact;
    }
    CContactEnt nameless;
    nameless.ResetValues();
    nameless.SetTextField(c_str_forename, "Ann");
    CEntMatchData condition;
    // Without a surname there is nothing to search by. The method returns FALSE and leaves the
    // condition empty, so a caller must look at the result before using it.
    EXPECT_FALSE(nameless.MakeLinkedByNameCondition(condition, a_refcontact_owner));
    EXPECT_EQ(0, condition.GetCount());

    // The contact of a remembered name, as the e-mail and web site lists find it.
    MakeContactNameMatch(condition, "", "Jane", "smith");
    // "smith" finds "Smith", so case is ignored, and the empty title asks for a contact without
    // one. John fails on title and forenames and the third contact on its missing forenames, which
    // leaves Jane.
    std::vector<DWORD> found;
    for (DWORD n : {nJohn, nJane, nKennel}) {
        if (condition.Matches(*contacts.GetEnt(n), &contacts))
            found.push_back(n);
    }
    EXPECT_EQ(std::vector<DWORD>{nJane}, found);
}

// A related search hands back a condition, a title and an index. The condition picks the animals
// and the index gives their order. The two contacts differ only in their title, so the title must
// be part of the condition.
TEST_F(ContactEntTest, RelatedSearchesListTheAnimalsOwnedOrBredInTheirOrder)
{
    auto pDoc = NewDatabase();
    const DWORD nJohn = AddContact(*pDoc, "Mr", "John", "Smith");
    const DWORD nOther = AddContact(*pDoc, "Mrs", "John", "Smith");
    CReg& animals = pDoc->GetAnimals();
    const auto add = [&](const char* pszName, DWORD nOwner, DWORD nBreeder) {
        return StoreNew(*pDoc, animals, [&](CEnt& ent) {
            ent.SetTextField(a_str_name, pszName);
            ent.SetRefField(a_refcontact_owner, nOwner);
            ent.SetRefField(a_refcontact_breeder, nBreeder);
        });
    };
    // Zed is stored before Amy on purpose: the expected list has Amy first, so an answer in record
    // order would fail.
    const DWORD nZed = add("Zed", nJohn, nOther);
    const DWORD nAmy = add("Amy", nJohn, nJohn);
    add("Bob", nOther, nOther);
    CReg& contacts = pDoc->GetContacts();
    struct Case {
        int nRelation;
        const char* pszIndex;
        CString strTitle;
        std::vector<DWORD> animals;
    };
    // Relation 0 is the animals owned and relation 1 the animals bred. The titles go through the
    // term expansion because the word for animals comes from the terms.
    const Case cases[] = {
        {0, "s-a-all-byowner", ExpandTermsText("~Animals~ owned by Mr John Smith"), {nAmy, nZed}},
        {1, "s-a-all-bybreeder", ExpandTermsText("~Animals~ bred by Mr John Smith"), {nAmy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszIndex);
        CEntMatchData condition;
        CString strTitle;
        CRegIndex* pIndex = nullptr;
        ASSERT_TRUE(contacts.GetEnt(nJohn)->GetRelatedSearch(c.nRelation, condition, &strTitle, &pIndex));
        ASSERT_NE(nullptr, pIndex);
        EXPECT_EQ(c.pszIndex, pIndex->GetName());
        EXPECT_EQ(&animals, pIndex->GetRegister());
        EXPECT_EQ(c.strTitle, strTitle);
        std::vector<DWORD> found;
        // Walks the index in its own order and keeps what the condition accepts. Bob is in the
        // index as well but has the other John Smith as owner and breeder, so he drops out.
        for (DWORD n : IndexRecords(*pIndex)) {
            if (condition.Matches(*animals.GetEnt(n), &animals))
                found.push_back(n);
        }
        EXPECT_EQ(c.animals, found);
    }
    // No such relation; no surname to search by.
    CEntMatchData condition;
    CRegIndex* pIndex = nullptr;
    // The title pointer may be null when the caller does not want the text. On failure the index
    // pointer is left at null.
    EXPECT_FALSE(contacts.GetEnt(nJohn)->GetRelatedSearch(2, condition, nullptr, &pIndex));
    EXPECT_EQ(nullptr, pIndex);
    // This contact belongs to the register but has no surname, so the missing name alone makes the
    // search fail. It was never stored and is discarded afterwards.
    CEnt* pNameless = contacts.AddNewEnt(nullptr, nullptr);
    pNameless->SetTextField(c_str_forename, "Ann");
    EXPECT_FALSE(pNameless->GetRelatedSearch(0, condition, nullptr, &pIndex));
    contacts.DiscardEnt(pNameless);
    CContactEnt loose;
    loose.ResetValues();
    loose.SetTextField(c_str_surname, "Smith");
    EXPECT_FALSE(loose.GetRelatedSearch(0, condition, nullptr, &pIndex)) << "no register, no animals";
}

// The five arrays are filled side by side: entry i of each describes the same field. The test
// compares by position, so the order of the table matters as well as its content.
TEST_F(ContactEntTest, InterchangeFieldsFollowTheCommonOnes)
{
    CContactEnt contact;
    CDWordArray numbers, linked, titleFlags, surnameFlags;
    CFieldArray fields;
    contact.GetUserFieldTable(numbers, fields, linked, titleFlags, surnameFlags, FALSE);
    // The order is not strictly by number: 216 for the fax stands before 215 for the mobile phone.
    const std::vector<std::pair<DWORD, EField>> expected = {
        {101, g_str_source},         {102, g_date_created}, {104, g_date_updated},  {202, c_str_title},
        {203, c_str_forename},       {204, c_str_surname},  {205, c_strmulti_addr}, {211, c_str_country},
        {213, c_strtel_phone},       {216, c_strtel_fax},   {215, c_strtel_mobile}, {217, c_stremail_email},
        {218, c_strwebsite_website},
    };
    // This has to stop the test on a mismatch, because the loop below uses the expected size to
    // index the arrays.
    ASSERT_EQ(expected.size(), size_t(numbers.GetSize()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(expected[i].first, numbers[INT_PTR(i)]);
        EXPECT_EQ(expected[i].second, fields[INT_PTR(i)]);
        EXPECT_EQ(0u, linked[INT_PTR(i)]);
        // One entry carries the title mark, number 202, and one the surname mark, number 204. The
        // others must hold 0 in both arrays.
        EXPECT_EQ(expected[i].first == 202 ? 1u : 0u, titleFlags[INT_PTR(i)]);
        EXPECT_EQ(expected[i].first == 204 ? 1u : 0u, surnameFlags[INT_PTR(i)]);
    }
    contact.GetUserFieldTable(numbers, fields, linked, titleFlags, surnameFlags, TRUE);
    // With TRUE as the last argument the table has 25 entries more, so 13 + 25 = 38 here.
    EXPECT_EQ(25 + INT_PTR(expected.size()), numbers.GetSize());
}

} // namespace
