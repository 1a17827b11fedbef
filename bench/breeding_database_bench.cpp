// A breeders' database of 100,000 animals and 10,000 contacts: generating it (every
// record added through the edit cycle in one bulk transaction per register, the built-in
// indexes kept); saving it to a file, once when every record is new and must be packed
// and once as opened from its file (records packed as read; also at 1,000,000 animals),
// set against a plain copy of the file; opening it, with its indexes and without them,
// each in a new process as a user opens a database (with its indexes also at 10,000 and
// 1,000,000 animals).
#include "platform/core/file_system.h"
#include "platform/gui/win_app.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"
#include "ui/ui_globals.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

CString ScratchPath()
{
    const char* pszFolder = std::getenv("TMPDIR");
    return CString(pszFolder != nullptr ? pszFolder : "/tmp") + "/breeding-bench-" +
           CString(std::to_string(getpid()).c_str()) + ".kdb";
}

long FileBytes(const CString& strPath)
{
    std::ifstream file(strPath.GetString(), std::ios::binary | std::ios::ate);
    return long(file.tellg());
}

void BM_GenerateDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        auto pDoc = NewEmptyDatabase();
        const CBreedingDatabaseSummary summary = GenerateBreedingDatabase(*pDoc);
        state.counters["litters"] = summary.nLitters;
        state.PauseTiming();
        pDoc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);

// The file, the previous versions a save keeps beside it and their record.
void RemoveWithVersions(const CString& strPath)
{
    std::remove(strPath);
    for (int i = 1; i <= CPreviousVersions::MAX_VERSIONS; ++i)
        std::remove(CPreviousVersions::GetVersionPath(strPath, i));
    std::remove(CVersionLedger::GetLedgerPath(strPath));
}

// A save as the user makes it: the temporary file written and flushed to the disk, the
// two previous versions moved on, the new file renamed into place. Every record of the
// database was just made (as after generating or importing it): each save packs them all.
void BM_SaveNewDatabase(benchmark::State& state)
{
    const CString strPath = ScratchPath();
    for (auto _ : state) {
        state.PauseTiming();
        auto pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*pDoc);
        state.ResumeTiming();
        pDoc->OnSaveDocument(strPath);
        state.PauseTiming();
        pDoc.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(FileBytes(strPath)) / (1024 * 1024);
    RemoveWithVersions(strPath);
}
BENCHMARK(BM_SaveNewDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// A save of a database opened from its file: its records stay packed as they were read.
// The argument: the animals (a tenth as many contacts).
void BM_SaveOpenedDatabase(benchmark::State& state)
{
    const CString strPath = ScratchPath();
    const std::string& strOpened = BreedingDatabaseFile(int(state.range(0)), int(state.range(0)) / 10);
    auto pDoc = strOpened.empty() ? nullptr : OpenBreedingDatabase(strOpened);
    if (pDoc == nullptr || pDoc->GetAnimals().GetAllocationMap().GetCount() == 0) {
        state.SkipWithError("the database did not open");
        return;
    }
    for (auto _ : state)
        if (!pDoc->OnSaveDocument(strPath)) {
            state.SkipWithError("the save failed");
            break;
        }
    state.counters["file_MB"] = double(FileBytes(strPath)) / (1024 * 1024);
    RemoveWithVersions(strPath);
}
BENCHMARK(BM_SaveOpenedDatabase)
    ->ArgName("animals")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// What a save is measured against: a plain copy of the same file by cp (no flush to the
// disk), the process started and waited for.
void BM_CopyDatabaseFileWithCp(benchmark::State& state)
{
    const std::string strPath = BreedingDatabaseFile();
    const std::string strCopy = strPath + ".copy";
    for (auto _ : state) {
        std::string strProgram = "cp";
        std::string strFrom = strPath;
        std::string strTo = strCopy;
        char* argv[] = {strProgram.data(), strFrom.data(), strTo.data(), nullptr};
        pid_t nChild = 0;
        int nStatus = 1;
        if (posix_spawnp(&nChild, "cp", nullptr, nullptr, argv, environ) != 0 || waitpid(nChild, &nStatus, 0) < 0 ||
            !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) {
            state.SkipWithError("cp failed");
            break;
        }
    }
    state.counters["file_MB"] = double(FileBytes(strPath.c_str())) / (1024 * 1024);
    std::remove(strCopy.c_str());
}
BENCHMARK(BM_CopyDatabaseFileWithCp)->Unit(benchmark::kMillisecond)->Iterations(3);

// The platform's copy of the same file: written beside the target, flushed to the disk,
// renamed.
void BM_CopyDatabaseFileFlushed(benchmark::State& state)
{
    const std::string strPath = BreedingDatabaseFile();
    const CString strCopy = CString(strPath.c_str()) + ".copy";
    for (auto _ : state)
        ::CopyFile(strPath.c_str(), strCopy, FALSE);
    std::remove(strCopy);
}
BENCHMARK(BM_CopyDatabaseFileFlushed)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening in a new process, as the user opens a database: the file was written by
// another process (this one), nothing of it is in the new process's memory.
const bool s_bOpenRegistered =
    RegisterFreshWork("open", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        SetUpRecordTypes();
        timings.Restart();
        auto pDoc = OpenBreedingDatabase(args.at(0));
        timings.Lap("open");
        if (!pDoc)
            timings.Fail("the database did not open");
        else if (pDoc->GetAnimals().GetIndexCount() + pDoc->GetContacts().GetIndexCount() != 35)
            timings.Fail("the database opened without its 35 indexes");
    });

// The argument: the animals (a tenth as many contacts).
void BM_OpenDatabase(benchmark::State& state)
{
    const std::string strPath = BreedingDatabaseFile(int(state.range(0)), int(state.range(0)) / 10);
    if (strPath.empty()) {
        state.SkipWithError("the database was not written");
        return;
    }
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Run("open", {strPath}))
            break;
}
BENCHMARK(BM_OpenDatabase)
    ->ArgName("animals")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// A database written before the built-in indexes existed: opening it (in a new process)
// adds and builds all of them (24 animal and 11 contact indexes).
void BM_OpenDatabaseWithoutIndexes(benchmark::State& state)
{
    const CString strPath = ScratchPath();
    {
        auto pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*pDoc);
        for (CReg* pReg : {&pDoc->GetContacts(), &pDoc->GetAnimals()}) {
            while (pReg->GetIndexCount() > 0)
                pReg->RemoveIndexByName(pReg->GetIndex(0)->GetName(), FALSE, TRUE);
        }
        pDoc->OnSaveDocument(strPath);
    }
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("open", {std::string(strPath.GetString())});
    RemoveWithVersions(strPath);
}
BENCHMARK(BM_OpenDatabaseWithoutIndexes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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
