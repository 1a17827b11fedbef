// On a register of 100,000 records of the register tests' record type with seven indexes
// of the kinds an animal register keeps: rebuilding the seven in one scan, as the check
// and repair and a large committed change do; verifying every entry of those indexes in
// the idle passes of the background verification; the whole check and repair of the
// register. (The database's own 35 indexes: database_indexes_bench.)
#include "fields/bool_field_match_data.h"
#include "fields/date_field_compare_data.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/int_field_compare_data.h"
#include "fields/ref_field_compare_data.h"
#include "fields/text_field_compare_data.h"
#include "storage/index_rebuild.h"
#include "storage/reg_index.h"
#include "storage/reg_integrity.h"
// The register tests' record type and record generator.
#include "tests/storage/reg_test_types.cpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

constexpr int kRecords = 100000;

CEntCompareData Order(std::initializer_list<CFieldCompareData*> keys)
{
    CEntCompareData order;
    for (CFieldCompareData* pKey : keys)
        order.m_keys.Add(pKey);
    return order;
}

CFieldCompareData* ByName() { return new CTextFieldCompareData(a_str_name, TRUE, 0); }

CFieldCompareData* ByParentName(EField nLink)
{
    const CTextFieldCompareData name(a_str_name, TRUE, 0);
    return new CRefFieldCompareData(nLink, TRUE, &name);
}

// The indexes an animal register keeps: unique names, by name, by either parent, by
// birth date, by count, the mares by name; records stay packed between runs, as after
// loading a database.
struct CBenchRegister {
    CBenchRegister()
    {
        GenerateRecords(animals, kRecords);
        CReg& reg = animals.reg;
        CEntMatchData all;
        all.m_bRelaxed = TRUE;
        CEntMatchData mares;
        mares.m_conditions.Add(new CBOOLFieldMatchData(g_flag_u1, MATCH_MODE_VALUE, TRUE));
        indexes = {
            new CRegIndex("d-uniq", nullptr, &reg, Order({ByName()}), all, 1, nullptr, 0, -1),
            new CRegIndex("s-a-all-byname", "By name", &reg, Order({ByName()}), all),
            new CRegIndex("s-a-all-byfather", nullptr, &reg, Order({ByParentName(a_refanimal_father), ByName()}), all),
            new CRegIndex("s-a-all-bymother", nullptr, &reg, Order({ByParentName(a_refanimal_mother), ByName()}), all),
            new CRegIndex("by-birth", "By date of birth", &reg,
                          Order({new CDateFieldCompareData(a_date_birth, FALSE), ByName()}), all),
            new CRegIndex("by-count", "By count", &reg, Order({new CIntFieldCompareData(g_int_u1, TRUE)}), all),
            new CRegIndex("d-a-female-byname", nullptr, &reg, Order({ByName()}), mares, 1),
        };
        for (CRegIndex* pIndex : indexes)
            reg.AddIndex(pIndex);
        int nLimit = 0, nTarget = 0;
        CReg::GetCacheLimits(nLimit, nTarget);
        reg.SetCacheLimits(nLimit, nTarget);
        reg.TrimRecordCache(TRUE);
    }

    CTestRegister animals;
    std::vector<CRegIndex*> indexes;
};

CBenchRegister& Register()
{
    static CBenchRegister* pRegister = new CBenchRegister;
    return *pRegister;
}

void BM_RebuildSevenIndexesOfATestRegister(benchmark::State& state)
{
    CBenchRegister& r = Register();
    CIndexRebuildReport report;
    for (auto _ : state) {
        RebuildIndexes(r.indexes, nullptr, 0, nullptr, FALSE, &report);
        state.PauseTiming();
        r.animals.reg.TrimRecordCache(TRUE);
        state.ResumeTiming();
    }
    state.counters["records"] = kRecords;
    state.counters["indexes"] = double(r.indexes.size());
    state.counters["columns"] = report.nColumns;
    state.counters["sorted_files"] = report.nSortedFiles;
}
BENCHMARK(BM_RebuildSevenIndexesOfATestRegister)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The processor time of this thread, in milliseconds: unlike the wall clock, it leaves
// out the time other programs of a busy machine take.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Idle passes until every entry of every index was checked; the longest pass is what the
// user could notice.
void BM_VerifyEveryIndexByIdlePasses(benchmark::State& state)
{
    CBenchRegister& r = Register();
    CReg& reg = r.animals.reg;
    if (r.indexes.front()->GetCount() == 0)
        RebuildIndexes(r.indexes);
    double dEntries = 0;
    for (const CRegIndex* pIndex : r.indexes)
        dEntries += pIndex->GetCount();
    int nPasses = 0;
    double dLongestMs = 0;
    double dLongestCpuMs = 0;
    for (auto _ : state) {
        nPasses = 0;
        reg.ResetVerify();
        BOOL bRebuild = FALSE;
        for (BOOL bMore = TRUE; bMore;) {
            const auto start = std::chrono::steady_clock::now();
            const double dStartCpu = ThreadCpuMs();
            bMore = reg.VerifyIndexesStep(bRebuild);
            dLongestCpuMs = std::max(dLongestCpuMs, ThreadCpuMs() - dStartCpu);
            const std::chrono::duration<double, std::milli> pass = std::chrono::steady_clock::now() - start;
            dLongestMs = std::max(dLongestMs, pass.count());
            ++nPasses;
            if (bRebuild)
                state.SkipWithError("the verification found a fault");
        }
    }
    state.counters["entries"] = dEntries;
    state.counters["passes"] = nPasses;
    state.counters["longest_pass_ms"] = dLongestMs;
    state.counters["longest_pass_cpu_ms"] = dLongestCpuMs;
}
BENCHMARK(BM_VerifyEveryIndexByIdlePasses)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The five phases over the register (no damage to mend).
void BM_CheckAndRepair(benchmark::State& state)
{
    CReg& reg = Register().animals.reg;
    CStringArray log;
    for (auto _ : state) {
        for (int nPhase = 0; nPhase < 5; ++nPhase) {
            BOOL bGoOn = TRUE;
            BOOL bChanged = FALSE;
            CRegIntegrityCheck(reg).RunIntegrityPhase(nPhase, nullptr, bGoOn, bChanged, log);
        }
        state.PauseTiming();
        reg.TrimRecordCache(TRUE);
        state.ResumeTiming();
    }
    if (log.GetSize() != 0)
        state.SkipWithError("the check found a fault");
    state.counters["records"] = kRecords;
}
BENCHMARK(BM_CheckAndRepair)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
