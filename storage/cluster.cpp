#include "storage/cluster.h"

#include "platform/core/byte_order.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/byte_buffer_block.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"
#include "ui/prompt_exception.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CCluster, CObject)

namespace {

constexpr WORD kClusterMagic = 0xFD07;
constexpr WORD kClusterVersion = 1;

} // namespace

CCluster::CCluster(CReg* pRegister, DWORD nFirstNumber)
    : m_pPrev(nullptr), m_pNext(nullptr), m_pRegister(pRegister), m_nUnpackedMask(0), m_nChangedMask(0),
      m_nUnpackedCount(0), m_nFirstNumber(nFirstNumber)
{
    std::memset(m_slots, 0, sizeof m_slots);
    std::memset(m_offsets, 0, sizeof m_offsets);
}

CCluster::~CCluster() { Clear(); }

void CCluster::Clear()
{
    ReleaseAll();
    m_nChangedMask = 0;
    std::memset(m_offsets, 0, sizeof m_offsets);
    m_buffer.ClearGrowBuffer();
}

void CCluster::LinkAtHead(CCluster*& pHead, CCluster*& pTail)
{
    if (pHead == this)
        return;
    Unlink(pHead, pTail);
    m_pPrev = nullptr;
    m_pNext = pHead;
    if (pHead != nullptr)
        pHead->m_pPrev = this;
    pHead = this;
    if (pTail == nullptr)
        pTail = this;
}

void CCluster::Unlink(CCluster*& pHead, CCluster*& pTail)
{
    const BOOL bListed = pHead == this || m_pPrev != nullptr;
    if (!bListed)
        return;
    if (m_pPrev != nullptr)
        m_pPrev->m_pNext = m_pNext;
    else
        pHead = m_pNext;
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = m_pPrev;
    else
        pTail = m_pPrev;
    m_pPrev = nullptr;
    m_pNext = nullptr;
}

BOOL CCluster::IsValid() const
{
    if (m_offsets[0] != 0 || m_offsets[2 * ENTRIES] != DWORD(m_buffer.GetLength()))
        return FALSE;
    for (int k = 1; k <= 2 * ENTRIES; ++k) {
        if (m_offsets[k] < m_offsets[k - 1])
            return FALSE;
    }
    return TRUE;
}

BOOL CCluster::IsHeadSound(int i) const
{
    const DWORD h = m_offsets[2 * i];
    const DWORD f = m_offsets[2 * i + 1];
    const DWORD e = m_offsets[2 * i + 2];
    return !(f < h || e < f || e > DWORD(m_buffer.GetLength()) || f - h < 4 || (f - h) % 4 != 0);
}

BOOL CCluster::GetFieldPart(int i, const BYTE*& pData, int& nLength) const
{
    if (!IsHeadSound(i))
        return FALSE;
    pData = m_buffer.GetData() + m_offsets[2 * i + 1];
    nLength = int(m_offsets[2 * i + 2] - m_offsets[2 * i + 1]);
    return TRUE;
}

void CCluster::NoteUnpacked(int i, CEnt* pEnt)
{
    m_slots[i] = pEnt;
    m_nUnpackedMask |= DWORD(1) << i;
    ++m_nUnpackedCount;
    m_pRegister->AddUnpackedCount(1);
    LinkAtHead(m_pRegister->CacheHead(), m_pRegister->CacheTail());
}

BOOL CCluster::UnpackEntry(int i, BOOL bReportErrors)
{
    CEnt* pEnt = m_pRegister->CreateRecordObject();
    pEnt->SetOwner(m_pRegister, this);
    pEnt->SetRecordNumber(int(m_nFirstNumber + DWORD(i)));
    BOOL bSound = IsHeadSound(i);
    if (!bSound) {
        if (bReportErrors)
            ReportDataCorruption(DATA_CORRUPTION_UNPACKING_ENTRY_INSUFFICIENT);
    } else {
        const BYTE* pHead = m_buffer.GetData() + m_offsets[2 * i];
        const int nWords = int(m_offsets[2 * i + 1] - m_offsets[2 * i]) / 4;
        CDWordArray words;
        for (int w = 1; w < nWords; ++w)
            words.Add(ReadLE32(pHead + 4 * w));
        pEnt->SetBackrefs(words.GetData(), int(words.GetSize()));
        (void)ReadLE32(pHead); // the count follows from the list
        const BYTE* pFields = nullptr;
        int nLength = 0;
        GetFieldPart(i, pFields, nLength);
        bSound = UnpackEnt(*pEnt, m_pRegister, pFields, nLength);
        if (!bSound && bReportErrors)
            ReportDataCorruption(DATA_CORRUPTION_UNPACKING_ENTRY);
    }
    NoteUnpacked(i, pEnt);
    return bSound;
}

