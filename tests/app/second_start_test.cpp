// A second start of the program while a copy runs (what a file manager's double-click
// does): the running copy opens the database handed on, asking about unsaved changes as
// Open does, or the second start says why not, in a box that fits the screen. A start
// that cannot reach a running copy safely starts on its own with its database and says
// why. Two copies that run side by side show each other's recent databases. Each copy is
// a process of its own: the running copy and the second start that has to answer a box
// are this test program in a stage of its own, the other second start is the program
// itself.
#include "app/kn_app.h"
#include "app/kn_command_line_info.h"
#include "app/main_frame.h"
#include "app/second_start.h"
#include "app/shell_globals.h"
#include "document/kn_doc.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/recent_file_list.h"
#include "platform/gui/window_class.h"
#include "tests/app/sample_kennel.h"
#include "tests/app/started_program.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/strange_listener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kStage = "STIRPEX_SECOND_START_STAGE";
constexpr const char* kFolder = "STIRPEX_SECOND_START_FOLDER";
// The database the running copy waits for (else Beta.gzk in the folder).
constexpr const char* kWanted = "STIRPEX_SECOND_START_WANTED";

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

// The next boxes are answered OK, and each adds a line to `sizes`: "fits" when it lies
// within the screen, else its size and the screen's.
void AnswerBoxesMeasuring(std::string& sizes)
{
    for (int i = 0; i < 4; ++i) {
        AfxPushModalAnswer("", [&sizes](CWnd* box) {
            CRect shown;
            box->GetWindowRect(&shown);
            const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
            const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
            if (shown.Width() <= screenWidth && shown.Height() <= screenHeight)
                sizes += "fits\n";
            else
                sizes += std::to_string(shown.Width()) + "x" + std::to_string(shown.Height()) + " on a screen of " +
                         std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "\n";
            return IDOK;
        });
    }
}

// The program's window class, registered as the start registers it.
void RegisterTheInstanceClass()
{
    WNDCLASS instanceClass = {};
    instanceClass.lpfnWndProc = ::DefWindowProc;
    instanceClass.hInstance = AfxGetInstanceHandle();
    instanceClass.lpszClassName = g_szInstanceWindowClass;
    AfxRegisterClass(&instanceClass);
}

// The command line `stirpex <database>`, given in `folder`.
void StartedWith(const std::string& database, const std::string& folder)
{
    fs::current_path(folder);
    std::string program = "stirpex";
    std::string named = database;
    char* argv[] = {program.data(), named.data(), nullptr};
    GetCommandLineInfo().Reset();
    ParseProgramCommandLine(GetCommandLineInfo(), 2, argv);
}

