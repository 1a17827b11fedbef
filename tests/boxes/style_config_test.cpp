// The details-text and ancestor-cell option tables as the option sheet and
// the mark-up generators see them, their help tips, and the default option
// sets and presets.
#include "boxes/style_config_info.h"
#include "boxes/style_option_presets.h"
#include "foundation/term_expansion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Expected texts are written with the same ~terms~ as the tables and expanded here, so the tests
// hold whatever wording the terms currently have. The result is copied into a std::string before
// the temporary CString goes.
std::string X(const char* text) { return ExpandTermsText(text).GetString(); }

// The tables as the program builds them before any database gave its user
// field names (a database opened by another test may have given them).
void ForgetUserFieldNames()
{
    // Both the terms and the tables built from them have to go. The tests look up rows straight
    // after this call, so they rely on the table getters filling a cleared table again.
    GetAncestorStyleTerms().RemoveAll();
    GetDetailsStyleTerms().RemoveAll();
    GetAncestorStyleConfig().Clear();
    GetDetailsStyleConfig().Clear();
}

// Keys come out in ascending order, whatever order they were selected in, so the expected lists in
// the preset tests have to be written in ascending order too.
std::vector<int> SelectedKeys(const CStyleOptions& options)
{
    std::vector<int> keys;
    for (int key = 0; key < STYLE_OPTION_KEY_COUNT; ++key) {
        if (options.IsKeySelected(key))
            keys.push_back(key);
    }
    return keys;
}

TEST(StyleConfig, TabsAndOptionCounts)
{
    struct Case {
        const char* name;
        // A reference, so that each case reads the shared table itself and not a copy. The const
        // of the case does not extend to the table it refers to.
        CStyleConfigInfo& config;
        std::vector<int> counts;
    };
    const std::vector<Case> cases = {
        {"details", GetDetailsStyleConfig(), {16, 24, 25}},
        {"ancestor", GetAncestorStyleConfig(), {17, 16, 25}},
    };
    for (const Case& c : cases) {
        CArray<int, int> counts;
        CStringArray names;
        c.config.GetTabs(counts, names);
        // Stops the test here, because the loop below indexes both arrays up to 2.
        ASSERT_EQ(3, counts.GetSize()) << c.name;
        const char* const tabNames[] = {"General", "Br/Own", "User"};
        int total = 0;
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(c.counts[static_cast<size_t>(t)], counts[t]) << c.name << t;
            EXPECT_STREQ(tabNames[t], names[t]) << c.name << t;
            total += counts[t];
        }
        // The tabs have to account for the whole table: 16 + 24 + 25 = 65 options for the details
        // and 17 + 16 + 25 = 58 for the ancestor cells.
        EXPECT_EQ(total, c.config.GetOptionCount()) << c.name;
        std::set<int> keys;
        for (int i = 0; i < c.config.GetOptionCount(); ++i) {
            const int key = c.config.GetOptionKey(i);
            // The insertion reports false for a key seen before. Keys must be unique within a
            // table, or FindOptionOfKey could not lead back to the same option, as the next check
            // demands.
            EXPECT_TRUE(keys.insert(key).second) << c.name << " key " << key << " twice";
            EXPECT_EQ(i, c.config.FindOptionOfKey(key));
            EXPECT_TRUE(c.config.IsOptionEnabled(i, FALSE));
        }
    }
    EXPECT_EQ(65, GetDetailsStyleConfig().GetOptionCount());
    EXPECT_EQ(58, GetAncestorStyleConfig().GetOptionCount());
}

