// CImportDlg: the base of every import format's dialog (text files and the clipboard,
// GEDCOM, OPSX, another database). It owns what all formats share: the source (a file
// or the clipboard), the options and their dialog, automatic or manual mode, and the
// run itself. A format supplies the eight operations of its interface below: keep and
// edit its options, open and close its source, choose the record set of each pass and
// deliver one record at a time as field values (AddImportValue, DecodeImportItem).
//
// The run (OK) changes the database inside one change period of the bulk kind: each
// pass shows a modeless "Importing" dialog (CImportingDlg) that asks the format for
// each record, matches it against the register, adds, merges, skips or queues it, and
// links the queued records at the end of the pass. A run that is cancelled or fails
// takes every change back (the period is reverted), so nothing half-imported remains;
// a completed run commits the period and leaves the database modified. (A format whose
// source is damaged after whole records may end the pass there instead, as at the end
// of its records, so that those records are kept.)
//
// What a run finds wrong is gathered in one errors and warnings list, shown when the run
// ends: the format's own findings (records it could not read, characters it replaced)
// and, for a completed run, the pedigree faults the run brought in (CImportPedigreeCheck).
#pragma once

#include "fields/field_ids.h"
#include "interchange/import_options.h"
#include "interchange/import_pedigree_check.h"
#include "ui/file_chooser.h"
#include "ui/my_dialog.h"

#include <memory>
#include <vector>

class CFieldVal;
class CImportOptionsDlg;
class CImportingDlg;
class CProgressWnd;
class CReg;
class CRegDoc;
class CWaitCursor;

// How an import record or one of its links is applied.
enum EImportResolve : int {
    IMPORT_RESOLVE_INSERT = 0,         // a new record; for a link, a new target record
    IMPORT_RESOLVE_NO_DATA = 1,        // (links) the record says nothing of this link
    IMPORT_RESOLVE_MERGE_IMPORTED = 2, // merge, the imported values win
    IMPORT_RESOLVE_MERGE_EXISTING = 3, // merge, the existing values win
    IMPORT_RESOLVE_IGNORE = 4,         // leave the existing record as it is
    IMPORT_RESOLVE_OVERWRITE = 5,      // overwrite; for a link, link to the chosen record
    IMPORT_RESOLVE_EXAMINE = 6,        // stop at the record for the user to decide
};

class CImportDlg : public CMyDialog {
public:
    // The number of registers whose fields the run counts (contacts, animals).
    static constexpr int COUNTED_REGISTERS = 2;

    // How the last run ended.
    enum ERunOutcome : int {
        RUN_NOT_STARTED = 0,
        RUN_COMPLETED = 1,   // committed; the dialog ended with OK
        RUN_STAYED_OPEN = 2, // nothing imported, cancelled or failed: every change taken back
    };

    CImportDlg(CRegDoc* pDoc, UINT nTemplateId, CWnd* pParent = nullptr);
    ~CImportDlg() override;

    // The first import dialog after the program started shows the "ImportLegalWarning"
    // message before it opens.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // ---- the format interface
    // Stores the format's options in the database's settings and prepares the passes;
    // called first in the run, once the dialog's data are taken over.
    virtual void SaveOptions() = 0;
    // The format's options dialog over a copy of the options (the caller owns it).
    virtual CImportOptionsDlg* CreateOptionsDlg() = 0;
    // Every options field, the format's own included.
    virtual void CopyOptions(CImportOptions& destination, const CImportOptions& source) = 0;
    // Opens the source (null: the clipboard); an error text, empty on success, shown to
    // the user as it is.
    virtual CString OpenSource(LPCTSTR pszFileName) = 0;
    // Releases the source; may be called twice after a run that imported nothing.
    virtual void CloseSource(LPCTSTR pszFileName) = 0;
    // Makes pass n current, reading from its first record; FALSE when there is no pass
    // n. The base has pass 0 only.
    virtual BOOL SelectPass(int nPass);
    // Fills the current import record with the next record of the pass; FALSE at the
    // end of the pass, or on a failure, which sets bError.
    virtual BOOL ReadNextRecord(BOOL& bError) = 0;
    // Whether the source can give that field of the record itself (nLink 0) or of the
    // record a link points to. The base: no.
    virtual BOOL SourceHasField(EField nLink, EField nField);

