// The questions before a save into a previous version's name: saving an opened version
// as the database when the database there holds later work says so, says when the
// saves to come delete that work, and leaves No the default; a file in a version's
// place that no record names is asked about too, also when it is the file opened.
// Each database here is told by the number of its animals.
#include "document/backup_dlgs.h"
#include "document/database_lock.h"
#include "document/kn_doc.h"
#include "document/previous_versions.h"
#include "document/version_ledger.h"
#include "platform/core/file_faults.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/file_dialog.h"
#include "tests/document/animal_files.h"
#include "tests/document/doc_test_util.h"
#include "tests/document/kept_versions_fixture.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFirstSaved = 5; // animals of the first save, kept as Dogs.gz1
constexpr int kLaterWork = 40; // animals of the database saved after it was kept
constexpr const char* kOwnName = "Dogs (from Dogs.gz1).gzk";

class VersionSaveQuestions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordTypesForTests(); }

    void SetUp() override
    {
        static int nFolder = 0;
        m_folder = ScratchPath(("version-questions-" + std::to_string(++nFolder)).c_str());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_path = PathOf("Dogs.gzk");
        m_version = PathOf("Dogs.gz1");
        m_nBackupCount = CKnDoc::s_nBackupCount;
        m_strBackupFolder = g_strBackupDeviceDir;
        g_strBackupDeviceDir.Empty();
    }
    void TearDown() override
    {
        AfxFailNthFileCall(0);
        AfxClearModalAnswers();
        CKnDoc::s_nBackupCount = m_nBackupCount;
        g_strBackupDeviceDir = m_strBackupFolder;
        CDatabaseLock::ReleaseAll();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }

    void EmptyTheFolder() const
    {
        CDatabaseLock::ReleaseAll();
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
    }

    // Saved twice by the program, keeping one version: Dogs.gz1 is the first save, kept by
    // the second, which is the database (later work); then BackupCount is `nBackupCount`.
    void MakeHistory(int nBackupCount)
    {
        EmptyTheFolder();
        CKnDoc::s_nBackupCount = 1;
        {
            CBoxScript quiet;
            CKnDoc maker;
            ASSERT_TRUE(StartEmptyDatabase(maker));
            AddNamedAnimals(maker, kFirstSaved, "First");
            ASSERT_TRUE(maker.OnSaveDocument(m_path.c_str()));
            AddNamedAnimals(maker, kLaterWork - kFirstSaved, "Later");
            ASSERT_TRUE(maker.OnSaveDocument(m_path.c_str()));
            EXPECT_EQ(quiet.texts, std::vector<std::string>{});
        }
        ASSERT_EQ(std::string(CPreviousVersions::GetVersionOf(m_version.c_str())), m_path);
        ASSERT_EQ(AnimalsIn(m_version), kFirstSaved);
        ASSERT_EQ(AnimalsIn(m_path), kLaterWork);
        CKnDoc::s_nBackupCount = nBackupCount;
    }

    // The previous version opened as the program opens it, with an animal of its own added.
    void OpenTheVersionWithWorkOfItsOwn(CKnDoc& copy) const
    {
        ASSERT_TRUE(OpenAsTheProgramDoes(copy, m_version));
        AddNamedAnimals(copy, 1, "Mine");
    }

    // The save of the copy agreed to, Yes to every question; the first question is the one
    // that says `pszQuestion`.
    static bool SaveAgreeing(CKnDoc& copy, const char* pszQuestion)
    {
        CBoxScript boxes({IDYES});
        const bool bSaved = copy.DoFileSave() != FALSE;
        EXPECT_GE(boxes.texts.size(), 1u);
        if (!boxes.texts.empty()) {
            EXPECT_NE(boxes.texts[0].find(pszQuestion), std::string::npos) << boxes.texts[0];
        }
        return bSaved;
    }

    // A trial of TryEachFileCall that asks no more: the save of the clean run, which got
    // through, or a failed save, which left every file as it was (`before`).
    bool IsSettled(const FileCallTrial& trial, const std::map<std::string, std::string>& before) const
    {
        if (trial.nCall == 0) {
            EXPECT_TRUE(trial.bSucceeded);
            return true;
        }
        if (!trial.bSucceeded) {
            EXPECT_EQ(Contents(), before);
            return true;
        }
        return false;
    }

    // The files of the folder that hold the database whose animals number `nAnimals`.
    std::vector<std::string> FilesHolding(int nAnimals) const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".versions") == std::string::npos && name.find(".lock") == std::string::npos &&
                AnimalsIn(entry.path().string()) == nAnimals)
                found.push_back(name);
        }
        return found;
    }

    // Every file of the folder but the record of the versions (which a failed save may
    // leave naming more than is there) and the marks, with the animals it holds and a
    // digest of its bytes.
    std::map<std::string, std::string> Contents() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            // The temporary file a save that failed at its last step leaves for the next save.
            if (name.find(".versions") == std::string::npos && name.find(".lock") == std::string::npos &&
                name != "_$v4n3w3.585")
                files[name] = std::to_string(AnimalsIn(entry.path().string())) + " animals, bytes " +
                              std::to_string(std::hash<std::string>()(ReadFileText(entry.path().string())));
        }
        return files;
    }

    std::string m_folder;
    std::string m_path;
    std::string m_version;
    int m_nBackupCount = 2;
    CString m_strBackupFolder;
};

