// CKnDoc: the program's database document, on top of the registers document. It holds
// the contact register (0) and the animal register (1), the contact-titles collection,
// the title-highlight style, the database's own terminology, what it learnt when an old
// build wrote the file, and the autosave state; it reads and writes the document header
// that comes before the register-document block (document/file_format.h).
#pragma once

#include "document/document_command_ids.h"
#include "document/reg_doc.h"
#include "storage/reg.h"

#include <memory>
#include <vector>

class CConfigObject;
class CConfigObjectMapMgr;
class CKnDocConfigObjectMapMgr;
class CKnDocSettings;

class CKnDoc : public CRegDoc {
    DECLARE_DYNCREATE(CKnDoc)
public:
    static constexpr WORD HEADER_MAGIC = 0xFD13;
    static constexpr WORD HEADER_VERSION = 12;
    static constexpr DWORD BUILD_NUMBER = 420;
    static constexpr const char* APPLICATION_ID = "rovudored";
    // The header versions from which the build number, the ignored text and the
    // terminology are stored, and below which the file needs the automatic check.
    static constexpr WORD FIRST_VERSION_WITH_BUILD = 1;
    static constexpr WORD FIRST_VERSION_WITH_TEXT = 3;
    static constexpr WORD FIRST_VERSION_WITH_TERMINOLOGY = 4;
    static constexpr WORD FIRST_VERSION_WITHOUT_CHECK = 10;

    CKnDoc();
    ~CKnDoc() override;

    CReg& GetContacts() { return m_contacts; }
    CReg& GetAnimals() { return m_animals; }
    CKnDocConfigObjectMapMgr* GetContactTitles() const { return m_pContactTitles; }
    // The style of champion titles; null until text output installs its kind.
    CConfigObject* GetTitleHighLight() const { return m_pTitleHighLight.get(); }
    void SetTitleHighLight(std::unique_ptr<CConfigObject> pHighLight);
    // Kept with the file among the named values under this name, unless it is the default.
    static constexpr const char* TITLE_HIGHLIGHT_VALUE_NAME = "TitleHighlight";

    // ---- configuration data by kind (EKnDocMapMgr, document/kn_doc_map_mgr.h)
    // The kind's name, terms expanded; empty outside 0 to 21.
    static CString GetMapMgrName(int nKind);
    // The collections (leaf kinds) of a kind, in order; `pbFormTemplates` is set when
    // they include form templates.
    static void ExpandMapMgrKinds(std::vector<int>& kinds, int nKind, BOOL* pbFormTemplates);
    static BOOL HasMapMgrKinds(int nKind);
    // The collection of a leaf kind; null for a group or an unknown value.
    CConfigObjectMapMgr* GetMapMgr(int nKind) const;
    // Import from another database chosen in a file dialog: replace the collections,
    // select objects or (for a source that asks for it) merge; nothing changes when the
    // file is not a database or is damaged (the open reports it).
    void ImportConfigData(int nKind);
    // The import from an opened source database, from the question on.
    void ImportConfigDataFrom(int nKind, CKnDoc& source, const char* pszPath);
    // Opens a database as an import source; null when it cannot be read (reported).
    std::unique_ptr<CKnDoc> OpenImportSource(const char* pszPath);
    // Back to the built-in set, after asking.
    void ResetConfigData(int nKind);

    // ---- the first use of a new database (kn_doc_first_use.cpp)
    // Starts an empty database, asks how it starts (importing text/CSV data, the sample
    // data or empty) and makes it so, with default per-database settings, the autosave
    // advice when no sample was added and the views' first update; the import goes back
    // to the question when it is not completed. FALSE when the empty database cannot be
    // made.
    BOOL RunFirstUse();
    // "New Database", with "Record Types To Import" for an import: FIRST_USE_IMPORT,
    // FIRST_USE_SAMPLE or FIRST_USE_EMPTY (also for Cancel). The importing tutorial is
    // offered unless bTutorialOffered says this first use offered it already (it is set
    // when offered).
    int AskHowToStart(BOOL& bImportContacts, BOOL& bTutorialOffered);
    // The importing tutorial found at start-up (empty: none) and whether the user read
    // it in this run.
    static CString s_strImportingTutorialPath;
    static BOOL s_bImportingTutorialShown;
    // A tutorial was offered in this run, here or by the program's start-up question;
    // the start-up does not ask again.
    static BOOL s_bTutorialOffered;

