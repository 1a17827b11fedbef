// The dialogs of backing up and restoring: "Backup Database" asks for the
// backup folder; the restore dialog (also "Test Backup Database") asks for the
// backup folder and where to restore, then finds the backups there; "Select
// Backup" chooses one when there are several. The folders and the overwrite
// warning are program-wide preferences kept here and stored by the
// application with the others.
#pragma once

#include "ui/file_chooser.h"
#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

#define IDD_RESTORE_BACKUP 642
#define IDD_SELECT_BACKUP 647
#define IDD_BACKUP 686
#define IDC_BACKUP_DEVICE_FOLDER 39065
#define IDC_BACKUP_RESTORE_FOLDER 39066
#define IDC_BACKUP_WARN_OVERWRITE 39067
#define IDC_BACKUP_LIST 40063
// The browse buttons follow their edits.
#define IDC_BACKUP_DEVICE_BROWSE 39068
#define IDC_BACKUP_RESTORE_BROWSE 39069

extern CString g_strBackupDeviceDir;       // "BackupDeviceDir"
extern CString g_strRestoreDir;            // "RestoreDir"
extern BOOL g_bWarnWhenOverwritingBackups; // "WarnWhenOverwritingBackups"

class CBackupDlg : public CMyDialog {
public:
    // pszDatabasePath: the database to back up; its folder is where the folder chooser
    // starts while no backup folder is given.
    explicit CBackupDlg(CWnd* pParent = nullptr, const char* pszDatabasePath = nullptr);

    CString m_strFolder;
    BOOL m_bWarn;
    CBrowseFolderButton m_browse;
    CString m_strDatabaseFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CRestoreBackupDlg : public CMyDialog {
public:
    // bRestore: TRUE to restore, FALSE to test a backup (the restore folder
    // is then neither browsed for nor stored).
    CRestoreBackupDlg(const char* pszCaption, BOOL bRestore, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // After OK: finds the backups in the backup folder and sets the chosen
    // name (without ".bak"), asking when there are several; FALSE when none
    // is chosen (the reason told).
    BOOL SelectBackup();
    // The base names of the ".bak" files of the folder (any letter case),
    // sorted; FALSE when the folder lists nothing.
    static BOOL FindBackups(const char* pszFolder, CStringArray& names);

    CString m_strBackupFolder;
    CString m_strBackupName;
    CString m_strRestoreFolder;
    BOOL m_bRestore;
    CBrowseFolderButton m_browseBackup;
    CBrowseFolderButton m_browseRestore;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CString m_strCaption;
};

class CSelectBackupDbDlg : public CMyDialog {
public:
    explicit CSelectBackupDbDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CString m_strSelected;
    CStringArray m_names;
    CMyListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
