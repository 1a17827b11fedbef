/*
 * Checks the packed store of sort keys that a text comparison key builds to sort many positions
 * quickly. Each test allocates room for a number of positions, sets texts by position and then
 * compares positions or reads the keys back through GetSortKeys. Sizes are chosen to push the
 * store past its compact layout, with long keys, a large buffer and gaps between positions, and
 * the keys must come through unchanged.
 */
#include "fields/text_field_compare_data.h"
#include "tests/fields/family_test_util.h"

#include <string>

TEST(TextSortKeys, OrderInBothDirections)
{
    CTextFieldCompareData key(a_str_name, TRUE, 0);
    key.AllocSortKeys(3);
    key.SetSortKeyText(0, "b");
    key.SetSortKeyText(1, "A");
    key.SetSortKeyText(2, "a");
    key.FinishSortKeys();
    // Case is ignored in the stored keys too, so A and a tie, and the sort below leaves them in
    // position order.
    EXPECT_EQ(key.CompareSortKeys(1, 2), 0);
    EXPECT_EQ(SortedByKeys(3, key), (std::vector<int>{1, 2, 0}));
    // The direction is applied when keys are compared, so it can change without building them
    // again. Only the front is checked, since the other two tie.
    key.SetAscending(FALSE);
    EXPECT_EQ(SortedByKeys(3, key).front(), 0);
    key.FreeSortKeys();
    EXPECT_EQ(key.GetSortKeys(), nullptr);
}

