// The text form of document forms and their page settings: every version of the page
// settings with its exact item count, the box list with the kind letters, the template
// flag, byte-identical round trips of every stored value, and malformed texts refused
// whole, never half-read into a form.
#include "forms/doc_form.h"
#include "tests/forms/form_test_support.h"

#include "foundation/colour_codes.h"
#include "foundation/decimal.h"
#include "foundation/string_array_codec.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

CStringArray Items(const CString& text)
{
    CStringArray items;
    EXPECT_TRUE(DecodeStringArray(text, items)) << text.GetString();
    return items;
}

CString Join(const CStringArray& items) { return EncodeStringArray(items); }

// The page settings written now, cut to the first `count` items and given the letter.
CString FormDataText(char letter, int count)
{
    CStringArray items = Items(CDocFormData().SaveToString());
    items.SetSize(count);
    items[0] = CString(letter);
    return Join(items);
}

// Every field away from its default, at the edges of what it holds.
CDocFormData UnusualFormData()
{
    CDocFormData data;
    data.m_strPrinterConfigName = "Label Paper, A4 \"thick\"";
    data.m_nWatermarkSource = 0;
    data.m_strWatermarkFile = "/home/breeder/Pictures/watermark,1.qgf";
    data.m_strWatermarkField = "<User1>";
    data.m_dwPrinterDataKey = 0xFFFFFFFF;
    data.m_nWatermarkAlignment = 8;
    data.m_nWatermarkTiling = 1;
    data.m_nWatermarkStretch = 2;
    data.m_nPrinterColourMode = 0;
    data.m_nPrinterPalette = 1;
    data.m_nDisplayColourMode = 3;
    data.m_nDisplayPalette = 0;
    data.m_nDisplayAsPrinter = 1;
    data.m_decWatermarkMagnification = CDecimal::FromDouble(499.5, 5);
    data.m_strPageRange = "2-5";
    data.m_decWatermarkShiftX = CDecimal::FromDouble(-1.25, 8);
    data.m_decWatermarkShiftY = CDecimal::FromDouble(0.00000001, 8);
    data.m_nWatermarkBleed = 1;
    data.m_strFirstShowMessage = "Welcome to the ~Animal~ form.\r\nSecond line";
    data.m_strFirstShowTitle = "First use";
    data.m_pageBorder.SetSingleLine(CDecimal::FromDouble(0.02, 8), CDecimal::FromDouble(0.1, 8), RGB(10, 20, 30));
    data.m_nWatermarkResolution = 1200;
    data.m_decWatermarkFade = CDecimal::FromDouble(100, 5);
    data.m_crWatermarkColour = RGB(0xAB, 0xCD, 0xEF);
    data.m_nWatermarkTransparent = 1;
    return data;
}

TEST(DocFormData, EveryStoredValueComesBackEqual)
{
    const CDocFormData cases[] = {CDocFormData(), UnusualFormData()};
    for (const CDocFormData& data : cases) {
        const CString text = data.SaveToString();
        EXPECT_EQ(28, Items(text).GetSize());
        CDocFormData read;
        read.m_strPageRange = "stale";
        ASSERT_TRUE(read.LoadFromString(text)) << text.GetString();
        EXPECT_TRUE(read.IsEqual(data)) << text.GetString();
        EXPECT_STREQ(text, read.SaveToString());
    }
}

TEST(DocFormData, NumbersReadAndWriteAlikeInAnyLocale)
{
    const CDocFormData data = UnusualFormData();
    const CString text = data.SaveToString();
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* germanLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
    bool switched = false;
    for (const char* name : germanLocales)
        switched = switched || std::setlocale(LC_ALL, name) != nullptr;
    CDocFormData read;
    const BOOL loaded = read.LoadFromString(text);
    const CString again = data.SaveToString();
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(read.IsEqual(data));
    EXPECT_STREQ(text, again);
}

