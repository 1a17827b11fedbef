#include "fields/field_family_errors.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/int_field_replace_data.h"
#include "fields/int_field_val.h"
#include "foundation/string_array_codec.h"
#include "tests/fields/family_test_util.h"

namespace {

std::unique_ptr<CIntFieldVal> Count(int n, bool bSet = true)
{
    std::unique_ptr<CIntFieldVal> p(new CIntFieldVal(g_int_u1));
    if (bSet)
        p->SetNumber(n);
    return p;
}

} // namespace

TEST(IntFieldFamily, Texts)
{
    EXPECT_EQ(Count(-1234567)->GetText(), "-1,234,567");
    EXPECT_EQ(Count(-1234567)->GetEditText(), "-1234567");
    EXPECT_EQ(Count(-1234567)->GetCanonicalText(), "-1234567");
    EXPECT_EQ(Count(42)->GetXmlValue(), "42");
    EXPECT_EQ(Count(42)->GetXmlTypeName(), "int");
    EXPECT_EQ(Count(0, false)->GetText(), "");
    EXPECT_TRUE(Count(999999999)->IsSet());
    EXPECT_TRUE(Count(1000000000)->IsNotSet());
}

TEST(IntFieldFamily, ImportDecoding)
{
    struct Case {
        const char* text;
        int result;
        bool set;
        int value;
    } cases[] = {
        {"", 1, false, 0},   {"42", 1, true, 42},    {" 42", 1, true, 42},        {"42 7", 1, true, 42},
        {"-5", 1, true, -5}, {"12abc", 0, false, 0}, {"1000000000", 1, false, 0}, {"abc", 0, false, 0},
    };
    CIntFieldVal value(g_int_u1);
    for (const Case& c : cases) {
        CFieldValArray values;
        EXPECT_EQ(value.DecodeImportText(nullptr, c.text, nullptr, values), c.result) << c.text;
        ASSERT_EQ(values.GetSize(), c.result) << c.text;
        if (c.result == 1) {
            auto* p = static_cast<CIntFieldVal*>(values[0]);
            EXPECT_EQ(p->IsSet(), c.set) << c.text;
            if (c.set) {
                EXPECT_EQ(p->m_value, c.value);
            }
        }
    }
}

TEST(IntFieldFamily, OrderingNotSetLastBothWays)
{
    auto a = Count(3), b = Count(0, false), c = Count(1);
    std::vector<CFieldVal*> values = {a.get(), b.get(), c.get()};
    EXPECT_EQ(SortedPositions(values, CIntFieldCompareData(g_int_u1, TRUE)), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(SortedPositions(values, CIntFieldCompareData(g_int_u1, FALSE)), (std::vector<int>{0, 2, 1}));
}

TEST(IntFieldFamily, ConditionMatching)
{
    struct Case {
        int mode, kind, number;
        int value;
        bool set;
        bool matches;
    } cases[] = {
        {0, 2, 10, 9, true, true},  {0, 2, 10, -3, true, true},  {0, 2, 10, 10, true, false},
        {0, 3, 10, 10, true, true}, {0, 3, 10, 0, false, false}, {0, 2, 10, 0, false, false},
        {1, 0, 0, 77, true, true},  {1, 0, 0, 0, false, false},  {2, 0, 0, 0, false, true},
        {2, 0, 0, 5, true, false},  {0, 1, 4, 5, true, true},    {0, 6, 4, 4, true, false},
        {0, 4, 4, 5, true, true},   {0, 5, 4, 4, true, true},    {0, 0, 4, 4, true, true},
    };
    for (const Case& c : cases) {
        CIntFieldMatchData condition(g_int_u1, c.mode, c.kind, c.number);
        EXPECT_EQ(bool(Count(c.value, c.set)->Matches(&condition)), c.matches)
            << c.mode << " " << c.kind << " " << c.number << " " << c.value << " " << c.set;
    }
}

TEST(IntFieldFamily, DescriptionsAndTextForm)
{
    EXPECT_EQ(CIntFieldMatchData(g_int_u1, 0, 5, 2500).GetDescription(), "no less than 2,500");
    EXPECT_EQ(CIntFieldMatchData(g_int_u1, 0, 3, 1000).GetDescription(), "no greater than 1,000");
    EXPECT_EQ(CIntFieldMatchData(g_int_u1, 0, 0, NO_NUMBER).GetDescription(), "");
    EXPECT_EQ(CIntFieldMatchData(g_int_u1, 1).GetDescription(), "matches any value");
    EXPECT_EQ(CIntFieldMatchData(g_int_u1, 2).GetDescription(), "not set");

    CIntFieldMatchData condition(g_int_u2, 0, 4, -17);
    CIntFieldMatchData loaded;
    ASSERT_TRUE(loaded.LoadFromString(condition.SaveToString()));
    EXPECT_TRUE(loaded.IsEqual(&condition));
    std::unique_ptr<CFieldMatchData> tagged(LoadTaggedCondition(SaveTaggedCondition(&condition)));
    ASSERT_TRUE(tagged);
    EXPECT_TRUE(tagged->IsEqual(&condition));
    EXPECT_EQ(SaveTaggedCondition(&condition).Left(1), "I");

    CStringArray bad;
    bad.Add("a");
    bad.Add(CIntFieldMatchData(g_int_u2, 0).CFieldMatchData::SaveToString());
    bad.Add("6");
    bad.Add("3");
    EXPECT_FALSE(loaded.LoadFromString(EncodeStringArray(bad)));
}

TEST(IntFieldFamily, StoredForms)
{
    CIntFieldMatchData condition(g_int_u1, 0, 2, -2);
    const Bytes bytes = StoreCondition(&condition);
    EXPECT_EQ(bytes, (Bytes{0x8F, 0, 8, 0x88, 1, 22, 0, 0, 0xA3, 0, 2, 0xFE, 0xFF, 0xFF, 0xFF}));
    auto loaded = LoadCondition(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqual(&condition));

    Bytes badMagic = StoreOwnForm(condition);
    badMagic[5] = 0xA2;
    CIntFieldMatchData target(g_int_u1, 0, 3, 9);
    ReadOutcome r = LoadOwnForm(target, badMagic);
    EXPECT_EQ(r.id, IDS_INT_FIELD_MATCH_EXPECTED);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(target.m_nKind, 0);
    EXPECT_EQ(target.m_nNumber, 0);
    Bytes badVersion = StoreOwnForm(condition);
    badVersion[6] = 1;
    r = LoadOwnForm(target, badVersion);
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_INT_FIELD_MATCH);
    EXPECT_EQ(r.text, "Corrupt file (unsupported int field match data format)");

    CIntFieldCompareData key(g_int_u3, FALSE);
    EXPECT_EQ(StoreOwnForm(key), (Bytes{0x83, 0, 24, 0, 0, 0xA2, 0}));
    auto loadedKey = RoundTripKey(&key);
    ASSERT_TRUE(loadedKey);
    EXPECT_TRUE(loadedKey->IsEqual(&key));
    CIntFieldCompareData ascending(g_int_u3, TRUE);
    EXPECT_FALSE(loadedKey->IsEqual(&ascending));
}

