// The mark beside a database that says a copy of the program has it open: made and
// removed, shared within one process, and judged when found (another computer, a copy
// that runs, one that has ended, a process number used again, a computer started again,
// a sandboxed copy, a mark that cannot be read), with real second processes where a
// process is what counts.
#include "document/database_lock.h"


#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string ReadLockText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteLockText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool LockExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A process of its own: /bin/sleep, which runs until it is stopped.
pid_t StartSleeper()
{
    pid_t pid = 0;
    char program[] = "/bin/sleep";
    char seconds[] = "120";
    char* argv[] = {program, seconds, nullptr};
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return 0;
    // Until its start time shows, it is not yet the process it will be.
    for (int i = 0; i < 200 && CDatabaseLock::GetProcessStart(DWORD(pid)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return pid;
}

void StopProcess(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A process that has ended; `bCollect` leaves it collected (its number free) or not (a
// zombie until StopProcess).
pid_t EndedProcess(bool bCollect)
{
    pid_t pid = 0;
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return 0;
    if (bCollect) {
        ::waitpid(pid, nullptr, 0);
        return pid;
    }
    // Wait until it has ended without collecting it.
    siginfo_t info{};
    ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);
    return pid;
}

// A folder under /tmp, not the test's temporary folder: the copies of other users that
// some tests start must reach it.
class SharedLockFolder {
public:
    SharedLockFolder()
    {
        char pattern[] = "/tmp/stirpex-lock-XXXXXX";
        if (::mkdtemp(pattern) != nullptr)
            m_path = pattern;
        ::chmod(m_path.c_str(), 0777);
    }
    ~SharedLockFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    SharedLockFolder(const SharedLockFolder&) = delete;
    SharedLockFolder& operator=(const SharedLockFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string PathOf(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

class DatabaseLockTest : public ::testing::Test {
public:
    void SetUp() override
    {
        m_database = m_folder.PathOf("Dogs.gzk");
        m_lock = m_database + ".lock";
        WriteLockText(m_database, "the database");
        ::chmod(m_database.c_str(), 0644);
    }
    void TearDown() override { CDatabaseLock::ReleaseAll(); }

    SharedLockFolder m_folder;
    std::string m_database;
    std::string m_lock;
};

TEST_F(DatabaseLockTest, TheMarkStandsBesideTheDatabaseWhileItIsOpen)
{
    EXPECT_EQ(std::string(CDatabaseLock::GetLockPath(m_database.c_str())), m_lock);
    EXPECT_EQ(CDatabaseLock::Probe(m_database.c_str()), CDatabaseLock::LOCK_FREE);
    {
        CDatabaseLock lock;
        ASSERT_TRUE(lock.Acquire(m_database.c_str()));
        EXPECT_TRUE(lock.IsHeld());
        EXPECT_EQ(std::string(lock.GetDatabasePath()), m_database);
        ASSERT_TRUE(LockExists(m_lock));
        // It says who has the database, in words a person can read too.
        const std::string text = ReadLockText(m_lock);
        EXPECT_NE(text.find("Stirpex"), std::string::npos) << text;
        const CDatabaseLockOwner mark = CDatabaseLockOwner::ParseMark(text);
        const CDatabaseLockOwner here = CDatabaseLockOwner::ThisProcess();
        EXPECT_TRUE(mark.IsReadable());
        EXPECT_EQ(mark.strUser, here.strUser);
        EXPECT_EQ(mark.strHost, here.strHost);
        EXPECT_EQ(mark.strMachine, here.strMachine);
        EXPECT_EQ(mark.strBoot, here.strBoot);
        EXPECT_EQ(mark.nProcess, DWORD(::getpid()));
        EXPECT_EQ(mark.nProcessStart, here.nProcessStart);
        EXPECT_NE(mark.nProcessStart, 0u);
        EXPECT_LE(std::abs(mark.nOpened - here.nOpened), 5);
        EXPECT_EQ(mark.strKey.GetLength(), 32);
        EXPECT_EQ(CDatabaseLock::Probe(m_database.c_str()), CDatabaseLock::LOCK_OURS);
        // Nothing else is left beside the database on the way.
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(m_folder.Path()), std::filesystem::directory_iterator()),
            2);
    }
    EXPECT_FALSE(LockExists(m_lock));
    EXPECT_EQ(CDatabaseLock::Probe(m_database.c_str()), CDatabaseLock::LOCK_FREE);
}

// A mark is not a database: its name ends in ".lock", whatever the database is called.
TEST_F(DatabaseLockTest, TheMarksNameSaysWhatItIs)
{
    for (const char* name : {"Dogs.gzk", "Goats.sbd", "no extension", "Dogs.gz1"}) {
        const std::string database = m_folder.PathOf(name);
        EXPECT_EQ(std::string(CDatabaseLock::GetLockPath(database.c_str())), database + ".lock") << name;
    }
}

// A database reached through a link in another folder is marked beside the file itself,
// where every copy looks whatever way it came.
TEST_F(DatabaseLockTest, ADatabaseReachedThroughALinkIsMarkedBesideItsFile)
{
    SharedLockFolder elsewhere;
    const std::string link = elsewhere.PathOf("Shortcut.gzk");
    ASSERT_EQ(::symlink(m_database.c_str(), link.c_str()), 0);
    CDatabaseLock lock;
    ASSERT_TRUE(lock.Acquire(link.c_str()));
    EXPECT_TRUE(LockExists(m_lock));
    EXPECT_FALSE(LockExists(link + ".lock"));
    EXPECT_EQ(CDatabaseLock::Probe(m_database.c_str()), CDatabaseLock::LOCK_OURS);
    // A file not there yet (Save As to a new name) is marked in its folder's real place.
    const std::string newFile = elsewhere.PathOf("..") + "/" + elsewhere.Path().filename().string() + "/New.gzk";
    CDatabaseLock second;
    ASSERT_TRUE(second.Acquire(newFile.c_str()));
    EXPECT_TRUE(LockExists(elsewhere.PathOf("New.gzk.lock")));
}

// Two databases open in one process (the program's document and a second one, or two
// standing for two copies in a test) share one mark, which goes with the last of them.
TEST_F(DatabaseLockTest, LocksOfOneProcessShareTheMark)
{
    CDatabaseLock first;
    CDatabaseLock second;
    ASSERT_TRUE(first.Acquire(m_database.c_str()));
    const std::string text = ReadLockText(m_lock);
    ASSERT_TRUE(second.Acquire(m_database.c_str()));
    EXPECT_EQ(ReadLockText(m_lock), text);
    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_TRUE(second.IsHeld());
    EXPECT_TRUE(LockExists(m_lock));
    // Moved, the lock still shares the mark; the empty one lets go of nothing.
    CDatabaseLock moved(std::move(second));
    EXPECT_FALSE(second.IsHeld());
    second.Release();
    EXPECT_TRUE(LockExists(m_lock));
    moved.Release();
    EXPECT_FALSE(LockExists(m_lock));
    // A lock taken again for the same file keeps it marked throughout.
    CDatabaseLock again;
    ASSERT_TRUE(again.Acquire(m_database.c_str()));
    const std::string before = ReadLockText(m_lock);
    ASSERT_TRUE(again.Acquire(m_database.c_str()));
    EXPECT_EQ(ReadLockText(m_lock), before);
    EXPECT_TRUE(again.IsHeld());
}

TEST_F(DatabaseLockTest, TheProgramsEndRemovesEveryMark)
{
    const std::string other = m_folder.PathOf("Goats.gzk");
    CDatabaseLock first;
    CDatabaseLock second;
    ASSERT_TRUE(first.Acquire(m_database.c_str()));
    ASSERT_TRUE(second.Acquire(other.c_str()));
    CDatabaseLock::ReleaseAll();
    EXPECT_FALSE(LockExists(m_lock));
    EXPECT_FALSE(LockExists(other + ".lock"));
    EXPECT_FALSE(first.IsHeld());
    // Letting go later does not touch a mark made since.
    CDatabaseLock third;
    ASSERT_TRUE(third.Acquire(m_database.c_str()));
    first.Release();
    EXPECT_TRUE(third.IsHeld());
    EXPECT_TRUE(LockExists(m_lock));
}

// Ours was taken away and another copy marked the database since: letting go leaves
// that copy's mark.
TEST_F(DatabaseLockTest, ReleasingLeavesAMarkAnotherCopyMadeSince)
{
    CDatabaseLock lock;
    ASSERT_TRUE(lock.Acquire(m_database.c_str()));
    ASSERT_EQ(::unlink(m_lock.c_str()), 0);
    CDatabaseLockOwner other = CDatabaseLockOwner::ThisProcess();
    other.strHost = "far-away-kennel";
    WriteLockText(m_lock, other.FormatMark());
    lock.Release();
    ASSERT_TRUE(LockExists(m_lock));
    EXPECT_EQ(std::string(CDatabaseLockOwner::ParseMark(ReadLockText(m_lock)).strHost), "far-away-kennel");
}

struct FoundMarkCase {
    const char* name;
    // Makes the mark (or what stands in its place) and says whether the copy behind it runs.
    std::function<void(DatabaseLockTest& test, CDatabaseLockOwner& mark, pid_t& process, int& advisoryFd)> make;
    bool bHeld;
};

// Every kind of mark a copy may find beside a database, and whether it stops the open.
TEST_F(DatabaseLockTest, AMarkFoundIsHeldOnlyWhileItsCopyMayRun)
{
    const CDatabaseLockOwner here = CDatabaseLockOwner::ThisProcess();
    auto thisComputer = [here](pid_t pid) {
        CDatabaseLockOwner mark = here;
        mark.strUser = "ann";
        mark.strFullName = "Ann Breeder";
        mark.nProcess = DWORD(pid);
        mark.nProcessStart = CDatabaseLock::GetProcessStart(DWORD(pid));
        mark.strKey = "0123456789abcdef0123456789abcdef";
        return mark;
    };
    const FoundMarkCase cases[] = {
        {"another computer",
         [&](DatabaseLockTest&, CDatabaseLockOwner& mark, pid_t&, int&) {
             mark = thisComputer(::getppid());
             mark.strHost = "far-away-kennel";
             mark.strMachine = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f";
             mark.strBoot = "another boot";
             mark.nProcess = 4242;
         },
         true},
        {"a computer of the same name with another machine id",
         [&](DatabaseLockTest&, CDatabaseLockOwner& mark, pid_t&, int&) {
             mark = thisComputer(::getppid());
             mark.strMachine = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f";
             mark.nProcess = 999999;
         },
         true},
        {"a copy that runs on this computer",
         [&](DatabaseLockTest&, CDatabaseLockOwner& mark, pid_t& process, int&) {
             process = StartSleeper();
             mark = thisComputer(process);
         },
         true},
        {"a copy that has ended",
         [&](DatabaseLockTest&, CDatabaseLockOwner& mark, pid_t&, int&) {
             const pid_t ended = EndedProcess(true);
             mark = thisComputer(ended);
             mark.nProcessStart = 12345;
         },
         false},
        {"a copy that has ended, not yet collected",
         [&](DatabaseLockTest&, CDatabaseLockOwner& mark, pid_t& process, int&) {
             process = EndedProcess(false);
             mark = thisComputer(process);
             mark.nProcessStart = 12345;
         },
         false},
        {"its number used again by another process",
         [&](DatabaseLockTest&, CDatabaseLockOwner& mark, pid_t& process, int&) {
             process = StartSleeper();
             mark = thisComputer(process);
             mark.nProcessStart += 1;
         },
         false},
        {"the computer started again since",
         [&](DatabaseLockTest&, CDatabaseLockOwner& mark, pid_t& process, int&) {
             process = StartSleeper();
             mark = thisComputer(process);
             mark.strBoot = "a boot before this one";
         },
         false},
        {"a sandboxed copy whose process this computer cannot see",
         [&](DatabaseLockTest& test, CDatabaseLockOwner& mark, pid_t&, int& advisoryFd) {
             mark = thisComputer(EndedProcess(true));
             WriteLockText(test.m_lock, mark.FormatMark());
             advisoryFd = ::open(test.m_lock.c_str(), O_RDONLY);
             ::flock(advisoryFd, LOCK_EX);
         },
         true},
        {"this process's own leftover",
         [&](DatabaseLockTest&, CDatabaseLockOwner& mark, pid_t&, int&) { mark = thisComputer(::getpid()); }, false},
    };
    for (const FoundMarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(m_lock.c_str());
        CDatabaseLockOwner mark;
        pid_t process = 0;
        int advisoryFd = -1;
        c.make(*this, mark, process, advisoryFd);
        if (advisoryFd < 0)
            WriteLockText(m_lock, mark.FormatMark());
        const std::string before = ReadLockText(m_lock);

        CDatabaseLockOwner probed;
        EXPECT_EQ(CDatabaseLock::Probe(m_database.c_str(), &probed),
                  c.bHeld ? CDatabaseLock::LOCK_HELD : CDatabaseLock::LOCK_STALE);
        EXPECT_EQ(probed.nProcess, mark.nProcess);

        CDatabaseLock lock;
        CDatabaseLockOwner owner;
        EXPECT_EQ(lock.Acquire(m_database.c_str(), &owner), c.bHeld ? FALSE : TRUE);
        EXPECT_EQ(lock.IsHeld(), c.bHeld ? FALSE : TRUE);
        const CDatabaseLockOwner now = CDatabaseLockOwner::ParseMark(ReadLockText(m_lock));
        if (c.bHeld) {
            // The copy that has it is named, and its mark stays as it was.
            EXPECT_EQ(owner.nProcess, mark.nProcess);
            EXPECT_EQ(owner.strHost, mark.strHost);
            EXPECT_EQ(owner.strUser, CString("ann"));
            EXPECT_EQ(ReadLockText(m_lock), before);
        } else {
            // Taken over without asking: the mark is this process's now.
            EXPECT_EQ(now.nProcess, DWORD(::getpid()));
            EXPECT_NE(now.strKey, mark.strKey);
        }
        lock.Release();
        if (advisoryFd >= 0)
            ::close(advisoryFd);
        StopProcess(process);
    }
}

// What cannot be read cannot be checked: it stops the open, naming no one.
TEST_F(DatabaseLockTest, AMarkThatCannotBeReadIsHeld)
{
    const std::string cases[] = {
        "",
        "garbage \x01\x02\xff not a mark",
        "user=ann\nhost=kennel\n",
        "user=ann\nprocess=12\n",
        "host=kennel\nprocess=99999999999999999999999\n",
        std::string(100000, 'x') + "\nhost=kennel\nprocess=12\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        WriteLockText(m_lock, text);
        CDatabaseLock lock;
        CDatabaseLockOwner owner;
        EXPECT_FALSE(lock.Acquire(m_database.c_str(), &owner));
        EXPECT_FALSE(owner.IsReadable());
        EXPECT_EQ(ReadLockText(m_lock), text);
        EXPECT_EQ(std::string(owner.Describe(CDatabaseLockOwner::ThisProcess())),
                  "another copy whose mark cannot be read");
    }
}

// Anything under the mark's name that is not a plain file is a mark that cannot be read:
// it stops the open, naming no one, and is never waited on (a fifo waits for a writer).
TEST_F(DatabaseLockTest, AMarkThatIsNoPlainFileIsHeldAndNeverWaitedFor)
{
    const std::string good = m_folder.PathOf("good mark");
    WriteLockText(good, CDatabaseLockOwner::ThisProcess().FormatMark());
    const struct {
        const char* pszKind;
        std::function<bool(const std::string&)> make;
    } cases[] = {
        {"fifo", [](const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }},
        {"folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }},
        {"link", [&good](const std::string& path) { return ::symlink(good.c_str(), path.c_str()) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszKind);
        ASSERT_TRUE(c.make(m_lock));
        auto judged = std::async(std::launch::async, [this] {
            CDatabaseLock lock;
            CDatabaseLockOwner owner;
            const BOOL bAcquired = lock.Acquire(m_database.c_str(), &owner);
            return std::make_tuple(bAcquired, owner.IsReadable(), CDatabaseLock::Probe(m_database.c_str()));
        });
        if (judged.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the open waits on the mark";
            // A writer that comes and goes lets every wait end.
            while (judged.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                const int fd = ::open(m_lock.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
        const auto [bAcquired, bReadable, state] = judged.get();
        EXPECT_FALSE(bAcquired);
        EXPECT_FALSE(bReadable);
        EXPECT_EQ(state, CDatabaseLock::LOCK_HELD);
        EXPECT_TRUE(LockExists(m_lock));
        std::filesystem::remove(m_lock);
    }
}

// A copy killed while it wrote its mark leaves the mark's passing name behind; the next
// mark of that database removes those whose process is gone, and only those.
TEST_F(DatabaseLockTest, TheNextMarkRemovesPassingNamesWhoseProcessIsGone)
{
    const pid_t ended = EndedProcess(true);
    const pid_t running = StartSleeper();
    ASSERT_NE(ended, 0);
    ASSERT_NE(running, 0);
    const std::string endedName = "Dogs.gzk.lock." + std::to_string(ended) + "-";
    const std::string runningName = "Dogs.gzk.lock." + std::to_string(running) + "-";
    const struct {
        std::string name;
        bool bRecent; // written a moment ago (by a copy on another computer, say)
        bool bHeld;   // its maker holds its advisory lock
        bool bRemoved;
    } cases[] = {
        {endedName + "1.tmp", false, false, true},
        {endedName + "12.tmp", false, false, true},
        {endedName + "2.tmp", true, false, false},
        {endedName + "3.tmp", false, true, false},
        {runningName + "1.tmp", false, false, false},
        {endedName + "1.tmpx", false, false, false},
        {endedName + ".tmp", false, false, false},
        {"Dogs.gzk.lock.x" + std::to_string(ended) + "-1.tmp", false, false, false},
        {"Cats.gzk.lock." + std::to_string(ended) + "-1.tmp", false, false, false},
    };
    std::vector<int> held;
    for (const auto& c : cases) {
        const std::string path = m_folder.PathOf(c.name);
        WriteLockText(path, "user=ann\n");
        if (!c.bRecent) {
            const timespec when[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), when, 0);
        }
        if (c.bHeld) {
            held.push_back(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(held.back(), LOCK_EX | LOCK_NB), 0);
        }
    }
    {
        CDatabaseLock lock;
        ASSERT_TRUE(lock.Acquire(m_database.c_str()));
        for (const auto& c : cases)
            EXPECT_EQ(LockExists(m_folder.PathOf(c.name)), !c.bRemoved) << c.name;
    }
    for (const int fd : held)
        ::close(fd);
    StopProcess(running);
}

// Values read from a mark are the mark's own text made safe to show: no line breaks,
// bytes that are not UTF-8 as '?', cut to a sensible length.
TEST_F(DatabaseLockTest, AMarksValuesAreReadSafely)
{
    const std::string text = "user=ann\xff\x7f\n"
                             "name=Ann \xc3\xa9 Breeder\r\n"
                             "host=" +
                             std::string(1000, 'k') +
                             "\n"
                             "process=77\n"
                             "started=abc\n"
                             "opened=-5\n";
    const CDatabaseLockOwner mark = CDatabaseLockOwner::ParseMark(text);
    EXPECT_EQ(std::string(mark.strUser), "ann?");
    EXPECT_EQ(std::string(mark.strFullName), "Ann \xe9 Breeder");
    EXPECT_EQ(mark.strHost.GetLength(), 200);
    EXPECT_EQ(mark.nProcess, 77u);
    EXPECT_EQ(mark.nProcessStart, 0u);
    EXPECT_EQ(mark.nOpened, 0);
    // A value with a line break is written on one line.
    CDatabaseLockOwner owner = CDatabaseLockOwner::ThisProcess();
    owner.strFullName = "Ann\nprocess=1";
    const CDatabaseLockOwner back = CDatabaseLockOwner::ParseMark(owner.FormatMark());
    EXPECT_EQ(back.nProcess, owner.nProcess);
    EXPECT_EQ(std::string(back.strFullName), "Ann process=1");
}

TEST_F(DatabaseLockTest, TheOwnerIsDescribedAsTheUserIsTold)
{
    const CDatabaseLockOwner here = CDatabaseLockOwner::ThisProcess();
    CDatabaseLockOwner mark = here;
    mark.strUser = "ann";
    mark.strFullName = "Ann Breeder";
    mark.nOpened = 0;
    EXPECT_EQ(std::string(mark.Describe(here)), "Ann Breeder (ann) on this computer");
    mark.strFullName.Empty();
    mark.strHost = "far-away-kennel";
    EXPECT_EQ(std::string(mark.Describe(here)), "ann on the computer far-away-kennel");
    mark.nOpened = 1714558953;
    EXPECT_EQ(std::string(mark.Describe(here)).rfind("ann on the computer far-away-kennel, since ", 0), 0u)
        << mark.Describe(here);
}

// A real second copy: another process, under another user, finds the database this
// process has open and is told who has it, down to the advisory lock it holds.
TEST_F(DatabaseLockTest, AnotherProcessOfAnotherUserIsToldWhoHasTheDatabase)
{
    CDatabaseLock lock;
    ASSERT_TRUE(lock.Acquire(m_database.c_str()));
    const CDatabaseLockOwner here = CDatabaseLockOwner::ThisProcess();
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(10);
            CDatabaseLock second;
            CDatabaseLockOwner owner;
            if (second.Acquire(m_database.c_str(), &owner))
                ::_exit(11);
            if (owner.nProcess != DWORD(::getppid()) && owner.nProcess != here.nProcess)
                ::_exit(12);
            if (owner.strUser != here.strUser || !owner.IsSameComputer(CDatabaseLockOwner::ThisProcess()))
                ::_exit(13);
            if (CDatabaseLock::Probe(m_database.c_str()) != CDatabaseLock::LOCK_HELD)
                ::_exit(14);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(LockExists(m_lock));
}

// A folder where no mark can be made (read-only media, no write permission) does not
// stop the open, but a mark already there still does.
TEST_F(DatabaseLockTest, AFolderThatCannotBeWrittenStillShowsAMarkThere)
{
    CDatabaseLockOwner other = CDatabaseLockOwner::ThisProcess();
    other.strHost = "far-away-kennel";
    const std::string goats = m_folder.PathOf("Goats.gzk");
    WriteLockText(goats, "another database");
    WriteLockText(goats + ".lock", other.FormatMark());
    ::chmod(m_folder.Path().c_str(), 0555);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(10);
            CDatabaseLock lock;
            if (!lock.Acquire(m_database.c_str()) || lock.IsHeld())
                ::_exit(11);
            CDatabaseLockOwner owner;
            if (lock.Acquire(goats.c_str(), &owner) || std::string(owner.strHost) != "far-away-kennel")
                ::_exit(12);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(m_folder.Path().c_str(), 0777);
    EXPECT_FALSE(LockExists(m_lock));
}

} // namespace
