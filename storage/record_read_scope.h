// While open over a register, the values fetched from its packed records (through
// CRegFieldValGetter) come from records decoded whole, once, and kept for the next
// fetches: an export that reads many fields of each record, and of the few records
// each links to, decodes each record once instead of once per field. Open it only for a
// pass that changes no record of the register.
#pragma once

#include "platform/core/afx.h"

#include <array>
#include <memory>

class CEnt;
class CPackedRecordReader;
class CReg;

class CRecordReadScope {
public:
    explicit CRecordReadScope(CReg& reg);
    ~CRecordReadScope();
    CRecordReadScope(const CRecordReadScope&) = delete;
    CRecordReadScope& operator=(const CRecordReadScope&) = delete;

    // The packed record's values, kept unchanged until Unpin(nSlot); null when the record
    // is not packed, its bytes do not read, or every kept record is pinned.
    const CEnt* Pin(DWORD nRecord, int& nSlot);
    void Unpin(int nSlot);

private:
    // A record the register, its parents and a linked record or two: those one line of an
    // export reads.
    static constexpr size_t kKeptRecords = 4;

    struct CKept {
        std::unique_ptr<CPackedRecordReader> pReader;
        const CEnt* pEnt = nullptr;
        DWORD nRecord = 0;
        // The bytes it was decoded from: bytes packed anew are decoded anew, also when the
        // cluster packed them into the same block (its packed generation tells).
        const BYTE* pData = nullptr;
        int nLength = 0;
        DWORD nGeneration = 0;
        unsigned long long nLastUse = 0;
        int nPins = 0;
    };

    CReg& m_reg;
    CRecordReadScope* m_pOuter;
    std::array<CKept, kKeptRecords> m_kept;
    unsigned long long m_nUses = 0;
};