TEST(IntFieldFamily, IndexKeys)
{
    struct Case {
        int kind;
        bool result, low, high;
    } cases[] = {
        {0, true, true, true},  {1, false, false, false}, {2, true, false, true},
        {3, true, false, true}, {4, true, true, false},   {5, true, true, false},
    };
    for (const Case& c : cases) {
        IndexKey k = MakeIndexKeyOf(CIntFieldMatchData(g_int_u1, 0, c.kind, 10));
        EXPECT_EQ(bool(k.bResult), c.result) << c.kind;
        EXPECT_EQ(bool(k.pLow), c.low) << c.kind;
        EXPECT_EQ(bool(k.pHigh), c.high) << c.kind;
    }
    EXPECT_FALSE(MakeIndexKeyOf(CIntFieldMatchData(g_int_u1, 1)).bResult);
    IndexKey none = MakeIndexKeyOf(CIntFieldMatchData(g_int_u1, 0, 0, NO_NUMBER));
    ASSERT_TRUE(none.pLow);
    EXPECT_TRUE(none.pLow->IsNotSet());
}

TEST(IntFieldFamily, Replace)
{
    CIntFieldReplaceData r(g_int_u1);
    r.m_nMode = 0;
    r.m_nKind = 0;
    r.m_nMatchNumber = 3;
    r.m_nNewNumber = 4;
    auto v = Count(3);
    EXPECT_TRUE(v->ApplyReplace(&r));
    EXPECT_EQ(v->m_value, 4);
    EXPECT_FALSE(v->ApplyReplace(&r));

    CIntFieldReplaceData fill(g_int_u1);
    fill.m_nNewNumber = 7;
    auto empty = Count(0, false);
    EXPECT_TRUE(empty->ApplyReplace(&fill));
    EXPECT_EQ(empty->m_value, 7);
    EXPECT_FALSE(Count(5)->ApplyReplace(&fill));

    CIntFieldReplaceData clear(g_int_u1);
    clear.m_nMode = 1;
    clear.m_bClear = TRUE;
    auto set = Count(9);
    EXPECT_TRUE(set->ApplyReplace(&clear));
    EXPECT_TRUE(set->IsNotSet());
    EXPECT_FALSE(set->ApplyReplace(&clear));

    std::unique_ptr<CFieldReplaceData> made(Count(12)->CreateReplaceData(g_int_u1));
    auto* pMade = static_cast<CIntFieldReplaceData*>(made.get());
    EXPECT_EQ(pMade->m_nMode, 0);
    EXPECT_EQ(pMade->m_nMatchNumber, 12);
    std::unique_ptr<CCloneableObject> clone(pMade->Clone());
    EXPECT_TRUE(pMade->IsEqual(clone.get()));
}

TEST(IntFieldFamily, SortKeys)
{
    CIntFieldCompareData key(g_int_u1, TRUE);
    key.AllocSortKeys(3);
    key.SetSortKeyNumber(0, 5);
    key.SetSortKeyNumber(1, -5);
    key.SetSortKeyNumber(2, 0);
    EXPECT_EQ(SortedByKeys(3, key), (std::vector<int>{1, 2, 0}));
    key.SetAscending(FALSE);
    EXPECT_EQ(SortedByKeys(3, key), (std::vector<int>{0, 2, 1}));
    key.FreeSortKeys();
}
