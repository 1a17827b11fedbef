// A record-level sort order: per-field sort keys, topmost precedence first, each with
// its own direction.
//
// Stored form: WORD 0xFD11, WORD version 0, the sort-key array (BYTE 0x87, BYTE 0,
// WORD count, each key's polymorphic form).
#pragma once

#include "fields/field_compare_data.h"

class CEnt;
class CFieldVal;
class CReg;

class CEntCompareData : public CObject {
    DECLARE_DYNAMIC(CEntCompareData)
public:
    CEntCompareData();
    CEntCompareData(const CEntCompareData& other);
    CEntCompareData& operator=(const CEntCompareData& other);
    ~CEntCompareData() override;

    BOOL operator!=(const CEntCompareData& other) const;
    BOOL operator==(const CEntCompareData& other) const { return !(*this != other); }

    void Serialize(CArchive& ar) override;

    // Orders two records by the keys (all, or the first nKeys): a record whose field is
    // empty sorts after one whose field is set, whatever the direction.
    int Compare(const CEnt& a, const CEnt& b, CReg* pRegister, int nKeys = -1, int nWhich = 0) const;
    // The same with b's values taken from another value set than a's.
    int Compare(const CEnt& a, int nWhichA, const CEnt& b, int nWhichB, CReg* pRegister) const;

    void RemoveAll() { m_keys.DeleteAll(); }
    int GetCount() const { return int(m_keys.GetSize()); }

    CFieldCompareDataArray m_keys;
};

// Two values of one field under a key (either may be null); empty sorts last.
int CompareFieldValues(const CFieldVal* pA, const CFieldVal* pB, const CFieldCompareData* pKey, CReg* pRegister,
                       int nWhich);
// Two records' values of a key's own field: as CompareFieldValues, but a link that is
// not set is ordered by the link's ordering (CompareLinkValues), as an index rebuild
// ranks it.
int CompareRecordValues(const CFieldVal* pA, const CFieldVal* pB, const CFieldCompareData* pKey, CReg* pRegister,
                        int nWhich);
// A record's value against a bound value of the key's field (the index range search);
// the direction applies to empty values too.
int CompareFieldValueWithBound(const CFieldVal* pValue, const CFieldVal* pBound, const CFieldCompareData* pKey,
                               CReg* pRegister, int nWhich);
