// The pass dialog "Importing": what it shows, its commands (Add, Add All, Add Range,
// Edit Field, Skip, Skip All, Cancel) with the keyboard and the mouse, and the pictures
// of it and of its questions.
#include "tests/interchange/import_test_support.h"

#include "fields_ui/text_field_editors.h"
#include "interchange/import_add_range_dlg.h"
#include "interchange/import_clash_dlg.h"
#include "interchange/import_value_list_box.h"
#include "platform/gui/window_qt.h"
#include "tests/support/progress_recorder.h"
#include "tests/support/window_drag.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/draw_utils.h"
#include "ui/radio_question_dlg.h"

#include <functional>

#include <algorithm>

namespace {

using ImportingDialog = PassTest;

// Gives the lines as the list stores them, label and value parted by a tab, not as they are drawn.
// A missing control also comes back as an empty vector, so an emptiness check alone does not prove
// that the list is there.
std::vector<std::string> ListLines(CImportingDlg& dlg, UINT nId)
{
    std::vector<std::string> lines;
    CListBox* pList = static_cast<CListBox*>(dlg.GetDlgItem(nId));
    for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i) {
        CString strLine;
        pList->GetText(i, strLine);
        lines.push_back(strLine.GetString());
    }
    return lines;
}

// Asks the control's window directly and takes a plain CWnd, so it serves the Importing dialog and
// the questions that open over it alike.
bool IsEnabled(CWnd& dlg, UINT nId) { return ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), int(nId))) != 0; }

std::string ItemText(CWnd& dlg, UINT nId)
{
    CString strText;
    dlg.GetDlgItemText(int(nId), strText);
    return strText.GetString();
}

// Names run from "R1", so a row's name carries its own record number: the fifth row is "R5". The
// range, clash and stop tests below count on that match when they work out where a pass should be.
std::vector<TestRow> NumberedRows(int nCount)
{
    std::vector<TestRow> rows;
    for (int i = 1; i <= nCount; ++i)
        rows.push_back(AnimalRow(("R" + std::to_string(i)).c_str()));
    return rows;
}

