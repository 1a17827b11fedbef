// Details boxes: their generated texts for each kind, custom text, the field
// prefix, their text forms (older versions read, the newest written back
// byte for byte) and the details of a real record drawn in a form.
#include "boxes/details_box.h"
#include "boxes/style_markup.h"
#include "boxes/style_option_presets.h"

#include "box_test_support.h"
#include "foundation/string_array_codec.h"
#include "render/output_layer.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CString PackDetails(std::initializer_list<CString> items)
{
    CStringArray array;
    for (const CString& item : items)
        array.Add(item);
    return EncodeStringArray(array);
}

CStyleOptions KindOptions(int kind, BOOL pedigreeOf)
{
    CStyleOptions options;
    MakeKindDefaultDetailsOptions(kind, options);
    options.SelectKey(STYLE_KEY_PEDIGREE_OF, pedigreeOf);
    return options;
}

TEST(DetailsBoxText, EachKindPutsTheNameWhereItBelongs)
{
    struct Case {
        int kind;
        BOOL pedigreeOf;
        int nameArea;
        const char* nameStyle;
        const char* starts;
        const char* otherStyle;
    } cases[] = {
        {1, FALSE, 1, "Pedigree - Name", "{h+10%}", "Pedigree - Details"},
        {2, FALSE, 1, "Pedigree - Name", "{h+40%}", "Pedigree - Details"},
        {2, TRUE, 1, "Pedigree - Name", "Pedigree Of\r\n{h+10%}", "Pedigree - Details"},
        {3, FALSE, 6, "Normal", "{s+}{h+20%}", "Normal"},
        {4, FALSE, 0, "Pedigree Cover Sheet", "{s+}{h+20%}", "Pedigree Cover Sheet - Details"},
        {4, TRUE, 0, "Pedigree Cover Sheet", "Pedigree Of\r\n{s+}{h+20%}", "Pedigree Cover Sheet - Details"},
    };
    for (const Case& c : cases) {
        CTextArea area;
        BuildDefaultDetailsText(area, c.kind, KindOptions(c.kind, c.pedigreeOf));
        const CString& text = area.m_astrTexts[c.nameArea];
        EXPECT_EQ(text.Find(c.starts), 0) << c.kind << ": " << static_cast<const char*>(text);
        EXPECT_EQ(area.m_astrStyleNames[c.nameArea], c.nameStyle) << c.kind;
        EXPECT_EQ(text.Find('~'), -1) << "terms expanded: " << static_cast<const char*>(text);
        for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
            if (cell != c.nameArea) {
                EXPECT_EQ(area.m_astrStyleNames[cell], c.otherStyle) << c.kind << " cell " << cell;
            }
        }
    }
}

TEST(DetailsBoxText, DetailsFollowTheNameOnlyWhenThereAreAny)
{
    CStyleOptions none;
    CTextArea area;
    BuildDefaultDetailsText(area, 1, none);
    const CString& north = area.m_astrTexts[1];
    EXPECT_EQ(north.Right(4), "{h-}") << static_cast<const char*>(north);
    EXPECT_EQ(north.Find("{fPedigree - Details}"), -1);

    // The heading kinds' default options put breeder and owner in the south-west.
    const CStyleOptions options = KindOptions(1, FALSE);
    BuildDefaultDetailsText(area, 1, options);
    const CString southWest = BuildDetailsMarkup(options, 1, TRUE, 8);
    ASSERT_FALSE(southWest.IsEmpty());
    EXPECT_EQ(area.m_astrTexts[8], southWest) << "the tabbed layout in the corners";

    BuildDefaultDetailsText(area, 3, KindOptions(3, FALSE));
    const CString& northWest = area.m_astrTexts[6];
    EXPECT_NE(northWest.Find("{h-}{s-}:\r\n"), -1) << static_cast<const char*>(northWest);
}

TEST(DetailsBoxText, KindNoneAndUnknownKindsShowNothing)
{
    for (int kind : {0, 5, -1}) {
        CTextArea area;
        area.m_astrTexts[4] = "old";
        BuildDefaultDetailsText(area, kind, KindOptions(2, TRUE));
        EXPECT_TRUE(area.IsEmpty()) << kind;
        EXPECT_EQ(area.m_astrStyleNames[0], "Default");
    }
}

TEST(DetailsBoxText, ThePrefixNamesTheRelatedRecordsFields)
{
    CDetailsBoxData data(DETAILS_KIND_RECORD);
    data.m_bCustomText = 1;
    data.m_customText.m_astrTexts[0] = "<Name> \\<Name> <Breed>";
    struct Case {
        const char* prefix;
        const char* centre;
    } cases[] = {{"", "<Name> \\<Name> <Breed>"}, {"Sire", "<SireName> \\<Name> <SireBreed>"}};
    for (const Case& c : cases) {
        CTextArea area;
        data.BuildTextArea(area, c.prefix);
        EXPECT_EQ(area.m_astrTexts[0], c.centre) << c.prefix;
    }
    data.m_bCustomText = 0;
    data.m_styleOptions = KindOptions(3, FALSE);
    CTextArea generated;
    data.BuildTextArea(generated, "Dam");
    EXPECT_NE(generated.m_astrTexts[6].Find("<Dam"), -1) << static_cast<const char*>(generated.m_astrTexts[6]);
}

