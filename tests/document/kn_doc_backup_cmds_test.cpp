// Backing up the open database and testing a backup, driven through their
// dialogs and questions as the user answers them.
#include "document/backup_dlgs.h"
#include "document/database_lock.h"
#include "document/kn_doc_backup_cmds.h"
#include "document/kn_doc_settings.h"
#include "foundation/term_expansion.h"
#include "platform/core/file_faults.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/modal_answers.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/modal_windows_guard.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>

namespace {

// Runs the backup, restore and test-backup commands against real files in a scratch folder, with
// the answers to their dialogs and message boxes scripted beforehand. The fixture writes one
// document as the open database and points the global backup and restore folders into that scratch
// folder. A test then lays out files, queues the dialog's answer, lists the answers to the boxes
// in the order they come, and runs the command. It judges the result by the box texts and by
// comparing whole files byte for byte. The failure tests first run once without a fault to count
// the file calls, then repeat the run with each call failing in turn.
class KnDocBackupCmds : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        // The test's own name is part of the folder, so no two tests here share files. Removing
        // the folder first clears what a run that ended before TearDown left.
        m_folder = ScratchPath("backup-cmds") + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder + "/stick");
        // These settings are globals that outlive the fixture. They are put back in TearDown, or
        // later tests in the same program would work in a deleted folder.
        m_savedFolder = g_strBackupDeviceDir;
        m_savedRestoreFolder = g_strRestoreDir;
        m_bSavedWarn = g_bWarnWhenOverwritingBackups;
        g_strBackupDeviceDir = (m_folder + "/stick").c_str();
        g_strRestoreDir = (m_folder + "/restored").c_str();
        std::filesystem::create_directories(m_folder + "/restored");
        m_doc.NotifyLoaded();
        // The same bytes are in memory and on disk, so m_bytes stands for both the open document
        // and its file in the later comparisons.
        m_bytes = StoreDocument(m_doc);
        WriteFileBytes(Database(), m_bytes);
        m_doc.SetPathName(Database().c_str(), FALSE);
        // An unmodified document is the starting point of the box counts: with the flag set, a
        // backup or a restore begins with one more question about the changes.
        m_doc.SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        g_strBackupDeviceDir = m_savedFolder;
        g_strRestoreDir = m_savedRestoreFolder;
        g_bWarnWhenOverwritingBackups = m_bSavedWarn;
        std::filesystem::remove_all(m_folder);
    }
    std::string Database() const { return m_folder + "/Kennel.gzk"; }
    std::string Backup() const { return m_folder + "/stick/Kennel.bak"; }
    // Where a restore puts the backup, and the first previous version of it.
    std::string Restored() const
    {
        // The extension comes from expanding the term, so the expected path follows whatever the
        // program's terms give instead of a fixed text.
        return m_folder + "/restored/Kennel." + std::string(ExpandTermsText("~ext~").GetString());
    }
    std::string KeptVersion() const
    {
        const std::string path = Restored();
        // Replaces the last character of the path with 1: with the extension gzk, Kennel.gzk gives
        // Kennel.gz1. This holds only for a name that doesn't end in a digit; such a name gets "."
        // and a digit added instead, as the test with Dogs.db2 shows.
        return path.substr(0, path.size() - 1) + "1";
    }
    void RunRestore()
    {
        // The answer must be queued before Execute, which shows the dialog and returns only when
        // the command is over. It is matched to the dialog by its title, while message boxes take
        // their answers from CBoxScript.
        AfxPushModalAnswer("Restore Database", IDOK);
        CKnDocRestoreCmd(&m_doc, ID_DATABASE_RESTORE, CMDKIND_PLAIN).Execute();
    }
    static DWORD Today()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The local day as one decimal number, year first: 20 March 2025 has tm_year 125 and
        // tm_mon 2, giving 2025 * 10000 + 3 * 100 + 20 = 20250320. This is the form in which the
        // settings hold the last backup date.
        return DWORD((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
    }
    // A file that can't be opened reads as no bytes, so comparing with contents that aren't empty
    // also proves that the file exists.
    static Bytes ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void RunBackup()
    {
        AfxPushModalAnswer("Backup Database", IDOK);
        CKnDocBackupCmd(&m_doc, ID_DATABASE_BACKUP, CMDKIND_PLAIN).Execute();
    }

    std::string m_folder;
    CKnDoc m_doc;
    // The document as SetUp stored it, before a test changes anything; cut by a byte or two it
    // also serves as a backup that can be told from the database.
    Bytes m_bytes;
    CString m_savedFolder;
    CString m_savedRestoreFolder;
    BOOL m_bSavedWarn = TRUE;
};

