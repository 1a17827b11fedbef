// A form of 20 text boxes realized for one animal of the generated 100,000-animal
// database, as the form window and the print job do it for each record: the stored form
// read, prepared for the record (every field code filled from the animal, its parents,
// breeder and owner, and the date of printing) and laid out - positions solved, texts
// typeset and measured - on a device context of a 600 dpi printer page that keeps only
// metrics. Each iteration is one record; the goal is 2 ms.
#include "document/kn_doc.h"
#include "forms/doc_form.h"
#include "forms/forms_layer.h"
#include "render/output_layer.h"
#include "storage/reg.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/breeding_database.cpp"
#include "tests/support/benchmark_application.h"
#include "ui/dc_with_ppi_override.h"

#include <benchmark/benchmark.h>

namespace {

const int PAGE_DPI = 600;

// Four columns of five boxes, each tied to the one above it, with the animal's fields.
CString TwentyBoxFormText()
{
    const char* const texts[] = {
        "{b+}<Name>{b-}",
        "Sire: <Father>",
        "Dam: <Mother>",
        "Born <DateOfBirth,fmt=d mmmm yyyy> ([<DateOfBirth,fmt=years>] years)",
        "Bred by <BreederFullName>\r\nOwned by <OwnerFullName>",
    };
    CDocForm form;
    for (int column = 0; column < 4; ++column) {
        int above = 0;
        for (int row = 0; row < 5; ++row) {
            CString name, text;
            name.Format("Box %d-%d", column + 1, row + 1);
            text.Format("%s\r\nPrinted <$PrintDate>", texts[row]);
            CSimpleTextBox* pBox = PlacedTextBox(name, 0.25 + 2 * column, 0.5, 1.9, 1.5, text);
            if (above != 0)
                TieTo(pBox->m_data.m_vertPos, BOXREL_AFTER_BOX, above);
            pBox->m_data.m_bStretchHeight = 1;
            pBox->m_data.m_frame.SetSingleLine(CDecimal::FromDouble(0.02, 8), CDecimal::FromDouble(0.05, 8), 0);
            above = form.AddBox(pBox);
        }
    }
    return form.SaveToString();
}

class CFormBench {
public:
    CFormBench() : m_pDoc(NewEmptyDatabase())
    {
        InstallOutputLayer();
        InstallFormsLayer();
        GenerateBreedingDatabase(*m_pDoc);
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.m_nPixelsPerInchX = m_dc.m_nPixelsPerInchY = PAGE_DPI;
        m_strForm = TwentyBoxFormText();
        // an animal of the last generations, with parents, breeder and owner
        CReg& animals = m_pDoc->GetAnimals();
        m_nRecord = DWORD(animals.GetAllocationMap().GetCount() - 10);
    }

    BOOL Realize()
    {
        CDocForm form;
        if (!form.LoadFromString(m_strForm))
            return FALSE;
        CReg& animals = m_pDoc->GetAnimals();
        form.PrepareForRecord(&animals, m_nRecord);
        return form.Layout(&animals, &m_dc, PAGE_DPI * 8, PAGE_DPI * 21 / 2, FALSE);
    }

    std::unique_ptr<CKnDoc> m_pDoc;
    CDCWithPPIOverride m_dc;
    CString m_strForm;
    DWORD m_nRecord = 0;
};

CFormBench* g_pBench = nullptr;

void BM_RealizeTwentyBoxFormForOneRecord(benchmark::State& state)
{
    for (auto _ : state)
        if (!g_pBench->Realize())
            state.SkipWithError("the form did not lay out");
}
BENCHMARK(BM_RealizeTwentyBoxFormForOneRecord)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The three parts on their own: reading the stored form, preparing it for the record,
// and laying it out.
void BM_ReadTwentyBoxForm(benchmark::State& state)
{
    for (auto _ : state) {
        CDocForm form;
        benchmark::DoNotOptimize(form.LoadFromString(g_pBench->m_strForm));
    }
}
BENCHMARK(BM_ReadTwentyBoxForm)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_PrepareTwentyBoxFormForOneRecord(benchmark::State& state)
{
    CDocForm form;
    form.LoadFromString(g_pBench->m_strForm);
    for (auto _ : state)
        form.PrepareForRecord(&g_pBench->m_pDoc->GetAnimals(), g_pBench->m_nRecord);
}
BENCHMARK(BM_PrepareTwentyBoxFormForOneRecord)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_LayOutTwentyBoxFormForOneRecord(benchmark::State& state)
{
    CDocForm form;
    form.LoadFromString(g_pBench->m_strForm);
    CReg& animals = g_pBench->m_pDoc->GetAnimals();
    form.PrepareForRecord(&animals, g_pBench->m_nRecord);
    for (auto _ : state)
        form.Layout(&animals, &g_pBench->m_dc, PAGE_DPI * 8, PAGE_DPI * 21 / 2, FALSE);
}
BENCHMARK(BM_LayOutTwentyBoxFormForOneRecord)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CFormBench setUp;
    g_pBench = &setUp;
    return bench.Run();
}
