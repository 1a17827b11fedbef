/*
 * Searches mounted drives or the folders of recent databases for files that can be read as
 * databases, lists them in a grid, and lets the user open, test, copy or import from the selected
 * one. The location's item data goes from the list box through Search to CollectStartFolders; the
 * folders found are then scanned by extension, and AddRow reads each candidate in full before it
 * becomes a row. The selected row drives the detail labels and buttons. Opening ends the dialog
 * with the path in m_strSelectedPath, an import ends it with that path empty.
 */
#include "document/locate_database_dlg.h"

#include "document/previous_versions.h"

#include "document/copy_files.h"
#include "document/document_hooks.h"
#include "document/kn_doc.h"
#include "document/kn_doc_backup_cmds.h"
#include "document/previous_versions.h"
#include "fields/ent_config.h"
#include "foundation/file_kinds.h"
#include "foundation/file_messages.h"
#include "foundation/number_text.h"
#include "foundation/path_utils.h"
#include "foundation/string_utils.h"
#include "foundation/term_expansion.h"
#include "platform/core/c_locale.h"
#include "platform/core/file.h"
#include "platform/core/file_find.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/recent_file_list.h"
#include "ui/file_chooser.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"
#include "ui/resizable_controls_mixin.h"
#include "ui/widen_within_work_area.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr UINT kSearchPictureId = 1505;
constexpr UINT kCopyPictureId = 1508;

CString Expand(const char* text) { return ExpandTermsText(text); }

