// The animal register's default 4-generation pedigree form printed for 100 animals
// of the generated 100,000-animal database to one PDF file, as Print Form does it
// for the records of an index: each animal's form read, prepared (its ancestors
// found, its heading filled), laid out and drawn on its own page. The animals are
// of the last generations, so that every place of the chart is filled. Each
// iteration is the whole job; the goal is 3 s.
#include "document/kn_doc.h"
#include "forms/doc_form_print_dlg.h"
#include "forms/forms_layer.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "platform/gui/win_app.h"
#include "render/output_layer.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/breeding_database.cpp"
#include "tests/support/benchmark_application.h"
#include "ui/ui_globals.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const int CERTIFICATES = 100;

std::string g_strPedigreesPdf;
CString PedigreesPdfPath(LPCTSTR) { return CString(g_strPedigreesPdf.c_str()); }

class CPedigreePrintBench {
public:
    CPedigreePrintBench()
    {
        // the forms layer first: the record types take their built-in forms from it
        InstallOutputLayer();
        InstallFormsLayer();
        m_pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*m_pDoc);
        CReg& animals = m_pDoc->GetAnimals();
        const CRegIndex* pByName = animals.GetIndex(0);
        m_pAnimals =
            std::make_unique<CRegIndex>("bench", nullptr, &animals, pByName->GetSortOrder(), pByName->GetSubset());
        const DWORD nLast = DWORD(animals.GetAllocationMap().GetCount() - 1);
        for (int n = 0; n < CERTIFICATES; ++n)
            m_pAnimals->InsertRecord(nLast - DWORD(n) * 37);
        m_strFormName = DefaultPedigreeFormName(animals);
        g_strPedigreesPdf = m_folder.filePath("pedigrees.pdf").toStdString();
        AfxSetPdfOutputPathProvider(&PedigreesPdfPath);
        AfxSetUnansweredModalResult(TRUE, IDOK);
    }

    // The whole job through the print dialog; FALSE when it was not done.
    BOOL PrintAll()
    {
        CDocFormPrintDlg print(IDD_PRINT_FORM, m_pDoc.get(), m_strFormName, nullptr, m_pAnimals.get(),
                               m_pAnimals->GetEntNo(0), 1);
        BOOL bDone = FALSE;
        AfxPushModalAnswer("", [&](CWnd*) {
            print.OnOK();
            bDone = print.m_nRecordsPrinted == CERTIFICATES;
            return AFX_MODAL_KEEP_OPEN;
        });
        return print.DoModal() == IDOK && bDone && QFileInfo(g_strPedigreesPdf.c_str()).size() > 0;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<CKnDoc> m_pDoc;
    std::unique_ptr<CRegIndex> m_pAnimals;
    CString m_strFormName;
};

CPedigreePrintBench* g_pBench = nullptr;

void BM_PrintDefaultPedigreeFormForHundredAnimalsToPdf(benchmark::State& state)
{
    state.SetLabel(static_cast<LPCTSTR>(g_pBench->m_strFormName));
    for (auto _ : state)
        if (!g_pBench->PrintAll())
            state.SkipWithError("the pedigrees were not printed");
    state.counters["seconds_per_certificate"] =
        benchmark::Counter(CERTIFICATES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrintDefaultPedigreeFormForHundredAnimalsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    CPedigreePrintBench setUp;
    g_pBench = &setUp;
    return bench.Run();
}
