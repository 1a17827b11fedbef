#include "fields/similarity_signature.h"

#include "foundation/string_utils.h"
#include "platform/core/byte_order.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

using SymbolTable = std::array<signed char, 128>;

SymbolTable BuildSymbolTable()
{
    SymbolTable table;
    table.fill(-1);
    const auto give = [&table](const char* pszChars, int nSymbol) {
        for (const char* p = pszChars; *p != '\0'; ++p)
            table[static_cast<BYTE>(*p)] = static_cast<signed char>(nSymbol);
    };
    give("\"'", 0);
    give("+&", 1);
    give("{[(", 2);
    give("}])", 3);
    give("~\\@?>=<;:/.-,*%$#!", 4);
    for (int digit = 0; digit < 10; ++digit)
        table['0' + digit] = static_cast<signed char>(5 + digit);
    for (int letter = 0; letter < 26; ++letter) {
        table['a' + letter] = static_cast<signed char>(15 + letter);
        table['A' + letter] = static_cast<signed char>(15 + letter);
    }
    return table;
}

const SymbolTable& SymbolTableOnce()
{
    static const SymbolTable table = BuildSymbolTable();
    return table;
}

} // namespace

void CSimilaritySignature::Clear()
{
    std::memset(m_pairBits, 0, sizeof(m_pairBits));
    m_bNonEmpty = FALSE;
}

void CSimilaritySignature::Store(BYTE* pStored) const
{
    for (int i = 0; i < WORD_COUNT; ++i)
        WriteLE32(pStored + 4 * i, m_pairBits[i]);
    WriteLE32(pStored + 4 * WORD_COUNT, static_cast<DWORD>(m_bNonEmpty));
}

BOOL CSimilaritySignature::Load(const BYTE* pStored, int nSize)
{
    if (pStored == nullptr || nSize != STORED_SIZE)
        return FALSE;
    for (int i = 0; i < WORD_COUNT; ++i)
        m_pairBits[i] = ReadLE32(pStored + 4 * i);
    m_bNonEmpty = ReadLE32(pStored + 4 * WORD_COUNT) != 0 ? TRUE : FALSE;
    return TRUE;
}

int SimilaritySymbol(BYTE ch) { return ch < 128 ? SymbolTableOnce()[ch] : -1; }

namespace {

void AddPairs(CSimilaritySignature& signature, const char* pszText)
{
    // Upper and lower case letters share their symbols, so no case change is needed.
    int nPrevious = -1;
    for (const char* p = pszText; *p != '\0'; ++p) {
        const int nSymbol = SimilaritySymbol(static_cast<BYTE>(*p));
        if (nSymbol < 0)
            continue;
        if (nPrevious >= 0) {
            const int nPair = nPrevious * CSimilaritySignature::SYMBOL_COUNT + nSymbol;
            signature.m_pairBits[nPair / 32] |= DWORD{1} << (nPair % 32);
            signature.m_bNonEmpty = TRUE;
        }
        nPrevious = nSymbol;
    }
}

} // namespace

BOOL ComputeSimilaritySignature(CSimilaritySignature& signature, LPCTSTR pszText)
{
    signature.Clear();
    if (pszText == nullptr)
        return FALSE;
    // Transliteration changes only the codes above 127 (Æ becomes "Ae", é becomes
    // "e" ...): a text without them is read in place, as every record's name is read when
    // a search first makes the signatures.
    const char* p = pszText;
    while (*p != '\0' && static_cast<BYTE>(*p) < 128)
        ++p;
    if (*p == '\0') {
        AddPairs(signature, pszText);
        return signature.m_bNonEmpty;
    }
    CString strFolded(pszText);
    TransliterateString(strFolded);
    AddPairs(signature, strFolded);
    return signature.m_bNonEmpty;
}

namespace {

// Always inlined, so that each caller below compiles it with its own instructions.
[[gnu::always_inline]] inline double ScoreOfPairs(const CSimilaritySignature& a, const CSimilaritySignature& b)
{
    if (!a.m_bNonEmpty || !b.m_bNonEmpty)
        return 0.0;
    int nBoth = 0;
    int nEither = 0;
    for (int i = 0; i < CSimilaritySignature::WORD_COUNT; ++i) {
        nBoth += std::popcount(a.m_pairBits[i] & b.m_pairBits[i]);
        nEither += std::popcount(a.m_pairBits[i] | b.m_pairBits[i]);
    }
    return nEither == 0 ? 0.0 : static_cast<double>(nBoth) / nEither;
}

// A search scores every record, and without the processor's bit-count instruction each
// count is a library call: where the processor has it, a second build of the scoring
// uses it. (Chosen here rather than by compiler-made clones, which clang 14 cannot
// call from another file.)
#if defined(__x86_64__) || defined(__i386__)
#define STIRPEX_BIT_COUNT_BUILD 1
__attribute__((target("popcnt"))) double ScoreWithBitCount(const CSimilaritySignature& a, const CSimilaritySignature& b)
{
    return ScoreOfPairs(a, b);
}
#endif

} // namespace

double SimilarityScore(const CSimilaritySignature& a, const CSimilaritySignature& b)
{
#ifdef STIRPEX_BIT_COUNT_BUILD
    static const bool bBitCount = __builtin_cpu_supports("popcnt") != 0;
    if (bBitCount)
        return ScoreWithBitCount(a, b);
#endif
    return ScoreOfPairs(a, b);
}
