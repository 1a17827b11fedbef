// The pedigree chart box on a database: its text form, the ancestors it
// finds from its roots, its cells' texts, the highlighting of repeated and
// common ancestors, its output option, drawing and hit testing.
#include "boxes/rect_anc_box.h"

#include "box_test_support.h"
#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"
#include "rect_anc_test_pedigree.h"
#include "render/output_layer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

CString EncodeItems(const std::vector<CString>& items)
{
    CStringArray array;
    for (const CString& item : items)
        array.Add(item);
    return EncodeStringArray(array);
}

TEST(RectAncBoxText, TextFormsOfEveryTag)
{
    CRectAncBox defaults;
    const CString base = static_cast<CBox&>(defaults).CBox::SaveToString();
    CRectAncBoxData settings;
    const CString four = settings.SaveToString();
    settings.m_nGenerations = 32; // the text form allows it; the chart has 8 custom texts
    const CString thirtyTwo = settings.SaveToString();
    CTextArea custom;
    custom.m_astrTexts[0] = "<Name>";
    const CString area = custom.SaveToString();
    const struct {
        const char* why;
        std::vector<CString> items;
        BOOL reads;
        DWORD mask;
    } cases[] = {
        {"c keeps the bits below the count", {"c", base, four, "", "", "", "", "18", area}, TRUE, 2},
        {"c with one custom text too many", {"c", base, four, "", "", "", "", "18", area, area}, FALSE, 0},
        {"a with 4 items", {"a", base, four, "0"}, TRUE, 0},
        {"a with a custom text", {"a", base, four, "1", area}, TRUE, 1},
        {"b with prefixes", {"b", base, four, "Father", "", "Mother", "", "0"}, TRUE, 0},
        {"a count of 32 keeps 8 bits",
         {"c", base, thirtyTwo, "", "", "", "", "4294967295", area, area, area, area, area, area, area, area},
         TRUE,
         255},
        {"a mask that is no number", {"c", base, four, "", "", "", "", "x1"}, FALSE, 0},
        {"a negative mask", {"c", base, four, "", "", "", "", "-1"}, FALSE, 0},
        {"a mask beyond 32 bits", {"c", base, four, "", "", "", "", "4294967296"}, FALSE, 0},
        {"an unknown tag", {"d", base, four, "", "", "", "", "0"}, FALSE, 0},
        {"too few items", {"c", base, four, "", "", "", ""}, FALSE, 0},
        {"damaged settings", {"c", base, "zz", "", "", "", "", "0"}, FALSE, 0},
        {"a damaged custom text", {"c", base, four, "", "", "", "", "1", "zz"}, FALSE, 0},
    };
    for (const auto& c : cases) {
        CRectAncBox box;
        box.m_strFatherRoot = "left over";
        EXPECT_EQ(box.LoadFromString(EncodeItems(c.items)), c.reads) << c.why;
        if (c.reads) {
            EXPECT_EQ(box.m_dwCustomTextMask, c.mask) << c.why;
            // written back, it reads as the same box
            CRectAncBox again;
            ASSERT_TRUE(again.LoadFromString(box.SaveToString())) << c.why;
            EXPECT_TRUE(again.IsEqual(&box)) << c.why;
        } else {
            EXPECT_EQ(box.m_strFatherRoot, "") << c.why << ": a failed read leaves a reset box";
            EXPECT_EQ(box.m_data.m_strName, "Ancestors") << c.why;
        }
    }
}

TEST(RectAncBoxText, OlderChartsTakeTheirLinesFromTheFrame)
{
    CRectAncBox older;
    older.m_data.m_frame.SetSingleLine(CDecimal::FromDouble(0.01), CDecimal::FromDouble(0.02), RGB(255, 0, 0));
    const CString base = static_cast<CBox&>(older).CBox::SaveToString();
    CRectAncBox box;
    ASSERT_TRUE(box.LoadFromString(EncodeItems({"b", base, CRectAncBoxData().SaveToString(), "", "", "", "", "0"})));
    EXPECT_NEAR(box.m_settings.m_lineThickness.ToDouble(), 0.01, 1e-6);
    EXPECT_EQ(box.m_settings.m_crLine, RGB(255, 0, 0));
    EXPECT_NEAR(box.m_settings.m_spacing.ToDouble(), 0.02, 1e-6);
    EXPECT_FALSE(box.m_data.m_frame.HasAnyEdge());
}

