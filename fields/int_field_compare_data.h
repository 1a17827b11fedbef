// The sort key of a count field. Stored part after the base part: BYTE 0xA2, BYTE
// version 0. Its key store holds one number per record.
#pragma once

#include "fields/field_compare_data.h"

#include <vector>

class CIntFieldCompareData : public CFieldCompareData {
    DECLARE_DYNCREATE(CIntFieldCompareData)
public:
    CIntFieldCompareData();
    CIntFieldCompareData(EField nField, BOOL bAscending);

    CCloneableObject* Clone() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_INT; }
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void AllocSortKeys(int nRecords) override;
    void SetSortKey(int nKey, const CEnt* pEnt, int nWhich) override;
    int CompareSortKeys(int i, int j) const override;
    void FreeSortKeys() override;
    void SortBySortKeys(std::vector<DWORD>& numbers) const override;
    void Serialize(CArchive& ar) override;

    // Stores key i directly (the record reader calls this with the record's number).
    void SetSortKeyNumber(int nKey, int nNumber);

private:
    std::vector<int> m_keys;
};
