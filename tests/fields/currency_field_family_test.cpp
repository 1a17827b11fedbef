/*
 * Tests currency values and the condition, sort and replace objects built on them, from display
 * formats to stored bytes. Formatting is driven by global settings, which SetUp assigns before
 * each test, so the expected texts follow from the patterns there. Amount and Value build the
 * inputs; a value made without an amount is unset, which is kept apart from zero when matching and
 * sorting.
 */
#include "fields/currency_field_compare_data.h"
#include "fields/currency_field_match_data.h"
#include "fields/currency_field_replace_data.h"
#include "fields/currency_field_val.h"
#include "fields/field_family_errors.h"
#include "tests/fields/family_test_util.h"

namespace {

class CurrencyFamily : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_strCurrencySymbol = "$";
        g_strCurrencyFractionalSymbol = ".";
        g_strCurrencyGroupSymbol = ",";
        g_nCurrencyGroupDigitsCount = 3;
        // In these patterns S stands for the symbol, X for the whole part and Y for the fraction,
        // so 1234.5 prints as $1,234.50. Text after # names a colour and is not printed.
        g_strPositiveListCurrencyFormat = "SX.Y";
        g_strNegativeListCurrencyFormat = "-SX.Y#red";
        g_strPositiveDataEntryCurrencyFormat = "X.Y";
        g_strNegativeDataEntryCurrencyFormat = "-X.Y";
        g_strPositiveImportTextCurrencyFormat = "X.Y";
        g_strNegativeImportTextCurrencyFormat = "-X.Y";
        g_strPositiveOutputCurrencyFormat = "SX.Y";
        g_strNegativeOutputCurrencyFormat = "(SX.Y)";
        g_strPositiveExportCurrencyFormat = "X.Y";
        g_strNegativeExportCurrencyFormat = "-X.Y";
    }

    // The flag is set explicitly, so even Amount(0) counts as a present amount rather than an
    // absent one.
    static CCurrencyAmount Amount(double x)
    {
        CCurrencyAmount a = CCurrencyAmount::FromDouble(x);
        a.m_bHasValue = TRUE;
        return a;
    }

    static std::unique_ptr<CCurrencyFieldVal> Value(double x, bool bSet = true)
    {
        std::unique_ptr<CCurrencyFieldVal> p(new CCurrencyFieldVal(g_currency_u1));
        if (bSet)
            p->SetAmount(Amount(x));
        return p;
    }
};

TEST_F(CurrencyFamily, TextsAndColours)
{
    EXPECT_EQ(Value(1234.5)->GetText(), "$1,234.50");
    EXPECT_EQ(Value(-3)->GetText(), "-$3.00");
    EXPECT_EQ(Value(-3)->GetListColourName(), "red");
    EXPECT_EQ(Value(3)->GetListColourName(), "");
    EXPECT_EQ(Value(0, false)->GetListColourName(), "");
    EXPECT_EQ(Value(-3)->GetEditText(), "-3.00");
    EXPECT_EQ(Value(7.25)->GetXmlTypeName(), "currency");
    EXPECT_EQ(CCurrencyFieldVal::GetXmlAttributes(), "format='%a.%b'");
    EXPECT_EQ(Value(0, false)->GetText(), "");

    CStringArray params;
    EXPECT_EQ(Value(-5)->FormatWithParams(params, nullptr, 0), "($5.00)");
    // Parameter names are matched without regard to case. X alone drops the fraction, so 5.00
    // prints as 5, and with a last argument of 1 the negative pattern given here is not used.
    params.Add("POSFMT=X");
    params.Add("negfmt=neg X.Y");
    EXPECT_EQ(Value(5)->FormatWithParams(params, nullptr, 0), "5");
    EXPECT_EQ(Value(-5)->FormatWithParams(params, nullptr, 0), "neg 5.00");
    EXPECT_EQ(Value(-5)->FormatWithParams(params, nullptr, 1), "-5.00");
}