    // ---- contacts' addresses (kn_doc_cmds.cpp)
    // Some contact has an e-mail address, a web address.
    BOOL HasEmailAddresses();
    BOOL HasWebSites();
    // The first contact with these names (an empty part: that name unset), 0x100000
    // when none.
    DWORD FindContactByName(LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname);
    // The drop-down menus of the contacts recently e-mailed and of the web sites recently
    // visited (newest first); a chosen entry goes first again and its address opens.
    // With no entry that has an address, the list dialog runs instead.
    void ShowRecentEmailAddressesMenu();
    void ShowRecentWebSitesMenu();

    // ---- the sample data of a new database (kn_doc_sample_data.cpp)
    // Adds the sample contacts, then the sample animals, in one bulk transaction that
    // counts as no change of the new database.
    void AddSampleData();

    // ---- the database's own terminology
    BOOL HasOwnTerminology() const { return m_bHasOwnTerminology; }
    void SetHasOwnTerminology(BOOL bOwn) { m_bHasOwnTerminology = bOwn; }
    CNamedStringMap& GetTerminology() { return m_terminology; }

    // ---- what the file told about the build that wrote it
    // The loaded file was written by a build older than this one, or by a header of
    // version 0.
    BOOL IsOldBuild() const { return m_bOldBuild; }
    // "1.0" for a version-0 header, else the build as "4.10" for 410; empty otherwise.
    const CString& GetOldVersionText() const { return m_strOldVersion; }
    static CString FormatBuildVersion(DWORD nBuild);
    // ---- the file's life (kn_doc_file.cpp)
    // The temporary file a save writes first, in the database's folder.
    static constexpr const char* SAVE_TEMPORARY_NAME = "_$v4n3w3.585";
    void PostInitUpdate();
    // A new database: the settings of the one left are saved, then the first-use step.
    BOOL OnNewDocument() override;
    // Opens the file with a progress window; the settings of the database left are saved
    // and those of the opened one loaded. A file that cannot be read leaves an empty
    // database with default settings (the failure reported). A file another copy has
    // open (CDatabaseLock) is opened read-only when the user wants it so; otherwise
    // nothing is opened and the database open before stays as it was (FALSE).
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Writes "_$v4n3w3.585" beside the file and flushes it to the disk, then moves the
    // file and its previous versions aside (CPreviousVersions) and puts the new file in
    // its place; any failure puts every file back and tells the user. Reminds the user to
    // make a backup when the last one is over a week old.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Saves the database's settings and lets go of the file's mark, then closes.
    void OnCloseDocument() override;
    // The registers' idle step, then the autosave, then one step of the background
    // verification of the indexes.
    BOOL OnIdle(LONG lCount) override;
    // The advice about autosave shown after a database was made (bNew) or opened.
    void ShowAutoSaveAdvice(BOOL bNew);
    // TRUE when Windows may end the session now; otherwise the block reason is set.
    BOOL QueryEndSession(CWnd* pWnd);
    // Runs the autosave (the command's handler).
    void FileAutoSave();
    // An autosave is running: an untitled database's file prompt is titled for it.
    BOOL IsAutosaving() const { return m_bAutosaving; }
    BOOL IsSavingAutomatically() const override { return m_bAutosaving; }
    int GetVersionsKeptBySave() const override { return s_nBackupCount; }
    // The per-database settings of the given path, or of the current one.
    void LoadDocSettings(LPCTSTR pszPath);
    void SaveDocSettings();
    CKnDocSettings& GetKnDocSettings();
    // A contact e-mailed or whose web site was visited goes first in its recently used
    // list.
    void AddRecentEmailAddress(LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname, LPCTSTR pszAddress);
    void AddRecentWebSite(LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname, LPCTSTR pszSite);

