#include "ui/file_chooser.h"

#include "foundation/dir_list_array.h"
#include "foundation/path_utils.h"
#include "foundation/special_folders.h"
#include "foundation/string_splitting.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "ui/command_images.h"
#include "ui/date_button.h"
#include "ui/message_box.h"
#include "ui/my_tool_tip_ctrl.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <sys/stat.h>

namespace {

CStringArray SplitExtensions(int kind, BOOL firstOnly)
{
    CStringArray parts;
    if (kind >= 20 && kind <= 23)
        return parts;
    SplitString(GetFileKindExtensions(kind, firstOnly), &parts, ",", SPLIT_TRIM);
    return parts;
}

CString TrimmedWindowText(HWND window)
{
    CString text;
    if (window != nullptr)
        CWnd::FromHandle(window)->GetWindowText(text);
    text.Trim();
    return text;
}

void SetWindowTextOf(HWND window, const char* text)
{
    if (window != nullptr)
        ::SetWindowText(window, text);
}

} // namespace

std::vector<int> GetFileKindMembers(int kind)
{
    switch (kind) {
        case FILEKIND_GENE_CONFIG: return {14, 15};
        case FILEKIND_PICTURE: return {5, 8, 3, 4, 7};
        case FILEKIND_BITMAP: return {5, 6, 8};
        case FILEKIND_TEXT: return {15, 16};
        default: return {};
    }
}

BOOL IsPictureFileKind(int kind) { return kind == 3 || kind == 4 || kind == 5 || kind == 7 || kind == 8 || kind == 21; }

void CollectFileKindExtensions(int kind, CStringArray& extensions)
{
    if (kind == FILEKIND_ALL) {
        extensions.Add("*");
        return;
    }
    extensions.Append(SplitExtensions(kind, FALSE));
    for (int member : GetFileKindMembers(kind))
        CollectFileKindExtensions(member, extensions);
}

void ListPictureFiles(const char* folder, CStringArray& names)
{
    names.RemoveAll();
    for (int kind : GetFileKindMembers(FILEKIND_PICTURE)) {
        for (const CString& extension : SplitExtensions(kind, FALSE)) {
            CDirListArray entries;
            entries.AddMatches(CombinePath(folder, "*." + extension));
            for (int i = 0; i < entries.GetCount(); ++i) {
                if (!entries.IsFolderAt(i))
                    names.Add(entries.GetAt(i)->cFileName);
            }
        }
    }
}

CString PathForBaseFolder(const char* path, const char* baseFolder, BOOL relative)
{
    if (relative && baseFolder != nullptr && *baseFolder != '\0' && IsPathInFolder(path, baseFolder))
        return MakePathRelative(path, baseFolder);
    return path;
}

CString FolderStatusText(const char* path)
{
    CString text(path != nullptr ? path : "");
    if (text.GetLength() > 35)
        text = text.Left(35) + "...";
    return text;
}

// -------------------------------------------------------------- CMyFileDialog

CMyFileDialog::CMyFileDialog(BOOL open, const char* defaultExtension, const char* fileName, DWORD flags,
                             const char* filter, CWnd* parent)
    : CFileDialog(open, defaultExtension, fileName, flags, filter, parent != nullptr ? parent : AfxGetMainWnd()),
      m_strMyTitle("Select File"), m_strFileName(fileName != nullptr ? fileName : ""), m_strOKText("Select"),
      m_strDefaultExtension(defaultExtension != nullptr ? defaultExtension : ""), m_nHelpId(0),
      m_bPreviewAvailable(FALSE), m_bPreviewShown(FALSE)
{}

void CMyFileDialog::Init(const char* title, const char* fileName, const char* initialFolder, const char* okText,
                         UINT helpId)
{
    m_strMyTitle = title != nullptr && *title != '\0' ? title : "Select File";
    if (fileName != nullptr && *fileName != '\0')
        SetFileName(fileName);
    else if (initialFolder != nullptr && *initialFolder != '\0')
        SetInitialFolder(initialFolder);
    m_strOKText = okText != nullptr && *okText != '\0' ? okText : "Select";
    m_bPreviewAvailable = m_bPreviewShown = FALSE;
    if (helpId != 0)
        m_nHelpId = helpId;
}

