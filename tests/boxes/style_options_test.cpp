// Style-options sets and field settings: their text forms read back equal,
// the older forms, and the texts that are refused.
#include "boxes/style_field_setting.h"
#include "boxes/style_options.h"
#include "foundation/string_array_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how style-options sets and single field settings are written to text and read back, and
// how option keys map to mask bits. A set consists of four 64-bit masks, a list of field settings
// kept as encoded texts, and a default anchor; its text form is an encoded string array in which
// the settings are a nested array. SettingText and OptionsOf build valid values through the
// classes, whereas Encode assembles raw item lists, so that a test can get one item wrong at a
// time. Loading tests fill the target with other values first, to show what a load replaces and
// what it leaves.
std::string SettingText(int key, const char* label, int anchor, int useLabel, int showEmpty)
{
    CStyleFieldSetting setting(anchor);
    setting.m_nKey = key;
    setting.m_strLabel = label;
    setting.m_nUseCustomLabel = useLabel;
    setting.m_nShowWhenEmpty = showEmpty;
    return setting.SaveToString().GetString();
}

// Writes the members directly instead of selecting keys, so a case can hold any bit pattern and
// also setting texts that cannot be read.
CStyleOptions OptionsOf(ULONGLONG m0, ULONGLONG m1, ULONGLONG m2, ULONGLONG m3, std::vector<std::string> settings,
                        int anchor)
{
    CStyleOptions options;
    options.m_aMasks[0] = m0;
    options.m_aMasks[1] = m1;
    options.m_aMasks[2] = m2;
    options.m_aMasks[3] = m3;
    for (const std::string& setting : settings)
        options.m_fieldSettings.Add(setting.c_str());
    options.m_nDefaultAnchor = anchor;
    return options;
}

// Bypasses SaveToString, so the number of items, the leading letter and the single values can be
// chosen freely.
std::string Encode(std::vector<std::string> items)
{
    CStringArray array;
    for (const std::string& item : items)
        array.Add(item.c_str());
    return EncodeStringArray(array).GetString();
}

TEST(StyleOptions, NewAndClearedSets)
{
    CStyleOptions options;
    for (ULONGLONG mask : options.m_aMasks)
        EXPECT_EQ(0U, mask);
    EXPECT_EQ(0, options.m_fieldSettings.GetSize());
    EXPECT_EQ(8, options.m_nDefaultAnchor);

    // Every part differs from a new set here, so whatever Clear resets or keeps can be seen.
    options = OptionsOf(1, 2, 3, 4, {SettingText(1, "x", 2, 1, 0)}, 3);
    options.Clear();
    EXPECT_TRUE(options == OptionsOf(0, 0, 0, 0, {}, 3)) << "clearing keeps the default anchor";
}

TEST(StyleOptions, EmptySetTextForm)
{
    CStringArray items;
    ASSERT_TRUE(DecodeStringArray(CStyleOptions().SaveToString(), items));
    // Seven items: the leading "a", four masks, the settings and the default anchor, whose value 8
    // is written as "sw". An empty settings list is still an encoded array, not an empty item.
    const std::vector<std::string> expected = {"a", "0", "0", "0", "0", EncodeStringArray(CStringArray()).GetString(),
                                               "sw"};
    ASSERT_EQ(expected.size(), static_cast<size_t>(items.GetSize()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], items[static_cast<INT_PTR>(i)].GetString()) << i;
}

TEST(StyleOptions, SetsReadBackEqualAndWriteBackByteIdentical)
{
    const ULONGLONG all = ~0ULL;
    // Covers the highest and lowest bit of a mask and labels with commas, tildes, quotes' worth of
    // other letters and line breaks, which must survive two levels of encoding. The texts "not a
    // setting" and "" are kept as they are: loading a set does not check whether its settings can
    // be read.
    const std::vector<CStyleOptions> cases = {
        OptionsOf(0, 0, 0, 0, {}, 8),
        OptionsOf(all, all, all, all, {}, 0),
        OptionsOf(1ULL << 63, 1, 0x8000000000000001ULL, 1ULL << 38, {}, 4),
        OptionsOf(0x8000000E, 0, 0, 0x0000004000000000ULL,
                  {SettingText(1, "Breed, kind", 3, 1, 2), SettingText(255, "", 0, 0, 1), "not a setting", ""}, 6),
        OptionsOf(0xF, 0, 0, 0, {SettingText(0, "Zü: ~Term~ \r\n", 8, 2, 2)}, 1),
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const CString text = cases[c].SaveToString();
        // Old masks, settings and anchor must be gone after loading; a leftover "old" setting
        // would break the comparison below.
        CStyleOptions back = OptionsOf(5, 5, 5, 5, {"old"}, 2);
        ASSERT_TRUE(back.LoadFromString(text)) << c;
        EXPECT_TRUE(back == cases[c]) << c;
        EXPECT_STREQ(text, back.SaveToString()) << c;
        CStyleOptions copy;
        copy.Copy(back);
        EXPECT_TRUE(copy == cases[c]) << c;
    }
}