// The running copy: Alpha open with changes not saved, its main window shown, announced
// to other copies as the program announces itself. In the busy stage a box stays open
// over the main window until the test says "release"; in the pending stage Gamma waits
// behind that box to be opened, as a database handed over just before would. It runs the
// program's own loop until the wanted database (Beta) is its database (or the test says
// "stop"), and writes which database it has then, and the boxes it showed; "current"
// names its database each time it changes.
[[noreturn]] void RunTheRunningCopy(const std::string& stage, const std::string& folder)
{
    CKnApp& program = StartedProgram();
    RegisterTheInstanceClass();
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
    const std::string wanted = std::getenv(kWanted) != nullptr ? std::getenv(kWanted) : folder + "/Beta.gzk";
    std::string current;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CDocument* now = static_cast<CFrameWnd*>(program.m_pMainWnd)->GetActiveDocument();
        const std::string path = now != nullptr ? now->GetPathName().GetString() : "";
        if (path != current) {
            current = path;
            WriteMarker(folder, "current", path);
        }
        if (path != wanted && !fs::exists(folder + "/stop"))
            return;
        watch.stop();
        WriteMarker(folder, "boxes", BoxesShown());
        WriteMarker(folder, "opened", path);
        ::PostQuitMessage(0);
    });
    watch.start(20);
    QTimer::singleShot(0, [&] {
        if (stage != "busy" && stage != "pending") {
            WriteMarker(folder, "ready");
            return;
        }
        if (stage == "pending")
            g_strPendingDatabaseFile = (folder + "/Gamma.gzk").c_str();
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
// (relative to the folder): it writes whether it found the running copy, the boxes it
// showed, each answered OK, and whether each fitted the screen. A start that found none
// goes on as the program's start does: it opens its database, and writes which it has.
[[noreturn]] void RunTheSecondStart(const std::string& database, const std::string& folder)
{
    CKnApp& program = StartedProgram();
    AfxClearModalAnswers();
    AfxSetUnansweredModalResult(TRUE, IDOK);
    StartedWith(database, folder);
    g_bLoadLastFile = FALSE;
    AfxGetAnsweredModalTexts().RemoveAll();
    std::string sizes;
    AnswerBoxesMeasuring(sizes);
    const BOOL alone = FindRunningInstance();
    std::string opened;
    if (alone) {
        RegisterTheInstanceClass();
        if (program.OpenFirstDatabase())
            if (CDocument* document = static_cast<CFrameWnd*>(program.m_pMainWnd)->GetActiveDocument())
                opened = document->GetPathName().GetString();
    }
    WriteMarker(folder, "told",
                std::string(alone ? "alone" : "found") + "\n" + BoxesShown() + "sizes:\n" + sizes +
                    "opened: " + opened);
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

// Ends the process unless it has ended: only a child still running is ended (one already
// waited for is no child of this process any more).
void EndAtOnce(pid_t pid)
{
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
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

// The environment of a copy in the test's folder: the copies meet in a runtime folder of
// the test's own; each has its own settings and data folder.
std::vector<std::string> CopyEnvironment(const std::string& folder, const char* own, const std::string& stage,
                                         const std::string& wanted = std::string())
{
    std::vector<std::string> variables{
        "QT_QPA_PLATFORM=offscreen",           "TMPDIR=" + folder + "/tmp",
        "XDG_RUNTIME_DIR=" + folder + "/run",  "STIRPEX_REGISTRY=" + folder + "/" + own + "/settings.reg",
        "XDG_DATA_HOME=" + folder + "/" + own, std::string(kFolder) + "=" + folder};
    if (!stage.empty())
        variables.push_back(std::string(kStage) + "=" + stage);
    if (!wanted.empty())
        variables.push_back(std::string(kWanted) + "=" + wanted);
    return variables;
}

// A folder of the test's own (its path as the system has it), with the folders the copies
// meet in and keep their settings in, and the databases named.
std::string SecondStartFolder(const std::string& name, const std::vector<std::string>& databases)
{
    std::string folder = ScratchPath(name.c_str());
    fs::remove_all(folder);
    fs::create_directories(folder + "/tmp");
    folder = fs::canonical(folder).string();
    ::mkdir((folder + "/run").c_str(), 0700);
    for (const char* own : {"running", "second", "program"})
        fs::create_directories(folder + "/" + own);
    for (const std::string& database : databases)
        WriteDatabaseTo(folder + "/" + database);
    return folder;
}

// The stage that runs this test in a copy of its own, when this process is one.
void RunStageIfAsked()
{
    if (const char* stage = std::getenv(kStage)) {
        const std::string folder = std::getenv(kFolder);
        const std::string what = stage;
        if (what.rfind("second ", 0) == 0)
            RunTheSecondStart(what.substr(7), folder);
        RunTheRunningCopy(what, folder);
    }
}

// The program itself, beside this test program.
std::string TheProgram()
{
    const std::string self = ThisProgram();
    return self.empty() ? self : self.substr(0, self.rfind('/')) + "/stirpex";
}

// The running copy in its stage, started in a folder of its own (the second start's names
// are not its own), once it is ready; -1 when it did not get there.
pid_t StartTheRunningCopy(const std::string& filter, const std::string& folder, const std::string& stage,
                          const std::string& wanted = std::string())
{
    const pid_t running =
        Start(ThisProgram(), {filter}, CopyEnvironment(folder, "running", stage, wanted), folder + "/running");
    if (running > 0 && !WaitForFile(folder + "/ready", running)) {
        EndAtOnce(running);
        ADD_FAILURE() << "the running copy did not get there: " << FileText(folder + "/failed");
        return -1;
    }
    return running;
}

// The program itself, started in `workFolder` with `argument` as a file manager starts it:
// it ends, and so does the running copy once it has the database it waits for (else it is
// stopped). The database the running copy had open then.
std::string HandOverWithTheProgram(pid_t running, const std::string& folder, const std::string& argument,
                                   const std::string& workFolder)
{
    const pid_t second = Start(TheProgram(), {argument}, CopyEnvironment(folder, "program", ""), workFolder);
    EXPECT_GT(second, 0);
    EXPECT_GE(WaitForEnd(second, 60), 0) << "the second start ends";
    EndAtOnce(second);
    if (WaitForEnd(running, 60) < 0) {
        WriteMarker(folder, "stop");
        EXPECT_GE(WaitForEnd(running, 30), 0);
        EndAtOnce(running);
    }
    return FileText(folder + "/opened");
}

// Alpha is open in a copy with changes not saved. `stirpex Beta.gzk`, started in Beta's
// folder, hands Beta on and ends: the copy asks about Alpha's changes as Open does, then
// opens Beta. While a box is open in the running copy, the second start says why Beta
// was not opened there; once the box is gone, Beta is handed on. While another database
// waits to be opened there, Beta is not put in its place: the second start says so, and
// the other opens first. A path the program cannot keep is refused by the second start
// itself, and one too long to hand over is said to be too long. Every box fits the screen,
// however long the path it names.
TEST(SecondStart, TheDatabaseOfASecondStartIsOpenedByTheRunningCopyOrItSaysWhyNot)
{
    RunStageIfAsked();
    // The databases are written as the program writes them.
    StartedProgram();
    const std::string self = ThisProgram();
    ASSERT_FALSE(self.empty());
    const std::string stirpex = TheProgram();
    ASSERT_TRUE(fs::exists(stirpex)) << stirpex;
    for (const std::string stage : {"idle", "busy", "pending"}) {
        SCOPED_TRACE(stage);
        const std::string folder = SecondStartFolder("second-start-" + stage, {"Alpha.gzk", "Beta.gzk", "Gamma.gzk"});
        const std::string filter = "--gtest_filter=SecondStart.*ItSaysWhyNot";
        const pid_t running = StartTheRunningCopy(filter, folder, stage);
        ASSERT_GT(running, 0);
        // Names longer than a message box's lines: one that the system takes, and one longer
        // than any path it takes.
        std::string longName, tooLongName;
        while (longName.size() < 2900)
            longName += std::string(200, 'd') + "/";
        longName += "Beta.gzk";
        while (tooLongName.size() < 5000)
            tooLongName += std::string(200, 'd') + "/";
        tooLongName += "Beta.gzk";
        struct SecondStart {
            std::string database;
            std::string told;
        };
        std::vector<SecondStart> seconds;
        if (stage == "busy") {
            seconds = {{"Beta.gzk",
                        "is already running, and " + folder + "/Beta.gzk was not opened in it: a window is open there"},
                       {"\xC5\x81\xC3\xB3\x64\xC5\xBA.gzk", "This file or folder cannot be used:"},
                       {longName, "Beta.gzk was not opened in it: a window is open there"},
                       {tooLongName, "Beta.gzk was not opened in it: its path is too long for the system to open (" +
                                         std::to_string(tooLongName.size()) + " characters"}};
        } else if (stage == "pending") {
            seconds = {{"Beta.gzk", "is already running, and " + folder +
                                        "/Beta.gzk was not opened in it: another database is about to be opened "
                                        "there"}};
        }
        for (const SecondStart& second : seconds) {
            SCOPED_TRACE(second.database.substr(0, 40));
            fs::remove(folder + "/told");
            const pid_t started =
                Start(self, {filter}, CopyEnvironment(folder, "second", "second " + second.database), folder);
            ASSERT_GT(started, 0);
            EXPECT_EQ(WaitForEnd(started, 60), 0);
            const std::string told = FileText(folder + "/told");
            EXPECT_EQ(told.rfind("found\n", 0), 0u) << told;
            EXPECT_NE(told.find(second.told), std::string::npos) << told;
            if (second.database.find('\xC5') != std::string::npos) {
                EXPECT_NE(told.find("U+0141"), std::string::npos) << told;
            }
            EXPECT_NE(told.find("sizes:\nfits\nopened: "), std::string::npos) << "one box, within the screen: " << told;
        }
        if (!seconds.empty()) {
            EXPECT_EQ(WaitForEnd(running, 0), -1) << "the running copy runs on, with Alpha";
            WriteMarker(folder, "release");
        }
        // The database that was waiting is opened first, with its question.
        if (stage == "pending") {
            PumpUntil(
                [&] { return FileText(folder + "/current") == folder + "/Gamma.gzk" || WaitForEnd(running, 0) >= 0; });
            EXPECT_EQ(FileText(folder + "/current"), folder + "/Gamma.gzk");
        }
        EXPECT_EQ(HandOverWithTheProgram(running, folder, "Beta.gzk", folder), folder + "/Beta.gzk");
        const std::string boxes = FileText(folder + "/boxes");
        EXPECT_NE(boxes.find("Save changes to Alpha.gzk?"), std::string::npos) << boxes;
        if (!HasFailure())
            fs::remove_all(folder);
    }
}

// `stirpex lnk/../Target.gzk`, where lnk leads to ../other/deep, names the Target.gzk in
// other (the system follows the link, then goes up): the running copy opens that file,
// never the Target.gzk beside lnk that the same text names when ".." is taken as text.
TEST(SecondStart, ASecondStartHandsOverTheFileTheSystemFindsThroughALinkAndBack)
{
    RunStageIfAsked();
    StartedProgram();
    const std::string self = ThisProgram();
    ASSERT_FALSE(self.empty());
    const std::string folder = SecondStartFolder("second-start-link", {"Alpha.gzk"});
    fs::create_directories(folder + "/work");
    fs::create_directories(folder + "/other/deep");
    WriteDatabaseTo(folder + "/other/Target.gzk");
    WriteDatabaseTo(folder + "/work/Target.gzk");
    fs::create_directory_symlink("../other/deep", folder + "/work/lnk");
    const std::string wanted = folder + "/other/Target.gzk";
    const pid_t running =
        StartTheRunningCopy("--gtest_filter=SecondStart.*ThroughALinkAndBack", folder, "idle", wanted);
    ASSERT_GT(running, 0);
    EXPECT_EQ(HandOverWithTheProgram(running, folder, "lnk/../Target.gzk", folder + "/work"), wanted);
    if (!HasFailure())
        fs::remove_all(folder);
}

// A start that cannot reach a running copy safely (a program of another user or one that
// is no copy of the program listens where the copies meet, something else stands there,
// or there is no folder of the user's alone to meet in) is not held up, tells no such
// program the database, starts on its own with it, and says why.
TEST(SecondStart, AStartThatCannotReachACopySafelyStartsOnItsOwnWithItsDatabaseAndSaysWhy)
{
    RunStageIfAsked();
    StartedProgram();
    const std::string self = ThisProgram();
    ASSERT_FALSE(self.empty());
    std::string upperClass = g_szInstanceWindowClass;
    for (char& c : upperClass)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    enum class InTheWay {
        OtherUsersProgram,
        GarbageAnswer,
        NoAnswer,
        File,
        Folder,
        NoFolderOfOwn
    };
    const struct {
        const char* what;
        InTheWay inTheWay;
        const char* said;
    } cases[] = {
        {"a program of another user", InTheWay::OtherUsersProgram, "it runs as another user"},
        {"a program answering something else", InTheWay::GarbageAnswer, "does not answer as a copy of"},
        {"a program that never answers", InTheWay::NoAnswer, "does not answer as a copy of"},
        {"a file at the name", InTheWay::File, "something else stands at"},
        {"a folder at the name", InTheWay::Folder, "something else stands at"},
        {"no folder of the user's alone", InTheWay::NoFolderOfOwn, "is not a folder of yours alone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.inTheWay == InTheWay::OtherUsersProgram && ::geteuid() != 0) {
            std::cout << "skipped (a program of another user is a process that gives up root): " << c.what << "\n";
            continue;
        }
        const std::string folder = SecondStartFolder("second-start-alone", {"Beta.gzk"});
        const std::string socket = folder + "/run/" + AfxInstanceSocketName(upperClass);
        std::unique_ptr<StrangeListenerProcess> stranger;
        switch (c.inTheWay) {
            case InTheWay::OtherUsersProgram:
                stranger = std::make_unique<StrangeListenerProcess>(socket, StrangeListener::OtherUser);
                break;
            case InTheWay::GarbageAnswer:
                stranger = std::make_unique<StrangeListenerProcess>(socket, StrangeListener::AnswersGarbage);
                break;
            case InTheWay::NoAnswer:
                stranger = std::make_unique<StrangeListenerProcess>(socket, StrangeListener::NeverAnswers);
                break;
            case InTheWay::File: std::ofstream(socket) << "mine"; break;
            case InTheWay::Folder: fs::create_directory(socket); break;
            case InTheWay::NoFolderOfOwn:
                ::chmod((folder + "/run").c_str(), 0777);
                ::mkdir((folder + "/tmp/stirpex-" + std::to_string(::geteuid())).c_str(), 0755);
                ::chmod((folder + "/tmp/stirpex-" + std::to_string(::geteuid())).c_str(), 0755);
                break;
        }
        if (stranger != nullptr) {
            ASSERT_TRUE(stranger->IsListening());
        }
        const pid_t started = Start(self, {"--gtest_filter=SecondStart.*OnItsOwnWithItsDatabaseAndSaysWhy"},
                                    CopyEnvironment(folder, "second", "second Beta.gzk"), folder);
        ASSERT_GT(started, 0);
        EXPECT_EQ(WaitForEnd(started, 60), 0);
        EndAtOnce(started);
        const std::string told = FileText(folder + "/told");
        EXPECT_EQ(told.rfind("alone\n", 0), 0u) << told;
        EXPECT_NE(told.find(c.said), std::string::npos) << told;
        EXPECT_NE(told.find("This copy starts on its own."), std::string::npos) << told;
        EXPECT_NE(told.find("sizes:\nfits\nopened: " + folder + "/Beta.gzk"), std::string::npos)
            << "one box, then Beta opened: " << told;
        if (stranger != nullptr) {
            const std::string received = stranger->Received();
            EXPECT_EQ(received.find("Beta"), std::string::npos) << received;
            EXPECT_EQ(received.find("copydata"), std::string::npos) << received;
        }
        if (c.inTheWay == InTheWay::File) {
            EXPECT_EQ(FileText(socket), "mine") << "what stood there is kept";
        }
        if (c.inTheWay == InTheWay::Folder) {
            EXPECT_TRUE(fs::is_directory(socket)) << "what stood there is kept";
        }
        stranger.reset();
        if (!HasFailure())
            fs::remove_all(folder);
    }
}

// Two databases handed over before the first is opened: the first is opened, the second
// is refused with its own answer, never put in the first one's place; once the first is
// open, the next hand-over is taken again.
TEST(SecondStart, TwoDatabasesHandedOverBeforeTheFirstIsOpenedAreNotBothTakenForOpening)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    const std::string beta = ScratchPath("Handed Beta.gzk");
    const std::string gamma = ScratchPath("Handed Gamma.gzk");
    WriteDatabaseTo(beta);
    WriteDatabaseTo(gamma);
    auto handOver = [&](const std::string& path) {
        COPYDATASTRUCT data{kOpenHandedOnDatabase, static_cast<DWORD>(path.size()), const_cast<char*>(path.data())};
        return frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    };
    EXPECT_EQ(handOver(beta), HANDED_ON_OPENING);
    EXPECT_EQ(handOver(gamma), HANDED_ON_OPENING_ANOTHER);
    AfxPumpUntilIdle();
    CKnApp& program = *GetKnApp();
    ASSERT_NE(program.m_pMainWnd, nullptr);
    CDocument* opened = static_cast<CFrameWnd*>(program.m_pMainWnd)->GetActiveDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::string(opened->GetPathName()), beta);
    EXPECT_EQ(handOver(gamma), HANDED_ON_OPENING) << "taken again once the first is open";
    AfxPumpUntilIdle();
    opened = static_cast<CFrameWnd*>(program.m_pMainWnd)->GetActiveDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::string(opened->GetPathName()), gamma);
    opened->SetModifiedFlag(FALSE);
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
