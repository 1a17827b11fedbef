// The run of an import: the passes through the format, the end of the change period (a
// completed run commits and leaves the database modified; a cancelled or failed run
// takes every change back), the columns of the imported fields and the run's messages.
#include "tests/interchange/import_test_support.h"

#include "interchange/import_ids.h"
#include "interchange/import_text_file_source.h"
#include "interchange/scripted_import_decisions.h"
#include "storage/reg_index.h"
#include "storage/reg_index_col_item.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_letters.h"
#include "tests/support/window_mouse.h"
#include "tests/support/window_pictures.h"
#include "ui/progress_wnd.h"

#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <type_traits>

namespace {

using Step = CTestImportDlg::Step;

// The id is captured by value, so the step can be kept in a script and run long after this call
// has returned. A script is a list of such steps, worked through in turn as the pass waits for the
// user.
Step PressStep(UINT nId)
{
    return [nId](CImportingDlg& dlg) { PressButton(dlg, nId); };
}

// Tests set up the rows, the options and the script first and then call Run, which works on the
// dialog as it stands at that moment. Afterwards they read the outcome, the database and the
// counters the test dialog kept.
class ImportRun : public ImportTest {
protected:
    // Runs the import with the dialog's settings as the test gave them.
    static void Run(CTestImportDlg& dlg)
    {
        // FALSE copies the dialog's members into its controls. Options a test has set in m_options
        // are therefore what the controls hold too when the import starts, and reading the
        // controls back does not lose them.
        dlg.UpdateData(FALSE);
        dlg.RunImport();
    }
    // An animal stored before the import, with a breed.
    DWORD AddOld(const char* pszName, const char* pszBreed)
    {
        // Returns the new record's number, so that a test can look at the very same record after a
        // run has been taken back.
        const DWORD n = StoreNew(Doc(), Animals(), [&](CEnt& ent) {
            ent.SetTextField(a_str_name, pszName);
            ent.SetTextField(a_str_breed, pszBreed);
        });
        // Storing the record may mark the database as modified. The flag is cleared so that
        // IsModified after the run speaks of the import alone.
        Doc().SetModifiedFlag(FALSE);
        return n;
    }
};

// Pup's row names both parents before their own rows are read. Three animals at the end, not five,
// show that the later rows and the links came to the same records.
TEST_F(ImportRun, AnAutomaticRunAddsTheRecordsAndLinksParentsThatComeLater)
{
    CBoxScript boxes;
    auto pDlg = MakeImport(
        {AnimalPass({AnimalRow("Pup", "F", "Rex", "Bella"), AnimalRow("Rex", "M"), AnimalRow("Bella", "FN")})});
    pDlg->GetRun().m_bAutomatic = TRUE;
    Run(*pDlg);

    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    ASSERT_EQ(3, AnimalCount());
    EXPECT_EQ("Rex", LinkedName(Animal("Pup"), a_refanimal_father));
    EXPECT_EQ("Bella", LinkedName(Animal("Pup"), a_refanimal_mother));
    // The one sex cell carries two facts: "FN" leaves a_flag_entire false for Bella, and "M" sets
    // a_flag_male for Rex.
    EXPECT_FALSE(Animals().GetEnt(Animal("Bella"))->GetBOOLField(a_flag_entire));
    EXPECT_TRUE(Animals().GetEnt(Animal("Rex"))->GetBOOLField(a_flag_male));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_FALSE(Doc().IsInTransaction());
    EXPECT_TRUE(IndexIsSound(Animals(), "d-uniq"));
    EXPECT_EQ(1, pDlg->m_nPassesShown);
    EXPECT_EQ(1, pDlg->m_nSaveCalls);
    // No source was chosen here, so this also pins what a fresh test dialog reads from: the
    // clipboard, opened once.
    EXPECT_EQ(std::vector<std::string>{"<clipboard>"}, pDlg->m_openedSources);
    EXPECT_GE(pDlg->m_nCloseCalls, 1);
    // The summary of the Add All.
    // The summary of the Add All (message texts end with a full stop).
    EXPECT_NE(boxes.texts.end(), std::find(boxes.texts.begin(), boxes.texts.end(), "3 import records processed. "));

    // What the run stored reads back from the database file.
    auto pReopened = Reopen(Doc());
    // From here on everything is looked up again in the reopened database. The links are compared
    // with record numbers found there by name, so the test does not depend on numbers taken before
    // the reopening.
    CReg& animals = pReopened->GetAnimals();
    ASSERT_EQ(3, animals.GetAllocationMap().GetCount());
    const DWORD nPup = FindByText(animals, a_str_name, "Pup");
    ASSERT_NE(NO_RECORD, nPup);
    EXPECT_EQ(FindByText(animals, a_str_name, "Rex"), animals.GetEnt(nPup)->GetRefField(a_refanimal_father));
    EXPECT_EQ(FindByText(animals, a_str_name, "Bella"), animals.GetEnt(nPup)->GetRefField(a_refanimal_mother));
}

// The import dialog is a window and its answers to the run, not the run: it holds one.
static_assert(!std::is_base_of_v<CImportRun, CImportDlg>, "the import dialog holds its run");
static_assert(std::is_base_of_v<CImportDecisions, CImportDlg>, "the import dialog answers its run");

// A format dialog's source goes before the run its base holds: the run is then left
// without a source, not with one that is gone.
TEST_F(ImportRun, ASourceGoneBeforeItsRunLeavesTheRunWithoutOne)
{
    // The run starts with neither a source nor decisions, which is enough here because it is never
    // started.
    CImportRun run(&Doc(), nullptr, nullptr);
    auto pSource = std::make_unique<CImportTextFileSource>(Doc(), 1);
    // SetSource ties both ends: the run has its source, and the source can name its run. That
    // second link is what lets the source take itself out of the run when it is destroyed.
    run.SetSource(pSource.get());
    EXPECT_TRUE(run.HasSource());
    EXPECT_EQ(&run, pSource->GetRun());
    // The source is destroyed while the run still lives, the order in which a format dialog's
    // members go before its base. If the run kept the pointer, HasSource would still answer true.
    pSource.reset();
    EXPECT_FALSE(run.HasSource());
}

// The run a dialog holds asks the dialog, which shows each pass; given a script instead,
// the same run imports the same records with nothing shown and no window of the dialog.
TEST_F(ImportRun, TheDialogsRunAsksTheDialogOrAScriptGivenInstead)
{
    // Both halves import these same rows, each into a database of its own, so that the two results
    // can be compared at the end.
    const std::vector<TestRow> rows = {AnimalRow("Pup", "F", "Rex", "Bella"), AnimalRow("Rex", "M"),
                                       AnimalRow("Bella", "FN")};
    const std::vector<EField> fields = {x_sexandstatus, a_refanimal_father, a_refanimal_mother};
    {
        // The block ends the dialog and its box script before the second half starts. The second
        // CBoxScript then holds just the boxes of the scripted run, which must be none.
        CBoxScript boxes;
        auto pDlg = MakeImport({AnimalPass(rows)});
        // The cast picks out the CImportDecisions part of the dialog, whose address is the one the
        // run refers to.
        EXPECT_EQ(static_cast<CImportDecisions*>(pDlg.get()), &pDlg->GetRun().GetDecisions());
        pDlg->GetRun().m_bAutomatic = TRUE;
        Run(*pDlg);
        EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
        EXPECT_EQ(1, pDlg->m_nPassesShown);
        EXPECT_NE(boxes.texts.end(), std::find(boxes.texts.begin(), boxes.texts.end(), "3 import records processed. "));
    }

    // A second database is needed because Doc() still holds what the dialog's run imported, and
    // that is the expected result for the comparison below.
    std::unique_ptr<CKnDoc> pScriptedDoc = NewDatabase();
    CBoxScript boxes;
    CScriptedImportDecisions decisions;
    CTestImportDlg scripted(*pScriptedDoc, {AnimalPass(rows)});
    // The decisions are exchanged before the run starts, and Run is then called on the run itself
    // instead of RunImport on the dialog. The dialog still supplies the rows, but it shows no pass
    // and its window is never created.
    scripted.GetRun().SetDecisions(&decisions);
    scripted.GetRun().m_bAutomatic = TRUE;
    EXPECT_EQ(CImportRun::RUN_COMPLETED, scripted.GetRun().Run(nullptr));
    EXPECT_EQ(0, scripted.m_nPassesShown);
    EXPECT_EQ(nullptr, scripted.GetSafeHwnd());
    EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? "" : boxes.texts[0]);
    // The summary that the dialog shows in a box reaches the script as a note. The note is the
    // bare text, without the full stop and space that the box text ends with.
    ASSERT_EQ(1, decisions.m_notes.GetSize());
    EXPECT_EQ("3 import records processed", std::string(decisions.m_notes[0].GetString()));
    // Records are compared as texts keyed by the animal's name, with sex and parents, so a lost
    // link or a different sex would show even where the number of records agrees.
    EXPECT_EQ(RecordTexts(Animals(), a_str_name, fields), RecordTexts(pScriptedDoc->GetAnimals(), a_str_name, fields));
    EXPECT_EQ(3, pScriptedDoc->GetAnimals().GetAllocationMap().GetCount());
}

