// A block of 32 consecutive record numbers of a register, kept packed in one byte
// buffer addressed by 65 offsets; records are unpacked into record objects on demand
// and packed back on saving.
//
// Entry i occupies [offset 2i, offset 2i + 2): the head [offset 2i, offset 2i + 1) holds
// a DWORD back-reference count and the back-reference words; the field part
// [offset 2i + 1, offset 2i + 2) is the packed record. Both are empty for no record.
//
// Stored block (little-endian): WORD 0xFD07, WORD version 1, checksum scope {
// BYTE offset width (0 bytes, 1 words, 2 dwords, the narrowest that holds offset 64),
// the 65 offsets in that width }, WORD checksum, then the byte buffer block
// (WORD 0xFD04, WORD 0, checksum scope { DWORD size, bytes }, WORD checksum).
#pragma once

#include "platform/core/afx.h"
#include "storage/packed_record.h"

class CEnt;
class CReg;
class CFieldArray;

class CCluster : public CObject {
    DECLARE_DYNAMIC(CCluster)
public:
    static constexpr int ENTRIES = 32;

    CCluster(CReg* pRegister, DWORD nFirstNumber);
    ~CCluster() override;
    CCluster(const CCluster&) = delete;
    CCluster& operator=(const CCluster&) = delete;

    void Clear();
    // The cluster and its record objects now belong to this register.
    void SetRegister(CReg* pRegister);
    // Reads the entry into a record object that takes the slot; FALSE when its bytes are
    // damaged, the record then holding what could be read. With bReportErrors the damage
    // is noted with the register (CReg::NoteDamaged), which reports it once.
    BOOL UnpackEntry(int nEntry, BOOL bReportErrors);
    void InsertEntry(int nEntry, CEnt* pEnt);
    CEnt* ReplaceEntry(int nEntry, CEnt* pEnt);
    CEnt* DetachEntry(int nEntry);
    void ReleaseUnchanged();
    // Packs the changed entries into the cluster's bytes and lets go of the records (a
    // damaged record keeps its stored field part: see CReg::IsDamaged). With
    // bVerify each packed entry is read back first: one that does not read back is
    // reported as damaged, and the cluster keeps its records and bytes as they were
    // (FALSE).
    BOOL Repack(DWORD nAllocationWord, BOOL bVerify = FALSE);
    // Whether a record of the cluster is under edit or keeps the pre-change values of a
    // change period: such a cluster must not be repacked while the period is open.
    BOOL HoldsPinnedRecord() const;
    void LinkAtHead(CCluster*& pHead, CCluster*& pTail);
    void Unlink(CCluster*& pHead, CCluster*& pTail);
    BOOL IsValid() const;
    void Serialize(CArchive& ar) override;
    // Back references in the entry's packed head whose link slot belongs to one of the
    // given slots; -1 when the head is damaged (the damage is noted with the register).
    int CountBackrefs(int nEntry, const CDWordArray& slots) const;

    // The record object of the entry (null when not unpacked or taken out).
    CEnt* GetSlot(int nEntry) const { return m_slots[nEntry]; }
    BOOL IsUnpacked(int nEntry) const { return (m_nUnpackedMask >> nEntry) & 1; }
    BOOL IsChanged(int nEntry) const { return (m_nChangedMask >> nEntry) & 1; }
    void MarkChanged(int nEntry) { m_nChangedMask |= EntryBit(nEntry); }
    DWORD GetChangedMask() const { return m_nChangedMask; }
    DWORD GetUnpackedMask() const { return m_nUnpackedMask; }
    int GetUnpackedCount() const { return m_nUnpackedCount; }
    DWORD GetFirstNumber() const { return m_nFirstNumber; }
    DWORD GetOffset(int nIndex) const { return m_offsets[nIndex]; }
    // Where the entry's head begins, where its field part begins (and the head
    // ends), and where the field part ends, in the packed bytes.
    DWORD GetHeadStart(int nEntry) const { return m_offsets[2 * nEntry]; }
    DWORD GetFieldPartStart(int nEntry) const { return m_offsets[2 * nEntry + 1]; }
    DWORD GetEntryEnd(int nEntry) const { return m_offsets[2 * nEntry + 2]; }
    const CPackedData& GetBuffer() const { return m_buffer; }
    // Changes whenever the packed bytes or offsets are replaced, so that a holder of an
    // entry's packed form can tell that it still stands.
    DWORD GetPackedGeneration() const { return m_nPackedGeneration; }
    // The field part of the entry; FALSE when its offsets are inconsistent.
    BOOL GetFieldPart(int nEntry, const BYTE*& pData, int& nLength) const;
    // For tests and repair: replaces the packed bytes and offsets as they stand.
    void SetPackedForm(const DWORD* pOffsets, const BYTE* pData, int nLength);

    CCluster* m_pPrev;
    CCluster* m_pNext;

private:
    static DWORD EntryBit(int nEntry) { return DWORD(1) << nEntry; }
    BOOL IsHeadSound(int nEntry) const;
    // Deletes every record object and unlinks the cluster from the register's list.
    void ReleaseAll();
    void NoteUnpacked(int nEntry, CEnt* pEnt);
    // Whether the field part packed from nFieldPartStart to the end unpacks.
    BOOL ReadsBack(const CPackedData& packed, int nFieldPartStart) const;

    CReg* m_pRegister;
    DWORD m_nUnpackedMask;
    DWORD m_nChangedMask;
    CEnt* m_slots[ENTRIES];
    int m_nUnpackedCount;
    DWORD m_nFirstNumber;
    DWORD m_nPackedGeneration;
    DWORD m_offsets[2 * ENTRIES + 1];
    CPackedData m_buffer;
};