TEST_F(KnDocBackupCmds, OnlyADatabaseWithAFileCanBeBackedUp)
{
    EXPECT_TRUE(CKnDocBackupCmd(&m_doc, ID_DATABASE_BACKUP, CMDKIND_PLAIN).IsEnabled());
    CKnDoc untitled;
    EXPECT_FALSE(CKnDocBackupCmd(&untitled, ID_DATABASE_BACKUP, CMDKIND_PLAIN).IsEnabled());
}

TEST_F(KnDocBackupCmds, TheBackupIsTheDatabaseFileUnderTheBackupName)
{
    // Two boxes come after the dialog: the prompt to get ready, then the message that the backup
    // is done. The dialog itself isn't counted in boxes.texts.
    CBoxScript boxes({IDOK, IDOK});
    RunBackup();
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[0].find("Click OK when you are ready to start backing up to " + m_folder + "/stick"),
              std::string::npos);
    // The message's words as they are, and where the backup went in a sentence of its own.
    EXPECT_EQ(boxes.texts[1], "Backup completed.\n\nThe database was copied to " + Backup() + ". ");
    EXPECT_EQ(ReadBytes(Backup()), m_bytes);
    EXPECT_EQ(m_doc.GetKnDocSettings().GetLastBackupDate(), Today());
}

TEST_F(KnDocBackupCmds, ASecondBackupAsksBeforeOverwritingOnlyWhenTheWarningIsOn)
{
    // Three bytes that are no database: the question depends on a file being there, not on what it
    // holds, and an untouched file is easy to recognise.
    WriteFileBytes(Backup(), {1, 2, 3});
    {
        g_bWarnWhenOverwritingBackups = TRUE;
        // Here the second answer goes to the overwrite question. With the warning off, the second
        // box is the completion message, so both runs show two boxes and only the text tells them
        // apart.
        CBoxScript boxes({IDOK, IDNO});
        RunBackup();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[1].find("already exists"), std::string::npos);
        EXPECT_EQ(ReadBytes(Backup()), (Bytes{1, 2, 3}));
    }
    {
        g_bWarnWhenOverwritingBackups = FALSE;
        CBoxScript boxes({IDOK, IDOK});
        RunBackup();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[1].find("Backup completed"), std::string::npos);
        EXPECT_EQ(ReadBytes(Backup()), m_bytes);
    }
}

TEST_F(KnDocBackupCmds, UnsavedChangesAreSavedFirstAndBackedUp)
{
    m_doc.SetHasOwnTerminology(TRUE);
    m_doc.GetTerminology().SetAt("Dog", "Hound");
    m_doc.SetModifiedFlag(TRUE);
    const Bytes changed = StoreDocument(m_doc);
    // Proves that the changed term reaches the stored form. If the bytes were equal, the
    // comparisons below would pass even when nothing had been saved.
    ASSERT_NE(changed, m_bytes);
    // Yes to saving first, then OK to the prompt and OK to the completion message.
    CBoxScript boxes({IDYES, IDOK, IDOK});
    RunBackup();
    ASSERT_EQ(boxes.texts.size(), 3u);
    EXPECT_NE(boxes.texts[0].find("You need to save the database first"), std::string::npos);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(ReadBytes(Database()), changed);
    EXPECT_EQ(ReadBytes(Backup()), changed);
}

