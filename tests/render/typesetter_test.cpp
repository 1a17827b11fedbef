// The typesetter: brace codes, breaking into lines, bands and flags, laid
// out on the metrics-only device context (the same breaks on every machine).
#include "render/typeset_line.h"
#include "render/typeset_special_object.h"
#include "render/typesetter.h"

#include "foundation/windows_version.h"
#include "platform/gui/dc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 72 pixels per inch: a point is a pixel.
class TypesetterTest : public ::testing::Test {
protected:
    // The "Default" style is the fallback for a starting style that m_names doesn't hold, so every
    // test begins with it set.
    TypesetterTest() : m_dc(72, 72) { m_names.SetAt("Default", "Arial,10"); }

    // The arguments stand in another order than in CTypesetter::Layout, where paragraph spacing
    // comes before the markup. By default the width is roomy, and the tests that pass no height or
    // bands leave those at -1.
    void Layout(const char* markup, int width = 1000, int height = -1, int flags = 0, const char* style = "Arial,10",
                int firstBand = -1, int bandPitch = -1, int paragraphSpacing = 0)
    {
        m_typesetter.Layout(m_names, &m_dc, width, height, paragraphSpacing, markup, style, firstBand, bandPitch,
                            flags);
    }
    // A line's printed text, segment by segment ("!" for an object).
    std::string LineText(int index) const
    {
        std::string text;
        const CTypesetLine* line = m_typesetter.GetLine(index);
        for (int segment = 0; segment < line->GetSegmentCount(); ++segment)
            text += static_cast<const char*>(line->GetSegment(segment)->m_strText);
        return text;
    }
    // A segment holds only a face index, which must be looked up in the typesetter that made the
    // line.
    const CTextStyle& SegmentStyle(int line, int segment) const
    {
        return m_typesetter.GetFaceStyle(m_typesetter.GetLine(line)->GetSegment(segment)->m_nFace);
    }
    // Measures with a font of its own on the same device context, so the expected widths don't
    // come from the typesetter under test.
    int Width(const char* text, const char* style = "Arial,10")
    {
        CTextStyle textStyle;
        textStyle.LoadFromString(style);
        CFont font;
        textStyle.CreateFont(&m_dc, nullptr, &font, nullptr);
        CFont* old = m_dc.SelectObject(&font);
        const int width = m_dc.GetTextExtent(text).cx;
        // The old font goes back before the local CFont is destroyed, since a font must not be
        // deleted while a device context still has it selected.
        m_dc.SelectObject(old);
        return width;
    }
    // CreateFont fills the metrics through its last argument. Tests build line heights from these
    // instead of fixed pixel counts.
    TEXTMETRIC Metrics(const char* style = "Arial,10")
    {
        CTextStyle textStyle;
        textStyle.LoadFromString(style);
        TEXTMETRIC metrics{};
        CFont font;
        textStyle.CreateFont(&m_dc, nullptr, &font, &metrics);
        return metrics;
    }

    // Declared before m_typesetter and so destroyed after it, which keeps the device context and
    // its font cache alive as long as the typesetter.
    CMetricsDC m_dc;
    CNamedStringMap m_names;
    CTypesetter m_typesetter;
};

// Text that prints nothing gives no line at all, not one empty line. An unclosed brace swallows
// the rest of the text, so the last markup is empty too.
TEST_F(TypesetterTest, AnEmptyTextHasNoLines)
{
    for (const char* markup : {"", "{H+}hidden", "{b+}{i+}", "{b+ never closed"}) {
        Layout(markup);
        EXPECT_EQ(m_typesetter.GetLineCount(), 0) << markup;
        EXPECT_EQ(m_typesetter.m_nExtentWidth, 0) << markup;
        EXPECT_EQ(m_typesetter.m_nExtentHeight, 0) << markup;
    }
    // A null markup counts as empty text.
    m_typesetter.Layout(m_names, &m_dc, 100, -1, 0, nullptr, "Arial,10", -1, -1, 0);
    EXPECT_EQ(m_typesetter.GetLineCount(), 0);
}

TEST_F(TypesetterTest, OneLineMeasuresItsText)
{
    Layout("Ch. Dralec Sovereign");
    ASSERT_EQ(m_typesetter.GetLineCount(), 1);
    EXPECT_EQ(LineText(0), "Ch. Dralec Sovereign");
    const TEXTMETRIC metrics = Metrics();
    const CTypesetLine* line = m_typesetter.GetLine(0);
    EXPECT_EQ(line->GetWidth(), Width("Ch. Dralec Sovereign"));
    EXPECT_EQ(line->m_nAscent, metrics.tmAscent);
    // The height is ascent plus descent, without external leading. Later tests multiply this sum
    // to get the line tops they expect.
    EXPECT_EQ(line->GetHeight(), metrics.tmAscent + metrics.tmDescent);
    EXPECT_EQ(m_typesetter.m_nExtentHeight, line->m_rect.bottom);
    // Overhangs lie outside the line's own width, so the extent adds one on each side.
    EXPECT_EQ(m_typesetter.m_nExtentWidth,
              m_typesetter.m_nLeftOverhang + line->GetWidth() + m_typesetter.m_nRightOverhang);
    EXPECT_NE(m_dc.m_pTypesetterCache, nullptr); // the fonts stay with the device context
}