TEST(DocFormData, EachVersionIsKnownByItsLetterAndExactItemCount)
{
    const struct {
        char letter;
        int count;
        bool accepted;
    } cases[] = {
        {'a', 2, true},  {'b', 5, true},   {'c', 6, true},   {'d', 23, true},  {'e', 24, true},
        {'f', 25, true}, {'g', 27, true},  {'h', 28, true},  {'h', 27, false}, {'g', 28, false},
        {'a', 3, false}, {'d', 24, false}, {'i', 28, false}, {'h', 1, false},  {'e', 23, false},
    };
    for (const auto& c : cases) {
        CDocFormData data;
        EXPECT_EQ(c.accepted, data.LoadFromString(FormDataText(c.letter, c.count)) != FALSE)
            << c.letter << " with " << c.count;
    }
    CDocFormData data;
    EXPECT_FALSE(data.LoadFromString(""));
    EXPECT_FALSE(data.LoadFromString("not a list"));
    EXPECT_FALSE(data.LoadFromString(EncodeStringArray(CStringArray())));
}

TEST(DocFormData, AnOlderVersionKeepsTheDefaultsOfWhatItLacks)
{
    // version "d": everything up to the first-show title, written unusually
    CStringArray items = Items(UnusualFormData().SaveToString());
    items.SetSize(23);
    items[0] = "d";
    CDocFormData data;
    ASSERT_TRUE(data.LoadFromString(Join(items)));
    const CDocFormData defaults;
    EXPECT_TRUE(data.m_pageBorder.IsEqual(defaults.m_pageBorder));
    EXPECT_EQ(72, data.m_nWatermarkResolution);
    EXPECT_EQ(0, data.m_decWatermarkFade.Compare(CDecimal::FromInt(0)));
    EXPECT_EQ(DEFAULT_COLOUR, data.m_crWatermarkColour);
    EXPECT_EQ(0, data.m_nWatermarkTransparent);
    // what version "d" has was read
    EXPECT_EQ(8, data.m_nWatermarkAlignment);
    EXPECT_STREQ("First use", data.m_strFirstShowTitle);
    // version "a": the printer configuration only
    CStringArray first;
    first.Add("a");
    first.Add("Default-Landscape");
    ASSERT_TRUE(data.LoadFromString(Join(first)));
    EXPECT_STREQ("Default-Landscape", data.m_strPrinterConfigName);
    EXPECT_EQ(1, data.m_nWatermarkSource);
    EXPECT_STREQ("1-", data.m_strPageRange);
}

TEST(DocFormData, ItemsThatDoNotReadFailTheRead)
{
    const struct {
        int item;
        const char* text;
        bool accepted;
        COLORREF colour;
    } cases[] = {
        {26, "Default", true, DEFAULT_COLOUR},
        {26, "#ABCDEF", true, RGB(0xAB, 0xCD, 0xEF)},
        {26, "#abcdef", true, RGB(0xAB, 0xCD, 0xEF)},
        {26, "#abcd", false, 0},
        {26, "#abcdefa", false, 0},
        {26, "#gg0000", false, 0},
        {26, "", false, 0},
        {6, "x", false, 0},
        {6, "", false, 0},
        {7, "q", false, 0},
        {10, "7", false, 0},
        {13, "", false, 0},
        {2, "maybe", false, 0},
        {5, "-1", false, 0},
        {5, "4294967296", false, 0},
        {5, "12x", false, 0},
        {24, "seventy", false, 0},
        {24, "", false, 0},
        {16, "-%", false, 0},
        {18, ". in", false, 0},
        {23, "not a frame", false, 0},
        {27, "", false, 0},
    };
    for (const auto& c : cases) {
        CStringArray items = Items(CDocFormData().SaveToString());
        items[c.item] = c.text;
        CDocFormData data;
        const BOOL loaded = data.LoadFromString(Join(items));
        EXPECT_EQ(c.accepted, loaded != FALSE) << c.item << " '" << c.text << "'";
        if (c.accepted && c.item == 26) {
            EXPECT_EQ(c.colour, data.m_crWatermarkColour) << c.text;
            EXPECT_STREQ(c.colour == DEFAULT_COLOUR ? "Default" : "#abcdef", Items(data.SaveToString())[26]);
        }
    }
}

TEST(DocFormData, AMeasurementMayCarryAnyUnit)
{
    const struct {
        const char* text;
        double inches;
    } cases[] = {{"2.54 cm", 1.0}, {"25.4MM", 1.0}, {"72 pt", 1.0}, {"0.5 in", 0.5}, {"-1 in", -1.0}};
    for (const auto& c : cases) {
        CStringArray items = Items(CDocFormData().SaveToString());
        items[18] = c.text;
        CDocFormData data;
        ASSERT_TRUE(data.LoadFromString(Join(items))) << c.text;
        EXPECT_NEAR(c.inches, data.m_decWatermarkShiftX.ToDouble(), 1e-7) << c.text;
    }
}

