// A plain-text report of 50 pages printed to the "PDF file" printer through
// the text print job: the lines wrapped and drawn in the "Text Form" style
// with the title, page numbers and date on every page.
#include "document/kn_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/printer_names.h"
#include "foundation/term_definitions.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"
#include "render/printer_config.h"
#include "render/printer_data_cache.h"
#include "render/text_print_dlg.h"
#include "tests/support/benchmark_application.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

std::string g_strPath;
CString PdfPath(LPCTSTR) { return CString(g_strPath.c_str()); }

class CReportJob : public CTextPrintJobBaseDlg {
public:
    CReportJob(CRegDoc* doc, const CString& text)
        : CTextPrintJobBaseDlg(IDD_TEXT_PRINT_INFO, doc, nullptr), m_strText(text)
    {}
    CString GetPrintText() override { return m_strText; }
    CString GetHeaderLeftText() override { return "Similarity Search"; }

private:
    CString m_strText;
};

void BM_FiftyPagesOfPlainTextToPdf(benchmark::State& state)
{
    QTemporaryDir folder;
    g_strPath = folder.filePath("report.pdf").toStdString();
    AfxSetPdfOutputPathProvider(&PdfPath);
    CKnDoc doc;
    doc.NotifyLoaded();
    CPrinterConfig pdf;
    pdf.m_strDriverName = "winspool";
    pdf.m_strPrinterName = PDF_PRINTER_NAME;
    pdf.m_strPortName = "FILE:";
    HGLOBAL block = GetPrinterDefaultDevMode(PDF_PRINTER_NAME);
    pdf.SetDevMode(block);
    GlobalFree(block);
    doc.GetPrinterConfigs()->SetObject(DEFAULT_TEXT_PRINT_CONFIG, pdf.SaveToString(), PRINTER_CONFIG_OBJECT_VALUE);

    // 63 lines fit on an A4 page in Courier New 10 between the bands
    CString text;
    for (int line = 1; line <= 50 * 63; ++line) {
        CString row;
        row.Format("%4d%% - Ch. Dralec Sovereign %d of Wendover, Red Sable, born 12/03/2019\r\n", 100 - line % 60,
                   line);
        text += row;
    }
    int pages = 0;
    for (auto _ : state) {
        CReportJob job(&doc, text);
        job.LoadPrinterInfo();
        if (!job.Print())
            state.SkipWithError("the job failed");
        pages = job.m_nPagesStarted;
    }
    state.counters["pages"] = pages;
    AfxSetPdfOutputPathProvider(nullptr);
    FreeUnusedPrinterData();
}
BENCHMARK(BM_FiftyPagesOfPlainTextToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    InitTerminology();
    SetProductTerms();
    InstallOutputLayer();
    return bench.Run();
}
