// A sorted index of record numbers grown one record at a time, as an import places each
// new record: 100,000 and 1,000,000 four-byte items, each put in at a place spread over
// the whole vector (a fixed pseudo-random sequence), in the default 4 KB pages. The
// time per item shows how the insertion grows with the vector.
#include "storage/item_vector.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_InsertIntoTheMiddleOfAnItemVector(benchmark::State& state)
{
    const DWORD nItems = DWORD(state.range(0));
    for (auto _ : state) {
        CItemVector items;
        items.Resize(sizeof(DWORD), 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
        std::uint64_t nSeed = 88172645463325252ull;
        for (DWORD n = 0; n < nItems; ++n) {
            nSeed ^= nSeed << 13;
            nSeed ^= nSeed >> 7;
            nSeed ^= nSeed << 17;
            const DWORD nAt = DWORD(nSeed % (std::uint64_t(items.GetCount()) + 1));
            items.InsertAt(nAt, &n);
        }
        benchmark::DoNotOptimize(items.GetDWordAt(nItems / 2));
    }
    state.counters["ns_per_item"] =
        benchmark::Counter(double(nItems) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_InsertIntoTheMiddleOfAnItemVector)
    ->ArgName("items")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