TEST(RectAncBoxText, EveryFieldComesBackAndCountsInEquality)
{
    CRectAncBox box;
    box.m_data.m_strName = "Chart";
    box.m_settings.m_nGenerations = 5;
    box.m_settings.SetDefaultWidths();
    box.m_settings.m_nGridStyle = RECT_ANC_BRACKETED;
    box.m_dwCustomTextMask = 0x14;
    box.m_aCustomTexts[2].m_astrTexts[0] = "<Name>";
    box.m_aCustomTexts[4].m_astrTexts[3] = "{b+}<RegNo>";
    box.m_strFatherRoot = "Father";
    box.m_strFatherAltPrefix = "Alt";
    box.m_strMotherRoot = "Mother";
    box.m_strMotherAltPrefix = "Other";
    CRectAncBox read;
    ASSERT_TRUE(read.LoadFromString(box.SaveToString()));
    EXPECT_TRUE(read.IsEqual(&box));
    const struct {
        const char* why;
        void (*change)(CRectAncBox&);
        BOOL equal;
    } cases[] = {
        {"the settings", [](CRectAncBox& b) { b.m_settings.m_nGridStyle = RECT_ANC_TABLE; }, FALSE},
        {"the mask", [](CRectAncBox& b) { b.m_dwCustomTextMask = 0x10; }, FALSE},
        {"a custom text in use", [](CRectAncBox& b) { b.m_aCustomTexts[2].m_astrTexts[0] = "x"; }, FALSE},
        {"a custom text not in use", [](CRectAncBox& b) { b.m_aCustomTexts[1].m_astrTexts[0] = "x"; }, TRUE},
        {"an alternate prefix", [](CRectAncBox& b) { b.m_strMotherAltPrefix = ""; }, FALSE},
        {"the highlighting", [](CRectAncBox& b) { b.m_nHighlightMode = RECT_ANC_HIGHLIGHT_COMMON; }, TRUE},
    };
    for (const auto& c : cases) {
        CRectAncBox changed(box);
        c.change(changed);
        EXPECT_EQ(changed.IsEqual(&box), c.equal) << c.why;
    }
    std::unique_ptr<CBox> made(CreateBoxOfKind('r'));
    ASSERT_NE(dynamic_cast<CRectAncBox*>(made.get()), nullptr);
    EXPECT_EQ(made->m_data.m_strName, "Ancestors");
    EXPECT_EQ(made->GetKindLetter(), 'r');
}

TEST(RectAncBoxText, DefaultCellTextsByGenerationAndStyle)
{
    CRectAncBox box;
    for (int generation = 0; generation < 4; ++generation) {
        box.m_settings.m_aStyles[generation].Clear();
        box.m_settings.m_aStyles[generation].SelectKey(STYLE_KEY_BREED);
        box.m_settings.m_aStyles[generation].SelectKey(STYLE_KEY_COLOUR);
    }
    const CTextArea parents = box.BuildDefaultGenerationText(0);
    EXPECT_EQ(parents.m_astrTexts[6], "<GenderAsAncestor>");
    EXPECT_EQ(parents.m_astrStyleNames[6], "4G - Parents Label");
    EXPECT_EQ(parents.m_astrStyleNames[0], "4G - Parents Name");
    EXPECT_NE(parents.m_astrTexts[STYLE_DEFAULT_ANCHOR], "") << "generation 0 spreads its fields over their anchors";
    EXPECT_EQ(parents.m_astrStyleNames[STYLE_DEFAULT_ANCHOR], "4G - Parents Details");

    const CTextArea third = box.BuildDefaultGenerationText(3);
    for (int slot = 1; slot < TEXT_AREA_CELLS; ++slot)
        EXPECT_EQ(third.m_astrTexts[slot], "") << slot;
    EXPECT_NE(third.m_astrTexts[0].Find("[:e:, {f4G - GGG-P Details}:[m"), -1)
        << static_cast<const char*>(third.m_astrTexts[0]);
    EXPECT_EQ(third.m_astrStyleNames[0], "4G - GGG-P Name");

    box.m_settings.m_nGridStyle = RECT_ANC_BRACKETED;
    const CTextArea bracketed = box.BuildDefaultGenerationText(0);
    EXPECT_EQ(bracketed.m_astrTexts[6], "") << "no parent label in brackets";
    EXPECT_NE(bracketed.m_astrTexts[0].Find("[e,{f4G - Parents Details}\r\n,[m"), -1);

    box.m_dwCustomTextMask = 1;
    EXPECT_TRUE(box.GetGenerationTextSource(0).IsEmpty()) << "an empty custom text gives empty cells";
}