// Answers "Import Record Range" with the two numbers.
void AnswerRange(const char* pszStart, const char* pszEnd)
{
    // The answer has to be queued before the button that opens the dialog is pressed. The pointers
    // are captured, not the text, so the strings must live until the dialog has been answered. The
    // handler clicks OK itself and returns AFX_MODAL_KEEP_OPEN, leaving it to the dialog's own OK
    // handling to check the numbers and close.
    AfxPushModalAnswer("Import Record Range", [=](CWnd* pDlg) {
        pDlg->SetDlgItemText(IDC_IMPORT_RANGE_START, pszStart);
        pDlg->SetDlgItemText(IDC_IMPORT_RANGE_END, pszEnd);
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
}

// Two rows cover the two states of the right-hand list. "Rex" has a namesake in the database, so
// both lists are filled. "Newcomer" has none, so after Skip the existing list is empty and greyed
// together with its label.
TEST_F(ImportingDialog, TheImportRecordIsShownBesideTheRecordItWouldUpdate)
{
    StoreNew(Doc(), Animals(), [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Rex");
        ent.SetTextField(a_str_breed, "Lab");
    });
    TestRow rex = AnimalRow("Rex");
    rex.cells.push_back(Cell(a_str_breed, "Poodle"));
    rex.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smith"));
    Start({rex, AnimalRow("Newcomer")});
    // No command has been pressed yet, so the dialog is told to show the record before its lists
    // are read.
    PassDlg().ShowCurrentRecord();
    EXPECT_EQ((std::vector<std::string>{"Name:\tRex", "Breed:\tPoodle", "Owner, Surname/Organisation:\tSmith"}),
              ListLines(PassDlg(), IDC_IMPORTING_RECORD_LIST));
    // The existing record is listed by the fields of the import row. The stored Rex has no owner,
    // yet the owner line is there with nothing after its tab, which keeps the two lists level line
    // by line.
    EXPECT_EQ((std::vector<std::string>{"Name:\tRex", "Breed:\tLab", "Owner, Surname/Organisation:\t"}),
              ListLines(PassDlg(), IDC_IMPORTING_EXISTING_LIST));
    EXPECT_TRUE(IsEnabled(PassDlg(), IDC_IMPORTING_EXISTING_LIST));
    EXPECT_EQ("Record Number 1", ItemText(PassDlg(), IDC_IMPORTING_RECORD_NUMBER));

    PressButton(PassDlg(), IDC_IMPORTING_SKIP);
    EXPECT_EQ((std::vector<std::string>{"Name:\tNewcomer"}), ListLines(PassDlg(), IDC_IMPORTING_RECORD_LIST));
    EXPECT_TRUE(ListLines(PassDlg(), IDC_IMPORTING_EXISTING_LIST).empty());
    EXPECT_FALSE(IsEnabled(PassDlg(), IDC_IMPORTING_EXISTING_LIST));
    EXPECT_FALSE(IsEnabled(PassDlg(), IDC_IMPORTING_EXISTING_LABEL));
    EXPECT_EQ("Record Number 2", ItemText(PassDlg(), IDC_IMPORTING_RECORD_NUMBER));
    // The one animal is the Rex stored at the start.
    EXPECT_EQ(1, AnimalCount()) << "Skip imports nothing";
}

// Goes through three rows by two ways out of a record: Add for the first, then Skip All for the
// other two. Skip All counts as completing the pass, unlike Cancel, which the keyboard test shows
// finishing a pass without completing it.
TEST_F(ImportingDialog, AddSkipAndSkipAllStepThroughThePass)
{
    CBoxScript boxes;
    TestRow pup = AnimalRow("Pup");
    pup.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smith"));
    Start({pup, AnimalRow("Kit"), AnimalRow("Cub")});
    PressButton(PassDlg(), IDOK);
    // The counts cover linked records as well: the pup's owner "Smith" was not in the database, so
    // adding one row made a contact and an animal.
    EXPECT_EQ("1 contact added, 1 animal added", ItemText(PassDlg(), IDC_IMPORTING_COUNTS));
    EXPECT_EQ("Record Number 2", ItemText(PassDlg(), IDC_IMPORTING_RECORD_NUMBER));
    // Edit Field with no line selected does nothing.
    const INT_PTR nAnswered = AfxGetAnsweredModalTexts().GetSize();
    PressButton(PassDlg(), IDC_IMPORTING_EDIT);
    // An edit dialog that opened would have been answered and recorded here, so an unchanged
    // number of answered modals means that none came up.
    EXPECT_EQ(nAnswered, AfxGetAnsweredModalTexts().GetSize());
    PressButton(PassDlg(), IDC_IMPORTING_SKIP_ALL);
    EXPECT_FALSE(m_pPass->IsPassActive());
    EXPECT_TRUE(m_pPass->IsCompleted());
    EXPECT_TRUE(m_pPass->IsFinished());
    // Only Cancel, now the default button, and Help are left.
    for (UINT nId : {UINT(IDOK), UINT(IDC_IMPORTING_ADD_ALL), UINT(IDC_IMPORTING_ADD_RANGE), UINT(IDC_IMPORTING_SKIP),
                     UINT(IDC_IMPORTING_SKIP_ALL), UINT(IDC_IMPORTING_EDIT)})
        EXPECT_FALSE(IsEnabled(PassDlg(), nId)) << nId;
    EXPECT_TRUE(IsEnabled(PassDlg(), IDCANCEL));
    // The default button's id is in the low word of GetDefID; the high word holds a flag, so the
    // whole value would not compare equal to IDCANCEL.
    EXPECT_EQ(DWORD(IDCANCEL), LOWORD(PassDlg().GetDefID()));
    EXPECT_TRUE(ListLines(PassDlg(), IDC_IMPORTING_RECORD_LIST).empty());
    Finish();
    // Pup alone was stored; Kit and Cub went by with Skip All.
    EXPECT_EQ(1, AnimalCount());
}

// Corrects two misspelt values before the record is added, once through the Edit Field button and
// once by a double click on the line. The lines are numbered from 0: 0 is the name, 1 the breed, 2
// the owner's surname, so one edit touches the animal's own field and the other a linked
// contact's.
TEST_F(ImportingDialog, EditFieldChangesTheSelectedValueBeforeItIsAdded)
{
    TestRow pup = AnimalRow("Pup");
    pup.cells.push_back(Cell(a_str_breed, "Poodel"));
    pup.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Smiht"));
    Start({pup});
    struct Case {
        int nLine;
        bool bDoubleClick;
        const char* text;
        const char* line;
    };
    for (const Case& c :
         {Case{1, false, "Poodle", "Breed:\tPoodle"}, Case{2, true, "Smith", "Owner, Surname/Organisation:\tSmith"}}) {
        SCOPED_TRACE(c.line);
        // An answer is queued for each case, as each case opens the edit dialog once. It types the
        // new text and clicks OK, so the change goes through the dialog's normal way out.
        AfxPushModalAnswer("Edit Field", [=](CWnd* pDlg) {
            pDlg->SetDlgItemText(IDC_TEXT_FIELD_DLG_EDIT, c.text);
            pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
            return AFX_MODAL_KEEP_OPEN;
        });
        PassDlg().m_importList.SetCurSel(c.nLine);
        // The double click is sent as a list box would report it to its parent: control id and
        // notification code packed in the first parameter, the list's window handle in the second.
        if (c.bDoubleClick)
            PassDlg().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IMPORTING_RECORD_LIST, LBN_DBLCLK),
                                  LPARAM(PassDlg().m_importList.GetSafeHwnd()));
        else
            PressButton(PassDlg(), IDC_IMPORTING_EDIT);
        const std::vector<std::string> lines = ListLines(PassDlg(), IDC_IMPORTING_RECORD_LIST);
        // A fatal check, because the next line indexes into the vector. It also shows that editing
        // neither drops nor adds a line.
        ASSERT_EQ(3u, lines.size());
        EXPECT_EQ(c.line, lines[size_t(c.nLine)]);
        EXPECT_EQ(c.nLine, PassDlg().m_importList.GetCurSel()) << "the line stays selected";
    }
    CBoxScript boxes;
    PressButton(PassDlg(), IDOK);
    Finish();
    // The database is read back here, since the list lines alone would not show that the edited
    // text, and not the imported one, was stored.
    EXPECT_EQ("Poodle", std::string(Animals().GetEnt(Animal("Pup"))->GetFieldText(a_str_breed)));
    EXPECT_EQ("Smith", LinkedName(Animal("Pup"), a_refcontact_owner));
}