// What the question of a save over later work says of its fate, by BackupCount.
std::string FateSaid(int nBackupCount)
{
    if (nBackupCount == 0)
        return "No save moves or deletes it while the number of old";
    if (nBackupCount == 1)
        return "It is kept only so long: the next save after this one deletes it.";
    return "It is kept only so long: " + std::to_string(nBackupCount) + " saves after this one, it is deleted.";
}

// The previous version opened and saved, with Save or with Save As onto its database: the
// database there holds work saved after the version was kept, and the question says so,
// says when the saves to come delete it, and has No for its default. No saves nothing
// there and offers a name of its own; Yes keeps the database as the newest version, and
// the saves after it delete it exactly when the question said.
TEST_F(VersionSaveQuestions, SavingAVersionOverLaterWorkSaysWhenThatWorkGoesAndNoIsTheDefault)
{
    for (const int nBackupCount : {0, 1, 2, 9}) {
        for (const auto& [nAnswer, bSaveAs] :
             {std::pair{IDNO, false}, std::pair{IDYES, false}, std::pair{IDNO, true}, std::pair{IDYES, true}}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + (nAnswer == IDYES ? "Yes" : "No") +
                         (bSaveAs ? ", Save As onto the database" : ", Save"));
            MakeHistory(nBackupCount);
            ASSERT_FALSE(HasFatalFailure());
            CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
            CKnDoc copy;
            docTemplate.AddDocument(&copy);
            ASSERT_TRUE(OpenAsTheProgramDoes(copy, m_version));
            AddNamedAnimals(copy, 1, "Mine");
            std::string offered;
            {
                CBoxScript asked({nAnswer});
                if (bSaveAs)
                    AfxPushFileDialogAnswer(m_path.c_str());
                if (nAnswer == IDNO)
                    AfxPushFileDialogUser([&](CFileDialog& dialog) { offered = dialog.m_szFileName; });
                EXPECT_EQ(bSaveAs ? copy.DoSave(nullptr) : copy.DoFileSave(), nAnswer == IDYES);
                AfxClearModalAnswers();
                ASSERT_EQ(asked.texts.size(), 1u);
                const std::string& question = asked.texts[0];
                EXPECT_EQ(question.rfind(m_version + " is a previous version of " + m_path + ".", 0), 0u) << question;
                EXPECT_NE(question.find(m_path + " was saved after this copy of it was kept"), std::string::npos)
                    << question;
                EXPECT_NE(
                    question.find("kept as its newest previous version, " + m_version + ". " + FateSaid(nBackupCount)),
                    std::string::npos)
                    << question;
                EXPECT_EQ(asked.types[0] & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
                EXPECT_EQ(asked.types[0] & MB_DEFMASK, UINT(MB_DEFBUTTON2)) << "No is the default";
            }
            if (nAnswer == IDNO) {
                EXPECT_EQ(offered, PathOf(kOwnName));
                EXPECT_EQ(AnimalsIn(m_path), kLaterWork);
                EXPECT_EQ(AnimalsIn(m_version), kFirstSaved);
                continue;
            }
            EXPECT_EQ(std::string(copy.GetPathName()), m_path);
            EXPECT_EQ(AnimalsIn(m_path), kFirstSaved + 1);
            EXPECT_EQ(FilesHolding(kLaterWork), std::vector<std::string>{"Dogs.gz1"});
            // The saves after this one, as the question said.
            CBoxScript quiet;
            const int nSavesKeeping = nBackupCount == 0 ? 3 : nBackupCount - 1;
            for (int i = 0; i < nSavesKeeping; ++i) {
                AddNamedAnimals(copy, 1, ("More " + std::to_string(i)).c_str());
                ASSERT_TRUE(copy.DoFileSave());
                EXPECT_EQ(FilesHolding(kLaterWork).size(), 1u) << "still kept after " << i + 1 << " saves";
            }
            if (nBackupCount > 0) {
                AddNamedAnimals(copy, 1, "Last");
                ASSERT_TRUE(copy.DoFileSave());
                EXPECT_EQ(FilesHolding(kLaterWork), std::vector<std::string>{})
                    << "deleted by save " << nBackupCount << " after";
            }
            EXPECT_EQ(quiet.texts, std::vector<std::string>{});
        }
    }
}

