/*
 * Checks how a token store numbers words, how texts become runs of those numbers and back, and how
 * the store is saved and loaded. Tokenize adds a text's words to the store and fills a
 * CTokenizedString, which can be decoded only with a store holding the same numbers. Numbers start
 * at 0 and follow the order of first adding, so the expected bytes depend on the order of calls
 * within a test. Later tests fill the store to its limit, load damaged blocks, and compare the
 * adding lookup with the sorted search.
 */
#include "storage/archive_checksum.h"
#include "storage/storage_errors.h"
#include "storage/token_store.h"
#include "tests/storage/archive_test_util.h"

#include <cctype>
#include <string>

namespace {

// Gives the run without its header byte, which tests check apart through GetHeader.
std::vector<BYTE> RunBytes(const CTokenizedString& s)
{
    const BYTE* p = s.GetData();
    return std::vector<BYTE>(p, p + s.GetDataLength());
}

// Tokenising adds the text's new words to the store, so a call can change its count and later
// numbers. A failed decode is reported here, and the test goes on with whatever text came out.
CString RoundTrip(CTokenStore& store, const char* text)
{
    CTokenizedString s;
    store.Tokenize(text, s);
    CString out;
    EXPECT_TRUE(s.Decode(out, store));
    return out;
}

// A word made of a prefix and a number.
std::string Numbered(const char* prefix, int n)
{
    std::string word(prefix);
    word += std::to_string(n);
    return word;
}

// Words(3) gives "w0 w1 w2": n different words with single spaces between them, and an empty text
// for 0.
std::string Words(int n, const char* word = "w")
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            text += ' ';
        text += word;
        text += std::to_string(i);
    }
    return text;
}

} // namespace

TEST(TokenStore, TwoWordsWithOneSpace)
{
    CTokenStore store;
    CTokenizedString s;
    store.Tokenize("Red Dog", s);
    // The low five bits of the header count the words and the upper three give the form. Here the
    // form is 0, one byte per token: Red is 0 and Dog is 1.
    EXPECT_EQ(s.GetHeader(), 0x02);
    EXPECT_EQ(RunBytes(s), (std::vector<BYTE>{0x00, 0x01}));
    EXPECT_EQ(store.GetCount(), 2);
    CString text;
    ASSERT_TRUE(s.Decode(text, store));
    EXPECT_EQ(text, "Red Dog");
}

TEST(TokenStore, GapsOtherThanOneSpaceUseSeparators)
{
    CTokenStore store;
    CTokenizedString s;
    store.Tokenize("Red  Dog", s);
    // The middle byte of the run, 0x02, stands for the gap of two spaces. The header still counts
    // 2, since separators are not words.
    EXPECT_EQ(s.GetHeader(), 0x22);
    EXPECT_EQ(RunBytes(s), (std::vector<BYTE>{0x00, 0x02, 0x01}));
    EXPECT_EQ(RoundTrip(store, "Red  Dog   of  Essex"), "Red  Dog   of  Essex");
}

TEST(TokenStore, OuterWhiteSpaceIsDropped)
{
    // Both texts go through one store: runs hold token numbers, so they can be compared only when
    // the numbers come from the same dictionary.
    CTokenStore store;
    CTokenizedString a, b;
    store.Tokenize("  Red Dog  ", a);
    store.Tokenize("Red Dog", b);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(RoundTrip(store, "\t\r\n Red Dog \n"), "Red Dog");
}

