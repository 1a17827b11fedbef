/*
 * Keeps a run of consecutively numbered records in packed form and unpacks them one at a time into
 * slots. A changed record is marked, and Repack writes it back into the packed buffer and releases
 * the slots. The offsets cut the buffer into two parts for each entry: a head with the back
 * references, then the fields. The register holds a count of unpacked records and a list of
 * clusters that have to stay in step with the slots. Serialize handles only the packed form, so
 * changes must go through Repack before storing.
 */
#include "storage/cluster.h"

#include "foundation/prompt_exception.h"
#include "platform/core/byte_order.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/byte_buffer_block.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_errors.h"

#include <cstring>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CCluster, CObject)

namespace {

constexpr WORD kClusterMagic = 0xFD07;
constexpr WORD kClusterVersion = 1;

} // namespace

CCluster::CCluster(CReg* pRegister, DWORD nFirstNumber)
    : m_pPrev(nullptr), m_pNext(nullptr), m_pRegister(pRegister), m_nUnpackedMask(0), m_nChangedMask(0),
      m_nUnpackedCount(0), m_nFirstNumber(nFirstNumber), m_nPackedGeneration(0)
{
    std::memset(m_slots, 0, sizeof m_slots);
    std::memset(m_offsets, 0, sizeof m_offsets);
}

CCluster::~CCluster() { Clear(); }

// Drops records, changes and packed bytes without packing anything. The generation rises here as
// in Repack and SetPackedForm, so it shows that the packed bytes were replaced.
void CCluster::Clear()
{
    ReleaseAll();
    m_nChangedMask = 0;
    std::memset(m_offsets, 0, sizeof m_offsets);
    m_buffer.ClearGrowBuffer();
    ++m_nPackedGeneration;
}

void CCluster::SetRegister(CReg* pRegister)
{
    m_pRegister = pRegister;
    for (CEnt* pEnt : m_slots) {
        if (pEnt != nullptr)
            pEnt->SetOwner(pRegister, this);
    }
}

// Moves the cluster to the front, which leaves at the tail the one linked longest ago. Unlinking
// first keeps it from standing in the list twice.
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
    // A cluster outside the list has no predecessor either, just like the head; without this test
    // it would set pHead to null and lose the list.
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

// Offsets that start at 0, never fall and end at the buffer length keep every part inside the
// buffer. The form of each head is left to IsHeadSound, so one bad head does not fail the whole
// cluster.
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

// A head is a count word and one word for each back reference: from 100 to 112 it holds the count
// and two references. The subtraction wraps when the offsets fall, but the order test rejects that
// case. An unallocated entry has an empty head and fails.
BOOL CCluster::IsHeadSound(int nEntry) const
{
    const DWORD nHeadStart = GetHeadStart(nEntry);
    const DWORD nFieldPartStart = GetFieldPartStart(nEntry);
    const DWORD nEntryEnd = GetEntryEnd(nEntry);
    const DWORD nHeadLength = nFieldPartStart - nHeadStart;
    return !(nFieldPartStart < nHeadStart || nEntryEnd < nFieldPartStart || nEntryEnd > DWORD(m_buffer.GetLength()) ||
             nHeadLength < 4 || nHeadLength % 4 != 0);
}

// pData points into the cluster's own buffer and holds only until the packed bytes are next
// replaced. On FALSE both results are left untouched.
BOOL CCluster::GetFieldPart(int nEntry, const BYTE*& pData, int& nLength) const
{
    if (!IsHeadSound(nEntry))
        return FALSE;
    pData = m_buffer.GetData() + GetFieldPartStart(nEntry);
    nLength = int(GetEntryEnd(nEntry) - GetFieldPartStart(nEntry));
    return TRUE;
}

// The slot must be empty: a record already there would be lost without being deleted, and the
// entry would be counted twice.
void CCluster::NoteUnpacked(int nEntry, CEnt* pEnt)
{
    m_slots[nEntry] = pEnt;
    m_nUnpackedMask |= EntryBit(nEntry);
    ++m_nUnpackedCount;
    m_pRegister->AddUnpackedCount(1);
    LinkAtHead(m_pRegister->CacheHead(), m_pRegister->CacheTail());
}

