// The start-up as the program runs it: the wording, the first database (the
// last one, or a new one when that does not open), the warnings on opening a
// database, the screen-size check and the main window.
#include "app/app_command_ids.h"
#include "app/app_globals.h"
#include "app/kn_app.h"
#include "app/kn_command_line_info.h"
#include "app/main_frame.h"
#include "app/preferences.h"
#include "app/reg_view.h"
#include "app/shell_globals.h"
#include "app/tip_of_the_day_dlg.h"
#include "app/version.h"
#include "app/view_manager.h"
#include "boxes/first_chart_preparation.h"
#include "document/document_hooks.h"
#include "document/document_program.h"
#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "fields/text_field_val.h"
#include "fields/text_import_options.h"
#include "foundation/crash_handler.h"
#include "foundation/path_utils.h"
#include "foundation/profile_storage.h"
#include "foundation/program_globals.h"
#include "foundation/term_expansion.h"
#include "interchange/import_lookup_tables.h"
#include "platform/core/shown_characters.h"
#include "platform/core/system_profile.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/edit.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/recent_file_list.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_class.h"
#include "platform/gui/window_table_qt.h"
#include "records/animal_preferences.h"
#include "records/animal_reg_transient_state.h"
#include "records/ent_dlg_or_page_mixin.h"
#include "render/first_page_fonts.h"
#include "render/printer_config.h"
#include "render/printer_data_cache.h"
#include "storage/ent.h"
#include "tests/app/started_program.h"
#include "tests/document/doc_test_util.h"
#include "tests/records/records_test_util.h"
#include "tests/support/box_text.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/test_in_new_process.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/matrix_window_settings.h"
#include "ui/msg_type.h"
#include "ui/my_dialog.h"
#include "ui/settings.h"
#include "ui/toolkit_layers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A file in this process's own folder, made fresh for it and removed when it ends: saves of
// other test processes, at the same time or earlier under the same process id, use
// folders of their own.
std::string Scratch(const char* name)
{
    static const ScratchDirectory folder("stirpex-start-up");
    return folder.PathOf(name);
}

CDocument* CurrentDocument(CKnApp& program)
{
    POSITION pos = program.GetFirstDocTemplatePosition();
    CDocTemplate* docTemplate = program.GetNextDocTemplate(pos);
    POSITION docPos = docTemplate->GetFirstDocPosition();
    return docPos != nullptr ? docTemplate->GetNextDoc(docPos) : nullptr;
}

