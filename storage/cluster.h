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
    BOOL UnpackEntry(int i, BOOL bReportErrors);
    void InsertEntry(int i, CEnt* pEnt);
    CEnt* ReplaceEntry(int i, CEnt* pEnt);
    CEnt* DetachEntry(int i);
    void ReleaseUnchanged();
    void Repack(DWORD nAllocationWord);
    // Whether a record of the cluster is under edit or keeps the pre-change values of a
    // change period: such a cluster must not be repacked while the period is open.
    BOOL HoldsPinnedRecord() const;
    void LinkAtHead(CCluster*& pHead, CCluster*& pTail);
    void Unlink(CCluster*& pHead, CCluster*& pTail);
    BOOL IsValid() const;
    void Serialize(CArchive& ar) override;
    // Back references in entry i's packed head whose link slot belongs to one of the
    // given slots; -1 when the head is damaged (the damage is reported).
    int CountBackrefs(int i, const CDWordArray& slots) const;

    // The record object of entry i (null when not unpacked or taken out).
    CEnt* GetSlot(int i) const { return m_slots[i]; }
    BOOL IsUnpacked(int i) const { return (m_nUnpackedMask >> i) & 1; }
    BOOL IsChanged(int i) const { return (m_nChangedMask >> i) & 1; }
    void MarkChanged(int i) { m_nChangedMask |= DWORD(1) << i; }
    DWORD GetChangedMask() const { return m_nChangedMask; }
    DWORD GetUnpackedMask() const { return m_nUnpackedMask; }
    int GetUnpackedCount() const { return m_nUnpackedCount; }
    DWORD GetFirstNumber() const { return m_nFirstNumber; }
    DWORD GetOffset(int k) const { return m_offsets[k]; }
    const CPackedData& GetBuffer() const { return m_buffer; }
    // The field part of entry i; FALSE when its offsets are inconsistent.
    BOOL GetFieldPart(int i, const BYTE*& pData, int& nLength) const;
    // For tests and repair: replaces the packed bytes and offsets as they stand.
    void SetPackedForm(const DWORD* pOffsets, const BYTE* pData, int nLength);

    CCluster* m_pPrev;
    CCluster* m_pNext;

private:
    BOOL IsHeadSound(int i) const;
    // Deletes every record object and unlinks the cluster from the register's list.
    void ReleaseAll();
    void NoteUnpacked(int i, CEnt* pEnt);

    CReg* m_pRegister;
    DWORD m_nUnpackedMask;
    DWORD m_nChangedMask;
    CEnt* m_slots[ENTRIES];
    int m_nUnpackedCount;
    DWORD m_nFirstNumber;
    DWORD m_offsets[2 * ENTRIES + 1];
    CPackedData m_buffer;
};