// Each switch keeps a count that is on while it isn't zero: {b+}{b+}{b-} leaves 1 and stays bold,
// {b+}{b-} leaves 0. A bare {b} turns bold on, while {b1} and {b++} are malformed and change
// nothing.
TEST_F(TypesetterTest, SwitchCodesCountTheirNesting)
{
    // The k cases save and restore the style: {k-} goes back to what stood at the matching {k+},
    // dropping the bold or italic set between them. A {k-} with nothing saved does nothing.
    struct Case {
        const char* markup;
        WORD flags;
    } cases[] = {
        {"{b+}x", CTextStyleAttrs::BOLD},
        {"{b-}x", CTextStyleAttrs::BOLD}, // -1 counts as on
        {"{b+}{b+}{b-}x", CTextStyleAttrs::BOLD},
        {"{b+}{b-}x", 0},
        {"{b}x", CTextStyleAttrs::BOLD},
        {"{b1}x", 0},
        {"{b++}x", 0},
        {"{i+}{u+}x", CTextStyleAttrs::ITALIC | CTextStyleAttrs::UNDERLINE},
        {"{k+}{b+}{k-}x", 0},
        {"{b+}{k+}{i+}{k-}x", CTextStyleAttrs::BOLD},
        {"{k-}{k-}x", 0},
        {"{q+}{zz}x", 0}, // unknown codes do nothing
    };
    for (const Case& test : cases) {
        Layout(test.markup);
        ASSERT_EQ(m_typesetter.GetLineCount(), 1) << test.markup;
        EXPECT_EQ(LineText(0), "x") << test.markup;
        EXPECT_EQ(SegmentStyle(0, 0).m_attrs.m_wFlags, test.flags) << test.markup;
    }
}

// Sizes stay within 4 to 100: 10 - 20 gives 4 and 10 + 254 gives 100, and a starting style of 200
// is cut to 100 as well. An amount of 300 is refused, not clamped, so the size stays 10.
TEST_F(TypesetterTest, SizeCodesChangeAndClampTheSize)
{
    // Changes stack, and {h-} takes back the last one or does nothing if none is open. Percentages
    // act on the current size: {h+2}{h+50%} goes from 10 to 12 to 18. A bare {h} adds one.
    struct Case {
        const char* markup;
        const char* style;
        int size;
    } cases[] = {
        {"{h+20%}{h-}x", "Arial,10", 10}, {"{h+20%}x", "Arial,10", 12},  {"{h+2}{h+50%}x", "Arial,10", 18},
        {"{h-20}x", "Arial,10", 4},       {"{h+300}x", "Arial,10", 10},  {"{h+254}x", "Arial,10", 100},
        {"{h}x", "Arial,10", 11},         {"{h-}{h-}x", "Arial,10", 10}, {"{hx}x", "Arial,10", 10},
        {"x", "Arial,200", 100},          {"{h-10%}x", "Arial,10", 9},
    };
    for (const Case& test : cases) {
        Layout(test.markup, 1000, -1, 0, test.style);
        ASSERT_EQ(m_typesetter.GetLineCount(), 1) << test.markup;
        EXPECT_EQ(SegmentStyle(0, 0).m_nSize, test.size) << test.markup;
    }
}

// An f code takes either a name from the map or a full style description. A new segment starts
// only where the resulting style differs, which is why c and d share one.
TEST_F(TypesetterTest, FontColourAndStyleCodes)
{
    m_names.SetAt("Logo", "Times New Roman,18,Italic");
    Layout("a{fLogo}b{fCourier New,12,Bold}c{fNo Such Style}d{r#ff0000}e{rnonsense}f");
    ASSERT_EQ(m_typesetter.GetLineCount(), 1);
    EXPECT_EQ(LineText(0), "abcdef");
    const CTypesetLine* line = m_typesetter.GetLine(0);
    ASSERT_EQ(line->GetSegmentCount(), 5);
    EXPECT_EQ(SegmentStyle(0, 0).SaveToString(), "Arial,10,Normal");
    EXPECT_EQ(SegmentStyle(0, 1).SaveToString(), "Times New Roman,18,Italic");
    EXPECT_EQ(std::string(line->GetSegment(2)->m_strText), "cd"); // the unknown style is ignored
    EXPECT_EQ(SegmentStyle(0, 2).SaveToString(), "Courier New,12,Bold");
    EXPECT_EQ(SegmentStyle(0, 3).m_attrs.m_crColour, RGB(255, 0, 0));
    // An unreadable colour resets to the default instead of keeping the red before it, so "f"
    // stands in its own segment.
    EXPECT_EQ(SegmentStyle(0, 4).m_attrs.m_crColour, DEFAULT_COLOUR);
}

