// The first question of a new database: Cancel gives an empty database, the sample data
// fills it, and choosing an import offers the importing tutorial once per run (a PDF
// opening without a second question when there is no help file beside it), goes back
// to the question when the record types are cancelled or the import is not completed
// (without offering the tutorial a second time), and says why when this build has no
// import.
#include "document/document_hooks.h"
#include "document/first_use.h"
#include "document/reg_doc_settings.h"
#include "platform/core/system_time.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/shell.h"
#include "storage/reg_index.h"
#include "tests/records/records_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_pictures.h"
#include "ui/msg_type.h"
#include "ui/radio_question_dlg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_opened;

// The interchange layer's import of a new database, as a test plays it: by default one
// the user leaves unfinished.
class CTestNewDatabaseImport : public CDocumentInterchangeLayer {
public:
    BOOL ImportTextOnNewDatabase(CKnDoc* pDoc, int nRegister) override { return m_import(pDoc, nRegister); }
    std::function<BOOL(CKnDoc*, int)> m_import = [](CKnDoc*, int) { return FALSE; };
};

BOOL RecordOpen(const CString&, const CString& strArgument)
{
    g_opened.emplace_back(strArgument.GetString());
    return TRUE;
}

const char kNewDatabase[] = "How would you like to start?";
const char kRecordTypes[] = "Record Types To Import";
const char kTutorial[] = "Would you like to read a tutorial";

// Chooses an answer of a radio question and confirms it.
std::function<int(CWnd*)> Choose(int nAnswer, int nCount)
{
    return [=](CWnd* pDlg) {
        pDlg->CheckRadioButton(IDC_RADIOQ_FIRST, IDC_RADIOQ_FIRST + nCount, IDC_RADIOQ_FIRST + 2 * nAnswer);
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    };
}

class FirstUse : public RecordsTest, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        AfxSetShellLauncher(&RecordOpen);
        g_opened.clear();
        CKnDoc::s_bImportingTutorialShown = FALSE;
        CKnDoc::s_bTutorialOffered = FALSE;
        CKnDoc::s_strImportingTutorialPath = PicturePath("Importing Tutorial.PDF").c_str();
        std::ofstream(CKnDoc::s_strImportingTutorialPath.GetString()) << "%PDF-1.4";
        InstallDocumentInterchangeLayer(&m_import);
        pDoc = NewDatabase();
    }
    void TearDown() override
    {
        AfxSetShellLauncher(nullptr);
        CKnDoc::s_strImportingTutorialPath.Empty();
        InstallDocumentInterchangeLayer(nullptr);
    }
    int Animals() { return pDoc->GetAnimals().GetAllocationMap().GetCount(); }

    CTestNewDatabaseImport m_import;
    std::unique_ptr<CKnDoc> pDoc;
};

