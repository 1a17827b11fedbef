// The register's record cache: how many records stay unpacked and which are released.
#include "fields/ent_config.h"
#include "foundation/progress_report.h"
#include "storage/cluster.h"
#include "storage/reg.h"
#include "storage/reg_change_period.h"
#include "storage/reg_doc_base.h"

#include <algorithm>

void CReg::GetCacheLimits(int& nLimit, int& nTarget)
{
    CEntConfig::ComputeCacheLimits(CEntConfig::s_nMaxCacheSizePreference, CEntConfig::s_nMachinePowerLevel, nLimit,
                                   nTarget);
}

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

void CReg::TrimRecordCache(BOOL bForce)
{
    if ((m_pPeriod->IsOpen() && !bForce) || m_nUnpacked <= m_nCacheLimit)
        return;
    // Unchanged records cost nothing to drop: they go first.
    for (CCluster* p = m_pCacheTail; p != nullptr && m_nUnpacked > m_nTrimTarget;) {
        CCluster* pPrev = p->m_pPrev;
        p->ReleaseUnchanged();
        p = pPrev;
    }
    // Then changed clusters are packed and released. A cluster that leaves the list
    // takes its links with it, so the walk holds on to the predecessor first. Records
    // under edit, and those whose pre-change values the open period still needs, stay.
    for (CCluster* p = m_pCacheTail; p != nullptr && m_nUnpacked > m_nTrimTarget;) {
        CCluster* pPrev = p->m_pPrev;
        if (!p->HoldsPinnedRecord())
            p->Repack(m_map.GetWord(int(p->GetFirstNumber() >> 5)));
        p = pPrev;
    }
}
