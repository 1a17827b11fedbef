// The pedigree walk over the generated breeders' database of 10,000, 100,000 and
// 1,000,000 animals (a tenth as many contacts): every animal's coefficient of inbreeding
// over the default 10 generations, as the inbreeding index column shows them, from an
// empty cache; with the database as generated and with one loop in it, as a mistyped
// parent makes: a dam of the last generation but one entered as the daughter of one of
// her own pups. The time should grow with the animals alone: ten times the animals, at
// most ten times the time.
#include "records/animal_reg_transient_state.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "tests/records/breeding_database_file.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The generated database of this many animals; one size is held at a time.
CKnDoc& Database(int nAnimals)
{
    static std::unique_ptr<CKnDoc> s_pDoc;
    static int s_nAnimals = 0;
    if (!s_pDoc || s_nAnimals != nAnimals) {
        s_pDoc.reset();
        s_pDoc = NewEmptyDatabase();
        CBreedingDatabaseSize size;
        size.nAnimals = nAnimals;
        size.nContacts = nAnimals / 10;
        GenerateBreedingDatabase(*s_pDoc, size);
        s_pDoc->SetModifiedFlag(FALSE);
        s_nAnimals = nAnimals;
    }
    return *s_pDoc;
}

CAnimalRegTransientState& State(CKnDoc& doc)
{
    return *static_cast<CAnimalRegTransientState*>(doc.GetAnimals().GetTransientState());
}

void SetFather(CKnDoc& doc, DWORD nAnimal, DWORD nFather)
{
    CReg& animals = doc.GetAnimals();
    doc.BeginChange(0);
    CEnt* pCopy = animals.LoadEntForEdit(nAnimal);
    if (nFather == NO_RECORD)
        pCopy->SetFieldMissing(a_refanimal_father);
    else
        pCopy->SetRefField(a_refanimal_father, nFather);
    animals.CommitEditedEnt(pCopy);
    doc.EndChange(TRUE);
}

// The last animal with a known mother: of the last generation, without offspring.
DWORD YoungestWithMother(CKnDoc& doc)
{
    CAnimalRegTransientState& state = State(doc);
    CRegMap& map = doc.GetAnimals().GetAllocationMap();
    DWORD nFound = NO_RECORD;
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        if (state.GetMother(n) != NO_RECORD)
            nFound = n;
    }
    return nFound;
}

// The arguments: the animals, and 1 with the loop.
void BM_InbreedingOfEveryAnimalOfTheDatabase10Generations(benchmark::State& state)
{
    CKnDoc& doc = Database(int(state.range(0)));
    CAnimalRegTransientState& animals = State(doc);
    const DWORD nPup = YoungestWithMother(doc);
    const DWORD nDam = animals.GetMother(nPup);
    const DWORD nDamsFather = animals.GetFather(nDam);
    if (state.range(1) != 0)
        SetFather(doc, nDam, nPup);
    CRegMap& map = doc.GetAnimals().GetAllocationMap();
    int nInbred = 0;
    int nCircular = 0;
    LONGLONG nAncestors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        animals.RebuildLinks(); // empties the cache
        state.ResumeTiming();
        nInbred = 0;
        nCircular = 0;
        nAncestors = 0;
        for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
            const CICData result = animals.GetInbreeding(n, 10);
            nInbred += result.dCoefficient > 0 ? 1 : 0;
            nCircular += result.nCircularityTo > 0 ? 1 : 0;
            nAncestors += result.nUniqueAncestors;
        }
    }
    // Read before the loop is mended: mending it empties the cache.
    const int nWalks = animals.GetCachedResultCount();
    if (state.range(1) != 0)
        SetFather(doc, nDam, nDamsFather);
    if ((nCircular > 0) != (state.range(1) != 0))
        state.SkipWithError("the loop was not found where it was made, or found where none was");
    state.counters["animals"] = map.GetCount();
    if (map.GetCount() == 0)
        state.SkipWithError("the database holds no animal");
    state.counters["inbred"] = nInbred;
    state.counters["circular"] = nCircular;
    // The walks made (one per litter) and the unique ancestors of every animal: a larger
    // database has fewer ancestors in common, so each walk holds more of them.
    state.counters["walks"] = nWalks;
    state.counters["ancestors"] = double(nAncestors);
}
BENCHMARK(BM_InbreedingOfEveryAnimalOfTheDatabase10Generations)
    ->ArgNames({"animals", "loop"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