TEST_F(FirstUse, CancelGivesAnEmptyDatabaseAndTheSampleFillsIt)
{
    AfxPushModalAnswer(kNewDatabase, IDCANCEL);
    EXPECT_TRUE(pDoc->RunFirstUse());
    EXPECT_EQ(Animals(), 0);
    EXPECT_FALSE(pDoc->IsModified());

    auto pSample = NewDatabase();
    AfxPushModalAnswer(kNewDatabase, [](CWnd* pDlg) {
        GrabPicture(*pDlg, "new_database");
        // The sample data is the answer offered.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(pSample->RunFirstUse());
    EXPECT_EQ(pSample->GetAnimals().GetAllocationMap().GetCount(), 30);
    EXPECT_EQ(pSample->GetContacts().GetAllocationMap().GetCount(), 10);
}

TEST_F(FirstUse, ANewDatabaseStartsWithTheQuestionAndTheDefaultSettings)
{
    // What the database held before is gone, its settings are the defaults, and the
    // sample fills the new one; autosave waits for a change.
    AddAnimal(*pDoc, "Left behind");
    pDoc->GetDocSettings().SetIndexName(1, "by-sire");
    pDoc->m_bAutosaveArmed = TRUE;
    AfxPushModalAnswer(kNewDatabase, [](CWnd* pDlg) {
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    const LONGLONG nBefore = LONGLONG(AfxGetCurrentTime());
    ASSERT_TRUE(pDoc->OnNewDocument());
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_EQ(Animals(), 30);
    EXPECT_EQ(pDoc->GetAnimals().GetIndex(0)->GetCount(), 30);
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    EXPECT_EQ(pDoc->GetDocSettings().GetIndexName(1), "");
    EXPECT_FALSE(pDoc->m_bAutosaveArmed);
    EXPECT_GE(pDoc->m_nAutosaveDeadline, nBefore + 60LL * CKnDoc::s_nAutoSaveMinutes);
}

TEST_F(FirstUse, TheImportingTutorialIsOfferedOncePerRun)
{
    // Import, the tutorial read (a PDF without a help file: no second question), the
    // record types cancelled: the question again, import again without the offer, and
    // the record types cancelled once more before the database starts empty.
    AfxPushModalAnswer(kNewDatabase, Choose(FIRST_USE_IMPORT, 4));
    AfxPushModalAnswer(kTutorial, IDYES);
    AfxPushModalAnswer(kRecordTypes, [](CWnd* pDlg) {
        GrabPicture(*pDlg, "record_types_to_import");
        return IDCANCEL;
    });
    AfxPushModalAnswer(kNewDatabase, Choose(FIRST_USE_IMPORT, 4));
    AfxPushModalAnswer(kRecordTypes, IDCANCEL);
    AfxPushModalAnswer(kNewDatabase, IDCANCEL);
    EXPECT_TRUE(pDoc->RunFirstUse());
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], CKnDoc::s_strImportingTutorialPath.GetString());
    EXPECT_TRUE(CKnDoc::s_bImportingTutorialShown);
    // The program's start-up does not offer its tutorials again.
    EXPECT_TRUE(CKnDoc::s_bTutorialOffered);

    // A new database in the same run: no offer after the user read it.
    auto pSecond = NewDatabase();
    AfxPushModalAnswer(kNewDatabase, Choose(FIRST_USE_IMPORT, 4));
    AfxPushModalAnswer(kRecordTypes, IDCANCEL);
    AfxPushModalAnswer(kNewDatabase, IDCANCEL);
    EXPECT_TRUE(pSecond->RunFirstUse());
    EXPECT_EQ(g_opened.size(), 1u);
}

TEST_F(FirstUse, TheImportRunsContactsFirstAndAnUnfinishedOneAsksAgain)
{
    static std::vector<int> s_registers;
    s_registers.clear();
    m_import.m_import = [](CKnDoc* pImportDoc, int nRegister) -> BOOL {
        s_registers.push_back(nRegister);
        AddAnimal(*pImportDoc, "Imported");
        return nRegister == 0;
    };
    AfxPushModalAnswer(kNewDatabase, Choose(FIRST_USE_IMPORT, 4));
    AfxPushModalAnswer(kTutorial, IDNO);
    AfxPushModalAnswer(kRecordTypes, Choose(1, 2));
    // The animals' import was not completed: what it added is gone, and the question
    // comes again; importing once more, the tutorial declined in this first use is not
    // offered again.
    AfxPushModalAnswer(kNewDatabase, [&](CWnd* pDlg) {
        EXPECT_EQ(Animals(), 0);
        return Choose(FIRST_USE_IMPORT, 4)(pDlg);
    });
    AfxPushModalAnswer(kRecordTypes, IDCANCEL);
    AfxPushModalAnswer(kNewDatabase, IDCANCEL);
    EXPECT_TRUE(pDoc->RunFirstUse());
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_EQ(UnansweredWindows(), 0) << "the tutorial was offered again";
    EXPECT_EQ(s_registers, (std::vector<int>{0, 1}));
    EXPECT_FALSE(CKnDoc::s_bImportingTutorialShown);
    EXPECT_TRUE(g_opened.empty());
}

TEST_F(FirstUse, WithoutTheImportTheQuestionSaysWhyAndComesAgain)
{
    InstallDocumentInterchangeLayer(nullptr);
    AfxGetAnsweredModalTexts().RemoveAll();
    AfxPushModalAnswer(kNewDatabase, Choose(FIRST_USE_IMPORT, 4));
    // Told at once: neither the tutorial nor the record types are offered.
    AfxPushModalAnswer("Importing text/CSV data is not available", IDOK);
    AfxPushModalAnswer(kNewDatabase, Choose(FIRST_USE_SAMPLE, 4));
    EXPECT_TRUE(pDoc->RunFirstUse());
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "the reason was shown and the question asked again";
    std::string shown;
    for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); ++i)
        shown += std::string(LPCTSTR(AfxGetAnsweredModalTexts()[i])) + "\n";
    EXPECT_NE(shown.find("not available in this version of Stirpex"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(kTutorial), std::string::npos) << shown;
    EXPECT_GT(Animals(), 0) << "the second answer was taken";
    EXPECT_TRUE(g_opened.empty());
}

TEST_F(FirstUse, ASwitchedOffTutorialPromptDecidesWithoutAsking)
{
    SuppressMessageType("RunImportingDataTutorialPrompt", 0x124, 0, IDYES);
    AfxPushModalAnswer(kNewDatabase, Choose(FIRST_USE_IMPORT, 4));
    AfxPushModalAnswer(kRecordTypes, IDCANCEL);
    AfxPushModalAnswer(kNewDatabase, IDCANCEL);
    EXPECT_TRUE(pDoc->RunFirstUse());
    EXPECT_EQ(g_opened.size(), 1u);
    // Back on for the other tests.
    const CMyMsgType prompt("RunImportingDataTutorialPrompt", nullptr, 0x124, 0);
    SetMessageTypeState(GetMessageTypeStates(), prompt, TRUE, 0);
}

} // namespace
