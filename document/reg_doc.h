// CRegDoc: the registers document, the lower of the database document's two layers. It
// knows nothing of animals or contacts: it holds any number of registers (not owned:
// the derived document holds them), the document-level collections of configuration
// objects, the flags and named values that travel with the file, and it reads and writes
// the register-document block of the database file (document/file_format.h).
//
// Record changes run in transactions (the storage engine's change periods, storage/
// reg_doc_base.h) inside batches of record changes; the document answers the storage
// engine's hooks with its modified flag, its extensive-changes flag and its views.
//
// Every open document is listed in one global list, which the application's idle pass
// walks.
//
// Another copy of the program may have the same file open (another login, another user,
// another computer on a shared folder). The document marks the file it has open
// (CDatabaseLock) and opens a file another copy has marked only read-only, after asking;
// and it remembers the file it read or last wrote (CFileIdentity), so that a save never
// writes over what another copy saved since without asking first.
#pragma once

#include "document/database_lock.h"
#include "document/reg_doc_history.h"
#include "document/reg_doc_settings.h"
#include "foundation/named_string_map.h"
#include "foundation/owning_ob_array.h"
#include "platform/core/file_identity.h"
#include "platform/gui/document.h"
#include "record_ui/record_navigation.h"
#include "storage/reg_doc_base.h"

#include <functional>
#include <memory>
#include <vector>

class CConfigObjectMapMgr;
class CEnt;
class CEntCompareData;
class CEntMatchData;
class CRegIndexColItemArray;
class CRegViewSearch;
class CProgressWnd;
class CReg;
class CRegDocConfigObjectMapMgr;

// What reading a database file found that the user is told of or asked about. The
// readers only note it; the questions come once the read has returned and the file is
// closed (CRegDoc::AnswerReadFindings).
struct CDatabaseReadFindings {
    // The register-document block is older than version 2: its indexes are rebuilt if
    // the user agrees; No ends the program (an open) or the test of the file.
    BOOL bOldRegisterBlock = FALSE;
    // The file's name, for that question.
    CString strFileName;
    // The header is of the first version: the user is told that the indexes are rebuilt.
    BOOL bFirstHeaderVersion = FALSE;
    // Written by an older build: the user is told that opening may take long, unless the
    // file asks to keep quiet about it (bOldBuildNotice), and the views are brought up to
    // date first.
    BOOL bOldBuild = FALSE;
    BOOL bOldBuildNotice = FALSE;
};

// How reading a database file ended.
enum EDatabaseRead : int {
    DATABASE_READ = 0,
    // The file is empty: an empty database with nothing to save yet.
    DATABASE_READ_EMPTY_FILE,
    // The file could not be opened, or its contents were refused; the user was told and
    // the database is empty.
    DATABASE_NOT_READ,
};

struct CDatabaseReadResult {
    EDatabaseRead nStatus = DATABASE_NOT_READ;
    CDatabaseReadFindings findings;
    // The file read, as the kernel names it (its opened file's own path): whatever
    // spelling led to it. Empty when it has no such path (bytes in memory, say).
    CString strReadPath;
    BOOL IsRead() const { return nStatus != DATABASE_NOT_READ; }
};

// How a database file is read (CRegDoc::ReadWholeFile).
struct CDatabaseReadOptions {
    // The status line of a progress window with a bar ("Testing %s", the path put in)
    // and its picture; without a format no window shows.
    LPCTSTR pszProgressFormat = nullptr;
    UINT nIconId = 0;
    // An empty file is an empty database (an open); otherwise it is refused as a file cut
    // short.
    BOOL bEmptyFileIsDatabase = FALSE;
    // Runs when the file is refused, with its path and the cause: the user is told, or
    // nothing is said (none given).
    std::function<void(LPCTSTR, CException*)> refused;
};

// Why the findings of a read are answered: an open goes on to use the database, a test
// only proves that the file reads.
enum EReadPurpose : int {
    READ_TO_OPEN = 0,
    READ_TO_TEST,
};

