// Help beside the program: the help file, PDF reference, user guide and the
// numbered tutorials found in the preferred wording or the other one, beside
// the program or where the desktop install put them, the program's own
// message naming where it looked when there is no help to open, the tutorial
// chooser and the help context aliases.
#include "app/help_files.h"
#include "app/kn_app.h"
#include "app/kn_app_cmds.h"
#include "app/shell_globals.h"
#include "app/tutorial_dlg.h"
#include "document/kn_doc.h"
#include "foundation/path_utils.h"
#include "foundation/program_globals.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/shell.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
        // A data folder of the test's own, where a desktop install would put the guides.
        const char* dataHome = getenv("XDG_DATA_HOME");
        m_bHadDataHome = dataHome != nullptr;
        m_savedDataHome = dataHome != nullptr ? dataHome : "";
        m_dataHome = ScratchFolder(
            (std::string("data-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()).c_str());
        setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_bHadDataHome)
            setenv("XDG_DATA_HOME", m_savedDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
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
    bool m_bHadDataHome = false;
    std::string m_savedDataHome, m_dataHome;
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
        const bool tutorial = &request == &requests[2];
        EXPECT_NE(Shown().find(tutorial ? "Cannot locate tutorial help files" : "has no help viewer on this computer"),
                  std::string::npos)
            << Shown();
        if (!tutorial) {
            EXPECT_NE(Shown().find("Additional Help Resources (Online)"), std::string::npos) << Shown();
        }
        // Where the program looked: beside it, and in its data folder.
        const std::string looked =
            tutorial ? std::string(g_strProgramFolder) + "/Tutorial/BritishEnglish" : std::string(g_strProgramFolder);
        // The box may break a long folder name across its lines.
        std::string unbroken = Shown();
        unbroken.erase(std::remove(unbroken.begin(), unbroken.end(), '\n'), unbroken.end());
        EXPECT_NE(unbroken.find(looked), std::string::npos) << Shown();
        EXPECT_NE(unbroken.find(m_dataHome + "/stirpex"), std::string::npos) << Shown();
        EXPECT_EQ(Shown().find(".chm"), std::string::npos) << Shown();
        EXPECT_EQ(Shown().find('~'), std::string::npos) << "terms expanded: " << Shown();
    }
}

// The guides installed for the desktop are found in the program's data folder when they
// are not beside the program; the ones beside it come first.
TEST_F(HelpFiles, TheGuidesAreFoundInTheDataFolderOfTheDesktopInstall)
{
    const std::string installed = m_dataHome + "/stirpex";
    ::mkdir(installed.c_str(), 0755);
    ::mkdir((installed + "/Tutorial").c_str(), 0755);
    ::mkdir((installed + "/Tutorial/AmericanEnglish").c_str(), 0755);
    Touch(installed + "/Tutorial/AmericanEnglish/1-First-Steps.pdf");
    Touch(installed + "/User-Guide-AmericanEnglish.pdf");
    const std::string program = ScratchFolder("bare-program");
    g_strProgramFolder = program.c_str();
    FindHelpFiles();
    ASSERT_EQ(g_aTutorials.GetSize(), 1);
    EXPECT_STREQ(g_aTutorials[0], (installed + "/Tutorial/AmericanEnglish/1-First-Steps.pdf").c_str())
        << "the other wording, where the install put it";
    EXPECT_STREQ(g_strUserGuidePdf, (installed + "/User-Guide-AmericanEnglish.pdf").c_str());

    // Beside the program, in either wording, they come first.
    ::mkdir((program + "/Tutorial").c_str(), 0755);
    ::mkdir((program + "/Tutorial/AmericanEnglish").c_str(), 0755);
    Touch(program + "/Tutorial/AmericanEnglish/1-First-Steps.pdf");
    Touch(program + "/User-Guide-AmericanEnglish.pdf");
    FindHelpFiles();
    ASSERT_EQ(g_aTutorials.GetSize(), 1);
    EXPECT_STREQ(g_aTutorials[0], (program + "/Tutorial/AmericanEnglish/1-First-Steps.pdf").c_str());
    EXPECT_STREQ(g_strUserGuidePdf, (program + "/User-Guide-AmericanEnglish.pdf").c_str());

    // Without a help file, a help request opens the user guide with the desktop's viewer.
    std::vector<std::string> opened;
    static std::vector<std::string>* s_opened = nullptr;
    s_opened = &opened;
    AfxSetShellLauncher([](const CString&, const CString& argument) {
        s_opened->emplace_back(argument.GetString());
        return TRUE;
    });
    ShowHelp(HELP_CONTEXT_FAQ, HELP_COMMAND_CONTEXT);
    RunTutorialCommand(ID_APP_TUTORIAL_FIRST);
    AfxSetShellLauncher(nullptr);
    const std::vector<std::string> expected = {program + "/User-Guide-AmericanEnglish.pdf",
                                               program + "/Tutorial/AmericanEnglish/1-First-Steps.pdf"};
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(Shown().empty()) << Shown();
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
