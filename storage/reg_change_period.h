// CRegChangePeriod: one register's part of a change period. The document begins a period
// on every register before an operation changes records, and ends it by committing it
// (old back references out, new ones in, history lines, the deferred indexes) or by
// reverting it (every pre-change version back in its cluster, the records added in the
// period gone, the allocation map as it was), step by step over its registers.
//
// While the period is open it keeps what the register's edit cycle tells it: the records
// stored and committed in it, the pre-change version of every updated record (in memory
// up to the register's cache limit, paged out to the document's paging file beyond it),
// the records whose back references may have changed and the count of changes. It works
// on its register through the register's public interface only, and needs no document:
// a register on its own ends its periods itself.
#pragma once

#include "storage/pre_change_versions.h"
#include "storage/reg_map.h"
#include "storage/smart_ent_no_array.h"

#include <utility>
#include <vector>

class CEnt;
class CFieldCompareData;
class CFieldMatchData;
class CProgressReport;
class CReg;
class CRegIndex;
enum EField : int;

// The original of a record under edit, as the register's edit cycle keeps it and hands
// it to the period when the edit is committed: what the record was before the edit. On
// the first edit in a period the copy takes its value objects over (bValuesHandedOver),
// so that they are not cloned, and keeps only the old values of the fields it changes.
// An original read for the edit from packed bytes that no change had touched
// (bStoredForm) is those bytes as long as its cluster's packed generation stays the one
// noted.
struct CRegEditObject {
    CEnt* pOriginal;
    BOOL bValuesHandedOver;
    BOOL bStoredForm;
    DWORD nPackedGeneration;
};

class CRegChangePeriod {
public:
    explicit CRegChangePeriod(CReg& reg);
    CRegChangePeriod(const CRegChangePeriod&) = delete;
    CRegChangePeriod& operator=(const CRegChangePeriod&) = delete;

    // ---- beginning and ending
    // Remembers the change kind, opens the period (the record cache is then trimmed only
    // when forced), and notes the allocation map and the change counter as they stand.
    void Begin(int nChangeKind);
    BOOL IsOpen() const { return m_bChangeOpen; }
    int GetKind() const { return m_nChangeKind; }
    // The register's step 0 to 5 of ending the period, committing or reverting; the
    // progress (optional) advances by one per record each step passes, and as the
    // index rebuild says (storage/index_rebuild.h) when the indexes are rebuilt.
    void EndStep(BOOL bCommit, int nStep, CProgressReport* pProgress);
    // About how far the steps of ending the period will advance the progress.
    int EstimateEndWork(BOOL bCommit);
    // Takes the records of the changed set out of the deferred indexes (by their
    // pre-change values), once each.
    void UnindexChangedRecords(BOOL bTrim);
    // Puts the changed records that still exist back into the deferred indexes and
    // empties the changed and refreshed sets.
    void ReindexChangedRecords(BOOL bTrim);
    // No period and nothing kept (the register is cleared).
    void Clear();

    // ---- what the edit cycle tells the period
    // Whether the record is neither added nor updated in the period yet.
    BOOL IsFirstEdit(DWORD nRecord);
    // A new record was stored.
    void NoteAdded(DWORD nRecord);
    // The edit of a record was committed: at its first commit in the period (of a record
    // not added in it) the original becomes its pre-change version, else it is deleted.
    // A version that could not be paged out stays in memory, and TakePageOutFailure says
    // so.
    void NoteCommitted(DWORD nRecord, CEnt& copy, const CRegEditObject& edit);
    // The paging outcome of the last failed page-out (PAGING_OK when none), forgotten
    // once asked.
    int TakePageOutFailure();
    // A record whose back references may have changed (the deferred indexes move it
    // when the period ends).
    void NoteLinksChanged(DWORD nRecord)
    {
        if (!m_changedSet.Contains(nRecord))
            m_changedSet.Add(nRecord);
    }
    // One more record stored, committed or deleted.
    void CountChange() { ++m_nChangeCounter; }

