#include "fields/text_field_compare_data.h"

#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "fields/text_field_val.h"
#include "foundation/byte_buffer.h"
#include "foundation/exact_type_cast.h"
#include "foundation/string_utils.h"
#include "storage/archive_checksum.h"
#include "storage/ent.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CTextFieldCompareData, CFieldCompareData)

namespace {

constexpr BYTE kMagic = 0x84;
constexpr BYTE kVersion = 0;
constexpr size_t kFirstBuffer = 1024;
constexpr size_t kSmallStep = 16384;
constexpr size_t kLargestStep = 1048576;
constexpr size_t kNarrowLimit = 65535;

} // namespace

CTextSortKeys::CTextSortKeys(int nCount) : m_nCount(nCount > 0 ? nCount : 0) {}

CTextSortKeys::~CTextSortKeys()
{
    std::free(m_pOffsets16);
    std::free(m_pOffsets32);
    std::free(m_pBuffer);
}

DWORD CTextSortKeys::GetOffset(int nPosition) const
{
    if (m_pOffsets32 != nullptr)
        return m_pOffsets32[nPosition];
    return m_pOffsets16 != nullptr ? m_pOffsets16[nPosition] : 0;
}

void CTextSortKeys::SetOffset(int nPosition, DWORD nOffset)
{
    if (m_pOffsets32 != nullptr)
        m_pOffsets32[nPosition] = nOffset;
    else
        m_pOffsets16[nPosition] = WORD(nOffset);
}

void CTextSortKeys::Reserve(size_t nNeeded)
{
    if (nNeeded <= m_nCapacity)
        return;
    const size_t nStep = m_nCapacity <= kSmallStep ? kSmallStep : std::min(m_nCapacity, kLargestStep);
    size_t nNew = m_nCapacity + std::max(nNeeded - m_nCapacity, nStep);
    // Keys come in increasing position order: past the first steps the buffer grows to
    // what the keys so far foretell for every position, so that a store of a whole
    // register is copied a few times rather than once per step (Finish gives back the rest).
    if (m_nCapacity > kSmallStep && m_nLast >= 0 && m_nLast + 1 < m_nCount) {
        const size_t nForetold = nNeeded * size_t(m_nCount) / size_t(m_nLast + 1) + kSmallStep;
        nNew = std::max(nNew, std::min(nForetold, 4 * nNew));
    }
    m_pBuffer = static_cast<BYTE*>(ReallocOrThrow(m_pBuffer, nNew));
    m_nCapacity = nNew;
}

void CTextSortKeys::WidenPrefixes()
{
    // The stored keys in buffer order; each moves up by 3 bytes per key below it.
    std::vector<std::pair<DWORD, int>> keys;
    for (int i = 0; i < m_nCount; ++i) {
        if (const DWORD nOffset = GetOffset(i))
            keys.emplace_back(nOffset, i);
    }
    std::sort(keys.begin(), keys.end());
    const size_t nGrowth = 3 * keys.size();
    Reserve(m_nUsed + nGrowth);
    for (size_t j = keys.size(); j-- > 0;) {
        const DWORD nOld = keys[j].first;
        const DWORD nNew = DWORD(nOld + 3 * j);
        const DWORD nLength = m_pBuffer[nOld];
        std::memmove(m_pBuffer + nNew + 4, m_pBuffer + nOld + 1, nLength + 1);
        std::memcpy(m_pBuffer + nNew, &nLength, 4);
        SetOffset(keys[j].second, nNew);
    }
    m_nUsed += nGrowth;
    m_bWidePrefix = TRUE;
}

void CTextSortKeys::SetKey(int nPosition, const char* pszText, int nLength)
{
    if (nPosition < 0 || nPosition >= m_nCount)
        return;
    if (m_pBuffer == nullptr) {
        m_pBuffer = static_cast<BYTE*>(MallocOrThrow(kFirstBuffer));
        m_nCapacity = kFirstBuffer;
        m_nUsed = 1;
        m_pOffsets16 = static_cast<WORD*>(CallocOrThrow(sizeof(WORD) * size_t(std::max(m_nCount, 1))));
    }
    const size_t L = size_t(nLength);
    const BOOL bWide = m_bWidePrefix || L >= 256;
    const size_t nSize = bWide ? L + 5 : L + 2;
    const size_t nGrowth = (bWide && !m_bWidePrefix) ? 3 * size_t(m_nKeys) : 0;
    if (m_pOffsets16 != nullptr && m_nUsed + nGrowth + nSize > kNarrowLimit) {
        m_pOffsets32 = static_cast<DWORD*>(MallocOrThrow(sizeof(DWORD) * size_t(std::max(m_nCount, 1))));
        for (int i = 0; i < m_nCount; ++i)
            m_pOffsets32[i] = m_pOffsets16[i];
        std::free(m_pOffsets16);
        m_pOffsets16 = nullptr;
    }
    if (bWide && !m_bWidePrefix)
        WidenPrefixes();
    Reserve(m_nUsed + nSize);
    BYTE* p = m_pBuffer + m_nUsed;
    if (m_bWidePrefix) {
        const DWORD n = DWORD(L);
        std::memcpy(p, &n, 4);
        p += 4;
    } else {
        *p++ = BYTE(L);
    }
    std::memcpy(p, pszText, L);
    p[L] = 0;
    if (GetOffset(nPosition) == 0)
        ++m_nKeys;
    SetOffset(nPosition, DWORD(m_nUsed));
    m_nUsed += nSize;
    m_nLast = nPosition;
}