// A path as it shows after `prefix` on one line of the label: whole when it fits, else with
// "..." in its middle (its last part kept; a name without folders ends in "..."), as one
// that wrapped would have its end cut off by the label's height.
CString FitPathToLine(CWnd& label, const char* prefix, const CString& path)
{
    // The path gets the label's client width less the prefix, measured in the label's own font:
    // 300 pixels with a prefix of 40 leave 300 - 40 - 2 = 258. The max with 1 below keeps a label
    // narrower than its prefix from giving a negative width.
    CRect room;
    label.GetClientRect(&room);
    CClientDC dc(&label);
    CFont* pOld = dc.SelectObject(label.GetFont());
    CRect lead(0, 0, room.Width(), 0);
    dc.DrawText(prefix, &lead, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
    // Two pixels spare: the label lays its text out in fractions of a pixel, which the
    // measured extents round away, and breaks the line where the last fraction does not fit.
    CRect line(0, 0, std::max(1, static_cast<int>(room.Width() - lead.Width()) - 2), 0);
    // The shortened text is written back, with room for the "..." it may gain.
    std::vector<char> text(static_cast<size_t>(path.GetLength()) + 5, '\0');
    std::copy(path.GetString(), path.GetString() + path.GetLength(), text.begin());
    // DT_CALCRECT keeps the text from being painted, and DT_MODIFYSTRING writes the shortened path
    // into the buffer, which is the result wanted here. The rectangle it computes is not used.
    dc.DrawTextEx(text.data(), path.GetLength(), &line,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    dc.SelectObject(pOld);
    return CString(text.data());
}

// Gives the UTF-8 bytes the POSIX calls take. In Native(x).c_str() the temporary string lives
// until the end of the full expression, so the pointer must not be kept beyond the call.
std::string Native(const CString& path) { return CStringToUtf8(path); }

// The same file, however named (links, "..", case on a case-insensitive file
// system), or the same text.
BOOL IsSameFile(const CString& first, const CString& second)
{
    // The text comparison also works for files that do not exist. A destination not yet created
    // fails stat, so by the second test, on device and inode number, it counts as a different
    // file.
    if (NormaliseFolderPath(first) == NormaliseFolderPath(second))
        return TRUE;
    struct stat a {};
    struct stat b {};
    return ::stat(Native(first).c_str(), &a) == 0 && ::stat(Native(second).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// A name within a folder, both as the file system gives them.
std::string NativeChild(const std::string& folder, const std::string& name)
{
    // The root keeps its one slash: "/" and "home" give "/home", while "/home" and "dogs" give
    // "/home/dogs".
    return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
}

// The sub-folders of a folder on the same file system, in the order of their
// names; links to folders are not followed, so the walk cannot loop.
void ListSubFolders(const std::string& folder, dev_t device, std::vector<std::string>& subFolders)
{
    // Clearing first means that a folder that cannot be opened yields an empty list, and the walk
    // goes on with the others.
    subFolders.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = NativeChild(folder, name);
        struct stat status {};
        // lstat describes a link itself, so a link to a folder fails S_ISDIR. The device test
        // leaves out folders where another file system is mounted; in a search of several drives
        // such a mount can be a start folder itself and would otherwise be walked twice.
        if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_dev == device)
            subFolders.push_back(path);
    }
    ::closedir(dir);
    // readdir promises no order.
    std::sort(subFolders.begin(), subFolders.end());
}

// The names in a folder, in their order.
void ListFiles(const std::string& folder, std::vector<std::string>& names)
{
    // Sub-folders are taken too: the extension test in Search and the read in AddRow sort out what
    // is no database. A folder that cannot be opened gives no names.
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
}

CString KindText(int nKind)
{
    switch (nKind) {
        case CLocateDatabaseDlg::CLocatedDatabase::KIND_DATABASE: return "Database";
        case CLocateDatabaseDlg::CLocatedDatabase::KIND_PREVIOUS_VERSION: return "Old Database";
        case CLocateDatabaseDlg::CLocatedDatabase::KIND_BACKUP: return "Backup";
        default: return "Unknown";
    }
}

ULONGLONG TimeValue(const FILETIME& time)
{
    // Joins both halves so that two times compare as one number: high 1 and low 5 give 4294967296
    // + 5 = 4294967301. The cast must come before the shift, as shifting a 32-bit value by 32 bits
    // is undefined.
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Linux keeps a directory of links named after volume labels, leading to their devices. The wanted
// device and the links are resolved to real paths and compared; an unresolved device, a missing
// directory or no match gives an empty string, and DescribeDrive then leaves the volume out.
CString VolumeLabelOf(const CString& device)
{
    char deviceTarget[PATH_MAX];
    if (::realpath(Native(device).c_str(), deviceTarget) == nullptr)
        return CString();
    DIR* dir = ::opendir("/dev/disk/by-label");
    if (dir == nullptr)
        return CString();
    CString label;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        char target[PATH_MAX];
        if (name != "." && name != ".." && ::realpath(("/dev/disk/by-label/" + name).c_str(), target) != nullptr &&
            strcmp(target, deviceTarget) == 0) {
            label = CStringFromUtf8(name);
            break;
        }
    }
    ::closedir(dir);
    return label;
}

CString RegisterNoun(CReg* pReg, int nCount)
{
    // Without a register or its configuration the count falls back to the plain words record and
    // records.
    const CEntConfig* pConfig = pReg != nullptr ? pReg->GetConfig() : nullptr;
    return pConfig != nullptr ? pConfig->FormatRecordCount(nCount)
                              : FormatCountWithNoun(0, "record", "records", nCount);
}

} // namespace


// ---- a found database

bool CLocateDatabaseDlg::CLocatedDatabase::operator<(const CLocatedDatabase& other) const
{
    // Newest first, then fewer animals, then the name without regard to case: with equal times, 5
    // animals come before 8. The folder takes no part, so same-named copies of equal time and
    // count rank alike, though operator== tells them apart.
    const ULONGLONG mine = TimeValue(m_lastWritten);
    const ULONGLONG theirs = TimeValue(other.m_lastWritten);
    if (mine != theirs)
        return mine > theirs;
    if (m_nAnimals != other.m_nAnimals)
        return m_nAnimals < other.m_nAnimals;
    return m_strFileName.CompareNoCase(other.m_strFileName) < 0;
}

bool CLocateDatabaseDlg::CLocatedDatabase::operator==(const CLocatedDatabase& other) const
{
    // The cell counts are compared before the loop, so that one index fits both rows.
    if (m_strFileName != other.m_strFileName || m_strFolder != other.m_strFolder || m_nKind != other.m_nKind ||
        TimeValue(m_lastWritten) != TimeValue(other.m_lastWritten) || m_dwSize != other.m_dwSize ||
        m_nContacts != other.m_nContacts || m_nAnimals != other.m_nAnimals ||
        m_strDescription != other.m_strDescription || m_bReadOnly != other.m_bReadOnly ||
        m_cells.GetSize() != other.m_cells.GetSize())
        return false;
    for (INT_PTR i = 0; i < m_cells.GetSize(); ++i)
        if (m_cells[i] != other.m_cells[i])
            return false;
    return true;
}

// ---- free functions

BOOL ReadDatabaseSummary(const char* pszPath, CLocateDatabaseDlg::CLocatedDatabase& row)
{
    // Read as an open reads it, quietly: the summary asks and tells nothing.
    CKnDoc doc;
    // The whole file is loaded into a document of its own that goes away at return, so a summary
    // costs about as much as opening the database. A failure returns before row is touched.
    if (doc.ReadWholeFile(pszPath, CDatabaseReadOptions()).nStatus != DATABASE_READ)
        return FALSE;
    row.m_nContacts = static_cast<int>(doc.GetContacts().GetAllocationMap().GetCount());
    row.m_nAnimals = static_cast<int>(doc.GetAnimals().GetAllocationMap().GetCount());
    row.m_strDescription =
        RegisterNoun(&doc.GetContacts(), row.m_nContacts) + ", " + RegisterNoun(&doc.GetAnimals(), row.m_nAnimals);
    return TRUE;
}

// Compares without regard to case and returns -1 for a file that is no candidate. With a database
// extension of xyz, XYZ is a database, xy1 to xy9 are previous versions, bak is a backup and xy0
// gives -1. The full extension is tested first, so one that itself ends in a digit still counts as
// a database.
int GetLocatedFileKind(const char* pszExtension, const char* pszDatabaseExtension)
{
    const CString extension = pszExtension;
    const CString database = pszDatabaseExtension;
    // An empty extension has no last character to replace with a digit; backups are all that can
    // be told then.
    if (database.IsEmpty())
        return extension.CompareNoCase("bak") == 0 ? CLocateDatabaseDlg::CLocatedDatabase::KIND_BACKUP : -1;
    if (extension.CompareNoCase(database) == 0)
        return CLocateDatabaseDlg::CLocatedDatabase::KIND_DATABASE;
    for (char digit = '1'; digit <= '9'; ++digit) {
        CString previous = database.Left(database.GetLength() - 1);
        previous += digit;
        if (extension.CompareNoCase(previous) == 0)
            return CLocateDatabaseDlg::CLocatedDatabase::KIND_PREVIOUS_VERSION;
    }
    return extension.CompareNoCase("bak") == 0 ? CLocateDatabaseDlg::CLocatedDatabase::KIND_BACKUP : -1;
}

// Builds the report of CheckRecentFileList. nEntries counts the entries before the removal: with 5
// entries and 2 removed, nGood is 3, and the text says that 2 of the 5 failed and then names those
// two.
CString FormatRecentListCheck(int nEntries, const CStringArray& removed)
{
    const int nRemoved = static_cast<int>(removed.GetSize());
    const int nGood = nEntries - nRemoved;
    const CString entries = FormatCountWithNoun(CNT_NOEXPAND, "entry", "entries", nEntries);
    CString text;
    if (nEntries == 0) {
        text = "The recently used database list is empty.";
    } else if (nRemoved == 0) {
        text = "The recently used database list contains " + entries +
               (nGood == 1 ? " which currently exists and appears to be a ~AppName~ database."
                           : ", all of which currently exist and appear to be ~AppName~ databases.");
    } else {
        text = "The recently used database list contained " + entries;
        if (nGood > 0) {
            if (nRemoved == 1)
                text += ", one of which did not exist or did not appear to be a ~AppName~ database";
            else
                text += ", " + FormatCountAndTotal(0, nRemoved, -1) +
                        " of which did not exist or did not appear to be ~AppName~ databases";
        } else {
            text += nEntries == 1 ? " which does not exist or appear to be a ~AppName~ database"
                                  : ", none of which currently exist or appear to be ~AppName~ databases";
        }
        text += ".\r\n\r\n";
        if (nRemoved == 1)
            text += "The following entry has been removed from the list:";
        else
            text +=
                "The following " + FormatCountAndTotal(0, nRemoved, -1) + " entries have been removed from the list:";
        for (int i = 0; i < nRemoved; ++i)
            text += "\r\n- " + removed[i];
    }
    // The branches above leave ~AppName~ in place, so the joined text is expanded once here.
    text = Expand(text);
    CStringArray notes;
    notes.Add(Expand("The checks carried out here on database files are NOT comprehensive checks that such files "
                     "contain valid data and have not e.g. been damaged/corrupted/truncated. To carry out additional "
                     "checks that a ~AppName~ database file appears to be valid you should open it with ~AppName~."));
    // The second note belongs to removals alone, and its presence decides between the single NOTE
    // and the numbered NOTES below.
    if (nRemoved > 0)
        notes.Add("When entries are removed from the recently used database list, the underlying files are not "
                  "deleted if they exist. If you wish to delete the file(s), use Windows Explorer (or similar) to "
                  "locate and manually delete them.");
    text += "\r\n\r\n";
    if (notes.GetSize() == 1) {
        text += "NOTE:\r\n" + notes[0];
    } else {
        text += "NOTES:";
        for (INT_PTR i = 0; i < notes.GetSize(); ++i) {
            CString number;
            number.Format("\r\n%d. ", static_cast<int>(i + 1));
            text += number + notes[i];
        }
    }
    return text;
}

// Fills items and data in step: data[i] is what Search gets for items[i], a drive's position or
// one of the LOCATE_ codes. The group arrays hold positions in labels, and descriptions must be as
// long as labels. The tab separates the two columns that FillLocations lines up.
void BuildLocationItems(const CStringArray& labels, const CStringArray& descriptions, const CUIntArray& fixed,
                        const CUIntArray& network, const CUIntArray& removable, BOOL bRecentFolders,
                        CStringArray& items, CDWordArray& data)
{
    items.RemoveAll();
    data.RemoveAll();
    const INT_PTR nDrives = labels.GetSize();
    for (INT_PTR i = 0; i < nDrives; ++i) {
        items.Add("Drive " + labels[i] + "\t" + descriptions[i]);
        data.Add(static_cast<DWORD>(i));
    }
    const auto addGroup = [&](const CUIntArray& group, const char* pszTitle, int nData) {
        // A group of one would repeat that drive's own line, and a group of every drive the All
        // Drives line. With three drives of which two are fixed, All Fixed Drives is added; with
        // three fixed ones it is not.
        if (group.GetSize() < 2 || group.GetSize() == nDrives)
            return;
        CString item = CString(pszTitle) + "\t";
        for (INT_PTR i = 0; i < group.GetSize(); ++i)
            item += (i > 0 ? " " : "") + labels[static_cast<INT_PTR>(group[i])];
        items.Add(item);
        data.Add(static_cast<DWORD>(nData));
    };
    addGroup(fixed, "All Fixed Drives", LOCATE_FIXED_DRIVES);
    addGroup(network, "All Network Drives", LOCATE_NETWORK_DRIVES);
    addGroup(removable, "All Removable Drives", LOCATE_REMOVABLE_DRIVES);
    if (nDrives > 1) {
        CString item = "All Drives\t";
        for (INT_PTR i = 0; i < nDrives; ++i)
            item += (i > 0 ? " " : "") + labels[i];
        items.Add(item);
        data.Add(static_cast<DWORD>(LOCATE_ALL_DRIVES));
    }
    if (bRecentFolders) {
        items.Add("Recently saved database folders");
        data.Add(static_cast<DWORD>(LOCATE_RECENT_FOLDERS));
    }
}

// Joins the drive's kind, volume label and space with commas, leaving out the label or the space
// when it cannot be read. A kind outside the four cases is called Fixed.
CString DescribeDrive(const CMountedDrive& drive)
{
    CStringArray parts;
    switch (drive.driveType) {
        case DRIVE_REMOVABLE: parts.Add("Removable"); break;
        case DRIVE_REMOTE: parts.Add("Network"); break;
        case DRIVE_CDROM: parts.Add("CDROM"); break;
        case DRIVE_RAMDISK: parts.Add("Ramdisk"); break;
        default: parts.Add("Fixed"); break;
    }
    const CString label = VolumeLabelOf(drive.device);
    if (!label.IsEmpty())
        parts.Add("Volume '" + label + "'");
    struct statvfs space {};
    if (::statvfs(Native(drive.mountPoint).c_str(), &space) == 0) {
        // f_frsize is the unit of the block counts, turned here into gigabytes of 2^30 bytes. Free
        // space comes from f_bavail, which excludes blocks reserved for the superuser, so used and
        // free need not add up to the size. With 4096-byte units, 26214400 blocks, 15728640 free
        // and 14417920 available, the texts are 40.0Gb used and 55.0Gb free.
        const double unit = static_cast<double>(space.f_frsize) / (1024.0 * 1024.0 * 1024.0);
        const double used = static_cast<double>(space.f_blocks - space.f_bfree) * unit;
        const double available = static_cast<double>(space.f_bavail) * unit;
        const CClassicLocaleScope classic;
        CString text;
        text.Format("%.1fGb used", used);
        parts.Add(text);
        text.Format("%.1fGb free", available);
        parts.Add(text);
    }
    CString description;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        description += (i > 0 ? ", " : "") + parts[i];
    return description;
}

// ---- the dialog

BEGIN_MESSAGE_MAP(CLocateDatabaseDlg, CMyDialog)
    ON_BN_CLICKED(IDC_LOCATE_SEARCH, &CLocateDatabaseDlg::OnSearch)
    ON_BN_CLICKED(IDC_LOCATE_REFRESH, &CLocateDatabaseDlg::OnRefresh)
    ON_BN_CLICKED(IDC_LOCATE_CHECK_RECENT, &CLocateDatabaseDlg::OnCheckRecent)
    ON_BN_CLICKED(IDC_LOCATE_OPEN, &CLocateDatabaseDlg::OnOpen)
    ON_BN_CLICKED(IDC_LOCATE_TEST, &CLocateDatabaseDlg::OnTest)
    ON_BN_CLICKED(IDC_LOCATE_IMPORT, &CLocateDatabaseDlg::OnImport)
    ON_BN_CLICKED(IDC_LOCATE_SAVE_AS, &CLocateDatabaseDlg::OnSaveAs)
    ON_LBN_DBLCLK(IDC_LOCATE_LOCATIONS, &CLocateDatabaseDlg::OnLocationsDoubleClick)
    ON_NOTIFY(LWN_SELCHANGE, IDC_LOCATE_GRID, &CLocateDatabaseDlg::OnGridSelChange)
    ON_NOTIFY(LWN_DRAWCELL, IDC_LOCATE_GRID, &CLocateDatabaseDlg::OnGridDrawCell)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CLocateDatabaseDlg::CLocateDatabaseDlg(CKnDoc* pDoc, CRecentFileList* pRecentFiles, CWnd* pParent)
    : CMyDialog(IDD_LOCATE_DATABASE, pParent), m_pDoc(pDoc), m_pRecentFiles(pRecentFiles)
{
    // Both pointers are used while the dialog runs, so their objects must outlive it. Without a
    // recent list, the location for its folders is left out and the check of it finds no entries.
    m_grid.Attach(IDC_LOCATE_GRID);
}

void CLocateDatabaseDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOCATE_LOCATIONS, m_wndLocations);
}