// The starting style is looked up by name first, then as "Default", and ends at a built-in Times
// New Roman 10 once the map is empty.
TEST_F(TypesetterTest, AStartingStyleFallsBackToDefaultThenTimes)
{
    Layout("x", 1000, -1, 0, "Missing Style");
    EXPECT_EQ(SegmentStyle(0, 0).SaveToString(), "Arial,10,Normal");
    m_names.RemoveAll();
    Layout("x", 1000, -1, 0, "Missing Style");
    EXPECT_EQ(SegmentStyle(0, 0).SaveToString(), "Times New Roman,10,Normal");
}

// A backslash escapes only a brace and otherwise prints as itself. An underscore prints as a
// space, so \x01 stands for a printed underscore and \x02 for a comma that doesn't separate
// arguments.
TEST_F(TypesetterTest, EscapesHardSpacesAndMasking)
{
    // Literals are split after a hex escape because it would otherwise take in the hex digits that
    // follow: "\x02" "12" written as one would be a single oversized character. The accented bytes
    // are Windows-1252, where \xFF has its capital at \x9F, while \xF7 and \xDF have none and
    // stay.
    struct Case {
        const char* markup;
        const char* printed;
    } cases[] = {
        {"\\{b+}", "{b+}"},
        {"a{}b", "ab"},
        {"a{b+ rest", "a"},
        {"a}b", "a}b"},
        {"a\\b", "a\\b"},
        {"a_b", "a b"},
        {"\x01\x02", "_,"},
        {"{fArial\x02"
         "12}x",
         "x"},
        {"{c+}abc", "ABC"},
        {"{c+}B\xE9"
         "n\xE9"
         "dicte \x9A"
         "a \xFF\xF7\xDF",
         "B\xC9"
         "N\xC9"
         "DICTE \x8A"
         "A \x9F\xF7\xDF"},
        {"a{H+}b{H-}c", "ac"},
        {"a{H-}b{b+}c", "a"},
        {"a{H+}{b+}{H-}b", "ab"},
    };
    // The hiding count works like the other switches, so a lone {H-} leaves -1 and hides the rest:
    // "a{H-}b{b+}c" prints only "a".
    for (const Case& test : cases) {
        Layout(test.markup);
        ASSERT_EQ(m_typesetter.GetLineCount(), 1) << test.markup;
        EXPECT_EQ(LineText(0), test.printed) << test.markup;
    }
    Layout("{fArial\x02"
           "12}x");
    EXPECT_EQ(SegmentStyle(0, 0).m_nSize, 12); // a masked comma in an argument is a comma
    Layout("a{H+}{b+}{H-}b");
    EXPECT_EQ(SegmentStyle(0, 0).m_attrs.m_wFlags, 0); // codes in hidden text do nothing
}

// Lower-case letters are printed as capitals in a smaller face, so "Ab" splits into "A" at size 10
// and "B" at size 9.
TEST_F(TypesetterTest, SmallCapitalsUseASmallerFace)
{
    Layout("{s+}Ab{s-}");
    ASSERT_EQ(m_typesetter.GetLineCount(), 1);
    EXPECT_EQ(LineText(0), "AB");
    const CTypesetLine* line = m_typesetter.GetLine(0);
    ASSERT_EQ(line->GetSegmentCount(), 2);
    EXPECT_EQ(SegmentStyle(0, 0).m_nSize, 10);
    EXPECT_EQ(SegmentStyle(0, 1).m_nSize, 9);
    // The smaller face is a plain one that doesn't carry the small capitals flag itself.
    EXPECT_EQ(SegmentStyle(0, 1).m_attrs.m_wFlags & CTextStyleAttrs::SMALL_CAPS, 0);
}