// Texts of the file's sharing with other copies (reg_doc_file.rc).
#define IDS_DATABASE_IN_USE 2020
#define IDS_DATABASE_CHANGED_ON_DISK 2021
#define IDS_DATABASE_CHANGED_NOT_AUTOSAVED 2022
#define IDS_DATABASE_IN_USE_NOT_REPLACED 2023
#define IDS_READ_ONLY_TITLE 2024
#define IDS_READ_ONLY_NOT_AUTOSAVED 2025
#define IDS_SAVING_INTO_VERSION 2026
#define IDS_SAVING_INTO_VERSION_IN_USE 2027
#define IDS_VERSION_NOT_AUTOSAVED 2028
#define IDS_SAVING_INTO_OTHER_VERSION 2029
#define IDS_KEPT_AS_NEWEST_VERSION 2030
#define IDS_SAVING_INTO_VERSION_PLACE 2031
#define IDS_SAVING_INTO_VERSION_OVER_LATER_WORK 2032
#define IDS_LATER_WORK_KEPT_WHILE_NONE_KEPT 2033
#define IDS_LATER_WORK_DELETED_BY_NEXT_SAVE 2034
#define IDS_LATER_WORK_DELETED_BY_LATER_SAVE 2035
#define IDS_VERSION_PLACE_NOT_AUTOSAVED 2036

class CRegDoc : public CDocument, public CRegDocBase, public CRecordNavigation {
    DECLARE_DYNAMIC(CRegDoc)
public:
    static constexpr WORD BLOCK_MAGIC = 0xFD0C;
    static constexpr WORD BLOCK_VERSION = 6;
    // Flag bits stored in the file. The program never sets them itself; it keeps what
    // the file holds.
    static constexpr DWORD FLAG_NO_OLD_BUILD_INFO = 0x4;
    static constexpr DWORD FLAG_OMIT_COLLECTIONS = 0x8;

    CRegDoc();
    ~CRegDoc() override;
    CRegDoc(const CRegDoc&) = delete;
    CRegDoc& operator=(const CRegDoc&) = delete;

    // Every document that exists, in the order they were made.
    static const std::vector<CRegDoc*>& GetDocuments();

    // ---- registers
    // Gives the register its four collections of configuration objects, its position
    // (the current count) and the document, and appends it; answers the position.
    int AddReg(CReg* pRegister);
    // Register i (0 contacts, 1 animals); outside 0..count-1 the class library's
    // invalid-argument exception.
    CReg* GetReg(int i) const;

    // ---- transactions of record changes
    // Begins a transaction: kind 1 for bulk operations (imports, sample data), 0 for
    // single changes. The modified and extensive-changes flags are remembered.
    void BeginTransaction(int nKind);
    // Commits or rolls back the open transaction. A commit sets the extensive-changes
    // flag once the registers have counted more than 4 record operations since the
    // database was opened; a roll back restores the records and both flags. FALSE when
    // the paging file of earlier record versions failed on the way (the user was told).
    BOOL EndTransaction(BOOL bCommit, CProgressWnd* pProgress = nullptr);
    BOOL IsInTransaction() const { return IsChangeOpen(); }

    // ---- collections of configuration objects, in file order
    // Appends the collection (the document owns it from now on) and gives it the
    // document.
    void AddCollection(CRegDocConfigObjectMapMgr* pCollection);
    int GetCollectionCount() const { return int(m_collections.GetSize()); }
    CRegDocConfigObjectMapMgr* GetCollection(int i) const;
    CRegDocConfigObjectMapMgr* GetPrinterConfigs() const { return m_pPrinterConfigs; }
    CRegDocConfigObjectMapMgr* GetTextStyles() const { return m_pTextStyles; }

    // ---- what travels with the file
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    CNamedStringMap& GetNamedValues() { return m_namedValues; }
    // The file position reached by the last load or save of the whole document (its
    // size), and the records of all registers then.
    DWORD GetFileSize() const { return m_dwFileSize; }
    int GetRecordCount() const { return m_nRecordCount; }
    // Total records of all registers now.
    int CountRecords() const;

