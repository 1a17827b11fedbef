// The import engine without a window: a run over a source, its questions answered by a
// script. Nothing is shown while it runs: no pass dialog, no message box, no progress
// window, no dialog of any kind. Each format's source (a text file, GEDCOM, the
// interchange file, another database) runs so too, no dialog made, and imports what its
// dialog imports and finds what it finds.
#include "tests/interchange/import_test_support.h"
#include "tests/support/source_folders.h"

#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "fields/text_import_options.h"
#include "interchange/export_opsx_options.h"
#include "interchange/import_gedcom_dlg.h"
#include "interchange/import_gedcom_source.h"
#include "interchange/import_kn_dlg.h"
#include "interchange/import_kn_options.h"
#include "interchange/import_kn_source.h"
#include "interchange/import_lookup_tables.h"
#include "interchange/import_opsx_dlg.h"
#include "interchange/import_opsx_source.h"
#include "interchange/import_pass.h"
#include "interchange/import_run.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_source.h"
#include "interchange/interchange_layer.h"
#include "interchange/opsx_export.h"
#include "interchange/opsx_ids.h"
#include "interchange/scripted_import_decisions.h"
#include "storage/ent_scope.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Counts the windows shown, and the widgets made, while it lives.
class CWindowWatch : public QObject {
public:
    // A filter on the application object sees events on their way to other objects too, so a
    // window made deep inside the engine is counted without the test having a pointer to it.
    CWindowWatch() : m_nWidgetsBefore(QApplication::allWidgets().size()) { qApp->installEventFilter(this); }
    ~CWindowWatch() override { qApp->removeEventFilter(this); }

    // Returning false passes the event on to its receiver, so watching doesn't change what the
    // program does. Child widgets are shown along with their window and are left out of the count.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && pObject->isWidgetType() && static_cast<QWidget*>(pObject)->isWindow())
            ++m_nWindowsShown;
        return false;
    }
    // Widgets there are now beyond those there were.
    qsizetype NewWidgets() const { return QApplication::allWidgets().size() - m_nWidgetsBefore; }

    int m_nWindowsShown = 0;

private:
    qsizetype m_nWidgetsBefore;
};

// Gives the tests three ways to import: Run sends made-up rows through the engine, RunSource runs
// a format's own source, and RunDialog runs the same format through its dialog for comparison. The
// window watch is a member, so its starting count is taken when the fixture is built, before the
// test body runs.
class HeadlessImport : public ImportTest {
protected:
    // Nothing was shown or asked of a person since the test began.
    void ExpectNothingShown(const CBoxScript& boxes)
    {
        EXPECT_EQ(0, m_windows.m_nWindowsShown);
        // Catches a widget that was made and left alive without being shown. One that was shown
        // and then destroyed is caught by the count of shown windows instead.
        EXPECT_EQ(0, m_windows.NewWidgets());
        // The first text is printed when the check fails; the inner test keeps texts[0] from being
        // read when the list is empty.
        EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? "" : boxes.texts[0]);
        EXPECT_EQ(0, AfxGetAnsweredModalTexts().GetSize());
        EXPECT_EQ(0, m_modalWindows.UnansweredWindows());
    }
    // A run of the rows with the test's decisions.
    CImportRun::ERunOutcome Run(CTestRowsSource& source, int nRegister, bool bAutomatic, bool bPrompt,
                                CScriptedImportDecisions* pDecisions = nullptr)
    {
        CImportOptions options;
        options.m_bPromptToResolveAmbiguities = bPrompt;
        // Without decisions of its own, a test gets the fixture's m_decisions, whose counts and
        // notes it can read after the run.
        CImportRun run(&Doc(), &source, pDecisions != nullptr ? pDecisions : &m_decisions);
        // The run and its options are locals, so this pointer holds good only until Run returns.
        // Afterwards the tests read only the source's counters.
        source.m_pRun = &run;
        run.m_pOptions = &options;
        run.m_nRegisterIndex = nRegister;
        run.m_bAutomatic = bAutomatic;
        // The rows are already in memory, so there is no path to give; RunSource passes one here.
        return run.Run(nullptr);
    }
    // A format's source run with the test's decisions, automatic as the formats' dialogs
    // start, no dialog made; the run's errors and warnings kept.
    CImportRun::ERunOutcome RunSource(CImportSource& source, const std::string& strPath, CKnDoc* pTarget = nullptr)
    {
        // When pTarget is given it must be the document the source was made over, as the
        // interchange tests do; otherwise the source and the run would work on different
        // databases.
        CImportRun run(pTarget != nullptr ? pTarget : &Doc(), &source, &m_decisions);
        run.m_bAutomatic = TRUE;
        const CImportRun::ERunOutcome nOutcome = run.Run(strPath.c_str());
        // The messages belong to the local run, so they are copied out before it goes.
        m_runMessages = Lines(run.GetRunMessages());
        return nOutcome;
    }
    static std::vector<std::string> Lines(const CStringArray& lines)
    {
        std::vector<std::string> texts;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            texts.emplace_back(lines[i].GetString());
        return texts;
    }
    // The format's dialog (made by make over the document) run as the user runs it: its
    // window made, Import pressed, in automatic mode; the run must complete. The run's
    // errors and warnings.
    template <class TMake>
    static std::vector<std::string> RunDialog(CKnDoc& doc, UINT nTemplateId, TMake make)
    {
        CBoxScript boxes;
        auto pDialog = make(&doc);
        pDialog->GetRun().m_bAutomatic = TRUE;
        pDialog->Create(nTemplateId, nullptr);
        // Moves the options that make set on the dialog into its controls, so that they are still
        // there if pressing Import reads the controls back.
        pDialog->UpdateData(FALSE);
        // The message that pressing the default button sends. SendMessage returns only when the
        // handler is done, so the outcome can be read on the next line.
        pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_EQ(CImportRun::RUN_COMPLETED, pDialog->GetRun().GetRunOutcome());
        std::vector<std::string> runMessages = Lines(pDialog->GetRun().GetRunMessages());
        // The dialog may already have closed its own window once the import completed, so the
        // window is destroyed only if it still exists.
        if (pDialog->GetSafeHwnd() != nullptr)
            pDialog->DestroyWindow();
        return runMessages;
    }
    // A contact without a phone number gives an empty text, which the cases below use to show that
    // a contact was left alone.
    std::string Phone(DWORD nContact) { return Contacts().GetEnt(nContact)->GetFieldText(c_strtel_phone).GetString(); }

    CWindowWatch m_windows;
    CScriptedImportDecisions m_decisions;
    // The errors and warnings of the last source run.
    std::vector<std::string> m_runMessages;
};

