// The sort key of a time-of-day field. Stored part after the base part: BYTE 0x9D,
// BYTE version 0. Its key store holds one 16-bit key per record: the minutes plus one.
#pragma once

#include "fields/field_compare_data.h"
#include "foundation/time_of_day.h"

#include <vector>

class CTimeOfDayFieldCompareData : public CFieldCompareData {
    DECLARE_DYNCREATE(CTimeOfDayFieldCompareData)
public:
    CTimeOfDayFieldCompareData();
    CTimeOfDayFieldCompareData(EField nField, BOOL bAscending);

    CCloneableObject* Clone() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_TIME_OF_DAY; }
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void AllocSortKeys(int nRecords) override;
    void SetSortKey(int nKey, const CEnt* pEnt, int nWhich) override;
    int CompareSortKeys(int i, int j) const override;
    void SortBySortKeys(std::vector<DWORD>& numbers) const override;
    void FreeSortKeys() override;
    void Serialize(CArchive& ar) override;

    void SetSortKeyTime(int nKey, const CTimeOfDay& time);

private:
    int m_nCount = 0;
    std::vector<WORD> m_keys; // made on the first key
};