    // ---- loading
    // While the document is only the source of an import: no progress, no settings, and
    // each register caches at most 100 records, trimmed back to 50.
    void SetImportSourceMode(BOOL bImportSource);
    BOOL IsImportSourceMode() const { return m_bImportSourceMode; }
    // Set when indexes were rebuilt or must be, so that the loaded database counts as
    // modified.
    BOOL IsRebuildNeeded() const { return m_bRebuildNeeded; }
    void SetRebuildNeeded(BOOL bNeeded = TRUE) { m_bRebuildNeeded = bNeeded; }
    // The file asked for every index to be rebuilt (written by an old version); the
    // index rebuild takes it up.
    BOOL IsIndexRebuildRequested() const { return m_bIndexRebuildRequested; }
    void RequestIndexRebuild();
    // The file asked for the automatic database check (written by an old version); the
    // open takes it up once the file is read.
    BOOL IsAutomaticCheckRequested() const { return m_bAutomaticCheckRequested; }
    void RequestAutomaticCheck();
    // After a successful open: runs the automatic database check the file asked for, or
    // rebuilds every index (without the check, and without a question, for an import
    // source), and clears both requests.
    void TakeUpLoadRequests();
    // After a successful open: the printer/paper configurations whose printer this computer
    // does not have are reset to the system default printer, and the user is told which.
    void ResetUnusablePrinterConfigs();
    // After a database was made new or opened: every collection adds its built-in
    // objects, then every register finishes loading.
    void NotifyLoaded();

    // ---- check and repair (reg_doc_repair.cpp)
    // Asks first (a run by the user always, an automatic run with more than 1,000
    // records), then runs the five phases over every register under a progress window
    // ("Repairing Database..." or "Checking Database...") and one batch of record
    // changes, marks the database modified and shows the repairs under "Database
    // Repairs", or "No errors found. Indexes rebuilt.". FALSE when the user declined.
    BOOL CheckAndRepair(BOOL bAutomatic) override;
    // Empties the History field of every record of every register after asking (No the
    // default), under a progress window whose Cancel stops after the running register.
    // The database counts as modified only when a field held text.
    void ClearHistoryFields();
    // A repair the background verification started: the database counts as modified.
    void OnIndexesRepairedByVerification() override { SetRebuildNeeded(); }

    // ---- the database's own settings (kept in the registry, not in the file)
    CRegDocSettings& GetDocSettings() { return *m_pDocSettings; }
    // Back to every default.
    void ResetDocSettings() { m_pDocSettings->Reset(); }
    CString GetCurrentIndexName(int nRegister) override { return m_pDocSettings->GetIndexName(nRegister); }
    void SetCurrentIndexName(int nRegister, LPCTSTR pszName) override
    {
        m_pDocSettings->SetIndexName(nRegister, pszName);
    }
    DWORD GetRememberedIndexPosition(int nRegister, LPCTSTR pszIndexName) override
    {
        return DWORD(m_pDocSettings->GetIndexPosition(nRegister, pszIndexName));
    }
    void RememberIndexPosition(int nRegister, LPCTSTR pszIndexName, DWORD nRecord) override
    {
        m_pDocSettings->SetIndexPosition(nRegister, pszIndexName, int(nRecord));
    }

