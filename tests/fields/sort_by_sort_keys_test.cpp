// Families that sort many keys at once without comparing key by key must give the
// order their key-by-key comparison gives, in both directions.
#include "fields/date_field_compare_data.h"
#include "fields/int_field_compare_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/time_of_day_field_compare_data.h"
#include "tests/fields/family_test_util.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

// The order SortBySortKeys gives, against the key-by-key order (stable, so that equal
// keys keep their numbers in increasing order).
void ExpectSameOrder(CFieldCompareData& key, int nCount, const char* pszWhat)
{
    for (BOOL bAscending : {TRUE, FALSE}) {
        key.SetAscending(bAscending);
        std::vector<DWORD> numbers;
        for (int i = 0; i < nCount; ++i)
            numbers.push_back(DWORD(i));
        key.SortBySortKeys(numbers);
        const std::vector<int> expected = SortedByKeys(nCount, key);
        ASSERT_EQ(numbers.size(), expected.size());
        for (size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(int(numbers[i]), expected[i]) << pszWhat << (bAscending ? " up, at " : " down, at ") << i;
    }
}

// Record numbers sorted by the keys their numbers give, where the keys' spread decides
// the way: within 2^32 of one another (the widest such spread too), just past it, at the
// extremes of the signed range; rising numbers (a rebuild's), shuffled ones and too few
// to sort by digits. Each order is by key in the direction, equal keys by number.
TEST(SortBySortKeys, NumbersByOrderKeysOfEverySpread)
{
    constexpr int64_t nSpan32 = int64_t(0xFFFFFFFF);
    struct CCase {
        const char* pszName;
        std::function<int64_t(unsigned)> fnKey;
    };
    const CCase cases[] = {
        {"few values", [](unsigned nRandom) { return int64_t(nRandom % 5); }},
        {"dates", [](unsigned nRandom) { return int64_t(1990 + nRandom % 40) * 65536 + (nRandom >> 8) % 366; }},
        {"negative", [](unsigned nRandom) { return -int64_t(nRandom % 100000) - 7; }},
        {"widest narrow spread",
         [](unsigned nRandom) { return nRandom % 3 == 0 ? -5 : (nRandom % 3 == 1 ? nSpan32 - 5 : 1000); }},
        {"just past it",
         [](unsigned nRandom) { return nRandom % 3 == 0 ? -5 : (nRandom % 3 == 1 ? nSpan32 - 4 : 1000); }},
        {"extremes",
         [](unsigned nRandom) {
             return nRandom % 2 == 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
         }},
    };
    for (const CCase& test : cases) {
        for (size_t nCount : {size_t(40), size_t(5000)}) {
            for (bool bShuffled : {false, true}) {
                for (BOOL bAscending : {TRUE, FALSE}) {
                    std::map<DWORD, int64_t> keys;
                    std::vector<DWORD> numbers;
                    unsigned nState = 3 + unsigned(nCount);
                    for (DWORD n = 0; n < nCount; ++n) {
                        nState = nState * 1103515245u + 12345u;
                        const DWORD nRecord = bShuffled ? DWORD((n * 7919) % nCount) * 2 : n * 2 + 1;
                        keys[nRecord] = test.fnKey(nState >> 1);
                        numbers.push_back(nRecord);
                    }
                    std::vector<DWORD> expected = numbers;
                    std::sort(expected.begin(), expected.end(), [&](DWORD a, DWORD b) {
                        if (keys[a] != keys[b])
                            return bAscending ? keys[a] < keys[b] : keys[b] < keys[a];
                        return a < b;
                    });
                    SortNumbersByOrderKeys(numbers, bAscending, [&](DWORD n) { return keys.at(n); });
                    EXPECT_EQ(numbers, expected)
                        << test.pszName << " " << nCount << (bShuffled ? " shuffled " : " rising ") << bAscending;
                }
            }
        }
    }
}

} // namespace

TEST(SortBySortKeys, TextsFoldCaseAndAccentsAndPutEmptyTextsLast)
{
    const char* texts[] = {"b", "A", "", "a", "\xe9mile", "Emile", "emil", "Zoe", "", "zo\xeb", "ab", "a b"};
    for (int nFlags : {TEXT_COMPARE_WHOLE, TEXT_COMPARE_FROM_END}) {
        CTextFieldCompareData key(a_str_name, TRUE, nFlags);
        key.AllocSortKeys(int(std::size(texts)));
        for (int i = 0; i < int(std::size(texts)); ++i)
            key.SetSortKeyText(i, texts[i]);
        key.FinishSortKeys();
        ExpectSameOrder(key, int(std::size(texts)), nFlags == 0 ? "whole texts" : "texts from the end");
    }
}

