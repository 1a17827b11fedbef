// Text styles: their text form read and written, descriptions, names
// resolved through a style map, fonts made at a device context's own
// resolution, and the 124 standard styles added without overwriting.
#include "render/text_style.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/printers.h"
#include "ui/dc_with_ppi_override.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// Each accepted text is checked three ways: it loads, SaveToString gives the expected form, and
// that form loads back into a style IsEqual to the first. The written form is normalised: "b i"
// becomes "Bold Italic", #ff0000 becomes "Red" while #123456 keeps its number, flags come before
// the colour, and a style without attributes ends in "Normal". A face name and a whole number for
// the size are both required, so "Arial", ",9" and "Arial,9x,Bold" are refused.
TEST(TextStyle, ReadsAndWritesItsTextForm)
{
    struct Case {
        const char* text;
        BOOL reads;
        const char* written; // when it reads
    } cases[] = {
        {"Arial,9", TRUE, "Arial,9,Normal"},
        {"Arial,9,b i", TRUE, "Arial,9,Bold Italic"},
        {"Arial,9,#123456", TRUE, "Arial,9,#123456"},
        {"Arial,9,#ff0000", TRUE, "Arial,9,Red"},
        {"Times New Roman,14,Bold SmallCaps", TRUE, "Times New Roman,14,Bold SmallCaps"},
        {"Courier New,10,FixedWidth", TRUE, "Courier New,10,FixedWidth"},
        {"Arial,9,Light Green Bold", TRUE, "Arial,9,Bold Light Green"},
        {"Arial, 12 ,Normal", TRUE, "Arial,12,Normal"},
        {"Arial,-3", TRUE, "Arial,-3,Normal"},
        {"Arial,2147483647,Bold", TRUE, "Arial,2147483647,Bold"},
        {"Arial", FALSE, nullptr},
        {",9", FALSE, nullptr},
        {"", FALSE, nullptr},
        {"Arial,", FALSE, nullptr},
        {"Arial,nine", FALSE, nullptr},
        {"Arial,9x,Bold", FALSE, nullptr},
    };
    for (const Case& c : cases) {
        CTextStyle style;
        EXPECT_EQ(c.reads, style.LoadFromString(c.text)) << c.text;
        if (c.reads && c.written != nullptr) {
            EXPECT_STREQ(c.written, style.SaveToString()) << c.text;
            CTextStyle back;
            // The round trip has to load before IsEqual can mean anything, so a failure here ends
            // the test.
            ASSERT_TRUE(back.LoadFromString(style.SaveToString()));
            EXPECT_TRUE(back.IsEqual(&style)) << c.text;
        }
    }
    // Null is refused like a malformed text, and the same object can still load a good text
    // afterwards. With no third part the flags are 0 and the colour is DEFAULT_COLOUR.
    CTextStyle style;
    EXPECT_FALSE(style.LoadFromString(nullptr));
    ASSERT_TRUE(style.LoadFromString("Arial,9"));
    EXPECT_STREQ("Arial", style.m_strFaceName);
    EXPECT_EQ(9, style.m_nSize);
    EXPECT_EQ(0, style.m_attrs.m_wFlags);
    EXPECT_EQ(DEFAULT_COLOUR, style.m_attrs.m_crColour);
}

// A style is followed from construction through Reset to its copies. Construction and Reset write
// the same text but differ in m_nObjectValue, which IsEqual also compares.
TEST(TextStyle, DefaultsEqualityCopiesAndDescription)
{
    CTextStyle style;
    EXPECT_STREQ("Times New Roman,10,Normal", style.SaveToString());
    // A newly constructed style holds -1 here; Reset further down replaces it with
    // TEXT_STYLE_OBJECT_VALUE.
    EXPECT_EQ(-1, style.m_nObjectValue);
    style.LoadFromString("Arial,8,Italic");
    EXPECT_STREQ("Arial, 8 pt, Italic", style.GetDescription());
    // FixedWidth is accepted in the text but left out of the description, and "Bigger" is spelled
    // out as "1 Pt Bigger".
    style.LoadFromString("Arial,8,Bold Bigger FixedWidth Red");
    EXPECT_STREQ("Arial, 8 pt, Bold, 1 Pt Bigger, Red", style.GetDescription());
    // Without attributes the description stops after the size, whereas SaveToString would add
    // "Normal".
    style.LoadFromString("Arial,8");
    EXPECT_STREQ("Arial, 8 pt", style.GetDescription());

    style.Reset();
    EXPECT_EQ(TEXT_STYLE_OBJECT_VALUE, style.m_nObjectValue);
    EXPECT_STREQ("Times New Roman,10,Normal", style.SaveToString());
    // The caller owns what Clone returns, so the unique_ptr deletes it.
    std::unique_ptr<CCloneableObject> copy(style.Clone());
    EXPECT_TRUE(style.IsEqual(copy.get()));
    CTextStyle other(style);
    other.m_strFaceName = "times new roman";
    EXPECT_FALSE(style.IsEqual(&other)) << "face names compare case-sensitively";
    // Each difference starts from a fresh copy of the style, so the inequality comes from one
    // field alone.
    other = style;
    other.m_nObjectValue = -1;
    EXPECT_FALSE(style.IsEqual(&other));
    other = style;
    // The style has its default colour after Reset, and an explicit black counts as a different
    // colour.
    other.m_attrs.m_crColour = RGB(0, 0, 0);
    EXPECT_FALSE(style.IsEqual(&other));
    EXPECT_STREQ("Click here to view/update the properties of the selected text style.",
                 style.GetPropertiesTip("Text Style", 0));
    EXPECT_STREQ("Text Style Properties", style.GetPropertiesCaption("Text Style", 0));
}

