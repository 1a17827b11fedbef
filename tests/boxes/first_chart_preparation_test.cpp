// The first pedigree chart made ready in the idle pass: a chart comes out the same with
// or without it, and the preparation waits for animals, starts again for another
// database and ends once.
#include "boxes/first_chart_preparation.h"
#include "boxes/rect_anc_box.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "rect_anc_test_pedigree.h"
#include "render/output_layer.h"
#include "tests/support/test_in_new_process.h"
#include "ui/dc_with_ppi_override.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Set in the new processes the tests below start, naming the file of their answer.
const char* const CHILD_OUTPUT = "STIRPEX_FIRST_CHART_OUTPUT";

const int DPI = 600;
// The left half of a landscape page's 10 x 7 inch chart: its first four generations.
const int CHART_WIDTH = DPI * 10, CHART_HEIGHT = DPI * 7, SHOWN_WIDTH = CHART_WIDTH / 2;

// The 8-generation chart of the animal at 600 dpi, as the standard forms set it.
std::vector<BYTE> DrawChart(CReg* animals, DWORD record)
{
    CDC screen;
    screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    CDCWithPPIOverride dc;
    dc.CreateCompatibleDC(&screen);
    dc.m_nPixelsPerInchX = dc.m_nPixelsPerInchY = DPI;
    CBitmap page;
    page.CreateCompatibleBitmap(&screen, SHOWN_WIDTH, CHART_HEIGHT);
    CBitmap* old = dc.SelectObject(&page);
    dc.FillSolidRect(0, 0, SHOWN_WIDTH, CHART_HEIGHT, RGB(255, 255, 255));
    CRectAncBox box;
    box.m_settings.m_nGenerations = 8;
    box.m_settings.SetDefaultWidths();
    box.m_settings.ApplyDefaultStyles(2);
    box.m_settings.m_bGenderCoded = 1;
    box.m_nUnitsPerInchX = box.m_nUnitsPerInchY = DPI;
    box.PrepareForRecord(animals, record);
    box.SetOutputOption(animals, "AncHighlight", RECT_ANC_HIGHLIGHT_REPEAT);
    box.MeasureContent(animals, nullptr, &dc, CHART_WIDTH, CHART_HEIGHT, -1, 0);
    const CRect chart(0, 0, CHART_WIDTH, CHART_HEIGHT);
    box.Draw(animals, &dc, 0, 0, chart, CRect(0, 0, SHOWN_WIDTH, CHART_HEIGHT), BOX_DRAW_CONTENT | BOX_DRAW_PRINTER, 0,
             chart);
    dc.SelectObject(old);
    std::vector<BYTE> bits(static_cast<size_t>(SHOWN_WIDTH) * CHART_HEIGHT * 4);
    bits.resize(page.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data()));
    return bits;
}

// The steps of a preparation of its own for the newest animal, to the end.
int OwnPreparationSteps(CReg* animals)
{
    CFirstChartPreparation preparation(animals, DWORD(animals->GetAllocationMap().GetHighestNumber()));
    int steps = 1;
    while (preparation.PrepareNext() && steps < 100)
        ++steps;
    return steps;
}

} // namespace

