#include "app/kn_app.h"

#include "app/app_command_ids.h"
#include "app/app_globals.h"
#include "app/dummy_view.h"
#include "app/help_files.h"
#include "app/kn_app_cmds.h"
#include "app/kn_command_line_info.h"
#include "app/main_frame.h"
#include "app/pref_settings_sheet.h"
#include "app/preferences.h"
#include "app/settings_root.h"
#include "app/shell_globals.h"
#include "app/splash_dlg.h"
#include "app/start_up_tables.h"
#include "app/tip_of_the_day_dlg.h"
#include "app/version.h"
#include "boxes/first_chart_preparation.h"
#include "document/archive_with_progress_dlg.h"
#include "document/copy_files.h"
#include "document/document_program.h"
#include "document/kn_doc.h"
#include "document/kn_doc_cmds.h"
#include "document/reg_doc.h"
#include "document/reg_doc_properties_dlg.h"
#include "document/saved_sessions.h"
#include "forms/forms_layer.h"
#include "foundation/crash_handler.h"
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/decimal.h"
#include "foundation/locale_info.h"
#include "foundation/path_utils.h"
#include "foundation/printer_names.h"
#include "foundation/program_globals.h"
#include "foundation/special_folders.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "interchange/interchange_layer.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/document.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/recent_file_list.h"
#include "platform/gui/shell.h"
#include "platform/gui/window_class.h"
#include "platform/gui/wnd.h"
#include "record_ui/record_ui_hooks.h"
#include "records/record_types.h"
#include "render/first_page_fonts.h"
#include "render/output_layer.h"
#include "render/printer_config.h"
#include "render/printer_data.h"
#include "ui/column_list_wnd.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/draw_utils.h"
#include "ui/matrix_window_settings.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"
#include "ui/my_dialog.h"
#include "ui/my_property_sheet.h"
#include "ui/settings.h"
#include "ui/toolkit_layers.h"

namespace {

// The picture of the copy kept of a database written by an older version.
constexpr UINT kOldVersionCopyIconId = 1509;

// What the program does for the documents layer.
class CProgramForDocuments : public CDocumentProgram {
public:
    void OpenDatabaseLater(LPCTSTR pszPath) override
    {
        g_strPendingDatabaseFile = pszPath;
        if (CWnd* pMainWnd = AfxGetMainWnd())
            pMainWnd->PostMessage(WM_COMMAND, ID_APP_DEFERRED_FILE_OPEN, 0);
    }
    void SetShutdownBlockReason(CWnd* pWnd, LPCTSTR pszReason) override { ::SetShutdownBlockReason(pWnd, pszReason); }
    // No progress window is shown over the splash.
    BOOL IsSplashVisible() override { return ::IsSplashVisible(); }
    void QueueDeferredMessage(LPCTSTR pszCaption, LPCTSTR pszText) override
    {
        if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            pFrame->QueueDeferredMessage(pszCaption, pszText);
    }
};

// What the program does for the toolkit's dialogs and sheets.
class CProgramForToolkit : public CToolkitProgram {
public:
    BOOL MainFrameEndSessionAnswer() override { return MainWindowEndSessionAnswer(); }
    DWORD MapHelpContext(DWORD context) override { return ::MapHelpContext(context); }
};

CString ProgramFilePath()
{
    char path[4096];
    const DWORD length = ::GetModuleFileName(nullptr, path, sizeof path);
    return CString(path, length < sizeof path ? static_cast<int>(length) : 0);
}

} // namespace

// The record view's find box, where the Delete key edits text instead of deleting records.
const int IDC_FIND_BOX = 40042;