// Whichever file step of the backup fails, the database and the last good
// backup stay whole.
TEST_F(KnDocBackupCmds, AFailureAtAnyStepKeepsTheDatabaseAndTheLastBackup)
{
    g_bWarnWhenOverwritingBackups = FALSE;
    // One byte shorter than the database, so the old backup can't be mistaken for a fresh copy.
    const Bytes lastBackup(m_bytes.begin(), m_bytes.end() - 1);
    WriteFileBytes(Backup(), lastBackup);
    // Zero arms no fault and starts the count of file calls again, so the count read after this
    // successful run is the number of steps that can fail.
    AfxFailNthFileCall(0);
    {
        CBoxScript boxes({IDOK, IDOK});
        RunBackup();
    }
    const int calls = AfxFileCallCount();
    ASSERT_GT(calls, 2);
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        WriteFileBytes(Backup(), lastBackup);
        // A date no run today could write: if it is still there afterwards, the failed backup
        // didn't record itself as made.
        m_doc.GetKnDocSettings().SetLastBackupDate(20200101);
        CBoxScript boxes({IDOK, IDOK});
        // Armed only after the files are laid out and disarmed before they are read back, so the
        // fault falls within the command itself.
        AfxFailNthFileCall(n, FileFault::DiskFull);
        RunBackup();
        AfxFailNthFileCall(0);
        // As many boxes as in a successful run: the failure is told in place of the completion
        // message.
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[1].find("Backup completed"), std::string::npos) << boxes.texts[1];
        EXPECT_EQ(ReadBytes(Database()), m_bytes);
        EXPECT_EQ(ReadBytes(Backup()), lastBackup);
        EXPECT_EQ(m_doc.GetKnDocSettings().GetLastBackupDate(), 20200101u);
    }
}

TEST_F(KnDocBackupCmds, CancellingAnyQuestionMakesNoBackup)
{
    {
        AfxPushModalAnswer("Backup Database", IDCANCEL);
        CBoxScript boxes;
        CKnDocBackupCmd(&m_doc, ID_DATABASE_BACKUP, CMDKIND_PLAIN).Execute();
        EXPECT_TRUE(boxes.texts.empty());
    }
    {
        CBoxScript boxes({IDCANCEL});
        RunBackup();
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    {
        // This block comes last because the flag stays set: in the blocks before it, the question
        // about saving would come first and take their answers.
        m_doc.SetModifiedFlag(TRUE);
        CBoxScript boxes({IDNO});
        RunBackup();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("You need to save the database first"), std::string::npos);
    }
    // One check at the end covers the three cancelled runs, since the backup folder starts empty
    // and a backup made by any of them would still be there.
    EXPECT_FALSE(std::filesystem::exists(Backup()));
}

TEST_F(KnDocBackupCmds, ABackupThatReadsIsOkAndADamagedOneIsReported)
{
    WriteFileBytes(Backup(), m_bytes);
    {
        CBoxScript boxes;
        // Called with a path directly, so no dialog is queued; the test with the chosen folder
        // goes through the command.
        EXPECT_TRUE(CKnDocTestBackupCmd::TestBackup(Backup().c_str()));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("The backup appears to be OK."), std::string::npos);
    }
    const Bytes before = StoreDocument(m_doc);
    // Three kinds of damage: the first half of the file, a file of no bytes, and four letters that
    // are no database header. An empty file may be opened as a new database, but as a backup it
    // must fail the test.
    for (const Bytes& damaged :
         {Bytes(m_bytes.begin(), m_bytes.begin() + long(m_bytes.size() / 2)), Bytes{}, Bytes{'N', 'a', 'm', 'e'}}) {
        WriteFileBytes(Backup(), damaged);
        CBoxScript boxes;
        EXPECT_FALSE(CKnDocTestBackupCmd::TestBackup(Backup().c_str()));
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[1].find("One or more errors occurred"), std::string::npos);
    }
    // The backup is read apart from the open document, which must neither take on its contents nor
    // be marked as changed.
    EXPECT_EQ(StoreDocument(m_doc), before);
    EXPECT_FALSE(m_doc.IsModified());
}