// In a new process only: the chart of the sample pedigree's sire (the preparation draws
// the newest animal's, the subject's), prepared first when asked; then every animal
// renamed, so that the chart drawn has letters the prepared one had not.
TEST(FirstChartPreparationChild, DrawsTheChart)
{
    if (std::getenv(CHILD_OUTPUT) == nullptr)
        GTEST_SKIP() << "runs in the new process that FirstChartPreparation.LeavesTheChartAsItWouldBe starts";
    DefineRecordTypesForTests();
    InstallOutputLayer();
    std::unique_ptr<CKnDoc> doc = NewDatabase();
    const RectAncSamplePedigree pedigree = AddRectAncSamplePedigree(*doc, 8);
    CReg* animals = &doc->GetAnimals();
    if (std::getenv("STIRPEX_FIRST_CHART_PREPARED") != nullptr) {
        int steps = 0;
        while (PrepareFirstChart(animals) && steps < 100)
            ++steps;
        EXPECT_GT(steps, 3) << "the chart's four steps and one for each font it drew with, the last answering "
                               "that none remain";
        EXPECT_TRUE(IsFirstChartPrepared());
    }
    for (const auto& [name, record] : pedigree.records) {
        std::string renamed = name == "Subject" ? "Zephyr" : "Wyn" + name.substr(3);
        std::replace(renamed.begin(), renamed.end(), 'F', 'k');
        std::replace(renamed.begin(), renamed.end(), 'M', 'q');
        Update(*doc, *animals, record, [&](CEnt& ent) { ent.SetTextField(a_str_name, renamed.c_str()); });
    }
    const std::vector<BYTE> bits = DrawChart(animals, pedigree.records.at(pedigree.names.at("F")));
    ASSERT_TRUE(WriteAnswerBytes(CHILD_OUTPUT, bits));
}

TEST(FirstChartPreparation, LeavesTheChartAsItWouldBe)
{
    QTemporaryDir folder;
    const QString cold = folder.filePath("cold"), prepared = folder.filePath("prepared");
    ASSERT_TRUE(RunTestInNewProcess("FirstChartPreparationChild.DrawsTheChart", {{CHILD_OUTPUT, cold}}));
    ASSERT_TRUE(RunTestInNewProcess("FirstChartPreparationChild.DrawsTheChart",
                                    {{CHILD_OUTPUT, prepared}, {"STIRPEX_FIRST_CHART_PREPARED", "1"}}));
    const std::vector<BYTE> coldChart = ReadAnswerBytes(cold), preparedChart = ReadAnswerBytes(prepared);
    ASSERT_EQ(coldChart.size(), size_t(SHOWN_WIDTH) * CHART_HEIGHT * 4);
    const auto inked = std::count_if(coldChart.begin(), coldChart.end(), [](BYTE value) { return value < 128; });
    EXPECT_GT(inked, 100000) << "the chart is drawn";
    EXPECT_TRUE(coldChart == preparedChart) << "the prepared chart leaves the next one pixel for pixel as it would be";
}

// In a new process only: the preparation's steps with no database, an empty one, another
// database's between steps, and to the end.
TEST(FirstChartPreparationChild, WaitsForAnimalsAndEndsOnce)
{
    if (std::getenv(CHILD_OUTPUT) == nullptr)
        GTEST_SKIP() << "runs in the new process that FirstChartPreparation.WaitsForAnimalsAndEndsOnce starts";
    DefineRecordTypesForTests();
    InstallOutputLayer();
    EXPECT_FALSE(PrepareFirstChart(nullptr));
    std::unique_ptr<CKnDoc> empty = NewDatabase();
    EXPECT_FALSE(PrepareFirstChart(&empty->GetAnimals()));
    EXPECT_FALSE(IsFirstChartPrepared()) << "it waits for a database with animals";
    std::unique_ptr<CKnDoc> first = NewDatabase();
    AddRectAncSamplePedigree(*first, 4);
    EXPECT_TRUE(PrepareFirstChart(&first->GetAnimals()));
    std::unique_ptr<CKnDoc> second = NewDatabase();
    AddRectAncSamplePedigree(*second, 4);
    int steps = 1;
    while (PrepareFirstChart(&second->GetAnimals()) && steps < 100)
        ++steps;
    EXPECT_EQ(steps, OwnPreparationSteps(&second->GetAnimals())) << "another database's animals start it again";
    EXPECT_TRUE(IsFirstChartPrepared());
    EXPECT_FALSE(PrepareFirstChart(&second->GetAnimals())) << "done once and for all";
}

TEST(FirstChartPreparation, WaitsForAnimalsAndEndsOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(RunTestInNewProcess("FirstChartPreparationChild.WaitsForAnimalsAndEndsOnce",
                                    {{CHILD_OUTPUT, folder.filePath("unused")}}));
}