// LoadFromStringWithNames takes either a name held in the map or a style's own text. "Print
// Header" is replaced by its stored text, while "Arial,9,i" is read directly. A load that fails
// leaves the default style behind and not the previous one.
TEST(TextStyle, NamesResolveThroughTheStyleMap)
{
    CNamedStringMap names;
    // The map of object values is optional; null fills the texts alone.
    AddStandardTextStyles(names, nullptr);
    CTextStyle style;
    EXPECT_TRUE(style.LoadFromStringWithNames("Print Header", names));
    EXPECT_STREQ("Times New Roman,12,Bold", style.SaveToString());
    EXPECT_TRUE(style.LoadFromStringWithNames("Arial,9,i", names));
    EXPECT_STREQ("Arial,9,Italic", style.SaveToString());
    // The style held Arial,9,Italic before this call and holds the default afterwards. A caller
    // can go on using the object, but only the return value tells that the name was not found.
    EXPECT_FALSE(style.LoadFromStringWithNames("No Such Style", names));
    EXPECT_STREQ("Times New Roman,10,Normal", style.SaveToString());
    // Loads something other than the default first, so that the reset done by the refused ",9" can
    // be seen.
    style.LoadFromString("Arial,9,Bold");
    EXPECT_FALSE(style.LoadFromStringWithNames(",9", names));
    EXPECT_STREQ("Times New Roman,10,Normal", style.SaveToString());
    EXPECT_FALSE(style.LoadFromStringWithNames(nullptr, names));
    // Finding the name is not enough: the text stored under it must also read as a style.
    names.SetAt("Broken", "no size here");
    EXPECT_FALSE(style.LoadFromStringWithNames("Broken", names));
    CTextStyle loaded;
    EXPECT_TRUE(loaded.LoadFromMap(names, "Logo"));
    EXPECT_STREQ("Times New Roman,18,Italic", loaded.SaveToString());
    EXPECT_FALSE(loaded.LoadFromMap(names, "Missing"));
}

// The ordered list of names, the map of texts and the map of object values must agree on 124
// styles. The order is checked where groups meet: index 107 is the last "8G" name, 108 the first
// "Pedigree" one, and 123 the end of the list.
TEST(TextStyle, StandardStyles)
{
    CStringArray namesInOrder;
    GetStandardTextStyleNames(namesInOrder);
    // Ends the test on a wrong count, because the lines below index this array up to 123.
    ASSERT_EQ(124, namesInOrder.GetSize());
    EXPECT_STREQ("Default", namesInOrder[0]);
    EXPECT_STREQ("Print Footer", namesInOrder[2]);
    EXPECT_STREQ("3G - Gen. Titles", namesInOrder[3]);
    EXPECT_STREQ("3G - Parents Label", namesInOrder[4]);
    EXPECT_STREQ("8G - GGGGGGG-P Details", namesInOrder[107]);
    EXPECT_STREQ("Pedigree - Name", namesInOrder[108]);
    EXPECT_STREQ("Ancestor Entry - GGG-P", namesInOrder[123]);

    CNamedStringMap texts;
    CNamedIntMap values;
    AddStandardTextStyles(texts, &values);
    EXPECT_EQ(124, texts.GetCount());
    EXPECT_EQ(124, values.GetCount());
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"Default", "Times New Roman,10"},
        {"Print Header", "Times New Roman,12,Bold"},
        {"3G - Gen. Titles", "Arial,8,Italic"},
        {"3G - Parents Name", "Times New Roman,18"},
        {"4G - GGG-P Label", "Arial,6,Italic"},
        {"5G - GGGG-P Name", "Times New Roman,7"},
        {"6G - GG-P Details", "Times New Roman,6"},
        {"7G - GGGGGG-P Name", "Times New Roman,5"},
        {"8G - GGGGGGG-P Label", "Arial,3,Italic"},
        {"8G - GGGGGGG-P Details", "Times New Roman,4"},
        {"Pedigree - Name", "Times New Roman,14,Bold SmallCaps"},
        {"Document Table", "Courier New,9,FixedWidth"},
        {"Ancestor Entry - Parents", "Arial,11"},
    };
    for (const Case& c : cases) {
        CString text;
        // A failed lookup ends the test, since the text compared next would not have come from the
        // map.
        ASSERT_TRUE(texts.Lookup(c.name, text)) << c.name;
        EXPECT_STREQ(c.text, text) << c.name;
        int value = 0;
        ASSERT_TRUE(values.Lookup(c.name, value));
        // The same value that Reset gives a single style object.
        EXPECT_EQ(TEXT_STYLE_OBJECT_VALUE, value);
    }
    // every standard style reads
    for (INT_PTR i = 0; i < namesInOrder.GetSize(); ++i) {
        CTextStyle style;
        EXPECT_TRUE(style.LoadFromMap(texts, namesInOrder[i])) << namesInOrder[i];
    }
    // a style the user changed is never overwritten; missing ones come back
    texts.SetAt("Default", "Arial,20,Bold");
    // "Logo" is removed from both maps while "Default" stays with a changed text. The second call
    // therefore has one entry to put back and one to leave alone, and the count returns to 124.
    texts.RemoveKey("Logo");
    values.RemoveKey("Logo");
    AddStandardTextStyles(texts, &values);
    CString text;
    texts.Lookup("Default", text);
    EXPECT_STREQ("Arial,20,Bold", text);
    texts.Lookup("Logo", text);
    EXPECT_STREQ("Times New Roman,18,Italic", text);
    EXPECT_EQ(124, texts.GetCount());
}

