// Rebuilding every index of a breeders' database of 100,000 animals and 10,000 contacts
// opened from its file (24 animal and 11 contact indexes), each register's in one scan,
// as the check and repair does; the records stay packed between rounds, as after opening.
// The process's heap is set as the program sets it when it starts.
#include "platform/core/process_heap.h"
#include "storage/index_rebuild.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/records/breeding_database_file.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::vector<CRegIndex*> IndexesOf(CReg& reg)
{
    std::vector<CRegIndex*> indexes;
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        indexes.push_back(reg.GetIndex(i));
    return indexes;
}

// What the indexes hold: their record numbers in order, one after another.
std::vector<DWORD> Entries(CKnDoc& doc)
{
    std::vector<DWORD> entries;
    for (CReg* pReg : {&doc.GetAnimals(), &doc.GetContacts()}) {
        for (CRegIndex* pIndex : IndexesOf(*pReg)) {
            for (int i = 0; i < pIndex->GetCount(); ++i)
                entries.push_back(pIndex->GetEntNo(i));
        }
    }
    return entries;
}

void BM_RebuildEveryIndexOfTheDatabase(benchmark::State& state)
{
    SetUpRecordTypes();
    auto pDoc = OpenBreedingDatabase(BreedingDatabaseFile());
    if (!pDoc) {
        state.SkipWithError("the database did not open");
        return;
    }
    const std::vector<DWORD> before = Entries(*pDoc);
    int nIndexes = 0;
    int nFiles = 0;
    for (auto _ : state) {
        nIndexes = 0;
        nFiles = 0;
        for (CReg* pReg : {&pDoc->GetAnimals(), &pDoc->GetContacts()}) {
            const std::vector<CRegIndex*> indexes = IndexesOf(*pReg);
            CIndexRebuildReport report;
            RebuildIndexes(indexes, nullptr, 0, nullptr, FALSE, &report);
            nIndexes += int(indexes.size());
            nFiles += report.nRecordSetFiles + report.nSortedFiles;
        }
        state.PauseTiming();
        pDoc->TrimRecordCaches(TRUE);
        state.ResumeTiming();
    }
    if (Entries(*pDoc) != before)
        state.SkipWithError("the rebuilt indexes differ from those opened");
    state.counters["indexes"] = nIndexes;
    // Record sets and sorted numbers that went through temporary files (none while they
    // fit in memory).
    state.counters["temporary_files"] = nFiles;
    state.counters["animals"] = pDoc->GetAnimals().GetAllocationMap().GetCount();
}
BENCHMARK(BM_RebuildEveryIndexOfTheDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    SetProcessHeapPolicy();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
