#include "platform/core/file_faults.h"
#include "platform/core/file_system.h"
#include "platform/core/save_file.h"
#include "platform/core/win_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/stirpex-save-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        AfxFailNthFileCall(0);
    }
    void TearDown() override
    {
        AfxFailNthFileCall(0);
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    CString Path(const char* name) const { return CStringFromUtf8(m_dir) + "/" + name; }
    std::string Native(const char* name) const { return m_dir + "/" + name; }
    std::string Contents(const char* name) const
    {
        std::ifstream in(Native(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Put(const char* name, const std::string& text) const { std::ofstream(Native(name), std::ios::binary) << text; }
    // What the test's folder (or a folder in it) holds.
    std::vector<std::string> Names(const std::string& inFolder = std::string()) const
    {
        std::vector<std::string> names;
        if (DIR* folder = ::opendir((inFolder.empty() ? m_dir : m_dir + "/" + inFolder).c_str())) {
            while (const dirent* entry = ::readdir(folder))
                if (entry->d_name[0] != '.')
                    names.emplace_back(entry->d_name);
            ::closedir(folder);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    unsigned Mode(const char* name) const
    {
        struct stat st {};
        ::stat(Native(name).c_str(), &st);
        return st.st_mode & 07777;
    }
    // Makes the file (not a link's target) look last written `minutes` ago.
    void WrittenMinutesAgo(const std::string& name, int minutes) const
    {
        const timespec when[2] = {{::time(nullptr) - minutes * 60, 0}, {::time(nullptr) - minutes * 60, 0}};
        ::utimensat(AT_FDCWD, Native(name.c_str()).c_str(), when, AT_SYMLINK_NOFOLLOW);
    }
    // The temporary files beside the target, as a save that stopped left them.
    std::vector<std::string> Temporaries(const char* target) const
    {
        std::vector<std::string> found;
        for (const std::string& name : Names())
            if (name.rfind(std::string(target) + ".tmp-", 0) == 0)
                found.push_back(name);
        return found;
    }
    // Saves "new contents" over "doc.bin"; the file cause of the failure, none when it worked.
    int Save() const
    {
        try {
            CSaveFile file;
            CFileException error;
            if (!file.Open(Path("doc.bin"), &error))
                return error.m_cause;
            file.Write("new ", 4);
            file.Write("contents", 8);
            file.Commit();
        } catch (CFileException* e) {
            const int cause = e->m_cause;
            e->Delete();
            return cause;
        }
        return CFileException::none;
    }

    std::string m_dir;
};

TEST_F(SaveFileTest, NewFileIsWrittenWholeWithNothingLeftBeside)
{
    const mode_t mask = ::umask(022);
    EXPECT_EQ(Save(), CFileException::none);
    ::umask(mask);
    EXPECT_EQ(Contents("doc.bin"), "new contents");
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});
    EXPECT_EQ(Mode("doc.bin"), 0644u);
}

TEST_F(SaveFileTest, ReplacedFileKeepsItsPermissions)
{
    Put("doc.bin", "old");
    ::chmod(Native("doc.bin").c_str(), 0640);
    EXPECT_EQ(Save(), CFileException::none);
    EXPECT_EQ(Contents("doc.bin"), "new contents");
    EXPECT_EQ(Mode("doc.bin"), 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});
}

TEST_F(SaveFileTest, WritesGoBesideTheTargetUntilCommitted)
{
    Put("doc.bin", "old");
    CSaveFile file(Path("doc.bin"));
    EXPECT_EQ(file.GetTargetPath(), Path("doc.bin"));
    EXPECT_EQ(file.GetFilePath().Find(Path("doc.bin.tmp-")), 0);
    file.Write("new", 3);
    EXPECT_EQ(Contents("doc.bin"), "old");
    EXPECT_EQ(Names().size(), 2u);
    file.Close(); // closing ends the save
    EXPECT_EQ(Contents("doc.bin"), "new");
    EXPECT_EQ(file.GetFilePath(), Path("doc.bin"));
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});
    file.Close(); // a second close finds nothing to do
}