TEST(RectAncBoxText, HighlightColours)
{
    const struct {
        int number;
        BOOL drawn;
        COLORREF fill, stripe;
    } cases[] = {
        {0, TRUE, RGB(255, 117, 117), RECT_ANC_NO_FILL},
        {16, TRUE, RGB(255, 117, 117), RGB(0, 147, 0)},
        {131, TRUE, RGB(255, 134, 227), RECT_ANC_NO_FILL},
        {147, TRUE, RGB(255, 134, 227), RGB(0, 147, 0)},
        {255, TRUE, RGB(238, 240, 147), RGB(128, 0, 128)},
        {256, FALSE, 0, 0},
        {-1, FALSE, 0, 0},
    };
    for (const auto& c : cases) {
        COLORREF fill = 0, stripe = 0;
        EXPECT_EQ(CRectAncBox::GetHighlightColours(c.number, fill, stripe), c.drawn) << c.number;
        if (c.drawn) {
            EXPECT_EQ(fill, c.fill) << c.number;
            EXPECT_EQ(stripe, c.stripe) << c.number;
        }
    }
}

TEST(RectAncBoxText, TheHighlightOption)
{
    CRectAncBox box;
    const struct {
        const char* name;
        int value;
        int mode;
    } cases[] = {{"AncHighlight", 1, 1},  {"AncHighlight", 2, 2}, {"AncHighlight", 3, 0},
                 {"AncHighlight", -1, 0}, {"anchighlight", 2, 0}, {"Other", 2, 0}};
    for (const auto& c : cases) {
        box.m_nHighlightMode = 0;
        box.SetOutputOption(nullptr, c.name, c.value);
        EXPECT_EQ(box.m_nHighlightMode, c.mode) << c.name << " " << c.value;
    }
    box.SetOutputOption(nullptr, "AncHighlight", 1);
    CBoxPropertyChoices choices;
    choices.m_nCurrent = 2;
    EXPECT_TRUE(box.DescribeOutputOption(choices, 0, 0));
    EXPECT_EQ(choices.m_strName, "AncHighlight");
    EXPECT_EQ(box.m_nHighlightMode, 0) << "offering the option again starts from None";
    EXPECT_EQ(choices.m_nCurrent, 0);
    ASSERT_EQ(choices.m_choiceTexts.GetSize(), 3);
    ASSERT_EQ(choices.m_choiceValues.GetSize(), 3);
    EXPECT_EQ(choices.m_choiceTexts[0], "None");
    EXPECT_EQ(choices.m_choiceTexts[1], "Repeat");
    EXPECT_EQ(choices.m_choiceTexts[2], "Common");
    EXPECT_EQ(choices.m_choiceValues[2], 2u);
}

class RectAncBoxDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
    }
    void SetUp() override
    {
        m_doc = NewDatabase();
        m_pedigree = AddRectAncSamplePedigree(*m_doc, 4);
    }
    DWORD Record(const std::string& path) { return m_pedigree.records[m_pedigree.names[path]]; }

    std::unique_ptr<CKnDoc> m_doc;
    RectAncSamplePedigree m_pedigree;
};

