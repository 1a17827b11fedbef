// One database file and two copies of the program: two documents of this process stand
// for two copies that both opened the file, and marks written beside the file stand for
// copies elsewhere. A save never writes over what the other copy saved without asking,
// an autosave never does, a file another copy has open opens read-only or not at all,
// and the mark that a copy has the file open comes and goes with the file.
#include "document/kn_doc.h"
#include "document/kn_doc_backup_cmds.h"
#include "fields/field_ids.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/file_dialog.h"
#include "storage/reg.h"
#include "tests/document/animal_files.h"
#include "tests/document/doc_test_util.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool SharingFileExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string SharingFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool AnyBoxSays(const CBoxScript& boxes, const std::string& part)
{
    for (const std::string& text : boxes.texts)
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

constexpr const char* kChangedQuestion = "has been changed since you opened or last saved it";
constexpr const char* kNotAutosaved = "not been saved automatically";
constexpr const char* kInUseQuestion = "is already open in";
constexpr const char* kCannotReplace = "cannot be replaced while it is open there";

class KnDocSharingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordTypesForTests(); }

    void SetUp() override
    {
        static int nFolder = 0;
        m_folder = ScratchPath(("sharing-" + std::to_string(++nFolder)).c_str());
        std::filesystem::create_directories(m_folder);
        m_path = m_folder + "/Dogs.gzk";
        m_nBackupCount = CKnDoc::s_nBackupCount;
        CKnDoc::s_nBackupCount = 2;
        // The database both copies open: three animals.
        CBoxScript boxes;
        CKnDoc maker;
        ASSERT_TRUE(StartEmptyDatabase(maker));
        AddNamedAnimals(maker, 3, "First");
        ASSERT_TRUE(maker.OnSaveDocument(m_path.c_str()));
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        CKnDoc::s_nBackupCount = m_nBackupCount;
        CDatabaseLock::ReleaseAll();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string PathOf(const char* pszName) const { return m_folder + "/" + pszName; }
    std::string LockOf(const std::string& path) const { return path + ".lock"; }

    // A mark of a copy on another computer beside the file.
    void MarkOpenElsewhere(const std::string& path) const
    {
        CDatabaseLockOwner other = CDatabaseLockOwner::ThisProcess();
        other.strUser = "ann";
        other.strFullName = "Ann Breeder";
        other.strHost = "far-away-kennel";
        other.strMachine = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f";
        std::ofstream(LockOf(path), std::ios::binary) << other.FormatMark();
    }

    std::string m_folder;
    std::string m_path;
    int m_nBackupCount = 2;
};

// A opens, B opens, A adds 100 animals and saves, B adds 7 and saves: B is asked, and
// its No keeps A's animals; Cancel keeps them too, and saves nothing.
TEST_F(KnDocSharingTest, TheSecondCopysSaveAsksBeforeReplacingTheFirstCopysSave)
{
    CKnDoc copyA;
    CKnDoc copyB;
    {
        CBoxScript boxes;
        ASSERT_TRUE(OpenAsTheProgramDoes(copyA, m_path));
        ASSERT_TRUE(OpenAsTheProgramDoes(copyB, m_path));
        // Two documents of one process are one copy to the mark: neither was asked.
        EXPECT_EQ(boxes.texts.size(), 0u);
    }
    AddNamedAnimals(copyA, 100, "A's");
    {
        CBoxScript boxes;
        ASSERT_TRUE(copyA.DoFileSave());
        EXPECT_FALSE(AnyBoxSays(boxes, kChangedQuestion));
    }
    ASSERT_EQ(AnimalsIn(m_path), 103);
    AddNamedAnimals(copyB, 7, "B's");
    for (const int nAnswer : {IDNO, IDCANCEL}) {
        SCOPED_TRACE(nAnswer == IDNO ? "No" : "Cancel");
        // No goes on to Save As, which has no file prompt here: as if cancelled.
        CBoxScript boxes({nAnswer});
        EXPECT_FALSE(copyB.DoFileSave());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(m_path + " " + kChangedQuestion), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find("kept as " + m_folder + "/Dogs.gz1"), std::string::npos) << boxes.texts[0];
        EXPECT_EQ(boxes.types[0] & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
        EXPECT_EQ(AnimalsIn(m_path), 103);
        EXPECT_TRUE(copyB.IsModified());
        EXPECT_EQ(std::string(copyB.GetPathName()), m_path);
    }
    // Saving again asks again: nothing was written.
    CBoxScript again({IDCANCEL});
    EXPECT_FALSE(copyB.DoFileSave());
    EXPECT_EQ(again.texts.size(), 1u);
    EXPECT_EQ(AnimalsIn(m_path), 103);
}