void CMyFileDialog::SetTitle(const char* text) { m_strMyTitle = text != nullptr ? text : ""; }
void CMyFileDialog::SetFileName(const char* text) { m_strFileName = text != nullptr ? text : ""; }
void CMyFileDialog::SetInitialFolder(const char* text) { m_strMyInitialFolder = text != nullptr ? text : ""; }
void CMyFileDialog::SetOKButtonText(const char* text) { m_strOKText = text != nullptr ? text : ""; }
void CMyFileDialog::SetDefaultExtension(const char* text) { m_strDefaultExtension = text != nullptr ? text : ""; }

void CMyFileDialog::AddFilterEntry(const char* text)
{
    CString entry(text != nullptr ? text : "");
    int open = entry.ReverseFind('(');
    int close = open >= 0 ? entry.Find(')', open) : -1;
    CString patterns = open >= 0 && close > open ? entry.Mid(open + 1, close - open - 1) : CString();
    m_filterNames.Add(entry);
    m_filterPatterns.Add(patterns);
    if (m_strDefaultExtension.IsEmpty()) {
        CString first = patterns.SpanExcluding(";");
        int dot = first.Find('.');
        CString extension = dot >= 0 ? first.Mid(dot + 1) : CString();
        if (!extension.IsEmpty() && extension != "*")
            m_strDefaultExtension = extension;
    }
}

void CMyFileDialog::BuildFileDialogFilter(int kind)
{
    if (kind == FILEKIND_ALL) {
        AddFilterEntry("All files (*.*)");
        return;
    }
    CString name = GetFileKindName(kind);
    if (!name.IsEmpty())
        name.SetAt(0, static_cast<char>(toupper(static_cast<unsigned char>(name[0]))));
    CString patterns, defaultExtension;
    BOOL hadMembers = FALSE;
    std::vector<int> work = {kind};
    while (!work.empty()) {
        int current = work.back();
        work.pop_back();
        for (const CString& extension : SplitExtensions(current, !m_bOpenFileDialog)) {
            if (!patterns.IsEmpty())
                patterns += ";";
            patterns += "*." + extension;
            if (!m_bOpenFileDialog && defaultExtension.IsEmpty())
                defaultExtension = extension;
        }
        std::vector<int> members = GetFileKindMembers(current);
        if (!members.empty())
            hadMembers = TRUE;
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            work.push_back(*it);
    }
    if (m_bOpenFileDialog || !hadMembers) {
        CString entry;
        entry.Format("%s files (%s)", static_cast<const char*>(name), static_cast<const char*>(patterns));
        AddFilterEntry(entry);
    }
    for (int member : GetFileKindMembers(kind))
        BuildFileDialogFilter(member);
    if (!m_bOpenFileDialog && !defaultExtension.IsEmpty())
        SetDefaultExtension(defaultExtension);
}

void CMyFileDialog::AddFileKinds(const std::vector<int>& kinds)
{
    // A name typed without an extension takes that of the first kind, whose filter the
    // dialog opens with, not that of the last kind offered.
    CString strFirstExtension;
    for (int kind : kinds) {
        BuildFileDialogFilter(kind);
        if (strFirstExtension.IsEmpty())
            strFirstExtension = m_strDefaultExtension;
    }
    if (!strFirstExtension.IsEmpty())
        m_strDefaultExtension = strFirstExtension;
}

