// Output bracket expressions: every command on its main paths, the
// examples breeders' form texts rely on, and texts that must not hang or
// grow without bound.
#include "render/bracket_functions.h"

#include "foundation/currency_amount.h"
#include "foundation/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct Case {
    const char* text;
    const char* expanded;
};

// The count is passed along because the array arrives as a plain pointer. EXPECT and not ASSERT
// lets the remaining rows run after a failure, and the message names the text that went wrong.
void ExpectExpansions(const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        EXPECT_STREQ(cases[i].expanded, ExpandBracketFunctions(cases[i].text)) << "text: " << cases[i].text;
}

TEST(BracketExpansion, GroupsEscapesAndUnclosedText)
{
    // An unknown command such as [qq] gives nothing, and an unclosed group is dropped while the
    // text before it stays. In [cu[xaa1b2c3]] the inner xa keeps the letters "abc", which cu then
    // turns into "ABC". The expected strings are split after \x02 where the next character is a
    // hex digit, since the compiler would otherwise read it as part of the escape.
    const Case cases[] = {
        {"", ""},
        {"no groups at all", "no groups at all"},
        {"a ] alone", "a ] alone"},
        {"[]", ""},
        {"before[]after", "beforeafter"},
        {"\\[x]", "[x]"},
        {"price \\[cuabc] and [cuabc]", "price [cuabc] and ABC"},
        {"kept [cuabc", "kept "},
        {"[qq]", ""},
        {"[5]", ""},
        {"[E,a,b]", ""},
        {"[t]", "\t"},
        {"one[t]two", "one\ttwo"},
        // inner groups are evaluated by the command that uses them
        {"[cu[xaa1b2c3]]", "ABC"},
        {"[e,{b+}%{b-},[cu[m<a,b>]]]", "{b+}<A\x02"
                                       "B>{b-}"},
        // an escaped "[" inside a group is left to the command's own expansion
        {"[cu\\[x]", "[X"},
    };
    ExpectExpansions(cases, std::size(cases));
}

TEST(BracketExpansion, ChoiceOfAlternatives)
{
    // For e, the text right after the letter is used when the last argument is empty; otherwise
    // the middle one is, with % replaced by the last, or the last appended when there is no %. So
    // [e-,(%),x] gives "(x)" and [e-,yes,x] gives "yesx". The last argument keeps further
    // separators, and a leading ";" replaces the comma as separator. For s, the first two
    // arguments are compared with regard to case.
    const Case cases[] = {
        {"[e-,yes,]", "-"},
        {"[e-,yes,x]", "yesx"},
        {"[,%!e-,yes,x]", "yes"},
        {"[e-,(%),x]", "(x)"},
        {"[e,,x]", "x"},
        {"[e,%-%,ab]", "ab-ab"},
        {"[e,_(%),[m12,3]]", "_(12\x02"
                             "3)"},
        {"[e,_(%),]", ""},
        {"[,#e-,<#>,v]", "<v>"},
        // placeholders inside a nested group are the nested group's own
        {"[e,[e,[%],y]:%,v]", "y:v"},
        {"[e,x,y,z]", "xy,z"},
        {"[e,onlytwo]", ""},
        {"[;e-;a,b;c,d]", "a,bc,d"},
        {"[sa,a,same,other]", "same"},
        {"[sa,A,same,other]", "other"},
        {"[s[cua],A,same,other]", "same"},
        {"[sa,a,x]", ""},
        {"[s,,empty,full]", "empty"},
        {"[sa,b,c,d,e]", "d,e"},
    };
    ExpectExpansions(cases, std::size(cases));
}

TEST(BracketExpansion, NumericComparisons)
{
    // The operands are compared as numbers: as text, "2" would come after "10" and the first row
    // would give "big". With ";" as separator the comma in 1,500 is a grouping mark, so 1500 is
    // greater than 999. An operand that is no finite number gives an empty result instead of
    // choosing either branch.
    const Case cases[] = {
        {"[zgt2,10,big,small]", "small"},
        {"[zgt10,2,big,small]", "big"},
        {"[zge2,2,yes,no]", "yes"},
        {"[zlt1.5,2,yes,no]", "yes"},
        {"[zle3,2,yes,no]", "no"},
        {"[zgtx,1,a,b]", ""},
        {"[zgt1,y,a,b]", ""},
        {"[;zgt1,500;999;big;small]", "big"},
        {"[zeq1,1,a,b]", ""},
        {"[zg1,1,a,b]", ""},
        {"[zgtnan,1,a,b]", ""},
        {"[zgt1,inf,a,b]", ""},
    };
    ExpectExpansions(cases, std::size(cases));
}