void CTextSortKeys::Finish()
{
    if (m_pBuffer == nullptr || m_nUsed == m_nCapacity)
        return;
    m_pBuffer = static_cast<BYTE*>(ReallocOrThrow(m_pBuffer, m_nUsed));
    m_nCapacity = m_nUsed;
}

const char* CTextSortKeys::GetKey(int nPosition, int& nLength) const
{
    nLength = 0;
    if (nPosition < 0 || nPosition >= m_nCount)
        return nullptr;
    const DWORD nOffset = GetOffset(nPosition);
    if (nOffset == 0)
        return nullptr;
    const BYTE* p = m_pBuffer + nOffset;
    if (m_bWidePrefix) {
        DWORD n = 0;
        std::memcpy(&n, p, 4);
        nLength = int(n);
        return reinterpret_cast<const char*>(p + 4);
    }
    nLength = p[0];
    return reinterpret_cast<const char*>(p + 1);
}

CTextFieldCompareData::CTextFieldCompareData() : m_nFlags(TEXT_COMPARE_WHOLE) {}

CTextFieldCompareData::CTextFieldCompareData(EField nField, BOOL bAscending, int nFlags)
    : CFieldCompareData(nField, bAscending), m_nFlags(nFlags)
{}

CTextFieldCompareData::~CTextFieldCompareData() { delete m_pKeys; }

CCloneableObject* CTextFieldCompareData::Clone() const
{
    return new CTextFieldCompareData(m_nField, m_bAscending, m_nFlags);
}

BOOL CTextFieldCompareData::IsEqual(const CCloneableObject* pOther) const
{
    const CTextFieldCompareData* o = dynamic_cast<const CTextFieldCompareData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && !o->m_bAscending == !m_bAscending && o->m_nFlags == m_nFlags;
}

BOOL CTextFieldCompareData::IsSameOrder(const CFieldCompareData* pOther) const
{
    const CTextFieldCompareData* o = dynamic_cast<const CTextFieldCompareData*>(pOther);
    return o != nullptr && CFieldCompareData::IsSameOrder(o) &&
           (o->m_nFlags & TEXT_COMPARE_FROM_END) == (m_nFlags & TEXT_COMPARE_FROM_END);
}

void CTextFieldCompareData::AllocSortKeys(int nRecords)
{
    delete m_pKeys;
    m_pKeys = new CTextSortKeys(nRecords);
}

void CTextFieldCompareData::SetSortKey(int nKey, const CEnt* pEnt, int nWhich)
{
    if (m_pKeys == nullptr)
        return;
    // The record's own text, without a copy: a rebuild keys every record.
    const auto* pText = ExactTypeCast<CTextFieldVal>(pEnt != nullptr ? pEnt->FindFieldVal(m_nField, nWhich) : nullptr);
    if (pText != nullptr && !pText->m_bNotSet)
        m_pKeys->SetKey(nKey, pText->m_value, pText->m_value.GetLength());
    else
        m_pKeys->SetKey(nKey, "", 0);
}

void CTextFieldCompareData::SetSortKeyText(int nKey, const CString& strText)
{
    if (m_pKeys != nullptr)
        m_pKeys->SetKey(nKey, strText, strText.GetLength());
}

void CTextFieldCompareData::FinishSortKeys()
{
    if (m_pKeys != nullptr)
        m_pKeys->Finish();
}

int CTextFieldCompareData::CompareSortKeys(int i, int j) const
{
    if (m_pKeys == nullptr)
        return 0;
    int nA = 0, nB = 0;
    const char* a = m_pKeys->GetKey(i, nA);
    const char* b = m_pKeys->GetKey(j, nB);
    const int r = CompareText(a != nullptr ? a : "", b != nullptr ? b : "",
                              UINT(m_nFlags) | CT_IGNORECASE | CT_EMPTYLAST, nA, nB);
    return m_bAscending ? r : -r;
}