INT_PTR CMyFileDialog::DoModal()
{
    m_strFilter.Empty();
    for (int i = 0; i < m_filterNames.GetSize(); ++i)
        m_strFilter += m_filterNames[i] + "|" + m_filterPatterns[i] + "|";
    if (!m_strFilter.IsEmpty())
        m_strFilter += "|";
    m_strTitle = m_strMyTitle;
    m_strInitialDir = m_strMyInitialFolder;
    m_strDefExt = m_strDefaultExtension;
    strncpy(m_szFileName, m_strFileName, sizeof(m_szFileName) - 1);
    m_szFileName[sizeof(m_szFileName) - 1] = '\0';
    INT_PTR result = CFileDialog::DoModal();
    if (result == IDOK)
        m_strFileName = GetPathName();
    return result == IDOK ? IDOK : IDCANCEL;
}

BOOL CMyFileDialog::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    if (!m_strOKText.IsEmpty())
        SetControlText(IDOK, m_strOKText);
    return TRUE;
}

// ------------------------------------------------------------- CBrowseFileDlg

CBrowseFileDlg::CBrowseFileDlg(BOOL open, const char* title, const char* fileName, const char* initialFolder,
                               const std::vector<int>& kinds, const char* okText, UINT helpId, DWORD flags,
                               CWnd* parent)
    : CMyFileDialog(open, nullptr, nullptr, flags, nullptr, parent)
{
    Init(title, fileName, initialFolder, okText, helpId);
    AddFileKinds(kinds);
}

CBrowseFileDlg::CBrowseFileDlg(BOOL open, const char* title, const char* fileName, const char* initialFolder, int kind,
                               const char* okText, UINT helpId, DWORD flags, CWnd* parent)
    : CMyFileDialog(open, nullptr, nullptr, flags, nullptr, parent)
{
    Init(title, fileName, initialFolder, okText, helpId);
    if (kind != FILEKIND_ALL)
        BuildFileDialogFilter(kind);
    if (IsPictureFileKind(kind)) {
        m_bPreviewAvailable = m_bPreviewShown = TRUE;
        m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLETEMPLATE;
        m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_PICTURE_FILE_PREVIEW);
    }
}

BEGIN_MESSAGE_MAP(CBrowseFileDlg, CMyFileDialog)
    ON_COMMAND(IDC_PICTURE_PREVIEW_CHECK, &CBrowseFileDlg::OnTogglePreview)
END_MESSAGE_MAP()

BOOL CBrowseFileDlg::OnInitDialog()
{
    CMyFileDialog::OnInitDialog();
    if (m_bPreviewAvailable) {
        m_wndPreview.CreateOverControl(this, IDC_PICTURE_PREVIEW_PLACE, "img", -1, -1);
        CheckDlgButton(IDC_PICTURE_PREVIEW_CHECK, m_bPreviewShown ? BST_CHECKED : BST_UNCHECKED);
        UpdatePreview();
    }
    return TRUE;
}

void CBrowseFileDlg::UpdatePreview()
{
    if (!m_bPreviewAvailable || !m_bPreviewShown || m_wndPreview.GetSafeHwnd() == nullptr)
        return;
    // A file that is no picture (or a folder) shows nothing rather than the
    // picture selected before it.
    const CString path = GetPathName();
    if (path.IsEmpty() || !m_wndPreview.SetImage(path, TRUE))
        m_wndPreview.ClearImage();
}

void CBrowseFileDlg::OnTogglePreview()
{
    m_bPreviewShown = !m_bPreviewShown;
    if (m_bPreviewShown)
        UpdatePreview();
    else
        m_wndPreview.ClearImage();
}

// ----------------------------------------------------------- CBrowseForFolder

CBrowseForFolder::CBrowseForFolder(const char* initialFolder, CWnd* owner, UINT browseFlags)
    : m_strInitialFolder(initialFolder != nullptr ? initialFolder : ""), m_strTitle("Please select a folder"),
      m_pOwner(owner), m_nFlags(browseFlags | 0x54)
{}

void CBrowseForFolder::SetTitle(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_strTitle.FormatV(format, args);
    va_end(args);
}

