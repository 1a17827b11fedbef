// Pedigree charts of an animal of the generated 100,000-animal database (one of its
// last generations, so that every ancestor place is filled): an 8-generation chart (510
// cells) laid out and drawn into a memory bitmap of a 600 dpi page (goal: 20 ms), and a
// 5-generation chart printed as one page to the "PDF file" printer (goal: 50 ms). Each
// iteration measures the chart's texts, lays it out and draws it; the ancestors and the
// cells' texts are found once, as the form does when it shows a record.
#include "boxes/rect_anc_box.h"
#include "document/kn_doc.h"
#include "forms/forms_layer.h"
#include "platform/gui/dc.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"
#include "storage/reg.h"
#include "tests/records/breeding_database.cpp"
#include "tests/support/benchmark_application.h"
#include "ui/dc_with_ppi_override.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

const int PAGE_DPI = 600;
// A landscape page's chart: 10 x 7 inches.
const int CHART_WIDTH = PAGE_DPI * 10;
const int CHART_HEIGHT = PAGE_DPI * 7;

class CChartBench {
public:
    CChartBench() : m_pDoc(NewEmptyDatabase())
    {
        InstallOutputLayer();
        InstallFormsLayer();
        GenerateBreedingDatabase(*m_pDoc);
        CReg& animals = m_pDoc->GetAnimals();
        m_nRecord = DWORD(animals.GetAllocationMap().GetCount() - 10);
    }

    void Prepare(CRectAncBox& box, int generations)
    {
        box.m_settings.m_nGenerations = generations;
        box.m_settings.SetDefaultWidths();
        box.m_settings.ApplyDefaultStyles(15);
        box.m_settings.m_bGenderCoded = 1;
        box.m_nUnitsPerInchX = box.m_nUnitsPerInchY = PAGE_DPI;
        box.PrepareForRecord(&m_pDoc->GetAnimals(), m_nRecord);
        box.SetOutputOption(nullptr, "AncHighlight", RECT_ANC_HIGHLIGHT_REPEAT);
    }

    BOOL LayOutAndDraw(CRectAncBox& box, CDC* dc, const CRect& chart)
    {
        box.DiscardLayout();
        box.m_nUnitsPerInchX = box.m_nUnitsPerInchY = PAGE_DPI;
        box.MeasureContent(&m_pDoc->GetAnimals(), nullptr, dc, chart.Width(), chart.Height(), -1, 0);
        box.Draw(&m_pDoc->GetAnimals(), dc, 0, 0, chart, chart, BOX_DRAW_CONTENT | BOX_DRAW_PRINTER, 0, chart);
        return box.m_drawLayout.m_bValid;
    }

    std::unique_ptr<CKnDoc> m_pDoc;
    DWORD m_nRecord = 0;
};

CChartBench* g_pBench = nullptr;

void BM_LayOutAndDrawEightGenerationChartAt600Dpi(benchmark::State& state)
{
    CRectAncBox box;
    g_pBench->Prepare(box, 8);
    CDCWithPPIOverride dc;
    dc.CreateCompatibleDC(nullptr);
    dc.m_nPixelsPerInchX = dc.m_nPixelsPerInchY = PAGE_DPI;
    CBitmap bitmap;
    bitmap.CreateBitmap(CHART_WIDTH, CHART_HEIGHT, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    const CRect chart(0, 0, CHART_WIDTH, CHART_HEIGHT);
    for (auto _ : state)
        if (!g_pBench->LayOutAndDraw(box, &dc, chart))
            state.SkipWithError("the chart did not lay out");
    dc.SelectObject(old);
}
BENCHMARK(BM_LayOutAndDrawEightGenerationChartAt600Dpi)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PrintFiveGenerationChartPageToPdf(benchmark::State& state)
{
    CRectAncBox box;
    g_pBench->Prepare(box, 5);
    QTemporaryDir folder;
    const std::string pdf = folder.filePath("chart.pdf").toStdString();
    for (auto _ : state) {
        CDC dc;
        if (!dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr)) {
            state.SkipWithError("no PDF printer");
            break;
        }
        DOCINFO info{sizeof(DOCINFO), "Pedigree", pdf.c_str(), nullptr, 0};
        dc.StartDoc(&info);
        dc.StartPage();
        const int margin = dc.GetDeviceCaps(LOGPIXELSX) / 2;
        const CRect chart(margin, margin, dc.GetDeviceCaps(HORZRES) - margin, dc.GetDeviceCaps(VERTRES) - margin);
        if (!g_pBench->LayOutAndDraw(box, &dc, chart))
            state.SkipWithError("the chart did not lay out");
        dc.EndPage();
        dc.EndDoc();
    }
}
BENCHMARK(BM_PrintFiveGenerationChartPageToPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Finding the ancestors, their texts and the repeated ones, for the 8 generations.
void BM_PrepareEightGenerationChartForOneRecord(benchmark::State& state)
{
    CRectAncBox box;
    for (auto _ : state)
        g_pBench->Prepare(box, 8);
}
BENCHMARK(BM_PrepareEightGenerationChartForOneRecord)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CChartBench setUp;
    g_pBench = &setUp;
    return bench.Run();
}
