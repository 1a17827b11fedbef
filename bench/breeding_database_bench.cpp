// A breeders' database of 100,000 animals and 10,000 contacts: generating it (every
// record added through the edit cycle in one bulk transaction per register, the built-in
// indexes kept), saving it to a file, and opening it again with the registers' set-up.
#include "document/kn_doc.h"
#include "document/previous_versions.h"
#include "platform/core/file_system.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
// The generator that later benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <benchmark/benchmark.h>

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

// The file and the previous versions a save keeps beside it.
void RemoveWithVersions(const CString& strPath)
{
    std::remove(strPath);
    for (int i = 1; i <= CPreviousVersions::MAX_VERSIONS; ++i)
        std::remove(CPreviousVersions::GetVersionPath(strPath, i));
}

// A save as the user makes it: the temporary file written and flushed to the disk, the
// two previous versions moved on, the new file renamed into place.
void BM_SaveDatabase(benchmark::State& state)
{
    auto pDoc = NewEmptyDatabase();
    GenerateBreedingDatabase(*pDoc);
    const CString strPath = ScratchPath();
    for (auto _ : state)
        pDoc->OnSaveDocument(strPath);
    state.counters["file_MB"] = double(FileBytes(strPath)) / (1024 * 1024);
    RemoveWithVersions(strPath);
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// A save of a database opened from its file: its records stay packed as they were read
// (a first save after building the database above packs all 110,000 of them again).
void BM_SaveOpenedDatabase(benchmark::State& state)
{
    const CString strPath = ScratchPath();
    {
        auto pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*pDoc);
        pDoc->OnSaveDocument(strPath);
    }
    auto pDoc = std::make_unique<CKnDoc>();
    pDoc->OnOpenDocument(strPath);
    for (auto _ : state)
        pDoc->OnSaveDocument(strPath);
    RemoveWithVersions(strPath);
}
BENCHMARK(BM_SaveOpenedDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a save is measured against: the platform's copy of the same file (written beside
// the target, flushed, renamed).
void BM_CopyDatabaseFile(benchmark::State& state)
{
    const CString strPath = ScratchPath();
    {
        auto pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*pDoc);
        pDoc->OnSaveDocument(strPath);
    }
    const CString strCopy = strPath + ".copy";
    for (auto _ : state)
        ::CopyFile(strPath, strCopy, FALSE);
    std::remove(strCopy);
    RemoveWithVersions(strPath);
}
BENCHMARK(BM_CopyDatabaseFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenDatabase(benchmark::State& state)
{
    const CString strPath = ScratchPath();
    {
        auto pDoc = NewEmptyDatabase();
        GenerateBreedingDatabase(*pDoc);
        pDoc->OnSaveDocument(strPath);
    }
    for (auto _ : state) {
        // Opening sets the registers up (built-in objects, missing indexes) itself.
        auto pDoc = std::make_unique<CKnDoc>();
        pDoc->OnOpenDocument(strPath);
        benchmark::DoNotOptimize(pDoc->GetAnimals().GetIndexCount());
        state.PauseTiming();
        pDoc.reset();
        state.ResumeTiming();
    }
    std::remove(strPath);
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// A database written before the built-in indexes existed: opening it adds and builds
// all of them (24 animal and 11 contact indexes).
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
    int nIndexes = 0;
    for (auto _ : state) {
        auto pDoc = std::make_unique<CKnDoc>();
        pDoc->OnOpenDocument(strPath);
        nIndexes = pDoc->GetAnimals().GetIndexCount() + pDoc->GetContacts().GetIndexCount();
        state.PauseTiming();
        pDoc.reset();
        state.ResumeTiming();
    }
    state.counters["indexes_built"] = nIndexes;
    std::remove(strPath);
}
BENCHMARK(BM_OpenDatabaseWithoutIndexes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
