/*
 * Runs the application: one global application object, the message loop with its idle pass, and
 * the commands that open files through document templates. AfxWinMain sets up Qt, the arguments
 * and the session handlers, then calls InitApplication, InitInstance and Run, so the application
 * object must exist before it is entered. Run handles waiting messages through AfxPumpOnce and
 * calls OnIdle with rising counts when the queue is empty; once the quit message is taken,
 * OnQuitMessage runs before ExitInstance. The Afx functions reach the object through a global
 * pointer that the constructor sets and the destructor clears.
 */
#include "platform/gui/win_app.h"

#include "platform/core/c_locale.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/cursor_wait.h"
#include "platform/gui/dc.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/document.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/menu.h"
#include "platform/gui/message_queue_qt.h"
#include "platform/gui/recent_file_list.h"
#include "platform/gui/session.h"
#include "platform/gui/wnd.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
// Set by the CWinApp constructor and cleared by the destructor of the same object. It is a plain
// reference and owns nothing.
CWinApp* g_pApp = nullptr;
// How many wait-cursor requests are open. Qt's cursor changes just on the steps from 0 to 1 and
// from 1 to 0.
int g_waitCursorCount = 0;
} // namespace

CWinApp* AfxGetApp() { return g_pApp; }
// The application object is also the user-interface thread object, so both getters return the same
// pointer.
CWinThread* AfxGetThread() { return g_pApp; }
// Goes through the virtual GetMainWnd, which prefers m_pActiveWnd, so the result can differ from
// m_pMainWnd.
CWnd* AfxGetMainWnd() { return g_pApp != nullptr ? g_pApp->GetMainWnd() : nullptr; }
LPCTSTR AfxGetAppName() { return g_pApp != nullptr && g_pApp->m_pszAppName != nullptr ? g_pApp->m_pszAppName : ""; }
HINSTANCE AfxGetInstanceHandle() { return g_pApp != nullptr ? g_pApp->m_hInstance : nullptr; }
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }
// The handle is ignored; AfxGetResourceHandle goes on answering the instance handle.
void AfxSetResourceHandle(HINSTANCE) {}
BOOL AfxWinInit(HINSTANCE, HINSTANCE, LPTSTR, int) { return TRUE; }

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    if (g_pApp != nullptr)
        return g_pApp->PreTranslateMessage(pMsg);
    // With no application object there is no main window to end the walk at, so the stop window is
    // null.
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

bool AfxPreTranslateInput(MSG* pMsg) { return AfxPreTranslateMessage(pMsg) != FALSE; }

void AfxDoWaitCursor(int nCode)
{
    // Requests nest: two begins and two ends take the count 0, 1, 2, 1, 0, with the cursor set on
    // the first step and restored on the last. An end at count 0 is ignored, and a code of 0 does
    // nothing.
    if (nCode > 0) {
        // The cast gives null when there is no Qt application or just a core one; an override
        // cursor needs a GUI application.
        if (g_waitCursorCount++ == 0 && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (nCode < 0) {
        if (g_waitCursorCount > 0 && --g_waitCursorCount == 0 &&
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }
}

// ---------------------------------------------------------------- CWinThread
CWinThread::CWinThread() : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_msgCur{}, m_bAutoDelete(FALSE) {}
CWinThread::~CWinThread() = default;

// FALSE makes a start-up that relies on this base version stop; CWinApp overrides it with TRUE.
BOOL CWinThread::InitInstance() { return FALSE; }
// The loop takes WM_QUIT into m_msgCur before this is called, so wParam is the code given to
// PostQuitMessage.
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }
CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd; }

// A message gets up to two chances. The walk through the parents of its window comes first; the
// main window is then asked directly if the message belongs to another top-level window that it
// owns. Messages inside the main window's own tree skip the second step, since the walk has
// covered them.
BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr, pMsg))
        return TRUE;
    // Accelerators of the main window apply to the windows it owns, unless
    // it is disabled by a modal window.
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMsg->hwnd != nullptr &&
        ::GetAncestor(pMsg->hwnd, GA_ROOT) != pMainWnd->m_hWnd && pMainWnd->IsWindowEnabled() &&
        ::GetAncestor(pMsg->hwnd, GA_ROOTOWNER) == pMainWnd->m_hWnd)
        return pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 && pMsg->message != WM_MOUSEMOVE;
}

