// Animal records: titled names and the other texts they answer themselves, parents made
// through a parent link, searches by an animal's name, offspring counts, the required
// and unique name, and the interchange fields.
#include "fields/ent_match_data.h"
#include "fields/text_field_val.h"
#include "foundation/term_expansion.h"
#include "records/animal_ent.h"
#include "storage/field_link_read_scope.h"
#include "tests/records/records_test_util.h"

namespace {

// Checks animal records both on their own and inside a database. Tests of a single record build a
// bare CAnimalEnt. The others open a new database, add records with AddAnimal, AddContact or
// StoreNew, and keep the returned record numbers to make links and look records up again. A linked
// record therefore has to be added before the one that names it. Direct edits run in a fixed
// order: BeginTransaction, LoadEntForEdit, the changes, StoreOrReleaseEditedEnt, EndTransaction.
class AnimalEntTest : public RecordsTest {};

TEST_F(AnimalEntTest, TitledNameAndTheNamesAnAnimalAnswers)
{
    struct Case {
        const char* pszTitle;
        const char* pszName;
        // -1 leaves a_flag_male unset, which is not the same as 0: Bella with 0 answers the mother
        // term, while an animal without the flag answers an empty gender.
        int nSex;
        const char* pszTitledName;
        // Expected genders go through ExpandTermsText, so they follow the term in use instead of a
        // fixed word.
        CString strGender;
    };
    // The third case shows that a title alone gives no titled name: "Ch." without a name yields an
    // empty text, not "Ch.".
    const Case cases[] = {
        {"Ch.", "Rex", 1, "Ch. Rex", ExpandTermsText("~Father~")},
        {nullptr, "Bella", 0, "Bella", ExpandTermsText("~Mother~")},
        {"Ch.", nullptr, -1, "", ""},
        {nullptr, nullptr, -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTitledName);
        CAnimalEnt animal;
        animal.ResetValues();
        animal.SetTextField(a_str_title, c.pszTitle);
        animal.SetTextField(a_str_name, c.pszName);
        if (c.nSex >= 0)
            animal.SetBOOLField(a_flag_male, c.nSex != 0);
        EXPECT_EQ(c.pszTitledName, animal.GetTitledName());
        EXPECT_EQ(c.pszTitledName, animal.GetFieldTextByName("TitledName"));
        EXPECT_EQ(c.strGender, animal.GetFieldTextByName("GenderAsAncestor"));
        // These two texts stay empty for an animal that belongs to no registry, whatever its
        // title, name or sex; the offspring count is empty too, not "0".
        EXPECT_EQ("", animal.GetFieldTextByName("AncestorBkHTMLOn"));
        EXPECT_EQ("", animal.GetFieldTextByName("OffspringCount"));
    }
}

TEST_F(AnimalEntTest, AParentMadeThroughItsLinkHasItsSex)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    struct Case {
        EField nLink;
        BOOL bMale;
    };
    for (const Case& c : {Case{a_refanimal_father, TRUE}, Case{a_refanimal_mother, FALSE}}) {
        SCOPED_TRACE(int(c.nLink));
        // The link field leads to its slot and the slot to a parent role. That role, passed as
        // flags, is what tells GetInitialFields and AddNewEnt which sex to fill in.
        const DWORD dwFlags =
            DWORD(GetEntConfig(TRUE).GetLinkParentRole(GetEntConfig(TRUE).GetLinkSlotOfField(c.nLink)));
        CFieldArray initial;
        animals.GetPrototype()->GetInitialFields(dwFlags, initial);
        EXPECT_TRUE(initial.Contains(a_flag_male));
        // Only the name is passed as a value, so the sex found on the new parent can come only
        // from the role flags.
        CFieldValArray values;
        CTextFieldVal* pName = new CTextFieldVal(a_str_name);
        pName->SetTextValue("Parent");
        values.Add(pName);
        CEnt* pParent = animals.AddNewEnt(nullptr, &values, nullptr, dwFlags);
        ASSERT_NE(nullptr, pParent);
        EXPECT_FALSE(pParent->IsFieldMissing(a_flag_male));
        EXPECT_EQ(c.bMale, pParent->GetBOOLField(a_flag_male));
        EXPECT_EQ("Parent", pParent->GetTextField(a_str_name));
        animals.DiscardEnt(pParent);
    }
    // Made otherwise, an animal has no sex and no status.
    CFieldArray initial;
    animals.GetPrototype()->GetInitialFields(0, initial);
    EXPECT_FALSE(initial.Contains(a_flag_male));
    // A common initial field is still listed without a role, so the missing sex flag is not just
    // the result of an empty list.
    EXPECT_TRUE(initial.Contains(g_flag_u1));
    CEnt* pPlain = animals.AddNewEnt(nullptr, nullptr);
    EXPECT_TRUE(pPlain->IsFieldMissing(a_flag_male));
    EXPECT_TRUE(pPlain->IsFieldMissing(a_flag_entire));
    animals.DiscardEnt(pPlain);

