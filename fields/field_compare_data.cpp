/*
 * Provides the base class of sort keys on a field, their archive forms, and two sorts for lists of
 * numbered keys. The base key orders nothing: its sort-key methods are empty and CompareSortKeys
 * answers 0, so derived classes must supply the comparison. SortByOrderKeys and
 * SortPackedOrderKeys use radix passes from the lowest digit upwards, and they depend on stable
 * passes and on numbers that rise at the start to keep equal keys in number order.
 */
#include "fields/field_compare_data.h"


#include "fields/field_family_codes.h"
#include "storage/archive_checksum.h"
#include "storage/storage_errors.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CFieldCompareData, CCloneableObject)


namespace {

constexpr BYTE kCompareMagic = 0x83;
constexpr BYTE kCompareVersion = 0;
const CFamilyPtrForm kPointerForm = {0x90,
                                     0,
                                     IDS_FIELD_COMPARE_PREFIX_EXPECTED,
                                     IDS_UNSUPPORTED_FIELD_COMPARE_PREFIX,
                                     IDS_FIELD_COMPARE_PREFIX_ARRAY,
                                     GetFieldCompareDataClassName,
                                     FindFieldCompareDataCode};
const CFamilyArrayForm kArrayForm = {0x87, 0, IDS_FIELD_COMPARE_ARRAY_EXPECTED, IDS_UNSUPPORTED_FIELD_COMPARE_ARRAY};

} // namespace

CFieldCompareData::CFieldCompareData() : m_nField(field_none), m_bAscending(TRUE) {}

CFieldCompareData::CFieldCompareData(EField nField, BOOL bAscending) : m_nField(nField), m_bAscending(bAscending) {}

CFieldCompareData::~CFieldCompareData() = default;

// The base has no copy to give. A concrete key class has to override this and IsEqual, which here
// answers FALSE even for the object itself.
CCloneableObject* CFieldCompareData::Clone() const { return nullptr; }

BOOL CFieldCompareData::IsEqual(const CCloneableObject*) const { return FALSE; }

void CFieldCompareData::SetAscending(BOOL bAscending) { m_bAscending = bAscending; }

// Compares just the direction, not the field. The negations make any two non-zero values count as
// the same direction.
BOOL CFieldCompareData::IsSameOrder(const CFieldCompareData* pOther) const
{
    return pOther != nullptr && (!m_bAscending) == (!pOther->m_bAscending);
}

CString CFieldCompareData::GetDescription() const { return CString(m_bAscending ? "ascending" : "descending"); }

EFieldKind CFieldCompareData::GetKind() const { return FIELD_KIND_NONE; }

void* CFieldCompareData::GetCompareHelper() const { return nullptr; }

void CFieldCompareData::AllocSortKeys(int) {}

void CFieldCompareData::SetSortKey(int, const CEnt*, int) {}

void CFieldCompareData::FinishSortKeys() {}

int CFieldCompareData::CompareSortKeys(int, int) const { return 0; }

void CFieldCompareData::FreeSortKeys() {}

// Equal keys fall back to the number, which gives a definite order although std::sort is not
// stable. The numbers also serve as the indexes handed to CompareSortKeys. The direction is not
// consulted here.
void CFieldCompareData::SortBySortKeys(std::vector<DWORD>& numbers) const
{
    std::sort(numbers.begin(), numbers.end(), [this](DWORD a, DWORD b) {
        const int r = CompareSortKeys(int(a), int(b));
        return r != 0 ? r < 0 : a < b;
    });
}

void CFieldCompareData::Serialize(CArchive& ar) { SerializeBase(ar); }

void CFieldCompareData::SerializeBase(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteByte(ar, kCompareMagic);
        ArWriteByte(ar, kCompareVersion);
        ArWriteWord(ar, WORD(m_nField));
        ArWriteByte(ar, m_bAscending ? 1 : 0);
        return;
    }
    // The defaults are set first and the values read are taken over after the last read, so a
    // failed load leaves no field and ascending order.
    m_nField = field_none;
    m_bAscending = TRUE;
    if (ArReadByte(ar) != kCompareMagic)
        ThrowPromptException(IDS_FIELD_COMPARE_DATA_EXPECTED, 1);
    if (ArReadByte(ar) != kCompareVersion)
        ThrowPromptException(IDS_UNSUPPORTED_FIELD_COMPARE_DATA, 2);
    const WORD nField = ArReadWord(ar);
    // A field outside the table would index every per-field table out of range.
    if (nField > dummy_end_marker)
        ThrowPromptException(IDS_FIELD_COMPARE_DATA_EXPECTED, 3);
    const BYTE nAscending = ArReadByte(ar);
    m_nField = static_cast<EField>(nField);
    m_bAscending = nAscending != 0;
}

