// Help in the lists an import shows at its end ("GEDCOM Import", "Text Import"): the Help
// button and F1 open the user guide at its section on the report at the end of an import,
// also in a first use, before the main window is the program's.
#include "app/shell_globals.h"
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/document_hooks.h"
#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "document/reg_doc_settings.h"
#include "interchange/import_dlg.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_options.h"
#include "platform/gui/shell.h"
#include "render/error_and_warnings_dlg.h"
#include "storage/reg.h"
#include "tests/app/found_help_files.h"
#include "tests/app/guide_in_evince.h"
#include "tests/app/import_gedcom_answer.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {


// An import whose list comes at its end: its file written, the windows before the list
// answered, and the import started.
struct ReportingImport {
    const char* pszName;
    const char* pszListCaption;
    std::function<void(CKnDoc& doc, CMainFrame& frame, const ScratchDirectory& scratch)> run;
};

// The quoted names layout, whose second line opens a quote it never closes.
CImportTextFileLayout QuotedNamesLayout()
{
    CImportTextFileLayout layout;
    layout.m_nQuoteKind = 2;
    for (const char* pszItem : {"+;34;0;1;1;", "+;84;0;1;1;"})
        layout.m_items.Add(pszItem);
    return layout;
}

void SetAnimalsImportLayout(CKnDoc& doc, const char* pszName, const CImportTextFileLayout& layout)
{
    auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(doc.GetAnimals().GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
    if (pLayouts != nullptr)
        pLayouts->SetObject(pszName, layout.SaveToString(), layout.m_nObjectValue);
}

// A file of two animals of the kennel, the second of them in a quote never closed.
std::string WriteUnclosedQuoteFile(const ScratchDirectory& scratch, const char* pszFile, const std::string& strKennel)
{
    const std::string path = scratch.PathOf(pszFile);
    std::ofstream(path, std::ios::binary) << "Name,Sex\r\n" + strKennel + " Pip,F\r\n\"" + strKennel + " Kit,M\r\n";
    return path;
}

void RunGedcomWithAStrayByte(CKnDoc&, CMainFrame& frame, const ScratchDirectory& scratch)
{
    const std::string path = scratch.PathOf("stray.ged");
    std::ofstream(path, std::ios::binary) << "0 HEAD\n1 CHAR UTF-8\n0 @N@ INDI\n1 NAME Narcissus\n1 NOTE caf\xE9\n"
                                             "0 @F@ FAM\n1 HUSB @N@\n1 CHIL @N@\n0 TRLR\n";
    AnswerImportGedcomWithEnter(path);
    frame.SendMessage(WM_COMMAND, ID_IMPORT_GEDCOM, 0);
}

void RunTextWithAnUnclosedQuote(CKnDoc& doc, CMainFrame& frame, const ScratchDirectory& scratch)
{
    SetAnimalsImportLayout(doc, "Quoted names", QuotedNamesLayout());
    CImportTextFileOptions options;
    options.m_strLayoutName = "Quoted names";
    options.m_strFileName = WriteUnclosedQuoteFile(scratch, "quoted.csv", "Larkspur").c_str();
    options.m_bFromClipboard = FALSE;
    doc.GetDocSettings().SetImportTextData(1, options.SaveToString());
    AfxPushModalAnswer("Import Records From Text File", [](CWnd*) {
        EXPECT_TRUE(PressKeyIn("Import Records From Text File", Qt::Key_I, Qt::AltModifier));
        return AFX_MODAL_KEEP_OPEN;
    });
    frame.SendMessage(WM_COMMAND, ID_IMPORT_TEXT_ANIMALS, 0);
}

// The first use asks how to start before the main window is the program's: the import
// of a new database runs without one. F1 in its own window opens the guide at the start
// of a new database from a spreadsheet.
void RunTextOnANewDatabaseBeforeTheMainWindow(CKnDoc& doc, CMainFrame&, const ScratchDirectory& scratch)
{
    const std::string path = WriteUnclosedQuoteFile(scratch, "brookside.csv", "Brookside");
    SetAnimalsImportLayout(doc, "Import Columns - brookside.csv", QuotedNamesLayout());
    AfxPushModalAnswer("Import Animals From Text/CSV", [&](CWnd* pWnd) {
        auto* pDlg = dynamic_cast<CImportFromTextFileOnNewDatabaseDlg*>(pWnd);
        if (pDlg == nullptr)
            return IDCANCEL;
        PumpEventsFor(50);
        EXPECT_TRUE(PressKeyIn("Import Animals From Text/CSV", Qt::Key_F1));
        PumpEventsFor(20);
        EXPECT_EQ(1u, CGuideInEvince::s_started.size()) << "F1 in the import's own window";
        if (!CGuideInEvince::s_started.empty()) {
            EXPECT_NE(std::string::npos, CGuideInEvince::s_started[0].find("--named-dest=import-new-database|"))
                << CGuideInEvince::s_started[0];
        }
        CGuideInEvince::s_started.clear();
        pDlg->TakeChosenFile(path.c_str());
        pDlg->GetRun().m_bAutomatic = TRUE;
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        // An import that did not end leaves its window open for another try.
        if (pDlg->GetRun().GetRunOutcome() != CImportRun::RUN_COMPLETED) {
            ADD_FAILURE() << "the import did not end";
            return IDCANCEL;
        }
        return AFX_MODAL_KEEP_OPEN;
    });
    CWinApp* program = AfxGetApp();
    CWnd* const pMainWnd = program->m_pMainWnd;
    program->m_pMainWnd = nullptr;
    GetDocumentInterchangeLayer().ImportTextOnNewDatabase(&doc, 1);
    program->m_pMainWnd = pMainWnd;
}

TEST(ImportReportHelp, HelpAndF1InTheListAtTheEndOpenTheGuideAtTheReport)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ScratchDirectory scratch("stirpex-report-help");
    // The user guide without a help file: Help opens the guide in the desktop's PDF viewer.
    const std::string guide = scratch.PathOf("User-Guide-BritishEnglish.pdf");
    std::ofstream(guide) << "%PDF-1.4";
    const CGuideInEvince viewer(guide);
    CImportDlg::s_bLegalWarningShown = TRUE;
    const std::string atReport = "evince|--named-dest=import-report|" + guide;

    const ReportingImport imports[] = {
        {"a GEDCOM file with a stray byte", "GEDCOM Import", &RunGedcomWithAStrayByte},
        {"a text file with an unclosed quote", "Text Import", &RunTextWithAnUnclosedQuote},
        {"a new database's text file, before the main window", "Text Import",
         &RunTextOnANewDatabaseBeforeTheMainWindow},
    };
    for (const ReportingImport& import : imports) {
        SCOPED_TRACE(import.pszName);
        CGuideInEvince::Clear();
        std::vector<std::string> afterF1;
        bool bListShown = false;
        AfxPushModalAnswer(import.pszListCaption, [&](CWnd* dlg) {
            bListShown = true;
            PumpEventsFor(50);
            EXPECT_TRUE(PressKeyIn(import.pszListCaption, Qt::Key_F1));
            PumpEventsFor(20);
            afterF1 = CGuideInEvince::s_started;
            if (CWnd* pHelp = dlg->GetDlgItem(ID_HELP)) {
                EXPECT_TRUE(pHelp->IsWindowVisible());
                EXPECT_TRUE(pHelp->IsWindowEnabled());
                dlg->SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED), LPARAM(pHelp->GetSafeHwnd()));
            }
            PumpEventsFor(20);
            return IDOK;
        });
        import.run(*doc, *frame, scratch);
        AfxPumpUntilIdle();
        EXPECT_TRUE(bListShown);
        EXPECT_EQ(0, AfxGetModalAnswerCount());
        EXPECT_EQ(std::vector<std::string>{atReport}, afterF1) << "F1";
        EXPECT_EQ((std::vector<std::string>{atReport, atReport}), CGuideInEvince::s_started) << "F1, then Help";
        EXPECT_TRUE(CGuideInEvince::s_opened.empty());
    }
    doc->SetModifiedFlag(FALSE);
}

} // namespace
