// A second start of the program while a copy runs (what a file manager's double-click
// does): the running copy opens the database handed on, asking about unsaved changes as
// Open does, or the second start says why not. Two copies that run side by side show
// each other's recent databases. Each copy is a process of its own: the running copy
// and the second start that has to answer a box are this test program in a stage of
// its own, the other second start is the program itself.
#include "app/kn_app.h"
#include "app/kn_command_line_info.h"
#include "app/main_frame.h"
#include "app/shell_globals.h"
#include "document/kn_doc.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/recent_file_list.h"
#include "platform/gui/window_class.h"
#include "tests/app/sample_kennel.h"
#include "tests/app/started_program.h"
#include "tests/document/doc_test_util.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kStage = "STIRPEX_SECOND_START_STAGE";
constexpr const char* kFolder = "STIRPEX_SECOND_START_FOLDER";

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteMarker(const std::string& folder, const char* marker, const std::string& text = std::string())
{
    const std::string path = folder + "/" + marker;
    std::ofstream(path + ".new") << text;
    fs::rename(path + ".new", path);
}

// Lets the loop run, as while the user does nothing, until `done` or two minutes have
// passed (longer than the test waits for anything).
void PumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Everything every box of this process showed, one after the other.
std::string BoxesShown()
{
    std::string all;
    for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); ++i)
        all += std::string(static_cast<LPCTSTR>(AfxGetAnsweredModalTexts()[i])) + "\n";
    return all;
}

// The running copy: Alpha open with changes not saved, its main window shown, announced
// to other copies as the program announces itself. In the busy stage a box stays open
// over the main window until the test says "release". It runs the program's own loop
// until Beta is its database (or the test says "stop"), and writes which database it
// has then, and the boxes it showed.
[[noreturn]] void RunTheRunningCopy(const std::string& stage, const std::string& folder)
{
    CKnApp& program = StartedProgram();
    WNDCLASS instanceClass = {};
    instanceClass.lpfnWndProc = ::DefWindowProc;
    instanceClass.hInstance = AfxGetInstanceHandle();
    instanceClass.lpszClassName = g_szInstanceWindowClass;
    AfxRegisterClass(&instanceClass);
    AfxClearModalAnswers();
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    g_bLoadLastFile = FALSE;
    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    commandLine.Reset();
    commandLine.m_nShellCommand = CCommandLineInfo::FileOpen;
    commandLine.m_strFileName = (folder + "/Alpha.gzk").c_str();
    if (!program.OpenFirstDatabase()) {
        WriteMarker(folder, "failed", "Alpha did not open");
        _exit(90);
    }
    program.ShowMainWindow();
    CDocument* alpha = static_cast<CFrameWnd*>(program.m_pMainWnd)->GetActiveDocument();
    alpha->SetModifiedFlag(TRUE); // work the user has not saved
    AfxGetAnsweredModalTexts().RemoveAll();
    // Open asks first: the changes are not saved.
    AfxPushModalAnswer("Save changes to", IDNO);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CDocument* now = static_cast<CFrameWnd*>(program.m_pMainWnd)->GetActiveDocument();
        const std::string path = now != nullptr ? now->GetPathName().GetString() : "";
        if (path != folder + "/Beta.gzk" && !fs::exists(folder + "/stop"))
            return;
        watch.stop();
        WriteMarker(folder, "boxes", BoxesShown());
        WriteMarker(folder, "opened", path);
        ::PostQuitMessage(0);
    });
    watch.start(20);
    QTimer::singleShot(0, [&] {
        if (stage != "busy") {
            WriteMarker(folder, "ready");
            return;
        }
        AfxPushModalAnswer("Busy with a question", [&](CWnd*) {
            WriteMarker(folder, "ready");
            PumpUntil([&] { return fs::exists(folder + "/release"); });
            return IDOK;
        });
        AfxMessageBox("Busy with a question", MB_OK);
    });
    program.Run();
    std::fflush(nullptr);
    _exit(0);
}