// Yes saves over the other copy's file, which is kept as the newest previous version,
// even when this copy's last save was an autosave (which keeps none) or no versions
// are kept at all.
TEST_F(KnDocSharingTest, SavingOverTheOtherCopysFileKeepsItAsThePreviousVersion)
{
    for (const int nBackupCount : {2, 0}) {
        SCOPED_TRACE(nBackupCount);
        CKnDoc::s_nBackupCount = nBackupCount;
        std::filesystem::remove(PathOf("Dogs.gz1"));
        CKnDoc copyA;
        CKnDoc copyB;
        ASSERT_TRUE(OpenAsTheProgramDoes(copyA, m_path));
        ASSERT_TRUE(OpenAsTheProgramDoes(copyB, m_path));
        copyB.m_bAutosavedFile = TRUE;
        const int nBefore = AnimalsIn(m_path);
        AddNamedAnimals(copyA, 100, "A's");
        ASSERT_TRUE(copyA.DoFileSave());
        AddNamedAnimals(copyB, 7, "B's");
        CBoxScript boxes({IDYES});
        ASSERT_TRUE(copyB.DoFileSave());
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(AnimalsIn(m_path), nBefore + 7);
        EXPECT_EQ(AnimalsIn(PathOf("Dogs.gz1")), nBefore + 100);
        EXPECT_FALSE(copyB.IsModified());
        // Its own file now: the next save asks nothing.
        AddNamedAnimals(copyB, 1, "B's more");
        CBoxScript quiet;
        ASSERT_TRUE(copyB.DoFileSave());
        EXPECT_FALSE(AnyBoxSays(quiet, kChangedQuestion));
        EXPECT_EQ(AnimalsIn(m_path), nBefore + 8);
    }
}

// No, then another name: this copy's database goes there and the other copy's file
// stays; the mark moves with this copy to the new file.
TEST_F(KnDocSharingTest, NoSavesUnderAnotherNameAndTheMarkMovesThere)
{
    CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
    CKnDoc copyA;
    CKnDoc copyB;
    docTemplate.AddDocument(&copyB);
    ASSERT_TRUE(OpenAsTheProgramDoes(copyA, m_path));
    ASSERT_TRUE(OpenAsTheProgramDoes(copyB, m_path));
    AddNamedAnimals(copyA, 100, "A's");
    ASSERT_TRUE(copyA.DoFileSave());
    AddNamedAnimals(copyB, 7, "B's");
    const std::string renamed = PathOf("Dogs of B.gzk");
    CBoxScript boxes({IDNO});
    AfxPushFileDialogAnswer(renamed.c_str());
    ASSERT_TRUE(copyB.DoFileSave());
    EXPECT_EQ(AnimalsIn(m_path), 103);
    EXPECT_EQ(AnimalsIn(renamed), 10);
    EXPECT_EQ(std::string(copyB.GetPathName()), renamed);
    EXPECT_TRUE(SharingFileExists(LockOf(renamed)));
    // A still has the first file open, so its mark stays.
    EXPECT_TRUE(SharingFileExists(LockOf(m_path)));
    copyA.ReleaseDatabaseLock();
    EXPECT_FALSE(SharingFileExists(LockOf(m_path)));
}

// An autosave never writes over the other copy's save: it tells the user once and keeps
// the changes for a save the user makes.
TEST_F(KnDocSharingTest, AnAutosaveSkipsAChangedFileAndSaysSoOnce)
{
    CKnDoc copyA;
    CKnDoc copyB;
    ASSERT_TRUE(OpenAsTheProgramDoes(copyA, m_path));
    ASSERT_TRUE(OpenAsTheProgramDoes(copyB, m_path));
    AddNamedAnimals(copyA, 100, "A's");
    ASSERT_TRUE(copyA.DoFileSave());
    AddNamedAnimals(copyB, 7, "B's");
    CBoxScript boxes;
    copyB.FileAutoSave();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(m_path + " " + kChangedQuestion), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find(kNotAutosaved), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(boxes.types[0] & MB_TYPEMASK, UINT(MB_OK));
    copyB.FileAutoSave();
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(AnimalsIn(m_path), 103);
    EXPECT_EQ(AnimalsIn(PathOf("Dogs.gz1")), 3);
    EXPECT_TRUE(copyB.IsModified());
}

// Another program (or a copy of an older build) rewrote the file in place: the same
// question as after another copy's save.
TEST_F(KnDocSharingTest, AFileChangedByAnotherProgramIsNotSavedOverUnasked)
{
    CKnDoc copy;
    ASSERT_TRUE(OpenAsTheProgramDoes(copy, m_path));
    std::ofstream(m_path, std::ios::binary | std::ios::app) << "appended by another program";
    const std::string changed = SharingFileText(m_path);
    AddNamedAnimals(copy, 1, "More");
    CBoxScript boxes({IDCANCEL});
    EXPECT_FALSE(copy.DoFileSave());
    EXPECT_TRUE(AnyBoxSays(boxes, kChangedQuestion));
    EXPECT_EQ(SharingFileText(m_path), changed);
}

