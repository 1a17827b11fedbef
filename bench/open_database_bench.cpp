// Opening the breeders' database of 100,000 animals as the user does, in the program's
// main window: through the program's own open (the document template, the document's
// open, the views shown again), first into the new database of start-up, then over the
// same database already open, so that closing it is counted too.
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

#include <benchmark/benchmark.h>

#include <unistd.h>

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

// The 100,000-animal database written once.
const CString& SavedDatabase()
{
    static const CString s_strPath = [] {
        const CString strPath = DatabasePath();
        auto pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*pDoc);
        pDoc->OnSaveDocument(strPath);
        return strPath;
    }();
    return s_strPath;
}

// Opens the file in the program and lets it finish what the open posted.
CKnDoc* OpenInProgram(CKnApp& program, const CString& strPath)
{
    auto* pDoc = dynamic_cast<CKnDoc*>(program.OpenDocumentFile(strPath));
    AfxPumpUntilIdle();
    return pDoc;
}

// The first open of the program's life: the main window is made with it.
void BM_OpenIntoTheMainWindow(benchmark::State& state)
{
    const CString& strPath = SavedDatabase();
    CKnApp& program = StartedProgram();
    int nAnimals = 0;
    for (auto _ : state) {
        CKnDoc* pDoc = OpenInProgram(program, strPath);
        nAnimals = pDoc != nullptr ? pDoc->GetAnimals().GetAllocationMap().GetCount() : 0;
        state.PauseTiming();
        if (program.m_pMainWnd != nullptr)
            program.m_pMainWnd->DestroyWindow();
        program.m_pMainWnd = nullptr;
        AfxPumpUntilIdle();
        state.ResumeTiming();
    }
    state.counters["animals"] = nAnimals;
}
BENCHMARK(BM_OpenIntoTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The database opened again while it is open: the open database goes first.
void BM_OpenOverAnOpenDatabase(benchmark::State& state)
{
    const CString& strPath = SavedDatabase();
    CKnApp& program = StartedProgram();
    OpenInProgram(program, strPath);
    int nAnimals = 0;
    for (auto _ : state) {
        CKnDoc* pDoc = OpenInProgram(program, strPath);
        nAnimals = pDoc != nullptr ? pDoc->GetAnimals().GetAllocationMap().GetCount() : 0;
    }
    state.counters["animals"] = nAnimals;
    if (program.m_pMainWnd != nullptr)
        program.m_pMainWnd->DestroyWindow();
    program.m_pMainWnd = nullptr;
    std::remove(strPath);
}
BENCHMARK(BM_OpenOverAnOpenDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CKnApp program;
    program.__argc = 1;
    program.__argv = argv;
    // The boxes of an open (the autosave advice) end at once.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    return bench.Run();
}
