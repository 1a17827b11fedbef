#include "foundation/currency_amount.h"

#include "foundation/prompt_exception.h"

#include "platform/core/system_profile.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

CCurrencyAmount Amount(double x) { return CCurrencyAmount::FromDouble(x); }

class CurrencyTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_strCurrencySymbol = "\xA3";
        g_strCurrencyGroupSymbol = ",";
        g_strCurrencyFractionalSymbol = ".";
        g_nCurrencyGroupDigitsCount = 3;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(CurrencyTest, PackedValueAndLimits)
{
    CCurrencyAmount a = Amount(1234.56);
    EXPECT_EQ(1234u, a.GetUnits());
    EXPECT_EQ(56u, a.GetHundredths());
    EXPECT_EQ(1234u | (56u << 24), a.m_dwPacked);
    EXPECT_EQ(0x80000000u | 12u | (50u << 24), Amount(-12.5).m_dwPacked);
    EXPECT_EQ(0u, Amount(0.004).m_dwPacked);
    EXPECT_EQ(0u, Amount(0.005).m_dwPacked);
    EXPECT_EQ(0u, Amount(-0.005).m_dwPacked);
    EXPECT_EQ(1u << 24, Amount(0.006).m_dwPacked);
    CCurrencyAmount three = Amount(2.999);
    EXPECT_EQ(3u, three.GetUnits());
    EXPECT_EQ(0u, three.GetHundredths());
    CCurrencyAmount max = Amount(12345678);
    EXPECT_EQ(9999999u, max.GetUnits());
    EXPECT_EQ(0u, max.GetHundredths());
    EXPECT_EQ(9999999u, Amount(1e30).GetUnits());
    EXPECT_TRUE(Amount(-1e30).IsNegative());
    EXPECT_DOUBLE_EQ(-12.5, Amount(-12.5).ToDouble());

    CCurrencyAmount sum = Amount(1.25);
    sum.Add(Amount(-3.5));
    EXPECT_DOUBLE_EQ(-2.25, sum.ToDouble());

    CCurrencyAmount empty;
    empty = (DWORD)(5u | (1u << 24));
    EXPECT_FALSE(empty.HasValue());
    EXPECT_EQ(5u, empty.GetUnits());
}

TEST_F(CurrencyTest, Comparison)
{
    EXPECT_EQ(-1, Amount(1.5).Compare(Amount(2)));
    EXPECT_EQ(1, Amount(-1.5).Compare(Amount(-2)));
    EXPECT_EQ(1, Amount(3.1).Compare(Amount(3.05)));
    EXPECT_EQ(0, Amount(3.1).Compare(Amount(3.1)));
    EXPECT_EQ(-1, Amount(-3).Compare(Amount(1)));
    CCurrencyAmount negativeZero, zero;
    negativeZero = (DWORD)0x80000000u;
    zero = (DWORD)0;
    EXPECT_EQ(-1, negativeZero.Compare(zero));
}

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST_F(CurrencyTest, FormatTable)
{
    const FormatCase cases[] = {
        {1234567.89, "SX.Y",
         "\xA3"
         "1,234,567.89"},
        {12, "X.yS", "12\xA3"},
        {12.5, "X.y", "12.50"},
        {12.05, "X.yS", "12.05\xA3"},
        {0, "SX.y",
         "\xA3"
         "0"},
        {123456, "X", "123,456"},
        {1234, "S X.Y#blue", "\xA3 1,234.00"},
        {999, "X.Y", "999.00"},
        {-12.5, "(SX.Y)",
         "(\xA3"
         "12.50)"},
        {-12.5, "-SX.Y#red",
         "-\xA3"
         "12.50"},
        {-3, "X.y-S", "3-\xA3"},
        {-1234567, "S-X.Y", "\xA3-1,234,567.00"},
    };
    for (const FormatCase& c : cases) {
        CCurrencyAmount a = Amount(c.value);
        EXPECT_STREQ(c.expected, a.Format(c.pattern, c.pattern)) << c.pattern;
    }
    CCurrencyAmount none;
    for (int i = 0; i < g_nPositiveCurrencyFormats; i++)
        EXPECT_STREQ("", none.Format(g_aszPositiveCurrencyFormats[i], g_aszNegativeCurrencyFormats[0]));
}

