// Text drawing on a 600-dpi memory DC: 10,000 lines of 10-point text on an
// A4 page bitmap, as a printed form draws them.
#include "platform/gui/dc.h"
#include "tests/support/benchmark_application.h"

#include <benchmark/benchmark.h>


#include <cstring>

static void BM_DrawTenThousandLines(benchmark::State& state)
{
    CDC screen;
    screen.Attach(GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap page;
    // 210 mm / 25.4 * 600 is 4960.6 and 297 mm / 25.4 * 600 is 7015.7, both rounded up.
    const int width = 4961, height = 7016; // A4 at 600 dpi
    // Made compatible with the screen, not with dc: a new GDI memory DC holds a monochrome bitmap
    // of one pixel, and a bitmap made to match it would be monochrome too.
    page.CreateCompatibleBitmap(&screen, width, height);
    CBitmap* oldBitmap = dc.SelectObject(&page);
    LOGFONT lf{};
    // 10 * 600 / 72 is 83.3, so the height is -83. The minus sign asks for the height of the
    // characters without the internal leading.
    lf.lfHeight = -MulDiv(10, 600, 72);
    std::strcpy(lf.lfFaceName, "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const CString line = "Ch. Stirpex Sovereign of Dralec, sire Ch. Wendover Regent, dam Dralec Morning Star";
    for (auto _ : state) {
        int y = 0;
        for (int i = 0; i < 10000; ++i) {
            dc.TextOut(300, y, line);
            y += tm.tmHeight;
            // Starts again at the top when the next line would cross the lower edge, so all 10,000
            // lines fall within the page and later ones are drawn over earlier ones.
            if (y + tm.tmHeight > height)
                y = 0;
        }
        benchmark::DoNotOptimize(dc.GetPixel(310, 310));
    }
    state.counters["seconds_per_line"] = benchmark::Counter(
        state.iterations() * 10000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The old objects go back first because font and page are destroyed before dc, and GDI objects
    // must not be deleted while selected into a DC.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
}
BENCHMARK(BM_DrawTenThousandLines)->Unit(benchmark::kMillisecond);

static void BM_MeasureLine(benchmark::State& state)
{
    CMetricsDC dc(600, 600);
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(10, 600, 72);
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    const CString line = "Ch. Stirpex Sovereign of Dralec, sire Ch. Wendover Regent";
    // The font is made and selected beforehand, so only the measuring of the line is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(dc.GetTextExtent(line));
    dc.SelectObject(old);
}
BENCHMARK(BM_MeasureLine);

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    return bench.Run();
}
