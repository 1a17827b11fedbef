// Pedigree charts of an animal of the generated 100,000-animal database opened from its
// file (one of its last generations, so that every ancestor place is filled): an
// 8-generation chart (510 cells) laid out and drawn into a memory bitmap of a 600 dpi
// page, and a 5-generation chart printed as one page to the "PDF file" printer (goal:
// 50 ms). The 8-generation chart as a user first meets it (goal: 20 ms): the ancestors
// and their texts found, the chart measured, laid out and drawn, the first in a new
// process (no glyph drawn yet). The same again and again, and apart: the chart drawn
// from ancestors found once, and the ancestors found alone. And the first chart of the
// program once the database shows in its main window and the idle pass has run.
#include "app/kn_app.h"
#include "boxes/rect_anc_box.h"
#include "document/kn_doc.h"
#include "forms/forms_layer.h"
#include "platform/gui/dc.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "render/output_layer.h"
#include "storage/reg.h"
#include "tests/app/shown_main_window.h"
#include "tests/app/started_program.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"
#include "ui/dc_with_ppi_override.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>

namespace {

const int PAGE_DPI = 600;
// A landscape page's chart: 10 x 7 inches.
const int CHART_WIDTH = PAGE_DPI * 10;
const int CHART_HEIGHT = PAGE_DPI * 7;

class CChartBench {
public:
    explicit CChartBench(const std::string& strPath)
    {
        InstallOutputLayer();
        InstallFormsLayer();
        SetUpRecordTypes();
        m_pOwnDoc = strPath.empty() ? nullptr : OpenBreedingDatabase(strPath);
        UseDatabase(m_pOwnDoc.get());
    }
    // The database the program opened.
    explicit CChartBench(CKnDoc* pDoc) { UseDatabase(pDoc); }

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

    std::unique_ptr<CKnDoc> m_pOwnDoc;
    CKnDoc* m_pDoc = nullptr;
    DWORD m_nRecord = 0;

private:
    void UseDatabase(CKnDoc* pDoc)
    {
        m_pDoc = pDoc;
        if (m_pDoc != nullptr)
            m_nRecord = DWORD(m_pDoc->GetAnimals().GetAllocationMap().GetCount() - 10);
    }
};

CChartBench* g_pBench = nullptr;

// A memory bitmap of the 600 dpi chart, selected into its device context.
class CChartPage {
public:
    CChartPage()
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.m_nPixelsPerInchX = m_dc.m_nPixelsPerInchY = PAGE_DPI;
        m_bitmap.CreateBitmap(CHART_WIDTH, CHART_HEIGHT, 1, 32, nullptr);
        m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    ~CChartPage() { m_dc.SelectObject(m_pOld); }
    CChartPage(const CChartPage&) = delete;
    CChartPage& operator=(const CChartPage&) = delete;

    CDCWithPPIOverride m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
    const CRect m_chart{0, 0, CHART_WIDTH, CHART_HEIGHT};
};

BOOL NoDatabase(benchmark::State& state)
{
    if (g_pBench->m_pDoc != nullptr)
        return FALSE;
    state.SkipWithError("the database did not open");
    return TRUE;
}

// The chart of ancestors found once, drawn again and again (its glyphs drawn before).
void BM_LayOutAndDrawEightGenerationChartAt600Dpi(benchmark::State& state)
{
    if (NoDatabase(state))
        return;
    CRectAncBox box;
    g_pBench->Prepare(box, 8);
    CChartPage page;
    for (auto _ : state)
        if (!g_pBench->LayOutAndDraw(box, &page.m_dc, page.m_chart))
            state.SkipWithError("the chart did not lay out");
}
BENCHMARK(BM_LayOutAndDrawEightGenerationChartAt600Dpi)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole chart, its ancestors found each time.
void BM_EightGenerationChartWithItsAncestorsAt600Dpi(benchmark::State& state)
{
    if (NoDatabase(state))
        return;
    CChartPage page;
    for (auto _ : state) {
        CRectAncBox box;
        g_pBench->Prepare(box, 8);
        if (!g_pBench->LayOutAndDraw(box, &page.m_dc, page.m_chart))
            state.SkipWithError("the chart did not lay out");
    }
}
BENCHMARK(BM_EightGenerationChartWithItsAncestorsAt600Dpi)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The database file (the argument) opened, then the whole chart drawn twice: the first
// of the process (first_chart), and again (chart_again).
const bool s_bFirstChartRegistered =
    RegisterFreshWork("first-chart", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        CChartBench bench(args.at(0));
        if (bench.m_pDoc == nullptr) {
            timings.Fail("the database did not open");
            return;
        }
        CChartPage page;
        for (const char* pszLap : {"first_chart", "chart_again"}) {
            timings.Restart();
            CRectAncBox box;
            bench.Prepare(box, 8);
            if (!bench.LayOutAndDraw(box, &page.m_dc, page.m_chart))
                timings.Fail("the chart did not lay out");
            timings.Lap(pszLap);
        }
    });

