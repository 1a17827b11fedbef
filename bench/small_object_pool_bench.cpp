// The small-object pool refilling a thread's lists from pieces given up in any order, as
// a large register's commit frees values and reads records back: of 100,000 and
// 1,000,000 pieces of a value's size, a quarter spread over all of them is freed in a
// shuffled order and taken again, round after round. The time per piece taken shows
// whether a refill costs more as the pool holds more.
#include "platform/core/small_object_pool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

namespace {

constexpr size_t kPieceBytes = 48;

void BM_RefillAfterShuffledFrees(benchmark::State& state)
{
    const size_t nPieces = size_t(state.range(0));
    std::vector<void*> pieces(nPieces);
    for (void*& pPiece : pieces)
        pPiece = CSmallObjectPool::Allocate(kPieceBytes);
    std::mt19937 random(88);
    std::vector<size_t> freed(nPieces / 4);
    double nTaken = 0;
    for (auto _ : state) {
        for (size_t& nAt : freed)
            nAt = random() % nPieces;
        std::sort(freed.begin(), freed.end());
        freed.erase(std::unique(freed.begin(), freed.end()), freed.end());
        std::shuffle(freed.begin(), freed.end(), random);
        for (const size_t nAt : freed)
            CSmallObjectPool::Free(pieces[nAt], kPieceBytes);
        for (const size_t nAt : freed)
            pieces[nAt] = CSmallObjectPool::Allocate(kPieceBytes);
        benchmark::DoNotOptimize(pieces.data());
        nTaken += double(freed.size());
        freed.resize(nPieces / 4);
    }
    if (nTaken == 0)
        state.SkipWithError("no piece was freed and taken back");
    state.counters["ns_per_piece"] =
        benchmark::Counter(nTaken, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (void* pPiece : pieces)
        CSmallObjectPool::Free(pPiece, kPieceBytes);
}
BENCHMARK(BM_RefillAfterShuffledFrees)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