BOOL CWinThread::PumpMessage()
{
    for (;;) {
        // Negative means the quit message has come, positive that a message was handled; on 0 the
        // loop simply waits again.
        int r = AfxPumpOnce(true);
        // Taking WM_QUIT into m_msgCur keeps its wParam, the exit code, for ExitInstance.
        if (r < 0) {
            ::PeekMessage(&m_msgCur, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            return FALSE;
        }
        if (r > 0)
            return TRUE;
    }
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    // Command states are refreshed on the first pass (count 0); the temporary wrappers are dropped
    // on a later one.
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            // The handler just called may have destroyed the window, so the handle is checked
            // again before its descendants are reached.
            if (pMainWnd->m_hWnd != nullptr)
                pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    }
    if (lCount >= 1) {
        // Wrappers made for handles during the last messages go now, as the
        // class library's idle pass does.
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
    // For count 0 this answers FALSE, which would end the idle work there. CWinApp::OnIdle gives
    // its own answer, so that count 1 comes as well.
    return lCount < 0;
}

// Each round looks for a message without waiting, then does one idle step, and blocks only when
// both have run out. With CWinApp::OnIdle an empty queue gives OnIdle(0), which answers TRUE, then
// OnIdle(1), which answers FALSE and clears bIdle; the next round waits.
int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        int r = AfxPumpOnce(false);
        if (r < 0) {
            ::PeekMessage(&m_msgCur, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            // Called while the application is still fully set up, so that documents can be closed
            // before ExitInstance.
            OnQuitMessage();
            return ExitInstance();
        }
        if (r > 0) {
            bIdle = TRUE;
            lIdleCount = 0;
            // Waiting messages are all handled before any idle work starts.
            continue;
        }
        if (bIdle) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
            // Back to the queue between two idle steps, so that input arriving meanwhile is not
            // held up by the rest of the idle work.
            continue;
        }
        if (AfxPumpOnce(true) < 0) {
            ::PeekMessage(&m_msgCur, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            OnQuitMessage();
            return ExitInstance();
        }
        // Waking from the wait may have changed something, so the idle pass starts again from
        // count 0.
        bIdle = TRUE;
        lIdleCount = 0;
    }
}

// Without an application object the answer keeps the same meaning: FALSE just for the quit
// message.
BOOL AfxPumpMessage() { return g_pApp != nullptr ? g_pApp->PumpMessage() : (AfxPumpOnce(true) >= 0); }
void AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

int AfxPumpUntilIdle()
{
    int n = 0;
    // The bound ends the loop even when handlers keep posting new messages.
    for (int guard = 0; guard < 100000; ++guard) {
        int r = AfxPumpOnce(false);
        // Stops both on an empty queue (0) and on the quit message (negative); the quit message is
        // not fetched into m_msgCur here.
        if (r <= 0)
            break;
        ++n;
    }
    if (g_pApp != nullptr) {
        LONG count = 0;
        // The count is raised before it is compared: OnIdle(0) answers TRUE and OnIdle(1) FALSE,
        // which ends the loop. The limit of 1000 is for an override that keeps answering TRUE.
        while (g_pApp->OnIdle(count++) && count < 1000) {
        }
    }
    return n;
}

// ---------------------------------------------------------------- CWinApp
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(lpszAppName), m_pszExeName(nullptr), m_pszHelpFilePath(nullptr), m_pszProfileName(nullptr),
      m_pszRegistryKey(nullptr), m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_bHelpMode(FALSE), m_pRecentFileList(nullptr), __argc(0), __argv(nullptr)
{
    // From here on the Afx functions find this object; if several are constructed, the latest one
    // is found.
    g_pApp = this;
    if (lpszAppName != nullptr)
        AfxProfileSetAppName(lpszAppName);
    // Errors the layers below report (exceptions, the settings file) are shown
    // in the program's message box.
    AfxSetReportErrorHook([](LPCTSTR text, UINT type) { return AfxMessageBox(text, type); });
}