// The program started, the database file (the argument) opened in its main window as a
// user opens it, the window shown and the idle pass that follows run; then the whole
// chart drawn twice, with the processor time of each (a busy machine disturbs it less
// than the clock). The window's showing and the idle pass are timed apart.
const bool s_bFirstChartAfterWindowRegistered =
    RegisterFreshWork("first-chart-after-window", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        const auto start = std::chrono::steady_clock::now();
        CKnApp& program = StartedProgram();
        auto* pDoc = dynamic_cast<CKnDoc*>(program.OpenDocumentFile(args.at(0).c_str()));
        if (pDoc == nullptr || program.m_pMainWnd == nullptr) {
            timings.Fail("the database did not open in the main window");
            return;
        }
        const CShownMainWindow shown = ShowMainWindowAndIdle(*program.m_pMainWnd, start);
        CChartBench bench(pDoc);
        CChartPage page;
        std::vector<std::pair<std::string, double>> cpu;
        for (const char* pszLap : {"first_chart", "chart_again"}) {
            const double startCpu = CFreshTimings::ProcessorSeconds();
            timings.Restart();
            CRectAncBox box;
            bench.Prepare(box, 8);
            if (!bench.LayOutAndDraw(box, &page.m_dc, page.m_chart))
                timings.Fail("the chart did not lay out");
            timings.Lap(pszLap);
            cpu.emplace_back(std::string(pszLap) + "_cpu", CFreshTimings::ProcessorSeconds() - startCpu);
        }
        // After the charts', whose first is the round's time.
        for (const auto& [strName, dSeconds] : cpu)
            timings.Add(strName.c_str(), dSeconds);
        timings.Add("window_shown", shown.dShownSeconds);
        timings.Add("idle_pass", shown.dIdleSeconds);
        program.m_pMainWnd->DestroyWindow();
        program.m_pMainWnd = nullptr;
    });

void BM_EightGenerationChartFirstInNewProcess(benchmark::State& state)
{
    const std::string& strPath = BreedingDatabaseFile();
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Run("first-chart", {strPath}))
            break;
}
BENCHMARK(BM_EightGenerationChartFirstInNewProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_EightGenerationChartFirstAfterAWindowInNewProcess(benchmark::State& state)
{
    const std::string& strPath = BreedingDatabaseFile();
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Run("first-chart-after-window", {strPath}))
            break;
}
BENCHMARK(BM_EightGenerationChartFirstAfterAWindowInNewProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_PrintFiveGenerationChartPageToPdf(benchmark::State& state)
{
    if (NoDatabase(state))
        return;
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
    if (NoDatabase(state))
        return;
    CRectAncBox box;
    for (auto _ : state)
        g_pBench->Prepare(box, 8);
}
BENCHMARK(BM_PrepareEightGenerationChartForOneRecord)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CKnApp program;
    program.__argc = 1;
    program.__argv = argv;
    // The boxes the program may show on opening a database end at once.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    int nExitCode = 0;
    if (RunFreshWorkIfAsked(argc, argv, nExitCode))
        return nExitCode;
    CChartBench setUp(BreedingDatabaseFile());
    g_pBench = &setUp;
    return bench.Run();
}