BOOL CLocateDatabaseDlg::OnInitDialog()
{
    // The base class comes first, as its data exchange attaches the list box that FillLocations
    // fills.
    CMyDialog::OnInitDialog();
    // Never smaller than it opens.
    m_bUseMinMaxInfo = TRUE;
    m_minMaxInfo.ptMinTrackSize = CPoint(m_sizeInitial.cx, m_sizeInitial.cy);
    AddControl(IDC_LOCATE_LOCATIONS, RCF_RIGHT_MOVE);
    AddControl(IDC_LOCATE_SEARCH, RCF_LEFT_MOVE | RCF_RIGHT_MOVE);
    AddControl(IDC_LOCATE_REFRESH, RCF_LEFT_MOVE | RCF_RIGHT_MOVE);
    AddControl(IDC_LOCATE_GRID, RCF_STRETCH_BOTH);
    for (const int id : {IDC_LOCATE_SELECTED_GROUP, IDC_LOCATE_DETAILS1, IDC_LOCATE_DETAILS2})
        AddControl(id, RCF_MOVE_DOWN | RCF_RIGHT_MOVE);
    for (const int id :
         {IDC_LOCATE_OPEN, IDC_LOCATE_IMPORT, IDC_LOCATE_SAVE_AS, IDC_LOCATE_TEST, IDOK, IDCANCEL, 57670})
        AddControl(id, RCF_MOVE_BOTH);
    AddControl(IDC_LOCATE_CHECK_RECENT, RCF_MOVE_DOWN);
    m_grid.ResetRows();
    m_grid.SetSettingsName("dlg_ldb_dbs2");
    // The columns stand in the order of the AddCell calls in AddRow; change one and the other must
    // follow, or values appear under the wrong heading.
    m_grid.AddColumn("Date", 0, 18, "date");
    m_grid.AddColumn("File", 0, 18, "file");
    m_grid.AddColumn("Size", 0, 9, "size");
    m_grid.AddColumn(Expand("~Animals~"), 0, 7, "animals");
    m_grid.AddColumn("Type", 0, 12, "type");
    m_grid.AddColumn("Drive", 0, 5, "drive");
    m_grid.AddColumn("Folder", 0, 0, "folder");
    m_grid.Refresh();
    std::vector<CMountedDrive> drives;
    ListMountedDrives(drives);
    FillLocations(drives);
    ClearResults();
    // Comes last, as it compares the width of the columns just added with the room the grid has.
    WidenForColumns();
    return TRUE;
}