// A tab straight after small capitals keeps the reduced face of the word before it. A break
// character or an f code in between puts it back to the full size.
TEST_F(TypesetterTest, AnObjectAfterAWordTakesTheSmallCapitalsFace)
{
    // In the second case the blank is a segment of its own, which moves the tab from index 1 to
    // index 2.
    struct Case {
        const char* markup;
        int tabSegment;
        int tabSize;
    } cases[] = {
        {"{s+}ab{t}x", 1, 9},
        {"{s+}ab {t}x", 2, 10},               // after a break character
        {"{s+}ab{fArial,10}{s+}{t}x", 1, 10}, // an f code came between
    };
    for (const Case& test : cases) {
        Layout(test.markup);
        ASSERT_EQ(m_typesetter.GetLineCount(), 1) << test.markup;
        const CTypesetLineSeg* tab = m_typesetter.GetLine(0)->GetSegment(test.tabSegment);
        ASSERT_NE(tab->m_pObject, nullptr) << test.markup;
        EXPECT_EQ(m_typesetter.GetFaceStyle(tab->m_nFace).m_nSize, test.tabSize) << test.markup;
    }
}

// Text exactly as wide as the line still fits, and the blank at a break is dropped: it is missing
// from the line's text and doesn't count towards its width.
TEST_F(TypesetterTest, WordsWrapAtTheWidth)
{
    const int width = Width("Dralec Morning");
    Layout("Dralec Morning Star of Wendover", width);
    ASSERT_EQ(m_typesetter.GetLineCount(), 3);
    EXPECT_EQ(LineText(0), "Dralec Morning");
    EXPECT_EQ(LineText(1), "Star of");
    EXPECT_EQ(LineText(2), "Wendover");
    const TEXTMETRIC metrics = Metrics();
    // Lines follow each other without a gap, so their tops are 0, one and two line heights.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(m_typesetter.GetLine(index)->m_rect.top, index * (metrics.tmAscent + metrics.tmDescent));
    EXPECT_EQ(m_typesetter.GetMaxLineWidth(), width);

    // a word wider than the line stands alone and overflows
    Layout("a Supercalifragilistic b", Width("a b"));
    // The long word needs breaks on both sides, so "a" and "b" each get their own line.
    ASSERT_EQ(m_typesetter.GetLineCount(), 3);
    EXPECT_EQ(LineText(1), "Supercalifragilistic");
    EXPECT_GT(m_typesetter.GetLine(1)->GetWidth(), Width("a b"));

    // a hard space never breaks
    Layout("Ch._Dralec", Width("Ch."));
    // Without a break point the text stays on one line, although the width holds only "Ch.".
    ASSERT_EQ(m_typesetter.GetLineCount(), 1);
    EXPECT_EQ(LineText(0), "Ch. Dralec");
}

// Line feeds, carriage returns and v codes each end a line but differ in the space they leave
// below it.
TEST_F(TypesetterTest, LineFeedsStartParagraphs)
{
    const TEXTMETRIC metrics = Metrics();
    const int lineHeight = metrics.tmAscent + metrics.tmDescent;
    Layout("one\r\ntwo\n\nthree");
    ASSERT_EQ(m_typesetter.GetLineCount(), 3);
    EXPECT_EQ(m_typesetter.GetLine(1)->m_rect.top, lineHeight);
    EXPECT_EQ(m_typesetter.GetLine(2)->m_rect.top, 2 * lineHeight + metrics.tmHeight); // the empty paragraph

    // The last argument is the paragraph spacing, here 6 pixels.
    Layout("one\ntwo\rthree", 1000, -1, 0, "Arial,10", -1, -1, 6);
    ASSERT_EQ(m_typesetter.GetLineCount(), 3);
    EXPECT_EQ(m_typesetter.GetLine(1)->m_rect.top, lineHeight + 6);     // a line feed's paragraph spacing
    EXPECT_EQ(m_typesetter.GetLine(2)->m_rect.top, 2 * lineHeight + 6); // a carriage return has none

    // A v code ends the line and adds its own distance on top of the line height.
    Layout("one{v12}two");
    ASSERT_EQ(m_typesetter.GetLineCount(), 2);
    EXPECT_EQ(m_typesetter.GetLine(1)->m_rect.top, lineHeight + 12);

    // Trimming drops line feeds at both ends. Without it the two leading ones would push the word
    // down.
    Layout("\n\nword\n", 1000, -1, TYPESET_TRIM_LINE_FEEDS);
    ASSERT_EQ(m_typesetter.GetLineCount(), 1);
    EXPECT_EQ(m_typesetter.GetLine(0)->m_rect.top, 0);
    EXPECT_EQ(m_typesetter.m_nExtentHeight, lineHeight);

    // a line of blanks finishes empty and takes no height
    Layout("a\n   \nb");
    // Unlike an empty paragraph, which has height but no line, a paragraph of blanks leaves a line
    // without segments or height, so "b" starts right below "a".
    ASSERT_EQ(m_typesetter.GetLineCount(), 3);
    EXPECT_EQ(m_typesetter.GetLine(1)->GetSegmentCount(), 0);
    EXPECT_EQ(m_typesetter.GetLine(1)->GetHeight(), 0);
    EXPECT_EQ(m_typesetter.GetLine(2)->m_rect.top, lineHeight);
}

