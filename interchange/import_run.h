// The import run without a window: a document, a source (the format's reader) and the
// decisions (what the run asks and tells). CImportRun opens the source, takes each of its
// passes through a CImportPass (which matches, resolves and writes each record and links
// the queued records when the pass ends), and commits the whole run as one change
// period of the document, or takes it back whole.
//
// Each format's source is a class of its own that holds the format's options and reads
// it (a text file or the clipboard, GEDCOM, another database, the interchange file). How
// each pass is gone through is the decisions' part too. The import dialogs are one use
// of it: CImportDlg holds a run over its format's source and is the run's decisions
// (boxes and dialogs), showing each pass in the "Importing" dialog. Headless, a run goes
// through every record of each pass at once (as an automatic Add All does) and asks its
// questions of the decisions it is given; a record that needs the user cancels the pass,
// so that nothing half-imported remains.
#pragma once

#include "fields/field_ids.h"
#include "interchange/import_decisions.h"
#include "interchange/import_pedigree_check.h"

#include <algorithm>
#include <memory>

class CFieldVal;
class CImportOptions;
class CImportPass;
class CImportRun;
class CReg;
class CRegDocBase;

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

// The reading half of an import format: its source opened and closed, its passes, and
// one record at a time delivered to the run that reads it (CImportRun::AddImportValue,
// DecodeImportItem). A source holds its format's options; it needs no window.
class CImportSource {
public:
    CImportSource() = default;
    // A source that goes before the run reading it (a dialog's members go in reverse
    // order) leaves the run without a source, never with a dangling one.
    virtual ~CImportSource();
    CImportSource(const CImportSource&) = delete;
    CImportSource& operator=(const CImportSource&) = delete;

    // Opens the source (null: the clipboard); an error text, empty on success, shown to
    // the user as it is.
    virtual CString OpenSource(LPCTSTR pszFileName) = 0;
    // Releases the source; may be called twice after a run that imported nothing.
    virtual void CloseSource(LPCTSTR pszFileName) = 0;
    // Makes pass n current, reading from its first record; FALSE when there is no pass
    // n. By default there is pass 0 only.
    virtual BOOL SelectPass(int nPass) { return nPass == 0; }
    // Fills the run's current import record with the next record of the pass; FALSE at
    // the end of the pass, or on a failure, which sets bError.
    virtual BOOL ReadNextRecord(BOOL& bError) = 0;
    // How far the pass has read its source, in percent; -1 when the source cannot tell.
    virtual int GetPercentRead() { return -1; }
    // Whether the source can give that field of the record itself (nLink 0) or of the
    // record a link points to. By default: no.
    virtual BOOL SourceHasField(EField /*nLink*/, EField /*nField*/) { return FALSE; }
    // The record step has written the record read last into the database; a record
    // skipped, left as it was or refused is not written. By default nothing.
    virtual void OnRecordImported() {}
    // Lines the format adds at the end of the run's errors and warnings (a summary).
    virtual void AddClosingRunMessages() {}
    // The format's options, which a run without options of its own takes (null: none).
    virtual CImportOptions* GetOptions() { return nullptr; }
    // The register imported into, which a run without one takes (-1: the caller says).
    virtual int GetRegisterIndex() const { return -1; }
    // The caption of the run's errors and warnings list ("": the caller's).
    virtual CString GetMessagesCaption() const { return CString(); }
    // Where the record being read stands in the source, as the run's errors and
    // warnings name it ("Line 12"); empty: the run names it by its number in the pass.
    virtual CString GetRecordPlace() const { return CString(); }

    // The run that reads the source (set by the run; null before).
    CImportRun* GetRun() const { return m_pReadingRun; }

private:
    friend class CImportRun;
    CImportRun* m_pReadingRun = nullptr;
};

class CImportRun {
public:
    // The number of registers whose fields the run counts (contacts, animals).
    static constexpr int COUNTED_REGISTERS = 2;

    // How the last run ended.
    enum ERunOutcome : int {
        RUN_NOT_STARTED = 0,
        RUN_COMPLETED = 1,   // committed
        RUN_STAYED_OPEN = 2, // nothing imported, cancelled or failed: every change taken back
    };

    // The source and the decisions are the caller's and outlive the run; either may be
    // given later (SetSource, SetDecisions), before Run.
    CImportRun(CRegDocBase* pDoc, CImportSource* pSource, CImportDecisions* pDecisions);
    virtual ~CImportRun();
    CImportRun(const CImportRun&) = delete;
    CImportRun& operator=(const CImportRun&) = delete;

    void SetSource(CImportSource* pSource);
    void SetDecisions(CImportDecisions* pDecisions) { m_pDecisions = pDecisions; }
    CImportSource& GetSource() const { return *m_pSource; }
    BOOL HasSource() const { return m_pSource != nullptr; }
    CImportDecisions& GetDecisions() const { return *m_pDecisions; }