CWinApp::~CWinApp()
{
    // The application owns the templates handed to AddDocTemplate. GetNext moves the position on
    // before the delete.
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != nullptr)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    m_templateList.RemoveAll();
    delete m_pRecentFileList;
    // Another application object may have taken the pointer over since; it is then left in place.
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance()
{
    // The recent file list is in the profile since its last change; written again here it
    // would drop what another copy of the program has put there since.
    return static_cast<int>(m_msgCur.wParam);
}

void CWinApp::OnQuitMessage()
{
    if (!m_bCloseDocumentsOnQuit)
        return;
    // Cleared before closing starts, so that a second call while documents are closing does
    // nothing.
    m_bCloseDocumentsOnQuit = FALSE;
    CloseAllDocuments(TRUE);
}

int CWinApp::Run()
{
    // The quit is posted and the loop still entered, so that this exit also passes through
    // OnQuitMessage and ExitInstance.
    if (m_pMainWnd == nullptr) {
        // Nothing to run for: behave as the class library does and quit.
        AfxPostQuitMessage(0);
    }
    return CWinThread::Run();
}

// Splits the idle work over two passes: count 0 updates the command states and lets the templates
// do their own idle work, count 1 drops the temporary wrappers. Higher counts do nothing.
BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount == 1)
        CWinThread::OnIdle(lCount);
    if (lCount <= 0) {
        CWinThread::OnIdle(lCount);
        POSITION pos = m_templateList.GetHeadPosition();
        while (pos != nullptr)
            static_cast<CDocTemplate*>(m_templateList.GetNext(pos))->OnIdle();
    }
    return lCount < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return CWinThread::PreTranslateMessage(pMsg); }

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    AfxProfileSetRegistryKey(lpszRegistryKey, m_pszAppName);
    // The pointer is stored, not the text, so the caller's string must live as long as the
    // application uses it.
    m_pszRegistryKey = lpszRegistryKey;
    // A profile name chosen earlier is kept; the application name is just the default.
    if (m_pszProfileName == nullptr)
        m_pszProfileName = m_pszAppName;
}

void CWinApp::SetRegistryKeyAndProfile(LPCTSTR lpszRegistryKey, LPCTSTR lpszProfileName)
{
    // Static because the members keep bare pointers into these strings, which locals would leave
    // dangling. A later call changes them in place.
    static CString key, profile;
    key = lpszRegistryKey != nullptr ? lpszRegistryKey : "";
    // An empty or null profile falls back to the application name: key "K" with profile "" in an
    // application named "A" gives K\A.
    profile =
        lpszProfileName != nullptr && *lpszProfileName != '\0' ? CString(lpszProfileName) : CString(AfxGetAppName());
    AfxProfileSetRegistryKey(key, profile);
    m_pszRegistryKey = key;
    m_pszProfileName = profile;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    // Static for the same reason: SetRegistryKey keeps a pointer to the text.
    static CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

UINT CWinApp::GetProfileInt(LPCTSTR s, LPCTSTR e, int d) { return AfxProfileGetInt(s, e, d); }
CString CWinApp::GetProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR d) { return AfxProfileGetString(s, e, d); }
BOOL CWinApp::GetProfileBinary(LPCTSTR s, LPCTSTR e, BYTE** p, UINT* n) { return AfxProfileGetBinary(s, e, p, n); }
BOOL CWinApp::WriteProfileInt(LPCTSTR s, LPCTSTR e, int v) { return AfxProfileWriteInt(s, e, v); }
BOOL CWinApp::WriteProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR v) { return AfxProfileWriteString(s, e, v); }
BOOL CWinApp::WriteProfileBinary(LPCTSTR s, LPCTSTR e, LPBYTE p, UINT n) { return AfxProfileWriteBinary(s, e, p, n); }
HKEY CWinApp::GetAppRegistryKey() { return AfxProfileGetAppRegistryKey(); }
HKEY CWinApp::GetSectionKey(LPCTSTR s) { return AfxProfileGetSectionKey(s); }

