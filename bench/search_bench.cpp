// Searches over a breeders' database of 100,000 animals: the simple search of one word on
// the name into the search results index, and the similarity search for one name over
// every animal (the name signatures cached after the first run, as in the program).
#include "document/kn_doc.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/similarity_search_params.h"
#include "fields/simple_search_query.h"
#include "foundation/term_definitions.h"
#include "records/record_types.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/similarity_results.h"
// The generator that the benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CKnDoc& Database()
{
    static std::unique_ptr<CKnDoc> s_pDoc;
    if (!s_pDoc) {
        if (GetDefaultTerminologyMap() == nullptr) {
            InitTerminology();
            SetProductTerms();
        }
        DefineRecordTypes();
        s_pDoc = std::make_unique<CKnDoc>();
        s_pDoc->NotifyLoaded();
        s_pDoc->InitRegistersByEntityType();
        GenerateBreedingDatabase(*s_pDoc);
        s_pDoc->SetModifiedFlag(FALSE);
    }
    return *s_pDoc;
}

// A word that occurs in some names: the second word of the animal in the middle.
CString SomeNameWord(CReg& animals, int nWord)
{
    const CString strName = animals.GetFieldText(animals.GetIndexByName("s-a-all-byname")->GetEntNo(50000), a_str_name);
    CString strWord = strName;
    for (int i = 0; i < nWord && strWord.Find(' ') >= 0; ++i)
        strWord = strWord.Mid(strWord.Find(' ') + 1);
    const int nSpace = strWord.Find(' ');
    return nSpace >= 0 ? strWord.Left(nSpace) : strWord;
}

void BM_SimpleSearchOnName(benchmark::State& state)
{
    CReg& animals = Database().GetAnimals();
    CRegIndex* pSubset = animals.GetIndexByName("subset");
    const CString strQuery = SomeNameWord(animals, int(state.range(0)));
    CDWordArray pairs;
    animals.GetSimpleSearchFields(pairs);
    int nFound = 0;
    for (auto _ : state) {
        CStringArray terms;
        CDWordArray modes;
        ParseSimpleSearchQuery(strQuery, terms, modes);
        CEntMatchData condition;
        BuildSimpleSearchCondition(terms, modes, pairs, condition);
        CEntCompareData order;
        animals.GetEntCompareData(order, condition);
        pSubset->Redefine(order, condition);
        nFound = pSubset->GetCount();
    }
    state.SetLabel(LPCTSTR(strQuery));
    state.counters["found"] = nFound;
}
BENCHMARK(BM_SimpleSearchOnName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SimilaritySearchForOneName(benchmark::State& state)
{
    CReg& animals = Database().GetAnimals();
    CSimilaritySearchParams params;
    params.m_strText = animals.GetFieldText(animals.GetIndexByName("s-a-all-byname")->GetEntNo(50000), a_str_name);
    CSimilarityResults results;
    for (auto _ : state) {
        CEntScope scope;
        scope.SetAllRecords(&animals);
        animals.FindSimilarRecords(params, a_str_name, scope, nullptr, results);
        animals.FormatSimilarityReport(results, a_str_name);
    }
    state.SetLabel(LPCTSTR(params.m_strText));
    state.counters["found"] = double(results.m_matches.size());
}
BENCHMARK(BM_SimilaritySearchForOneName)->Unit(benchmark::kMillisecond);

} // namespace