TEST(DetailsBoxText, CustomModeShowsTheCustomTextAsItIs)
{
    CDetailsBoxData data(DETAILS_KIND_LARGE_HEADING);
    data.m_styleOptions = KindOptions(2, FALSE);
    data.m_customText.SetCell(3, "Normal", "Bred by <Breeder>");
    data.m_bCustomText = 2; // any non-zero value is custom mode
    CTextArea area;
    data.BuildTextArea(area, "");
    EXPECT_TRUE(area.IsEqual(data.m_customText));
}

CDetailsBox FullDetailsBox()
{
    CDetailsBox box(DETAILS_KIND_LARGE_HEADING);
    box.m_data.m_strName = "Header";
    box.m_data.m_nId = 4;
    box.m_details.m_styleOptions = KindOptions(2, TRUE);
    box.m_details.m_bCustomText = 1;
    box.m_details.m_customText.SetCell(5, "Normal", "Owner: <Owner>");
    box.m_strFieldPrefix = "Sire";
    return box;
}

TEST(DetailsBoxForm, WrittenAndReadBackAlike)
{
    const CDetailsBox boxes[] = {CDetailsBox(), CDetailsBox(DETAILS_KIND_COVER_SHEET), FullDetailsBox()};
    for (const CDetailsBox& box : boxes) {
        const CString text = box.SaveToString();
        std::unique_ptr<CBox> read(CreateBoxOfKind('d'));
        ASSERT_NE(read, nullptr);
        ASSERT_TRUE(read->LoadFromString(text)) << static_cast<const char*>(text);
        EXPECT_TRUE(read->IsEqual(&box));
        EXPECT_EQ(read->SaveToString(), text);
        std::unique_ptr<CCloneableObject> clone(box.Clone());
        EXPECT_TRUE(box.IsEqual(clone.get()));
    }
    CDetailsBox made;
    EXPECT_EQ(made.m_data.m_strName, "Details");
    EXPECT_EQ(made.m_details.m_nKind, 0);
    EXPECT_EQ(made.GetKindLetter(), 'd');

    CDetailsBox reset = FullDetailsBox();
    reset.Reset();
    EXPECT_EQ(reset.m_details.m_nKind, DETAILS_KIND_LARGE_HEADING) << "a reset keeps the kind";
    EXPECT_EQ(reset.m_data.m_strName, "Details");
    EXPECT_EQ(reset.m_strFieldPrefix, "");
    EXPECT_EQ(reset.m_details.m_bCustomText, 0);
}

TEST(DetailsBoxForm, OlderDataFormsAreRead)
{
    CTextArea custom;
    custom.SetCell(2, "Normal", "Custom");
    const CString area = custom.SaveToString();
    struct Case {
        const char* why;
        CString text;
        BOOL read;
        int kind;
        ULONGLONG mask0;
        int custom;
    } cases[] = {
        {"a: one number", PackDetails({"a", "u", "6", "t", area}), TRUE, 1, 6, 1},
        {"b: one mask", PackDetails({"b", "s", "1E", "f", area}), TRUE, 3, 0x1E, 0},
        {"c: four masks", PackDetails({"c", "c", "3", "0", "0", "0", "i", area}), TRUE, 4, 3, 2},
        {"d: current", PackDetails({"d", "a", CStyleOptions().SaveToString(), "F", area}), TRUE, 2, 0, 0},
        {"a with 4 items", PackDetails({"a", "u", "6", "t"}), FALSE, 0, 0, 0},
        {"b with 4 items", PackDetails({"b", "u", "6", "t"}), FALSE, 0, 0, 0},
        {"c with 5 items", PackDetails({"c", "u", "6", "t", area}), FALSE, 0, 0, 0},
        {"d with 6 items", PackDetails({"d", "u", "", "t", area, ""}), FALSE, 0, 0, 0},
        {"unknown version", PackDetails({"e", "u", "", "t", area}), FALSE, 0, 0, 0},
        {"unknown kind", PackDetails({"b", "x", "1", "t", area}), FALSE, 0, 0, 0},
        {"bad flag", PackDetails({"b", "u", "1", "q", area}), FALSE, 0, 0, 0},
        {"bad custom text", PackDetails({"b", "u", "1", "t", "junk"}), FALSE, 0, 0, 0},
        {"not a list", "\x01\x02", FALSE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CDetailsBoxData data(DETAILS_KIND_NONE);
        EXPECT_EQ(data.LoadFromString(c.text), c.read) << c.why;
        if (c.read) {
            EXPECT_EQ(data.m_nKind, c.kind) << c.why;
            EXPECT_EQ(data.m_styleOptions.m_aMasks[0], c.mask0) << c.why;
            EXPECT_EQ(data.m_bCustomText, c.custom) << c.why;
            EXPECT_TRUE(data.m_customText.IsEqual(custom)) << c.why;
            CStringArray written;
            ASSERT_TRUE(DecodeStringArray(data.SaveToString(), written));
            EXPECT_EQ(written[0], "d") << "only the newest form is written: " << c.why;
        }
    }
}

TEST(DetailsBoxForm, OlderBoxFormHasNoPrefix)
{
    const CDetailsBox full = FullDetailsBox();
    const CString base = full.CBox::SaveToString(), data = full.m_details.SaveToString();
    struct Case {
        CString text;
        BOOL read;
        const char* prefix;
    } cases[] = {
        {PackDetails({"a", base, data}), TRUE, ""},           {PackDetails({"b", base, data, "Dam"}), TRUE, "Dam"},
        {PackDetails({"a", base, data, "Dam"}), FALSE, ""},   {PackDetails({"b", base, data}), FALSE, ""},
        {PackDetails({"b", "junk", data, "Dam"}), FALSE, ""},
    };
    for (const Case& c : cases) {
        CDetailsBox box;
        box.m_strFieldPrefix = "Old";
        EXPECT_EQ(box.LoadFromString(c.text), c.read);
        if (c.read) {
            EXPECT_EQ(box.m_strFieldPrefix, c.prefix);
            EXPECT_TRUE(box.m_details.IsEqual(full.m_details));
        }
    }
}

class DetailsBoxDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
    }
    void SetUp() override
    {
        m_doc = NewDatabase();
        m_sire = AddAnimal(*m_doc, "Dralec Sovereign", 1);
        m_record = AddAnimal(*m_doc, "Dralec Minstrel", 1, m_sire);
        Update(*m_doc, m_doc->GetAnimals(), m_record, [](CEnt& ent) { ent.SetTextField(a_str_breed, "Anglo-Nubian"); });
        ASSERT_NE(m_record, NO_RECORD);
    }

    std::unique_ptr<CKnDoc> m_doc;
    DWORD m_sire = NO_RECORD, m_record = NO_RECORD;
};