// The open of a database chosen by a command that has to end first.
BEGIN_MESSAGE_MAP(CKnApp, CWinApp)
    ON_COMMAND(ID_CONFIGURE_PREFERENCES, &CKnApp::OnPreferences)
    ON_CMD(ID_FILE_NEW, CKnAppFileNew, CMDKIND_PLAIN)
    ON_CMD(ID_FILE_OPEN, CKnAppFileOpen, CMDKIND_PLAIN)
    ON_CMD_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, CKnAppFileMRUOpen, CMDKIND_PLAIN)
    ON_CMD(ID_APP_ABOUT, CKnAppHelpAbout, CMDKIND_PLAIN)
    ON_CMD(ID_APP_EXIT, CKnAppAppExit, CMDKIND_PLAIN)
    ON_CMD(ID_APP_CONFIGURE_MESSAGE_BOXES, CKnAppConfigureMessageBoxes, CMDKIND_PLAIN)
    ON_CMD(ID_APP_FAQ, CKnAppHelpTopicCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_REF_PREFERENCES, CKnAppHelpTopicCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_REF_FIELDS, CKnAppHelpTopicCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_REF_TEXT_STYLES, CKnAppHelpTopicCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_REF_PROCEDURES, CKnAppHelpTopicCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_REF_GLOSSARY, CKnAppHelpTopicCmd, CMDKIND_PLAIN)
    // Help for the window the user is in (a dialog's Help button, F1); that the
    // application answers it is also what shows the dialogs' Help buttons.
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
    ON_CMD(ID_HELP_FINDER, CKnAppHelpTopicCmd, CMDKIND_PLAIN)
    ON_CMD(ID_DEFAULT_HELP, CKnAppHelpTopicCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_REF_PDF, CKnAppHelpRefPDFCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_USER_GUIDE, CKnAppUserGuideCmd, CMDKIND_PLAIN)
    ON_CMD_RANGE(ID_APP_TUTORIAL_FIRST, ID_APP_TUTORIAL_LAST, CKnAppTutorialCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_TIP_OF_THE_DAY, CKnAppTipOfTheDayCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_DEFERRED_FILE_OPEN, CKnAppDeferredFileOpenCmd, CMDKIND_PLAIN)
    ON_CMD(ID_APP_HELP_WEB_PAGE, CKnAppVisitKnHelpWebSite, CMDKIND_PLAIN)
    ON_CMD(ID_APP_WEB_SITE, CKnAppVisitKnWebSite, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CKnApp* GetKnApp() { return dynamic_cast<CKnApp*>(AfxGetApp()); }

CKnApp::CKnApp() : m_strVersion(StirpexVersionNumber()), m_bClassRegistered(FALSE)
{
    // A crash is reported and logged, and the process ends with a failure status.
    InstallCrashHandler(&ReportCrashToErrorLog);
    SetAppID("Dralec.Stirpex.5");
}

CKnApp::~CKnApp()
{
    m_pszAppName = nullptr;
    m_pszHelpFilePath = nullptr;
}

void CKnApp::SetAppName(LPCTSTR title)
{
    m_strAppName = title != nullptr ? title : "";
    m_pszAppName = m_strAppName;
    AfxProfileSetAppName(m_strAppName);
}

CString CKnApp::GetNameAndVersion() const { return m_strAppName + ", v" + m_strVersion; }

void CKnApp::SetUpSettingsAndWording()
{
    SetProductTerms();
    SetAppName(ExpandTermsText("~FullAppName~"));
    SetProgramSettingsRoot(g_szCompanyName, ExpandTermsText("~AppDir~"));
    ExchangeIntSetting(nullptr, TRUE, g_szPreferencesSection, "AmericanEnglish", IsUsLanguage(), &g_bAmericanEnglish,
                       nullptr);
    DefineWordingPairs(g_bAmericanEnglish);
}

BOOL CKnApp::FindProgramFiles()
{
    const CString programPath = ProgramFilePath();
    CString folder, name;
    SplitPath(programPath, &folder, &name);
    g_strProgramFolder = NormaliseFolderPath(folder.IsEmpty() ? programPath : folder);
    CString base;
    g_strProgramName = SplitExtension(name, &base, nullptr) ? base : name;

    ParseProgramCommandLine(GetCommandLineInfo(), __argc, __argv);
    CRegDoc::s_bResetPrinters = GetCommandLineInfo().m_bResetPrinters;
    CRegDocBase::s_bVerificationDisabled = GetCommandLineInfo().m_bDisableCheck;

    if (g_strDataFolder.IsEmpty()) {
        // The user's data folder, as the settings and the error log keep it. Without it
        // the program does not start: the error log and the databases kept when the
        // desktop session ends would go wherever the program was started from.
        const CString dataHome = GetSpecialFolderPath(CSIDL_APPDATA | CSIDL_FLAG_CREATE);
        if (dataHome.IsEmpty()) {
            RefuseDataFolder();
            return FALSE;
        }
        g_strDataFolder = CombinePath(dataHome, "stirpex");
        if (!IsFolder(g_strDataFolder))
            ::CreateDirectory(g_strDataFolder, nullptr);
    }
    InitTerminology();
    // What the database's own commands show and carry out: the data folder in its
    // properties, the command line's jump to a record.
    CRegDocPropertiesDlg::s_strDataFolder = g_strDataFolder;
    CKnDocIndirectCmdLineJumpCmd::s_strJumpText = GetCommandLineInfo().m_strGoto;
    g_strErrorLogPath = CombinePath(g_strDataFolder, g_strProgramName + ".err");
    SetCrashReportLog(g_strErrorLogPath, GetNameAndVersion());
    return TRUE;
}

void CKnApp::RefuseDataFolder()
{
    const CNativePathText dataHome = AfxGetSpecialFolderNativePath(CSIDL_APPDATA);
    CString text;
    if (!dataHome.IsWhole()) {
        text = AfxUnkeptNameMessage(dataHome,
                                    ExpandTermsText("The folder where ~AppName~ keeps its data cannot be used:"));
    } else {
        text = ExpandTermsText("The folder where ~AppName~ keeps its data cannot be made:") + "\n\n" + dataHome.text;
    }
    text += ExpandTermsText("\n\nTo keep the data in another folder, start ~AppName~ with the switch -\"datadir "
                            "<folder>\", naming a folder that exists and can be written. ~AppName~ ends now.");
    ShowWarning(nullptr, 0, "%s", LPCTSTR(text));
}

BOOL CKnApp::LoadSettingsAndTables()
{
    g_nDefaultDialogIconId = 103;
    g_nDefaultSheetIconId = 103;
    InitSmallDecimals();
    // The locale's formats are the defaults the preferences start from.
    SetDefaultDateFormats();
    SetDefaultCurrencySettings();
    if (!InitAppGlobals())
        return FALSE;
    LoadStdProfileSettings(10);

    SetTerm("TaggedRecord", "Tagged Record", TRUE);
    // The maker's web pages live under this domain.
    SetTerm("MakerDomain", "stirpex.example.org", TRUE);
    SetTerm("TaggedRecords", "Tagged Records", TRUE);
    ExchangePreferences(nullptr, TRUE);
    InstallOutputLayer();
    InstallRecordUi();
    InstallFormsLayer();
    InstallInterchangeLayer();
    static CProgramForDocuments s_programForDocuments;
    InstallDocumentProgram(&s_programForDocuments);
    static CProgramForToolkit s_programForToolkit;
    InstallToolkitProgram(&s_programForToolkit);
    DefineRecordTypes(g_strDefaultMissingAs);

    AddSettingsCallback(&PersistMessageTypeSettings);
    AddSettingsCallback(&ExchangePreferences);
    AddSettingsCallback(&ListWindowsSettings);
    AddSettingsCallback(&MatrixWindowsSettings);
    AddSettingsCallback(&ExchangeTipOfTheDaySettings);
    RunSettingsCallbacks(TRUE);
    PassPreferencesToRecords();
    RegisterStartUpTables();
    return TRUE;
}

void CKnApp::AddDatabaseTemplate()
{
    if (GetFirstDocTemplatePosition() != nullptr)
        return;
    AddDocTemplate(
        new CSingleDocTemplate(103, RUNTIME_CLASS(CKnDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CDummyView1)));
}

BOOL CKnApp::OpenFirstDatabase()
{
    if (!OpenStartingDatabase())
        return FALSE;
    // The choice was only remembered: there was no main window to post its open to.
    if (!g_strPendingDatabaseFile.IsEmpty() && m_pMainWnd != nullptr)
        m_pMainWnd->PostMessage(WM_COMMAND, ID_APP_DEFERRED_FILE_OPEN, 0);
    return TRUE;
}

BOOL CKnApp::OpenStartingDatabase()
{
    // Databases left unsaved when the last desktop session ended are offered
    // back first: one may be restored in place of the database about to open.
    RestoreSavedSessions(g_strDataFolder);
    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    const BOOL lastAllowed =
        commandLine.m_nShellCommand == CCommandLineInfo::FileNew && commandLine.m_strFileName.IsEmpty();
    const CString last =
        m_pRecentFileList != nullptr && m_pRecentFileList->GetSize() > 0 ? (*m_pRecentFileList)[0] : CString();
    if (lastAllowed && g_bLoadLastFile && !last.IsEmpty()) {
        CCommandLineInfo open;
        open.m_nShellCommand = CCommandLineInfo::FileOpen;
        open.m_strFileName = last;
        if (ProcessShellCommand(open))
            return TRUE;
        return OpenChosenOrNewDatabase();
    }
    if (ProcessShellCommand(commandLine))
        return TRUE;
    // A database named on the command line that does not open leaves the
    // program with a new one rather than none.
    if (commandLine.m_nShellCommand != CCommandLineInfo::FileOpen)
        return FALSE;
    return OpenChosenOrNewDatabase();
}

BOOL CKnApp::OpenChosenOrNewDatabase()
{
    // The user chose another file in place of the one that did not open (a kept copy of a
    // damaged database): it opens now, and no new database is made and then dropped.
    if (!g_strPendingDatabaseFile.IsEmpty()) {
        CCommandLineInfo open;
        open.m_nShellCommand = CCommandLineInfo::FileOpen;
        open.m_strFileName = g_strPendingDatabaseFile;
        g_strPendingDatabaseFile.Empty();
        if (ProcessShellCommand(open))
            return TRUE;
        // What was offered in place of that one in turn is not followed: a new database.
        g_strPendingDatabaseFile.Empty();
    }
    CCommandLineInfo fresh;
    return ProcessShellCommand(fresh);
}

BOOL CKnApp::InitInstance()
{
    GetWindowsVersionClass();
    CWinApp::InitInstance();
    SetUpSettingsAndWording();
    if (!FindProgramFiles())
        return FALSE;
    if (!FindRunningInstance())
        return FALSE;

    WNDCLASS instanceClass = {};
    instanceClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    instanceClass.lpfnWndProc = ::DefWindowProc;
    instanceClass.hInstance = AfxGetInstanceHandle();
    instanceClass.hIcon = LoadIcon(103);
    instanceClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    instanceClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    instanceClass.lpszClassName = g_szInstanceWindowClass;
    if (!AfxRegisterClass(&instanceClass))
        return FALSE;
    m_bClassRegistered = TRUE;

    if (!LoadSettingsAndTables())
        return FALSE;
    if (!CheckScreenSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)))
        return FALSE;

    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    if (!commandLine.m_bInstall) {
        CString driver, device, port;
        if (!GetDefaultPrinterSpec(&driver, &device, &port))
            ShowWarning(nullptr, 0, "%s",
                        "There does not appear to be a default printer set up on this system. This will result in "
                        "some documents not being displayed.\n\nTo fix this, please install a printer.");
    }
    ShowStartUpSplash();
    AddDatabaseTemplate();
    FindHelpFiles();
    if (commandLine.m_bInstall) {
        CheckPrinterForSetUp();
        ShowInfo(nullptr, 0, "%s has been set up for you.", static_cast<LPCTSTR>(GetNameAndVersion()));
        RunSettingsCallbacks(FALSE);
        g_bSettingsChanged = FALSE;
        return FALSE;
    }
    if (!OpenFirstDatabase()) {
        HideSplashIfShown();
        return FALSE;
    }
    ShowMainWindow();
    OfferStartUpSuggestion();
    return TRUE;
}

