// The application object and its user-interface thread: start-up, the
// message loop with its idle pass, pre-translation of messages, profile
// settings and the document templates.
#pragma once

#include "platform/core/core.h"
#include "platform/gui/cmd_target.h"
#include "platform/gui/window_api.h"

class CWnd;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CCommandLineInfo;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    MSG m_msgCur;
    BOOL m_bAutoDelete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: pumps messages and runs the idle pass whenever the
    // queue is empty, until WM_QUIT; answers ExitInstance's result.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Takes and dispatches one message, waiting for one when none is there;
    // FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd();

protected:
    // The loop has taken the quit message; ExitInstance comes next.
    virtual void OnQuitMessage() {}
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCTSTR m_pszAppName;
    LPCTSTR m_pszExeName;
    LPCTSTR m_pszHelpFilePath;
    LPCTSTR m_pszProfileName;
    LPCTSTR m_pszRegistryKey;
    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;
    BOOL m_bHelpMode;
    CRecentFileList* m_pRecentFileList;
    CPtrList m_templateList; // CDocTemplate*, in the order added

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Settings under HKEY_CURRENT_USER\Software\<key>\<profile name>.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    // The registry key name and the profile name (the application name when
    // the profile is empty): settings live under
    // HKEY_CURRENT_USER\Software\<key>\<profile>.
    void SetRegistryKeyAndProfile(LPCTSTR lpszRegistryKey, LPCTSTR lpszProfileName);
    // The application user-model id (kept; the desktop has no use for it).
    void SetAppID(LPCTSTR lpszAppID) { m_strAppID = lpszAppID != nullptr ? lpszAppID : ""; }
    CString m_strAppID;
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);

    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;

    // Documents
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // The session ended while windows were open in front of the main one (a sheet working on
    // a record): Windows ends the process there, but here their loops end first and their
    // code after them still works on the documents, which close once the main loop has the
    // quit message.
    void CloseDocumentsOnQuit() { m_bCloseDocumentsOnQuit = TRUE; }
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    void EnableShellOpen() {}
    void RegisterShellFileTypes(BOOL = FALSE) {}

    virtual void DoWaitCursor(int nCode);
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // The file-name prompt of Open (AFX_IDS_OPENFILE) and Save As (AFX_IDS_SAVEFILE): the
    // template's dialog titled with the string `nIDSTitle` (the template's dialog sets the
    // OFN_ flags of an open or a save itself; `lFlags` is what the caller asks for).
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001);
    virtual BOOL OnDDECommand(LPTSTR) { return FALSE; }
    virtual void HideApplication();

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg void OnHelp();

    // Command line split into arguments (the program's own and the file).
    int __argc;
    char** __argv;

protected:
    void OnQuitMessage() override;

private:
    BOOL m_bCloseDocumentsOnQuit = FALSE;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
CWinThread* AfxGetThread();
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// Runs the application object: creates the Qt application when there is
// none, then InitApplication, InitInstance and Run.
int AfxWinMain(int argc, char** argv);
BOOL AfxPumpMessage();
void AfxPostQuitMessage(int nExitCode);
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// A help request always fails here: there is no Windows help engine. What the
// user is then told is the program's own, installed by the toolkit's start-up;
// until then the class library's message ("Failed to launch help.") is shown.
typedef void (*AFX_HELP_FAILURE_REPORT)(DWORD_PTR dwData);
void AfxSetHelpFailureReport(AFX_HELP_FAILURE_REPORT pfnReport);
void AfxReportHelpFailure(DWORD_PTR dwData);

// For tests and long jobs: processes every waiting event and posted message
// without waiting, then runs the application's idle pass (OnIdle with rising
// counts until it answers FALSE). Answers the number of messages handled.
int AfxPumpUntilIdle();