TEST_F(SaveFileTest, AbandonedSaveLeavesTheTargetAsItWas)
{
    Put("doc.bin", "old");
    {
        CSaveFile file(Path("doc.bin"));
        file.Write("half", 4);
    } // destroyed uncommitted
    EXPECT_EQ(Contents("doc.bin"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});

    CSaveFile file(Path("doc.bin"));
    file.Write("half", 4);
    file.Abort();
    EXPECT_EQ(Contents("doc.bin"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});
}

TEST_F(SaveFileTest, TargetsThatCannotBeSavedAreRefused)
{
    CSaveFile file;
    CFileException error;
    ::mkdir(Native("folder").c_str(), 0755);
    EXPECT_FALSE(file.Open(Path("folder"), &error));
    EXPECT_FALSE(file.Open(Path("missing/doc.bin"), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, Path("missing/doc.bin"));
    EXPECT_FALSE(file.Open(Path("doc.bin"), CFile::modeRead, &error));
    EXPECT_TRUE(file.Open(Path("doc.bin"), CFile::modeCreate | CFile::modeWrite, &error));
}

// Whichever step of a save fails, as a full disk, an I/O error or a file system
// without the facility, the old file is kept whole and no temporary file is left.
TEST_F(SaveFileTest, EveryFailingStepKeepsTheOldFile)
{
    Put("doc.bin", "old");
    ASSERT_EQ(Save(), CFileException::none);
    const int calls = AfxFileCallCount();
    EXPECT_EQ(calls, 5); // open, two writes, flush, rename
    const struct {
        FileFault fault;
        int cause;
    } faults[] = {{FileFault::DiskFull, CFileException::diskFull},
                  {FileFault::IoError, CFileException::hardIO},
                  {FileFault::Unsupported, CFileException::genericException}};
    for (const auto& fault : faults) {
        for (int call = 1; call <= calls; ++call) {
            SCOPED_TRACE(testing::Message() << "call " << call);
            Put("doc.bin", "old");
            AfxFailNthFileCall(call, fault.fault);
            EXPECT_EQ(Save(), fault.cause);
            EXPECT_EQ(Contents("doc.bin"), "old");
            EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});
        }
    }
    // the switch fails one call only
    AfxFailNthFileCall(1);
    EXPECT_NE(Save(), CFileException::none);
    EXPECT_EQ(Save(), CFileException::none);
    EXPECT_EQ(Contents("doc.bin"), "new contents");
}

TEST_F(SaveFileTest, ProcessEndingBeforeTheRenameKeepsTheOldFile)
{
    Put("doc.bin", "old");
    EXPECT_EXIT(
        {
            AfxFailNthFileCall(5, FileFault::Crash);
            Save();
            ::_exit(0);
        },
        ::testing::ExitedWithCode(kFileFaultCrashStatus), "");
    EXPECT_EQ(Contents("doc.bin"), "old");
}