TEST_F(CurrencyFamily, ImportDecoding)
{
    CCurrencyFieldVal value(g_currency_u2);
    struct Case {
        const char* text;
        int result;
        bool set;
    } cases[] = {
        {"", 1, false},
        {"12.50", 1, true},
        {"-4.00", 1, true},
        {"twelve", 0, false},
    };
    for (const Case& c : cases) {
        CFieldValArray values;
        EXPECT_EQ(value.DecodeImportText(nullptr, c.text, nullptr, values), c.result) << c.text;
        if (c.result == 1) {
            EXPECT_EQ(values[0]->IsSet(), c.set) << c.text;
        }
    }
}

TEST_F(CurrencyFamily, ConditionsAndOrdering)
{
    struct Case {
        // With 10 against 10, operators 3 and 5 match and 4 does not, while 2 accepts 9.99. An
        // unset value fails even operator 1, which accepts 5 against 0.
        int op;
        double amount;
        double value;
        bool set;
        bool matches;
    } cases[] = {
        {1, 0, 0, true, false},    {1, 0, 5, true, true},   {1, 0, 0, false, false},
        {2, 10, 9.99, true, true}, {3, 10, 10, true, true}, {4, 10, 10, true, false},
        {5, 10, 10, true, true},   {0, -2, -2, true, true}, {7, 1, 1, true, false},
    };
    for (const Case& c : cases) {
        CCurrencyFieldMatchData condition(g_currency_u1, 0, c.op, Amount(c.amount));
        EXPECT_EQ(bool(Value(c.value, c.set)->Matches(&condition)), c.matches) << c.op << " " << c.value;
    }
    EXPECT_EQ(CCurrencyFieldMatchData(g_currency_u1, 0, 3, Amount(12.5)).GetDescription(),
              "less than or equal to 12.50");
    EXPECT_EQ(CCurrencyFieldMatchData(g_currency_u1, 2).GetDescription(), "not set");
    EXPECT_EQ(CCurrencyFieldMatchData(g_currency_u1, 0, 0, CCurrencyAmount()).GetDescription(), "equal to");

    auto a = Value(3), b = Value(0, false), c = Value(-1);
    std::vector<CFieldVal*> values = {a.get(), b.get(), c.get()};
    // The order is -1, 3, unset; turning the direction round swaps the two amounts but still
    // leaves the unset value last.
    EXPECT_EQ(SortedPositions(values, CCurrencyFieldCompareData(g_currency_u1, TRUE)), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(SortedPositions(values, CCurrencyFieldCompareData(g_currency_u1, FALSE)), (std::vector<int>{0, 2, 1}));

    CCurrencyFieldCompareData key(g_currency_u1, FALSE);
    key.AllocSortKeys(3);
    key.SetSortKeyAmount(0, Amount(1));
    key.SetSortKeyAmount(1, Amount(-1));
    key.SetSortKeyAmount(2, Amount(100));
    EXPECT_EQ(SortedByKeys(3, key), (std::vector<int>{2, 0, 1}));
    key.FreeSortKeys();

    // Less than 5 has no low bound and a high bound at 5. The range takes in 5 itself, so it is
    // wider than the condition and Matches still has to decide. Operator 1 yields no range.
    IndexKey less = MakeIndexKeyOf(CCurrencyFieldMatchData(g_currency_u1, 0, 2, Amount(5)));
    ASSERT_TRUE(less.bResult);
    EXPECT_FALSE(less.pLow);
    ASSERT_TRUE(less.pHigh);
    EXPECT_TRUE(InIndexRange(less, *Value(5)));
    EXPECT_FALSE(MakeIndexKeyOf(CCurrencyFieldMatchData(g_currency_u1, 0, 1, Amount(5))).bResult);
}

TEST_F(CurrencyFamily, StoredAndTextForms)
{
    CCurrencyFieldMatchData condition(g_currency_u3, 0, 4, Amount(-12.34));
    auto loaded = LoadCondition(StoreCondition(&condition));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqual(&condition));
    const Bytes own = StoreOwnForm(condition);
    // Later steps change two of these bytes: offset 6 of the whole form is the format version and
    // offset 9 the flag for a present amount.
    EXPECT_EQ(Bytes(own.begin() + 5, own.begin() + 10), (Bytes{0x94, 1, 4, 0, 1}));

    // Version 0 held the packed word alone; the flag stays cleared.
    Bytes v0(own.begin(), own.begin() + 5);
    // Appended to the five base bytes: after the tag come version 0 and operator 2, then 5, 0, 0,
    // 0, which read low byte first give 5 units.
    for (BYTE b : {BYTE(0x94), BYTE(0), BYTE(2), BYTE(5), BYTE(0), BYTE(0), BYTE(0)})
        v0.push_back(b);
    CCurrencyFieldMatchData old;
    EXPECT_EQ(LoadOwnForm(old, v0).id, 0);
    EXPECT_EQ(old.m_nOperator, 2);
    EXPECT_EQ(old.m_amount.GetUnits(), 5u);
    EXPECT_FALSE(old.m_amount.HasValue());

    Bytes badPresence = own;
    // A presence flag of 2 is refused, and the failed load leaves target with operator 0 and no
    // amount instead of the 3 and 1 it was built with.
    badPresence[9] = 2;
    CCurrencyFieldMatchData target(g_currency_u1, 0, 3, Amount(1));
    ReadOutcome r = LoadOwnForm(target, badPresence);
    EXPECT_EQ(r.id, IDS_CORRUPT_FILE_CURRENCY_EXPECTED);
    EXPECT_EQ(target.m_nOperator, 0);
    EXPECT_FALSE(target.m_amount.HasValue());
    Bytes badVersion = own;
    badVersion[6] = 2;
    EXPECT_EQ(LoadOwnForm(target, badVersion).text, "Corrupt file (unsupported currency field match data format)");

    CCurrencyFieldMatchData back;
    ASSERT_TRUE(back.LoadFromString(condition.SaveToString()));
    EXPECT_TRUE(back.IsEqual(&condition));
    // The prefix tells whether the amount is present, t_ or f_, and one decimal is not enough, so
    // t_12.3 is refused. f_0.00 parses successfully yet gives an amount without a value.
    EXPECT_EQ(FormatCurrencyKeyText(Amount(-12.34)), "t_-12.34");
    CCurrencyAmount parsed;
    EXPECT_FALSE(ParseCurrencyKeyText("t_12.3", parsed));
    EXPECT_FALSE(ParseCurrencyKeyText("x_12.30", parsed));
    EXPECT_TRUE(ParseCurrencyKeyText("f_0.00", parsed));
    EXPECT_FALSE(parsed.HasValue());
    EXPECT_EQ(SaveTaggedCondition(&condition).Left(1), "E");

    CCurrencyFieldCompareData key(g_currency_u1, TRUE);
    EXPECT_EQ(StoreOwnForm(key), (Bytes{0x83, 0, 17, 0, 1, 0x93, 0}));
}