// Tries both sides of two limits: 31 words, the most that five header bits can count, and 255
// characters in a word. One unsuitable character or word makes the whole text plain, yet it still
// decodes unchanged. Empty text counts as a run, not as plain.
TEST(TokenStore, TextsThatDoNotSuitTokensAreKeptPlain)
{
    struct Case {
        const char* name;
        std::string text;
        bool plain;
    } cases[] = {
        {"accented letter", "Caf\xE9 Royal", true},
        {"line break inside", "Red\nDog", true},
        {"32 words", Words(32), true},
        {"31 words", Words(31), false},
        {"word of 256", std::string(256, 'x'), true},
        {"word of 255", std::string(255, 'y'), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        CTokenStore store;
        CTokenizedString s;
        store.Tokenize(c.text.c_str(), s);
        EXPECT_EQ(bool(s.IsPlain()), c.plain) << c.name;
        CString out;
        ASSERT_TRUE(s.Decode(out, store)) << c.name;
        EXPECT_EQ(std::string(out), c.text) << c.name;
    }
}

TEST(TokenStore, EmptyTextIsAnEmptyRun)
{
    CTokenStore store;
    CTokenizedString s;
    store.Tokenize(nullptr, s);
    EXPECT_EQ(s.GetHeader(), 0x00);
    EXPECT_EQ(s.GetDataLength(), 0);
    // The header alone is the packed form.
    EXPECT_EQ(s.GetPackedLength(), 1);
}

TEST(TokenStore, TwelveAndSixteenBitForms)
{
    CTokenStore store;
    // Adds t0 to t299 in order, so each word's token equals its number.
    for (int i = 0; i < 300; ++i)
        store.FindOrAddToken(Numbered("t", i).c_str());
    CTokenizedString s;
    store.Tokenize("t5 t299", s);
    EXPECT_EQ(s.GetHeader(), 0x82);
    // 299 does not fit a byte, so both tokens take twelve bits: 5 is 0x005 and 299 is 0x12B. The
    // first two bytes are 0x0051, low byte first, holding 5 and the top digit of 299; the third is
    // its remaining 0x2B.
    EXPECT_EQ(RunBytes(s), (std::vector<BYTE>{0x51, 0x00, 0x2B}));
    EXPECT_EQ(RoundTrip(store, "t5 t299 t7"), "t5 t299 t7");
    // The same numbers would fit twelve bits, but a gap of two spaces moves the run to the 16-bit
    // form.
    store.Tokenize("t5  t299", s);
    EXPECT_EQ(s.GetHeader(), 0x62); // 16-bit tokens with separators

    for (int i = 300; i < 5000; ++i)
        store.FindOrAddToken(Numbered("t", i).c_str());
    // 4999 is above 4095, the largest twelve-bit number. The width belongs to the whole run, so t1
    // takes 16 bits as well.
    store.Tokenize("t1 t4999", s);
    EXPECT_EQ(s.GetHeader(), 0x42);
    EXPECT_EQ(RoundTrip(store, "t1 t4999 t4000 t2"), "t1 t4999 t4000 t2");
}

TEST(TokenStore, LongPlainTextIsCut)
{
    CTokenStore store;
    // A single word far over 255 characters, so the text must be kept plain, where the length
    // limit applies.
    const std::string text(40000, 'z');
    CTokenizedString s;
    store.Tokenize(text.c_str(), s);
    ASSERT_TRUE(s.IsPlain());
    CString out;
    ASSERT_TRUE(s.Decode(out, store));
    EXPECT_EQ(out.GetLength(), 32766);
}

TEST(TokenStore, FullStoreStillDecodesAndKeepsNewWordsPlain)
{
    // Three-letter words take two heap units each, so the heap (64,999 units) is full
    // long before the 65,000-token limit.
    CTokenStore store;
    std::vector<std::string> words;
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char a : letters)
        for (char b : letters)
            for (char c : letters) {
                // The loops could make 62 * 62 * 62 = 238,328 words. The first 70,000 are kept,
                // more than either limit lets in.
                if (words.size() < 70000)
                    words.push_back(std::string{a, b, c});
            }
    int nAdded = 0;
    for (const std::string& w : words) {
        if (store.FindOrAddToken(w.c_str()) < 0)
            break;
        ++nAdded;
    }
    EXPECT_GT(nAdded, 30000);
    EXPECT_EQ(store.GetCount(), nAdded);
    EXPECT_EQ(store.FindOrAddToken("brandnew"), -1);
    // ZZZ comes after the 70,000 words made, so it is not in the store and no longer fits; this
    // text is kept plain although aaa and abc have tokens.
    EXPECT_EQ(RoundTrip(store, "aaa abc ZZZ"), "aaa abc ZZZ");
    CTokenizedString s;
    store.Tokenize("abc brandnew", s);
    EXPECT_TRUE(s.IsPlain());
    EXPECT_EQ(store.GetCount(), nAdded);
}