// Pip's row comes first and names parents whose own rows follow, so her links can't be made from
// records already on file. The test shows that they still end up on the animals those rows
// describe, not on duplicates.
TEST_F(HeadlessImport, RowsBecomeAnimalsAndTheirParentsAreLinkedAtTheEnd)
{
    CBoxScript boxes;
    CTestRowsSource source({AnimalPass(
        {AnimalRow("Pip", "F", "Rex", "Bella"), AnimalRow("Rex", "M"), AnimalRow("Bella", "F", "Old Max")})});
    EXPECT_EQ(CImportRun::RUN_COMPLETED, Run(source, 1, true, false));
    EXPECT_EQ(3, source.m_nRowsRead);
    EXPECT_EQ(0, source.m_nRowsReadInAWindow);
    EXPECT_EQ(1, source.m_nOpenCalls);
    // Three rows give four animals: Old Max has no row of his own and is made because Bella's row
    // names him as her sire.
    ASSERT_EQ(4, AnimalCount());
    EXPECT_EQ("Rex", LinkedName(Animal("Pip"), a_refanimal_father));
    EXPECT_EQ("Bella", LinkedName(Animal("Pip"), a_refanimal_mother));
    EXPECT_EQ("Old Max", LinkedName(Animal("Bella"), a_refanimal_father));
    EXPECT_TRUE(Doc().IsModified());
    // Only the columns were asked about; the summary was told.
    EXPECT_EQ(1, m_decisions.AskedCount(CScriptedImportDecisions::QUESTION_IMPORTED_COLUMNS));
    EXPECT_EQ(1, m_decisions.AskedCount());
    ASSERT_EQ(1, m_decisions.m_notes.GetSize());
    EXPECT_EQ("3 import records processed", std::string(m_decisions.m_notes[0].GetString()));
    // Progress must be reported at least once, because a report is the point at which a scripted
    // cancel takes effect, as in ACancelDuringTheRunTakesEverythingBack.
    EXPECT_GT(m_decisions.m_nAddAllReports, 0);
    ExpectNothingShown(boxes);
}

