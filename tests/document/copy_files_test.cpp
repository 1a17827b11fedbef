// Copying database files: the checks made before anything is touched, the
// copy itself with its time stamp, and what is left when a step fails.
#include "document/copy_files.h"
#include "foundation/file_messages.h"
#include "foundation/path_utils.h"
#include "platform/core/file_faults.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "tests/document/doc_test_util.h"
#include "ui/destroy_on_dlg_or_msg_box_mixin.h"
#include "ui/progress_wnd.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Gives each test its own folder, named after the test, with helpers that read and write through
// the standard library and not through the copying code under test.
class CopyFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ScratchPath("copy") + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that was stopped halfway never reached TearDown, so leftovers are cleared here
        // too; they would upset the checks of the folder's names.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early, perhaps with a fault still set. It is switched off
        // here so that it can't strike the next test.
        AfxFailNthFileCall(0);
        std::filesystem::remove_all(m_folder);
    }

    std::string Path(const char* name) const { return m_folder + "/" + name; }

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // A missing file reads as an empty string, the same as an empty file. Tests that must tell
    // them apart ask for existence first.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in the folder, to see that no temporary file is left behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // Directory entries come in no fixed order, so they are sorted for comparing with literal
        // lists. Subfolders are listed as well as files.
        std::sort(names.begin(), names.end());
        return names;
    }
    static LONGLONG LastWrite(const std::string& path)
    {
        FILETIME time{};
        EXPECT_TRUE(GetFileLastWriteTime(path.c_str(), &time));
        // Joins the two 32-bit halves into one number: a high part of 1 and a low part of 5 give
        // 4294967301. If the call fails the time stays zero and the expectation above reports it.
        return (LONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    }
    static void SetOldTime(const std::string& path)
    {
        // Fifty hours back is far enough that a copy stamped with the moment of copying can't
        // match its source by chance.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(50));
    }

    std::string m_folder;
};

TEST_F(CopyFilesTest, AnEmptyListCopiesNothingAndSaysNothing)
{
    CBoxScript boxes;
    CCopyFiles copy;
    // The result is FALSE although nothing went wrong, so a caller can't take FALSE to mean that a
    // box was shown.
    EXPECT_FALSE(copy.Copy(nullptr, "Backup Database", 1501));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CopyFilesTest, CopiesContentsAndTheSourcesTimeStamp)
{
    std::string big(100000, '\0');
    // i * 7 alone would repeat every 256 bytes, and a block copied to the wrong place could go
    // unnoticed. Adding i / 300 shifts the pattern: byte 512 is 1, where i * 7 gives 0.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 300);
    Write(Path("a.gzk"), big);
    Write(Path("empty.gzk"), "");
    SetOldTime(Path("a.gzk"));
    SetOldTime(Path("empty.gzk"));

    CBoxScript boxes;
    CCopyFiles copy;
    copy.AddFile(Path("a.gzk").c_str(), Path("a.bak").c_str());
    copy.AddFile(Path("empty.gzk").c_str(), Path("empty.bak").c_str());
    ASSERT_TRUE(copy.Copy(nullptr, "Backup Database", 1501));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(Read(Path("a.bak")), big);
    EXPECT_EQ(Read(Path("empty.bak")), "");
    EXPECT_EQ(LastWrite(Path("a.bak")), LastWrite(Path("a.gzk")));
    EXPECT_EQ(LastWrite(Path("empty.bak")), LastWrite(Path("empty.gzk")));
    // The list is complete, so a temporary file still in the folder would show here.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.bak", "a.gzk", "empty.bak", "empty.gzk"}));
}

TEST_F(CopyFilesTest, PairsAreCheckedBeforeAnyFileIsTouched)
{
    Write(Path("a.gzk"), "new");
    Write(Path("a.bak"), "old");
    std::filesystem::create_directory(Path("folder.bak"));
    struct Case {
        const char* secondSource;
        const char* secondDestination;
        std::string warning;
    } cases[] = {
        {"missing.gzk", "b.bak",
         "Can't access source file " + Path("missing.gzk") + " - it either doesn't exist or is not a normal file."},
        {"folder.bak", "b.bak",
         "Can't access source file " + Path("folder.bak") + " - it either doesn't exist or is not a normal file."},
        {"a.gzk", "folder.bak", Path("folder.bak") + " exists but is not a normal file."},
    };
    // The first pair is good in each case and the second is bad. If pairs were checked one at a
    // time while copying, "a.bak" would already hold "new" when the second was refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondSource);
        CBoxScript boxes({IDYES});
        CCopyFiles copy;
        // With the overwrite question off, the one box counted below must be the warning.
        copy.m_bAskBeforeOverwriting = FALSE;
        copy.AddFile(Path("a.gzk").c_str(), Path("a.bak").c_str());
        copy.AddFile(Path(c.secondSource).c_str(), Path(c.secondDestination).c_str());
        EXPECT_FALSE(copy.Copy(nullptr, "Backup Database", 1501));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(c.warning), std::string::npos) << boxes.texts[0];
        EXPECT_EQ(Read(Path("a.bak")), "old");
        EXPECT_FALSE(std::filesystem::exists(Path("b.bak")));
    }
}

