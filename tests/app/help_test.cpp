// Help beside the program: the help file, PDF reference, user guide and the
// numbered tutorials found in the preferred wording or the other one, the
// program's own message when there is no help to open, the tutorial chooser
// and the help context aliases.
#include "app/help_files.h"
#include "app/kn_app.h"
#include "app/kn_app_cmds.h"
#include "app/shell_globals.h"
#include "app/tutorial_dlg.h"
#include "document/kn_doc.h"
#include "foundation/path_utils.h"
#include "foundation/program_globals.h"
#include "platform/gui/modal_answers.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ScratchFolder(const char* name)
{
    const char* tmp = getenv("TMPDIR");
    std::string folder =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-help-" + std::to_string(getpid()) + "-" + name;
    ::mkdir(folder.c_str(), 0755);
    return folder;
}

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

class HelpFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedFolder = g_strProgramFolder;
        m_savedName = g_strProgramName;
        m_savedWording = g_bAmericanEnglish;
        g_bAmericanEnglish = FALSE;
        g_strProgramName = "stirpex";
        AfxClearModalAnswers();
        AfxGetAnsweredModalTexts().RemoveAll();
    }
    void TearDown() override
    {
        g_strProgramFolder = m_savedFolder;
        g_strProgramName = m_savedName;
        g_bAmericanEnglish = m_savedWording;
        g_aTutorials.RemoveAll();
        CKnDoc::s_strImportingTutorialPath.Empty();
        g_strUserGuidePdf.Empty();
        g_strUserGuideHelpFile.Empty();
        g_strPdfReferencePath.Empty();
    }
    static std::string Shown()
    {
        std::string all;
        for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); i++)
            all += std::string(static_cast<LPCTSTR>(AfxGetAnsweredModalTexts()[i])) + "\n";
        return all;
    }
    CString m_savedFolder, m_savedName;
    BOOL m_savedWording = FALSE;
};

TEST_F(HelpFiles, TutorialsAreNumberedAndTheImportingDataOneIsFound)
{
    const std::string program = ScratchFolder("tutorials");
    ::mkdir((program + "/Tutorial").c_str(), 0755);
    const std::string british = program + "/Tutorial/BritishEnglish";
    ::mkdir(british.c_str(), 0755);
    Touch(british + "/3-Importing-Data.pdf");
    Touch(british + "/1-First-Steps.chm");
    Touch(british + "/12-NoDot");
    Touch(british + "/12-Forms.pdf");
    g_strProgramFolder = program.c_str();
    FindHelpFiles();
    ASSERT_EQ(g_aTutorials.GetSize(), 3);
    EXPECT_STREQ(g_aTutorials[0], (british + "/1-First-Steps.chm").c_str());
    EXPECT_STREQ(g_aTutorials[1], (british + "/3-Importing-Data.pdf").c_str());
    EXPECT_STREQ(g_aTutorials[2], (british + "/12-Forms.pdf").c_str())
        << "an entry without an extension is passed over";
    EXPECT_STREQ(CKnDoc::s_strImportingTutorialPath, (british + "/3-Importing-Data.pdf").c_str());

    // The chooser: titles with blanks for dashes; the first button shows PDFs.
    CTutorialDlg dialog;
    BOOL firstEnabledForFirstSteps = TRUE, firstEnabledForImporting = FALSE;
    CString firstCaption;
    std::vector<std::string> titles;
    AfxPushModalAnswer("Tutorials", [&](CWnd* window) {
        auto& tutorials = *static_cast<CTutorialDlg*>(window);
        for (int i = 0; i < tutorials.m_list.GetCount(); ++i) {
            CString title;
            tutorials.m_list.GetText(i, title);
            titles.emplace_back(static_cast<LPCTSTR>(title));
        }
        tutorials.GetDlgItemText(IDC_TUTORIAL_FIRST_KIND, firstCaption);
        firstEnabledForFirstSteps = tutorials.GetDlgItem(IDC_TUTORIAL_FIRST_KIND)->IsWindowEnabled();
        tutorials.m_list.SetCurSel(1);
        tutorials.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TUTORIAL_LIST, LBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(tutorials.m_list.GetSafeHwnd()));
        firstEnabledForImporting = tutorials.GetDlgItem(IDC_TUTORIAL_FIRST_KIND)->IsWindowEnabled();
        GrabPicture(tutorials, "tutorials");
        return IDCANCEL;
    });
    dialog.DoModal();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], "First Steps");
    EXPECT_EQ(titles[1], "Importing Data");
    EXPECT_STREQ(firstCaption, "Display As PDF");
    EXPECT_FALSE(firstEnabledForFirstSteps) << "First Steps has no PDF";
    EXPECT_TRUE(firstEnabledForImporting);
}

TEST_F(HelpFiles, WithoutAnyHelpFileRequestsShowTheProgramsOwnMessage)
{
    g_strProgramFolder = ScratchFolder("nothing").c_str();
    FindHelpFiles();
    EXPECT_STREQ(g_strHelpFilePath, CombinePath(g_strProgramFolder, "stirpex-Help-BritishEnglish.chm"));
    EXPECT_TRUE(g_strUserGuidePdf.IsEmpty());
    EXPECT_EQ(g_aTutorials.GetSize(), 0);
    // The Help menu's topics, F1 (the help finder) and the tutorial command all say
    // where the help is, without naming a Windows help file.
    const std::function<void()> requests[] = {
        [] { GetKnApp()->WinHelp(HELP_CONTEXT_FAQ, HELP_COMMAND_CONTEXT); },
        [] { GetKnApp()->OnCmdMsg(ID_HELP_FINDER, CN_COMMAND, nullptr, nullptr); },
        [] { RunTutorialCommand(ID_APP_TUTORIAL_FIRST); },
    };
    for (const auto& request : requests) {
        AfxGetAnsweredModalTexts().RemoveAll();
        request();
        EXPECT_NE(Shown().find("has no help viewer on this computer"), std::string::npos) << Shown();
        EXPECT_NE(Shown().find("Additional Help Resources (Online)"), std::string::npos) << Shown();
        EXPECT_EQ(Shown().find(".chm"), std::string::npos) << Shown();
        EXPECT_EQ(Shown().find('~'), std::string::npos) << "terms expanded: " << Shown();
    }
}

TEST_F(HelpFiles, TheOtherWordingsHelpIsTakenWhenThePreferredIsMissing)
{
    const std::string program = ScratchFolder("american");
    Touch(program + "/stirpex-Help-AmericanEnglish.chm");
    Touch(program + "/stirpex-Help-AmericanEnglish.pdf");
    Touch(program + "/User-Guide-BritishEnglish.pdf");
    g_strProgramFolder = program.c_str();
    FindHelpFiles();
    EXPECT_STREQ(g_strHelpFilePath, (program + "/stirpex-Help-AmericanEnglish.chm").c_str());
    EXPECT_STREQ(g_strPdfReferencePath, (program + "/stirpex-Help-AmericanEnglish.pdf").c_str());
    EXPECT_STREQ(g_strUserGuidePdf, (program + "/User-Guide-BritishEnglish.pdf").c_str());
    EXPECT_TRUE(g_strUserGuideHelpFile.IsEmpty());
}

TEST_F(HelpFiles, HelpContextsHaveTheirAliases)
{
    EXPECT_EQ(MapHelpContext(131498), 131795u);
    EXPECT_EQ(MapHelpContext(131602), 131601u);
    EXPECT_EQ(MapHelpContext(131601), 131601u);
    EXPECT_EQ(MapHelpContext(0), 0u);
}

} // namespace