INT_PTR CBrowseForFolder::DoModal()
{
    m_strResult = m_strInitialFolder;
    CString chosen = AfxChooseFolder(m_pOwner, m_strTitle, m_strInitialFolder, this);
    if (chosen.IsEmpty())
        return IDCANCEL;
    m_strResult = chosen;
    return IDOK;
}

void CBrowseForFolder::OnInitialized(CFolderBrowserWindow& browser)
{
    browser.SetSelection(m_strInitialFolder);
    browser.SetStatusText(FolderStatusText(m_strInitialFolder));
}

void CBrowseForFolder::OnSelChanged(CFolderBrowserWindow& browser, LPCTSTR folder)
{
    m_strResult = folder;
    browser.SetStatusText(FolderStatusText(folder));
}

// ---------------------------------------------------------- browse buttons

CBrowseFileButton::CBrowseFileButton()
    : m_hwndEdit(nullptr), m_nSpecialFolder(0x8005), m_nHelpId(0), m_nDialogFlags(0x1804), m_bOpen(TRUE), m_nFlags(0)
{
    m_pClickHandler = this;
}

BOOL CBrowseFileButton::HandleClick(CMyButton*)
{
    CString name = TrimmedWindowText(m_hwndEdit);
    if (name.IsEmpty())
        name = m_strDefaultFileName;
    CString base = GetFolderOrSpecialFolder(m_strBaseFolder, m_nSpecialFolder);
    CString initialFolder = base;
    if (m_bOpen) {
        if (!name.IsEmpty() && IsRelativePath(name)) {
            name = MakeAbsolutePath(name, base);
        } else if (!name.IsEmpty()) {
            CString folder, file;
            if (SplitPath(name, &folder, &file) && IsFolder(folder))
                initialFolder = folder;
        }
    } else if (!name.IsEmpty() && IsRelativePath(name) && !base.IsEmpty()) {
        name = CombinePath(base, name);
    }
    CBrowseFileDlg dialog(m_bOpen, m_strTitle, name, initialFolder, m_kinds, m_strOKText, m_nHelpId, m_nDialogFlags,
                          GetParent());
    if (dialog.DoModal() != IDOK)
        return TRUE;
    SetWindowTextOf(m_hwndEdit, PathForBaseFolder(dialog.m_strFileName, base, m_nFlags & BROWSE_RELATIVE));
    return TRUE;
}

CBrowseFolderButton::CBrowseFolderButton() : m_hwndEdit(nullptr), m_nSpecialFolder(0), m_nFlags(0)
{
    m_pClickHandler = this;
}

BOOL CBrowseFolderButton::HandleClick(CMyButton*)
{
    CString base = GetFolderOrSpecialFolder(m_strBaseFolder, m_nSpecialFolder);
    CString folder = TrimmedWindowText(m_hwndEdit);
    if (folder.IsEmpty())
        folder = base;
    CBrowseForFolder browser(folder, this, 1);
    if (browser.DoModal() != IDOK)
        return TRUE;
    SetWindowTextOf(m_hwndEdit, PathForBaseFolder(browser.GetFolder(), base, m_nFlags & BROWSE_RELATIVE));
    return TRUE;
}

namespace {

// The browse buttons' pictures: a picture for a button that chooses only pictures, else
// an open folder (image numbers: the strip's place times 256).
const int kPictureFileImage = 0x7800;
const int kFolderImage = 0x0D00;

BOOL AttachBrowseButton(CDataExchange* pDX, int id, CMyButton& button, HWND* edit, int image, const char* helpText,
                        const char* buttonText)
{
    if (button.GetSafeHwnd() != nullptr)
        return FALSE;
    HWND field = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), id);
    HWND next = field != nullptr ? ::GetWindow(field, GW_HWNDNEXT) : nullptr;
    if (next == nullptr || !button.SubclassWindow(next))
        return FALSE;
    *edit = field;
    if (g_pDialogFont != nullptr)
        button.SetFont(g_pDialogFont);
    button.SetImage(IDB_COMMAND_IMAGES, RGB(255, 0, 255), COMMAND_IMAGE_WIDTH, COMMAND_IMAGE_HEIGHT, image, image);
    // A plain push button draws no picture: it keeps its own text, "..." when it has none.
    if ((button.GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW && button.GetWindowTextLength() == 0)
        button.SetWindowText("...");
    button.SetHelpTexts(GetWindowToolTips(pDX->m_pDlgWnd), TRUE, helpText, buttonText);
    return TRUE;
}