void CCluster::InsertEntry(int i, CEnt* pEnt)
{
    m_nChangedMask |= DWORD(1) << i;
    pEnt->SetOwner(m_pRegister, this);
    pEnt->SetRecordNumber(int(m_nFirstNumber + DWORD(i)));
    NoteUnpacked(i, pEnt);
}

CEnt* CCluster::ReplaceEntry(int i, CEnt* pEnt)
{
    if (!IsUnpacked(i))
        UnpackEntry(i, TRUE);
    m_nChangedMask |= DWORD(1) << i;
    CEnt* pOld = m_slots[i];
    if (pOld == nullptr && pEnt != nullptr) {
        ++m_nUnpackedCount;
        m_pRegister->AddUnpackedCount(1);
    } else if (pOld != nullptr && pEnt == nullptr) {
        --m_nUnpackedCount;
        m_pRegister->AddUnpackedCount(-1);
    }
    m_slots[i] = pEnt;
    if (pEnt != nullptr) {
        pEnt->SetOwner(m_pRegister, this);
        pEnt->SetRecordNumber(int(m_nFirstNumber + DWORD(i)));
    }
    LinkAtHead(m_pRegister->CacheHead(), m_pRegister->CacheTail());
    return pOld;
}

CEnt* CCluster::DetachEntry(int i)
{
    if (!IsUnpacked(i))
        UnpackEntry(i, TRUE);
    CEnt* pEnt = m_slots[i];
    m_slots[i] = nullptr;
    m_nChangedMask |= DWORD(1) << i;
    if (pEnt != nullptr) {
        --m_nUnpackedCount;
        m_pRegister->AddUnpackedCount(-1);
        if (m_nUnpackedCount == 0)
            Unlink(m_pRegister->CacheHead(), m_pRegister->CacheTail());
    }
    return pEnt;
}

void CCluster::ReleaseUnchanged()
{
    if (m_nChangedMask == 0xFFFFFFFFu)
        return;
    for (int i = 0; i < ENTRIES && m_nUnpackedCount > 0; ++i) {
        const DWORD b = DWORD(1) << i;
        if ((m_nChangedMask & b) != 0 || m_slots[i] == nullptr)
            continue;
        delete m_slots[i];
        m_slots[i] = nullptr;
        m_nUnpackedMask &= ~b;
        --m_nUnpackedCount;
        m_pRegister->AddUnpackedCount(-1);
    }
    if (m_nUnpackedCount == 0)
        Unlink(m_pRegister->CacheHead(), m_pRegister->CacheTail());
}

void CCluster::Repack(DWORD nAllocationWord)
{
    if (m_nChangedMask != 0) {
        CPackedData out;
        DWORD offsets[2 * ENTRIES + 1];
        for (int i = 0; i < ENTRIES; ++i) {
            const DWORD b = DWORD(1) << i;
            offsets[2 * i] = DWORD(out.GetLength());
            if ((nAllocationWord & b) == 0) {
                offsets[2 * i + 1] = DWORD(out.GetLength());
                continue;
            }
            if ((m_nChangedMask & b) != 0) {
                const CEnt* pEnt = m_slots[i];
                if (pEnt == nullptr) {
                    // A record taken out and not put back is not stored.
                    offsets[2 * i + 1] = DWORD(out.GetLength());
                    continue;
                }
                const DWORD nCount = DWORD(pEnt->GetBackrefCount());
                BYTE countBytes[4];
                WriteLE32(countBytes, nCount);
                out.Append(countBytes, 4);
                for (int w = 0; w < pEnt->GetBackrefEntryCount(); ++w) {
                    const DWORD e = pEnt->GetBackrefEntry(w);
                    BYTE entryBytes[4];
                    WriteLE32(entryBytes, e);
                    out.Append(entryBytes, 4);
                }
                offsets[2 * i + 1] = DWORD(out.GetLength());
                PackEnt(*pEnt, m_pRegister, out);
            } else {
                const DWORD h = m_offsets[2 * i], f = m_offsets[2 * i + 1], e = m_offsets[2 * i + 2];
                out.Append(m_buffer.GetData() + h, int(f - h));
                offsets[2 * i + 1] = DWORD(out.GetLength());
                out.Append(m_buffer.GetData() + f, int(e - f));
            }
        }
        offsets[2 * ENTRIES] = DWORD(out.GetLength());
        m_buffer.TakeBuffer(out);
        std::memcpy(m_offsets, offsets, sizeof m_offsets);
        m_nChangedMask = 0;
    }
    ReleaseAll();
}

