// The sort key of a date field, with its key store for sorting many records.
//
// Stored part after the base part: BYTE 0x91, BYTE version 0.
//
// Keys (0 = no key stored): compact 16-bit keys ((year - base) * 13 + month) * 32 + day + 1
// while every date lies from the base year (the current year less 100) to 156 years
// after it; wide 32-bit keys year * 65536 + month * 256 + day + 1 from the first date
// outside that window (the empty date included) on, the keys already stored converted
// in one pass.
#pragma once

#include "fields/field_compare_data.h"
#include "foundation/date.h"

#include <cstdint>
#include <vector>

class CDateSortKeys {
public:
    CDateSortKeys(int nCount, int nBaseYear);

    void SetKey(int nPosition, const CDate& date);
    int Compare(int a, int b) const;
    // A number that orders as Compare does.
    int64_t GetOrderKey(int nPosition) const;
    BOOL IsWide() const { return !m_wide.empty(); }
    int GetBaseYear() const { return m_nBaseYear; }
    // Bytes held by the key arrays.
    size_t GetKeyBytes() const { return m_compact.size() * 2 + m_wide.size() * 4; }

    static CDate DecodeCompact(WORD nKey, int nBaseYear);
    static CDate DecodeWide(DWORD nKey);

private:
    CDate Decode(int nPosition) const;

    std::vector<WORD> m_compact;
    std::vector<DWORD> m_wide;
    int m_nCount;
    int m_nBaseYear;
};

class CDateFieldCompareData : public CFieldCompareData {
    DECLARE_DYNCREATE(CDateFieldCompareData)
public:
    CDateFieldCompareData();
    CDateFieldCompareData(EField nField, BOOL bAscending);
    ~CDateFieldCompareData() override;

    CCloneableObject* Clone() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_DATE; }
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void AllocSortKeys(int nRecords) override;
    void SetSortKey(int nKey, const CEnt* pEnt, int nWhich) override;
    int CompareSortKeys(int i, int j) const override;
    void FreeSortKeys() override;
    void SortBySortKeys(std::vector<DWORD>& numbers) const override;
    void Serialize(CArchive& ar) override;

    void SetSortKeyDate(int nKey, const CDate& date);
    const CDateSortKeys* GetSortKeys() const { return m_pKeys; }

    // The base year of new key stores; 0 (the default) takes the current year less 100.
    static int s_nBaseYearOverride;

private:
    CDateSortKeys* m_pKeys = nullptr;
};
