// Rebuilding every index of a register of 100,000 animals in one scan, as the check and
// repair and a large committed change do.
#include "fields/bool_field_match_data.h"
#include "fields/date_field_compare_data.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/int_field_compare_data.h"
#include "fields/ref_field_compare_data.h"
#include "fields/text_field_compare_data.h"
#include "storage/index_rebuild.h"
#include "storage/reg_index.h"
// The register tests' record type and record generator.
#include "tests/storage/reg_test_types.cpp"

#include <benchmark/benchmark.h>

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

void BM_RebuildEveryIndex(benchmark::State& state)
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
BENCHMARK(BM_RebuildEveryIndex)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