TEST(StyleConfig, OptionRows)
{
    // The rows for user fields, such as 231, expect the built-in name "AnimalUser1Name", which a
    // name taken from a database would replace.
    ForgetUserFieldNames();
    struct Case {
        bool ancestor;
        // A key has its meaning within one table: 30 is the breeder/owner choice with address in
        // the details, but "Picture Above Name" in the ancestor cells. That is why each case also
        // says which table it means.
        int key;
        std::string label;
        std::string shortLabel;
        // In the rows below, options that bring in no field of their own have the mark-up "!" and
        // an empty short label. Ancestor rows carry a %s in front of each field name, so "<Sex>"
        // of the details is "<%sSex>" there.
        const char* markup;
        UINT flags;
        // This and the three members after it are filled just for the paired breeder/owner rows,
        // 36, 30 and 35, which describe a second field with its own label, mark-up and test. The
        // other rows expect them empty.
        const char* test1;
        std::string shortLabel2;
        const char* markup2;
        const char* test2;
    };
    const std::vector<Case> cases = {
        {false, 31, "Include Field Labels", "", "!", 1, "", "", "", ""},
        {false, 230, X("Include '~Pedigree~ ~Of~' Before Name"), "", "!", 0, "", "", "", ""},
        {false, 28, X("~Sex~"), X("~Sex~"), "<Sex>", 2, "", "", "", ""},
        {false, 0, X("~AnimalTitle~"), X("~AnimalTitle~"), "<Title>", 2, "", "", "", ""},
        {false, 2, X("~Colour~"), X("~Colour~"), "[s<Variety>,Standard,,<Variety>]", 0, "", "", "", ""},
        {false, 3, X("~DateOfBirth~"), X("~DOB~"), "<DateOfBirth>", 2, "", "", "", ""},
        {false, 6, X("~StudBook~ ~ShortNumber~"), X("~StudBook~"), "<StudBook>", 2, "", "", "", ""},
        {false, 11, X("~InbreedingCoefficient~"), X("~ShortInbreedingCoefficient~"), "<InbreedingCoefficient>", 2, "",
         "", "", ""},
        {false, 10, X("~Length~"), X("~Length~"), "<Length>", 0, "", "", "", ""},
        {false, 20, X("~Breeder~"), X("~Breeder~"), "<BreederFullName>", 1 | 2 | 0x40, "", "", "", ""},
        {false, 21, X("~Breeder~ & ~Phone~"), X("~Breeder~"),
         "[j<BreederFullName>[e,\r\n[m~Phone~]: ,[m<BreederPhone>]]]", 0, "", "", "", ""},
        {false, 22, X("~Breeder~ & ~Address~"), X("~Breeder~"), "[j<BreederFullName>\r\n<BreederAddress>]", 0, "", "",
         "", ""},
        {false, 23, X("~Breeder~ & Net"), X("~Breeder~"),
         "[j<BreederFullName>[e,\r\n[m~Email~]: ,[u<BreederEmail>]][e,\r\n[m~Web~]: ,[u<BreederWebsite>]]]", 0, "", "",
         "", ""},
        {false, 27, X("~Breeder~ - Full Details"), X("~Breeder~"),
         "[j<BreederFullName>\r\n<BreederAddress>[e,\r\n[m~Phone~]: ,[m<BreederPhone>]][e,\r\n[m~Email~]: "
         ",[u<BreederEmail>]][e,\r\n[m~Web~]: ,[u<BreederWebsite>]]]",
         0x80, "", "", "", ""},
        {false, 12, X("~Owner~"), X("~Owner~"), "<OwnerFullName>", 2 | 0x40, "", "", "", ""},
        {false, 16, X("~Owner~ & ~Address~ & ~Phone~"), X("~Owner~"),
         "[j<OwnerFullName>\r\n<OwnerAddress>[e,\r\n[m~Phone~]: ,[m<OwnerPhone>]]]", 0, "", "", "", ""},
        {false, 36, X("~Breeder~/~Owner~"), X("~Breeder~"), "<BreederFullName>", 2 | 0x40, "<BreederFullName>",
         X("~Owner~"), "<OwnerFullName>", "<OwnerFullName>"},
        {false, 30, X("~Breeder~/~Owner~ & ~Address~"), X("~Breeder~"), "[j<BreederFullName>\r\n<BreederAddress>]", 0,
         "<BreederFullName>", X("~Owner~"), "[j<OwnerFullName>\r\n<OwnerAddress>]", "<OwnerFullName>"},
        {false, 35, X("~Breeder~/~Owner~ - Full Details"), X("~Breeder~"),
         "[j<BreederFullName>\r\n<BreederAddress>[e,\r\n[m~Phone~]: ,[m<BreederPhone>]][e,\r\n[m~Email~]: "
         ",[u<BreederEmail>]][e,\r\n[m~Web~]: ,[u<BreederWebsite>]]]",
         0x80, "<BreederFullName>", X("~Owner~"),
         "[j<OwnerFullName>\r\n<OwnerAddress>[e,\r\n[m~Phone~]: ,[m<OwnerPhone>]][e,\r\n[m~Email~]: "
         ",[u<OwnerEmail>]][e,\r\n[m~Web~]: ,[u<OwnerWebsite>]]]",
         "<OwnerFullName>"},
        {false, 231, "AnimalUser1Name", "AnimalUser1Name", "<User1>", 1, "", "", "", ""},
        {false, 236, "AnimalUserDate1Name", "AnimalUserDate1Name", "<UserDate1>", 2, "", "", "", ""},
        {false, 255, "AnimalUserCount5Name", "AnimalUserCount5Name", "<UserCount5>", 0, "", "", "", ""},
        {true, 31, "Include Field Labels", "", "!", 1, "", "", "", ""},
        {true, 64, X("Exclude '~Father~'/'~Mother~' Label"), "", "!", 0, "", "", "", ""},
        {true, 30, "Picture Above Name", "", "!", 2, "", "", "", ""},
        {true, 28, X("~Sex~"), X("~Sex~"), "<%sSex>", 2, "", "", "", ""},
        {true, 2, X("~Colour~"), X("~Colour~"), "[s<%sVariety>,Standard,,<%sVariety>]", 0, "", "", "", ""},
        {true, 20, X("~Breeder~"), X("~Breeder~"), "<%sBreederFullName>", 1 | 2 | 0x40, "", "", "", ""},
        {true, 22, X("~Breeder~ & ~Address~"), X("~Breeder~"), "[j<%sBreederFullName>\r\n<%sBreederAddress>]", 0, "",
         "", "", ""},
        {true, 19, X("~Owner~ - Full Details"), X("~Owner~"),
         "[j<%sOwnerFullName>\r\n<%sOwnerAddress>[e,\r\n[m~Phone~]: ,[m<%sOwnerPhone>]][e,\r\n[m~Email~]: "
         ",[u<%sOwnerEmail>]][e,\r\n[m~Web~]: ,[u<%sOwnerWebsite>]]]",
         0x80, "", "", "", ""},
        {true, 231, "AnimalUser1Name", "AnimalUser1Name", "<%sUser1>", 1, "", "", "", ""},
        {true, 246, "AnimalUserCurrency1Name", "AnimalUserCurrency1Name", "<%sUserCurrency1>", 2, "", "", "", ""},
    };
    for (const Case& c : cases) {
        const CStyleConfigInfo& config = c.ancestor ? GetAncestorStyleConfig() : GetDetailsStyleConfig();
        const int i = config.FindOptionOfKey(c.key);
        // A key that is not found gives -1, which must not reach the getters below as an index.
        ASSERT_GE(i, 0) << c.ancestor << " " << c.key;
        const std::string where = std::string(c.ancestor ? "ancestor " : "details ") + std::to_string(c.key);
        EXPECT_EQ(c.label, config.GetLabel(i).GetString()) << where;
        EXPECT_EQ(c.shortLabel, config.GetShortLabel(i).GetString()) << where;
        // The expected mark-up is a plain character pointer, so the texts are compared with STREQ;
        // EXPECT_EQ would compare addresses. The labels are std::string and can use EXPECT_EQ.
        EXPECT_STREQ(c.markup, config.GetMarkup(i)) << where;
        EXPECT_EQ(c.flags, config.GetFlags(i)) << where;
        EXPECT_STREQ(c.test1, config.GetTest1(i)) << where;
        EXPECT_EQ(c.shortLabel2, config.GetShortLabel2(i).GetString()) << where;
        EXPECT_STREQ(c.markup2, config.GetMarkup2(i)) << where;
        EXPECT_STREQ(c.test2, config.GetTest2(i)) << where;
    }
    // Asks each table for a key that belongs to the other one, which must give -1 and not some
    // neighbouring option.
    EXPECT_EQ(-1, GetAncestorStyleConfig().FindOptionOfKey(36)) << "ancestor cells have no breeder/owner group";
    EXPECT_EQ(-1, GetDetailsStyleConfig().FindOptionOfKey(64));
}