// A tab is an object segment whose width reaches from the current position to the next stop. Stops
// and margins are measured in average character widths, and the default interval is 8.
TEST_F(TypesetterTest, TabsAndMargins)
{
    const TEXTMETRIC metrics = Metrics();
    const int average = metrics.tmAveCharWidth;
    Layout("{t}x");
    ASSERT_EQ(m_typesetter.GetLineCount(), 1);
    ASSERT_EQ(m_typesetter.GetLine(0)->GetSegmentCount(), 2);
    EXPECT_EQ(m_typesetter.GetLine(0)->GetSegment(0)->m_nWidth, 8 * average);

    Layout("ab{t}x");
    const int after = Width("ab");
    EXPECT_EQ(m_typesetter.GetLine(0)->GetSegment(1)->m_nWidth, 8 * average - after);

    Layout("{T3}ab{t}x");
    // The next multiple of the interval lies strictly past the text. With an average width of 5
    // the interval is 15: text ending at 11 gets a tab of 4, and text ending exactly at 15 gets a
    // full 15.
    EXPECT_EQ(m_typesetter.GetLine(0)->GetSegment(1)->m_nWidth, 3 * average * (after / (3 * average) + 1) - after);

    // A lone number as in {T3} sets a repeating interval, while a list sets fixed stops. Stops
    // must rise, so 3 after 5 ends the list.
    Layout("{T5,3,10}ab{t}x{t}y"); // reading stops at 3: the single stop 5
    EXPECT_EQ(m_typesetter.GetLine(0)->GetSegment(1)->m_nWidth, 5 * average - after);
    EXPECT_EQ(m_typesetter.GetLine(0)->GetSegment(3)->m_nWidth, 1); // past the last stop

    Layout("{H+}{T3}{H-}{t}x"); // hidden tab codes do nothing
    EXPECT_EQ(m_typesetter.GetLine(0)->GetSegment(0)->m_nWidth, 8 * average);

    Layout("{T5,9}{T0}{t}x"); // {T0} only clears the stops: the interval stays 8
    EXPECT_EQ(m_typesetter.GetLine(0)->GetSegment(0)->m_nWidth, 8 * average);

    Layout("one{L4}\ntwo{L0}\nthree");
    ASSERT_EQ(m_typesetter.GetLineCount(), 3);
    EXPECT_EQ(m_typesetter.GetLine(0)->m_nStartX, 0); // the margin acts on the lines after it
    EXPECT_EQ(m_typesetter.GetLine(1)->m_nStartX, 4 * average);
    // A line's width counts from the left edge and so includes its margin.
    EXPECT_EQ(m_typesetter.GetLine(1)->GetWidth(), 4 * average + Width("two"));
    EXPECT_EQ(m_typesetter.GetLine(2)->m_nStartX, 0);
}

// Bands repeat every bandPitch pixels from firstBand. A line that would cross the end of its band
// moves to the start of the next one.
TEST_F(TypesetterTest, BandsKeepLinesOffTheirBoundaries)
{
    // an unloadable picture 40 pixels high makes a 40-pixel line
    Layout("{pno-such-picture.bmp|1in|40pt}", 1000, -1, 0, "Arial,10", 30, 100);
    // At 72 pixels per inch 40pt is 40 pixels. The first line starts at the first band, not at 0.
    ASSERT_EQ(m_typesetter.GetLineCount(), 1);
    EXPECT_EQ(m_typesetter.GetLine(0)->GetHeight(), 40);
    EXPECT_EQ(m_typesetter.GetLine(0)->m_rect.top, 30);

    // lines that fit stay; the third moves to the next band
    Layout("{p x|1in|40pt}\n{p x|1in|40pt}\n{p x|1in|40pt}", 1000, -1, 0, "Arial,10", 0, 100);
    // The first two lines fill 0 to 80. The third would end at 120, past the boundary at 100, so
    // it starts there and ends at 140.
    ASSERT_EQ(m_typesetter.GetLineCount(), 3);
    EXPECT_EQ(m_typesetter.GetLine(1)->m_rect.top, 40);
    EXPECT_EQ(m_typesetter.GetLine(2)->m_rect.top, 100);
    EXPECT_EQ(m_typesetter.m_nExtentHeight, 140);

    // a line taller than a band starts one and the next line follows it
    Layout("{p x|1in|150pt}\n{p x|1in|40pt}", 1000, -1, 0, "Arial,10", 20, 100);
    // Bands start at 20, 120 and 220. The tall line runs from 20 to 170, and the next ends at 210,
    // before 220, so it needs no move.
    ASSERT_EQ(m_typesetter.GetLineCount(), 2);
    EXPECT_EQ(m_typesetter.GetLine(0)->m_rect.top, 20);
    EXPECT_EQ(m_typesetter.GetLine(1)->m_rect.top, 170);
}