BOOL CCluster::HoldsPinnedRecord() const
{
    for (const CEnt* pEnt : m_slots) {
        if (pEnt != nullptr && (pEnt->IsTrackingChanges() || pEnt->GetAlternateValueCount() != 0))
            return TRUE;
    }
    return FALSE;
}

void CCluster::ReleaseAll()
{
    int nReleased = 0;
    for (int i = 0; i < ENTRIES; ++i) {
        if (m_slots[i] != nullptr)
            ++nReleased;
        delete m_slots[i];
        m_slots[i] = nullptr;
    }
    m_nUnpackedMask = 0;
    m_nUnpackedCount = 0;
    if (m_pRegister != nullptr && nReleased > 0) {
        m_pRegister->AddUnpackedCount(-nReleased);
        Unlink(m_pRegister->CacheHead(), m_pRegister->CacheTail());
    }
}

int CCluster::CountBackrefs(int i, const CDWordArray& slots) const
{
    const DWORD h = m_offsets[2 * i];
    const DWORD f = m_offsets[2 * i + 1];
    if (f < h || f > DWORD(m_buffer.GetLength()) || f - h < 4 || (f - h) % 4 != 0) {
        ReportDataCorruption(DATA_CORRUPTION_BACKREF_COUNT);
        return -1;
    }
    int n = 0;
    for (DWORD at = h + 4; at < f; at += 4) {
        const DWORD e = ReadLE32(m_buffer.GetData() + at);
        if (e == 0)
            continue;
        for (INT_PTR s = 0; s < slots.GetSize(); ++s) {
            if (DWORD(BackrefSlot(e)) == slots[s]) {
                ++n;
                break;
            }
        }
    }
    return n;
}

void CCluster::SetPackedForm(const DWORD* pOffsets, const BYTE* pData, int nLength)
{
    m_buffer.ClearGrowBuffer();
    m_buffer.Append(pData, nLength);
    std::memcpy(m_offsets, pOffsets, sizeof m_offsets);
}

void CCluster::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteWord(ar, kClusterMagic);
        ArWriteWord(ar, kClusterVersion);
        const DWORD nSize = m_offsets[2 * ENTRIES];
        const BYTE nWidth = nSize <= 255 ? 0 : (nSize <= 0xFFFF ? 1 : 2);
        CChecksumScopeGuard scope(ar);
        ArWriteByte(ar, nWidth);
        for (int k = 0; k <= 2 * ENTRIES; ++k) {
            if (nWidth == 0)
                ArWriteByte(ar, BYTE(m_offsets[k]));
            else if (nWidth == 1)
                ArWriteWord(ar, WORD(m_offsets[k]));
            else
                ArWriteDWord(ar, m_offsets[k]);
        }
        scope.Close();
        SerializeByteBuffer(ar, m_buffer);
        return;
    }
    Clear();
    // A cluster that fails to load is left empty.
    ScopeExit clearOnFailure([this] { Clear(); });
    if (ArReadWord(ar) != kClusterMagic)
        ThrowPromptException(IDS_CLUSTER_EXPECTED, 1);
    if (ArReadWord(ar) > kClusterVersion)
        ThrowPromptException(IDS_UNSUPPORTED_CLUSTER, 2);
    CChecksumScopeGuard scope(ar);
    const BYTE nWidth = ArReadByte(ar);
    if (nWidth > 2)
        ThrowPromptException(IDS_INVALID_CLUSTER, 6);
    try {
        for (int k = 0; k <= 2 * ENTRIES; ++k)
            m_offsets[k] = nWidth == 0 ? ArReadByte(ar) : (nWidth == 1 ? ArReadWord(ar) : ArReadDWord(ar));
    } catch (CArchiveException* e) {
        // The file ended inside the offsets.
        e->Delete();
        ThrowPromptException(IDS_INVALID_CLUSTER, 3 + nWidth);
    }
    scope.CloseAndVerify(IDS_INVALID_CLUSTER, 7);
    SerializeByteBuffer(ar, m_buffer);
    if (!IsValid())
        ThrowPromptException(IDS_INVALID_CLUSTER, 8);
    clearOnFailure.Dismiss();
}
