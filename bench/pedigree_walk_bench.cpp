// The pedigree walk over a closed breed of 50,000 animals in 16 generations (popular
// sires used again and again, so that most animals are inbred): the coefficient of every
// animal over the default 10 generations, one animal over 20, and the circularity check
// of every animal as the inconsistency check runs it.
#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "foundation/term_definitions.h"
#include "records/animal_reg_transient_state.h"
#include "records/record_types.h"
#include "storage/ent.h"
#include "storage/reg.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kAnimals = 50000;
constexpr int kFounders = 200;
constexpr int kGenerations = 16; // the founders and 15 bred generations
constexpr int kPopularSires = 20;

struct Breed {
    std::unique_ptr<CKnDoc> pDoc;
    std::vector<DWORD> youngest; // the last generation
    int nInbred = 0;
};

Breed& GetBreed()
{
    static Breed s_breed;
    if (s_breed.pDoc != nullptr)
        return s_breed;
    if (GetDefaultTerminologyMap() == nullptr) {
        InitTerminology();
        SetProductTerms();
    }
    DefineRecordTypes();
    s_breed.pDoc = std::make_unique<CKnDoc>();
    CKnDoc& doc = *s_breed.pDoc;
    doc.NotifyLoaded();
    doc.InitRegistersByEntityType();
    CReg& reg = doc.GetAnimals();
    std::mt19937 random(1);
    std::vector<std::vector<DWORD>> males(kGenerations);
    std::vector<std::vector<DWORD>> females(kGenerations);
    const int nPerGeneration = (kAnimals - kFounders) / (kGenerations - 1);
    doc.BeginTransaction(1);
    int nMade = 0;
    for (int g = 0; g < kGenerations; ++g) {
        const int nCount = g == 0 ? kFounders : (g == kGenerations - 1 ? kAnimals - nMade : nPerGeneration);
        for (int i = 0; i < nCount; ++i) {
            CEnt* pEnt = reg.AddNewEnt(nullptr, nullptr);
            CString strName;
            strName.Format("G%02d-%05d", g, i);
            pEnt->SetTextField(a_str_name, strName);
            const bool bMale = (random() & 1) != 0;
            pEnt->SetBOOLField(a_flag_male, bMale);
            if (g > 0) {
                // Sires of the last generation or the one before, often a popular one.
                const int nSireGeneration = g >= 2 && random() % 10 < 3 ? g - 2 : g - 1;
                const std::vector<DWORD>& sires = males[size_t(nSireGeneration)];
                const size_t nPool = random() % 2 == 0 ? std::min<size_t>(kPopularSires, sires.size()) : sires.size();
                pEnt->SetRefField(a_refanimal_father, sires[random() % nPool]);
                const std::vector<DWORD>& dams = females[size_t(g - 1)];
                pEnt->SetRefField(a_refanimal_mother, dams[random() % dams.size()]);
            }
            const DWORD nRecord = DWORD(pEnt->GetRecordNumber());
            reg.InsertEnt(pEnt);
            (bMale ? males : females)[size_t(g)].push_back(nRecord);
            if (g == kGenerations - 1)
                s_breed.youngest.push_back(nRecord);
            ++nMade;
        }
    }
    doc.EndTransaction(TRUE);
    return s_breed;
}

CAnimalRegTransientState& State(Breed& breed)
{
    return *static_cast<CAnimalRegTransientState*>(breed.pDoc->GetAnimals().GetTransientState());
}

// Every animal's coefficient over 10 generations, from an empty cache.
void BM_InbreedingOfEveryAnimal10Generations(benchmark::State& state)
{
    Breed& breed = GetBreed();
    CAnimalRegTransientState& animals = State(breed);
    int nInbred = 0;
    for (auto _ : state) {
        state.PauseTiming();
        animals.RebuildLinks(); // empties the cache
        state.ResumeTiming();
        nInbred = 0;
        for (DWORD n = 0; n < DWORD(kAnimals); ++n)
            nInbred += animals.GetInbreeding(n, 10).dCoefficient > 0 ? 1 : 0;
    }
    state.counters["inbred"] = nInbred;
    state.counters["per_animal_us"] = benchmark::Counter(
        double(kAnimals), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InbreedingOfEveryAnimal10Generations)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same list scrolled again: every coefficient from the cache.
void BM_InbreedingOfEveryAnimalCached(benchmark::State& state)
{
    Breed& breed = GetBreed();
    CAnimalRegTransientState& animals = State(breed);
    for (DWORD n = 0; n < DWORD(kAnimals); ++n)
        animals.GetInbreeding(n, 10);
    for (auto _ : state) {
        for (DWORD n = 0; n < DWORD(kAnimals); ++n)
            benchmark::DoNotOptimize(animals.GetInbreeding(n, 10).dCoefficient);
    }
}
BENCHMARK(BM_InbreedingOfEveryAnimalCached)->Unit(benchmark::kMillisecond);

// One animal of the youngest generation over 20 generations (every generation of the
// breed), walked afresh each time.
void BM_InbreedingOfOneAnimal20Generations(benchmark::State& state)
{
    Breed& breed = GetBreed();
    CAnimalRegTransientState& animals = State(breed);
    const DWORD nAnimal = breed.youngest[breed.youngest.size() / 2];
    CPedigreeWalk walk;
    const CICKey key{nAnimal, animals.GetMother(nAnimal), animals.GetFather(nAnimal), 20};
    CICData result;
    for (auto _ : state)
        result = walk.Walk(animals.GetCommittedMothers(), animals.GetCommittedFathers(), key,
                           CPedigreeWalk::MODE_INBREEDING, [](DWORD) { return CString(); });
    state.counters["F"] = result.dCoefficient;
    state.counters["unique"] = result.nUniqueAncestors;
    state.counters["places"] = result.nAncestorsFound;
    state.counters["method"] = walk.GetLastMethod();
}
BENCHMARK(BM_InbreedingOfOneAnimal20Generations)->Unit(benchmark::kMillisecond);

// The 32-generation circularity check (20 generations walked) of every animal.
void BM_CircularityCheckOfEveryAnimal(benchmark::State& state)
{
    Breed& breed = GetBreed();
    CAnimalRegTransientState& animals = State(breed);
    int nFound = 0;
    for (auto _ : state) {
        nFound = 0;
        for (DWORD n = 0; n < DWORD(kAnimals); ++n)
            nFound += animals.GetCircularityReport(n, 32).IsEmpty() ? 0 : 1;
    }
    state.counters["found"] = nFound;
}
BENCHMARK(BM_CircularityCheckOfEveryAnimal)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