// A file that is only touched, or is gone, holds nothing to lose: saved without a
// question.
TEST_F(KnDocSharingTest, AFileOnlyTouchedOrGoneIsSavedWithoutAQuestion)
{
    CKnDoc copy;
    ASSERT_TRUE(OpenAsTheProgramDoes(copy, m_path));
    std::filesystem::last_write_time(m_path, std::filesystem::last_write_time(m_path) + std::chrono::hours(1));
    AddNamedAnimals(copy, 1, "More");
    CBoxScript quiet;
    EXPECT_TRUE(copy.DoFileSave());
    std::filesystem::remove(m_path);
    AddNamedAnimals(copy, 1, "Yet more");
    EXPECT_TRUE(copy.DoFileSave());
    EXPECT_FALSE(AnyBoxSays(quiet, kChangedQuestion));
    EXPECT_EQ(AnimalsIn(m_path), 5);
}

// A copy on another computer has the file open: the open asks, names the copy and the
// mark's file; No leaves the database open before as it was.
TEST_F(KnDocSharingTest, OpeningAFileAnotherCopyHasOpenAsksAndNoOpensNothing)
{
    const std::string goats = PathOf("Goats.gzk");
    {
        CKnDoc maker;
        ASSERT_TRUE(StartEmptyDatabase(maker));
        AddNamedAnimals(maker, 5, "Goat");
        ASSERT_TRUE(maker.OnSaveDocument(goats.c_str()));
    }
    CKnDoc doc;
    ASSERT_TRUE(OpenAsTheProgramDoes(doc, goats));
    MarkOpenElsewhere(m_path);
    const std::string mark = SharingFileText(LockOf(m_path));
    CBoxScript boxes({IDNO});
    EXPECT_FALSE(doc.OnOpenDocument(m_path.c_str()));
    ASSERT_EQ(boxes.texts.size(), 1u);
    const std::string& text = boxes.texts[0];
    EXPECT_NE(text.find(m_path + " " + kInUseQuestion), std::string::npos) << text;
    EXPECT_NE(text.find("by Ann Breeder (ann) on the computer far-away-kennel, since "), std::string::npos) << text;
    EXPECT_NE(text.find("delete the file " + LockOf(m_path)), std::string::npos) << text;
    EXPECT_NE(text.find("Do you want to open the database read-only?"), std::string::npos) << text;
    EXPECT_EQ(boxes.types[0] & MB_TYPEMASK, UINT(MB_YESNO));
    // Nothing changed: the goats are open, marked, and the other copy's mark is as it was.
    EXPECT_EQ(std::string(doc.GetPathName()), goats);
    EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 5);
    EXPECT_FALSE(doc.IsOpenedReadOnly());
    EXPECT_TRUE(SharingFileExists(LockOf(goats)));
    EXPECT_EQ(SharingFileText(LockOf(m_path)), mark);
}

// Yes opens it read-only: the title says so, a save goes to Save As, which never writes
// over the file the other copy has open; another name saves, and from then on the
// database is this copy's own again.
TEST_F(KnDocSharingTest, ADatabaseOpenedReadOnlyIsNeverSavedOverTheOtherCopysFile)
{
    CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
    CKnDoc doc;
    docTemplate.AddDocument(&doc);
    MarkOpenElsewhere(m_path);
    const std::string file = SharingFileText(m_path);
    const std::string mark = SharingFileText(LockOf(m_path));
    {
        CBoxScript boxes({IDYES});
        ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        EXPECT_TRUE(AnyBoxSays(boxes, kInUseQuestion));
    }
    EXPECT_TRUE(doc.IsOpenedReadOnly());
    EXPECT_FALSE(doc.GetDatabaseLock().IsHeld());
    EXPECT_EQ(std::string(doc.GetTitle()), "Dogs.gzk (Read-Only)");
    EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 3);
    AddNamedAnimals(doc, 2, "Looked at");
    {
        // Save asks for a name; the same file is refused and the name asked again.
        CBoxScript boxes;
        AfxPushFileDialogAnswer(m_path.c_str());
        AfxPushFileDialogAnswer("");
        EXPECT_FALSE(doc.DoFileSave());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(m_path + " is open in"), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find(kCannotReplace), std::string::npos) << boxes.texts[0];
        EXPECT_EQ(SharingFileText(m_path), file);
        EXPECT_EQ(SharingFileText(LockOf(m_path)), mark);
        EXPECT_TRUE(doc.IsModified());
    }
    {
        // An autosave saves nothing, and asks for no name.
        CBoxScript boxes;
        doc.FileAutoSave();
        EXPECT_EQ(SharingFileText(m_path), file);
        EXPECT_TRUE(doc.IsModified());
    }
    const std::string mine = PathOf("My Dogs.gzk");
    CBoxScript boxes;
    AfxPushFileDialogAnswer(mine.c_str());
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(AnimalsIn(mine), 5);
    EXPECT_FALSE(doc.IsOpenedReadOnly());
    EXPECT_EQ(std::string(doc.GetTitle()), "My Dogs.gzk");
    EXPECT_TRUE(doc.GetDatabaseLock().IsHeld());
    EXPECT_TRUE(SharingFileExists(LockOf(mine)));
    EXPECT_EQ(SharingFileText(m_path), file);
    EXPECT_EQ(SharingFileText(LockOf(m_path)), mark);
}