TEST(StyleOptions, DamagedTextsAreRefused)
{
    const std::string settings = Encode({SettingText(1, "", 8, 0, 0)});
    struct Case {
        std::string text;
        ULONGLONG mask0AfterFailure; // what was read before the failing item stays
    };
    // Items are read in order and reading stops at the first bad one. A wrong item count or
    // leading letter is found before any mask is read, which leaves mask 0 at 0. With "q" as the
    // third mask, "1F" has already been stored, so 0x1F remains. The setting list and the anchor
    // come last and leave the same trace.
    const std::vector<Case> cases = {
        {"", 0},
        {"not a codec", 0},
        {Encode({"a", "1", "0", "0", "0", settings}), 0},
        {Encode({"a", "1", "0", "0", "0", settings, "sw", "x"}), 0},
        {Encode({"b", "1", "0", "0", "0", settings, "sw"}), 0},
        {Encode({"a", "zz", "0", "0", "0", settings, "sw"}), 0},
        {Encode({"a", "1F", "0", "q", "0", settings, "sw"}), 0x1F},
        {Encode({"a", "1F", "0", "0", "0", "damaged", "sw"}), 0x1F},
        {Encode({"a", "1F", "0", "0", "0", settings, "middle"}), 0x1F},
        {Encode({"a", "1F", "0", "0", "0", settings, ""}), 0x1F},
    };
    for (const Case& c : cases) {
        // Mask 0 starts at 7, so an expected 0 proves that a refused text still clears the old
        // masks. The anchor, by contrast, keeps its 2.
        CStyleOptions options = OptionsOf(7, 7, 7, 7, {"x"}, 2);
        EXPECT_FALSE(options.LoadFromString(c.text.c_str())) << c.text;
        EXPECT_EQ(c.mask0AfterFailure, options.m_aMasks[0]) << c.text;
        EXPECT_EQ(2, options.m_nDefaultAnchor) << c.text;
    }
}