// Both ends of the range are included, and an end of "0" means up to the last record. Of ten rows,
// 5 to 0 imports R5 to R10, which is 6 records; 5 to 7 imports 7 - 5 + 1 = 3; 10 to 10 imports
// one, and its summary uses the singular "record".
TEST_F(ImportingDialog, AddRangeImportsTheRecordsOfTheRange)
{
    struct Case {
        const char* start;
        const char* end;
        std::vector<std::string> imported;
        bool bPassEnded;
        const char* summary;
        // The window ends at the last record of the data or of the range.
        const char* lastNumber;
    };
    const Case cases[] = {
        {"5", "0", {"R5", "R6", "R7", "R8", "R9", "R10"}, true, "6 import records processed. ", "Record Number 10"},
        {"5", "7", {"R5", "R6", "R7"}, true, "3 import records processed. ", "Record Number 7"},
        {"10", "10", {"R10"}, true, "1 import record processed. ", "Record Number 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        // Each case gets its own database. Otherwise R5 to R7 from the first case would clash in
        // the second, and would be counted as imported whatever the range did.
        m_pDoc = NewDatabase();
        CBoxScript boxes;
        AnswerRange(c.start, c.end);
        Start(NumberedRows(10));
        PressButton(PassDlg(), IDC_IMPORTING_ADD_RANGE);
        EXPECT_EQ(c.bPassEnded, !m_pPass->IsPassActive());
        EXPECT_TRUE(m_pPass->IsCompleted());
        EXPECT_EQ(c.lastNumber, ItemText(PassDlg(), IDC_IMPORTING_RECORD_NUMBER));
        Finish();
        std::vector<std::string> imported;
        // Looks for all ten names, not just those of the range, so a record imported from outside
        // it would show up in the comparison.
        for (int i = 1; i <= 10; ++i) {
            const std::string name = "R" + std::to_string(i);
            if (Animal(name.c_str()) != NO_RECORD)
                imported.push_back(name);
        }
        EXPECT_EQ(c.imported, imported);
        // The summary is the one message shown: Add Range does not ask the large import question
        // that Add All puts first.
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ(c.summary, boxes.texts[0]);
    }
}

// A pass through 33 rows ends at "Record Number 33", whether the records were added one
// by one or all at once.
TEST_F(ImportingDialog, ThePassEndsAtTheNumberOfItsLastRecord)
{
    // A button is pressed as often as it takes to use up the rows: Add three times for 3 rows,
    // Skip twice for 2, but Add All once for 33.
    const struct {
        const char* name;
        int nRows;
        UINT nButton;
        int nPresses;
    } cases[] = {{"Add", 3, IDOK, 3}, {"Add All", 33, IDC_IMPORTING_ADD_ALL, 1}, {"Skip", 2, IDC_IMPORTING_SKIP, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDoc = NewDatabase();
        CBoxScript boxes;
        Start(NumberedRows(c.nRows));
        for (int i = 0; i < c.nPresses; ++i)
            PressButton(PassDlg(), c.nButton);
        EXPECT_FALSE(m_pPass->IsPassActive());
        EXPECT_TRUE(m_pPass->IsCompleted());
        // The record number stays on the last row when the pass runs out. After 33 rows it is 33,
        // not 34, in the pass as well as in the line the dialog shows.
        EXPECT_EQ(c.nRows, m_pPass->m_nRecordNumber);
        EXPECT_EQ("Record Number " + std::to_string(c.nRows), ItemText(PassDlg(), IDC_IMPORTING_RECORD_NUMBER));
        Finish();
    }
}

// Enters 5 to 3, which the range dialog must refuse with a message while staying open. Cancelling
// it afterwards must leave the pass active with nothing imported.
TEST_F(ImportingDialog, AnEndBeforeTheStartIsRefusedInTheRangeDialog)
{
    CBoxScript boxes;
    bool bStayedOpen = false;
    AfxPushModalAnswer("Import Record Range", [&](CWnd* pDlg) {
        pDlg->SetDlgItemText(IDC_IMPORT_RANGE_START, "5");
        pDlg->SetDlgItemText(IDC_IMPORT_RANGE_END, "3");
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        // The click above is sent, not posted, so OK has been fully handled by now and the
        // window's state tells whether the dialog accepted the range.
        bStayedOpen = ::IsWindow(pDlg->GetSafeHwnd()) && pDlg->IsWindowVisible();
        // The refused dialog is still open and the handler returns AFX_MODAL_KEEP_OPEN, so without
        // this Cancel nothing would end its modal loop.
        pDlg->SendDlgItemMessage(IDCANCEL, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    Start(NumberedRows(3));
    PressButton(PassDlg(), IDC_IMPORTING_ADD_RANGE);
    EXPECT_TRUE(bStayedOpen);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("Ending record number may not be less than the starting record number.", boxes.texts[0]);
    EXPECT_TRUE(m_pPass->IsPassActive());
    EXPECT_EQ(0, AnimalCount());
}

// R12 is in the database already, so the first Add All adds R1 to R11 and stops at record 12 when
// the clash is answered with "examine". The pass stays active there, and a second Add All picks up
// from that same record.
TEST_F(ImportingDialog, AddAllStoppedByAQuestionGoesOnFromThatRecordLater)
{
    AddAnimal(Doc(), "R12");
    CBoxScript boxes; // the large import question (Yes) and the summaries
    AnswerClash(IMPORT_RESOLVE_EXAMINE);
    Start(NumberedRows(15));
    PressButton(PassDlg(), IDC_IMPORTING_ADD_ALL);
    EXPECT_TRUE(m_pPass->IsPassActive());
    EXPECT_FALSE(m_pPass->IsAddingAll());
    EXPECT_EQ(12, m_pPass->m_nRecordNumber);
    EXPECT_EQ("Record Number 12", ItemText(PassDlg(), IDC_IMPORTING_RECORD_NUMBER));
    EXPECT_EQ((std::vector<std::string>{"Name:\tR12"}), ListLines(PassDlg(), IDC_IMPORTING_EXISTING_LIST));
    EXPECT_TRUE(IsEnabled(PassDlg(), IDC_IMPORTING_ADD_ALL));
    EXPECT_EQ(11, m_pPass->AddedCount());
    // Two messages so far: the large import question, then the summary, which is given even though
    // the run was stopped and counts the 11 records before the clash.
    ASSERT_EQ(2u, boxes.texts.size());
    EXPECT_EQ("11 import records processed. ", boxes.texts[1]);

    // This time the clash on R12 is answered with "ignore", so that row is passed over and R13 to
    // R15 follow. That gives 11 + 3 = 14 added, and 15 animals with the R12 that was there before.
    AnswerClash(IMPORT_RESOLVE_IGNORE);
    PressButton(PassDlg(), IDC_IMPORTING_ADD_ALL);
    EXPECT_FALSE(m_pPass->IsPassActive());
    EXPECT_TRUE(m_pPass->IsCompleted());
    EXPECT_EQ(14, m_pPass->AddedCount());
    Finish();
    EXPECT_EQ(15, AnimalCount());
}

// Every question Add All asks, and the summary that ends it, has its OK working: after
// the idle update its own loop runs, OK is enabled (the Importing dialog's Add, which is
// disabled while Add All runs, shares OK's id) and answers the question.
TEST_F(ImportingDialog, TheQuestionsOfAddAllAnswerToTheirOk)
{
    // One case per question. The text in pszAsked picks the dialog to answer, and fnChoose sets
    // its radio button, if it has any, before OK is tried.
    struct Case {
        const char* pszName;
        const char* pszAsked; // the text that finds the question
        std::vector<TestRow> rows;
        bool bClash;                         // "C2" is in the database already
        std::function<void(CWnd*)> fnChoose; // the answer chosen before OK
        int nAnimalsAfter;
    };
    TestRow badDate = AnimalRow("R2");
    // The text cannot be read as a date in the given format, which raises the field error question
    // in the middle of Add All. With the answer chosen below, the row is still imported, so all
    // three animals are expected.
    badDate.cells.push_back(Cell(a_date_birth, "31st of never", "yyyymmdd"));
    const Case cases[] = {
        {"the import field error",
         "Import Field Error",
         {AnimalRow("R1"), badDate, AnimalRow("R3")},
         false,
         [](CWnd* pDlg) { pDlg->CheckRadioButton(IDC_RADIOQ_FIRST, 40033, 40032); },
         3},
        {"Importing Clash",
         "Importing Clash",
         {AnimalRow("C1"), AnimalRow("C2"), AnimalRow("C3")},
         true,
         [](CWnd* pDlg) {
             // The choice buttons have consecutive ids in the order of the IMPORT_RESOLVE values,
             // starting at IMPORT_RESOLVE_MERGE_IMPORTED, so the distance between two values is
             // also the distance between their buttons.
             pDlg->CheckRadioButton(IDC_IMPORT_CLASH_FIRST, IDC_IMPORT_CLASH_LAST,
                                    IDC_IMPORT_CLASH_FIRST +
                                        UINT(IMPORT_RESOLVE_IGNORE - IMPORT_RESOLVE_MERGE_IMPORTED));
         },
         3},
        {"the summary", "import records processed", {AnimalRow("S1"), AnimalRow("S2")}, false, [](CWnd*) {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Clears what the case before left in the fixture. The database is kept, however, which is
        // why the cases use different names (R, C and S): repeated ones would raise clashes that
        // no answer expects.
        m_pPass.reset();
        m_pDlg.reset();
        if (c.bClash)
            AddAnimal(Doc(), "C2");
        // Taken after the clashing "C2" has been added, so that animal is part of the starting
        // number.
        const int nBefore = AnimalCount();
        AfxPushModalAnswer("you are recommended to not attempt", IDYES);
        bool bAsked = false;
        bool bOkEnabled = false;
        // The handler captures the flags and the case by reference. That holds because RunImport
        // below does not return until the question has been answered.
        AfxPushModalAnswer(c.pszAsked, [&](CWnd* pDlg) {
            bAsked = true;
            c.fnChoose(pDlg);
            // What the question's modal loop does when it has nothing else to do.
            pDlg->SendMessage(WM_KICKIDLE, 0, 0);
            bOkEnabled = ::IsWindowEnabled(::GetDlgItem(pDlg->GetSafeHwnd(), IDOK)) != 0;
            GrabPicture(*pDlg, std::string("add_all_question_") + c.pszName);
            // The user's click: on a disabled OK it does nothing, and Cancel ends the question.
            pDlg->SendDlgItemMessage(bOkEnabled ? IDOK : IDCANCEL, BM_CLICK, 0, 0);
            return AFX_MODAL_KEEP_OPEN;
        });
        // The summary ends the other cases too and needs an answer there. In the summary's own
        // case the handler above already takes it, and a second answer would be left over and
        // upset the count checked below.
        if (std::string(c.pszAsked) != "import records processed")
            AfxPushModalAnswer("import records processed", IDOK);
        // Any message that ends the run (none: the imported names have their column).
        std::vector<std::string> others;
        // The empty text matches any message, so this answer is queued last, behind the specific
        // ones. It stays unused in a good run; if it is called, it keeps the message's text for
        // the failure report.
        AfxPushModalAnswer("", [&](CWnd* pBox) {
            CString strText;
            pBox->GetWindowText(strText);
            others.emplace_back(strText.GetString());
            return IDOK;
        });
        auto pDlg = MakeImport({AnimalPass(c.rows)});
        // Here the whole import runs through RunImport, not just a pass begun by Start. The
        // script's single step presses Add All in the Importing dialog.
        pDlg->m_script = {[](CImportingDlg& dlg) { PressButton(dlg, IDC_IMPORTING_ADD_ALL); }};
        pDlg->UpdateData(FALSE);
        pDlg->RunImport();
        EXPECT_TRUE(bAsked);
        EXPECT_TRUE(bOkEnabled) << "OK is the question's own";
        // The one answer left must be the catch-all: the question, the large import message and
        // the summary have used up theirs.
        EXPECT_EQ(1, AfxGetModalAnswerCount());
        EXPECT_EQ(std::vector<std::string>{}, others);
        // The catch-all refers to this round's list of messages, which goes out of scope with the
        // round, so it must not stay queued for the next case.
        AfxClearModalAnswers();
        EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
        // A clash answered with "ignore" adds nothing for its row. In that case C2 was counted
        // beforehand, so the number grows by 3 - 1 = 2, for C1 and C3.
        EXPECT_EQ(nBefore + c.nAnimalsAfter - (c.bClash ? 1 : 0), AnimalCount());
    }
}

// A large import keeps only the cache's worth of records unpacked while it runs, the
// records it added and linked among them; every value and link is there at the end.
TEST_F(ImportingDialog, AddAllKeepsOnlyTheCachesWorthOfRecordsUnpacked)
{
    constexpr int kRows = 1200;
    // The limits are set far below the number of rows, so keeping everything unpacked would break
    // the bounds checked below by a wide margin.
    Animals().SetCacheLimits(100, 50);
    std::vector<TestRow> rows;
    for (int i = 1; i <= kRows; ++i) {
        const std::string strName = "R" + std::to_string(i);
        // Each animal's sire is the row after it: R1 names R2, R2 names R3. The sire is therefore
        // not in the database yet when its offspring is added, and the link has to wait for the
        // queues. The last row names no sire.
        const std::string strSire = i < kRows ? "R" + std::to_string(i + 1) : "";
        rows.push_back(AnimalRow(strName.c_str(), i % 2 == 0 ? "M" : "F", strSire.c_str()));
    }
    CBoxScript boxes;
    Start(std::move(rows));
    PressButton(PassDlg(), IDC_IMPORTING_ADD_ALL);
    ASSERT_TRUE(m_pPass->IsCompleted());
    EXPECT_EQ(kRows, m_pPass->AddedCount());
    EXPECT_LE(Animals().GetUnpackedCount(), 100);
    EXPECT_TRUE(m_pPass->ProcessQueues());
    // Linking gets a looser bound than adding, 201 records, which is still a small part of the
    // 1200.
    EXPECT_LE(Animals().GetUnpackedCount(), 100 + 101);
    // The pass is released before the transaction it worked in is ended. Ending with TRUE keeps
    // the changes, which the count and the links are then read from.
    m_pPass.reset();
    Doc().EndTransaction(TRUE);
    ASSERT_EQ(kRows, AnimalCount());
    const CRegMap& map = Animals().GetAllocationMap();
    int nLinked = 0;
    // Walks the records in use by way of the allocation map, from one set entry to the next, until
    // NO_RECORD comes back. The row number is taken from the name, not from the record's position:
    // "R37" gives 37, whose sire must be R38.
    for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1)) {
        const std::string strName = Animals().GetFieldText(n, a_str_name).GetString();
        const int i = std::stoi(strName.substr(1));
        if (i < kRows) {
            EXPECT_EQ("R" + std::to_string(i + 1), LinkedName(n, a_refanimal_father));
            ++nLinked;
        }
    }
    // Makes sure that the loop really checked the links: 1199 of them, as the last of the 1200
    // rows has no sire.
    EXPECT_EQ(kRows - 1, nLinked);
}

// Every position a long step reported, in order.
class CPositionsSeen : public CProgressRecorder {
public:
    // Notes the position and still hands it to the recorder, whose m_nPos and m_nMax the test
    // reads beside the list.
    int SetPos(int nPosition) override
    {
        m_positions.push_back(nPosition);
        return CProgressRecorder::SetPos(nPosition);
    }
    // Repeated positions pass, a step back does not. An empty list also counts as sorted, so the
    // test checks the number of positions separately.
    BOOL RoseSteadily() const { return std::is_sorted(m_positions.begin(), m_positions.end()); }
    std::vector<int> m_positions;
};

// The steps after a large pass say how far they are: linking the queued parents runs
// the bar to its end item by item, and the commit that builds the indexes fills most of
// the range it sets (its sizes are estimated before it starts).
TEST_F(ImportingDialog, LinkingAndBuildingIndexesSayHowFarTheyAre)
{
    constexpr int kRows = 1200;
    // The same chain as in the cache test: each row but the last names the following one as its
    // sire, which leaves a long queue of links for after the pass.
    std::vector<TestRow> rows;
    for (int i = 1; i <= kRows; ++i) {
        const std::string strName = "R" + std::to_string(i);
        const std::string strSire = i < kRows ? "R" + std::to_string(i + 1) : "";
        rows.push_back(AnimalRow(strName.c_str(), i % 2 == 0 ? "M" : "F", strSire.c_str()));
    }
    CBoxScript boxes;
    Start(std::move(rows));
    PressButton(PassDlg(), IDC_IMPORTING_ADD_ALL);
    ASSERT_TRUE(m_pPass->IsCompleted());
    // Read before the queues are processed, as this is the figure the progress bar has to end at.
    // The check that follows makes sure there is enough work for the progress to mean anything.
    const int nQueued = m_pPass->QueuedCount();
    ASSERT_GT(nQueued, 500);
    CPositionsSeen linking;
    EXPECT_TRUE(m_pPass->ProcessQueues(&linking));
    EXPECT_EQ(nQueued, linking.m_nMax);
    EXPECT_EQ(nQueued, linking.m_nPos);
    // More than ten reports show a bar that moves during the work; a single jump to the end would
    // satisfy the two checks above.
    EXPECT_GT(linking.m_positions.size(), 10u);
    EXPECT_TRUE(linking.RoseSteadily());
    m_pPass.reset();
    CPositionsSeen indexing;
    Doc().EndChange(TRUE, &indexing);
    ASSERT_EQ(kRows, AnimalCount());
    // The range is larger than the number of animals, so the commit cannot be counting just one
    // unit for each of them.
    EXPECT_GT(indexing.m_nMax, kRows);
    EXPECT_TRUE(indexing.RoseSteadily());
    // The range is an estimate, so the bar need not end exactly on it: nine tenths is enough, for
    // example 4500 of 5000. It must not run past the end either.
    EXPECT_GE(indexing.m_nPos, indexing.m_nMax * 9 / 10);
    EXPECT_LE(indexing.m_nPos, indexing.m_nMax);
    EXPECT_GT(indexing.m_positions.size(), 10u);
}

TEST_F(ImportingDialog, TheCountsLineIsRightWhenAddAllEndsOrStops)
{
    // Add All redraws the counts now and then; whatever the number of records, the line
    // is right once the loop ends, also when a question stops it.
    struct Case {
        int nRows;
        int nExisting; // an animal of that row's name exists: its clash stops the loop
        const char* counts;
    };
    // In the last case R205 exists already. The loop adds R1 to R204, stops at the clash on record
    // 205, and the line must read 204. A 0 stands for no existing animal.
    const Case cases[] = {
        {3, 0, "3 animals added"},
        {150, 0, "150 animals added"},
        {250, 0, "250 animals added"},
        {250, 205, "204 animals added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRows);
        m_pDoc = NewDatabase();
        if (c.nExisting > 0) {
            AddAnimal(Doc(), ("R" + std::to_string(c.nExisting)).c_str());
            // The clash answer is queued just for the case that has a clash; in the others nothing
            // would use it up.
            AnswerClash(IMPORT_RESOLVE_EXAMINE);
        }
        CBoxScript boxes;
        Start(NumberedRows(c.nRows));
        PressButton(PassDlg(), IDC_IMPORTING_ADD_ALL);
        EXPECT_EQ(c.counts, ItemText(PassDlg(), IDC_IMPORTING_COUNTS));
        m_pPass.reset();
        // Finish is not called in this test, so the transaction is still open. It is ended with
        // FALSE, after the pass is released and before the next round replaces the document; the
        // counts line was all that was needed from it.
        Doc().EndTransaction(FALSE);
    }
}

TEST_F(ImportingDialog, TheLargeImportQuestionNamesTheComputersLimit)
{
    struct Case {
        UINT nMemoryMB;
        int nThreshold;
    };
    // The threshold grows with the memory in steps, and a value in between takes the step below
    // it: 511 MB still gives 100000, 512 MB gives 250000, and 16000 MB gives no more than that.
    for (const Case& c : {Case{100, 10000}, Case{200, 50000}, Case{300, 100000}, Case{511, 100000}, Case{512, 250000},
                          Case{16000, 250000}})
        EXPECT_EQ(c.nThreshold, CImportingDlg::GetAddAllThreshold(c.nMemoryMB)) << c.nMemoryMB;

    // The question is answered with No. It comes up even for three rows, since it warns in general
    // terms and does not look at the size of the import.
    CBoxScript boxes({IDNO});
    Start(NumberedRows(3));
    PressButton(PassDlg(), IDC_IMPORTING_ADD_ALL);
    ASSERT_EQ(1u, boxes.texts.size());
    // The message depends on the machine the test runs on, so the expected text is built from the
    // memory found there. With a threshold of 250000 it recommends chunks of 125000 records.
    const int nThreshold = CImportingDlg::GetAddAllThreshold(GetPhysicalMemoryMB());
    const std::string expected = "say " + std::to_string(nThreshold) +
                                 " or more - you are recommended to not attempt "
                                 "to import them all at once. Instead, you should import the data in chunks "
                                 "of, say, " +
                                 std::to_string(nThreshold / 2) + " records at a time.";
    EXPECT_NE(std::string::npos, boxes.texts[0].find(expected)) << boxes.texts[0];
    // After No the pass is still on its first record and nothing has been added. There was no
    // summary either, as the single message above shows.
    EXPECT_EQ(1, m_pPass->m_nRecordNumber);
    EXPECT_EQ(0, AnimalCount());
}

TEST_F(ImportingDialog, TheKeyboardWorksTheDialog)
{
    CBoxScript boxes;
    Start(NumberedRows(4));
    PassDlg().ShowWindow(SW_SHOW);
    PassDlg().ShowCurrentRecord();
    // Lets the window be shown and settle before keys are sent to it. The same wait after each key
    // lets its command finish before the result is read.
    PumpEventsFor(50);
    // Enter is Add, the default button.
    ASSERT_TRUE(PressKeyIn("Importing", Qt::Key_Return));
    PumpEventsFor(50);
    EXPECT_EQ(1, AnimalCount());
    // Alt+S skips.
    ASSERT_TRUE(PressKeyIn("Importing", Qt::Key_S, Qt::AltModifier));
    PumpEventsFor(50);
    // Enter added record 1 and moved on to 2, and Alt+S passed over 2, so the pass stands at 3.
    EXPECT_EQ(3, m_pPass->m_nRecordNumber);
    // Esc cancels the pass.
    ASSERT_TRUE(PressKeyIn("Importing", Qt::Key_Escape));
    PumpEventsFor(50);
    // Cancel ends the pass without completing it, which is how later steps can tell it from a pass
    // that ran through or was ended by Skip All.
    EXPECT_TRUE(m_pPass->IsFinished());
    EXPECT_FALSE(m_pPass->IsCompleted());
}

TEST_F(ImportingDialog, ThePictureShowsBothRecordsAndTheCounts)
{
    StoreNew(Doc(), Animals(), [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Rex");
        ent.SetTextField(a_str_breed, "Labrador Retriever");
    });
    CBoxScript boxes;
    TestRow rex = AnimalRow("Rex", "MN");
    rex.cells.push_back(Cell(a_str_breed, "Poodle"));
    // Pup comes first so that adding it puts text in the counts line. Rex then matches the stored
    // record and fills both lists for the picture.
    Start({AnimalRow("Pup"), rex});
    PressButton(PassDlg(), IDOK);
    PassDlg().ShowWindow(SW_SHOW);
    PumpEventsFor(50);
    const QImage picture = GrabPicture(PassDlg(), "importing_dlg");
    ASSERT_FALSE(picture.isNull());
    // GetWindowRect gives screen coordinates while the picture is measured from the dialog's
    // client area, so the three rectangles are converted before they are used to cut out parts of
    // it.
    CRect importRect;
    CRect existingRect;
    CRect countsRect;
    PassDlg().GetDlgItem(IDC_IMPORTING_RECORD_LIST)->GetWindowRect(&importRect);
    PassDlg().GetDlgItem(IDC_IMPORTING_EXISTING_LIST)->GetWindowRect(&existingRect);
    PassDlg().GetDlgItem(IDC_IMPORTING_COUNTS)->GetWindowRect(&countsRect);
    for (CRect* pRect : {&importRect, &existingRect, &countsRect})
        PassDlg().ScreenToClient(pRect);
    auto area = [](const CRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); };
    // Text in both lists and in the counts line.
    EXPECT_GT(InkPixels(picture, area(importRect)), 100);
    EXPECT_GT(InkPixels(picture, area(existingRect)), 100);
    EXPECT_GT(InkPixels(picture, area(countsRect)), 20);
}

// The rightmost column of ink in a row of the picture, left of its right end; -1 when the
// row is blank.
int RightmostInk(const QImage& picture, const QRect& row)
{
    // The row's most common colour is taken as its background, so no particular list colour is
    // assumed. The columns are then tested one pixel wide from the right, and the first with ink
    // in it is the answer.
    const QRgb background = CommonColour(picture, row);
    for (int x = row.right(); x >= row.left(); --x)
        if (InkPixels(picture, QRect(x, row.top(), 1, row.height()), background) > 0)
            return x;
    return -1;
}

// A value shows whole where the list has room for it; one too long for the list ends in
// "..." at its edge, and shows whole once the window is made wider, the two lists
// sharing the width it gains.
TEST_F(ImportingDialog, AValueShowsWholeOrEndsInAnEllipsisAndAWiderWindowShowsIt)
{
    // The stored record has the same name as the row, so both lists are filled and both can be
    // checked after the window is widened.
    StoreNew(Doc(), Animals(), [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Bramble Star");
        ent.SetTextField(a_str_breed, "Nova Scotia Duck Tolling Retriever");
    });
    const std::string strLongSire = "Larkspur Bramble Star of Hollow Farm by the Mill";
    TestRow row = AnimalRow("Bramble Star");
    row.cells.push_back(Cell(a_str_breed, "Nova Scotia Duck Tolling Retriever"));
    row.cells.push_back(LinkCell(a_refanimal_father, a_str_name, strLongSire));
    row.cells.push_back(LinkCell(a_refcontact_owner, c_str_surname, "Bramble Star Kennels"));
    Start({row});
    PassDlg().ShowCurrentRecord();
    PassDlg().ShowWindow(SW_SHOW);
    PumpEventsFor(50);
    auto* pImport = static_cast<CImportValueListBox*>(PassDlg().GetDlgItem(IDC_IMPORTING_RECORD_LIST));
    auto* pExisting = static_cast<CImportValueListBox*>(PassDlg().GetDlgItem(IDC_IMPORTING_EXISTING_LIST));
    ASSERT_EQ(4, pImport->GetCount());
    // Gives a line as the list draws it, possibly shortened, with "|" between label and value.
    // ListLines, by contrast, returns the stored text, which is never cut.
    auto shown = [](CImportValueListBox* pList, int nLine) {
        CString strLabel;
        CString strText;
        pList->GetShownLine(nLine, strLabel, strText);
        return std::string(strLabel.GetString()) + "|" + strText.GetString();
    };
    // Rows 0 and 3 show whole; the sire ends in "..." after the start of the name.
    EXPECT_EQ("Name:|Bramble Star", shown(pImport, 0));
    EXPECT_EQ("Owner, Surname/Organisation:|Bramble Star Kennels", shown(pImport, 3));
    const std::string strCutSire = shown(pImport, 2);
    // "Sire, Name:|" takes 12 characters and the dots 3, so a longer line still shows part of the
    // value. In a line of 40 characters, the 25 from position 12 on must be the start of the full
    // name; find returning 0 says so.
    ASSERT_GT(strCutSire.size(), 15u);
    EXPECT_EQ("...", strCutSire.substr(strCutSire.size() - 3));
    EXPECT_EQ(0u, strLongSire.find(strCutSire.substr(12, strCutSire.size() - 15))) << strCutSire;
    // The list keeps the whole line.
    CString strWhole;
    pImport->GetText(2, strWhole);
    EXPECT_EQ("Sire, Name:\t" + strLongSire, strWhole.GetString());

    // The picture: the whole owner's name stops short of the list's edge, the cut name
    // reaches it (inside the list's frame).
    auto clientRect = [&](CWnd* pWnd) {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        PassDlg().ScreenToClient(&rect);
        return rect;
    };
    const QImage picture = GrabPicture(PassDlg(), "importing_long_values");
    ASSERT_FALSE(picture.isNull());
    const CRect listRect = clientRect(pImport);
    CRect rowRect;
    pImport->GetItemRect(3, &rowRect);
    // Item rectangles are relative to the list, so the list's own position in the dialog is added.
    // The 3 pixels on each side keep the frame out of the strip, as its ink would otherwise be
    // found at the right edge.
    const QRect ownerRow(listRect.left + 3, listRect.top + rowRect.top + 3, listRect.Width() - 6, rowRect.Height());
    pImport->GetItemRect(2, &rowRect);
    const QRect sireRow(listRect.left + 3, listRect.top + rowRect.top + 3, listRect.Width() - 6, rowRect.Height());
    // Twelve pixels from the right edge divide the two cases: the whole name must end before that
    // margin, the cut one must reach into it.
    EXPECT_LT(RightmostInk(picture, ownerRow), ownerRow.right() - 12);
    EXPECT_GE(RightmostInk(picture, sireRow), sireRow.right() - 12);

    // Wider by 400 pixels: each list takes half, the buttons keep to the right edge.
    const CRect importBefore = clientRect(pImport);
    const CRect existingBefore = clientRect(pExisting);
    const CRect addBefore = clientRect(PassDlg().GetDlgItem(IDOK));
    CRect window;
    PassDlg().GetWindowRect(&window);
    PassDlg().SetWindowPos(nullptr, 0, 0, window.Width() + 400, window.Height() + 100, SWP_NOMOVE | SWP_NOZORDER);
    PumpEventsFor(50);
    // Of the 400 pixels gained, each list takes 200. The extra height goes to the lists in full,
    // and the Add button moves right by the whole 400.
    EXPECT_EQ(importBefore.Width() + 200, clientRect(pImport).Width());
    EXPECT_EQ(existingBefore.Width() + 200, clientRect(pExisting).Width());
    EXPECT_EQ(importBefore.Height() + 100, clientRect(pImport).Height());
    EXPECT_EQ(addBefore.left + 400, clientRect(PassDlg().GetDlgItem(IDOK)).left);
    EXPECT_LT(clientRect(pImport).right, clientRect(pExisting).left);
    EXPECT_LT(clientRect(pExisting).right, clientRect(PassDlg().GetDlgItem(IDOK)).left);
    EXPECT_EQ("Sire, Name:|" + strLongSire, shown(pImport, 2));
    EXPECT_EQ("Breed:|Nova Scotia Duck Tolling Retriever", shown(pExisting, 1));
    GrabPicture(PassDlg(), "importing_long_values_wider");
}

// The user drags the window's corner: made wider first, it comes back no smaller than it
// opened, the lists side by side left of the buttons and above the lines under them.
TEST_F(ImportingDialog, TheUserCannotDragTheWindowSmallerThanItOpened)
{
    CBoxScript boxes;
    Start(NumberedRows(2));
    PassDlg().ShowCurrentRecord();
    PassDlg().ShowWindow(SW_SHOW);
    PumpEventsFor(50);
    // The size limits and the dragging belong to the top-level Qt window, so that is looked up
    // from the dialog's handle.
    QWidget* window = QtWidgetFromHwnd(PassDlg().GetSafeHwnd())->window();
    const CSize initial = PassDlg().m_sizeInitial;
    ASSERT_GT(initial.cx, 0);
    EXPECT_EQ(initial, CSize(window->minimumWidth(), window->minimumHeight()));
    auto place = [&](UINT nId) {
        CRect rect;
        PassDlg().GetDlgItem(int(nId))->GetWindowRect(&rect);
        PassDlg().ScreenToClient(&rect);
        return rect;
    };
    // Remembered so that the layout can be compared after each drag: coming back to the opening
    // size must also bring the button back to its exact place.
    const CRect addOpened = place(IDOK);
    // No larger than the work area, which the test's screen keeps small.
    const QSize largest = window->maximumSize();
    // The first drag makes the window wider and a little taller, the second just taller. Both are
    // capped at the window's maximum, because the drag is expected to reach the asked size
    // exactly.
    for (const QSize wider : {QSize(std::min(initial.cx + 300, largest.width()), initial.cy + 80),
                              QSize(initial.cx, std::min(initial.cy + 200, largest.height()))}) {
        SCOPED_TRACE(wider.width());
        EXPECT_EQ(DragWindowCornerTo(window, wider), wider);
        PumpEventsFor(20);
        // Asks for 150 by 100, far below the minimum, and must end at the opening size in both
        // directions.
        EXPECT_EQ(DragWindowCornerTo(window, QSize(150, 100)), QSize(initial.cx, initial.cy));
        PumpEventsFor(20);
        EXPECT_EQ(addOpened, place(IDOK));
        EXPECT_LT(place(IDC_IMPORTING_RECORD_LIST).right, place(IDC_IMPORTING_EXISTING_LIST).left);
        EXPECT_LT(place(IDC_IMPORTING_EXISTING_LIST).right, place(IDOK).left);
        EXPECT_LE(place(IDC_IMPORTING_EXISTING_LIST).bottom, place(IDC_IMPORTING_COUNTS).top);
    }
    GrabPicture(PassDlg(), "importing_dragged_smallest");
    // The program itself may make it smaller.
    PassDlg().SetWindowPos(nullptr, 0, 0, initial.cx - 100, initial.cy - 50, SWP_NOMOVE | SWP_NOZORDER);
    CRect smaller;
    PassDlg().GetWindowRect(&smaller);
    EXPECT_EQ(CSize(initial.cx - 100, initial.cy - 50), smaller.Size());
}

TEST_F(ImportingDialog, TheClashDialogOffersSameForAllOnlyForADecision)
{
    CImportClashDlg dlg;
    dlg.m_strPrompt = "The import record matches the existing animal 'Rex'.";
    // The flags start at the opposite of what is expected, so a handler that never ran, or stopped
    // early, fails the checks at the end.
    bool bEnabledAtExamine = true;
    bool bEnabledAtMerge = false;
    int nChoice = 0;
    AfxPushModalAnswer("Importing Clash", [&](CWnd* pDlg) {
        bEnabledAtExamine = IsEnabled(*pDlg, IDC_IMPORT_CLASH_SAME_FOR_ALL);
        const QImage picture = GrabPicture(*pDlg, "import_clash_dlg");
        EXPECT_FALSE(picture.isNull());
        // The second button is the "merge existing" choice, as m_nChoice confirms below. Clicking
        // it, rather than just setting its mark, lets the dialog react and enable "same for all".
        pDlg->SendDlgItemMessage(IDC_IMPORT_CLASH_FIRST + 1, BM_CLICK, 0, 0);
        bEnabledAtMerge = IsEnabled(*pDlg, IDC_IMPORT_CLASH_SAME_FOR_ALL);
        pDlg->CheckDlgButton(IDC_IMPORT_CLASH_SAME_FOR_ALL, 1);
        // A double click on a choice is OK.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IMPORT_CLASH_FIRST + 1, BN_DOUBLECLICKED),
                          LPARAM(::GetDlgItem(pDlg->GetSafeHwnd(), IDC_IMPORT_CLASH_FIRST + 1)));
        // Set after the double click has been handled, to show that the handler got past it. The
        // dialog's result is checked once DoModal returns, where IDOK can have come from the
        // double click alone, as OK is never clicked here.
        nChoice = 1;
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, nChoice);
    EXPECT_FALSE(bEnabledAtExamine);
    EXPECT_TRUE(bEnabledAtMerge);
    EXPECT_EQ(IMPORT_RESOLVE_MERGE_EXISTING, dlg.m_nChoice);
    EXPECT_TRUE(dlg.m_bSameForAll);
}

} // namespace
