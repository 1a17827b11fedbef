// What the tests of the previous versions share: a folder of their own for each test, a
// database whose saves each add an animal (so that the number of animals in a file tells
// which save made it), ways to read back what every file of the folder holds, and the one
// loop that makes each file call of a piece of work fail in turn, or end the process
// there (TryEachFileCall).
#pragma once

#include "document/database_lock.h"
#include "document/kn_doc.h"
#include "document/previous_versions.h"
#include "fields/field_ids.h"
#include "platform/core/file_faults.h"
#include "platform/gui/doc_template.h"
#include "storage/reg.h"
#include "tests/document/doc_test_util.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// ---- each file call failing in turn, or the process ending there

// One trial of TryEachFileCall.
struct FileCallTrial {
    int nCall = 0;                        // the file call made to fail, 1 the step's first; 0: none
    FileFault fault = FileFault::IoError; // how it failed; FileFault::Crash ended the process there
    bool bSucceeded = false;              // the step returned true (in the child, for a Crash)
    bool bEnded = false;                  // Crash: the process ended at the call, before the step's end
};

// The "fail call n, then check" loop of the tests of saving, restoring and the like:
//
//     TryEachFileCall(
//         [&] { /* the files and documents as the work finds them */ },
//         [&] { return doc.OnSaveDocument(path); },                 // the work
//         [&](const FileCallTrial& trial) { /* what is on disk now */ });
//
// The step runs once with no call failing, counting its file calls (file_faults.h), and
// `check` sees that as call 0. Then, for each call n of that count and each fault in
// turn, `prepare` runs again, call n of the step fails with the fault, and `check` runs.
// FileFault::Crash runs the step in a child process (a death test) that ends at call n,
// as a power cut would; `prepare` ran here, so the child has what it opened, and `check`
// runs here, on what the child left on disk. Each trial is traced with its call and
// fault; a fatal failure in `prepare` ends the loop. Returns the number of calls counted.
inline int TryEachFileCall(const std::function<void()>& prepare, const std::function<bool()>& step,
                           const std::function<void(const FileCallTrial&)>& check,
                           std::initializer_list<FileFault> faults = {FileFault::IoError, FileFault::Crash})
{
    prepare();
    if (::testing::Test::HasFatalFailure())
        return 0;
    FileCallTrial clean;
    AfxFailNthFileCall(0);
    clean.bSucceeded = step();
    const int nCalls = AfxFileCallCount();
    check(clean);
    for (int nCall = 1; nCall <= nCalls; ++nCall) {
        for (const FileFault fault : faults) {
            static const char* const kFaults[] = {"a full disk", "an I/O error", "no such facility", "the end"};
            SCOPED_TRACE("file call " + std::to_string(nCall) + " of " + std::to_string(nCalls) + ": " +
                         kFaults[int(fault)]);
            prepare();
            if (::testing::Test::HasFatalFailure())
                return nCalls;
            FileCallTrial trial;
            trial.nCall = nCall;
            trial.fault = fault;
            if (fault == FileFault::Crash) {
                int nStatus = -1;
                EXPECT_EXIT(
                    {
                        AfxFailNthFileCall(nCall, FileFault::Crash);
                        const bool bDone = step();
                        ::_exit(bDone ? 0 : 1);
                    },
                    [&nStatus](int nExit) {
                        nStatus = nExit;
                        return WIFEXITED(nExit) && WEXITSTATUS(nExit) <= kFileFaultCrashStatus;
                    },
                    "");
                trial.bEnded = WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == kFileFaultCrashStatus;
                trial.bSucceeded = WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
            } else {
                AfxFailNthFileCall(nCall, fault);
                trial.bSucceeded = step();
                AfxFailNthFileCall(0);
            }
            check(trial);
        }
    }
    return nCalls;
}

