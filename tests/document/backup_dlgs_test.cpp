// Choosing a backup: which files of the backup folder count as backups, what
// is said when there are none, and the "Select Backup" list when there are
// several; the dialogs as the user sees and drives them.
#include "document/backup_dlgs.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_api.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/command_image_pixels.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Each test works in a scratch folder of its own, and both global folders, g_strBackupDeviceDir
// and g_strRestoreDir, point at it while the test runs. The dialogs are modal, so a test queues
// its answers first and then opens the dialog; a queued callback runs while the window is up,
// looks at it, drives it and ends it. The globals outlive a test, so TearDown puts back what SetUp
// saved.
class BackupDlgsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so two tests of this fixture do not share a folder;
        // removing it first clears what an interrupted run left behind.
        m_folder = ScratchPath("backups") + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        // An answer left over from an earlier test could be taken by a dialog of this one.
        AfxClearModalAnswers();
        m_savedFolder = g_strBackupDeviceDir;
        m_savedRestore = g_strRestoreDir;
        g_strBackupDeviceDir = m_folder.c_str();
        g_strRestoreDir = m_folder.c_str();
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        g_strBackupDeviceDir = m_savedFolder;
        g_strRestoreDir = m_savedRestore;
        std::filesystem::remove_all(m_folder);
    }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the next line runs.
    void Touch(const char* name) const { std::ofstream(m_folder + "/" + name) << "x"; }
    static std::vector<std::string> Names(const CStringArray& names)
    {
        std::vector<std::string> list;
        for (int i = 0; i < names.GetSize(); ++i)
            list.emplace_back(names[i].GetString());
        return list;
    }

    std::string m_folder;
    CString m_savedFolder;
    CString m_savedRestore;
};

TEST_F(BackupDlgsTest, OnlyVisibleBakFilesInAnyCaseAreBackups)
{
    // Six entries, two backups: the extension matches in any case, while another extension, a
    // leading dot, a bare "bak" without extension and a directory named like a backup are all left
    // out.
    Touch("Kennel.bak");
    Touch("Cattery.BAK");
    Touch("notes.txt");
    Touch(".hidden.bak");
    Touch("bak");
    std::filesystem::create_directory(m_folder + "/folder.bak");
    CStringArray names;
    ASSERT_TRUE(CRestoreBackupDlg::FindBackups(m_folder.c_str(), names));
    // The names come without their extension and sorted: Cattery was created after Kennel but is
    // listed first.
    EXPECT_EQ(Names(names), (std::vector<std::string>{"Cattery", "Kennel"}));
}

TEST_F(BackupDlgsTest, NoBackupOrNoFolderIsToldAndNothingChosen)
{
    struct Case {
        std::string folder;
        std::string warning;
    } cases[] = {
        {m_folder, "No backups were found in " + m_folder},
        {m_folder + "/missing", "Could not find any files in " + m_folder + "/missing"},
    };
    // The first folder exists and has a file in it, only no backup, so its warning differs from
    // that of the missing folder.
    Touch("notes.txt");
    for (const Case& c : cases) {
        CBoxScript boxes;
        CRestoreBackupDlg dlg("Restore Database", TRUE);
        dlg.m_strBackupFolder = c.folder.c_str();
        EXPECT_FALSE(dlg.SelectBackup());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(c.warning), std::string::npos) << boxes.texts[0];
    }
}

TEST_F(BackupDlgsTest, OneBackupIsTakenWithoutAsking)
{
    Touch("Kennel.bak");
    CBoxScript boxes;
    CRestoreBackupDlg dlg("Restore Database", TRUE);
    // The dialog is given no folder here, so it has to find the file through the global folders
    // set in SetUp.
    EXPECT_TRUE(dlg.SelectBackup());
    EXPECT_EQ(dlg.m_strBackupName, "Kennel");
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
}