void CKnApp::ShowMainWindow()
{
    if (m_pMainWnd == nullptr)
        return;
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    m_pMainWnd->DragAcceptFiles(TRUE);
    // The keyboard starts at the list of records, whatever showed the first record in the
    // lower pane: every window of the start (the tutorial question, the Tip of the Day)
    // gives it back there when it closes, as any other window does.
    if (frame != nullptr)
        frame->FocusRecordList();
}

void CKnApp::ShowStartUpSplash()
{
    // The splash shows while the program starts, unless the tutorial question comes at the
    // end instead; a program started by another (Embedding, Automation) shows none.
    const CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    if (commandLine.m_bInstall || IsMessageTypeEnabled("RunTutorialPrompt", nullptr))
        return;
    SetSplashEnabled(commandLine.m_bShowSplash);
    ShowSplash();
}

void CKnApp::OfferStartUpSuggestion()
{
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr)
        return;
    // One suggestion at most: the tutorial question asked is the start's one box; the tip
    // shows only where no question was asked (no tutorials, one offered already, or the
    // question switched off with its answer No).
    if (g_aTutorials.GetSize() > 0 && !CKnDoc::s_bTutorialOffered) {
        const BOOL asked = IsMessageTypeEnabled("RunTutorialPrompt", nullptr);
        const CString question = ExpandTermsText(
            "Would you like to display a tutorial to help get started with ~AppName~?\n\nThe tutorials demonstrate "
            "how to add data and print a pedigree, how to import data from a text/CSV file, how to ~customise~ "
            "pedigrees and fields, and more.\n\nIf you have not used ~AppName~ before you are strongly recommended "
            "to use the tutorials, especially the 'First Steps' tutorial.");
        if (AskYesNoDefaultNo("RunTutorialPrompt", 0, "%s", static_cast<LPCTSTR>(question))) {
            CKnDoc::s_bTutorialOffered = TRUE;
            main->PostMessage(WM_COMMAND, ID_APP_TUTORIAL_FIRST);
            return;
        }
        if (asked)
            return;
    }
    if (g_nTipShowAtStartup && !GetCommandLineInfo().m_bInstall && !g_bTipPosted) {
        g_bTipPosted = TRUE;
        main->PostMessage(WM_COMMAND, ID_APP_TIP_OF_THE_DAY);
    }
}