// The record takes its slot even when FALSE is answered; with a sound head but unreadable fields
// it still has its back references. The entry must be allocated, or its empty head counts as
// damage.
BOOL CCluster::UnpackEntry(int nEntry, BOOL bReportErrors)
{
    CEnt* pEnt = m_pRegister->CreateRecordObject();
    pEnt->SetOwner(m_pRegister, this);
    pEnt->SetRecordNumber(int(m_nFirstNumber + DWORD(nEntry)));
    const char* pszDamage = nullptr;
    BOOL bSound = IsHeadSound(nEntry);
    if (!bSound) {
        pszDamage = DATA_CORRUPTION_UNPACKING_ENTRY_INSUFFICIENT;
    } else {
        const BYTE* pHead = m_buffer.GetData() + GetHeadStart(nEntry);
        const int nWords = int(GetFieldPartStart(nEntry) - GetHeadStart(nEntry)) / 4;
        // The list is read into a buffer kept for the thread: every record read has one.
        thread_local std::vector<DWORD> tBackrefs;
        std::vector<DWORD>& backrefs = tBackrefs;
        backrefs.clear();
        for (int w = 1; w < nWords; ++w)
            backrefs.push_back(ReadLE32(pHead + 4 * w));
        pEnt->SetBackrefs(backrefs.data(), int(backrefs.size()));
        (void)ReadLE32(pHead); // the count follows from the list
        const BYTE* pFields = nullptr;
        int nLength = 0;
        GetFieldPart(nEntry, pFields, nLength);
        bSound = UnpackEnt(*pEnt, m_pRegister, pFields, nLength);
        if (!bSound)
            pszDamage = DATA_CORRUPTION_UNPACKING_ENTRY;
    }
    // The record takes its slot, as far as it could be read, before any report: what the
    // report sets going finds it read and does not read it again.
    NoteUnpacked(nEntry, pEnt);
    if (pszDamage != nullptr && bReportErrors)
        m_pRegister->NoteDamaged(m_nFirstNumber + DWORD(nEntry), pszDamage);
    return bSound;
}

void CCluster::InsertEntry(int nEntry, CEnt* pEnt)
{
    MarkChanged(nEntry);
    pEnt->SetOwner(m_pRegister, this);
    pEnt->SetRecordNumber(int(m_nFirstNumber + DWORD(nEntry)));
    NoteUnpacked(nEntry, pEnt);
}

// The cluster takes over pEnt and the caller owns the record handed back. A null pEnt empties the
// slot; null comes back when the entry was already emptied, for example by DetachEntry.
CEnt* CCluster::ReplaceEntry(int nEntry, CEnt* pEnt)
{
    if (!IsUnpacked(nEntry))
        UnpackEntry(nEntry, TRUE);
    MarkChanged(nEntry);
    CEnt* pOld = m_slots[nEntry];
    if (pOld == nullptr && pEnt != nullptr) {
        ++m_nUnpackedCount;
        m_pRegister->AddUnpackedCount(1);
    } else if (pOld != nullptr && pEnt == nullptr) {
        --m_nUnpackedCount;
        m_pRegister->AddUnpackedCount(-1);
    }
    m_slots[nEntry] = pEnt;
    if (pEnt != nullptr) {
        pEnt->SetOwner(m_pRegister, this);
        pEnt->SetRecordNumber(int(m_nFirstNumber + DWORD(nEntry)));
    }
    LinkAtHead(m_pRegister->CacheHead(), m_pRegister->CacheTail());
    return pOld;
}

// The caller owns the record from here on. The unpacked bit stays set over the empty slot, so the
// entry is not read again from its old bytes, and the changed bit makes Repack leave it out unless
// ReplaceEntry puts a record back.
CEnt* CCluster::DetachEntry(int nEntry)
{
    if (!IsUnpacked(nEntry))
        UnpackEntry(nEntry, TRUE);
    CEnt* pEnt = m_slots[nEntry];
    m_slots[nEntry] = nullptr;
    MarkChanged(nEntry);
    if (pEnt != nullptr) {
        --m_nUnpackedCount;
        m_pRegister->AddUnpackedCount(-1);
        if (m_nUnpackedCount == 0)
            Unlink(m_pRegister->CacheHead(), m_pRegister->CacheTail());
    }
    return pEnt;
}