// A database opened read-only is never saved automatically: no autosave asks for a name
// (a file box at every autosave period), and the user is told once that the changes are
// not saved; opened again, the user is told again.
TEST_F(KnDocSharingTest, ADatabaseOpenedReadOnlyIsNeverSavedAutomatically)
{
    CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
    CKnDoc doc;
    docTemplate.AddDocument(&doc);
    MarkOpenElsewhere(m_path);
    const std::string file = SharingFileText(m_path);
    const std::string elsewhere = PathOf("Elsewhere.gzk");
    for (int nOpening = 1; nOpening <= 2; ++nOpening) {
        SCOPED_TRACE(nOpening);
        {
            CBoxScript boxes({IDYES});
            ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        }
        ASSERT_TRUE(doc.IsOpenedReadOnly());
        AddNamedAnimals(doc, 2, "Looked at");
        // The name a file box would be given, were one shown.
        AfxPushFileDialogAnswer(elsewhere.c_str());
        CBoxScript boxes;
        for (int nPeriod = 0; nPeriod < 3; ++nPeriod)
            doc.FileAutoSave();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(m_path + " is open read-only here"), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find("your changes are not saved automatically"), std::string::npos) << boxes.texts[0];
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(SharingFileText(m_path), file);
        EXPECT_FALSE(SharingFileExists(elsewhere));
        // The answer is still waiting: no file box was shown.
        CFileDialog dialog(FALSE);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        doc.SetModifiedFlag(FALSE);
    }
}

// A mark whose copy has ended on this computer is taken over without a word.
TEST_F(KnDocSharingTest, AStaleMarkIsTakenOverWithoutAsking)
{
    CDatabaseLockOwner ended = CDatabaseLockOwner::ThisProcess();
    ended.strBoot = "a boot before this one";
    ended.nProcess = 1;
    std::ofstream(LockOf(m_path), std::ios::binary) << ended.FormatMark();
    CKnDoc doc;
    CBoxScript boxes;
    ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
    EXPECT_EQ(boxes.texts.size(), 0u);
    EXPECT_FALSE(doc.IsOpenedReadOnly());
    EXPECT_TRUE(doc.GetDatabaseLock().IsHeld());
    const CDatabaseLockOwner now = CDatabaseLockOwner::ParseMark(SharingFileText(LockOf(m_path)));
    EXPECT_EQ(now.nProcess, DWORD(::getpid()));
}

// The mark goes when the database closes, when another database (or a new one) takes its
// place, when its file cannot be read, and when the desktop session ends.
TEST_F(KnDocSharingTest, TheMarkGoesWithTheOpenDatabase)
{
    const std::string lock = LockOf(m_path);
    {
        CKnDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        EXPECT_TRUE(SharingFileExists(lock));
        doc.OnCloseDocument();
        EXPECT_FALSE(SharingFileExists(lock));
    }
    {
        CKnDoc doc;
        ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        ASSERT_TRUE(SharingFileExists(lock));
        ASSERT_TRUE(StartEmptyDatabase(doc));
        EXPECT_FALSE(SharingFileExists(lock));
        EXPECT_FALSE(doc.GetDatabaseLock().IsHeld());
    }
    {
        // Reopening the same file keeps it marked; a file that cannot be read leaves
        // nothing marked.
        CKnDoc doc;
        ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        EXPECT_TRUE(SharingFileExists(lock));
        const std::string damaged = PathOf("Damaged.gzk");
        std::ofstream(damaged, std::ios::binary) << "not a database at all";
        CBoxScript boxes;
        EXPECT_FALSE(doc.OnOpenDocument(damaged.c_str()));
        EXPECT_FALSE(SharingFileExists(lock));
        EXPECT_FALSE(SharingFileExists(LockOf(damaged)));
    }
    {
        CKnDoc doc;
        ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        AddNamedAnimals(doc, 1, "Unsaved");
        CBoxScript boxes;
        const CString session = doc.SaveSessionAtShutdown(nullptr, TRUE, m_folder.c_str());
        EXPECT_FALSE(session.IsEmpty());
        EXPECT_FALSE(SharingFileExists(lock));
        // The session file beside it is never taken for the database: it has no mark.
        EXPECT_FALSE(SharingFileExists(std::string(session) + ".lock"));
    }
    {
        // Saved under another name, the database is open there: the mark moves with it.
        CKnDoc doc;
        ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        const std::string renamed = PathOf("Renamed.gzk");
        ASSERT_TRUE(doc.DoSave(renamed.c_str()));
        EXPECT_FALSE(SharingFileExists(lock));
        EXPECT_TRUE(SharingFileExists(LockOf(renamed)));
        ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        EXPECT_FALSE(SharingFileExists(LockOf(renamed)));
    }
    {
        CKnDoc doc;
        ASSERT_TRUE(OpenAsTheProgramDoes(doc, m_path));
        ASSERT_TRUE(SharingFileExists(lock));
    }
    EXPECT_FALSE(SharingFileExists(lock));
}

