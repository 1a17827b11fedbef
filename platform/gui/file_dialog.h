// Common dialogs: file open/save (CFileDialog), folder chooser, colour and
// font choosers, over Qt's dialogs; tests answer them through the
// scripted-answer hook (AfxPushFileDialogAnswer and friends).
#pragma once

#include "platform/core/core.h"
#include "platform/gui/dialog.h"
#include "platform/gui/gdi_types.h"

#include <functional>

class CWnd;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    LPCTSTR lpstrFilter;
    DWORD nFilterIndex;
    LPTSTR lpstrFile;
    DWORD nMaxFile;
    LPCTSTR lpstrInitialDir;
    LPCTSTR lpstrTitle;
    DWORD Flags;
    LPCTSTR lpstrDefExt;
    LPCTSTR lpTemplateName; // the child template, with OFN_ENABLETEMPLATE
};

// The place of the file dialog's own controls in a child template: the
// template's controls right of it show in a column beside them.
#define stc32 0x045f

// The file dialog runs with a child dialog of its own inside it: the template
// named by m_ofn.lpTemplateName when OFN_ENABLETEMPLATE is set, else an empty
// one. This object is that child: OnInitDialog runs as the dialog opens, the
// child's controls send their commands to its message map, and
// OnFileNameChange tells of each file the user selects.
class CFileDialogRun;

class CFileDialog : public CDialog {
public:
    // The filter is "Name|*.ext;*.ext2|Name2|*.x||" as the class library takes it.
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;

    INT_PTR DoModal() override;
    // While the dialog runs: the selected file; after IDOK: the chosen one.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    BOOL GetReadOnlyPref() const { return FALSE; }
    // While the dialog runs: the text of its OK (IDOK) or Cancel (IDCANCEL) button.
    void SetControlText(int nID, LPCTSTR lpszText);
    // The user selected another file (GetPathName gives it).
    virtual void OnFileNameChange() {}

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;
    CString m_strFilter;
    CString m_strDefExt;
    CString m_strInitialDir;
    CString m_strTitle;
    CStringArray m_paths; // the chosen files
    char m_szFileName[4096];

protected:
    // IDOK or IDCANCEL reaching the child ends the whole dialog.
    void OnOK() override;
    void OnCancel() override;

private:
    INT_PTR RunDialog(const std::function<void(CFileDialog&)>& user);
    BOOL CreateChildDialog();

    CFileDialogRun* m_pRun = nullptr; // the running dialog
};

// The folder chooser while it runs, as its events see it: a status line
// below the folders, and the selected folder.
class CFolderBrowserWindow {
public:
    virtual ~CFolderBrowserWindow() = default;
    virtual void SetStatusText(LPCTSTR lpszText) = 0;
    virtual CString GetStatusText() const = 0;
    // Selects a folder as the user would (the selection-changed event follows).
    virtual void SetSelection(LPCTSTR lpszFolder) = 0;
};

// What the caller hears of a running folder chooser.
class CFolderBrowserEvents {
public:
    virtual ~CFolderBrowserEvents() = default;
    // The chooser is about to show.
    virtual void OnInitialized(CFolderBrowserWindow& browser) = 0;
    // The user selected another folder.
    virtual void OnSelChanged(CFolderBrowserWindow& browser, LPCTSTR lpszFolder) = 0;
};

// Folder chooser: answers the chosen folder, or an empty string.
CString AfxChooseFolder(CWnd* pParent, LPCTSTR lpszTitle, LPCTSTR lpszInitialFolder,
                        CFolderBrowserEvents* pEvents = nullptr);

// Colour and font choosers.
#define CC_RGBINIT 0x01
#define CC_FULLOPEN 0x02
#define CC_ANYCOLOR 0x100

// What the colour dialog is given: its flags and the caller's 16 custom colours
// (or null), which the dialog offers and writes back when it ends, OK or not.
struct CHOOSECOLOR {
    DWORD Flags = 0;
    COLORREF* lpCustColors = nullptr;
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    virtual ~CColorDialog() = default;
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_color; }
    CHOOSECOLOR m_cc;
    COLORREF m_color;
    CWnd* m_pParentWnd;
};

class CFontDialog {
public:
    explicit CFontDialog(LPLOGFONT lplfInitial = nullptr, DWORD dwFlags = 0, void* pdcPrinter = nullptr,
                         CWnd* pParentWnd = nullptr);
    virtual ~CFontDialog() = default;
    virtual INT_PTR DoModal();
    void GetCurrentFont(LPLOGFONT lplf) const { *lplf = m_lf; }
    CString GetFaceName() const { return m_lf.lfFaceName; }
    int GetSize() const { return m_nPointSize; } // tenths of a point
    LOGFONT m_lf;
    int m_nPointSize;
    COLORREF m_color;
    CWnd* m_pParentWnd;
};

// Scripted answers of the common dialogs (tests): the next file dialog
// answers IDOK with these paths; an empty path answers IDCANCEL.
void AfxPushFileDialogAnswer(LPCTSTR lpszPath);
// The next file dialog really opens (headless too) and `user` acts in it as
// the user would (keys, selections, pictures of it); the dialog then ends as
// the user left it, or with IDCANCEL when still open.
void AfxPushFileDialogUser(std::function<void(CFileDialog& dialog)> user);
// A folder answer may first act as the user in the running chooser (select
// folders, read its status line) before the folder is chosen.
void AfxPushFolderAnswer(LPCTSTR lpszFolder, std::function<void(CFolderBrowserWindow& browser)> user = nullptr);
// The next folder chooser really opens (headless too) and `user` acts in it as the user
// would; the chooser then ends as the user left it, or with no folder when still open.
void AfxPushFolderDialogUser(std::function<void()> user);
// A colour answer may also change the custom colours the dialog shows, as the
// user would: the function gets the 16 shown and may change them.
void AfxPushColorAnswer(BOOL bOK, COLORREF color, std::function<void(COLORREF* customColours)> userEdits = nullptr);
void AfxPushFontAnswer(BOOL bOK, const LOGFONT* plf, int nPointSizeTenths);