// A small database written by the program.
std::string WriteDatabase(const char* name)
{
    const std::string path = Scratch(name);
    CKnDoc database;
    EXPECT_TRUE(StartEmptyDatabase(database));
    EXPECT_TRUE(database.OnSaveDocument(path.c_str()));
    return path;
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lets the events run until the condition holds (a bounded number of rounds, however long
// each takes).
template <class Condition>
bool SettleUntil(Condition condition)
{
    for (int round = 0; round < 1000 && !condition(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return condition();
}

// A window activated as a window manager does it, and the events that follow run.
void ActivateAndSettle(QWidget* window)
{
    window->activateWindow();
    SettleUntil([window] { return QApplication::activeWindow() == window; });
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The program as it is before its first database opens: its main window, with the
// database in it, gone without ending the program.
void CloseMainWindow(CKnApp& program)
{
    CWnd* main = program.m_pMainWnd;
    if (main == nullptr)
        return;
    program.m_pMainWnd = nullptr;
    main->DestroyWindow();
    AfxPumpUntilIdle();
}

// Texts of the boxes shown (answered by script or unanswered) since the last call.
class BoxTexts {
public:
    BoxTexts() { AfxGetAnsweredModalTexts().RemoveAll(); }
    std::string All() const
    {
        std::string all;
        const CStringArray& texts = AfxGetAnsweredModalTexts();
        for (int i = 0; i < texts.GetSize(); i++)
            all += std::string(static_cast<LPCTSTR>(texts[i])) + "\n";
        return WithPathsJoined(all);
    }
};

TEST(StartUp, WordingFollowsThePreference)
{
    CKnApp& program = StartedProgram();
    EXPECT_STREQ(ExpandTermsText("~Colour~ ~Organise~"), g_bAmericanEnglish ? "Color Organize" : "Colour Organise");
    program.WriteProfileInt("Preferences", "AmericanEnglish", 1);
    program.SetUpSettingsAndWording();
    EXPECT_TRUE(g_bAmericanEnglish);
    EXPECT_STREQ(ExpandTermsText("~Colour~ ~Surname~"), "Color Last Name");
    program.WriteProfileInt("Preferences", "AmericanEnglish", 0);
    program.SetUpSettingsAndWording();
    EXPECT_STREQ(ExpandTermsText("~Colour~ ~Surname~"), "Colour Surname");
}

TEST(StartUp, SettingsRootAndFilesFollowTheProductNames)
{
    CKnApp& program = StartedProgram();
    EXPECT_STREQ(program.GetProductName(), "Stirpex Breeder Edition 1");
    // One version, the project's: the same as --version names.
    EXPECT_STREQ(program.GetNameAndVersion(), CString("Stirpex Breeder Edition 1, v") + StirpexVersionNumber());
    EXPECT_STREQ(StirpexVersionText(), CString("Stirpex ") + StirpexVersionNumber());
    EXPECT_STREQ(program.m_pszRegistryKey, "Dralec Technologies Ltd");
    EXPECT_STREQ(program.m_pszProfileName, "Stirpex Breeder Edition 1");
    EXPECT_STREQ(g_strProgramName, "tests_app");
    EXPECT_FALSE(g_strDataFolder.IsEmpty());
    EXPECT_STREQ(g_strErrorLogPath, g_strDataFolder + "/tests_app.err");
}

// The data folder where the desktop puts it, whose path the program cannot carry whole (a
// letter outside Windows-1252): the start is refused with the message every such path
// gets, and nothing is made in the folder the program was started from.
TEST(StartUp, ADataFolderThePathOfWhichCannotBeKeptIsRefusedAndNeverMadeWhereTheProgramStarted)
{
    CKnApp& program = StartedProgram();
    const CString dataFolder = g_strDataFolder;
    const std::string dataHome = getenv("XDG_DATA_HOME") != nullptr ? getenv("XDG_DATA_HOME") : "";
    const std::string unkept = Scratch("\xC5\x81\xC3\xB3\x64\xC5\xBA-data"); // Łódź
    const std::string started = Scratch("started-here");
    std::filesystem::create_directories(unkept);
    std::filesystem::create_directories(started);
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(started);
    setenv("XDG_DATA_HOME", unkept.c_str(), 1);
    g_strDataFolder.Empty();
    AfxGetAnsweredModalTexts().RemoveAll();
    AfxPushModalAnswer("keeps its data", IDOK);
    const BOOL bFound = program.FindProgramFiles();
    const int nLeft = AfxGetModalAnswerCount();
    AfxClearModalAnswers();
    const CString refusedFolder = g_strDataFolder;
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    std::filesystem::current_path(workingFolder);
    g_strDataFolder = dataFolder;
    ASSERT_TRUE(program.FindProgramFiles());

    EXPECT_FALSE(bFound) << "the program does not start";
    EXPECT_TRUE(refusedFolder.IsEmpty() || refusedFolder[0] == '/') << static_cast<LPCTSTR>(refusedFolder);
    EXPECT_TRUE(std::filesystem::is_empty(started)) << "nothing where the program was started";
    EXPECT_EQ(nLeft, 0) << "the user was told";
    ASSERT_GE(AfxGetAnsweredModalTexts().GetSize(), 1);
    const std::string told(AfxGetAnsweredModalTexts()[AfxGetAnsweredModalTexts().GetSize() - 1]);
    EXPECT_NE(told.find("The folder where Stirpex keeps its data cannot be used:"), std::string::npos) << told;
    EXPECT_NE(told.find("U+0141"), std::string::npos) << told;
    EXPECT_NE(told.find("-\"datadir <folder>\""), std::string::npos) << told;
    EXPECT_STREQ(g_strErrorLogPath, g_strDataFolder + "/tests_app.err");
}

TEST(StartUp, OpensTheLastDatabase)
{
    CKnApp& program = StartedProgram();
    const std::string path = WriteDatabase("last.sbd");
    g_bLoadLastFile = TRUE;
    program.m_pRecentFileList->Add(path.c_str());
    ASSERT_TRUE(program.OpenFirstDatabase());
    CDocument* document = CurrentDocument(program);
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document->GetPathName(), path.c_str());
    ASSERT_NE(program.m_pMainWnd, nullptr);
    CString title;
    program.m_pMainWnd->GetWindowText(title);
    EXPECT_NE(title.Find("Stirpex Breeder Edition 1"), -1) << static_cast<LPCTSTR>(title);
    EXPECT_NE(program.m_pMainWnd->GetIcon(TRUE), nullptr) << "the program's icon";
    program.m_pMainWnd->ShowWindow(SW_SHOW);
    const QImage picture = GrabPicture(*program.m_pMainWnd, "main_window");
    EXPECT_GE(picture.width(), 200);
}

// The Tip of the Day that the start-up shows over the main window is the active window:
// Esc and Enter, pressed where the keyboard is, close it at once.
TEST(StartUp, TheTipOfTheDayTakesTheKeysAtOnce)
{
    CKnApp& program = StartedProgram();
    const std::string path = WriteDatabase("tip.sbd");
    g_bLoadLastFile = TRUE;
    program.m_pRecentFileList->Add(path.c_str());
    ASSERT_TRUE(program.OpenFirstDatabase());
    ASSERT_NE(program.m_pMainWnd, nullptr);
    program.m_pMainWnd->ShowWindow(SW_SHOW);
    program.m_pMainWnd->UpdateWindow();
    CKnDoc::s_bTutorialOffered = TRUE;
    const struct {
        const char* name;
        int key;
    } keys[] = {{"Esc", Qt::Key_Escape}, {"Enter", Qt::Key_Return}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        g_nTipShowAtStartup = 1;
        g_bTipPosted = FALSE;
        bool shown = false, active = false, closedByKey = false;
        AfxPushModalAnswer("Tip Of The Day", [&](CWnd* tip) {
            shown = true;
            // What the window system does with the windows shown, before anyone clicks: a
            // window manager may activate the main window it has just mapped, after the tip.
            PumpEventsFor(50);
            QtWidgetFromHwnd(program.m_pMainWnd->GetSafeHwnd())->window()->activateWindow();
            PumpEventsFor(100);
            active = QApplication::activeWindow() == VisibleWindowTitled("Tip Of The Day");
            PressKeyAtTheFocus(key.key);
            PumpEventsFor(50);
            closedByKey = !tip->ContinueModal();
            return closedByKey ? AFX_MODAL_KEEP_OPEN : IDCANCEL;
        });
        program.OfferStartUpSuggestion();
        AfxPumpUntilIdle();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(active);
        EXPECT_TRUE(closedByKey);
        EXPECT_EQ(VisibleWindowTitled("Tip Of The Day"), nullptr);
        AfxClearModalAnswers();
    }
    g_nTipShowAtStartup = 1;
}

// Once the windows of the start have closed (the question how to start a first database,
// the tutorial question, the Tip of the Day), the keys go to the list of records, for a
// first use and for a returning user alike: Down selects the next record and does not
// scroll the lower pane.
TEST(StartUp, OnceTheStartUpWindowsCloseTheKeysGoToTheRecordList)
{
    CKnApp& program = StartedProgram();
    const std::string kennel = Scratch("returning.gzk");
    const CStringArray savedTutorials = [] {
        CStringArray copy;
        copy.Copy(g_aTutorials);
        return copy;
    }();
    const struct {
        const char* name;
        bool firstUse; // else the last database, the sample kennel saved by the first
        bool tutorialQuestion;
    } cases[] = {
        {"first use", true, true},
        {"returning user", false, false},
        {"returning user asked about the tutorials", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each start makes its main window anew.
        CloseMainWindow(program);
        AfxClearModalAnswers();
        GetCommandLineInfo().Reset();
        g_bLoadLastFile = c.firstUse ? FALSE : TRUE;
        if (c.firstUse)
            AfxPushModalAnswer(kNewDatabaseQuestion, IDOK); // with the sample kennel
        else
            program.m_pRecentFileList->Add(kennel.c_str());
        ASSERT_TRUE(program.OpenFirstDatabase());
        auto* frame = dynamic_cast<CMainFrame*>(program.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        program.ShowMainWindow();
        // Each window of the start closed by its key, after the window manager has
        // activated the main window it has just mapped (it may, under the window in front)
        // and the program has brought its window in front again.
        const auto closeByKey = [frame](int key, bool& closed) {
            return [frame, key, &closed](CWnd* window) {
                QWidget* front = QtWidgetFromHwnd(window->GetSafeHwnd())->window();
                ActivateAndSettle(QtWidgetFromHwnd(frame->GetSafeHwnd())->window());
                SettleUntil([front] { return QApplication::activeWindow() == front; });
                PressKeyOn(front->focusWidget() != nullptr ? front->focusWidget() : front, key);
                closed = !window->ContinueModal();
                return closed ? AFX_MODAL_KEEP_OPEN : IDCANCEL;
            };
        };
        g_aTutorials.RemoveAll();
        if (c.tutorialQuestion)
            g_aTutorials.Add(Scratch("1-First-Steps.pdf").c_str());
        CKnDoc::s_bTutorialOffered = FALSE;
        bool tutorialClosed = false, tipClosed = false;
        // The start's one window: the tutorial question where it is asked, else the tip.
        if (c.tutorialQuestion)
            AfxPushModalAnswer("tutorial", closeByKey(Qt::Key_Return, tutorialClosed)); // No, the default
        else
            AfxPushModalAnswer("Tip Of The Day", closeByKey(Qt::Key_Escape, tipClosed));
        g_nTipShowAtStartup = 1;
        g_bTipPosted = FALSE;
        program.OfferStartUpSuggestion();
        AfxPumpUntilIdle();
        // The window manager activates the main window again once the last has gone.
        ActivateAndSettle(QtWidgetFromHwnd(frame->GetSafeHwnd())->window());
        EXPECT_EQ(tutorialClosed, c.tutorialQuestion);
        EXPECT_EQ(tipClosed, !c.tutorialQuestion);
        EXPECT_EQ(AfxGetModalAnswerCount(), 0);

        auto* manager = frame->GetDocViewManager();
        auto* records = manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(::GetFocus(), records->m_wndList.GetSafeHwnd());
        const DWORD first = records->GetCurrentRecordNo();
        ASSERT_NE(first, CRegView::NO_RECORD);
        PressKeyAtTheFocus(Qt::Key_Down);
        AfxPumpUntilIdle();
        EXPECT_NE(records->GetCurrentRecordNo(), first) << "Down selects the next record";
        if (c.firstUse) {
            ASSERT_TRUE(CurrentDocument(program)->OnSaveDocument(kennel.c_str()));
        }
    }
    g_aTutorials.Copy(savedTutorials);
    CKnDoc::s_bTutorialOffered = TRUE;
    g_nTipShowAtStartup = 1;
    AfxClearModalAnswers();
}

// The start makes one suggestion at most: it asks whether to display a tutorial, or shows
// the Tip of the Day, never both. The tip comes where no question is asked: no tutorials
// were found, one was offered already, or the question is switched off and its answer is
// No.
TEST(StartUp, TheStartOffersATutorialOrShowsTheTipNeverBoth)
{
    CKnApp& program = StartedProgram();
    if (program.m_pMainWnd == nullptr) {
        const std::string path = WriteDatabase("suggestion.sbd");
        g_bLoadLastFile = TRUE;
        program.m_pRecentFileList->Add(path.c_str());
        ASSERT_TRUE(program.OpenFirstDatabase());
    }
    ASSERT_NE(program.m_pMainWnd, nullptr);
    const HWND main = program.m_pMainWnd->GetSafeHwnd();
    const CStringArray savedTutorials = [] {
        CStringArray copy;
        copy.Copy(g_aTutorials);
        return copy;
    }();
    enum Prompt {
        Shown,
        OffNo,
        OffYes
    };
    const struct {
        const char* name;
        bool tutorials;
        bool offeredAlready;
        Prompt prompt;
        int answer; // to the question, when it shows
        int tipOn;
        bool asked;
        UINT posted; // 0: nothing
    } cases[] = {
        {"asked, No", true, false, Shown, IDNO, 1, true, 0},
        {"asked, Yes", true, false, Shown, IDYES, 1, true, ID_APP_TUTORIAL_FIRST},
        {"switched off with No", true, false, OffNo, 0, 1, false, ID_APP_TIP_OF_THE_DAY},
        {"switched off with Yes", true, false, OffYes, 0, 1, false, ID_APP_TUTORIAL_FIRST},
        {"no tutorials", false, false, Shown, 0, 1, false, ID_APP_TIP_OF_THE_DAY},
        {"a tutorial offered already", true, true, Shown, 0, 1, false, ID_APP_TIP_OF_THE_DAY},
        {"no tutorials, no tip", false, false, Shown, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AfxClearModalAnswers();
        AfxGetAnsweredModalTexts().RemoveAll();
        g_aTutorials.RemoveAll();
        if (c.tutorials)
            g_aTutorials.Add(Scratch("1-First-Steps.pdf").c_str());
        CKnDoc::s_bTutorialOffered = c.offeredAlready ? TRUE : FALSE;
        GetMessageTypeStates().RemoveKey("RunTutorialPrompt");
        if (c.prompt != Shown)
            SuppressMessageType("RunTutorialPrompt", MB_YESNO, 0, c.prompt == OffYes ? IDYES : IDNO);
        g_nTipShowAtStartup = c.tipOn;
        g_bTipPosted = FALSE;
        if (c.asked)
            AfxPushModalAnswer("display a tutorial", c.answer);
        program.OfferStartUpSuggestion();
        EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "the question was asked";
        EXPECT_EQ(AfxGetAnsweredModalTexts().GetSize(), c.asked ? 1 : 0) << "one box at most";
        // What the start left for the main window to do once its message loop runs.
        std::vector<UINT> posted;
        MSG message = {};
        while (::PeekMessage(&message, main, WM_COMMAND, WM_COMMAND, PM_REMOVE | PM_NOYIELD))
            posted.push_back(LOWORD(message.wParam));
        EXPECT_EQ(posted, c.posted != 0 ? std::vector<UINT>{c.posted} : std::vector<UINT>{});
    }
    GetMessageTypeStates().RemoveKey("RunTutorialPrompt");
    g_aTutorials.Copy(savedTutorials);
    CKnDoc::s_bTutorialOffered = TRUE;
    g_nTipShowAtStartup = 1;
    AfxClearModalAnswers();
}

TEST(MainWindow, ASettingsChangeLetsGoOfUnusedPrinters)
{
    // the main window's class, as the program registers it
    WNDCLASS instanceClass = {};
    instanceClass.lpfnWndProc = ::DefWindowProc;
    instanceClass.hInstance = AfxGetInstanceHandle();
    instanceClass.lpszClassName = g_szInstanceWindowClass;
    AfxRegisterClass(&instanceClass);
    // A frame deletes itself when its window goes.
    CMainFrame& frame = *new CMainFrame;
    ASSERT_TRUE(frame.Create(nullptr, "Main"));
    FreeUnusedPrinterData();
    CPrinterConfig portrait, landscape;
    landscape.m_nOrientation = 1;
    CString error;
    CPrinterData* inUse = GetPrinterData(portrait, 0, error);
    ASSERT_NE(inUse, nullptr) << static_cast<LPCTSTR>(error);
    ReleasePrinterData(GetPrinterData(landscape, 0, error));
    EXPECT_EQ(GetCachedPrinterDataCount(), 2);
    frame.SendMessage(WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(GetCachedPrinterDataCount(), 1) << "the printer data in use stays";
    ReleasePrinterData(inUse);
    frame.SendMessage(WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(GetCachedPrinterDataCount(), 0);
    frame.DestroyWindow();
}

TEST(StartUp, ALastDatabaseThatNoLongerOpensGivesANewOne)
{
    CKnApp& program = StartedProgram();
    const std::string path = Scratch("not-a-database.sbd");
    WriteBytes(path, std::vector<char>(100, 'x'));
    g_bLoadLastFile = TRUE;
    program.m_pRecentFileList->Add(path.c_str());
    BoxTexts boxes;
    ASSERT_TRUE(program.OpenFirstDatabase());
    EXPECT_NE(boxes.All(), "") << "the failure is reported";
    CDocument* document = CurrentDocument(program);
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document->GetPathName(), "");
    EXPECT_NE(program.m_pMainWnd, nullptr);
    EXPECT_EQ(ReadBytes(path), std::vector<char>(100, 'x')) << "the file is left as it was";
}

// Yes to the kept copy offered for a damaged first database (the last one, or the one
// the command line names) opens that copy at once: no new database is made first, so
// no question how to start it, no sample data and no question whether to save it.
TEST(StartUp, TheVersionOfferedForADamagedFirstDatabaseOpensAtOnce)
{
    CKnApp& program = StartedProgram();
    const struct {
        const char* name;
        bool commandLine; // else the last database
    } cases[] = {{"the last database", false}, {"named on the command line", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteDatabase(c.commandLine ? "NamedDamaged.gzk" : "LastDamaged.gzk");
        const std::string version = path.substr(0, path.size() - 1) + "1";
        WriteBytes(version, ReadBytes(path));
        std::vector<char> damaged = ReadBytes(path);
        damaged[0] = 'X';
        WriteBytes(path, damaged);
        CKnCommandLineInfo& commandLine = GetCommandLineInfo();
        commandLine.Reset();
        if (c.commandLine)
            commandLine.ParseParam(path.c_str(), FALSE, TRUE);
        g_bLoadLastFile = TRUE;
        program.m_pRecentFileList->Add(c.commandLine ? Scratch("other.gzk").c_str() : path.c_str());
        AfxPushModalAnswer("Corrupt file", IDYES);
        BoxTexts boxes;
        ASSERT_TRUE(program.OpenFirstDatabase());
        CDocument* document = CurrentDocument(program);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(std::string(document->GetPathName()), version) << "Yes opens the version offered";
        EXPECT_FALSE(document->IsModified());
        AfxPumpUntilIdle();
        EXPECT_EQ(std::string(CurrentDocument(program)->GetPathName()), version);
        const std::string shown = boxes.All();
        EXPECT_NE(shown.find("Corrupt file"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("How would you like to start?"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Save changes"), std::string::npos) << shown;
        EXPECT_EQ(AfxGetModalAnswerCount(), 0);
        EXPECT_EQ(ReadBytes(path), damaged) << "the damaged file is left as it was";
        commandLine.Reset();
        AfxClearModalAnswers();
    }
}

TEST(StartUp, ADatabaseNamedOnTheCommandLineThatDoesNotOpenGivesANewOne)
{
    CKnApp& program = StartedProgram();
    const std::string path = Scratch("cut-short.sbd");
    std::vector<char> bytes = ReadBytes(WriteDatabase("whole.sbd"));
    bytes.resize(bytes.size() / 2);
    WriteBytes(path, bytes);
    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    commandLine.Reset();
    commandLine.ParseParam(path.c_str(), FALSE, TRUE);
    BoxTexts boxes;
    ASSERT_TRUE(program.OpenFirstDatabase());
    EXPECT_NE(boxes.All(), "");
    ASSERT_NE(CurrentDocument(program), nullptr);
    EXPECT_STREQ(CurrentDocument(program)->GetPathName(), "");
    commandLine.Reset();
}

// What is named on the command line but is no file on a disk (a folder, a fifo, a
// device) is refused at once in the program's words, and a new database opens in its
// place with nothing to save; so does an empty file, which opens as a new database.
TEST(StartUp, WhatIsNoDatabaseFileOnTheCommandLineGivesANewDatabaseWithNothingToSave)
{
    CKnApp& program = StartedProgram();
    const std::string folder = Scratch("folder.sbd");
    mkdir(folder.c_str(), 0700);
    const std::string fifo = Scratch("fifo.sbd");
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string empty = Scratch("empty.sbd");
    WriteBytes(empty, {});
    struct Case {
        std::string path;
        const char* message; // null: the file opens
    };
    const Case cases[] = {
        {folder, "is a folder, not a file"},
        {fifo, "is not a file that can be opened"},
        {"/dev/null", "is not a file that can be opened"},
        {empty, nullptr},
    };
    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        commandLine.Reset();
        commandLine.ParseParam(c.path.c_str(), FALSE, TRUE);
        BoxTexts boxes;
        // The new database that takes a refused file's place starts empty.
        if (c.message != nullptr)
            AfxPushModalAnswer(kNewDatabaseQuestion, IDCANCEL);
        ASSERT_TRUE(program.OpenFirstDatabase());
        CDocument* document = CurrentDocument(program);
        ASSERT_NE(document, nullptr);
        if (c.message != nullptr) {
            EXPECT_NE(boxes.All().find(c.path + " " + c.message), std::string::npos) << boxes.All();
            EXPECT_STREQ(document->GetPathName(), "");
        } else {
            EXPECT_STREQ(document->GetPathName(), c.path.c_str());
        }
        EXPECT_FALSE(document->IsModified());
    }
    commandLine.Reset();
    unlink(fifo.c_str());
    rmdir(folder.c_str());
}

// The command line as the system gives it (UTF-8): a database named in the code page
// (accents, the euro) opens under its own name and goes into the recently used list, from
// which it opens again; one whose name or folder holds characters that the program cannot
// keep is refused at once, with those characters named and the path as far as it can be
// shown, a new database takes its place, and the list stays as it was.
TEST(StartUp, NamesOnTheCommandLineOpenWholeOrAreRefusedWithTheirCharacters)
{
    CKnApp& program = StartedProgram();
    const std::vector<char> database = ReadBytes(WriteDatabase("names.sbd"));
    const std::string folder = Scratch("names.sbd").substr(0, Scratch("names.sbd").rfind('/'));
    std::filesystem::create_directory(folder + "/\xE7\x8A\xAC");
    const struct {
        const char* trace;
        std::string native; // as the shell passes it
        std::string shown;  // as the program holds it
        const char* named;  // nullptr: it opens
    } cases[] = {
        {"accents", "caf\xC3\xA9 M\xC3\xBCller.sbd", "caf\xE9 M\xFCller.sbd", nullptr},
        {"signs",
         "\xE2\x82\xAC Stra\xC3\x9F"
         "e \xC5\x92.sbd",
         "\x80 Stra\xDF"
         "e \x8C.sbd",
         nullptr},
        {"a Polish name",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA.sbd",
         "?\xF3"
         "d?.sbd",
         "\xC5\x81\xC2\xA0(U+0141), \xC5\xBA\xC2\xA0(U+017A)"},
        {"a folder named in Chinese", "\xE7\x8A\xAC/Dogs.sbd", "?/Dogs.sbd", "\xE7\x8A\xAC\xC2\xA0(U+72AC)"},
    };
    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        std::string native = folder + "/" + c.native;
        WriteBytes(native, database);
        const std::vector<char> before = ReadBytes(native);
        const std::string shown = folder + "/" + c.shown;
        const CString recentBefore = (*program.m_pRecentFileList)[0];
        commandLine.Reset();
        char programName[] = "stirpex";
        char* argv[] = {programName, native.data()};
        ParseProgramCommandLine(commandLine, 2, argv);
        BoxTexts boxes;
        if (c.named != nullptr)
            AfxPushModalAnswer(kNewDatabaseQuestion, IDCANCEL);
        ASSERT_TRUE(program.OpenFirstDatabase());
        commandLine.Reset();
        CDocument* document = CurrentDocument(program);
        ASSERT_NE(document, nullptr);
        if (c.named == nullptr) {
            EXPECT_EQ(boxes.All(), "");
            EXPECT_STREQ(document->GetPathName(), shown.c_str());
            EXPECT_STREQ((*program.m_pRecentFileList)[0], shown.c_str());
            // What the settings keep of the list reads back as the same name.
            CRecentFileList kept(0, "Recent File List", "File%d", 4);
            kept.ReadList();
            EXPECT_STREQ(kept[0], shown.c_str());
            // And the entry opens the database again.
            CloseMainWindow(program);
            EXPECT_TRUE(program.OnOpenRecentFile(ID_FILE_MRU_FILE1));
            ASSERT_NE(CurrentDocument(program), nullptr);
            EXPECT_STREQ(CurrentDocument(program)->GetPathName(), shown.c_str());
            EXPECT_STREQ((*program.m_pRecentFileList)[0], shown.c_str());
        } else {
            // As the box shows it: each character itself, beside its code.
            const std::string all = AfxShownTextToUtf8(boxes.All().c_str());
            EXPECT_NE(all.find("\n" + CStringToUtf8(shown.c_str()) + "\n"), std::string::npos) << all;
            EXPECT_NE(all.find(std::string("in a name: ") + c.named + " (each"), std::string::npos) << all;
            EXPECT_EQ(all.find("Cannot find"), std::string::npos) << all;
            EXPECT_STREQ(document->GetPathName(), "");
            EXPECT_STREQ((*program.m_pRecentFileList)[0], recentBefore) << "the list is as it was";
            EXPECT_FALSE(std::filesystem::exists(shown)) << "nothing is written under the name shown";
        }
        EXPECT_EQ(ReadBytes(native), before) << "the database is as it was";
        CloseMainWindow(program);
    }
    std::filesystem::remove_all(folder + "/\xE7\x8A\xAC");
}

// A path too long for one line of the box is broken over several lines at its "/"
// separators, and the box grows to show all of them: none of it is cut off.
TEST(StartUp, AVeryLongPathIsShownWholeInTheBox)
{
    CKnApp& program = StartedProgram();
    std::string path = Scratch("");
    while (path.size() < 400)
        path += "AFolderOfBreedingRecordsKeptOverTheYears/";
    path += "Kennel.sbd";
    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    commandLine.Reset();
    commandLine.ParseParam(path.c_str(), FALSE, TRUE);
    int nLines = 0;
    std::string shown;
    AfxPushModalAnswer("Kennel.sbd", [&](CWnd* box) {
        GrabPicture(*box, "long_path_box");
        CWnd* text = nullptr;
        for (CWnd* child = box->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
            CString content;
            child->GetWindowText(content);
            if (content.Find("Kennel.sbd") >= 0)
                text = child;
        }
        EXPECT_NE(text, nullptr);
        if (text == nullptr)
            return IDOK;
        CString content;
        text->GetWindowText(content);
        shown = static_cast<LPCTSTR>(content);
        CRect client;
        text->GetClientRect(&client);
        CClientDC dc(text);
        CFont* oldFont = dc.SelectObject(text->GetFont());
        // Laid out as the box lays it out, the text fits the box's text whole.
        CRect needed(0, 0, client.Width(), 0);
        dc.DrawText(content, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_LE(needed.Width(), client.Width()) << static_cast<LPCTSTR>(content);
        EXPECT_LE(needed.Height(), client.Height()) << static_cast<LPCTSTR>(content);
        nLines = needed.Height() / std::max(1, static_cast<int>(dc.GetTextExtent("Ag").cy));
        dc.SelectObject(oldFont);
        return IDOK;
    });
    ASSERT_TRUE(program.OpenFirstDatabase());
    commandLine.Reset();
    EXPECT_GT(nLines, 3);
    // Every character of the path is there, only line breaks added.
    std::string joined;
    for (char ch : shown)
        if (ch != '\n')
            joined += ch;
    EXPECT_NE(joined.find(path), std::string::npos) << shown;
}

TEST(StartUp, ADatabaseNamedOnTheCommandLineOpensInsteadOfTheLastOne)
{
    CKnApp& program = StartedProgram();
    g_bLoadLastFile = TRUE;
    program.m_pRecentFileList->Add(WriteDatabase("recent.sbd").c_str());
    const std::string named = WriteDatabase("named.sbd");
    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    commandLine.Reset();
    commandLine.ParseParam(named.c_str(), FALSE, TRUE);
    ASSERT_TRUE(program.OpenFirstDatabase());
    ASSERT_NE(CurrentDocument(program), nullptr);
    EXPECT_STREQ(CurrentDocument(program)->GetPathName(), named.c_str());
    commandLine.Reset();
}

// A shell passes the name as typed: the database is kept under its full path, so the
// program's save writes it where it was opened, whatever the current folder is by then.
TEST(StartUp, ADatabaseNamedRelativeToTheCurrentFolderIsSavedWhereItWasOpened)
{
    CKnApp& program = StartedProgram();
    const std::string named = WriteDatabase("relative.sbd");
    const std::string folder = named.substr(0, named.rfind('/'));
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    char physical[4096];
    ASSERT_NE(getcwd(physical, sizeof physical), nullptr);
    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    commandLine.Reset();
    commandLine.ParseParam("./relative.sbd", FALSE, TRUE);
    const bool opened = program.OpenFirstDatabase() != FALSE;
    commandLine.Reset();
    ASSERT_EQ(chdir(old), 0);
    ASSERT_TRUE(opened);
    auto* database = dynamic_cast<CKnDoc*>(CurrentDocument(program));
    ASSERT_NE(database, nullptr);
    EXPECT_STREQ(database->GetPathName(), (std::string(physical) + "/relative.sbd").c_str());

    CEnt* pEnt = database->GetAnimals().CreateRecordObject();
    pEnt->SetTextField(a_str_name, "Saved Where Opened");
    database->GetAnimals().AddRecord(pEnt);
    database->SetModifiedFlag(TRUE);
    ASSERT_TRUE(database->DoFileSave());
    CKnDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(named.c_str()));
    EXPECT_EQ(reopened.GetAnimals().GetAllocationMap().GetCount(), 1);
}

// A database left unsaved when the desktop session ended is restored in
// place of the last database before that one opens.
TEST(StartUp, ASavedSessionIsOfferedBeforeTheLastDatabaseOpens)
{
    CKnApp& program = StartedProgram();
    const std::string path = WriteDatabase("restored.gzk");
    const std::vector<char> saved = ReadBytes(path);
    CKnDoc changed;
    ASSERT_TRUE(StartEmptyDatabase(changed));
    changed.SetHasOwnTerminology(TRUE);
    changed.GetTerminology().SetAt("Dog", "Hound");
    const std::string recovered = Scratch("recovered.gzk");
    ASSERT_TRUE(changed.OnSaveDocument(recovered.c_str()));
    const std::string session = CombinePath(g_strDataFolder, "savedsession-20261212183005-1.gzk").GetString();
    WriteBytes(session, ReadBytes(recovered));
    std::remove(recovered.c_str());
    {
        std::ofstream desc(session + "-desc");
        desc << "path=" << path << "\nrecords=0\nchanges=0\n";
    }
    const std::vector<char> sessionBytes = ReadBytes(session);
    g_bLoadLastFile = TRUE;
    program.m_pRecentFileList->Add(path.c_str());
    bool asked = false;
    AfxPushModalAnswer("What do you want to do?", [&asked](CWnd* wnd) {
        asked = true;
        wnd->SendMessage(WM_COMMAND, IDOK); // the first answer, restore, is chosen
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(program.OpenFirstDatabase());
    EXPECT_TRUE(asked);
    EXPECT_FALSE(std::ifstream(session).good()) << "the session is used up";
    EXPECT_EQ(ReadBytes(path), sessionBytes);
    EXPECT_EQ(ReadBytes(Scratch("restored-Previous.gzk")), saved);
    auto* document = dynamic_cast<CKnDoc*>(CurrentDocument(program));
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document->GetPathName(), path.c_str());
    EXPECT_TRUE(document->HasOwnTerminology());
    std::remove(Scratch("restored-Previous.gzk").c_str());
}

// The database a command chose (the database locator's) opens once the
// command has ended, as a normal open.
TEST(StartUp, ADatabaseChosenByACommandOpensOnceTheCommandHasEnded)
{
    CKnApp& program = StartedProgram();
    if (program.m_pMainWnd == nullptr) {
        ASSERT_TRUE(program.OpenFirstDatabase());
    }
    const std::string path = WriteDatabase("located.gzk");
    // Every layer above the documents layer, and above the toolkit, has installed its
    // interface at start-up.
    EXPECT_TRUE(IsDocumentOutputLayerInstalled());
    EXPECT_TRUE(IsDocumentFormsLayerInstalled());
    EXPECT_TRUE(IsDocumentInterchangeLayerInstalled());
    EXPECT_TRUE(IsToolkitOutputLayerInstalled());
    EXPECT_TRUE(IsToolkitProgramInstalled());
    ASSERT_TRUE(IsDocumentProgramInstalled());
    GetDocumentProgram().OpenDatabaseLater(path.c_str());
    EXPECT_STRNE(CurrentDocument(program)->GetPathName(), path.c_str()) << "not while the command runs";
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
    ASSERT_NE(CurrentDocument(program), nullptr);
    EXPECT_STREQ(CurrentDocument(program)->GetPathName(), path.c_str());
    EXPECT_TRUE(g_strPendingDatabaseFile.IsEmpty());
}

TEST(StartUp, ReadOnlyDatabaseIsNamedInItsWarning)
{
    CKnApp& program = StartedProgram();
    const std::string path = WriteDatabase("read-only.sbd");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    BoxTexts boxes;
    ASSERT_NE(program.OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_NE(boxes.All().find(path + " is a read only file, and so any changes you make cannot be saved to this "
                                      "location."),
              std::string::npos)
        << boxes.All();
}

TEST(StartUp, TheIdlePassRunsTheDatabasesIdleWork)
{
    CKnApp& program = StartedProgram();
    CKnDoc database;
    ASSERT_TRUE(StartEmptyDatabase(database));
    database.SetModifiedFlag(TRUE);
    const int nMinutes = CKnDoc::s_nAutoSaveMinutes;
    CKnDoc::s_nAutoSaveMinutes = 5;
    // A changed database arms its autosave in the program's idle pass.
    EXPECT_TRUE(program.OnIdle(0));
    EXPECT_TRUE(database.m_bAutosaveArmed);
    CKnDoc::s_nAutoSaveMinutes = nMinutes;
    database.SetModifiedFlag(FALSE);
}

// The window that asks for the name comes unannounced in the middle of other work: a
// message says first why it comes; a Save As of the user's own has no such message.
TEST(StartUp, AnAutosaveOfAnUntitledDatabaseSaysWhyThenAsksForItsNameUnderItsOwnTitle)
{
    CKnApp& program = StartedProgram();
    CCommandLineInfo fresh;
    ASSERT_TRUE(program.ProcessShellCommand(fresh));
    auto* pDoc = dynamic_cast<CKnDoc*>(CurrentDocument(program));
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag(TRUE);
    const int nMinutes = CKnDoc::s_nAutoSaveMinutes;
    CKnDoc::s_nAutoSaveMinutes = 7;
    std::vector<std::string> shown;
    const auto readTitle = [&shown](CFileDialog& dialog) {
        shown.emplace_back(dialog.m_ofn.lpstrTitle != nullptr ? dialog.m_ofn.lpstrTitle : "");
    };
    BoxTexts boxes;
    AfxPushModalAnswer("has not been saved to a file yet", [&shown](CWnd*) {
        shown.emplace_back("the message");
        return IDOK;
    });
    AfxPushFileDialogUser(readTitle);
    pDoc->FileAutoSave();
    AfxPushFileDialogUser(readTitle);
    pDoc->DoSave(nullptr);
    CKnDoc::s_nAutoSaveMinutes = nMinutes;
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"the message", "Autosave Stirpex Database As", "Save As"}));
    EXPECT_NE(boxes.All().find("It is time to save your work automatically, but this new database has not been saved "
                               "to a file yet."),
              std::string::npos)
        << boxes.All();
    EXPECT_NE(boxes.All().find("you are asked again in 7 minute(s)."), std::string::npos) << boxes.All();
    EXPECT_TRUE(pDoc->IsModified());
    pDoc->SetModifiedFlag(FALSE);
}

TEST(StartUp, OpenedFileDisplayNames)
{
    EXPECT_STREQ(GetOpenedFileDisplayName("e:\\Dogs\\kennel.sbd"), "'kennel.sbd' on drive E:");
    EXPECT_STREQ(GetOpenedFileDisplayName("\\\\server\\share\\kennel.sbd"), "\\\\server\\share\\kennel.sbd");
    EXPECT_STREQ(GetOpenedFileDisplayName("/home/breeder/kennel.sbd"), "/home/breeder/kennel.sbd");
}

TEST(StartUp, AnOlderVersionsDatabaseOffersACopy)
{
    CKnApp& program = StartedProgram();
    const std::string path = Scratch("older.sbd");
    std::vector<char> bytes = ReadBytes(WriteDatabase("current.sbd"));
    ASSERT_GT(bytes.size(), 18u);
    // the build number of the header: 410 in place of 420
    bytes[14] = static_cast<char>(0x9A);
    bytes[15] = 0x01;
    WriteBytes(path, bytes);
    const std::string copy = Scratch("older-copy.sbd");
    // a copy made before, overwritten after the question
    WriteBytes(copy, std::vector<char>(10, 'x'));
    const auto earlier = std::filesystem::last_write_time(path) - std::chrono::hours(48);
    std::filesystem::last_write_time(path, earlier);
    AfxPushModalAnswer("was last written by an earlier version", IDYES);
    // the same file first: refused, and asked again
    AfxPushFileDialogAnswer(path.c_str());
    AfxPushFileDialogAnswer(copy.c_str());
    AfxPushModalAnswer("older-copy.sbd already exists.\n\nDo you want to overwrite it?", IDYES);
    BoxTexts boxes;
    ASSERT_NE(program.OpenDocumentFile(path.c_str()), nullptr);
    const std::string all = boxes.All();
    EXPECT_NE(all.find(path +
                       " was last written by an earlier version of Stirpex (4.10).\n\nIf you save this file "
                       "with the current version (" +
                       StirpexVersionNumber() + ")"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("Source and destination file paths are the same."), std::string::npos) << all;
    EXPECT_EQ(ReadBytes(copy), bytes);
    // to the second: the file times the copy sets are kept in whole seconds here
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(copy)),
              std::chrono::floor<std::chrono::seconds>(earlier))
        << "the copy keeps the time of the file it copies";
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
}

TEST(StartUp, TheCopyOfAnOlderVersionsDatabaseAsksBeforeOverwriting)
{
    CKnApp& program = StartedProgram();
    const std::string path = Scratch("older-again.sbd");
    std::vector<char> bytes = ReadBytes(WriteDatabase("current-again.sbd"));
    ASSERT_GT(bytes.size(), 18u);
    bytes[14] = static_cast<char>(0x9A);
    bytes[15] = 0x01;
    WriteBytes(path, bytes);
    const std::string copy = Scratch("older-again-copy.sbd");
    const std::vector<char> kept = {'k', 'e', 'p', 't'};
    WriteBytes(copy, kept);
    // No keeps the file there and asks for another name; Yes writes over it.
    AfxPushModalAnswer("was last written by an earlier version", IDYES);
    AfxPushFileDialogAnswer(copy.c_str());
    AfxPushModalAnswer("Do you want to overwrite it?", IDNO);
    AfxPushFileDialogAnswer("");
    BoxTexts boxes;
    ASSERT_NE(program.OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_NE(boxes.All().find(copy + " already exists.\n\nDo you want to overwrite it?"), std::string::npos)
        << boxes.All();
    EXPECT_EQ(ReadBytes(copy), kept);
    const std::string second = Scratch("older-again-2.sbd");
    WriteBytes(second, bytes);
    AfxPushModalAnswer("was last written by an earlier version", IDYES);
    AfxPushFileDialogAnswer(copy.c_str());
    AfxPushModalAnswer("Do you want to overwrite it?", IDYES);
    ASSERT_NE(program.OpenDocumentFile(second.c_str()), nullptr);
    EXPECT_EQ(ReadBytes(copy), bytes);
}

TEST(StartUp, TheSetUpRunSaysWhenNoPrinterCanBeUsed)
{
    BoxTexts boxes;
    EXPECT_TRUE(CheckPrinterForSetUp()) << "the PDF file printer is always there";
    EXPECT_EQ(boxes.All(), "");
    // no default printer at all
    AfxSetSystemProfileValue("windows", "device", nullptr);
    EXPECT_FALSE(CheckPrinterForSetUp());
    AfxResetSystemProfile();
    EXPECT_NE(boxes.All().find("Your computer either does not have a printer set up, or there is a problem accessing "
                               "it.\n\nPrint operations will be unavailable."),
              std::string::npos)
        << boxes.All();
}

TEST(StartUp, TheScreenMustHoldTheMainWindow)
{
    BoxTexts boxes;
    EXPECT_TRUE(CheckScreenSize(800, 600));
    EXPECT_EQ(boxes.All(), "");
    EXPECT_FALSE(CheckScreenSize(800, 599));
    EXPECT_NE(boxes.All().find("Your computer is currently using 800x599."), std::string::npos) << boxes.All();
}

TEST(StartUp, TheRecordsLayerReadsTheStoredPreferencesAndTheBreedsSwitch)
{
    CKnApp& program = StartedProgram();
    struct Case {
        int threshold, useCache, generations, autoCheck;
        int expectedThreshold, expectedGenerations;
    };
    // as stored, then the limits, then values edited out of range by hand
    const Case cases[] = {
        {60, 0, 14, 1, 60, 14}, {5, 1, 2, 0, 5, 2},       {100, 0, 20, 1, 100, 20},
        {0, 1, 500, 0, 5, 20},  {1000, 0, -3, 1, 100, 2},
    };
    for (const Case& stored : cases) {
        SCOPED_TRACE(stored.threshold);
        program.WriteProfileInt("Preferences", "SimilarityThreshold", stored.threshold);
        program.WriteProfileInt("Preferences", "UseNameSimilarityCache", stored.useCache);
        program.WriteProfileInt("Preferences", "InbreedingGens", stored.generations);
        program.WriteProfileInt("Preferences", "AutoSimilarityCheckOnAddOrUpdateAnimal", stored.autoCheck);
        program.WriteProfileInt("Preferences", "CoalesceMultipleSpaces", !stored.useCache);
        g_bBreeds = stored.autoCheck;
        GetAnimalPreferences() = CAnimalPreferences{};
        CAnimalRegTransientState::s_bTitleCaseBreeds = !g_bBreeds;
        ASSERT_TRUE(program.LoadSettingsAndTables());
        const CAnimalPreferences& records = GetAnimalPreferences();
        EXPECT_EQ(records.nSimilarityThreshold, stored.expectedThreshold);
        EXPECT_EQ(records.bUseNameSimilarityCache, stored.useCache);
        EXPECT_EQ(records.nInbreedingGenerations, stored.expectedGenerations);
        EXPECT_EQ(records.bAutoSimilarityCheck, stored.autoCheck);
        EXPECT_EQ(CAnimalRegTransientState::s_bTitleCaseBreeds, g_bBreeds);
        EXPECT_EQ(GetEntPagePreferences().bCoalesceMultipleSpaces, !stored.useCache);
        // the contact page offers the program's country list
        ASSERT_EQ(GetEntPagePreferences().countries.GetSize(), g_aCountries.GetSize());
        EXPECT_GT(g_aCountries.GetSize(), 0);
    }
    program.WriteProfileInt("Preferences", "SimilarityThreshold", 85);
    program.WriteProfileInt("Preferences", "UseNameSimilarityCache", 1);
    program.WriteProfileInt("Preferences", "InbreedingGens", 10);
    program.WriteProfileInt("Preferences", "AutoSimilarityCheckOnAddOrUpdateAnimal", 0);
    program.WriteProfileInt("Preferences", "CoalesceMultipleSpaces", 1);
    g_bBreeds = FALSE;
    ExchangePreferences(nullptr, TRUE);
    PassPreferencesToRecords();
}

// The program beside this test program, run with the same settings and folders.
pid_t StartProgramCopy(const std::vector<std::string>& args)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return -1;
    std::string program(self, static_cast<size_t>(length));
    program = program.substr(0, program.rfind('/')) + "/stirpex";
    std::vector<std::string> copies = args;
    std::vector<char*> argv{program.data()};
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Waits up to `seconds` for the process to end; its exit status, or -1 while it runs.
int WaitForExit(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 20; i++) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(50000);
    }
    return -1;
}

// A folder of this process (the temporary folder, the runtime folder) switched to another
// until the switch goes: the tests after the one that switched it keep their files in the
// process's own again.
class FolderSwitch {
public:
    FolderSwitch(const char* variable, const std::string& folder) : m_strVariable(variable)
    {
        const char* own = getenv(variable);
        m_bHadOwn = own != nullptr;
        m_strOwn = own != nullptr ? own : "";
        setenv(variable, folder.c_str(), 1);
    }
    ~FolderSwitch()
    {
        if (m_bHadOwn)
            setenv(m_strVariable.c_str(), m_strOwn.c_str(), 1);
        else
            unsetenv(m_strVariable.c_str());
    }
    FolderSwitch(const FolderSwitch&) = delete;
    FolderSwitch& operator=(const FolderSwitch&) = delete;

private:
    std::string m_strVariable;
    bool m_bHadOwn = false;
    std::string m_strOwn;
};

TEST(StartUp, ASecondCopyBringsTheFirstForwardAndEnds)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The copies meet through a socket in the runtime folder: one of their own.
    const std::string folder = Scratch("copies");
    mkdir(folder.c_str(), 0700);
    const FolderSwitch copiesFolder("XDG_RUNTIME_DIR", folder);
    const FolderSwitch temporaryFolder("TMPDIR", folder);
    const pid_t first = StartProgramCopy({});
    ASSERT_GT(first, 0);
    // the first copy announces itself once its start-up has run
    bool running = false;
    for (int i = 0; i < 200 && !running; i++) {
        running = AfxFindWindowOfOtherInstance(g_szInstanceWindowClass) != nullptr;
        if (!running)
            usleep(50000);
    }
    EXPECT_TRUE(running);
    EXPECT_FALSE(FindRunningInstance());
    const pid_t second = StartProgramCopy({"-goto Rex"});
    ASSERT_GT(second, 0);
    const int secondStatus = WaitForExit(second, 20);
    EXPECT_GE(secondStatus, 0) << "the second copy ends";
    if (secondStatus < 0) {
        kill(second, SIGTERM);
        WaitForExit(second, 20);
    }
    EXPECT_EQ(WaitForExit(first, 1), -1) << "the first copy runs on";
    kill(first, SIGTERM);
    EXPECT_GE(WaitForExit(first, 20), 0);
}

} // namespace

namespace {

// Records the commands the main window is sent.
class CCommandFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // commands only, not the controls' notifications
        if (lParam == 0)
            commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

TEST(IdleAndKeys, DeleteDeletesTheRecordExceptInTheFindBox)
{
    CKnApp& program = *GetKnApp();
    CWnd* before = program.m_pMainWnd;
    // A frame deletes itself when its window goes.
    CCommandFrame& frame = *new CCommandFrame;
    ASSERT_TRUE(frame.Create(nullptr, "Main"));
    program.m_pMainWnd = &frame;
    CEdit findBox, other;
    ASSERT_TRUE(findBox.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &frame, 40042));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 50, 50), &frame, 1001));
    frame.ShowWindow(SW_SHOW);
    MSG key = {};
    key.message = WM_KEYDOWN;
    key.wParam = VK_DELETE;

    findBox.SetFocus();
    key.hwnd = findBox.m_hWnd;
    EXPECT_FALSE(program.PreTranslateMessage(&key)) << "the find box edits its text";
    other.SetFocus();
    key.hwnd = other.m_hWnd;
    EXPECT_TRUE(program.PreTranslateMessage(&key));
    AfxPumpUntilIdle();
    const std::vector<UINT> commands = frame.commands;
    program.m_pMainWnd = before;
    frame.DestroyWindow();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], 33215u);
}