TEST(StyleConfig, GroupsAndKeysInTableOrder)
{
    const CStyleConfigInfo& details = GetDetailsStyleConfig();
    // The order of the table, not of the keys, decides how options are shown and described. These
    // 40 keys are the 16 of the General tab followed by the 24 of Br/Own.
    const std::vector<int> expected = {31, 230, 28, 29, 0,  1,  2,  3,  4,  6,  5,  11, 7,  9,  8,  10, 20, 21, 22, 23,
                                       24, 25,  26, 27, 12, 13, 14, 15, 16, 17, 18, 19, 36, 37, 30, 32, 38, 33, 34, 35};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], details.GetOptionKey(static_cast<int>(i))) << i;
    // The 25 user fields fill the rest of the table with consecutive keys, from 231 at index 40 to
    // 255 at index 64.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(231 + i, details.GetOptionKey(40 + i)) << i;
    // Given a text beforehand, so that the check below shows that HasSeparatorBefore really wrote
    // the empty caption. A caller that does not want the caption passes nullptr, as for option 1.
    CString separator = "unchanged";
    EXPECT_TRUE(details.HasSeparatorBefore(2, &separator));
    EXPECT_STREQ("", separator);
    EXPECT_FALSE(details.HasSeparatorBefore(1, nullptr));
    CString tab;
    // General holds options 0 to 15, so option 16, plain Breeder with key 20, is the first of the
    // next tab, and option 17 starts none.
    EXPECT_TRUE(details.StartsTab(16, &tab));
    EXPECT_STREQ("Br/Own", tab);
    EXPECT_FALSE(details.StartsTab(17, &tab));
}