CString FileHelpText(const char* helpText)
{
    CString text =
        helpText != nullptr && *helpText != '\0' ? helpText : "This is the name of a file on your hard drive.";
    return text + " To change it, either type in the required file name or click the button on the right to browse for "
                  "a file.";
}

} // namespace

void DDX_BrowseFileButtonForKinds(CDataExchange* pDX, int id, CBrowseFileButton& button, const char* helpText,
                                  BOOL open, const char* title, const char* defaultFileName, const char* baseFolder,
                                  int specialFolder, const std::vector<int>& kinds, const char* okText, UINT helpId,
                                  DWORD dialogFlags, UINT flags)
{
    const int image = kinds.size() == 1 && IsPictureFileKind(kinds[0]) ? kPictureFileImage : kFolderImage;
    if (!AttachBrowseButton(pDX, id, button, &button.m_hwndEdit, image, FileHelpText(helpText),
                            "Click here to browse for a file."))
        return;
    button.m_bOpen = open;
    button.m_strTitle = title != nullptr ? title : "";
    button.m_strDefaultFileName = defaultFileName != nullptr ? defaultFileName : "";
    button.m_strBaseFolder = baseFolder != nullptr ? baseFolder : "";
    button.m_nSpecialFolder = specialFolder;
    button.m_kinds = kinds;
    button.m_strOKText = okText != nullptr ? okText : "";
    button.m_nHelpId = helpId;
    button.m_nDialogFlags = dialogFlags;
    button.m_nFlags = flags;
}

void DDX_BrowseFileButton(CDataExchange* pDX, int id, CBrowseFileButton& button, const char* helpText, BOOL open,
                          const char* title, const char* defaultFileName, const char* baseFolder, int specialFolder,
                          int kind, const char* okText, UINT helpId, DWORD dialogFlags, UINT flags)
{
    DDX_BrowseFileButtonForKinds(pDX, id, button, helpText, open, title, defaultFileName, baseFolder, specialFolder,
                                 std::vector<int>{kind}, okText, helpId, dialogFlags, flags);
}

void DDX_BrowseFolderButton(CDataExchange* pDX, int id, CBrowseFolderButton& button, const char* baseFolder,
                            int specialFolder, const char* helpText, UINT flags)
{
    CString help = helpText != nullptr && *helpText != '\0'
                       ? helpText
                       : "This is the name of a folder (directory) on your hard disk.";
    help += "\r\n\r\nTo change it, either type in the required folder name or click the button on the right to browse "
            "for the folder.";
    if (!AttachBrowseButton(pDX, id, button, &button.m_hwndEdit, kFolderImage, help,
                            "Click here to browse for a folder."))
        return;
    button.m_strBaseFolder = baseFolder != nullptr ? baseFolder : "";
    button.m_nSpecialFolder = specialFolder;
    button.m_nFlags = flags;
}

// ----------------------------------------------------------- name checks

