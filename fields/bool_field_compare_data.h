// The sort key of a flag field: FALSE before TRUE. Stored part after the base part:
// BYTE 0x86, BYTE version 0. Its key store holds one bit per record.
#pragma once

#include "fields/field_compare_data.h"

#include <memory>

class CBOOLArray;

class CBOOLFieldCompareData : public CFieldCompareData {
    DECLARE_DYNCREATE(CBOOLFieldCompareData)
public:
    CBOOLFieldCompareData();
    CBOOLFieldCompareData(EField nField, BOOL bAscending);
    ~CBOOLFieldCompareData() override;

    CCloneableObject* Clone() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_FLAG; }
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void AllocSortKeys(int nRecords) override;
    void SetSortKey(int nKey, const CEnt* pEnt, int nWhich) override;
    int CompareSortKeys(int i, int j) const override;
    void FreeSortKeys() override;
    void Serialize(CArchive& ar) override;

    void SetSortKeySetting(int nKey, BOOL bSetting);

private:
    int m_nCount = 0;
    std::unique_ptr<CBOOLArray> m_pBits; // made on the first key
};
