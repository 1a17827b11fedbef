// CImportPass: one pass of an import run, without a window. It owns everything that
// lives for one pass: the current import record, the answers given for the rest of the
// pass, the queues of links and values to apply at its end, and the counts.
//
// The record step (ImportCurrentRecord, import_pass_record_step.cpp) takes a record in
// three steps: match (the existing record it updates), resolve (a clash with that
// record, the record each link points to, the required fields) and write (the record,
// the targets made for its links, all or nothing). The questions go to the run's
// decisions. The queues (import_pass_queues.cpp) link records to those that came later
// in the source.
//
// The pass is shown through its display (CImportPassDisplay), which it tells what
// changed: the current record, the counts, Add All starting, the pass ending
// or being cancelled, and when Add All lets waiting input through. Without one given it
// has the display that shows nothing; the "Importing" dialog (CImportingDlg) is the
// display a user works the pass in, which the pass then owns.
#pragma once

#include "fields/field_array.h"
#include "fields/field_val.h"
#include "foundation/cloneable_object.h"
#include "interchange/import_pass_display.h"
#include "interchange/import_queued_links.h"
#include "interchange/import_record.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CEnt;
class CImportKeyMatch;
class CImportLinkMemo;
class CImportRun;
class CProgressReport;
class CReg;
class CRegDocBase;

class CImportPass final {
public:
    // A link to a record of the same register that may come later in the source (a sire
    // or dam with a row of its own further on): set at the end of the pass.
    class CImportQueueItem : public CCloneableObject {
    public:
        CImportQueueItem();
        CCloneableObject* Clone() const override;

        int m_nRegister;
        DWORD m_nRecord;
        EField m_nLinkField;
        // Copies of the link's values that identify its target (unique-key and computed
        // fields of the target register).
        CFieldValArray m_values;
    };

    // Values that describe a linked record without identifying it (the owner's phone in
    // an animal row): written into the linked record at the end of the pass.
    class CImportQueueItem2 : public CCloneableObject {
    public:
        CImportQueueItem2();
        CCloneableObject* Clone() const override;

        int m_nRegister;
        DWORD m_nRecord;
        CFieldArray m_linkFields;
        CFieldValArray m_values;
    };

    // The run's current pass while it lives.
    explicit CImportPass(CImportRun& run);
    ~CImportPass();
    CImportPass(const CImportPass&) = delete;
    CImportPass& operator=(const CImportPass&) = delete;

    CImportRun& GetRun() const { return m_run; }

    // ---- what shows the pass
    // The display the pass tells what changed; the one that shows nothing when none
    // was given.
    CImportPassDisplay& GetDisplay() const;
    // The pass owns the display given (null: none), which it destroys first when it
    // ends.
    void SetDisplay(std::unique_ptr<CImportPassDisplay> pDisplay);

    // ---- reading
    // The pass's first record (record number 1).
    BOOL ReadFirstRecord(BOOL& bError);
    // Counts the record number up and asks the source for the next record; without one,
    // the number stays that of the last record read.
    BOOL ReadNextRecord(BOOL& bError);
    void ClearCurrentRecord();
    CImportRecord& GetCurrentRecord() { return m_record; }

    // ---- the pass
    // Ends the pass (completed: the end of the records, the range end or Skip All).
    void EndPass(BOOL bCompleted);
    // Ends the pass as cancelled (the run takes everything back).
    void CancelPass();
    BOOL IsPassActive() const { return m_bPassActive; }
    BOOL IsCompleted() const { return m_bCompleted; }
    BOOL IsFinished() const { return m_bFinished; }
    BOOL IsAddingAll() const { return m_bAddingAll; }
    // Imports every record from the current one (within the range when one is set) until
    // the pass ends or a record needs the user. It shows the record and the counts at
    // most once every SHOW_EVERY_MS (showing costs more than importing a record; the
    // counts also at each of the first records), and both when it stops.
    void RunAddAll();
    static constexpr long long SHOW_EVERY_MS = 250;
    // The milliseconds Add All reads to time its showing; null (the default) reads the
    // steady clock. Tests set a clock of their own, so that what is shown is the same on
    // every run.
    static long long (*s_pShowClock)();
    // Stops the Add All loop after the record it is at.
    void StopAddAll() { m_bAddingAll = FALSE; }
    // The record is done: the next one is read; the pass ends with the records.
    void MoveToNextRecord();

    // ---- the record step
    // TRUE when the record is done (written, or left alone by the user's choice); FALSE
    // when it needs the user: it stays current, automatic mode is off and Add All stops.
    BOOL ImportCurrentRecord();
    // The required fields of the record (nLink 0) or of a record to be made for the
    // link are given, apart from the excluded ones; otherwise says which are not.
    BOOL CheckRequiredFields(EField nLink, const CFieldArray& excluded);

    // ---- counts, per register
    void CountAdded(int nRegister);
    void CountUpdated(int nRegister);
    void CountLinked(int nRegister);
    int AddedCount() const;
    int UpdatedCount() const;
    int LinkedCount() const;
    // The records found in the database already, as the import has them.
    int UnchangedCount() const { return m_nUnchanged; }
    BOOL HasChanges() const;
    // "n animals added, ..." over the registers.
    CString GetCountsText() const;