// Copy A has a previous version open as its database (as the damaged file's offer opens
// it), in this process or on another computer; copy B saves the database. B's versions
// move past A's file while A has it open, and in either order of the two saves each keeps
// what the other saved: B's database, its previous save, the versions before, and A's
// changes, which A's save (asking first, as a save into a version does) puts under a name
// of their own. B is asked nothing.
TEST_F(KnDocSharingTest, AVersionOpenInOneCopyStaysWhereItIsWhileAnotherCopySaves)
{
    struct Case {
        const char* pszName;
        bool bThisProcess; // else a mark of another computer stands beside it
        bool bVersionSavedFirst;
        int nAnimals[3]; // in Dogs.gz1 to Dogs.gz3 at the end; -1 none
    };
    const Case cases[] = {
        {"open here, the database saved first", true, false, {20, 3, 30}},
        // A's save under another name lets go of the version, which B's save then moves.
        {"open here, the version saved first", true, true, {3, 20, -1}},
        {"open on another computer", false, false, {20, 3, 30}},
    };
    const std::string newest = PathOf("Dogs.gz1");
    const std::string own = PathOf("Dogs (from Dogs.gz1).gzk");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CDatabaseLock::ReleaseAll();
        for (const char* pszOld :
             {"Dogs.gzk", "Dogs.gz1", "Dogs.gz2", "Dogs.gz3", "Dogs.gz1.lock", "Dogs (from Dogs.gz1).gzk"})
            std::filesystem::remove(PathOf(pszOld));
        // The versions first, as the database's saves made them.
        WriteAnimalsTo(PathOf("Dogs.gz2"), 30, "Older");
        WriteAnimalsTo(newest, 20, "Newest");
        WriteAnimalsTo(m_path, 3, "First");
        RecordAsKept(m_path, {PathOf("Dogs.gz2"), newest});
        CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
        CKnDoc copyA;
        CKnDoc copyB;
        docTemplate.AddDocument(&copyA);
        CBoxScript boxes;
        if (c.bThisProcess) {
            ASSERT_TRUE(OpenAsTheProgramDoes(copyA, newest));
        } else {
            MarkOpenElsewhere(newest);
        }
        ASSERT_TRUE(OpenAsTheProgramDoes(copyB, m_path));
        AddNamedAnimals(copyB, 7, "B's");
        if (c.bThisProcess)
            AddNamedAnimals(copyA, 1, "A's");
        auto saveA = [&] {
            CBoxScript asked({IDNO});
            AfxPushFileDialogAnswer(own.c_str());
            ASSERT_TRUE(copyA.DoFileSave());
            ASSERT_EQ(asked.texts.size(), 1u);
            EXPECT_NE(asked.texts[0].find(newest + " is a previous version of " + m_path), std::string::npos)
                << asked.texts[0];
        };
        if (c.bThisProcess && c.bVersionSavedFirst)
            saveA();
        ASSERT_TRUE(copyB.DoFileSave());
        if (!c.bVersionSavedFirst) {
            EXPECT_EQ(AnimalsIn(newest), 20) << "the version open stays where it is";
        }
        if (c.bThisProcess && !c.bVersionSavedFirst)
            saveA();
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
        EXPECT_EQ(AnimalsIn(m_path), 10);
        for (int i = 0; i < 3; ++i) {
            const std::string version = PathOf(("Dogs.gz" + std::to_string(i + 1)).c_str());
            EXPECT_EQ(AnimalsIn(version), c.nAnimals[i]) << version;
        }
        EXPECT_EQ(AnimalsIn(own), c.bThisProcess ? 21 : -1);
        // The mark stays with the file it was made for, and moves with A's database.
        EXPECT_EQ(SharingFileExists(LockOf(newest)), !c.bThisProcess);
        EXPECT_EQ(SharingFileExists(LockOf(own)), c.bThisProcess);
        EXPECT_FALSE(SharingFileExists(LockOf(PathOf("Dogs.gz2"))));
    }
}

