// The register's part of a change period: its start, what the edit cycle tells it (the
// records stored and committed, the pre-change versions kept in memory or paged out),
// and the steps that commit it (old back references out, new ones in, history lines,
// deferred indexes) or revert it (every pre-change version back in its cluster, the
// records added in the period gone, the allocation map as it was).
#include "storage/reg_change_period.h"

#include "storage/backref_batch.h"

#include "fields/ent_config.h"
#include "fields/field_ids.h"
#include "fields/field_val.h"
#include "foundation/date_format.h"
#include "foundation/progress_report.h"
#include "platform/core/file.h"
#include "platform/core/scope_exit.h"
#include "storage/backref_batch.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/index_rebuild.h"
#include "storage/packed_record_reader.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"

#include <algorithm>
#include <optional>

namespace {

constexpr EField kHistoryField = g_strmulti_history;

// Today's date in the user's date format, a space and the time of day.
CString NowStamp()
{
    CDate today;
    today.SetToday();
    CTimeOfDay now;
    now.SetToNow();
    return FormatDate(today, g_strDataEntryDateFormat) + " " + now.Format();
}

// Texts byte by byte, dates part by part, amounts, flags, links, numbers and times by
// their values.
BOOL ValuesDiffer(const CFieldVal& now, const CFieldVal& before) { return !now.IsEqual(&before); }

// Whether every link of the record, unpacked with its values from the start of the
// period, still points where it pointed then. Its old back references would be freed
// and the same ones added again: the linked records are left as they are instead, not
// read, changed and packed again for nothing. Step 0 and step 2 of a commit both ask
// this of the same record in the same state, so a link is either moved in both or in
// neither.
BOOL KeepsItsLinks(const CEnt* pEnt) { return pEnt != nullptr && pEnt->KeepsLinksOfPeriodStart(); }

void MarkDone(CRegMap& done, const CEnt* pVersion)
{
    const DWORD n = DWORD(pVersion->GetRecordNumber());
    if (!done.Contains(n))
        done.Add(n);
}

} // namespace

// ---- the register's calls

void CReg::BeginChange(int nChangeKind) { m_pPeriod->Begin(nChangeKind); }

BOOL CReg::IsChangeOpen() const { return m_pPeriod->IsOpen(); }

void CReg::EndChangeStep(BOOL bCommit, int nStep, CProgressReport* pProgress)
{
    m_pPeriod->EndStep(bCommit, nStep, pProgress);
}

void CReg::UnindexChangedRecords(BOOL bTrim) { m_pPeriod->UnindexChangedRecords(bTrim); }

void CReg::ReindexChangedRecords(BOOL bTrim) { m_pPeriod->ReindexChangedRecords(bTrim); }

// Here, beside the period's steps that call it for every record, so that counting the
// other 99 of each hundred costs them no call.
void CReg::TrimEvery100(int& nDone, BOOL bTrim, CProgressReport* pProgress)
{
    if (++nDone % 100 != 0)
        return;
    if (pProgress != nullptr)
        pProgress->SetPos(pProgress->GetPos() + 100);
    // A trim walks every cluster of the cache, and while a period is open most of them
    // hold records it must keep: it is asked for once a tenth of the room between the
    // limit and the target may have filled, not for every hundred records.
    const int nEvery = std::max(100, (m_nCacheLimit - m_nTrimTarget) / 1000 * 100);
    if (nDone % nEvery != 0)
        return;
    if (m_pDoc != nullptr)
        m_pDoc->TrimRecordCaches(bTrim);
    else
        TrimRecordCache(bTrim);
}

// ---- the period

CRegChangePeriod::CRegChangePeriod(CReg& reg) : m_reg(reg) {}

void CRegChangePeriod::Begin(int nChangeKind)
{
    m_nChangeKind = nChangeKind;
    m_bChangeOpen = TRUE;
    m_changeStartMap = m_reg.GetAllocationMap();
    m_nChangeCounterAtBegin = m_nChangeCounter;
}

void CRegChangePeriod::Clear()
{
    m_added.RemoveAll();
    m_addedToNotify.RemoveAll();
    m_updated.RemoveAll();
    m_updatedToNotify.RemoveAll();
    m_versions.Clear();
    m_changeStartMap.Reset(TRUE);
    m_changedSet.Reset(TRUE);
    m_refreshedSet.Reset(TRUE);
    m_bChangeOpen = FALSE;
    m_bFullRefresh = FALSE;
    m_nChangeCounter = 0;
    m_nChangeCounterAtBegin = 0;
    m_nPagingFailure = PAGING_OK;
    m_nUnrecovered = 0;
    m_nPageOutFailure = PAGING_OK;
}