TEST(StyleOptions, OlderForms)
{
    struct Case {
        const char* name;
        std::vector<const char*> texts; // one text: number or mask form; four: the masks
        bool number;
        BOOL ok;
        CStyleOptions expected;
    };
    // The number form is decimal and just its low 32 bits count: 4294967297 is 2^32 + 1 and gives
    // mask 1. The mask forms are hexadecimal in either case. A failure leaves the masks read so
    // far, so a bad third mask gives 1, 2, 0, 0. Old settings are dropped and the default anchor 5
    // is kept, whether loading succeeds or not.
    const std::vector<Case> cases = {
        {"number", {"4294967297"}, true, TRUE, OptionsOf(1, 0, 0, 0, {}, 5)},
        {"number 0", {"0"}, true, TRUE, OptionsOf(0, 0, 0, 0, {}, 5)},
        {"number all low bits", {"4294967295"}, true, TRUE, OptionsOf(0xFFFFFFFF, 0, 0, 0, {}, 5)},
        {"not a number", {"12a"}, true, FALSE, OptionsOf(0, 0, 0, 0, {}, 5)},
        {"negative number", {"-3"}, true, FALSE, OptionsOf(0, 0, 0, 0, {}, 5)},
        {"empty number", {""}, true, FALSE, OptionsOf(0, 0, 0, 0, {}, 5)},
        {"mask", {"FFFFFFFFFFFFFFFF"}, false, TRUE, OptionsOf(~0ULL, 0, 0, 0, {}, 5)},
        {"mask lower case", {"80000000e"}, false, TRUE, OptionsOf(0x80000000EULL, 0, 0, 0, {}, 5)},
        {"bad mask", {"xyz"}, false, FALSE, OptionsOf(0, 0, 0, 0, {}, 5)},
        {"masks", {"1", "2", "3", "8000000000000000"}, false, TRUE, OptionsOf(1, 2, 3, 1ULL << 63, {}, 5)},
        {"bad third mask", {"1", "2", "?", "4"}, false, FALSE, OptionsOf(1, 2, 0, 0, {}, 5)},
    };
    for (const Case& c : cases) {
        CStyleOptions options = OptionsOf(9, 9, 9, 9, {"x"}, 5);
        BOOL ok = FALSE;
        if (c.texts.size() == 4)
            ok = options.LoadFromMasks(c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
        else if (c.number)
            ok = options.LoadFromNumber(c.texts[0]);
        else
            ok = options.LoadFromMask(c.texts[0]);
        EXPECT_EQ(c.ok, ok) << c.name;
        EXPECT_TRUE(options == c.expected) << c.name;
    }
}

TEST(StyleOptions, EqualityLooksAtEveryPart)
{
    const std::string first = SettingText(1, "", 8, 0, 0);
    const std::string second = SettingText(2, "", 8, 0, 0);
    const CStyleOptions base = OptionsOf(1, 2, 3, 4, {first, second}, 8);
    EXPECT_TRUE(base == OptionsOf(1, 2, 3, 4, {first, second}, 8));
    // The first entry has the same settings in swapped order. It must count as different, since
    // that order decides the order of the fields.
    const std::vector<CStyleOptions> different = {
        OptionsOf(1, 2, 3, 4, {second, first}, 8), OptionsOf(1, 2, 3, 4, {first}, 8),
        OptionsOf(1, 2, 3, 4, {first, second}, 7), OptionsOf(0, 2, 3, 4, {first, second}, 8),
        OptionsOf(1, 2, 3, 5, {first, second}, 8),
    };
    for (size_t c = 0; c < different.size(); ++c)
        EXPECT_FALSE(base == different[c]) << c;
}

TEST(StyleOptions, KeysAndTheirMasks)
{
    struct Case {
        int key;
        int mask;
        ULONGLONG bit;
    };
    // The mask index is key / 64 and the bit is key % 64: 230 = 3 * 64 + 38 lies in mask 3 at bit
    // 38. Keys run from 0 to 255.
    const std::vector<Case> cases = {{0, 0, 1},   {31, 0, 1ULL << 31},  {63, 0, 1ULL << 63}, {64, 1, 1},
                                     {130, 2, 4}, {230, 3, 1ULL << 38}, {255, 3, 1ULL << 63}};
    for (const Case& c : cases) {
        CStyleOptions options;
        options.SelectKey(c.key);
        EXPECT_EQ(c.bit, options.m_aMasks[c.mask]) << c.key;
        EXPECT_TRUE(options.IsKeySelected(c.key)) << c.key;
        EXPECT_EQ(c.key, OptionKeyOfMasks(options.m_aMasks)) << c.key;
        // Deselecting must take away exactly the bit that was set, leaving a set equal to a new
        // one.
        options.SelectKey(c.key, FALSE);
        EXPECT_TRUE(options == CStyleOptions()) << c.key;
    }
    // With several bits set the lowest key wins: 0x30 in mask 1 has bit 4 as its lowest, giving 64
    // + 4 = 68, ahead of key 192 in mask 3.
    const ULONGLONG several[4] = {0, 0x30, 0, 1};
    EXPECT_EQ(68, OptionKeyOfMasks(several));
    // The first argument is the low half and the second the high half, so bit 1 of the high half
    // is 32 + 1 = 33.
    EXPECT_EQ(33, LowestSetBit64(0, 2));
    EXPECT_EQ(0, LowestSetBit64(0xFFFFFFFF, 0));

    CStyleOptions special;
    EXPECT_FALSE(ExcludesParentLabel(special) || HasPictureAboveName(special) || HasPedigreeOfBeforeName(special));
    special.SelectKey(64);
    special.SelectKey(30);
    special.SelectKey(230);
    EXPECT_TRUE(ExcludesParentLabel(special) && HasPictureAboveName(special) && HasPedigreeOfBeforeName(special));
}

TEST(StyleFieldSetting, SettingsReadBackEqual)
{
    struct Case {
        int key;
        const char* label;
        int anchor;
        int useLabel;
        int showEmpty;
    };
    // The last two values are not plain booleans: 2 is a third state that has to survive as well.
    const std::vector<Case> cases = {
        {0, "", 0, 0, 0},    {255, "Reg. No., first", 8, 1, 1}, {30, "Zü\r\nx", 4, 2, 2}, {12, "a,b,c", 5, 1, 0},
        {200, " ", 6, 0, 2},
    };
    for (const Case& c : cases) {
        const std::string text = SettingText(c.key, c.label, c.anchor, c.useLabel, c.showEmpty);
        CStyleFieldSetting back;
        ASSERT_TRUE(back.LoadFromString(text.c_str())) << text;
        EXPECT_EQ(c.key, back.m_nKey);
        EXPECT_STREQ(c.label, back.m_strLabel);
        EXPECT_EQ(c.anchor, back.m_nAnchor);
        EXPECT_EQ(c.useLabel, back.m_nUseCustomLabel);
        EXPECT_EQ(c.showEmpty, back.m_nShowWhenEmpty);
        EXPECT_EQ(text, back.SaveToString().GetString());
    }
    // Fixes the item order: leading letter, key, label, anchor, custom-label flag, show-when-empty
    // flag. Anchor 1 is written as "n".
    CStringArray items;
    ASSERT_TRUE(DecodeStringArray(SettingText(7, "L", 1, 1, 0).c_str(), items));
    ASSERT_EQ(6, items.GetSize());
    EXPECT_STREQ("a", items[0]);
    EXPECT_STREQ("7", items[1]);
    EXPECT_STREQ("n", items[3]);
    EXPECT_STREQ("t", items[4]);
    EXPECT_STREQ("f", items[5]);
}

TEST(StyleFieldSetting, DamagedSettingsAreRefusedAndLeaveAResetSetting)
{
    // Exactly six items are needed, the key must be a whole decimal number from 0 to 255, and
    // anchor and flags must be known words. An empty flag is refused, while an empty label is
    // valid and stands in each of the encoded cases.
    const std::vector<std::string> cases = {
        "",
        "garbage",
        Encode({"a", "300", "", "sw", "f", "f"}),
        Encode({"a", "256", "", "sw", "f", "f"}),
        Encode({"a", "-1", "", "sw", "f", "f"}),
        Encode({"a", "1x", "", "sw", "f", "f"}),
        Encode({"a", "", "", "sw", "f", "f"}),
        Encode({"b", "1", "", "sw", "f", "f"}),
        Encode({"a", "1", "", "sw", "f"}),
        Encode({"a", "1", "", "sw", "f", "f", "f"}),
        Encode({"a", "1", "", "up", "f", "f"}),
        Encode({"a", "1", "", "sw", "x", "f"}),
        Encode({"a", "1", "", "sw", "f", ""}),
    };
    for (const std::string& text : cases) {
        CStyleFieldSetting setting;
        // Neither value is what a reset leaves, so the -1 and 8 below show that a failed load
        // resets the setting instead of keeping the old one.
        setting.m_nKey = 5;
        setting.m_nAnchor = 2;
        EXPECT_FALSE(setting.LoadFromString(text.c_str())) << text;
        EXPECT_EQ(-1, setting.m_nKey) << text;
        EXPECT_EQ(8, setting.m_nAnchor) << text;
    }
}

TEST(StyleOptions, DetailsKindLetters)
{
    const char* const letters[] = {"i", "u", "a", "s", "c"};
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_STREQ(letters[kind], DetailsKindLetter(kind));
        EXPECT_EQ(kind, DetailsKindFromLetter(letters[kind]));
    }
    // Out of range gives an empty letter, and reading an empty letter gives -1, so an invalid kind
    // never turns into a valid one.
    EXPECT_STREQ("", DetailsKindLetter(5));
    EXPECT_EQ(-1, DetailsKindFromLetter("x"));
    EXPECT_EQ(-1, DetailsKindFromLetter(""));
}

} // namespace
