// CLocateDatabaseDlg: the Database Locator. It searches a drive (a mounted
// file system), a group of drives or the folders of the recently used
// databases for files with the extension of a database, of a numbered previous
// version or of a backup, reads each to make sure it is a database of this
// program, and lists them newest first with their size, animals, kind, drive
// and folder. Files whose paths hold characters that the program cannot keep
// in a name are not listed but named in a message after the search, whatever
// folder they are in. A found database can be opened, tested, copied elsewhere or
// imported from; the recently used list can be checked and cleared of entries
// that no longer open.
#pragma once

#include "foundation/mount_points.h"
#include "platform/gui/list_box.h"
#include "ui/grid.h"
#include "ui/my_dialog.h"

#include <vector>

class CKnDoc;
class CProgressWnd;
class CRecentFileList;

#define IDD_LOCATE_DATABASE 598
#define IDC_LOCATE_LOCATIONS 40580
#define IDC_LOCATE_REFRESH 40581
#define IDC_LOCATE_SEARCH 40583
#define IDC_LOCATE_GRID 40584
#define IDC_LOCATE_FOUND 40585
#define IDC_LOCATE_DETAILS1 40586
#define IDC_LOCATE_DETAILS2 40587
#define IDC_LOCATE_OPEN 40588
#define IDC_LOCATE_IMPORT 40589
#define IDC_LOCATE_SAVE_AS 40590
#define IDC_LOCATE_CHECK_RECENT 40601
#define IDC_LOCATE_TEST 40602
#define IDC_LOCATE_SELECTED_GROUP 40654

// Item data of the locations beside a drive's position.
enum ELocateGroup {
    LOCATE_ALL_DRIVES = -1,
    LOCATE_FIXED_DRIVES = -2,
    LOCATE_REMOVABLE_DRIVES = -3,
    LOCATE_NETWORK_DRIVES = -4,
    LOCATE_RECENT_FOLDERS = -5,
};

class CLocateDatabaseDlg : public CMyDialog {
public:
    // One database found.
    class CLocatedDatabase : public CGridElt {
    public:
        enum EKind {
            KIND_DATABASE = 0,
            KIND_PREVIOUS_VERSION = 1,
            KIND_BACKUP = 2
        };

        // Newest first; then fewer animals; then by file name, case ignored.
        bool operator<(const CLocatedDatabase& other) const;
        bool operator==(const CLocatedDatabase& other) const;

        CString m_strFileName;
        CString m_strFolder;
        int m_nKind = KIND_DATABASE;
        FILETIME m_lastWritten = {0, 0};
        DWORD m_dwSize = 0;
        int m_nContacts = 0;
        int m_nAnimals = 0;
        CString m_strDescription;
        BOOL m_bReadOnly = FALSE;
    };

    CLocateDatabaseDlg(CKnDoc* pDoc, CRecentFileList* pRecentFiles, CWnd* pParent = nullptr);

    // The drives offered, as the mount table gives them (tests give their own).
    void FillLocations(const std::vector<CMountedDrive>& drives);
    // Searches the location of this item data (a drive's position or a group).
    void Search(int nLocation);
    // Checks every entry of the recently used list and removes those that
    // are not databases; answers the message shown.
    CString CheckRecentFileList();
    void TestSelected();
    void SaveSelectedAs();
    void ImportFromSelected();

    // The path chosen to be opened once the dialog has closed; empty until then.
    CString m_strSelectedPath;
    CKnDoc* m_pDoc;
    CRecentFileList* m_pRecentFiles;
    CStringArray m_driveLabels;
    CStringArray m_driveRoots;
    CStringArray m_driveDescriptions;
    CUIntArray m_removableDrives;
    CUIntArray m_fixedDrives;
    CUIntArray m_networkDrives;
    CListBox m_wndLocations;
    CGrid<CLocatedDatabase> m_grid;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSearch();
    afx_msg void OnRefresh();
    afx_msg void OnCheckRecent();
    afx_msg void OnOpen();
    afx_msg void OnTest();
    afx_msg void OnImport();
    afx_msg void OnSaveAs();
    afx_msg void OnLocationsDoubleClick();
    afx_msg void OnGridSelChange(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnGridDrawCell(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void ClearResults();
    void UpdateFoundLabel();
    void UpdateSelectionDetails();
    // Widens the dialog, within the work area, until every column of the grid shows whole.
    void WidenForColumns();
    const CLocatedDatabase* GetSelectedRow() const;
    CString GetSelectedPath() const;
    // Asks the question `pszFormat` about the selected row with its file
    // name, its drive and the program's name; the row's path on Yes, else
    // empty.
    CString AskAboutSelected(const char* pszPromptKey, const char* pszFormat);
    // The starting folders of a location; FALSE for none.
    void CollectStartFolders(int nLocation, CStringArray& folders) const;
    // The drive (mount point) that holds a folder, and the folder below it.
    void SplitDriveAndFolder(const CString& folder, CString& drive, CString& rest) const;
    void AddRow(const CString& folder, const CString& name, int nKind);
};

// Found databases live only in the dialog; they are never archived.
template <>
inline void SerializeElements<CLocateDatabaseDlg::CLocatedDatabase>(CArchive&, CLocateDatabaseDlg::CLocatedDatabase*,
                                                                    INT_PTR)
{
    AfxThrowNotSupportedException();
}

// Reads a database file with the load-only reading and fills the row's record
// counts and description; FALSE when it cannot be opened or read.
BOOL ReadDatabaseSummary(const char* pszPath, CLocateDatabaseDlg::CLocatedDatabase& row);
// The extension of each kind the locator looks for, in order: the database's
// (kind 0), the same with its last letter replaced by 1 to 9 (kind 1), "bak"
// (kind 2). -1 for any other extension (compared without regard to case).
int GetLocatedFileKind(const char* pszExtension, const char* pszDatabaseExtension);
// The message of a check of the recently used list.
CString FormatRecentListCheck(int nEntries, const CStringArray& removed);
// The location list's items: "Drive <label>\t<description>" for each drive,
// then the groups that differ from a single drive and from all drives, then
// the recently used folders when there are any.
void BuildLocationItems(const CStringArray& labels, const CStringArray& descriptions, const CUIntArray& fixed,
                        const CUIntArray& network, const CUIntArray& removable, BOOL bRecentFolders,
                        CStringArray& items, CDWordArray& data);
// The description of a drive: its kind, volume name and used and free space.
CString DescribeDrive(const CMountedDrive& drive);