    // On a record that keeps its before-edit values the old sex is kept first.
    const DWORD nStored = AddAnimal(*pDoc, "Stored", 1);
    pDoc->BeginTransaction(0);
    CEnt* pCopy = animals.LoadEntForEdit(nStored);
    // The value array is empty, so the switch from male to not male comes from the second argument
    // alone. The stored animal was male, and that must still be readable as the before-edit value.
    pCopy->LoadFromAdapter(CFieldValArray(), 2);
    EXPECT_FALSE(pCopy->GetBOOLField(a_flag_male));
    EXPECT_TRUE(pCopy->GetBOOLField(a_flag_male, VALUES_BEFORE_EDIT));
    animals.StoreOrReleaseEditedEnt(pCopy, FALSE);
    pDoc->EndTransaction(FALSE);
}

TEST_F(AnimalEntTest, AValueOfTheRightKindIsCopiedInWithItsBeforeEditCopyKept)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    const DWORD nStored = StoreNew(*pDoc, animals, [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Stored");
        ent.SetTextField(a_str_breed, "Lab");
    });
    pDoc->BeginTransaction(0);
    CEnt* pCopy = animals.LoadEntForEdit(nStored);
    CTextFieldVal breed(a_str_breed);
    breed.SetTextValue("Poodle");
    // The value carries its own field, so the call names no target. Afterwards the record holds
    // both texts: "Poodle" as the current breed and "Lab" as the one before the edit.
    EXPECT_TRUE(pCopy->SetFieldFromValue(breed));
    EXPECT_EQ("Poodle", pCopy->GetTextField(a_str_breed));
    EXPECT_EQ("Lab", pCopy->GetTextField(a_str_breed, VALUES_BEFORE_EDIT));
    // A value that is not set clears the field.
    CTextFieldVal noBreed(a_str_breed);
    // Clearing counts as success: the call returns TRUE although the field is missing afterwards.
    EXPECT_TRUE(pCopy->SetFieldFromValue(noBreed));
    EXPECT_TRUE(pCopy->IsFieldMissing(a_str_breed));
    // A value of another kind, or of a field the record does not have, is refused.
    CTextFieldVal sexAsText(a_flag_male);
    sexAsText.SetTextValue("M");
    EXPECT_FALSE(pCopy->SetFieldFromValue(sexAsText));
    // The stored animal never had a sex, so a field that is still missing proves the refused text
    // left nothing behind.
    EXPECT_TRUE(pCopy->IsFieldMissing(a_flag_male));
    // Here the kind is right, a text for a text field, and only the field is foreign to an animal.
    CTextFieldVal surname(c_str_surname);
    surname.SetTextValue("Smith");
    EXPECT_FALSE(pCopy->SetFieldFromValue(surname));
    animals.StoreOrReleaseEditedEnt(pCopy, FALSE);
    pDoc->EndTransaction(FALSE);
}