// Testing a backup that an old version wrote asks, as opening it does, whether to go on;
// No ends the test, which says so, and never the program: the database open keeps its
// unsaved changes whatever the answer.
TEST_F(KnDocBackupCmds, NoToAnOldBackupsQuestionEndsTheTestAndNeverTheProgram)
{
    WriteFileBytes(Backup(), OldRegisterBlockFile(m_bytes));
    // Set so that the check after each answer can show that the unsaved changes are still marked
    // as unsaved; a test of the backup that cleared the flag would let them be lost.
    m_doc.SetModifiedFlag(TRUE);
    const Bytes before = StoreDocument(m_doc);
    const struct {
        int answer;
        BOOL bPassed;
        const char* pszLast;
    } cases[] = {
        {IDYES, TRUE, "The backup appears to be OK."},
        {IDNO, FALSE, "The test of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Stands in for the running program and records requests to exit, so that No can be shown
        // to end only the test.
        CTestProgram program;
        CBoxScript boxes({c.answer});
        EXPECT_EQ(CKnDocTestBackupCmd::TestBackup(Backup().c_str()), c.bPassed);
        EXPECT_TRUE(program.exitCodes.empty());
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[0].find("was written by an old version of the software"), std::string::npos);
        // Found at position 0 means the text begins with these words, not merely that it contains
        // them.
        EXPECT_EQ(boxes.texts[1].find(c.pszLast), 0u) << boxes.texts[1];
        EXPECT_EQ(StoreDocument(m_doc), before);
        EXPECT_TRUE(m_doc.IsModified());
    }
}

TEST_F(KnDocBackupCmds, ARestoreCopiesTheBackupIntoTheRestoreFolder)
{
    // Two bytes short, so the restored file can't be confused with the open database. A restore
    // copies the bytes as they are and shows no box about the cut end.
    const Bytes backup(m_bytes.begin(), m_bytes.end() - 2);
    WriteFileBytes(Backup(), backup);
    CBoxScript boxes;
    RunRestore();
    // The message after << is evaluated only when the check fails, so texts[0] is never read from
    // an empty list.
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_EQ(ReadBytes(Restored()), backup);
    EXPECT_FALSE(std::filesystem::exists(KeptVersion()));
    EXPECT_EQ(ReadBytes(Database()), m_bytes) << "the open database's own file stays";
}

TEST_F(KnDocBackupCmds, AnExistingDatabaseIsOverwrittenOnlyWhenAskedAndKeptAsItsFirstVersion)
{
    const Bytes backup(m_bytes.begin(), m_bytes.end() - 2);
    const Bytes existing{7, 7, 7};
    WriteFileBytes(Backup(), backup);
    WriteFileBytes(Restored(), existing);
    {
        CBoxScript boxes({IDNO});
        RunRestore();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("There is already a database file Kennel."), std::string::npos);
        EXPECT_NE(boxes.types[0] & MB_DEFBUTTON2, 0u) << "No is the default";
        EXPECT_EQ(ReadBytes(Restored()), existing);
        EXPECT_FALSE(std::filesystem::exists(KeptVersion()));
    }
    {
        // Yes to overwriting, then OK to the message that names the file the old database was kept
        // as.
        CBoxScript boxes({IDYES, IDOK});
        RunRestore();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[1].find("has been saved as " + KeptVersion() + " should you need to recover it."),
                  std::string::npos)
            << boxes.texts[1];
        EXPECT_EQ(ReadBytes(Restored()), backup);
        EXPECT_EQ(ReadBytes(KeptVersion()), existing);
    }
}