    // ---- the queues (processed when the pass ends completed)
    // The progress (optional) runs over the queued items, the items linked by a text
    // taken twice (linked, then their values written into the linked records).
    BOOL ProcessQueues(CProgressReport* pProgress = nullptr);
    BOOL ResolveQueueItem(CImportQueueItem& item);
    void LinkQueueItem2ByText(CImportQueueItem2& item);
    BOOL ApplyQueueItem2(CImportQueueItem2& item);
    // The first record of the register whose text of the field equals the value's
    // (case ignored); NO_RECORD when none, or when the value is not set.
    DWORD FindRecordByText(EField nField, int nRegister, const CFieldVal& value);
    BOOL SourceHasFieldCached(EField nLink, EField nField);
    int QueuedCount() const { return int(m_queue.GetSize() + m_queue2.GetSize()); }
    COwningObArray& GetQueue2() { return m_queue2; }

    // ---- what a display shows of the current record
    // The import record's register, its own values or the run's register.
    CReg* GetRecordRegister() const;
    // The existing record a record would update, found without questions.
    DWORD FindExistingQuietly();

    CRegDocBase* m_pDocument;
    // Record numbers of Add Range; 0: no limit.
    DWORD m_nRangeStart;
    DWORD m_nRangeEnd;
    // The current record's number within the pass, from 1.
    int m_nRecordNumber;

    // ---- the answers remembered for the rest of the pass
    // IDYESTOALL or IDNOTOALL from "Resolve Ambiguity"; 0 when none.
    int m_nAmbiguityAnswer;
    int m_nClashChoice;
    BOOL m_bSameForAll;
    // "Resolve Ambiguous Link" answers kept by the key text of the link's values.
    std::map<CString, DWORD> m_linkAnswers;
    // Per register, the records this pass made as link targets.
    std::vector<std::set<DWORD>> m_createdTargets;

private:
    int RegisterIndex(const CReg* pRegister) const;

    CImportRun& m_run;
    CImportRecord m_record;
    // Null: the display that shows nothing. Destroyed first of all (by the destructor),
    // so that a window showing the pass goes while the pass is whole.
    std::unique_ptr<CImportPassDisplay> m_pDisplay;

    // The state of one record step, and what it decided for one link of the record
    // (import_pass_record_step.cpp).
    struct CRecordStep;
    struct CLinkDecision;
    // What a step tells the record step: go on, the record is done, or it needs the user.
    enum EStepResult : int {
        STEP_GO_ON,
        STEP_DONE,
        STEP_STOP
    };

    // ---- the record step's steps
    // Match: the existing record the import record updates (NO_RECORD: a new one).
    EStepResult MatchExistingRecord(CRecordStep& step);
    // Resolve: a clash with the existing record, as an EImportResolve.
    EStepResult ResolveClash(CRecordStep& step);
    // Resolve: the record each link points to, then the required fields of a new record.
    EStepResult ResolveLinks(CRecordStep& step);
    EStepResult ResolveLink(CRecordStep& step, CLinkDecision& decision);
    // With the option to resolve ambiguities: the questions about a link's target.
    EStepResult AskAboutLink(CRecordStep& step, CLinkDecision& decision, CImportKeyMatch& match, bool bOwnValuesOnly);
    // The link gets a new record, when the record has the fields one needs.
    EStepResult LinkToNewRecord(CLinkDecision& decision, bool bFoundNone);
    // Write: the record object to change (loaded or new), its own values and its links
    // as resolved, then the record checked and stored with the targets made for it.
    EStepResult OpenRecord(CRecordStep& step);
    void WriteOwnValues(CRecordStep& step);
    EStepResult WriteLinks(CRecordStep& step);
    // The record a link resolved to a new record points to: one that matches, one made
    // for it (STEP_GO_ON), or none yet, queued till the pass ends (STEP_DONE).
    EStepResult FindOrMakeTarget(CRecordStep& step, const CLinkDecision& decision, DWORD& nTarget);
    BOOL StoreRecord(CRecordStep& step);
    // Everything of a refused record goes: its queued items, its targets and itself.
    BOOL AbandonRecord(CRecordStep& step);
    // Automatic mode off: the record needs the user.
    BOOL StopAtRecord();

    // Writes a link of a record to another of its own register (an animal's sire or dam,
    // the only such links) through the records' parents operation, as the source gives
    // it: a link to the record itself is left out, the field cleared, and bOwn set.
    // Whether the field changed.
    static BOOL WriteParentLink(CReg& reg, CEnt& ent, EField nLink, DWORD nTarget, BOOL& bOwn);

    // Trims the document's record caches (every 101 records).
    void TrimCaches();
    // Removes the queued items added since the given queue sizes.
    void DropQueuedSince(INT_PTR nQueued, INT_PTR nQueued2);
    void AddCount(std::vector<int>& counts, int nRegister);
    BOOL ProcessQueueItems(CProgressReport* pProgress);

    struct CTextLookup {
        EField nField;
        int nRegister;
        // (text, record) sorted by the text, case ignored.
        std::vector<std::pair<CString, DWORD>> entries;
    };

    BOOL m_bPassActive;
    BOOL m_bCompleted;
    BOOL m_bFinished;
    BOOL m_bAddingAll;
    CImportQueuedLinks m_queue;
    COwningObArray m_queue2;
    // The first matches of recent records' links, for the rest of the pass.
    std::unique_ptr<CImportLinkMemo> m_pLinkMemo;
    std::vector<std::unique_ptr<CTextLookup>> m_textLookups;
    std::map<int, BOOL> m_sourceFields;
    std::vector<int> m_updated;
    std::vector<int> m_added;
    std::vector<int> m_linked;
    int m_nUnchanged = 0;
};
