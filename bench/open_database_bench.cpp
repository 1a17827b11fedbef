// Opening the breeders' database of 100,000 animals (also of 1,000,000 into the new main
// window) as the user does, in the program's main window, each round in a new process
// opening the file another process (this one) wrote: through the program's own open
// (the document template, the document's open, the views shown again), first into the
// new database of start-up, timed from the program's start (its stages apart: start_ms,
// open_ms), then over the same database already open, so that closing it is counted
// too. A round that opens no animal fails.
#include "app/kn_app.h"
#include "document/kn_doc.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "storage/reg.h"
#include "tests/app/started_program.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// The generated database of this many animals (a tenth as many contacts) in its file.
const std::string& SavedDatabase(int nAnimals = 100000) { return BreedingDatabaseFile(nAnimals, nAnimals / 10); }

// Opens the file in the program and lets it finish what the open posted; the animals
// of the database opened, 0 when none opened.
int OpenInProgram(CKnApp& program, const char* pszPath)
{
    auto* pDoc = dynamic_cast<CKnDoc*>(program.OpenDocumentFile(pszPath));
    AfxPumpUntilIdle();
    return pDoc != nullptr ? pDoc->GetAnimals().GetAllocationMap().GetCount() : 0;
}

// The program started, then the file opened into the main window made with it; with the
// second argument "again", opened a second time over itself.
const bool s_bOpenRegistered =
    RegisterFreshWork("open-in-program", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        const auto start = std::chrono::steady_clock::now();
        CKnApp& program = StartedProgram();
        const double dStart = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool bAgain = args.size() > 1 && args[1] == "again";
        if (bAgain && OpenInProgram(program, args.at(0).c_str()) == 0) {
            timings.Fail("the database did not open");
            return;
        }
        const auto opening = std::chrono::steady_clock::now();
        const int nAnimals = OpenInProgram(program, args.at(0).c_str());
        const double dOpen = std::chrono::duration<double>(std::chrono::steady_clock::now() - opening).count();
        // The round's time: from the program's start to the database in its main window,
        // or the open over the database already open.
        if (!bAgain)
            timings.Add("start_and_open", dStart + dOpen);
        timings.Add("open", dOpen);
        timings.Add("start", dStart);
        timings.Note("animals", nAnimals);
        if (nAnimals == 0 || program.m_pMainWnd == nullptr)
            timings.Fail("the database did not open into the main window");
        if (program.m_pMainWnd != nullptr)
            program.m_pMainWnd->DestroyWindow();
        program.m_pMainWnd = nullptr;
    });

// The first open of the program's life: the main window is made with it. The argument:
// the animals (a tenth as many contacts).
void BM_OpenIntoTheMainWindow(benchmark::State& state)
{
    const std::string& strPath = SavedDatabase(int(state.range(0)));
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (strPath.empty() || !rounds.Run("open-in-program", {strPath}))
            break;
    if (strPath.empty())
        state.SkipWithError("the database was not written");
}
BENCHMARK(BM_OpenIntoTheMainWindow)
    ->ArgName("animals")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The database opened again while it is open: the open database goes first.
void BM_OpenOverAnOpenDatabase(benchmark::State& state)
{
    const std::string& strPath = SavedDatabase();
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (strPath.empty() || !rounds.Run("open-in-program", {strPath, "again"}))
            break;
    if (strPath.empty())
        state.SkipWithError("the database was not written");
}
BENCHMARK(BM_OpenOverAnOpenDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CKnApp program;
    program.__argc = 1;
    program.__argv = argv;
    // The boxes of an open (the autosave advice) end at once.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    int nExitCode = 0;
    if (RunFreshWorkIfAsked(argc, argv, nExitCode))
        return nExitCode;
    return bench.Run();
}
