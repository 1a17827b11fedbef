// The recent-file list of the File menu as the profile keeps it: each change is in the
// settings file at once, so a program that ends without its exit (a crash, a killed
// process) starts again with the list as it was.
#include "window_test_support.h"

#include "tests/support/scratch_directory.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// The list a new start would read: the profile as it is on disk now.
std::vector<CString> ListInTheProfile(int nSize)
{
    CRecentFileList read(0, "Recent File List", "File%d", nSize);
    read.ReadList();
    return read.m_arrNames;
}

class RecentFileListTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        AfxGetApp()->WriteProfileString("Recent File List", nullptr, nullptr);
        AfxGetApp()->LoadStdProfileSettings(3);
    }
    void TearDown() override
    {
        delete AfxGetApp()->m_pRecentFileList;
        AfxGetApp()->m_pRecentFileList = nullptr;
        AfxGetApp()->WriteProfileString("Recent File List", nullptr, nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(RecentFileListTest, EveryChangeIsInTheProfileWithoutTheProgramsExit)
{
    CRecentFileList& list = *AfxGetApp()->m_pRecentFileList;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<CString> expected;
    };
    const std::vector<Step> steps = {
        {"a database saved", [] { AfxGetApp()->AddToRecentFileList("/data/Dogs.gzk"); }, {"/data/Dogs.gzk", "", ""}},
        {"a database opened through its document",
         [] {
             CDocument document;
             document.m_bAutoDelete = FALSE;
             document.SetPathName("/data/Cats.gzk");
         },
         {"/data/Cats.gzk", "/data/Dogs.gzk", ""}},
        {"the first again",
         [] { AfxGetApp()->AddToRecentFileList("/data/Cats.gzk"); },
         {"/data/Cats.gzk", "/data/Dogs.gzk", ""}},
        {"an older one comes first",
         [] { AfxGetApp()->AddToRecentFileList("/data/Dogs.gzk"); },
         {"/data/Dogs.gzk", "/data/Cats.gzk", ""}},
        {"the list full",
         [] { AfxGetApp()->AddToRecentFileList("/data/Birds.gzk"); },
         {"/data/Birds.gzk", "/data/Dogs.gzk", "/data/Cats.gzk"}},
        {"the oldest drops out",
         [] { AfxGetApp()->AddToRecentFileList("/data/Fish.gzk"); },
         {"/data/Fish.gzk", "/data/Birds.gzk", "/data/Dogs.gzk"}},
        {"one removed", [&list] { list.Remove(1); }, {"/data/Fish.gzk", "/data/Dogs.gzk", ""}},
        {"the first removed", [&list] { list.Remove(0); }, {"/data/Dogs.gzk", "", ""}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(step.expected, list.m_arrNames);
        EXPECT_EQ(step.expected, ListInTheProfile(3));
    }
}

// A list of its own, never read from the profile, leaves the program's list there alone.
TEST_F(RecentFileListTest, AListNotReadFromTheProfileIsNotWrittenThere)
{
    AfxGetApp()->AddToRecentFileList("/data/Dogs.gzk");
    CRecentFileList scratch(0, "Recent File List", "File%d", 3);
    scratch.Add("/elsewhere/Other.gzk");
    scratch.Remove(0);
    EXPECT_EQ((std::vector<CString>{"/data/Dogs.gzk", "", ""}), ListInTheProfile(3));
}

// Two copies of the program on one settings file, each with the list it read at its start:
// each change is made to the list as the profile holds it then, so neither loses what the
// other put there, and a list that removes an entry removes the one it showed.
TEST_F(RecentFileListTest, TwoCopiesKeepEachOthersDatabases)
{
    CRecentFileList first(0, "Recent File List", "File%d", 3);
    CRecentFileList second(0, "Recent File List", "File%d", 3);
    first.ReadList();
    second.ReadList();
    struct Step {
        const char* what;
        CRecentFileList* list;
        std::function<void(CRecentFileList&)> change;
        std::vector<CString> expected;
    };
    const std::vector<Step> steps = {
        {"the first opens a database",
         &first,
         [](CRecentFileList& list) { list.Add("/data/Dogs.gzk"); },
         {"/data/Dogs.gzk", "", ""}},
        {"the second opens another",
         &second,
         [](CRecentFileList& list) { list.Add("/data/Cats.gzk"); },
         {"/data/Cats.gzk", "/data/Dogs.gzk", ""}},
        {"the first saves its own again",
         &first,
         [](CRecentFileList& list) { list.Add("/data/Dogs.gzk"); },
         {"/data/Dogs.gzk", "/data/Cats.gzk", ""}},
        {"the first opens a third",
         &first,
         [](CRecentFileList& list) { list.Add("/data/Birds.gzk"); },
         {"/data/Birds.gzk", "/data/Dogs.gzk", "/data/Cats.gzk"}},
        {"the second removes the one it shows second (Dogs)",
         &second,
         [](CRecentFileList& list) { list.Remove(1); },
         {"/data/Birds.gzk", "/data/Cats.gzk", ""}},
        {"the first removes what the second removed already",
         &first,
         [](CRecentFileList& list) { list.Remove(1); },
         {"/data/Birds.gzk", "/data/Cats.gzk", ""}},
        {"the second's first entry moves up from below",
         &second,
         [](CRecentFileList& list) { list.Add("/data/Cats.gzk"); },
         {"/data/Cats.gzk", "/data/Birds.gzk", ""}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*step.list);
        EXPECT_EQ(step.expected, ListInTheProfile(3));
        EXPECT_EQ(step.expected, step.list->m_arrNames) << "the list held is the profile's";
    }
}

// The program that ends last does not write the list it holds over the other copy's.
TEST_F(RecentFileListTest, AProgramThatEndsKeepsTheOtherCopysEntries)
{
    AfxGetApp()->AddToRecentFileList("/data/Dogs.gzk");
    CRecentFileList other(0, "Recent File List", "File%d", 3);
    other.ReadList();
    other.Add("/data/Cats.gzk");
    other.Remove(1);
    AfxGetApp()->ExitInstance();
    EXPECT_EQ((std::vector<CString>{"/data/Cats.gzk", "", ""}), ListInTheProfile(3));
}

// A list in the profile with gaps or repeats (written by hand, or by another version) is
// changed as the list it shows: the names in order, each once.
TEST_F(RecentFileListTest, GapsAndRepeatsInTheProfileAreClosedAtTheNextChange)
{
    AfxGetApp()->WriteProfileString("Recent File List", "File2", "/data/Dogs.gzk");
    AfxGetApp()->WriteProfileString("Recent File List", "File3", "/data/Dogs.gzk");
    AfxGetApp()->WriteProfileString("Recent File List", "File4", "/data/Fish.gzk");
    CRecentFileList list(0, "Recent File List", "File%d", 4);
    list.ReadList();
    list.Add("/data/Cats.gzk");
    const std::vector<CString> expected = {"/data/Cats.gzk", "/data/Dogs.gzk", "/data/Fish.gzk", ""};
    EXPECT_EQ(expected, ListInTheProfile(4));
    EXPECT_EQ(expected, list.m_arrNames);
}

// A database opened through a link and back ("lnk/..", the link leading into another
// folder) is the file the kernel found there: the document's path and the recent list
// name it, never the file its text would name.
TEST_F(RecentFileListTest, APathThroughALinkAndBackIsListedAsTheFileFound)
{
    ScratchDirectory scratch("stirpex-recent-link");
    std::filesystem::create_directories(scratch.PathOf("work"));
    std::filesystem::create_directories(scratch.PathOf("other/deep"));
    std::filesystem::create_directory_symlink("../other/deep", scratch.PathOf("work/lnk"));
    std::ofstream(scratch.PathOf("other/Target.gzk")) << "the database read";
    std::ofstream(scratch.PathOf("work/Target.gzk")) << "another database";
    const std::string other = std::filesystem::canonical(scratch.PathOf("other")).string();
    CDocument document;
    document.m_bAutoDelete = FALSE;
    document.SetPathName(scratch.PathOf("work/lnk/../Target.gzk").c_str());
    EXPECT_EQ(std::string(document.GetPathName()), other + "/Target.gzk");
    EXPECT_EQ(std::string(document.GetTitle()), "Target.gzk");
    EXPECT_EQ(std::string(AfxGetApp()->m_pRecentFileList->m_arrNames[0]), other + "/Target.gzk");
    // A name not there yet (Save As) is in the folder the kernel finds as well.
    document.SetPathName(scratch.PathOf("work/lnk/../New.gzk").c_str());
    EXPECT_EQ(std::string(document.GetPathName()), other + "/New.gzk");
}

} // namespace
