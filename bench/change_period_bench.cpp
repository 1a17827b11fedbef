// Updating every record of a register of 100,000 records of the register tests' record
// type with three indexes in one change period, then committing the period or reverting
// it; with the process's peak memory during the work. (The animal register of the
// breeders' database: animal_change_period_bench.)
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
// The register tests' record type and record generator.
#include "tests/storage/reg_test_types.cpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

constexpr int kRecords = 100000;

// A document with one register of generated records, their links entered in the back
// references, an immediate "d-uniq" index by name and deferred indexes by name and by
// count; the cache limits are the machine's.
struct CBenchDatabase {
    CBenchDatabase()
    {
        doc.AddReg(&animals.reg);
        GenerateLinkedRecordsWithIndexes(animals, kRecords, TRUE);
        CReg& reg = animals.reg;
        int nLimit = 0, nTarget = 0;
        CReg::GetCacheLimits(nLimit, nTarget);
        reg.SetCacheLimits(nLimit, nTarget);
        reg.TrimRecordCache(TRUE);
    }

    CRegDocBase doc;
    CTestRegister animals;
};

CBenchDatabase& Database()
{
    static CBenchDatabase* pDatabase = new CBenchDatabase;
    return *pDatabase;
}

// Kilobytes of a field of /proc/self/status ("VmHWM", "VmRSS").
double StatusKilobytes(const char* pszField)
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    const std::string strPrefix = std::string(pszField) + ":";
    while (std::getline(status, strLine)) {
        if (strLine.compare(0, strPrefix.size(), strPrefix) == 0)
            return std::stod(strLine.substr(strPrefix.size()));
    }
    return 0;
}

// The peak resident size starts again from the current one.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void UpdateAll(CReg& reg, int nRound)
{
    for (DWORD n = 0; n < DWORD(kRecords); ++n) {
        CEnt* pCopy = reg.LoadEntForEdit(n);
        pCopy->SetIntField(g_int_u1, int(n % 1000) + nRound);
        pCopy->SetTextField(g_str_u1, nRound % 2 != 0 ? "checked again" : "checked");
        reg.CommitEditedEnt(pCopy);
    }
}

// The argument is the record cache limit (0: the machine's).
void RunPeriods(benchmark::State& state, BOOL bCommit)
{
    CBenchDatabase& db = Database();
    CReg& reg = db.animals.reg;
    int nLimit = 0, nTarget = 0;
    CReg::GetCacheLimits(nLimit, nTarget);
    if (state.range(0) > 0)
        reg.SetCacheLimits(int(state.range(0)), int(state.range(0)) / 2);
    else
        reg.SetCacheLimits(nLimit, nTarget);
    int nRound = 0;
    double dEndSeconds = 0;
    double dPeak = 0;
    const double dBase = StatusKilobytes("VmRSS");
    for (auto _ : state) {
        ResetPeakMemory();
        db.doc.BeginChange(0);
        UpdateAll(reg, ++nRound);
        const auto start = std::chrono::steady_clock::now();
        db.doc.EndChange(bCommit);
        dEndSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        dPeak = std::max(dPeak, StatusKilobytes("VmHWM"));
        state.PauseTiming();
        reg.TrimRecordCache(TRUE);
        state.ResumeTiming();
    }
    state.counters["records"] = kRecords;
    state.counters["end_ms"] = 1000 * dEndSeconds / double(state.iterations());
    state.counters["rss_before_MB"] = dBase / 1024;
    state.counters["peak_MB"] = dPeak / 1024;
    state.counters["cache_limit"] = reg.GetCacheLimit();
}

void BM_TestRegisterUpdateAllAndCommit(benchmark::State& state) { RunPeriods(state, TRUE); }
BENCHMARK(BM_TestRegisterUpdateAllAndCommit)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1000);

void BM_TestRegisterUpdateAllAndRevert(benchmark::State& state) { RunPeriods(state, FALSE); }
BENCHMARK(BM_TestRegisterUpdateAllAndRevert)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1000);

} // namespace
