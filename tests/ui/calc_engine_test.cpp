// The calculator's arithmetic, driven key by key as the user types.
#include "ui/calc_engine.h"

#include "platform/gui/window_api.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Presses the keys of a text: digits, ".", operators, "C", "E" (CE), "D" (Del).
void Type(CCalcEngine& calc, const char* keys)
{
    for (const char* k = keys; *k != '\0'; ++k) {
        int command = 0;
        switch (*k) {
            case '*': command = CALC_MULTIPLY; break;
            case '+': command = CALC_ADD; break;
            case '-': command = CALC_SUBTRACT; break;
            case '/': command = CALC_DIVIDE; break;
            case '%': command = CALC_PERCENT; break;
            case '=': command = CALC_EQUALS; break;
            case 'C': command = CALC_CLEAR; break;
            case 'E': command = CALC_CLEAR_ENTRY; break;
            case 'D': command = CALC_DELETE; break;
            case '.': command = CALC_POINT; break;
            // Every other character is taken as a digit without a check, so callers may pass only
            // '0' to '9' here; '7' becomes CALC_DIGIT_0 + 7, which needs the digit commands to be
            // consecutive.
            default: command = CALC_DIGIT_0 + (*k - '0'); break;
        }
        // True means that the engine knows the command, not that the key changed anything: digits
        // and operators refused with a beep pass here too. A failed assertion leaves this helper
        // only, and the calling test goes on.
        ASSERT_TRUE(calc.Execute(command)) << *k;
    }
}

CCalcEngine Laid()
{
    CCalcEngine calc;
    // Twenty is above the engine's own limit of thirteen whole digits, so the width of the display
    // is not what stops the typing in the tests that use this.
    calc.m_nMaxDigits = 20; // a wide display
    return calc;
}

} // namespace

TEST(CalcEngine, KeySequencesGiveTheDeskCalculatorResults)
{
    // Operators run strictly from left to right, so 10-4*3 is (10-4)*3 = 18. A percent after a
    // multiplication takes that share, 20% of 50 = 10, while after an addition the result is 0. CE
    // drops only the number being typed: 12E3+1 adds 3 and 1. In "1.5D" the display already reads
    // 1 while the value is still 0, because no operation has taken the typed number over.
    struct Case {
        const char* keys;
        const char* display;
        double value;
    } cases[] = {
        {"50*20%", "10.", 10}, {"100+10%", "0.", 0},
        {"12+30=", "42.", 42}, {"10-4*3=", "18.", 18},
        {"7/2=", "3.5", 3.5},  {"00", "0.", 0},
        {"0.", "0.", 0},       {"1.5D", "1.", 0},
        {"12E3+1=", "4.", 4},  {"10/3=", "3.33333333333333", 10.0 / 3},
    };
    for (const Case& c : cases) {
        CCalcEngine calc = Laid();
        Type(calc, c.keys);
        EXPECT_EQ(calc.GetDisplayText(), c.display) << c.keys;
        EXPECT_NEAR(calc.GetValue(), c.value, 1e-9) << c.keys;
    }
}

TEST(CalcEngine, OpeningValuesAreShownWithTheirPoint)
{
    CCalcEngine calc = Laid();
    calc.SetValue(12.5);
    EXPECT_EQ(calc.GetDisplayText(), "12.5");
    calc.SetValue(12);
    EXPECT_EQ(calc.GetDisplayText(), "12.");
    // A digit starts a new number; an operation uses the shown value.
    Type(calc, "3");
    EXPECT_EQ(calc.GetDisplayText(), "3.");
    calc.SetValue(12);
    Type(calc, "*2=");
    EXPECT_EQ(calc.GetDisplayText(), "24.");
    // A value that binary fractions cannot hold exactly shows its own digits.
    calc.SetValue(1234 + 56 / 100.0);
    EXPECT_EQ(calc.GetDisplayText(), "1234.56");
    calc.SetValue(-0.25);
    EXPECT_EQ(calc.GetDisplayText(), "-0.25");
}

TEST(CalcEngine, DividingByZeroIsAnErrorThatOnlyClearEnds)
{
    CCalcEngine calc = Laid();
    Type(calc, "1/0=");
    EXPECT_TRUE(calc.IsError());
    EXPECT_EQ(calc.GetDisplayText(), "Error ");
    // The beep counter runs on through the whole process, so only the difference from this reading
    // counts.
    int beeps = AfxGetMessageBeepCount();
    Type(calc, "5.+D");
    // Each of the four keys is refused with one beep, and the error stays.
    EXPECT_EQ(AfxGetMessageBeepCount(), beeps + 4);
    EXPECT_TRUE(calc.IsError());
    Type(calc, "C");
    EXPECT_FALSE(calc.IsError());
    EXPECT_EQ(calc.GetDisplayText(), "0.");
    // Clear entry ends the error state just as clear does.
    Type(calc, "1/0=E");
    EXPECT_FALSE(calc.IsError());
}

TEST(CalcEngine, TheDisplayHoldsAtMostThirteenWholeDigits)
{
    CCalcEngine calc = Laid();
    int beeps = AfxGetMessageBeepCount();
    Type(calc, "123456789012345");
    // Of the fifteen digits typed, the 14th and 15th are refused with a beep each. m_strDisplay
    // holds the typed text without the closing point that GetDisplayText adds to whole numbers.
    EXPECT_EQ(calc.m_strDisplay, "1234567890123");
    EXPECT_EQ(AfxGetMessageBeepCount(), beeps + 2);
    // A result too large for the display is an error.
    Type(calc, "*1000=");
    // 1234567890123 * 1000 has sixteen whole digits, three more than fit.
    EXPECT_TRUE(calc.IsError());
    // A narrow display refuses digits earlier.
    CCalcEngine narrow;
    narrow.m_nMaxDigits = 5;
    Type(narrow, "1234567");
    EXPECT_EQ(narrow.m_strDisplay, "12345");
}

TEST(CalcEngine, DecimalsStopAtTheMaximum)
{
    CCalcEngine calc = Laid();
    calc.m_nMaxDecimals = 2;
    Type(calc, "1.2345");
    EXPECT_EQ(calc.m_strDisplay, "1.23");
    // Adding 0 sends the number through the arithmetic, so this also checks how a result is
    // written, not just what was typed.
    Type(calc, "+0=");
    EXPECT_EQ(calc.GetDisplayText(), "1.23");
}

TEST(CalcEngine, UnknownCommandsAreRefused)
{
    CCalcEngine calc = Laid();
    EXPECT_FALSE(calc.Execute(0));
    // The engine does not know OK; accepting a value is left to the popup around it.
    EXPECT_FALSE(calc.Execute(CALC_OK));
    EXPECT_FALSE(calc.Execute(21));
}

TEST(CalcEngine, ADoubleSurvivesTwoMessageWords)
{
    // The popup reports its value in the two parameters of a message, so all 64 bits must survive
    // the split; hence the exact comparison, even for -0.1, which has no exact binary form.
    for (double v : {0.0, 1234.56, -0.1, 1e300}) {
        DWORD hi = 0, lo = 0;
        SplitDouble(v, &hi, &lo);
        EXPECT_EQ(JoinDouble(hi, lo), v);
    }
}
