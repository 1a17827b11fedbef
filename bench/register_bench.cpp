// Writing and reading a register of 100,000 generated records, and finding a record
// by an index key.
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/text_field_compare_data.h"
#include "storage/reg_index.h"
// The register tests' record type and record generator.
#include "tests/storage/reg_test_types.cpp"

#include <benchmark/benchmark.h>

namespace {

// Measures storing, loading and searching a register held in memory. The three benchmarks share
// the one register that Filled() returns, so a change made to it by one would alter what the
// others measure. Storing and searching use it directly, while loading fills a new register each
// round from bytes stored beforehand.
constexpr int kRecords = 100000;

// One register of generated records with an index by name and one by count.
CTestRegister& Filled()
{
    // Built on the first call only; the benchmarks call this ahead of their loops, so generating
    // records and building indexes stays out of the timings.
    static CTestRegister* pRegister = [] {
        CTestRegister* p = new CTestRegister;
        GenerateRecords(*p, kRecords);
        CEntMatchData all;
        all.m_bRelaxed = TRUE;
        CEntCompareData byName;
        byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
        CEntCompareData byCount;
        byCount.m_keys.Add(new CIntFieldCompareData(g_int_u1, TRUE));
        CRegIndex* pByName = new CRegIndex("s-a-all-byname", "By name", &p->reg, byName, all);
        CRegIndex* pByCount = new CRegIndex("by-count", "By count", &p->reg, byCount, all);
        p->reg.AddIndex(pByName);
        p->reg.AddIndex(pByCount);
        pByName->BuildFrom(nullptr);
        pByCount->BuildFrom(nullptr);
        return p;
    }();
    return *pRegister;
}

Bytes Store(CReg& reg) { return StoreObject(reg); }

void BM_WriteRegister(benchmark::State& state)
{
    CTestRegister& t = Filled();
    size_t nBytes = 0;
    for (auto _ : state) {
        const Bytes b = Store(t.reg);
        nBytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    // The library expects the total over the whole run, hence one round's size times the
    // iterations.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(nBytes));
    state.counters["bytes"] = double(nBytes);
}
BENCHMARK(BM_WriteRegister)->Unit(benchmark::kMillisecond);

void BM_ReadRegister(benchmark::State& state)
{
    // Stored once before the loop, so only loading, with creating and destroying the target
    // register, is timed.
    Bytes b = Store(Filled().reg);
    for (auto _ : state) {
        CTestRegister back;
        LoadObject(b, back.reg);
        benchmark::DoNotOptimize(back.reg.GetAllocationMap().GetCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}
BENCHMARK(BM_ReadRegister)->Unit(benchmark::kMillisecond);

void BM_FindByIndexKey(benchmark::State& state)
{
    CTestRegister& t = Filled();
    const CRegIndex* pIndex = t.reg.FindIndexByName("by-count");
    int nValue = -1000;
    for (auto _ : state) {
        CEntMatchData condition;
        // Made anew for each search, so building the condition counts in the measured time.
        condition.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 0, nValue));
        benchmark::DoNotOptimize(pIndex->FindFirstMatch(condition, 0, NO_RECORD, 0));
        // Steps through 137 values and starts over: -1000, -963 and so on to 3995, then 4032,
        // which is past the limit and returns to -1000.
        nValue = nValue >= 3999 ? -1000 : nValue + 37;
    }
}
BENCHMARK(BM_FindByIndexKey)->Unit(benchmark::kMicrosecond);

} // namespace
