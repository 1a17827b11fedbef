// Numbers, dates and stored texts read and write alike in every locale: the
// process runs here in a locale with a decimal comma and German day names, as
// the toolkit would set it from such a user's environment.
#include "foundation/currency_amount.h"
#include "foundation/decimal.h"
#include "foundation/number_text.h"
#include "foundation/text_utilities.h"
#include "platform/core/c_locale.h"
#include "platform/core/time_value.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char kCommaLocale[] = "de_DE.UTF-8";

// Switches the whole process to the comma locale for one test and back again afterwards.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is copied at once because the next setlocale call may overwrite the returned
        // text. It is stored before anything can fail, since TearDown runs even after a fatal
        // failure here.
        m_previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, kCommaLocale) == nullptr)
            FAIL() << "the locale " << kCommaLocale << " is missing: run scripts/install-deps.sh";
        // The C library itself now reads and writes with a comma.
        char text[16];
        // Proves that the locale took effect; otherwise the tests below would pass without testing
        // anything. strtod now stops at the point and reads "2.5" as 2.
        std::snprintf(text, sizeof text, "%.1f", 2.5);
        ASSERT_STREQ("2,5", text);
        ASSERT_EQ(2.0, std::strtod("2.5", nullptr));
    }
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

TEST_F(CommaLocaleTest, NumbersReadAndWriteWithAPoint)
{
    double value = 0;
    ASSERT_TRUE(ParseDouble("2.5", &value));
    EXPECT_EQ(2.5, value);
    // The same conversion through plain strtod would lose the fraction in this locale.
    EXPECT_EQ(2.25, AfxStrToD("2.25", nullptr));
    EXPECT_STREQ("2.5", FormatDecimalPlaces(2.5, 2));
    EXPECT_STREQ("-0.125", FormatDecimalPlaces(-0.125, 3));

    CString text;
    // Covers the three floating-point directives, each of which would print a comma through the C
    // library here.
    text.Format("%.2f|%g|%e", 1234.5, 0.25, 1.5);
    EXPECT_STREQ("1234.50|0.25|1.500000e+00", text);
    text.AppendFormat("|%.1f", 7.0);
    EXPECT_STREQ("1234.50|0.25|1.500000e+00|7.0", text);

    CDecimal decimal;
    ASSERT_TRUE(decimal.Parse("2.5"));
    EXPECT_EQ(2.5, decimal.ToDouble());
    EXPECT_STREQ("2.5", decimal.Format());
    EXPECT_STREQ("-0.125", CDecimal::FromDouble(-0.125).Format());
}

TEST_F(CommaLocaleTest, AmountsKeepTheirHundredths)
{
    CCurrencyAmount amount;
    ASSERT_TRUE(amount.Parse("1234.56", "X.Y", "-X.Y"));
    EXPECT_TRUE(amount.HasValue());
    EXPECT_EQ(1234u, amount.GetUnits());
    EXPECT_EQ(56u, amount.GetHundredths());
    CCurrencyAmount back;
    // Goes out to text and back with the same patterns, then compares the packed values, so sign,
    // units and hundredths must all match.
    ASSERT_TRUE(back.Parse(amount.Format("X.Y", "-X.Y"), "X.Y", "-X.Y"));
    EXPECT_EQ(amount.m_dwPacked, back.m_dwPacked);
    EXPECT_EQ(1234.56, amount.ToDouble());
    // With zero units the sign cannot come from the whole part, so it has to be kept separately.
    ASSERT_TRUE(amount.Parse("-0.50", "X.Y", "-X.Y"));
    EXPECT_TRUE(amount.IsNegative());
    EXPECT_EQ(50u, amount.GetHundredths());
}

TEST_F(CommaLocaleTest, DayAndMonthNamesStayEnglish)
{
    const CTime time(2024, 3, 4, 13, 5, 9); // a Monday
    EXPECT_STREQ("Mon Mar 04 2024 13:05:09", time.Format("%a %b %d %Y %H:%M:%S"));
    EXPECT_STREQ("Monday March", time.Format("%A %B"));
    // The text depends on the clock, so only its start is checked: one of the seven English day
    // names must stand at position 0.
    const CString now = FormatCurrentTimeParts(0x01 | 0x02);
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    bool english = false;
    for (const char* day : kDays)
        english = english || now.Find(day) == 0;
    EXPECT_TRUE(english) << static_cast<const char*>(now);
}

} // namespace