TEST_F(RectAncBoxDatabase, CellsFindTheirAncestorsFromTheRoots)
{
    const struct {
        const char* fatherRoot;
        const char* motherRoot;
        const char* cell0;
        const char* cell1;
        const char* cell13; // generation 2, position 7
    } cases[] = {
        {"", "", "F", "M", "MMM"},
        {"Father", "Father", "FF", "FM", "FMMM"},
        {"Mother", "Mother", "MF", "MM", "MMMM"},
        {"mother", "Other", "F", "M", "MMM"},
        {"Father", "", "FF", "M", "MMM"},
    };
    for (const auto& c : cases) {
        CRectAncBox box;
        box.m_strFatherRoot = c.fatherRoot;
        box.m_strMotherRoot = c.motherRoot;
        box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
        ASSERT_EQ(box.m_cellRecords.size(), 30u);
        ASSERT_EQ(box.m_cellTexts.size(), 30u);
        EXPECT_EQ(box.m_cellRecords[0], Record(c.cell0)) << c.fatherRoot;
        EXPECT_EQ(box.m_cellRecords[1], Record(c.cell1)) << c.motherRoot;
        EXPECT_EQ(box.m_cellRecords[13], Record(c.cell13)) << c.motherRoot;
    }
    // the subject's own pedigree: every cell holds the animal of its path
    CRectAncBox box;
    box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
    CRectAncLayout paths;
    paths.Compute(FALSE, box.m_settings, DEFAULT_COLOUR, 1000, 1000, 1000, 1000, 1, 1, 10, 0, "", "");
    for (int cell = 0; cell < 30; ++cell) {
        CString path = paths.GetCellPath(cell);
        path.Replace("Father", "F");
        path.Replace("Mother", "M");
        EXPECT_EQ(box.m_cellRecords[static_cast<size_t>(cell)], Record(static_cast<const char*>(path))) << cell;
        EXPECT_NE(box.m_cellTexts[static_cast<size_t>(cell)].m_astrPrepared[0].Find(
                      m_pedigree.names[static_cast<const char*>(path)].c_str()),
                  -1)
            << cell << " " << static_cast<const char*>(box.m_cellTexts[static_cast<size_t>(cell)].m_astrPrepared[0]);
    }
    // an unknown animal leaves its line empty
    box.PrepareForRecord(&m_doc->GetAnimals(), Record("FFFF"));
    for (DWORD record : box.m_cellRecords)
        EXPECT_EQ(record, NO_RECORD);
    // a contacts form finds no ancestors but builds every cell's text
    box.PrepareForRecord(&m_doc->GetContacts(), 0);
    EXPECT_EQ(box.m_cellTexts.size(), 30u);
    for (DWORD record : box.m_cellRecords)
        EXPECT_EQ(record, NO_RECORD);
    // a count the chart does not draw builds no cells
    box.m_settings.m_nGenerations = 20;
    box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
    EXPECT_TRUE(box.m_cellTexts.empty());
    EXPECT_TRUE(box.m_cellRecords.empty());
}

TEST_F(RectAncBoxDatabase, RepeatedAndCommonAncestorsAreNumbered)
{
    CRectAncBox box;
    box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
    // the shared grandsire and his parents and grandparents, each twice
    const std::set<DWORD> shared = {Record("FF"),   Record("FFF"),  Record("FFM"), Record("FFFF"),
                                    Record("FFFM"), Record("FFMF"), Record("FFMM")};
    for (const auto* numbers : {&box.m_repeatNumbers, &box.m_commonNumbers}) {
        std::set<DWORD> keys;
        std::set<int> values;
        for (const auto& entry : *numbers) {
            keys.insert(entry.first);
            values.insert(entry.second);
        }
        EXPECT_EQ(keys, shared);
        EXPECT_EQ(values, std::set<int>({0, 1, 2, 3, 4, 5, 6}));
    }
    EXPECT_EQ(box.m_occurrences[Record("FF")], 2);
    EXPECT_EQ(box.m_occurrences[Record("F")], 1);
    // the sire's own pedigree has no repeats
    box.m_strFatherRoot = box.m_strMotherRoot = "Father";
    box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
    EXPECT_TRUE(box.m_repeatNumbers.empty());
    EXPECT_TRUE(box.m_commonNumbers.empty());
}

