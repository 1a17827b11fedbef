// The amounts and edge relations that place a box: their text forms (every
// refusal), their evaluation into layout units, and their round trips in
// every measurement unit.
#include "boxes/box_pos_spec.h"
#include "boxes/box_position.h"

#include "box_test_support.h"

#include <gtest/gtest.h>

namespace {

// The second letter picks the kind of amount. A fixed amount is held in inches whatever unit the
// text names, so 25.4 mm reads as 1 and 36 pt as 36 / 72 = 0.5. The percent sign may be left out,
// and "ap" alone reads as 0 %.
TEST(BoxPosSpecText, ReadsOrRefuses)
{
    struct Case {
        const char* text;
        bool reads;
        int how;
        double value; // amount (inches) or percent
        int boxId;
    } cases[] = {
        {"ap25%", true, BOXPOS_PAGE_PERCENT, 25, 0},
        {"ap12.5", true, BOXPOS_PAGE_PERCENT, 12.5, 0},
        {"ap", true, BOXPOS_PAGE_PERCENT, 0, 0},
        {"aa0.5 in", true, BOXPOS_FIXED, 0.5, 0},
        {"aa25.4 mm", true, BOXPOS_FIXED, 1, 0},
        {"aa2.54CM", true, BOXPOS_FIXED, 1, 0},
        {"aa36 pt", true, BOXPOS_FIXED, 0.5, 0},
        {"aa-1 in", true, BOXPOS_FIXED, -1, 0},
        {"ab7,50", true, BOXPOS_BOX_PERCENT, 50, 7},
        {"ab12,33.3%", true, BOXPOS_BOX_PERCENT, 33.3, 12},
        // refusals
        {"ab0,50%", false, 0, 0, 0},
        {"ab,50%", false, 0, 0, 0},
        {"ab7;50%", false, 0, 0, 0},
        {"ab7", false, 0, 0, 0},
        {"ab99999999999,5%", false, 0, 0, 0},
        {"bp25%", false, 0, 0, 0},
        {"ax25%", false, 0, 0, 0},
        {"a", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"ap-.-%", false, 0, 0, 0},
        {"aa..5 in", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CBoxPosSpec spec;
        const bool read = spec.LoadFromString(c.text) != FALSE;
        EXPECT_EQ(read, c.reads);
        // EXPECT lets the case go on after a mismatch, so the fields are compared only when the
        // text was read and was meant to be; after a refusal nothing is asked of them.
        if (!read || !c.reads)
            continue;
        EXPECT_EQ(spec.m_nHow, c.how);
        const CDecimal& used = c.how == BOXPOS_FIXED ? spec.m_amount : spec.m_percent;
        EXPECT_NEAR(used.ToDouble(), c.value, 1e-8);
        EXPECT_EQ(spec.m_nBoxId, c.boxId);
        // The number of decimal places is fixed by the field and not by the text: "ap25%" has
        // none, yet the percentage keeps 5 places and the amount 8.
        EXPECT_EQ(spec.m_percent.m_nPlaces, 5);
        EXPECT_EQ(spec.m_amount.m_nPlaces, 8);
    }
}

// The case of the letter matters: "l" puts the edge before the other box, "L" along its near side.
// Relations to a box need an id above 0, whereas a margin relation accepts 0.
TEST(BoxPositionText, ReadsOrRefuses)
{
    struct Case {
        const char* text;
        bool reads;
        int relation;
        int boxId;
    } cases[] = {
        {"p0:ap0%", true, BOXREL_FROM_NEAR_MARGIN, 0},
        {"P0:ap10%", true, BOXREL_FROM_FAR_MARGIN, 0},
        {"l4:aa0.1 in", true, BOXREL_BEFORE_BOX, 4},
        {"L4:ap0%", true, BOXREL_ALIGN_NEAR_SIDE, 4},
        {"u2:ab2,10%", true, BOXREL_ALIGN_FAR_SIDE, 2},
        {"U3:ap5%", true, BOXREL_AFTER_BOX, 3},
        // a margin relation may name a box id; it is kept
        {"p9:ap0%", true, BOXREL_FROM_NEAR_MARGIN, 9},
        // refusals
        {"l0:ap10%", false, 0, 0},
        {"U0:ap10%", false, 0, 0},
        {"x0:ap10%", false, 0, 0},
        {"p0ap10%", false, 0, 0},
        {"p:ap10%", false, 0, 0},
        {"p-1:ap10%", false, 0, 0},
        {"pA:ap10%", false, 0, 0},
        {"U3:zz", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CBoxPosition position;
        const bool read = position.LoadFromString(c.text) != FALSE;
        EXPECT_EQ(read, c.reads);
        if (read && c.reads) {
            EXPECT_EQ(position.m_nRelation, c.relation);
            EXPECT_EQ(position.m_nBoxId, c.boxId);
            EXPECT_EQ(position.SaveToString(), CString(c.text)) << "written back byte for byte";
        }
    }
}

// A form of 500 units of printable width at 300 units per inch.
class SpecEvaluationTest : public ::testing::Test {
protected:
    SpecEvaluationTest() : m_form(300, 520, 720, 10) {}
    TestBoxForm m_form;
};

TEST_F(SpecEvaluationTest, AmountsBecomeLayoutUnits)
{
    struct Case {
        const char* text;
        int across;
    } cases[] = {
        {"aa0.004 in", 1},                          // 1.2 + 0.5 truncated
        {"aa0 in", 0},                              // zero stays zero
        {"aa-1 in", 1},                             // a non-zero amount never gives less than one unit
        {"aa1 in", 300},                            //
        {"ap0.1%", 1},                              // 0.5 truncated to 0, then 1
        {"ap0%", 0},                                //
        {"ap50%", 250},                             //
        {"ap-20%", 1},                              //
        {"aa1000000000 in", BOX_MAX_LAYOUT_LENGTH}, // absurd: clamped
        {"ap4000000000%", BOX_MAX_LAYOUT_LENGTH},
    };
    for (const Case& c : cases) {
        CBoxPosSpec spec;
        ASSERT_TRUE(spec.LoadFromString(c.text)) << c.text;
        // The second argument picks the direction: FALSE measures across, TRUE down. Fixed and
        // page amounts depend on no other box and are ready at once.
        EXPECT_TRUE(spec.IsReady(m_form, FALSE));
        // Percentages are taken of the 500 printable units, so 50 % gives 250. A non-zero amount
        // gives at least 1, so even -20 % comes out as 1, while a true zero remains 0.
        EXPECT_EQ(spec.Evaluate(m_form, FALSE), c.across) << c.text;
    }
}

TEST_F(SpecEvaluationTest, APercentageOfAnotherBoxWaitsForItsSize)
{
    FixedContentBox* other = m_form.Add(new FixedContentBox, 7);
    CBoxPosSpec spec;
    ASSERT_TRUE(spec.LoadFromString("ab7,50%"));
    EXPECT_FALSE(spec.IsReady(m_form, FALSE));
    EXPECT_FALSE(spec.IsReady(m_form, TRUE));
    // Sets the flag and the width by hand, as a layout step would. Half of 301 is 150.5, which
    // gives 150: a percentage is cut off, not rounded up.
    other->m_nLayoutFlags = BOX_KNOWN_CX;
    other->m_cx = 301;
    EXPECT_TRUE(spec.IsReady(m_form, FALSE));
    EXPECT_FALSE(spec.IsReady(m_form, TRUE)) << "the height is not known yet";
    EXPECT_EQ(spec.Evaluate(m_form, FALSE), 150);

    CBoxPosSpec missing;
    ASSERT_TRUE(missing.LoadFromString("ab8,50%"));
    EXPECT_FALSE(missing.IsReady(m_form, FALSE)) << "a box the form does not hold is never ready";
}

TEST(BoxPosSpecEquality, ComparesOnlyWhatItsKindUses)
{
    CBoxPosSpec a, b;
    a.SetPagePercent(CDecimal::FromInt(20));
    // The same 20 % built with another number of decimal places must still count as equal.
    b.SetPagePercent(CDecimal::FromDouble(20.0, 2));
    b.m_amount = BoxInches(3); // not used by a percentage
    EXPECT_TRUE(a.IsEqual(b));
    b.SetBoxPercent(4, CDecimal::FromInt(20));
    // Both hold 20 %, but one of the page and the other of box 4, so the kind alone makes them
    // differ.
    EXPECT_FALSE(a.IsEqual(b));
    a.SetBoxPercent(5, CDecimal::FromInt(20));
    EXPECT_FALSE(a.IsEqual(b)) << "other box";
    a.SetFixed(BoxInches(0.25));
    b.SetFixed(CDecimal::FromDouble(0.25, 2));
    // A left-over percentage must not count between two fixed amounts, just as the left-over
    // amount above did not count between two percentages.
    b.m_percent = CDecimal::FromInt(99);
    EXPECT_TRUE(a.IsEqual(b));
}

TEST(BoxPosSpecRoundTrip, EveryKindReadsBackEqualInEveryUnit)
{
    // The unit is a global that other tests share, so it is put back at the end. The loop uses
    // EXPECT for that reason: a failing ASSERT would leave the function before the last line.
    const int saved = g_nMeasurementUnits;
    CBoxPosSpec specs[5];
    // The values sit at the edges of what is kept: all eight decimal places of an amount, the
    // smallest step of a percentage with five places, the largest 32-bit box id and a very long
    // length.
    specs[0].SetFixed(BoxInches(0.12345678));
    specs[1].SetFixed(BoxInches(-2.5));
    specs[2].SetPagePercent(CDecimal::FromDouble(33.33333, 5));
    specs[3].SetBoxPercent(2147483647, CDecimal::FromDouble(0.00001, 5));
    specs[4].SetFixed(BoxInches(4000000));
    for (int unit = 0; unit < 4; unit++) {
        g_nMeasurementUnits = unit;
        for (const CBoxPosSpec& spec : specs) {
            const CString text = spec.SaveToString();
            // The text names its own unit, so reading it must not depend on the current setting.
            // The remainder wraps unit 3 round to 0.
            g_nMeasurementUnits = (unit + 1) % 4; // read in another unit
            CBoxPosSpec back;
            EXPECT_TRUE(back.LoadFromString(text)) << static_cast<const char*>(text);
            EXPECT_TRUE(back.IsEqual(spec)) << static_cast<const char*>(text);
            // Goes back to the unit under test, or the next spec would be written in the wrong
            // one.
            g_nMeasurementUnits = unit;
        }
    }
    g_nMeasurementUnits = saved;
}

TEST(MeasurementToUnits, RoundsHalfUpWithoutMinimum)
{
    EXPECT_EQ(MeasurementToUnits(BoxInches(0.25), 96), 24);
    // 0.004 * 96 = 0.384, which rounds to 0. Evaluate, in contrast, would raise such an amount to
    // one unit.
    EXPECT_EQ(MeasurementToUnits(BoxInches(0.004), 96), 0);
    EXPECT_EQ(MeasurementToUnits(BoxInches(1), 600), 600);
}

} // namespace