TEST(IdleAndKeys, MouseMessagesNeverStartTheIdleWorkAgain)
{
    CKnApp& program = *GetKnApp();
    for (UINT message : {0x200u, 0x201u, 0x20Au, 0x20Eu, 0xA0u, 0xA9u}) {
        MSG msg = {};
        msg.message = message;
        EXPECT_FALSE(program.IsIdleMessage(&msg)) << message;
    }
    MSG key = {};
    key.message = WM_KEYDOWN;
    EXPECT_TRUE(program.IsIdleMessage(&key));
}

TEST(IdleAndKeys, TheIdlePassLetsDialogsShowAgain)
{
    g_bSuppressDialogs = TRUE;
    GetKnApp()->OnIdle(0);
    EXPECT_FALSE(g_bSuppressDialogs);
}

// The fonts of a first printed page are prepared only once the main window shows, a
// slice per call, and the idle pass ends when they are done.
TEST(IdleAndKeys, TheIdlePassPreparesTheFirstPageFontsOnceTheMainWindowShows)
{
    CKnApp& program = *GetKnApp();
    CWnd* before = program.m_pMainWnd;
    CCommandFrame& frame = *new CCommandFrame;
    ASSERT_TRUE(frame.Create(nullptr, "Main"));
    program.m_pMainWnd = &frame;
    const BOOL hiddenMore = program.OnIdle(1);
    frame.ShowWindow(SW_SHOW);
    LONG count = 0;
    while (program.OnIdle(count) && count < 1000)
        ++count;
    const BOOL fontsLeft = PrepareFirstPageFonts();
    program.m_pMainWnd = before;
    frame.DestroyWindow();
    EXPECT_FALSE(hiddenMore) << "nothing is prepared behind a hidden window";
    EXPECT_LT(count, 1000) << "the idle pass ends";
    EXPECT_FALSE(fontsLeft) << "with the fonts all prepared";
}

