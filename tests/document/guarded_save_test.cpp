// The database's own names and the save's temporary file, whatever stands at them: a pipe
// at the database's name never makes a save, a Save As or a restore wait; a path through
// a link and back saves the file it read; a complete database a stopped save left behind
// is kept; whatever stands at the save's temporary name never fails a save; two saves in
// one folder wait for each other. Each is tried with a failure and a stop at every counted
// file call, and with two processes.
#include "document/database_lock.h"
#include "document/kn_doc.h"
#include "document/kn_doc_backup_cmds.h"
#include "document/save_temporary.h"
#include "foundation/term_expansion.h"
#include "platform/core/file_faults.h"
#include "platform/core/folder_save_lock.h"
#include "platform/core/guarded_file_system.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/file_dialog.h"
#include "storage/reg.h"
#include "tests/document/doc_test_util.h"
#include "tests/document/kept_versions_fixture.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporaryName = CKnDoc::SAVE_TEMPORARY_NAME;

// Every call that could wait on a pipe is made under an alarm: a call that waits ends the
// test at once instead of holding the suite.
class NoWaiting {
public:
    NoWaiting() { ::alarm(120); }
    ~NoWaiting() { ::alarm(0); }
};

// Calls `work` once counting the file calls it makes, then again for each of them in
// turn, first failing it (IoError) and then, in a child process, ending the process there
// (Crash); `reset` puts the folder back first each time, and `check` looks at it after
// (`bStopped`: the process ended in the middle).
void ForEachCountedCall(const std::function<void()>& reset, const std::function<BOOL()>& work,
                        const std::function<void(int nCall, BOOL bStopped)>& check)
{
    reset();
    AfxFailNthFileCall(0);
    {
        CBoxScript quiet;
        work();
    }
    const int nCalls = AfxFileCallCount();
    AfxFailNthFileCall(0);
    EXPECT_GT(nCalls, 0);
    for (int n = 1; n <= nCalls; ++n) {
        SCOPED_TRACE("counted call " + std::to_string(n) + " of " + std::to_string(nCalls));
        reset();
        {
            CBoxScript quiet;
            AfxFailNthFileCall(n, FileFault::IoError);
            work();
            AfxFailNthFileCall(0);
        }
        CDatabaseLock::ReleaseAll();
        check(n, FALSE);
        reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CBoxScript quiet;
            AfxFailNthFileCall(n, FileFault::Crash);
            work();
            ::_exit(0);
        }
        int nStatus = 0;
        ASSERT_EQ(::waitpid(child, &nStatus, 0), child);
        ASSERT_TRUE(WIFEXITED(nStatus));
        CDatabaseLock::ReleaseAll();
        check(n, WEXITSTATUS(nStatus) == kFileFaultCrashStatus);
    }
}

class GuardedSaveTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { DefineRecordTypesForTests(); }

    void SetUp() override
    {
        static int nFolder = 0;
        m_folder = ScratchPath(("guarded-" + std::to_string(++nFolder)).c_str());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_nBackupCount = CKnDoc::s_nBackupCount;
        CKnDoc::s_nBackupCount = 2;
        AfxFailNthFileCall(0);
    }
    void TearDown() override
    {
        AfxFailNthFileCall(0);
        AfxClearModalAnswers();
        CKnDoc::s_nBackupCount = m_nBackupCount;
        CDatabaseLock::ReleaseAll();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }

    // The animals in the database at the path (-1 when it is none), animals added, and a
    // file opened as the program opens it: the versions' tests' own.
    static int AnimalsIn(const std::string& path) { return kept_versions::KeptAnimalsIn(path); }
    static void AddAnimals(CKnDoc& doc, int nAnimals) { kept_versions::KeptAddAnimals(doc, nAnimals); }
    // A database of `nAnimals` animals saved at the path.
    static void MakeDatabase(const std::string& path, int nAnimals)
    {
        CBoxScript quiet;
        CKnDoc maker;
        ASSERT_TRUE(StartEmptyDatabase(maker));
        AddAnimals(maker, nAnimals);
        ASSERT_TRUE(maker.OnSaveDocument(path.c_str()));
        CDatabaseLock::ReleaseAll();
    }
    static BOOL Open(CKnDoc& doc, const std::string& path) { return kept_versions::KeptOpen(doc, path); }
    // The names in the test's folder, sorted.
    std::vector<std::string> Names(const std::string& folder = std::string()) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.empty() ? m_folder : folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The temporary files of saves beside the database ("Dogs.gzk.tmp-XXXXXX").
    std::vector<std::string> OwnTemporaries() const
    {
        std::vector<std::string> found;
        for (const std::string& name : Names())
            if (name.find(".tmp-") != std::string::npos)
                found.push_back(name);
        return found;
    }
    static bool Contains(const std::vector<std::string>& texts, const std::string& part)
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return text.find(part) != std::string::npos; });
    }

    std::string m_folder;
    int m_nBackupCount = 2;
};