TEST_F(CopyFilesTest, AnExistingDestinationIsOverwrittenOnlyAfterYes)
{
    Write(Path("a.gzk"), "new");
    Write(Path("a.bak"), "old");
    {
        // The three blocks share the files: No leaves "old" in place for the second block, whose
        // "new" is what the third replaces without asking.
        CBoxScript boxes({IDNO});
        CCopyFiles copy;
        copy.AddFile(Path("a.gzk").c_str(), Path("a.bak").c_str());
        EXPECT_FALSE(copy.Copy(nullptr, "Backup Database", 1501));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(Path("a.bak") + " already exists.\n\nDo you want to overwrite it?"),
                  std::string::npos);
        EXPECT_EQ(Read(Path("a.bak")), "old");
    }
    {
        CBoxScript boxes({IDYES});
        CCopyFiles copy;
        copy.AddFile(Path("a.gzk").c_str(), Path("a.bak").c_str());
        EXPECT_TRUE(copy.Copy(nullptr, "Backup Database", 1501));
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(Read(Path("a.bak")), "new");
    }
    {
        CBoxScript boxes;
        CCopyFiles copy;
        copy.m_bAskBeforeOverwriting = FALSE;
        Write(Path("a.gzk"), "newer");
        copy.AddFile(Path("a.gzk").c_str(), Path("a.bak").c_str());
        EXPECT_TRUE(copy.Copy(nullptr, "Backup Database", 1501));
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(Read(Path("a.bak")), "newer");
    }
}

TEST_F(CopyFilesTest, AFileIsNeverCopiedOntoItselfWhateverItsName)
{
    Write(Path("a.gzk"), "precious");
    std::filesystem::create_directory(Path("sub"));
    // Comparing path texts would miss these. The symbolic link resolves to the same path, but the
    // hard link is a separate name that shares nothing with "a.gzk" except the file itself.
    std::filesystem::create_symlink(Path("a.gzk"), Path("link.gzk"));
    std::filesystem::create_hard_link(Path("a.gzk"), Path("hard.gzk"));
    for (const std::string& destination :
         {Path("a.gzk"), Path("sub/../a.gzk"), Path("link.gzk"), Path("hard.gzk"), Path("./a.gzk")}) {
        SCOPED_TRACE(destination);
        CBoxScript boxes;
        CCopyFiles copy;
        copy.m_bAskBeforeOverwriting = FALSE;
        copy.AddFile(Path("a.gzk").c_str(), destination.c_str());
        EXPECT_FALSE(copy.Copy(nullptr, "Backup Database", 1501));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("can't be copied onto itself"), std::string::npos) << boxes.texts[0];
        // Opening the destination for writing would have emptied the source, so the contents are
        // checked and not just the result.
        EXPECT_EQ(Read(Path("a.gzk")), "precious");
    }
}