    // The run over the source (null: the clipboard), with the source's options and
    // register when the run was given none, inside one change period of the
    // bulk kind: every pass, the queued links, then the commit (with the columns of the
    // imported fields and the pedigree check) or, for a run cancelled or failed or one
    // that imported nothing, the period taken back. The errors and warnings are shown
    // through the decisions as it ends.
    ERunOutcome Run(LPCTSTR pszSource);
    ERunOutcome GetRunOutcome() const { return m_nRunOutcome; }

    // ---- filling the current import record (the formats call these)
    // Takes the value: the import record's register becomes pRegister, and the value
    // replaces the one of the same field and link or is appended. Texts lose their
    // accents when the options ask for it. Dropped when no pass reads.
    void AddImportValue(CReg* pRegister, CFieldVal* pValue, EField nLink);
    // Decodes a source text through an import column: nField the field it fills (a link
    // field for a column that describes the linked record, whose field nTargetField it
    // fills), the column's options text and a value of the field's kind that decodes.
    // Field 1 ("Ignore Field") decodes nothing. A text that does not decode leaves the
    // field not set, after asking the decisions unless the run is automatic or the user
    // chose to ignore such errors; unasked, the run's errors name the record, the field
    // and the text. FALSE, with bCancel set, only when the user cancels the whole import.
    BOOL DecodeImportItem(EField nField, EField nTargetField, LPCTSTR pszParameters, CFieldVal& prototype,
                          LPCTSTR pszText, BOOL& bCancel);

    // The database changed by the run; a field's count of values written.
    CRegDocBase* GetDocument() const { return m_pDocument; }
    int GetFieldCount(int nRegister, EField nField) const;
    void CountField(int nRegister, EField nField);
    // The pass that reads now (null between passes).
    CImportPass* GetCurrentPass() const { return m_pPass; }

    // ---- the errors and warnings of the run (emptied when a run starts)
    void AddRunWarning(const CString& strText) { m_runMessages.Add("W" + strText); }
    void AddRunError(const CString& strText) { m_runMessages.Add("E" + strText); }
    // A warning put at that place of the list (a format that learns only at its end what
    // it tells first).
    void InsertRunWarning(INT_PTR nAt, const CString& strText)
    {
        m_runMessages.InsertAt(std::min(std::max<INT_PTR>(nAt, 0), m_runMessages.GetSize()), "W" + strText);
    }
    // Each line marked "E" (an error) or "W" (a warning).
    const CStringArray& GetRunMessages() const { return m_runMessages; }
    // The record step and the queues tell it which links they set or left out.
    CImportPedigreeCheck& GetPedigreeCheck() { return m_pedigreeCheck; }

    // The note shown while the indexes are built after that many record changes.
    static CString GetIndexBuildingNote(int nChanges);
    // Forgets the lookup tables read for text columns, at a run's start and end, so that
    // each run reads a table as it is then; the interchange layer that reads them
    // installs it (InstallInterchangeLayer). Null: no table is read.
    static void (*s_pfnClearLookupTables)();

    CImportOptions* m_pOptions;
    CRegDocBase* m_pDocument;
    // The register imported into; taken from the index when the run starts without one.
    int m_nRegisterIndex;
    CReg* m_pRegister;
    BOOL m_bShowSummary;
    BOOL m_bAutomatic;
    BOOL m_bIgnoreDecodeErrors;
    BOOL m_bSomethingImported;
    // Set by a format whose source has already told the user why it could not be opened
    // (the run then shows no second message).
    BOOL m_bSourceErrorShown;

private:
    friend class CImportPass;
    friend class CImportSource;

    // The count of records a pass processed: held back while the run has changed
    // nothing, since a run that ends so says in its one message what it found; shown
    // (after any held before it) once the run has changed something.
    void TellSummary(const CString& strSummary, BOOL bPassChanged);
    void ShowHeldSummaries();

    // The import's register fields that the run wrote, in dictionary order.
    void CollectImportedFields(int nRegister, std::vector<EField>& fields) const;
    // The columns of the imported fields (after a completed run).
    void AddImportedColumns(const std::vector<BOOL>& wasEmpty);
    // Shows the run's errors and warnings through the decisions, when there are any.
    void ReportRunMessages();

    CImportSource* m_pSource;
    CImportDecisions* m_pDecisions;
    CImportPass* m_pPass;
    ERunOutcome m_nRunOutcome;
    int m_fieldCounts[COUNTED_REGISTERS][FIELD_ID_TABLE_SIZE];
    CStringArray m_runMessages;
    CStringArray m_heldSummaries;
    CImportPedigreeCheck m_pedigreeCheck;
};