    // ---- preferences the application loads
    // "AutoSaveMinutes": 0 or less switches autosave off (default 5).
    static int s_nAutoSaveMinutes;
    // "BackupCount": previous versions kept beside the file (default 2, at most 9).
    static int s_nBackupCount;

    // ---- autosave state
    BOOL m_bAutosavedFile;
    BOOL m_bAutosaveArmed;
    LONGLONG m_nAutosaveDeadline;
    // A Windows shutdown-block reason is registered for this document.
    BYTE m_bShutdownReasonSet;

    // ---- the end of the desktop session
    // When the session ends (bEnding) with unsaved changes, writes the whole
    // database as a saved session in the data folder, with its description, for
    // the next start to offer back; changed program settings are saved first.
    // The database's own file and its modified flag are left alone; the file's mark
    // goes when the session ends. Answers the session file written (empty for none).
    CString SaveSessionAtShutdown(CWnd* pMainWnd, BOOL bEnding, const char* pszDataFolder);
    // The record additions, updates and deletions of every register since the
    // database was opened.
    int CountRegisterChanges() const;

    // ---- CRegDoc
    CString GetFileErrorCaption() const override;
    using CRegDoc::GetSpecialFieldText;
    CString GetSpecialFieldText(LPCTSTR pszName, const CStringArray& params, int nMode) const override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL AnswerReadFindings(const CDatabaseReadFindings& findings, EReadPurpose nPurpose = READ_TO_OPEN) override;
    // A file whose bytes an open read and refused (kn_doc_damaged_file.cpp) is told with
    // the copies kept of it (FindKeptCopies), and the newest of them that reads is offered
    // for opening instead, once this open has ended (GetDocumentProgram); the damaged
    // file is left as it is. A file that says a later version wrote it may be sound: the
    // offer is for the case that it is damaged, and its default is No. Repair Database is
    // named for a file that opens with damaged records. A file that could not be read,
    // and an import source, is told as the registers document tells it.
    void ReportRefusedFile(LPCTSTR pszPath, CException* pCause) override;
    // Adds the header's part: the title-highlight style, the database's own terminology
    // and what the file told about the build that wrote it.
    void SwapContents(CRegDoc& other) override;

protected:
    afx_msg void OnFileSaveCmd();
    afx_msg void OnFileAutoSaveCmd();
    // Tells of the damaged records met since the last time, then shows them as damaged.
    afx_msg void OnShowDamagedRecordsCmd();
    DECLARE_MESSAGE_MAP()
    // The document header, the register-document block and the rules for files of older
    // builds.
    void ReadDatabase(CArchive& ar, CDatabaseReadFindings& findings) override;

private:
    // No file, no read-only mark, and the title of a new database: a save asks for a name
    // and nothing names the file that was open.
    void BecomeUntitled();
    // The message and offer for the damaged file at `pszPath`, refused with `strDamage`;
    // `bLaterVersion`: it says a later version wrote it, and may be sound.
    void OfferKeptCopy(LPCTSTR pszPath, const CString& strDamage, BOOL bLaterVersion);
    void StoreHeader(CArchive& ar);
    // Reads and checks the header's magic, version, application and build (the
    // CPromptException of the first that does not fit this build).
    static void ReadHeaderStart(CArchive& ar, WORD& nVersion, DWORD& nBuild);
    // The whole header up to the register-document block: its start, the ignored text
    // and the database's own terms.
    void ReadHeaderBeforeRegisters(CArchive& ar, WORD& nVersion, DWORD& nBuild);
    void StoreTitleHighLight();
    void ReadTitleHighLight();
    void RemindOfBackup();
    void ApplyAfterLoadRules(WORD nVersion, DWORD nBuild, CDatabaseReadFindings& findings);
    void DeleteKnDocContents();

    CReg m_contacts;
    CReg m_animals;
    CKnDocConfigObjectMapMgr* m_pContactTitles;
    std::unique_ptr<CConfigObject> m_pTitleHighLight;
    BOOL m_bOldBuild;
    CString m_strOldVersion;
    BOOL m_bHasOwnTerminology;
    CNamedStringMap m_terminology;
    BOOL m_bAutosaving;
};
