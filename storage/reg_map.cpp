/*
 * Number n lives in bit n & 31 of word n >> 5, and the words are allocated in blocks as higher
 * numbers come in. Beside them the code keeps a count, a cursor for the next allocation, and the
 * highest word and number, which bound the loops. Add and AllocateNumber call GrowTo before they
 * touch a word. A negative count means unknown and is replaced by counting the bits. Serialize
 * recounts before it writes and, on reading, accepts a map only after IsValid has compared the
 * count with the bits.
 */
#include "storage/reg_map.h"

#include "foundation/byte_buffer.h"
#include "foundation/prompt_exception.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/reg_errors.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

IMPLEMENT_DYNAMIC(CRegMap, CObject)


CRegMap::CRegMap()
    : m_pWords(nullptr), m_nNextNumber(0), m_nCount(0), m_nHighestWord(-1), m_nHighestNumber(-1), m_nCapacity(-1)
{}

CRegMap::~CRegMap() { free(m_pWords); }

int CRegMap::CountWordBits(DWORD w) { return std::popcount(w); }

void CRegMap::Reset(BOOL bFreeWords)
{
    if (bFreeWords) {
        free(m_pWords);
        m_pWords = nullptr;
        // The capacity is the index of the last allocated word, not a size, so -1 goes with a null
        // pointer. Contains and Remove test only the capacity before they use the pointer.
        m_nCapacity = -1;
    } else if (m_pWords != nullptr)
        std::memset(m_pWords, 0, sizeof(DWORD) * size_t(m_nCapacity + 1));
    m_nNextNumber = 0;
    m_nCount = 0;
    m_nHighestWord = -1;
    m_nHighestNumber = -1;
}

void CRegMap::GrowTo(int nWord)
{
    if (nWord <= m_nCapacity)
        return;
    int nShortfall = nWord - m_nCapacity;
    // Grows by at least 2048 words: from -1, a request for word 0 gives capacity 2047, that is
    // 2048 words. Near the top the result is cut to MAX_WORD_INDEX, so callers must not ask for a
    // higher word.
    int nNew = m_nCapacity + (nShortfall > 2048 ? nShortfall : 2048);
    if (nNew > MAX_WORD_INDEX)
        nNew = MAX_WORD_INDEX;
    // Allocated before the old words are freed, so a throw here leaves the map as it was.
    DWORD* p = static_cast<DWORD*>(CallocOrThrow(sizeof(DWORD) * size_t(nNew + 1)));
    if (m_pWords != nullptr)
        std::memcpy(p, m_pWords, sizeof(DWORD) * size_t(m_nCapacity + 1));
    free(m_pWords);
    m_pWords = p;
    m_nCapacity = nNew;
}

void CRegMap::Swap(CRegMap& other) noexcept
{
    std::swap(m_pWords, other.m_pWords);
    std::swap(m_nNextNumber, other.m_nNextNumber);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_nHighestWord, other.m_nHighestWord);
    std::swap(m_nHighestNumber, other.m_nHighestNumber);
    std::swap(m_nCapacity, other.m_nCapacity);
}

CRegMap& CRegMap::operator=(const CRegMap& source)
{
    if (&source == this)
        return *this;
    // An empty source passes -1, which allocates nothing. The target never shrinks; the loop below
    // zeroes its words beyond the source's highest one.
    GrowTo(source.m_nHighestWord);
    for (int k = 0; k <= m_nCapacity; ++k)
        m_pWords[k] = k <= source.m_nHighestWord ? source.m_pWords[k] : 0;
    m_nNextNumber = source.m_nNextNumber;
    m_nCount = source.m_nCount;
    m_nHighestWord = source.m_nHighestWord;
    m_nHighestNumber = source.m_nHighestNumber;
    return *this;
}

int CRegMap::CountSetBits()
{
    int n = 0;
    for (int k = 0; k <= m_nHighestWord && k <= m_nCapacity; ++k)
        n += CountWordBits(m_pWords[k]);
    m_nCount = n;
    return n;
}

int CRegMap::GetCount() { return m_nCount < 0 ? CountSetBits() : m_nCount; }

BOOL CRegMap::Contains(DWORD nNumber) const
{
    // The first test also keeps the cast to int from turning a huge number negative and slipping
    // past the second.
    if (nNumber > 0xFFFFF || int(nNumber) > m_nHighestNumber)
        return FALSE;
    const int k = int(nNumber >> 5);
    return k <= m_nCapacity && (m_pWords[k] & (DWORD(1) << (nNumber & 31))) != 0;
}

void CRegMap::Add(DWORD nNumber)
{
    if (nNumber > 0xFFFFF)
        return;
    const int k = int(nNumber >> 5);
    GrowTo(k);
    m_pWords[k] |= DWORD(1) << (nNumber & 31);
    // An unknown (negative) count stays unknown until someone asks for it.
    if (m_nCount >= 0)
        ++m_nCount;
    if (int(nNumber) > m_nHighestNumber)
        m_nHighestNumber = int(nNumber);
    if (k > m_nHighestWord)
        m_nHighestWord = k;
}

void CRegMap::Remove(DWORD nNumber)
{
    if (nNumber > 0xFFFFF)
        return;
    // The highest word and number are not lowered here, so after a removal they are upper bounds
    // rather than exact values.
    const int k = int(nNumber >> 5);
    if (k <= m_nCapacity)
        m_pWords[k] &= ~(DWORD(1) << (nNumber & 31));
    m_nNextNumber = int(nNumber);
    if (m_nCount > 0)
        --m_nCount;
}