// Work saved from a previous version opened as the database never goes into the version,
// which the database's saves (or a restore into it) move along and in the end delete: a
// save asks first, and saves as the database, the file there being kept as a previous
// version, or under a name of its own. Whichever copy saves first and however many
// versions are kept, the work is still there after the database's versions have all
// moved on.
TEST_F(KnDocSharingTest, WorkSavedFromAVersionIsNeverRotatedAway)
{
    enum EWay : int {
        AS_THE_DATABASE,
        UNDER_ANOTHER_NAME,
        WHILE_THE_DATABASE_IS_OPEN_ELSEWHERE
    };
    const char* const kWays[] = {"as the database", "under another name", "while the database is open elsewhere"};
    const std::string version = PathOf("Dogs.gz1");
    const std::string own = PathOf("Dogs (from Dogs.gz1).gzk");
    // Copy B opens the database, adds an animal at each save and closes.
    auto saveB = [&](int nSaves) {
        CBoxScript quiet;
        CKnDoc copyB;
        ASSERT_TRUE(OpenAsTheProgramDoes(copyB, m_path));
        for (int i = 0; i < nSaves; ++i) {
            AddNamedAnimals(copyB, 1, "B's");
            ASSERT_TRUE(copyB.DoFileSave());
        }
        EXPECT_EQ(quiet.texts, std::vector<std::string>{});
    };
    for (const int nBackupCount : {1, 2, 9}) {
        for (const bool bVersionSavedFirst : {true, false}) {
            for (const EWay way : {AS_THE_DATABASE, UNDER_ANOTHER_NAME, WHILE_THE_DATABASE_IS_OPEN_ELSEWHERE}) {
                SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " +
                             (bVersionSavedFirst ? "A saves first, " : "B saves first, ") + kWays[way]);
                CDatabaseLock::ReleaseAll();
                for (const auto& entry : std::filesystem::directory_iterator(m_folder))
                    std::filesystem::remove(entry.path());
                CKnDoc::s_nBackupCount = nBackupCount;
                WriteAnimalsTo(m_path, 3, "First");
                saveB(nBackupCount);
                CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
                CKnDoc copyA;
                docTemplate.AddDocument(&copyA);
                ASSERT_TRUE(OpenAsTheProgramDoes(copyA, version));
                const int nInVersion = copyA.GetAnimals().GetAllocationMap().GetCount();
                AddNamedAnimals(copyA, 21, "A's");
                if (!bVersionSavedFirst)
                    saveB(1);
                if (way == WHILE_THE_DATABASE_IS_OPEN_ELSEWHERE)
                    MarkOpenElsewhere(m_path);
                const int nDatabase = AnimalsIn(m_path);
                {
                    CBoxScript asked({way == UNDER_ANOTHER_NAME ? IDNO : IDYES});
                    if (way != AS_THE_DATABASE)
                        AfxPushFileDialogAnswer(own.c_str());
                    ASSERT_TRUE(copyA.DoFileSave());
                    ASSERT_EQ(asked.texts.size(), 1u);
                    const std::string& question = asked.texts[0];
                    EXPECT_NE(question.find(version + " is a previous version of " + m_path + "."), std::string::npos)
                        << question;
                    EXPECT_NE(question.find("in the end deletes the oldest"), std::string::npos) << question;
                    if (way == WHILE_THE_DATABASE_IS_OPEN_ELSEWHERE) {
                        EXPECT_NE(question.find("Ann Breeder"), std::string::npos) << question;
                        EXPECT_EQ(asked.types[0] & MB_TYPEMASK, UINT(MB_YESNO));
                    } else {
                        EXPECT_EQ(asked.types[0] & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
                    }
                }
                const std::string saved = way == AS_THE_DATABASE ? m_path : own;
                EXPECT_EQ(std::string(copyA.GetPathName()), saved);
                EXPECT_EQ(AnimalsIn(saved), nInVersion + 21);
                if (way == AS_THE_DATABASE) {
                    // The database A saved over is its newest version: A let go of the
                    // version it had open, which moved along (or went, the oldest) with
                    // the others.
                    EXPECT_EQ(AnimalsIn(version), nDatabase);
                } else {
                    EXPECT_EQ(AnimalsIn(version), nInVersion) << "nothing was saved into the version";
                }
                copyA.ReleaseDatabaseLock();
                std::filesystem::remove(LockOf(m_path));
                saveB(10);
                if (way == AS_THE_DATABASE) {
                    EXPECT_EQ(AnimalsIn(m_path), nInVersion + 21 + 10);
                } else {
                    EXPECT_EQ(AnimalsIn(own), nInVersion + 21);
                }
                for (int i = 1; i <= nBackupCount; ++i)
                    EXPECT_GT(AnimalsIn(PathOf(("Dogs.gz" + std::to_string(i)).c_str())), 0) << i;
            }
        }
    }
}

