#include "foundation/decimal.h"

#include <gtest/gtest.h>

namespace {

CDecimal Dec(double x, int places = 5) { return CDecimal::FromDouble(x, places); }

class DecimalTest : public testing::Test {
protected:
    // The unit is global state, so a test that changes it would otherwise affect later ones.
    void TearDown() override { g_nMeasurementUnits = 0; }
};

TEST_F(DecimalTest, FormatTable)
{
    struct Case {
        CDecimal value;
        const char* expected;
    };
    // Trailing zeros of the fraction are dropped and those of the whole part are kept. In 1.05 the
    // fraction is 5 at 2 places, so it has to be padded to "05".
    const Case cases[] = {
        {Dec(2.5), "2.5"},
        {Dec(3), "3"},
        {Dec(0), "0"},
        {Dec(-0.125), "-0.125"},
        {Dec(10, 0), "10"},
        {Dec(100), "100"},
        {Dec(0.00001), "0.00001"},
        {Dec(-1234.5, 2), "-1234.5"},
        {Dec(1.05, 2), "1.05"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, c.value.Format());
    EXPECT_STREQ("50%", FormatPercent(Dec(50)));
    EXPECT_STREQ("12.5%", FormatPercent(Dec(12.5)));
}

TEST_F(DecimalTest, RoundingHalfUp)
{
    CDecimal d;
    d.SetFromDouble(0.000004);
    EXPECT_EQ(0u, d.m_nWhole);
    EXPECT_EQ(0u, d.m_nFraction);
    // The half step itself still gives 0 at five places; a little more, 0.0000051, gives 1.
    d.SetFromDouble(0.000005);
    EXPECT_EQ(0u, d.m_nFraction);
    EXPECT_FALSE(d.m_bNegative);
    d.SetFromDouble(0.0000051);
    EXPECT_EQ(1u, d.m_nFraction);
    d.SetFromDouble(-0.000004);
    EXPECT_FALSE(d.m_bNegative); // zero is always positive
    // 2.999 rounds to 300 hundredths, so the fraction carries into the whole part, giving 3 and 0.
    CDecimal two = Dec(2.999, 2);
    EXPECT_EQ(3u, two.m_nWhole);
    EXPECT_EQ(0u, two.m_nFraction);
    EXPECT_EQ(2, two.m_nPlaces);
    // A value too large for the 32-bit whole part is held at the maximum and does not wrap.
    CDecimal huge = Dec(1e20);
    EXPECT_EQ(0xFFFFFFFFu, huge.m_nWhole);
    EXPECT_DOUBLE_EQ(-0.125, Dec(-0.125).ToDouble());
}

TEST_F(DecimalTest, PlacesAndComparison)
{
    CDecimal a = Dec(1.5, 1), b = Dec(1.5, 2);
    EXPECT_EQ(0, a.Compare(b));
    EXPECT_EQ(1, Dec(-2).Compare(Dec(-3)));
    EXPECT_EQ(-1, Dec(-3).Compare(Dec(-2)));
    // Both whole parts are 0 here, so the order depends on the sign and fraction.
    EXPECT_EQ(-1, Dec(-0.5).Compare(Dec(0)));
    EXPECT_EQ(1, Dec(2.00001).Compare(Dec(2)));
    CDecimal c = Dec(1.23456);
    // Fewer places discard digits for good: 23456 becomes 23, and going back to 4 places only
    // scales it to 2300.
    c.SetPlaces(2);
    EXPECT_EQ(23u, c.m_nFraction);
    c.SetPlaces(4);
    EXPECT_EQ(2300u, c.m_nFraction);

    CDecimal sum = Dec(1.25, 2);
    // Add keeps the places of the left operand, so 1.375 rounds to 1.38. Subtract takes the larger
    // number of places and stays exact.
    sum.Add(Dec(0.125, 3));
    EXPECT_STREQ("1.38", sum.Format());
    CDecimal diff = CDecimal::Subtract(Dec(1.25, 2), Dec(0.125, 3));
    EXPECT_EQ(3, diff.m_nPlaces);
    EXPECT_STREQ("1.125", diff.Format());
}

TEST_F(DecimalTest, ParseTable)
{
    struct Case {
        const char* text;
        BOOL ok;
        double value;
    };
    // Parse reads the number at the start and ignores what follows. Text that does not begin like
    // a number gives 0 and succeeds, even " 12" with its leading space, but a sign or point
    // without digits fails.
    const Case cases[] = {
        {"12.5abc", TRUE, 12.5}, {"abc", TRUE, 0},  {" 12", TRUE, 0}, {"", TRUE, 0},
        {"50%", TRUE, 50},       {"-", FALSE, 0},   {".", FALSE, 0},  {"-3.25", TRUE, -3.25},
        {"1.2.3", TRUE, 1.2},    {"--5", FALSE, 0}, {"007", TRUE, 7},
    };
    for (const Case& c : cases) {
        CDecimal d = Dec(99);
        EXPECT_EQ(c.ok, d.Parse(c.text)) << c.text;
        // A failed parse must leave the earlier 99 in place.
        EXPECT_DOUBLE_EQ(c.ok ? c.value : 99, d.ToDouble()) << c.text;
    }
    CDecimal null = Dec(4);
    EXPECT_TRUE(null.Parse(nullptr));
    EXPECT_DOUBLE_EQ(0, null.ToDouble());
}

TEST_F(DecimalTest, MeasurementsInEveryUnit)
{
    struct Case {
        int units;
        const char* text;
        double inches;
    };
    // The units are 0 for inches, 1 millimetres, 2 centimetres and 3 points. A suffix in the text
    // overrides the setting, in either case of letters: "72PT" under millimetres is 72 / 72 = 1
    // inch.
    const Case cases[] = {
        {1, "25.4", 1},   {1, "1 in", 1}, {1, "2.54 cm", 1}, {1, "72PT", 1},    {1, "50.8mm", 2}, {0, "2", 2},
        {0, "2.54cm", 1}, {2, "5.08", 2}, {3, "36", 0.5},    {3, "36 pt", 0.5}, {0, "1 inch", 1}, {2, "-2.54", -1},
    };
    for (const Case& c : cases) {
        g_nMeasurementUnits = c.units;
        CDecimal d;
        EXPECT_TRUE(d.ParseMeasurement(c.text)) << c.text;
        // The tolerance is half a step of the fifth decimal place.
        EXPECT_NEAR(c.inches, d.ToDouble(), 0.000005) << c.text;
    }
    struct Shown {
        int units;
        double inches;
        const char* expected;
    };
    // An unknown unit such as 7 shows the inches without a suffix.
    const Shown shown[] = {
        {0, 1, "1 in"},    {1, 1, "25.4 mm"},      {2, 1, "2.54 cm"}, {3, 1, "72 pt"},
        {3, 0.5, "36 pt"}, {0, 0.125, "0.125 in"}, {7, 1.5, "1.5"},
    };
    for (const Shown& s : shown) {
        g_nMeasurementUnits = s.units;
        EXPECT_STREQ(s.expected, Dec(s.inches).FormatMeasurement()) << s.units;
    }
    CDecimal bad = Dec(3);
    EXPECT_FALSE(bad.ParseMeasurement("-cm"));
    EXPECT_DOUBLE_EQ(3, bad.ToDouble());
}

TEST_F(DecimalTest, SmallDecimalsTable)
{
    // The table has to be filled before it is read; the entry at index i holds the number i.
    InitSmallDecimals();
    EXPECT_EQ(0, g_aSmallDecimals[0].Compare(Dec(0)));
    EXPECT_EQ(0, g_aSmallDecimals[100].Compare(Dec(100)));
    EXPECT_EQ(0, g_aSmallDecimals[500].Compare(Dec(500)));
    EXPECT_EQ(5, g_aSmallDecimals[500].m_nPlaces);
}

TEST_F(DecimalTest, SharesMustAddUpTo100)
{
    CDecimal fifty[2] = {Dec(50), Dec(50)};
    EXPECT_STREQ("", DDV_PercentagesTotal100(2, fifty, nullptr, "share", "shares"));
    // 50 + 49 = 99, so the total is refused although each share is in range.
    CDecimal short49[2] = {Dec(50), Dec(49)};
    EXPECT_STREQ("The shares given here must add up to 100.\n(each share is expressed as a percentage of the total "
                 "share available)",
                 DDV_PercentagesTotal100(2, short49, nullptr, "share", "shares"));
    // The total is 100, but a share of 0 is refused on its own.
    CDecimal zero[2] = {Dec(0), Dec(100)};
    EXPECT_STREQ("All shares should be positive amounts between 1 and 100",
                 DDV_PercentagesTotal100(2, zero, nullptr, "share", "shares"));
    CDecimal one[1] = {Dec(60)};
    // The optional extra value counts towards the total, 60 + 40, and has to keep to the same
    // range.
    CDecimal extra = Dec(40);
    EXPECT_STREQ("", DDV_PercentagesTotal100(1, one, &extra, "column", "columns"));
    CDecimal big = Dec(101);
    EXPECT_STREQ("All columns should be positive amounts between 1 and 100",
                 DDV_PercentagesTotal100(1, one, &big, "column", "columns"));
    // Decimal places make this sum exactly 100, with no rounding tolerance needed.
    CDecimal thirds[3] = {Dec(33.33333), Dec(33.33333), Dec(33.33334)};
    EXPECT_STREQ("", DDV_PercentagesTotal100(3, thirds, nullptr, "share", "shares"));
}

} // namespace