TEST_F(DetailsBoxDatabase, ARecordsDetailsAreDrawnInTheBox)
{
    TestBoxForm form(100, 850, 600, 50);
    BoxCanvas canvas(850, 600, 100);
    CReg* animals = &m_doc->GetAnimals();
    auto* box = form.Add(new CDetailsBox(DETAILS_KIND_RECORD), 1);
    box->m_details.m_styleOptions = KindOptions(DETAILS_KIND_RECORD, FALSE);
    box->m_data.m_horzPos.LoadFromString("p0:aa0.5 in");
    box->m_data.m_vertPos.LoadFromString("p0:aa0.5 in");
    box->m_data.m_width.SetFixed(BoxInches(7));
    box->m_data.m_height.SetFixed(BoxInches(3));
    box->m_data.m_frame.SetSingleLine(BoxInches(0.02), BoxInches(0.1), RGB(0, 0, 0));
    auto* sire = form.Add(new CDetailsBox(DETAILS_KIND_RECORD), 2);
    sire->m_details.m_styleOptions = box->m_details.m_styleOptions;
    sire->m_strFieldPrefix = "Father";
    sire->m_data.m_horzPos.LoadFromString("p0:aa0.5 in");
    sire->m_data.m_vertPos.LoadFromString("p0:aa3.7 in");
    sire->m_data.m_width.SetFixed(BoxInches(7));
    sire->m_data.m_height.SetFixed(BoxInches(0.8));

    for (CBox* each : {static_cast<CBox*>(box), static_cast<CBox*>(sire)})
        each->PrepareForRecord(animals, m_record);
    const CString& shown = box->m_slots.m_astrPrepared[6];
    EXPECT_NE(shown.Find("Dralec Minstrel"), -1) << static_cast<const char*>(shown);
    EXPECT_NE(sire->m_slots.m_astrPrepared[6].Find("Dralec Sovereign"), -1)
        << static_cast<const char*>(sire->m_slots.m_astrPrepared[6]);
    ASSERT_TRUE(form.Solve(animals, canvas.DC()));
    for (CBox* each : {static_cast<CBox*>(box), static_cast<CBox*>(sire)}) {
        each->m_frameInsets = each->m_data.m_frame.GetInsets(100, 100);
        const CRect& rect = each->m_rect;
        const CSize content =
            each->MeasureContent(animals, &form, canvas.DC(),
                                 rect.Width() - each->m_frameInsets.left - each->m_frameInsets.right, -1, -1, -1);
        EXPECT_GT(content.cy, 0);
        each->DrawBackgroundAndFrame(animals, canvas.DC(), 0, 0, rect, canvas.Rect(), 9, 0, rect);
    }
    canvas.SavePng("details_box_record");
    const CRect inside(box->m_rect.left + 15, box->m_rect.top + 15, box->m_rect.left + 300, box->m_rect.top + 60);
    EXPECT_GT(canvas.Ink(inside), 50) << "the name at the top left";
    EXPECT_GT(canvas.Ink(sire->m_rect), 50) << "the sire's name";
}

} // namespace
