#include "storage/backref_batch.h"

#include "storage/ent.h"
#include "storage/reg.h"

#include <algorithm>

// Four megabytes of entries at a time (the animals of a large import by the ten
// thousand): a breeder or owner of many is then visited once for hundreds of them.
size_t CBackrefBatch::s_nEntriesPerBatch = 256 * 1024;

void CBackrefBatch::Gather(const CEnt& ent)
{
    if (ent.GetOwnerRegister() == nullptr)
        return;
    struct CGathering {
        std::vector<CPending>* pPending;
        DWORD nRecord;
        int nOwnRegister;
    } gathering{&m_pending, DWORD(ent.GetRecordNumber()), ent.GetOwnerRegister()->GetRegisterPosition()};
    ent.VisitLinkedRecords(
        [](void* pContext, int nRegister, DWORD nRecord, int nSlot) {
            CGathering& g = *static_cast<CGathering*>(pContext);
            g.pPending->push_back({(std::uint64_t(std::uint32_t(nRegister)) << 32) | nRecord,
                                   std::uint32_t(g.pPending->size()),
                                   MakeBackrefEntry(g.nRecord, g.nOwnRegister, nSlot)});
        },
        &gathering);
    if (m_pending.size() >= s_nEntriesPerBatch)
        Apply();
}

void CBackrefBatch::Apply()
{
    std::sort(m_pending.begin(), m_pending.end(), [](const CPending& a, const CPending& b) {
        return a.nTarget != b.nTarget ? a.nTarget < b.nTarget : a.nOrder < b.nOrder;
    });
    int nDone = 0;
    for (size_t i = 0; i < m_pending.size();) {
        const std::uint64_t nTarget = m_pending[i].nTarget;
        size_t nEnd = i;
        while (nEnd < m_pending.size() && m_pending[nEnd].nTarget == nTarget)
            ++nEnd;
        if (CEnt* pLinked = m_reg.LoadRecord(int(nTarget >> 32), DWORD(nTarget & 0xFFFFFFFF))) {
            for (; i < nEnd; ++i)
                pLinked->AddBackrefEntry(m_pending[i].nEntry);
            pLinked->MarkModified();
        }
        i = nEnd;
        // The records visited stay in the cache until a trim: as many as the entries.
        m_reg.TrimEvery100(nDone, TRUE);
    }
    m_pending.clear();
}