TEST(StyleConfig, HelpTips)
{
    ForgetUserFieldNames();
    const std::string advancedIntro =
        "\n\nAdvanced ~Customisation~ Mode: you can achieve the same effect as this option "
        "by using the following formatting instructions:\n";
    // Puts together the tip expected for a field: main is what gets included, tail a remark in
    // brackets after it, name the default label and advanced the closing paragraph. With an empty
    // name the remark on the default label is left out; with an empty advanced the tip ends after
    // the sentence on the Advanced tab.
    auto standard = [](const std::string& main, const std::string& tail, const std::string& name,
                       const std::string& advanced) {
        return X(("Causes " + main + " to be included" + tail +
                  ". If the 'Include Field Labels' option (on the 'General' tab) is turned on, this will be displayed "
                  "with a label to the left" +
                  (name.empty() ? std::string() : "; by default this is '" + name + "'") +
                  ".\n\nMove to the 'Advanced' tab to alter the label or the positioning of this field." + advanced)
                     .c_str());
    };
    struct Case {
        bool ancestor;
        int key;
        std::string help;
    };
    // The Advanced paragraph shows the field without the %s of the ancestor mark-up, so key 1
    // gives "<Breed>". Colour (2) and the paired breeder/owner option (36) have no such paragraph.
    // Options that are not fields, 230 and 30, have a tip of their own wording without the
    // sentences on labels.
    const std::vector<Case> cases = {
        {true, 1, standard("the ancestor's ~breed~", "", X("~Breed~"), advancedIntro + "<Breed>")},
        {true, 2, standard("the ancestor's ~colour~", "", X("~Colour~"), "")},
        {false, 29,
         standard("the ~animal~'s status", " (~entire~/~neuter~)", X("~Status~"), advancedIntro + "<Status>")},
        {true, 231, standard("user defined text field #1", "", "AnimalUser1Name", advancedIntro + "<User1>")},
        {false, 36,
         standard("the ~animal~'s ~breeder~/~owner~",
                  " (output as 2 lines if they are different, or one line if the breeder is also the owner)",
                  X("~Breeder~") + "/" + X("~Owner~"), "")},
        {false, 230,
         X("Causes the text '~Pedigree~ ~Of~' to be included before the ~animal~'s name. This style is used on most "
           "pedigree layouts.")},
        {true, 30,
         "Causes the ancestor's picture to be displayed above its name. Typically used in 'pictorial' pedigrees "
         "where photos are embedded in the ancestors table."},
    };
    for (const Case& c : cases) {
        const CStyleConfigInfo& config = c.ancestor ? GetAncestorStyleConfig() : GetDetailsStyleConfig();
        EXPECT_EQ(c.help, config.GetHelp(config.FindOptionOfKey(c.key)).GetString()) << c.ancestor << " " << c.key;
    }
    // A null description and an empty one both give an empty tip, not a sentence with a gap in it.
    EXPECT_STREQ("", BuildOptionHelpText(nullptr, "x", "<x>"));
    EXPECT_STREQ("", BuildOptionHelpText("", "x", "<x>"));
    // Traces the rewriting of a description: the outer spaces go, the part in round brackets moves
    // behind "to be included", and square brackets become round ones. So "a [b] c" stays in front
    // as "a (b) c" and "(d [e])" follows as "(d (e))". In the mark-up %s is dropped and %% becomes
    // a single %.
    EXPECT_EQ(standard("a (b) c", " (d (e))", "", advancedIntro + "<A>%"),
              BuildOptionHelpText("  a [b] c  (d [e])", "", "<%sA>%%").GetString());
}

