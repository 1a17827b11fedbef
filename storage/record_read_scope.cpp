/*
 * Hands out packed records decoded whole from a few slots, reusing a slot while the record's
 * bytes, length and packed generation are unchanged. An open scope is the register's current one
 * and puts back the outer one when it closes, so nested scopes must close in reverse order. Each
 * slot number that Pin gives must go back through Unpin, or the slot stays occupied.
 */
#include "storage/record_read_scope.h"

#include "storage/cluster.h"
#include "storage/packed_record_reader.h"
#include "storage/reg.h"

CRecordReadScope::CRecordReadScope(CReg& reg) : m_reg(reg), m_pOuter(reg.GetReadScope()) { reg.SetReadScope(this); }

CRecordReadScope::~CRecordReadScope() { m_reg.SetReadScope(m_pOuter); }

namespace {

DWORD PackedGeneration(const CReg& reg, DWORD nRecord)
{
    const CCluster* pCluster = reg.GetCluster(int(nRecord >> 5));
    return pCluster != nullptr ? pCluster->GetPackedGeneration() : 0;
}

} // namespace

const CEnt* CRecordReadScope::Pin(DWORD nRecord, int& nSlot)
{
    nSlot = -1;
    const BYTE* pData = nullptr;
    int nLength = 0;
    if (!m_reg.IsAllocated(nRecord) || m_reg.PeekEnt(nRecord) != nullptr)
        return nullptr;
    CKept* pFree = nullptr;
    for (CKept& kept : m_kept) {
        if (kept.pEnt != nullptr && kept.nRecord == nRecord) {
            if (kept.pReader->GetPacked(nRecord, pData, nLength) && pData == kept.pData && nLength == kept.nLength &&
                PackedGeneration(m_reg, nRecord) == kept.nGeneration) {
                kept.nLastUse = ++m_nUses;
                ++kept.nPins;
                nSlot = int(&kept - m_kept.data());
                return kept.pEnt;
            }
            // A pinned copy whose bytes have changed cannot be decoded anew, as its holder still
            // reads it, so Pin answers null.
            if (kept.nPins > 0)
                return nullptr;
            kept.pEnt = nullptr;
        }
        // The least recently used unpinned slot is taken; slots not used yet have nLastUse 0 and
        // go first.
        if (kept.nPins == 0 && (pFree == nullptr || kept.nLastUse < pFree->nLastUse))
            pFree = &kept;
    }
    if (pFree == nullptr)
        return nullptr;
    if (pFree->pReader == nullptr)
        pFree->pReader = std::make_unique<CPackedRecordReader>(&m_reg);
    pFree->pEnt = pFree->pReader->ReadPacked(nRecord);
    if (pFree->pEnt == nullptr || !pFree->pReader->GetPacked(nRecord, pFree->pData, pFree->nLength)) {
        pFree->pEnt = nullptr;
        return nullptr;
    }
    pFree->nRecord = nRecord;
    pFree->nGeneration = PackedGeneration(m_reg, nRecord);
    pFree->nLastUse = ++m_nUses;
    pFree->nPins = 1;
    nSlot = int(pFree - m_kept.data());
    return pFree->pEnt;
}

void CRecordReadScope::Unpin(int nSlot)
{
    if (nSlot >= 0 && size_t(nSlot) < m_kept.size() && m_kept[size_t(nSlot)].nPins > 0)
        --m_kept[size_t(nSlot)].nPins;
}