// Set in the new process that runs the first chart's test: the process's first chart is
// prepared once, by whichever test shows animals first in a process that runs them all.
constexpr const char* FIRST_CHART_CHILD = "STIRPEX_FIRST_CHART_CHILD";

// A first pedigree chart is prepared in the idle pass only once the main window shows a
// database with animals.
TEST(IdleAndKeys, TheIdlePassPreparesAFirstChartOnceTheWindowShowsAnimals)
{
    EXPECT_TRUE(RunTestInNewProcess("IdleAndKeysChild.TheIdlePassPreparesAFirstChartOnceTheWindowShowsAnimals",
                                    {{FIRST_CHART_CHILD, "1"}}));
}

TEST(IdleAndKeysChild, TheIdlePassPreparesAFirstChartOnceTheWindowShowsAnimals)
{
    if (std::getenv(FIRST_CHART_CHILD) == nullptr)
        GTEST_SKIP()
            << "runs in the new process that IdleAndKeys.TheIdlePassPreparesAFirstChartOnceTheWindowShowsAnimals "
               "starts";
    CKnApp& program = StartedProgram();
    AfxPushModalAnswer("A new database has no filename until you save it", IDOK);
    program.OnFileNew();
    ASSERT_NE(program.m_pMainWnd, nullptr);
    auto* database = dynamic_cast<CKnDoc*>(CurrentDocument(program));
    ASSERT_NE(database, nullptr);
    const DWORD sire = AddAnimal(*database, "Wendover Regent", 1);
    const DWORD dam = AddAnimal(*database, "Dralec Morning Star", 0);
    AddAnimal(*database, "Dralec Sovereign", 1, sire, dam);
    auto idle = [&program]() {
        for (LONG count = 0; program.OnIdle(count) && count < 1000;)
            ++count;
    };
    program.m_pMainWnd->ShowWindow(SW_HIDE);
    idle();
    const BOOL preparedHidden = IsFirstChartPrepared();
    program.m_pMainWnd->ShowWindow(SW_SHOW);
    idle();
    EXPECT_FALSE(preparedHidden) << "nothing is prepared behind a hidden window";
    EXPECT_TRUE(IsFirstChartPrepared());
    program.m_pMainWnd->DestroyWindow();
    program.m_pMainWnd = nullptr;
}

} // namespace