// Rebuilds everything, as positions change when a drive comes or goes. Labels, roots and
// descriptions are parallel arrays, and the three group arrays hold positions in them. Without a
// list box the arrays are still filled.
void CLocateDatabaseDlg::FillLocations(const std::vector<CMountedDrive>& drives)
{
    m_driveLabels.RemoveAll();
    m_driveRoots.RemoveAll();
    m_driveDescriptions.RemoveAll();
    m_removableDrives.RemoveAll();
    m_fixedDrives.RemoveAll();
    m_networkDrives.RemoveAll();
    for (const CMountedDrive& drive : drives) {
        const UINT nPosition = static_cast<UINT>(m_driveLabels.GetSize());
        m_driveLabels.Add(drive.mountPoint);
        m_driveRoots.Add(NormaliseFolderPath(drive.mountPoint));
        m_driveDescriptions.Add(DescribeDrive(drive));
        // A CD or RAM disk joins no group; it is searched by its own line or with All Drives.
        if (drive.driveType == DRIVE_REMOVABLE)
            m_removableDrives.Add(nPosition);
        else if (drive.driveType == DRIVE_FIXED)
            m_fixedDrives.Add(nPosition);
        else if (drive.driveType == DRIVE_REMOTE)
            m_networkDrives.Add(nPosition);
    }
    if (m_wndLocations.GetSafeHwnd() == nullptr)
        return;
    CStringArray items;
    CDWordArray data;
    BuildLocationItems(m_driveLabels, m_driveDescriptions, m_fixedDrives, m_networkDrives, m_removableDrives,
                       m_pRecentFiles != nullptr && m_pRecentFiles->GetSize() > 0, items, data);
    m_wndLocations.ResetContent();
    int nTabStop = 0;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const int nItem = m_wndLocations.AddString(items[i]);
        // Set by the index AddString returned, which in a sorted list box need not be i.
        m_wndLocations.SetItemData(nItem, data[i]);
        // The recent folders line has no tab, so Find gives -1 and max passes over it. For "Drive
        // /home" the tab is at 11, which makes the stop (11 + 2) * 4 = 52 units.
        const int nTab = items[i].Find('\t');
        nTabStop = std::max(nTabStop, nTab);
    }
    // The second column starts after the longest first one (in dialog units, 4 to an average character).
    const int nTabStopUnits = (nTabStop + 2) * 4;
    int tabStop = nTabStopUnits;
    m_wndLocations.SetTabStops(1, &tabStop);
    if (m_wndLocations.GetCount() > 0)
        m_wndLocations.SetCurSel(0);
}