// A restore onto a database reached through a symbolic link, and a backup onto a backup
// reached through one, go into the file the link leads to; the link stays, and the
// previous version is a file of its own beside the file.
TEST_F(KnDocBackupCmds, RestoreAndBackupThroughALinkGoIntoTheFileItLeadsTo)
{
    const Bytes backup(m_bytes.begin(), m_bytes.end() - 2);
    const Bytes existing{7, 7, 7};
    std::filesystem::create_directories(m_folder + "/shared");
    const std::string linked = m_folder + "/shared/" + std::filesystem::path(Restored()).filename().string();
    const std::string linkedVersion = linked.substr(0, linked.size() - 1) + "1";
    WriteFileBytes(Backup(), backup);
    WriteFileBytes(linked, existing);
    // The restore is given the link's path, while the file with the old contents is in the other
    // folder. Writing to the link's own name instead would replace the link and leave the shared
    // file out of date.
    std::filesystem::create_symlink(linked, Restored());
    {
        CBoxScript boxes({IDYES, IDOK});
        RunRestore();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[1].find("has been saved as " + linkedVersion + " should you need to recover it."),
                  std::string::npos)
            << boxes.texts[1];
    }
    EXPECT_TRUE(std::filesystem::is_symlink(Restored()));
    EXPECT_EQ(ReadBytes(linked), backup);
    // Had the link been moved aside instead of the file, the kept version would be a link, and
    // reading through it would give the restored bytes, not the old ones.
    EXPECT_FALSE(std::filesystem::is_symlink(linkedVersion));
    EXPECT_EQ(ReadBytes(linkedVersion), existing);
    // symlink_status looks at the name itself without following it, so even a link that leads
    // nowhere would be found here.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(KeptVersion())));

    const std::string linkedBackup = m_folder + "/shared/Kennel.bak";
    // A symbolic link can't be created over an existing name, so the plain backup has to go first.
    std::filesystem::remove(Backup());
    WriteFileBytes(linkedBackup, existing);
    std::filesystem::create_symlink(linkedBackup, Backup());
    g_bWarnWhenOverwritingBackups = FALSE;
    {
        CBoxScript boxes({IDOK, IDOK});
        RunBackup();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(Backup()));
    EXPECT_EQ(ReadBytes(linkedBackup), m_bytes);
}

// Restoring over a database keeps it, whatever its name, as a previous version that is
// there under the name the message gives: a name ending in a digit (its versions add "."
// and a digit, so another database named with the next digit is never touched), a
// previous version of another database, or a database whose newest version another copy
// has open (the kept file goes past it). Nothing else in the folder changes.
TEST_F(KnDocBackupCmds, ARestoreKeepsTheExistingDatabaseWhateverItsName)
{
    // One existing database and the files around it. For Dogs.db2 the kept file is Dogs.db2.1,
    // because replacing the last character would give Dogs.db1, which is another database here.
    struct Case {
        const char* pszName;
        const char* pszFile;             // the file the restored name leads to, in shared/
        std::vector<std::string> others; // other files in shared/
        const char* pszOpenElsewhere;    // a file in shared/ another computer has open
        const char* pszKept;             // where the existing database is kept, in shared/
    };
    const Case cases[] = {
        {"a name ending in a digit", "Dogs.db2", {"Dogs.db1"}, nullptr, "Dogs.db2.1"},
        {"a previous version of another database", "Dogs.gz1", {"Dogs.gzk", "Dogs.gz2"}, nullptr, "Dogs.gz1.1"},
        {"beside a version open elsewhere", "Kennel.gzk", {"Kennel.gz1"}, "Kennel.gz1", "Kennel.gz2"},
    };
    const Bytes backup(m_bytes.begin(), m_bytes.end() - 2);
    const Bytes existing{7, 7, 7};
    WriteFileBytes(Backup(), backup);
    const std::string shared = m_folder + "/shared/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove_all(shared);
        // Removes the link of the previous case, not the file it led to; that went with the shared
        // folder.
        std::filesystem::remove(Restored());
        std::filesystem::create_directories(shared);
        WriteFileBytes(shared + c.pszFile, existing);
        std::map<std::string, Bytes> others;
        for (const std::string& other : c.others) {
            // Each neighbour holds its own name as its contents, so a file that was moved or
            // overwritten shows up as a mismatch.
            others[other] = Bytes(other.begin(), other.end());
            WriteFileBytes(shared + other, others[other]);
        }
        if (c.pszOpenElsewhere != nullptr) {
            // Starts from a valid mark of this process and changes the host and machine, so the
            // lock reads as held on another computer. Kennel.gz1 then can't be moved, and the
            // existing database is kept as Kennel.gz2.
            CDatabaseLockOwner owner = CDatabaseLockOwner::ThisProcess();
            owner.strHost = "far-away-kennel";
            owner.strMachine = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f";
            const std::string text = owner.FormatMark();
            WriteFileBytes(std::string(CDatabaseLock::GetLockPath((shared + c.pszOpenElsewhere).c_str())),
                           Bytes(text.begin(), text.end()));
        }
        std::filesystem::create_symlink(shared + c.pszFile, Restored());
        CBoxScript boxes({IDYES, IDOK});
        RunRestore();
        ASSERT_EQ(boxes.texts.size(), 2u);
        const std::string kept = shared + c.pszKept;
        EXPECT_NE(boxes.texts[1].find("has been saved as " + kept + " should you need to recover it."),
                  std::string::npos)
            << boxes.texts[1];
        EXPECT_EQ(ReadBytes(kept), existing);
        EXPECT_EQ(ReadBytes(shared + c.pszFile), backup);
        for (const auto& [name, bytes] : others)
            EXPECT_EQ(ReadBytes(shared + name), bytes) << name;
    }
}

