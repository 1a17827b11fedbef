// A change period over the whole animal register of a breeders' database of 100,000
// animals (its 24 indexes): the tattoo of every animal changed through the edit cycle,
// then the period committed. Again and again in one process, and the first period after
// opening the database, in a new process (with the peak of memory once the database is
// open and once the period is committed).
#include "platform/gui/win_app.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"
#include "ui/ui_globals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct CPeriodTimes {
    double dBegin = 0;
    double dEdits = 0;
    double dCommit = 0;
    int nAnimals = 0;
};

// Every animal's tattoo set to the text in one change period, committed.
CPeriodTimes UpdateEveryTattoo(CKnDoc& doc, const CString& strTattoo)
{
    CPeriodTimes times;
    CReg& animals = doc.GetAnimals();
    std::vector<DWORD> numbers;
    CRegMap& map = animals.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1))
        numbers.push_back(n);
    const Clock::time_point start = Clock::now();
    doc.BeginChange(0);
    const Clock::time_point begun = Clock::now();
    for (const DWORD n : numbers) {
        CEnt* pCopy = animals.LoadEntForEdit(n);
        pCopy->SetTextField(a_str_tattoo, strTattoo);
        animals.CommitEditedEnt(pCopy);
    }
    const Clock::time_point edited = Clock::now();
    doc.EndChange(TRUE);
    const Clock::time_point committed = Clock::now();
    times.dBegin = Seconds(start, begun);
    times.dEdits = Seconds(begun, edited);
    times.dCommit = Seconds(edited, committed);
    times.nAnimals = int(numbers.size());
    return times;
}

BOOL EveryTattooIs(CKnDoc& doc, const CString& strTattoo)
{
    CReg& animals = doc.GetAnimals();
    CRegMap& map = animals.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        if (animals.GetFieldText(n, a_str_tattoo) != strTattoo)
            return FALSE;
    }
    return TRUE;
}

void BM_UpdateAllAnimalsAndCommit(benchmark::State& state)
{
    SetUpRecordTypes();
    static std::unique_ptr<CKnDoc> s_pDoc = OpenBreedingDatabase(BreedingDatabaseFile());
    if (!s_pDoc) {
        state.SkipWithError("the database did not open");
        return;
    }
    // The first period after opening fills what later ones keep.
    UpdateEveryTattoo(*s_pDoc, "T0");
    CPeriodTimes total;
    int nRound = 0;
    for (auto _ : state) {
        CString strTattoo;
        strTattoo.Format("T%d", ++nRound);
        const CPeriodTimes times = UpdateEveryTattoo(*s_pDoc, strTattoo);
        total.dBegin += times.dBegin;
        total.dEdits += times.dEdits;
        total.dCommit += times.dCommit;
        total.nAnimals = times.nAnimals;
    }
    if (!EveryTattooIs(*s_pDoc, "T" + CString(std::to_string(nRound).c_str())))
        state.SkipWithError("a tattoo was not stored");
    state.counters["animals"] = total.nAnimals;
    state.counters["begin_ms"] = benchmark::Counter(1000 * total.dBegin, benchmark::Counter::kAvgIterations);
    state.counters["edits_ms"] = benchmark::Counter(1000 * total.dEdits, benchmark::Counter::kAvgIterations);
    state.counters["commit_ms"] = benchmark::Counter(1000 * total.dCommit, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UpdateAllAnimalsAndCommit)->Unit(benchmark::kMillisecond)->Iterations(3);

const bool s_bFirstPeriodRegistered =
    RegisterFreshWork("first-period", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        SetUpRecordTypes();
        auto pDoc = OpenBreedingDatabase(args.at(0));
        if (!pDoc) {
            timings.Fail("the database did not open");
            return;
        }
        // Memory the period takes afresh costs more than the work on the records in it.
        timings.Note("opened_MB", CFreshTimings::PeakMegabytes());
        const CPeriodTimes times = UpdateEveryTattoo(*pDoc, "T1");
        timings.Note("peak_MB", CFreshTimings::PeakMegabytes());
        timings.Add("period", times.dBegin + times.dEdits + times.dCommit);
        timings.Add("begin", times.dBegin);
        timings.Add("edits", times.dEdits);
        timings.Add("commit", times.dCommit);
        if (!EveryTattooIs(*pDoc, "T1"))
            timings.Fail("a tattoo was not stored");
    });

void BM_UpdateAllAnimalsAndCommitFirstAfterOpening(benchmark::State& state)
{
    const std::string strPath = BreedingDatabaseFile();
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("first-period", {strPath});
}
BENCHMARK(BM_UpdateAllAnimalsAndCommitFirstAfterOpening)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    int nExitCode = 0;
    if (RunFreshWorkIfAsked(argc, argv, nExitCode))
        return nExitCode;
    return bench.Run();
}