// ---- a pipe at the database's name

// A pipe put at the database's name while it is open: Save says what stands there, asks
// nothing else and writes nothing, and waits on nothing; the changes stay open and are
// saved under the name chosen in the next window. Autosave says it once.
TEST_F(GuardedSaveTest, ASaveNeverWaitsOnAPipeAtTheDatabasesName)
{
    const std::string path = PathOf("Dogs.gzk");
    MakeDatabase(path, 2);
    CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
    CKnDoc doc;
    docTemplate.AddDocument(&doc);
    ASSERT_TRUE(Open(doc, path));
    AddAnimals(doc, 1);
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    NoWaiting guard;
    {
        CBoxScript boxes;
        AfxPushFileDialogAnswer(""); // the next window cancelled
        EXPECT_FALSE(doc.DoFileSave());
        ASSERT_EQ(boxes.texts.size(), 1u) << "nothing is asked about the file changed on disk";
        EXPECT_NE(boxes.texts[0].find("that name is a pipe (FIFO), not a file"), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find(path), std::string::npos);
    }
    EXPECT_TRUE(doc.IsModified()) << "the changes stay open";
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(OwnTemporaries(), std::vector<std::string>{});
    {
        CBoxScript boxes;
        doc.FileAutoSave();
        doc.FileAutoSave();
        EXPECT_EQ(boxes.texts.size(), 1u) << "an autosave tells it once";
        EXPECT_TRUE(Contains(boxes.texts, "was not saved automatically"));
    }
    {
        CBoxScript boxes;
        AfxPushFileDialogAnswer(PathOf("Dogs again.gzk").c_str());
        EXPECT_TRUE(doc.DoFileSave());
    }
    EXPECT_EQ(AnimalsIn(PathOf("Dogs again.gzk")), 3);
    EXPECT_TRUE(fs::is_fifo(path));
}