// The last letter sets the kind of number: f and g calculate with decimals, n and o give whole
// numbers. With f and n a zero result becomes empty text, with g and o it is written as "0". Hence
// [anf 1 1] is empty and [ang 1 1] is "0".
TEST(BracketExpansion, ArithmeticAndItsKinds)
{
    // Whole division cuts towards zero, so -7 by 2 is -3, while a whole product is rounded, so 0.5
    // times 3 is 2. A divisor very close to zero counts as zero. A sum past the int range wraps
    // around to -2147483648, but a product too large for it stops at 2147483647. Operands that are
    // no numbers are skipped in a sum: 1.5 x 2 gives 3.5.
    const Case cases[] = {
        {"[adf 10 4]", "2.5"},
        {"[adn 10 4]", "2"},
        {"[adn 10 0]", "#DIV/0!"},
        {"[adf 1 0.0000000000001]", "#DIV/0!"},
        {"[ado -7 2]", "-3"},
        {"[anf 1 1]", ""},
        {"[ang 1 1]", "0"},
        {"[ann 5 5]", ""},
        {"[ano 5 5]", "0"},
        {"[asn 1,000 2]", "1002"},
        {"[asf 0.1 0.2]", "0.3"},
        {"[asg 1.5 x 2]", "3.5"},
        {"[asg]", "0"},
        {"[asf]", ""},
        {"[asf 0.000001]", ""},
        {"[asg -0.0000001]", "0"},
        {"[,asn 1, 2 ,3]", "6"},
        {"[asn 2 (1 2)]", "2"},
        {"[apf 1.5 4]", "6"},
        {"[apn 0.5 3]", "2"},
        {"[apn 2 3 4]", ""},
        {"[apo x 3]", "0"},
        {"[bnf 3 1.5 2]", "1.5"},
        {"[bxn 3 11 2]", "11"},
        {"[bno]", "0"},
        {"[asn 2147483647 1]", "-2147483648"},
        {"[ado -2147483648 -1]", "-2147483648"},
        {"[apn 1e300 5]", "2147483647"},
        {"[ asf [xd a1b2] 3]", "15"},
        {"[asx 1 2]", ""},
        {"[aqf 1 2]", ""},
        {"[bnc 1 2]", ""},
        {"[anc 1 2]", ""},
    };
    ExpectExpansions(cases, std::size(cases));
}

TEST(BracketExpansion, PercentagesFollowThePrecisionPreference)
{
    // The precision is a global that outlives this test, so it is put back at the end. The EXPECT
    // checks do not leave the function early, so the restoring line is reached even after a
    // failure.
    int saved = g_nInbreedingPrecision;
    g_nInbreedingPrecision = 1;
    EXPECT_STREQ("12.5%", ExpandBracketFunctions("[ %asg 0.125]"));
    EXPECT_STREQ("25.0%", ExpandBracketFunctions("[ %asg 0.25]"));
    g_nInbreedingPrecision = 3;
    // The value is multiplied by 100 and written with as many decimals as the preference says,
    // trailing zeros included: 0.0625 with three decimals is 6.250%.
    EXPECT_STREQ("6.250%", ExpandBracketFunctions("[ %asg 0.0625]"));
    // The rule that f leaves a zero empty comes before the percent sign, so not even "%" remains.
    EXPECT_STREQ("", ExpandBracketFunctions("[ %asf 0]"));
    g_nInbreedingPrecision = saved;
}