TEST_F(AnimalEntTest, OffspringCountAndSearchesByAnAnimalsName)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    const DWORD nSire = AddAnimal(*pDoc, "Sire", 1);
    const DWORD nDam = AddAnimal(*pDoc, "Dam", 0);
    const DWORD nPup1 = AddAnimal(*pDoc, "Pup One", 1, nSire, nDam);
    const DWORD nPup2 = AddAnimal(*pDoc, "Pup Two", 0, nSire, nDam);
    // A wrong link all the same counts: the sire named as a mother.
    const DWORD nOdd = AddAnimal(*pDoc, "Odd", 0, NO_RECORD, nSire);
    // The count takes in both links: Pup One and Pup Two name the sire as father and Odd names him
    // as mother, which makes 3.
    EXPECT_EQ("3", animals.GetEnt(nSire)->GetFieldTextByName("OffspringCount"));
    EXPECT_EQ("2", animals.GetEnt(nDam)->GetBackrefCountText(a_brc_offspring));
    // An animal without offspring gives an empty text rather than "0".
    EXPECT_EQ("", animals.GetEnt(nPup1)->GetBackrefCountText(a_brc_offspring));

    struct Case {
        DWORD nParent;
        EField nLink;
        std::vector<DWORD> children;
    };
    // Unlike the count, a search follows one link only, so the sire's three offspring split into
    // two found as father and one as mother.
    for (const Case& c : {Case{nSire, a_refanimal_father, {nPup1, nPup2}}, Case{nSire, a_refanimal_mother, {nOdd}},
                          Case{nDam, a_refanimal_mother, {nPup1, nPup2}}}) {
        CEntMatchData condition;
        // Set to TRUE beforehand so that the check below proves the call itself turns it off.
        condition.m_bRelaxed = TRUE;
        ASSERT_TRUE(animals.GetEnt(c.nParent)->MakeLinkedByNameCondition(condition, c.nLink));
        EXPECT_FALSE(condition.m_bRelaxed);
        std::vector<DWORD> found;
        // The parents are tried as well and must not match themselves. The numbers run in the same
        // order as the expected children, because the vectors are compared element by element.
        for (DWORD n : {nSire, nDam, nPup1, nPup2, nOdd}) {
            if (condition.Matches(*animals.GetEnt(n), &animals))
                found.push_back(n);
        }
        EXPECT_EQ(c.children, found);
    }
    // A title is no substitute for a name: with nothing to search by, the call returns FALSE and
    // leaves the condition empty.
    CAnimalEnt nameless;
    nameless.ResetValues();
    nameless.SetTextField(a_str_title, "Ch.");
    CEntMatchData condition;
    EXPECT_FALSE(nameless.MakeLinkedByNameCondition(condition, a_refanimal_father));
    EXPECT_EQ(0, condition.GetCount());
}

TEST_F(AnimalEntTest, LinkedNamesResolveThroughTheLinkedRecords)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    const DWORD nBreeder = AddContact(*pDoc, "Mrs", "Ann", "Adams");
    const DWORD nOwner = AddContact(*pDoc, "", "", "Baker");
    const DWORD nSire = AddAnimal(*pDoc, "Zeus", 1);
    const DWORD nDam = StoreNew(*pDoc, animals, [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Hera");
        ent.SetTextField(a_str_title, "Ch.");
        ent.SetBOOLField(a_flag_male, FALSE);
    });
    const DWORD nPup = StoreNew(*pDoc, animals, [&](CEnt& ent) {
        ent.SetTextField(a_str_name, "Ares");
        ent.SetRefField(a_refanimal_father, nSire);
        ent.SetRefField(a_refanimal_mother, nDam);
        ent.SetRefField(a_refcontact_breeder, nBreeder);
        ent.SetRefField(a_refcontact_owner, nOwner);
    });
    const DWORD nFoundling = AddAnimal(*pDoc, "Foundling");
    const CEntConfig& config = GetEntConfig(TRUE);
    struct Case {
        // A path is a link followed by a text of the linked record: "MotherTitledName" goes from
        // Ares to Hera and asks her for TitledName, giving "Ch. Hera".
        const char* pszPath;
        const char* pszPup;
    };
    // Baker has neither title nor first name, and the full name must come out without leading
    // blanks. The three counts are taken on the linked record, and each is 1 because Ares is the
    // only animal that names it.
    for (const Case& c :
         {Case{"FatherName", "Zeus"}, Case{"MotherTitledName", "Ch. Hera"}, Case{"MotherTitle", "Ch."},
          Case{"BreederFullName", "Mrs Ann Adams"}, Case{"OwnerFullName", "Baker"}, Case{"FatherOffspringCount", "1"},
          Case{"BreederBredCount", "1"}, Case{"OwnerOwnedCount", "1"}}) {
        SCOPED_TRACE(c.pszPath);
        EXPECT_EQ(c.pszPup, config.GetFieldTextByPath(&animals, nPup, c.pszPath, 0));
        // Without the link there is nothing to name.
        EXPECT_EQ("", config.GetFieldTextByPath(&animals, nFoundling, c.pszPath, 0));
    }
}

