// The mark-up generated from style options: name lines, ancestor cell
// fields and details fields, character for character.
#include "boxes/style_config_info.h"
#include "boxes/style_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compares the mark-up that the builder functions generate with literal expected strings; nothing
// is evaluated, so no database is needed. Most cases start from Selecting, which turns option keys
// and FieldSetting rows into a CStyleOptions, and pass it to the ancestor or details builder
// together with a layout and an area filter. The name-line and single-entry builders, from which
// larger mark-up is put together, are tested directly with plain arguments. In the expected
// strings, [s...] picks a result by comparing values, [e,...] drops an entry whose value is empty,
// and [...j...] joins entries.
struct FieldSetting {
    int key;
    const char* label;
    int anchor;
    int useLabel;
    int showEmpty;
};

// Settings are stored in the options as encoded texts, and their order matters: fields that have a
// setting are put out in that order. The anchor argument is the area of selected fields without a
// setting of their own.
CStyleOptions Selecting(std::vector<int> keys, std::vector<FieldSetting> settings = {}, int anchor = 8)
{
    CStyleOptions options;
    for (int key : keys)
        options.SelectKey(key);
    for (const FieldSetting& s : settings) {
        CStyleFieldSetting setting(s.anchor);
        setting.m_nKey = s.key;
        setting.m_strLabel = s.label;
        setting.m_nUseCustomLabel = s.useLabel;
        setting.m_nShowWhenEmpty = s.showEmpty;
        options.m_fieldSettings.Add(setting.SaveToString());
    }
    options.m_nDefaultAnchor = anchor;
    return options;
}

