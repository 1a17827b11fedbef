// The recent-file list of the File menu as the profile keeps it: each change is in the
// settings file at once, so a program that ends without its exit (a crash, a killed
// process) starts again with the list as it was.
#include "window_test_support.h"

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

} // namespace