TEST(TextSortKeys, LongKeyWidensEveryStoredPrefix)
{
    CTextFieldCompareData key(a_str_name, TRUE, 0);
    key.AllocSortKeys(11);
    // Position 0 gets one j, position 1 two i's, and so on to ten a's at position 9, so the
    // letters sort in reverse of the positions.
    for (int i = 0; i < 10; ++i)
        key.SetSortKeyText(i, CString(char('j' - i), i + 1));
    const CTextSortKeys* pKeys = key.GetSortKeys();
    EXPECT_FALSE(pKeys->HasWidePrefixes());
    const size_t nNarrow = pKeys->GetUsed();
    const CString strLong(std::string(300, 'e').c_str());
    key.SetSortKeyText(10, strLong);
    EXPECT_TRUE(pKeys->HasWidePrefixes());
    // The long key needs a wide prefix, and widening applies to the whole store: 3 more bytes for
    // each of the ten earlier keys, then 300 characters and 5 bytes of overhead for the new one.
    EXPECT_EQ(pKeys->GetUsed(), nNarrow + 10 * 3 + 300 + 5);
    for (int i = 0; i < 10; ++i) {
        int n = 0;
        const char* p = pKeys->GetKey(i, n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(CString(p, n), CString(char('j' - i), i + 1));
    }
    // Position 10 follows position 5: both consist of e's, and the shorter text sorts first.
    EXPECT_EQ(SortedByKeys(11, key), (std::vector<int>{9, 8, 7, 6, 5, 10, 4, 3, 2, 1, 0}));
}

TEST(TextSortKeys, BufferPastSixtyFourKilobytesKeepsEveryKey)
{
    const int nCount = 7000;
    CTextFieldCompareData key(a_str_name, TRUE, 0);
    key.AllocSortKeys(nCount);
    for (int i = 0; i < nCount; ++i) {
        CString strText;
        // Each text has 18 characters, so 7000 of them need at least 126000 bytes. The zero
        // padding makes text order agree with number order, and as the numbers fall, the last
        // position sorts first.
        strText.Format("name %05d padding", nCount - i);
        key.SetSortKeyText(i, strText);
    }
    const CTextSortKeys* pKeys = key.GetSortKeys();
    EXPECT_GT(pKeys->GetUsed(), size_t(65535));
    // Offsets beyond 65535 no longer fit in 16 bits. Prefixes depend on the length of a key, not
    // of the buffer, and stay narrow.
    EXPECT_TRUE(pKeys->HasWideOffsets());
    EXPECT_FALSE(pKeys->HasWidePrefixes());
    // Finishing gives back the spare room, so capacity equals use afterwards.
    key.FinishSortKeys();
    EXPECT_EQ(pKeys->GetCapacity(), pKeys->GetUsed());
    EXPECT_EQ(pKeys->GetKeyCount(), nCount);
    for (int i = 0; i < nCount; ++i) {
        int n = 0;
        const char* p = pKeys->GetKey(i, n);
        CString strExpected;
        strExpected.Format("name %05d padding", nCount - i);
        ASSERT_EQ(CString(p, n), strExpected) << i;
    }
    const std::vector<int> order = SortedByKeys(nCount, key);
    EXPECT_EQ(order.front(), nCount - 1);
    EXPECT_EQ(order.back(), 0);
}

TEST(TextSortKeys, PrefixKeysAndMissingKeys)
{
    CTextFieldCompareData key(a_str_name, TRUE, TEXT_COMPARE_PREFIX);
    key.AllocSortKeys(3);
    key.SetSortKeyText(0, "Smithson");
    key.SetSortKeyText(2, "Smith");
    // Under the prefix flag Smithson and Smith tie, as the shorter key is the beginning of the
    // longer.
    EXPECT_EQ(key.CompareSortKeys(0, 2), 0);
    // A position without a key reads as the empty text, after the others.
    EXPECT_GT(key.CompareSortKeys(1, 0), 0);
}

namespace {

// A store filled in position order as a rebuild fills it: every nth position, the
// first nFirst keys of one length and the rest of another.
struct CGrowingStoreCase {
    const char* pszName;
    int nCount;
    int nEvery;
    // Counts stored keys, not positions; the two differ when nEvery is above 1.
    int nFirst;
    int nFirstLength;
    int nLaterLength;
};

// The key starts with the position in seven digits, which keeps keys distinct, and is filled up
// with a letter taken from the position. Position 27 at length 12 gives 0000027bbbbb.
CString GrowingStoreKey(int nPosition, int nLength)
{
    CString strKey;
    strKey.Format("%07d", nPosition);
    while (strKey.GetLength() < nLength)
        strKey += char('a' + nPosition % 26);
    return strKey.Left(nLength);
}

} // namespace

TEST(TextSortKeys, AGrowingStoreKeepsEveryKeyWhateverTheLengthsItForetold)
{
    const CGrowingStoreCase cases[] = {
        {"short keys, then long ones", 60000, 1, 20000, 8, 40},
        {"long keys, then short ones", 60000, 1, 2000, 200, 7},
        {"every 7th position", 90000, 7, 5000, 12, 12},
        {"short keys, then one past 255 characters", 30000, 3, 29000, 9, 300},
    };
    for (const CGrowingStoreCase& c : cases) {
        CTextFieldCompareData key(a_str_name, TRUE, 0);
        key.AllocSortKeys(c.nCount);
        size_t nStored = 0;
        // The position i moves in steps of nEvery while k counts the keys, and k decides which
        // length applies.
        for (int i = 0, k = 0; i < c.nCount; i += c.nEvery, ++k) {
            key.SetSortKeyText(i, GrowingStoreKey(i, k < c.nFirst ? c.nFirstLength : c.nLaterLength));
            ++nStored;
        }
        key.FinishSortKeys();
        const CTextSortKeys* pKeys = key.GetSortKeys();
        EXPECT_EQ(pKeys->GetCapacity(), pKeys->GetUsed()) << c.pszName;
        EXPECT_EQ(size_t(pKeys->GetKeyCount()), nStored) << c.pszName;
        for (int i = 0, k = 0; i < c.nCount; ++i) {
            int n = 0;
            const char* p = pKeys->GetKey(i, n);
            // A skipped position gives a null pointer, not an empty key. The continue also leaves
            // k alone, so it stays in step with the filling loop.
            if (i % c.nEvery != 0) {
                ASSERT_EQ(p, nullptr) << c.pszName << " " << i;
                continue;
            }
            ASSERT_EQ(CString(p, n), GrowingStoreKey(i, k < c.nFirst ? c.nFirstLength : c.nLaterLength))
                << c.pszName << " " << i;
            ++k;
        }
    }
}