void CTextFieldCompareData::SortBySortKeys(std::vector<DWORD>& numbers) const
{
    // Keys compared whole order as their folded bytes, keys compared from the end as their
    // folded bytes read backwards (as signed values): each key is folded once and the
    // copies compared bytewise, most often by their first sixteen bytes alone (names
    // that begin with the same breeder's affix differ past the first eight). Keys
    // compared by a leading or trailing part compare one by one.
    const BOOL bFromEnd = m_nFlags == TEXT_COMPARE_FROM_END;
    if (m_pKeys == nullptr || (m_nFlags != TEXT_COMPARE_WHOLE && !bFromEnd)) {
        CFieldCompareData::SortBySortKeys(numbers);
        return;
    }
    const BYTE* pFold = GetCompareFoldTable(TRUE);
    struct CFolded {
        // The first sixteen bytes, the first the highest, zeros past the end.
        uint64_t nPrefix;
        uint64_t nPrefix2;
        size_t nOffset;
        int nLength;
        DWORD nRecord;
    };
    std::vector<CFolded> folded;
    folded.reserve(numbers.size());
    // The folded bytes past the sixteen the prefixes hold, every key's in one block, sized
    // by the keys' lengths beforehand: most names need none.
    constexpr int kPrefixBytes = 16;
    size_t nTotal = 0;
    for (DWORD n : numbers) {
        int nLength = 0;
        if (m_pKeys->GetKey(int(n), nLength) != nullptr && nLength > kPrefixBytes)
            nTotal += size_t(nLength - kPrefixBytes);
    }
    std::unique_ptr<BYTE[]> pFolded(new BYTE[nTotal + 1]);
    BYTE* const pStart = pFolded.get();
    size_t nUsed = 0;
    for (DWORD n : numbers) {
        int nLength = 0;
        const char* pKey = m_pKeys->GetKey(int(n), nLength);
        const size_t nOffset = nUsed;
        if (pKey == nullptr)
            nLength = 0;
        BYTE prefix[kPrefixBytes] = {};
        int nFolded = 0;
        auto put = [&](BYTE nByte) {
            if (nFolded < kPrefixBytes)
                prefix[nFolded] = nByte;
            else
                pStart[nUsed++] = nByte;
            ++nFolded;
        };
        if (bFromEnd) {
            // Signed bytes order as their unsigned values with the top bit flipped.
            for (int i = nLength; i-- > 0;)
                put(BYTE(pFold[BYTE(pKey[i])] ^ 0x80));
        } else {
            // The folding compares end a text at its first NUL.
            for (int i = 0; i < nLength && pKey[i] != '\0'; ++i)
                put(pFold[BYTE(pKey[i])]);
        }
        uint64_t nPrefix = 0;
        for (int i = 0; i < 8; ++i)
            nPrefix = nPrefix << 8 | prefix[i];
        uint64_t nPrefix2 = 0;
        for (int i = 8; i < kPrefixBytes; ++i)
            nPrefix2 = nPrefix2 << 8 | prefix[i];
        folded.push_back({nPrefix, nPrefix2, nOffset, nFolded, n});
    }
    const BYTE* pBytes = pStart;
    const BOOL bAscending = m_bAscending;
    std::sort(folded.begin(), folded.end(), [pBytes, bAscending](const CFolded& a, const CFolded& b) {
        int r;
        // An empty text comes after the others.
        if (a.nLength == 0 || b.nLength == 0)
            r = a.nLength == 0 ? (b.nLength == 0 ? 0 : 1) : -1;
        else if (a.nPrefix != b.nPrefix)
            r = a.nPrefix < b.nPrefix ? -1 : 1;
        else if (a.nPrefix2 != b.nPrefix2)
            r = a.nPrefix2 < b.nPrefix2 ? -1 : 1;
        else {
            // Equal prefixes: the bytes past them, then the lengths (zeros padded the
            // shorter prefix, so a shorter key whose bytes agree still comes first).
            const int nShorter = std::min(a.nLength, b.nLength);
            r = nShorter <= kPrefixBytes
                    ? 0
                    : std::memcmp(pBytes + a.nOffset, pBytes + b.nOffset, size_t(nShorter - kPrefixBytes));
            if (r == 0)
                r = a.nLength - b.nLength;
        }
        if (!bAscending)
            r = -r;
        return r != 0 ? r < 0 : a.nRecord < b.nRecord;
    });
    for (size_t i = 0; i < folded.size(); ++i)
        numbers[i] = folded[i].nRecord;
}

void CTextFieldCompareData::FreeSortKeys()
{
    delete m_pKeys;
    m_pKeys = nullptr;
}

void CTextFieldCompareData::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        m_nFlags = 0;
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kMagic, kVersion);
        ArWriteDWord(ar, DWORD(m_nFlags));
        return;
    }
    LoadFamilyHeader(ar, kMagic, kVersion, IDS_TEXT_FIELD_COMPARE_EXPECTED, IDS_UNSUPPORTED_TEXT_FIELD_COMPARE);
    m_nFlags = int(ArReadDWord(ar));
}
