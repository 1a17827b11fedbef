#include "platform/core/file_faults.h"
#include "platform/core/guarded_file_system.h"
#include "platform/core/linked_file.h"

#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every call that could wait is made under an alarm: a call that waits on a pipe ends the
// test at once instead of holding the suite.
class NoWaiting {
public:
    NoWaiting() { ::alarm(20); }
    ~NoWaiting() { ::alarm(0); }
};

class GuardedFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxFailNthFileCall(0);
        fs::create_directories(m_scratch.PathOf("other/deep"));
        Put(PathOf("Dogs.gzk"), "the database");
        Put(PathOf("other/Elsewhere.gzk"), "a file elsewhere");
    }
    void TearDown() override { AfxFailNthFileCall(0); }

    std::string PathOf(const std::string& name) const { return m_scratch.PathOf(name); }

    // Something of each kind at "<name>" in the folder, as a user or another program may
    // leave it.
    void Make(const std::string& kind, const std::string& name) const
    {
        const std::string path = PathOf(name);
        if (kind == "file")
            Put(path, "some file");
        else if (kind == "folder")
            fs::create_directory(path);
        else if (kind == "pipe")
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (kind == "dangling link")
            fs::create_symlink(PathOf("nowhere/Dogs.gzk"), path);
        else if (kind == "link to a file elsewhere")
            fs::create_symlink(PathOf("other/Elsewhere.gzk"), path);
        else if (kind == "hard link of the database")
            fs::create_hard_link(PathOf("Dogs.gzk"), path);
        else if (kind == "device")
            fs::create_symlink("/dev/null", path); // looked at through the link below
        else if (kind == "socket")
            MakeSocket(path);
    }
    static void MakeSocket(const std::string& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::copy(path.begin(), path.end(), address.sun_path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }

    ScratchDirectory m_scratch{"stirpex-guarded"};
};