    // ---- the file's life (reg_doc_file.cpp)
    // An empty database: contents reset, then set up as after an open.
    BOOL OnNewDocument() override;
    // Reads the file (shared for reading), then asks what the read found; FALSE after the
    // failure was reported, the database then empty. A file that needs its indexes
    // rebuilt counts as modified.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // The read alone: the file is read into a new document without views
    // (CreateReadTarget) and closed; only a complete read then replaces this database, in
    // one step: the document is cleared, the views told, and the database read taken
    // over (SwapContents). Until then every window shows the database left as it was.
    // Nothing is asked: what needs the user comes back as findings. A failure is
    // reported and leaves the database empty, as a new one. An import's source, itself
    // new and without views, is cleared and read in place.
    CDatabaseReadResult ReadDatabaseFile(LPCTSTR lpszPathName);
    // Tells the user why the file ReadDatabaseFile read was refused (as
    // ReportSaveLoadException does); the program's document says more of a damaged file.
    virtual void ReportRefusedFile(LPCTSTR pszPath, CException* pCause);
    // The one reading of a database file, for an open, a test of a file and the
    // locator's summary: the whole file into this document, new and shown by no window,
    // and the file closed (its identity kept in `pIdentity`). Nothing is asked: what
    // needs the user comes back as findings. A refused file leaves the document empty.
    CDatabaseReadResult ReadWholeFile(LPCTSTR pszPath, const CDatabaseReadOptions& options,
                                      CFileIdentity* pIdentity = nullptr);
    // The same from a file open at its start (bytes in memory, say), named by the path
    // given; the file is closed after the read.
    CDatabaseReadResult ReadWholeFile(CFile& file, LPCTSTR pszPath, const CDatabaseReadOptions& options,
                                      CFileIdentity* pIdentity = nullptr);
    // A new, empty document of this one's class, with the same registers and collections,
    // for a file to be read into aside; null when the class cannot make one (the file is
    // then read in place).
    virtual std::unique_ptr<CRegDoc> CreateReadTarget() const;
    // Exchanges everything the database file holds with a document of the same class:
    // every register's contents (CReg::SwapContents), the collections' contents, the
    // flags and named values, the file size and record count, and what the read asked
    // for (rebuild, index rebuild, automatic check, where the index verification
    // starts). The rest stays with each document: the views, path and title, the
    // modified flag, the history, the settings, the file's mark and identity, the
    // import-source mode. The derived document adds its own part.
    virtual void SwapContents(CRegDoc& other);
    // Asks and tells what the read found, in the file's order (the old register-document
    // block first). FALSE when the user declined to go on: an open then ends the program
    // (GetDocumentProgram), and where it does not (a test's program) the database read
    // is emptied; a test of a file only ends. A test is told nothing about opening.
    virtual BOOL AnswerReadFindings(const CDatabaseReadFindings& findings, EReadPurpose nPurpose = READ_TO_OPEN);
    // After the read: asks what it found, then sets the database up as opened (or as an
    // empty one when the read failed or the user declined). TRUE when it is open.
    BOOL FinishOpen(const CDatabaseReadResult& read);
    // Saves the current path, or asks for one when the database is untitled, its file
    // is read-only or it was opened read-only.
    BOOL DoFileSave() override;
    // Saves to the path, or to one the user chooses (none given, or after the answers
    // below). A previous version of a database is never saved into: the user chooses the
    // database or another name (CheckBeforeSavingIntoVersion). A file another copy has
    // open is never written over: the user is told who has it and asked for another name
    // (an autosave only tells, once). Writing over the file the database was read from or
    // last saved to first checks that nobody has changed it since (CheckBeforeOverwriting).
    // The mark that this copy has its file open moves to the file saved under another
    // name.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    // The close question: "Save changes to <name>?" with Yes, No and Cancel, asked a
    // second time after a No when the changes are extensive; without asking, Yes, when
    // "DontPromptToSave" is set. FALSE when the user cancelled or the save failed.
    BOOL SaveModified() override;
    static BOOL IsSavePromptSkipped() { return s_bDontPromptToSave; }
    // The document's part of the application's idle pass: the registers' idle step, at
    // most once a second (lCount 0 starts an idle period). TRUE while more idle time is
    // wanted.
    virtual BOOL OnIdle(LONG lCount);
    using CDocument::OnIdle;
    // Runs the idle step of every document; TRUE while one of them wants more.
    static BOOL OnIdleAll(LONG lCount);