TEST_F(KnDocBackupCmds, UnsavedChangesAreSavedGivenUpOrKeptAsTheUserAnswers)
{
    WriteFileBytes(Backup(), m_bytes);
    m_doc.SetHasOwnTerminology(TRUE);
    m_doc.GetTerminology().SetAt("Dog", "Hound");
    m_doc.SetModifiedFlag(TRUE);
    {
        // Cancel stops the restore and leaves the changes in place, so the next block starts from
        // the same modified document.
        CBoxScript boxes({IDCANCEL});
        RunRestore();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("Changes have been made to the currently open database"), std::string::npos);
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_FALSE(std::filesystem::exists(Restored()));
    }
    {
        // No goes on with the restore without saving: the flag is cleared, yet the database's file
        // still holds the bytes from before the change.
        CBoxScript boxes({IDNO});
        RunRestore();
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_FALSE(m_doc.IsModified()) << "the changes were given up";
        EXPECT_EQ(ReadBytes(Database()), m_bytes);
        EXPECT_EQ(ReadBytes(Restored()), m_bytes);
    }
}

// Whichever file step of the restore fails, the database that was there and
// the backup stay whole; a restore either completes with the old file kept as
// its first version or leaves everything where it was.
TEST_F(KnDocBackupCmds, AFailureAtAnyStepOfARestoreKeepsTheDatabaseAndTheBackup)
{
    const Bytes backup(m_bytes.begin(), m_bytes.end() - 2);
    const Bytes existing{7, 7, 7};
    const std::string folder = m_folder + "/restored";
    const std::string name = std::filesystem::path(Restored()).filename().string();
    WriteFileBytes(Backup(), backup);
    WriteFileBytes(Restored(), existing);
    AfxFailNthFileCall(0);
    {
        CBoxScript boxes({IDYES, IDOK});
        // Called directly with the folder and name, so neither the dialog nor the open document
        // takes part and the count covers the restore's own file calls.
        ASSERT_TRUE(CKnDocRestoreCmd::RestoreBackup(Backup().c_str(), folder.c_str(), name.c_str()));
    }
    const int calls = AfxFileCallCount();
    ASSERT_GT(calls, 3);
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        // A version kept by the previous round would make the check that a failed restore leaves
        // none fail.
        std::filesystem::remove(KeptVersion());
        WriteFileBytes(Restored(), existing);
        // More answers than a successful restore needs, because a failure may show further boxes.
        CBoxScript boxes({IDYES, IDOK, IDOK, IDOK});
        AfxFailNthFileCall(n, FileFault::DiskFull);
        const BOOL restored = CKnDocRestoreCmd::RestoreBackup(Backup().c_str(), folder.c_str(), name.c_str());
        AfxFailNthFileCall(0);
        EXPECT_EQ(ReadBytes(Backup()), backup);
        // A fault need not stop the restore, so both outcomes are allowed, but nothing between
        // them: either the new file with the old one kept, or the old file alone.
        if (restored) {
            EXPECT_EQ(ReadBytes(Restored()), backup);
            EXPECT_EQ(ReadBytes(KeptVersion()), existing);
        } else {
            EXPECT_EQ(ReadBytes(Restored()), existing);
            EXPECT_FALSE(std::filesystem::exists(KeptVersion()));
            // More than two boxes means that the restore went on after the kept-file message; the
            // last box must then say that the old database is back.
            if (boxes.texts.size() > 2) {
                EXPECT_EQ(boxes.texts.back().find("Existing database restored"), 0u) << boxes.texts.back();
            }
        }
    }
}