TEST_F(CurrencyTest, Grouping)
{
    g_nCurrencyGroupDigitsCount = 1;
    EXPECT_STREQ("1234567", Amount(1234567).Format("X", "-X"));
    g_nCurrencyGroupDigitsCount = 4;
    EXPECT_STREQ("123,4567", Amount(1234567).Format("X", "-X"));
    EXPECT_STREQ("1234", Amount(1234).Format("X", "-X"));
    g_nCurrencyGroupDigitsCount = 3;
    EXPECT_STREQ("123,456", Amount(123456).Format("X", "-X"));
    EXPECT_STREQ("1,000", Amount(1000).Format("X", "-X"));
    g_strCurrencyGroupSymbol = ".";
    g_strCurrencyFractionalSymbol = ",";
    g_strCurrencySymbol = "EUR";
    EXPECT_STREQ("1.234,50 EUR", Amount(1234.5).Format("X.Y S", "-X.Y S"));
}

struct ParseCase {
    const char* text;
    const char* positive;
    const char* negative;
    BOOL ok;
    BOOL hasValue;
    double value;
};

TEST_F(CurrencyTest, ParseTable)
{
    const ParseCase cases[] = {
        {"\xA3"
         "12.5",
         "SX.Y", "-SX.Y", TRUE, TRUE, 12.5},
        {"12", "SX.Y", "-SX.Y", TRUE, TRUE, 12},
        {"1,234.567", "SX.Y", "-SX.Y", TRUE, TRUE, 1234.56},
        {"", "SX.Y", "-SX.Y", TRUE, FALSE, 0},
        {"   ", "SX.Y", "-SX.Y", TRUE, FALSE, 0},
        {"12.50 abc", "SX.Y", "-SX.Y", FALSE, FALSE, 0},
        {"-\xA3"
         "3",
         "SX.Y", "-SX.Y", TRUE, TRUE, -3},
        {"12.50\xA3", "X.YS#blue", "-X.YS#red", TRUE, TRUE, 12.5},
        {"(\xA3"
         "12.50)",
         "SX.Y", "(SX.Y)", TRUE, TRUE, -12.5},
        {"\xA3 1 234", "SX.Y", "-SX.Y", TRUE, TRUE, 1234},
        {".5", "SX.Y", "-SX.Y", TRUE, TRUE, 0.5},
        {"12.", "SX.Y", "-SX.Y", TRUE, TRUE, 12},
        {"$12", "SX.Y", "-SX.Y", FALSE, FALSE, 0},
        {"12-", "SX.Y", "SX.Y-", TRUE, TRUE, -12},
        {"12\xA3", "SX.Y", "-SX.Y", FALSE, FALSE, 0},
        {"99999999999999999999", "X", "-X", TRUE, TRUE, 9999999},
        {"1,,2", "X", "-X", FALSE, FALSE, 0},
        {"12", "", "", TRUE, TRUE, 12},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' " << c.positive << " / " << c.negative);
        CCurrencyAmount a = Amount(77);
        BOOL ok = a.Parse(c.text, c.positive, c.negative);
        EXPECT_EQ(c.ok, ok);
        if (!c.ok) {
            EXPECT_DOUBLE_EQ(77, a.ToDouble());
            EXPECT_TRUE(a.HasValue());
            continue;
        }
        EXPECT_EQ(c.hasValue, a.HasValue());
        if (c.hasValue) {
            EXPECT_DOUBLE_EQ(c.value, a.ToDouble());
        }
    }
}

TEST_F(CurrencyTest, EveryPatternReadsBackWhatItWrites)
{
    LoadCurrencyPatternLists();
    ASSERT_EQ(24, g_aPositiveCurrencyPatterns.GetSize());
    ASSERT_EQ(84, g_aNegativeCurrencyPatterns.GetSize());
    for (int p = 0; p < g_nPositiveCurrencyFormats; p++)
        for (int n = 0; n < g_nNegativeCurrencyFormats; n += 7) {
            const char* positive = g_aszPositiveCurrencyFormats[p];
            const char* negative = g_aszNegativeCurrencyFormats[n];
            for (double x : {1234567.89, 12.0, -12.5, -1234.05}) {
                // Patterns without hundredths drop them.
                BOOL whole = strchr(x < 0 ? negative : positive, 'Y') == nullptr &&
                             strchr(x < 0 ? negative : positive, 'y') == nullptr;
                CCurrencyAmount a = Amount(x), back;
                CString text = a.Format(positive, negative);
                ASSERT_TRUE(back.Parse(text, positive, negative)) << text << " " << positive << " " << negative;
                double expected = whole ? (double)(long long)x : x;
                EXPECT_DOUBLE_EQ(expected, back.ToDouble()) << text << " " << positive << " " << negative;
            }
        }
}