void SerializeFieldCompareDataPtr(CArchive& ar, CFieldCompareData*& pKey, BOOL bAllowNull)
{
    // The pointer is cleared before loading, so a failed read cannot leave the old address in it.
    // The previous object is not deleted here.
    if (ar.IsLoading())
        pKey = nullptr;
    CObject* pObject = SerializeFamilyPtr(ar, pKey, bAllowNull, kPointerForm, RUNTIME_CLASS(CFieldCompareData));
    pKey = static_cast<CFieldCompareData*>(pObject);
}

void CFieldCompareDataArray::Serialize(CArchive& ar)
{
    SerializeFamilyArray(ar, *this, kArrayForm, kPointerForm, RUNTIME_CLASS(CFieldCompareData));
}

namespace {

// A digit of 11 bits means 2048 buckets per pass. A 32-bit range takes three passes and a full
// 64-bit range six.
constexpr int kRadixDigitBits = 11;

} // namespace

void SortByOrderKeys(std::vector<std::pair<int64_t, DWORD>>& items, BOOL bAscending)
{
    const size_t nCount = items.size();
    // Searches for a neighbour that does not rise, and equal numbers count as one. Finding none
    // proves the strict order the radix sort relies on.
    const bool bNumbersRise = std::adjacent_find(items.begin(), items.end(), [](const auto& a, const auto& b) {
                                  return a.second >= b.second;
                              }) == items.end();
    // Short or unordered lists are compared directly. Equal keys are ordered by rising number in
    // both directions, which is the order the radix passes also give.
    if (nCount < kRadixSortFrom || !bNumbersRise) {
        std::sort(items.begin(), items.end(), [bAscending](const auto& a, const auto& b) {
            if (a.first != b.first)
                return bAscending ? a.first < b.first : b.first < a.first;
            return a.second < b.second;
        });
        return;
    }
    // The numbers already rise, so a stable sort by the key alone gives the same order: a
    // radix sort of the keys' distances from the first in the direction, a digit of a few
    // bits at a time from the lowest, over as many digits as the widest distance needs.
    const auto distanceKey = [bAscending](int64_t nKey) { return OrderKeyDistance(nKey, bAscending); };
    uint64_t nLowest = ~uint64_t(0);
    uint64_t nHighest = 0;
    for (const auto& item : items) {
        const uint64_t nKey = distanceKey(item.first);
        nLowest = std::min(nLowest, nKey);
        nHighest = std::max(nHighest, nKey);
    }
    // Just the spread between the distances matters. Distances from 5000 to 5100 span 100, which
    // needs 7 bits and so one pass. When all keys are equal the width is 0, no pass runs, and the
    // list is already in order.
    const int nBits = std::bit_width(nHighest - nLowest);
    std::vector<std::pair<int64_t, DWORD>> moved(nCount);
    std::vector<size_t> starts(size_t(1) << kRadixDigitBits);
    const uint64_t nMask = (uint64_t(1) << kRadixDigitBits) - 1;
    for (int nShift = 0; nShift < nBits; nShift += kRadixDigitBits) {
        std::fill(starts.begin(), starts.end(), 0);
        for (const auto& item : items)
            ++starts[((distanceKey(item.first) - nLowest) >> nShift) & nMask];
        size_t nStart = 0;
        // Turns the counts into the first position of each bucket: 2, 0, 3 become 0, 2, 2. The
        // exchange stores the running start and hands back the count to add to it.
        for (size_t& nBucket : starts)
            nStart += std::exchange(nBucket, nStart);
        // Walking forwards and advancing the bucket's position keeps items with equal digits in
        // their present order. Without that, a later pass would undo the work of the earlier ones.
        for (const auto& item : items)
            moved[starts[((distanceKey(item.first) - nLowest) >> nShift) & nMask]++] = item;
        // The output of this pass becomes the input of the next, and after the last pass the
        // result is in items.
        items.swap(moved);
    }
}

// Each word holds the distance in its upper 32 bits and the number in the lower 32, and nBits is
// the width of the widest distance. The numbers are never looked at, so they must already rise on
// entry. With nBits of 12 there are two passes, at shifts 32 and 43; with 0 the list stays as it
// is.
void SortPackedOrderKeys(std::vector<uint64_t>& packed, int nBits)
{
    // The numbers rise: a stable sort by the distances above them, a digit at a time from
    // the lowest, leaves equal distances in number order.
    std::vector<uint64_t> moved(packed.size());
    std::vector<size_t> starts(size_t(1) << kRadixDigitBits);
    const uint64_t nMask = (uint64_t(1) << kRadixDigitBits) - 1;
    for (int nShift = 32; nShift < 32 + nBits; nShift += kRadixDigitBits) {
        std::fill(starts.begin(), starts.end(), 0);
        for (const uint64_t nWord : packed)
            ++starts[(nWord >> nShift) & nMask];
        size_t nStart = 0;
        for (size_t& nBucket : starts)
            nStart += std::exchange(nBucket, nStart);
        for (const uint64_t nWord : packed)
            moved[starts[(nWord >> nShift) & nMask]++] = nWord;
        packed.swap(moved);
    }
}