// The question before a save into a previous version: Cancel saves nothing; No offers
// the version's name of its own in the Save As prompt; an autosave saves nothing and says
// so once. Save As onto a version's name asks the same.
TEST_F(KnDocSharingTest, ASaveIntoAVersionAsksFirstAndAnAutosaveTellsOnce)
{
    CDatabaseLock::ReleaseAll();
    const std::string version = PathOf("Dogs.gz1");
    const std::string older = PathOf("Dogs.gz2");
    WriteAnimalsTo(older, 10, "Older");
    WriteAnimalsTo(version, 20, "Newest");
    MakeOld(older);
    MakeOld(version);
    RecordAsKept(m_path, {older, version});
    CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
    CKnDoc copy;
    docTemplate.AddDocument(&copy);
    ASSERT_TRUE(OpenAsTheProgramDoes(copy, version));
    AddNamedAnimals(copy, 1, "Mine");
    const std::string before = SharingFileText(version);
    const std::string database = SharingFileText(m_path);
    {
        CBoxScript boxes({IDCANCEL});
        EXPECT_FALSE(copy.DoFileSave());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.types[0] & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
        // The database there was saved after the version was kept: No is the default.
        EXPECT_EQ(boxes.types[0] & MB_DEFMASK, UINT(MB_DEFBUTTON2));
        // This copy lets go of the version it has open as it saves: the database goes
        // where the newest version goes.
        EXPECT_NE(boxes.texts[0].find("kept as its newest previous version, " + version + ". It is kept only so long"),
                  std::string::npos)
            << boxes.texts[0];
    }
    {
        // No: the Save As prompt offers the version's name of its own; cancelled there.
        CBoxScript boxes({IDNO});
        std::string offered;
        AfxPushFileDialogUser([&](CFileDialog& dialog) { offered = dialog.m_szFileName; });
        EXPECT_FALSE(copy.DoFileSave());
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(offered, PathOf("Dogs (from Dogs.gz1).gzk"));
    }
    {
        CBoxScript boxes;
        copy.FileAutoSave();
        copy.FileAutoSave();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("have not been saved into it automatically"), std::string::npos)
            << boxes.texts[0];
    }
    EXPECT_EQ(SharingFileText(version), before);
    EXPECT_EQ(SharingFileText(m_path), database);
    EXPECT_TRUE(copy.IsModified());
    // Save As choosing another version's name is asked the same; Yes saves as the database.
    {
        CBoxScript boxes({IDYES});
        AfxPushFileDialogAnswer(PathOf("Dogs.gz2").c_str());
        ASSERT_TRUE(copy.DoSave(nullptr));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(PathOf("Dogs.gz2") + " is a previous version of " + m_path), std::string::npos)
            << boxes.texts[0];
    }
    EXPECT_EQ(std::string(copy.GetPathName()), m_path);
    EXPECT_EQ(AnimalsIn(m_path), 21);
    // The database saved over is the newest version, and the version this copy opened the
    // one before it; the oldest went.
    EXPECT_EQ(SharingFileText(version), database);
    EXPECT_EQ(SharingFileText(older), before);
}

// A previous version written after it was kept (by a copy of the program that saved into
// it, or another program) holds work no other file has: no save of the database moves it
// along or lets it fall off the end. An autosave moves no version and leaves it as it is;
// the first save that would move it gives it a name of its own beside the database and
// says where; the saves after it keep the versions as before. In either order: written before the database's next save, or after
// a save the database made while another copy had the version open.
TEST_F(KnDocSharingTest, AVersionSavedIntoSinceItWasKeptIsSetAsideNeverRotatedAway)
{
    for (const int nBackupCount : {1, 2, 9}) {
        for (const int nWritten : nBackupCount == 1 ? std::vector<int>{1} : std::vector<int>{1, nBackupCount}) {
            for (const bool bSavedWhileOpen : {false, true}) {
                for (const bool bAutosave : {false, true}) {
                    const std::string name = "Dogs.gz" + std::to_string(nWritten);
                    SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + name + " written" +
                                 (bSavedWhileOpen ? " after a save while open elsewhere" : "") +
                                 (bAutosave ? ", then an autosave" : ""));
                    CDatabaseLock::ReleaseAll();
                    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
                        std::filesystem::remove(entry.path());
                    CKnDoc::s_nBackupCount = nBackupCount;
                    WriteAnimalsTo(m_path, 3, "First");
                    const std::string version = PathOf(name.c_str());
                    const std::string own = PathOf(("Dogs (from " + name + ").gzk").c_str());
                    CBoxScript boxes;
                    CKnDoc copyB;
                    ASSERT_TRUE(OpenAsTheProgramDoes(copyB, m_path));
                    for (int i = 0; i < nBackupCount; ++i) {
                        AddNamedAnimals(copyB, 1, "B's");
                        ASSERT_TRUE(copyB.DoFileSave());
                    }
                    if (bSavedWhileOpen) {
                        MarkOpenElsewhere(version);
                        AddNamedAnimals(copyB, 1, "B's");
                        ASSERT_TRUE(copyB.DoFileSave());
                    }
                    // Another copy saves 21 animals into the version, as an older build did.
                    WaitForTheClockToPass(m_path);
                    WriteAnimalsTo(version, 21, "A's");
                    std::filesystem::remove(LockOf(version));
                    ASSERT_EQ(boxes.texts, std::vector<std::string>{});
                    AddNamedAnimals(copyB, 1, "B's");
                    if (bAutosave) {
                        // An autosave moves no version: the one saved into stays as it is.
                        copyB.m_bAutosavedFile = TRUE;
                        ASSERT_TRUE(copyB.DoFileSave());
                        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
                        EXPECT_EQ(AnimalsIn(version), 21);
                        copyB.m_bAutosavedFile = FALSE;
                        AddNamedAnimals(copyB, 1, "B's");
                    }
                    ASSERT_TRUE(copyB.DoFileSave());
                    ASSERT_EQ(boxes.texts.size(), 1u);
                    EXPECT_NE(boxes.texts[0].find(version + " stood where Dogs.gzk keeps its previous versions"),
                              std::string::npos)
                        << boxes.texts[0];
                    EXPECT_NE(boxes.texts[0].find(own), std::string::npos) << boxes.texts[0];
                    EXPECT_EQ(AnimalsIn(own), 21);
                    for (int i = 0; i < 10; ++i) {
                        AddNamedAnimals(copyB, 1, "B's");
                        ASSERT_TRUE(copyB.DoFileSave());
                    }
                    EXPECT_EQ(boxes.texts.size(), 1u) << "told once";
                    EXPECT_EQ(AnimalsIn(own), 21);
                    for (int i = 1; i <= nBackupCount; ++i)
                        EXPECT_GT(AnimalsIn(PathOf(("Dogs.gz" + std::to_string(i)).c_str())), 0) << i;
                    EXPECT_FALSE(SharingFileExists(PathOf(("Dogs (from " + name + ") 2.gzk").c_str())));
                }
            }
        }
    }
}