TEST_F(CurrencyFamily, Replace)
{
    CCurrencyFieldReplaceData fresh(g_currency_u1);
    EXPECT_TRUE(fresh.m_findAmount.HasValue());
    EXPECT_TRUE(fresh.m_newAmount.HasValue());

    CCurrencyFieldReplaceData clear(g_currency_u1);
    clear.m_nMode = 1;
    clear.m_bClear = TRUE;
    auto set = Value(4), unset = Value(0, false);
    EXPECT_TRUE(set->ApplyReplace(&clear));
    EXPECT_TRUE(set->IsNotSet());
    // An unset value has nothing to clear, so no change is reported.
    EXPECT_FALSE(unset->ApplyReplace(&clear));

    CCurrencyFieldReplaceData raise(g_currency_u1);
    raise.m_nMode = 0;
    // Operator 2 finds amounts below 10, so 3 is raised to 10 while 10 itself is not found and
    // ApplyReplace returns false.
    raise.m_nOperator = 2;
    raise.m_findAmount = Amount(10);
    raise.m_newAmount = Amount(10);
    auto low = Value(3), ten = Value(10);
    EXPECT_TRUE(low->ApplyReplace(&raise));
    EXPECT_EQ(low->m_value.GetUnits(), 10u);
    EXPECT_FALSE(ten->ApplyReplace(&raise));
}

} // namespace