class RectAncBoxDrawing : public RectAncBoxDatabase {
protected:
    // The box measured and drawn on a 100 dpi canvas of 1000 x 700 pixels.
    void DrawOn(BoxCanvas& canvas, CRectAncBox& box)
    {
        box.m_nUnitsPerInchX = box.m_nUnitsPerInchY = 100;
        box.MeasureContent(&m_doc->GetAnimals(), nullptr, canvas.DC(), 1000, 700, -1, 0);
        box.Draw(&m_doc->GetAnimals(), canvas.DC(), 0, 0, canvas.Rect(), canvas.Rect(), BOX_DRAW_CONTENT, 0,
                 canvas.Rect());
    }
    // A point inside a cell near its top-right corner, clear of its text.
    static CPoint InCell(const CRectAncBox& box, int cell)
    {
        const CRect& rect = box.m_drawLayout.m_cellRects[static_cast<size_t>(cell)];
        const int offsetX = (box.m_drawLayout.m_nInputWidth - box.m_drawLayout.m_nResultWidth) / 2;
        const int offsetY = (box.m_drawLayout.m_nInputHeight - box.m_drawLayout.m_nResultHeight) / 2;
        return CPoint(rect.right - 4 + offsetX, rect.top + 4 + offsetY);
    }
};

TEST_F(RectAncBoxDrawing, CellBackgroundsByHighlightMode)
{
    const COLORREF white = RGB(255, 255, 255);
    COLORREF first = 0, stripe = 0;
    const struct {
        const char* why;
        int mode;
        int gendered;
        COLORREF father, grandsire;
    } cases[] = {
        {"gender coded", RECT_ANC_HIGHLIGHT_NONE, 1, RGB(125, 158, 192), RGB(125, 158, 192)},
        {"plain", RECT_ANC_HIGHLIGHT_NONE, 0, white, white},
        {"repeats only", RECT_ANC_HIGHLIGHT_REPEAT, 1, white, 0},
        {"common only", RECT_ANC_HIGHLIGHT_COMMON, 1, white, 0},
    };
    for (const auto& c : cases) {
        CRectAncBox box;
        box.m_settings.m_bGenderCoded = c.gendered;
        box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
        box.SetOutputOption(nullptr, "AncHighlight", c.mode);
        BoxCanvas canvas(1000, 700, 100);
        DrawOn(canvas, box);
        ASSERT_TRUE(box.m_drawLayout.m_bValid) << c.why;
        const CPoint father = InCell(box, 0), grandsire = InCell(box, 2), damsSire = InCell(box, 4);
        EXPECT_EQ(canvas.Pixel(father.x, father.y), c.father) << c.why;
        COLORREF expected = c.grandsire;
        if (c.mode != RECT_ANC_HIGHLIGHT_NONE) {
            const auto& numbers = c.mode == RECT_ANC_HIGHLIGHT_REPEAT ? box.m_repeatNumbers : box.m_commonNumbers;
            ASSERT_TRUE(CRectAncBox::GetHighlightColours(numbers.at(Record("FF")), first, stripe));
            expected = first;
        }
        EXPECT_EQ(canvas.Pixel(grandsire.x, grandsire.y), expected) << c.why;
        EXPECT_EQ(canvas.Pixel(damsSire.x, damsSire.y), expected) << c.why << ": the same ancestor, the same colour";
        canvas.SavePng(std::string("rect-anc-") +
                       (c.mode == 0 ? (c.gendered ? "gendered" : "plain") : (c.mode == 1 ? "repeat" : "common")));
    }
    // the sire's pedigree holds no common ancestor: no backgrounds at all
    CRectAncBox box;
    box.m_settings.m_bGenderCoded = 1;
    box.m_strFatherRoot = box.m_strMotherRoot = "Father";
    box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
    box.SetOutputOption(nullptr, "AncHighlight", RECT_ANC_HIGHLIGHT_COMMON);
    BoxCanvas canvas(1000, 700, 100);
    DrawOn(canvas, box);
    for (int cell = 0; cell < 30; ++cell) {
        const CPoint point = InCell(box, cell);
        EXPECT_EQ(canvas.Pixel(point.x, point.y), white) << cell;
    }
}