// ---- what the edit cycle tells the period

BOOL CRegChangePeriod::IsFirstEdit(DWORD nRecord)
{
    m_added.Sort(FALSE);
    m_updated.Sort(FALSE);
    return m_added.Find(nRecord) < 0 && m_updated.Find(nRecord) < 0;
}

void CRegChangePeriod::NoteAdded(DWORD nRecord)
{
    m_added.Add(nRecord);
    m_addedToNotify.Add(nRecord);
}

void CRegChangePeriod::NoteCommitted(DWORD nRecord, CEnt& copy, const CRegEditObject& edit)
{
    CEnt* pOriginal = edit.pOriginal;
    m_added.Sort(FALSE);
    m_updated.Sort(FALSE);
    if (m_added.Find(nRecord) >= 0)
        delete pOriginal;
    else if (m_updated.Find(nRecord) < 0) {
        m_updated.Add(nRecord);
        if (pOriginal != nullptr)
            KeepPreChangeVersion(pOriginal, copy, edit);
    } else
        delete pOriginal; // the version of the first commit in the period stays
    m_addedToNotify.Sort(FALSE);
    m_updatedToNotify.Sort(FALSE);
    if (m_addedToNotify.Find(nRecord) < 0 && m_updatedToNotify.Find(nRecord) < 0)
        m_updatedToNotify.Add(nRecord);
}

int CRegChangePeriod::TakePageOutFailure()
{
    const int nOutcome = m_nPageOutFailure;
    m_nPageOutFailure = PAGING_OK;
    return nOutcome;
}

BOOL CRegChangePeriod::StoredFormStands(DWORD nRecord, const CRegEditObject& edit) const
{
    const CCluster* pCluster = edit.bStoredForm ? m_reg.GetCluster(int(nRecord >> 5)) : nullptr;
    return pCluster != nullptr && pCluster->GetPackedGeneration() == edit.nPackedGeneration;
}

int CRegChangePeriod::PageOutVersion(const CEnt& version, const CRegEditObject& edit)
{
    CRegDocBase* pDoc = m_reg.GetDocument();
    CFile* pFile = pDoc != nullptr ? pDoc->GetPagingFile() : nullptr;
    const DWORD nRecord = DWORD(version.GetRecordNumber());
    if (!StoredFormStands(nRecord, edit))
        return m_versions.PageOut(pFile, version, m_reg);
    const CCluster* pCluster = m_reg.GetCluster(int(nRecord >> 5));
    const int nEntry = int(nRecord & 31);
    const BYTE* pBytes = pCluster->GetBuffer().GetData();
    // The head's first word is the stored count; the back-reference words follow.
    const DWORD nHeadStart = pCluster->GetHeadStart(nEntry) + 4;
    const DWORD nFieldPartStart = pCluster->GetFieldPartStart(nEntry);
    return m_versions.PageOutPacked(pFile, nRecord, pBytes + nHeadStart, int(nFieldPartStart - nHeadStart),
                                    pBytes + nFieldPartStart, int(pCluster->GetEntryEnd(nEntry) - nFieldPartStart));
}

void CRegChangePeriod::KeepPreChangeVersion(CEnt* pVersion, CEnt& copy, const CRegEditObject& edit)
{
    // A version whose values the copy took over is given them whole again only when it
    // stays in memory or is packed from them; paged from its stored bytes it needs none.
    BOOL bWhole = !edit.bValuesHandedOver;
    auto makeWhole = [&] {
        if (!bWhole)
            copy.CopyAlternateValuesTo(pVersion->GetValues());
        bWhole = TRUE;
    };
    if (m_versions.GetInMemoryCount() < m_reg.GetCacheLimit()) {
        makeWhole();
        m_versions.Keep(pVersion);
        return;
    }
    if (!StoredFormStands(DWORD(pVersion->GetRecordNumber()), edit))
        makeWhole();
    const int nOutcome = PageOutVersion(*pVersion, edit);
    if (nOutcome == PAGING_OK) {
        delete pVersion;
        return;
    }
    // Nothing is lost: the version stays in memory, so that the period can still be
    // reverted exactly; the caller learns of the failure when the commit is done.
    makeWhole();
    m_versions.Keep(pVersion);
    m_nPageOutFailure = nOutcome;
}