// What stands at a name is told without following a link, and each kind that is not the
// program's own file is in the way, said in the user's words.
TEST_F(GuardedFileSystemTest, TellsWhatStandsAtANameWithoutFollowingALink)
{
    const CNameStatus database = AfxLookAtName(PathOf("Dogs.gzk"));
    ASSERT_TRUE(database.IsOwnSingleFile());
    struct Case {
        const char* kind;
        CNameStatus::EKind expected;
        const char* inTheWay;
    };
    const Case cases[] = {
        {"nothing", CNameStatus::NOTHING, ""},
        {"file", CNameStatus::PLAIN_FILE, ""},
        {"folder", CNameStatus::FOLDER, "a folder"},
        {"pipe", CNameStatus::PIPE, "a pipe (FIFO)"},
        {"dangling link", CNameStatus::LINK, "a symbolic link"},
        {"link to a file elsewhere", CNameStatus::LINK, "a symbolic link"},
        {"hard link of the database", CNameStatus::PLAIN_FILE, "a second name (a hard link) of the database"},
        {"socket", CNameStatus::SOCKET, "a socket"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        const std::string name = std::string("Dogs.gz1-") + test.kind;
        Make(test.kind, name);
        const CNameStatus found = AfxLookAtName(PathOf(name));
        EXPECT_EQ(found.kind, test.expected);
        EXPECT_EQ(std::string(found.DescribeInTheWay(&database)), test.inTheWay);
    }
    // A device, looked at where it is.
    EXPECT_EQ(AfxLookAtName("/dev/null").kind, CNameStatus::DEVICE);
    EXPECT_EQ(std::string(AfxLookAtName("/dev/null").DescribeInTheWay()), "a device");
    // A hard link is a second name of some file even where the database is not known.
    Make("hard link of the database", "Second name");
    EXPECT_EQ(std::string(AfxLookAtName(PathOf("Second name")).DescribeInTheWay()),
              "a file with a second name elsewhere (a hard link)");
    EXPECT_FALSE(AfxLookAtName(PathOf("Second name")).IsOwnSingleFile());
    // A name inside a file is no name at all.
    EXPECT_EQ(AfxLookAtName(PathOf("Dogs.gzk/inside")).kind, CNameStatus::NOTHING);
}

// A file the program did not make is opened at once or refused at once, whatever stands
// at its name, and only a plain file is ever given back.
TEST_F(GuardedFileSystemTest, OpensOnlyAPlainFileAndNeverWaits)
{
    struct Case {
        const char* kind;
        int nFlags;
        BOOL bFollowLink;
        int nError; // 0: opened
        CNameStatus::EKind found;
    };
    const Case cases[] = {
        {"file", O_RDONLY, FALSE, 0, CNameStatus::PLAIN_FILE},
        {"file", O_RDWR, FALSE, 0, CNameStatus::PLAIN_FILE},
        {"pipe", O_RDONLY, FALSE, ENXIO, CNameStatus::PIPE},
        {"pipe", O_WRONLY, FALSE, ENXIO, CNameStatus::PIPE},
        {"pipe", O_RDWR | O_TRUNC, FALSE, ENXIO, CNameStatus::PIPE},
        {"folder", O_RDONLY, FALSE, EISDIR, CNameStatus::FOLDER},
        {"dangling link", O_RDONLY, FALSE, ELOOP, CNameStatus::LINK},
        {"dangling link", O_RDONLY, TRUE, ENOENT, CNameStatus::LINK},
        {"link to a file elsewhere", O_RDONLY, FALSE, ELOOP, CNameStatus::LINK},
        {"link to a file elsewhere", O_RDONLY, TRUE, 0, CNameStatus::PLAIN_FILE},
        {"hard link of the database", O_RDONLY, FALSE, 0, CNameStatus::PLAIN_FILE},
        {"device", O_RDONLY, TRUE, ENXIO, CNameStatus::DEVICE},
        {"device", O_WRONLY, FALSE, ELOOP, CNameStatus::LINK},
        {"socket", O_RDONLY, FALSE, ENXIO, CNameStatus::SOCKET},
    };
    int nCase = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.kind) + " " + std::to_string(test.nFlags) +
                     (test.bFollowLink ? " followed" : ""));
        const std::string path = PathOf("Open " + std::to_string(++nCase));
        Make(test.kind, "Open " + std::to_string(nCase));
        NoWaiting guard;
        CNameStatus found;
        errno = 0;
        const int fd = AfxOpenPlainFile(path, test.nFlags, test.bFollowLink, &found);
        if (test.nError == 0) {
            ASSERT_GE(fd, 0);
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "the descriptor blocks as usual";
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(errno, test.nError);
            // The socket refuses at its open already (ENXIO too).
        }
        EXPECT_EQ(found.kind, test.found);
    }
    // What opens at a hard link is the database, with its two names.
    CNameStatus found;
    Make("hard link of the database", "Dogs.gz5");
    const int fd = AfxOpenPlainFile(PathOf("Dogs.gz5"), O_RDONLY, FALSE, &found);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_GE(found.nLinks, 2u);
    EXPECT_EQ(found.nLinks, AfxLookAtName(PathOf("Dogs.gzk")).nLinks);
    EXPECT_TRUE(found.IsSameFileAs(AfxLookAtName(PathOf("Dogs.gzk"))));
    // Creating is another call's.
    EXPECT_EQ(AfxOpenPlainFile(PathOf("new"), O_RDWR | O_CREAT), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(fs::exists(PathOf("new")));
    // A refused truncation leaves the file whole.
    Make("link to a file elsewhere", "Truncated");
    EXPECT_EQ(AfxOpenPlainFile(PathOf("Truncated"), O_WRONLY | O_TRUNC), -1);
    EXPECT_EQ(Contents(PathOf("other/Elsewhere.gzk")), "a file elsewhere");
    EXPECT_EQ(AfxNotPlainFileError(AfxLookAtName(PathOf("other"))), EISDIR);
}

TEST_F(GuardedFileSystemTest, CreatesOnlyWhereNothingStands)
{
    for (const char* kind : {"file", "folder", "pipe", "dangling link", "link to a file elsewhere"}) {
        SCOPED_TRACE(kind);
        const std::string name = std::string("New-") + kind;
        Make(kind, name);
        NoWaiting guard;
        EXPECT_EQ(AfxCreateNewFile(PathOf(name), 0600), -1);
        EXPECT_EQ(errno, EEXIST);
    }
    EXPECT_FALSE(fs::exists(PathOf("nowhere"))) << "nothing made where a link leads";
    EXPECT_EQ(Contents(PathOf("other/Elsewhere.gzk")), "a file elsewhere");
    const int fd = AfxCreateNewFile(PathOf("Made"), 0640);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(AfxLookAtName(PathOf("Made")).IsOwnSingleFile());
}