TEST(TokenStore, TokenOrderIsByteOrderShorterFirst)
{
    CTokenStore store;
    // Added out of order on purpose: the numbers follow adding, b = 0 to abc = 4, while the search
    // relies on sorted order. Adding "a" again returns its 2, and an empty word is refused.
    for (const char* w : {"b", "ab", "a", "B", "abc"})
        store.FindOrAddToken(w);
    EXPECT_EQ(store.FindToken("abc"), 4);
    EXPECT_EQ(store.FindToken("B"), 3);
    EXPECT_EQ(store.FindToken("c"), -1);
    EXPECT_EQ(store.FindOrAddToken("a"), 2);
    EXPECT_EQ(store.FindOrAddToken(""), -1);
}

TEST(TokenStore, PackedFormRoundTrips)
{
    CTokenStore store;
    for (const char* text : {"Red Dog", "Red  Dog", "Caf\xE9", "", "a b c d e f g h i j"}) {
        CTokenizedString s;
        store.Tokenize(text, s);
        std::vector<BYTE> packed(size_t(s.GetPackedLength()));
        s.WritePacked(packed.data());
        EXPECT_EQ(CTokenizedString::GetPackedSize(packed.data(), int(packed.size())), int(packed.size()));
        CTokenizedString loaded;
        EXPECT_EQ(loaded.Load(packed.data(), int(packed.size())), int(packed.size()));
        EXPECT_TRUE(loaded == s);
        // One byte short is incomplete.
        EXPECT_EQ(CTokenizedString::GetPackedSize(packed.data(), int(packed.size()) - 1), 0);
        EXPECT_EQ(loaded.Load(packed.data(), int(packed.size()) - 1), 0);
        EXPECT_TRUE(loaded.IsEmpty());
    }
    // The length bytes, low first, say 0x7FFF = 32,767, one more than the longest plain text. The
    // array has only three bytes, so the length must be refused before any text is read.
    const BYTE badPlain[] = {0xA0, 0xFF, 0x7F};
    EXPECT_EQ(CTokenizedString::GetPackedSize(badPlain, 40000), 0);
}

TEST(TokenStore, UnknownTokenDecodesToNothing)
{
    CTokenStore full;
    CTokenizedString s;
    full.Tokenize("Red Dog", s);
    CTokenStore empty;
    // Starts non-empty to show that a failed decode clears it.
    CString out = "x";
    EXPECT_FALSE(s.Decode(out, empty));
    EXPECT_TRUE(out.IsEmpty());
}

TEST(TokenStore, StoredDictionaryRoundTrips)
{
    CTokenStore store;
    // 7919 and 3001 share no factor, so the 3000 numbers are all different but come unsorted: 0,
    // 1917, 833 and so on. Each string is one token, its space included.
    for (int i = 0; i < 3000; ++i)
        store.FindOrAddToken(Numbered("Champion Name", i * 7919 % 3001).c_str(), -1);
    const Bytes bytes = StoreToBytes([&](CArchive& ar) { store.Serialize(ar); });
    CTokenStore loaded;
    LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCount(), store.GetCount());
    for (int t = 0; t < store.GetCount(); t += 97) {
        int n1 = 0, n2 = 0;
        LPCTSTR p1 = store.GetTokenText(t, &n1);
        LPCTSTR p2 = loaded.GetTokenText(t, &n2);
        const CString a(p1, n1);
        // Without this, two empty texts would compare equal and prove nothing.
        ASSERT_FALSE(a.IsEmpty());
        EXPECT_EQ(CString(p2, n2), a);
        EXPECT_EQ(loaded.FindToken(a), t);
    }
}