namespace kept_versions {

namespace fs = std::filesystem;

// The animals in the database at the path; -1 when it is none.
inline int KeptAnimalsIn(const std::string& path)
{
    CKnDoc reader;
    reader.SetImportSourceMode(TRUE);
    CBoxScript quiet;
    if (!reader.OnOpenDocument(path.c_str()))
        return -1;
    return int(reader.GetAnimals().GetAllocationMap().GetCount());
}

inline void KeptAddAnimals(CKnDoc& doc, int nAnimals)
{
    for (int i = 0; i < nAnimals; ++i) {
        CEnt* pEnt = doc.GetAnimals().CreateRecordObject();
        pEnt->SetTextField(a_str_name, CString("Kept ") + char('A' + i % 26) + char('A' + i / 26 % 26));
        doc.GetAnimals().AddRecord(pEnt);
    }
    doc.SetModifiedFlag(TRUE);
}

// A new database of `nAnimals` animals saved at `path` by the program's own save.
inline void SaveNewKeptDatabase(const std::string& path, int nAnimals)
{
    CKnDoc maker;
    EXPECT_TRUE(StartEmptyDatabase(maker));
    KeptAddAnimals(maker, nAnimals);
    EXPECT_TRUE(maker.OnSaveDocument(path.c_str()));
}

// The bytes of a database of `nAnimals` animals, as another program would write them.
inline std::string KeptDatabaseBytes(int nAnimals)
{
    static std::map<int, std::string> made;
    if (auto it = made.find(nAnimals); it != made.end())
        return it->second;
    const std::string path = ScratchPath(("kept-bytes-" + std::to_string(nAnimals) + ".gzk").c_str());
    {
        CBoxScript quiet;
        SaveNewKeptDatabase(path, nAnimals);
    }
    made[nAnimals] = ReadFileText(path);
    fs::remove(path);
    fs::remove(path + ".versions");
    return made[nAnimals];
}

// Opened as the program opens a file: the document reads it, then takes its name.
inline BOOL KeptOpen(CKnDoc& doc, const std::string& path)
{
    if (!doc.OnOpenDocument(path.c_str()))
        return FALSE;
    doc.SetPathName(path.c_str(), FALSE);
    return TRUE;
}

// A document as the program has one, in a template of its own (a save that replaces the
// file it opened needs one), made anew by each Make and let go of by Close.
class KeptDocument {
public:
    KeptDocument() = default;
    KeptDocument(const KeptDocument&) = delete;
    KeptDocument& operator=(const KeptDocument&) = delete;
    ~KeptDocument() { Close(); }
    CKnDoc& Make()
    {
        Close();
        m_template.emplace(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
        m_doc.emplace();
        m_template->AddDocument(&*m_doc);
        return *m_doc;
    }
    void Close()
    {
        m_doc.reset();
        m_template.reset();
    }
    CKnDoc& operator*() { return *m_doc; }
    CKnDoc* operator->() { return &*m_doc; }

private:
    std::optional<CSingleDocTemplate> m_template;
    std::optional<CKnDoc> m_doc;
};

class KeptVersionsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { DefineRecordTypesForTests(); }

    void SetUp() override
    {
        static int nFolder = 0;
        m_base = ScratchPath(("kept-" + std::to_string(++nFolder)).c_str());
        m_folder = m_base;
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_path = PathOf("Dogs.gzk");
        m_nBackupCount = CKnDoc::s_nBackupCount;
    }
    void TearDown() override
    {
        AfxFailNthFileCall(0);
        AfxClearModalAnswers();
        CKnDoc::s_nBackupCount = m_nBackupCount;
        CDatabaseLock::ReleaseAll();
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }

    // A new, empty folder of the test's own for the database from here on: what the
    // program tells once in a run it tells again there.
    void UseFreshFolder(const std::string& name)
    {
        CDatabaseLock::ReleaseAll();
        m_folder = m_base + "/" + name;
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_path = PathOf("Dogs.gzk");
    }

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
    std::string VersionOf(int nVersion) const { return PathOf("Dogs.gz" + std::to_string(nVersion)); }

    void EmptyTheFolder() const
    {
        CDatabaseLock::ReleaseAll();
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
    }

    // The folder as it is in `start` (a copy taken before), folders whole and links as
    // links; the marks of open databases go first.
    void RestoreFolder(const std::string& start) const
    {
        EmptyTheFolder();
        for (const auto& entry : fs::directory_iterator(start))
            fs::copy(entry.path(), m_folder + "/" + entry.path().filename().string(),
                     fs::copy_options::copy_symlinks | fs::copy_options::recursive);
    }

    // The save after one that stopped: the database opened again and saved with an
    // animal more, which completes what the stopped one left. Returns the animals the
    // database held before; `pTold`, when given, gets the texts of the boxes shown.
    int SaveAgain(std::vector<std::string>* pTold = nullptr) const
    {
        CDatabaseLock::ReleaseAll();
        const int nBefore = KeptAnimalsIn(m_path);
        CKnDoc again;
        CBoxScript boxes({IDYES});
        EXPECT_TRUE(KeptOpen(again, m_path));
        KeptAddAnimals(again, 1);
        EXPECT_TRUE(again.DoFileSave());
        if (pTold != nullptr)
            *pTold = boxes.texts;
        return nBefore;
    }

    // A database of one animal saved `nSaves` times by the program, an animal more at each
    // save, keeping `nBackupCount` versions: Dogs.gz1 holds nSaves animals, Dogs.gz2 one
    // fewer, and so on. Returns the states kept, the oldest first.
    std::vector<int> MakeHistory(int nBackupCount, int nSaves)
    {
        EmptyTheFolder();
        CKnDoc::s_nBackupCount = nBackupCount;
        CBoxScript quiet;
        {
            CKnDoc maker;
            EXPECT_TRUE(StartEmptyDatabase(maker));
            KeptAddAnimals(maker, 1);
            EXPECT_TRUE(maker.OnSaveDocument(m_path.c_str()));
        }
        CKnDoc saver;
        EXPECT_TRUE(KeptOpen(saver, m_path));
        std::vector<int> kept;
        for (int i = 1; i <= nSaves; ++i) {
            kept.push_back(i);
            KeptAddAnimals(saver, 1);
            EXPECT_TRUE(saver.DoFileSave());
        }
        EXPECT_EQ(quiet.texts, std::vector<std::string>{});
        return kept;
    }

