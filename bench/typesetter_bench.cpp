// The typesetter on a printed pedigree: a 4-generation chart's 30 cells of
// 3 lines each, laid out and drawn at 600 dpi on a page bitmap, with the
// device context's font cache warm (as on a page of a print job), with it
// emptied (the process's font set-up staying warm), and as the first page of a
// new process, bare or once the program has shown its main window; and printed
// to the "PDF file" printer. The page bitmap (139 MB) is made once, outside what
// is timed: the cells are drawn over it again in each round, as the pages of a
// job would be.
#include "app/kn_app.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "render/typesetter.h"
#include "tests/app/shown_main_window.h"
#include "tests/app/started_program.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"
#include "ui/dc_with_ppi_override.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>

namespace {

const char* const CELL_TEXT = "{b+}{s+}Ch. Dralec Sovereign %d{s-}{b-}\n"
                              "Sire: {i+}Wendover Regent{i-} 0123-4567\n"
                              "{h-2}Born 12/03/2019, Red Sable, Hips 4:5";

// Lays out and draws the 30 cells of four generations (2 + 4 + 8 + 16).
void LayOutCells(CDC* dc, const CNamedStringMap& names, bool draw)
{
    int cell = 0;
    for (int generation = 1; generation <= 4; ++generation) {
        const int count = 1 << generation;
        const int width = 1600, height = 4800 / count;
        for (int index = 0; index < count; ++index, ++cell) {
            CString text;
            text.Format(CELL_TEXT, cell);
            CTypesetter typesetter;
            typesetter.Layout(names, dc, width - 40, height, 0, text, "Default", -1, -1, 1);
            typesetter.JustifyLines(0, TRUE);
            const CRect target(100 + (generation - 1) * 1700, 100 + index * height,
                               100 + (generation - 1) * 1700 + typesetter.m_nExtentWidth,
                               100 + index * height + typesetter.m_nExtentHeight);
            if (draw)
                typesetter.Draw(dc, target, CRect(0, 0, 7016, 4961), 0);
        }
    }
}

class PedigreePage {
public:
    PedigreePage()
    {
        CDC screen;
        screen.Attach(GetDC(nullptr));
        m_dc.CreateCompatibleDC(&screen);
        m_dc.m_nPixelsPerInchX = m_dc.m_nPixelsPerInchY = 600;
        m_page.CreateCompatibleBitmap(&screen, 7016, 4961); // A4 landscape at 600 dpi
        m_old = m_dc.SelectObject(&m_page);
        m_names.SetAt("Default", "Times New Roman,10");
    }
    ~PedigreePage() { m_dc.SelectObject(m_old); }