TEST_F(BackupDlgsTest, SeveralBackupsAreListedSortedAndChosenWithTheKeyboard)
{
    Touch("Kennel.bak");
    Touch("Cattery.bak");
    Touch("Aviary.BAK");
    CRestoreBackupDlg dlg("Restore Database", TRUE);
    std::vector<std::string> shown;
    // The callback runs inside SelectBackup below, so what it collects by reference can be checked
    // once that call returns.
    AfxPushModalAnswer("Select Backup", [&](CWnd* wnd) {
        auto* select = dynamic_cast<CSelectBackupDbDlg*>(wnd);
        EXPECT_NE(select, nullptr);
        // An ASSERT macro returns void and cannot be used in a lambda that returns a value, so a
        // wrong window is ended by hand.
        if (select == nullptr)
            return IDCANCEL;
        for (int i = 0; i < select->m_list.GetCount(); ++i) {
            CString item;
            select->m_list.GetText(i, item);
            shown.emplace_back(item.GetString());
        }
        // The first entry starts selected, so a single Down moves from index 0, Aviary, to index
        // 1, Cattery.
        EXPECT_EQ(select->m_list.GetCurSel(), 0);
        EXPECT_FALSE(GrabPicture(*select, "select-backup").isNull());
        EXPECT_TRUE(PressKeyIn("Select Backup", Qt::Key_Down));
        EXPECT_TRUE(PressKeyIn("Select Backup", Qt::Key_Return));
        // ContinueModal is still true if Return did not end the dialog; cancelling then makes the
        // test fail instead of leaving the window open.
        return select->ContinueModal() ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(dlg.SelectBackup());
    EXPECT_EQ(shown, (std::vector<std::string>{"Aviary", "Cattery", "Kennel"}));
    EXPECT_EQ(dlg.m_strBackupName, "Cattery");

    AfxPushModalAnswer("Select Backup", IDCANCEL);
    EXPECT_FALSE(dlg.SelectBackup());
}

TEST_F(BackupDlgsTest, TheFoldersAreStoredOnOkAndTestModeKeepsTheRestoreFolder)
{
    const std::string other = m_folder + "/other";
    std::filesystem::create_directory(other);
    for (const BOOL restore : {TRUE, FALSE}) {
        SCOPED_TRACE(restore);
        // The pass before stored the other folder here, so the start value is set again for each
        // mode.
        g_strRestoreDir = m_folder.c_str();
        CRestoreBackupDlg dlg(restore ? "Restore Database" : "Test Backup Database", restore);
        AfxPushModalAnswer(restore ? "Restore Database" : "Test Backup Database", [&](CWnd* wnd) {
            CString caption;
            wnd->GetWindowText(caption);
            EXPECT_EQ(caption, restore ? "Restore Database" : "Test Backup Database");
            EXPECT_TRUE(wnd->GetDlgItem(IDC_BACKUP_DEVICE_BROWSE)->IsWindowEnabled());
            EXPECT_EQ(wnd->GetDlgItem(IDC_BACKUP_RESTORE_BROWSE)->IsWindowEnabled(), restore);
            EXPECT_FALSE(GrabPicture(*wnd, restore ? "restore-backup" : "test-backup").isNull());
            // the browse buttons show an open folder, greyed while disabled
            EXPECT_TRUE(ButtonShowsCommandImage(*wnd, IDC_BACKUP_DEVICE_BROWSE, 13, "backup-browse"));
            EXPECT_TRUE(ButtonShowsCommandImage(*wnd, IDC_BACKUP_RESTORE_BROWSE, 13, "backup-browse", restore ? 0 : 1));
            // The text is set even where the browse button is disabled: in test mode OK must leave
            // g_strRestoreDir at m_folder although the field says otherwise.
            wnd->GetDlgItem(IDC_BACKUP_RESTORE_FOLDER)->SetWindowText(other.c_str());
            wnd->GetDlgItem(IDC_BACKUP_DEVICE_FOLDER)->SetWindowText(other.c_str());
            wnd->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(g_strBackupDeviceDir, other.c_str());
        EXPECT_EQ(g_strRestoreDir, restore ? other.c_str() : m_folder.c_str());
    }
}

TEST_F(BackupDlgsTest, TheBackupDialogStoresItsFolderAndWarning)
{
    const std::string other = m_folder + "/stick";
    std::filesystem::create_directory(other);
    // Starting from TRUE makes the unticked box a visible change.
    g_bWarnWhenOverwritingBackups = TRUE;
    CBackupDlg dlg;
    AfxPushModalAnswer("Backup Database", [&](CWnd* wnd) {
        EXPECT_FALSE(GrabPicture(*wnd, "backup").isNull());
        EXPECT_TRUE(ButtonShowsCommandImage(*wnd, IDC_BACKUP_DEVICE_BROWSE, 13, "backup-browse"));
        wnd->GetDlgItem(IDC_BACKUP_DEVICE_FOLDER)->SetWindowText(other.c_str());
        wnd->CheckDlgButton(IDC_BACKUP_WARN_OVERWRITE, BST_UNCHECKED);
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(g_strBackupDeviceDir, other.c_str());
    EXPECT_FALSE(g_bWarnWhenOverwritingBackups);
    // The fixture does not save this global, so the test sets it back to TRUE itself.
    g_bWarnWhenOverwritingBackups = TRUE;
}

// With no backup folder given yet, the folder chooser opens in the database's folder (not
// at the list of disks); a folder given is where it opens after that.
TEST_F(BackupDlgsTest, TheBackupFolderChooserStartsInTheDatabasesFolder)
{
    const std::string kennel = m_folder + "/kennel";
    std::filesystem::create_directory(kennel);
    const struct {
        const char* name;
        std::string given;
        std::string start;
    } cases[] = {
        {"no backup folder yet", "", kennel},
        {"a backup folder given", m_folder, m_folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_strBackupDeviceDir = c.given.c_str();
        CBackupDlg dlg(nullptr, (kennel + "/Kennel.gzk").c_str());
        CString atStart;
        // The chooser opens from within the backup dialog, so its answer is queued in that
        // dialog's callback just before the click on Browse. The status text is read while the
        // chooser is up.
        AfxPushModalAnswer("Backup Database", [&](CWnd* wnd) {
            AfxPushFolderAnswer("", [&](CFolderBrowserWindow& browser) { atStart = browser.GetStatusText(); });
            ::SendMessage(wnd->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_BACKUP_DEVICE_BROWSE, BN_CLICKED),
                          reinterpret_cast<LPARAM>(dlg.m_browse.GetSafeHwnd()));
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_STREQ(atStart, FolderStatusText(c.start.c_str()));
    }
}

} // namespace