    // ---- what the period holds
    CSmartEntNoArray& GetAddedList() { return m_added; }
    CSmartEntNoArray& GetAddedToNotifyList() { return m_addedToNotify; }
    CSmartEntNoArray& GetUpdatedList() { return m_updated; }
    CSmartEntNoArray& GetUpdatedToNotifyList() { return m_updatedToNotify; }
    int GetChangeCounter() const { return m_nChangeCounter; }
    // The sample data of a new database counts as no change.
    void ResetChangeCounter() { m_nChangeCounter = 0; }
    CRegMap& GetChangedSet() { return m_changedSet; }
    CRegMap& GetRefreshedSet() { return m_refreshedSet; }
    const CPreChangeVersions& GetPreChangeVersions() const { return m_versions; }
    // How often ending a period rebuilt the deferred indexes in one pass.
    int GetFullRefreshCount() const { return m_nFullRefreshes; }
    // How many deferred indexes the last such pass rebuilt: those whose keys or
    // conditions the period can have changed (reg_period_changes.cpp).
    int GetIndexesRebuiltAtLastRefresh() const { return m_nIndexesRebuilt; }
    // The paging outcome of the period that ended last (PAGING_OK when the paging file
    // served), and the number of records it left as they were.
    int GetPagingFailure() const { return m_nPagingFailure; }
    int GetUnrecoveredCount() const { return m_nUnrecovered; }

private:
    void KeepPreChangeVersion(CEnt* pVersion, CEnt& copy, const CRegEditObject& edit);
    // Whether the record's packed form read for the edit still stands in its cluster.
    BOOL StoredFormStands(DWORD nRecord, const CRegEditObject& edit) const;
    // Pages the version out, from its packed form in its cluster when that still stands.
    int PageOutVersion(const CEnt& version, const CRegEditObject& edit);
    void TrimEvery100(int& nDone, BOOL bTrim);
    // Whether committing the period's changes rebuilds the deferred indexes instead of
    // moving each changed record in them.
    BOOL RefreshesFully(int nChanges);
    // The record's version from what memory still holds (its pre-change values and its
    // back references); null when the record holds no pre-change values.
    CEnt* RebuildVersionFromMemory(DWORD nRecord);
    void CommitOldLinks(CEnt& version);
    void PutBackVersion(CEnt* pVersion);
    CEnt* ReadPagedVersion(int i, BOOL bCommit, BOOL bLinksOnly = FALSE, CEnt* pInto = nullptr);
    void RecoverUnreadVersions(const CRegMap& done, BOOL bCommit);
    void AppendHistoryLines(CEnt& ent);
    void RebuildDeferredIndexes();
    // ---- what the period being committed changed (reg_period_changes.cpp)
    // Whether records were added or deleted (before the commit's steps take the added
    // ones into the register).
    void NotePeriodNumbers();
    // The fields that the deferred indexes of the document's registers sort or select
    // by, to be compared in each updated record by NoteChangedFields.
    void StartNotingChangedFields();
    // Notes the watched fields whose current value differs from the value the record
    // had when the period began.
    void NoteChangedFields(CEnt& ent);
    BOOL PeriodChangedField(EField nField) const;
    BOOL KeyMayHaveChanged(const CFieldCompareData& key) const;
    BOOL ConditionMayHaveChanged(const CFieldMatchData& condition) const;
    // Whether the index's order or membership can differ from what it holds.
    BOOL IndexMayHaveChanged(const CRegIndex& index) const;
    // The registers that end their period with this one (the document's).
    const std::vector<CReg*>& GetPeriodRegisters() const;
    BOOL IsPeriodRegister(const CReg* pReg) const;

    CReg& m_reg;
    BOOL m_bChangeOpen = FALSE;
    int m_nChangeKind = 0;
    CSmartEntNoArray m_added;
    CSmartEntNoArray m_addedToNotify;
    CSmartEntNoArray m_updated;
    CSmartEntNoArray m_updatedToNotify;
    CPreChangeVersions m_versions;
    CRegMap m_changeStartMap;
    CRegMap m_changedSet;
    CRegMap m_refreshedSet;
    BOOL m_bFullRefresh = FALSE;
    int m_nFullRefreshes = 0;
    int m_nIndexesRebuilt = 0;
    // The progress of the end step under way.
    CProgressReport* m_pEndProgress = nullptr;
    BOOL m_bPeriodNumbersChanged = FALSE;
    std::vector<std::pair<EField, int>> m_periodWatchedFields; // field and slot
    std::vector<EField> m_periodChangedFields;
    int m_nChangeCounter = 0;
    int m_nChangeCounterAtBegin = 0;
    int m_nPagingFailure = PAGING_OK;
    int m_nUnrecovered = 0;
    // A page-out of the current commit failed (the version stayed in memory).
    int m_nPageOutFailure = PAGING_OK;
};