// With the flag, words that would need a line beyond the height stay on the last line and overflow
// its width. A height of -1 leaves no room for a second line here.
TEST_F(TypesetterTest, KeepOnLineDoesNotStartALineThatCannotFit)
{
    const int width = Width("Dralec");
    Layout("Dralec Morning Star", width, -1, TYPESET_KEEP_ON_LINE);
    ASSERT_EQ(m_typesetter.GetLineCount(), 1);
    EXPECT_EQ(LineText(0), "Dralec Morning Star");

    const TEXTMETRIC metrics = Metrics();
    const int lineHeight = metrics.tmAscent + metrics.tmDescent;
    // Room for two lines allows one break, and the second line takes all the remaining words.
    Layout("Dralec Morning Star", width, 2 * lineHeight, TYPESET_KEEP_ON_LINE);
    ASSERT_EQ(m_typesetter.GetLineCount(), 2);
    EXPECT_EQ(LineText(1), "Morning Star");
    // Without the flag the height doesn't stop wrapping: three lines come out although only two
    // fit.
    Layout("Dralec Morning Star", width, 2 * lineHeight, 0);
    EXPECT_EQ(m_typesetter.GetLineCount(), 3);
}

// A spec is a name followed by optional width, height and anchor, parted by bars. A bad or
// out-of-range size is ignored and stays -1, and an unknown anchor stays 0, but more than four
// parts refuse the whole spec.
TEST_F(TypesetterTest, PictureSpecs)
{
    // Sizes are turned into pixels at the given resolution: 0.5in is 36 and 2.54cm is one inch, so
    // 72. Bars inside parentheses don't part the spec.
    struct Case {
        const char* spec;
        BOOL valid;
        int width, height, anchor;
    } cases[] = {
        {"a.bmp", TRUE, -1, -1, 0},
        {"a.bmp|||x", TRUE, -1, -1, 0},
        {"a.bmp|1in|0.5in|ne", TRUE, 72, 36, 5},
        {"a.bmp|2.54cm||sw", TRUE, 72, -1, 8},
        {"a.bmp|junk|-3in", TRUE, -1, -1, 0},
        {"a|b|c|d|e", FALSE, -1, -1, 0},
        {"a.bmp|(1|2)", TRUE, -1, -1, 0},
        {"a.bmp|99999in", TRUE, -1, -1, 0},
    };
    for (const Case& test : cases) {
        CTypesetPicture picture;
        EXPECT_EQ(picture.ParseSpec(test.spec, 72, 72), test.valid) << test.spec;
        // A refused spec says nothing about the fields, so they aren't checked.
        if (!test.valid)
            continue;
        EXPECT_EQ(picture.m_nWidth, test.width) << test.spec;
        EXPECT_EQ(picture.m_nHeight, test.height) << test.spec;
        EXPECT_EQ(picture.m_nAnchor, test.anchor) << test.spec;
        EXPECT_EQ(picture.GetImage(), nullptr) << test.spec;
    }
    // A refused spec adds no object, and the text around it closes up.
    Layout("a{pa|b|c|d|e}b");
    EXPECT_EQ(m_typesetter.GetObjectCount(), 0);
    EXPECT_EQ(LineText(0), "ab");

    // an unloadable picture without a size takes a square of the width left
    Layout("{pmissing.png}", 300);
    ASSERT_EQ(m_typesetter.GetObjectCount(), 1);
    EXPECT_EQ(m_typesetter.GetObject(0)->m_nWidth, 300);
    EXPECT_EQ(m_typesetter.GetObject(0)->m_nHeight, 300);
    EXPECT_EQ(m_typesetter.GetLine(0)->GetHeight(), 300);
    // A height limit caps the square's side, so 300 becomes 120.
    Layout("{pmissing.png}", 300, 120);
    EXPECT_EQ(m_typesetter.GetObject(0)->m_nHeight, 120);
}

TEST_F(TypesetterTest, JustifyingPlacesLinesInTheWidest)
{
    Layout("wide line here\nab");
    const int widest = Width("wide line here"), narrow = Width("ab");
    m_typesetter.JustifyLines(1, FALSE);
    EXPECT_EQ(m_typesetter.GetLine(1)->m_rect.left, (widest - narrow) / 2);
    EXPECT_EQ(m_typesetter.GetLine(1)->m_rect.right, (widest - narrow) / 2 + narrow);
    m_typesetter.JustifyLines(2, FALSE);
    EXPECT_EQ(m_typesetter.GetLine(1)->m_rect.left, widest - narrow);
    EXPECT_EQ(m_typesetter.GetLine(0)->m_rect.left, 0);
    // Each call places the lines afresh, so going back to 0 undoes the earlier shifts.
    m_typesetter.JustifyLines(0, FALSE);
    EXPECT_EQ(m_typesetter.GetLine(1)->m_rect.left, 0);
    EXPECT_EQ(m_typesetter.GetMaxLineWidth(), widest);
}

