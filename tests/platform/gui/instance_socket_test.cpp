// Where the copies of the program meet (instance_socket.h): the folder of the user's
// alone, the lock that keeps a live copy's socket in place, and a program of another
// user, or one that is no copy of the program, that is told nothing. Listeners and
// callers of other users are processes of their own that gave up root.
#include "window_test_support.h"

#include "platform/gui/instance_socket.h"
#include "platform/gui/window_class.h"
#include "tests/support/strange_listener.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders copies meet in, for one test: $XDG_RUNTIME_DIR and $TMPDIR are switched to
// folders of its own, and put back (and the folders removed) when it ends.
class InstanceMeetingPlace {
public:
    explicit InstanceMeetingPlace(const std::string& name)
    {
        const char* temp = std::getenv("TMPDIR");
        m_root = std::string(temp != nullptr && *temp == '/' ? temp : "/tmp") + "/meet-" + name + "-" +
                 std::to_string(::getpid());
        fs::remove_all(m_root);
        fs::create_directories(m_root + "/tmp");
        ::mkdir(Runtime().c_str(), 0700);
        for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* value = std::getenv(variable);
            m_saved.emplace_back(variable, value != nullptr ? value : "", value != nullptr);
        }
        ::setenv("XDG_RUNTIME_DIR", Runtime().c_str(), 1);
        ::setenv("TMPDIR", Temporary().c_str(), 1);
    }
    ~InstanceMeetingPlace()
    {
        for (const auto& [variable, value, had] : m_saved) {
            if (had)
                ::setenv(variable.c_str(), value.c_str(), 1);
            else
                ::unsetenv(variable.c_str());
        }
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    InstanceMeetingPlace(const InstanceMeetingPlace&) = delete;
    InstanceMeetingPlace& operator=(const InstanceMeetingPlace&) = delete;

    std::string Root() const { return m_root; }
    std::string Runtime() const { return m_root + "/run"; }
    std::string Temporary() const { return m_root + "/tmp"; }
    // The program's own folder in the temporary folder, used when the runtime folder is not.
    std::string OwnFolder() const { return Temporary() + "/stirpex-" + std::to_string(::geteuid()); }

private:
    std::string m_root;
    std::vector<std::tuple<std::string, std::string, bool>> m_saved;
};

std::string SocketOfClass(const std::string& folder, const char* upperClass)
{
    return folder + "/" + AfxInstanceSocketName(upperClass);
}