TEST(StyleConfig, FindingAFieldsSetting)
{
    const CStyleConfigInfo& config = GetDetailsStyleConfig();
    const int breed = config.FindOptionOfKey(1);
    // The constructor's argument is the anchor. Each setting here has a different one, 3, 5, 7 or
    // the 6 of the receiving object, so a mix-up shows in the comparison.
    CStyleFieldSetting wanted(3);
    wanted.m_nKey = 1;
    wanted.m_strLabel = "Kind";
    wanted.m_nUseCustomLabel = 1;
    CStyleFieldSetting other(5);
    other.m_nKey = 2;
    CStyleFieldSetting later(7);
    later.m_nKey = 1;

    CStringArray settings;
    // Stands first on purpose: a string that cannot be read has to be passed over, not end the
    // search.
    settings.Add("damaged");
    settings.Add(other.SaveToString());
    settings.Add(wanted.SaveToString());
    settings.Add(later.SaveToString());
    CStyleFieldSetting found(6);
    config.FindFieldSetting(breed, settings, found);
    EXPECT_STREQ(wanted.SaveToString(), found.SaveToString()) << "the first readable setting of the key";

    CStyleFieldSetting none(6);
    none.m_strLabel = "stale";
    none.m_nShowWhenEmpty = 1;
    // No setting in the list has key 3. The caller's object then takes the key and loses its old
    // label and flag, but keeps its anchor of 6.
    config.FindFieldSetting(config.FindOptionOfKey(3), settings, none);
    EXPECT_EQ(3, none.m_nKey);
    EXPECT_EQ(6, none.m_nAnchor) << "the caller's default anchor is kept";
    EXPECT_STREQ("", none.m_strLabel);
    EXPECT_EQ(0, none.m_nShowWhenEmpty);
}

TEST(StyleConfig, DescribingSelections)
{
    CStyleOptions options;
    EXPECT_STREQ("", GetDetailsStyleConfig().DescribeOptions(options));
    // Selected out of order on purpose. The description follows the table: 31 is at index 0 of the
    // details, 2 at index 6 and 30 at index 34. The same set reads differently for the ancestor
    // cells, where key 30 is the picture option and comes before the colour.
    options.SelectKey(2);
    options.SelectKey(31);
    options.SelectKey(30);
    EXPECT_EQ("Include Field Labels, " + X("~Colour~") + ", " + X("~Breeder~/~Owner~ & ~Address~"),
              GetDetailsStyleConfig().DescribeOptions(options).GetString());
    EXPECT_EQ("Include Field Labels, Picture Above Name, " + X("~Colour~"),
              GetAncestorStyleConfig().DescribeOptions(options).GetString());
}

TEST(StyleOptionPresets, DefaultDetailsOptions)
{
    struct Case {
        int kind;
        int preset;
        std::vector<int> keys;
        int anchor;
    };
    // The preset works as a set of bits: 1 adds key 1, 2 adds key 2, 4 adds key 4 and 8 adds key
    // 11. Preset 12 = 4 + 8 therefore gives 4 and 11 without 1 and 2. Kinds 1 and 2 also select
    // key 36. Kinds 0 and 5 select nothing and leave the anchor at the 2 set below.
    const std::vector<Case> cases = {
        {0, 15, {}, 2},
        {5, 3, {}, 2},
        {3, 15, {1, 2, 3, 4, 11, 28, 31, 230}, 6},
        {1, 3, {1, 2, 3, 28, 31, 36, 230}, 8},
        {2, 2, {2, 3, 28, 31, 36, 230}, 8},
        {4, 1, {1, 3, 28, 31, 230}, 0},
        {4, 0, {3, 28, 31, 230}, 0},
        {3, 12, {3, 4, 11, 28, 31, 230}, 6},
    };
    for (const Case& c : cases) {
        CStyleOptions options;
        options.m_nDefaultAnchor = 2;
        // An old setting must be gone afterwards for each kind, even for those that select no
        // keys.
        options.m_fieldSettings.Add("old");
        MakeDefaultDetailsOptions(c.kind, c.preset, options);
        EXPECT_EQ(c.keys, SelectedKeys(options)) << c.kind << "/" << c.preset;
        EXPECT_EQ(c.anchor, options.m_nDefaultAnchor) << c.kind << "/" << c.preset;
        EXPECT_EQ(0, options.m_fieldSettings.GetSize());
    }
}