// Each counted call of the file layer fails when the switch says so, the way
// the full disk would make it fail.
TEST_F(SaveFileTest, FileLayerCallsFailOnTheSwitch)
{
    Put("a.bin", "a");
    // each sets the switch right before the call it makes fail
    const std::function<void()> throwing[] = {
        [&] {
            AfxFailNthFileCall(1);
            CFile(Path("a.bin"), CFile::modeRead);
        },
        [&] {
            CFile file(Path("b.bin"), CFile::modeCreate | CFile::modeWrite);
            AfxFailNthFileCall(1);
            file.Write("b", 1);
        },
        [&] {
            CFile file(Path("b.bin"), CFile::modeCreate | CFile::modeWrite);
            AfxFailNthFileCall(1);
            file.Flush();
        },
        [&] {
            AfxFailNthFileCall(1);
            CFile::Rename(Path("a.bin"), Path("c.bin"));
        },
        [&] {
            AfxFailNthFileCall(1);
            CFile::Remove(Path("a.bin"));
        },
    };
    for (const auto& call : throwing) {
        int cause = CFileException::none;
        try {
            call();
        } catch (CFileException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, CFileException::diskFull);
        EXPECT_EQ(Contents("a.bin"), "a");
    }
    const std::function<BOOL()> win32[] = {
        [&] { return DeleteFile(Path("a.bin")); },
        [&] { return MoveFile(Path("a.bin"), Path("c.bin")); },
        [&] { return MoveFileEx(Path("a.bin"), Path("c.bin"), MOVEFILE_REPLACE_EXISTING); },
        [&] { return CopyFile(Path("a.bin"), Path("c.bin"), FALSE); },
    };
    for (const auto& call : win32) {
        AfxFailNthFileCall(1, FileFault::DiskFull);
        EXPECT_FALSE(call());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
        EXPECT_EQ(Contents("a.bin"), "a");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.bin", "b.bin"}));
}

// A save that stopped before its end (the program killed mid-way) leaves its temporary
// file, as big as what it had written; the next save of the same target removes it.
TEST_F(SaveFileTest, TheNextSaveRemovesWhatAStoppedSaveOfItsTargetLeft)
{
    Put("doc.bin", "old");
    EXPECT_EXIT(
        {
            AfxFailNthFileCall(3, FileFault::Crash); // after the first write
            Save();
            ::_exit(0);
        },
        ::testing::ExitedWithCode(kFileFaultCrashStatus), "");
    const std::vector<std::string> left = Temporaries("doc.bin");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Contents(left[0].c_str()), "new ");

    EXPECT_EQ(Save(), CFileException::none);
    EXPECT_EQ(Contents("doc.bin"), "new contents");
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});
}

// A save through a name of its own (the database's fixed temporary name, say) clears what
// stopped saves of its target left too, as every other way of opening a save does.
TEST_F(SaveFileTest, EveryWayOfSavingRemovesWhatAStoppedSaveOfItsTargetLeft)
{
    const struct {
        const char* name;
        std::function<BOOL(CSaveFile&)> open;
    } ways[] = {
        {"Open", [this](CSaveFile& file) { return file.Open(Path("doc.bin")); }},
        {"OpenNative", [this](CSaveFile& file) { return file.OpenNative(Native("doc.bin")); }},
        {"OpenWithTemporary",
         [this](CSaveFile& file) { return file.OpenWithTemporary(Path("doc.bin"), Path("_save.tmp")); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Put("doc.bin", "old");
        Put("doc.bin.tmp-a1b2c3", "left by a restore that was killed");
        WrittenMinutesAgo("doc.bin.tmp-a1b2c3", 30);
        CSaveFile file;
        ASSERT_TRUE(way.open(file));
        file.Write("new", 3);
        file.Commit();
        EXPECT_EQ(Contents("doc.bin"), "new");
        EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});
    }
}

