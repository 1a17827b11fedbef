// The register's record cache: how many records stay unpacked and which are released.
#include "fields/ent_config.h"
#include "storage/cluster.h"
#include "storage/reg.h"
#include "storage/reg_change_period.h"

void CReg::GetCacheLimits(int& nLimit, int& nTarget)
{
    CEntConfig::ComputeCacheLimits(CEntConfig::s_nMaxCacheSizePreference, CEntConfig::s_nMachinePowerLevel, nLimit,
                                   nTarget);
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
