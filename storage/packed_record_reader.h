// Records read from their packed bytes into one reused record object, without bringing
// them into the register's record cache: a pass that only reads many records decodes
// each once, allocates nothing per record and leaves the cache as it was.
#pragma once

#include "fields/field_array.h"
#include "platform/core/afx.h"

#include <array>
#include <memory>

class CEnt;
class CReg;

class CPackedRecordReader {
public:
    // Reads only the wanted fields; the other values of the reused object mean nothing.
    CPackedRecordReader(CReg* pReg, const CFieldArray& wanted);
    // Reads every field the record type stores.
    explicit CPackedRecordReader(CReg* pReg);
    ~CPackedRecordReader();
    CPackedRecordReader(const CPackedRecordReader&) = delete;
    CPackedRecordReader& operator=(const CPackedRecordReader&) = delete;

    // The record: the register's own object when it is unpacked, else the reused one
    // filled from its bytes (valid until the next read). A record whose bytes do not read
    // is loaded into the cache, which reports the damage (*pbLoaded then TRUE); null when
    // the record is not there.
    const CEnt* Read(DWORD nRecord, BOOL* pbLoaded);
    // The reused object filled from the record's packed bytes; null when the record is
    // unpacked, not there or its bytes do not read (nothing is loaded).
    const CEnt* ReadPacked(DWORD nRecord);
    // The record's field part while it is still packed (FALSE once it is unpacked).
    BOOL GetPacked(DWORD nRecord, const BYTE*& pData, int& nLength) const;

    // Whether records can be read from their bytes at all (no wanted field needs the
    // whole record).
    BOOL CanReadPacked() const { return m_pScratch != nullptr; }
    // A record object of the register for ReadPackedInto.
    std::unique_ptr<CEnt> NewRecordObject() const;
    // ReadPacked into the caller's object (made by NewRecordObject): FALSE where ReadPacked
    // gives null. It changes only that object, so threads may read into their own objects
    // at once while nothing else touches the register.
    BOOL ReadPackedInto(DWORD nRecord, CEnt& ent) const;

private:
    void Want(const CFieldArray& wanted);

    CReg* m_pReg;
    CFieldArray m_wanted;
    std::array<BYTE, FIELD_ID_TABLE_SIZE> m_bWanted{};
    // Null when a wanted field needs the whole record (computed from elsewhere).
    std::unique_ptr<CEnt> m_pScratch;
};