    void DrawCells(bool draw = true) { LayOutCells(&m_dc, m_names, draw); }
    void DropFontCache()
    {
        delete m_dc.m_pTypesetterCache;
        m_dc.m_pTypesetterCache = nullptr;
    }

private:
    CDCWithPPIOverride m_dc;
    CBitmap m_page;
    CBitmap* m_old = nullptr;
    CNamedStringMap m_names;
};

void BM_PedigreeCellsWarmCache(benchmark::State& state)
{
    PedigreePage page;
    page.DrawCells();
    for (auto _ : state)
        page.DrawCells();
}
BENCHMARK(BM_PedigreeCellsWarmCache)->Unit(benchmark::kMillisecond);

// Each round from an empty font cache of the device context; what the process set up for
// fonts the first time stays.
void BM_PedigreeCellsEmptiedFontCache(benchmark::State& state)
{
    PedigreePage page;
    for (auto _ : state) {
        page.DropFontCache();
        page.DrawCells();
    }
}
BENCHMARK(BM_PedigreeCellsEmptiedFontCache)->Unit(benchmark::kMillisecond);

// The first page a new process lays out and draws, the application started: the cells
// laid out, then drawn; then the same page again. The processor time of each page is
// reported too: a busy machine disturbs it less than the clock.
void DrawFirstPage(CFreshTimings& timings)
{
    PedigreePage page;
    const double startCpu = CFreshTimings::ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    page.DrawCells(false);
    const auto laidOut = std::chrono::steady_clock::now();
    page.DrawCells();
    const auto drawn = std::chrono::steady_clock::now();
    const double drawnCpu = CFreshTimings::ProcessorSeconds();
    page.DrawCells();
    const auto again = std::chrono::steady_clock::now();
    const double againCpu = CFreshTimings::ProcessorSeconds();
    auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    // Laying out again in the first drawing costs what the warm page's layout costs.
    timings.Add("first_page", seconds(start, drawn));
    timings.Add("first_layout", seconds(start, laidOut));
    timings.Add("then_layout_and_draw", seconds(laidOut, drawn));
    timings.Add("second_page", seconds(drawn, again));
    timings.Add("first_page_cpu", drawnCpu - startCpu);
    timings.Add("second_page_cpu", againCpu - drawnCpu);
}

const bool s_bFirstPageRegistered = RegisterFreshWork(
    "first-page", [](const std::vector<std::string>&, CFreshTimings& timings) { DrawFirstPage(timings); });

// The same in the program once its main window shows (a new database in it), after the
// idle pass that follows as the running program has it before the user prints: the font
// system's set-up (reading the font configuration, listing the installed fonts) is done
// then, and what the idle pass prepares; both are timed apart.
const bool s_bFirstPageAfterWindowRegistered =
    RegisterFreshWork("first-page-after-window", [](const std::vector<std::string>&, CFreshTimings& timings) {
        const auto start = std::chrono::steady_clock::now();
        CKnApp& program = StartedProgram();
        program.OnFileNew();
        if (program.m_pMainWnd == nullptr) {
            timings.Fail("the main window did not open");
            return;
        }
        const CShownMainWindow shown = ShowMainWindowAndIdle(*program.m_pMainWnd, start);
        DrawFirstPage(timings);
        // After the page's, whose time is the round's.
        timings.Add("window_shown", shown.dShownSeconds);
        timings.Add("idle_pass", shown.dIdleSeconds);
        program.m_pMainWnd->DestroyWindow();
        program.m_pMainWnd = nullptr;
    });

void BM_PedigreeCellsFirstPageInNewProcess(benchmark::State& state)
{
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("first-page", {});
}
BENCHMARK(BM_PedigreeCellsFirstPageInNewProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PedigreeCellsFirstPageAfterAWindowInNewProcess(benchmark::State& state)
{
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("first-page-after-window", {});
}
BENCHMARK(BM_PedigreeCellsFirstPageAfterAWindowInNewProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_PedigreeCellsLayoutOnly(benchmark::State& state)
{
    PedigreePage page;
    page.DrawCells(false);
    for (auto _ : state)
        page.DrawCells(false);
}
BENCHMARK(BM_PedigreeCellsLayoutOnly)->Unit(benchmark::kMillisecond);

// The cells printed to the "PDF file" printer at 600 dpi, a page each round:
// the glyphs go into the page's content, nothing is rasterised.
void BM_PedigreeCellsPrintedToPdf(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("cells.pdf").toStdString();
    CDC dc;
    dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr);
    CNamedStringMap names;
    names.SetAt("Default", "Times New Roman,10");
    DOCINFO info{sizeof(DOCINFO), "Benchmark", path.c_str(), nullptr, 0};
    dc.StartDoc(&info);
    for (auto _ : state) {
        dc.StartPage();
        LayOutCells(&dc, names, true);
        dc.EndPage();
    }
    dc.EndDoc();
    state.counters["dpi"] = dc.GetDeviceCaps(LOGPIXELSY);
}
BENCHMARK(BM_PedigreeCellsPrintedToPdf)->Unit(benchmark::kMillisecond);

// A megabyte of notes text laid out in a 6-inch column at 600 dpi: plain,
// and kept on one line (the longest line there can be).
void BM_LayOutOneMegabyte(benchmark::State& state)
{
    CMetricsDC dc(600, 600);
    CNamedStringMap names;
    std::string text;
    while (text.size() < (1u << 20))
        text += "{b+}Ch. Dralec Sovereign{b-} out of Wendover_Morning_Star, {i+}whelped{i-} 12/03/2019. ";
    for (auto _ : state) {
        CTypesetter typesetter;
        typesetter.Layout(names, &dc, 3600, -1, 0, text.c_str(), "Times New Roman,10", -1, -1,
                          static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(typesetter.m_nExtentHeight);
    }
}
BENCHMARK(BM_LayOutOneMegabyte)->Arg(0)->Arg(TYPESET_KEEP_ON_LINE)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CKnApp program;
    program.__argc = 1;
    program.__argv = argv;
    // The boxes of a new database (the autosave advice) end at once.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    int nExitCode = 0;
    if (RunFreshWorkIfAsked(argc, argv, nExitCode))
        return nExitCode;
    return bench.Run();
}