// The instance is null for the program's own icons and cursors as well as the standard ones, so
// both kinds are found by name or number alone.
HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const { return ::LoadIcon(nullptr, lpszResourceName); }
HICON CWinApp::LoadIcon(UINT nIDResource) const { return ::LoadIcon(nullptr, MAKEINTRESOURCE(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(nullptr, lpszIconName); }
HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const { return ::LoadCursor(nullptr, lpszResourceName); }
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }

// Takes ownership; the destructor deletes the template. The order of calls matters, because the
// first template added serves File New, File Open and the base OpenDocumentFile.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templateList.AddTail(pTemplate);
    pTemplate->LoadTemplate();
}

POSITION CWinApp::GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

// Asks the first template alone and answers null when there is none. Being virtual, it is where a
// program with several templates can choose among them.
CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    POSITION pos = m_templateList.GetHeadPosition();
    if (pos == nullptr)
        return nullptr;
    auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    return pTemplate->OpenDocumentFile(lpszFileName);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    // There is no list until LoadStdProfileSettings has made one; until then the path is dropped
    // silently.
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // Zero leaves the present list, if any, as it is.
    if (nMaxMRU == 0)
        return;
    // Replacing the old list lets this be called more than once.
    delete m_pRecentFileList;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
}

// Stops at the first template that answers FALSE, so the templates after it are not asked.
BOOL CWinApp::SaveAllModified()
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != nullptr)
        if (!static_cast<CDocTemplate*>(m_templateList.GetNext(pos))->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != nullptr)
        static_cast<CDocTemplate*>(m_templateList.GetNext(pos))->CloseAllDocuments(bEndSession);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // Starts at 1 because the first argument is the program's name. For "prog -n a.txt" the parser
    // gets "n" as a flag, not last, then "a.txt" as no flag, last.
    for (int i = 1; i < __argc; ++i) {
        const char* p = __argv[i];
        bool flag = p[0] == '-' || p[0] == '/';
        bool last = i == __argc - 1;
        rCmdInfo.ParseNativeParam(flag ? p + 1 : p, flag ? TRUE : FALSE, last ? TRUE : FALSE);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
        // OnFileNew returns nothing, so success is judged by whether a main window exists
        // afterwards.
        case CCommandLineInfo::FileNew: OnFileNew(); return m_pMainWnd != nullptr;
        case CCommandLineInfo::FileOpen:
            // A name that did not come through whole is reported instead of opened, as it could
            // point to a different file.
            if (!rCmdInfo.m_unkeptFileName.IsWhole()) {
                AfxMessageBox(AfxUnkeptNameMessage(rCmdInfo.m_unkeptFileName), MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
            return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
        default: return TRUE;
    }
}

void CWinApp::DoWaitCursor(int nCode) { AfxDoWaitCursor(nCode); }

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    // Owning the box by the main window keeps it in front of that window; with no main window it
    // has no owner.
    CWnd* pMain = AfxGetMainWnd();
    return ::MessageBox(pMain != nullptr ? pMain->m_hWnd : nullptr, lpszPrompt, m_pszAppName, nType);
}

namespace {
// Null until a program installs its own report; AfxReportHelpFailure then shows the standard
// message.
AFX_HELP_FAILURE_REPORT g_pfnHelpFailureReport = nullptr;
} // namespace

void AfxSetHelpFailureReport(AFX_HELP_FAILURE_REPORT pfnReport) { g_pfnHelpFailureReport = pfnReport; }

void AfxReportHelpFailure(DWORD_PTR dwData)
{
    if (g_pfnHelpFailureReport != nullptr)
        g_pfnHelpFailureReport(dwData);
    else
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP, MB_ICONEXCLAMATION);
}