void CLocateDatabaseDlg::OnSize(UINT nType, int cx, int cy)
{
    // The base class goes first, so that FitPathToLine measures the label at its new width.
    CMyDialog::OnSize(nType, cx, cy);
    // The selected database's folder is shortened for the width its label has now.
    if (m_grid.m_wndList.GetSafeHwnd() != nullptr)
        UpdateSelectionDetails();
}

void CLocateDatabaseDlg::ClearResults()
{
    // The rows go before the details are updated, so that no selected row is found and the labels
    // and buttons return to their empty state.
    m_grid.m_rows.RemoveAll();
    m_grid.Refresh();
    if (GetSafeHwnd() != nullptr)
        SetDlgItemText(IDC_LOCATE_FOUND, "Databases Found:");
    UpdateSelectionDetails();
}

void CLocateDatabaseDlg::UpdateFoundLabel()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CString count = FormatCountWithNoun(
        CNT_NOEXPAND, "Database Found:", "Databases Found:", static_cast<int>(m_grid.m_rows.GetSize()));
    SetDlgItemText(IDC_LOCATE_FOUND, count);
}

// The pointer leads into the grid's rows, so it is good until they change; null stands for no
// selection.
const CLocateDatabaseDlg::CLocatedDatabase* CLocateDatabaseDlg::GetSelectedRow() const
{
    const int nRow = m_grid.m_wndList.GetSafeHwnd() != nullptr ? m_grid.m_wndList.GetCurSel() : -1;
    // The upper bound matters while Search has emptied the rows and the list still has its old
    // selection: row 3 of 0 gives null.
    return nRow >= 0 && nRow < m_grid.m_rows.GetSize() ? &m_grid.m_rows[nRow] : nullptr;
}

CString CLocateDatabaseDlg::GetSelectedPath() const
{
    const CLocatedDatabase* pRow = GetSelectedRow();
    return pRow != nullptr ? CombinePath(pRow->m_strFolder, pRow->m_strFileName) : CString();
}

void CLocateDatabaseDlg::UpdateSelectionDetails()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CLocatedDatabase* pRow = GetSelectedRow();
    if (pRow == nullptr) {
        // The tip of an earlier selection would otherwise stay on the label.
        m_toolTip.RemoveTool(GetDlgItem(IDC_LOCATE_DETAILS1));
        SetDlgItemText(IDC_LOCATE_DETAILS1, "No database selected - click 'Search'");
        SetDlgItemText(IDC_LOCATE_DETAILS2, "");
    } else {
        // A long folder (or name) would wrap to a line the label has no room for: it is
        // shortened in its middle instead, and the whole path shows in the label's tip.
        CWnd* pLabel = GetDlgItem(IDC_LOCATE_DETAILS1);
        const CString name = FitPathToLine(*pLabel, "File:\t", pRow->m_strFileName);
        const CString folder = FitPathToLine(*pLabel, "Path:\t", pRow->m_strFolder);
        CString details;
        details.Format("File:\t%s\nPath:\t%s", name.GetString(), folder.GetString());
        SetDlgItemText(IDC_LOCATE_DETAILS1, details);
        // A text that fitted comes back unchanged, so a difference means that part of the name or
        // folder is hidden and the tip is needed.
        if (name != pRow->m_strFileName || folder != pRow->m_strFolder)
            m_toolTip.SetToolText(pLabel, GetSelectedPath());
        else
            m_toolTip.RemoveTool(pLabel);
        SetDlgItemText(IDC_LOCATE_DETAILS2, "This database contains " + pRow->m_strDescription);
    }
    for (const int id : {IDC_LOCATE_OPEN, IDC_LOCATE_TEST, IDC_LOCATE_SAVE_AS})
        GetDlgItem(id)->EnableWindow(pRow != nullptr);
    // The import from another database is the interchange layer's.
    GetDlgItem(IDC_LOCATE_IMPORT)->EnableWindow(pRow != nullptr && IsDocumentInterchangeLayerInstalled());
}