// Whichever file step fails, the previous destination stays whole and no
// half-written file is left; with removal asked for, the completed copies of
// the job go too.
TEST_F(CopyFilesTest, AFailureAtAnyStepKeepsThePreviousDestinations)
{
    // 98309 bytes, enough to need several steps of copying if done in pieces. The second source is
    // one byte longer, so the two copies can be told apart.
    const std::string big(3 * 32768 + 5, 'n');
    Write(Path("a.gzk"), big);
    Write(Path("b.gzk"), big + "b");
    // Puts the earlier destinations back before each round. Without this a round would start from
    // what the last one left, and "old a" would prove nothing.
    auto reset = [&] {
        Write(Path("a.bak"), "old a");
        Write(Path("b.bak"), "old b");
    };
    auto run = [&](BOOL removeOnFailure) {
        CCopyFiles copy;
        copy.m_bAskBeforeOverwriting = FALSE;
        copy.m_bRemoveCopiesOnFailure = removeOnFailure;
        copy.AddFile(Path("a.gzk").c_str(), Path("a.bak").c_str());
        copy.AddFile(Path("b.gzk").c_str(), Path("b.bak").c_str());
        return copy.Copy(nullptr, "Restore Database", 1508);
    };
    reset();
    // The first run has no fault and serves to count the file calls of a whole job. That count is
    // the limit of the loop below, so each call gets its turn to fail.
    AfxFailNthFileCall(0);
    {
        CBoxScript boxes;
        ASSERT_TRUE(run(FALSE));
    }
    const int calls = AfxFileCallCount();
    ASSERT_GT(calls, 8);
    const std::vector<std::string> names{"a.bak", "a.gzk", "b.bak", "b.gzk"};
    for (const FileFault fault : {FileFault::DiskFull, FileFault::IoError}) {
        for (const BOOL removeOnFailure : {FALSE, TRUE}) {
            for (int n = 1; n <= calls; ++n) {
                SCOPED_TRACE(testing::Message() << "call " << n << " remove " << removeOnFailure);
                reset();
                CBoxScript boxes;
                AfxFailNthFileCall(n, fault);
                const BOOL copied = run(removeOnFailure);
                // Switched off before the checks, so that the fault belongs to the job alone.
                AfxFailNthFileCall(0);
                EXPECT_FALSE(copied);
                EXPECT_EQ(boxes.texts.size(), 1u);
                // "gone" stands for a missing file, which Read alone would report as empty.
                const std::string a = std::filesystem::exists(Path("a.bak")) ? Read(Path("a.bak")) : "gone";
                // With removal, "a.bak" is untouched or, if its copy was finished, deleted again.
                // Without removal a finished copy may stay, but it must be complete. The second
                // destination is old in all rounds, because a failure at any call stops the job
                // before that file is replaced.
                if (removeOnFailure)
                    EXPECT_TRUE(a == "old a" || a == "gone") << a;
                else
                    EXPECT_TRUE(a == "old a" || a == big) << a.substr(0, 10);
                EXPECT_EQ(Read(Path("b.bak")), "old b");
                std::vector<std::string> expected = names;
                // The names are sorted and "a.bak" is the first, so erasing the first entry takes
                // out the right one.
                if (a == "gone")
                    expected.erase(expected.begin());
                EXPECT_EQ(Names(), expected);
            }
        }
    }
}

// A backup or restore killed at any step (the program ended mid-way) may leave the
// temporary file of the copy it was writing, as big as it had grown; the next copy to the
// same destinations removes it, and only what it copied is left.
TEST_F(CopyFilesTest, TheNextCopyRemovesWhatAKilledCopyLeft)
{
    const std::string big(3 * 32768 + 5, 'n');
    Write(Path("a.gzk"), big);
    Write(Path("b.gzk"), big + "b");
    auto run = [&] {
        CCopyFiles copy;
        copy.m_bAskBeforeOverwriting = FALSE;
        copy.AddFile(Path("a.gzk").c_str(), Path("a.bak").c_str());
        copy.AddFile(Path("b.gzk").c_str(), Path("b.bak").c_str());
        return copy.Copy(nullptr, "Backup Database", 1501);
    };
    // Counts the calls of a job whose destinations don't exist yet. The loop removes both copies
    // before each round so that the numbering of calls stays the same.
    AfxFailNthFileCall(0);
    {
        CBoxScript boxes;
        ASSERT_TRUE(run());
    }
    const int calls = AfxFileCallCount();
    ASSERT_GT(calls, 8);
    const std::vector<std::string> names{"a.bak", "a.gzk", "b.bak", "b.gzk"};
    int leftBehind = 0;
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(testing::Message() << "killed at call " << n);
        std::filesystem::remove(Path("a.bak"));
        std::filesystem::remove(Path("b.bak"));
        // The statement runs in a child process, so the crash ends the child and not the test
        // program, while its files stay on disk. The fault is set in the child alone, and the copy
        // made afterwards runs without one. If the crash never came, _exit(0) would end the child
        // with a plain success.
        EXPECT_EXIT(
            {
                CBoxScript boxes;
                AfxFailNthFileCall(n, FileFault::Crash);
                run();
                ::_exit(0);
            },
            ::testing::ExitedWithCode(kFileFaultCrashStatus), "");
        if (Names().size() > 2 + (std::filesystem::exists(Path("a.bak")) ? 1 : 0))
            ++leftBehind;
        CBoxScript boxes;
        // No cleaning is done between the kill and this run, so it meets whatever the child left
        // and has to finish without a box.
        EXPECT_TRUE(run());
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(Read(Path("a.bak")), big);
        EXPECT_EQ(Read(Path("b.bak")), big + "b");
    }
    EXPECT_GT(leftBehind, 0) << "some steps leave a temporary file for the next copy";
}