// A rename that must not replace never does, whatever stands at the new name, and with
// the file system's one step or its fall-back alike.
TEST_F(GuardedFileSystemTest, RenamesWithoutReplacingAnything)
{
    for (const bool bFallBack : {false, true}) {
        SCOPED_TRACE(bFallBack ? "link and unlink" : "one step");
        for (const char* kind : {"file", "folder", "pipe", "dangling link", "link to a file elsewhere",
                                 "hard link of the database", "socket"}) {
            SCOPED_TRACE(kind);
            const std::string name = std::string(bFallBack ? "B-" : "A-") + kind;
            Make(kind, name);
            const CNameStatus before = AfxLookAtName(PathOf(name));
            Put(PathOf("moving"), "the file moving");
            AfxFailNthFileCall(bFallBack ? 1 : 0, FileFault::Unsupported);
            EXPECT_FALSE(AfxRenameNoReplace(PathOf("moving"), PathOf(name)));
            EXPECT_EQ(errno, EEXIST);
            AfxFailNthFileCall(0);
            EXPECT_EQ(Contents(PathOf("moving")), "the file moving");
            const CNameStatus after = AfxLookAtName(PathOf(name));
            EXPECT_EQ(after.kind, before.kind);
            EXPECT_TRUE(after.IsSameFileAs(before));
        }
        Put(PathOf("moving"), "the file moving");
        const CNameStatus moving = AfxLookAtName(PathOf("moving"));
        AfxFailNthFileCall(bFallBack ? 1 : 0, FileFault::Unsupported);
        ASSERT_TRUE(AfxRenameNoReplace(PathOf("moving"), PathOf("moved")));
        AfxFailNthFileCall(0);
        EXPECT_FALSE(fs::exists(PathOf("moving")));
        EXPECT_TRUE(AfxLookAtName(PathOf("moved")).IsSameFileAs(moving));
        EXPECT_EQ(AfxLookAtName(PathOf("moved")).nLinks, 1u);
        fs::remove(PathOf("moved"));
    }
}

// A rename is one counted call (three where it falls back to link and unlink): failed,
// or the process ended there, the file stays under its first name, never lost.
TEST_F(GuardedFileSystemTest, ARenameThatFailsOrStopsLosesNothing)
{
    Put(PathOf("moving"), "the file moving");
    AfxFailNthFileCall(0);
    ASSERT_TRUE(AfxRenameNoReplace(PathOf("moving"), PathOf("moved")));
    EXPECT_EQ(AfxFileCallCount(), 1);
    ASSERT_TRUE(AfxRenameNoReplace(PathOf("moved"), PathOf("moving")));
    AfxFailNthFileCall(1, FileFault::Unsupported);
    ASSERT_TRUE(AfxRenameNoReplace(PathOf("moving"), PathOf("moved")));
    EXPECT_EQ(AfxFileCallCount(), 3);
    ASSERT_TRUE(AfxRenameNoReplace(PathOf("moved"), PathOf("moving")));
    for (const FileFault fault : {FileFault::DiskFull, FileFault::IoError, FileFault::Crash}) {
        SCOPED_TRACE(int(fault));
        EXPECT_EXIT(
            {
                AfxFailNthFileCall(1, fault);
                ::_exit(AfxRenameNoReplace(PathOf("moving"), PathOf("moved")) ? 1 : 0);
            },
            ::testing::ExitedWithCode(fault == FileFault::Crash ? kFileFaultCrashStatus : 0), "");
        EXPECT_EQ(Contents(PathOf("moving")), "the file moving");
        EXPECT_FALSE(fs::exists(PathOf("moved")));
    }
}

TEST_F(GuardedFileSystemTest, RemovesANameOnlyWhileItHoldsTheFileLookedAt)
{
    Put(PathOf("Dogs.gz1~"), "held back");
    const CNameStatus held = AfxLookAtName(PathOf("Dogs.gz1~"));
    // Another file took the name since it was looked at (renamed over it, so that it is
    // surely another inode).
    Put(PathOf("another"), "another file, put there since");
    fs::rename(PathOf("another"), PathOf("Dogs.gz1~"));
    EXPECT_FALSE(AfxRemoveName(PathOf("Dogs.gz1~"), held));
    EXPECT_EQ(errno, ESTALE);
    EXPECT_EQ(Contents(PathOf("Dogs.gz1~")), "another file, put there since");
    // A folder is never removed, nor anything behind a link.
    Make("folder", "Folder");
    EXPECT_FALSE(AfxRemoveName(PathOf("Folder"), AfxLookAtName(PathOf("Folder"))));
    EXPECT_TRUE(fs::is_directory(PathOf("Folder")));
    Make("link to a file elsewhere", "Link");
    EXPECT_TRUE(AfxRemoveName(PathOf("Link"), AfxLookAtName(PathOf("Link"))));
    EXPECT_FALSE(fs::is_symlink(PathOf("Link")));
    EXPECT_EQ(Contents(PathOf("other/Elsewhere.gzk")), "a file elsewhere");
    // The same file goes, and the call is counted.
    const CNameStatus now = AfxLookAtName(PathOf("Dogs.gz1~"));
    AfxFailNthFileCall(1, FileFault::IoError);
    EXPECT_FALSE(AfxRemoveName(PathOf("Dogs.gz1~"), now));
    EXPECT_TRUE(fs::exists(PathOf("Dogs.gz1~")));
    EXPECT_TRUE(AfxRemoveName(PathOf("Dogs.gz1~"), now));
    EXPECT_FALSE(fs::exists(PathOf("Dogs.gz1~")));
}

