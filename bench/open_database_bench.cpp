// Opening the breeders' database of 100,000 animals as the user does, in the program's
// main window, each round in a new process opening the file another process (this one)
// wrote: through the program's own open (the document template, the document's open,
// the views shown again), first into the new database of start-up (the program's
// start-up stages timed apart, start_ms), then over the same database already open, so
// that closing it is counted too. A round that opens no animal fails.
#include "app/kn_app.h"
#include "document/kn_doc.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "storage/reg.h"
// The generator that the benchmarks share.
#include "tests/app/started_program.h"
#include "tests/records/breeding_database.cpp"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

CString DatabasePath()
{
    const char* pszFolder = std::getenv("TMPDIR");
    return CString(pszFolder != nullptr ? pszFolder : "/tmp") + "/open-bench-" +
           CString(std::to_string(getpid()).c_str()) + ".gzk";
}

// The 100,000-animal database written once, removed when the process ends.
const CString& SavedDatabase()
{
    struct CSaved {
        CString strPath;
        ~CSaved()
        {
            if (!strPath.IsEmpty())
                std::remove(strPath);
        }
    };
    static const CSaved s_saved = [] {
        CSaved saved;
        saved.strPath = DatabasePath();
        auto pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*pDoc);
        if (!pDoc->OnSaveDocument(saved.strPath))
            saved.strPath.Empty();
        return saved;
    }();
    return s_saved.strPath;
}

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
        timings.Restart();
        const int nAnimals = OpenInProgram(program, args.at(0).c_str());
        timings.Lap("open");
        timings.Add("start", dStart);
        timings.Note("animals", nAnimals);
        if (nAnimals == 0 || program.m_pMainWnd == nullptr)
            timings.Fail("the database did not open into the main window");
        if (program.m_pMainWnd != nullptr)
            program.m_pMainWnd->DestroyWindow();
        program.m_pMainWnd = nullptr;
    });

// The first open of the program's life: the main window is made with it.
void BM_OpenIntoTheMainWindow(benchmark::State& state)
{
    const CString& strPath = SavedDatabase();
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (strPath.IsEmpty() || !rounds.Run("open-in-program", {strPath.GetString()}))
            break;
    if (strPath.IsEmpty())
        state.SkipWithError("the database was not written");
}
BENCHMARK(BM_OpenIntoTheMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The database opened again while it is open: the open database goes first.
void BM_OpenOverAnOpenDatabase(benchmark::State& state)
{
    const CString& strPath = SavedDatabase();
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (strPath.IsEmpty() || !rounds.Run("open-in-program", {strPath.GetString(), "again"}))
            break;
    if (strPath.IsEmpty())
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
