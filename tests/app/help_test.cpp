// Help beside the program: the help file, PDF reference, user guide and the
// numbered tutorials found in the preferred wording or the other one, beside
// the program or where the desktop install put them, the program's own
// message naming where it looked when there is no help to open, the tutorial
// chooser and the help context aliases.
#include "app/help_files.h"
#include "app/kn_app.h"
#include "app/kn_app_cmds.h"
#include "app/pdf_viewer_command.h"
#include "app/pref_settings_sheet.h"
#include "app/reg_view_cmds.h"
#include "app/shell_globals.h"
#include "app/terms_dlg.h"
#include "app/tutorial_dlg.h"
#include "document/backup_dlgs.h"
#include "document/first_use.h"
#include "document/kn_doc.h"
#include "fields_ui/ent_search_pages.h"
#include "fields_ui/import_text_item_dlg.h"
#include "fields_ui/reg_simple_search_dlg.h"
#include "forms/doc_form_properties_sheet.h"
#include "foundation/path_utils.h"
#include "foundation/program_globals.h"
#include "interchange/import_gedcom_dlg.h"
#include "interchange/import_ids.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout_dlg.h"
#include "interchange/opsx_ids.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/shell.h"
#include "records/add_litter_dlg.h"
#include "records/animal_ancestors_page.h"
#include "render/guide_text.h"
#include "render/printer_config_dlg.h"
#include "render/text_styles_dlg.h"
#include "tests/app/found_help_files.h"
#include "tests/app/guide_in_evince.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/source_folders.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_letters.h"
#include "tests/support/window_pictures.h"
#include "ui/radio_question_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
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

// The files and links the program hands the desktop to open, caught while it lives.
struct COpenedFiles {
    COpenedFiles()
    {
        s_pFiles = &files;
        AfxSetShellLauncher([](const CString&, const CString& argument) {
            s_pFiles->emplace_back(argument.GetString());
            return TRUE;
        });
    }
    ~COpenedFiles()
    {
        AfxSetShellLauncher(nullptr);
        s_pFiles = nullptr;
    }
    COpenedFiles(const COpenedFiles&) = delete;
    COpenedFiles& operator=(const COpenedFiles&) = delete;
    std::vector<std::string> files;
    static inline std::vector<std::string>* s_pFiles = nullptr;
};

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
        ForgetFoundHelpFiles();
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

// A program folder of its own with these files in its British tutorials' folder, found as
// the program's; that folder.
std::string TutorialsBesideTheProgram(const char* name, std::initializer_list<const char*> files)
{
    const std::string program = ScratchFolder(name);
    ::mkdir((program + "/Tutorial").c_str(), 0755);
    const std::string british = program + "/Tutorial/BritishEnglish";
    ::mkdir(british.c_str(), 0755);
    for (const char* file : files)
        Touch(british + "/" + file);
    g_strProgramFolder = program.c_str();
    FindHelpFiles();
    return british;
}

TEST_F(HelpFiles, TutorialsAreNumberedAndTheImportingDataOneIsFound)
{
    const std::string british = TutorialsBesideTheProgram(
        "tutorials", {"3-Importing-Data.pdf", "1-First-Steps.chm", "12-NoDot", "12-Forms.pdf"});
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
    EXPECT_STREQ(firstCaption, "Display As &PDF");
    EXPECT_FALSE(firstEnabledForFirstSteps) << "First Steps has no PDF";
    EXPECT_TRUE(firstEnabledForImporting);
}