int CRegMap::AllocateNumber()
{
    // Must come before the full test: a count of -1 cast to DWORD would look like a full map.
    if (m_nCount < 0)
        CountSetBits();
    if (DWORD(m_nCount) >= REG_MAP_NUMBERS)
        return -1;
    // A count that has drifted from the bits (a number removed twice) must not turn a
    // full map into an endless search: one lap over all numbers at most.
    for (DWORD nTried = 0; nTried < REG_MAP_NUMBERS; ++nTried) {
        const int r = m_nNextNumber;
        m_nNextNumber = r == 0xFFFFF ? 0 : r + 1;
        // The cursor may stand beyond the allocated words, so the word has to exist before it is
        // read.
        GrowTo(r >> 5);
        if ((m_pWords[r >> 5] & (DWORD(1) << (r & 31))) != 0)
            continue;
        Add(DWORD(r));
        return r;
    }
    // A whole lap found no clear bit although the count promised one. The recount makes the next
    // call stop at the full test.
    CountSetBits();
    return -1;
}

DWORD CRegMap::FindNextSet(DWORD nFrom) const
{
    if (nFrom > 0xFFFFF || int(nFrom) > m_nHighestNumber)
        return REG_MAP_NUMBERS;
    for (int k = int(nFrom >> 5); k <= m_nHighestWord && k <= m_nCapacity; ++k) {
        DWORD w = m_pWords[k];
        // Only the first word can hold numbers below nFrom. For 70 that is word 2 with bits 0 to 5
        // cleared; if 75 is then the lowest number left, bit 11 gives 2 * 32 + 11.
        if (k == int(nFrom >> 5))
            w &= ~DWORD(0) << (nFrom & 31);
        if (w == 0)
            continue;
        return DWORD(k) * 32 + DWORD(std::countr_zero(w));
    }
    return REG_MAP_NUMBERS;
}

BOOL CRegMap::IsValid() const
{
    // The highest word must lie within the capacity before the loop below may read the words.
    if (m_nCount > int(REG_MAP_NUMBERS) || m_nNextNumber < 0 || m_nNextNumber >= int(REG_MAP_NUMBERS) ||
        m_nHighestWord < -1 || m_nHighestWord >= 0x8000 || m_nHighestNumber < -1 ||
        m_nHighestNumber >= int(REG_MAP_NUMBERS) || m_nHighestWord > m_nCapacity)
        return FALSE;
    if (m_nCount >= 0) {
        int n = 0;
        for (int k = 0; k <= m_nHighestWord; ++k)
            n += CountWordBits(m_pWords[k]);
        if (n != m_nCount)
            return FALSE;
    }
    return TRUE;
}

void CRegMap::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The stored count has to match the bits, or IsValid would reject the map when it is
        // loaded.
        CountSetBits();
        ArWriteByte(ar, 0x8E);
        ArWriteByte(ar, 0);
        CChecksumScopeGuard scope(ar);
        ArWriteDWord(ar, DWORD(m_nCount));
        ArWriteDWord(ar, DWORD(m_nNextNumber));
        ArWriteDWord(ar, DWORD(m_nHighestWord));
        ArWriteDWord(ar, DWORD(m_nHighestNumber));
        for (int k = 0; k <= m_nHighestWord; ++k)
            ArWriteDWord(ar, m_pWords[k]);
        scope.Close();
        return;
    }
    Reset(TRUE);
    // A map that fails to load is left empty.
    ScopeExit resetOnFailure([this] { Reset(TRUE); });
    if (ArReadByte(ar) != 0x8E)
        ThrowPromptException(IDS_REG_MAP_EXPECTED, 1);
    if (ArReadByte(ar) != 0)
        ThrowPromptException(IDS_UNSUPPORTED_REG_MAP, 2);
    CChecksumScopeGuard scope(ar);
    const int nCount = int(ArReadDWord(ar));
    // The unsigned comparison catches negative counts as well.
    if (DWORD(nCount) > REG_MAP_NUMBERS)
        ThrowPromptException(IDS_REG_MAP_TOO_LARGE, 3);
    const DWORD nNext = ArReadDWord(ar);
    if (nNext > 0xFFFFF)
        ThrowPromptException(IDS_REG_MAP_TOO_LARGE, 4);
    const int nHighestWord = int(ArReadDWord(ar));
    if (nHighestWord < -1)
        ThrowPromptException(IDS_INVALID_REG_MAP_PARAMS, 5);
    if (nHighestWord > MAX_WORD_INDEX)
        ThrowPromptException(IDS_REG_MAP_TOO_LARGE, 6);
    const int nHighestNumber = int(ArReadDWord(ar));
    if (nHighestNumber < -1)
        ThrowPromptException(IDS_INVALID_REG_MAP_PARAMS, 7);
    if (nHighestNumber > 0xFFFFF)
        ThrowPromptException(IDS_REG_MAP_TOO_LARGE, 8);
    if (nHighestWord >= 0) {
        m_pWords = static_cast<DWORD*>(CallocOrThrow(sizeof(DWORD) * size_t(nHighestWord + 1)));
        // Set at once with the pointer, so that a read that throws in the loop leaves a consistent
        // map for resetOnFailure to free.
        m_nCapacity = nHighestWord;
        for (int k = 0; k <= nHighestWord; ++k)
            m_pWords[k] = ArReadDWord(ar);
    }
    m_nCount = nCount;
    m_nNextNumber = int(nNext);
    m_nHighestWord = nHighestWord;
    m_nHighestNumber = nHighestNumber;
    scope.CloseAndVerify(IDS_INVALID_REG_MAP_PARAMS, 9);
    if (!IsValid())
        ThrowPromptException(IDS_INVALID_REG_MAP_PARAMS, 10);
    resetOnFailure.Dismiss();
}