// Save As onto a pipe, or onto a link to a device, and a restore onto a pipe: said at
// once, nothing written or moved, nothing waited on. Opening a pipe is refused at once.
TEST_F(GuardedSaveTest, SaveAsAndRestoreOntoAPipeOrADeviceNeverWait)
{
    const std::string pipe = PathOf("Pipe.gzk");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink("/dev/null", PathOf("Device.gzk"));
    NoWaiting guard;
    CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
    CKnDoc doc;
    docTemplate.AddDocument(&doc);
    {
        CBoxScript quiet;
        ASSERT_TRUE(StartEmptyDatabase(doc));
    }
    AddAnimals(doc, 4);
    for (const auto& [name, words] :
         std::map<std::string, std::string>{{"Pipe.gzk", "a pipe (FIFO)"}, {"Device.gzk", "a device"}}) {
        SCOPED_TRACE(name);
        CBoxScript boxes;
        AfxPushFileDialogAnswer(PathOf(name).c_str());
        AfxPushFileDialogAnswer("");
        EXPECT_FALSE(doc.DoSave(nullptr));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("that name is " + words + ", not a file"), std::string::npos) << boxes.texts[0];
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(PathOf("Device.gzk")));

    // A restore onto the pipe.
    const std::string backup = PathOf("Dogs.bak");
    MakeDatabase(PathOf("Backup source.gzk"), 5);
    fs::copy_file(PathOf("Backup source.gzk"), backup);
    {
        CBoxScript boxes;
        EXPECT_FALSE(CKnDocRestoreCmd::RestoreBackup(backup.c_str(), m_folder.c_str(), "Pipe.gzk"));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("cannot be restored as"), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find("a pipe (FIFO)"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    for (const std::string& name : Names())
        EXPECT_TRUE(name.rfind("Pipe.gz", 0) != 0 || name == "Pipe.gzk") << name << " made beside the pipe";
    // Opening it.
    {
        CBoxScript boxes;
        CKnDoc opened;
        EXPECT_FALSE(opened.OnOpenDocument(pipe.c_str()));
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
}

// A Save As onto a pipe that then chooses another name saves there whatever fails, and a
// failure or a stop at any file call loses nothing and never touches the pipe.
TEST_F(GuardedSaveTest, ASaveAsAwayFromAPipeLosesNothingWhereverItStops)
{
    const std::string pipe = PathOf("Pipe.gzk");
    const std::string saved = PathOf("Saved.gzk");
    NoWaiting guard;
    auto reset = [&] {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        MakeDatabase(saved, 1);
    };
    auto work = [&] {
        CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
        CKnDoc doc;
        docTemplate.AddDocument(&doc);
        if (!Open(doc, saved))
            return FALSE;
        AddAnimals(doc, 3);
        AfxPushFileDialogAnswer(pipe.c_str());
        AfxPushFileDialogAnswer(saved.c_str());
        return doc.DoSave(nullptr);
    };
    ForEachCountedCall(reset, work, [&](int, BOOL) {
        EXPECT_TRUE(fs::is_fifo(pipe));
        const int nAnimals = AnimalsIn(saved);
        EXPECT_TRUE(nAnimals == 1 || nAnimals == 4) << nAnimals;
        AfxClearModalAnswers();
    });
}

// ---- a path through a link and back

class LinkAndBack : public GuardedSaveTest {
protected:
    void SetUp() override
    {
        GuardedSaveTest::SetUp();
        fs::create_directories(PathOf("work"));
        fs::create_directories(PathOf("other/deep"));
        fs::create_directory_symlink("../other/deep", PathOf("work/lnk"));
        CKnDoc::s_nBackupCount = 0;
    }
    void MakeBoth()
    {
        MakeDatabase(Beside(), 1);
        MakeDatabase(Read(), 2);
        m_beside = ReadFileText(Beside());
    }
    // What the text "work/lnk/../Target.gzk" names, and the file the kernel finds there.
    std::string Through() const { return PathOf("work/lnk/../Target.gzk"); }
    std::string Beside() const { return PathOf("work/Target.gzk"); }
    std::string Read() const { return fs::canonical(PathOf("other")).string() + "/Target.gzk"; }
    std::string m_beside;
};

// "lnk/../Target.gzk" is other/Target.gzk, as the kernel walks it: the open reads it, and
// the document's path, the mark, the saves and a Save As through the same spelling all
// name it; work/Target.gzk, which the text would name, is never touched.
TEST_F(LinkAndBack, OpenSaveAndMarkUseTheFileThatWasRead)
{
    MakeBoth();
    CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
    CKnDoc doc;
    docTemplate.AddDocument(&doc);
    CBoxScript boxes;
    ASSERT_TRUE(Open(doc, Through()));
    EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 2);
    EXPECT_EQ(std::string(doc.GetPathName()), Read());
    EXPECT_EQ(std::string(doc.GetFileIdentityPath()), Read());
    EXPECT_TRUE(fs::exists(Read() + CDatabaseLock::LOCK_SUFFIX));
    EXPECT_FALSE(fs::exists(Beside() + CDatabaseLock::LOCK_SUFFIX));
    AddAnimals(doc, 1);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(AnimalsIn(Read()), 3);
    EXPECT_EQ(ReadFileText(Beside()), m_beside) << "the other database is untouched";

    // Save As through the same spelling.
    AddAnimals(doc, 1);
    AfxPushFileDialogAnswer(PathOf("work/lnk/../New.gzk").c_str());
    ASSERT_TRUE(doc.DoSave(nullptr));
    EXPECT_EQ(std::string(doc.GetPathName()), fs::canonical(PathOf("other")).string() + "/New.gzk");
    EXPECT_EQ(AnimalsIn(PathOf("other/New.gzk")), 4);
    EXPECT_FALSE(fs::exists(PathOf("work/New.gzk")));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    EXPECT_EQ(ReadFileText(Beside()), m_beside);
}

// Whatever file call fails or stops the save of a database opened through the link and
// back, the file read holds what it held or what was saved, and the database beside the
// link stays as it was.
TEST_F(LinkAndBack, ASaveThroughTheLinkLosesNothingWhereverItStops)
{
    auto reset = [&] {
        fs::remove(Beside());
        fs::remove(Read());
        for (const std::string& name : Names(PathOf("other")))
            if (name != "deep")
                fs::remove(PathOf("other/" + name));
        for (const std::string& name : Names(PathOf("work")))
            if (name != "lnk")
                fs::remove(PathOf("work/" + name));
        MakeBoth();
    };
    auto work = [&] {
        CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
        CKnDoc doc;
        docTemplate.AddDocument(&doc);
        if (!Open(doc, Through()))
            return FALSE;
        AddAnimals(doc, 5);
        return doc.DoFileSave();
    };
    ForEachCountedCall(reset, work, [&](int, BOOL) {
        EXPECT_EQ(ReadFileText(Beside()), m_beside);
        const int nAnimals = AnimalsIn(Read());
        EXPECT_TRUE(nAnimals == 2 || nAnimals == 7) << nAnimals;
        EXPECT_FALSE(fs::exists(PathOf("work/" + std::string(kTemporaryName))));
    });
}

// ---- what a save that stopped left

// A save that stopped after writing its new file whole leaves a complete database at the
// folder's temporary name (or at a temporary name of its own): the next save keeps it
// under a name of its own and says where, once; a file there that cannot hold work
// (empty, cut short) goes without a word.
TEST_F(GuardedSaveTest, ACompleteDatabaseLeftByAStoppedSaveIsKept)
{
    const std::string path = PathOf("Dogs.gzk");
    MakeDatabase(PathOf("Unfinished.gzk"), 7);
    const std::string complete = ReadFileText(PathOf("Unfinished.gzk"));
    fs::remove(PathOf("Unfinished.gzk"));
    fs::remove(PathOf("Unfinished.gzk.versions"));
    const struct {
        const char* what;
        std::string name;
        std::string bytes;
        bool bKept;
    } cases[] = {
        {"complete, at the folder's name", kTemporaryName, complete, true},
        {"complete, at a name of its own", "Dogs.gzk.tmp-abc123", complete, true},
        {"empty", kTemporaryName, "", false},
        {"cut short", kTemporaryName, complete.substr(0, complete.size() / 2), false},
        {"cut short, at a name of its own", "Dogs.gzk.tmp-xyz789", complete.substr(0, complete.size() - 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        MakeDatabase(path, 2);
        // A name of its own taken already: the next number is used.
        WriteFileText(PathOf("Dogs (unfinished save).gzk"), "the user's own file");
        WriteFileText(PathOf(c.name), c.bytes);
        CKnDoc doc;
        ASSERT_TRUE(Open(doc, path));
        AddAnimals(doc, 1);
        CBoxScript boxes;
        ASSERT_TRUE(doc.DoFileSave());
        EXPECT_EQ(ReadFileText(PathOf("Dogs (unfinished save).gzk")), "the user's own file");
        EXPECT_FALSE(fs::exists(PathOf(c.name)));
        const std::string kept = PathOf("Dogs (unfinished save) 2.gzk");
        if (c.bKept) {
            EXPECT_EQ(ReadFileText(kept), complete);
            EXPECT_EQ(AnimalsIn(kept), 7);
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find("left a complete database behind"), std::string::npos) << boxes.texts[0];
            EXPECT_NE(boxes.texts[0].find(kept), std::string::npos) << boxes.texts[0];
        } else {
            EXPECT_FALSE(fs::exists(kept));
            EXPECT_EQ(boxes.texts, std::vector<std::string>{});
        }
        EXPECT_EQ(AnimalsIn(path), 3);
        // The next save has nothing to tell.
        CBoxScript again;
        AddAnimals(doc, 1);
        ASSERT_TRUE(doc.DoFileSave());
        EXPECT_EQ(again.texts, std::vector<std::string>{});
    }
}

// A save ended at each of its file calls (the process killed there): whatever complete
// database its temporary file held then is kept by the next save under a name of its own,
// and that save completes.
TEST_F(GuardedSaveTest, AKilledSavesCompleteDatabaseIsNeverRemoved)
{
    const std::string path = PathOf("Dogs.gzk");
    const std::string temporary = PathOf(kTemporaryName);
    auto reset = [&] {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        MakeDatabase(path, 2);
    };
    auto work = [&] {
        CKnDoc doc;
        if (!Open(doc, path))
            return FALSE;
        AddAnimals(doc, 40);
        return doc.DoFileSave();
    };
    int nKeptSeen = 0;
    ForEachCountedCall(reset, work, [&](int, BOOL) {
        // A stopped save leaves its file, and so does a failed last rename (its message
        // names the file).
        const bool bComplete = fs::exists(temporary) && CSaveTemporary::HoldsCompleteDatabase(temporary.c_str());
        const std::string left = bComplete ? ReadFileText(temporary) : std::string();
        CKnDoc next;
        ASSERT_TRUE(Open(next, path));
        const int nBefore = int(next.GetAnimals().GetAllocationMap().GetCount());
        AddAnimals(next, 1);
        CBoxScript boxes;
        ASSERT_TRUE(next.DoFileSave());
        EXPECT_EQ(AnimalsIn(path), nBefore + 1);
        EXPECT_FALSE(fs::exists(temporary));
        if (bComplete) {
            ++nKeptSeen;
            EXPECT_EQ(ReadFileText(PathOf("Dogs (unfinished save).gzk")), left);
            EXPECT_EQ(AnimalsIn(PathOf("Dogs (unfinished save).gzk")), 42);
            EXPECT_EQ(boxes.texts.size(), 1u);
        } else {
            EXPECT_FALSE(fs::exists(PathOf("Dogs (unfinished save).gzk")));
        }
    });
    EXPECT_GT(nKeptSeen, 0) << "some stop leaves a complete database";
}

// ---- what stands at the save's temporary name

// A folder, a pipe, a link, another user's file, a second name of the database or a file
// a save in progress holds at the folder's temporary name: the save takes a name of its
// own, says once what is in the way and where, and leaves it as it is.
TEST_F(GuardedSaveTest, WhatStandsAtTheTemporaryNameNeverFailsASave)
{
    const std::string base = m_folder;
    NoWaiting guard;
    const struct {
        const char* kind;
        const char* words;
    } cases[] = {
        {"folder", "A folder stands"},
        {"pipe", "A pipe (FIFO) stands"},
        {"link", "A symbolic link stands"},
        {"dangling link", "A symbolic link stands"},
        {"second name", "A file with a second name elsewhere (a hard link) stands"},
        {"another user's", "A file of another user stands"},
        {"held", "Another copy of the program held the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A folder of its own: what is in the way there is told once in a run.
        m_folder = base + "/" + c.kind;
        fs::create_directories(m_folder);
        const std::string path = PathOf("Dogs.gzk");
        const std::string temporary = PathOf(kTemporaryName);
        MakeDatabase(path, 2);
        WriteFileText(PathOf("Elsewhere.gzk"), "a file elsewhere");
        const std::string kind = c.kind;
        pid_t holder = -1;
        int toHolder[2] = {-1, -1};
        // The holder ends with the case, whatever fails in it.
        ScopeExit endHolder([&] {
            if (holder <= 0)
                return;
            ::close(toHolder[1]);
            ::close(toHolder[0]);
            int nStatus = 0;
            ::waitpid(holder, &nStatus, 0);
        });
        if (kind == "folder")
            fs::create_directory(temporary);
        else if (kind == "pipe")
            ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
        else if (kind == "link")
            fs::create_symlink(PathOf("Elsewhere.gzk"), temporary);
        else if (kind == "dangling link")
            fs::create_symlink(PathOf("nowhere/x.gzk"), temporary);
        else if (kind == "second name")
            fs::create_hard_link(PathOf("Elsewhere.gzk"), temporary);
        else if (kind == "another user's") {
            WriteFileText(temporary, "another user's file");
            if (::chown(temporary.c_str(), ::geteuid() + 1, ::getegid()) != 0)
                continue; // only a user who may give files away can make one here
        } else if (kind == "held") {
            // An older build's save in another process: it holds the name all along.
            ASSERT_EQ(::pipe(toHolder), 0);
            holder = ::fork();
            ASSERT_GE(holder, 0);
            if (holder == 0) {
                ::close(toHolder[1]);
                const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                char go = 0;
                ::_exit(fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::read(toHolder[0], &go, 1) >= 0 ? 0 : 1);
            }
            while (!fs::exists(temporary))
                ::usleep(1000);
            ::usleep(50 * 1000);
        }
        const CNameStatus before = AfxLookAtName(temporary);
        CKnDoc doc;
        ASSERT_TRUE(Open(doc, path));
        for (int nSave = 0; nSave < 2; ++nSave) {
            SCOPED_TRACE(nSave == 0 ? "the first save" : "the second");
            AddAnimals(doc, 1);
            CBoxScript boxes;
            ASSERT_TRUE(doc.DoFileSave());
            EXPECT_EQ(AnimalsIn(path), 3 + nSave);
            if (nSave == 0) {
                ASSERT_EQ(boxes.texts.size(), 1u);
                EXPECT_NE(boxes.texts[0].find(c.words), std::string::npos) << boxes.texts[0];
                EXPECT_NE(boxes.texts[0].find(temporary), std::string::npos) << boxes.texts[0];
            } else {
                EXPECT_EQ(boxes.texts, std::vector<std::string>{}) << "said once";
            }
            const CNameStatus after = AfxLookAtName(temporary);
            EXPECT_EQ(after.kind, before.kind);
            EXPECT_TRUE(after.IsSameFileAs(before));
            EXPECT_EQ(OwnTemporaries(), std::vector<std::string>{});
        }
        EXPECT_EQ(ReadFileText(PathOf("Elsewhere.gzk")), "a file elsewhere");
    }
    m_folder = base;
}

// With a folder or a pipe at the temporary name, a save failed or stopped at any of its
// file calls leaves the database as it was or as saved, and what stands there as it was.
TEST_F(GuardedSaveTest, ASaveBesideSomethingInTheWayLosesNothingWhereverItStops)
{
    const std::string path = PathOf("Dogs.gzk");
    const std::string temporary = PathOf(kTemporaryName);
    NoWaiting guard;
    for (const char* kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        auto reset = [&] {
            fs::remove_all(m_folder);
            fs::create_directories(m_folder);
            MakeDatabase(path, 2);
            if (std::string(kind) == "folder")
                fs::create_directory(temporary);
            else
                ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
        };
        auto work = [&] {
            CKnDoc doc;
            if (!Open(doc, path))
                return FALSE;
            AddAnimals(doc, 3);
            return doc.DoFileSave();
        };
        ForEachCountedCall(reset, work, [&](int, BOOL) {
            EXPECT_EQ(std::string(kind) == "folder", fs::is_directory(temporary));
            EXPECT_EQ(std::string(kind) == "pipe", fs::is_fifo(temporary));
            const int nAnimals = AnimalsIn(path);
            EXPECT_TRUE(nAnimals == 2 || nAnimals == 5) << nAnimals;
            // The next save completes, and keeps what may hold work.
            CKnDoc next;
            ASSERT_TRUE(Open(next, path));
            AddAnimals(next, 1);
            CBoxScript boxes;
            ASSERT_TRUE(next.DoFileSave());
            EXPECT_EQ(AnimalsIn(path), nAnimals + 1);
            for (const std::string& name : OwnTemporaries())
                ADD_FAILURE() << name << " left";
        });
    }
}

// ---- two saves in one folder

// Two copies of the program in two processes save two databases of one folder many times
// at once: every save of both completes, and neither is told anything. With the second
// copy killed at any moment, the first goes on saving.
TEST_F(GuardedSaveTest, TwoProcessesSavingInOneFolderBothSucceed)
{
    constexpr int kSaves = 120;
    MakeDatabase(PathOf("Dogs.gzk"), 1);
    MakeDatabase(PathOf("Cats.gzk"), 1);
    struct Saves {
        int nFailed = 0;
        std::vector<std::string> texts;
    };
    auto saveMany = [&](const std::string& path, int nSaves) {
        Saves saves;
        CKnDoc doc;
        CBoxScript boxes;
        if (!Open(doc, path)) {
            saves.nFailed = nSaves;
            return saves;
        }
        for (int i = 0; i < nSaves; ++i) {
            AddAnimals(doc, 1);
            if (!doc.DoFileSave())
                ++saves.nFailed;
        }
        saves.texts = boxes.texts;
        return saves;
    };
    int nDogs = 1;
    for (const bool bKill : {false, true}) {
        SCOPED_TRACE(bKill ? "the other copy killed" : "both to the end");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const Saves saves = saveMany(PathOf("Cats.gzk"), bKill ? 100000 : kSaves);
            ::_exit(saves.nFailed == 0 && saves.texts.empty() ? 0 : 1);
        }
        if (bKill) {
            ::usleep(300 * 1000);
            ::kill(child, SIGKILL);
        }
        const Saves dogs = saveMany(PathOf("Dogs.gzk"), kSaves);
        nDogs += kSaves;
        EXPECT_EQ(dogs.nFailed, 0);
        for (const std::string& text : dogs.texts) {
            // Killed after writing its new file whole, the other copy left work that is
            // kept: the only thing this copy may say.
            EXPECT_TRUE(bKill && text.find("left a complete database behind") != std::string::npos) << text;
        }
        int nStatus = 0;
        ASSERT_EQ(::waitpid(child, &nStatus, 0), child);
        if (!bKill) {
            EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "the other copy's saves all completed";
        }
        CDatabaseLock::ReleaseAll();
        // Whatever the killed copy left, the next save of its database completes.
        EXPECT_EQ(saveMany(PathOf("Cats.gzk"), 1).nFailed, 0);
    }
    EXPECT_EQ(AnimalsIn(PathOf("Dogs.gzk")), nDogs);
}

} // namespace