TEST_F(HeadlessImport, EachQuestionOfTheRecordStepGoesToTheDecisions)
{
    using Q = CScriptedImportDecisions;
    // Both rows name their owner by surname alone, which is what makes the link ambiguous.
    TestRow owner1 = AnimalRow("Pup");
    owner1.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Jones"));
    TestRow owner2 = AnimalRow("Kit");
    owner2.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Jones"));
    struct Case {
        const char* name;
        int nRegister;
        std::vector<TestRow> rows;
        // What the script replies to each kind of question. A kind that is missing here stays
        // unanswered, and asking it then stops the run.
        std::vector<std::pair<Q::EQuestion, int>> answers;
        // How often each kind must be asked. For the two owner rows the link question comes up
        // once, since the answer to QUESTION_SAME_WAY_AGAIN carries Pup's choice over to Kit.
        std::vector<std::pair<Q::EQuestion, int>> asked;
        CImportRun::ERunOutcome nOutcome;
        // The rows for a Smith carry the phone number "1", so whichever contact shows it
        // afterwards is the one that was updated.
        const char* pszJohnsPhone;
        const char* pszAnnsPhone;
        // Three contacts are on file before each run, so 3 means that none was added or that the
        // run was taken back, and 4 that a new one was made.
        int nContacts;
    };
    // On file are Mr John Smith, Ms Ann Smith and Mr Tom Jones. A row for John Smith without a
    // title is only like John's record, so the run asks whether it is him: yes updates him, no
    // makes a fourth contact. A row with "Smith" alone fits two contacts, and the initial choice
    // is Ann, who gets the phone number. With title, forename and surname all given, the record is
    // certain and only the clash is asked about.
    const Case cases[] = {
        {"a record like the import record, updated",
         0,
         {ContactRow(nullptr, "John", "Smith", "1")},
         {{Q::QUESTION_AMBIGUOUS_RECORD, IDYES}, {Q::QUESTION_CLASH, IMPORT_RESOLVE_MERGE_IMPORTED}},
         {{Q::QUESTION_AMBIGUOUS_RECORD, 1}, {Q::QUESTION_CLASH, 1}},
         CImportRun::RUN_COMPLETED,
         "1",
         "",
         3},
        {"a record like the import record, a new one made",
         0,
         {ContactRow(nullptr, "John", "Smith", "1")},
         {{Q::QUESTION_AMBIGUOUS_RECORD, IDNO}},
         {{Q::QUESTION_AMBIGUOUS_RECORD, 1}},
         CImportRun::RUN_COMPLETED,
         "",
         "",
         4},
        {"several records, the one chosen updated",
         0,
         {ContactRow(nullptr, nullptr, "Smith", "1")},
         {{Q::QUESTION_CHOOSE_RECORD, Q::CHOOSE_INITIAL_RECORD}, {Q::QUESTION_CLASH, IMPORT_RESOLVE_MERGE_IMPORTED}},
         {{Q::QUESTION_CHOOSE_RECORD, 1}, {Q::QUESTION_CLASH, 1}},
         CImportRun::RUN_COMPLETED,
         "",
         "1",
         3},
        {"a clash merged",
         0,
         {ContactRow("Mr", "John", "Smith", "1")},
         {{Q::QUESTION_CLASH, IMPORT_RESOLVE_MERGE_IMPORTED}},
         {{Q::QUESTION_CLASH, 1}},
         CImportRun::RUN_COMPLETED,
         "1",
         "",
         3},
        {"an ambiguous link kept for the next row",
         1,
         {owner1, owner2},
         {{Q::QUESTION_AMBIGUOUS_LINK, IDYES}, {Q::QUESTION_SAME_WAY_AGAIN, TRUE}},
         {{Q::QUESTION_AMBIGUOUS_LINK, 1}, {Q::QUESTION_SAME_WAY_AGAIN, 1}},
         CImportRun::RUN_COMPLETED,
         "",
         "",
         3},
        // Nobody answers: the record stops the run, which takes everything back (the
        // contact added before it too).
        {"a question the script leaves unanswered",
         0,
         {ContactRow("Ms", "Eve", "Brown", "2"), ContactRow(nullptr, "John", "Smith", "1")},
         {},
         {{Q::QUESTION_AMBIGUOUS_RECORD, 1}},
         CImportRun::RUN_STAYED_OPEN,
         "",
         "",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new database, since a contact added or a phone number merged by
        // one case would change which questions the next one meets.
        m_pDoc = NewDatabase();
        const DWORD nJohn = AddContact(Doc(), "Mr", "John", "Smith");
        const DWORD nAnn = AddContact(Doc(), "Ms", "Ann", "Smith");
        AddContact(Doc(), "Mr", "Tom", "Jones");
        // A fresh object clears the answers, the counts and the questions recorded by the case
        // before.
        m_decisions = CScriptedImportDecisions();
        // Answers to a clash go in through their own method; the other kinds share Answer.
        for (const auto& [nQuestion, nAnswer] : c.answers)
            nQuestion == Q::QUESTION_CLASH ? m_decisions.AnswerClash(nAnswer) : m_decisions.Answer(nQuestion, nAnswer);
        CBoxScript boxes;
        CTestRowsSource source({TestPass{c.nRegister, c.rows}});
        // Automatic mode is off and prompting is on. With these the other way round, as in the
        // first test, the only question asked is the one about the columns.
        EXPECT_EQ(c.nOutcome, Run(source, c.nRegister, false, true));
        for (const auto& [nQuestion, nAsked] : c.asked)
            EXPECT_EQ(nAsked, m_decisions.AskedCount(nQuestion)) << nQuestion;
        EXPECT_EQ(c.pszJohnsPhone, Phone(nJohn));
        EXPECT_EQ(c.pszAnnsPhone, Phone(nAnn));
        EXPECT_EQ(c.nContacts, ContactCount());
        // Only the owner case imports animals; the other cases have no Pup or Kit to look up.
        if (c.nRegister == 1) {
            EXPECT_EQ("Jones", LinkedName(Animal("Pup"), a_refcontact_owner));
            EXPECT_EQ("Jones", LinkedName(Animal("Kit"), a_refcontact_owner));
        }
        ExpectNothingShown(boxes);
    }
}

// The same three rows are run twice, with the bad date in the middle one: once with the error
// ignored, once with nobody to answer.
TEST_F(HeadlessImport, ATextThatDoesNotDecodeIsIgnoredOrStopsTheRunAsTheDecisionsSay)
{
    TestRow badDate = AnimalRow("Pip");
    badDate.cells.push_back(Cell(a_date_birth, "31st of never", "yyyymmdd"));
    // The value -1 is no answer code but a mark for this loop: the question is then left without
    // an answer.
    for (const int nAnswer : {int(IMPORT_DECODE_IGNORE_ALL), -1}) {
        SCOPED_TRACE(nAnswer);
        m_pDoc = NewDatabase();
        m_decisions = CScriptedImportDecisions();
        if (nAnswer >= 0)
            m_decisions.Answer(CScriptedImportDecisions::QUESTION_DECODE_ERROR, nAnswer);
        CBoxScript boxes;
        CTestRowsSource source({AnimalPass({AnimalRow("Rex"), badDate, AnimalRow("Bella")})});
        const CImportRun::ERunOutcome nOutcome = Run(source, 1, false, false);
        EXPECT_EQ(1, m_decisions.AskedCount(CScriptedImportDecisions::QUESTION_DECODE_ERROR));
        // The list must hold exactly one question before its first entry is read below.
        ASSERT_EQ(1, m_decisions.m_questions.GetSize());
        EXPECT_GE(m_decisions.m_questions[0].Find(" field from '31st of never'."), 0);
        if (nAnswer >= 0) {
            EXPECT_EQ(CImportRun::RUN_COMPLETED, nOutcome);
            // Ignoring the error drops the date and not the record: Pip is imported with an empty
            // date of birth.
            EXPECT_EQ(3, AnimalCount());
            EXPECT_EQ("", std::string(Animals().GetEnt(Animal("Pip"))->GetFieldText(a_date_birth).GetString()));
        } else {
            // To examine the record there must be someone to examine it.
            EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, nOutcome);
            // Rex's row came before the bad one and would have been accepted, so 0 shows that
            // earlier records are taken back as well.
            EXPECT_EQ(0, AnimalCount());
        }
        ExpectNothingShown(boxes);
    }
}

TEST_F(HeadlessImport, ACancelDuringTheRunTakesEverythingBack)
{
    CBoxScript boxes;
    // The script cancels at the second progress report, when the run has begun but not ended.
    m_decisions.m_nCancelAtAddAllReport = 2;
    CTestRowsSource source({AnimalPass({AnimalRow("Rex"), AnimalRow("Bella"), AnimalRow("Pip")})});
    EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, Run(source, 1, true, false));
    EXPECT_EQ(0, AnimalCount());
    // Taking the run back includes the document's changed mark, so the user isn't asked to save a
    // database that is as it was.
    EXPECT_FALSE(Doc().IsModified());
    // The source is closed exactly once even though the run ended early.
    EXPECT_EQ(1, source.m_nCloseCalls);
    ExpectNothingShown(boxes);
}

