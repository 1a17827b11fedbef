// CImportingDlg: "Importing", the modeless dialog of one pass of an import. It shows
// the current import record beside the existing record it would update, the record
// number and the running counts, and offers Add, Add All, Add Range, Edit Field, Skip,
// Skip All and Cancel. It owns everything that lives for one pass: the current import
// record, the answers the user gave for the rest of the pass, the queues of links and
// values to apply at its end, and the counts.
//
// The record step (ImportCurrentRecord, importing_dlg_record_step.cpp) decides
// whether an import record updates an existing record or becomes a new one, which
// record each of its links points to, and writes it; the queues
// (importing_dlg_queues.cpp) link records to those that came later in the source.
#pragma once

#include "fields/field_array.h"
#include "fields/field_val.h"
#include "foundation/cloneable_object.h"
#include "interchange/import_queued_links.h"
#include "interchange/import_record.h"
#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CProgressReport;
class CEnt;
class CEntMatchData;
class CImportDlg;
class CReg;
class CRegDoc;

class CImportingDlg : public CMyDialog {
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

    // Creates the window (modeless, over the import dialog) and registers with it.
    explicit CImportingDlg(CImportDlg* pImportDlg);
    ~CImportingDlg() override;

    // ---- reading
    // The pass's first record (record number 1).
    BOOL ReadFirstRecord(BOOL& bError);
    // Counts the record number up and asks the format for the next record.
    BOOL ReadNextRecord(BOOL& bError);
    void ClearCurrentRecord();
    CImportRecord& GetCurrentRecord() { return m_record; }

    // ---- showing
    void ShowCurrentRecord();
    // "Label:\ttext": the field's short label (for a linked record the link's and the
    // field's), then the value's text.
    CString FormatValueLine(const CFieldVal& value, EField nLink) const;
    void UpdateCountsText();
    CString GetCountsText() const;

    // ---- the pass
    // Ends the pass (completed: the end of the records, the range end or Skip All).
    void EndPass(BOOL bCompleted);
    BOOL IsPassActive() const { return m_bPassActive; }
    BOOL IsCompleted() const { return m_bCompleted; }
    BOOL IsFinished() const { return m_bFinished; }
    BOOL IsAddingAll() const { return m_bAddingAll; }
    // The six commands may run: the pass is active and no Add All loop runs.
    BOOL AreCommandsEnabled() const { return m_bPassActive && !m_bAddingAll; }
    void RunAddAll();
    // Stops the Add All loop after the record it is at.
    void StopAddAll() { m_bAddingAll = FALSE; }
    // The Add All question's threshold for a computer's memory in MB.
    static int GetAddAllThreshold(UINT nMemoryMB);

    // ---- the commands (their command objects call these)
    void AddRecord();
    void AddAllRecords();
    void AddRange();
    void EditField();
    void SkipRecord();
    void SkipAll();

    // ---- the record step
    // TRUE when the record is done (written, or left alone by the user's choice); FALSE
    // when it needs the user: it stays shown, automatic mode is off and Add All stops.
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
    BOOL HasChanges() const;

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

    CImportDlg* m_pImportDlg;
    CRegDoc* m_pDocument;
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

    CMyListBox m_importList;
    CMyListBox m_existingList;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    afx_msg void OnImportListDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    struct CTextLookup {
        EField nField;
        int nRegister;
        // (text, record) sorted by the text, case ignored.
        std::vector<std::pair<CString, DWORD>> entries;
    };

    // The import record's register, its own values or the import dialog's register.
    CReg* GetRecordRegister() const;
    int RegisterIndex(const CReg* pRegister) const;
    // One more record read after the current one was done; the pass ends with the
    // records.
    void MoveToNextRecord();
    // The existing record a record would update, found without questions (for showing).
    DWORD FindExistingQuietly();
    // Trims the document's record caches (every 101 records).
    void TrimCaches();
    // Removes the queued items added since the given queue sizes.
    void DropQueuedSince(INT_PTR nQueued, INT_PTR nQueued2);
    void AddCount(std::vector<int>& counts, int nRegister);
    BOOL ProcessQueueItems(CProgressReport* pProgress);

    BOOL m_bPassActive;
    BOOL m_bCompleted;
    BOOL m_bFinished;
    BOOL m_bAddingAll;
    CImportRecord m_record;
    CImportQueuedLinks m_queue;
    COwningObArray m_queue2;
    std::vector<std::unique_ptr<CTextLookup>> m_textLookups;
    std::map<int, BOOL> m_sourceFields;
    std::vector<int> m_updated;
    std::vector<int> m_added;
    std::vector<int> m_linked;
};