// Many texts that share long beginnings and endings, differ past the eighth character or
// only in case and accents, and hold characters above 127 (which compare as signed values
// from the end): the order of comparing them one by one.
TEST(SortBySortKeys, ManyTextsSharingLongBeginningsAndEndings)
{
    const char* const parts[] = {"Bracken", "bracken",
                                 "Br\344cken", // in octal: a hex escape would take in the "c"
                                 "Brackenfield", "field", "Field ", "\xff", "\x80", "z", "Z", "", " ", "Silver Arrow",
                                 "silver arrow", "Silver Arrow II",
                                 // Sixteen bytes alike, and one short of it.
                                 "Kingsmead Amber ", "Kingsmead Amber"};
    std::vector<CString> texts;
    unsigned nState = 99;
    for (int i = 0; i < 600; ++i) {
        CString strText;
        for (int nPart = 0; nPart < 1 + i % 4; ++nPart) {
            nState = nState * 1103515245u + 12345u;
            strText += parts[(nState >> 16) % std::size(parts)];
        }
        texts.push_back(strText);
    }
    for (int nFlags : {TEXT_COMPARE_WHOLE, TEXT_COMPARE_FROM_END}) {
        CTextFieldCompareData key(a_str_name, TRUE, nFlags);
        key.AllocSortKeys(int(texts.size()));
        for (int i = 0; i < int(texts.size()); ++i)
            key.SetSortKeyText(i, texts[size_t(i)]);
        key.FinishSortKeys();
        ExpectSameOrder(key, int(texts.size()), nFlags == 0 ? "whole texts" : "texts from the end");
    }
}

TEST(SortBySortKeys, DatesWholeAndPartial)
{
    const CDate dates[] = {CDate(2001, 5, 3), CDate(2001, 0, 0),   CDate(2001, 5, 0), CDate(1890, 1, 1),
                           CDate(2001, 5, 3), CDate(1500, 12, 31), CDate(2400, 1, 1), CDate(1999, 12, 31)};
    CDateFieldCompareData key(a_date_birth, TRUE);
    key.AllocSortKeys(int(std::size(dates)));
    for (int i = 0; i < int(std::size(dates)); ++i)
        key.SetSortKeyDate(i, dates[i]);
    ExpectSameOrder(key, int(std::size(dates)), "dates");
}

TEST(SortBySortKeys, NumbersWithSigns)
{
    const int numbers[] = {5, -3, 0, 2147483647, -2147483647 - 1, 5, 17, -3};
    CIntFieldCompareData key(g_int_u1, TRUE);
    key.AllocSortKeys(int(std::size(numbers)));
    for (int i = 0; i < int(std::size(numbers)); ++i)
        key.SetSortKeyNumber(i, numbers[i]);
    ExpectSameOrder(key, int(std::size(numbers)), "numbers");
}

TEST(SortBySortKeys, TimesOfDayWithAndWithoutATime)
{
    const CTimeOfDay times[] = {CTimeOfDay(570), CTimeOfDay(0), CTimeOfDay(1439), CTimeOfDay(-1),
                                CTimeOfDay(570), CTimeOfDay(1), CTimeOfDay(-1),   CTimeOfDay(720)};
    CTimeOfDayFieldCompareData key(g_tod_created, TRUE);
    key.AllocSortKeys(int(std::size(times)));
    for (int i = 0; i < int(std::size(times)); ++i)
        key.SetSortKeyTime(i, times[i]);
    ExpectSameOrder(key, int(std::size(times)), "times of day");
}

TEST(SortBySortKeys, ManyOrderKeysOfEveryRange)
{
    // Generated keys, more than are sorted by comparing them: few distinct values, a wide
    // range of signed values, the extremes, all alike; with the record numbers rising and
    // shuffled. The expected order: by record number, then stable by key.
    const int64_t nLowest = std::numeric_limits<int64_t>::min();
    const int64_t nHighest = std::numeric_limits<int64_t>::max();
    const std::function<int64_t(unsigned)> keyKinds[] = {
        [](unsigned nRandom) { return int64_t(nRandom % 7); },
        [](unsigned nRandom) { return int64_t(nRandom) - (int64_t(1) << 31); },
        [&](unsigned nRandom) { return nRandom % 3 == 0 ? nLowest : (nRandom % 3 == 1 ? nHighest : int64_t(0)); },
        [](unsigned) { return int64_t(42); },
        [](unsigned nRandom) { return int64_t(2000 + nRandom % 60) * 65536 + (nRandom >> 8) % 13 * 256; },
    };
    for (size_t nKind = 0; nKind < std::size(keyKinds); ++nKind) {
        for (bool bShuffled : {false, true}) {
            for (BOOL bAscending : {TRUE, FALSE}) {
                unsigned nState = 7 + unsigned(nKind);
                std::vector<std::pair<int64_t, DWORD>> items;
                for (DWORD n = 0; n < 3000; ++n) {
                    nState = nState * 1103515245u + 12345u;
                    items.emplace_back(keyKinds[nKind](nState >> 1), bShuffled ? (n * 7919) % 3000 : n * 3);
                }
                std::vector<std::pair<int64_t, DWORD>> expected = items;
                std::sort(expected.begin(), expected.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; });
                std::stable_sort(expected.begin(), expected.end(), [bAscending](const auto& a, const auto& b) {
                    return bAscending ? a.first < b.first : b.first < a.first;
                });
                SortByOrderKeys(items, bAscending);
                EXPECT_EQ(items, expected) << nKind << (bShuffled ? " shuffled" : " rising") << " " << bAscending;
            }
        }
    }
}
