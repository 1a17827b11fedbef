// Damaged stored conditions and sort keys of every family: each cut and each flipped
// bit either reads or raises the program's own error, never anything else.
#include "fields/bool_field_compare_data.h"
#include "fields/bool_field_match_data.h"
#include "fields/currency_field_compare_data.h"
#include "fields/currency_field_match_data.h"
#include "fields/date_field_compare_data.h"
#include "fields/date_field_match_data.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "fields/time_of_day_field_compare_data.h"
#include "fields/time_of_day_field_match_data.h"
#include "tests/fields/family_test_util.h"

namespace {

void FillConditions(CFieldMatchDataArray& conditions)
{
    CCurrencyAmount amount = CCurrencyAmount::FromDouble(-12.5);
    amount.m_bHasValue = TRUE;
    conditions.Add(new CTextFieldMatchData(a_str_name, 0, 5, "Smith"));
    conditions.Add(new CBOOLFieldMatchData(g_flag_u1, 0, 1));
    conditions.Add(new CCurrencyFieldMatchData(g_currency_u1, 0, 3, amount));
    conditions.Add(new CDateFieldMatchData(a_date_birth, 0, 2, CDate(1999, 3, 0)));
    conditions.Add(new CTimeOfDayFieldMatchData(g_tod_created, 0, 4, CTimeOfDay(600)));
    conditions.Add(new CIntFieldMatchData(g_int_u1, 0, 5, -7));
}

void FillKeys(CFieldCompareDataArray& keys)
{
    keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 8));
    keys.Add(new CBOOLFieldCompareData(g_flag_u1, FALSE));
    keys.Add(new CCurrencyFieldCompareData(g_currency_u1, TRUE));
    keys.Add(new CDateFieldCompareData(a_date_birth, FALSE));
    keys.Add(new CTimeOfDayFieldCompareData(g_tod_created, TRUE));
    keys.Add(new CIntFieldCompareData(g_int_u1, TRUE));
}

} // namespace

TEST(FieldFamilyDamage, ArraysOfEveryFamilyRoundTrip)
{
    CFieldMatchDataArray conditions;
    FillConditions(conditions);
    const Bytes bytes = StoreToBytes([&](CArchive& ar) { conditions.Serialize(ar); });
    CFieldMatchDataArray loaded;
    LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), conditions.GetSize());
    for (INT_PTR i = 0; i < loaded.GetSize(); ++i)
        EXPECT_TRUE(loaded[i]->IsEqual(conditions[i])) << i;

    CFieldCompareDataArray keys;
    FillKeys(keys);
    const Bytes keyBytes = StoreToBytes([&](CArchive& ar) { keys.Serialize(ar); });
    CFieldCompareDataArray loadedKeys;
    LoadFromBytes(keyBytes, [&](CArchive& ar) { loadedKeys.Serialize(ar); });
    ASSERT_EQ(loadedKeys.GetSize(), keys.GetSize());
    for (INT_PTR i = 0; i < loadedKeys.GetSize(); ++i)
        EXPECT_TRUE(loadedKeys[i]->IsEqual(keys[i])) << i;
}

TEST(FieldFamilyDamage, EveryCutAndFlippedBitFailsCleanly)
{
    CFieldMatchDataArray conditions;
    FillConditions(conditions);
    const Bytes bytes = StoreToBytes([&](CArchive& ar) { conditions.Serialize(ar); });
    CFieldMatchDataArray target;
    SweepDamage(bytes, [&](CArchive& ar) { target.Serialize(ar); });

    CFieldCompareDataArray keys;
    FillKeys(keys);
    const Bytes keyBytes = StoreToBytes([&](CArchive& ar) { keys.Serialize(ar); });
    CFieldCompareDataArray targetKeys;
    SweepDamage(keyBytes, [&](CArchive& ar) { targetKeys.Serialize(ar); });
}
