// The record display of the main window's lower pane over a breeders' database of
// 100,000 animals: another animal selected in the record view, up to the form pane
// repainted with it - the record handed to the form view, its form prepared and laid out
// for the animal on the form's printer and paper, and the page painted at "Page Width".
// The goal is 50 ms.
#include "app/doc_form_view.h"
#include "document/kn_doc.h"
#include "document/reg_doc_settings.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/forms_layer.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/win_app.h"
#include "render/output_layer.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "ui/ui_globals.h"
// The generator that the benchmarks share.
#include "tests/forms/form_test_support.h"
#include "tests/records/breeding_database.cpp"
#include "tests/support/benchmark_application.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A card of the animal with its parents, birth, breeder and owner in framed boxes.
CString AnimalCardText()
{
    const char* const texts[] = {
        "{b+}<Name>{b-}",
        "Sire: <Father>\r\nDam: <Mother>",
        "Born <DateOfBirth,fmt=d mmmm yyyy>",
        "Bred by <BreederFullName>\r\nOwned by <OwnerFullName>",
    };
    CDocForm form;
    int above = 0;
    for (int row = 0; row < 4; ++row) {
        CString name;
        name.Format("Line %d", row + 1);
        CSimpleTextBox* pBox = PlacedTextBox(name, 0.5, 0.5, 6, 0.8, texts[row]);
        if (above != 0)
            TieTo(pBox->m_data.m_vertPos, BOXREL_AFTER_BOX, above);
        pBox->m_data.m_frame.SetSingleLine(CDecimal::FromDouble(0.02, 8), CDecimal::FromDouble(0.05, 8), 0);
        above = form.AddBox(pBox);
    }
    return form.SaveToString();
}

struct CDisplayBench {
    std::unique_ptr<CKnDoc> m_pDoc;
    CDocFormView* m_pView = nullptr;
    CRegIndex* m_pIndex = nullptr;
};

CDisplayBench& Bench()
{
    static CDisplayBench s_bench;
    if (s_bench.m_pView != nullptr)
        return s_bench;
    InstallOutputLayer();
    InstallFormsLayer();
    s_bench.m_pDoc = NewEmptyDatabase();
    CKnDoc& doc = *s_bench.m_pDoc;
    doc.m_bAutoDelete = FALSE;
    GenerateBreedingDatabase(doc);
    CReg& animals = doc.GetAnimals();
    if (CDocFormMapMgr* pForms = GetDocFormCollection(&animals, TRUE)) {
        pForms->SetObject("Animal Card", AnimalCardText(), 43);
        doc.GetDocSettings().SetFormName(animals.GetRegisterPosition(), 0, "Animal Card");
    }
    doc.SetModifiedFlag(FALSE);
    auto* host = new CFrameWnd;
    host->Create(nullptr, "Record display");
    host->MoveWindow(0, 0, 1000, 420);
    host->ShowWindow(SW_SHOW);
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    s_bench.m_pView = new CDocFormView;
    s_bench.m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 380), host, AFX_IDW_PANE_FIRST,
                            &context);
    s_bench.m_pView->OnInitialUpdate();
    s_bench.m_pIndex = animals.GetIndexByName(animals.GetCurrentIndexName());
    AfxPumpUntilIdle();
    return s_bench;
}

void BM_SelectAnotherAnimalToRepaintedFormPane(benchmark::State& state)
{
    CDisplayBench& bench = Bench();
    CReg& animals = bench.m_pDoc->GetAnimals();
    CDocFormWnd& window = bench.m_pView->GetFormWnd();
    const int count = bench.m_pIndex != nullptr ? bench.m_pIndex->GetCount() : 0;
    if (count < 2) {
        state.SkipWithError("the database has no animals");
        return;
    }
    int position = count / 2;
    for (auto _ : state) {
        position = (position + 997) % count;
        bench.m_pView->SetStatus(&animals, bench.m_pIndex, bench.m_pIndex->GetEntNo(position));
        window.UpdateWindow();
        if (!window.IsLaidOut()) {
            state.SkipWithError("the form did not lay out");
            break;
        }
    }
    state.SetLabel(LPCTSTR(bench.m_pView->GetCurrentFormName()));
}
BENCHMARK(BM_SelectAnotherAnimalToRepaintedFormPane)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    return bench.Run();
}
