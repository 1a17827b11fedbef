// Choosing files and folders: the program's file dialog with filters built
// from its file kinds, the folder browser, the "..." browse buttons beside
// name fields (storing paths relative to a base folder), and the checks of
// a typed file or folder name.
#pragma once

#include "foundation/file_kinds.h"
#include "platform/gui/file_dialog.h"
#include "ui/image_wnd.h"
#include "ui/my_button.h"

#include <vector>

class CDataExchange;
class CMyToolTipCtrl;

// The member kinds of a composite kind, in order (empty for a plain kind).
std::vector<int> GetFileKindMembers(int kind);
BOOL IsPictureFileKind(int kind);
// Every extension of a kind and, depth first, of its members; "*" for 0.
void CollectFileKindExtensions(int kind, CStringArray& extensions);
// The names (without folder) of the picture files in a folder, kind by kind
// and extension by extension of the picture kinds.
void ListPictureFiles(const char* folder, CStringArray& names);
// The path stored for a chosen one: relative to the base folder when asked
// and it lies inside it, else whole.
CString PathForBaseFolder(const char* path, const char* baseFolder, BOOL relative);
// The folder browser's status line: the path, cut to 35 characters and "...".
CString FolderStatusText(const char* path);

// The picture file dialog's preview column: its template, the "&Preview"
// check box and the place of the picture.
#define IDD_PICTURE_FILE_PREVIEW 535
#define IDC_PICTURE_PREVIEW_CHECK 39991
#define IDC_PICTURE_PREVIEW_PLACE 39730

class CMyFileDialog : public CFileDialog {
public:
    CMyFileDialog(BOOL open, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                  DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                  CWnd* parent = nullptr);

    void Init(const char* title, const char* fileName, const char* initialFolder, const char* okText, UINT helpId);
    void SetTitle(const char* text);
    void SetFileName(const char* text);
    void SetInitialFolder(const char* text);
    void SetOKButtonText(const char* text);
    void SetDefaultExtension(const char* text);
    void BuildFileDialogFilter(int kind);
    void AddFileKinds(const std::vector<int>& kinds);
    // "Name (patterns)": one filter entry.
    void AddFilterEntry(const char* text);
    INT_PTR DoModal() override;
    // Texts expanded, and the OK button given the OK text.
    BOOL OnInitDialog() override;

    CString m_strMyTitle;
    CString m_strFileName;
    CString m_strMyInitialFolder;
    CString m_strOKText;
    CString m_strDefaultExtension;
    CStringArray m_filterNames;
    CStringArray m_filterPatterns;
    UINT m_nHelpId;
    BOOL m_bPreviewAvailable;
    BOOL m_bPreviewShown;
};

class CBrowseFileDlg : public CMyFileDialog {
public:
    CBrowseFileDlg(BOOL open, const char* title, const char* fileName, const char* initialFolder,
                   const std::vector<int>& kinds, const char* okText, UINT helpId, DWORD flags, CWnd* parent);
    CBrowseFileDlg(BOOL open, const char* title, const char* fileName, const char* initialFolder, int kind,
                   const char* okText, UINT helpId, DWORD flags, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnFileNameChange() override { UpdatePreview(); }
    // The selected file shown in the preview, when it is available and on.
    void UpdatePreview();

    CImageWnd m_wndPreview;

protected:
    afx_msg void OnTogglePreview();
    DECLARE_MESSAGE_MAP()
};

// The folder browser: the initial folder selected and every selected folder
// shown in its status line.
class CBrowseForFolder : public CFolderBrowserEvents {
public:
    CBrowseForFolder(const char* initialFolder, CWnd* owner, UINT browseFlags);
    ~CBrowseForFolder() override = default;

    void SetTitle(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual INT_PTR DoModal();
    void OnInitialized(CFolderBrowserWindow& browser) override;
    void OnSelChanged(CFolderBrowserWindow& browser, LPCTSTR folder) override;
    CString GetFolder() const { return m_strResult; }

    CString m_strInitialFolder;
    CString m_strResult;
    CString m_strTitle;
    CWnd* m_pOwner;
    UINT m_nFlags;
};

#define BROWSE_RELATIVE 0x01

class CBrowseFileButton : public CMyButton, public CMyButtonClickHandler {
public:
    CBrowseFileButton();
    BOOL HandleClick(CMyButton* button) override;

    HWND m_hwndEdit;
    CString m_strTitle;
    CString m_strDefaultFileName;
    CString m_strBaseFolder;
    int m_nSpecialFolder;
    std::vector<int> m_kinds;
    CString m_strOKText;
    UINT m_nHelpId;
    DWORD m_nDialogFlags;
    BOOL m_bOpen;
    UINT m_nFlags;
};

class CBrowseFolderButton : public CMyButton, public CMyButtonClickHandler {
public:
    CBrowseFolderButton();
    BOOL HandleClick(CMyButton* button) override;

    HWND m_hwndEdit;
    CString m_strBaseFolder;
    int m_nSpecialFolder;
    UINT m_nFlags;
};

void DDX_BrowseFileButton(CDataExchange* pDX, int id, CBrowseFileButton& button, const char* helpText, BOOL open,
                          const char* title, const char* defaultFileName, const char* baseFolder, int specialFolder,
                          int kind, const char* okText, UINT helpId, DWORD dialogFlags, UINT flags);
void DDX_BrowseFileButtonForKinds(CDataExchange* pDX, int id, CBrowseFileButton& button, const char* helpText,
                                  BOOL open, const char* title, const char* defaultFileName, const char* baseFolder,
                                  int specialFolder, const std::vector<int>& kinds, const char* okText, UINT helpId,
                                  DWORD dialogFlags, UINT flags);
void DDX_BrowseFolderButton(CDataExchange* pDX, int id, CBrowseFolderButton& button, const char* baseFolder,
                            int specialFolder, const char* helpText, UINT flags);

// Checks of a typed name.
#define NAMECHECK_CONFIRM_OVERWRITE 0x01
#define NAMECHECK_MUST_EXIST 0x02
#define NAMECHECK_MUST_NOT_EXIST 0x08
#define NAMECHECK_FOLDER 0x10
#define NAMECHECK_FILE 0x20
#define NAMECHECK_REQUIRED 0x40
#define NAMECHECK_ASK_IF_MISSING 0x80
#define NAMECHECK_ADD_EXTENSION 0x100

BOOL ValidateFileOrFolderName(CDataExchange* pDX, int id, CString& value, int kind, const char* baseFolder,
                              int specialFolder, UINT checks, const char* label);
void DDX_FileNameEdit(CDataExchange* pDX, int id, CString& value, int kind, const char* baseFolder, int specialFolder,
                      UINT checks, const char* labelFormat, ...);
void DDX_FolderNameEdit(CDataExchange* pDX, int id, CString& value, const char* baseFolder, int specialFolder,
                        UINT checks, const char* labelFormat, ...);