// Only a stopped save's own file goes, however lately it was written: what only looks
// like one, another target's and one that a save in progress holds stay.
TEST_F(SaveFileTest, ASaveLeavesEveryFileThatIsNotALeftoverOfItsTarget)
{
    Put("real.bin", "a file of the user's");
    WrittenMinutesAgo("real.bin", 60);
    const struct {
        const char* name;
        const char* kind; // file, recent, folder, link
        bool removed;
    } cases[] = {
        {"doc.bin.tmp-a1b2c3", "file", true},    {"doc.bin.tmp-zzzzzz", "file", true},
        {"doc.bin.tmp-4d5e6f", "recent", true},  {"doc.bin.tmp-a1b2c", "file", false},
        {"doc.bin.tmp-a1b2c3d", "file", false},  {"doc.bin.tmp-A1B2C3", "file", false},
        {"doc.bin.tmp-a1b2.3", "file", false},   {"doc.bin.TMP-a1b2c3", "file", false},
        {"doc.bin.tmp-", "file", false},         {"xdoc.bin.tmp-a1b2c3", "file", false},
        {"other.bin.tmp-a1b2c3", "file", false}, {"doc.bin.old.tmp-a1b2c3", "file", false},
        {"doc.tmp-a1b2c3", "file", false},       {"doc.bin.tmp-folder", "folder", false},
        {"doc.bin.tmp-link00", "link", false},
    };
    for (const auto& c : cases) {
        const std::string kind = c.kind;
        if (kind == "folder")
            ::mkdir(Native(c.name).c_str(), 0755);
        else if (kind == "link")
            ASSERT_EQ(::symlink(Native("real.bin").c_str(), Native(c.name).c_str()), 0);
        else
            Put(c.name, "left over");
        if (kind != "recent")
            WrittenMinutesAgo(c.name, 30);
    }
    // a save of the same target in progress (in another copy of the program, say),
    // that has not written for a while
    CSaveFile running(Path("doc.bin"));
    running.Write("running", 7);
    const std::string runningName = running.GetFilePath().Mid(Path("").GetLength()).GetString();
    WrittenMinutesAgo(runningName, 30);

    EXPECT_EQ(Save(), CFileException::none);
    for (const auto& c : cases) {
        struct stat st {};
        EXPECT_EQ(::lstat(Native(c.name).c_str(), &st) != 0, c.removed) << c.name;
    }
    EXPECT_EQ(Contents("real.bin"), "a file of the user's");
    EXPECT_EQ(Contents(runningName.c_str()), "running");
    // the other save ends as it would have
    running.Commit();
    EXPECT_EQ(Contents("doc.bin"), "running");
}

// A save holds its temporary file from the start to the end, so that another copy's
// clean-up can tell it from a leftover, whether the file is open or already finished;
// the program's own exclusive opening of the file still works.
TEST_F(SaveFileTest, ASaveHoldsItsTemporaryFileUntilItEnds)
{
    auto held = [](const CString& path) {
        const int fd = ::open(Cp1252ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        const bool locked = ::fcntl(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
        ::close(fd);
        return locked;
    };
    CSaveFile file(Path("doc.bin"));
    const CString temporary = file.GetFilePath();
    EXPECT_TRUE(held(temporary));
    file.Write("held", 4);
    file.Finish();
    EXPECT_TRUE(held(temporary));
    // the program itself may still open it alone (to set its time stamp, say)
    {
        CFile alone;
        EXPECT_TRUE(alone.Open(temporary, CFile::modeReadWrite | CFile::shareExclusive));
    }
    file.Commit();
    EXPECT_FALSE(held(Path("doc.bin")));
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});
}

// A file reached through a symbolic link (in a synchronised folder, say) is saved into the
// file the link leads to, as the user meant: the link stays a link, the file keeps its
// permissions, and the temporary file is made beside that file, on its file system. A link
// whose file is not there yet makes that file.
TEST_F(SaveFileTest, ASaveThroughALinkWritesTheFileItLeadsTo)
{
    ::mkdir(Native("synced").c_str(), 0755);
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // name, where it leads
        const char* file;                                       // what the last link leads to
        bool existing;
    } cases[] = {
        {"relative link", {{"doc.bin", "synced/real.bin"}}, "synced/real.bin", true},
        {"absolute link", {{"doc.bin", "@/synced/real.bin"}}, "synced/real.bin", true},
        {"link to a link", {{"doc.bin", "middle.bin"}, {"middle.bin", "synced/real.bin"}}, "synced/real.bin", true},
        {"link through a linked folder", {{"doc.bin", "sync/real.bin"}, {"sync", "synced"}}, "synced/real.bin", true},
        {"dangling link", {{"doc.bin", "synced/new.bin"}}, "synced/new.bin", false},
        {"dangling link to a link",
         {{"doc.bin", "@/middle.bin"}, {"middle.bin", "synced/new.bin"}},
         "synced/new.bin",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("rm -rf '" + m_dir + "'/* && mkdir '" + m_dir + "/synced'").c_str());
        for (const auto& [name, leadsTo] : c.links) {
            const std::string text = leadsTo[0] == '@' ? m_dir + leadsTo.substr(1) : leadsTo;
            ASSERT_EQ(::symlink(text.c_str(), Native(name.c_str()).c_str()), 0);
        }
        if (c.existing) {
            Put(c.file, "old");
            ::chmod(Native(c.file).c_str(), 0640);
        }
        const mode_t mask = ::umask(022);
        EXPECT_EQ(Save(), CFileException::none);
        ::umask(mask);
        for (const auto& [name, leadsTo] : c.links) {
            struct stat st {};
            EXPECT_TRUE(::lstat(Native(name.c_str()).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << name;
        }
        EXPECT_EQ(Contents(c.file), "new contents");
        EXPECT_EQ(Mode(c.file), c.existing ? 0640u : 0644u);
        std::vector<std::string> expected = {"synced"};
        for (const auto& link : c.links)
            expected.push_back(link.first);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(), expected);
        const std::string file = c.file;
        EXPECT_EQ(Names("synced"), std::vector<std::string>{file.substr(file.find('/') + 1)});
    }
}