TEST_F(RectAncBoxDrawing, PointsAnswerTheCellsPath)
{
    for (int grid : {RECT_ANC_TABLE, RECT_ANC_BOXES}) {
        CRectAncBox box;
        box.m_settings.m_nGridStyle = grid;
        box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
        BoxCanvas canvas(1000, 700, 100);
        DrawOn(canvas, box);
        ASSERT_TRUE(box.m_drawLayout.m_bValid);
        for (int cell : {0, 5, 11, 29}) {
            const CPoint point = InCell(box, cell);
            CString path, detail;
            int code = 0;
            box.GetInfoAtPoint(point.x, point.y, 0, path, detail, code);
            EXPECT_EQ(code, RECT_ANC_CELL_INFO) << cell;
            EXPECT_EQ(path, box.m_drawLayout.GetCellPath(cell)) << cell;
        }
        // on the line or in the gap between the two parents
        const int offsetY = (box.m_drawLayout.m_nInputHeight - box.m_drawLayout.m_nResultHeight) / 2;
        const int between = (box.m_drawLayout.m_cellRects[0].bottom + box.m_drawLayout.m_cellRects[1].top) / 2;
        CString path, detail;
        int code = 0;
        box.GetInfoAtPoint(50, between + offsetY, 0, path, detail, code);
        if (grid == RECT_ANC_BOXES || box.m_drawLayout.m_cellRects[0].bottom < box.m_drawLayout.m_cellRects[1].top) {
            EXPECT_EQ(code, 0) << grid;
            EXPECT_EQ(path, "") << grid;
        }
    }
}

// The lines' width in layout units: thin lines keep a unit where a coarse device (a
// picture of a whole page) would round them away; only a thickness of 0 has none.
TEST_F(RectAncBoxDrawing, ThinLinesMeasureAtLeastAUnit)
{
    const struct {
        double inches;
        int unitsX, unitsY;
        int widthX, widthY;
    } cases[] = {
        {0.005, 600, 600, 3, 3},  {0.005, 51, 68, 1, 1}, {0.005, 51, 300, 1, 2},
        {0.0001, 100, 100, 1, 1}, {0, 51, 51, 0, 0},     {0, 600, 600, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inches << " in at " << c.unitsX << " x " << c.unitsY);
        CRectAncBox box;
        box.m_settings.m_lineThickness = CDecimal::FromDouble(c.inches, 8);
        BoxCanvas canvas(1000, 700, 100);
        box.m_nUnitsPerInchX = c.unitsX;
        box.m_nUnitsPerInchY = c.unitsY;
        box.MeasureContent(&m_doc->GetAnimals(), nullptr, canvas.DC(), 1000, 700, -1, 0);
        EXPECT_EQ(c.widthX, box.m_nLineWidthX);
        EXPECT_EQ(c.widthY, box.m_nLineWidthY);
    }
}

TEST_F(RectAncBoxDrawing, TooSmallChartsShowThePlaceholder)
{
    CRectAncBox box;
    box.m_settings.m_nGenerations = 8;
    box.m_settings.SetDefaultWidths();
    box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
    BoxCanvas canvas(300, 120, 100);
    box.m_nUnitsPerInchX = box.m_nUnitsPerInchY = 100;
    box.MeasureContent(&m_doc->GetAnimals(), nullptr, canvas.DC(), 300, 120, -1, 0);
    box.Draw(&m_doc->GetAnimals(), canvas.DC(), 0, 0, canvas.Rect(), canvas.Rect(), BOX_DRAW_CONTENT, 0, canvas.Rect());
    EXPECT_FALSE(box.m_drawLayout.m_bValid);
    EXPECT_GT(canvas.Ink(canvas.Rect()), 1000) << "the hatched placeholder";
    canvas.SavePng("rect-anc-too-small");
    CString path, detail;
    int code = 0;
    box.GetInfoAtPoint(150, 60, 0, path, detail, code);
    EXPECT_EQ(code, 0);
}

