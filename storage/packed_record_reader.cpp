/*
 * Reads records straight from the bytes their clusters hold. A record number is split in two: the
 * bits above the low five choose the cluster, the low five the place among its 32 records. The
 * constructors settle once, through Want, which fields are decoded and whether the bytes are
 * enough; only then is the scratch object made, and while it is null ReadPacked and ReadPackedInto
 * refuse every record. Read tries the unpacked object first, then the bytes, and falls back on the
 * register's own loading.
 */
#include "storage/packed_record_reader.h"

#include "fields/ent_config.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/packed_record.h"
#include "storage/reg.h"

CPackedRecordReader::CPackedRecordReader(CReg* pReg, const CFieldArray& wanted) : m_pReg(pReg) { Want(wanted); }

CPackedRecordReader::CPackedRecordReader(CReg* pReg) : m_pReg(pReg)
{
    const CEntConfig* pConfig = pReg->GetConfig();
    CFieldArray stored;
    for (INT_PTR i = 0; pConfig != nullptr && i < pConfig->m_allFields.GetSize(); ++i) {
        const EField nField = pConfig->m_allFields[i];
        // Back reference counts are not in the bytes.
        if (IsValidFieldId(nField) && pConfig->GetFieldSlot(nField) >= 0 &&
            (pConfig->GetFieldFlags(nField) & FIELDFLAG_BACKREF) == 0 && !stored.Contains(nField))
            stored.Add(nField);
    }
    Want(stored);
}

CPackedRecordReader::~CPackedRecordReader() = default;

// The first unsuitable field ends the loop and leaves m_pScratch null. Marks already set in
// m_bWanted then do no harm, because ReadPackedInto tests the scratch object before it uses them.
void CPackedRecordReader::Want(const CFieldArray& wanted)
{
    const CEntConfig* pConfig = m_pReg->GetConfig();
    BOOL bPlain = pConfig != nullptr && m_pReg->GetPrototype() != nullptr;
    for (INT_PTR i = 0; bPlain && i < wanted.GetSize(); ++i) {
        const EField nField = wanted[i];
        // Fields computed from elsewhere (back references) need the whole record.
        bPlain = IsValidFieldId(nField) && pConfig->GetFieldSlot(nField) >= 0 &&
                 (pConfig->GetFieldFlags(nField) & FIELDFLAG_BACKREF) == 0;
        if (bPlain)
            m_bWanted[size_t(nField)] = 1;
    }
    m_wanted = wanted;
    if (bPlain)
        m_pScratch.reset(m_pReg->CreateRecordObject());
}

std::unique_ptr<CEnt> CPackedRecordReader::NewRecordObject() const
{
    return std::unique_ptr<CEnt>(m_pReg->CreateRecordObject());
}

BOOL CPackedRecordReader::ReadPackedInto(DWORD nRecord, CEnt& ent) const
{
    // For example, record 70 is place 6 of cluster 2: 70 >> 5 is 2 and 70 & 31 is 6.
    CCluster* pCluster = m_pReg->GetCluster(int(nRecord >> 5));
    const int i = int(nRecord & 31);
    const BYTE* pData = nullptr;
    int nLength = 0;
    if (m_pScratch == nullptr || pCluster == nullptr || !m_pReg->IsAllocated(nRecord) || pCluster->IsUnpacked(i) ||
        !pCluster->GetFieldPart(i, pData, nLength))
        return FALSE;
    // Set anew at each reading, since one object serves records of different clusters in turn.
    ent.SetOwner(m_pReg, pCluster);
    ent.SetRecordNumber(int(nRecord));
    return UnpackSelectedFields(ent, m_pReg, pData, nLength, m_wanted, m_bWanted.data());
}

const CEnt* CPackedRecordReader::ReadPacked(DWORD nRecord)
{
    return m_pScratch != nullptr && ReadPackedInto(nRecord, *m_pScratch) ? m_pScratch.get() : nullptr;
}

const CEnt* CPackedRecordReader::Read(DWORD nRecord, BOOL* pbLoaded)
{
    *pbLoaded = FALSE;
    CCluster* pCluster = m_pReg->GetCluster(int(nRecord >> 5));
    const int i = int(nRecord & 31);
    if (pCluster == nullptr)
        return nullptr;
    if (pCluster->IsUnpacked(i) && pCluster->GetSlot(i) != nullptr)
        return pCluster->GetSlot(i);
    // A place marked unpacked but without an object skips the bytes and goes to GetEnt. *pbLoaded
    // is TRUE on that path too, even when GetEnt gives null.
    if (!pCluster->IsUnpacked(i)) {
        if (const CEnt* pEnt = ReadPacked(nRecord))
            return pEnt;
    }
    *pbLoaded = TRUE;
    return m_pReg->GetEnt(nRecord);
}

BOOL CPackedRecordReader::GetPacked(DWORD nRecord, const BYTE*& pData, int& nLength) const
{
    CCluster* pCluster = m_pReg->GetCluster(int(nRecord >> 5));
    const int i = int(nRecord & 31);
    return pCluster != nullptr && !pCluster->IsUnpacked(i) && pCluster->GetFieldPart(i, pData, nLength);
}
