#include "platform/core/folder_save_lock.h"

#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A child process that takes the lock of the folder of `path`, says so through the pipe
// and holds it until told to let go.
class LockingChild {
public:
    explicit LockingChild(const std::string& path)
    {
        int toChild[2];
        int fromChild[2];
        EXPECT_EQ(::pipe(toChild), 0);
        EXPECT_EQ(::pipe(fromChild), 0);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            CFolderSaveLock lock;
            char said = lock.Take(path, 0) && lock.IsLocked() ? 't' : 'x';
            if (::write(fromChild[1], &said, 1) != 1 || ::read(toChild[0], &said, 1) != 1)
                ::_exit(2);
            lock.Release();
            said = 'r';
            ::_exit(::write(fromChild[1], &said, 1) == 1 ? 0 : 3);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_to = toChild[1];
        m_from = fromChild[0];
        char said = 0;
        EXPECT_EQ(::read(m_from, &said, 1), 1);
        EXPECT_EQ(said, 't');
    }
    void LetGo()
    {
        char go = 'g';
        EXPECT_EQ(::write(m_to, &go, 1), 1);
        char said = 0;
        EXPECT_EQ(::read(m_from, &said, 1), 1);
        EXPECT_EQ(said, 'r');
    }
    ~LockingChild()
    {
        ::close(m_to);
        ::close(m_from);
        int nStatus = 0;
        ::waitpid(m_child, &nStatus, 0);
    }

private:
    pid_t m_child = -1;
    int m_to = -1;
    int m_from = -1;
};

class FolderSaveLockTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_scratch.PathOf(name); }
    ScratchDirectory m_scratch{"stirpex-folder-lock"};
};

// A save in another process holds the folder: a second save waits for it, and goes on as
// soon as it ends.
TEST_F(FolderSaveLockTest, ASecondSaveInTheFolderWaitsForTheFirst)
{
    LockingChild other(PathOf("Dogs.gzk"));
    EXPECT_TRUE(CFolderSaveLock::IsTakenElsewhere(CStringFromUtf8(PathOf("Cats.gzk"))));
    EXPECT_FALSE(CFolderSaveLock::IsTakenHere(CStringFromUtf8(PathOf("Cats.gzk"))));
    CFolderSaveLock lock;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lock.Take(PathOf("Cats.gzk"), 200));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << "it waited";
    EXPECT_FALSE(lock.IsHeld());
    other.LetGo();
    EXPECT_FALSE(CFolderSaveLock::IsTakenElsewhere(CStringFromUtf8(PathOf("Cats.gzk"))));
    ASSERT_TRUE(lock.Take(PathOf("Cats.gzk"), 0));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(CFolderSaveLock::IsTakenHere(CStringFromUtf8(PathOf("Dogs.gzk"))));
    EXPECT_FALSE(CFolderSaveLock::IsTakenElsewhere(CStringFromUtf8(PathOf("Dogs.gzk"))));
}

// A save that waits gets the folder the moment the other lets go, not at the end of its
// wait.
TEST_F(FolderSaveLockTest, TheWaitEndsWhenTheOtherLetsGo)
{
    int toChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toChild[0]);
        CFolderSaveLock lock;
        if (!lock.Take(PathOf("Dogs.gzk"), 0))
            ::_exit(1);
        char said = 't';
        if (::write(toChild[1], &said, 1) != 1)
            ::_exit(2);
        ::usleep(300 * 1000);
        ::_exit(0); // the lock goes with the process
    }
    ::close(toChild[1]);
    char said = 0;
    ASSERT_EQ(::read(toChild[0], &said, 1), 1);
    ::close(toChild[0]);
    CFolderSaveLock lock;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(lock.Take(PathOf("Dogs.gzk"), 30000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    int nStatus = 0;
    ASSERT_EQ(::waitpid(child, &nStatus, 0), child);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
}

// Within one process the folder's lock is one, shared by every take (a take-up inside a
// save), and let go of with the last; a child process shares none of it.
TEST_F(FolderSaveLockTest, TakesInOneProcessShareTheLockAndAChildSharesNone)
{
    CFolderSaveLock save;
    ASSERT_TRUE(save.Take(PathOf("Dogs.gzk"), 0));
    {
        CFolderSaveLock takeUp;
        EXPECT_TRUE(takeUp.Take(PathOf("Dogs.gz1"), 0));
        CFolderSaveLock moved(std::move(takeUp));
        EXPECT_TRUE(moved.IsHeld());
        EXPECT_FALSE(takeUp.IsHeld());
    }
    EXPECT_TRUE(CFolderSaveLock::IsTakenHere(CStringFromUtf8(PathOf("Dogs.gzk"))));
    EXPECT_EXIT(
        {
            CFolderSaveLock child;
            ::_exit(child.Take(PathOf("Dogs.gzk"), 50) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(::_exit(CFolderSaveLock::IsTakenElsewhere(CStringFromUtf8(PathOf("Dogs.gzk"))) ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    save.Release();
    EXPECT_FALSE(CFolderSaveLock::IsTakenHere(CStringFromUtf8(PathOf("Dogs.gzk"))));
    EXPECT_EXIT(
        {
            CFolderSaveLock child;
            ::_exit(child.Take(PathOf("Dogs.gzk"), 0) && child.IsLocked() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A folder that is not there cannot be locked: nothing stops the save there, which fails
// on its own.
TEST_F(FolderSaveLockTest, AFolderThatCannotBeOpenedIsNotLocked)
{
    CFolderSaveLock lock;
    EXPECT_TRUE(lock.Take(PathOf("missing/Dogs.gzk"), 0));
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(CFolderSaveLock::IsTakenElsewhere(CStringFromUtf8(PathOf("missing/Dogs.gzk"))));
}

} // namespace