TEST(StyleOptionPresets, DefaultAncestorOptions)
{
    struct Case {
        int preset;
        int generation;
        std::vector<int> keys;
    };
    // The same bits as for the details, but limited by generation: with preset 7, key 4 is given
    // up to generation 4, keys 1 and 2 up to generation 5, and nothing from 6 on. Bit 8 has no
    // effect here, so preset 8 gives an empty set, as does the generation -1.
    const std::vector<Case> cases = {
        {7, 0, {1, 2, 4}}, {7, 4, {1, 2, 4}}, {7, 5, {1, 2}}, {7, 6, {}},  {2, 3, {2}},
        {5, 1, {1, 4}},    {4, 2, {4}},       {8, 0, {}},     {3, -1, {}},
    };
    for (const Case& c : cases) {
        CStyleOptions options;
        options.m_nDefaultAnchor = 4;
        // Selected beforehand to show that the old selection is replaced and not added to. The
        // anchor, unlike with the details, has to stay as the caller set it.
        options.SelectKey(200);
        MakeDefaultAncestorOptions(c.preset, c.generation, options);
        EXPECT_EQ(c.keys, SelectedKeys(options)) << c.preset << "/" << c.generation;
        EXPECT_EQ(4, options.m_nDefaultAnchor);
    }
}

TEST(StyleOptionPresets, PresetListAndNames)
{
    EXPECT_EQ(2, GetDefaultColourPreset());
    EXPECT_EQ(3, GetDefaultDetailsPreset());
    CArray<int, int> presets;
    CStringArray names;
    CArray<int, int> marks;
    // Old entries that the call has to remove. Otherwise the sizes and the order checked below
    // would be off.
    presets.Add(99);
    names.Add("old");
    ListDetailsPresets(presets, names, marks);
    // The combinations of the four bits that contain 1 or 2, breed or colour; 0, 4, 8 and 12 are
    // not offered. The three arrays run in parallel, so one index gives a preset, its name and its
    // mark.
    const std::vector<int> expected = {3, 13, 5, 9, 1, 14, 6, 10, 2, 15, 7, 11};
    ASSERT_EQ(static_cast<INT_PTR>(expected.size()), presets.GetSize());
    ASSERT_EQ(presets.GetSize(), names.GetSize());
    ASSERT_EQ(presets.GetSize(), marks.GetSize());
    for (size_t i = 0; i < expected.size(); ++i) {
        const int p = static_cast<int>(i);
        EXPECT_EQ(expected[i], presets[p]);
        EXPECT_STREQ(DescribeDetailsPreset(expected[i]), names[p]);
        EXPECT_EQ(1, marks[p]);
    }
    struct Case {
        int preset;
        std::string name;
    };
    // Names are put together from the bits: 5 = 1 + 4 is breed with registration numbers, 10 = 2 +
    // 8 is colour with inbreeding, and with both extras they are joined by "&" as in 15. Preset 0
    // has no bit set and is named like 2.
    const std::vector<Case> cases = {
        {3, X("~Breed~ + ~Colour~")},
        {1, X("~Breed~")},
        {2, X("~Colour~")},
        {0, X("~Colour~")},
        {5, X("~Breed~") + " + Reg. No.s"},
        {10, X("~Colour~") + " + Inbreeding"},
        {15, X("~Breed~ + ~Colour~") + " + Reg. No.s & Inbreeding"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, DescribeDetailsPreset(c.preset).GetString()) << c.preset;
}

} // namespace
