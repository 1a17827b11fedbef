// Sort keys of link fields. A reference sort key holds a complete sort key on a field
// of the linked register (by the father's name, say) and orders records through their
// linked records; its sub-key always carries the same direction. A dynamic reference
// key orders by the raw linked record number.
//
// Stored parts after the base part:
//   reference  BYTE 0x85, BYTE 0, the sub-key as a polymorphic pointer (no null)
//   dynamic    BYTE 0x9A, BYTE 0
#pragma once

#include "fields/field_compare_data.h"

#include <vector>

class CRefFieldCompareData : public CFieldCompareData {
    DECLARE_DYNCREATE(CRefFieldCompareData)
public:
    CRefFieldCompareData();
    CRefFieldCompareData(EField nField, BOOL bAscending, const CFieldCompareData* pSubKey);
    CRefFieldCompareData(const CRefFieldCompareData&) = delete;
    CRefFieldCompareData& operator=(const CRefFieldCompareData&) = delete;
    ~CRefFieldCompareData() override;

    CCloneableObject* Clone() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_LINK; }
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void SetAscending(BOOL bAscending) override;
    BOOL IsSameOrder(const CFieldCompareData* pOther) const override;
    CString GetDescription() const override;
    // Keys of the linked records, held by the sub-key; a record whose link is not set
    // or whose linked record has no value is "missing" and sorts last both ways.
    void AllocSortKeys(int nRecords) override;
    void SetSortKey(int nKey, const CEnt* pEnt, int nWhich) override;
    int CompareSortKeys(int i, int j) const override;
    void FreeSortKeys() override;
    void Serialize(CArchive& ar) override;

    const CFieldCompareData* GetSubKey() const { return m_pSubKey; }
    // Takes a clone of the key on the linked record's field, in this key's direction.
    void SetSubKey(const CFieldCompareData* pSubKey);

private:
    CFieldCompareData* m_pSubKey;
    std::vector<bool> m_missing;
};

class CDynRefFieldCompareData : public CFieldCompareData {
    DECLARE_DYNCREATE(CDynRefFieldCompareData)
public:
    CDynRefFieldCompareData();
    CDynRefFieldCompareData(EField nField, BOOL bAscending);

    CCloneableObject* Clone() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_DYNAMIC_LINK; }
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void AllocSortKeys(int nRecords) override;
    void SetSortKey(int nKey, const CEnt* pEnt, int nWhich) override;
    int CompareSortKeys(int i, int j) const override;
    void FreeSortKeys() override;
    void Serialize(CArchive& ar) override;

private:
    std::vector<int> m_keys;
};