// A database whose register fails when it is next marked changed once the failure is
// armed, as a full disk fails the paging of record versions.
class CFailingDoc : public CKnDoc {
public:
    void SetModifiedFlag(BOOL bModified = TRUE) override
    {
        // The failure is disarmed before it is thrown, so it strikes once. Otherwise, marking the
        // document changed while the run is being taken back would fail again. Clearing the mark
        // with FALSE doesn't set it off.
        if (bModified && m_bArmed) {
            m_bArmed = false;
            // The file name travels with the exception, and the test looks for it in the reported
            // failure to know that this error, and no other, got there.
            AfxThrowFileException(CFileException::diskFull, -1, "Dogs.tmp");
        }
        CKnDoc::SetModifiedFlag(bModified);
    }
    bool m_bArmed = false;
};

// Scripted decisions that arm the database's failure once a pass has read its records,
// before its links are made.
class CArmingDecisions : public CScriptedImportDecisions {
public:
    // The base class reads the pass first, so its records are written without trouble. The next
    // time the document is marked changed comes after that, when Pip's sire is linked, and there
    // it fails. With m_pArmAfterPass null this behaves like the base class.
    void RunPass(CImportPass& pass) override
    {
        CScriptedImportDecisions::RunPass(pass);
        if (m_pArmAfterPass != nullptr)
            m_pArmAfterPass->m_bArmed = true;
    }
    CFailingDoc* m_pArmAfterPass = nullptr;
};

TEST_F(HeadlessImport, AFailureWhileRecordsOrLinksAreWrittenGoesToTheDecisionsAndTakesTheRunBack)
{
    // Pip's sire comes later in the source, so its link is made after the pass.
    const struct {
        const char* pszWhen;
        bool bAfterPass;
    } cases[] = {{"while a record is written", false}, {"while the links are made", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhen);
        auto pDoc = std::make_unique<CFailingDoc>();
        FinishOpening(*pDoc);
        // The document starts unchanged, and its failure isn't armed yet, so the opening steps
        // can't set it off.
        pDoc->SetModifiedFlag(FALSE);
        // The next line hands ownership to m_pDoc. The object itself stays where it is, so this
        // reference remains good and still gives access to m_bArmed.
        CFailingDoc& failing = *pDoc;
        m_pDoc = std::move(pDoc);
        CBoxScript boxes;
        int nReported = 0;
        // The hook is a plain function pointer, so its lambda can't capture nReported. It reaches
        // the counter through this static pointer, which is set anew for each case.
        static int* s_pReported = nullptr;
        s_pReported = &nReported;
        // Stands in for MFC's own error report, which would open a message box. A count of 0
        // afterwards shows that the failure went to the decisions instead.
        const AfxReportErrorHook oldHook = AfxSetReportErrorHook([](LPCTSTR, UINT) {
            ++*s_pReported;
            return IDOK;
        });
        CArmingDecisions decisions;
        if (c.bAfterPass)
            decisions.m_pArmAfterPass = &failing;
        else
            failing.m_bArmed = true;
        // Arming by the decisions lets both rows be read before the failure; arming at once makes
        // the first record written fail.
        CTestRowsSource source({AnimalPass({AnimalRow("Pip", "F", "Rex"), AnimalRow("Rex", "M")})});
        EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, Run(source, 1, true, false, &decisions));
        // The old hook goes back before the checks, because a failed ASSERT leaves the function
        // and would otherwise leave a hook pointing at a counter that is gone.
        AfxSetReportErrorHook(oldHook);
        EXPECT_EQ(0, nReported);
        ASSERT_EQ(1, decisions.m_failures.GetSize());
        EXPECT_NE(-1, decisions.m_failures[0].Find("Dogs.tmp")) << decisions.m_failures[0].GetString();
        EXPECT_EQ(0, AnimalCount());
        // The transaction must be closed too, not just its records undone, or the document would
        // be left in the middle of an import.
        EXPECT_FALSE(Doc().IsInTransaction());
        // The source must be closed at least once; after a failure, closing it more than once is
        // accepted.
        EXPECT_LE(1, source.m_nCloseCalls);
        ExpectNothingShown(boxes);
    }
}

// ---- each format

std::string WriteScratch(const char* pszName, const std::string& bytes)
{
    const std::string strPath = ScratchPath(pszName);
    // The unnamed stream closes at the end of the statement, so the import that follows finds the
    // whole file. Binary mode keeps the line ends as written.
    std::ofstream(strPath, std::ios::binary) << bytes;
    return strPath;
}

