// A one-record edit in the animal's sheet on a breeders' database opened from its file,
// as the user makes it: Update on an animal, its sheet shown and painted, the tattoo
// typed, OK, the change committed. The first edit after opening runs in a new process
// (its change period fills the title, breed and variety lists from every animal), on
// databases of 25,000, 50,000 and 100,000 animals to show how it grows; later edits run
// again and again in one process. The round's time is from Update to the sheet shown.
#include "foundation/date_format.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/win_app.h"
#include "records/animal_ent_pages.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"
#include "ui/ui_globals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The animal in the middle by name.
DWORD MiddleAnimal(CKnDoc& doc)
{
    CRegIndex* pByName = doc.GetAnimals().GetIndexByName("s-a-all-byname");
    return pByName != nullptr && pByName->GetCount() > 0 ? pByName->GetEntNo(pByName->GetCount() / 2) : NO_RECORD;
}

struct CEditTimes {
    double dToSheetShown = 0;
    double dOkToCommitted = 0;
    BOOL bStored = FALSE;
};

// One edit of the animal through its sheet: Update, the sheet shown and painted, the
// tattoo typed and OK pressed.
CEditTimes EditThroughSheet(CKnDoc& doc, DWORD nAnimal, const CString& strTattoo)
{
    CEditTimes times;
    Clock::time_point ok;
    const Clock::time_point start = Clock::now();
    AfxPushModalAnswer("Animal Details", [&](CWnd* pSheet) {
        pSheet->ShowWindow(SW_SHOWNORMAL);
        pSheet->UpdateWindow();
        times.dToSheetShown = Seconds(start, Clock::now());
        CWnd* pGeneral = static_cast<CPropertySheet*>(pSheet)->GetActivePage();
        pGeneral->SetDlgItemText(IDC_ANIMAL_TATTOO, strTattoo);
        ok = Clock::now();
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(pSheet->m_hWnd, IDOK)));
        return AFX_MODAL_KEEP_OPEN;
    });
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    doc.GetAnimals().ShowRecordDetails(nAnimal, 0, 0, pBatch);
    pBatch.reset();
    times.dOkToCommitted = Seconds(ok, Clock::now());
    times.bStored = doc.GetAnimals().GetFieldText(nAnimal, a_str_tattoo) == strTattoo;
    return times;
}

const bool s_bFirstEditRegistered =
    RegisterFreshWork("first-edit", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        SetUpRecordTypes();
        const auto opening = Clock::now();
        auto pDoc = OpenBreedingDatabase(args.at(0));
        const double dOpen = Seconds(opening, Clock::now());
        if (!pDoc) {
            timings.Fail("the database did not open");
            return;
        }
        const DWORD nAnimal = MiddleAnimal(*pDoc);
        const CEditTimes times = EditThroughSheet(*pDoc, nAnimal, "TX-1");
        timings.Add("to_sheet_shown", times.dToSheetShown);
        timings.Add("ok_to_committed", times.dOkToCommitted);
        timings.Add("open", dOpen);
        if (!times.bStored)
            timings.Fail("the edit was not stored");
    });

// The argument is the number of animals (contacts: a tenth of it).
void BM_OneAnimalEditFirstAfterOpening(benchmark::State& state)
{
    const int nAnimals = int(state.range(0));
    const std::string strPath = BreedingDatabaseFile(nAnimals, nAnimals / 10);
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("first-edit", {strPath});
}
BENCHMARK(BM_OneAnimalEditFirstAfterOpening)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Later edits of the 100,000-animal database, one after another in the same process.
void BM_OneAnimalEditAgain(benchmark::State& state)
{
    SetUpRecordTypes();
    static std::unique_ptr<CKnDoc> s_pDoc = OpenBreedingDatabase(BreedingDatabaseFile());
    if (!s_pDoc) {
        state.SkipWithError("the database did not open");
        return;
    }
    const DWORD nAnimal = MiddleAnimal(*s_pDoc);
    EditThroughSheet(*s_pDoc, nAnimal, "TX-0");
    double dCommitted = 0;
    int nRound = 0;
    for (auto _ : state) {
        CString strTattoo;
        strTattoo.Format("TX-%d", ++nRound);
        const CEditTimes times = EditThroughSheet(*s_pDoc, nAnimal, strTattoo);
        if (!times.bStored) {
            state.SkipWithError("the edit was not stored");
            break;
        }
        state.SetIterationTime(times.dToSheetShown);
        dCommitted += times.dOkToCommitted;
    }
    state.counters["ok_to_committed_ms"] = benchmark::Counter(1000 * dCommitted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneAnimalEditAgain)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    if (g_strDataEntryDateFormat.IsEmpty())
        SetDefaultDateFormats();
    // A window that asks something this benchmark does not expect ends at once.
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    int nExitCode = 0;
    if (RunFreshWorkIfAsked(argc, argv, nExitCode))
        return nExitCode;
    return bench.Run();
}