TEST(TokenStore, DamagedStoreRaisesItsErrorAndIsLeftEmpty)
{
    CTokenStore store;
    for (const char* w : {"Red", "Dog", "of", "Essex", "Blue", "Cat"})
        store.FindOrAddToken(w);
    const Bytes good = StoreToBytes([&](CArchive& ar) { store.Serialize(ar); });

    // A store block made of vectors of the given sizes.
    auto block = [](DWORD nOffsets, DWORD nSorted, DWORD nHeapItemSize, WORD nFirstOffset = 0, WORD nFirstSorted = 0) {
        return StoreToBytes([&](CArchive& ar) {
            // Three words make a six-byte header: magic, version and count. The cases below patch
            // good at bytes 0, 2 and 4 accordingly, and the first vector starts at byte 6.
            ArWriteWord(ar, 0xFD02);
            ArWriteWord(ar, 1);
            ArWriteWord(ar, 10);
            CSignedWordVector offsets, sorted;
            offsets.Resize(2, nOffsets, 4096, TRUE);
            sorted.Resize(2, nSorted, 4096, TRUE);
            // Numbers the list 0, 1, 2 and so on, so that a block differs from the ordinary only
            // where its arguments ask.
            for (DWORD i = 0; i < nSorted; ++i)
                sorted.SetWordAt(i, WORD(i));
            if (nOffsets > 0)
                offsets.SetWordAt(0, nFirstOffset);
            if (nSorted > 0 && nFirstSorted != 0)
                sorted.SetWordAt(0, nFirstSorted);
            offsets.Serialize(ar);
            sorted.Serialize(ar);
            // One unit holding the one-letter token "A".
            CSignedItemVector heap;
            heap.Resize(nHeapItemSize, 1, 4096, TRUE);
            heap.GetAt(0)[0] = 1;
            heap.GetAt(0)[1] = 'A';
            heap.Serialize(ar);
        });
    };
    const Bytes unevenBytes = block(10, 11, 4);

    struct Case {
        const char* name;
        Bytes bytes;
        long long id;
        int code;
        const char* text;
    } cases[] = {
        {"magic",
         [&] {
             Bytes b = good;
             b[0] = 0;
             return b;
         }(),
         IDS_TOKEN_STORE_EXPECTED, 1, "Corrupt file (token store expected)"},
        {"version",
         [&] {
             Bytes b = good;
             b[2] = 2;
             return b;
         }(),
         IDS_UNSUPPORTED_TOKEN_STORE, 2, "Corrupt file (unsupported token store format)"},
        {"count",
         [&] {
             Bytes b = good;
             PutWord(b, 4, 65001);
             return b;
         }(),
         IDS_TOKEN_STORE_SIZE, 3, "File requires Windows 95/NT version of application (token store size)"},
        {"uneven vectors", unevenBytes, IDS_INVALID_TOKEN_STORE, 6, "Corrupt file (invalid token store)"},
        {"heap of 2-byte items", block(1, 1, 2), IDS_INVALID_TOKEN_STORE, 4, nullptr},
        {"65,001 offsets", block(65001, 65001, 4), IDS_INVALID_TOKEN_STORE, 5, nullptr},
        {"offset outside the heap", block(1, 1, 4, 5), IDS_INVALID_TOKEN_STORE, 7, nullptr},
        {"token outside the list", block(2, 2, 4, 0, 7), IDS_INVALID_TOKEN_STORE, 8, nullptr},
        {"vector checksum",
         [&] {
             Bytes b = good;
             b[6 + 34] ^= 1;
             return b;
         }(),
         IDS_CORRUPT_ITEM_VECTOR_DATA, 5, nullptr},
    };
    for (const Case& c : cases) {
        CTokenStore loaded;
        // An earlier token shows whether a failed load empties the store. That is checked for
        // codes above 3; codes 1 to 3 concern the header, and nothing is asserted about the
        // contents then.
        loaded.FindOrAddToken("old");
        const ReadOutcome r = TryLoad(c.bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(r.id, c.id) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        if (c.text != nullptr) {
            EXPECT_EQ(r.text, c.text) << c.name;
        }
        if (c.code > 3) {
            EXPECT_EQ(loaded.GetCount(), 0) << c.name;
        }
    }
}

TEST(TokenStore, EveryTruncationAndBitFlipFailsCleanly)
{
    CTokenStore store;
    for (const char* text : {"Red Dog of Essex", "Blue Cat", "Tiny Tim the Great"}) {
        CTokenizedString s;
        store.Tokenize(text, s);
    }
    const Bytes good = StoreToBytes([&](CArchive& ar) { store.Serialize(ar); });
    // One store takes every load, so each must cope with what the previous one left, the Probe
    // token included.
    CTokenStore loaded;
    SweepDamage(
        good, [&](CArchive& ar) { loaded.Serialize(ar); },
        [&](const ReadOutcome&) {
            // Whatever was accepted must be safe to use.
            for (int t = 0; t < loaded.GetCount(); ++t) {
                int n = 0;
                ASSERT_NE(loaded.GetTokenText(t, &n), nullptr);
            }
            loaded.FindOrAddToken("Probe");
        });
}

namespace {

// Word lists whose tokens the adding lookup must number exactly as the sorted search
// does: many words sharing prefixes, words differing only in case or length, words
// met again after the store has grown, and the longest a token may be.
struct CTokenLookupCase {
    const char* pszName;
    int nWords;
    const char* pszPrefix;
    // Word i gets the number i * nStride % (nWords + 1). No stride in the table shares a factor
    // with nWords + 1, so numbers do not repeat within a case.
    int nStride;
};

const CTokenLookupCase kTokenLookupCases[] = {
    {"few", 5, "a", 1},
    {"shared prefix", 2000, "Champion Of ", 7},
    {"case pairs", 600, "x", 3},
    {"grows past rehash", 9000, "w", 13},
};

std::string LookupWord(const CTokenLookupCase& c, int i)
{
    // In the last case i = 700 gives 9100 % 9001 = 99, and as 700 divides by 5 the word is "W99".
    // Word 97 is "w1261" filled up with z to the greatest token length.
    std::string word = Numbered(c.pszPrefix, i * c.nStride % (c.nWords + 1));
    if (i % 5 == 0)
        word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
    if (i % 97 == 0)
        word.resize(CTokenStore::MAX_TOKEN_LENGTH, 'z');
    return word;
}

} // namespace

TEST(TokenStore, AddingLookupAgreesWithSortedSearch)
{
    for (const CTokenLookupCase& c : kTokenLookupCases) {
        SCOPED_TRACE(c.pszName);
        CTokenStore store;
        for (int i = 0; i < c.nWords; ++i) {
            const std::string word = LookupWord(c, i);
            // Asked before adding, the sorted search tells whether the word is new: a known word
            // must keep its number, and a new one must get the last.
            const int nBefore = store.FindToken(word.c_str());
            const int nAdded = store.FindOrAddToken(word.c_str());
            if (nBefore >= 0)
                ASSERT_EQ(nAdded, nBefore) << word;
            else
                ASSERT_EQ(nAdded, store.GetCount() - 1) << word;
            ASSERT_EQ(store.FindToken(word.c_str()), nAdded) << word;
        }
        // Every word again, with the store's own dictionary, one loaded from its bytes
        // and one emptied and filled again: none may add or renumber a token.
        const Bytes bytes = StoreToBytes([&](CArchive& ar) { store.Serialize(ar); });
        CTokenStore loaded;
        LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        CTokenStore refilled;
        refilled.FindOrAddToken("stale");
        refilled.RemoveAll();
        const int nCount = store.GetCount();
        // Goes backwards so that the lookups do not repeat the order of adding.
        for (int i = c.nWords - 1; i >= 0; --i) {
            const std::string word = LookupWord(c, i);
            const int nExpected = store.FindToken(word.c_str());
            ASSERT_EQ(store.FindOrAddToken(word.c_str()), nExpected) << word;
            ASSERT_EQ(loaded.FindOrAddToken(word.c_str()), nExpected) << word;
        }
        EXPECT_EQ(store.GetCount(), nCount);
        EXPECT_EQ(loaded.GetCount(), nCount);
        EXPECT_EQ(refilled.FindOrAddToken("fresh"), 0);
        // "stale" had number 0 before RemoveAll; getting 1 now shows that the lookup kept nothing
        // of the old contents.
        EXPECT_EQ(refilled.FindOrAddToken("stale"), 1);
        EXPECT_EQ(refilled.FindOrAddToken("fresh"), 0);
    }
}