void CKnApp::SetHelpFilePath(const char* path)
{
    m_strHelpFilePath = path != nullptr ? path : "";
    m_pszHelpFilePath = m_strHelpFilePath;
}

void CKnApp::WinHelp(DWORD_PTR dwData, UINT nCmd) { ShowHelp(MapHelpContext(static_cast<DWORD>(dwData)), nCmd); }

int CKnApp::ExitInstance()
{
    // The main window saves changed settings when it closes; what changed after that, or
    // in a run that never showed it, is kept too rather than lost.
    if (g_bSettingsChanged && GetSettingsCallbackCount() > 0) {
        RunSettingsCallbacks(FALSE);
        g_bSettingsChanged = FALSE;
    }
    FreeAppGlobals();
    // No database stays marked as open by a program that has ended.
    CDatabaseLock::ReleaseAll();
    if (m_bClassRegistered) {
        ::UnregisterClass(g_szInstanceWindowClass, AfxGetInstanceHandle());
        m_bClassRegistered = FALSE;
    }
    return CWinApp::ExitInstance();
}

namespace {

// The animals of the open database; null when none is open.
CReg* OpenAnimals(CWinApp& program)
{
    POSITION pos = program.GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        CDocTemplate* docTemplate = program.GetNextDocTemplate(pos);
        POSITION docPos = docTemplate->GetFirstDocPosition();
        while (docPos != nullptr)
            if (auto* database = dynamic_cast<CKnDoc*>(docTemplate->GetNextDoc(docPos)))
                return &database->GetAnimals();
    }
    return nullptr;
}

} // namespace

