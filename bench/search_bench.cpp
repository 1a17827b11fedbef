// Searches over a breeders' database of 100,000 animals, opened from its file as a user
// has it: the simple search of one word on the name into the search results index (again
// and again, and the first after opening the database, in a new process), the similarity
// search for one name over every
// animal (the first after opening the database, in a new process, which makes the name
// signatures the program keeps; and again, from them), and one animal's relatives as its
// context menu offers and lists them. A search that finds nothing measures nothing worth
// knowing, so it fails the benchmark.
#include "document/kn_doc.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/similarity_search_params.h"
#include "fields/simple_search_query.h"
#include "platform/gui/win_app.h"
#include "records/record_types.h"
#include "records/search_subset_from_ent_cmd.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/similarity_results.h"
#include "tests/records/breeding_database_file.h"
#include "tests/support/benchmark_application.h"
#include "tests/support/fresh_process.h"
#include "ui/ui_globals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>

namespace {

// The generated database saved and opened again: its records packed as read from the
// file, as a user's are.
CKnDoc& Database()
{
    static std::unique_ptr<CKnDoc> s_pDoc;
    if (!s_pDoc) {
        const std::string& strPath = BreedingDatabaseFile();
        s_pDoc = strPath.empty() ? nullptr : OpenBreedingDatabase(strPath);
        if (!s_pDoc)
            s_pDoc = NewEmptyDatabase();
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

// The simple search as the search bar runs it: the query parsed into the search results
// index; the number of animals found.
int SimpleSearch(CReg& animals, const CString& strQuery)
{
    CDWordArray pairs;
    animals.GetSimpleSearchFields(pairs);
    CStringArray terms;
    CDWordArray modes;
    ParseSimpleSearchQuery(strQuery, terms, modes);
    CEntMatchData condition;
    BuildSimpleSearchCondition(terms, modes, pairs, condition);
    CEntCompareData order;
    animals.GetEntCompareData(order, condition);
    CRegIndex* pSubset = animals.GetIndexByName("subset");
    pSubset->Redefine(order, condition);
    return pSubset->GetCount();
}

void BM_SimpleSearchOnName(benchmark::State& state)
{
    CReg& animals = Database().GetAnimals();
    if (animals.GetAllocationMap().GetCount() == 0) {
        state.SkipWithError("the database did not open");
        return;
    }
    const CString strQuery = SomeNameWord(animals, int(state.range(0)));
    int nFound = 0;
    for (auto _ : state)
        nFound = SimpleSearch(animals, strQuery);
    if (nFound == 0)
        state.SkipWithError("the search found no animal");
    state.SetLabel(LPCTSTR(strQuery));
    state.counters["found"] = nFound;
}
BENCHMARK(BM_SimpleSearchOnName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first argument: the database file; the second, which word of the name to look for.
const bool s_bFirstSimpleSearchRegistered =
    RegisterFreshWork("first-simple-search", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        SetUpRecordTypes();
        auto pDoc = OpenBreedingDatabase(args.at(0));
        if (!pDoc) {
            timings.Fail("the database did not open");
            return;
        }
        CReg& animals = pDoc->GetAnimals();
        const CString strQuery = SomeNameWord(animals, std::stoi(args.at(1)));
        timings.Restart();
        const int nFound = SimpleSearch(animals, strQuery);
        timings.Lap("first_search");
        SimpleSearch(animals, strQuery);
        timings.Lap("second_search");
        timings.Note("found", nFound);
        if (nFound == 0)
            timings.Fail("the search found no animal");
    });

// The first simple search after opening the database, in a new process.
void BM_SimpleSearchOnNameFirstAfterOpening(benchmark::State& state)
{
    const std::string& strPath = BreedingDatabaseFile();
    if (strPath.empty()) {
        state.SkipWithError("the database was not written");
        return;
    }
    CFreshRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Run("first-simple-search", {strPath, std::to_string(state.range(0))}))
            break;
}
BENCHMARK(BM_SimpleSearchOnNameFirstAfterOpening)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The name of an animal already there, typed with one letter left out, as a breeder
// checks a new animal's name: the animal itself must be among the matches.
struct CNameSearch {
    explicit CNameSearch(CReg& animals) : m_animals(animals)
    {
        m_nExisting = animals.GetIndexByName("s-a-all-byname")->GetEntNo(50000);
        const CString strExisting = animals.GetFieldText(m_nExisting, a_str_name);
        m_params.m_strText = strExisting.Left(3) + strExisting.Mid(4);
    }

    void Run()
    {
        CEntScope scope;
        scope.SetAllRecords(&m_animals);
        m_animals.FindSimilarRecords(m_params, a_str_name, scope, nullptr, m_results);
        m_animals.FormatSimilarityReport(m_results, a_str_name);
    }

    bool FoundExisting() const
    {
        return std::any_of(m_results.m_matches.begin(), m_results.m_matches.end(),
                           [this](const CSimilarityMatch& match) { return match.m_nRecord == m_nExisting; });
    }

    CReg& m_animals;
    DWORD m_nExisting = NO_RECORD;
    CSimilaritySearchParams m_params;
    CSimilarityResults m_results;
};

// Searches after the first, from the signatures the first one kept.
void BM_SimilaritySearchForOneNameAgain(benchmark::State& state)
{
    CNameSearch search(Database().GetAnimals());
    search.Run();
    for (auto _ : state)
        search.Run();
    if (!search.FoundExisting())
        state.SkipWithError("the search missed the animal whose name was typed");
    state.SetLabel(LPCTSTR(search.m_params.m_strText));
    state.counters["found"] = double(search.m_results.m_matches.size());
}
BENCHMARK(BM_SimilaritySearchForOneNameAgain)->Unit(benchmark::kMillisecond);

const bool s_bFirstSearchRegistered =
    RegisterFreshWork("first-similarity-search", [](const std::vector<std::string>& args, CFreshTimings& timings) {
        SetUpRecordTypes();
        auto pDoc = OpenBreedingDatabase(args.at(0));
        if (!pDoc) {
            timings.Fail("the database did not open");
            return;
        }
        CNameSearch search(pDoc->GetAnimals());
        timings.Restart();
        search.Run();
        timings.Lap("first_search");
        search.Run();
        timings.Lap("second_search");
        if (!search.FoundExisting())
            timings.Fail("the search missed the animal whose name was typed");
    });

// The first search after opening the database: the names' signatures are made then.
void BM_SimilaritySearchForOneNameFirstAfterOpening(benchmark::State& state)
{
    const std::string strPath = BreedingDatabaseFile();
    CFreshRounds rounds(state);
    for (auto _ : state)
        rounds.Run("first-similarity-search", {strPath});
}
BENCHMARK(BM_SimilaritySearchForOneNameFirstAfterOpening)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The relatives' commands of the context menu, by relation number.
constexpr std::array<UINT, 5> kRelativesCommands = {ID_ANIMAL_DIRECT_DESCENDANTS, ID_ANIMAL_SIRE_SIBLINGS,
                                                    ID_ANIMAL_DAM_SIBLINGS, ID_ANIMAL_FULL_SIBLINGS,
                                                    ID_ANIMAL_LITTER_SIBLINGS};

// The first animal by name from the middle on that has relatives of every kind; NO_RECORD
// when none has.
DWORD AnimalWithEveryRelation(CReg& animals)
{
    CRegIndex* pByName = animals.GetIndexByName("s-a-all-byname");
    for (int n = pByName->GetCount() / 2; n < pByName->GetCount(); ++n) {
        CEnt* pAnimal = animals.GetEnt(pByName->GetEntNo(n));
        BOOL bEvery = TRUE;
        for (size_t nRelation = 0; nRelation < kRelativesCommands.size() && bEvery; ++nRelation) {
            CSearchSubsetFromEntCmd command(pAnimal, kRelativesCommands[nRelation], int(nRelation));
            bEvery = command.HasRelatives();
        }
        if (bEvery)
            return pByName->GetEntNo(n);
    }
    return NO_RECORD;
}

// The context menu of one animal: which of the five relatives' commands are enabled.
void BM_RelativesMenuOfOneAnimal(benchmark::State& state)
{
    CReg& animals = Database().GetAnimals();
    const DWORD nAnimal = AnimalWithEveryRelation(animals);
    if (nAnimal == NO_RECORD) {
        state.SkipWithError("no animal has relatives of every kind");
        return;
    }
    int nEnabled = 0;
    for (auto _ : state) {
        nEnabled = 0;
        CEnt* pAnimal = animals.GetEnt(nAnimal);
        for (size_t nRelation = 0; nRelation < kRelativesCommands.size(); ++nRelation) {
            CSearchSubsetFromEntCmd command(pAnimal, kRelativesCommands[nRelation], int(nRelation));
            nEnabled += command.IsEnabled() ? 1 : 0;
        }
    }
    state.SetLabel(LPCTSTR(animals.GetRecordName(nAnimal)));
    state.counters["enabled"] = nEnabled;
}
BENCHMARK(BM_RelativesMenuOfOneAnimal)->Unit(benchmark::kMillisecond);

// One relation of one animal listed into the search results index, as the command does:
// 0 direct descendants, 1 sire's and 2 dam's offspring, 3 full and 4 litter siblings.
void BM_RelativesOfOneAnimal(benchmark::State& state)
{
    CReg& animals = Database().GetAnimals();
    CRegIndex* pSubset = animals.GetIndexByName("subset");
    const DWORD nAnimal = AnimalWithEveryRelation(animals);
    if (nAnimal == NO_RECORD) {
        state.SkipWithError("no animal has relatives of every kind");
        return;
    }
    const int nRelation = int(state.range(0));
    int nFound = 0;
    for (auto _ : state) {
        CEntMatchData condition;
        CRegIndex* pIndex = nullptr;
        animals.GetEnt(nAnimal)->GetRelatedSearch(nRelation, condition, nullptr, &pIndex);
        CEntCompareData order;
        animals.GetEntCompareData(order, condition);
        pSubset->Redefine(order, condition);
        nFound = pSubset->GetCount();
    }
    // The animal is among its own siblings.
    if (nFound < (nRelation == 0 ? 1 : 2))
        state.SkipWithError("the relation listed no other animal");
    state.counters["found"] = nFound;
}
BENCHMARK(BM_RelativesOfOneAnimal)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkApplication bench(argc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    int nExitCode = 0;
    if (RunFreshWorkIfAsked(argc, argv, nExitCode))
        return nExitCode;
    return bench.Run();
}