// "lnk/.." is one folder up from where the link leads, as the kernel walks it: the file
// read there is the one named, never the one the text would name.
TEST_F(GuardedFileSystemTest, APathThroughALinkAndBackIsResolvedByTheKernel)
{
    Put(PathOf("Target.gzk"), "the database beside the link");
    Put(PathOf("other/Target.gzk"), "the database the path leads to");
    fs::create_symlink("other/deep", PathOf("lnk"));
    const std::string through = PathOf("lnk/../Target.gzk");
    EXPECT_EQ(LinkedFilePath(through), PathOf("other/Target.gzk"));
    // A name not there yet is beside the file the path leads to as well.
    EXPECT_EQ(LinkedFilePath(PathOf("lnk/../New.gzk")), PathOf("other/New.gzk"));
    const int fd = AfxOpenPlainFile(through, O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(AfxPathOfOpenFile(fd), PathOf("other/Target.gzk"));
    // Removed while open: it has no path any more.
    fs::remove(PathOf("other/Target.gzk"));
    EXPECT_EQ(AfxPathOfOpenFile(fd), "");
    ::close(fd);
}

// The longest name is the folder's own; the names of their own fit it, however long the
// names they are made of, and are never taken twice.
TEST_F(GuardedFileSystemTest, NamesOfTheirOwnFitTheFolderAndAreNeverTakenTwice)
{
    const size_t nLongest = AfxLongestNameIn(PathOf("Dogs.gzk"));
    const long nAsked = ::pathconf(m_scratch.Path().c_str(), _PC_NAME_MAX);
    EXPECT_EQ(nLongest, nAsked > 0 ? size_t(nAsked) : size_t(NAME_MAX));
    // A name at the limit is made; one byte more is refused by the system itself.
    const std::string atLimit = PathOf(std::string(nLongest - 4, 'D') + ".gzk");
    Put(atLimit, "a database with the longest name");
    EXPECT_TRUE(fs::exists(atLimit));
    EXPECT_EQ(AfxCreateNewFile(PathOf(std::string(nLongest + 1, 'D')), 0600), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);

    EXPECT_EQ(std::string(AfxNameOfItsOwn(CStringFromUtf8(PathOf("Dogs.gzk")), "unfinished save", "")),
              PathOf("Dogs (unfinished save).gzk"));
    EXPECT_EQ(std::string(AfxNameOfItsOwn(CStringFromUtf8(PathOf("Dogs.gzk")), "from ", "Dogs.gz1", 3)),
              PathOf("Dogs (from Dogs.gz1) 3.gzk"));
    for (const size_t nRoom : {size_t(0), size_t(55)}) {
        SCOPED_TRACE(nRoom);
        const CString strLong = CStringFromUtf8(atLimit);
        const CString strOwn =
            AfxNameOfItsOwn(strLong, "from ", CStringFromUtf8(std::string(nLongest, 'V')), 12, nRoom);
        const std::string own = Cp1252ToUtf8(strOwn);
        const std::string name = own.substr(own.rfind('/') + 1);
        EXPECT_LE(name.size(), nLongest - nRoom);
        EXPECT_NE(name.find(" (from ..."), std::string::npos) << name;
        EXPECT_NE(name.find(") 12.gzk"), std::string::npos) << name;
        Put(own, "fits");
        EXPECT_TRUE(fs::exists(own));
    }

    // Moved aside three times: three names, none replaced.
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        Put(PathOf("_$v4n3w3.585"), "unfinished " + std::to_string(i));
        CString strNow;
        ASSERT_TRUE(AfxMoveToNameOfItsOwn(CStringFromUtf8(PathOf("_$v4n3w3.585")), CStringFromUtf8(PathOf("Dogs.gzk")),
                                          "unfinished save", "", strNow));
        names.push_back(Cp1252ToUtf8(strNow));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{PathOf("Dogs (unfinished save).gzk"), PathOf("Dogs (unfinished save) 2.gzk"),
                                        PathOf("Dogs (unfinished save) 3.gzk")}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Contents(names[size_t(i)]), "unfinished " + std::to_string(i));
    // A dangling link at the first name is in the way, and is left as it was.
    fs::remove(names[0]);
    fs::create_symlink(PathOf("nowhere/x"), names[0]);
    Put(PathOf("_$v4n3w3.585"), "unfinished 4");
    CString strNow;
    ASSERT_TRUE(AfxMoveToNameOfItsOwn(CStringFromUtf8(PathOf("_$v4n3w3.585")), CStringFromUtf8(PathOf("Dogs.gzk")),
                                      "unfinished save", "", strNow));
    EXPECT_EQ(Cp1252ToUtf8(strNow), PathOf("Dogs (unfinished save) 4.gzk"));
    EXPECT_TRUE(fs::is_symlink(names[0]));
}

} // namespace
