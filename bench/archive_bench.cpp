// Archive store and load of 1,000,000 small records through a memory file.
#include "platform/core/archive.h"
#include "platform/core/mem_file.h"

#include <benchmark/benchmark.h>

namespace {

// Times CArchive writing and reading the same records over a CMemFile: storing fills a new file
// each round, while loading fills one file before timing and rereads it. The load loop must
// extract the fields in the order and types StoreRecords inserts them.
const int kRecords = 1000000;

// One small record: a few integers and a short name, as register entries have.
void StoreRecords(CArchive& ar, const CString& name)
{
    for (int i = 0; i < kRecords; ++i) {
        // Record 300 stores number 300, flag 44 (300 & 0xFF) and value 150.0.
        ar << static_cast<WORD>(0xFD07) << static_cast<DWORD>(i) << static_cast<BYTE>(i & 0xFF) << name
           << static_cast<double>(i) * 0.5;
    }
}

void BM_ArchiveStore(benchmark::State& state)
{
    const CString name("Record name");
    ULONGLONG bytes = 0;
    for (auto _ : state) {
        CMemFile file(1 << 20);
        CArchive ar(&file, CArchive::store);
        StoreRecords(ar, name);
        // Closing flushes the archive's buffer into the file; before that, GetLength could miss
        // the last records.
        ar.Close();
        bytes = file.GetLength();
        benchmark::DoNotOptimize(file.GetData());
    }
    // Every round writes identical data, so the last round's size times the iterations is the
    // total.
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(kRecords) * state.iterations());
}
BENCHMARK(BM_ArchiveStore)->Unit(benchmark::kMillisecond);

void BM_ArchiveLoad(benchmark::State& state)
{
    CMemFile source(1 << 20);
    {
        // The inner scope destroys the storing archive, flushing it before the length is taken.
        CArchive ar(&source, CArchive::store);
        StoreRecords(ar, CString("Record name"));
    }
    const ULONGLONG bytes = source.GetLength();
    for (auto _ : state) {
        // The previous store or load left the position past the records.
        source.SeekToBegin();
        CArchive ar(&source, CArchive::load);
        WORD magic;
        DWORD number;
        BYTE flag;
        CString name;
        double value;
        for (int i = 0; i < kRecords; ++i)
            ar >> magic >> number >> flag >> name >> value;
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(kRecords) * state.iterations());
}
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond);

} // namespace