// Frees memory without packing: an unchanged record can be read again from its packed bytes, while
// a change exists only in the slot. Pointers to the released records become invalid.
void CCluster::ReleaseUnchanged()
{
    if (m_nChangedMask == 0xFFFFFFFFu)
        return;
    for (int i = 0; i < ENTRIES && m_nUnpackedCount > 0; ++i) {
        if (IsChanged(i) || m_slots[i] == nullptr)
            continue;
        delete m_slots[i];
        m_slots[i] = nullptr;
        m_nUnpackedMask &= ~EntryBit(i);
        --m_nUnpackedCount;
        m_pRegister->AddUnpackedCount(-1);
    }
    if (m_nUnpackedCount == 0)
        Unlink(m_pRegister->CacheHead(), m_pRegister->CacheTail());
}

// Rebuilds the packed form if an entry is changed, then releases all records, so pointers to them
// end here. The old bytes, offsets and marks are replaced only after every entry is packed; FALSE
// therefore leaves them and the records in place.
BOOL CCluster::Repack(DWORD nAllocationWord, BOOL bVerify)
{
    if (m_nChangedMask != 0) {
        // The entries are packed into one buffer kept for the thread, and the cluster takes
        // a copy: no growing step by step for every cluster, little spare room kept in each.
        thread_local CPackedData tPacked;
        CPackedData& out = tPacked;
        out.SetLength(0);
        DWORD offsets[2 * ENTRIES + 1];
        for (int i = 0; i < ENTRIES; ++i) {
            offsets[2 * i] = DWORD(out.GetLength());
            if ((nAllocationWord & EntryBit(i)) == 0) {
                offsets[2 * i + 1] = DWORD(out.GetLength());
                continue;
            }
            if (IsChanged(i)) {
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
                    BYTE backrefBytes[4];
                    WriteLE32(backrefBytes, pEnt->GetBackrefEntry(w));
                    out.Append(backrefBytes, 4);
                }
                offsets[2 * i + 1] = DWORD(out.GetLength());
                if (m_pRegister->IsDamaged(m_nFirstNumber + DWORD(i))) {
                    // A damaged record keeps its stored fields as they were (only its back
                    // references change): packing what could be read of it would lose the
                    // rest without a word, and the check and repair must still find it. A
                    // field part that cannot be found stays unreadable (empty).
                    if (IsHeadSound(i))
                        out.Append(m_buffer.GetData() + GetFieldPartStart(i),
                                   int(GetEntryEnd(i) - GetFieldPartStart(i)));
                    continue;
                }
                PackEnt(*pEnt, m_pRegister, out);
                // Has to run before the next entry is appended, because ReadsBack takes everything
                // from the field part's start to the end of the buffer as this entry's fields.
                if (bVerify && !ReadsBack(out, int(offsets[2 * i + 1]))) {
                    ReportDataCorruption(DATA_CORRUPTION_UNPACKING_ENTRY);
                    return FALSE;
                }
            } else {
                // An unchanged entry keeps its packed head and field part.
                const DWORD nHeadStart = GetHeadStart(i);
                const DWORD nFieldPartStart = GetFieldPartStart(i);
                out.Append(m_buffer.GetData() + nHeadStart, int(nFieldPartStart - nHeadStart));
                offsets[2 * i + 1] = DWORD(out.GetLength());
                out.Append(m_buffer.GetData() + nFieldPartStart, int(GetEntryEnd(i) - nFieldPartStart));
            }
        }
        offsets[2 * ENTRIES] = DWORD(out.GetLength());
        // Bytes that fit the cluster's block with little to spare (a record changed
        // without growing) go into it; others get a block of their exact size.
        const int nLength = out.GetLength();
        // With a capacity of 1000, a length of 900 leaves 100 spare against a limit of 112 and
        // reuses the block; 880 leaves 120 against 110 and does not. Unchanged entries have been
        // copied out by now, so overwriting loses nothing.
        if (nLength <= m_buffer.GetCapacity() && m_buffer.GetCapacity() - nLength <= nLength / 8) {
            if (nLength > 0)
                std::memcpy(m_buffer.GetData(), out.GetData(), size_t(nLength));
            m_buffer.SetLength(nLength);
        } else
            out.AssignBytes(m_buffer, 0, nLength);
        std::memcpy(m_offsets, offsets, sizeof m_offsets);
        m_nChangedMask = 0;
        ++m_nPackedGeneration;
    }
    ReleaseAll();
    return TRUE;
}