BOOL ValidateFileOrFolderName(CDataExchange* pDX, int id, CString& value, int kind, const char* baseFolder,
                              int specialFolder, UINT checks, const char* label)
{
    CString base = GetFolderOrSpecialFolder(baseFolder, specialFolder);
    if (!pDX->m_bSaveAndValidate) {
        CString shown = value;
        if ((checks & NAMECHECK_FILE) && !shown.IsEmpty() && !base.IsEmpty()) {
            CString absolute = MakeAbsolutePath(shown, base);
            shown = PathForBaseFolder(absolute, base, TRUE);
        }
        CString text = shown.Trim();
        DDX_Text(pDX, id, text);
        return TRUE;
    }
    CString text;
    DDX_Text(pDX, id, text);
    value = NormaliseFolderPath(text);
    if ((checks & NAMECHECK_ADD_EXTENSION) && kind != FILEKIND_ALL && !value.IsEmpty()) {
        CString folder, name, stem, extension;
        SplitPath(value, &folder, &name);
        if (name.Find('.') < 0) {
            CStringArray extensions;
            CollectFileKindExtensions(kind, extensions);
            if (extensions.GetSize() > 0)
                value += "." + extensions[0];
        }
    }
    CString what = label != nullptr && *label != '\0' ? CString(label)
                   : (checks & NAMECHECK_FOLDER)      ? CString("folder")
                                                      : CString("file");
    auto fail = [&]() {
        pDX->PrepareCtrl(id);
        pDX->Fail();
    };
    if ((checks & NAMECHECK_REQUIRED) && value.IsEmpty()) {
        ShowWarning(nullptr, 0, "%s must be given", static_cast<const char*>(what));
        fail();
    }
    if (value.IsEmpty())
        return TRUE;
    CString argument;
    argument.Format("%s '%s'", static_cast<const char*>(what), static_cast<const char*>(value));
    CString path = MakeAbsolutePath(value, base);
    struct stat info = {};
    BOOL exists = !path.IsEmpty() && stat(path, &info) == 0;
    if ((checks & NAMECHECK_CONFIRM_OVERWRITE) && exists &&
        !AskYesNoDefaultNo(nullptr, 0, "%s already exists.\n\nAre you sure you want to overwrite it?",
                           static_cast<const char*>(argument)))
        fail();
    if ((checks & NAMECHECK_ASK_IF_MISSING) && !exists &&
        !AskYesNoDefaultNo(nullptr, 0, "%s does not exist.\n\nDo you wish to continue?",
                           static_cast<const char*>(argument)))
        fail();
    if ((checks & NAMECHECK_MUST_EXIST) && !exists) {
        ShowWarning(nullptr, 0, "%s does not exist", static_cast<const char*>(argument));
        fail();
    }
    if ((checks & NAMECHECK_MUST_NOT_EXIST) && exists) {
        ShowWarning(nullptr, 0, "%s already exists", static_cast<const char*>(argument));
        fail();
    }
    // Checked where the name points (against the base folder), so that the
    // relative names the browse button stores pass.
    if ((checks & NAMECHECK_FOLDER) && !(exists && S_ISDIR(info.st_mode))) {
        ShowWarning(nullptr, 0, "%s is not a folder", static_cast<const char*>(argument));
        fail();
    }
    if ((checks & NAMECHECK_FILE) && exists && !S_ISREG(info.st_mode)) {
        ShowWarning(nullptr, 0, "%s is not a file.", static_cast<const char*>(argument));
        fail();
    }
    return TRUE;
}

namespace {

CString FormatLabel(const char* format, va_list args)
{
    CString label;
    if (format != nullptr)
        label.FormatV(format, args);
    return label;
}

} // namespace

void DDX_FileNameEdit(CDataExchange* pDX, int id, CString& value, int kind, const char* baseFolder, int specialFolder,
                      UINT checks, const char* labelFormat, ...)
{
    va_list args;
    va_start(args, labelFormat);
    CString label = FormatLabel(labelFormat, args);
    va_end(args);
    ValidateFileOrFolderName(pDX, id, value, kind, baseFolder, specialFolder, checks | NAMECHECK_FILE, label);
}

void DDX_FolderNameEdit(CDataExchange* pDX, int id, CString& value, const char* baseFolder, int specialFolder,
                        UINT checks, const char* labelFormat, ...)
{
    va_list args;
    va_start(args, labelFormat);
    CString label = FormatLabel(labelFormat, args);
    va_end(args);
    ValidateFileOrFolderName(pDX, id, value, FILEKIND_ALL, baseFolder, specialFolder, checks | NAMECHECK_FOLDER, label);
}