TEST_F(CurrencyTest, LocaleDefaults)
{
    struct Case {
        const char* iCurrency;
        const char* iNegCurr;
        const char* positive;
        const char* negative;
    };
    const Case cases[] = {
        {"0", "0", "SX.Y", "(SX.Y)"},         {"1", "1", "X.YS", "-SX.Y"},   {"2", "2", "S X.Y", "S-X.Y"},
        {"3", "3", "X.Y", "SX.Y-"},           {"4", "4", "SX.Y", "(X.YS)"},  {"0", "5", "SX.Y", "-X.YS"},
        {"0", "6", "SX.Y", "X.Y-S"},          {"0", "7", "SX.Y", "X.YS-"},   {"0", "8", "SX.Y", "-X.Y S"},
        {"0", "9", "SX.Y", "-S X.Y"},         {"0", "10", "SX.Y", "S X.Y-"}, {"0", "11", "SX.Y", "(SX.Y)"},
        {nullptr, nullptr, "SX.Y", "(SX.Y)"},
    };
    for (const Case& c : cases) {
        AfxSetSystemProfileValue("intl", "iCurrency", c.iCurrency);
        AfxSetSystemProfileValue("intl", "iNegCurr", c.iNegCurr);
        ResetLocaleCurrencyReadings();
        EXPECT_STREQ(c.positive, GetLocaleCurrencyPattern()) << (c.iCurrency ? c.iCurrency : "missing");
        EXPECT_STREQ(c.negative, GetLocaleNegativeCurrencyPattern()) << (c.iNegCurr ? c.iNegCurr : "missing");
    }
    AfxSetSystemProfileValue("intl", "sCurrency", "$");
    AfxSetSystemProfileValue("intl", "sThousand", ".");
    AfxSetSystemProfileValue("intl", "sDecimal", ",");
    AfxSetSystemProfileValue("intl", "iCurrency", "3");
    ResetLocaleCurrencyReadings();
    SetDefaultCurrencySettings();
    EXPECT_STREQ("$", g_strCurrencySymbol);
    EXPECT_STREQ(".", g_strCurrencyGroupSymbol);
    EXPECT_STREQ(",", g_strCurrencyFractionalSymbol);
    EXPECT_STREQ("X.Y", g_strPositiveDataEntryCurrencyFormat);
    EXPECT_STREQ("X.Y", g_strPositiveImportTextCurrencyFormat);
    CCurrencyAmount a;
    EXPECT_TRUE(a.Parse("1.234,5", "", ""));
    EXPECT_DOUBLE_EQ(1234.5, a.ToDouble());
    // Parsing with empty patterns uses the locale's; here "X.Y" and "(SX.Y)".
    EXPECT_TRUE(a.Parse("($3)", "", ""));
    EXPECT_DOUBLE_EQ(-3, a.ToDouble());
    AfxSetSystemProfileValue("intl", "sCurrency", nullptr);
    AfxSetSystemProfileValue("intl", "sThousand", nullptr);
    AfxSetSystemProfileValue("intl", "sDecimal", nullptr);
    AfxSetSystemProfileValue("intl", "iCurrency", nullptr);
    AfxSetSystemProfileValue("intl", "iNegCurr", nullptr);
    ResetLocaleCurrencyReadings();
    EXPECT_STREQ("\xA3", GetLocaleCurrencySymbol());
    AfxResetSystemProfile();
    ResetLocaleCurrencyReadings();
}

TEST_F(CurrencyTest, DescribePattern)
{
    EXPECT_STREQ("X.Y\xA3#blue", DescribeCurrencyPattern("X.YS#blue"));
    g_strCurrencyFractionalSymbol = ",";
    EXPECT_STREQ("(\xA3X,Y)", DescribeCurrencyPattern("(SX.Y)"));
}

std::vector<BYTE> Store(const CCurrencyAmount& a)
{
    return StoreToBytes([&](CArchive& ar) { a.Store(ar); });
}

int Load(const std::vector<BYTE>& bytes, CCurrencyAmount& a)
{
    try {
        LoadFromBytes(bytes, [&](CArchive& ar) { a.Load(ar); });
    } catch (CPromptException* e) {
        int code = e->m_nCode;
        EXPECT_EQ(8074u, e->m_nMessageId);
        e->Delete();
        return code;
    }
    return -1;
}

TEST_F(CurrencyTest, ArchiveForm)
{
    EXPECT_EQ((std::vector<BYTE>{0, 0}), Store(CCurrencyAmount()));
    EXPECT_EQ((std::vector<BYTE>{0, 1, 0x0C, 0, 0, 0x32}), Store(Amount(12.5)));
    CCurrencyAmount a;
    EXPECT_EQ(-1, Load({0, 1, 0x0C, 0, 0, 0xB2}, a));
    EXPECT_TRUE(a.HasValue());
    EXPECT_DOUBLE_EQ(-12.5, a.ToDouble());
    EXPECT_EQ(-1, Load({0, 0}, a));
    EXPECT_FALSE(a.HasValue());
    EXPECT_EQ(0, Load({2, 0}, a));
    EXPECT_EQ(1, Load({0, 7}, a));
}

} // namespace
