/*
 * Asks for the folders of a backup, a restore or a test, and finds the backup files to choose
 * from. Each of the two folder dialogs copies the program-wide settings into its members when
 * constructed, lets the exchange edit and check them, and writes them back on OK. SelectBackup
 * runs after that, on the folder held in the dialog, and opens the list dialog only when it finds
 * more than one backup.
 */
#include "document/backup_dlgs.h"

#include "foundation/dir_list_array.h"
#include "foundation/path_utils.h"
#include "foundation/string_splitting.h"
#include "platform/core/file_system.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"
#include "ui/settings.h"

// Shared by the backup and the restore dialog: a folder accepted in one is offered by the other
// next time.
CString g_strBackupDeviceDir;
CString g_strRestoreDir;
BOOL g_bWarnWhenOverwritingBackups = TRUE;

namespace {

// A folder that must exist and must be given.
constexpr UINT kFolderChecks = NAMECHECK_MUST_EXIST | NAMECHECK_REQUIRED;
// The user's documents folder, where a backup is restored unless told otherwise.
constexpr int kDocumentsFolder = 0x8005;

} // namespace

CBackupDlg::CBackupDlg(CWnd* pParent, const char* pszDatabasePath)
    : CMyDialog(IDD_BACKUP, pParent), m_strFolder(g_strBackupDeviceDir), m_bWarn(g_bWarnWhenOverwritingBackups)
{
    // Without a database path the folder stays empty, and the chooser gets no starting place from
    // it.
    if (pszDatabasePath != nullptr)
        SplitPath(pszDatabasePath, &m_strDatabaseFolder, nullptr);
}

void CBackupDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BACKUP_WARN_OVERWRITE, m_bWarn);
    DDX_BrowseFolderButton(pDX, IDC_BACKUP_DEVICE_FOLDER, m_browse, m_strDatabaseFolder, 0,
                           "The folder in which the backup is to be stored.", 0);
    DDX_FolderNameEdit(pDX, IDC_BACKUP_DEVICE_FOLDER, m_strFolder, nullptr, 0, kFolderChecks, "Backup Device Folder");
    // Stored only on the way out of the controls, and after the folder check, so that a folder
    // refused there does not become the setting.
    if (pDX->m_bSaveAndValidate) {
        AssignSettingString(&g_strBackupDeviceDir, m_strFolder, TRUE);
        AssignSettingInt(&g_bWarnWhenOverwritingBackups, m_bWarn, TRUE);
    }
}

CRestoreBackupDlg::CRestoreBackupDlg(const char* pszCaption, BOOL bRestore, CWnd* pParent)
    : CMyDialog(IDD_RESTORE_BACKUP, pParent), m_strBackupFolder(g_strBackupDeviceDir),
      m_strRestoreFolder(g_strRestoreDir), m_bRestore(bRestore), m_strCaption(pszCaption)
{}

BOOL CRestoreBackupDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    // Comes after the base call, whose first exchange connects the button member to its control.
    if (!m_bRestore)
        m_browseRestore.EnableWindow(FALSE);
    return TRUE;
}

void CRestoreBackupDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_BrowseFolderButton(pDX, IDC_BACKUP_RESTORE_FOLDER, m_browseRestore, nullptr, kDocumentsFolder,
                           "The folder into which the backup is to be restored.", 0);
    // Testing reads the backup where it is: the restore folder is only shown.
    if (m_bRestore)
        DDX_FolderNameEdit(pDX, IDC_BACKUP_RESTORE_FOLDER, m_strRestoreFolder, nullptr, 0, kFolderChecks,
                           "Folder To Restore To");
    else if (!pDX->m_bSaveAndValidate)
        DDX_Text(pDX, IDC_BACKUP_RESTORE_FOLDER, m_strRestoreFolder);
    DDX_BrowseFolderButton(pDX, IDC_BACKUP_DEVICE_FOLDER, m_browseBackup, nullptr, 0,
                           "The folder from which the backup is to be restored.", 0);
    DDX_FolderNameEdit(pDX, IDC_BACKUP_DEVICE_FOLDER, m_strBackupFolder, nullptr, 0, kFolderChecks,
                       "Backup Device Folder");
    if (pDX->m_bSaveAndValidate) {
        AssignSettingString(&g_strBackupDeviceDir, m_strBackupFolder, TRUE);
        // In a test the restore folder was only displayed, so the stored setting is left as it
        // was.
        if (m_bRestore)
            AssignSettingString(&g_strRestoreDir, m_strRestoreFolder, TRUE);
    }
}

BOOL CRestoreBackupDlg::FindBackups(const char* pszFolder, CStringArray& names)
{
    // Emptied first, so a FALSE result never leaves names from an earlier call. TRUE with an empty
    // list means that the folder has entries but no backups among them.
    names.RemoveAll();
    CDirListArray entries;
    if (!entries.AddMatches(CombinePath(pszFolder, "*.*")))
        return FALSE;
    for (int i = 0; i < entries.GetCount(); ++i) {
        const DIR_LIST_ENTRY* entry = entries.GetAt(i);
        // A folder that happens to be called "old.bak" is not a backup, and hidden and system
        // files are not offered.
        if ((entry->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
            continue;
        CString base;
        CString extension;
        // "Shop.BAK" gives "Shop", while "notes.txt" is passed over.
        if (SplitExtension(entry->cFileName, &base, &extension) && extension.CompareNoCase("bak") == 0)
            names.Add(base);
    }
    SortStringArray(names, FALSE);
    return TRUE;
}

// Tells a folder that lists nothing apart from one without backups, each with its own warning.
// m_strBackupName is set only when the result is TRUE.
BOOL CRestoreBackupDlg::SelectBackup()
{
    CStringArray names;
    if (!FindBackups(m_strBackupFolder, names)) {
        ShowWarning(nullptr, 0, "Could not find any files in %s", m_strBackupFolder.GetString());
        return FALSE;
    }
    if (names.GetSize() == 0) {
        ShowWarning(nullptr, 0, "No backups were found in %s", m_strBackupFolder.GetString());
        return FALSE;
    }
    // A single backup is taken without asking.
    if (names.GetSize() == 1) {
        m_strBackupName = names[0];
        return TRUE;
    }
    CSelectBackupDbDlg select(this);
    select.m_names.Copy(names);
    // The names are sorted, so the list opens with the first of them selected.
    select.m_strSelected = names[0];
    // Cancelling is the user's own choice and gets no warning.
    if (select.DoModal() != IDOK)
        return FALSE;
    m_strBackupName = select.m_strSelected;
    return TRUE;
}

CSelectBackupDbDlg::CSelectBackupDbDlg(CWnd* pParent) : CMyDialog(IDD_SELECT_BACKUP, pParent) {}

BOOL CSelectBackupDbDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    // The list can be filled only after the base call has connected it. The exchange is then run
    // again, because at the first one the list was still empty and the name could not be selected.
    for (int i = 0; i < m_names.GetSize(); ++i)
        m_list.AddString(m_names[i]);
    UpdateData(FALSE);
    m_list.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here, so it does not move it to
    // the first control.
    return FALSE;
}

void CSelectBackupDbDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_MyListBox(pDX, IDC_BACKUP_LIST, m_list);
    DDX_LBString(pDX, IDC_BACKUP_LIST, m_strSelected);
}
