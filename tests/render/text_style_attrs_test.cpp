// Text style attributes: their words in both directions, named colours
// (including those whose names hold blanks or terms), the readable list and
// the typesetter codes; every flag set and colour kind reads back equal.
#include "render/text_style_attrs.h"

#include "foundation/named_colours.h"
#include "foundation/program_globals.h"

#include <gtest/gtest.h>

namespace {

// Checks text style attributes as words read into flags and a colour, and as flags and a colour
// written out as words, a readable list and typesetter codes. The two helpers keep the directions
// apart: one fills the fields directly, the other goes through Parse. Tables fix the exact
// spellings, then a sweep feeds what Format writes back into Parse, and the last test calls the
// colour reader alone.
CTextStyleAttrs Attrs(WORD flags, COLORREF colour = DEFAULT_COLOUR)
{
    CTextStyleAttrs attrs;
    attrs.m_wFlags = flags;
    attrs.m_crColour = colour;
    return attrs;
}

// A refused text is reported but does not stop the test. Unknown words are no refusal: "Bold
// frobnicate" must still parse.
CTextStyleAttrs Parsed(const char* text)
{
    CTextStyleAttrs attrs;
    EXPECT_TRUE(attrs.Parse(text));
    return attrs;
}

TEST(TextStyleAttrs, ReadingWords)
{
    using A = CTextStyleAttrs;
    // Case does not matter, flags may be shortened, and words that mean nothing are skipped.
    // Brackets keep "(Light Green)" from being a colour. In "Bold Dark Orange Italic" the colour
    // takes two words and Italic after it is still read.
    struct Case {
        const char* text;
        WORD flags;
        COLORREF colour;
    } cases[] = {
        {"", 0, DEFAULT_COLOUR},
        {"Normal", 0, DEFAULT_COLOUR},
        {"nOrMaL", 0, DEFAULT_COLOUR},
        {"Bold Italic #ff0000", A::BOLD | A::ITALIC, RGB(255, 0, 0)},
        {"b u s", A::BOLD | A::UNDERLINE | A::SMALL_CAPS, DEFAULT_COLOUR},
        {"i uline scaps caps", A::ITALIC | A::UNDERLINE | A::SMALL_CAPS | A::ALL_CAPS, DEFAULT_COLOUR},
        {"a BIGGER FixedWidth", A::ALL_CAPS | A::BIGGER | A::FIXED_WIDTH, DEFAULT_COLOUR},
        {"SmallCaps AllCaps Underline", A::SMALL_CAPS | A::ALL_CAPS | A::UNDERLINE, DEFAULT_COLOUR},
        {"Bold frobnicate", A::BOLD, DEFAULT_COLOUR},
        {"Bold (Light Green)", A::BOLD, DEFAULT_COLOUR},
        {"  Bold   blue  ", A::BOLD, RGB(0, 0, 255)},
        {"#123456", 0, RGB(0x12, 0x34, 0x56)},
        {"Bold Default", A::BOLD, DEFAULT_COLOUR},
        // names with blanks are one colour, the longest name first
        {"Light Green", 0, RGB(162, 244, 162)},
        {"Bold Dark Orange Italic", A::BOLD | A::ITALIC, RGB(132, 62, 0)},
        {"dark olive green", 0, RGB(0, 64, 64)},
        {"Pale green", 0, RGB(152, 251, 152)},
        // names made of terms read in British and American wording
        {"Grey - 40", 0, RGB(102, 102, 102)},
        {"Gray - 40", 0, RGB(102, 102, 102)},
        {"Blue-gray", 0, RGB(123, 123, 192)},
        // the last colour wins
        {"Red Blue", 0, RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        CTextStyleAttrs attrs = Parsed(c.text);
        EXPECT_EQ(c.flags, attrs.m_wFlags) << c.text;
        EXPECT_EQ(c.colour, attrs.m_crColour) << c.text;
    }
}

TEST(TextStyleAttrs, WritingDescribingAndMarkup)
{
    using A = CTextStyleAttrs;
    // "Normal" is written only when there is neither flag nor colour. A colour with a name is
    // written by name, others as # and six digits. The fixed width shows up in the written form
    // alone. In the markup the colour runs red, green, blue: 162, 244, 162 becomes a2f4a2. The
    // value 0x7F sets all seven flags.
    struct Case {
        CTextStyleAttrs attrs;
        const char* written;
        const char* described;
        const char* markup;
    } cases[] = {
        {Attrs(0), "Normal", "", ""},
        {Attrs(A::BOLD | A::ITALIC, RGB(255, 0, 0)), "Bold Italic Red", "Bold, Italic, Red", "{b+}{i+}{r#ff0000}"},
        {Attrs(A::BOLD | A::SMALL_CAPS), "Bold SmallCaps", "Bold, Small Caps", "{b+}{s+}"},
        {Attrs(A::BOLD | A::ALL_CAPS), "Bold AllCaps", "Bold, All Caps", "{b+}{c+}"},
        {Attrs(A::FIXED_WIDTH), "FixedWidth", "", ""},
        {Attrs(0x7F, RGB(0x10, 0x20, 0x30)), "Bold Italic Underline SmallCaps AllCaps Bigger FixedWidth #102030",
         "Bold, Italic, Underline, Small Caps, All Caps, 1 Pt Bigger, Custom Colour",
         "{b+}{i+}{u+}{s+}{c+}{h+1}{r#102030}"},
        {Attrs(0, RGB(162, 244, 162)), "Light Green", "Light Green", "{r#a2f4a2}"},
        {Attrs(0, RGB(152, 251, 152)), "Pale green", "Pale green", "{r#98fb98}"},
        {Attrs(A::BIGGER), "Bigger", "1 Pt Bigger", "{h+1}"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.written, c.attrs.Format());
        EXPECT_STREQ(c.described, c.attrs.Describe()) << c.written;
        EXPECT_STREQ(c.markup, c.attrs.ToMarkup()) << c.written;
    }
    // The wording switch is global, so it is put back for later tests; EXPECT does not leave the
    // function, so a failure still reaches that line.
    BOOL american = g_bAmericanEnglish;
    g_bAmericanEnglish = TRUE;
    EXPECT_STREQ("Custom Color", Attrs(0, RGB(1, 2, 3)).Describe());
    g_bAmericanEnglish = american;
}

TEST(TextStyleAttrs, EveryFlagSetAndColourKindReadsBack)
{
    // RGB(1, 0, 0) and RGB(254, 255, 255) lie one step from black and white and must come back as
    // themselves, not as the nearby colour.
    std::vector<COLORREF> colours = {DEFAULT_COLOUR,        RGB(0, 0, 0), RGB(255, 255, 255),
                                     RGB(0x12, 0x34, 0x56), RGB(1, 0, 0), RGB(254, 255, 255)};
    for (const NAMED_COLOUR& named : g_aNamedColours)
        colours.push_back(named.colour);
    // Flags 0 to 127 make 128 sets for each colour, so the six listed above alone give 768 round
    // trips.
    for (COLORREF colour : colours)
        for (WORD flags = 0; flags < 0x80; ++flags) {
            CTextStyleAttrs written = Attrs(flags, colour);
            CTextStyleAttrs read = Parsed(written.Format());
            EXPECT_EQ(written.m_wFlags, read.m_wFlags) << written.Format();
            EXPECT_EQ(written.m_crColour, read.m_crColour) << written.Format();
        }
}

TEST(TextStyleAttrs, ColourWords)
{
    COLORREF colour = 0;
    // Empty text, a null pointer and an unknown name are all answered with FALSE.
    EXPECT_FALSE(ParseNamedColour("", &colour));
    EXPECT_FALSE(ParseNamedColour(nullptr, &colour));
    EXPECT_FALSE(ParseNamedColour("Mauve", &colour));
    ASSERT_TRUE(ParseNamedColour("MAGENTA", &colour));
    EXPECT_EQ(RGB(255, 0, 255), colour);
    // The name may still carry the tildes that mark a term.
    ASSERT_TRUE(ParseNamedColour("~Grey~ - 50", &colour));
    EXPECT_EQ(RGB(127, 127, 127), colour);
    ASSERT_TRUE(ParseNamedColour("#0a0B0c", &colour));
    EXPECT_EQ(RGB(10, 11, 12), colour);
    // Succeeds with DEFAULT_COLOUR, so TRUE does not promise an actual colour.
    ASSERT_TRUE(ParseNamedColour("default", &colour));
    EXPECT_EQ(DEFAULT_COLOUR, colour);
}

} // namespace
