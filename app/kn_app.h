// CKnApp: the application. InitInstance runs the whole start-up: the settings
// root and the wording, the command line, folders and error log, the
// refusal of a second copy, the settings and start-up tables, the record
// types, the document template, and the first database in the main window.
// The idle pass, the message box, the exit and the opening of a database
// file with its warnings are its other overrides.
#pragma once

#include "app/second_start.h"
#include "platform/gui/win_app.h"

class CKnApp : public CWinApp {
public:
    CKnApp();
    ~CKnApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    // Save As while an autosave runs is titled "Autosave ~AppName~ Database As".
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override;
    BOOL IsIdleMessage(MSG* pMsg) override;
    // Delete pressed anywhere in the main window but the find box deletes the
    // selected record (with Shift, several records).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;
    // A help request: the help file at the topic, or a message that it is missing.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001) override;
    void SetHelpFilePath(const char* path);

    // The application name (the expanded title), kept as a copy of its own.
    void SetAppName(LPCTSTR title);
    CString GetProductName() const { return m_strAppName; }
    // The application name + ", v" + the version text.
    CString GetNameAndVersion() const;
    const CString& GetVersionText() const { return m_strVersion; }

    // ---- the start-up's stages, in their order (InitInstance runs them all)
    // The product terms, the title, the settings root (with the previous
    // version's settings carried over) and the British or American wording.
    void SetUpSettingsAndWording();
    // The program's folder and name, the command line, the data folder,
    // the terminology and the error log. FALSE, after telling the user, when there
    // is no data folder the program can keep.
    BOOL FindProgramFiles();
    // The defaults, the preferences and every other setting, the record
    // types and the start-up tables; FALSE when the program cannot run.
    BOOL LoadSettingsAndTables();
    // The splash, as the command line and the tutorial question's setting allow.
    void ShowStartUpSplash();
    // The document template with the main window.
    void AddDatabaseTemplate();
    // Opens the last database when the command line names none and the
    // preference asks for it, else what the command line says; a database
    // that does not open leaves a new one. FALSE when not even that works.
    // The databases saved when the last desktop session ended are offered
    // back first. A database chosen in place of one that did not open (a
    // previous version offered for a damaged file) opens at once, instead of a
    // new one.
    BOOL OpenFirstDatabase();
    // The main window with its menu, shown, taking files dropped on it.
    void ShowMainWindow();
    // At most one suggestion after the start: a tutorial when there are
    // tutorials and none was offered yet, else the tip of the day when it is
    // wanted.
    void OfferStartUpSuggestion();

protected:
    // Configure > Preferences: the sheet; the views show the changes.
    afx_msg void OnPreferences();
    DECLARE_MESSAGE_MAP()

private:
    // OpenFirstDatabase without the database chosen meanwhile.
    BOOL OpenStartingDatabase();
    // After a first database that did not open: the file the user chose in its place,
    // else a new database.
    BOOL OpenChosenOrNewDatabase();
    // Tells the user that the data folder cannot be had, and why.
    static void RefuseDataFolder();

    CString m_strAppName;
    CString m_strVersion;
    CString m_strHelpFilePath;
    BOOL m_bClassRegistered;
};


// The display check: FALSE (after saying why) on a screen smaller than 800 x 600.
BOOL CheckScreenSize(int width, int height);
// The set-up run's printer check: FALSE (after saying so) when the default
// printer cannot be made ready for printing.
BOOL CheckPrinterForSetUp();

// How a database is named in the opening warnings: its path, or for a
// Windows path on a drive "'name' on drive X:".
CString GetOpenedFileDisplayName(const char* path);
// The read-only and removable-media warnings after a database was opened.
void WarnAboutOpenedFile(const char* path);
// An older version wrote the database: offers to keep a copy of the file
// before this version overwrites it.
void OfferCopyOfOldVersionFile(const char* path, const char* oldVersion, const char* currentVersion);

CKnApp* GetKnApp();