// When the text is turned, width and height swap roles, so it wraps at 1000. At the lower version
// code the flag is ignored and the narrow width wraps the text into two lines.
TEST_F(TypesetterTest, RotationFollowsTheWindowsLevel)
{
    // The version code is a global that other tests share. Only EXPECT checks follow, so a failed
    // one doesn't return before the value is put back.
    const int saved = g_nWindowsVersionCode;
    g_nWindowsVersionCode = 9;
    Layout("Dralec Morning", Width("Dralec"), 1000, TYPESET_ROTATED);
    EXPECT_TRUE(m_typesetter.m_bRotated);
    EXPECT_EQ(m_typesetter.GetLineCount(), 1); // the width is now 1000
    g_nWindowsVersionCode = 4;
    Layout("Dralec Morning", Width("Dralec"), 1000, TYPESET_ROTATED);
    EXPECT_FALSE(m_typesetter.m_bRotated);
    EXPECT_EQ(m_typesetter.GetLineCount(), 2);
    g_nWindowsVersionCode = saved;
}

// Segments point to objects, so a copy must redirect those pointers to its own objects. Plain
// pointer copies would still refer to the source.
TEST_F(TypesetterTest, ACopyOwnsItsLinesAndObjects)
{
    Layout("a{t}b\n{pmissing.bmp|1in|1in}", 1000);
    CTypesetter copy(m_typesetter);
    // Clearing the source first means the checks below can only be met by what the copy holds
    // itself.
    m_typesetter.Clear();
    ASSERT_EQ(copy.GetLineCount(), 2);
    ASSERT_EQ(copy.GetObjectCount(), 2);
    EXPECT_EQ(copy.GetLine(0)->GetSegment(1)->m_pObject, copy.GetObject(0));
    EXPECT_EQ(copy.GetLine(1)->GetSegment(0)->m_pObject, copy.GetObject(1));
    EXPECT_EQ(copy.GetFaceStyle(0).SaveToString(), "Arial,10,Normal");
}

// The cache belongs to the device context and is keyed by the style's text. The fixture makes a
// new context for each test, so the count starts from nothing.
TEST_F(TypesetterTest, FontsAreSharedThroughTheDeviceContext)
{
    Layout("a{b+}b{i+}c");
    const auto* cache = static_cast<const CTypesetterCacheInfo*>(m_dc.m_pTypesetterCache);
    ASSERT_NE(cache, nullptr);
    const int count = cache->GetCount();
    // Plain, bold and bold italic make three fonts.
    EXPECT_EQ(count, 3);
    CTypesetter other;
    other.Layout(m_names, &m_dc, 1000, -1, 0, "{b+}x", "Arial,10", -1, -1, 0);
    // The second typesetter needs only plain and bold, which are already there, so it adds
    // nothing.
    EXPECT_EQ(cache->GetCount(), count);
    EXPECT_NE(cache->Find("Arial,10,Bold"), nullptr);
}

TEST_F(TypesetterTest, LongAndMalformedTextsLayOut)
{
    std::string text;
    for (int index = 0; index < 40000; ++index)
        text += index % 7 == 0 ? "{b+}Sovereign{b-} " : "Dralec_Star ";
    // These arguments exceed the allowed ranges or sit at the edge of an int: 2147483647 plus
    // anything positive would overflow a 32-bit position.
    text += "{h+999999999999}{T1,2,3,99999999999}{L99999999}{v2147483647}{t}{pxx|99999in}";
    Layout(text.c_str(), 400);
    EXPECT_GT(m_typesetter.GetLineCount(), 1000);
    Layout(text.c_str(), 400, -1, TYPESET_KEEP_ON_LINE);
    // Keeping words on one line doesn't suppress forced breaks: the v code near the end starts the
    // second line.
    EXPECT_EQ(m_typesetter.GetLineCount(), 2);
    Layout(std::string(300000, 'W').c_str(), 50);
    // A text without break points is one line, however far it overflows the 50 pixels.
    EXPECT_EQ(m_typesetter.GetLineCount(), 1);
}