// The chooser as the user meets it: its button and list have their letters, and Enter
// opens the tutorial chosen in the list (Esc closes the window).
TEST_F(HelpFiles, EnterInTheTutorialsOpensTheTutorialChosen)
{
    const std::string british = TutorialsBesideTheProgram("enter", {"1-First-Steps.pdf", "2-Importing-Data.pdf"});
    ASSERT_EQ(g_aTutorials.GetSize(), 2);
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    COpenedFiles opened;
    std::vector<std::string> faults;
    CString button;
    bool closedByEnter = false;
    AfxPushModalAnswer("Tutorials", [&](CWnd* window) {
        window->GetDlgItemText(IDC_TUTORIAL_FIRST_KIND, button);
        faults = window_letters::LetterFaults(window, "Tutorials");
        PressKeyIn("Tutorials", Qt::Key_Down);
        PressKeyIn("Tutorials", Qt::Key_Return);
        PumpEventsFor(20);
        closedByEnter = !window->ContinueModal();
        return closedByEnter ? AFX_MODAL_KEEP_OPEN : IDCANCEL;
    });
    frame->SendMessage(WM_COMMAND, ID_APP_TUTORIAL_FIRST);
    AfxPumpUntilIdle();
    AfxSetShellLauncher(nullptr);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_STREQ(button, "&Display Tutorial");
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(opened.files, std::vector<std::string>{british + "/2-Importing-Data.pdf"});
}

