// Whole-record operations of the register: the removal of one record with its incoming
// links moved to another record or cleared, and the low-level steps (cluster slots and
// index notices).
#include "fields/ent_config.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/record_engine_ui.h"
#include "storage/reg.h"
#include "storage/reg_change_period.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"

#include <optional>

// ---- the low-level steps

CEnt* CReg::AccessClusterEntry(int nOp, DWORD nRecord, CEnt* pEnt)
{
    const int k = int(nRecord >> 5);
    const int i = int(nRecord & 31);
    switch (nOp) {
        case 0: {
            CCluster* pCluster = GetCluster(k);
            if (pCluster != nullptr)
                pCluster->ReplaceEntry(i, pEnt);
            return nullptr;
        }
        case 1: {
            EnsureClusterSlot(k);
            CCluster*& pCluster = m_clusters[size_t(k)];
            if (pCluster == nullptr)
                pCluster = new CCluster(this, DWORD(k) * 32);
            pEnt->SetConfig(m_pConfig);
            pCluster->InsertEntry(i, pEnt);
            return nullptr;
        }
        case 2: {
            CCluster* pCluster = GetCluster(k);
            return pCluster != nullptr ? pCluster->DetachEntry(i) : nullptr;
        }
        default: return nullptr;
    }
}

// ---- deleting records

BOOL CReg::DeleteEnt(DWORD nRecord, DWORD nReplacement)
{
    CEnt* pEnt = GetEnt(nRecord);
    if (pEnt != nullptr && IsDamaged(nRecord))
        return FALSE;
    return pEnt != nullptr ? DeleteEnt(pEnt, nReplacement) : TRUE;
}

BOOL CReg::DeleteEnt(CEnt* pEnt, DWORD nReplacement)
{
    CRegDocBatchUpdate batch(m_pDoc);
    const DWORD n = DWORD(pEnt->GetRecordNumber());
    if (m_pTransientState != nullptr)
        m_pTransientState->OnBeforeDelete(n);
    std::optional<CBusyIndicator> busy;
    if (pEnt->GetBackrefCount() > 100)
        busy.emplace();
    if (m_pDoc != nullptr)
        m_pDoc->BeginDelete();
    ++m_nDeleteDepth;
    // The immediate indexes hold the record by its current values; the deferred ones, while
    // a period is open, by those it had when the period began.
    NotifyIndexesOfChange(n, 3, 1, VALUES_CURRENT);
    if (!m_pPeriod->GetChangedSet().Contains(n))
        NotifyIndexesOfChange(n, 4, 1, VALUES_ALTERNATE);
    pEnt->UpdateLinkedBackrefs(2);
    pEnt->MarkLinkingRecordsChanged();
    if (m_pDoc != nullptr)
        m_pDoc->UnindexChangedRecords(FALSE);
    else
        UnindexChangedRecords(FALSE);
    pEnt->ReplaceLinksTo(nReplacement);
    CEnt* pDetached = AccessClusterEntry(2, n, nullptr);
    m_map.Remove(n);
    ForgetDamage(n);
    m_bModified = TRUE;
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
    if (pDetached != pEnt)
        delete pDetached;
    delete pEnt;
    --m_nDeleteDepth;
    if (m_pDoc != nullptr) {
        m_pDoc->EndDelete(FALSE);
        m_pDoc->RemoveFromHistory(m_nPosition, n);
    } else if (m_nDeleteDepth == 0)
        ReindexChangedRecords(FALSE);
    if (m_pTransientState != nullptr)
        m_pTransientState->OnAfterDelete(n);
    m_pPeriod->CountChange();
    return TRUE;
}
