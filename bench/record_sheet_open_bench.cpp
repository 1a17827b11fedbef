// The New Animal sheet on a breeders' database of 100,000 animals, as the user meets it:
// from the command to the sheet shown and painted on its first page; and, the sheet
// open, each of its pages shown in turn with Ctrl+Tab and back to the first, as the user
// looks through them (every page activated again and again), the animal's sex chosen
// first so that the General page may be left. The sheet is cancelled at the end of each
// round; the database stays as it was.
#include "platform/gui/modal_answers.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/win_app.h"
#include "record_ui/record_commands.h"
#include "records/animal_ent_pages.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/window_keys.h"
#include "ui/ui_globals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The animals of the database by name: as many as it holds.
int AnimalCount(CKnDoc& doc)
{
    CRegIndex* pByName = doc.GetAnimals().GetIndexByName("s-a-all-byname");
    return pByName != nullptr ? pByName->GetCount() : 0;
}

CKnDoc* Database()
{
    static std::unique_ptr<CKnDoc> s_pDoc = [] {
        SetUpRecordTypes();
        return OpenBreedingDatabase(BreedingDatabaseFile());
    }();
    return s_pDoc.get();
}

// One round: the New Animal sheet opened, shown and painted, then `nTurns` pages turned
// with Ctrl+Tab, each painted; the sheet cancelled. The seconds from the command to the
// sheet shown, and from there to the last page turned; the pages seen (0 when no sheet).
struct CSheetRound {
    double dToShown = 0;
    double dTurning = 0;
    int nPagesSeen = 0;
};

CSheetRound OpenNewAnimalSheet(CKnDoc& doc, int nTurns)
{
    CSheetRound round;
    const Clock::time_point start = Clock::now();
    AfxPushModalAnswer("New Animal", [&](CWnd* pWnd) {
        auto* pSheet = static_cast<CPropertySheet*>(pWnd);
        pSheet->ShowWindow(SW_SHOWNORMAL);
        pSheet->UpdateWindow();
        const Clock::time_point shown = Clock::now();
        round.dToShown = Seconds(start, shown);
        round.nPagesSeen = 1;
        CString strCaption;
        pSheet->GetWindowText(strCaption);
        // The General page is left once the animal's sex is chosen, as the user does first.
        if (CWnd* pFemale = pSheet->GetActivePage()->GetDlgItem(IDC_ANIMAL_SEX))
            pFemale->SendMessage(BM_CLICK);
        for (int n = 0; n < nTurns; ++n) {
            const int nBefore = pSheet->GetActiveIndex();
            PressKeyIn(strCaption, Qt::Key_Tab, Qt::ControlModifier);
            pSheet->UpdateWindow();
            if (pSheet->GetActiveIndex() == nBefore)
                break;
            ++round.nPagesSeen;
        }
        round.dTurning = Seconds(shown, Clock::now());
        return IDCANCEL;
    });
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    NewEntFromTemplate(doc.GetAnimals(), nullptr, nullptr, 0, 0, pBatch);
    pBatch.reset();
    AfxClearModalAnswers();
    return round;
}

// From the command to the sheet shown on its General page.
void BM_NewAnimalSheetShown(benchmark::State& state)
{
    CKnDoc* pDoc = Database();
    if (pDoc == nullptr || AnimalCount(*pDoc) < 100000) {
        state.SkipWithError("the database of 100,000 animals did not open");
        return;
    }
    for (auto _ : state) {
        const CSheetRound round = OpenNewAnimalSheet(*pDoc, 0);
        if (round.nPagesSeen == 0) {
            state.SkipWithError("the New Animal sheet did not open");
            break;
        }
        state.SetIterationTime(round.dToShown);
    }
}
BENCHMARK(BM_NewAnimalSheetShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// The sheet open, its five pages shown in turn twice over with Ctrl+Tab (ten turns, back
// to the first page twice): the time of the turns.
void BM_NewAnimalSheetPagesTurned(benchmark::State& state)
{
    CKnDoc* pDoc = Database();
    if (pDoc == nullptr || AnimalCount(*pDoc) < 100000) {
        state.SkipWithError("the database of 100,000 animals did not open");
        return;
    }
    constexpr int kTurns = 10;
    double dToShown = 0;
    for (auto _ : state) {
        const CSheetRound round = OpenNewAnimalSheet(*pDoc, kTurns);
        if (round.nPagesSeen != kTurns + 1) {
            state.SkipWithError("Ctrl+Tab did not turn the sheet's pages");
            break;
        }
        state.SetIterationTime(round.dTurning);
        dToShown += round.dToShown;
    }
    state.counters["to_shown_ms"] = benchmark::Counter(1000 * dToShown, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NewAnimalSheetPagesTurned)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    // A window that asks something this benchmark does not expect ends at once.
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    return bench.Run();
}
