// Backing up the open database and testing a backup, driven through their
// dialogs and questions as the user answers them.
#include "document/backup_dlgs.h"
#include "document/kn_doc_backup_cmds.h"
#include "platform/core/file_faults.h"
#include "platform/gui/modal_answers.h"
#include "tests/document/doc_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class KnDocBackupCmds : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ScratchPath("backup-cmds") + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder + "/stick");
        AfxClearModalAnswers();
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        m_nUnansweredBefore = AfxGetUnansweredModalCount();
        m_savedFolder = g_strBackupDeviceDir;
        m_bSavedWarn = g_bWarnWhenOverwritingBackups;
        g_strBackupDeviceDir = (m_folder + "/stick").c_str();
        m_doc.NotifyLoaded();
        m_bytes = StoreDocument(m_doc);
        WriteFileBytes(Database(), m_bytes);
        m_doc.SetPathName(Database().c_str(), FALSE);
        m_doc.SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        EXPECT_EQ(m_nUnansweredBefore, AfxGetUnansweredModalCount()) << "a dialog was left unanswered";
        AfxSetUnansweredModalResult(FALSE);
        AfxClearModalAnswers();
        g_strBackupDeviceDir = m_savedFolder;
        g_bWarnWhenOverwritingBackups = m_bSavedWarn;
        std::filesystem::remove_all(m_folder);
    }
    std::string Database() const { return m_folder + "/Kennel.gzk"; }
    std::string Backup() const { return m_folder + "/stick/Kennel.bak"; }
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
    Bytes m_bytes;
    CString m_savedFolder;
    BOOL m_bSavedWarn = TRUE;
    int m_nUnansweredBefore = 0;
};

TEST_F(KnDocBackupCmds, OnlyADatabaseWithAFileCanBeBackedUp)
{
    EXPECT_TRUE(CKnDocBackupCmd(&m_doc, ID_DATABASE_BACKUP, CMDKIND_PLAIN).IsEnabled());
    CKnDoc untitled;
    EXPECT_FALSE(CKnDocBackupCmd(&untitled, ID_DATABASE_BACKUP, CMDKIND_PLAIN).IsEnabled());
}

TEST_F(KnDocBackupCmds, TheBackupIsTheDatabaseFileUnderTheBackupName)
{
    CBoxScript boxes({IDOK, IDOK});
    RunBackup();
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[0].find("Click OK when you are ready to start backing up to " + m_folder + "/stick"),
              std::string::npos);
    EXPECT_NE(boxes.texts[1].find("Backup completed"), std::string::npos);
    EXPECT_EQ(ReadBytes(Backup()), m_bytes);
}

TEST_F(KnDocBackupCmds, ASecondBackupAsksBeforeOverwritingOnlyWhenTheWarningIsOn)
{
    WriteFileBytes(Backup(), {1, 2, 3});
    {
        g_bWarnWhenOverwritingBackups = TRUE;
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
    ASSERT_NE(changed, m_bytes);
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
    const Bytes lastBackup(m_bytes.begin(), m_bytes.end() - 1);
    WriteFileBytes(Backup(), lastBackup);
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
        CBoxScript boxes({IDOK, IDOK});
        AfxFailNthFileCall(n, FileFault::DiskFull);
        RunBackup();
        AfxFailNthFileCall(0);
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[1].find("Backup completed"), std::string::npos) << boxes.texts[1];
        EXPECT_EQ(ReadBytes(Database()), m_bytes);
        EXPECT_EQ(ReadBytes(Backup()), lastBackup);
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
        m_doc.SetModifiedFlag(TRUE);
        CBoxScript boxes({IDNO});
        RunBackup();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("You need to save the database first"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(Backup()));
}

TEST_F(KnDocBackupCmds, ABackupThatReadsIsOkAndADamagedOneIsReported)
{
    WriteFileBytes(Backup(), m_bytes);
    {
        CBoxScript boxes;
        EXPECT_TRUE(CKnDocTestBackupCmd::TestBackup(Backup().c_str()));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("The backup appears to be OK."), std::string::npos);
    }
    const Bytes before = StoreDocument(m_doc);
    for (const Bytes& damaged :
         {Bytes(m_bytes.begin(), m_bytes.begin() + long(m_bytes.size() / 2)), Bytes{}, Bytes{'N', 'a', 'm', 'e'}}) {
        WriteFileBytes(Backup(), damaged);
        CBoxScript boxes;
        EXPECT_FALSE(CKnDocTestBackupCmd::TestBackup(Backup().c_str()));
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[1].find("One or more errors occurred"), std::string::npos);
    }
    EXPECT_EQ(StoreDocument(m_doc), before);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(KnDocBackupCmds, TestBackupFindsTheBackupInTheChosenFolder)
{
    WriteFileBytes(Backup(), m_bytes);
    AfxPushModalAnswer("Test Backup Database", IDOK);
    CBoxScript boxes;
    CKnDocTestBackupCmd(&m_doc, ID_DATABASE_TEST_BACKUP, CMDKIND_PLAIN).Execute();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("The backup appears to be OK."), std::string::npos);
}

} // namespace