// ---- ending the period

void CRegChangePeriod::UnindexChangedRecords(BOOL bTrim)
{
    int nDone = 0;
    for (DWORD n = m_changedSet.FindNextSet(0); n < REG_MAP_NUMBERS; n = m_changedSet.FindNextSet(n + 1)) {
        if (m_refreshedSet.Contains(n))
            continue;
        m_refreshedSet.Add(n);
        // The indexes found the record by the values it had when the period began.
        m_reg.NotifyIndexesOfChange(n, 4, 1, VALUES_ALTERNATE);
        TrimEvery100(nDone, bTrim);
    }
}

void CRegChangePeriod::ReindexChangedRecords(BOOL bTrim)
{
    int nDone = 0;
    for (DWORD n = m_changedSet.FindNextSet(0); n < REG_MAP_NUMBERS; n = m_changedSet.FindNextSet(n + 1)) {
        if (!m_reg.IsAllocated(n))
            continue;
        // A deletion inside an open period puts the records back among others that stand
        // by their values from the start of the period, until the commit moves them all.
        m_reg.NotifyIndexesOfChange(n, 4, 0, m_bChangeOpen ? VALUES_ALTERNATE : VALUES_CURRENT);
        TrimEvery100(nDone, bTrim);
    }
    // Emptied, their words kept for the next period.
    m_changedSet.Reset(FALSE);
    m_refreshedSet.Reset(FALSE);
}

void CRegChangePeriod::TrimEvery100(int& nDone, BOOL bTrim) { m_reg.TrimEvery100(nDone, bTrim, m_pEndProgress); }

CEnt* CRegChangePeriod::RebuildVersionFromMemory(DWORD nRecord)
{
    CEnt* pCurrent = m_reg.GetEnt(nRecord);
    if (pCurrent == nullptr || pCurrent->GetAlternateValueCount() == 0)
        return nullptr;
    CEnt* pVersion = m_reg.CreateRecordObject();
    pVersion->SetOwner(&m_reg, m_reg.GetCluster(int(nRecord >> 5)));
    pVersion->SetRecordNumber(int(nRecord));
    pCurrent->CopyAlternateValuesTo(pVersion->GetValues());
    // Back references change only when a period ends or a record is deleted, so the
    // record's list is the one it had when the period began.
    std::vector<DWORD> entries;
    for (int i = 0; i < pCurrent->GetBackrefEntryCount(); ++i)
        entries.push_back(pCurrent->GetBackrefEntry(i));
    pVersion->SetBackrefs(entries.data(), int(entries.size()));
    return pVersion;
}

CEnt* CRegChangePeriod::ReadPagedVersion(int i, BOOL bCommit, BOOL bLinksOnly, CEnt* pInto)
{
    int nError = PAGING_OK;
    CRegDocBase* pDoc = m_reg.GetDocument();
    CFile* pFile = pDoc != nullptr && pDoc->HasPagingFile() ? pDoc->GetPagingFile() : nullptr;
    CEnt* pVersion = m_versions.ReadPaged(pFile, i, m_reg, bCommit, nError, bLinksOnly, pInto);
    if (pVersion == nullptr && m_nPagingFailure == PAGING_OK)
        m_nPagingFailure = nError;
    return pVersion;
}

void CRegChangePeriod::RecoverUnreadVersions(const CRegMap& done, BOOL bCommit)
{
    // The paging file failed; each record still remembers its values at the start of
    // the period (its pre-change values) while the period is open.
    for (int i = 0; i < m_updated.GetCount(); ++i) {
        const DWORD n = m_updated.GetAt(i);
        if (done.Contains(n))
            continue;
        CEnt* pVersion = RebuildVersionFromMemory(n);
        if (pVersion == nullptr) {
            ++m_nUnrecovered;
            continue;
        }
        if (bCommit) {
            CommitOldLinks(*pVersion);
            delete pVersion;
        } else
            PutBackVersion(pVersion);
    }
}