// A link that cannot be followed (a loop, a folder that is not there) is refused: nothing
// is written, and the link stays as it was.
TEST_F(SaveFileTest, ALinkThatCannotBeFollowedIsRefused)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;
        int cause;
    } cases[] = {
        {"link to itself", {{"doc.bin", "doc.bin"}}, CFileException::badPath},
        {"loop of two", {{"doc.bin", "other.bin"}, {"other.bin", "doc.bin"}}, CFileException::badPath},
        {"folder not there", {{"doc.bin", "missing/doc.bin"}}, CFileException::fileNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("rm -rf '" + m_dir + "'/*").c_str());
        std::vector<std::string> expected;
        for (const auto& [name, leadsTo] : c.links) {
            ASSERT_EQ(::symlink(leadsTo.c_str(), Native(name.c_str()).c_str()), 0);
            expected.push_back(name);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Save(), c.cause);
        EXPECT_EQ(Names(), expected);
        for (const auto& [name, leadsTo] : c.links) {
            char text[256] = {};
            EXPECT_EQ(::readlink(Native(name.c_str()).c_str(), text, sizeof text - 1), ssize_t(leadsTo.size()));
            EXPECT_EQ(std::string(text), leadsTo);
        }
    }
}

// A file the program keeps beside another (a record, say) is never reached through a
// link standing at its name: the link itself, whatever it leads to (a file elsewhere, a
// file not there, a loop), is replaced by the file saved, and a pipe there is replaced
// without waiting on it; a folder there is refused. A link among the folders on the way
// is followed.
TEST_F(SaveFileTest, ASaveReplacingALinkNeverWritesWhereTheLinkLeads)
{
    const struct {
        const char* name;
        std::string leadsTo; // empty: no link
        bool pipe;
        bool folder;
        int cause;
    } cases[] = {
        {"link to a file elsewhere", "elsewhere/real.bin", false, false, CFileException::none},
        {"link to no file", "elsewhere/new.bin", false, false, CFileException::none},
        {"link to itself", "doc.bin", false, false, CFileException::none},
        {"a pipe", "", true, false, CFileException::none},
        {"a folder", "", false, true, CFileException::accessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("rm -rf '" + m_dir + "'/* && mkdir '" + m_dir + "/elsewhere'").c_str());
        Put("elsewhere/real.bin", "precious");
        if (!c.leadsTo.empty()) {
            ASSERT_EQ(::symlink(c.leadsTo.c_str(), Native("doc.bin").c_str()), 0);
        }
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(Native("doc.bin").c_str(), 0600), 0);
        }
        if (c.folder) {
            ASSERT_EQ(::mkdir(Native("doc.bin").c_str(), 0755), 0);
        }
        // Through a linked folder on the way.
        ASSERT_EQ(::symlink(m_dir.c_str(), Native("here").c_str()), 0);
        int cause = CFileException::none;
        try {
            CSaveFile file;
            CFileException error;
            if (!file.OpenReplacingLink(Path("here/doc.bin"), &error)) {
                cause = error.m_cause;
            } else {
                file.Write("new contents", 12);
                file.Commit();
            }
        } catch (CFileException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(Contents("elsewhere/real.bin"), "precious");
        EXPECT_EQ(Names("elsewhere"), std::vector<std::string>{"real.bin"});
        struct stat st {};
        ASSERT_EQ(::lstat(Native("doc.bin").c_str(), &st), 0);
        if (c.folder) {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
        } else {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(Contents("doc.bin"), "new contents");
        }
        EXPECT_EQ(Names(), (std::vector<std::string>{"doc.bin", "elsewhere", "here"}));
    }
}