BOOL CCluster::ReadsBack(const CPackedData& packed, int nFieldPartStart) const
{
    const std::unique_ptr<CEnt> pCheck(m_pRegister->CreateRecordObject());
    return UnpackEnt(*pCheck, m_pRegister, packed.GetData() + nFieldPartStart,
                     int(packed.GetLength()) - nFieldPartStart);
}

// Repack and ReleaseAll do not ask this themselves, so a caller that must keep such records has to
// test first.
BOOL CCluster::HoldsPinnedRecord() const
{
    for (const CEnt* pEnt : m_slots) {
        if (pEnt != nullptr && (pEnt->IsTrackingChanges() || pEnt->GetAlternateValueCount() != 0))
            return TRUE;
    }
    return FALSE;
}

// Deletes changed records too but leaves the changed mask alone, so the changes must already be
// packed or given up. Empty slots are not counted, as DetachEntry and ReplaceEntry took theirs off
// the register's count.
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

// Counts straight from the packed head without building the record, so changes not yet repacked
// are not seen. A damaged head is noted and gives -1, which keeps it apart from an entry without
// matches.
int CCluster::CountBackrefs(int nEntry, const CDWordArray& slots) const
{
    const DWORD nHeadStart = GetHeadStart(nEntry);
    const DWORD nFieldPartStart = GetFieldPartStart(nEntry);
    const DWORD nHeadLength = nFieldPartStart - nHeadStart;
    if (nFieldPartStart < nHeadStart || nFieldPartStart > DWORD(m_buffer.GetLength()) || nHeadLength < 4 ||
        nHeadLength % 4 != 0) {
        m_pRegister->NoteDamaged(m_nFirstNumber + DWORD(nEntry), DATA_CORRUPTION_BACKREF_COUNT);
        return -1;
    }
    int nCount = 0;
    // the head's first word is the stored count, the back references follow
    for (DWORD nAt = nHeadStart + 4; nAt < nFieldPartStart; nAt += 4) {
        const DWORD nBackref = ReadLE32(m_buffer.GetData() + nAt);
        if (nBackref == 0)
            continue;
        for (INT_PTR s = 0; s < slots.GetSize(); ++s) {
            if (DWORD(BackrefSlot(nBackref)) == slots[s]) {
                ++nCount;
                break;
            }
        }
    }
    return nCount;
}

// pOffsets must give 2 * ENTRIES + 1 values, the last equal to nLength. pData must not point into
// the cluster's own buffer, which is cleared before the copy.
void CCluster::SetPackedForm(const DWORD* pOffsets, const BYTE* pData, int nLength)
{
    m_buffer.ClearGrowBuffer();
    m_buffer.Append(pData, nLength);
    std::memcpy(m_offsets, pOffsets, sizeof m_offsets);
    ++m_nPackedGeneration;
}

void CCluster::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteWord(ar, kClusterMagic);
        ArWriteWord(ar, kClusterVersion);
        // The last offset is the largest, so a width that fits it fits them all: 300 packed bytes
        // take WORD offsets, 70000 take DWORD offsets.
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
    // The width is at most 2 here, so a read that fails gives code 3, 4 or 5, one for each width.
    try {
        for (int k = 0; k <= 2 * ENTRIES; ++k)
            m_offsets[k] = nWidth == 0 ? ArReadByte(ar) : (nWidth == 1 ? ArReadWord(ar) : ArReadDWord(ar));
    } catch (CArchiveException* e) {
        AfxCatchGuard caught(e);
        // The file ended inside the offsets.
        ThrowPromptException(IDS_INVALID_CLUSTER, 3 + nWidth);
    }
    scope.CloseAndVerify(IDS_INVALID_CLUSTER, 7);
    SerializeByteBuffer(ar, m_buffer);
    // This test has to wait until now, because it compares the last offset with the length of the
    // buffer just read.
    if (!IsValid())
        ThrowPromptException(IDS_INVALID_CLUSTER, 8);
    clearOnFailure.Dismiss();
}
