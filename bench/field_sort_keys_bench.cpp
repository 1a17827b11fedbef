// Builds the sort keys of 100,000 records of mixed fields (a name, a birth date, a
// count, a flag and an amount) and sorts the records by them, as a sorted index is
// built: keys once per record, then comparisons through the key stores only.
#include "fields/bool_field_compare_data.h"
#include "fields/currency_field_compare_data.h"
#include "fields/date_field_compare_data.h"
#include "fields/int_field_compare_data.h"
#include "fields/text_field_compare_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kRecords = 100000;

struct Record {
    CString strName;
    CDate birth;
    int nCount;
    BOOL bFlag;
    CCurrencyAmount amount;
};

std::vector<Record> MakeRecords()
{
    static const char* const kSyllables[] = {"ra",  "bel",  "mont", "ka",  "lis", "dor",  "fen", "ty",
                                             "sha", "wick", "an",   "mor", "ell", "quin", "zo"};
    // A fixed seed, so that repeated runs of the same program sort the same records.
    std::mt19937 random(20261212);
    std::vector<Record> records(kRecords);
    for (Record& r : records) {
        // Two to four syllables, which leaves many names with the same beginning.
        const int nParts = 2 + int(random() % 3);
        for (int i = 0; i < nParts; ++i)
            r.strName += kSyllables[random() % 15];
        // The syllables are all lower-case ASCII, where subtracting 32 gives the capital: 'r'
        // (114) becomes 'R' (82).
        r.strName.SetAt(0, char(r.strName[0] - 32));
        // Mostly full dates, some partial ones and a few old pedigree dates.
        const int nShape = int(random() % 20);
        // Of the 20 shapes, 0 leaves month and day at zero, 1 only the day, and the rest give full
        // dates. Days stop at 28 so that every month has them.
        r.birth = CDate(1950 + int(random() % 76), nShape == 0 ? 0 : 1 + int(random() % 12),
                        nShape <= 1 ? 0 : 1 + int(random() % 28));
        // Shape 2 keeps its month and day but moves the year to 1890 to 1919.
        if (nShape == 2)
            r.birth.m_nYear = 1890 + int(random() % 30);
        // From -100 to 1899, so that negative numbers are sorted as well.
        r.nCount = int(random() % 2000) - 100;
        r.bFlag = random() % 2;
        r.amount = CCurrencyAmount::FromDouble(double(random() % 1000000) / 100.0);
        r.amount.m_bHasValue = TRUE;
    }
    return records;
}

void BM_BuildSortKeysAndSort(benchmark::State& state)
{
    // Made once, outside the timing. The loop then times the whole life of the keys, from
    // allocation to release.
    const std::vector<Record> records = MakeRecords();
    for (auto _ : state) {
        CDateFieldCompareData date(a_date_birth, TRUE);
        CTextFieldCompareData name(a_str_name, TRUE, 0);
        CIntFieldCompareData count(g_int_u1, FALSE);
        CBOOLFieldCompareData flag(g_flag_u1, TRUE);
        CCurrencyFieldCompareData amount(g_currency_u1, TRUE);
        // This order is the priority of the sort, not the order of construction: flag first, then
        // birth date, name, count and amount.
        CFieldCompareData* keys[] = {&flag, &date, &name, &count, &amount};
        // Each store needs its kRecords places before the loop below fills them by record index.
        for (CFieldCompareData* k : keys)
            k->AllocSortKeys(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            const Record& r = records[size_t(i)];
            date.SetSortKeyDate(i, r.birth);
            name.SetSortKeyText(i, r.strName);
            count.SetSortKeyNumber(i, r.nCount);
            flag.SetSortKeySetting(i, r.bFlag);
            amount.SetSortKeyAmount(i, r.amount);
        }
        // Called after the last key is set and before the first comparison.
        for (CFieldCompareData* k : keys)
            k->FinishSortKeys();
        // The sort moves record indices, not records; the same index finds a record's key in each
        // of the five stores.
        std::vector<int> order(kRecords);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            for (CFieldCompareData* k : keys) {
                // The first key that differs decides, and a negative result puts a before b. Later
                // keys are not looked at.
                if (const int r = k->CompareSortKeys(a, b))
                    return r < 0;
            }
            // Records equal in all five keys keep their source order, 7 before 12, which std::sort
            // would not ensure by itself. Comparing an index with itself gives false, as a strict
            // ordering must.
            return a < b;
        });
        benchmark::DoNotOptimize(order.data());
        for (CFieldCompareData* k : keys)
            k->FreeSortKeys();
    }
    // Reports the throughput as records per second.
    state.SetItemsProcessed(state.iterations() * kRecords);
}

} // namespace

BENCHMARK(BM_BuildSortKeysAndSort)->Unit(benchmark::kMillisecond);