// The question before saving over a file names where the file as it is now is kept, and
// the save keeps it there: never a version another copy has open. A version opened as the
// database that another program then wrote anew is no version any more but a database of
// its own: it keeps the file found as its own first version.
TEST_F(KnDocSharingTest, TheChangedFileQuestionNamesWhereTheFileIsKept)
{
    struct Case {
        const char* pszName;
        const char* pszOpened;        // what this copy opened, and saves
        const char* pszOpenElsewhere; // a version another computer has open, or none
        const char* pszKept;          // where the file saved over is kept
    };
    const Case cases[] = {
        {"a version opened as the database", "Dogs.gz1", nullptr, "Dogs.gz1.1"},
        {"the database while its newest version is open elsewhere", "Dogs.gzk", "Dogs.gz1", "Dogs.gz2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CDatabaseLock::ReleaseAll();
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            std::filesystem::remove(entry.path());
        WriteAnimalsTo(m_path, 3, "First");
        const std::string opened = PathOf(c.pszOpened);
        const std::string kept = PathOf(c.pszKept);
        WriteAnimalsTo(PathOf("Dogs.gz1"), 20, "Newest");
        MakeOld(PathOf("Dogs.gz1"));
        RecordAsKept(m_path, {PathOf("Dogs.gz1")});
        CKnDoc copy;
        ASSERT_TRUE(OpenAsTheProgramDoes(copy, opened));
        if (c.pszOpenElsewhere != nullptr)
            MarkOpenElsewhere(PathOf(c.pszOpenElsewhere));
        const int nBefore = copy.GetAnimals().GetAllocationMap().GetCount();
        // Another program writes the file anew.
        const std::string other = PathOf("other.gzk");
        WriteAnimalsTo(other, 40, "Other");
        std::filesystem::rename(other, opened);
        AddNamedAnimals(copy, 1, "Mine");
        CBoxScript boxes({IDYES, IDYES});
        ASSERT_TRUE(copy.DoFileSave());
        // Written anew, the version opened is no version any more, only a file in a
        // version's place: saving into it is asked first.
        const bool bPlace = c.pszOpenElsewhere == nullptr;
        ASSERT_EQ(boxes.texts.size(), bPlace ? 2u : 1u);
        if (bPlace) {
            EXPECT_EQ(boxes.texts[0].rfind(opened + " is the name of a previous version of " + m_path, 0), 0u)
                << boxes.texts[0];
        }
        EXPECT_NE(boxes.texts.back().find("the file as it is now is kept as " + kept + "."), std::string::npos)
            << boxes.texts.back();
        EXPECT_EQ(std::string(copy.GetPathName()), opened);
        EXPECT_EQ(AnimalsIn(opened), nBefore + 1);
        EXPECT_EQ(AnimalsIn(kept), 40);
        if (c.pszOpenElsewhere != nullptr) {
            EXPECT_EQ(AnimalsIn(PathOf("Dogs.gz1")), 20);
        } else {
            EXPECT_EQ(AnimalsIn(m_path), 3);
        }
    }
}

// A backup is not restored over a database another copy has open.
TEST_F(KnDocSharingTest, ABackupIsNotRestoredOverADatabaseOpenElsewhere)
{
    const std::string backup = PathOf("Dogs.bak");
    std::filesystem::copy_file(m_path, backup);
    MarkOpenElsewhere(m_path);
    const std::string file = SharingFileText(m_path);
    CBoxScript boxes;
    EXPECT_FALSE(CKnDocRestoreCmd::RestoreBackup(backup.c_str(), m_folder.c_str(), "Dogs.gzk"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(kCannotReplace), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(SharingFileText(m_path), file);
    EXPECT_FALSE(SharingFileExists(PathOf("Dogs.gz1")));
}

} // namespace
