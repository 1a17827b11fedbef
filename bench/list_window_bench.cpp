// A column list window over 1,000,000 rows, three columns of text cut with
// the ellipsis: each step scrolls one page down and repaints the window.
#include "ui/column_list_wnd.h"
#include "ui/ui_globals.h"

#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/win_app.h"
#include "tests/support/benchmark_application.h"

#include <benchmark/benchmark.h>


#include <cstdio>

namespace {

// Makes up the text of a cell at the moment it is painted and counts the cells, from which the
// benchmark derives the cells per page.
class CIndexList : public CColumnListWnd {
public:
    long long m_nCells = 0;
    void DrawCell(CDC* pDC, const RECT& rcCell, BOOL bSelected, COLORREF crText, COLORREF crBack, int nRow, int nColumn,
                  DWORD) override
    {
        ++m_nCells;
        char text[64];
        // Both formats take the row number alone, so they can share one argument. Columns 1 and 2
        // show the same text.
        std::snprintf(text, sizeof(text), nColumn == 0 ? "Ch. Dralec Morning Star %d" : "Row %d, a longer text here",
                      nRow);
        DrawTextWithEllipsis(pDC, rcCell, bSelected, crText, crBack, text);
    }
};

} // namespace

static void BM_ScrollAPageAndRepaint(benchmark::State& state)
{
    auto* host = new CFrameWnd;
    host->Create(nullptr, "Index");
    host->MoveWindow(0, 0, 700, 600);
    host->ShowWindow(SW_SHOW);
    CIndexList list;
    list.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 540), host, 100);
    list.RemoveAllColumns();
    list.AddColumn("Name", 30, 0, "", 0);
    list.AddColumn("Registration", 12, 0, "", 1);
    list.AddColumn("Notes", 0, 0, "", 2);
    list.MeasureColumns();
    // Only the number of rows is given; no row data is stored anywhere.
    list.SetItemCount(1000000);
    // The window is painted once it is on the (offscreen) screen.
    QApplication::processEvents();
    list.UpdateWindow();
    // The first full paint is done by now and is left out of the count.
    list.m_nCells = 0;
    for (auto _ : state) {
        // At the bottom a page down would have nothing left to scroll, so the list returns to the
        // top first. At 25 rows a page that happens after about 40,000 steps, and such a step
        // bears the cost of both messages.
        if (list.GetTopIndex() >= list.m_yScrollMax)
            list.SendMessage(WM_VSCROLL, SB_TOP, 0);
        list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        benchmark::DoNotOptimize(list.GetTopIndex());
    }
    state.counters["rows_per_page"] = list.m_nRowsFull;
    // The total is divided by the number of iterations: 7,500 cells in 100 steps would show as 75,
    // which is 25 rows of three columns.
    state.counters["cells_per_page"] =
        benchmark::Counter(static_cast<double>(list.m_nCells), benchmark::Counter::kAvgIterations);
    // The child window goes before the host that is its parent.
    list.DestroyWindow();
    host->DestroyWindow();
}
BENCHMARK(BM_ScrollAPageAndRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    return bench.Run();
}