// The same Save As failing at each of its file steps, or ending the process there: a save
// that fails leaves every file as it was, and whatever happens the later work is in a file.
TEST_F(VersionSaveQuestions, SaveAsFromAVersionOntoItsDatabaseFailingAtAnyStepLosesNothing)
{
    for (const int nBackupCount : {0, 1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nBackupCount) + " kept");
        kept_versions::KeptDocument copy;
        std::map<std::string, std::string> before;
        TryEachFileCall(
            [&] {
                copy.Close();
                MakeHistory(nBackupCount);
                ASSERT_FALSE(HasFatalFailure());
                OpenTheVersionWithWorkOfItsOwn(copy.Make());
                before = Contents();
            },
            [&] {
                CBoxScript boxes({IDYES});
                AfxPushFileDialogAnswer(m_path.c_str());
                const bool bSaved = copy->DoSave(nullptr) != FALSE;
                AfxClearModalAnswers();
                return bSaved;
            },
            [&](const FileCallTrial& trial) {
                if (!trial.bSucceeded && !trial.bEnded) {
                    EXPECT_EQ(Contents(), before);
                }
                // A process ended half way may leave the database's second name beside it.
                if (trial.bEnded) {
                    EXPECT_GE(FilesHolding(kLaterWork).size(), 1u) << "the later work is lost";
                } else {
                    EXPECT_EQ(FilesHolding(kLaterWork).size(), 1u) << "the later work is lost";
                }
                if (trial.bSucceeded) {
                    EXPECT_EQ(AnimalsIn(m_path), kFirstSaved + 1);
                }
            });
        copy.Close();
    }
}

// A database that holds what the version holds has no later work: the question is the
// one before, with Yes its default.
TEST_F(VersionSaveQuestions, SavingAVersionOverTheSameContentsKeepsYesTheDefault)
{
    MakeHistory(2);
    ASSERT_FALSE(HasFatalFailure());
    // Put back as it was kept (a copy, not the same file).
    const std::string kept = ReadFileText(m_version);
    WriteFileText(m_path + ".new", kept);
    fs::rename(m_path + ".new", m_path);
    CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
    CKnDoc copy;
    docTemplate.AddDocument(&copy);
    ASSERT_TRUE(OpenAsTheProgramDoes(copy, m_version));
    AddNamedAnimals(copy, 1, "Mine");
    CBoxScript asked({IDCANCEL});
    EXPECT_FALSE(copy.DoFileSave());
    ASSERT_EQ(asked.texts.size(), 1u);
    EXPECT_NE(asked.texts[0].find(m_version + " is a previous version of " + m_path), std::string::npos)
        << asked.texts[0];
    EXPECT_EQ(asked.texts[0].find("was saved after this copy"), std::string::npos) << asked.texts[0];
    EXPECT_EQ(asked.types[0] & MB_DEFMASK, UINT(MB_DEFBUTTON1));
    EXPECT_EQ(ReadFileText(m_path), kept);
}

