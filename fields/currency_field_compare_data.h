// The sort key of a currency field. Stored part after the base part: BYTE 0x93, BYTE
// version 0. Its key store holds one amount per record.
#pragma once

#include "fields/field_compare_data.h"
#include "foundation/currency_amount.h"

#include <vector>

class CCurrencyFieldCompareData : public CFieldCompareData {
    DECLARE_DYNCREATE(CCurrencyFieldCompareData)
public:
    CCurrencyFieldCompareData();
    CCurrencyFieldCompareData(EField nField, BOOL bAscending);

    CCloneableObject* Clone() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_CURRENCY; }
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void AllocSortKeys(int nRecords) override;
    void SetSortKey(int nKey, const CEnt* pEnt, int nWhich) override;
    int CompareSortKeys(int i, int j) const override;
    void FreeSortKeys() override;
    void Serialize(CArchive& ar) override;

    void SetSortKeyAmount(int nKey, const CCurrencyAmount& amount);

private:
    std::vector<CCurrencyAmount> m_keys;
};
