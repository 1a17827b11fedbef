// Searches over a breeders' database of 100,000 animals: the simple search of one word on
// the name into the search results index, and the similarity search for one name over
// every animal (the name signatures cached after the first run, as in the program). A
// search that finds nothing measures nothing worth knowing, so it fails the benchmark.
#include "document/kn_doc.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/similarity_search_params.h"
#include "fields/simple_search_query.h"
#include "records/record_types.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/similarity_results.h"
// The generator that the benchmarks share.
#include "tests/records/breeding_database.cpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

CKnDoc& Database()
{
    static std::unique_ptr<CKnDoc> s_pDoc;
    if (!s_pDoc) {
        s_pDoc = NewEmptyDatabase();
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
    if (nFound == 0)
        state.SkipWithError("the search found no animal");
    state.SetLabel(LPCTSTR(strQuery));
    state.counters["found"] = nFound;
}
BENCHMARK(BM_SimpleSearchOnName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SimilaritySearchForOneName(benchmark::State& state)
{
    CReg& animals = Database().GetAnimals();
    // The name of an animal already there, typed with one letter left out, as a breeder
    // checks a new animal's name: the animal itself must be among the matches.
    CSimilaritySearchParams params;
    const DWORD nExisting = animals.GetIndexByName("s-a-all-byname")->GetEntNo(50000);
    const CString strExisting = animals.GetFieldText(nExisting, a_str_name);
    params.m_strText = strExisting.Left(3) + strExisting.Mid(4);
    CSimilarityResults results;
    for (auto _ : state) {
        CEntScope scope;
        scope.SetAllRecords(&animals);
        animals.FindSimilarRecords(params, a_str_name, scope, nullptr, results);
        animals.FormatSimilarityReport(results, a_str_name);
    }
    const bool bFoundExisting =
        std::any_of(results.m_matches.begin(), results.m_matches.end(),
                    [nExisting](const CSimilarityMatch& match) { return match.m_nRecord == nExisting; });
    if (!bFoundExisting)
        state.SkipWithError("the search missed the animal whose name was typed");
    state.SetLabel(LPCTSTR(params.m_strText));
    state.counters["found"] = double(results.m_matches.size());
}
BENCHMARK(BM_SimilaritySearchForOneName)->Unit(benchmark::kMillisecond);

} // namespace