    // ---- filling the current import record (the formats call these)
    // Takes the value: the import record's register becomes pRegister, and the value
    // replaces the one of the same field and link or is appended. Texts lose their
    // accents when the options ask for it.
    void AddImportValue(CReg* pRegister, CFieldVal* pValue, EField nLink);
    // Decodes a source text through an import column: nField the field it fills (a link
    // field for a column that describes the linked record, whose field nTargetField it
    // fills), the column's options text and a value of the field's kind that decodes.
    // Field 1 ("Ignore Field") decodes nothing. A text that does not decode leaves the
    // field not set, after asking the user unless the run is automatic or the user
    // chose to ignore such errors. FALSE, with bCancel set, only when the user cancels
    // the whole import.
    BOOL DecodeImportItem(EField nField, EField nTargetField, LPCTSTR pszParameters, CFieldVal& prototype,
                          LPCTSTR pszText, BOOL& bCancel);
    // Empties the program's cache of lookup tables (every import dialog does so when it
    // is made and when it ends).
    static void ClearLookupTables();

    // ---- the run (the dialog's OK)
    void RunImport();
    ERunOutcome GetRunOutcome() const { return m_nRunOutcome; }
    // The database changed by the run; a field's count of values written.
    CRegDoc* GetDocument() const { return m_pDocument; }
    int GetFieldCount(int nRegister, EField nField) const;
    void CountField(int nRegister, EField nField);
    // A progress message of the run: the text and a note; without a note only the wait
    // cursor shows.
    void ShowImportProgress(LPCTSTR pszText, LPCTSTR pszNote);
    void CloseImportProgress();
    CProgressWnd* GetImportProgress() const { return m_pProgressMessage.get(); }
    // The progress window of an automatic Add All: records processed (written when
    // bShowCount), and Cancel, whose click is seen when bPump lets messages through;
    // TRUE once the user cancelled.
    BOOL ShowAddAllProgress(int nProcessed, BOOL bShowCount = TRUE, BOOL bPump = TRUE);
    void CloseAddAllProgress();
    CProgressWnd* GetAddAllProgress() const { return m_pAddAllProgress.get(); }

    // ---- the errors and warnings of the run (emptied when a run starts)
    void AddRunWarning(const CString& strText) { m_runMessages.Add("W" + strText); }
    void AddRunError(const CString& strText) { m_runMessages.Add("E" + strText); }
    // Each line marked "E" (an error) or "W" (a warning).
    const CStringArray& GetRunMessages() const { return m_runMessages; }
    // The record step and the queues tell it which links they set or left out.
    CImportPedigreeCheck& GetPedigreeCheck() { return m_pedigreeCheck; }

    // The note shown while the indexes are built after that many record changes.
    static CString GetIndexBuildingNote(int nChanges);
    // Whether the import warning has been shown since the program started (tests reset
    // it).
    static BOOL s_bLegalWarningShown;

    CImportOptions* m_pOptions;
    CRegDoc* m_pDocument;
    // What the browse button offers and the file-name check.
    std::vector<int> m_fileKinds;
    CString m_strFileKindsText;
    DWORD m_dwFileKindFlags;
    int m_nRegisterIndex;
    CReg* m_pRegister;
    BOOL m_bHasSourceChoice;
    BOOL m_bHasFileName;
    CBrowseFileButton m_browseButton;
    CImportingDlg* m_pImportingDlg;
    BOOL m_bInitialising;
    BOOL m_bWarnBeforeAddAll;
    BOOL m_bShowSummary;
    BOOL m_bAutomatic;
    BOOL m_bIgnoreDecodeErrors;
    BOOL m_bSomethingImported;
    // Set by a format whose source has already told the user why it could not be opened
    // (the run then shows no second message).
    BOOL m_bSourceErrorShown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Waits while the pass dialog runs: pumps messages until it reports that the pass
    // has ended, posting Add All on every turn in automatic mode.
    virtual void WaitForPassEnd(CImportingDlg& dlg);
    // The caption of the errors and warnings list: the dialog's own.
    virtual CString GetRunMessagesCaption();
    // Lines a format adds at the end of the list when the run ends (a summary).
    virtual void AddClosingRunMessages() {}

    afx_msg void OnSourceChoice();
    afx_msg void OnOptions();
    DECLARE_MESSAGE_MAP()

private:
    // The import's register fields that the run wrote, in dictionary order.
    void CollectImportedFields(int nRegister, std::vector<EField>& fields) const;
    // The columns of the imported fields (after a completed run).
    void AddImportedColumns(const std::vector<BOOL>& wasEmpty);
    void EnableFileControls();
    // Shows the run's errors and warnings, when there are any.
    void ShowRunMessages();

    ERunOutcome m_nRunOutcome;
    int m_fieldCounts[COUNTED_REGISTERS][FIELD_ID_TABLE_SIZE];
    std::unique_ptr<CProgressWnd> m_pProgressMessage;
    std::unique_ptr<CWaitCursor> m_pWaitCursor;
    std::unique_ptr<CProgressWnd> m_pAddAllProgress;
    CStringArray m_runMessages;
    CImportPedigreeCheck m_pedigreeCheck;
};