BOOL CKnApp::OnIdle(LONG lCount)
{
    BOOL more = CWinApp::OnIdle(lCount);
    // An open that had to wait for the main window (CKnAppDeferredFileOpenCmd).
    if (lCount == 0 && !g_strPendingDatabaseFile.IsEmpty() && m_pMainWnd != nullptr &&
        m_pMainWnd->GetSafeHwnd() != nullptr && m_pMainWnd->IsWindowVisible() && m_pMainWnd->IsWindowEnabled())
        m_pMainWnd->PostMessage(WM_COMMAND, ID_APP_DEFERRED_FILE_OPEN, 0);
    // The databases' idle work: autosave, the registers' idle steps, index verification.
    more |= CRegDoc::OnIdleAll(lCount);
    // Once the main window shows, the fonts of a first printed page are made ready, a
    // slice per call, so that the page does not wait for them; then, a database with
    // animals open, a first pedigree chart; input goes first.
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr && m_pMainWnd->IsWindowVisible())
        more |= PrepareFirstPageFonts() || (!IsFirstChartPrepared() && PrepareFirstChart(OpenAnimals(*this)));
    g_bSuppressDialogs = FALSE;
    return more;
}

BOOL CKnApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                              CDocTemplate* pTemplate)
{
    if (nIDSTitle == AFX_IDS_SAVEFILE && pTemplate != nullptr) {
        POSITION pos = pTemplate->GetFirstDocPosition();
        const auto* pDoc = pos != nullptr ? dynamic_cast<CKnDoc*>(pTemplate->GetNextDoc(pos)) : nullptr;
        if (pDoc != nullptr && pDoc->IsAutosaving()) {
            CString title;
            title.LoadString(IDS_AUTOSAVE_DATABASE_AS);
            return pTemplate->DoPromptFileName(fileName, bOpenFileDialog, ExpandTermsText(title));
        }
    }
    // Open starts in the folder of the database that is open, where its neighbours are.
    if (nIDSTitle == AFX_IDS_OPENFILE && pTemplate != nullptr && fileName.IsEmpty()) {
        POSITION pos = pTemplate->GetFirstDocPosition();
        const CDocument* pDoc = pos != nullptr ? pTemplate->GetNextDoc(pos) : nullptr;
        CString folder;
        if (pDoc != nullptr && !pDoc->GetPathName().IsEmpty() && SplitPath(pDoc->GetPathName(), &folder, nullptr) &&
            !folder.IsEmpty()) {
            CString title;
            title.LoadString(AFX_IDS_OPENFILE);
            fileName = folder;
            if (pTemplate->DoPromptFileName(fileName, TRUE, title))
                return TRUE;
            fileName.Empty();
            return FALSE;
        }
    }
    return CWinApp::DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

BOOL CKnApp::IsIdleMessage(MSG* pMsg)
{
    if (!CWinApp::IsIdleMessage(pMsg))
        return FALSE;
    // Moving or clicking the mouse never starts the idle work again.
    const UINT message = pMsg->message;
    if ((message >= 0x200 && message <= 0x20E) || (message >= 0xA0 && message <= 0xA9))
        return FALSE;
    return TRUE;
}

BOOL CKnApp::PreTranslateMessage(MSG* pMsg)
{
    // The click or key that closes the splash does nothing else.
    if (SplashPreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
        CWnd* focus = CWnd::GetFocus();
        CWnd* main = AfxGetMainWnd();
        if (focus != nullptr && focus->GetDlgCtrlID() != IDC_FIND_BOX && main != nullptr &&
            GetOwningFrameOrDialog(focus) == main) {
            const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
            main->PostMessage(WM_COMMAND, shift ? ID_RECORD_DELETE_MULTIPLE : ID_RECORD_DELETE, 0);
            return TRUE;
        }
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

int CKnApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    if ((nType & MB_ICONMASK) == 0) {
        const UINT buttons = nType & MB_TYPEMASK;
        if (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL || buttons == MB_YESNO)
            nType |= MB_ICONEXCLAMATION;
    }
    CWnd* owner = AfxGetMainWnd();
    const CString caption = !m_strAppName.IsEmpty() ? m_strAppName : g_strProgramName;
    return ::MessageBox(owner != nullptr ? owner->GetSafeHwnd() : nullptr, lpszPrompt, caption, nType);
}

CDocument* CKnApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    const CString path = lpszFileName != nullptr ? lpszFileName : "";
    CDocument* document = CWinApp::OpenDocumentFile(path.IsEmpty() ? nullptr : static_cast<LPCTSTR>(path));
    if (document == nullptr || path.IsEmpty())
        return document;
    // The file opened, as the kernel found it: "link/.." is not the folder its text names.
    const CString opened = document->GetPathName().IsEmpty() ? path : document->GetPathName();
    WarnAboutOpenedFile(opened);
    // A database opened read-only is never written over by this version.
    if (auto* database = dynamic_cast<CKnDoc*>(document); database != nullptr && !database->IsOpenedReadOnly()) {
        const CString oldVersion = database->GetOldVersionText();
        if (!oldVersion.IsEmpty())
            OfferCopyOfOldVersionFile(opened, oldVersion, m_strVersion);
    }
    return document;
}

void CKnApp::OnPreferences()
{
    CPrefSettingsSheet sheet(AfxGetMainWnd());
    if (sheet.DoModal() != IDOK)
        return;
    PassPreferencesToRecords();
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        POSITION docPos = docTemplate->GetFirstDocPosition();
        while (docPos != nullptr) {
            CDocument* document = docTemplate->GetNextDoc(docPos);
            // The preferences leave the forms as they are (hint 1); the record shown is
            // recorded once, after every view has caught up.
            if (auto* database = dynamic_cast<CRegDoc*>(document))
                database->UpdateAllViewsAndRecordHistory(1);
            else
                document->UpdateAllViews(nullptr, 1);
        }
    }
}