// The import layout of a pedigree file of name, sire and dam columns.
void StorePedigreeLayout(CReg& animals, const char* pszName, bool bIgnoreHeader)
{
    CImportTextFileLayout layout;
    layout.m_nQuoteKind = 2;
    layout.m_bIgnoreHeaderLine = bIgnoreHeader;
    // One item for each column, in the order the columns have in the file.
    for (const char* pszItem : {"+;34;0;1;1;", "+;45;34;1;1;", "+;46;34;1;1;"})
        layout.m_items.Add(pszItem);
    auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(animals.GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
    // A missing collection, or one of another type, gives null from the cast. ASSERT leaves only
    // this helper: the test is marked failed, but its caller carries on.
    ASSERT_NE(nullptr, pLayouts);
    // Layouts are filed under their name, and the same name must be set as m_strLayoutName on the
    // source or dialog that is to use them.
    pLayouts->SetObject(pszName, layout.SaveToString(), layout.m_nObjectValue);
}

TEST_F(HeadlessImport, ATextFileRunsWithoutItsDialog)
{
    // This layout differs from StorePedigreeLayout in having a fourth column, the sex, and in
    // leaving m_bIgnoreHeaderLine at its default.
    CImportTextFileLayout layout;
    layout.m_nQuoteKind = 2;
    for (const char* pszItem : {"+;34;0;1;1;", "+;84;0;1;1;", "+;45;34;1;1;", "+;46;34;1;1;"})
        layout.m_items.Add(pszItem);
    auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(Animals().GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
    ASSERT_NE(nullptr, pLayouts);
    pLayouts->SetObject("Pedigree CSV", layout.SaveToString(), layout.m_nObjectValue);
    // Bella has no row and is made from Pip's dam column, while the empty parents in Rex's row
    // make nothing. That gives three animals, with none made from the header's own words.
    const std::string strPath = WriteScratch("headless.csv", "Name,Sex,Sire,Dam\r\nPip,F,Rex,Bella\r\nRex,M,,\r\n");
    CBoxScript boxes;
    CImportTextFileSource source(Doc(), 1);
    source.m_options.m_strLayoutName = "Pedigree CSV";
    EXPECT_EQ(CImportRun::RUN_COMPLETED, RunSource(source, strPath));
    ASSERT_EQ(3, AnimalCount());
    EXPECT_EQ("Rex", LinkedName(Animal("Pip"), a_refanimal_father));
    EXPECT_EQ("Bella", LinkedName(Animal("Pip"), a_refanimal_mother));
    ExpectNothingShown(boxes);
}

// A spreadsheet's pedigree with comment lines above its header, missing parents written
// three ways and an animal given as its own sire: the text source alone imports the same
// records, and finds the same, as the text import's dialog.
TEST_F(HeadlessImport, ATextFileImportsAsItsDialogImportsIt)
{
    const std::string strPath = std::string(TestSharedDir()) + "/testdata/pedigree/optisel_vignette_dirty.csv";
    const std::vector<EField> fields = {a_refanimal_father, a_refanimal_mother};
    StorePedigreeLayout(Animals(), "Pedigree", true);
    CBoxScript boxes;
    CImportTextFileSource source(Doc(), 1);
    source.m_options.m_strLayoutName = "Pedigree";
    ASSERT_EQ(CImportRun::RUN_COMPLETED, RunSource(source, strPath));
    // Checked before the dialog runs, since the dialog makes a window and would upset the counts.
    ExpectNothingShown(boxes);

    // The dialog imports into a database of its own. In the first one it would meet the records
    // just imported and update them, and the comparison would prove nothing.
    std::unique_ptr<CKnDoc> pDialogDoc = NewDatabase();
    StorePedigreeLayout(pDialogDoc->GetAnimals(), "Pedigree", true);
    const std::vector<std::string> dialogMessages = RunDialog(*pDialogDoc, IDD_IMPORT_TEXT_FILE, [&](CKnDoc* pDoc) {
        auto pDialog = std::make_unique<CNewImportTextFileDlg>(pDoc, 1);
        pDialog->m_options.m_strLayoutName = "Pedigree";
        pDialog->m_options.m_strFileName = strPath.c_str();
        // Makes the dialog read the named file and not the clipboard.
        pDialog->m_options.m_bFromClipboard = FALSE;
        return pDialog;
    });
    EXPECT_EQ(pDialogDoc->GetAnimals().GetAllocationMap().GetCount(), AnimalCount());
    EXPECT_EQ(RecordTexts(pDialogDoc->GetAnimals(), a_str_name, fields), RecordTexts(Animals(), a_str_name, fields));
    // RunDialog returns its messages and leaves m_runMessages alone, so that still holds the list
    // from the source's run. Both lists must agree in wording and in order.
    EXPECT_EQ(dialogMessages, m_runMessages);
    // Horst is imported without himself as his sire, and the list says so; the sire
    // named "NA" is also named as Horst's dam.
    ASSERT_NE(NO_RECORD, Animal("Horst"));
    EXPECT_EQ("", LinkedName(Animal("Horst"), a_refanimal_father));
    EXPECT_EQ("Kevin", LinkedName(Animal("Iffes"), a_refanimal_father));
    EXPECT_EQ("Chantalle", LinkedName(Animal("Iffes"), a_refanimal_mother));
    // In these lists a letter, E or W, stands directly before the text. The exact list is checked
    // as well, because the comparison with the dialog would also pass if both were wrong in the
    // same way.
    EXPECT_EQ((std::vector<std::string>{"E'Horst' refers to itself as sire. An animal cannot be its own sire or dam. "
                                        "The sire link to itself was not imported.",
                                        "E'NA' is male, but animal 'Horst' refers to it as dam"}),
              m_runMessages);
    EXPECT_EQ("Text Import", std::string(m_decisions.m_strRunMessagesCaption.GetString()));
}

// A family tree with namesakes among its individuals and individuals without a name: the
// GEDCOM source alone imports the same animals, renames the same namesakes and skips the
// same records, as the GEDCOM dialog.
TEST_F(HeadlessImport, AGedcomFileImportsAsItsDialogImportsIt)
{
    const std::string strPath = std::string(TestSharedDir()) + "/testdata/gedcom/willis.ged";
    const std::vector<EField> fields = {a_flag_male, a_refanimal_father, a_refanimal_mother};
    CBoxScript boxes;
    CImportGedcomSource source(Doc());
    // ASSERT is used because the comparisons below would mean little after a run that didn't
    // complete.
    ASSERT_EQ(CImportRun::RUN_COMPLETED, RunSource(source, strPath));
    ExpectNothingShown(boxes);

    std::unique_ptr<CKnDoc> pDialogDoc = NewDatabase();
    const std::vector<std::string> dialogMessages = RunDialog(*pDialogDoc, IDD_IMPORT_GEDCOM, [&](CKnDoc* pDoc) {
        auto pDialog = std::make_unique<CImportGedcomDlg>(pDoc);
        pDialog->m_options.m_strFileName = strPath.c_str();
        return pDialog;
    });
    EXPECT_EQ(pDialogDoc->GetAnimals().GetAllocationMap().GetCount(), AnimalCount());
    EXPECT_EQ(RecordTexts(pDialogDoc->GetAnimals(), a_str_name, fields), RecordTexts(Animals(), a_str_name, fields));
    EXPECT_EQ(dialogMessages, m_runMessages);
    EXPECT_EQ("GEDCOM Import", std::string(m_decisions.m_strRunMessagesCaption.GetString()));
    // Fixed figures for this file: they catch a record lost by the source and the dialog alike,
    // which comparing the two can't show.
    EXPECT_EQ(758, AnimalCount());
    // The size is asserted first, so front() and back() are read from a list that isn't empty.
    ASSERT_EQ(50u, m_runMessages.size());
    EXPECT_EQ("WIndividual @I1282@ (line 1468) has the same name as individual @I1314@, 'William Willis': it was "
              "imported as 'William Willis (I1282)'.",
              m_runMessages.front());
    EXPECT_EQ("W3 individual records could not be read (see above); every other record was imported.",
              m_runMessages.back());
    // The namesake is found under the new name that carries his identifier, and his own father
    // stays linked to him and not to the other William Willis.
    EXPECT_EQ("Charles Willis", LinkedName(Animal("William Willis (I1282)"), a_refanimal_father));
}

TEST_F(HeadlessImport, AnInterchangeFileRunsWithoutItsDialog)
{
    CBoxScript boxes;
    const DWORD nRex = AddAnimal(Doc(), "Rex", 1);
    // The inner call runs first and returns Bella's record number, which becomes Pip's dam; nRex
    // is the sire.
    AddAnimal(Doc(), "Pip", 0, nRex, AddAnimal(Doc(), "Bella", 0));
    const std::string strPath = ScratchPath("headless.xml");
    CExportOPSXOptions choices;
    choices.m_strFileName = strPath.c_str();
    COpsxExport exporter(Doc(), choices);
    CEntScope scope;
    scope.SetAllRecords(&Animals());
    ASSERT_TRUE(exporter.Run(scope, nullptr));

    // The file is read into a second, empty database, so what is found there can only have come
    // from the file. Doc() keeps the records to compare it with.
    std::unique_ptr<CKnDoc> pTarget = NewDatabase();
    CImportOPSXSource source(*pTarget);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, RunSource(source, strPath, pTarget.get()))
        << source.m_strLastError.GetString();
    EXPECT_EQ(3, pTarget->GetAnimals().GetAllocationMap().GetCount());
    // The exported database is the expected side here: a record must come back with the same sex,
    // sire and dam as it left with.
    EXPECT_EQ(RecordTexts(Animals(), a_str_name, {a_flag_male, a_refanimal_father, a_refanimal_mother}),
              RecordTexts(pTarget->GetAnimals(), a_str_name, {a_flag_male, a_refanimal_father, a_refanimal_mother}));
    ExpectNothingShown(boxes);
}

// The program's sample database with its contacts, two of its animals made each other's
// parent, written as an interchange file: the file's source alone imports the same
// records, links and findings as the "Import From Kennora" dialog.
TEST_F(HeadlessImport, AnInterchangeFileImportsAsItsDialogImportsIt)
{
    Doc().AddSampleData();
    const DWORD nBen = AddAnimal(Doc(), "Ben", 1);
    const DWORD nAnn = AddAnimal(Doc(), "Ann", 0, nBen);
    // The loop takes two steps, because Ben has to exist before Ann can name him as her sire, and
    // Ann before Ben can name her as his dam.
    Update(Doc(), Animals(), nBen, [&](CEnt& ent) { ent.SetRefField(a_refanimal_mother, nAnn); });
    const std::string strPath = ScratchPath("compared.xml");
    CExportOPSXOptions choices;
    choices.m_strFileName = strPath.c_str();
    // The contacts have to be chosen three times: here for writing the file, and again in the
    // options of the source and of the dialog for reading it.
    choices.m_nIncludeContacts = 1;
    COpsxExport exporter(Doc(), choices);
    CEntScope scope;
    scope.SetAllRecords(&Animals());
    ASSERT_TRUE(exporter.Run(scope, nullptr));
    const std::vector<EField> animalFields = {a_flag_male,        a_date_birth,         a_refanimal_father,
                                              a_refanimal_mother, a_refcontact_breeder, a_refcontact_owner};
    const std::vector<EField> contactFields = {c_str_title, c_str_forename, c_strmulti_addr, c_str_country};

    CBoxScript boxes;
    std::unique_ptr<CKnDoc> pTarget = NewDatabase();
    CImportOPSXSource source(*pTarget);
    source.m_options.m_nImportContacts = 1;
    ASSERT_EQ(CImportRun::RUN_COMPLETED, RunSource(source, strPath, pTarget.get()))
        << source.m_strLastError.GetString();
    ExpectNothingShown(boxes);

    std::unique_ptr<CKnDoc> pDialogDoc = NewDatabase();
    const std::vector<std::string> dialogMessages = RunDialog(*pDialogDoc, IDD_IMPORT_OPSX, [&](CKnDoc* pDoc) {
        auto pDialog = std::make_unique<CImportOPSXDlg>(pDoc);
        pDialog->m_options.m_strFileName = strPath.c_str();
        pDialog->m_options.m_nImportContacts = 1;
        return pDialog;
    });
    // Measured against the exporting database as well, so animals that both imports lost would be
    // noticed.
    EXPECT_EQ(AnimalCount(), pTarget->GetAnimals().GetAllocationMap().GetCount());
    EXPECT_EQ(pDialogDoc->GetAnimals().GetAllocationMap().GetCount(),
              pTarget->GetAnimals().GetAllocationMap().GetCount());
    EXPECT_EQ(pDialogDoc->GetContacts().GetAllocationMap().GetCount(),
              pTarget->GetContacts().GetAllocationMap().GetCount());
    EXPECT_EQ(RecordTexts(pDialogDoc->GetAnimals(), a_str_name, animalFields),
              RecordTexts(pTarget->GetAnimals(), a_str_name, animalFields));
    EXPECT_EQ(RecordTexts(pDialogDoc->GetContacts(), c_str_surname, contactFields),
              RecordTexts(pTarget->GetContacts(), c_str_surname, contactFields));
    EXPECT_EQ(dialogMessages, m_runMessages);
    // One loop gives one entry, although two animals lie on it: it is told from Ann and leads by
    // way of Ben back to her.
    EXPECT_EQ(std::vector<std::string>{"E'Ann' Circularity detected, G0-2: Ann-> Ben-> Ann"}, m_runMessages);
    // Two empty lists would also be equal, so this makes sure that the comparison of contacts had
    // something to compare.
    EXPECT_FALSE(RecordTexts(pTarget->GetContacts(), c_str_surname, contactFields).empty());
}

TEST_F(HeadlessImport, AnotherDatabaseRunsWithoutItsDialog)
{
    CBoxScript boxes;
    std::string strPath;
    {
        // The source database lives only inside this block, so it has been saved and destroyed
        // before the import opens its file.
        auto pSource = NewDatabase();
        // Rex is made by the inner call and passed on as Pip's sire.
        AddAnimal(*pSource, "Pip", 0, AddAnimal(*pSource, "Rex", 1));
        strPath = ScratchPath("headless-source.kdb");
        ASSERT_TRUE(pSource->OnSaveDocument(strPath.c_str()));
    }
    CImportKnSource source(Doc());
    // The record types are bits joined with "|". Contacts are asked for too, though this database
    // has none, and that must not disturb the run.
    source.m_options.m_nRecordTypes = CImportKnOptions::RECORD_TYPE_ANIMALS | CImportKnOptions::RECORD_TYPE_CONTACTS;
    EXPECT_EQ(CImportRun::RUN_COMPLETED, RunSource(source, strPath));
    ASSERT_EQ(2, AnimalCount());
    EXPECT_EQ("Rex", LinkedName(Animal("Pip"), a_refanimal_father));
    ExpectNothingShown(boxes);
}

// A database of contacts and animals linked to them and to each other, two animals each
// other's parent: the database source alone imports the same records, links and
// findings as the dialog.
TEST_F(HeadlessImport, AnotherDatabaseImportsAsItsDialogImportsIt)
{
    std::string strPath;
    {
        auto pSource = NewDatabase();
        const DWORD nSmith = AddContact(*pSource, "Mr", "John", "Smith");
        const DWORD nJones = AddContact(*pSource, "Ms", "Ann", "Jones");
        const DWORD nRex = AddAnimal(*pSource, "Rex", 1);
        const DWORD nPip = AddAnimal(*pSource, "Pip", 0, nRex, AddAnimal(*pSource, "Bella", 0));
        const DWORD nBen = AddAnimal(*pSource, "Ben", 1);
        const DWORD nAnn = AddAnimal(*pSource, "Ann", 0, nBen);
        // Links can only point to records that exist, so Ben's dam and the two owners are set by
        // updates after the records have been added.
        Update(*pSource, pSource->GetAnimals(), nBen, [&](CEnt& ent) { ent.SetRefField(a_refanimal_mother, nAnn); });
        Update(*pSource, pSource->GetAnimals(), nRex, [&](CEnt& ent) { ent.SetRefField(a_refcontact_owner, nSmith); });
        Update(*pSource, pSource->GetAnimals(), nPip, [&](CEnt& ent) { ent.SetRefField(a_refcontact_owner, nJones); });
        strPath = ScratchPath("compared-source.kdb");
        ASSERT_TRUE(pSource->OnSaveDocument(strPath.c_str()));
    }
    // The source and the dialog share this value, so a difference between their results can't come
    // from different choices.
    const int nBoth = CImportKnOptions::RECORD_TYPE_ANIMALS | CImportKnOptions::RECORD_TYPE_CONTACTS;
    const std::vector<EField> animalFields = {a_flag_male, a_refanimal_father, a_refanimal_mother, a_refcontact_owner};
    const std::vector<EField> contactFields = {c_str_title, c_str_forename};
    CBoxScript boxes;
    CImportKnSource source(Doc());
    source.m_options.m_nRecordTypes = nBoth;
    ASSERT_EQ(CImportRun::RUN_COMPLETED, RunSource(source, strPath));
    ExpectNothingShown(boxes);

    std::unique_ptr<CKnDoc> pDialogDoc = NewDatabase();
    const std::vector<std::string> dialogMessages = RunDialog(*pDialogDoc, IDD_IMPORT_KN_DATABASE, [&](CKnDoc* pDoc) {
        auto pDialog = std::make_unique<CImportKnDlg>(pDoc);
        pDialog->m_options.m_strFileName = strPath.c_str();
        pDialog->m_options.m_nRecordTypes = nBoth;
        return pDialog;
    });
    EXPECT_EQ(pDialogDoc->GetAnimals().GetAllocationMap().GetCount(), AnimalCount());
    EXPECT_EQ(pDialogDoc->GetContacts().GetAllocationMap().GetCount(), ContactCount());
    EXPECT_EQ(RecordTexts(pDialogDoc->GetAnimals(), a_str_name, animalFields),
              RecordTexts(Animals(), a_str_name, animalFields));
    EXPECT_EQ(RecordTexts(pDialogDoc->GetContacts(), c_str_surname, contactFields),
              RecordTexts(Contacts(), c_str_surname, contactFields));
    EXPECT_EQ(dialogMessages, m_runMessages);
    // The counts follow from the block above: Rex, Bella, Pip, Ben and Ann, and the contacts Smith
    // and Jones.
    EXPECT_EQ(5, AnimalCount());
    EXPECT_EQ(2, ContactCount());
    EXPECT_EQ("Smith", LinkedName(Animal("Rex"), a_refcontact_owner));
    // Ben and Ann refer to each other, so whichever is imported first names a parent that isn't
    // there yet. This link and the loop reported below show that both directions were made.
    EXPECT_EQ("Ann", LinkedName(Animal("Ben"), a_refanimal_mother));
    EXPECT_EQ(std::vector<std::string>{"E'Ann' Circularity detected, G0-2: Ann-> Ben-> Ann"}, m_runMessages);
}

// A column mapped through a lookup table reads the table once a run: a run without a
// dialog keeps no table once it ends, and the next run reads the table as it is then.
TEST_F(HeadlessImport, EachRunReadsItsLookupTablesAfresh)
{
    InstallInterchangeLayer();
    const std::string strTable = ScratchPath("headless-breeds.txt");
    CTextImportOptions options;
    options.m_strLookupTable = strTable.c_str();
    // The table's path travels inside the cell's parameter text, as it would for a column mapped
    // in a layout.
    const std::string strParams(FormatTextImportOptions(options));
    // Both tables have the key "lab" with different breeds. If the first table were kept, the
    // second run would still give "Labrador Retriever" where "Labrador" is expected.
    for (const auto& [pszTable, pszBreed] :
         {std::pair{"lab,Labrador Retriever\n", "Labrador Retriever"}, std::pair{"lab,Labrador\n", "Labrador"}}) {
        SCOPED_TRACE(pszBreed);
        // Overwrites the table under the same path, so the path alone can't tell the second run
        // that the contents have changed.
        std::ofstream(strTable, std::ios::trunc) << pszTable;
        m_pDoc = NewDatabase();
        TestRow row = AnimalRow("Pup");
        // The cell says "LAB" and the table "lab", so the lookup must also find its key in another
        // case.
        row.cells.push_back(Cell(a_str_breed, "LAB", strParams));
        CTestRowsSource source({AnimalPass({row})});
        CBoxScript boxes;
        EXPECT_EQ(CImportRun::RUN_COMPLETED, Run(source, 1, true, false));
        EXPECT_EQ(pszBreed, std::string(Animals().GetEnt(Animal("Pup"))->GetFieldText(a_str_breed).GetString()));
        // Counted after the run has ended: a table still held here could be handed to the next
        // run.
        EXPECT_EQ(0, GetImportLookupTableCount());
        ExpectNothingShown(boxes);
    }
    std::remove(strTable.c_str());
    UninstallImportHooks();
}

// A pedigree that runs in a circle is imported as its source gives it, every record kept
// and the loop listed when the run ends; only a link of an animal to itself is left out.
TEST_F(HeadlessImport, ACircularPedigreeRowIsImportedAndListed)
{
    struct Case {
        const char* pszName;
        // Ann (female) is on file with Ben (male) as her sire first.
        bool bOnFile;
        std::vector<TestRow> rows;
        int nAnimals;
        // Empty when the link must have been left out, as for the animal named as its own dam.
        const char* pszBensDam;
        const char* pszListed;
    };
    // In the first case Ann's row names Ben before his own row comes, so her sire is linked at the
    // end, which closes the loop Ben-> Ann-> Ben. In the second, Ann already has Ben as her sire,
    // and Ben's row closes the same loop. In the third the link would lead from Ben to himself, so
    // it is dropped and one animal remains.
    const Case cases[] = {
        {"both rows new, the sire linked at the end",
         false,
         {AnimalRow("Ann", "F", "Ben"), AnimalRow("Ben", "M", "", "Ann")},
         2,
         "Ann",
         "E'Ben' Circularity detected, G0-2: Ben-> Ann-> Ben"},
        {"an animal on file given its daughter as dam",
         true,
         {AnimalRow("Ben", "M", "", "Ann")},
         2,
         "Ann",
         "E'Ben' Circularity detected, G0-2: Ben-> Ann-> Ben"},
        {"its own dam",
         false,
         {AnimalRow("Ben", "M", "", "Ben")},
         1,
         "",
         "E'Ben' refers to itself as dam. An animal cannot be its own sire or dam. The dam link to itself was not "
         "imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_pDoc = NewDatabase();
        CScriptedImportDecisions decisions;
        // Ben is added by the inner call, so he exists when Ann is given him as her sire.
        if (c.bOnFile)
            AddAnimal(Doc(), "Ann", 0, AddAnimal(Doc(), "Ben", 1));
        CBoxScript boxes;
        CTestRowsSource source({AnimalPass(c.rows)});
        EXPECT_EQ(CImportRun::RUN_COMPLETED, Run(source, 1, true, false, &decisions));
        EXPECT_EQ(c.nAnimals, AnimalCount());
        EXPECT_EQ(c.pszBensDam, LinkedName(Animal("Ben"), a_refanimal_mother));
        // The last case has no Ann, so there is no sire of hers to look up.
        if (c.nAnimals > 1) {
            EXPECT_EQ("Ben", LinkedName(Animal("Ann"), a_refanimal_father));
        }
        // The loop must not interrupt the run with a warning; it appears only in the list handed
        // over at the end.
        EXPECT_EQ(0, decisions.m_warnings.GetSize());
        std::vector<std::string> listed;
        for (INT_PTR i = 0; i < decisions.m_runMessages.GetSize(); ++i)
            listed.emplace_back(decisions.m_runMessages[i].GetString());
        // Comparing the whole list shows that the finding appears once and that nothing else is
        // reported.
        EXPECT_EQ(std::vector<std::string>{c.pszListed}, listed);
        ExpectNothingShown(boxes);
    }
}

} // namespace