void CRegChangePeriod::CommitOldLinks(CEnt& version)
{
    version.MarkLinkingRecordsChanged();
    const DWORD n = DWORD(version.GetRecordNumber());
    // Only a record still unpacked can hold its values from the start of the period.
    const CCluster* pCluster = m_reg.IsAllocated(n) ? m_reg.GetCluster(int(n >> 5)) : nullptr;
    const CEnt* pCurrent =
        pCluster != nullptr && pCluster->IsUnpacked(int(n & 31)) ? pCluster->GetSlot(int(n & 31)) : nullptr;
    if (!KeepsItsLinks(pCurrent))
        version.UpdateLinkedBackrefs(2);
    if (!m_changedSet.Contains(n))
        m_changedSet.Add(n);
}

void CRegChangePeriod::PutBackVersion(CEnt* pVersion)
{
    const DWORD n = DWORD(pVersion->GetRecordNumber());
    // The immediate indexes take the record out by its current values and back in by the
    // version's; those whose keys agree in both keep it where it is.
    const CEnt* pCurrent = m_reg.GetEnt(n);
    std::vector<CRegIndex*> moved;
    for (int i = 0; i < m_reg.GetIndexCount(); ++i) {
        CRegIndex* pIndex = m_reg.GetIndex(i);
        if (pIndex->m_nInternal != 0 &&
            (pCurrent == nullptr || !pIndex->HasSameKeys(*pCurrent, VALUES_CURRENT, *pVersion, VALUES_CURRENT))) {
            pIndex->RemoveRecord(n, VALUES_CURRENT);
            moved.push_back(pIndex);
        }
    }
    CEnt* pReplaced = m_reg.GetCluster(int(n >> 5))->ReplaceEntry(int(n & 31), pVersion);
    for (CRegIndex* pIndex : moved)
        pIndex->InsertRecord(n, VALUES_CURRENT);
    if (pReplaced != pVersion)
        delete pReplaced;
}

void CRegChangePeriod::AppendHistoryLines(CEnt& ent)
{
    if (m_reg.GetConfig() == nullptr || ent.GetAlternateValueCount() == 0)
        return;
    CString strHistory = ent.GetFieldText(kHistoryField);
    const CString strStamp = NowStamp();
    BOOL bAdded = FALSE;
    const CFieldArray& fields = m_reg.GetConfig()->m_allFields;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const EField nField = fields.GetAt(i);
        if (nField == kHistoryField || (nField >= g_date_created && nField <= g_tod_updated) || !ent.HasField(nField) ||
            (m_reg.GetConfig()->GetFieldFlags(nField) & FIELDFLAG_HIDDEN) != 0)
            continue;
        const CFieldVal* pNow = ent.FindFieldVal(nField, VALUES_CURRENT);
        const CFieldVal* pBefore = ent.FindFieldVal(nField, VALUES_ALTERNATE);
        const BOOL bSetNow = pNow != nullptr && !pNow->m_bNotSet;
        const BOOL bSetBefore = pBefore != nullptr && !pBefore->m_bNotSet;
        const char* pszWord = nullptr;
        if (bSetNow && !bSetBefore)
            pszWord = "added";
        else if (!bSetNow && bSetBefore)
            pszWord = "deleted";
        else if (bSetNow && bSetBefore && ValuesDiffer(*pNow, *pBefore))
            pszWord = "updated";
        if (pszWord == nullptr)
            continue;
        if (!strHistory.IsEmpty())
            strHistory += "\r\n";
        strHistory += strStamp + ": " + m_reg.GetFieldShortLabel(nField) + " " + pszWord;
        bAdded = TRUE;
    }
    if (bAdded) {
        ent.SetTextField(kHistoryField, strHistory);
        ent.MarkModified();
    }
}

void CRegChangePeriod::RebuildDeferredIndexes()
{
    // An index whose keys and conditions read nothing the period changed holds the same
    // records in the same order already.
    std::vector<CRegIndex*> deferred;
    for (int i = 0; i < m_reg.GetIndexCount(); ++i) {
        if (m_reg.GetIndex(i)->m_nInternal == 0 && IndexMayHaveChanged(*m_reg.GetIndex(i)))
            deferred.push_back(m_reg.GetIndex(i));
    }
    m_nIndexesRebuilt = int(deferred.size());
    // The folded copies the period's searches took (an import's matching keeps one per
    // record) would stand beside the rebuild's keys at its peak.
    for (int i = 0; i < m_reg.GetIndexCount(); ++i)
        m_reg.GetIndex(i)->DropKeyTexts();
    RebuildIndexes(deferred, m_pEndProgress);
}