// Everything a layout answers, line by line and segment by segment.
std::string DescribeLayout(const CTypesetter& typesetter)
{
    // The whole answer becomes one string, so a single comparison covers it and a failure prints
    // both layouts in full.
    std::string text = std::to_string(typesetter.m_nExtentWidth) + "x" + std::to_string(typesetter.m_nExtentHeight) +
                       " overhangs " + std::to_string(typesetter.m_nLeftOverhang) + "," +
                       std::to_string(typesetter.m_nRightOverhang) + (typesetter.IsRotated() ? " turned" : "") +
                       " faces " + std::to_string(typesetter.GetFaceCount()) + "\n";
    for (int index = 0; index < typesetter.GetLineCount(); ++index) {
        const CTypesetLine* line = typesetter.GetLine(index);
        const CRect& rect = line->m_rect;
        text += "line " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                std::to_string(rect.right) + "," + std::to_string(rect.bottom) + " from " +
                std::to_string(line->m_nStartX) + " " + std::to_string(line->m_nAscent) + "/" +
                std::to_string(line->m_nDescent) + " overhangs " + std::to_string(line->GetLeftOverhang()) + "," +
                std::to_string(line->GetRightOverhang()) + (line->m_bFinished ? "" : " open") + "\n";
        for (int part = 0; part < line->GetSegmentCount(); ++part) {
            // Faces are compared by index, so both typesetters must also number them in the same
            // order. Objects are compared only by presence, as their addresses differ between
            // typesetters.
            const CTypesetLineSeg* segment = line->GetSegment(part);
            text += "  [" + std::string(static_cast<const char*>(segment->m_strText)) + "] face " +
                    std::to_string(segment->m_nFace) + " " + std::to_string(segment->m_nWidth) + " " +
                    std::to_string(segment->m_nAscent) + "/" + std::to_string(segment->m_nDescent) + " " +
                    std::to_string(segment->m_nLeftOverhang) + "," + std::to_string(segment->m_nRightOverhang) +
                    (segment->m_pObject != nullptr ? " object" : "") + "\n";
        }
    }
    return text;
}

// One typesetter laid out again and again, over texts that grow, shrink,
// break, roll back and drop blanks, answers what a new typesetter answers
// for each text.
TEST_F(TypesetterTest, LayingOutAgainAnswersWhatANewTypesetterAnswers)
{
    struct Case {
        const char* markup;
        int width;
        int flags;
    };
    // The cases below keep a pointer into this string, so it must outlive them and not change
    // after they are built.
    std::string manyLines;
    for (int line = 0; line < 90; ++line)
        manyLines += line % 3 == 0 ? "{b+}Sovereign{b-}\n" : "Dralec Star\n";
    // Neighbouring cases differ strongly in size and codes, so leftovers from one would show in
    // the next. The last repeats the first to compare the same text after all the others.
    const Case cases[] = {
        {"Ch. Dralec Sovereign of Wendover, sire of many litters", 120, 0},
        {manyLines.c_str(), 1000, 0}, // more lines than a typesetter keeps for reuse
        {"x", 1000, 0},
        {"{b+}Champion{b-} Dralec_Star {i+}Morning{i-}\n\nSire: {s+}Wendover Lad{s-}   ", 90, 0},
        {"", 100, 0},
        {"a{t}b\n{pmissing.bmp|1in|1in} after the picture", 300, 0},
        {"Supercalifragilistic expialidocious", 20, 0},
        {"\n\nTrimmed \x01masked\x02 text\n\n", 200, TYPESET_TRIM_LINE_FEEDS},
        {"{L4}Indented {T2}a{t}b{t}c and a long tail of words to wrap", 150, 0},
        {"{h+50%}Large{h-} small {c+}capitals{c-} {u+}under{u-}", 60, TYPESET_KEEP_ON_LINE},
        {"Sideways label that wraps", 80, TYPESET_ROTATED},
        {"Ch. Dralec Sovereign of Wendover, sire of many litters", 120, 0},
    };
    const int saved = g_nWindowsVersionCode;
    // At this level the rotated case really turns, which brings the swapped width and height into
    // the comparison.
    g_nWindowsVersionCode = 9;
    CTypesetter reused;
    // In the second round even the first case meets a typesetter that has already been used.
    for (int round = 0; round < 2; ++round)
        for (const Case& test : cases) {
            // The height of 200 matters to the keep-on-line and rotated cases, which depend on it.
            reused.Layout(m_names, &m_dc, test.width, 200, 3, test.markup, "Arial,10", -1, -1, test.flags);
            CTypesetter fresh;
            fresh.Layout(m_names, &m_dc, test.width, 200, 3, test.markup, "Arial,10", -1, -1, test.flags);
            EXPECT_EQ(DescribeLayout(reused), DescribeLayout(fresh)) << test.markup;
            // A copy must take over the current layout only, without lines or objects kept from
            // earlier texts.
            const CTypesetter copy(reused);
            EXPECT_EQ(DescribeLayout(copy), DescribeLayout(fresh)) << test.markup << " copied";
        }
    g_nWindowsVersionCode = saved;
}

} // namespace