// Each case has done real work before it ends: New1 was added with a link to the stored Old, and
// the row for Old brings another breed and a new owner. Cancelling, a read error and giving up at
// a field must all lead back to the same starting state.
TEST_F(ImportRun, ACancelledOrFailedRunTakesBackEverythingItDid)
{
    struct Case {
        const char* name;
        bool bAutomatic;
        std::vector<TestRow> rows;
        std::vector<Step> script;
        // The choice is queued below only when it is not 0.
        int nClashChoice; // answered at "Old" in manual runs; 0 for none
    };
    TestRow readError;
    readError.bReadError = true;
    TestRow badDate = AnimalRow("Late");
    // The text does not fit the format given with it, so reading this row raises the field error
    // that the third case needs.
    badDate.cells.push_back(Cell(a_date_birth, "31st of never", "yyyymmdd"));
    TestRow oldRow = AnimalRow("Old");
    oldRow.cells.push_back(Cell(a_str_breed, "Changed"));
    // No contact has this surname, so linking the owner has to create one. That gives the case a
    // second register whose changes must be taken back.
    oldRow.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Newowner"));
    // In the first case two Adds take New1 and Old, and Cancel comes at New2. In the third there
    // are just two steps: the second Add goes on to read the bad date, and the answer to that
    // error ends the run before a third step is asked for.
    const Case cases[] = {
        {"Cancel in the pass dialog",
         false,
         {AnimalRow("New1", "M", "", "Old"), oldRow, AnimalRow("New2")},
         {PressStep(IDOK), PressStep(IDOK), PressStep(IDCANCEL)},
         IMPORT_RESOLVE_OVERWRITE},
        {"a source that cannot be read on", true, {AnimalRow("New1", "M", "", "Old"), oldRow, readError}, {}, 0},
        {"Cancel the import entirely at a field",
         false,
         {AnimalRow("New1", "M", "", "Old"), oldRow, badDate},
         {PressStep(IDOK), PressStep(IDOK)},
         IMPORT_RESOLVE_MERGE_IMPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new database, so that whatever one of them might leave behind cannot
        // hide or cause a failure in the next.
        m_pDoc = NewDatabase();
        const DWORD nOld = AddOld("Old", "Original");
        AddContact(Doc(), "Mr", "Ed", "Keeper");
        // AddOld cleared the flag already, but the contact was stored after it, so it has to be
        // cleared once more.
        Doc().SetModifiedFlag(FALSE);
        // This is a copy, not a reference. A reference would follow the register's changes and
        // make the comparison after the run pass whatever happened.
        const CRegIndexColItemArray columnsBefore = Animals().m_typicalColumns;
        CBoxScript boxes;
        if (c.nClashChoice != 0)
            AnswerClash(c.nClashChoice);
        // The bad date is met after Add on "Old" reads the next row.
        AfxPushModalAnswer("Import Field Error", [](CWnd* pDlg) {
            // The answer works the dialog as a user would: it checks the first choice and clicks
            // OK. It returns AFX_MODAL_KEEP_OPEN instead of a result such as IDCANCEL, because the
            // click itself ends the dialog.
            pDlg->CheckRadioButton(IDC_RADIOQ_FIRST, 40033, IDC_RADIOQ_FIRST);
            pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
            return AFX_MODAL_KEEP_OPEN;
        });
        auto pDlg = MakeImport({AnimalPass(c.rows)});
        pDlg->GetRun().m_bAutomatic = c.bAutomatic;
        pDlg->m_script = c.script;
        Run(*pDlg);
        // The field error answer is queued for all three cases, but just one of them has a bad
        // date. What was not used is dropped here, or it would wait for a dialog of a later case.
        AfxClearModalAnswers();

        EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
        // False means the pass ended within the steps given. If the last step had not ended it,
        // the pass would have asked for another.
        EXPECT_FALSE(pDlg->m_bScriptRanOut);
        // What is left is Old and the contact Keeper: New1 and the contact Newowner are gone.
        EXPECT_EQ(1, AnimalCount());
        EXPECT_EQ(1, ContactCount());
        // Counting records would not notice an Old that kept its imported values, so its breed and
        // its owner are checked by themselves.
        EXPECT_EQ("Original", std::string(Animals().GetEnt(nOld)->GetFieldText(a_str_breed)));
        EXPECT_EQ(NO_RECORD, Animals().GetEnt(nOld)->GetRefField(a_refcontact_owner));
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_FALSE(Doc().IsInTransaction());
        // Adding records and taking them back both touch the indexes, so these are checked apart
        // from the records.
        EXPECT_TRUE(IndexIsSound(Animals(), "d-uniq"));
        EXPECT_TRUE(IndexIsSound(Contacts(), "d-uniq"));
        EXPECT_TRUE(Animals().m_typicalColumns == columnsBefore);
        // The dialog stays open for another try, its Cancel now "Close" with a letter of its own.
        CString strClose;
        // The button's text is fetched with its letter mark still in it. ShownText gives what the
        // user reads, and MarkedLetterOf gives the marked letter, or 0 when there is none.
        pDlg->GetDlgItemText(IDCANCEL, strClose);
        EXPECT_EQ("Close", window_letters::ShownText(strClose.GetString()));
        EXPECT_NE(0, window_letters::MarkedLetterOf(strClose.GetString()));
        for (const std::string& fault : window_letters::LetterFaults(pDlg.get(), "after the run"))
            ADD_FAILURE() << fault;
    }
}

TEST_F(ImportRun, NothingImportedEndsWithTheWarningAndTheDialogStaysOpen)
{
    struct Case {
        const char* name;
        std::vector<TestPass> passes;
        std::vector<Step> script;
    };
    // The three cases reach the same end in different ways: passes that hold no rows, a pass whose
    // rows are all skipped by the user, and a format that offers no pass.
    const Case cases[] = {
        {"no records at all", {AnimalPass({}), TestPass{0, {}}}, {}},
        {"every record skipped", {AnimalPass({AnimalRow("A"), AnimalRow("B")})}, {PressStep(IDC_IMPORTING_SKIP_ALL)}},
        {"no pass at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBoxScript boxes;
        auto pDlg = MakeImport(c.passes);
        pDlg->m_script = c.script;
        Run(*pDlg);
        EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
        EXPECT_EQ(0, AnimalCount());
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_FALSE(Doc().IsInTransaction());
        // The warning stands alone: a count of records processed before it would make two boxes.
        ASSERT_EQ(1u, boxes.texts.size());
        // A position of 0 means that the text starts with these words. The reasons listed after
        // them are not pinned here.
        EXPECT_EQ(0u, boxes.texts[0].find("No data was imported.\n\nPossible reasons for this include:"))
            << boxes.texts[0];
        EXPECT_EQ(2, pDlg->m_nCloseCalls);
    }
}

// A merge of records the database holds already, as they are, has done its work: it says
// that nothing needed changing, not the reasons of an import that failed.
TEST_F(ImportRun, AMergeThatChangesNothingSaysNothingNeededChanging)
{
    // The stored breeds equal those in the rows below, so both rows clash by name and yet have
    // nothing to merge.
    AddOld("Rex", "Lab");
    AddOld("Bella", "Poodle");
    TestRow rex = AnimalRow("Rex");
    rex.cells.push_back(Cell(a_str_breed, "Lab"));
    TestRow bella = AnimalRow("Bella");
    bella.cells.push_back(Cell(a_str_breed, "Poodle"));
    CBoxScript boxes;
    // One call provides the answer for the clashes of both rows.
    AnswerClash(IMPORT_RESOLVE_MERGE_IMPORTED, true);
    auto pDlg = MakeImport({AnimalPass({rex, bella})});
    pDlg->GetRun().m_bAutomatic = TRUE;
    Run(*pDlg);
    // The merge went well, but with no change made there is nothing to commit. The run therefore
    // ends as RUN_STAYED_OPEN, the same outcome as a failed one, and just the message tells them
    // apart.
    EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ(2, AnimalCount());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Doc().IsInTransaction());
    // One box says it all: no count of records processed before it.
    const std::string expected = "Nothing needed changing: 2 import records are already in your database with the "
                                 "same details, so nothing was imported.";
    // Comparing the whole list checks the wording and, at the same time, that no other box came
    // before or after.
    EXPECT_EQ(std::vector<std::string>{expected}, boxes.texts);
}

// A pass that changed nothing keeps its count until the run has changed something: then
// it is told, before the count of the pass that did.
TEST_F(ImportRun, ACountHeldBackIsToldOnceALaterPassChangesSomething)
{
    AddOld("Rex", "Lab");
    TestRow rex = AnimalRow("Rex");
    rex.cells.push_back(Cell(a_str_breed, "Lab"));
    CBoxScript boxes;
    AnswerClash(IMPORT_RESOLVE_MERGE_IMPORTED, true);
    // The first pass merges an unchanged Rex, and the second adds two animals. At the end there
    // are three, and the boxes give "1 import record" for the first pass before "2 import records"
    // for the second.
    auto pDlg = MakeImport({AnimalPass({rex}), AnimalPass({AnimalRow("Pup"), AnimalRow("Bella")})});
    pDlg->GetRun().m_bAutomatic = TRUE;
    Run(*pDlg);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ(3, AnimalCount());
    EXPECT_EQ((std::vector<std::string>{"1 import record processed. ", "2 import records processed. "}), boxes.texts);
}

TEST_F(ImportRun, ASourceThatDoesNotOpenIsNamedAndNothingChanges)
{
    CBoxScript boxes;
    auto pDlg = MakeImport({AnimalPass({AnimalRow("A")})});
    // A text here makes the opening of the source fail with this message. The row given above is
    // then never imported, although it is a good one.
    pDlg->m_strOpenError = "Failed to open file /nowhere/animals.csv for read access";
    Run(*pDlg);
    EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
    ASSERT_EQ(1u, boxes.texts.size());
    // The test looks for the message within the box text, so words around it are allowed.
    EXPECT_NE(std::string::npos, boxes.texts[0].find("Failed to open file /nowhere/animals.csv for read access"));
    EXPECT_EQ(0, pDlg->m_nPassesShown);
    EXPECT_FALSE(Doc().IsInTransaction());
    EXPECT_EQ(0, AnimalCount());
    // The options were stored before the source was opened.
    EXPECT_EQ(1, pDlg->m_nSaveCalls);
}

TEST_F(ImportRun, TheSourceIsTheClipboardOrAFileThatExists)
{
    const std::string existing = ScratchPath("rows.txt");
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before a run looks for it.
    std::ofstream(existing) << "Rex\n";
    struct Case {
        BOOL bClipboard;
        std::string file;
        bool bStarts;
        std::string opened;
    };
    // The same missing name appears with the clipboard and with a file as source. It stops the
    // import just in the second case, which shows that the choice of source decides whether the
    // name matters.
    const Case cases[] = {
        {TRUE, "/no/such/file.txt", true, "<clipboard>"}, // the name is not tested
        {FALSE, existing, true, existing},
        {FALSE, "/no/such/file.txt", false, ""},
        {FALSE, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_pDoc = NewDatabase();
        CBoxScript boxes;
        auto pDlg = MakeImport({AnimalPass({AnimalRow("Rex")})});
        // The options are set on the dialog's members, and Run puts them into the controls before
        // the import starts.
        pDlg->m_options.m_bFromClipboard = c.bClipboard;
        pDlg->m_options.m_strFileName = c.file.c_str();
        pDlg->GetRun().m_bAutomatic = TRUE;
        Run(*pDlg);
        // The options are saved before the source is opened, so this counter shows how far the run
        // came. At 0 the file name was refused before anything was saved, and at 1 the run went on
        // to open its source.
        EXPECT_EQ(c.bStarts ? 1 : 0, pDlg->m_nSaveCalls);
        if (c.bStarts) {
            ASSERT_EQ(1u, pDlg->m_openedSources.size());
            EXPECT_EQ(c.opened, pDlg->m_openedSources[0]);
            EXPECT_EQ(1, AnimalCount());
        } else {
            EXPECT_TRUE(pDlg->m_openedSources.empty());
            // A refused name must not pass in silence: at least one box is expected, with its
            // wording left open.
            ASSERT_FALSE(boxes.texts.empty());
        }
    }
    // The file is shared by the cases, so it is removed after the loop and not inside it.
    std::remove(existing.c_str());
}

// The empty pass comes first, so the run has to go past it to find the animals. It gets no
// Importing dialog, which is why one pass is shown although two are given.
TEST_F(ImportRun, APassWithoutRecordsGoesOnToTheNext)
{
    CBoxScript boxes;
    auto pDlg = MakeImport({TestPass{0, {}}, AnimalPass({AnimalRow("Rex"), AnimalRow("Bella")})});
    pDlg->GetRun().m_bAutomatic = TRUE;
    Run(*pDlg);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ(1, pDlg->m_nPassesShown);
    EXPECT_EQ(2, AnimalCount());
}

TEST_F(ImportRun, ImportedFieldsBecomeColumnsWhenTheUserWantsThem)
{
    struct Case {
        int nAnswer;
        bool bColumns;
    };
    for (const Case& c : {Case{IDYES, true}, Case{IDNO, false}}) {
        SCOPED_TRACE(c.nAnswer);
        m_pDoc = NewDatabase();
        // Both column lists are copied before the run. With the answer No they must come out
        // exactly equal to these copies.
        const CRegIndexColItemArray before = Animals().m_typicalColumns;
        const CRegIndexColItemArray popupBefore = Animals().m_popupColumns;
        // The column question, then the summary.
        CBoxScript boxes({IDOK, c.nAnswer});
        TestRow row = AnimalRow("Rex", "M");
        row.cells.push_back(Cell(a_str_tattoo, "T-17"));
        auto pDlg = MakeImport({AnimalPass({row})});
        pDlg->GetRun().m_bAutomatic = TRUE;
        Run(*pDlg);
        ASSERT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
        // Two boxes in this order: the summary takes the scripted IDOK, and the column question
        // takes the case's own answer.
        ASSERT_EQ(2u, boxes.texts.size());
        EXPECT_EQ("Display Imported Columns", boxes.captions[1]);
        EXPECT_EQ("Would you like to include columns for the imported fields in the main window?", boxes.texts[1]);
        CRegIndexColItemArray& columns = Animals().m_typicalColumns;
        if (!c.bColumns) {
            EXPECT_TRUE(columns == before);
            EXPECT_TRUE(Animals().m_popupColumns == popupBefore);
            continue;
        }
        // The register was empty: only what was imported, the record type's own order
        // first.
        std::vector<EField> fields;
        // The fields are listed in column order, since the order is part of what is expected. The
        // row gave just a name, a sex and a tattoo, but the sex "M" accounts for two columns,
        // a_flag_male and a_flag_entire.
        for (INT_PTR i = 0; i < columns.GetSize(); ++i)
            fields.push_back(columns[i].m_nField);
        EXPECT_EQ((std::vector<EField>{a_str_name, a_flag_male, a_str_tattoo, a_flag_entire}), fields);
        // The popup columns are checked more loosely than the main ones: an entry may have no
        // field, but one that names a field must name one that this run imported. Register 1 is
        // the animals.
        for (INT_PTR i = 0; i < Animals().m_popupColumns.GetSize(); ++i) {
            const EField nField = Animals().m_popupColumns[i].m_nField;
            EXPECT_TRUE(nField == field_none || pDlg->GetRun().GetFieldCount(1, nField) > 0) << int(nField);
        }
    }
}

// The question comes only when an imported field has no column yet, and Yes shows the
// new columns in the register's lists ("By name" ...).
TEST_F(ImportRun, TheColumnQuestionComesOnlyForFieldsWithoutAColumn)
{
    struct Case {
        const char* pszName;
        std::vector<TestRow> rows;
        int nAnswer;
        bool bAsked;
    };
    // A tattoo has no column in the register's lists yet, so this row brings up the question.
    TestRow tattooed = AnimalRow("Rex", "M");
    tattooed.cells.push_back(Cell(a_str_tattoo, "T-17"));
    // What a GEDCOM file gives without fields of the user's choice.
    TestRow gedcom = AnimalRow("Pup", "", "Rex", "Bella");
    // The sex is given directly as a_flag_male and not through the sex argument of AnimalRow,
    // which is left empty. Name, sex and parents have their columns already, so this row asks
    // nothing.
    gedcom.cells.push_back(Cell(a_flag_male, "F"));
    const Case cases[] = {
        {"name, sex and parents", {gedcom}, IDYES, false},
        {"a tattoo, shown", {tattooed}, IDYES, true},
        {"a tattoo, not shown", {tattooed}, IDNO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_pDoc = NewDatabase();
        // With an animal already stored the register is not empty, unlike in the test before, so
        // its lists keep their usual columns and the imported field is weighed against those.
        AddOld("Old", "Beagle");
        // The second answer is for the column question. In the first case the question does not
        // come and the answer stays unused.
        CBoxScript boxes({IDOK, c.nAnswer});
        auto pDlg = MakeImport({AnimalPass(c.rows)});
        pDlg->GetRun().m_bAutomatic = TRUE;
        Run(*pDlg);
        ASSERT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
        EXPECT_EQ(c.bAsked, std::find(boxes.captions.begin(), boxes.captions.end(), "Display Imported Columns") !=
                                boxes.captions.end());
        // The tattoo column is expected when the question came and was answered Yes. In the two
        // other cases the lists must be without it.
        const bool bShown = c.bAsked && c.nAnswer == IDYES;
        // Internal indexes and "allfields" are passed over, and the remaining ones are the lists
        // meant here. FindByField gives a position, so 0 or more means the column is there.
        for (int i = 0; i < Animals().GetIndexCount(); ++i) {
            const CRegIndex* pIndex = Animals().GetIndex(i);
            if (pIndex->m_nInternal != 0 || pIndex->GetName() == "allfields")
                continue;
            EXPECT_EQ(bShown, pIndex->m_columns.FindByField(a_str_tattoo) >= 0) << pIndex->GetTitle().GetString();
        }
    }
}

TEST_F(ImportRun, TheIndexStepNoteGrowsWithTheChanges)
{
    struct Case {
        int nChanges;
        const char* note;
    };
    // The cases sit on both sides of the first two limits: 250 changes give no note and 251 the
    // first one, 2000 still the first and 2001 the second. For the largest note one value above
    // its limit is tried, 20001.
    const Case cases[] = {
        {0, ""},
        {250, ""},
        {251, "This step may take a few seconds."},
        {2000, "This step may take a few seconds."},
        {2001, "As you have imported a lot of data, this step may take a few minutes. Please be patient."},
        {20001, "As you have imported a very large amount of data, this step may take many minutes. Please be "
                "patient."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.note, std::string(CImportRun::GetIndexBuildingNote(c.nChanges))) << c.nChanges;
}

TEST_F(ImportRun, AProgressMessageWithANoteShowsAWindowWithoutOneTheWaitCursor)
{
    auto pDlg = MakeImport({});
    // The window's text is put together from the two parts: the message with three dots, an empty
    // line, then the note.
    pDlg->ShowImportProgress("Building record indexes", "This step may take a few seconds.");
    ASSERT_NE(nullptr, pDlg->GetImportProgress());
    EXPECT_EQ("Building record indexes...\n\nThis step may take a few seconds.",
              std::string(pDlg->GetImportProgress()->m_strMessage));
    // An empty note takes away the window that the call before had opened, so the old message does
    // not stay up during the next step.
    pDlg->ShowImportProgress("Linking", "");
    EXPECT_EQ(nullptr, pDlg->GetImportProgress());
    // Closing is allowed when no window is open, so a caller need not know which kind of message
    // came last.
    pDlg->CloseImportProgress();
    EXPECT_EQ(nullptr, pDlg->GetImportProgress());
}

// The long steps of a large run show a bar under the message, which the step moves.
TEST_F(ImportRun, ALongStepShowsItsProgressBar)
{
    auto pDlg = MakeImport({});
    // The third argument asks for the bar. The tests that leave it out get the message alone.
    pDlg->ShowImportProgress("Building record indexes", "This step may take a few seconds.", TRUE);
    CProgressWnd* pProgress = pDlg->GetImportProgress();
    ASSERT_NE(nullptr, pProgress);
    ASSERT_NE(nullptr, pProgress->m_progress.GetSafeHwnd());
    EXPECT_TRUE(pProgress->m_progress.IsWindowVisible());
    pProgress->SetRange(0, 400);
    // 300 of 400 is three quarters, which is why the colours below are sampled at 68 and at 95
    // percent of the width.
    pProgress->SetPos(300);
    EXPECT_EQ(300, int(pProgress->m_progress.SendMessage(PBM_GETPOS, 0, 0)));
    const QImage picture = GrabPicture(*pProgress, "import_building_indexes");
    ASSERT_FALSE(picture.isNull());
    // The bar's filled part reaches three quarters of its width: its colour runs from
    // the left to past two thirds, and the last tenth is of another.
    CRect bar;
    pProgress->m_progress.GetWindowRect(&bar);
    // GetWindowRect answers in screen coordinates, but the picture is measured from the window's
    // own client corner. Without the conversion the samples would miss the bar.
    pProgress->ScreenToClient(&bar);
    const int y = bar.CenterPoint().y;
    // Turns a percentage of the bar's width into a pixel on its middle line. With a bar 200 wide,
    // 68 gives left + 136, inside the filled part that ends at 150, and 95 gives left + 190,
    // beyond it.
    auto at = [&](int nPercent) { return picture.pixel(bar.left + bar.Width() * nPercent / 100, y); };
    // The limits leave room for shading within the filled part, while its colour must still differ
    // clearly from that of the empty part.
    EXPECT_LT(ColourDistance(at(10), at(68)), 30);
    EXPECT_GT(ColourDistance(at(10), at(95)), 40);
    // Without the bar, the message alone.
    pDlg->ShowImportProgress("Linking", "Please wait");
    ASSERT_NE(nullptr, pDlg->GetImportProgress());
    // The window is there for its note, but its bar control was never created, although the
    // message before had one.
    EXPECT_EQ(nullptr, pDlg->GetImportProgress()->m_progress.GetSafeHwnd());
    pDlg->CloseImportProgress();
}

TEST_F(ImportRun, AnAutomaticAddAllShowsItsProgressAndItsCancelTakesTheRunBack)
{
    CBoxScript boxes;
    bool bProgressShown = false;
    std::string status;
    TestRow third = AnimalRow("Third");
    // The hook runs as the third row is read, in the middle of the Add All, the moment at which
    // the progress window can be looked at. It must be set before the row is put into the pass
    // below, and the variables it refers to must outlive the run.
    third.onRead = [&](CTestImportDlg& dlg) {
        CProgressWnd* pProgress = dlg.GetAddAllProgress();
        bProgressShown = pProgress != nullptr && pProgress->IsWindowVisible();
        if (pProgress == nullptr)
            return;
        // The status is read before the click, since the click cancels the run and the window may
        // not last beyond it.
        status = pProgress->m_strStatus.GetString();
        pProgress->m_button.SendMessage(BM_CLICK, 0, 0);
    };
    auto pDlg = MakeImport({AnimalPass({AnimalRow("First"), AnimalRow("Second"), third, AnimalRow("Fourth")})});
    pDlg->GetRun().m_bAutomatic = TRUE;
    Run(*pDlg);
    EXPECT_TRUE(bProgressShown);
    EXPECT_EQ("1 import record processed", status);
    EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
    // First and Second had been read before the cancel, and neither is left.
    EXPECT_EQ(0, AnimalCount());
    EXPECT_EQ(nullptr, pDlg->GetAddAllProgress());
}

TEST_F(ImportRun, TheImportWarningComesOnlyWithTheFirstImportDialog)
{
    // The flag is shared by all import dialogs of the program, so an earlier test may have set it.
    // It is cleared to make the first dialog here count as the first.
    CImportDlg::s_bLegalWarningShown = FALSE;
    CBoxScript boxes;
    for (int i = 0; i < 2; ++i) {
        CTestImportDlg dlg(Doc(), {});
        // The answer has to be queued before DoModal, which does not return until the dialog has
        // ended.
        AfxPushModalAnswer("Import Test Data", IDCANCEL);
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("entitled to import")) << boxes.texts[0];
}

TEST_F(ImportRun, ARunAfterAFailedOneStartsAfresh)
{
    CBoxScript boxes;
    TestRow readError;
    readError.bReadError = true;
    auto pDlg = MakeImport({AnimalPass({AnimalRow("Rex"), readError})});
    pDlg->GetRun().m_bAutomatic = TRUE;
    Run(*pDlg);
    ASSERT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ(0, AnimalCount());
    // The same dialog and the same run object are used again with other rows, so anything left
    // over from the failed run would show in the results below.
    pDlg->m_passes = {AnimalPass({AnimalRow("Rex"), AnimalRow("Bella")})};
    Run(*pDlg);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ(2, AnimalCount());
    // The failed run had read Rex's name as well. A count carried over from it would be more than
    // 2.
    EXPECT_EQ(2, pDlg->GetRun().GetFieldCount(1, a_str_name)) << "the counts start again with each run";
}

// The Importing dialog during a run, as the user sees and works it: Enter adds the record
// shown, the record number and the counts follow, and Esc or a click on Cancel cancels
// the pass and with it the run. An automatic run shows its progress over the dialog,
// which stays at its first record meanwhile.
TEST_F(ImportRun, TheImportingDialogShowsItsPassDuringARun)
{
    for (bool bByMouse : {false, true}) {
        SCOPED_TRACE(bByMouse ? "Cancel clicked" : "Esc");
        m_pDoc = NewDatabase();
        CBoxScript boxes;
        TestRow pup = AnimalRow("Pup");
        // The owner is not in the database, so adding Pup creates a contact too. The counts text
        // then has two parts to show.
        pup.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smith"));
        auto pDlg = MakeImport({AnimalPass({pup, AnimalRow("Kit"), AnimalRow("Cub")})});
        bool bVisible = false;
        bool bKeysReached = true;
        std::string strNumber;
        std::string strCounts;
        QImage picture;
        CRect countsRect;
        CRect listRect;
        // The first step waits until the window is up and presses Enter on record 1. The second
        // looks at the dialog at record 2 and then cancels in the way under test.
        pDlg->m_script = {[&](CImportingDlg&) {
                              PumpEventsFor(50);
                              // The key press stands on the left of &&, so it happens even when an
                              // earlier one did not arrive. The flag stays false once any of them
                              // has failed.
                              bKeysReached = PressKeyIn("Importing", Qt::Key_Return) && bKeysReached;
                              PumpEventsFor(50);
                          },
                          [&](CImportingDlg& dlg) {
                              bVisible = dlg.IsWindowVisible() != FALSE;
                              strNumber = DialogItemText(dlg, IDC_IMPORTING_RECORD_NUMBER);
                              strCounts = DialogItemText(dlg, IDC_IMPORTING_COUNTS);
                              picture = GrabPicture(dlg, "importing_during_run");
                              // The rectangles are taken now, while the dialog exists. The picture
                              // is examined after the run, when the dialog is gone.
                              dlg.GetDlgItem(IDC_IMPORTING_COUNTS)->GetWindowRect(&countsRect);
                              dlg.GetDlgItem(IDC_IMPORTING_RECORD_LIST)->GetWindowRect(&listRect);
                              dlg.ScreenToClient(&countsRect);
                              dlg.ScreenToClient(&listRect);
                              if (bByMouse) {
                                  QPushButton* pCancel = nullptr;
                                  if (QWidget* pWindow = VisibleWindowTitled("Importing"))
                                      for (QPushButton* pButton : pWindow->findChildren<QPushButton*>())
                                          if (pButton->text() == "Cancel")
                                              pCancel = pButton;
                                  // A button that is not found counts as a failed input, so the
                                  // test reports it instead of passing without a click.
                                  bKeysReached = pCancel != nullptr && bKeysReached;
                                  if (pCancel != nullptr)
                                      ClickWidget(pCancel);
                              } else
                                  bKeysReached = PressKeyIn("Importing", Qt::Key_Escape) && bKeysReached;
                              PumpEventsFor(50);
                          }};
        Run(*pDlg);
        EXPECT_TRUE(bKeysReached);
        // No third step is given. A pass that went on after the cancel would ask for one and set
        // this flag.
        EXPECT_FALSE(pDlg->m_bScriptRanOut) << "Esc or Cancel ended the pass";
        EXPECT_TRUE(bVisible);
        EXPECT_EQ("Record Number 2", strNumber);
        EXPECT_EQ("1 contact added, 1 animal added", strCounts);
        ASSERT_FALSE(picture.isNull());
        // Built from the left, top, width and height, since QRect counts its right and bottom
        // edges as inside while CRect does not.
        auto area = [](const CRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); };
        // The texts were read from the controls already. This checks that the list and the counts
        // are also painted in the window.
        EXPECT_GT(InkPixels(picture, area(listRect)), 20);
        EXPECT_GT(InkPixels(picture, area(countsRect)), 20);
        EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
        EXPECT_EQ(0, AnimalCount()) << "the cancelled run is taken back";
        EXPECT_EQ(nullptr, pDlg->m_pImportingDlg);
    }
    // The second half goes on with the database of the last case. Its three animals at the end
    // thus also depend on the cancelled run having left none.
    CBoxScript boxes;
    std::string strNumber;
    bool bDialogShown = false;
    bool bProgressShown = false;
    TestRow third = AnimalRow("Third");
    third.onRead = [&](CTestImportDlg& dlg) {
        CProgressWnd* pProgress = dlg.GetAddAllProgress();
        bProgressShown = pProgress != nullptr && pProgress->IsWindowVisible();
        // Without the dialog the flags keep their first values, and the expectations below fail
        // instead of the hook using a null pointer.
        if (dlg.m_pImportingDlg == nullptr)
            return;
        bDialogShown = dlg.m_pImportingDlg->IsWindowVisible() != FALSE;
        strNumber = DialogItemText(*dlg.m_pImportingDlg, IDC_IMPORTING_RECORD_NUMBER);
        GrabPicture(*dlg.m_pImportingDlg, "importing_during_add_all");
        if (pProgress != nullptr)
            GrabPicture(*pProgress, "importing_add_all_progress");
    };
    auto pDlg = MakeImport({AnimalPass({AnimalRow("First"), AnimalRow("Second"), third})});
    pDlg->GetRun().m_bAutomatic = TRUE;
    Run(*pDlg);
    EXPECT_TRUE(bDialogShown);
    EXPECT_TRUE(bProgressShown);
    // The number was read while the third row was coming in, yet the dialog still showed its first
    // record.
    EXPECT_EQ("Record Number 1", strNumber);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    EXPECT_EQ(3, AnimalCount());
}

} // namespace

namespace {

// An id that is not in the dialog gives no window and so reads as disabled. A test that expects a
// disabled item should therefore also see the same item enabled once, as the file name test below
// does.
bool ItemEnabled(CWnd& dlg, int nId) { return ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), nId)) != 0; }