// A save through a fixed temporary name holds it until the save ends: another save in
// the same folder waits for it, a file left by a save that stopped is removed.
TEST_F(SaveFileTest, ANamedTemporaryFileIsHeldUntilItsSaveEnds)
{
    const CString temporary = Path("_save.tmp");
    Put("_save.tmp", "left by a save that stopped");
    EXPECT_TRUE(CSaveFile::FreeTemporary(temporary, 0));
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(CSaveFile::FreeTemporary(temporary, 0)); // nothing there at all

    {
        CSaveFile first;
        ASSERT_TRUE(first.OpenWithTemporary(Path("doc.bin"), temporary));
        first.Write("first", 5);
        first.Finish(); // closed, and still held
        EXPECT_FALSE(CSaveFile::FreeTemporary(temporary, 100));
        CFileException error;
        CSaveFile second;
        EXPECT_FALSE(second.OpenWithTemporary(Path("other.bin"), temporary, &error));
        first.Commit();
    }
    EXPECT_TRUE(CSaveFile::FreeTemporary(temporary, 0));
    EXPECT_EQ(Contents("doc.bin"), "first");

    // A save that ends while another waits lets the waiting one through.
    CSaveFile held;
    ASSERT_TRUE(held.OpenWithTemporary(Path("doc.bin"), temporary));
    held.Write("again", 5);
    std::thread ending([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.Abort();
    });
    EXPECT_TRUE(CSaveFile::FreeTemporary(temporary, 10000));
    ending.join();
    EXPECT_EQ(Contents("doc.bin"), "first");
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"});
}