    // ---- sharing the file with other copies of the program (reg_doc_file.cpp)
    // The file was opened read-only because another copy has it open: saving goes to
    // Save As, an autosave saves nothing (the user is told once), and the title says so.
    BOOL IsOpenedReadOnly() const { return m_bOpenedReadOnly; }
    void SetOpenedReadOnly(BOOL bReadOnly);
    // The mark that this copy has its file open; not held for a database opened
    // read-only, or one that has no file.
    const CDatabaseLock& GetDatabaseLock() const { return m_databaseLock; }
    void ReleaseDatabaseLock() { m_databaseLock.Release(); }
    // The file as it was read or last written, and its path; unknown for a database
    // that has no file.
    const CFileIdentity& GetFileIdentity() const { return m_fileIdentity; }
    const CString& GetFileIdentityPath() const { return m_strFileIdentityPath; }
    // The file at the path was just written: later saves compare with it.
    void NoteFileWritten(LPCTSTR pszPath);
    void ForgetFileIdentity();
    // Before the file at the path is written over: when it is the file the database was
    // read from or last saved to, and something else has been saved there since, the user
    // is asked whether to save over it (Yes), save under another name (No) or not save
    // (Cancel); an autosave saves nothing then and tells the user once. IDYES when the
    // save may go on.
    int CheckBeforeOverwriting(LPCTSTR pszPath);
    // The save going on writes over a file that the user agreed to replace: one that
    // changed since it was read, or the database a previous version is saved as. That
    // file is kept as the newest previous version.
    BOOL IsKeepingReplacedFile() const { return m_bKeepingReplacedFile; }
    // The file this copy has open and lets go of with the save going on, which gives the
    // database another path (a previous version saved as the database, say); empty when
    // there is none. A save moves such a version along as it moves the others.
    const CString& GetFileReleasedBySave() const { return m_strReleasedBySave; }
    // The file this copy has open (the file a link leads to), marked as open here; empty
    // when it holds none.
    CString GetFileHeld() const;
    // Before a save into a previous version of a database (a version opened as the
    // database, or a name Save As chose): the saves of that database move it along and in
    // the end delete it. The user is asked whether to save as the database instead, the
    // file there now being kept as its newest previous version (Yes: `strPath` becomes the
    // database's path), under another name (No: `strProposal` is the name the Save As
    // prompt then offers) or not at all (Cancel). When another copy has the database open,
    // only another name is offered; when the database being saved is not that database nor
    // one of its versions, the question says so and No is its default. Saving under the
    // name of a version's place that holds no version (a database of the user's named so)
    // is asked too, also when it is the file this copy opened: the database's next save
    // gives it a name of its own. An autosave saves nothing and tells the user once. IDYES
    // when the save may go on at `strPath`, and `*pbKeepReplaced` says whether the file
    // replaced there must be kept.
    //
    // When the database there holds other contents than the file this copy was read from
    // (a version it was saved from, or another version of it), work was saved there after
    // this copy was kept: the question says so, says when the saves to come delete it
    // once it is kept as a version, and No is its default.
    int CheckBeforeSavingIntoVersion(CString& strPath, CString& strProposal, BOOL* pbKeepReplaced);
    // The number of previous versions a save keeps ("BackupCount"). Base: none.
    virtual int GetVersionsKeptBySave() const { return 0; }
    // The question when another copy has the database open: TRUE to open it read-only.
    static BOOL AskToOpenReadOnly(LPCTSTR pszPath, const CDatabaseLockOwner& owner);
    // Says that the file cannot be replaced while another copy has it open.
    static void TellDatabaseInUse(LPCTSTR pszPath, const CDatabaseLockOwner& owner);
    // What stands at the name a database is to be saved or restored under when it is no
    // file a database can be written into ("a pipe (FIFO)", "a device", "a socket", "a
    // folder"), looked at where a link leads, never waiting on it; empty for a plain file,
    // a link to one, or nothing.
    static CString DescribeNoFileAt(LPCTSTR pszPath);
    // The save running is an automatic one. Base: never.
    virtual BOOL IsSavingAutomatically() const { return FALSE; }
    // The title of a database opened read-only says so.
    void SetTitle(LPCTSTR lpszTitle) override;

    // ---- preferences the application loads
    // "DontPromptToSave": closing saves the changes without asking (default off).
    static BOOL s_bDontPromptToSave;
    // The command line held "resetprinters": an opened database forgets its printer and
    // paper configurations.
    static BOOL s_bResetPrinters;

