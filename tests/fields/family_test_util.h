// Helpers of the field family tests: stored-form round trips through the polymorphic
// pointer form, and the order that a sort key gives a list of values.
#pragma once

#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"
#include "fields/field_val.h"
#include "tests/storage/archive_test_util.h"

#include <algorithm>
#include <memory>
#include <vector>

inline Bytes StoreCondition(CFieldMatchData* pCondition)
{
    return StoreToBytes([&](CArchive& ar) { SerializeFieldMatchDataPtr(ar, pCondition); });
}

inline std::unique_ptr<CFieldMatchData> LoadCondition(const Bytes& bytes)
{
    CFieldMatchData* p = nullptr;
    LoadFromBytes(bytes, [&](CArchive& ar) { SerializeFieldMatchDataPtr(ar, p); });
    return std::unique_ptr<CFieldMatchData>(p);
}

inline std::unique_ptr<CFieldCompareData> RoundTripKey(CFieldCompareData* pKey)
{
    const Bytes bytes = StoreToBytes([&](CArchive& ar) { SerializeFieldCompareDataPtr(ar, pKey); });
    CFieldCompareData* p = nullptr;
    LoadFromBytes(bytes, [&](CArchive& ar) { SerializeFieldCompareDataPtr(ar, p); });
    return std::unique_ptr<CFieldCompareData>(p);
}

// The bytes of a condition's own stored form (base part and family part).
inline Bytes StoreOwnForm(CObject& object)
{
    return StoreToBytes([&](CArchive& ar) { object.Serialize(ar); });
}

inline ReadOutcome LoadOwnForm(CObject& object, const Bytes& bytes)
{
    return TryLoad(bytes, [&](CArchive& ar) { object.Serialize(ar); });
}

// Positions of `values` in the order the key gives them (stable).
inline std::vector<int> SortedPositions(const std::vector<CFieldVal*>& values, const CFieldCompareData& key)
{
    std::vector<int> order;
    for (int i = 0; i < int(values.size()); ++i)
        order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return values[size_t(a)]->Compare(values[size_t(b)], &key) < 0; });
    return order;
}

// Positions in the order the key store gives them (stable).
inline std::vector<int> SortedByKeys(int nCount, const CFieldCompareData& key)
{
    std::vector<int> order;
    for (int i = 0; i < nCount; ++i)
        order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key.CompareSortKeys(a, b) < 0; });
    return order;
}

// Runs a match data's index key and keeps what it hands out.
struct IndexKey {
    BOOL bResult = FALSE;
    std::unique_ptr<CFieldCompareData> pKey;
    std::unique_ptr<CFieldVal> pLow, pHigh;
};

inline IndexKey MakeIndexKeyOf(const CFieldMatchData& condition)
{
    CFieldCompareData* pKey = nullptr;
    CFieldVal* pLow = nullptr;
    CFieldVal* pHigh = nullptr;
    IndexKey out;
    out.bResult = condition.MakeIndexKey(&pKey, &pLow, &pHigh);
    out.pKey.reset(pKey);
    out.pLow.reset(pLow);
    out.pHigh.reset(pHigh);
    return out;
}

// Whether a value lies in the index range [low, high] under the key (a missing bound
// does not limit).
inline bool InIndexRange(const IndexKey& range, const CFieldVal& value)
{
    if (range.pLow && value.Compare(range.pLow.get(), range.pKey.get()) < 0)
        return false;
    if (range.pHigh && value.Compare(range.pHigh.get(), range.pKey.get()) > 0)
        return false;
    return true;
}