TEST_F(ImportRun, TheOptionsDialogChangesTheOptionsOnlyOnOk)
{
    auto pDlg = MakeImport({});
    struct Case {
        int nButton;
        BOOL bPrompt;
        BOOL bRemoveAccents;
    };
    // Cancel has to come first. Both rounds share one dialog, and once OK has set the options to
    // TRUE, a later Cancel could not leave them FALSE.
    for (const Case& c : {Case{IDCANCEL, FALSE, FALSE}, Case{IDOK, TRUE, TRUE}}) {
        SCOPED_TRACE(c.nButton);
        // The answer is queued before the Options button is clicked, because that click opens the
        // dialog and waits for it to end. Both boxes are ticked in either round, so the closing
        // button is the one difference.
        AfxPushModalAnswer("Import Test Data Options", [=](CWnd* pOptions) {
            pOptions->CheckDlgButton(IDC_IMPORT_PROMPT_AMBIGUITIES, 1);
            pOptions->CheckDlgButton(IDC_IMPORT_REMOVE_ACCENTS, 1);
            pOptions->SendDlgItemMessage(c.nButton, BM_CLICK, 0, 0);
            return AFX_MODAL_KEEP_OPEN;
        });
        pDlg->SendDlgItemMessage(IDC_IMPORT_OPTIONS, BM_CLICK, 0, 0);
        EXPECT_EQ(c.bPrompt, pDlg->m_options.m_bPromptToResolveAmbiguities);
        EXPECT_EQ(c.bRemoveAccents, pDlg->m_options.m_bRemoveDiacriticalMarks);
    }
}