TEST(BracketExpansion, NumbersReadAndWriteAlikeInADecimalCommaLocale)
{
    // Copied into a string at once, because a later setlocale call may overwrite the buffer the
    // returned pointer refers to.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    // FAIL returns from the test here, before the locale or the precision has been changed, so
    // there is nothing to restore on this path.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        FAIL() << "the locale de_DE.UTF-8 is missing: run scripts/install-deps.sh";
    int precision = g_nInbreedingPrecision;
    g_nInbreedingPrecision = 2;
    // German writes 2,5 for this value. In the expressions and their results the point must stay
    // the decimal sign and the comma the grouping mark, whatever the C library's locale says.
    EXPECT_STREQ("2.5", ExpandBracketFunctions("[adf 10 4]"));
    EXPECT_STREQ("1002.25", ExpandBracketFunctions("[asf 1,000 2.25]"));
    EXPECT_STREQ("12.50%", ExpandBracketFunctions("[ %asg 0.125]"));
    EXPECT_STREQ("big", ExpandBracketFunctions("[zgt2.5,2.25,big,small]"));
    EXPECT_STREQ("3", ExpandBracketFunctions("[apn 1.5 2]"));
    g_nInbreedingPrecision = precision;
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(BracketExpansion, CurrencyUsesTheOutputFormats)
{
    // All six currency settings are globals, so they are saved here and written back after the
    // cases.
    CString positive = g_strPositiveOutputCurrencyFormat, negative = g_strNegativeOutputCurrencyFormat;
    CString symbol = g_strCurrencySymbol, group = g_strCurrencyGroupSymbol, fraction = g_strCurrencyFractionalSymbol;
    int digits = g_nCurrencyGroupDigitsCount;
    // In the format S stands for the currency symbol, X for the whole part and Y for the fraction,
    // so 3.5 is written as $3.50.
    g_strPositiveOutputCurrencyFormat = "SX.Y";
    g_strNegativeOutputCurrencyFormat = "-SX.Y";
    g_strCurrencySymbol = "$";
    g_strCurrencyGroupSymbol = ",";
    g_strCurrencyFractionalSymbol = ".";
    g_nCurrencyGroupDigitsCount = 3;
    // The kind c leaves a zero amount empty, while d writes $0.00. Amounts may come with or
    // without the symbol, and a product is rounded to the cent: 0.333 times $1.00 is $0.33.
    const Case cases[] = {
        {"[asd $1.50 2]", "$3.50"},
        {"[asc $1,000.25 $0.75]", "$1,001.00"},
        {"[asd 1,000 2.5]", "$1,002.50"},
        {"[asc]", ""},
        {"[asd]", "$0.00"},
        {"[asc $1.00 -$1.00]", ""},
        {"[apd 1.5 $2.00]", "$3.00"},
        {"[apd 0.333 $1.00]", "$0.33"},
        {"[apc 2 x]", ""},
    };
    ExpectExpansions(cases, std::size(cases));
    g_strPositiveOutputCurrencyFormat = positive;
    g_strNegativeOutputCurrencyFormat = negative;
    g_strCurrencySymbol = symbol;
    g_strCurrencyGroupSymbol = group;
    g_strCurrencyFractionalSymbol = fraction;
    g_nCurrencyGroupDigitsCount = digits;
}

TEST(BracketExpansion, TextCommands)
{
    // Positions in xm count from 1, and a length past the end is cut to what is there:
    // [xm5,9,abcdef] gives "ef". A missing or unreadable count gives empty text. A width before l
    // or r pads with blanks but never shortens, so [2labcdef] stays whole. xs takes its last
    // argument off the front of the text only if the text begins with it.
    const Case cases[] = {
        {"[xl3,abcdef]", "abc"},
        {"[xm2,3,abcdef]", "bcd"},
        {"[xm5,9,abcdef]", "ef"},
        {"[xm9,2,abcdef]", ""},
        {"[xr2,abcdef]", "ef"},
        {"[xr9,abc]", "abc"},
        {"[xl0,abc]", ""},
        {"[xl,abc]", ""},
        {"[xlx,abc]", ""},
        {"[xl3abc]", ""},
        {"[;xl2;a,b,c]", "a,"},
        {"[xl2,[cuabc]]", "AB"},
        {"[5lab]", "   ab"},
        {"[5rab]", "ab   "},
        {"[2labcdef]", "abcdef"},
        {"[lab]", "ab"},
        {"[-3lab]", "ab"},
        {"[cuabc]", "ABC"},
        {"[clABC]", "abc"},
        {"[ctred sable merle]", "Red Sable Merle"},
        {"[csRED SABLE. MERLE]", "Red sable. merle"},
        {"[cxabc]", ""},
        {"[xiRed Sable Merle]", "RSM"},
        {"[,xiRed Sable, Merle]", "RM"},
        {"[xaA1-b2 c3!]", "Abc"},
        {"[xdA1-b2 c3!]", "123"},
        {"[xnA1-b2 c3!]", "A1b2c3"},
        {"[xa[cuq]]", "cuq"},
        {"[xs,Ch. Rex,Ch. ]", "Rex"},
        {"[xs,Rex,Ch. ]", "Rex"},
        {"[xq1,2]", ""},
        {"[mSmith, John]", "Smith\x02 John"},
        {"[uLe_Mans]", "Le\x01Mans"},
    };
    ExpectExpansions(cases, std::size(cases));
}

TEST(BracketExpansion, JoiningLines)
{
    // The text is split at \r\n, \n or a lone \r, each line is trimmed, and empty lines are left
    // out. What stands before the j is the joiner, ", " by default. A line's own trailing joiner
    // mark is removed first, so "12 High St, " does not end up with two commas; with ";" as joiner
    // the comma of "b," stays.
    const Case cases[] = {
        {"[j  Smith  \r\n\r\n 12 High St, \r\nBath]", "Smith, 12 High St, Bath"},
        {"[, j a,,\nb\rc]", "a, b, c"},
        {"[; j a;;\nb,]", "a; b,"},
        {"[{v0}{b+}{t}{b-}jName\nSire]", "Name{v0}{b+}{t}{b-}Sire"},
        {"[\r\nja\n\n b ]", "a\r\nb"},
        {"[j \r\n \r\n]", ""},
        {"[j]", ""},
    };
    ExpectExpansions(cases, std::size(cases));
}

TEST(BracketExpansion, OnlyTheChosenBranchGivesText)
{
    // with Y empty the case change of X is not evaluated; with Y set it is
    EXPECT_STREQ("", ExpandBracketFunctions("[e,[cu<X>],[m]]"));
    EXPECT_STREQ("<X>v", ExpandBracketFunctions("[e,[cu<x>],[mv]]"));
    // [m] evaluates to empty text, so the part after the e is chosen, and that part is expanded
    // too: [cunone] becomes "NONE".
    EXPECT_STREQ("NONE", ExpandBracketFunctions("[e[cunone],[cu<x>],[m]]"));
    EXPECT_STREQ("low", ExpandBracketFunctions("[sa,a,[cllOw],[cuhigh]]"));
    EXPECT_STREQ("HIGH", ExpandBracketFunctions("[sa,b,[cllOw],[cuhigh]]"));
    EXPECT_STREQ("big", ExpandBracketFunctions("[zgt2,1,[clBIG],[cusmall]]"));
}

TEST(BracketExpansion, HostileTextsStayBounded)
{
    // ten thousand nested brackets
    // (the inner brackets are the prefix of "cu"; its argument keeps the
    // closing brackets, which are plain text there)
    const std::string nested = std::string(10000, '[').append("cuabc").append(10000, ']');
    // The last of the 10,000 closing brackets ends the outer group, which leaves 9,999 of them as
    // text.
    EXPECT_STREQ(("ABC" + std::string(9999, ']')).c_str(), ExpandBracketFunctions(nested.c_str()));
    std::string chain;
    for (int i = 0; i < 10000; ++i)
        chain += "[e,";
    // This innermost "x" does not occur in the expected result, because the evaluation stops long
    // before it reaches that depth.
    chain += "x";
    for (int i = 0; i < 10000; ++i)
        chain += ",y]";
    // each level appends "y"; evaluation stops 64 levels down
    EXPECT_STREQ(std::string(64, 'y').c_str(), ExpandBracketFunctions(chain.c_str()));
    // unclosed groups
    EXPECT_STREQ("a", ExpandBracketFunctions(("a" + std::string(10000, '[')).c_str()));
    // huge repeat counts
    CString padded = ExpandBracketFunctions("[4000000000lx][999999999rx]");
    // The output is cut at 262,144 characters and not refused. The first width is larger than a
    // signed 32-bit number can hold, so it must not wrap into a small or negative one.
    EXPECT_EQ(256 * 1024, padded.GetLength());
    EXPECT_STREQ("", ExpandBracketFunctions("[xm99999999999,99999999999,abc]"));
    // placeholders multiplying at every level
    std::string growth = "x";
    // Each level puts its inner result in place of ten placeholders, so twelve levels would turn
    // the one "x" into 10 to the power of 12 characters without the limit.
    for (int i = 0; i < 12; ++i)
        growth = "[e,%%%%%%%%%%," + growth + "]";
    CString grown = ExpandBracketFunctions(growth.c_str());
    EXPECT_EQ(256 * 1024, grown.GetLength());
    // evaluations nested to the limit still work
    std::string legal;
    // 60 levels, just below the limit of 64, so that a lower limit that breaks deep but valid
    // texts would be noticed here.
    for (int i = 0; i < 60; ++i)
        legal += "[cl";
    legal += "ABC" + std::string(60, ']');
    EXPECT_STREQ("abc", ExpandBracketFunctions(legal.c_str()));
}

TEST(BracketExpansion, EvalTakesOneExpression)
{
    // The expression is passed without its outer brackets. Groups inside it are still expanded: in
    // cu[xaa1b] the xa gives "ab", which becomes "AB".
    EXPECT_STREQ("ABC", EvalBracketFunction("cuabc"));
    EXPECT_STREQ("", EvalBracketFunction(""));
    // A null pointer is treated like an empty text, here and in ExpandBracketFunctions below.
    EXPECT_STREQ("", EvalBracketFunction(nullptr));
    EXPECT_STREQ("AB", EvalBracketFunction("cu[xaa1b]"));
    EXPECT_STREQ("", ExpandBracketFunctions(nullptr));
}

} // namespace