    // ---- the history of visited places (Go Back, Go Forward)
    CRegDocHistory& GetHistory() { return m_history; }
    // Records the place the active record view shows (see CRegDocHistory).
    void RecordCurrentInHistory();
    // The place the record view shows: its register, its index and its record; FALSE
    // when no view of the document is a record view.
    virtual BOOL GetActivePlace(CRegDocHistoryElt& place);
    // The search results of the register changed: their places leave the history.
    void RemoveSubsetHistoryElts(int nRegister) { m_history.RemoveSubsetHistoryElts(nRegister); }

    // ---- search results shown in a register's record view (reg_doc_search_results.cpp)
    // The record view of the register with its find and search side: the document's
    // view that has one for that register; null when the register has none.
    virtual CRegViewSearch* FindRegViewSearch(int nRegister);
    // Shows the record in its register's record view: selected in the index shown, or in
    // the register's index of all records when the shown one does not list it.
    BOOL GotoEnt(int nRegister, DWORD nRecord) override { return GotoEnt(nRegister, nullptr, nRecord); }
    BOOL UpdateEnt(int nRegister, DWORD nRecord) override;
    // The same in the index of that name (none: the index shown). Leaving an index other
    // than the search results for one that lists the record is asked first
    // ("PromptGotoNonActiveIndex"); FALSE when nothing was shown.
    BOOL GotoEnt(int nRegister, LPCTSTR pszIndexName, DWORD nRecord);
    // Brings the register's record view forward with the focus in its list; FALSE when
    // the register has none.
    BOOL ActivateRegView(int nRegister);
    // The register whose record view is shown; -1 when none.
    int GetActiveRegIndex();

    // ---- Go Back and Go Forward (reg_doc_navigation.cpp)
    // Goes to entry i of the history; from the newest place the place shown now is kept
    // first, so that Go Forward comes back to it.
    void GoToHistoryPosition(int i);
    // Shows the history entry's record (a beep when its register does not exist).
    void ShowHistoryElt(const CRegDocHistoryElt& entry);
    // The menu text of a history entry: the record's name, or "'<index>' index - empty".
    CString GetHistoryEltText(const CRegDocHistoryElt& entry);
    // Lists the records meeting the condition in the register's "subset" index, sorted
    // and with the columns given, titled "Search Results - " and the description (terms
    // expanded), and shows it in the register's view; FALSE, doing nothing, when the
    // register has no view, the view shows no index or there is no "subset" index.
    BOOL ShowSearchResults(CReg* pReg, const CEntMatchData& condition, const CEntCompareData& order,
                           const CRegIndexColItemArray& columns, LPCTSTR pszDescription);

    // ---- reports
    // Caption of load and save error boxes.
    virtual CString GetFileErrorCaption() const;
    // Text of a document-level field code of forms ("$" and the name in a field code),
    // formatted with the code's parameters for the output mode (1 export); an empty name
    // gives an empty text. Names other than the document's own go to the forms' special
    // field codes (CDocumentFormsLayer::ExpandSpecialFieldCode).
    virtual CString GetSpecialFieldText(LPCTSTR pszName, const CStringArray& params, int nMode) const;
    // The same without parameters, for display.
    CString GetSpecialFieldText(LPCTSTR pszName, const CEnt* /*pRecord*/) const
    {
        return GetSpecialFieldText(pszName, CStringArray(), 0);
    }
    // A register's field code "$" and a name reaches the document here.
    CString GetNamedValueText(const CString& strName, const CStringArray& params, int nOption) override
    {
        return GetSpecialFieldText(strName, params, nOption);
    }

    // ---- CDocument
    // Stores the database. A database file is read only by ReadWholeFile: an archive
    // that loads is refused (the class library's not-supported exception).
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;
    // Clearing the modified flag clears the extensive-changes flag too.
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    BOOL IsModified() override;