// Help is asked of the main window, as the class library does.
void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->WinHelp(dwData, nCmd);
    else
        AfxReportHelpFailure(dwData);
}
void CWinApp::HideApplication()
{
    if (m_pMainWnd != nullptr)
        m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::OnFileNew()
{
    POSITION pos = m_templateList.GetHeadPosition();
    if (pos == nullptr)
        return;
    // A null file name asks the template for a new, empty document.
    static_cast<CDocTemplate*>(m_templateList.GetNext(pos))->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString newName;
    POSITION pos = m_templateList.GetHeadPosition();
    if (pos == nullptr)
        return;
    auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, pTemplate))
        return;
    // Goes through the virtual OpenDocumentFile, so an override decides how the chosen file is
    // opened even though the first template ran the prompt.
    OpenDocumentFile(newName);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD, BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    // Without a template there is no dialog to show, and the answer is the same as for a cancelled
    // prompt.
    if (pTemplate == nullptr)
        return FALSE;
    CString title;
    title.LoadString(nIDSTitle);
    return pTemplate->DoPromptFileName(fileName, bOpenFileDialog, title);
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE is sent rather than the window destroyed, so that its handler can ask about unsaved
    // work and refuse.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (m_pRecentFileList == nullptr)
        return FALSE;
    // The first recent-file command gives index 0, the third gives 2. The message map covers 16
    // commands and the list may hold fewer, hence the range check.
    int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize())
        return FALSE;
    // Held in a string of its own, so the path stays the same if opening the file rearranges the
    // list.
    CString path = (*m_pRecentFileList)[nIndex];
    if (path.IsEmpty())
        return FALSE;
    // A file that cannot be opened leaves the list. The command still counts as handled.
    if (OpenDocumentFile(path) == nullptr)
        m_pRecentFileList->Remove(nIndex);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList == nullptr)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

// Help for what the user is in: the window holding the mouse capture or the
// focus, or one of their parents, may answer WM_COMMANDHELP; then the active
// popup of the main window; otherwise the main window gets ID_DEFAULT_HELP.
void CWinApp::OnHelp()
{
    // Climbs from the given window until one answers nonzero. GetParent gives the owner of a
    // popup, so the climb can pass from a dialog to the window that owns it. A null start offers
    // nothing.
    auto offer = [](HWND first) {
        for (HWND h = first; h != nullptr; h = ::GetParent(h)) {
            if (::SendMessage(h, WM_COMMANDHELP, 0, 0) != 0)
                return true;
        }
        return false;
    };
    if (offer(::GetCapture()) || offer(::GetFocus()))
        return;
    const HWND main = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (main == nullptr)
        return;
    const HWND popup = m_pMainWnd->GetLastActivePopup()->GetSafeHwnd();
    // The last active popup is the main window itself when no popup is open; it is then not asked
    // here.
    if (popup != main && ::SendMessage(popup, WM_COMMANDHELP, 0, 0) != 0)
        return;
    ::SendMessage(main, WM_COMMAND, ID_DEFAULT_HELP, 0);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    // Holds a Qt application only when this function made it; that one is destroyed on return,
    // while one made earlier is left alone.
    std::unique_ptr<QApplication> qapp;
    if (QCoreApplication::instance() == nullptr)
        qapp = std::make_unique<QApplication>(argc, argv);
    // Qt has set the process locale from the environment.
    AfxUseClassicCRuntimeLocale();
    // Copied after Qt's constructor has removed the options it recognises, so ParseCommandLine
    // does not see those.
    pApp->__argc = argc;
    pApp->__argv = argv;
    if (pApp->m_pszExeName == nullptr)
        pApp->m_pszExeName = pApp->m_pszAppName;
    AfxInstallSessionHandlers();
    // If InitApplication fails, InitInstance is not called. Either failure destroys a main window
    // already made and still goes through ExitInstance for the exit code.
    if (!pApp->InitApplication() || !pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