// With an owner the job shows its progress window, which is gone again (and the
// owner enabled) when the copy returns.
TEST_F(CopyFilesTest, AProgressWindowShowsWhileCopyingUnderItsOwner)
{
    Write(Path("a.gzk"), std::string(200000, 'x'));
    // A frame window deletes itself when its window is destroyed, so the test calls DestroyWindow
    // at the end and never delete.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Stirpex"));
    frame->ShowWindow(SW_SHOW);
    CBoxScript boxes;
    CCopyFiles copy;
    copy.AddFile(Path("a.gzk").c_str(), Path("a.bak").c_str());
    EXPECT_TRUE(copy.Copy(frame, "Backup Database", 1501));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(Read(Path("a.bak")), std::string(200000, 'x'));
    EXPECT_TRUE(frame->IsWindowEnabled());
    // EnumWindows takes a plain function, so the lambda can't capture; the counter's address
    // travels in the LPARAM.
    int progressWindows = 0;
    ::EnumWindows(
        [](HWND hwnd, LPARAM count) -> BOOL {
            // Handles without a permanent CWnd give null, and the cast of null is null, so windows
            // of other kinds are passed over. Hidden progress windows count here too.
            if (dynamic_cast<CProgressWnd*>(CWnd::FromHandlePermanent(hwnd)) != nullptr)
                ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&progressWindows));
    EXPECT_EQ(progressWindows, 0);
    frame->DestroyWindow();
    // Lets messages still waiting after the window's end be handled now and not during the next
    // test.
    AfxPumpUntilIdle();
}

// The progress windows up at the moment.
int LiveProgressWindows()
{
    int count = 0;
    ::EnumWindows(
        [](HWND hwnd, LPARAM counted) -> BOOL {
            // Counts visible windows alone: for a box that must not be covered, a hidden progress
            // window is as good as gone.
            if (dynamic_cast<CProgressWnd*>(CWnd::FromHandlePermanent(hwnd)) != nullptr && ::IsWindowVisible(hwnd))
                ++*reinterpret_cast<int*>(counted);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// Whichever step of a backup fails, its error box comes with the progress window gone,
// so that the box is not left under it; the owner takes input again after.
TEST_F(CopyFilesTest, AFailingCopysBoxComesWithItsProgressWindowGone)
{
    const std::string big(3 * 32768 + 5, 'x');
    Write(Path("a.gzk"), big);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Stirpex"));
    frame->ShowWindow(SW_SHOW);
    auto run = [&] {
        CCopyFiles copy;
        copy.m_bAskBeforeOverwriting = FALSE;
        copy.AddFile(Path("a.gzk").c_str(), Path("a.bak").c_str());
        return copy.Copy(frame, "Backup Database", 1501);
    };
    AfxFailNthFileCall(0);
    // A run without a fault gives the number of calls to go through. It starts with no "a.bak", as
    // each later round does.
    ASSERT_TRUE(run());
    const int calls = AfxFileCallCount();
    int boxesDuringTheCopy = 0;
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(testing::Message() << "call " << n);
        std::filesystem::remove(Path("a.bak"));
        BOOL boxShown = FALSE;
        // Starts at -1 so that a box that never came can't pass for one with no window under it.
        int windowsUnderBox = -1;
        AfxPushModalAnswer("", [&](CWnd*) {
            boxShown = TRUE;
            // The count has to be taken inside the answer, while the box is up; after the copy
            // returns the progress window is gone in any case.
            windowsUnderBox = LiveProgressWindows();
            // The job's window stands registered while the job runs.
            if (!GetToolWindowRegistry(TOOLWND_MSGBOX).empty())
                ++boxesDuringTheCopy;
            return IDOK;
        });
        AfxFailNthFileCall(n, FileFault::DiskFull);
        const BOOL copied = run();
        AfxFailNthFileCall(0);
        // The answer refers to variables of this round. One that was not used must be dropped
        // before the round ends, also because the ASSERT below may leave the test at once.
        AfxClearModalAnswers();
        EXPECT_FALSE(copied);
        ASSERT_TRUE(boxShown);
        EXPECT_EQ(0, windowsUnderBox);
        EXPECT_EQ(0, LiveProgressWindows());
        EXPECT_TRUE(frame->IsWindowEnabled());
        // The job's entry must be gone as well as its window, or a later message box would find a
        // window that no longer exists.
        EXPECT_TRUE(GetToolWindowRegistry(TOOLWND_MSGBOX).empty());
    }
    // Early calls may fail before the progress window is up, where having none under the box
    // proves little. At least one failure must fall while the job's window is registered.
    EXPECT_GT(boxesDuringTheCopy, 0) << "some steps fail while the progress window shows";
    frame->DestroyWindow();
    AfxPumpUntilIdle();
}

} // namespace