// The cases show two independent flag bits. Bit 1 wraps the line in a switch that puts the
// ShowMissingAncestorsAs text in place of an empty name; bit 2 adds {k+}...{k-} and the title
// highlight. So 3 gives both and 0 gives the bare name field.
TEST(StyleMarkup, NameLines)
{
    struct Case {
        int flags;
        const char* prefix;
        const char* missingPrefix;
        const char* picture;
        const char* expected;
    };
    // The missing prefix goes before ShowMissingAncestorsAs and nowhere else, so "^" leaves no
    // trace when bit 1 is off. A null prefix works like an empty one, and a null or empty picture
    // field leaves the picture part out. With bit 1 on, the picture sits inside the branch for a
    // present ancestor, so a missing one shows no picture.
    const std::vector<Case> cases = {
        {3, "", "^", nullptr,
         "[s[m<TitledName>],,[m<^ShowMissingAncestorsAs>],[m{k+}[,%!e,<$TitleHighlightStyle>,<Title>]<TitledName>{k-}]"
         "]"},
        {0, nullptr, nullptr, nullptr, "<TitledName>"},
        {2, nullptr, "^", "", "{k+}[,%!e,<$TitleHighlightStyle>,<Title>]<TitledName>{k-}"},
        {1, "Father.", "", nullptr, "[s[m<Father.TitledName>],,[m<ShowMissingAncestorsAs>],[m<Father.TitledName>]]"},
        {3, "", "^", "PictureFileName",
         "[s[m<TitledName>],,[m<^ShowMissingAncestorsAs>],[m[e,{p%|||s}\r\n,[u[m<PictureFileName>]]]"
         "{k+}[,%!e,<$TitleHighlightStyle>,<Title>]<TitledName>{k-}]]"},
        {0, "Mother.", nullptr, "PictureFileName",
         "[e,{p%|||s}\r\n,[u[m<Mother.PictureFileName>]]]<Mother.TitledName>"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, BuildNameMarkup(c.flags, c.prefix, c.missingPrefix, c.picture)) << c.expected;

    // Key 30 makes the ancestor builder pass PictureFileName as the picture field; other keys have
    // no influence on the name line. The record name builder gives no picture even when key 30 is
    // selected.
    EXPECT_STREQ(BuildNameMarkup(3, "", "^", "PictureFileName"), BuildAncestorNameMarkup(Selecting({30}), 3, "", "^"));
    EXPECT_STREQ(BuildNameMarkup(3, "", "^", nullptr), BuildAncestorNameMarkup(Selecting({1, 2}), 3, "", "^"));
    EXPECT_STREQ(BuildNameMarkup(2, nullptr, "^", nullptr), BuildRecordNameMarkup(Selecting({30}), 2, nullptr, "^"));
}

TEST(StyleMarkup, EntryForms)
{
    struct Case {
        const char* form; // p plain, c conditional, t tabbed
        const char* label;
        BOOL labelsOn;
        BOOL showEmpty;
        const char* expected;
    };
    // With showEmpty the plain and tabbed forms write the value unconditionally; the conditional
    // form has no such parameter and keeps its [e,...] wrapper. An empty label also loses its
    // colon. In the tabbed form {t} depends on labelsOn and not on the label text: an empty label
    // with labels on still gives "{L9}{t}", which keeps the values aligned, while labels off gives
    // "{L9}" alone.
    const std::vector<Case> cases = {
        {"p", "Breed", TRUE, FALSE, "[e,[mBreed: ]%\r\n,[m<Breed>]]"},
        {"p", "Breed", TRUE, TRUE, "Breed: <Breed>\r\n"},
        {"p", "Breed", FALSE, FALSE, "[e,[m]%\r\n,[m<Breed>]]"},
        {"p", "", TRUE, TRUE, "<Breed>\r\n"},
        {"c", "Breed", TRUE, TRUE, "[e,[mBreed: ]%\r\n,[m<Breed>]]"},
        {"c", "", TRUE, FALSE, "[e,[m]%\r\n,[m<Breed>]]"},
        {"t", "Breed", TRUE, FALSE, "[e,[m{L9}Breed: {t}]%{L0}\r\n,[m<Breed>]]"},
        {"t", "Breed", TRUE, TRUE, "{L9}Breed: {t}<Breed>{L0}\r\n"},
        {"t", "", TRUE, TRUE, "{L9}{t}<Breed>{L0}\r\n"},
        {"t", "Breed", FALSE, FALSE, "[e,[m{L9}]%{L0}\r\n,[m<Breed>]]"},
    };
    for (const Case& c : cases) {
        // Starts with text already in the buffer, so that a function which assigns instead of
        // appending fails.
        CString out = "x";
        if (c.form[0] == 'p')
            AppendFieldEntry(out, c.label, "<Breed>", c.labelsOn, c.showEmpty);
        else if (c.form[0] == 'c')
            AppendConditionalFieldEntry(out, c.label, "<Breed>", c.labelsOn);
        else
            AppendTabbedFieldEntry(out, c.label, "<Breed>", c.labelsOn, c.showEmpty, "{L9}", "{L0}");
        EXPECT_EQ("x" + std::string(c.expected), out.GetString()) << c.form << " " << c.expected;
    }
}

TEST(StyleMarkup, AncestorCellFields)
{
    struct Case {
        const char* name;
        CStyleOptions options;
        // 0 joins the fields with line breaks and 1 uses the joiner without a separator argument;
        // 2 gives no mark-up at all.
        int joinStyle;
        // When off, anchors are ignored and each selected field is put out wherever its setting
        // places it.
        BOOL filterOn;
        int anchor;
        const char* prefix;
        const char* expected;
    };
    // Fields with a setting come first, in settings order, and the rest follow in table order:
    // settings for 2, 99, 1 with 1, 2 and 28 selected give colour, breed, sex. The setting for 99
    // adds nothing because that key is not selected. The filter compares the area with the field's
    // own anchor, or with the default if it has no setting: with breed at 3 and default 6, area 6
    // yields just the colour. Blanks in labels become underscores, and an empty custom label
    // suppresses the label even with key 31 on.
    const std::vector<Case> cases = {
        {"breed with labels", Selecting({31, 1}), 0, FALSE, 0, "", "[\r\nj[e,[mBreed:_]%\r\n,[m<Breed>]]]"},
        {"labels only", Selecting({31}), 0, FALSE, 0, "", ""},
        {"nothing", Selecting({}), 1, FALSE, 0, "", ""},
        {"join style 2", Selecting({31, 1, 2}), 2, FALSE, 0, "", ""},
        {"joined with prefix, table order", Selecting({3, 1, 28}), 1, FALSE, 0, "Father.",
         "[j[e,[m]%\r\n,[m<Father.Sex>]][e,[m]%\r\n,[m<Father.Breed>]][e,[m]%\r\n,[m<Father.DateOfBirth>]]]"},
        {"colour and registration", Selecting({31, 2, 4}), 0, FALSE, 0, "MotherFather.",
         "[\r\nj[e,[mColour:_]%\r\n,[m[s<MotherFather.Variety>,Standard,,<MotherFather.Variety>]]]"
         "[e,[mRegistration_No.:_]%\r\n,[m<MotherFather.RegNo>]]]"},
        {"settings order first", Selecting({31, 1, 2, 28}, {{2, "", 8, 0, 0}, {99, "", 8, 0, 0}, {1, "", 8, 0, 0}}), 1,
         FALSE, 0, "",
         "[j[e,[mColour:_]%\r\n,[m[s<Variety>,Standard,,<Variety>]]][e,[mBreed:_]%\r\n,[m<Breed>]]"
         "[e,[mSex:_]%\r\n,[m<Sex>]]]"},
        {"setting of an unselected option", Selecting({1}, {{2, "", 8, 0, 0}}), 1, FALSE, 0, "",
         "[j[e,[m]%\r\n,[m<Breed>]]]"},
        {"custom label, shown when empty", Selecting({31, 1}, {{1, "Kind of dog", 8, 1, 1}}), 0, FALSE, 0, "",
         "[\r\njKind_of_dog:_<Breed>\r\n]"},
        {"empty custom label", Selecting({31, 1}, {{1, "", 8, 1, 0}}), 1, FALSE, 0, "", "[j[e,[m]%\r\n,[m<Breed>]]]"},
        {"filter: anchor 3 only", Selecting({1, 2}, {{1, "", 3, 0, 0}}), 1, TRUE, 3, "", "[j[e,[m]%\r\n,[m<Breed>]]]"},
        {"filter: default anchor", Selecting({1, 2}, {{1, "", 3, 0, 0}}, 6), 1, TRUE, 6, "",
         "[j[e,[m]%\r\n,[m[s<Variety>,Standard,,<Variety>]]]]"},
        {"filter: empty area", Selecting({1, 2}, {{1, "", 3, 0, 0}}), 1, TRUE, 0, "", ""},
        {"filter off", Selecting({1}, {{1, "", 3, 0, 0}}), 1, FALSE, 0, "", "[j[e,[m]%\r\n,[m<Breed>]]]"},
        {"breeder and address", Selecting({22}), 1, FALSE, 0, "Father.",
         "[j[e,[m]%\r\n,[m[j<Father.BreederFullName>\r\n<Father.BreederAddress>]]]]"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.expected, BuildAncestorFieldsMarkup(c.options, c.joinStyle, c.filterOn, c.anchor, c.prefix))
            << c.name;
    }
    // An unreadable setting is skipped without spoiling the rest. Breed then has no setting, falls
    // back to default anchor 8 and passes the filter for area 8.
    CStyleOptions damaged = Selecting({1});
    damaged.m_fieldSettings.Add("not a setting");
    EXPECT_STREQ("[j[e,[m]%\r\n,[m<Breed>]]]", BuildAncestorFieldsMarkup(damaged, 1, TRUE, 8, ""));
}

TEST(StyleMarkup, DetailsFields)
{
    // The switch compares breeder with owner. If they are equal, one "Breeder/Owner" line is
    // enough; otherwise each gets a line of its own, which disappears when that name is empty.
    const char* const breederOwner = "[s[m<BreederFullName>],[m<OwnerFullName>],[m[e,[mBreeder/Owner:_]%\r\n,[m"
                                     "<BreederFullName>]]],[m[e,[mBreeder:_]%\r\n,[m<BreederFullName>]][e,[mOwner:_]"
                                     "%\r\n,[m<OwnerFullName>]]]]";
    struct Case {
        const char* name;
        CStyleOptions options;
        // 0 is a plain list, 1 a tabbed one, and 2 yields nothing.
        int layout;
        BOOL filterOn;
        int anchor;
        // A std::string because one expected text is put together from breederOwner at run time.
        std::string expected;
    };
    // The number in {T..} and {L..} grows with the longest label in the list: "Registration_No."
    // gives 23, "Breeder/Owner" 19 and "Gender" 11. Without labels neither code appears. Showing a
    // field when empty takes effect in the tabbed layout but not in the plain list. A custom label
    // for key 36 is split at the comma: "Bred by,Kept by" gives "Bred_by/Kept_by" for the shared
    // line and one part for each separate line. Without a comma the second part is empty, so the
    // owner line has no label.
    const std::vector<Case> cases = {
        {"breed with labels", Selecting({31, 1}), 0, FALSE, 0, "[\r\nj[m[e,[mBreed:_]%\r\n,[m<Breed>]]]]"},
        {"labels only", Selecting({31, 230}), 0, FALSE, 0, ""},
        {"nothing", Selecting({}), 1, FALSE, 0, ""},
        {"layout 2", Selecting({1}), 2, FALSE, 0, ""},
        {"without labels", Selecting({3, 1}), 0, FALSE, 0,
         "[\r\nj[m[e,[m]%\r\n,[m<Breed>]]][m[e,[m]%\r\n,[m<DateOfBirth>]]]]"},
        {"shown when empty stays conditional in a list", Selecting({31, 1}, {{1, "", 8, 0, 1}}), 0, FALSE, 0,
         "[\r\nj[m[e,[mBreed:_]%\r\n,[m<Breed>]]]]"},
        {"breeder/owner", Selecting({31, 36}), 0, FALSE, 0, std::string("[\r\nj") + breederOwner + "]"},
        {"breeder/owner split custom label", Selecting({31, 36}, {{36, "Bred by,Kept by", 8, 1, 0}}), 0, FALSE, 0,
         "[\r\nj[s[m<BreederFullName>],[m<OwnerFullName>],[m[e,[mBred_by/Kept_by:_]%\r\n,[m<BreederFullName>]]],"
         "[m[e,[mBred_by:_]%\r\n,[m<BreederFullName>]][e,[mKept_by:_]%\r\n,[m<OwnerFullName>]]]]]"},
        {"breeder/owner custom label without comma", Selecting({31, 36}, {{36, "People", 8, 1, 0}}), 0, FALSE, 0,
         "[\r\nj[s[m<BreederFullName>],[m<OwnerFullName>],[m[e,[mPeople/:_]%\r\n,[m<BreederFullName>]]],"
         "[m[e,[mPeople:_]%\r\n,[m<BreederFullName>]][e,[m]%\r\n,[m<OwnerFullName>]]]]]"},
        {"tabbed with labels", Selecting({31, 1, 4}), 1, FALSE, 0,
         "{T23}[\r\nj[m[e,[m{L23}Breed:_{t}]%{L0}\r\n,[m<Breed>]]][m[e,[m{L23}Registration_No.:_{t}]%{L0}\r\n,[m"
         "<RegNo>]]]]"},
        {"tabbed shown when empty", Selecting({31, 28}, {{28, "Gender", 8, 1, 1}}), 1, FALSE, 0,
         "{T11}[\r\nj[m{L11}Gender:_{t}<Sex>{L0}\r\n]]"},
        {"tabbed without labels", Selecting({1}), 1, FALSE, 0, "[\r\nj[m[e,[m]%\r\n,[m<Breed>]]]]"},
        {"tabbed breeder/owner", Selecting({31, 36}), 1, FALSE, 0,
         "{T19}[\r\nj[s[m<BreederFullName>],[m<OwnerFullName>],[m[e,[m{L19}Breeder/Owner:_{t}]%{L0}\r\n,[m"
         "<BreederFullName>]]],[m[e,[m{L19}Breeder:_{t}]%{L0}\r\n,[m<BreederFullName>]][e,[m{L19}Owner:_{t}]%{L0}"
         "\r\n,[m<OwnerFullName>]]]]]"},
        {"filter picks the area", Selecting({1, 3}, {{3, "", 3, 0, 0}}, 6), 0, TRUE, 3,
         "[\r\nj[m[e,[m]%\r\n,[m<DateOfBirth>]]]]"},
        {"filter default area", Selecting({1, 3}, {{3, "", 3, 0, 0}}, 6), 0, TRUE, 6,
         "[\r\nj[m[e,[m]%\r\n,[m<Breed>]]]]"},
        {"settings order", Selecting({1, 3, 28}, {{28, "", 8, 0, 0}, {3, "", 8, 0, 0}}), 0, FALSE, 0,
         "[\r\nj[m[e,[m]%\r\n,[m<Sex>]]][m[e,[m]%\r\n,[m<DateOfBirth>]]][m[e,[m]%\r\n,[m<Breed>]]]]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, BuildDetailsMarkup(c.options, c.layout, c.filterOn, c.anchor).GetString()) << c.name;
}

TEST(StyleMarkup, TextHelpers)
{
    // Replaces each occurrence, which is how labels get the underscores seen in the generated
    // mark-up.
    EXPECT_STREQ("Reg._No.", ReplaceCharInBuffer("Reg. No.", ' ', '_'));
    EXPECT_STREQ("", ReplaceCharInBuffer("", ' ', '_'));
    // The argument does not turn into a length: the result is empty for 7 as well.
    EXPECT_STREQ("", MakeEmptyText(7));
    EXPECT_STREQ("a-b-c", ReplaceAllCopy("a--b--c", "--", "-"));
}

} // namespace