// A failure at each file step of the save agreed to over later work: a save that fails
// leaves every file as it was; whatever happens, the later work and the version are in
// their files, and the question came once before any file step.
TEST_F(VersionSaveQuestions, ASaveOverLaterWorkFailingAtAnyStepLosesNothing)
{
    for (const int nBackupCount : {0, 1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nBackupCount) + " kept");
        kept_versions::KeptDocument copy;
        std::map<std::string, std::string> before;
        const int nCalls = TryEachFileCall(
            [&] {
                copy.Close();
                MakeHistory(nBackupCount);
                ASSERT_FALSE(HasFatalFailure());
                OpenTheVersionWithWorkOfItsOwn(copy.Make());
                before = Contents();
            },
            [&] { return SaveAgreeing(*copy, "was saved after this copy of it was kept"); },
            [&](const FileCallTrial& trial) {
                if (IsSettled(trial, before))
                    return;
                EXPECT_EQ(AnimalsIn(m_path), kFirstSaved + 1);
                EXPECT_EQ(FilesHolding(kLaterWork).size(), 1u);
            },
            {FileFault::IoError});
        EXPECT_GT(nCalls, 2);
        copy.Close();
    }
}

// A file in a version's place that no record names (kept by an older build, or the
// record lost), opened from the Open dialog or from the damaged database's offer: its
// first save asks, naming the database whose version's place it is, with No the default
// and a name of its own offered; an autosave saves nothing into it and says so once.
// Once agreed to, its saves ask no more, and the database's saves never lose it.
TEST_F(VersionSaveQuestions, ASaveIntoAFileInAVersionsPlaceWithoutARecordAsksFirst)
{
    enum EWay : int {
        FROM_THE_OPEN_DIALOG,
        FROM_THE_DAMAGED_FILE_OFFER
    };
    const char* const kWays[] = {"opened from the Open dialog", "opened from the damaged database's offer"};
    for (const int nBackupCount : {0, 1, 2, 9}) {
        for (const EWay way : {FROM_THE_OPEN_DIALOG, FROM_THE_DAMAGED_FILE_OFFER}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + kWays[way]);
            EmptyTheFolder();
            CKnDoc::s_nBackupCount = nBackupCount;
            WriteAnimalsTo(m_version, kFirstSaved, "Older build");
            WriteAnimalsTo(m_path, kLaterWork, "Database");
            ASSERT_FALSE(fs::exists(CVersionLedger::GetLedgerPath(m_path.c_str()).GetString()));
            ASSERT_EQ(std::string(CPreviousVersions::GetVersionOf(m_version.c_str())), "");
            const std::string sound = ReadFileText(m_path);
            if (way == FROM_THE_DAMAGED_FILE_OFFER) {
                WriteFileText(m_path, std::string(512, '\0'));
                CTestProgram program;
                CKnDoc refused;
                CBoxScript offer({IDYES});
                EXPECT_FALSE(refused.OnOpenDocument(m_path.c_str()));
                ASSERT_EQ(offer.texts.size(), 1u);
                EXPECT_NE(offer.texts[0].find(m_version + " (named as a previous version"), std::string::npos)
                    << offer.texts[0];
                ASSERT_EQ(program.openedLater, std::vector<std::string>{m_version});
            }
            {
                CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
                CKnDoc copy;
                docTemplate.AddDocument(&copy);
                ASSERT_TRUE(OpenAsTheProgramDoes(copy, m_version));
                AddNamedAnimals(copy, 1, "Mine");
                const std::string kept = ReadFileText(m_version);
                {
                    CBoxScript told;
                    copy.FileAutoSave();
                    copy.FileAutoSave();
                    ASSERT_EQ(told.texts.size(), 1u);
                    EXPECT_NE(told.texts[0].find("have not been saved into it automatically"), std::string::npos)
                        << told.texts[0];
                }
                {
                    CBoxScript asked({IDCANCEL});
                    EXPECT_FALSE(copy.DoFileSave());
                    ASSERT_EQ(asked.texts.size(), 1u);
                    EXPECT_EQ(asked.texts[0].rfind(m_version + " is the name of a previous version of " + m_path, 0),
                              0u)
                        << asked.texts[0];
                    EXPECT_EQ(asked.types[0] & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
                    EXPECT_EQ(asked.types[0] & MB_DEFMASK, UINT(MB_DEFBUTTON2)) << "No is the default";
                }
                {
                    CBoxScript asked({IDNO});
                    std::string offered;
                    AfxPushFileDialogUser([&](CFileDialog& dialog) { offered = dialog.m_szFileName; });
                    EXPECT_FALSE(copy.DoFileSave());
                    AfxClearModalAnswers();
                    EXPECT_EQ(asked.texts.size(), 1u);
                    EXPECT_EQ(offered, PathOf(kOwnName));
                }
                EXPECT_EQ(ReadFileText(m_version), kept) << "nothing was saved into it unasked";
                {
                    CBoxScript asked({IDYES});
                    ASSERT_TRUE(copy.DoFileSave());
                    EXPECT_EQ(asked.texts.size(), 1u);
                }
                EXPECT_EQ(AnimalsIn(m_version), kFirstSaved + 1);
                {
                    CBoxScript quiet;
                    AddNamedAnimals(copy, 1, "Mine again");
                    ASSERT_TRUE(copy.DoFileSave());
                    copy.FileAutoSave();
                    EXPECT_EQ(quiet.texts, std::vector<std::string>{}) << "asked once";
                }
                EXPECT_EQ(AnimalsIn(m_version), kFirstSaved + 2);
            }
            CDatabaseLock::ReleaseAll();
            // The database's saves never lose what was saved there.
            if (way == FROM_THE_DAMAGED_FILE_OFFER)
                WriteFileText(m_path, sound);
            CKnDoc database;
            {
                CBoxScript boxes;
                ASSERT_TRUE(OpenAsTheProgramDoes(database, m_path));
                for (int i = 0; i < nBackupCount + 1; ++i) {
                    AddNamedAnimals(database, 1, ("Database " + std::to_string(i)).c_str());
                    ASSERT_TRUE(database.DoFileSave());
                }
            }
            const int nInPlace = AnimalsIn(m_version);
            EXPECT_TRUE(nInPlace == kFirstSaved + 2 || AnimalsIn(PathOf(kOwnName)) == kFirstSaved + 2) << nInPlace;
            if (nBackupCount == 0) {
                EXPECT_EQ(nInPlace, kFirstSaved + 2) << "no save moves it";
            }
        }
    }
}