// Turns a location's item data into folders for Search: a LOCATE_ code selects a group, and a
// value from 0 to one less than the number of drives is a single drive. Other values leave folders
// empty, and Search then stops.
void CLocateDatabaseDlg::CollectStartFolders(int nLocation, CStringArray& folders) const
{
    folders.RemoveAll();
    // A null group means every drive. Otherwise a drive is taken when its position is in the
    // group, so the folders keep the drive order.
    const auto addDrives = [&](const CUIntArray* pGroup) {
        for (INT_PTR i = 0; i < m_driveRoots.GetSize(); ++i) {
            BOOL bIn = pGroup == nullptr;
            for (INT_PTR j = 0; pGroup != nullptr && j < pGroup->GetSize(); ++j)
                bIn = bIn || (*pGroup)[j] == static_cast<UINT>(i);
            if (bIn)
                folders.Add(m_driveRoots[i]);
        }
    };
    switch (nLocation) {
        case LOCATE_ALL_DRIVES: addDrives(nullptr); break;
        case LOCATE_FIXED_DRIVES: addDrives(&m_fixedDrives); break;
        case LOCATE_REMOVABLE_DRIVES: addDrives(&m_removableDrives); break;
        case LOCATE_NETWORK_DRIVES: addDrives(&m_networkDrives); break;
        case LOCATE_RECENT_FOLDERS:
            for (int i = 0; m_pRecentFiles != nullptr && i < m_pRecentFiles->GetSize(); ++i) {
                CString folder;
                if (!SplitPath((*m_pRecentFiles)[i], &folder, nullptr) || folder.IsEmpty())
                    continue;
                // Names differ by their case too: "Dogs" and "dogs" are two folders.
                BOOL bSeen = FALSE;
                // Compared in normalised form, so that two spellings of one folder count once and
                // its databases are not listed twice. The folder is stored as the list spells it.
                for (INT_PTR j = 0; j < folders.GetSize() && !bSeen; ++j)
                    bSeen = NormaliseFolderPath(folders[j]) == NormaliseFolderPath(folder);
                if (!bSeen)
                    folders.Add(folder);
            }
            break;
        default:
            if (nLocation >= 0 && nLocation < m_driveRoots.GetSize())
                folders.Add(m_driveRoots[nLocation]);
            break;
    }
}

// Splits a folder for display into the mount it lies on and the path below that. With roots "/"
// and "/home", "/home/a/dogs" gives drive "/home" and rest "/a/dogs".
void CLocateDatabaseDlg::SplitDriveAndFolder(const CString& folder, CString& drive, CString& rest) const
{
    // Mounts can lie inside one another, so several roots may contain the folder, and the longest
    // is the closest. A folder outside the known roots is looked up by FindMountOfPath, with "/"
    // as the last resort.
    int nBest = -1;
    for (INT_PTR i = 0; i < m_driveRoots.GetSize(); ++i)
        if (IsPathInFolder(folder, m_driveRoots[i]) || folder == m_driveRoots[i])
            if (nBest < 0 || m_driveRoots[i].GetLength() > m_driveRoots[nBest].GetLength())
                nBest = static_cast<int>(i);
    CString mount;
    if (nBest >= 0)
        mount = m_driveRoots[nBest];
    else if (!FindMountOfPath(folder, &mount, nullptr))
        mount = "/";
    drive = mount;
    // Under "/" the folder is shown whole, as cutting off the mount's one character would take its
    // leading slash. A folder that is the mount itself leaves nothing, shown as "/".
    rest = mount == "/" ? folder : folder.Mid(mount.GetLength());
    if (rest.IsEmpty())
        rest = "/";
}

void CLocateDatabaseDlg::AddRow(const CString& folder, const CString& name, int nKind)
{
    const CString path = CombinePath(folder, name);
    // Named as a previous version, a file is one only when a save of its database kept it
    // there; any other is a database of its own.
    if (nKind == CLocatedDatabase::KIND_PREVIOUS_VERSION && CPreviousVersions::GetVersionOf(path).IsEmpty())
        nKind = CLocatedDatabase::KIND_DATABASE;
    CLocatedDatabase row;
    row.m_strFileName = name;
    row.m_strFolder = folder;
    row.m_nKind = nKind;
    // A candidate that cannot be read as a database, or whose time or size cannot be had, is
    // dropped without a message: other programs use an extension such as bak too.
    if (!ReadDatabaseSummary(path, row) || !GetFileLastWriteTime(path, &row.m_lastWritten) ||
        !GetFileSizeOf(path, &row.m_dwSize))
        return;
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        return;
    row.m_bReadOnly = (status.m_attribute & CFile::readOnly) != 0;
    CString drive;
    CString rest;
    SplitDriveAndFolder(folder, drive, rest);
    row.AddCell(FormatFileTime(row.m_lastWritten, 0));
    row.AddCell(name);
    // The formatter takes an int, so a larger size is cut to INT_MAX for display: 3000000000 is
    // passed as 2147483647. m_dwSize keeps the value read.
    row.AddCell(FormatCountAndTotal(0, static_cast<int>(std::min<DWORD>(row.m_dwSize, INT_MAX)), -1));
    row.AddCell(FormatCountAndTotal(CNT_PLAIN, row.m_nAnimals, -1));
    row.AddCell(KindText(nKind));
    row.AddCell(drive);
    row.AddCell(rest);
    m_grid.m_rows.AddSorted(row);
}

