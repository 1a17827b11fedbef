// The sort-key base of the field-value family: the order of records by one field.
//
// Stored base part: BYTE 0x83, BYTE version 0, WORD field id, BYTE ascending.
// Polymorphic pointer: BYTE 0x90, BYTE version 0, BYTE class code, then the object.
// Array: BYTE 0x87, BYTE version 0, WORD count, count polymorphic pointers (no null).
#pragma once

#include "fields/field_ids.h"
#include "fields/field_kind.h"
#include "foundation/cloneable_object.h"
#include "foundation/owning_ob_array.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

class CArchive;
class CEnt;
class CReg;

class CFieldCompareData : public CCloneableObject {
    DECLARE_DYNAMIC(CFieldCompareData)
public:
    CFieldCompareData();
    CFieldCompareData(EField nField, BOOL bAscending);
    ~CFieldCompareData() override;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    virtual void SetAscending(BOOL bAscending);
    virtual BOOL IsSameOrder(const CFieldCompareData* pOther) const;
    virtual CString GetDescription() const;
    // The family, which picks the key's editor in the documents layer.
    virtual EFieldKind GetKind() const;
    virtual void* GetCompareHelper() const;
    virtual void AllocSortKeys(int nRecords);
    virtual void SetSortKey(int nKey, const CEnt* pEnt, int nWhich);
    virtual void FinishSortKeys();
    virtual int CompareSortKeys(int i, int j) const;
    virtual void FreeSortKeys();
    // Puts the record numbers, whose keys are all set, in the order CompareSortKeys
    // gives them, equal keys by increasing number. Families whose keys order as plain
    // bytes or numbers do it without comparing key by key.
    virtual void SortBySortKeys(std::vector<DWORD>& numbers) const;

    // The stored form: base part, then the family's own part.
    virtual void Serialize(CArchive& ar) override;


    EField m_nField;
    BOOL m_bAscending;

protected:
    void SerializeBase(CArchive& ar);
};

class CFieldCompareDataArray : public COwningObArray {
public:
    CFieldCompareData* GetAt(INT_PTR n) const { return static_cast<CFieldCompareData*>(CObArray::GetAt(n)); }
    CFieldCompareData* operator[](INT_PTR n) const { return GetAt(n); }
    INT_PTR Add(CFieldCompareData* p) { return CObArray::Add(p); }
    void Serialize(CArchive& ar);
};

// Sorts pairs of an order key and a record number by the key, in the direction; equal
// keys by increasing record number.
void SortByOrderKeys(std::vector<std::pair<int64_t, DWORD>>& items, BOOL bAscending);

// Fewer items than this are sorted by comparing them.
constexpr size_t kRadixSortFrom = 256;

// A key as an unsigned number that orders as the key does in the direction: flipping the
// sign bit orders signed keys as unsigned ones; inverting every bit turns the order round.
inline uint64_t OrderKeyDistance(int64_t nKey, BOOL bAscending)
{
    const uint64_t nUnsigned = uint64_t(nKey) ^ (uint64_t(1) << 63);
    return bAscending ? nUnsigned : ~nUnsigned;
}

// Sorts words that each hold a key's distance from the lowest (below 2^nBits, nBits at
// most 32) above a record number, the numbers rising: by distance, equal ones by number.
void SortPackedOrderKeys(std::vector<uint64_t>& packed, int nBits);

// Sorts record numbers by a number that each one's key gives (orders as the keys do),
// in the direction; equal keys by increasing record number.
template <class TOrderKey>
void SortNumbersByOrderKeys(std::vector<DWORD>& numbers, BOOL bAscending, TOrderKey fnOrderKey)
{
    // Rising numbers whose keys lie within 2^32 of one another (a rebuild's dates and
    // times) are sorted as one word each, the key's distance above the number: half the
    // memory of pairs of a key and a number, which a large register's columns sorted side
    // by side would hold at once.
    if (numbers.size() >= kRadixSortFrom &&
        std::adjacent_find(numbers.begin(), numbers.end(), [](DWORD a, DWORD b) { return a >= b; }) == numbers.end()) {
        uint64_t nLowest = ~uint64_t(0);
        uint64_t nHighest = 0;
        for (DWORD n : numbers) {
            const uint64_t nDistance = OrderKeyDistance(int64_t(fnOrderKey(n)), bAscending);
            nLowest = std::min(nLowest, nDistance);
            nHighest = std::max(nHighest, nDistance);
        }
        if (nHighest - nLowest <= 0xFFFFFFFFu) {
            std::vector<uint64_t> packed;
            packed.reserve(numbers.size());
            for (DWORD n : numbers)
                packed.push_back((OrderKeyDistance(int64_t(fnOrderKey(n)), bAscending) - nLowest) << 32 | n);
            SortPackedOrderKeys(packed, std::bit_width(nHighest - nLowest));
            for (size_t i = 0; i < packed.size(); ++i)
                numbers[i] = DWORD(packed[i]);
            return;
        }
    }
    std::vector<std::pair<int64_t, DWORD>> items;
    items.reserve(numbers.size());
    for (DWORD n : numbers)
        items.emplace_back(int64_t(fnOrderKey(n)), n);
    SortByOrderKeys(items, bAscending);
    for (size_t i = 0; i < items.size(); ++i)
        numbers[i] = items[i].second;
}

// The polymorphic stored form of a sort key pointer; null allowed only when asked.
void SerializeFieldCompareDataPtr(CArchive& ar, CFieldCompareData*& pKey, BOOL bAllowNull = TRUE);
