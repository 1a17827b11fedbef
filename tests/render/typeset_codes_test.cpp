// The typesetter's brace-code readers and the plain text of mark-up.
#include "render/typeset_codes.h"

#include <gtest/gtest.h>

// The argument must match as a whole: "+" or nothing gives 1, "-" gives -1, and anything else 0.
// Blanks are not trimmed, so "+ " counts as neither.
TEST(TypesetCodes, SwitchArguments)
{
    const struct {
        const char* argument;
        int expected;
    } cases[] = {
        {"+", 1}, {"", 1}, {"-", -1}, {"1", 0}, {"++", 0}, {"+ ", 0}, {" -", 0}, {"x", 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ParseTypesetSwitch(test.argument), test.expected) << '"' << test.argument << '"';
}

// Points are returned as they are and percentages times 256, so +20% is 5120. Points stop at 254,
// which keeps them apart from the smallest percentage, 256. Characters that are not digits are
// passed over, so "+1x2" reads as 12. A lone "-" takes back a change, while a lone "+", a zero, a
// number without a sign or one too large is ignored.
TEST(TypesetCodes, SizeChangeArguments)
{
    const struct {
        const char* argument;
        ETypesetSizeCode code;
        int change;
    } cases[] = {
        {"", TYPESET_SIZE_PUSH, 1},
        {"+2", TYPESET_SIZE_PUSH, 2},
        {"-3", TYPESET_SIZE_PUSH, -3},
        {"-", TYPESET_SIZE_POP, 0},
        {"+20%", TYPESET_SIZE_PUSH, 20 * 256},
        {"-%50", TYPESET_SIZE_PUSH, -50 * 256},
        {"+1x2", TYPESET_SIZE_PUSH, 12},
        {"+254", TYPESET_SIZE_PUSH, 254},
        {"+255", TYPESET_SIZE_IGNORED, 0},
        {"+300", TYPESET_SIZE_IGNORED, 0},
        {"+0", TYPESET_SIZE_IGNORED, 0},
        {"+", TYPESET_SIZE_IGNORED, 0},
        {"5", TYPESET_SIZE_IGNORED, 0},
        {"+99999999999999999999", TYPESET_SIZE_IGNORED, 0},
    };
    for (const auto& test : cases) {
        int change = 0;
        EXPECT_EQ(ParseTypesetSizeChange(test.argument, &change), test.code) << test.argument;
        // The change has a meaning only when one is pushed; for the other codes it is not
        // compared.
        if (test.code == TYPESET_SIZE_PUSH) {
            EXPECT_EQ(change, test.change) << test.argument;
        }
    }
}

// Each change works on the result of the one before: 10 + 2 = 12, then 50 % of 12 adds 6 and gives
// 18, where the opposite order would give 17. The result lies between 4 and 100 points, even for a
// base of 2 with no changes at all.
TEST(TypesetCodes, SizesApplyInOrderAndClamp)
{
    const struct {
        int base;
        std::vector<int> changes;
        int expected;
    } cases[] = {
        {10, {}, 10},
        {10, {20 * 256}, 12},    // +20 %
        {10, {2, 50 * 256}, 18}, // points first, then the percentage of the result
        {10, {-15 * 256}, 9},    // 10 x 15 / 100 = 1 (toward zero)
        {10, {-9}, 4},           // below 4 points
        {90, {20}, 100},         // above 100 points
        {2, {}, 4},
        {50, {254 * 256, 254}, 100}, // the largest changes stay clamped
    };
    for (const auto& test : cases) {
        CArrayEx<int> changes;
        for (int change : test.changes)
            changes.Add(change);
        EXPECT_EQ(ApplyTypesetSizeChanges(test.base, changes), test.expected) << test.base;
    }
}

// One number sets the interval, several items make a list of stops, and an empty, zero or
// unreadable argument clears the tabs. Stops must rise: "5,3,10" ends at the 3 and keeps only 5,
// and "0,5" gives an empty list yet still counts as stops. Empty items are dropped. The interval
// stays at its earlier 8 unless a new one is read.
TEST(TypesetCodes, TabStopArguments)
{
    const struct {
        const char* argument;
        ETypesetTabCode code;
        int interval;
        std::vector<int> stops;
    } cases[] = {
        {"19", TYPESET_TABS_INTERVAL, 19, {}},  {"", TYPESET_TABS_CLEAR, 8, {}},
        {"0", TYPESET_TABS_CLEAR, 8, {}},       {"x", TYPESET_TABS_CLEAR, 8, {}},
        {"5,3,10", TYPESET_TABS_STOPS, 8, {5}}, {" 4 , 9 ,, 20 ", TYPESET_TABS_STOPS, 8, {4, 9, 20}},
        {"0,5", TYPESET_TABS_STOPS, 8, {}},     {"3,(4,5),9", TYPESET_TABS_STOPS, 8, {3}},
        {"7,", TYPESET_TABS_INTERVAL, 7, {}}, // one item once the empty one is dropped
    };
    for (const auto& test : cases) {
        int interval = 8;
        CArrayEx<int> stops;
        // The 99 must not show up in the result, which proves that the stops replace the old list
        // and are not added to it.
        stops.Add(99); // a list from before
        const ETypesetTabCode code = ParseTypesetTabStops(test.argument, &interval, &stops);
        EXPECT_EQ(code, test.code) << test.argument;
        EXPECT_EQ(interval, test.interval) << test.argument;
        if (code == TYPESET_TABS_STOPS) {
            std::vector<int> read(stops.GetData(), stops.GetData() + stops.GetSize());
            EXPECT_EQ(read, test.stops) << test.argument;
        }
    }
}

// A code in braces disappears with its contents, and an opening brace that is never closed takes
// the rest of the text with it, while a lone closing brace stays. An underscore becomes a space;
// the characters 1 and 2 stand for a real underscore and a real comma.
TEST(TypesetCodes, PlainTextFromMarkup)
{
    const struct {
        const char* markup;
        const char* plain;
    } cases[] = {
        {"", ""},
        {"plain words", "plain words"},
        {"{b+}Bold{b-} and {}plain", "Bold and plain"},
        {"a_b", "a b"},
        {"x\x01y\x02z", "x_y,z"},
        {"kept {b+ dropped", "kept "},
        {"close} only", "close} only"},
        {"{fTimes New Roman,30,Bold}Title{T19}{t}2", "Title2"},
    };
    for (const auto& test : cases)
        EXPECT_STREQ(PlainTextFromMarkup(test.markup), test.plain) << test.markup;
    EXPECT_STREQ(PlainTextFromMarkup(nullptr), "");
    // Unmasking alone replaces only those two characters. The underscore already in the text
    // stays, where PlainTextFromMarkup would turn it into a space.
    EXPECT_STREQ(UnmaskTypesetText("\x01\x02_"), "_,_");
}