namespace {

TEST(CrashReport, EndsWithAFailureStatusAndLogsTheCrash)
{
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // named alike in the child, which runs this test again in a process of its own
    const char* tmp = getenv("TMPDIR");
    const std::string log = std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-crash-report-test.err";
    // The program's own crash handler is in place from its start.
    EXPECT_EXIT(
        {
            SetCrashReportLog(log.c_str(), "Stirpex Breeder Edition 1, v4.20");
            raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(128 + SIGSEGV), "");
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Stirpex Breeder Edition 1, v4.20"), std::string::npos) << text;
}

} // namespace

namespace {

// The program's start-up gives the text fields the import's lookup tables: a column
// whose options name a table maps its texts through it.
TEST(StartUp, ImportedTextsAreLookedUpInTheTableTheirColumnNames)
{
    StartedProgram();
    const std::string table = ScratchPath("breed-lookup.txt");
    std::ofstream(table) << "lab,Labrador Retriever\n";
    CTextImportOptions options;
    options.m_strLookupTable = table.c_str();
    const CString strOptions = FormatTextImportOptions(options);
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : {Case{"Lab", "Labrador Retriever"}, Case{"Poodle", "Poodle"}}) {
        CTextFieldVal prototype(a_str_breed);
        CFieldValArray values;
        ASSERT_EQ(1, prototype.DecodeImportText(nullptr, c.text, strOptions, values));
        EXPECT_EQ(std::string(c.expected), std::string(static_cast<CTextFieldVal*>(values[0])->m_value)) << c.text;
    }
    ClearImportLookupTables();
    std::remove(table.c_str());
}

} // namespace

// The matrix extents, which no window of this program uses, are loaded at start-up and
// saved back with the other settings, so a settings file keeps them.
TEST(StartUp, MatrixWindowExtentsAreSavedWithTheOtherSettings)
{
    StartedProgram();
    g_mapMatrixExtents.SetAt("Matrix.Cell", 37);
    g_mapMatrixStrings.SetAt("Kept", "as it was");
    RunSettingsCallbacks(FALSE);
    CNamedIntMap extents;
    GetProfileIntMap("MatrixWindows", "Extents", nullptr, extents);
    CNamedStringMap strings;
    GetProfileStringMap("MatrixWindows", "Strings", nullptr, strings);
    int cell = 0;
    EXPECT_TRUE(extents.Lookup("Matrix.Cell", cell));
    EXPECT_EQ(37, cell);
    CString kept;
    EXPECT_TRUE(strings.Lookup("Kept", kept));
    EXPECT_EQ(CString("as it was"), kept);
    g_mapMatrixExtents.RemoveAll();
    g_mapMatrixStrings.RemoveAll();
}