// A save never replaces what is no plain file: a pipe, a device (through a link to it) or
// a folder at the target's name, found when the save opens or put there before it
// commits, refuses the save at once and stays as it was.
TEST_F(SaveFileTest, ASaveNeverReplacesAPipeADeviceOrAFolder)
{
    ::alarm(30); // a save that waits on the pipe ends the test here
    for (const char* kind : {"pipe", "device", "folder"}) {
        for (const bool bAtCommit : {false, true}) {
            // Only a user who may make devices makes one here.
            if (std::string(kind) == "device" && bAtCommit && ::geteuid() != 0)
                continue;
            SCOPED_TRACE(std::string(kind) + (bAtCommit ? " put there before the commit" : " there at the open"));
            std::system(("rm -rf '" + m_dir + "'/*").c_str());
            auto make = [&] {
                if (std::string(kind) == "pipe")
                    ASSERT_EQ(::mkfifo(Native("doc.bin").c_str(), 0600), 0);
                else if (std::string(kind) == "device" && !bAtCommit)
                    ASSERT_EQ(::symlink("/dev/null", Native("doc.bin").c_str()), 0); // followed at the open
                else if (std::string(kind) == "device")
                    ASSERT_EQ(::mknod(Native("doc.bin").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
                else
                    ASSERT_EQ(::mkdir(Native("doc.bin").c_str(), 0755), 0);
            };
            if (!bAtCommit)
                make();
            CSaveFile file;
            CFileException error;
            const BOOL bOpened = file.Open(Path("doc.bin"), &error);
            LONG nOsError = error.m_lOsError;
            if (bOpened) {
                file.Write("new contents", 12);
                if (bAtCommit) {
                    make();
                }
                try {
                    file.Commit();
                    ADD_FAILURE() << "committed";
                } catch (CFileException* e) {
                    nOsError = e->m_lOsError;
                    e->Delete();
                }
            }
            EXPECT_EQ(bOpened, bAtCommit);
            EXPECT_EQ(nOsError, std::string(kind) == "folder" ? EISDIR : CFileException::notOrdinaryFile);
            struct stat st {};
            ASSERT_EQ(::stat(Native("doc.bin").c_str(), &st), 0);
            EXPECT_EQ(std::string(kind) == "pipe", S_ISFIFO(st.st_mode));
            EXPECT_EQ(std::string(kind) == "device", S_ISCHR(st.st_mode));
            EXPECT_EQ(std::string(kind) == "folder", S_ISDIR(st.st_mode));
            EXPECT_EQ(Names(), std::vector<std::string>{"doc.bin"}) << "no temporary file is left";
        }
    }
    ::alarm(0);
}

// What stands at the fixed temporary name is told apart: only a file a save of this user
// left, with no other name and held by no save, is a leftover; anything else stays as it
// is, and nothing there is ever waited on.
TEST_F(SaveFileTest, OnlyASavesOwnLeftoverAtTheTemporaryNameIsRemoved)
{
    ::alarm(30);
    const struct {
        const char* kind;
        CSaveFile::ETemporary expected;
    } cases[] = {
        {"nothing", CSaveFile::TEMPORARY_FREE},
        {"leftover", CSaveFile::TEMPORARY_LEFTOVER},
        {"folder", CSaveFile::TEMPORARY_IN_THE_WAY},
        {"pipe", CSaveFile::TEMPORARY_IN_THE_WAY},
        {"link", CSaveFile::TEMPORARY_IN_THE_WAY},
        {"hard link", CSaveFile::TEMPORARY_IN_THE_WAY},
        {"another user's", CSaveFile::TEMPORARY_IN_THE_WAY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::system(("rm -rf '" + m_dir + "'/*").c_str());
        Put("doc.bin", "the user's file");
        const std::string kind = c.kind;
        if (kind == "leftover" || kind == "another user's")
            Put("_save.tmp", "left by a save that stopped");
        // Only a user who may give files away can make one of another user's here.
        if (kind == "another user's" && ::chown(Native("_save.tmp").c_str(), ::geteuid() + 1, ::getegid()) != 0)
            continue;
        if (kind == "folder")
            ::mkdir(Native("_save.tmp").c_str(), 0755);
        if (kind == "pipe")
            ::mkfifo(Native("_save.tmp").c_str(), 0600);
        if (kind == "link")
            ::symlink(Native("doc.bin").c_str(), Native("_save.tmp").c_str());
        if (kind == "hard link")
            ::link(Native("doc.bin").c_str(), Native("_save.tmp").c_str());
        EXPECT_EQ(CSaveFile::LookAtTemporary(Path("_save.tmp"), 0), c.expected);
        EXPECT_EQ(CSaveFile::FreeTemporary(Path("_save.tmp"), 0), c.expected != CSaveFile::TEMPORARY_IN_THE_WAY);
        const bool bStays = c.expected == CSaveFile::TEMPORARY_IN_THE_WAY;
        struct stat st {};
        EXPECT_EQ(::lstat(Native("_save.tmp").c_str(), &st) == 0, bStays);
        EXPECT_EQ(Contents("doc.bin"), "the user's file");
    }
    // A leftover beside the target is found before a save removes it; a second name of
    // another file at such a name is never one.
    std::system(("rm -rf '" + m_dir + "'/*").c_str());
    Put("doc.bin", "the user's file");
    Put("doc.bin.tmp-abc123", "left by a save that stopped");
    ::link(Native("doc.bin").c_str(), Native("doc.bin.tmp-zzz999").c_str());
    const std::vector<CString> found = CSaveFile::FindLeftoverTemporaries(Path("doc.bin"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(std::string(found[0]), Native("doc.bin.tmp-abc123"));
    {
        CSaveFile file(Path("doc.bin"));
        file.Write("saved", 5);
        file.Commit();
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"doc.bin", "doc.bin.tmp-zzz999"}));
    EXPECT_EQ(Contents("doc.bin.tmp-zzz999"), "the user's file");
    ::alarm(0);
}

} // namespace