TEST_F(AnimalEntTest, LinksReadOnceInAScopeGiveTheTextsReadEachTime)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    const DWORD nDam = AddAnimal(*pDoc, "Hera", 0);
    // Zeus can be given his mother now, but not his father: Ares has no number until he is added
    // below, so that link needs a later update.
    const DWORD nSire = AddAnimal(*pDoc, "Zeus", 1, NO_RECORD, nDam);
    const DWORD nPup = AddAnimal(*pDoc, "Ares", 1, nSire, nDam);
    // A pedigree that runs in a circle: the sire is his own son's son.
    Update(*pDoc, animals, nSire, [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nPup); });
    const DWORD nFoundling = AddAnimal(*pDoc, "Foundling");
    // From Ares the father links alternate between Zeus and Ares, so the third template gives
    // "Ares Zeus". Both have Hera as mother, so the long father chain also ends at "Hera" however
    // often it goes round.
    const char* const templates[] = {"<Name>",
                                     "<FatherName>/<MotherName>",
                                     "<FatherFatherName> <FatherFatherFatherName>",
                                     "<FatherMotherName>|<MotherFatherName>|<MotherMotherMotherName>",
                                     "<Father..Name> <FatherFather..MotherName>",
                                     "<FatherFatherFatherFatherFatherFatherFatherMotherName>",
                                     "<Father>"};
    // 4711 is a literal, not a number returned by AddAnimal; its texts must agree inside and
    // outside the scope too.
    const DWORD records[] = {nPup, nSire, nDam, nFoundling, 4711};
    // Filled record by record, with all templates for each, so the first entries belong to Ares
    // and index 1 is his second template. The loops in the scope must keep this order, since they
    // walk the list with a running index.
    std::vector<CString> readEachTime;
    for (DWORD nRecord : records)
        for (const char* pszTemplate : templates)
            readEachTime.push_back(animals.ExpandFieldTemplate(nRecord, pszTemplate));
    EXPECT_EQ("Zeus/Hera", readEachTime[1]);
    EXPECT_EQ("Ares Zeus", readEachTime[2]);
    EXPECT_EQ("Hera", readEachTime[5]);
    {
        // The object's lifetime bounds the reuse of links, so the inner braces matter: the update
        // below has to come after they close.
        CFieldLinkReadScope links;
        // Twice inside the scope: the second time answers from the links read the first.
        for (int nPass = 0; nPass < 2; ++nPass) {
            // Restarted for each pass, so both passes are compared with the same texts.
            size_t i = 0;
            for (DWORD nRecord : records)
                for (const char* pszTemplate : templates) {
                    SCOPED_TRACE(pszTemplate);
                    EXPECT_EQ(readEachTime[i++], animals.ExpandFieldTemplate(nRecord, pszTemplate));
                }
        }
    }
    // Once the scope is gone, a changed link is read again.
    Update(*pDoc, animals, nPup, [](CEnt& ent) { ent.SetRefField(a_refanimal_father, NO_RECORD); });
    // The cleared father leaves an empty text before the slash, while the mother is still found.
    EXPECT_EQ("/Hera", animals.ExpandFieldTemplate(nPup, templates[1]));
}