BOOL CRegChangePeriod::RefreshesFully(int nChanges)
{
    const int nRecords = m_reg.GetAllocationMap().GetCount();
    const int nThreshold = nRecords < m_reg.GetCacheLimit() ? nRecords / 10 : nRecords / 40;
    return nChanges > 20 && nChanges >= nThreshold;
}

int CRegChangePeriod::EstimateEndWork(BOOL bCommit)
{
    const int nVersions = m_versions.GetInMemoryCount() + m_versions.GetPagedCount();
    if (!bCommit)
        return nVersions + m_added.GetCount();
    const int nChanges = m_added.GetCount() + m_changedSet.GetCount();
    int nIndexing = 2 * nChanges;
    if (RefreshesFully(nChanges)) {
        // The rebuild scans every record once and sorts each index of them.
        int nDeferred = 0;
        for (int i = 0; i < m_reg.GetIndexCount(); ++i)
            nDeferred += m_reg.GetIndex(i)->m_nInternal == 0 ? 1 : 0;
        nIndexing = nDeferred == 0 ? 0 : m_reg.GetAllocationMap().GetCount() * (1 + nDeferred);
    }
    return nVersions + m_updated.GetCount() + m_added.GetCount() + nIndexing;
}

void CRegChangePeriod::EndStep(BOOL bCommit, int nStep, CProgressReport* pProgress)
{
    m_pEndProgress = pProgress;
    ScopeExit forgetProgress([this] { m_pEndProgress = nullptr; });
    int nDone = 0;
    const BOOL bHistory = CReg::s_bMaintainHistoryField && m_reg.GetConfig() != nullptr &&
                          m_reg.GetConfig()->GetFieldSlot(kHistoryField) >= 0;
    if (bCommit) {
        switch (nStep) {
            case 0: {
                m_nPagingFailure = PAGING_OK;
                m_nUnrecovered = 0;
                CRegMap done;
                for (int i = 0; i < m_versions.GetInMemoryCount(); ++i) {
                    CEnt* pVersion = m_versions.GetInMemory(i);
                    CommitOldLinks(*pVersion);
                    MarkDone(done, pVersion);
                    TrimEvery100(nDone, FALSE);
                }
                const int nPaged = m_versions.GetPagedCount();
                // Committing a version takes its back references and links only: each is
                // read into the same record.
                std::unique_ptr<CEnt> pScratch(nPaged > 0 ? m_reg.CreateRecordObject() : nullptr);
                for (int i = 0; i < nPaged; ++i) {
                    if (CEnt* pVersion = ReadPagedVersion(i, TRUE, TRUE, pScratch.get())) {
                        CommitOldLinks(*pVersion);
                        MarkDone(done, pVersion);
                    }
                    TrimEvery100(nDone, FALSE);
                }
                if (m_nPagingFailure != PAGING_OK)
                    RecoverUnreadVersions(done, TRUE);
                break;
            }
            case 1: {
                m_bFullRefresh = RefreshesFully(m_added.GetCount() + m_changedSet.GetCount());
                NotePeriodNumbers();
                if (!m_bFullRefresh)
                    UnindexChangedRecords(FALSE);
                break;
            }
            case 2: {
                StartNotingChangedFields();
                for (int i = 0; i < m_updated.GetCount(); ++i) {
                    const DWORD n = m_updated.GetAt(i);
                    CEnt* pEnt = m_reg.GetEnt(n);
                    if (pEnt != nullptr) {
                        if (!KeepsItsLinks(pEnt))
                            pEnt->UpdateLinkedBackrefs(1);
                        if (bHistory)
                            AppendHistoryLines(*pEnt);
                        NoteChangedFields(*pEnt);
                        pEnt->DropAlternateValues();
                        if (!m_bFullRefresh && !m_changedSet.Contains(n))
                            m_reg.NotifyIndexesOfChange(n, 4, 0, VALUES_CURRENT);
                    }
                    // Forced, as the period is still open: every record of a large period
                    // passes through here, and those whose pre-change values are still
                    // needed stay unpacked anyway.
                    TrimEvery100(nDone, TRUE);
                }
                m_updatedToNotify.RemoveAll();
                m_versions.Clear();
                const CString strCreated = bHistory ? NowStamp() + ": record created" : CString();
                // A new record that neither takes a history line nor goes into the indexes
                // here is only read for its links: one still packed is read from its bytes,
                // not unpacked into the cache (and packed again) for that.
                std::optional<CPackedRecordReader> links;
                if (!bHistory && m_bFullRefresh && m_reg.GetConfig() != nullptr) {
                    CFieldArray linkFields;
                    const CDWordArray& slots = m_reg.GetConfig()->GetLinkSlots();
                    for (INT_PTR s = 0; s < slots.GetSize(); ++s)
                        linkFields.Add(m_reg.GetConfig()->GetLinkFieldOfSlot(int(slots[s])));
                    links.emplace(&m_reg, linkFields);
                }
                // Their entries go to each linked record a batch at a time.
                CBackrefBatch linked(m_reg);
                for (int i = 0; i < m_added.GetCount(); ++i) {
                    const DWORD n = m_added.GetAt(i);
                    if (links.has_value()) {
                        BOOL bLoaded = FALSE;
                        if (const CEnt* pEnt = links->Read(n, &bLoaded))
                            linked.Gather(*pEnt);
                        TrimEvery100(nDone, TRUE);
                        continue;
                    }
                    CEnt* pEnt = m_reg.GetEnt(n);
                    if (pEnt != nullptr) {
                        pEnt->UpdateLinkedBackrefs(1);
                        if (bHistory) {
                            pEnt->SetTextField(kHistoryField, strCreated);
                            pEnt->MarkModified();
                        }
                        // A new record that is also among the changed records joins
                        // the deferred indexes once, with them, in step 4.
                        if (!m_bFullRefresh && !m_changedSet.Contains(n))
                            m_reg.NotifyIndexesOfChange(n, 4, 0, VALUES_CURRENT);
                    }
                    TrimEvery100(nDone, TRUE);
                }
                linked.Apply();
                m_added.RemoveAll();
                m_addedToNotify.RemoveAll();
                // Committed: a second round must not take these records again.
                m_updated.RemoveAll();
                break;
            }
            case 3:
                if (m_bFullRefresh) {
                    RebuildDeferredIndexes();
                    ++m_nFullRefreshes;
                }
                m_bChangeOpen = FALSE;
                break;
            case 4:
                if (!m_bFullRefresh)
                    ReindexChangedRecords(TRUE);
                m_changedSet.Reset(FALSE);
                m_refreshedSet.Reset(FALSE);
                if (CRegDocBase* pDoc = m_reg.GetDocument())
                    pDoc->TrimRecordCaches(TRUE);
                else
                    m_reg.TrimRecordCache(TRUE);
                break;
            default: break;
        }
        return;
    }
    switch (nStep) {
        case 2: {
            m_nPagingFailure = PAGING_OK;
            m_nUnrecovered = 0;
            CRegMap done;
            for (int i = 0; i < m_versions.GetInMemoryCount(); ++i) {
                CEnt* pVersion = m_versions.GetInMemory(i);
                MarkDone(done, pVersion);
                PutBackVersion(pVersion);
                TrimEvery100(nDone, FALSE);
            }
            m_versions.DropInMemory(FALSE);
            const int nPaged = m_versions.GetPagedCount();
            for (int i = 0; i < nPaged; ++i) {
                if (CEnt* pVersion = ReadPagedVersion(i, FALSE)) {
                    MarkDone(done, pVersion);
                    PutBackVersion(pVersion);
                }
                TrimEvery100(nDone, FALSE);
            }
            if (m_nPagingFailure != PAGING_OK)
                RecoverUnreadVersions(done, FALSE);
            m_versions.DropPaged();
            m_updatedToNotify.RemoveAll();
            m_updated.RemoveAll();
            for (int i = 0; i < m_added.GetCount(); ++i) {
                const DWORD n = m_added.GetAt(i);
                m_reg.NotifyIndexesOfChange(n, 3, 1, VALUES_CURRENT);
                delete m_reg.AccessClusterEntry(2, n, nullptr);
                TrimEvery100(nDone, FALSE);
            }
            m_added.RemoveAll();
            m_addedToNotify.RemoveAll();
            m_reg.GetAllocationMap() = m_changeStartMap;
            break;
        }
        case 3: m_bChangeOpen = FALSE; break;
        case 4: m_nChangeCounter = m_nChangeCounterAtBegin; break;
        default: break;
    }
}