// ---- the form

class DocFormText : public ::testing::Test {
protected:
    // A form of three boxes, the second tied to the first and sized from it.
    static std::unique_ptr<CDocForm> ThreeBoxForm()
    {
        auto form = std::make_unique<CDocForm>();
        form->SetImageIndex(41);
        form->m_nTemplateFlag = 1;
        form->m_data = UnusualFormData();
        const int title = form->AddBox(PlacedTextBox("Title", 0.5, 0.5, 6, 1, "{b+}Pedigree{b-} of <Name>"));
        CSimpleTextBox* pDetails = PlacedTextBox("Details", 0, 0, 3, 2, "<Sire>\r\n<Dam>");
        TieTo(pDetails->m_data.m_vertPos, BOXREL_AFTER_BOX, title);
        pDetails->m_data.m_width.SetBoxPercent(title, CDecimal::FromInt(50));
        pDetails->m_data.m_bStretchHeight = 1;
        form->AddBox(pDetails);
        form->AddBox(PlacedTextBox("Footer", 0.5, 9.5, 7, 0.5, "<$PrintDate>"));
        return form;
    }
};

TEST_F(DocFormText, AFormWithoutBoxesCountsNoneAndNumbersFromOne)
{
    CDocForm form;
    const CString text = form.SaveToString();
    const CStringArray items = Items(text);
    ASSERT_EQ(5, items.GetSize());
    EXPECT_STREQ("b", items[0]);
    EXPECT_STREQ("f", items[3]);
    EXPECT_STREQ("0", items[4]);
    CDocForm read;
    ASSERT_TRUE(read.LoadFromString(text));
    EXPECT_EQ(0, read.GetBoxCount());
    EXPECT_EQ(1, read.GetNextBoxId());
    EXPECT_STREQ(text, read.SaveToString());
}