bool IsSocketAt(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// A plain connection to a socket path; -1 when nothing takes it.
int ConnectToPath(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un to = AddressOfPath(path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// The process listening at the other end of a connection.
pid_t ListenerProcess(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 ? credentials.pid : -1;
}

// The window of the copy announced in this test process: it counts the command a
// second copy may post (ID 34485).
class CCountingInstanceWnd : public CWnd {
public:
    int m_commands = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 34485) {
            ++m_commands;
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

void RegisterInstanceClass(const char* name)
{
    WNDCLASS wc{};
    wc.lpszClassName = name;
    ASSERT_TRUE(AfxRegisterClass(&wc));
}

// Runs the loop, as while the user does nothing, for about `milliseconds`.
void RunLoopFor(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ::usleep(1000);
    }
}

using InstanceSocketTest = WindowTest;

// The copies meet in the user's runtime folder when it is the user's alone, else in a
// folder of the program's own that it made mode 0700 in the temporary folder. A folder
// that someone else may write in, reached through a link, or (the program's own) open to
// others is never used: with neither, no copy announces itself, and a start says where.
TEST_F(InstanceSocketTest, TheCopiesMeetInTheUsersRuntimeFolderOrAFolderOfTheProgramsOwn)
{
    enum Place {
        InRuntime,
        InOwnFolder,
        Nowhere
    };
    const struct {
        const char* what;
        std::function<void(const InstanceMeetingPlace&)> prepare;
        Place expected;
        bool needsRoot;
    } cases[] = {
        {"the runtime folder, mode 0700", [](const InstanceMeetingPlace&) {}, InRuntime, false},
        {"the runtime folder, mode 0755 (no one else writes in it)",
         [](const InstanceMeetingPlace& place) { ::chmod(place.Runtime().c_str(), 0755); }, InRuntime, false},
        {"no runtime folder named", [](const InstanceMeetingPlace&) { ::unsetenv("XDG_RUNTIME_DIR"); }, InOwnFolder,
         false},
        {"a relative runtime folder", [](const InstanceMeetingPlace&) { ::setenv("XDG_RUNTIME_DIR", "run", 1); },
         InOwnFolder, false},
        {"a runtime folder anyone may write in",
         [](const InstanceMeetingPlace& place) { ::chmod(place.Runtime().c_str(), 01777); }, InOwnFolder, false},
        {"a runtime folder its group may write in",
         [](const InstanceMeetingPlace& place) { ::chmod(place.Runtime().c_str(), 0770); }, InOwnFolder, false},
        {"a runtime folder reached through a link",
         [](const InstanceMeetingPlace& place) {
             fs::create_symlink(place.Runtime(), place.Root() + "/link");
             ::setenv("XDG_RUNTIME_DIR", (place.Root() + "/link/").c_str(), 1);
         },
         InOwnFolder, false},
        {"a runtime folder of another user",
         [](const InstanceMeetingPlace& place) { (void)!::chown(place.Runtime().c_str(), kOtherUser, kOtherUser); },
         InOwnFolder, true},
        {"no runtime folder, the program's own made by another user first",
         [](const InstanceMeetingPlace& place) {
             ::unsetenv("XDG_RUNTIME_DIR");
             ::mkdir(place.OwnFolder().c_str(), 0700);
             (void)!::chown(place.OwnFolder().c_str(), kOtherUser, kOtherUser);
         },
         Nowhere, true},
        {"no runtime folder, the program's own open to others",
         [](const InstanceMeetingPlace& place) {
             ::unsetenv("XDG_RUNTIME_DIR");
             ::mkdir(place.OwnFolder().c_str(), 0700);
             ::chmod(place.OwnFolder().c_str(), 0755);
         },
         Nowhere, false},
        {"no runtime folder, a link at the program's own",
         [](const InstanceMeetingPlace& place) {
             ::unsetenv("XDG_RUNTIME_DIR");
             ::mkdir((place.Root() + "/elsewhere").c_str(), 0700);
             fs::create_symlink(place.Root() + "/elsewhere", place.OwnFolder());
         },
         Nowhere, false},
    };
    const char* const cls = "StirpexMeetingPlace";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "skipped (a folder of another user needs root): " << c.what << "\n";
            continue;
        }
        const InstanceMeetingPlace place("folder");
        c.prepare(place);
        RegisterInstanceClass(cls);
        const std::string runtimeSocket = SocketOfClass(place.Runtime(), "STIRPEXMEETINGPLACE");
        const std::string ownSocket = SocketOfClass(place.OwnFolder(), "STIRPEXMEETINGPLACE");
        EXPECT_EQ(IsSocketAt(runtimeSocket), c.expected == InRuntime);
        EXPECT_EQ(IsSocketAt(ownSocket), c.expected == InOwnFolder);
        EXPECT_EQ(AfxIsClassAnnounced(cls), c.expected != Nowhere);
        if (c.expected != Nowhere) {
            const std::string socket = c.expected == InRuntime ? runtimeSocket : ownSocket;
            struct stat st {};
            ASSERT_EQ(::lstat(socket.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << "only the user may connect";
            struct stat lock {};
            EXPECT_EQ(::lstat((socket + ".lock").c_str(), &lock), 0);
            EXPECT_TRUE(S_ISREG(lock.st_mode));
            if (c.expected == InOwnFolder) {
                struct stat folder {};
                ASSERT_EQ(::lstat(place.OwnFolder().c_str(), &folder), 0);
                EXPECT_EQ(folder.st_mode & 07777, 0700u);
            }
        }
        // Nothing is ever put in the temporary folder itself.
        for (const auto& entry : fs::directory_iterator(place.Temporary()))
            EXPECT_EQ(entry.path().string(), place.OwnFolder());
        // Asked from this process as from another copy: a folder fit to meet in or where.
        UnregisterClass(cls, nullptr);
        EXPECT_FALSE(IsSocketAt(runtimeSocket) || IsSocketAt(ownSocket)) << "the copy takes its socket along";
        CInstanceConnection connection;
        EXPECT_FALSE(connection.Connect(AfxInstanceSocketName("STIRPEXMEETINGPLACE")));
        if (c.expected == Nowhere) {
            EXPECT_EQ(connection.Problem(), INSTANCE_SOCKET_NO_SAFE_FOLDER);
            EXPECT_EQ(connection.Where(), place.OwnFolder());
            EXPECT_EQ(::FindWindow(cls, nullptr), nullptr);
            CString where;
            EXPECT_EQ(AfxGetOtherInstanceProblem(&where), INSTANCE_SOCKET_NO_SAFE_FOLDER);
            EXPECT_EQ(std::string(where), place.OwnFolder());
        } else {
            EXPECT_EQ(connection.Problem(), INSTANCE_SOCKET_FINE) << "no copy runs";
        }
    }
}

// A program at the name that runs as another user (only root could put it there), or
// one of this user that is no copy of the program (it answers something else, never
// answers, or never takes the call): a start is held up at most a few seconds, is never
// taken for a second copy, tells it no more than "hello" (the other user's, nothing), and
// says why; a copy starting on its own leaves that program's socket where it is.
TEST_F(InstanceSocketTest, AListenerOfAnotherUserOrNoCopyOfTheProgramIsToldNothing)
{
    const InstanceMeetingPlace place("strangers");
    const char* const cls = "StirpexStranger";
    const std::string socket = SocketOfClass(place.Runtime(), "STIRPEXSTRANGER");
    const struct {
        StrangeListener kind;
        EInstanceSocketProblem problem;
        const char* mostTold;
    } cases[] = {
        {StrangeListener::OtherUser, INSTANCE_SOCKET_FOREIGN_LISTENER, ""},
        {StrangeListener::AnswersGarbage, INSTANCE_SOCKET_NOT_ANSWERING, "hello\n"},
        {StrangeListener::NeverAnswers, INSTANCE_SOCKET_NOT_ANSWERING, "hello\n"},
        {StrangeListener::NeverAccepts, INSTANCE_SOCKET_NOT_ANSWERING, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        if (c.kind == StrangeListener::OtherUser && ::geteuid() != 0) {
            std::cout << "skipped (a program of another user is a process that gives up root)\n";
            continue;
        }
        ::unlink(socket.c_str());
        StrangeListenerProcess stranger(socket, c.kind);
        ASSERT_TRUE(stranger.IsListening());
        EXPECT_EQ(::FindWindow(cls, nullptr), nullptr);
        CString where;
        EXPECT_EQ(AfxGetOtherInstanceProblem(&where), c.problem);
        EXPECT_EQ(std::string(where), socket);
        RegisterInstanceClass(cls);
        EXPECT_FALSE(AfxIsClassAnnounced(cls)) << "a live listener's socket is not taken";
        EXPECT_TRUE(IsSocketAt(socket));
        UnregisterClass(cls, nullptr);
        EXPECT_TRUE(IsSocketAt(socket));
        RunLoopFor(100);
        const std::string told = stranger.Received();
        EXPECT_TRUE(told == c.mostTold || told.empty()) << told;
    }
}

// A caller of another user that reaches the copy's socket (its file-system user stays
// root) is not answered and cannot post a command; a caller of this user is and can.
TEST_F(InstanceSocketTest, ACallerOfAnotherUserIsNeverAnswered)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a program of another user is a process that gives up root, and this test does not run as root";
    const InstanceMeetingPlace place("callers");
    const char* const cls = "StirpexOtherUser";
    const std::string socket = SocketOfClass(place.Runtime(), "STIRPEXOTHERUSER");
    RegisterInstanceClass(cls);
    ASSERT_TRUE(AfxIsClassAnnounced(cls));
    CCountingInstanceWnd main;
    ASSERT_TRUE(main.CreateEx(0, cls, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    for (const bool otherUser : {false, true}) {
        SCOPED_TRACE(otherUser ? "a caller of another user" : "a caller of this user");
        main.m_commands = 0;
        const pid_t caller = ::fork();
        ASSERT_GE(caller, 0);
        if (caller == 0) {
            if (otherUser) {
                if (!BecomeUser(kOtherUser, true))
                    _exit(3);
                ::setfsuid(0);
                if (::setfsuid(0) != 0)
                    _exit(3);
            }
            const int fd = ConnectToPath(socket);
            if (fd < 0)
                _exit(4);
            if (::write(fd, "hello\npost 273 34485 0\n", 23) != 23)
                _exit(5);
            pollfd answer{fd, POLLIN, 0};
            char buffer[64] = {};
            const bool answered = ::poll(&answer, 1, 3000) > 0 && ::read(fd, buffer, sizeof buffer - 1) > 0;
            _exit(answered && std::string(buffer) == "hello stirpex\n" ? 0 : 1);
        }
        int status = -1;
        pid_t ended = 0;
        for (int i = 0; i < 600 && (ended = ::waitpid(caller, &status, WNOHANG)) == 0; ++i)
            RunLoopFor(10);
        RunLoopFor(50);
        ASSERT_EQ(ended, caller) << std::strerror(errno);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), otherUser ? 1 : 0) << "answered only its own user";
        EXPECT_EQ(main.m_commands, otherUser ? 0 : 1);
    }
    main.DestroyWindow();
    UnregisterClass(cls, nullptr);
}

// A socket is removed only by the copy that holds the lock beside it and only when
// nothing answers at it: a socket left by a copy that ended is taken over; a live copy's
// socket stays, whoever else starts; a file or folder at the name is never removed, and a
// start says what is in the way.
TEST_F(InstanceSocketTest, ASocketIsRemovedOnlyWhenNothingAnswersAtIt)
{
    const InstanceMeetingPlace place("stale");
    const char* const cls = "StirpexStale";
    const std::string name = AfxInstanceSocketName("STIRPEXSTALE");
    const std::string socket = place.Runtime() + "/" + name;
    // Left by a copy that ended: bound, never listening any more.
    {
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un at = AddressOfPath(socket);
        ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
        ::close(left);
    }
    EXPECT_EQ(::FindWindow(cls, nullptr), nullptr);
    EXPECT_EQ(AfxGetOtherInstanceProblem(nullptr), INSTANCE_SOCKET_FINE) << "no copy runs";
    RegisterInstanceClass(cls);
    EXPECT_TRUE(AfxIsClassAnnounced(cls));
    // Another copy starting now, in a process of its own, neither removes nor takes it.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        CInstanceListener listener;
        _exit(listener.Listen(name) ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other start did not listen";
    const int fd = ConnectToPath(socket);
    ASSERT_GE(fd, 0) << "the live copy is still reached at its name";
    EXPECT_EQ(ListenerProcess(fd), ::getpid());
    ::close(fd);
    UnregisterClass(cls, nullptr);
    EXPECT_FALSE(IsSocketAt(socket));

    // Something else at the name.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a file");
        if (folder)
            fs::create_directory(socket);
        else
            std::ofstream(socket) << "mine";
        EXPECT_EQ(::FindWindow(cls, nullptr), nullptr);
        CString where;
        EXPECT_EQ(AfxGetOtherInstanceProblem(&where), INSTANCE_SOCKET_NAME_TAKEN);
        EXPECT_EQ(std::string(where), socket);
        RegisterInstanceClass(cls);
        EXPECT_FALSE(AfxIsClassAnnounced(cls));
        UnregisterClass(cls, nullptr);
        EXPECT_EQ(fs::is_directory(socket), folder) << "what was there is kept";
        EXPECT_EQ(fs::is_regular_file(socket), !folder);
        fs::remove_all(socket);
    }
}

// Copies starting at the same moment over a socket left by a copy that ended: exactly
// one listens, and it is the one reached at the name (none removed another's socket
// after it had begun to listen).
TEST_F(InstanceSocketTest, CopiesStartingAtOnceLeaveOneListeningAndReached)
{
    const InstanceMeetingPlace place("race");
    const std::string name = AfxInstanceSocketName("STIRPEXRACE");
    const std::string socket = place.Runtime() + "/" + name;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        {
            const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un at = AddressOfPath(socket);
            ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
            ::close(left);
        }
        int go[2], results[2], hold[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(results), 0);
        ASSERT_EQ(::pipe(hold), 0);
        constexpr int kCopies = 8;
        std::vector<pid_t> copies;
        for (int i = 0; i < kCopies; ++i) {
            const pid_t copy = ::fork();
            ASSERT_GE(copy, 0);
            if (copy == 0) {
                ::close(go[1]);
                ::close(hold[1]);
                char byte = 0;
                (void)!::read(go[0], &byte, 1);
                CInstanceListener listener;
                const char listening = listener.Listen(name) ? 'Y' : 'N';
                (void)!::write(results[1], &listening, 1);
                (void)!::read(hold[0], &byte, 1); // until the test has looked
                listener.Close();
                _exit(0);
            }
            copies.push_back(copy);
        }
        ::close(go[0]);
        ::close(hold[0]);
        ::close(results[1]);
        ::close(go[1]); // all start at once
        int listening = 0;
        char answer = 0;
        for (int i = 0; i < kCopies && ::read(results[0], &answer, 1) == 1; ++i)
            listening += answer == 'Y' ? 1 : 0;
        ::close(results[0]);
        EXPECT_EQ(listening, 1);
        const int fd = ConnectToPath(socket);
        EXPECT_GE(fd, 0) << "the copy that listens is reached";
        const pid_t reached = fd >= 0 ? ListenerProcess(fd) : -1;
        if (fd >= 0)
            ::close(fd);
        EXPECT_NE(std::find(copies.begin(), copies.end(), reached), copies.end());
        ::close(hold[1]);
        for (const pid_t copy : copies)
            ::waitpid(copy, nullptr, 0);
        // The one that listened took its socket along; the lock file stays.
        EXPECT_FALSE(IsSocketAt(socket));
        EXPECT_TRUE(fs::is_regular_file(socket + ".lock"));
    }
}

} // namespace