// The font height is points x pixels per inch x scale / 72, negative because GDI reads a negative
// lfHeight as character height. 10 points at 96 give 13.3, so -13; at 300 with scale 2 they give
// 83.3, so -83. The size is held between 4 and 32767 pixels: 1 point at 96 would be 1.3 and
// becomes -4, as do zero and negative sizes, and the largest integer ends at -32767 without
// overflowing.
TEST(TextStyle, FontsFollowTheDeviceResolution)
{
    // One device context serves the whole table. Only its m_nPixelsPerInchY changes between cases,
    // and CreateFont has to take the resolution from there.
    CDCWithPPIOverride dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.m_nPixelsPerInchY = 96;
    struct Case {
        const char* style;
        int ppi;
        double scale;
        LONG height;
    } cases[] = {
        {"Arial,1", 96, 1.0, -4}, // never under 4 pixels
        {"Arial,10", 96, 1.0, -13}, {"Arial,10", 300, 2.0, -83}, {"Arial,72", 600, 1.0, -600},
        {"Arial,0", 96, 1.0, -4},   {"Arial,-20", 96, 1.0, -4},  {"Arial,2147483647", 1200, 4.0, -32767},
    };
    for (const Case& c : cases) {
        CTextStyle style;
        ASSERT_TRUE(style.LoadFromString(c.style));
        dc.m_nPixelsPerInchY = c.ppi;
        LOGFONT lf;
        // With null for the font and the metrics, only the LOGFONT is filled in.
        style.CreateFont(&dc, &lf, nullptr, nullptr, c.scale);
        EXPECT_EQ(c.height, lf.lfHeight) << c.style << " at " << c.ppi;
    }
    CTextStyle style;
    // LOGFONT holds 32 characters including the terminating null, so this face name must be cut to
    // its first 31, which end at "Any".
    ASSERT_TRUE(style.LoadFromString("A Face Name Far Longer Than Any Font,10,Bold Italic Underline SmallCaps"));
    dc.m_nPixelsPerInchY = 96;
    LOGFONT lf;
    CFont font;
    TEXTMETRIC metrics{};
    // Given a font and metrics as well, the call creates the font and measures it. The scale is
    // left to its default.
    style.CreateFont(&dc, &lf, &font, &metrics);
    EXPECT_STREQ("A Face Name Far Longer Than Any", lf.lfFaceName);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_NE(nullptr, font.GetSafeHandle());
    EXPECT_GT(metrics.tmHeight, 0);
    // an ordinary device context answers its own resolution
    CDC printer;
    ASSERT_TRUE(printer.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    ASSERT_TRUE(style.LoadFromString("Arial,12"));
    style.CreateFont(&printer, &lf, nullptr, nullptr);
    // The expected height is worked out from the printer's own LOGPIXELSY, so the check holds at
    // whatever resolution the printer reports.
    EXPECT_EQ(-(12 * printer.GetDeviceCaps(LOGPIXELSY) / 72), lf.lfHeight);
    // The LOGFONT still held FW_BOLD from the style before, so this also shows that the weight is
    // written afresh for a normal style.
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
}

} // namespace