    // The animals in Dogs.gz1 to Dogs.gz9; -1 where there is none.
    std::vector<int> Versions() const
    {
        std::vector<int> counts;
        for (int i = 1; i <= CPreviousVersions::MAX_VERSIONS; ++i)
            counts.push_back(fs::exists(VersionOf(i)) ? KeptAnimalsIn(VersionOf(i)) : -1);
        return counts;
    }

    // The animals in every database file of the folder.
    std::multiset<int> Everything() const
    {
        std::multiset<int> counts;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.find(".versions") == std::string::npos &&
                name.find(".lock") == std::string::npos)
                counts.insert(KeptAnimalsIn(entry.path().string()));
        }
        return counts;
    }

    // What each file of the folder holds, by its name, but for the program's own
    // bookkeeping beside the database (the record, the marks, the save's temporary file).
    std::map<std::string, std::string> FileContents() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.find(".versions") == std::string::npos &&
                name.find(".lock") == std::string::npos && name != CKnDoc::SAVE_TEMPORARY_NAME)
                files[name] = ReadFileText(entry.path().string());
        }
        return files;
    }

    // Some file of the folder holds the bytes.
    bool AnyFileHolds(const std::string& bytes) const
    {
        for (const auto& [name, held] : FileContents()) {
            if (held == bytes)
                return true;
        }
        return false;
    }

    // The "fail call n, then check" loop (TryEachFileCall) over a save of the database,
    // from a document opened anew for each trial with 1000 animals added, after `reset`
    // has put the folder as it was. A save that failed leaves every file as it was (what
    // `contents` gives, FileContents when empty); after one that stopped, the next save
    // completes it, and the database as it was then is in a file (unless `bKeepsNoVersion`:
    // the saves keep none). `check` looks at the folder after each trial, and again after
    // that next save. Returns the number of file calls counted.
    int TryEachFileCallOfASave(const std::function<void()>& reset, const std::function<void()>& check,
                               std::function<std::map<std::string, std::string>()> contents = nullptr,
                               bool bKeepsNoVersion = false)
    {
        if (!contents)
            contents = [this] { return FileContents(); };
        std::optional<CKnDoc> doc;
        std::map<std::string, std::string> was;
        const int nCalls = TryEachFileCall(
            [&] {
                doc.reset();
                reset();
                was = contents();
                doc.emplace();
                ASSERT_TRUE(KeptOpen(*doc, m_path));
                KeptAddAnimals(*doc, 1000);
            },
            [&] {
                CBoxScript boxes;
                return doc->OnSaveDocument(m_path.c_str()) != FALSE;
            },
            [&](const FileCallTrial& trial) {
                doc.reset();
                check();
                if (trial.nCall == 0) {
                    EXPECT_TRUE(trial.bSucceeded);
                }
                if (trial.bSucceeded) {
                    EXPECT_GE(KeptAnimalsIn(m_path), 1000) << "the save that got through lost the work";
                }
                if (trial.fault != FileFault::Crash) {
                    if (!trial.bSucceeded) {
                        EXPECT_EQ(contents(), was);
                    }
                    return;
                }
                const int nAgain = SaveAgain();
                check();
                if (!bKeepsNoVersion) {
                    EXPECT_GT(Everything().count(nAgain), 0u) << "the database before the last save is lost";
                }
            });
        doc.reset();
        return nCalls;
    }

    // A mark of a copy on another computer beside the file.
    static void MarkOpenElsewhere(const std::string& path)
    {
        CDatabaseLockOwner other = CDatabaseLockOwner::ThisProcess();
        other.strUser = "ann";
        other.strFullName = "Ann Breeder";
        other.strHost = "far-away-kennel";
        other.strMachine = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f";
        WriteFileText(std::string(CDatabaseLock::GetLockPath(path.c_str())), other.FormatMark());
    }
    static void Unmark(const std::string& path) { fs::remove(std::string(CDatabaseLock::GetLockPath(path.c_str()))); }

    std::string m_base; // removed with all it holds when the test ends
    std::string m_folder;
    std::string m_path;
    int m_nBackupCount = 2;
};

// The newest `nCount` of the states kept (the oldest first) are all in the versions.
inline void ExpectNewestKept(const std::vector<int>& kept, int nCount, const std::vector<int>& versions)
{
    const size_t nNewest = std::min(kept.size(), size_t(nCount));
    for (size_t i = kept.size() - nNewest; i < kept.size(); ++i)
        EXPECT_NE(std::find(versions.begin(), versions.end(), kept[i]), versions.end())
            << "the save of " << kept[i] << " animals is gone";
}

} // namespace kept_versions