TEST_F(DocFormText, BoxesAreWrittenAfterTheirKindLettersAndReadBackByteForByte)
{
    const auto form = ThreeBoxForm();
    const CString text = form->SaveToString();
    const CStringArray items = Items(text);
    ASSERT_EQ(8, items.GetSize());
    EXPECT_STREQ("3", items[4]);
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ('s', items[i][0]) << i;
    CDocForm read;
    ASSERT_TRUE(read.LoadFromString(text));
    read.SetImageIndex(41);
    EXPECT_TRUE(read.IsEqual(form.get()));
    EXPECT_EQ(1, read.m_nTemplateFlag);
    EXPECT_STREQ(text, read.SaveToString());
    EXPECT_EQ(4, read.GetNextBoxId());
    EXPECT_STREQ("Details", read.GetBox(1)->m_data.m_strName);
    EXPECT_EQ(read.GetBox(2), read.GetBoxByName("Footer"));
    EXPECT_EQ(nullptr, read.GetBoxByName("footer"));
    int index = -1;
    EXPECT_EQ(read.GetBox(1), read.GetBoxById(2, &index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(nullptr, read.GetBoxById(9, &index));
    EXPECT_EQ(-1, index);
    // the image index lives beside the text, not in it
    CDocForm other;
    ASSERT_TRUE(other.LoadFromString(text));
    EXPECT_EQ(-1, other.GetImageIndex());
    EXPECT_FALSE(other.IsEqual(form.get()));
}

TEST_F(DocFormText, TheNextBoxIdFollowsTheGreatestIdRead)
{
    auto form = ThreeBoxForm();
    // ids 1, 2, 3; drop the second so that ids 1 and 3 are left, then renumber to 3 and 7
    form->DeleteBox(1);
    form->GetBox(0)->m_data.m_nId = 3;
    form->GetBox(1)->m_data.m_nId = 7;
    EXPECT_EQ(4, form->GetNextBoxId()); // removing boxes never lowers it
    CDocForm read;
    ASSERT_TRUE(read.LoadFromString(form->SaveToString()));
    EXPECT_EQ(8, read.GetNextBoxId());
    EXPECT_EQ(8, read.AddBox(PlacedTextBox("New", 0, 0, 1, 1)));
    EXPECT_EQ(9, read.GetNextBoxId());
}

TEST_F(DocFormText, VersionATextsHaveNoTemplateFlag)
{
    CStringArray items = Items(ThreeBoxForm()->SaveToString());
    items.RemoveAt(3); // "a": no template flag
    items[0] = "a";
    CDocForm read;
    ASSERT_TRUE(read.LoadFromString(Join(items)));
    EXPECT_EQ(0, read.m_nTemplateFlag);
    EXPECT_EQ(3, read.GetBoxCount());
    items.Add(items[4]);
    EXPECT_FALSE(read.LoadFromString(Join(items)));
}

TEST_F(DocFormText, MalformedTextsAreRefusedWholeAndLeaveTheFormReset)
{
    const CStringArray good = Items(ThreeBoxForm()->SaveToString());
    const struct {
        const char* what;
        int item; // -1: the count; -2 the first item
        const char* text;
    } cases[] = {
        {"a box of one letter", 5, "s"},
        {"a letter that names no box kind", 6, "x"},
        {"an upper-case kind letter", 6, "S"},
        {"a box that does not read", 7, "snot a box"},
        {"a form part other than \"a\"", 1, "b"},
        {"page settings that do not read", 2, "h"},
        {"a template flag that is no tri-state", 3, "yes"},
        {"a count above the boxes given", 4, "4"},
        {"a count below the boxes given", 4, "2"},
        {"a count that is no number", 4, "three"},
        {"a negative count", 4, "-3"},
        {"another version", 0, "c"},
    };
    for (const auto& c : cases) {
        CStringArray items;
        items.Copy(good);
        items[c.item] = c.text;
        CDocForm read;
        read.m_data.m_strPageRange = "stale";
        EXPECT_FALSE(read.LoadFromString(Join(items))) << c.what;
        EXPECT_STREQ("1-", read.m_data.m_strPageRange) << c.what;
    }
    CDocForm read;
    EXPECT_FALSE(read.LoadFromString(""));
    EXPECT_FALSE(read.LoadFromString("a1,1:"));
    EXPECT_FALSE(read.LoadFromString(EncodeStringArray(CStringArray())));
}

TEST_F(DocFormText, ABoxTiedToAMissingBoxMakesTheWholeFormUnreadable)
{
    auto form = ThreeBoxForm();
    TieTo(form->GetBox(2)->m_data.m_horzPos, BOXREL_ALIGN_NEAR_SIDE, 9);
    CDocForm read;
    EXPECT_FALSE(read.LoadFromString(form->SaveToString()));
    EXPECT_EQ(0, read.GetBoxCount());
    EXPECT_EQ(1, read.GetNextBoxId());
    EXPECT_STREQ("Default-Portrait", read.m_data.m_strPrinterConfigName);
    // a size that is a share of a missing box does too
    auto sized = ThreeBoxForm();
    sized->GetBox(0)->m_data.m_height.SetBoxPercent(12, CDecimal::FromInt(10));
    EXPECT_FALSE(read.LoadFromString(sized->SaveToString()));
    EXPECT_EQ(0, read.GetBoxCount());
}

TEST_F(DocFormText, CopiesAndComparisons)
{
    const auto form = ThreeBoxForm();
    std::unique_ptr<CCloneableObject> clone(form->Clone());
    EXPECT_TRUE(clone->IsEqual(form.get()));
    // the template flag takes no part in the comparison
    auto* pCopy = static_cast<CDocForm*>(clone.get());
    pCopy->m_nTemplateFlag = 0;
    EXPECT_TRUE(pCopy->IsEqual(form.get()));
    // CopyFrom leaves the image index
    CDocForm copied;
    copied.SetImageIndex(9);
    copied.CopyFrom(*form);
    EXPECT_EQ(9, copied.GetImageIndex());
    EXPECT_EQ(3, copied.GetBoxCount());
    EXPECT_NE(form->GetBox(0), copied.GetBox(0));
    EXPECT_STREQ(form->SaveToString(), copied.SaveToString());
    // boxes that differ only by name differ
    copied.GetBox(2)->m_data.m_strName = "Footnote";
    copied.SetImageIndex(41);
    EXPECT_FALSE(copied.IsEqual(form.get()));
    // Reset keeps the image index and empties the rest
    copied.Reset();
    EXPECT_EQ(41, copied.GetImageIndex());
    EXPECT_EQ(0, copied.GetBoxCount());
    EXPECT_EQ(1, copied.GetNextBoxId());
    EXPECT_TRUE(copied.m_data.IsEqual(CDocFormData()));
}

} // namespace