void CLocateDatabaseDlg::Search(int nLocation)
{
    // The answer defaults to No, and a No leaves the earlier results in place, as does a location
    // without folders.
    if (!AskYesNoDefaultNo(
            "PromptLocateSearch", 0, "%s",
            Expand("When searching for database files cursory checks will be carried out on all files found on the "
                   "given drive(s) to see if they appear to be ~AppName~ database files.\r\n\r\nThese checks are NOT "
                   "comprehensive checks that each file contains valid data and has not e.g. been "
                   "damaged/corrupted/truncated.\r\n\r\nTo carry out additional checks that a ~AppName~ database "
                   "file appears to be valid you should open it with ~AppName~.\r\n\r\nDo you wish to proceed?")
                .GetString()))
        return;
    CStringArray startFolders;
    CollectStartFolders(nLocation, startFolders);
    if (startFolders.GetSize() == 0)
        return;
    // The walk goes by the file system's own names: a folder whose name the program
    // cannot keep is searched too, so that the databases in it can be named to the user.
    std::vector<std::string> folders;
    for (INT_PTR i = 0; i < startFolders.GetSize(); ++i)
        folders.push_back(Native(startFolders[i]));
    CProgressWnd progress;
    progress.Register();
    progress.Create(this, kSearchPictureId, "Searching - please wait", nullptr,
                    PWF_TITLE | PWF_BUTTON | PWF_PROGRESS | PWF_ICON | PWF_STATUS);
    // The folder walk: depth first, each folder's sub-folders added as found,
    // never leaving the file system the walk started on.
    if (nLocation != LOCATE_RECENT_FOLDERS) {
        std::vector<std::string> stack;
        std::vector<dev_t> stackDevices;
        // Pushed in reverse, as the stack hands out the last one first: with starts A and B, B is
        // pushed, then A, and A is walked first. A start that stat cannot examine is not walked
        // but stays in folders.
        for (auto start = folders.rbegin(); start != folders.rend(); ++start) {
            struct stat status {};
            if (::stat(start->c_str(), &status) != 0)
                continue;
            stack.push_back(*start);
            stackDevices.push_back(status.st_dev);
        }
        int nWalked = 0;
        while (!stack.empty() && !progress.m_bCancelled) {
            const std::string folder = stack.back();
            const dev_t device = stackDevices.back();
            stack.pop_back();
            stackDevices.pop_back();
            std::vector<std::string> subFolders;
            ListSubFolders(folder, device, subFolders);
            // Sub-folders go both into folders, the list scanned for files later, and onto the
            // stack, from which their own sub-folders are found. Recent folders skip this walk, so
            // what lies below them is not searched.
            folders.insert(folders.end(), subFolders.begin(), subFolders.end());
            for (auto sub = subFolders.rbegin(); sub != subFolders.rend(); ++sub) {
                stack.push_back(*sub);
                // The start folder's device number is handed down, as ListSubFolders compares with
                // it.
                stackDevices.push_back(device);
            }
            progress.SetStatusTextF("Scanning for folders (%s found)...",
                                    FormatCountAndTotal(0, static_cast<int>(folders.size()), -1).GetString());
            if (++nWalked % 10 == 0)
                progress.PumpMessages();
        }
    }
    const CString databaseExtension = Expand("~ext~");
    // The old rows go after the folder walk. A cancelled walk still gets here: the loop below then
    // does nothing, and the grid ends up empty. Cancelling in the loop itself keeps the rows found
    // so far.
    m_grid.m_rows.RemoveAll();
    std::vector<CNativePathText> unlisted;
    const int nFolders = static_cast<int>(folders.size());
    progress.SetRange(0, nFolders);
    for (int i = 0; i < nFolders && !progress.m_bCancelled; ++i) {
        const CNativePathText folder = AfxPathFromNative(folders[static_cast<size_t>(i)]);
        progress.SetStatusTextF("Scanning %s", folder.text.GetString());
        progress.SetPos(i);
        if (i % 10 == 0) {
            progress.PumpMessages();
            // PumpMessages may just have set the flag, so it is tested again before the folder is
            // read.
            if (progress.m_bCancelled)
                break;
        }
        std::vector<std::string> names;
        ListFiles(folders[static_cast<size_t>(i)], names);
        for (const std::string& native : names) {
            const CString name = CStringFromUtf8(native);
            CString extension;
            if (!SplitExtension(name, nullptr, &extension))
                continue;
            // The cheap test by extension comes before AddRow, which loads the whole file.
            const int nKind = GetLocatedFileKind(extension, databaseExtension);
            if (nKind < 0)
                continue;
            // The path is converted as a whole, since the file name may be intact while a folder
            // above it is not. Without an exact text the file could not be opened later, so it
            // goes to unlisted and is reported at the end.
            const CNativePathText path = AfxPathFromNative(NativeChild(folders[static_cast<size_t>(i)], native));
            if (path.IsWhole())
                AddRow(NormaliseFolderPath(folder.text), name, nKind);
            else
                unlisted.push_back(path);
        }
    }
    progress.DestroyWindow();
    m_grid.m_rows.Sort();
    m_grid.Refresh();
    WidenForColumns();
    UpdateFoundLabel();
    UpdateSelectionDetails();
    if (!unlisted.empty())
        ShowWarning(nullptr, 0, "%s",
                    AfxUnkeptNameMessage(unlisted, unlisted.size() == 1
                                                       ? "The search found this database file, but cannot list it:"
                                                       : "The search found these database files, but cannot list them:")
                        .GetString());
}

void CLocateDatabaseDlg::WidenForColumns()
{
    // The grid follows the dialog's width (its resizable controls), and with it what the
    // grid lacks; a vertical scroll bar coming or going may change that once more. A dialog
    // not shown yet lays out its controls only when it shows: one widening is all it takes.
    CColumnListWnd& list = m_grid.m_wndList;
    // With content of 700 and a client width of 620, nLacking is 80. The tests run from left to
    // right: nothing is widened when nothing lacks, and the client width is compared after the
    // widening, where no change ends the loop.
    for (int nTry = 0; nTry < 3 && list.GetSafeHwnd() != nullptr; ++nTry) {
        const int nLacking = list.m_cxContent - list.m_cxClient;
        const int nClientBefore = list.m_cxClient;
        if (nLacking <= 0 || WidenDialogWithinWorkArea(this, nLacking) <= 0 || list.m_cxClient == nClientBefore)
            break;
    }
}

CString CLocateDatabaseDlg::CheckRecentFileList()
{
    int nEntries = 0;
    CStringArray removed;
    // i moves on past blank and good entries but stays after Remove, because the next entry has
    // then moved to that position. Of A, B, C with B bad, B goes at i = 1 and C is read at 1.
    for (int i = 0; m_pRecentFiles != nullptr && i < m_pRecentFiles->GetSize();) {
        CString entry = (*m_pRecentFiles)[i];
        TrimString(entry);
        if (entry.IsEmpty()) {
            ++i;
            continue;
        }
        ++nEntries;
        CLocatedDatabase row;
        // A missing file and one that does not read as a database fail alike. What goes is the
        // list entry; the file stays.
        if (ReadDatabaseSummary(entry, row)) {
            ++i;
            continue;
        }
        removed.Add(entry);
        m_pRecentFiles->Remove(i);
    }
    const CString message = FormatRecentListCheck(nEntries, removed);
    if (removed.GetSize() == 0)
        ShowInfo(nullptr, 0, "%s", message.GetString());
    else
        ShowWarning(nullptr, 0, "%s", message.GetString());
    return message;
}