    // ---- the storage engine's hooks
    BOOL GetChangeMark() override { return HasExtensiveChanges(); }
    void SetChangeMark(BOOL bMark) override { SetExtensiveChanges(bMark); }
    void OnBatchEnded() override;
    void RepaintActiveView() override;
    // Updates every view with recording suppressed, then records the place shown.
    void UpdateAllViewsAndRecordHistory() override { UpdateAllViewsAndRecordHistory(0); }
    // The same with a hint for the views (bit 0: the registers' trees of forms stay).
    void UpdateAllViewsAndRecordHistory(LPARAM lHint);
    // A warning box about the paging file.
    void ShowPagingFailure(const CString& strText) override;
    void RemoveFromHistory(int nRegister, DWORD nRecord) override { m_history.RemoveHistoryElts(nRegister, nRecord); }
    void OnChangeCommitted() override { OnAfterChange(); }

protected:
    // The derived document's own kind of settings.
    void SetDocSettings(std::unique_ptr<CRegDocSettings> pSettings) { m_pDocSettings = std::move(pSettings); }
    // Runs at the end of each reading of the register-document block and at the end of
    // each committed transaction. Base: nothing.
    virtual void OnAfterChange() {}
    // Repaints the document's views, erasing their background.
    void RepaintViews();
    // A register-document block of version 0 holds this many collections, without a
    // count.
    int m_nImpliedCollectionCount;
    // Reads the whole file into the document as it is (cleared by the caller), noting
    // what needs the user in the findings; throws on a refused file. Base: the
    // register-document block.
    virtual void ReadDatabase(CArchive& ar, CDatabaseReadFindings& findings);
    // The register-document block, read into the document as it is.
    void ReadRegDocBlock(CArchive& ar, CDatabaseReadFindings& findings);
    // The mark that this copy has its file open, taken over from the open or save that
    // made it.
    CDatabaseLock m_databaseLock;

private:
    // CheckBeforeSavingIntoVersion for a file that no record names as a version: asked
    // when it stands in a version's place of a database beside it.
    int CheckBeforeSavingIntoVersionPlace(const CString& strPath, const CString& strTarget, CString& strProposal);
    // The database at the path holds work saved after the file this copy was read from
    // was kept: its contents are not those this copy started from.
    BOOL HoldsLaterWork(const CString& strDatabase) const;
    // What the saves to come do with the database there now once it is kept as the newest
    // previous version: the end of the question of a save over later work.
    CString DescribeFateOfKeptDatabase() const;
    void DeleteRegDocContents();
    // The same registers (record types and collections) and document collections: what
    // SwapContents can exchange with.
    BOOL HasLayoutOf(const CRegDoc& other) const;
    void StoreBlock(CArchive& ar);
    void ReadBlock(CArchive& ar, CDatabaseReadFindings& findings);
    void ReadCollections(CArchive& ar, WORD nVersion);
    void NoteFileDone(CArchive& ar);

    CRegDocConfigObjectMapMgr* m_pPrinterConfigs;
    CRegDocConfigObjectMapMgr* m_pTextStyles;
    COwningObArray m_collections;
    DWORD m_dwFileSize;
    int m_nRecordCount;
    DWORD m_dwFlags;
    BOOL m_bImportSourceMode;
    CNamedStringMap m_namedValues;
    BOOL m_bRebuildNeeded;
    BOOL m_bIndexRebuildRequested;
    BOOL m_bAutomaticCheckRequested;
    CRegDocHistory m_history;
    std::unique_ptr<CRegDocSettings> m_pDocSettings;
    LONGLONG m_nLastIdleSecond;
    CFileIdentity m_fileIdentity;
    CString m_strFileIdentityPath;
    BOOL m_bOpenedReadOnly = FALSE;
    BOOL m_bKeepingReplacedFile = FALSE;
    CString m_strReleasedBySave;
    // The user was told that the file changed and an autosave did not save.
    BOOL m_bToldFileChanged = FALSE;
    // The user was told that an autosave does not save into a previous version, or into
    // a version's place.
    BOOL m_bToldVersionNotAutosaved = FALSE;
    // The file in a version's place (no version) that the user agreed to save into since
    // this database was read.
    CString m_strAgreedVersionPlace;
    // The user of a database opened read-only was told that autosave does not save it.
    BOOL m_bToldNotAutosavedReadOnly = FALSE;
};