TEST_F(RectAncBoxDrawing, AChartTooSmallForTheDeviceIsDrawnAsLaidOutAndScaledDown)
{
    // measured for the page at 100 dpi, then drawn a seventh of that size, as a sample
    // or a whole page on the screen shows it: too small to lay out at that size
    const struct {
        const char* why;
        int grid;
        int generations;
    } cases[] = {
        {"boxes", RECT_ANC_BOXES, 4},
        {"brackets", RECT_ANC_BRACKETED, 4},
        {"boxes, 6 generations", RECT_ANC_BOXES, 6},
    };
    for (const auto& c : cases) {
        CRectAncBox box;
        box.m_settings.m_nGridStyle = c.grid;
        box.m_settings.m_nGenerations = c.generations;
        box.m_settings.SetDefaultWidths();
        box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
        BoxCanvas page(1000, 700, 100);
        DrawOn(page, box);
        ASSERT_TRUE(box.m_drawLayout.m_bValid) << c.why;
        const CRect pageCell = box.m_drawLayout.m_cellRects[1];
        BoxCanvas small(142, 100, 14);
        CRectAncLayout alone;
        alone.Compute(TRUE, box.m_settings, box.m_data.m_crBackColour, 142, 100, 1000, 700, box.m_nLineWidthX,
                      box.m_nLineWidthY, box.m_nTitleHeight, 0, "", "");
        EXPECT_FALSE(alone.m_bValid) << c.why << ": the size alone lays no chart out";
        box.Draw(&m_doc->GetAnimals(), small.DC(), 0, 0, small.Rect(), small.Rect(), BOX_DRAW_CONTENT, 0, small.Rect());
        small.SavePng(std::string("rect-anc-scaled-down-") + c.why);
        ASSERT_TRUE(box.m_drawLayout.m_bValid) << c.why;
        EXPECT_EQ(box.m_drawLayout.m_nInputWidth, 142) << c.why;
        // the page's cells, scaled down
        const CRect cell = box.m_drawLayout.m_cellRects[1];
        EXPECT_NEAR(cell.top, pageCell.top * 142 / 1000, 1) << c.why;
        EXPECT_NEAR(cell.Width(), pageCell.Width() * 142 / 1000, 1) << c.why;
        EXPECT_EQ(small.Count(small.Rect(), RGB(127, 127, 127)), 0) << c.why << ": no hatching";
        EXPECT_EQ(small.Count(small.Rect(), RGB(0, 0, 255), 60), 0) << c.why << ": no placeholder caption";
        EXPECT_GT(small.Ink(small.Rect()), 200) << c.why << ": the chart's lines";
        CString path, detail;
        int code = 0;
        const CPoint inMother = cell.CenterPoint();
        box.GetInfoAtPoint(inMother.x + (142 - box.m_drawLayout.m_nResultWidth) / 2,
                           inMother.y + (100 - box.m_drawLayout.m_nResultHeight) / 2, 0, path, detail, code);
        EXPECT_EQ(code, RECT_ANC_CELL_INFO) << c.why;
        EXPECT_EQ(path, "Mother") << c.why;
    }
}

TEST_F(RectAncBoxDrawing, ADrawingAtAnotherSizeScalesTheLayout)
{
    CRectAncBox box;
    box.PrepareForRecord(&m_doc->GetAnimals(), m_pedigree.subject);
    BoxCanvas canvas(1000, 700, 100);
    DrawOn(canvas, box);
    const int line = box.m_drawLayout.m_anBorderWidth[1];
    BoxCanvas twice(2000, 1400, 200);
    box.Draw(&m_doc->GetAnimals(), twice.DC(), 0, 0, twice.Rect(), twice.Rect(), BOX_DRAW_CONTENT, 0, twice.Rect());
    ASSERT_TRUE(box.m_drawLayout.m_bValid);
    EXPECT_EQ(box.m_drawLayout.m_nInputWidth, 2000);
    EXPECT_EQ(box.m_drawLayout.m_anBorderWidth[1], 2 * line);
    EXPECT_EQ(box.m_measureLayout.m_nInputWidth, 1000) << "the measured layout stays";
}

} // namespace
