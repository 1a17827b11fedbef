// A set of records of one register and a walk over it: one record, an index forwards
// or backwards, every record, a record-number set or a list of record numbers.
// A walk is First, then Next until 0x100000.
#pragma once

#include "platform/core/afx.h"

class CReg;
class CRegIndex;
class CRegMap;

class CEntScope {
public:
    enum EKind {
        KIND_ONE_RECORD = 2,
        KIND_INDEX = 3,
        KIND_ALL_RECORDS = 4,
        KIND_RECORD_SET = 5,
        KIND_RECORD_LIST = 6,
    };

    CEntScope() = default;
    CEntScope(const CEntScope& other) { *this = other; }
    CEntScope& operator=(const CEntScope& other) = default;

    void SetOneRecord(CReg* pRegister, DWORD nRecord);
    void SetIndex(CReg* pRegister, const CRegIndex* pIndex);
    void SetAllRecords(CReg* pRegister);
    void SetRecordSet(CReg* pRegister, CRegMap* pSet);
    void SetRecordList(CReg* pRegister, const CDWordArray* pList);

    int GetCount() const;
    DWORD First(BOOL bBackwards = FALSE);
    DWORD Next();

    CReg* m_pRegister = nullptr;
    const CRegIndex* m_pIndex = nullptr;
    CRegMap* m_pSet = nullptr;
    const CDWordArray* m_pList = nullptr;
    DWORD m_nRecord = 0x100000;
    int m_nKind = 0;
    int m_nIndexPosition = 0;
    int m_nListPosition = 0;
    DWORD m_nSetCursor = 0;
    const CRegMap* m_pWalkedSet = nullptr;
    BOOL m_bBackwards = FALSE;
    // Kept for the scope's users (printing, deletion, similarity search).
    int m_nUser1 = 0;
    int m_nUser2 = 0;
    int* m_pnUserShared = nullptr;
};
