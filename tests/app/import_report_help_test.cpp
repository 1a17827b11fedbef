// Help in the lists an import shows at its end ("GEDCOM Import", "Text Import"): the Help
// button and F1 open the user guide at its section on importing, as the import windows'
// own Help does.
#include "app/shell_globals.h"
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "document/reg_doc_settings.h"
#include "interchange/import_dlg.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_options.h"
#include "platform/gui/shell.h"
#include "render/error_and_warnings_dlg.h"
#include "storage/reg.h"
#include "tests/app/found_help_files.h"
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

std::vector<std::string> g_reportHelpStarted;
std::vector<std::string> g_reportHelpOpened;

// An import whose list comes at its end: its file written, the windows before the list
// answered; then the command that starts it.
struct ReportingImport {
    const char* pszName;
    const char* pszListCaption;
    std::function<UINT(CKnDoc& doc, const ScratchDirectory& scratch)> prepare;
};

UINT PrepareGedcomWithAStrayByte(CKnDoc&, const ScratchDirectory& scratch)
{
    const std::string path = scratch.PathOf("stray.ged");
    std::ofstream(path, std::ios::binary) << "0 HEAD\n1 CHAR UTF-8\n0 @N@ INDI\n1 NAME Narcissus\n1 NOTE caf\xE9\n"
                                             "0 @F@ FAM\n1 HUSB @N@\n1 CHIL @N@\n0 TRLR\n";
    AnswerImportGedcomWithEnter(path);
    return ID_IMPORT_GEDCOM;
}

UINT PrepareTextWithAnUnclosedQuote(CKnDoc& doc, const ScratchDirectory& scratch)
{
    CImportTextFileLayout layout;
    layout.m_nQuoteKind = 2;
    for (const char* pszItem : {"+;34;0;1;1;", "+;84;0;1;1;"})
        layout.m_items.Add(pszItem);
    auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(doc.GetAnimals().GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
    if (pLayouts != nullptr)
        pLayouts->SetObject("Quoted names", layout.SaveToString(), layout.m_nObjectValue);
    const std::string path = scratch.PathOf("quoted.csv");
    std::ofstream(path, std::ios::binary) << "Name,Sex\r\nLarkspur Pip,F\r\n\"Larkspur Kit,M\r\n";
    CImportTextFileOptions options;
    options.m_strLayoutName = "Quoted names";
    options.m_strFileName = path.c_str();
    options.m_bFromClipboard = FALSE;
    doc.GetDocSettings().SetImportTextData(1, options.SaveToString());
    AfxPushModalAnswer("Import Records From Text File", [](CWnd*) {
        EXPECT_TRUE(PressKeyIn("Import Records From Text File", Qt::Key_I, Qt::AltModifier));
        return AFX_MODAL_KEEP_OPEN;
    });
    return ID_IMPORT_TEXT_ANIMALS;
}

TEST(ImportReportHelp, HelpAndF1InTheListAtTheEndOpenTheGuideAtImporting)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ScratchDirectory scratch("stirpex-report-help");
    // The user guide without a help file: Help opens the guide in the desktop's PDF viewer.
    const std::string guide = scratch.PathOf("User-Guide-BritishEnglish.pdf");
    std::ofstream(guide) << "%PDF-1.4";
    const CString savedHelpFile = g_strHelpFilePath;
    g_strHelpFilePath.Empty();
    g_strUserGuidePdf = guide.c_str();
    AfxSetDefaultApplicationFinder([](const char*) { return CString("org.gnome.Evince.desktop"); });
    AfxSetProgramStarter([](const CString& started, const CStringArray& arguments) {
        std::string line = started.GetString();
        for (int i = 0; i < arguments.GetSize(); ++i)
            line += std::string("|") + arguments[i].GetString();
        g_reportHelpStarted.push_back(line);
        return TRUE;
    });
    AfxSetShellLauncher([](const CString&, const CString& argument) {
        g_reportHelpOpened.emplace_back(argument.GetString());
        return TRUE;
    });
    CImportDlg::s_bLegalWarningShown = TRUE;
    const std::string atImporting = "evince|--named-dest=import|" + guide;

    const ReportingImport imports[] = {
        {"a GEDCOM file with a stray byte", "GEDCOM Import", &PrepareGedcomWithAStrayByte},
        {"a text file with an unclosed quote", "Text Import", &PrepareTextWithAnUnclosedQuote},
    };
    for (const ReportingImport& import : imports) {
        SCOPED_TRACE(import.pszName);
        g_reportHelpStarted.clear();
        g_reportHelpOpened.clear();
        const UINT nCommand = import.prepare(*doc, scratch);
        std::vector<std::string> afterF1;
        bool bListShown = false;
        AfxPushModalAnswer(import.pszListCaption, [&](CWnd* dlg) {
            bListShown = true;
            PumpEventsFor(50);
            EXPECT_TRUE(PressKeyIn(import.pszListCaption, Qt::Key_F1));
            PumpEventsFor(20);
            afterF1 = g_reportHelpStarted;
            if (CWnd* pHelp = dlg->GetDlgItem(ID_HELP)) {
                EXPECT_TRUE(pHelp->IsWindowVisible());
                EXPECT_TRUE(pHelp->IsWindowEnabled());
                dlg->SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED), LPARAM(pHelp->GetSafeHwnd()));
            }
            PumpEventsFor(20);
            return IDOK;
        });
        frame->SendMessage(WM_COMMAND, nCommand, 0);
        AfxPumpUntilIdle();
        EXPECT_TRUE(bListShown);
        EXPECT_EQ(0, AfxGetModalAnswerCount());
        EXPECT_EQ(std::vector<std::string>{atImporting}, afterF1) << "F1";
        EXPECT_EQ((std::vector<std::string>{atImporting, atImporting}), g_reportHelpStarted) << "F1, then Help";
        EXPECT_TRUE(g_reportHelpOpened.empty());
    }
    AfxSetDefaultApplicationFinder(nullptr);
    AfxSetProgramStarter(nullptr);
    AfxSetShellLauncher(nullptr);
    g_strHelpFilePath = savedHelpFile;
    ForgetFoundHelpFiles();
    doc->SetModifiedFlag(FALSE);
}

} // namespace