// The tutorials the build writes beside the program are found in each wording, the
// importing one by its title; the import a new database starts with offers it, and Yes
// opens it with the desktop's viewer.
TEST_F(HelpFiles, TheBuiltImportingTutorialIsFoundAndANewDatabasesImportOffersIt)
{
    const std::string program = TestProgramFolder();
    g_strProgramFolder = program.c_str();
    for (const BOOL american : {FALSE, TRUE}) {
        g_bAmericanEnglish = american;
        const std::string folder = program + "/Tutorial/" + (american ? "AmericanEnglish" : "BritishEnglish");
        SCOPED_TRACE(folder);
        FindHelpFiles();
        ASSERT_EQ(g_aTutorials.GetSize(), 2);
        EXPECT_STREQ(g_aTutorials[0], (folder + "/1-First-Steps.pdf").c_str());
        EXPECT_STREQ(g_aTutorials[1], (folder + "/2-Importing-Data.pdf").c_str());
        EXPECT_STREQ(CKnDoc::s_strImportingTutorialPath, (folder + "/2-Importing-Data.pdf").c_str());
        std::ifstream pdf(folder + "/2-Importing-Data.pdf", std::ios::binary);
        std::string start(5, ' ');
        pdf.read(start.data(), 5);
        EXPECT_EQ(start, "%PDF-");
    }
    g_bAmericanEnglish = FALSE;
    FindHelpFiles();
    const std::string tutorial = program + "/Tutorial/BritishEnglish/2-Importing-Data.pdf";

    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* database = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(database, nullptr);
    COpenedFiles opened;
    CKnDoc::s_bImportingTutorialShown = FALSE;
    AfxGetAnsweredModalTexts().RemoveAll();
    // Starting by importing: the tutorial is offered (Yes); the kinds of records to
    // import are not chosen, and the first question, asked again, is cancelled.
    AfxPushModalAnswer(kNewDatabaseQuestion, [](CWnd* dialog) {
        Press(dialog, IDC_RADIOQ_FIRST);
        return PressOk(dialog);
    });
    AfxPushModalAnswer("Would you like to read a tutorial", [](CWnd* box) {
        GrabPicture(*box, "importing_tutorial_question");
        return IDYES;
    });
    AfxPushModalAnswer("Record Types To Import", IDCANCEL);
    AfxPushModalAnswer(kNewDatabaseQuestion, IDCANCEL);
    BOOL importContacts = FALSE;
    BOOL offered = FALSE;
    EXPECT_EQ(database->AskHowToStart(importContacts, offered), FIRST_USE_EMPTY);
    AfxSetShellLauncher(nullptr);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << Shown();
    EXPECT_TRUE(offered);
    EXPECT_NE(Shown().find("import data into Stirpex from a text/CSV file?"), std::string::npos) << Shown();
    EXPECT_EQ(opened.files, std::vector<std::string>{tutorial});
    EXPECT_TRUE(CKnDoc::s_bImportingTutorialShown);
    CKnDoc::s_bImportingTutorialShown = FALSE;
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
        // The guides come with the program: the message names their files, not the web site.
        EXPECT_EQ(Shown().find("web site"), std::string::npos) << Shown();
        EXPECT_EQ(Shown().find("Online"), std::string::npos) << Shown();
        EXPECT_NE(Shown().find(tutorial ? "First Steps guide (1-First-Steps.pdf)"
                                        : "First Steps guide (Tutorial/BritishEnglish/1-First-Steps.pdf)"),
                  std::string::npos)
            << Shown();
        if (!tutorial) {
            EXPECT_NE(Shown().find("user guide (User-Guide-BritishEnglish.pdf)"), std::string::npos) << Shown();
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
    COpenedFiles opened;
    ShowHelp(HELP_CONTEXT_FAQ, HELP_COMMAND_CONTEXT);
    RunTutorialCommand(ID_APP_TUTORIAL_FIRST);
    AfxSetShellLauncher(nullptr);
    const std::vector<std::string> expected = {program + "/User-Guide-AmericanEnglish.pdf",
                                               program + "/Tutorial/AmericanEnglish/1-First-Steps.pdf"};
    EXPECT_EQ(opened.files, expected);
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

// A dialog's help context (its template's number above the base, or the number itself)
// names the section of the guides about it; dialogs the guides do not tell of have none.
TEST_F(HelpFiles, ADialogsHelpNamesTheGuidesSectionAboutIt)
{
    const DWORD base = 0x20000;
    struct Case {
        DWORD context;
        const char* section;
    };
    const Case cases[] = {
        {base + IDD_PRINTER_CONFIG, "print"},
        {base + IDD_FORM_PROPS_PRINTER_PAPER, "print"},
        {MapHelpContext(131600), "print"}, // a page that shares the printer page's help
        {base + IDD_IMPORT_GEDCOM, "import-gedcom"},
        {IDD_NEW_DATABASE, "new-database"}, // the first-use question gives its number itself
        {base + IDD_NEW_DATABASE, "new-database"},
        {base + IDD_ADD_LITTER, "add-litter"},
        {base + IDD_ANIMAL_ANCESTORS_PAGE, "add-animal"},
        {base + IDD_BACKUP, "backup"},
        {base + IDD_RESTORE_BACKUP, "backup"},
        {base + IDD_REG_SIMPLE_SEARCH, "finding"},
        {base + IDD_ENT_MATCH_PAGE, "finding"},
        {base + IDD_IMPORT_TEXT_ITEM_DATE, "import-layout"},
        {IDD_IMPORT_GEDCOM, "import-gedcom"}, // a GEDCOM tag's column gives the GEDCOM window's number
        {base + IDD_IMPORT_ANIMALS_ON_NEW_DATABASE, "import-new-database"},
        {base + IDD_IMPORT_CONTACTS_ON_NEW_DATABASE, "import-new-database"},
        {base + IDD_IMPORT_TEXT_FILE, "import-text"},
        {IDH_IMPORT_TEXT_FILE_LAYOUTS, "import-layout"},
        {IDD_IMPORT_TEXT_FILE_LAYOUT, "import-layout"},
        {base + IDD_IMPORT_FIELD_ERROR, "import-layout"},
        {base + IDD_IMPORTING, "import-clash"},
        {base + IDD_IMPORT_CLASH, "import-clash"},
        {base + IDD_IMPORT_ADD_RANGE, "import-clash"},
        {base + IDD_IMPORT_OPSX, "import-opsx"},
        {base + IDD_IMPORT_OPSX_OPTIONS, "import-opsx"},
        {IDH_IMPORT_REPORT, "import-report"},
        {base + IDD_PRINTER_CONFIGS, "configure-menu"},
        // The preferences, each page at its section; the words, the text styles and the
        // database's checks at theirs.
        {base + IDD_PREF_LOGO, "preferences-default-logo"},
        {base + IDD_PREF_MISC, "preferences-misc"},
        {base + IDD_TERMS, "terminology"},
        {base + IDD_TEXT_STYLES, "configure-text-styles"},
        {base + IDD_INCONSISTENCY_CHECKS, "check-database"},
        {718, "check-database"}, // the inconsistencies found give their own
        {716, "finding"},        // as the saved searches' list does
        {base + 1, nullptr},     // no window
        // The Help menu's topics, each at its chapter.
        {HELP_CONTEXT_FAQ, "faq"},
        {HELP_CONTEXT_PREFERENCES, "preferences-reference"},
        {HELP_CONTEXT_FIELDS, "fields-reference"},
        {HELP_CONTEXT_TEXT_STYLES, "text-styles-reference"},
        {HELP_CONTEXT_PROCEDURES, "procedures"},
        {HELP_CONTEXT_GLOSSARY, "glossary"},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        const char* section = GetGuideSectionOfHelpContext(c.context);
        if (c.section == nullptr)
            EXPECT_EQ(section, nullptr) << section;
        else
            EXPECT_STREQ(section, c.section);
    }
    // Every section a dialog names is one of the guides' text.
    std::ifstream file(std::string(TestSourceDir()) + "/render/guides/guides.txt", std::ios::binary);
    std::ostringstream source;
    source << file.rdbuf();
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(source.str().c_str(), error)) << error.GetString();
    std::set<std::string> named;
    for (DWORD dialog = 1; dialog < 2000; ++dialog)
        if (const char* section = GetGuideSectionOfHelpContext(base + dialog))
            named.insert(section);
    for (const DWORD topic : {HELP_CONTEXT_FAQ, HELP_CONTEXT_PREFERENCES, HELP_CONTEXT_FIELDS, HELP_CONTEXT_TEXT_STYLES,
                              HELP_CONTEXT_PROCEDURES, HELP_CONTEXT_GLOSSARY})
        named.insert(GetGuideSectionOfHelpContext(topic));
    EXPECT_GE(named.size(), 6u);
    for (const std::string& section : named)
        EXPECT_TRUE(text.FindPlace(section.c_str())) << section;
}

// Each viewer is told the section its own way, as a program and its arguments; a viewer
// that cannot be told one, or a name that is not plain, gives no command.
TEST_F(HelpFiles, ThePdfViewerIsToldTheSectionItsOwnWay)
{
    const char* guide = "/opt/stirpex/User-Guide-BritishEnglish.pdf";
    struct Case {
        const char* entry;
        const char* path;
        const char* section;
        const char* program; // nullptr: no command
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"org.gnome.Evince.desktop", guide, "print", "evince", {"--named-dest=print", guide}},
        {"atril.desktop", guide, "backup", "atril", {"--named-dest=backup", guide}},
        {"xreader.desktop", guide, "import", "xreader", {"--named-dest=import", guide}},
        {"org.kde.okular.desktop", guide, "print", "okular", {std::string(guide) + "#print"}},
        {"firefox-esr.desktop",
         guide,
         "add-litter",
         "firefox-esr",
         {"file:///opt/stirpex/User-Guide-BritishEnglish.pdf#nameddest=add-litter"}},
        {"firefox.desktop",
         guide,
         "print",
         "firefox",
         {"file:///opt/stirpex/User-Guide-BritishEnglish.pdf#nameddest=print"}},
        {"chromium.desktop",
         "/home/a b/Gu\xE9#1.pdf",
         "print",
         "chromium",
         {"file:///home/a%20b/Gu%c3%a9%231.pdf#nameddest=print"}},
        {"org.pwmt.zathura-pdf-poppler.desktop", guide, "print", nullptr, {}},
        {"", guide, "print", nullptr, {}},
        {"org.gnome.Evince.desktop", guide, "print --help", nullptr, {}},
        {"org.gnome.Evince.desktop", guide, "", nullptr, {}},
        {"org.gnome.Evince.desktop", "User-Guide-BritishEnglish.pdf", "print", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.section);
        CString program;
        CStringArray arguments;
        const BOOL built = BuildPdfDestinationCommand(c.entry, c.path, c.section, program, arguments);
        EXPECT_EQ(built, c.program != nullptr);
        if (c.program == nullptr)
            continue;
        EXPECT_STREQ(program, c.program);
        std::vector<std::string> got;
        for (int i = 0; i < arguments.GetSize(); ++i)
            got.emplace_back(arguments[i].GetString());
        EXPECT_EQ(got, c.arguments);
    }
}