// A failure at each file step of the save agreed to into a file in a version's place:
// a save that fails leaves every file as it was.
TEST_F(VersionSaveQuestions, ASaveIntoAVersionsPlaceFailingAtAnyStepLeavesEveryFile)
{
    for (const int nBackupCount : {0, 1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nBackupCount) + " kept");
        kept_versions::KeptDocument copy;
        std::map<std::string, std::string> before;
        const int nCalls = TryEachFileCall(
            [&] {
                copy.Close();
                EmptyTheFolder();
                CKnDoc::s_nBackupCount = nBackupCount;
                WriteAnimalsTo(m_version, kFirstSaved, "Older build");
                WriteAnimalsTo(m_path, kLaterWork, "Database");
                OpenTheVersionWithWorkOfItsOwn(copy.Make());
                before = Contents();
            },
            [&] { return SaveAgreeing(*copy, "is the name of a previous version of"); },
            [&](const FileCallTrial& trial) {
                if (IsSettled(trial, before))
                    return;
                EXPECT_EQ(AnimalsIn(m_version), kFirstSaved + 1);
                EXPECT_EQ(AnimalsIn(m_path), kLaterWork);
            },
            {FileFault::DiskFull});
        EXPECT_GT(nCalls, 2);
        copy.Close();
    }
}

} // namespace