// The second start as the program makes it, for a command line naming `database`
// (relative to the folder): it writes whether it found the running copy and the boxes it
// showed, each answered OK.
[[noreturn]] void RunTheSecondStart(const std::string& database, const std::string& folder)
{
    StartedProgram();
    AfxClearModalAnswers();
    AfxSetUnansweredModalResult(TRUE, IDOK);
    fs::current_path(folder);
    std::string program = "stirpex";
    std::string named = database;
    char* argv[] = {program.data(), named.data(), nullptr};
    GetCommandLineInfo().Reset();
    ParseProgramCommandLine(GetCommandLineInfo(), 2, argv);
    AfxGetAnsweredModalTexts().RemoveAll();
    AfxPushModalAnswer("", IDOK);
    const BOOL alone = FindRunningInstance();
    WriteMarker(folder, "told", std::string(alone ? "alone" : "found") + "\n" + BoxesShown());
    std::fflush(nullptr);
    _exit(0);
}

// A process started with the environment given on top of this one's; -1 when it did
// not start.
pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, const std::string& folder)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = name == "TEST_PREMATURE_EXIT_FILE";
        for (const std::string& given : environment)
            replaced = replaced || given.substr(0, given.find('=')) == name;
        if (!replaced)
            variables.push_back(text);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> env;
    for (std::string& text : variables)
        env.push_back(text.data());
    env.push_back(nullptr);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const std::string log = folder + "/" + fs::path(program).filename().string() + "-" + std::to_string(::getpid()) +
                            "-" + std::to_string(rand()) + ".log";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to `seconds` for the process to end; its exit status, or -1 while it runs.
int WaitForEnd(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(50000);
    }
    return -1;
}

void EndAtOnce(pid_t pid)
{
    if (pid > 0 && WaitForEnd(pid, 0) < 0) {
        kill(pid, SIGKILL);
        WaitForEnd(pid, 20);
    }
}

bool WaitForFile(const std::string& path, pid_t writer)
{
    for (int i = 0; i < 2400; ++i) {
        if (fs::exists(path))
            return true;
        int status = 0;
        if (waitpid(writer, &status, WNOHANG) == writer)
            return fs::exists(path);
        usleep(50000);
    }
    return false;
}

std::string ThisProgram()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
}

void WriteDatabaseTo(const std::string& path)
{
    CBoxScript quiet;
    CKnDoc database;
    ASSERT_TRUE(StartEmptyDatabase(database));
    ASSERT_TRUE(database.OnSaveDocument(path.c_str()));
}