TEST_F(AnimalEntTest, NameIsRequiredAndUnique)
{
    auto pDoc = NewDatabase();
    ASSERT_NE(NO_RECORD, AddAnimal(*pDoc, "Rex"));
    CString strError;
    EXPECT_EQ(NO_RECORD,
              StoreNew(
                  *pDoc, pDoc->GetAnimals(), [](CEnt& ent) { ent.SetTextField(a_str_breed, "Beagle"); }, &strError));
    EXPECT_EQ("The Name field must be specified.", strError);
    EXPECT_EQ(NO_RECORD,
              StoreNew(
                  *pDoc, pDoc->GetAnimals(), [](CEnt& ent) { ent.SetTextField(a_str_name, "rex"); }, &strError));
    // The name is compared without regard to case: "rex" collides with "Rex", and the message
    // quotes the name as stored, not as entered.
    const CString strExpected = ExpandTermsText("The Name field must be unique. There is another ~animal~ ('Rex') "
                                                "that matches this field.\n\nIf you see this error message when "
                                                "trying to add a new ~animal~, probably the issue is that there is "
                                                "already ~aanimal~ with the same name.");
    // Only the beginning is compared, so the message may go on after this text.
    EXPECT_EQ(strExpected, strError.Left(strExpected.GetLength()));
    // No tilde may be left anywhere in the message, including any part past the compared
    // beginning, or a term was not expanded.
    EXPECT_EQ(-1, strError.Find('~'));
    // Uniqueness applies to the whole name, so one that merely begins like another is accepted.
    EXPECT_NE(NO_RECORD, AddAnimal(*pDoc, "Rex II"));
}

TEST_F(AnimalEntTest, InterchangeFieldsFollowTheCommonOnes)
{
    CAnimalEnt animal;
    // The arrays run in parallel: one index describes one entry across all five.
    CDWordArray numbers, linked, flags1, flags2;
    CFieldArray fields;
    animal.GetUserFieldTable(numbers, fields, linked, flags1, flags2, TRUE);
    // 25 common entries take indexes 0 to 24, three more take 25 to 27, and the 19 animal entries
    // take 28 to 46. A wrong size stops the test here, before the loop below indexes the arrays.
    ASSERT_EQ(25 + 3 + 19, numbers.GetSize());
    EXPECT_EQ(1u, numbers[0]);
    EXPECT_EQ(g_str_u1, fields[0]);
    EXPECT_EQ(45u, numbers[24]);
    EXPECT_EQ(g_int_u5, fields[24]);
    // Each row holds the number, the field and the linked field. The order is part of the check,
    // and the parents are the only rows with a linked field, the name.
    const std::vector<std::tuple<int, EField, EField>> animalEntries = {
        {500, a_str_name, field_none},
        {520, a_str_title, field_none},
        {708, a_str_breed, field_none},
        {706, a_str_variety, field_none},
        {502, a_flag_male, field_none},
        {505, a_flag_entire, field_none},
        {-101, a_str_missingancestor, field_none},
        {802, a_strpath_picture, field_none},
        {506, a_refanimal_father, a_str_name},
        {507, a_refanimal_mother, a_str_name},
        {509, a_date_birth, field_none},
        {544, a_str_tattoo, field_none},
        {562, a_str_weight, field_none},
        {563, a_str_height, field_none},
        {564, a_str_length, field_none},
        {530, a_str_regno, field_none},
        {540, a_str_studbookno, field_none},
        {-102, a_str_dnaprofile, field_none},
        {546, a_str_cage, field_none},
    };
    for (size_t i = 0; i < animalEntries.size(); ++i) {
        const INT_PTR n = 28 + INT_PTR(i);
        const auto& [nNumber, nField, nLinked] = animalEntries[i];
        SCOPED_TRACE(nNumber);
        // The numbers are stored unsigned, so the negative ones wrap: -101 is compared as
        // 4294967195.
        EXPECT_EQ(DWORD(nNumber), numbers[n]);
        EXPECT_EQ(nField, fields[n]);
        EXPECT_EQ(DWORD(nLinked), linked[n]);
        EXPECT_EQ(0u, flags1[n]);
        EXPECT_EQ(0u, flags2[n]);
    }
}

} // namespace
