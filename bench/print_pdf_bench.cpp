// Printing to the "PDF file" printer: 100 pages of text and frames.
#include "platform/gui/dc.h"
#include "platform/gui/printers.h"
#include "tests/support/benchmark_application.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstring>

// Times whole print jobs: each iteration creates its own device context, font and pen and prints
// one 100-page document to the same path in a temporary directory. Text and frame sizes follow
// from the resolution the device reports.
static void BM_PrintHundredPages(benchmark::State& state)
{
    QTemporaryDir dir;
    std::string path = dir.filePath("bench.pdf").toStdString();
    for (auto _ : state) {
        CDC dc;
        dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr);
        int dpi = dc.GetDeviceCaps(LOGPIXELSY);
        LOGFONT lf{};
        // Ten points in device units: at 600 dpi MulDiv gives 83, so the height is -83, the minus
        // sign meaning character height, not cell height.
        lf.lfHeight = -MulDiv(10, dpi, 72);
        std::strcpy(lf.lfFaceName, "Times New Roman");
        CFont font;
        font.CreateFontIndirect(&lf);
        CPen pen(PS_SOLID, dpi / 100, RGB(0, 0, 0));
        DOCINFO di{sizeof(DOCINFO), "Benchmark", path.c_str(), nullptr, 0};
        dc.StartDoc(&di);
        for (int page = 0; page < 100; ++page) {
            dc.StartPage();
            CFont* oldFont = dc.SelectObject(&font);
            CPen* oldPen = dc.SelectObject(&pen);
            dc.SelectStockObject(NULL_BRUSH);
            dc.Rectangle(dpi / 2, dpi / 2, dpi * 7, dpi * 10);
            for (int line = 0; line < 50; ++line) {
                CString text;
                text.Format("Page %d line %d: Ch. Stirpex Sovereign of Dralec", page + 1, line + 1);
                // The height is negative, so the factor -2 moves down: at 600 dpi the last line
                // starts at 600 + 49 * 166 = 8734.
                dc.TextOut(dpi, dpi + line * lf.lfHeight * -2, text);
            }
            dc.SelectObject(oldPen);
            dc.SelectObject(oldFont);
            dc.EndPage();
        }
        dc.EndDoc();
    }
    // Inverting the page rate gives time per page: 3 iterations in 6 seconds make 6 / 300 = 0.02.
    state.counters["seconds_per_page"] =
        benchmark::Counter(100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrintHundredPages)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    return bench.Run();
}