// Alpha is open in a copy with changes not saved. `stirpex Beta.gzk`, started in Beta's
// folder, hands Beta on and ends: the copy asks about Alpha's changes as Open does, then
// opens Beta. While a box is open in the running copy, the second start says why Beta
// was not opened there; once the box is gone, Beta is handed on. A path the program
// cannot keep is refused by the second start itself.
TEST(SecondStart, TheDatabaseOfASecondStartIsOpenedByTheRunningCopyOrItSaysWhyNot)
{
    if (const char* stage = std::getenv(kStage)) {
        const std::string folder = std::getenv(kFolder);
        const std::string what = stage;
        if (what.rfind("second ", 0) == 0)
            RunTheSecondStart(what.substr(7), folder);
        RunTheRunningCopy(what, folder);
    }
    // The databases are written as the program writes them.
    StartedProgram();
    const std::string self = ThisProgram();
    ASSERT_FALSE(self.empty());
    const std::string stirpex = self.substr(0, self.rfind('/')) + "/stirpex";
    ASSERT_TRUE(fs::exists(stirpex)) << stirpex;
    for (const std::string stage : {"idle", "busy"}) {
        SCOPED_TRACE(stage);
        const std::string folder = ScratchPath(("second-start-" + stage).c_str());
        fs::remove_all(folder);
        fs::create_directories(folder + "/tmp");
        for (const char* own : {"running", "second", "program"})
            fs::create_directories(folder + "/" + own);
        WriteDatabaseTo(folder + "/Alpha.gzk");
        WriteDatabaseTo(folder + "/Beta.gzk");
        // The copies meet through a socket in a temporary folder of their own; each has
        // its own settings and data folder.
        auto environment = [&](const char* own, const std::string& childStage) {
            std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen", "TMPDIR=" + folder + "/tmp",
                                               "STIRPEX_REGISTRY=" + folder + "/" + own + "/settings.reg",
                                               "XDG_DATA_HOME=" + folder + "/" + own,
                                               std::string(kFolder) + "=" + folder};
            if (!childStage.empty())
                variables.push_back(std::string(kStage) + "=" + childStage);
            return variables;
        };
        const std::string filter = "--gtest_filter=SecondStart.*ItSaysWhyNot";
        // Started in a folder of its own: the second start's "Beta.gzk" is not its own.
        const pid_t running = Start(self, {filter}, environment("running", stage), folder + "/running");
        ASSERT_GT(running, 0);
        if (!WaitForFile(folder + "/ready", running)) {
            EndAtOnce(running);
            FAIL() << "the running copy did not get there: " << FileText(folder + "/failed");
        }
        if (stage == "busy") {
            for (const char* database : {"Beta.gzk", "\xC5\x81\xC3\xB3\x64\xC5\xBA.gzk"}) {
                fs::remove(folder + "/told");
                const pid_t second =
                    Start(self, {filter}, environment("second", std::string("second ") + database), folder);
                ASSERT_GT(second, 0);
                EXPECT_EQ(WaitForEnd(second, 60), 0);
                const std::string told = FileText(folder + "/told");
                EXPECT_EQ(told.rfind("found\n", 0), 0u) << told;
                if (std::string(database) == "Beta.gzk") {
                    EXPECT_NE(told.find("is already running, and " + folder +
                                        "/Beta.gzk was not opened in it: a "
                                        "window is open there"),
                              std::string::npos)
                        << told;
                } else {
                    EXPECT_NE(told.find("This file or folder cannot be used:"), std::string::npos) << told;
                    EXPECT_NE(told.find("U+0141"), std::string::npos) << told;
                }
            }
            EXPECT_EQ(WaitForEnd(running, 0), -1) << "the running copy runs on, with Alpha";
            WriteMarker(folder, "release");
        }
        // The program itself, started as a file manager starts it.
        const pid_t second = Start(stirpex, {"Beta.gzk"}, environment("program", ""), folder);
        ASSERT_GT(second, 0);
        const int secondStatus = WaitForEnd(second, 60);
        EXPECT_GE(secondStatus, 0) << "the second start ends";
        EndAtOnce(second);
        if (WaitForEnd(running, 60) < 0) {
            WriteMarker(folder, "stop");
            EXPECT_GE(WaitForEnd(running, 30), 0);
            EndAtOnce(running);
        }
        EXPECT_EQ(FileText(folder + "/opened"), folder + "/Beta.gzk");
        const std::string boxes = FileText(folder + "/boxes");
        EXPECT_NE(boxes.find("Save changes to Alpha.gzk?"), std::string::npos) << boxes;
        if (!HasFailure())
            fs::remove_all(folder);
    }
}

// Two copies running side by side (each under its own temporary folder) share the
// settings: the Database menu, when it opens, lists the database the other copy opened
// since this one read the list.
TEST(SecondStart, TheRecentDatabasesOfAnotherCopyShowWhenTheMenuOpens)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    CKnApp& program = *GetKnApp();
    ASSERT_NE(program.m_pRecentFileList, nullptr);
    ASSERT_TRUE(program.m_pRecentFileList->m_bKeptInProfile);
    const std::string mine = ScratchPath("Mine.gzk");
    const std::string others = ScratchPath("Of the other copy.gzk");
    program.AddToRecentFileList(mine.c_str());
    // The other copy: a process of its own, which changes the settings file as a copy
    // that opened a database does.
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        CRecentFileList list(0, "Recent File List", "File%d", 4);
        list.ReadList();
        list.Add(others.c_str());
        _exit(0);
    }
    ASSERT_EQ(WaitForEnd(other, 60), 0);
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* database = menu->GetSubMenu(0);
    ASSERT_NE(database, nullptr);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(database->GetSafeHmenu()), MAKELPARAM(0, 0));
    std::vector<std::string> items;
    for (int i = 0; i < database->GetMenuItemCount(); ++i) {
        const UINT id = database->GetMenuItemID(i);
        if (id < ID_FILE_MRU_FIRST || id > ID_FILE_MRU_LAST)
            continue;
        CString text;
        database->GetMenuString(UINT(i), text, MF_BYPOSITION);
        items.push_back(text.GetString());
    }
    ASSERT_GE(items.size(), 2u);
    EXPECT_NE(items[0].find("Of the other copy.gzk"), std::string::npos) << items[0];
    EXPECT_NE(items[1].find("Mine.gzk"), std::string::npos) << items[1];
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
}

} // namespace
