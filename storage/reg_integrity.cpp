// The database check and repair: each phase over every register in order, repeated while
// records are removed, and each register's share of a phase (damaged records, references
// and required fields, relinking, indexes, final adjustments).
#include "storage/reg_integrity.h"

#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/ref_field_val.h"
#include "foundation/progress_report.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/index_rebuild.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"

#include <algorithm>
#include <cstdarg>

namespace {

constexpr int kPhaseCount = CRegIntegrityCheck::PHASE_COUNT;
// Each phase as the progress window shows it, and as the log names it.
const char* const kPhaseTexts[kPhaseCount] = {"Checking for damaged records...", "Checking references...",
                                              "Relinking...", "Rebuilding indexes...", "Final adjustments..."};
const char* const kPhaseNames[kPhaseCount] = {"Checking for damaged records", "Checking references", "Relinking",
                                              "Rebuilding indexes", "Final adjustments"};

// Advances the progress window by the records of one cluster at a time (each step pumps
// the window's messages).
class CPhaseProgress {
public:
    // Counting starts from the window's present position, so one register's records continue where
    // the previous register's stopped.
    explicit CPhaseProgress(CProgressReport* pProgress)
        : m_pProgress(pProgress), m_nStart(pProgress != nullptr ? pProgress->GetPos() : 0)
    {}
    void Add(int nRecords) { m_nDone += nRecords; }
    void Show()
    {
        if (m_pProgress != nullptr)
            m_pProgress->SetPos(m_nStart + m_nDone);
    }

private:
    CProgressReport* m_pProgress;
    int m_nStart;
    int m_nDone = 0;
};

// The attribute lets the compiler check the arguments from the third on against the format in the
// second; it needs this separate declaration.
void AddLogLine(CStringArray& log, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
void AddLogLine(CStringArray& log, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    CString strLine;
    strLine.FormatV(pszFormat, args);
    va_end(args);
    log.Add(strLine);
}

// Whether the entry of the cluster holds any bytes.
BOOL HoldsBytes(const CCluster& cluster, int nEntry)
{
    // Equal start and end offsets mean an empty entry.
    return cluster.GetHeadStart(nEntry) != cluster.GetEntryEnd(nEntry);
}

} // namespace

CRegIntegrityCheck::CRegIntegrityCheck(CReg& reg) : m_reg(reg) {}

// A phase covers the whole list of registers before the next begins, because links cross
// registers. If one register were relinked before another had gone through phase 0, the back
// references just written into the other would be dropped again there. For the same reason the
// list should hold the registers that link to one another.
void CRegIntegrityCheck::RunCheckAndRepair(const std::vector<CReg*>& registers, CProgressReport* pProgress,
                                           CStringArray& log)
{
    for (int nPhase = 0; nPhase < kPhaseCount; ++nPhase) {
        for (int nRun = 1;; ++nRun) {
            // The range is worked out anew for each round, since removed records lower the
            // weights.
            if (pProgress != nullptr) {
                int nPosition = 0;
                int nMaximum = 0;
                for (CReg* pReg : registers) {
                    int nBefore = 0;
                    int nTotal = 0;
                    CRegIntegrityCheck(*pReg).GetPhaseWeights(nPhase, nBefore, nTotal);
                    nPosition += nBefore;
                    nMaximum += nTotal;
                }
                pProgress->SetRange(nPosition, nMaximum);
            }
            BOOL bGoOn = TRUE;
            BOOL bChanged = FALSE;
            for (size_t r = 0; r < registers.size() && bGoOn; ++r) {
                CRegIntegrityCheck check(*registers[r]);
                if (r == 0)
                    check.ReportIntegrityPhase(nPhase, pProgress);
                BOOL bRegisterChanged = FALSE;
                check.RunIntegrityPhase(nPhase, pProgress, bGoOn, bRegisterChanged, log);
                // RunIntegrityPhase resets its own flag for each register, so the results are
                // gathered here; one register that removed records is enough to repeat the round
                // for them all.
                bChanged = bChanged || bRegisterChanged;
            }
            if (!bGoOn)
                return;
            // Phase 1 is the one that can report a change, so the other phases leave after their
            // first round.
            if (!bChanged)
                break;
            // Each removal can leave links to the removed records, whose clearing can
            // remove more: a long chain is left for the next run rather than held here.
            if (nRun == MAX_PHASE_RUNS) {
                // Reached when the tenth round still removed records. The line starts with W
                // rather than the E of a repair, and the break leaves this phase alone: the next
                // phases still run, so links and indexes are rebuilt.
                CString strLine;
                strLine.Format("W%s stopped after %d rounds that each removed records: run the repair again to "
                               "finish it",
                               kPhaseNames[nPhase], nRun);
                log.Add(strLine);
                break;
            }
        }
    }
}

void CRegIntegrityCheck::ReportIntegrityPhase(int nPhase, CProgressReport* pProgress) const
{
    if (pProgress != nullptr && nPhase >= 0 && nPhase < kPhaseCount)
        pProgress->SetMessageText(kPhaseTexts[nPhase]);
}

// A register with 100 records and 2 indexes has the weights 100, 100, 100, 202 and 1. For phase 3
// that gives nBefore 300 and nTotal 503.
void CRegIntegrityCheck::GetPhaseWeights(int nPhase, int& nBefore, int& nTotal) const
{
    const int nRecords = m_reg.m_map.GetCount();
    // The added 1 gives an index of an empty register some weight too; without indexes the phase
    // weighs 0, which matches its early exit.
    const int weights[kPhaseCount] = {nRecords, nRecords, nRecords, (nRecords + 1) * m_reg.GetIndexCount(), 1};
    nBefore = 0;
    nTotal = 0;
    for (int i = 0; i < kPhaseCount; ++i) {
        if (i < nPhase)
            nBefore += weights[i];
        nTotal += weights[i];
    }
}

// Both flags are set before the switch, so the caller's earlier values do not matter and an
// unknown phase number does nothing.
void CRegIntegrityCheck::RunIntegrityPhase(int nPhase, CProgressReport* pProgress, BOOL& bGoOn, BOOL& bChanged,
                                           CStringArray& log)
{
    // The run is not cut short on Cancel: after phase 0 has cleared the back references,
    // stopping before phases 2 and 3 would leave links and indexes half rebuilt.
    bGoOn = TRUE;
    bChanged = FALSE;
    switch (nPhase) {
        case 0: CheckForDamagedRecords(pProgress, log); break;
        case 1: bChanged = CheckReferences(pProgress, log); break;
        case 2: Relink(pProgress); break;
        case 3: {
            if (m_reg.GetIndexCount() == 0)
                break;
            // Lives to the end of this block and so spans the whole rebuild.
            CRegDocBatchUpdate batch(m_reg.m_pDoc);
            std::vector<CRegIndex*> indexes;
            for (int i = 0; i < m_reg.GetIndexCount(); ++i)
                indexes.push_back(m_reg.GetIndex(i));
            RebuildIndexes(indexes, pProgress);
            break;
        }
        case 4: {
            if (m_reg.m_pTransientState != nullptr)
                m_reg.m_pTransientState->RebuildDerivedData();
            // Moves the window by the single unit that GetPhaseWeights gives this phase.
            CPhaseProgress progress(pProgress);
            progress.Add(1);
            progress.Show();
            break;
        }
        default: break;
    }
}

// The record object is deleted here, so a caller must read the record's name for the log
// beforehand and drop its pointer to the record afterwards. The number is also taken out of the
// map, the damage notes and the document's history, which would otherwise still refer to it.
void CRegIntegrityCheck::RemoveDuringCheck(DWORD nRecord)
{
    delete m_reg.AccessClusterEntry(2, nRecord, nullptr);
    m_reg.m_map.Remove(nRecord);
    m_reg.ForgetDamage(nRecord);
    if (m_reg.m_pDoc != nullptr)
        m_reg.m_pDoc->RemoveFromHistory(m_reg.m_nPosition, nRecord);
    m_reg.m_bModified = TRUE;
}

// Compares the allocation map with the stored entries in both directions: an allocated number must
// have an entry that unpacks, and an entry with bytes must have an allocated number. Whatever
// fails is removed. Sound records lose their back references, so phase 2 has to follow before the
// database is used.
void CRegIntegrityCheck::CheckForDamagedRecords(CProgressReport* pProgress, CStringArray& log)
{
    // Every entry is judged by its bytes: changed records are packed first.
    for (int k = 0; k <= m_reg.m_nHighestCluster; ++k) {
        if (CCluster* pCluster = m_reg.m_clusters[size_t(k)])
            pCluster->Repack(m_reg.m_map.GetWord(k));
    }
    const CString strName = m_reg.GetName();
    CPhaseProgress progress(pProgress);
    // The map and the clusters may end at different places, and the larger end is taken so that
    // leftovers on either side are seen. The limit keeps the walk within the permitted cluster
    // numbers.
    const int nLastCluster =
        std::min(std::max(m_reg.m_nHighestCluster, m_reg.m_map.GetHighestWord()), CReg::MAX_CLUSTER_INDEX);
    for (int k = 0; k <= nLastCluster; ++k) {
        // A copy taken before the loop, so removals below do not change which entries are visited.
        const DWORD nWord = m_reg.m_map.GetWord(k);
        CCluster* pCluster = m_reg.GetCluster(k);
        if (pCluster == nullptr && nWord == 0)
            continue;
        for (int i = 0; i < CCluster::ENTRIES; ++i) {
            // Cluster k holds the numbers from k * ENTRIES on: entry 3 of cluster 2 is record 2 *
            // ENTRIES + 3.
            const DWORD nRecord = DWORD(k) * CCluster::ENTRIES + DWORD(i);
            if ((nWord >> i & 1) != 0) {
                progress.Add(1);
                if (pCluster == nullptr) {
                    // Without a cluster there is no object to delete, so releasing the number is
                    // enough.
                    m_reg.m_map.Remove(nRecord);
                    AddLogLine(log, "E%s register: missing cluster for record %d - removed", LPCTSTR(strName),
                               int(nRecord));
                } else if (pCluster->UnpackEntry(i, FALSE)) {
                    // A record that reads whole is sound, whatever was noted of it before.
                    m_reg.ForgetDamage(nRecord);
                    // Relinking gives every record its back references again.
                    CEnt* pEnt = pCluster->GetSlot(i);
                    pEnt->SetBackrefs(nullptr, 0);
                    pCluster->MarkChanged(i);
                    // Defaults come before phase 1, whose check of required fields then sees the
                    // record as completed here.
                    if (m_reg.m_pConfig != nullptr)
                        m_reg.m_pConfig->ApplyDefaults(pEnt);
                } else {
                    // The name is read while the record still has its number.
                    const CString strRecord = m_reg.GetRecordName(nRecord);
                    AddLogLine(log, "E%s register: record %d(%s) damaged - removed", LPCTSTR(strName), int(nRecord),
                               LPCTSTR(strRecord));
                    RemoveDuringCheck(nRecord);
                }
            } else if (pCluster != nullptr && HoldsBytes(*pCluster, i)) {
                // Bytes without an allocated number are discarded either way; a log line is
                // written when they unpack as a record.
                if (pCluster->UnpackEntry(i, FALSE))
                    AddLogLine(log, "E%s register: unallocated record %d removed", LPCTSTR(strName), int(nRecord));
                delete pCluster->DetachEntry(i);
            }
        }
        // The map word is read again because removals above may have cleared bits that nWord still
        // has.
        if (pCluster != nullptr)
            pCluster->Repack(m_reg.m_map.GetWord(k));
        progress.Show();
    }
    // Set even when nothing was damaged, because the back references of the sound records were
    // dropped.
    m_reg.m_bModified = TRUE;
}

// TRUE stands for deleted records, not for cleared links: a deletion frees a number that records
// already passed may still name. Say record 5 links to record 9, and 9 lacks a required field. The
// first round finds the link valid and then deletes 9; the second clears the link in 5, and if
// that field is required, deletes 5 as well, which leads to a third round.
BOOL CRegIntegrityCheck::CheckReferences(CProgressReport* pProgress, CStringArray& log)
{
    if (m_reg.m_pConfig == nullptr)
        return FALSE;
    const CString strName = m_reg.GetName();
    const CDWordArray& slots = m_reg.m_pConfig->GetLinkSlots();
    const CFieldArray& required = m_reg.m_pConfig->m_requiredFields;
    CPhaseProgress progress(pProgress);
    BOOL bDeleted = FALSE;
    int nClusters = 0;
    const int nLastCluster = std::min(m_reg.m_map.GetHighestWord(), CReg::MAX_CLUSTER_INDEX);
    for (int k = 0; k <= nLastCluster; ++k) {
        const DWORD nWord = m_reg.m_map.GetWord(k);
        CCluster* pCluster = m_reg.GetCluster(k);
        if (nWord == 0 || pCluster == nullptr)
            continue;
        for (int i = 0; i < CCluster::ENTRIES; ++i) {
            if ((nWord >> i & 1) == 0)
                continue;
            progress.Add(1);
            const DWORD nRecord = DWORD(k) * CCluster::ENTRIES + DWORD(i);
            CEnt* pEnt = m_reg.GetEnt(nRecord);
            if (pEnt == nullptr)
                continue;
            // Links are checked before required fields so that a required link cleared here is
            // found empty in the same pass.
            for (INT_PTR s = 0; s < slots.GetSize(); ++s) {
                const int nSlot = int(slots.GetAt(s));
                const EField nLink = m_reg.m_pConfig->GetLinkFieldOfSlot(nSlot);
                const CRefFieldVal* pLink = dynamic_cast<const CRefFieldVal*>(pEnt->FindFieldVal(nLink));
                if (pLink == nullptr || !pLink->IsSet())
                    continue;
                const int nTarget = m_reg.m_pConfig->GetLinkTargetReg(nSlot);
                // A negative target number means the record's own register.
                const CReg* pTarget = nTarget < 0 ? &m_reg : m_reg.GetRegisterAt(nTarget);
                // The stored number is tested against the largest record number before the map is
                // asked. A link into a register that cannot be found counts as invalid too.
                if (pLink->m_value <= 0xFFFFF && pTarget != nullptr && pTarget->IsAllocated(pLink->m_value))
                    continue;
                const CString strRecord = m_reg.GetRecordName(nRecord);
                CString strLink = m_reg.m_pConfig->GetLinkWordBySlot(nSlot);
                // The field's short label stands in when the slot has no link word.
                if (strLink.IsEmpty())
                    strLink = m_reg.GetFieldShortLabel(nLink);
                pEnt->SetFieldMissing(nLink);
                pCluster->MarkChanged(i);
                m_reg.m_bModified = TRUE;
                AddLogLine(log, "E%s: record %d(%s) had invalid %s link - cleared", LPCTSTR(strName), int(nRecord),
                           LPCTSTR(strRecord), LPCTSTR(strLink));
            }
            for (INT_PTR f = 0; f < required.GetSize(); ++f) {
                const EField nField = required.GetAt(f);
                const CFieldVal* pValue = pEnt->FindFieldVal(nField);
                if (pValue != nullptr && pValue->IsSet())
                    continue;
                // The line is written first, since the record's name is needed and the record is
                // gone after the next call.
                AddLogLine(
                    log,
                    "E%s: record %d(%s) had missing/empty '%s' field which may not be missing/empty - record deleted",
                    LPCTSTR(strName), int(nRecord), LPCTSTR(m_reg.GetRecordName(nRecord)),
                    LPCTSTR(m_reg.GetFieldLabel(nField)));
                RemoveDuringCheck(nRecord);
                bDeleted = TRUE;
                // pEnt now points to a deleted object, so the remaining fields must not be looked
                // at; a record thus gets at most one deletion line.
                break;
            }
        }
        pCluster->Repack(m_reg.m_map.GetWord(k));
        progress.Show();
        m_reg.TrimEvery100(nClusters, FALSE);
    }
    return bDeleted;
}

// Depends on the two phases before it: phase 0 emptied the back references, so old ones are not
// kept beside the new, and phase 1 cleared links to numbers that are not allocated. It changes the
// records that are linked to, which may lie in other clusters or registers.
void CRegIntegrityCheck::Relink(CProgressReport* pProgress)
{
    CPhaseProgress progress(pProgress);
    int nClusters = 0;
    const int nLastCluster = std::min(m_reg.m_map.GetHighestWord(), CReg::MAX_CLUSTER_INDEX);
    for (int k = 0; k <= nLastCluster; ++k) {
        const DWORD nWord = m_reg.m_map.GetWord(k);
        if (nWord == 0)
            continue;
        for (int i = 0; i < CCluster::ENTRIES; ++i) {
            if ((nWord >> i & 1) == 0)
                continue;
            progress.Add(1);
            // A record that cannot be fetched is passed over, but it has been counted, so the
            // progress still adds up.
            if (CEnt* pEnt = m_reg.GetEnt(DWORD(k) * CCluster::ENTRIES + DWORD(i)))
                pEnt->UpdateLinkedBackrefs(1);
        }
        progress.Show();
        m_reg.TrimEvery100(nClusters, FALSE);
    }
}