// A restore over a database whose previous version was saved into since it was kept
// never lets that version fall off the end: it gets a name of its own, and once the
// restore is done the user is told where. A restore failing at any step puts it back.
TEST_F(KnDocBackupCmds, ARestoreSetsAsideAVersionSavedIntoAndSaysWhere)
{
    const int nSavedCount = CKnDoc::s_nBackupCount;
    CKnDoc::s_nBackupCount = 1;
    // The count is static and shared by the whole program. The guard puts it back even when an
    // ASSERT leaves the test early.
    ScopeExit restoreCount([&] { CKnDoc::s_nBackupCount = nSavedCount; });
    const Bytes backup(m_bytes.begin(), m_bytes.end() - 2);
    const Bytes existing{7, 7, 7};
    const Bytes savedInto{2, 1, 2, 1};
    const std::string folder = m_folder + "/restored";
    const std::string name = std::filesystem::path(Restored()).filename().string();
    // The name expected for the version set aside: with the extension gzk it is "Kennel (from
    // Kennel.gz1).gzk".
    const std::string own = folder + "/Kennel (from " + std::filesystem::path(KeptVersion()).filename().string() +
                            ")." + std::string(ExpandTermsText("~ext~").GetString());
    WriteFileBytes(Backup(), backup);
    // The order matters. The version is recorded as kept while it holds the old bytes, and written
    // again only after the clock has passed the database's time, so it differs from its record and
    // counts as saved into. The file set aside in an earlier round is removed first, so its name
    // is free.
    auto prepare = [&] {
        std::filesystem::remove(own);
        WriteFileBytes(KeptVersion(), existing);
        MakeOld(KeptVersion());
        RecordAsKept(Restored(), {KeptVersion()});
        WriteFileBytes(Restored(), existing);
        WaitForTheClockToPass(Restored());
        WriteFileBytes(KeptVersion(), savedInto);
    };
    prepare();
    AfxFailNthFileCall(0);
    {
        CBoxScript boxes({IDYES, IDOK, IDOK});
        ASSERT_TRUE(CKnDocRestoreCmd::RestoreBackup(Backup().c_str(), folder.c_str(), name.c_str()));
        // The overwrite question, the message about the kept database, and last the one that says
        // where the version saved into has gone.
        ASSERT_EQ(boxes.texts.size(), 3u);
        EXPECT_NE(boxes.texts[2].find(own), std::string::npos) << boxes.texts[2];
    }
    EXPECT_EQ(ReadBytes(Restored()), backup);
    EXPECT_EQ(ReadBytes(KeptVersion()), existing);
    EXPECT_EQ(ReadBytes(own), savedInto);
    const int calls = AfxFileCallCount();
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        prepare();
        CBoxScript boxes({IDYES, IDOK, IDOK, IDOK});
        AfxFailNthFileCall(n, FileFault::DiskFull);
        const BOOL restored = CKnDocRestoreCmd::RestoreBackup(Backup().c_str(), folder.c_str(), name.c_str());
        AfxFailNthFileCall(0);
        if (restored) {
            EXPECT_EQ(ReadBytes(own), savedInto);
            continue;
        }
        EXPECT_EQ(ReadBytes(Restored()), existing);
        // After a failed restore the work saved into the version is back under its numbered name,
        // with no second copy under the name of its own.
        EXPECT_EQ(ReadBytes(KeptVersion()), savedInto);
        EXPECT_FALSE(std::filesystem::exists(own));
        // No box may name a file that isn't there: the place is told only once the restore is
        // done.
        for (const std::string& text : boxes.texts)
            EXPECT_EQ(text.find(own), std::string::npos) << text;
    }
}

TEST_F(KnDocBackupCmds, TestBackupFindsTheBackupInTheChosenFolder)
{
    WriteFileBytes(Backup(), m_bytes);
    // Only OK is given, so the dialog keeps the folder it starts with, and the command has to find
    // Kennel.bak there by the open database's name.
    AfxPushModalAnswer("Test Backup Database", IDOK);
    CBoxScript boxes;
    CKnDocTestBackupCmd(&m_doc, ID_DATABASE_TEST_BACKUP, CMDKIND_PLAIN).Execute();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("The backup appears to be OK."), std::string::npos);
}

} // namespace
