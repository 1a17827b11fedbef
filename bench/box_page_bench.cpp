// A form page of 20 framed text boxes (the first twenty standard frame
// styles after the empty one, pictures included, each box with a title and
// three lines of details) laid out, measured and drawn at 600 dpi: into a
// memory bitmap of a whole letter page, and printed to the "PDF file"
// printer. Each iteration is one page.
#include "boxes/frame_styles.h"
#include "boxes/text_box.h"
#include "platform/gui/printers.h"
#include "tests/boxes/box_test_support.cpp"
#include "tests/support/benchmark_application.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

const int PAGE_DPI = 600;

// Four columns and five rows of boxes on a letter page with half-inch margins.
void FillPage(TestBoxForm& form)
{
    for (int index = 0; index < 20; index++) {
        auto* box = form.Add(new CTextBox, index + 1);
        CString position;
        position.Format("p0:aa%.2f in", 0.1 + (index % 4) * 1.9);
        box->m_data.m_horzPos.LoadFromString(position);
        position.Format("p0:aa%.2f in", 0.1 + (index / 4) * 1.95);
        box->m_data.m_vertPos.LoadFromString(position);
        box->m_data.m_width.SetFixed(BoxInches(1.8));
        box->m_data.m_height.SetFixed(BoxInches(1.85));
        box->m_data.m_frame = GetFrameStyle(1 + index);
        CTextArea& area = box->m_textData.m_textArea;
        area.m_astrTexts[1].Format("{b+}Ch. Dralec Sovereign %d{b-}", index + 1);
        area.m_astrTexts[0] = "Sire: Wendover Regent\nDam: Morning Star\nBred by A. Breeder";
        area.m_astrTexts[7] = "{i+}Reg. 1234567{i-}";
    }
}

void DrawPage(TestBoxForm& form, CDC* dc, const CRect& page)
{
    for (auto& box : form.m_boxes)
        box->PrepareForRecord(nullptr, BOX_NO_RECORD);
    form.Solve(nullptr, dc);
    for (auto& box : form.m_boxes) {
        box->m_frameInsets = box->m_data.m_frame.GetInsets(form.m_nUnitsPerInchX, form.m_nUnitsPerInchY);
        box->MeasureContent(nullptr, &form, dc, box->m_cx - box->m_frameInsets.left - box->m_frameInsets.right,
                            box->m_cy - box->m_frameInsets.top - box->m_frameInsets.bottom, -1, -1);
    }
    for (auto& box : form.m_boxes)
        box->DrawBackgroundAndFrame(nullptr, dc, 0, 0, box->m_rect, page, BOX_DRAW_CONTENT | BOX_DRAW_PRINTER, 0,
                                    box->m_rect);
}

void BM_DrawFramedBoxesPage600DpiMemory(benchmark::State& state)
{
    const int width = PAGE_DPI * 17 / 2, height = PAGE_DPI * 11;
    BoxCanvas canvas(width, height, PAGE_DPI);
    TestBoxForm form(PAGE_DPI, width, height, PAGE_DPI / 2);
    FillPage(form);
    for (auto _ : state) {
        // a white page to draw on is not the boxes' work
        state.PauseTiming();
        canvas.DC()->FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
        state.ResumeTiming();
        DrawPage(form, canvas.DC(), canvas.Rect());
    }
}
BENCHMARK(BM_DrawFramedBoxesPage600DpiMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PrintFramedBoxesPagePdf(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("boxes.pdf").toStdString();
    for (auto _ : state) {
        CDC dc;
        dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr);
        const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
        const CRect page(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        TestBoxForm form(dpi, page.Width(), page.Height(), dpi / 2);
        FillPage(form);
        DOCINFO info{sizeof(DOCINFO), "Boxes", path.c_str(), nullptr, 0};
        dc.StartDoc(&info);
        dc.StartPage();
        DrawPage(form, &dc, page);
        dc.EndPage();
        dc.EndDoc();
    }
}
BENCHMARK(BM_PrintFramedBoxesPagePdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    return bench.Run();
}