// A dialog's Help opens the user guide at the section about the dialog, started as a
// list of arguments; without a section, or with a viewer that cannot be told one or
// cannot be started, the desktop opens the guide at its first page.
TEST_F(HelpFiles, ADialogsHelpOpensTheUserGuideAtItsSection)
{
    const std::string program = ScratchFolder("guide-at");
    const std::string guide = program + "/User-Guide-BritishEnglish.pdf";
    Touch(guide);
    g_strProgramFolder = program.c_str();
    FindHelpFiles();
    ASSERT_STREQ(g_strUserGuidePdf, guide.c_str());

    static std::vector<std::string> s_started, s_opened;
    static const char* s_viewer = nullptr;
    static BOOL s_starts = TRUE;
    AfxSetDefaultApplicationFinder([](const char* mime) {
        EXPECT_STREQ(mime, "application/pdf");
        return CString(s_viewer);
    });
    AfxSetProgramStarter([](const CString& started, const CStringArray& arguments) {
        std::string line = started.GetString();
        for (int i = 0; i < arguments.GetSize(); ++i)
            line += std::string("|") + arguments[i].GetString();
        s_started.push_back(line);
        return s_starts;
    });
    AfxSetShellLauncher([](const CString&, const CString& argument) {
        s_opened.emplace_back(argument.GetString());
        return TRUE;
    });
    struct Case {
        const char* name;
        const char* viewer;
        BOOL starts;
        DWORD context;
        std::vector<std::string> started, opened;
    };
    const Case cases[] = {
        {"the printer settings' Help in Evince",
         "org.gnome.Evince.desktop",
         TRUE,
         0x20000 + IDD_PRINTER_CONFIG,
         {"evince|--named-dest=print|" + guide},
         {}},
        {"the GEDCOM import's Help in Okular",
         "org.kde.okular.desktop",
         TRUE,
         0x20000 + IDD_IMPORT_GEDCOM,
         {"okular|" + guide + "#import-gedcom"},
         {}},
        {"a help the guide has no place for", "org.gnome.Evince.desktop", TRUE, 0x20000 + 1, {}, {guide}},
        {"a viewer that cannot be told a place", "org.pwmt.zathura.desktop", TRUE, 0x20000 + IDD_BACKUP, {}, {guide}},
        {"a viewer that is not there",
         "org.gnome.Evince.desktop",
         FALSE,
         0x20000 + IDD_BACKUP,
         {"evince|--named-dest=backup|" + guide},
         {guide}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_started.clear();
        s_opened.clear();
        s_viewer = c.viewer;
        s_starts = c.starts;
        GetKnApp()->WinHelp(c.context, HELP_COMMAND_CONTEXT);
        EXPECT_EQ(s_started, c.started);
        EXPECT_EQ(s_opened, c.opened);
    }
    AfxSetDefaultApplicationFinder(nullptr);
    AfxSetProgramStarter(nullptr);
    AfxSetShellLauncher(nullptr);
    EXPECT_TRUE(Shown().empty()) << Shown();
}

// The Help menu's index, references and questions open the user guide each at its own
// chapter, F1 and the toolbar's Help button at the index: the desktop's viewer is told
// the chapter's name, as a program and its arguments.
TEST_F(HelpFiles, TheHelpMenusReferencesOpenTheUserGuideEachAtItsChapter)
{
    const std::string program = ScratchFolder("references");
    const std::string guide = program + "/User-Guide-BritishEnglish.pdf";
    Touch(guide);
    g_strProgramFolder = program.c_str();
    FindHelpFiles();
    ASSERT_STREQ(g_strUserGuidePdf, guide.c_str());
    CGuideInEvince evince(guide);
    const struct {
        UINT command;
        const char* chapter;
    } cases[] = {
        {ID_HELP_FINDER, "index"},
        {ID_APP_REF_PREFERENCES, "preferences-reference"},
        {ID_APP_REF_FIELDS, "fields-reference"},
        {ID_APP_REF_TEXT_STYLES, "text-styles-reference"},
        {ID_APP_REF_PROCEDURES, "procedures"},
        {ID_APP_REF_GLOSSARY, "glossary"},
        {ID_APP_FAQ, "faq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        CGuideInEvince::Clear();
        EXPECT_TRUE(GetKnApp()->OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(CGuideInEvince::s_started,
                  std::vector<std::string>{"evince|--named-dest=" + std::string(c.chapter) + "|" + guide});
        EXPECT_TRUE(CGuideInEvince::s_opened.empty());
    }
    EXPECT_TRUE(Shown().empty()) << Shown();
}

} // namespace
