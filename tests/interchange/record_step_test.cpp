// The record step of an import: the existing record an import record updates, clashes
// and their remembered answers, the values written by each resolution, the links and
// the required fields.
#include "tests/interchange/import_test_support.h"

#include "fields/text_field_val.h"
#include "interchange/import_ids.h"
#include "interchange/import_key_match.h"

namespace {

using RecordStep = PassTest;

// With the unique index gone the step has nothing to look the row up in, so the imported Rex is
// added beside the stored one without a question: one animal before, two after.
TEST_F(RecordStep, ARegisterWithoutAUniqueIndexTakesEveryRecordAsNew)
{
    AddAnimal(Doc(), "Rex");
    ASSERT_TRUE(Animals().RemoveIndexByName("d-uniq", FALSE, FALSE));
    CBoxScript boxes;
    Start({AnimalRow("Rex")});
    EXPECT_TRUE(Step());
    Finish();
    EXPECT_EQ(2, AnimalCount());
    EXPECT_TRUE(boxes.texts.empty());
}

// Mended: a row that gives no key value (or only a contact's title) used to match the
// first record of the index and overwrite an unrelated record.
TEST_F(RecordStep, ARowWithoutItsKeyValuesNeverMergesIntoAnotherRecord)
{
    // The message is compared as the beginning of the box text, so a case needs to give just the
    // part that tells one refusal from another.
    struct Case {
        const char* name;
        int nRegister;
        TestRow row;
        const char* message;
    };
    // This row has no name cell at all, while the next one has a name cell with empty text. The
    // step words the two differently: the field is "missing from the import data" in the first
    // case and "not given" in the second.
    TestRow breedOnly;
    breedOnly.cells.push_back(Cell(a_str_breed, "Labrador"));
    TestRow emptyName = AnimalRow("");
    emptyName.cells.push_back(Cell(a_str_breed, "Labrador"));
    // In the contact rows nullptr leaves a column out and "" supplies it empty, which is why the
    // title-only row is told that the surname is missing and the row with forenames that it is not
    // given.
    const Case cases[] = {
        {"an animal without a name", 1, breedOnly,
         "The Name field is missing from the import data. The record cannot be imported.\n\nYou can:\n- skip this "
         "record, or\n- edit the missing fields by hand (use the Edit Field... button), or\n- you may need to adjust "
         "the import parameters and then retry."},
        {"an animal whose name is empty", 1, emptyName,
         "The Name field is not given.\n\nYou need to give data for this field in order for the record to be added."},
        {"a contact with a title only", 0, ContactRow("Mr", nullptr, nullptr, "555"),
         "The Surname/Organisation field is missing from the import data."},
        {"a contact with a title and forenames", 0, ContactRow("Mr", "John", "", "555"),
         "The Surname/Organisation field is not given."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDoc = NewDatabase();
        // Both stored records differ from the rows in a field the rows would write: the breed here
        // is Poodle against Labrador, and Smith has no phone against 555. A wrong merge would
        // therefore show in the checks at the end of the loop.
        const DWORD nRex = StoreNew(Doc(), Animals(), [](CEnt& ent) {
            ent.SetTextField(a_str_name, "Rex");
            ent.SetTextField(a_str_breed, "Poodle");
        });
        const DWORD nSmith = AddContact(Doc(), "Mr", "John", "Smith");
        CBoxScript boxes;
        // The run starts in automatic mode, so finding the mode off after the step shows that the
        // refusal itself switched it off and handed control back to the user.
        Start({c.row}, c.nRegister, false, true);
        EXPECT_FALSE(Step());
        EXPECT_FALSE(m_pDlg->GetRun().m_bAutomatic);
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ(0u, boxes.texts[0].find(c.message)) << boxes.texts[0];
        // No existing record may be attached to the current import record, since a later retry
        // would otherwise go on to update it.
        EXPECT_EQ(NO_RECORD, m_pPass->GetCurrentRecord().m_nExisting);
        // The pass is released before the transaction is ended, and the counts and texts are read
        // after both, so they show what the refused row left in the database.
        m_pPass.reset();
        Doc().EndTransaction(TRUE);
        EXPECT_EQ(1, AnimalCount());
        EXPECT_EQ(1, ContactCount());
        EXPECT_EQ("Poodle", Text(Animals(), nRex, a_str_breed));
        EXPECT_EQ("", Text(Contacts(), nSmith, c_strtel_phone));
    }
}

// The phone number marks where the row went. The cases cross the prompt option with the number of
// stored contacts the row fits: one exactly, one in part because the title is left out, or both
// when just the surname is given.
TEST_F(RecordStep, AnImportRecordUpdatesTheRecordItMatchesOrAsksWhenOnlyPartOfItMatches)
{
    struct Case {
        const char* name;
        bool bPrompt;
        TestRow row;
        // These answer message boxes in the order they appear. The choice among several matches is
        // a separate dialog, answered through nSelection, so those cases expect no box text.
        std::deque<int> boxAnswers;
        int nSelection; // 0 none, 1 OK, 2 Cancel
        BOOL bDone;
        const char* updated;  // the forenames of the contact updated, "new" or "none"
        const char* question; // the start of the question asked, or ""
    };
    const Case cases[] = {
        {"option off, a partial match is updated",
         false,
         ContactRow(nullptr, "John", "Smith", "1"),
         {},
         0,
         TRUE,
         "John",
         ""},
        {"option on, an exact match is updated", true, ContactRow("Mr", "John", "Smith", "1"), {}, 0, TRUE, "John", ""},
        {"option on, partial, Yes",
         true,
         ContactRow(nullptr, "John", "Smith", "1"),
         {IDYES},
         0,
         TRUE,
         "John",
         "There is an existing contact - 'Mr John Smith' - that is similar, but not identical, to the current import "
         "record."},
        {"option on, partial, No", true, ContactRow(nullptr, "John", "Smith", "1"), {IDNO}, 0, TRUE, "new", "There is"},
        {"option on, partial, Cancel",
         true,
         ContactRow(nullptr, "John", "Smith", "1"),
         {IDCANCEL},
         0,
         FALSE,
         "none",
         "There is"},
        {"option off, several: the first in index order",
         false,
         ContactRow(nullptr, nullptr, "Smith", "1"),
         {},
         0,
         TRUE,
         "Ann",
         ""},
        {"option on, several: the record chosen",
         true,
         ContactRow(nullptr, nullptr, "Smith", "1"),
         {},
         1,
         TRUE,
         "Ann",
         ""},
        {"option on, several, none chosen", true, ContactRow(nullptr, nullptr, "Smith", "1"), {}, 2, FALSE, "none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDoc = NewDatabase();
        // Both contacts share the surname, so a row with Smith alone matches two records. Ann is
        // stored second but comes first in the index, which is why the case with the option off
        // expects her and not John.
        const DWORD nJohn = AddContact(Doc(), "Mr", "John", "Smith");
        const DWORD nAnn = AddContact(Doc(), "Ms", "Ann", "Smith");
        CBoxScript boxes(c.boxAnswers);
        // An answer is queued just for the cases that reach the selection dialog; one left unused
        // would stay in the queue.
        if (c.nSelection != 0)
            AnswerSelection(c.nSelection == 1);
        Start({c.row}, 0, c.bPrompt, true);
        EXPECT_EQ(c.bDone, Step());
        // The run starts automatic, and a step that was not completed ends that mode. Success and
        // the mode flag therefore have the same expected value.
        EXPECT_EQ(c.bDone, m_pDlg->GetRun().m_bAutomatic);
        const std::string updated = std::string(c.updated);
        // Both phones are checked in each case, so that a write to the wrong contact is noticed as
        // well as a missing one. For "new" and "none" both stay empty, and the contact count tells
        // those two apart: 3 against 2.
        EXPECT_EQ(updated == "John" ? "1" : "", Text(Contacts(), nJohn, c_strtel_phone));
        EXPECT_EQ(updated == "Ann" ? "1" : "", Text(Contacts(), nAnn, c_strtel_phone));
        EXPECT_EQ(updated == "new" ? 3 : 2, ContactCount());
        if (*c.question != '\0') {
            ASSERT_FALSE(boxes.texts.empty());
            EXPECT_EQ("Resolve Ambiguity", boxes.captions[0]);
            EXPECT_EQ(0u, boxes.texts[0].find(c.question)) << boxes.texts[0];
        } else
            EXPECT_TRUE(boxes.texts.empty());
        // Answers that a case did not use are dropped here, or the next case would receive them.
        AfxClearModalAnswers();
    }
}

// The surname alone fits both contacts, but the second holds neither title nor forenames and so
// has exactly the values of the row. An exact match settles the choice even with the prompt option
// on.
TEST_F(RecordStep, SeveralMatchesWithTheOptionOnUpdateTheExactOneWithoutAsking)
{
    AddContact(Doc(), "Mr", "John", "Smith");
    const DWORD nPlain = StoreNew(Doc(), Contacts(), [](CEnt& ent) { ent.SetTextField(c_str_surname, "Smith"); });
    CBoxScript boxes;
    Start({ContactRow(nullptr, nullptr, "Smith", "9")}, 0, true, true);
    EXPECT_TRUE(Step());
    EXPECT_EQ("9", Text(Contacts(), nPlain, c_strtel_phone));
    EXPECT_TRUE(boxes.texts.empty());
}

// Both rows leave out the title and so match their contacts only in part, which would normally
// raise a question for each. One Yes to all answers the first and covers the second, hence a
// single box for two steps.
TEST_F(RecordStep, YesToAllIsRememberedForTheRestOfThePass)
{
    const DWORD nJohn = AddContact(Doc(), "Mr", "John", "Smith");
    const DWORD nAnn = AddContact(Doc(), "Ms", "Ann", "Jones");
    CBoxScript boxes({IDYESTOALL});
    Start({ContactRow(nullptr, "John", "Smith", "1"), ContactRow(nullptr, "Ann", "Jones", "2")}, 0, true, true);
    EXPECT_TRUE(Step());
    EXPECT_TRUE(Step());
    EXPECT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("1", Text(Contacts(), nJohn, c_strtel_phone));
    EXPECT_EQ("2", Text(Contacts(), nAnn, c_strtel_phone));
}

// The stored Rex and the row meet in three ways: breed is filled on both sides and differs,
// variety is filled only in the row, and title is filled only in the database. Each resolution can
// be recognised by the three values it leaves.
TEST_F(RecordStep, AClashIsResolvedAsTheUserOrTheAutomaticModeChooses)
{
    struct Case {
        const char* name;
        bool bAutomatic;
        // The value -1 stands for no dialog at all, as in automatic mode, and a positive value is
        // the resolution picked in the dialog.
        int nChoice; // 0: the clash dialog is cancelled
        BOOL bDone;
        const char* breed;
        const char* variety;
        const char* title;
    };
    // Both merges fill the empty variety and keep the title, because an empty import value does
    // not count as data there; they differ just in the breed. Overwriting lets the empty title
    // column clear "Ch". Examine and Cancel leave the step undone and the record as it was.
    const Case cases[] = {
        {"automatic: the existing data wins", true, -1, TRUE, "Lab", "Black", "Ch"},
        {"merge, the imported data wins", false, IMPORT_RESOLVE_MERGE_IMPORTED, TRUE, "Poodle", "Black", "Ch"},
        {"merge, the existing data wins", false, IMPORT_RESOLVE_MERGE_EXISTING, TRUE, "Lab", "Black", "Ch"},
        {"ignore the imported data", false, IMPORT_RESOLVE_IGNORE, TRUE, "Lab", "", "Ch"},
        {"overwrite: an empty column clears", false, IMPORT_RESOLVE_OVERWRITE, TRUE, "Poodle", "Black", ""},
        {"examine first", false, IMPORT_RESOLVE_EXAMINE, FALSE, "Lab", "", "Ch"},
        {"the question cancelled", false, 0, FALSE, "Lab", "", "Ch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDoc = NewDatabase();
        const DWORD nRex = StoreNew(Doc(), Animals(), [](CEnt& ent) {
            ent.SetTextField(a_str_name, "Rex");
            ent.SetTextField(a_str_breed, "Lab");
            ent.SetTextField(a_str_title, "Ch");
        });
        TestRow row = AnimalRow("Rex");
        row.cells.push_back(Cell(a_str_breed, "Poodle"));
        row.cells.push_back(Cell(a_str_variety, "Black"));
        // The title is supplied as an empty cell and not left out, since it is the empty cell that
        // an overwrite turns into a cleared field.
        row.cells.push_back(Cell(a_str_title, ""));
        CBoxScript boxes;
        if (c.nChoice > 0)
            AnswerClash(c.nChoice);
        else if (c.nChoice == 0)
            AfxPushModalAnswer("Importing Clash", IDCANCEL);
        Start({row}, 1, false, c.bAutomatic);
        EXPECT_EQ(c.bDone, Step());
        // A completed step leaves the mode as it was started, while an unfinished one ends with it
        // off whatever it was before.
        EXPECT_EQ(c.bDone ? c.bAutomatic : FALSE, m_pDlg->GetRun().m_bAutomatic);
        EXPECT_EQ(c.breed, Text(Animals(), nRex, a_str_breed));
        EXPECT_EQ(c.variety, Text(Animals(), nRex, a_str_variety));
        EXPECT_EQ(c.title, Text(Animals(), nRex, a_str_title));
        EXPECT_EQ(1, AnimalCount());
        // The title can be left out of this test because the one case that clears it also changes
        // the breed. Merging with priority to the existing data still counts as an update: the
        // breed stays Lab, but the variety goes from empty to Black.
        const bool bChanged = std::string(c.breed) != "Lab" || std::string(c.variety) != "";
        EXPECT_EQ(bChanged ? 1 : 0, m_pPass->UpdatedCount());
        EXPECT_TRUE(boxes.texts.empty());
        AfxClearModalAnswers();
    }
}

// Three steps handle two rows. Rex is first put off for examination, so the same row comes up
// again and is then ignored; Bella is ignored by the remembered choice.
TEST_F(RecordStep, SameForAllKeepsTheChoiceForThePassButNeverToExamine)
{
    AddAnimal(Doc(), "Rex");
    AddAnimal(Doc(), "Bella");
    TestRow rex = AnimalRow("Rex");
    rex.cells.push_back(Cell(a_str_breed, "Poodle"));
    TestRow bella = AnimalRow("Bella");
    bella.cells.push_back(Cell(a_str_breed, "Poodle"));
    // Examine with the box ticked: asked again next time.
    AnswerClash(IMPORT_RESOLVE_EXAMINE, true);
    AnswerClash(IMPORT_RESOLVE_IGNORE, true);
    // The list of answered dialogs is not emptied here, so the test counts from its present size.
    // Two more are expected: the one for examining and the one for ignoring, both for Rex.
    const int nAnsweredBefore = int(AfxGetAnsweredModalTexts().GetSize());
    Start({rex, bella});
    EXPECT_FALSE(Step());
    EXPECT_TRUE(Step());
    EXPECT_TRUE(Step()) << "ignored without asking";
    EXPECT_EQ(nAnsweredBefore + 2, int(AfxGetAnsweredModalTexts().GetSize()));
    // An empty queue shows that both prepared answers were used, the second one by the repeated
    // step for Rex.
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_EQ("", Text(Animals(), Animal("Rex"), a_str_breed));
    EXPECT_EQ("", Text(Animals(), Animal("Bella"), a_str_breed));
}

// The first row creates Smith just to have an owner to link to. When Smith's own row follows, it
// completes that contact with the phone instead of raising a clash or adding a second Smith.
TEST_F(RecordStep, ARecordThePassMadeAsALinkTargetIsMergedWithoutAsking)
{
    TestRow pup = AnimalRow("Pup");
    pup.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smith"));
    CBoxScript boxes;
    Start({pup, ContactRow(nullptr, nullptr, "Smith", "555")});
    EXPECT_TRUE(Step());
    ASSERT_EQ(1, ContactCount());
    EXPECT_TRUE(Step());
    EXPECT_EQ(1, ContactCount());
    EXPECT_EQ("555", Text(Contacts(), Contact("Smith"), c_strtel_phone));
    EXPECT_EQ("Smith", LinkedName(Animal("Pup"), a_refcontact_owner));
    // The two additions are Pup and the contact made for the link; the one update is the contact's
    // own row.
    EXPECT_EQ(1, m_pPass->UpdatedCount());
    EXPECT_EQ(2, m_pPass->AddedCount());
    EXPECT_TRUE(boxes.texts.empty());
}

// Links to contacts and links to animals are settled at different times. A missing owner or
// breeder is created during the step, while a missing sire is queued, because its own row may
// still follow in the source.
TEST_F(RecordStep, LinksFindCreateOrQueueTheirTargets)
{
    struct Case {
        const char* name;
        std::vector<const char*> before; // animals stored first
        std::vector<TestRow> rows;
        // This is the number of links still waiting after the first row: 1 when the sire is not
        // yet stored, 0 when it can be linked at once.
        int nQueuedAfterFirst;
        int nContactsAfterFirst;
        const char* sire;
        const char* owner;
        const char* breeder;
        int nAnimals;
    };
    // Owner and breeder give the same surname, and the case that uses this row expects one new
    // contact to serve both links.
    TestRow owned = AnimalRow("Pup", "F", "Rex");
    owned.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smith"));
    owned.cells.push_back(LinkCell(a_refcontact_breeder, c_str_surname, "Smith"));
    const Case cases[] = {
        {"a sire stored before is linked at once", {"Rex"}, {AnimalRow("Pup", "F", "Rex")}, 0, 0, "Rex", "", "", 2},
        {"a sire later in the source is linked at the end",
         {},
         {AnimalRow("Pup", "F", "Rex"), AnimalRow("Rex", "M")},
         1,
         0,
         "Rex",
         "",
         "",
         2},
        {"a sire without a row is made at the end", {}, {AnimalRow("Pup", "F", "Rex")}, 1, 0, "Rex", "", "", 2},
        {"a record never links to itself", {}, {AnimalRow("Rex", "M", "Rex")}, 1, 0, "", "", "", 1},
        {"owner and breeder made now, one for both", {"Rex"}, {owned}, 0, 1, "Rex", "Smith", "Smith", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDoc = NewDatabase();
        for (const char* pszName : c.before)
            AddAnimal(Doc(), pszName, 1);
        CBoxScript boxes;
        Start(c.rows);
        // The first row is stepped on its own because the queue and the contact count are expected
        // as they stand before the later rows and the end of the pass change them.
        EXPECT_TRUE(Step());
        EXPECT_EQ(c.nQueuedAfterFirst, m_pPass->QueuedCount());
        EXPECT_EQ(c.nContactsAfterFirst, ContactCount());
        // The remaining rows run until the source has no current record; the queued sires are then
        // looked up or created when the pass is finished.
        while (m_pPass->IsPassActive() && !m_pPass->GetCurrentRecord().IsEmpty())
            ASSERT_TRUE(Step());
        Finish();
        // This relies on the name being the first cell of an animal row.
        const DWORD nFirst = Animal(c.rows[0].cells[0].text.c_str());
        ASSERT_NE(NO_RECORD, nFirst);
        EXPECT_EQ(c.sire, LinkedName(nFirst, a_refanimal_father));
        EXPECT_EQ(c.owner, LinkedName(nFirst, a_refcontact_owner));
        EXPECT_EQ(c.breeder, LinkedName(nFirst, a_refcontact_breeder));
        EXPECT_EQ(c.nAnimals, AnimalCount());
        // The sire made at the end has no row that states its sex, so the pass has to set it from
        // the kind of link. The check also covers sires that were stored before or had a row.
        if (*c.sire != '\0') {
            EXPECT_TRUE(Animals().GetEnt(Animal(c.sire))->GetBOOLField(a_flag_male)) << "a sire is male";
        }
        EXPECT_TRUE(boxes.texts.empty());
        // Records and links are also written at the end of the pass, so the unique index is
        // examined after that and not just after the steps.
        EXPECT_TRUE(IndexIsSound(Animals(), "d-uniq"));
    }
}

TEST_F(RecordStep, EachContactLinkGoesToTheFirstRecordAPlainSearchFindsBeforeTheStep)
{
    // Breeder and owner given alike, alike but for case or title, or apart, against
    // contacts that hold the names once, twice or not at all; each link must go where a
    // search of its own values finds the first record, and links that give the same
    // values share one record.
    struct Names {
        const char* pszTitle;
        const char* pszForenames;
        const char* pszSurname;
    };
    // Each of the eight kinds is tried as breeder against each as owner, giving 64 rows. They
    // include the same person with another title, with no title and with the surname alone in
    // lower case.
    const Names kinds[] = {{"Mr", "John", "Smith"}, {"Mrs", "John", "Smith"}, {"", "John", "Smith"},
                           {"", "", "smith"},       {"Dr", "Ann", "Jones"},   {"", "Ann", "Jones"},
                           {"Ms", "Sue", "Brown"},  {"", "", "Brown"}};
    // Empty parts get no cell, so the row holds just the values that were given.
    auto addCells = [](TestRow& row, EField nLink, const Names& names) {
        const std::pair<EField, const char*> cells[] = {
            {c_str_title, names.pszTitle}, {c_str_forename, names.pszForenames}, {c_str_surname, names.pszSurname}};
        for (const auto& [nField, pszText] : cells)
            if (*pszText != '\0')
                row.cells.push_back(LinkCell(nLink, nField, pszText));
    };
    // This is the yardstick for the test: a key search made apart from the pass. It is given all
    // three key fields, with empty text for the parts that were not named.
    auto plainFirst = [this](const Names& names) {
        CImportKeyMatch match(&Contacts());
        const std::pair<EField, const char*> values[] = {
            {c_str_title, names.pszTitle}, {c_str_forename, names.pszForenames}, {c_str_surname, names.pszSurname}};
        for (const auto& [nField, pszText] : values) {
            CTextFieldVal value(nField);
            value.SetTextValue(pszText);
            match.AddValue(value);
        }
        return match.FindFirstRecord();
    };
    for (size_t nBreeder = 0; nBreeder < std::size(kinds); ++nBreeder) {
        for (size_t nOwner = 0; nOwner < std::size(kinds); ++nOwner) {
            SCOPED_TRACE(std::to_string(nBreeder) + " " + std::to_string(nOwner));
            m_pDoc = NewDatabase();
            // John Smith is held with and without a title, Ann Jones twice with the same values,
            // and Sue Brown not at all, which covers the names found more than once and those that
            // must be created.
            AddContact(Doc(), "Mr", "John", "Smith");
            AddContact(Doc(), "", "John", "Smith");
            AddContact(Doc(), "Dr", "Ann", "Jones");
            AddContact(Doc(), "Dr", "Ann", "Jones");
            TestRow row = AnimalRow("Pup", "F");
            addCells(row, a_refcontact_breeder, kinds[nBreeder]);
            addCells(row, a_refcontact_owner, kinds[nOwner]);
            // The searches have to run before the step. Afterwards they could find a contact that
            // the step itself created for one of the links.
            const DWORD nBreederFound = plainFirst(kinds[nBreeder]);
            const DWORD nOwnerFound = plainFirst(kinds[nOwner]);
            const int nContactsBefore = ContactCount();
            CBoxScript boxes;
            Start({row}, 1, false, true);
            EXPECT_TRUE(Step());
            Finish();
            const DWORD nPup = Animal("Pup");
            ASSERT_NE(NO_RECORD, nPup);
            const DWORD nBreederLink = Animals().GetEnt(nPup)->GetRefField(a_refcontact_breeder);
            const DWORD nOwnerLink = Animals().GetEnt(nPup)->GetRefField(a_refcontact_owner);
            // When the search found nothing there is no record number to compare with. It is then
            // enough that the link was set, which is checked below, and that equal values led to
            // one record.
            if (nBreederFound != NO_RECORD) {
                EXPECT_EQ(nBreederFound, nBreederLink);
            }
            if (nOwnerFound != NO_RECORD) {
                EXPECT_EQ(nOwnerFound, nOwnerLink);
            }
            if (nBreeder == nOwner) {
                EXPECT_EQ(nBreederLink, nOwnerLink);
            }
            EXPECT_NE(NO_RECORD, nBreederLink);
            EXPECT_NE(NO_RECORD, nOwnerLink);
            EXPECT_GE(ContactCount(), nContactsBefore);
        }
    }
}

// In automatic mode the existing data wins, and this holds for a link as for a text. The unused
// owner Jones must not be created either, so the contact count stays at 1.
TEST_F(RecordStep, MergingWithPriorityToTheExistingDataKeepsASetLink)
{
    const DWORD nSmith = AddContact(Doc(), "Mr", "John", "Smith");
    StoreNew(Doc(), Animals(), [&](CEnt& ent) {
        ent.SetTextField(a_str_name, "Rex");
        ent.SetRefField(a_refcontact_owner, nSmith);
    });
    TestRow rex = AnimalRow("Rex");
    rex.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Jones"));
    Start({rex}, 1, false, true);
    EXPECT_TRUE(Step());
    Finish();
    EXPECT_EQ("Smith", LinkedName(Animal("Rex"), a_refcontact_owner));
    EXPECT_EQ(1, ContactCount());
}

// The first row raises two boxes, one to confirm the link to Ann Smith and one to keep that
// answer. The second row gives the same owner and must raise none, so two boxes in total are
// expected after two steps.
TEST_F(RecordStep, AnAmbiguousLinkIsAskedOnceWhenTheAnswerIsToBeKept)
{
    AddContact(Doc(), "Ms", "Ann", "Smith");
    TestRow first = AnimalRow("Pup");
    first.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smith"));
    TestRow second = AnimalRow("Kit");
    second.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smith"));
    // Link to Ann Smith, and resolve it so again.
    CBoxScript boxes({IDYES, IDYES});
    Start({first, second}, 1, true);
    EXPECT_TRUE(Step());
    EXPECT_TRUE(Step());
    ASSERT_EQ(2u, boxes.texts.size());
    EXPECT_EQ("Resolve Ambiguous Link", boxes.captions[0]);
    EXPECT_EQ(0u, boxes.texts[0].find("There is an existing contact - 'Ms Ann Smith' - that is similar, but not "
                                      "identical, to the Owner data in this import record."))
        << boxes.texts[0];
    EXPECT_EQ(0u, boxes.texts[1].find("If the same ambiguous reference occurs again")) << boxes.texts[1];
    Finish();
    EXPECT_EQ("Smith", LinkedName(Animal("Pup"), a_refcontact_owner));
    EXPECT_EQ("Smith", LinkedName(Animal("Kit"), a_refcontact_owner));
    EXPECT_EQ(1, ContactCount());
}

// A contact cannot be created from a forename alone because its surname is required. The refusal
// covers the whole row: neither the contact nor Pup is stored, and automatic mode ends.
TEST_F(RecordStep, ALinkWithoutTheTargetsRequiredFieldsIsRefused)
{
    TestRow pup = AnimalRow("Pup");
    pup.cells.push_back(LinkCell(a_refcontact_owner, c_str_forename, "John"));
    CBoxScript boxes;
    Start({pup}, 1, false, true);
    EXPECT_FALSE(Step());
    EXPECT_FALSE(m_pDlg->GetRun().m_bAutomatic);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(0u, boxes.texts[0].find(
                      "The Surname/Organisation field is missing from the import data for the 'Owner' field. The "
                      "record cannot be imported."))
        << boxes.texts[0];
    EXPECT_EQ(0, AnimalCount());
    EXPECT_EQ(0, ContactCount());
}

// The contacts differ only in the title. Overwriting "Mr" with the empty title of the row would
// turn the first into a copy of the second, so the store is refused. The phone 777 must not remain
// on the record either.
TEST_F(RecordStep, AnUpdateThatWouldDuplicateAnotherRecordIsRefusedAndChangesNothing)
{
    const DWORD nMr = AddContact(Doc(), "Mr", "John", "Smith");
    StoreNew(Doc(), Contacts(), [](CEnt& ent) {
        ent.SetTextField(c_str_forename, "John");
        ent.SetTextField(c_str_surname, "Smith");
    });
    AnswerClash(IMPORT_RESOLVE_OVERWRITE);
    CBoxScript boxes;
    Start({ContactRow("", "John", "Smith", "777")}, 0);
    EXPECT_FALSE(Step());
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("must be unique")) << boxes.texts[0];
    EXPECT_EQ(0, m_pPass->QueuedCount());
    m_pPass.reset();
    Doc().EndTransaction(TRUE);
    EXPECT_EQ("Mr", Text(Contacts(), nMr, c_str_title));
    EXPECT_EQ("", Text(Contacts(), nMr, c_strtel_phone));
    EXPECT_EQ(2, ContactCount());
}

// The check before storing trusts the search that matched the record where it searched
// the same values; rows of one file whose keys differ only by case or accents still meet
// the record the first of them stored, and keys that only begin alike do not.
TEST_F(RecordStep, RowsWhoseKeysDifferOnlyByCaseOrAccentsUpdateTheRecordTheFirstStored)
{
    struct Case {
        const char* name;
        int nRegister;
        std::vector<TestRow> rows;
        int nRecords;
        const char* first; // the first record's name or surname afterwards
        // For animals this is an unused "", as the phone is checked for contacts only.
        const char* phone; // a contact's phone afterwards
    };
    // The escapes are single bytes in the Latin code page: \xE8 is an accented e and \xCF an
    // accented I. Rex, REX and the accented form thus share one key, while Rexa merely begins with
    // it and becomes a second record.
    const Case cases[] = {
        {"an animal's name", 1, {AnimalRow("Rex"), AnimalRow("REX"), AnimalRow("R\xE8x")}, 1, "Rex", ""},
        {"an animal's name that only begins alike", 1, {AnimalRow("Rex"), AnimalRow("Rexa")}, 2, "Rex", ""},
        {"a contact given by fewer keys",
         0,
         {ContactRow("Mr", "John", "Smith"), ContactRow(nullptr, "JOHN", "SM\xCFTH", "2")},
         1,
         "Smith",
         "2"},
        {"a contact with another title",
         0,
         {ContactRow("Mr", "John", "Smith"), ContactRow("Ms", "John", "Smith", "2")},
         2,
         "Smith",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDoc = NewDatabase();
        // The register is fetched after the database has been replaced, since a reference taken
        // earlier would belong to the previous document.
        CReg& reg = c.nRegister == 1 ? Animals() : Contacts();
        CBoxScript boxes;
        // In automatic mode the stored values win a clash, so the spelling of the first row, "Rex"
        // or "Smith", is still there after the other spellings have been merged into it.
        Start(c.rows, c.nRegister, false, true);
        while (m_pPass->IsPassActive() && !m_pPass->GetCurrentRecord().IsEmpty())
            ASSERT_TRUE(Step());
        Finish();
        EXPECT_EQ(c.nRecords, reg.GetAllocationMap().GetCount());
        // The lowest record number in use belongs to the record that the first row stored, the
        // database having been empty before.
        const DWORD nFirst = reg.GetAllocationMap().FindNextSet(0);
        EXPECT_EQ(c.first, Text(reg, nFirst, c.nRegister == 1 ? a_str_name : c_str_surname));
        if (c.nRegister == 0) {
            EXPECT_EQ(c.phone, Text(reg, nFirst, c_strtel_phone));
        }
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_TRUE(IndexIsSound(reg, "d-uniq"));
    }
}

} // namespace