BOOL CheckPrinterForSetUp()
{
    CPrinterConfig config;
    CPrinterData printer;
    if (printer.SetUpPrinter(config, 0).IsEmpty())
        return TRUE;
    ShowWarning(nullptr, 0, "%s",
                "Your computer either does not have a printer set up, or there is a problem accessing it.\n\nPrint "
                "operations will be unavailable.");
    return FALSE;
}

BOOL CheckScreenSize(int width, int height)
{
    if (width >= 800 && height >= 600)
        return TRUE;
    ShowWarning(nullptr, 0,
                "Stirpex requires a minimum display resolution of 800x600. Your computer is currently using "
                "%dx%d.\n\nWhen you click the OK button below Stirpex will exit.\n\nNOTE: You can normally adjust "
                "the screen resolution by using the Display option within the Windows Control Panel.\n\nPlease note "
                "also that if you use 800x600 you should also use the 'small fonts' setting. With a resolution "
                "greater than 800x600 the fonts size does not matter.\n\nOnce you have increased your display "
                "resolution you should reinstall Stirpex to continue.",
                width, height);
    return FALSE;
}

CString GetOpenedFileDisplayName(const char* path)
{
    CString folder, name;
    SplitPath(path, &folder, &name);
    if (folder.GetLength() >= 3 && folder[1] == ':') {
        CString display;
        display.Format("'%s' on drive %c:", static_cast<LPCTSTR>(name), toupper(static_cast<unsigned char>(folder[0])));
        return display;
    }
    return CString(path);
}

