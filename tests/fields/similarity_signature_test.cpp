#include "fields/similarity_signature.h"
#include "foundation/string_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

CSimilaritySignature SignatureOf(const char* pszText)
{
    CSimilaritySignature signature;
    ComputeSimilaritySignature(signature, pszText);
    return signature;
}

BOOL SameSignature(const CSimilaritySignature& a, const CSimilaritySignature& b)
{
    return std::memcmp(a.m_pairBits, b.m_pairBits, sizeof(a.m_pairBits)) == 0 && a.m_bNonEmpty == b.m_bNonEmpty;
}

} // namespace

TEST(SimilaritySignature, CharactersFoldToTheirSymbols)
{
    struct Case {
        BYTE ch;
        int symbol;
    };
    const Case cases[] =
        {
            {'"', 0},  {'\'', 0}, {'+', 1},  {'&', 1},  {'(', 2},   {'[', 2},  {'{', 2},   {')', 3},
            {']', 3},  {'}', 3},  {'@', 4},  {'!', 4},  {'~', 4},   {'\\', 4}, {'-', 4},   {'0', 5},
            {'9', 14}, {'a', 15}, {'A', 15}, {'z', 40}, {'Z', 40},  {' ', -1}, {'\t', -1}, {'^', -1},
            {'_', -1}, {'`', -1}, {'|', -1}, {127, -1}, {0xE9, -1}, // a raw accented letter has no symbol; the signature folds it first
        };
    for (const Case& c : cases)
        EXPECT_EQ(SimilaritySymbol(c.ch), c.symbol) << "character " << static_cast<int>(c.ch);
}

TEST(SimilaritySignature, TextsWithoutAPairHaveAnEmptySignature)
{
    const char* const texts[] = {"", "a", "  ^_|`  ", " x ", "\xE9"};
    for (const char* pszText : texts) {
        CSimilaritySignature signature;
        EXPECT_FALSE(ComputeSimilaritySignature(signature, pszText)) << pszText;
        EXPECT_EQ(SimilarityScore(signature, signature), 0.0) << pszText;
        EXPECT_EQ(SimilarityScore(signature, SignatureOf("ab")), 0.0) << pszText;
    }
    CSimilaritySignature signature = SignatureOf("abc");
    EXPECT_FALSE(ComputeSimilaritySignature(signature, nullptr));
    EXPECT_FALSE(signature.m_bNonEmpty);
}

TEST(SimilaritySignature, OnePairSetsItsOwnBit)
{
    const CSimilaritySignature signature = SignatureOf("ab"); // pair 15*41+16 = 631
    EXPECT_TRUE(signature.m_bNonEmpty);
    for (int i = 0; i < CSimilaritySignature::WORD_COUNT; ++i)
        EXPECT_EQ(signature.m_pairBits[i], i == 631 / 32 ? DWORD{1} << (631 % 32) : 0u) << "word " << i;
    const CSimilaritySignature last = SignatureOf("zz"); // pair 40*41+40 = 1680, the highest
    EXPECT_EQ(last.m_pairBits[1680 / 32], DWORD{1} << (1680 % 32));
}

TEST(SimilaritySignature, TextsThatMustShareASignature)
{
    struct Case {
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"Bella of Glen", "BELLA OF GLEN"},
        {"ab", "a b"},         // ignored characters join words
        {"a_b|c^d", "abcd"},   // so do ignored printable characters
        {"x)", "x]"},          // closing brackets fold together
        {"\xC9mile", "emile"}, // accents fold
        {"\xC6sop", "aesop"},  // and the ligature expands
        {"Stra\xDF"
         "e",
         "strasse"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameSignature(SignatureOf(c.a), SignatureOf(c.b))) << c.a << " / " << c.b;
        EXPECT_EQ(SimilarityScore(SignatureOf(c.a), SignatureOf(c.b)), 1.0) << c.a << " / " << c.b;
    }
}

TEST(SimilaritySignature, ScoreIsTheShareOfCommonPairs)
{
    struct Case {
        const char* a;
        const char* b;
        double score;
    };
    const Case cases[] = {
        {"ab", "abc", 0.5},    // {ab} of {ab, bc}
        {"abcd", "abce", 0.5}, // {ab, bc} of {ab, bc, cd, ce}
        {"abab", "ab", 0.5},   // {ab} of {ab, ba}: repeated pairs count once
        {"abc", "xyz", 0.0},
        {"Jasper", "Jasper", 1.0},
        {"Jasper", "Jaspar", 3.0 / 7.0}, // {ja, as, sp} of {ja, as, sp, pe, er, pa, ar}
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SimilarityScore(SignatureOf(c.a), SignatureOf(c.b)), c.score) << c.a << " / " << c.b;
        EXPECT_DOUBLE_EQ(SimilarityScore(SignatureOf(c.b), SignatureOf(c.a)), c.score) << c.b << " / " << c.a;
    }
}

TEST(SimilaritySignature, StoredFormRoundTrips)
{
    const char* const texts[] = {"", "ab", "zz", "Champion Bella of Glenwood (Imp)"};
    for (const char* pszText : texts) {
        const CSimilaritySignature signature = SignatureOf(pszText);
        std::vector<BYTE> stored(CSimilaritySignature::STORED_SIZE, 0xCC);
        signature.Store(stored.data());
        CSimilaritySignature back = SignatureOf("something else");
        ASSERT_TRUE(back.Load(stored.data(), static_cast<int>(stored.size()))) << pszText;
        EXPECT_TRUE(SameSignature(back, signature)) << pszText;
    }
    EXPECT_EQ(CSimilaritySignature::STORED_SIZE, 216);
    std::vector<BYTE> stored(CSimilaritySignature::STORED_SIZE);
    SignatureOf("ab").Store(stored.data());
    EXPECT_EQ(stored[631 / 8], 1 << (631 % 8)); // little-endian words: bit n is in byte n/8
    EXPECT_EQ(stored[212], 1);
    CSimilaritySignature back;
    EXPECT_FALSE(back.Load(stored.data(), 215));
    EXPECT_FALSE(back.Load(nullptr, 216));
}

// A text of plain ASCII is read in place, without transliterating a copy: what it gives
// must be what the transliterated copy gives, for every character below 128 and texts
// mixing them with accented ones.
TEST(SimilaritySignature, PlainTextsReadInPlaceGiveWhatTheirTransliterationGives)
{
    auto transliterated = [](const CString& strText) {
        CString strFolded = strText;
        TransliterateString(strFolded);
        return strFolded;
    };
    unsigned nState = 2024;
    for (int nText = 0; nText < 2000; ++nText) {
        CString strText;
        const int nLength = 1 + nText % 23;
        for (int i = 0; i < nLength; ++i) {
            nState = nState * 1103515245u + 12345u;
            // 1..127, now and then an accented letter or a two-letter one.
            const unsigned nCode = (nState >> 16) % 140;
            const char ch =
                nCode < 127 ? char(nCode + 1) : "\xe9\xc6\xdf\xf1\xc5\xfe\xd0\xe0\xfc\xd8\xe7\xcb\xe6"[nCode - 127];
            strText += ch;
        }
        const CString strFolded = transliterated(strText);
        // The folded copy is plain: read in place, it gives the signature of the original.
        EXPECT_TRUE(SameSignature(SignatureOf(strText), SignatureOf(strFolded))) << strText;
    }
    for (int ch = 1; ch < 128; ++ch) {
        const CString strText(char(ch), 3);
        EXPECT_EQ(strText, transliterated(strText)) << "character " << ch;
    }
}