// Asks before a command runs, and gives the selected path, or an empty string when nothing is
// selected or the user declines. pszFormat must take three strings in this order: file name,
// drive, program name.
CString CLocateDatabaseDlg::AskAboutSelected(const char* pszPromptKey, const char* pszFormat)
{
    const CLocatedDatabase* pRow = GetSelectedRow();
    if (pRow == nullptr)
        return CString();
    CString drive;
    CString rest;
    SplitDriveAndFolder(pRow->m_strFolder, drive, rest);
    if (!AskYesNo(pszPromptKey, 0, pszFormat, pRow->m_strFileName.GetString(), drive.GetString(),
                  Expand("~AppName~").GetString()))
        return CString();
    return GetSelectedPath();
}

void CLocateDatabaseDlg::TestSelected()
{
    const CString path =
        AskAboutSelected("PromptLocateTest", "Use this option to carry out a more detailed check that selected "
                                             "database - '%s' from drive %s - appears to be a valid %s "
                                             "database.\n\nDo you want to continue?");
    // A failed test ends here with no message of this function's own.
    if (path.IsEmpty() || !TestReadDatabaseFile(path))
        return;
    ShowInfo(nullptr, 0,
             "The database appears to be OK.\n\nNOTE: an exhaustive test of the database has not been performed, but "
             "the file can be read successfully.");
}

void CLocateDatabaseDlg::SaveSelectedAs()
{
    const CString source = AskAboutSelected(
        "PromptLocateSaveAs",
        "This will make a copy of the selected database - '%s' from drive %s.\n\nE.g. to copy it to your documents "
        "folder.\n\nThe next window will ask you to specify the folder and filename you wish to save the copy "
        "as.\n\nOnce the database has been copied to the destination folder you will then have the option to open "
        "the copied database immediately in %s.\n\nDo you want to continue?");
    if (source.IsEmpty())
        return;
    CBrowseFileDlg dialog(FALSE, "Save As", nullptr, nullptr, FILEKIND_DATABASE, nullptr, 0,
                          OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString destination = dialog.GetPathName();
    // This test and the next come before the copy, which may overwrite its destination. They
    // compare files and not just texts, so a link to the source is caught as well.
    if (IsSameFile(source, destination)) {
        ShowWarning(nullptr, 0,
                    "Source and destination file paths are the same.\n\nYou cannot use this feature to copy a database "
                    "onto itself.");
        return;
    }
    // A document not saved yet has no path to compare.
    if (m_pDoc != nullptr && !m_pDoc->GetPathName().IsEmpty() && IsSameFile(m_pDoc->GetPathName(), destination)) {
        ShowWarning(nullptr, 0,
                    "You cannot use this feature to overwrite the currently open database.\n\nChoose a different file "
                    "name to save as, then open under that name instead.");
        return;
    }
    CCopyFiles copy;
    copy.m_bAskBeforeOverwriting = TRUE;
    copy.m_bRemoveCopiesOnFailure = TRUE;
    copy.AddFile(source, destination);
    if (!copy.Copy(this, "Database Locator - Save As", kCopyPictureId))
        return;
    // The copy stands whatever the answer: No leaves the dialog open, Yes closes it with the copy
    // as the database to open.
    if (!AskYesNoDefaultNo(nullptr, 0,
                           "The database has been copied.\n\nWould you like to open the copied database immediately?"))
        return;
    m_strSelectedPath = destination;
    EndDialog(IDOK);
}

void CLocateDatabaseDlg::ImportFromSelected()
{
    const CString path = GetSelectedPath();
    if (path.IsEmpty() || !IsDocumentInterchangeLayerInstalled())
        return;
    // The import works on the current document, so after it the path is emptied: IDOK with an
    // empty path means there is no other database to open. An import that returns false leaves the
    // dialog open.
    if (GetDocumentInterchangeLayer().ImportFromDatabase(m_pDoc, path, this)) {
        m_strSelectedPath.Empty();
        EndDialog(IDOK);
    }
}

void CLocateDatabaseDlg::OnSearch()
{
    const int nItem = m_wndLocations.GetCurSel();
    if (nItem < 0)
        return;
    // The item data is a DWORD; going through LONG brings a negative location code back as the
    // same negative int.
    Search(static_cast<int>(static_cast<LONG>(m_wndLocations.GetItemData(nItem))));
}

void CLocateDatabaseDlg::OnLocationsDoubleClick() { OnSearch(); }

void CLocateDatabaseDlg::OnRefresh()
{
    // The drives are read again, so one connected or removed since then appears or goes. Earlier
    // results are cleared with them.
    std::vector<CMountedDrive> drives;
    ListMountedDrives(drives);
    FillLocations(drives);
    ClearResults();
}

void CLocateDatabaseDlg::OnCheckRecent() { CheckRecentFileList(); }

void CLocateDatabaseDlg::OnOpen()
{
    const CString path = GetSelectedPath();
    if (path.IsEmpty())
        return;
    // Stored before EndDialog, while the grid still has its selection.
    m_strSelectedPath = path;
    EndDialog(IDOK);
}

void CLocateDatabaseDlg::OnTest() { TestSelected(); }

void CLocateDatabaseDlg::OnImport() { ImportFromSelected(); }

void CLocateDatabaseDlg::OnSaveAs() { SaveSelectedAs(); }

void CLocateDatabaseDlg::OnGridSelChange(NMHDR*, LRESULT* pResult)
{
    UpdateSelectionDetails();
    *pResult = 0;
}

void CLocateDatabaseDlg::OnGridDrawCell(NMHDR* pNotify, LRESULT* pResult)
{
    // The header is the first part of a larger structure, which the cast gets back; the message
    // map sends LWN_DRAWCELL alone here, so the type fits.
    m_grid.DrawCell(reinterpret_cast<NMLISTWNDDRAWCELL*>(pNotify));
    *pResult = 0;
}