void WarnAboutOpenedFile(const char* path)
{
    const BOOL exists = FileExists(path);
    const BOOL readOnly = exists && !IsWritableFile(path);
    const BOOL removable = exists && IsOnRemovableDrive(path);
    if (!readOnly && !removable)
        return;
    const CString display = GetOpenedFileDisplayName(path);
    if (readOnly) {
        ShowInfo("WarnOpenReadOnlyFile", 0,
                 "%s is a read only file, and so any changes you make cannot be saved to this location.\n\nYou will "
                 "need to use 'Save As' on the Database menu to save the database elsewhere if you wish to keep any "
                 "changes you make.",
                 static_cast<LPCTSTR>(display));
    } else if (g_bLoadLastFile) {
        ShowInfo("WarnOpenRemovableFile", 0, "%s",
                 static_cast<LPCTSTR>(ExpandTermsText(
                     display + " is stored on removable media.\n\nPlease be aware that because you have the 'Load "
                               "most recently used ~animal~ database at startup' preference setting enabled, you "
                               "should ensure that you keep this media accessible in the computer next time you run "
                               "~AppName~ if you want the file to be automatically re-opened.\n\nAlternatively you "
                               "might want to use 'Save As' on the Database menu to save the database to a fixed "
                               "drive.")));
    }
}

void OfferCopyOfOldVersionFile(const char* path, const char* oldVersion, const char* currentVersion)
{
    const CString question = ExpandTermsText(
        "%s was last written by an earlier version of ~AppName~ (%s).\n\nIf you save this file with the current "
        "version (%s), you won't be able to re-open it again with the old version.\n\nWould you like to save a copy "
        "of this file, should you ever want to re-open it with the old version?");
    CString text;
    text.Format(question, path, oldVersion, currentVersion);
    if (!AskYesNo("WarnOpenFileWrittenByOldVersion", 0, "%s", static_cast<LPCTSTR>(text)))
        return;
    CString filter = ExpandTermsText("~FixedAnimal~ Database (*.~ext~)|*.~ext~|All Files (*.*)|*.*||");
    for (;;) {
        CFileDialog dialog(FALSE, nullptr, path, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, filter);
        dialog.m_ofn.lpstrTitle = "Save As";
        if (dialog.DoModal() != IDOK)
            return;
        const CString target = dialog.GetPathName();
        if (target.CompareNoCase(path) == 0) {
            ShowWarning(nullptr, 0, "%s",
                        "Source and destination file paths are the same.\n\nYou need to save it using a different "
                        "file name.");
            continue;
        }
        // The copy asks before it overwrites and reports its own errors; a copy that
        // did not happen asks for another name.
        CCopyFiles copy;
        copy.m_bRemoveCopiesOnFailure = TRUE;
        copy.AddFile(path, target);
        if (copy.Copy(nullptr, "Save Old Version Database", kOldVersionCopyIconId))
            return;
    }
}