TEST_F(ImportRun, TheFileNameCanBeTypedOnlyWhenTheSourceIsAFile)
{
    auto pDlg = MakeImport({});
    EXPECT_FALSE(ItemEnabled(*pDlg, IDC_IMPORT_FILE_NAME)) << "the clipboard is the source";
    pDlg->SendDlgItemMessage(IDC_IMPORT_FROM_FILE, BM_CLICK, 0, 0);
    EXPECT_EQ(1u, pDlg->IsDlgButtonChecked(IDC_IMPORT_FROM_FILE)) << "the file radio stays usable";
    EXPECT_TRUE(ItemEnabled(*pDlg, IDC_IMPORT_FILE_NAME));
    // Going back to the clipboard must disable the name again, so the field follows the choice
    // both ways and not just the first time.
    pDlg->SendDlgItemMessage(IDC_IMPORT_FROM_CLIPBOARD, BM_CLICK, 0, 0);
    EXPECT_FALSE(ItemEnabled(*pDlg, IDC_IMPORT_FILE_NAME));
    // The file is chosen once more so that the picture shows the dialog with the file name open
    // for typing.
    pDlg->SendDlgItemMessage(IDC_IMPORT_FROM_FILE, BM_CLICK, 0, 0);
    const QImage picture = GrabPicture(*pDlg, "import_test_dlg");
    EXPECT_FALSE(picture.isNull());
}

} // namespace
