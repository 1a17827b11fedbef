// Families that sort many keys at once without comparing key by key must give the
// order their key-by-key comparison gives, in both directions.
#include "fields/date_field_compare_data.h"
#include "fields/int_field_compare_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/time_of_day_field_compare_data.h"
#include "tests/fields/family_test_util.h"

#include <functional>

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
                                 "Br\xe4"
                                 "cken",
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
