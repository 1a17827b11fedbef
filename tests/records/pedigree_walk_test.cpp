// The pedigree walk: inbreeding coefficients against published pedigrees and against the
// pedigree cut at each depth, both computing methods, the walk's counts, circular
// ancestry with its report, and bad pedigrees that must neither crash nor hang.
#include "records/pedigree_walk.h"
#include "tests/records/pedigree_test_util.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

class PedigreeWalkTest : public RecordsTest {};

struct PublishedCase {
    const char* pszFile;
    const char* pszCoefficients; // a separate file of coefficients, or null
    double dTolerance;           // of the published values, as printed
};

TEST_F(PedigreeWalkTest, CoefficientsEqualThePublishedOnesAndThoseOfThePedigreeCutAtEachDepth)
{
    const PublishedCase cases[] = {
        {"mrode2005_table2_1.csv", nullptr, 1e-9},
        {"fnr_vanvleck_12.csv", nullptr, 1e-9},
        {"genetic_genealogy_fig64.csv", nullptr, 1e-9},
        {"hartlandclark.ped", "hartlandclark_individual_coefficients_.dat", 0.5e-4},
        {"mrode.ped", nullptr, 1e-9},
    };
    for (const PublishedCase& c : cases) {
        SCOPED_TRACE(c.pszFile);
        PublishedPedigree pedigree = ReadPublishedPedigree(c.pszFile);
        ASSERT_FALSE(pedigree.rows.empty());
        if (c.pszCoefficients != nullptr)
            pedigree.coefficients = ReadPublishedCoefficients(c.pszCoefficients);
        auto pDoc = NewDatabase();
        const std::map<std::string, DWORD> records = StorePedigree(*pDoc, pedigree.rows);
        CAnimalRegTransientState& state = AnimalState(*pDoc);
        ReferenceCoefficient reference(pedigree.rows);
        for (const PedigreeRow& row : pedigree.rows) {
            SCOPED_TRACE(row.id);
            const CICData result = state.GetInbreeding(records.at(row.id), 20);
            EXPECT_EQ(0, result.nCircularityTo);
            EXPECT_NEAR(reference.Compute(row.id, 20), result.dCoefficient, 1e-9);
            const auto published = pedigree.coefficients.find(row.id);
            if (published != pedigree.coefficients.end()) {
                EXPECT_NEAR(published->second, result.dCoefficient, c.dTolerance);
            }
            for (int nDepth = 2; nDepth <= 6; ++nDepth)
                EXPECT_NEAR(reference.Compute(row.id, nDepth),
                            state.GetInbreeding(records.at(row.id), nDepth).dCoefficient, 1e-9)
                    << "depth " << nDepth;
        }
    }
}

TEST_F(PedigreeWalkTest, TheFiguresOthersAssertedForTheGeneticGenealogyPedigree)
{
    const PublishedPedigree pedigree = ReadPublishedPedigree("genetic_genealogy_fig64.csv");
    auto pDoc = NewDatabase();
    const std::map<std::string, DWORD> records = StorePedigree(*pDoc, pedigree.rows);
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    EXPECT_NEAR(0.0625, state.GetInbreeding(records.at("I"), 10).dCoefficient, 1e-12);
    EXPECT_NEAR(0.06445, state.GetInbreeding(records.at("Q"), 10).dCoefficient, 0.06445 * 1e-4);
}

// Each animal of each pedigree as the last of a numbering with parents first.
TEST_F(PedigreeWalkTest, BothMethodsGiveTheSameCoefficient)
{
    for (const char* pszFile :
         {"mrode2005_table2_1.csv", "fnr_vanvleck_12.csv", "genetic_genealogy_fig64.csv", "hartlandclark.ped"}) {
        SCOPED_TRACE(pszFile);
        const PublishedPedigree pedigree = ReadPublishedPedigree(pszFile);
        std::map<std::string, int> numbers;
        CNumberedPedigree numbered;
        numbered.sires.push_back(0);
        numbered.dams.push_back(0);
        ReferenceCoefficient reference(pedigree.rows);
        for (const PedigreeRow& row : pedigree.rows) {
            numbers[row.id] = int(numbered.sires.size());
            numbered.sires.push_back(row.sire.empty() ? 0 : numbers.at(row.sire));
            numbered.dams.push_back(row.dam.empty() ? 0 : numbers.at(row.dam));
            double dTabular = -1;
            ASSERT_TRUE(ComputeInbreedingTabular(numbered, 1000000, dTabular));
            EXPECT_NEAR(reference.Compute(row.id, 20), dTabular, 1e-12) << row.id;
            EXPECT_NEAR(dTabular, ComputeInbreedingMeuwissenLuo(numbered), 1e-12) << row.id;
        }
        // A store too small for the needed relationships gives the work to the other
        // method.
        double dUnused = 0;
        EXPECT_FALSE(ComputeInbreedingTabular(numbered, 0, dUnused));
    }
}

// A pedigree too large for the second method's ancestor bit sets: 4,200 founders and
// a hundred animals bred among them and their young.
TEST_F(PedigreeWalkTest, BothMethodsAgreeOnALargePedigree)
{
    CNumberedPedigree numbered;
    numbered.sires.assign(4201, 0);
    numbered.dams.assign(4201, 0);
    unsigned nSeed = 7;
    auto next = [&]() { return nSeed = nSeed * 1103515245u + 12345u; };
    for (int i = 0; i < 300; ++i) {
        const int nYoungest = int(numbered.sires.size()) - 1;
        const int nLow = std::max(1, nYoungest - 40);
        numbered.sires.push_back(nLow + int(next() % unsigned(nYoungest - nLow + 1)));
        numbered.dams.push_back(nLow + int(next() % unsigned(nYoungest - nLow + 1)));
    }
    double dTabular = 0;
    ASSERT_TRUE(ComputeInbreedingTabular(numbered, 10000000, dTabular));
    EXPECT_GT(dTabular, 0.0);
    EXPECT_NEAR(dTabular, ComputeInbreedingMeuwissenLuo(numbered), 1e-12);
}

// A pedigree whose animals are bred among the nWindow before them (the last one always),
// the first nFounders and about one in nFounderOdds of the others founders.
CNumberedPedigree RandomPedigree(std::mt19937& random, int nAnimals, int nWindow, int nFounders, unsigned nFounderOdds)
{
    CNumberedPedigree numbered;
    numbered.sires.assign(1, 0);
    numbered.dams.assign(1, 0);
    for (int i = 1; i <= nAnimals; ++i) {
        const int nLow = std::max(1, i - nWindow);
        const bool bFounder = i <= nFounders || (i < nAnimals && random() % nFounderOdds == 0);
        numbered.sires.push_back(bFounder ? 0 : nLow + int(random() % unsigned(i - nLow)));
        numbered.dams.push_back(bFounder ? 0 : nLow + int(random() % unsigned(i - nLow)));
    }
    return numbered;
}

// Working memory kept between pedigrees, as the walk keeps it, must not carry anything
// over: pedigrees growing and shrinking, each with its animals bred among the last forty
// (the last one always), give with one scratch exactly what they give alone.
TEST_F(PedigreeWalkTest, TheSecondMethodsKeptWorkingMemoryCarriesNothingOver)
{
    std::mt19937 random(11);
    CInbreedingScratch scratch;
    int nInbred = 0;
    for (const int nAnimals : {700, 90, 400, 2, 1200, 150, 64, 65, 3000, 300}) {
        SCOPED_TRACE(nAnimals);
        const CNumberedPedigree numbered = RandomPedigree(random, nAnimals, 40, 20, 8);
        const double dKept = ComputeInbreedingMeuwissenLuo(numbered, scratch);
        EXPECT_EQ(ComputeInbreedingMeuwissenLuo(numbered), dKept);
        double dTabular = 0;
        ASSERT_TRUE(ComputeInbreedingTabular(numbered, 100000000, dTabular));
        EXPECT_NEAR(dTabular, dKept, 1e-12);
        nInbred += dKept > 0 ? 1 : 0;
    }
    EXPECT_GE(nInbred, 6);
}

// The same for the tabular method, whose lists keep their room between pedigrees: also
// after a pedigree that ran out of cells half way.
TEST_F(PedigreeWalkTest, TheTabularMethodsKeptWorkingMemoryCarriesNothingOver)
{
    std::mt19937 random(12);
    CTabularScratch scratch;
    int nInbred = 0;
    for (const int nAnimals : {33, 5, 20, 2, 60, 1, 12, 33, 200, 7}) {
        SCOPED_TRACE(nAnimals);
        const CNumberedPedigree numbered = RandomPedigree(random, nAnimals, 10, 3, 6);
        double dAlone = 0;
        ASSERT_TRUE(ComputeInbreedingTabular(numbered, 100000000, dAlone));
        double dUnused = 0;
        if (nAnimals > 5) {
            EXPECT_FALSE(ComputeInbreedingTabular(numbered, 3, dUnused, scratch));
        }
        double dKept = 0;
        ASSERT_TRUE(ComputeInbreedingTabular(numbered, 100000000, dKept, scratch));
        EXPECT_EQ(dAlone, dKept);
        EXPECT_NEAR(ComputeInbreedingMeuwissenLuo(numbered), dKept, 1e-12);
        nInbred += dKept > 0 ? 1 : 0;
    }
    EXPECT_GE(nInbred, 4);
}

// Small matings with known coefficients, by both methods.
TEST_F(PedigreeWalkTest, TextbookMatings)
{
    struct Case {
        const char* pszName;
        std::vector<PedigreeRow> rows; // the last one is the animal
        double dExpected;
    };
    const Case cases[] = {
        {"full sibs", {{"S", "", ""}, {"D", "", ""}, {"B", "S", "D"}, {"Z", "S", "D"}, {"X", "B", "Z"}}, 0.25},
        {"half sibs",
         {{"S", "", ""}, {"D1", "", ""}, {"D2", "", ""}, {"B", "S", "D1"}, {"Z", "S", "D2"}, {"X", "B", "Z"}},
         0.125},
        {"parent and offspring", {{"S", "", ""}, {"D", "", ""}, {"Z", "S", "D"}, {"X", "S", "Z"}}, 0.25},
        {"same sire and dam", {{"S", "", ""}, {"X", "S", "S"}}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto pDoc = NewDatabase();
        const std::map<std::string, DWORD> records = StorePedigree(*pDoc, c.rows);
        EXPECT_NEAR(c.dExpected, AnimalState(*pDoc).GetInbreeding(records.at("X"), 10).dCoefficient, 1e-12);
        CNumberedPedigree numbered;
        numbered.sires.push_back(0);
        numbered.dams.push_back(0);
        std::map<std::string, int> numbers;
        for (const PedigreeRow& row : c.rows) {
            numbers[row.id] = int(numbered.sires.size());
            numbered.sires.push_back(row.sire.empty() ? 0 : numbers.at(row.sire));
            numbered.dams.push_back(row.dam.empty() ? 0 : numbers.at(row.dam));
        }
        EXPECT_NEAR(c.dExpected, ComputeInbreedingMeuwissenLuo(numbered), 1e-12);
        double dTabular = 0;
        ASSERT_TRUE(ComputeInbreedingTabular(numbered, 100, dTabular));
        EXPECT_NEAR(c.dExpected, dTabular, 1e-12);
    }
}

TEST_F(PedigreeWalkTest, TheWalksCounts)
{
    auto pDoc = NewDatabase();
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    // An animal without parents.
    const DWORD nAlone = AddAnimal(*pDoc, "Alone", 1);
    CICData alone = state.GetInbreeding(nAlone, 10);
    EXPECT_EQ(0.0, alone.dCoefficient);
    EXPECT_EQ(10, alone.nGenerations);
    EXPECT_EQ(0, alone.nGenerationsFound);
    EXPECT_EQ(0, alone.nFullGenerations);
    EXPECT_EQ(0, alone.nAncestorsFound);
    EXPECT_EQ(2046, alone.nPossibleAncestors);

    // The father is also the maternal grandfather.
    const DWORD nGrandsire = AddAnimal(*pDoc, "Grandsire", 1);
    const DWORD nGranddam = AddAnimal(*pDoc, "Granddam", 0);
    const DWORD nDam = AddAnimal(*pDoc, "Dam", 0, nGrandsire, nGranddam);
    const DWORD nFoal = AddAnimal(*pDoc, "Foal", 1, nGrandsire, nDam);
    const CICData foal = state.GetInbreeding(nFoal, 2);
    EXPECT_DOUBLE_EQ(0.25, foal.dCoefficient);
    EXPECT_EQ(1, foal.nCommonAncestors);
    EXPECT_EQ(3, foal.nUniqueAncestors);
    EXPECT_EQ(4, foal.nAncestorsFound); // the grandsire twice
    EXPECT_EQ(1, foal.nRepeats);
    EXPECT_EQ(2, foal.nGenerationsFound);
    EXPECT_EQ(1, foal.nFullGenerations);
    EXPECT_EQ(6, foal.nPossibleAncestors);

    // Generations asked for are kept within 2..20; the cache keeps what was asked.
    EXPECT_EQ(2, state.GetInbreeding(nFoal, 1).nGenerations);
    EXPECT_EQ(20, state.GetInbreeding(nFoal, 25).nGenerations);
    EXPECT_EQ(2097150, state.GetInbreeding(nFoal, 25).nPossibleAncestors);
    EXPECT_EQ(3, state.GetCachedResultCount()); // 2, 1 and 25 for Foal

    // A repeated ancestor's own ancestors count again.
    const DWORD nOld = AddAnimal(*pDoc, "Old", 1);
    Update(*pDoc, pDoc->GetAnimals(), nGrandsire, [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nOld); });
    EXPECT_EQ(0, state.GetCachedResultCount()); // the table changed
    const CICData deeper = state.GetInbreeding(nFoal, 10);
    EXPECT_EQ(2, deeper.nCommonAncestors);
    EXPECT_DOUBLE_EQ(0.25, deeper.dCoefficient);
}

TEST_F(PedigreeWalkTest, NothingIsComputedInsideAChange)
{
    auto pDoc = NewDatabase();
    const DWORD nSire = AddAnimal(*pDoc, "Sire", 1);
    const DWORD nSon = AddAnimal(*pDoc, "Son", 1, nSire, nSire);
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    pDoc->BeginTransaction(0);
    EXPECT_EQ(CICData(), state.GetInbreeding(nSon, 10));
    pDoc->EndTransaction(FALSE);
    EXPECT_DOUBLE_EQ(0.5, state.GetInbreeding(nSon, 10).dCoefficient);
    EXPECT_EQ(CICData(), state.GetInbreeding(NO_RECORD, 10));
}

// Animals A0..An-1, each the father of the one before, the last the father of A0.
std::vector<DWORD> AddLoop(CKnDoc& doc, int nAnimals)
{
    std::vector<DWORD> loop;
    for (int i = nAnimals - 1; i >= 0; --i) {
        CString strName;
        strName.Format("A%d", i);
        loop.insert(loop.begin(), AddAnimal(doc, strName, 1, loop.empty() ? NO_RECORD : loop.front()));
    }
    Update(doc, doc.GetAnimals(), loop.back(), [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, loop.front()); });
    return loop;
}

CString ExpectedReport(int nFrom, int nTo, const std::vector<CString>& names)
{
    CString strText;
    strText.Format("Circularity detected, G%d-%d:", nFrom, nTo);
    for (const CString& strName : names)
        strText += "\n" + strName + "-> ";
    strText += names.front() + "\n";
    return strText;
}

TEST_F(PedigreeWalkTest, CircularAncestryIsReportedWithTheAnimalsOfTheLoop)
{
    struct Case {
        int nLoop;
        bool bThroughAncestor;
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{10, false}, Case{10, true}}) {
        SCOPED_TRACE(c.nLoop);
        SCOPED_TRACE(c.bThroughAncestor);
        auto pDoc = NewDatabase();
        CAnimalRegTransientState& state = AnimalState(*pDoc);
        const std::vector<DWORD> loop = AddLoop(*pDoc, c.nLoop);
        DWORD nAnimal = loop.front();
        std::vector<CString> names;
        for (int i = 0; i < c.nLoop; ++i) {
            CString strName;
            strName.Format("A%d", i);
            names.push_back(strName);
        }
        int nFrom = 0;
        if (c.bThroughAncestor) {
            nAnimal = AddAnimal(*pDoc, "Outsider", 1, loop.front());
            nFrom = 1;
        }
        const CICData result = state.GetInbreeding(nAnimal, 20);
        EXPECT_EQ(nFrom, result.nCircularityFrom);
        EXPECT_EQ(nFrom + c.nLoop, result.nCircularityTo);
        EXPECT_EQ(0.0, result.dCoefficient);
        const CString strExpected = ExpectedReport(nFrom, nFrom + c.nLoop, names);
        EXPECT_EQ(strExpected, result.strText);
        CString strOneLine = strExpected;
        strOneLine.Replace('\n', ' ');
        EXPECT_EQ(strOneLine, state.GetCircularityReport(nAnimal, 32));
        // Too short a walk does not close a long loop.
        if (c.nLoop == 10) {
            EXPECT_EQ("", state.GetCircularityReport(nAnimal, 8));
        }
    }
}

// Full siblings free of loops meet the same ancestors: a litter is walked once and every
// pup gets the result of that walk; a half sibling, or the same litter asked for other
// generations, is walked on its own.
TEST_F(PedigreeWalkTest, ALitterIsWalkedOnceForAllItsPups)
{
    auto pDoc = NewDatabase();
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    const DWORD nGrandsire = AddAnimal(*pDoc, "Grandsire", 1);
    const DWORD nSire = AddAnimal(*pDoc, "Sire", 1, nGrandsire);
    const DWORD nDam = AddAnimal(*pDoc, "Dam", 0, nGrandsire);
    const DWORD nOtherSire = AddAnimal(*pDoc, "Other Sire", 1);
    std::vector<DWORD> litter;
    for (const char* pszName : {"Pup 1", "Pup 2", "Pup 3"})
        litter.push_back(AddAnimal(*pDoc, pszName, 0, nSire, nDam));
    const DWORD nHalf = AddAnimal(*pDoc, "Half", 1, nOtherSire, nDam);
    const DWORD nUnknownDam = AddAnimal(*pDoc, "Unknown dam", 1, nSire);
    const DWORD nUnknownDam2 = AddAnimal(*pDoc, "Unknown dam 2", 0, nSire);

    const CICData first = state.GetInbreeding(litter[0], 10);
    EXPECT_DOUBLE_EQ(0.125, first.dCoefficient);
    EXPECT_EQ(1, state.GetCachedResultCount());
    for (const DWORD nPup : litter)
        EXPECT_EQ(first, state.GetInbreeding(nPup, 10));
    EXPECT_EQ(1, state.GetCachedResultCount());

    EXPECT_EQ(0.0, state.GetInbreeding(nHalf, 10).dCoefficient);
    EXPECT_EQ(2, state.GetCachedResultCount());
    EXPECT_EQ(first.dCoefficient, state.GetInbreeding(litter[2], 5).dCoefficient);
    EXPECT_EQ(3, state.GetCachedResultCount());
    EXPECT_EQ(state.GetInbreeding(nUnknownDam, 10), state.GetInbreeding(nUnknownDam2, 10));
    EXPECT_EQ(2, state.GetInbreeding(nUnknownDam2, 10).nGenerationsFound);
    EXPECT_EQ(4, state.GetCachedResultCount());
    // Founders share the walk of no parents.
    EXPECT_EQ(state.GetInbreeding(nGrandsire, 10), state.GetInbreeding(nOtherSire, 10));
    EXPECT_EQ(5, state.GetCachedResultCount());

    // A litter whose parents change is walked again.
    Update(*pDoc, pDoc->GetAnimals(), litter[1], [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nOtherSire); });
    EXPECT_EQ(0, state.GetCachedResultCount());
    EXPECT_EQ(0.0, state.GetInbreeding(litter[1], 10).dCoefficient);
    EXPECT_DOUBLE_EQ(0.125, state.GetInbreeding(litter[0], 10).dCoefficient);
}

// Siblings that descend from a loop are walked one by one: each report names the
// animals of its own walk.
TEST_F(PedigreeWalkTest, SiblingsDescendingFromALoopKeepTheirOwnReports)
{
    auto pDoc = NewDatabase();
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    const DWORD nSire = AddAnimal(*pDoc, "Sire", 1);
    const DWORD nDam = AddAnimal(*pDoc, "Dam", 0);
    const DWORD nFirst = AddAnimal(*pDoc, "First", 1, nSire, nDam);
    const DWORD nSecond = AddAnimal(*pDoc, "Second", 1, nSire, nDam);
    // The first pup entered as its own sire's father.
    Update(*pDoc, pDoc->GetAnimals(), nSire, [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nFirst); });
    const CICData first = state.GetInbreeding(nFirst, 10);
    const CICData second = state.GetInbreeding(nSecond, 10);
    EXPECT_EQ(ExpectedReport(0, 2, {"First", "Sire"}), first.strText);
    EXPECT_EQ(ExpectedReport(1, 3, {"Sire", "First"}), second.strText);
    EXPECT_EQ(2, state.GetCachedResultCount());
    EXPECT_EQ(first, state.GetInbreeding(nFirst, 10));
    EXPECT_EQ(second, state.GetInbreeding(nSecond, 10));
}

// A loop among the ancestors a walk holds that no single line of the walk closes: found
// by the check over the whole table, also when the links were found free of loops before
// the loop was made.
TEST_F(PedigreeWalkTest, ALoopMadeAfterTheTableWasFoundFreeOfLoopsIsReported)
{
    auto pDoc = NewDatabase();
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    const DWORD nC = AddAnimal(*pDoc, "C", 0);
    const DWORD nB = AddAnimal(*pDoc, "B", 1, NO_RECORD, nC);
    const DWORD nA = AddAnimal(*pDoc, "A", 1, nB);
    const DWORD nX = AddAnimal(*pDoc, "X", 1, nA, nC);
    EXPECT_EQ(0, state.GetInbreeding(nX, 2).nCircularityTo);
    EXPECT_EQ("", state.GetCircularityReport(nX, 2));
    EXPECT_TRUE(LinksHoldNoLoop(state.GetCommittedMothers(), state.GetCommittedFathers()));
    Update(*pDoc, pDoc->GetAnimals(), nC, [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nA); });
    EXPECT_FALSE(LinksHoldNoLoop(state.GetCommittedMothers(), state.GetCommittedFathers()));
    const CICData result = state.GetInbreeding(nX, 2);
    EXPECT_GT(result.nCircularityTo, 0);
    EXPECT_EQ(0.0, result.dCoefficient);
    EXPECT_NE("", state.GetCircularityReport(nX, 2));
}

// Links as the walk reads them: per record, the parent's number + 1, 0 for none.
struct RawLinks {
    CEntNoArray mothers;
    CEntNoArray fathers;

    void Add(DWORD nStoredMother, DWORD nStoredFather)
    {
        mothers.AddDWord(nStoredMother);
        fathers.AddDWord(nStoredFather);
    }
};

void ExpectSameWalk(const CICData& expected, const CICData& actual)
{
    EXPECT_NEAR(expected.dCoefficient, actual.dCoefficient, 1e-12);
    CICData same = actual;
    same.dCoefficient = expected.dCoefficient;
    same.nMilliseconds = expected.nMilliseconds;
    EXPECT_TRUE(expected == same) << "places " << expected.nAncestorsFound << " / " << actual.nAncestorsFound
                                  << ", unique " << expected.nUniqueAncestors << " / " << actual.nUniqueAncestors
                                  << ", common " << expected.nCommonAncestors << " / " << actual.nCommonAncestors;
}

TEST_F(PedigreeWalkTest, DepthsOfTheLinkageTable)
{
    RawLinks links;
    links.Add(0, 0);                    // 0: no parents
    links.Add(1, 0);                    // 1: mother 0
    links.Add(1, 2);                    // 2: mother 0, father 1
    links.Add(0, 501);                  // 3: a father past the table, as an animal without parents
    links.Add(0x300000, NO_RECORD + 1); // 4: stored numbers past every record name no parent
    links.Add(4, 3);                    // 5: father 2, mother 3
    std::vector<int> depths;
    ASSERT_TRUE(LinksHoldNoLoop(links.mothers, links.fathers, &depths));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 1, 0, 3}), depths);
}

// A bred population with popular sires, sires from two generations back, the same animal
// as both parents, unknown parents and damaged links: 40 founders and 10 generations of 56.
DWORD BreedPopulation(RawLinks& links)
{
    std::mt19937 random(7);
    std::vector<std::vector<DWORD>> generations(1);
    DWORD nRecord = 0;
    for (int i = 0; i < 40; ++i) {
        links.Add(0, 0);
        generations[0].push_back(nRecord++);
    }
    for (int g = 1; g <= 10; ++g) {
        generations.emplace_back();
        for (int i = 0; i < 56; ++i) {
            const std::vector<DWORD>& sires = generations[size_t(g >= 2 && random() % 10 < 3 ? g - 2 : g - 1)];
            const std::vector<DWORD>& dams = generations[size_t(g - 1)];
            DWORD nFather = sires[random() % (random() % 2 == 0 ? 5 : sires.size())] + 1;
            DWORD nMother = dams[random() % dams.size()] + 1;
            switch (random() % 50) {
                case 0: nFather = 0; break;
                case 1: nMother = 0; break;
                case 2: nMother = nFather; break;
                case 3: nFather = 100000 + 1; break; // past the table
                case 4: nMother = 0x300000; break;   // past every record number
                default: break;
            }
            links.Add(nMother, nFather);
            generations.back().push_back(nRecord++);
        }
    }
    return nRecord;
}

DWORD StoredParent(const CEntNoArray& vector, DWORD n)
{
    const DWORD nStored = vector.GetDWordAt(n);
    return nStored == 0 || nStored > NO_RECORD ? NO_RECORD : nStored - 1;
}

// Every record walked by a walk that knows nothing of the links and by one told their
// depths, cut at several depths, and with keys whose parents are not those of the
// table: every count equal and the coefficient to rounding. Answers how many animals
// were inbred.
int ExpectWalksAlike(const RawLinks& links, DWORD nRecords, const std::vector<int>& depths)
{
    CPedigreeWalk plain;
    CPedigreeWalk quick;
    quick.SetLinkDepths(links.mothers, links.fathers, depths);
    auto noName = [](DWORD n) {
        CString strName;
        strName.Format("A%u", unsigned(n));
        return strName;
    };
    int nInbred = 0;
    for (DWORD n = 0; n < nRecords; ++n) {
        for (const int nGenerations : {2, 4, 7, 10, 20}) {
            SCOPED_TRACE(testing::Message() << "record " << n << ", " << nGenerations << " generations");
            const CICKey key{n, StoredParent(links.mothers, n), StoredParent(links.fathers, n), nGenerations};
            const CICData expected =
                plain.Walk(links.mothers, links.fathers, key, CPedigreeWalk::MODE_INBREEDING, noName);
            ExpectSameWalk(expected,
                           quick.Walk(links.mothers, links.fathers, key, CPedigreeWalk::MODE_INBREEDING, noName));
            nInbred += expected.dCoefficient > 0 ? 1 : 0;
            ExpectSameWalk(plain.Walk(links.mothers, links.fathers, key, CPedigreeWalk::MODE_CIRCULARITY, noName),
                           quick.Walk(links.mothers, links.fathers, key, CPedigreeWalk::MODE_CIRCULARITY, noName));
        }
        // Parents other than the table's: the walk starts from the key's.
        const CICKey other{n, NO_RECORD, n / 2, 10};
        ExpectSameWalk(plain.Walk(links.mothers, links.fathers, other, CPedigreeWalk::MODE_INBREEDING, noName),
                       quick.Walk(links.mothers, links.fathers, other, CPedigreeWalk::MODE_INBREEDING, noName));
    }
    return nInbred;
}

// Walks over links of known depths read parents from a copy, skip the loop check and
// number the ancestors by their depths: they must give what a walk knowing nothing of
// the links gives.
TEST_F(PedigreeWalkTest, WalksOverLinksKnownFreeOfLoopsGiveWhatAPlainWalkGives)
{
    RawLinks links;
    const DWORD nRecords = BreedPopulation(links);
    std::vector<int> depths;
    ASSERT_TRUE(LinksHoldNoLoop(links.mothers, links.fathers, &depths));
    EXPECT_GT(ExpectWalksAlike(links, nRecords, depths), 1000);
}

// The same population numbered youngest first, as a database into which the parents
// were entered after their offspring: the walk's copy of the links, laid out parents
// first by depth, must give what the plain walk gives whatever the record order.
TEST_F(PedigreeWalkTest, WalksOverLinksNumberedOffspringFirstGiveWhatAPlainWalkGives)
{
    RawLinks bred;
    const DWORD nRecords = BreedPopulation(bred);
    auto reversed = [&](DWORD nStored) {
        return nStored == 0 || nStored > nRecords ? nStored : nRecords - (nStored - 1);
    };
    RawLinks links;
    for (DWORD n = nRecords; n-- > 0;)
        links.Add(reversed(bred.mothers.GetDWordAt(n)), reversed(bred.fathers.GetDWordAt(n)));
    std::vector<int> depths;
    ASSERT_TRUE(LinksHoldNoLoop(links.mothers, links.fathers, &depths));
    EXPECT_GT(depths[0], 5); // the youngest come first
    EXPECT_GT(ExpectWalksAlike(links, nRecords, depths), 1000);
}

// A wide population (1,500 animals a generation, parents drawn at random from the one
// before): a 20-generation walk from its youngest holds thousands of ancestors, more
// than the walk's table of held entries starts with room for, so it grows mid-walk and
// must still find every ancestor held before it grew.
TEST_F(PedigreeWalkTest, WalksHoldingThousandsOfAncestorsGiveWhatAPlainWalkGives)
{
    constexpr DWORD kWidth = 1500;
    constexpr DWORD kGenerations = 14;
    RawLinks links;
    std::mt19937 random(11);
    for (DWORD n = 0; n < kWidth; ++n)
        links.Add(0, 0);
    for (DWORD g = 1; g < kGenerations; ++g) {
        for (DWORD n = 0; n < kWidth; ++n)
            links.Add((g - 1) * kWidth + random() % kWidth + 1, (g - 1) * kWidth + random() % kWidth + 1);
    }
    std::vector<int> depths;
    ASSERT_TRUE(LinksHoldNoLoop(links.mothers, links.fathers, &depths));
    CPedigreeWalk plain;
    CPedigreeWalk quick;
    quick.SetLinkDepths(links.mothers, links.fathers, depths);
    auto noName = [](DWORD) { return CString(); };
    int nLargest = 0;
    for (DWORD n = kGenerations * kWidth - 5; n < kGenerations * kWidth; ++n) {
        SCOPED_TRACE(testing::Message() << "record " << n);
        const CICKey key{n, StoredParent(links.mothers, n), StoredParent(links.fathers, n), 20};
        const CICData expected = plain.Walk(links.mothers, links.fathers, key, CPedigreeWalk::MODE_INBREEDING, noName);
        ExpectSameWalk(expected, quick.Walk(links.mothers, links.fathers, key, CPedigreeWalk::MODE_INBREEDING, noName));
        nLargest = std::max(nLargest, expected.nUniqueAncestors);
    }
    EXPECT_GT(nLargest, 4096); // the table grew twice
}

// Loops in a few places: only the animals whose ancestry reaches one lose their depth,
// and every walk, from those animals and from all others, gives what the plain walk
// gives (the loops reported alike).
TEST_F(PedigreeWalkTest, ALoopSlowsOnlyTheAnimalsWhoseAncestryReachesIt)
{
    RawLinks links;
    const DWORD nRecords = BreedPopulation(links);
    // An animal of the last generation made its own sire's dam; one its own dam; two
    // animals each the other's sire.
    DWORD nYoung = nRecords - 56;
    while (StoredParent(links.fathers, nYoung) >= nRecords)
        ++nYoung;
    const DWORD nSire = StoredParent(links.fathers, nYoung);
    links.mothers.SetDWordAt(nSire, nYoung + 1);
    links.mothers.SetDWordAt(nRecords - 30, nRecords - 30 + 1);
    links.fathers.SetDWordAt(300, 301 + 1);
    links.fathers.SetDWordAt(301, 300 + 1);
    std::vector<int> depths;
    EXPECT_FALSE(FindLoopFreeDepths(links.mothers, links.fathers, depths));
    EXPECT_FALSE(LinksHoldNoLoop(links.mothers, links.fathers));
    ASSERT_EQ(size_t(nRecords), depths.size());
    for (const DWORD nOnLoop : {nYoung, nSire, nRecords - 30, DWORD(300), DWORD(301)})
        EXPECT_EQ(-1, depths[nOnLoop]) << nOnLoop;
    // A depth is one more than the deeper parent's, all parents having one; an animal
    // without one has a parent without one, so that its ancestry leads into a loop.
    int nWithout = 0;
    for (DWORD n = 0; n < nRecords; ++n) {
        int nExpected = 0;
        BOOL bParentWithout = FALSE;
        for (const DWORD nParent : {StoredParent(links.mothers, n), StoredParent(links.fathers, n)}) {
            if (nParent >= nRecords)
                nExpected = std::max(nExpected, nParent == NO_RECORD ? 0 : 1);
            else if (depths[nParent] < 0)
                bParentWithout = TRUE;
            else
                nExpected = std::max(nExpected, depths[nParent] + 1);
        }
        EXPECT_EQ(bParentWithout ? -1 : nExpected, depths[n]) << "record " << n;
        nWithout += depths[n] < 0 ? 1 : 0;
    }
    EXPECT_LT(nWithout, int(nRecords));
    EXPECT_GT(nWithout, 5);
    ExpectWalksAlike(links, nRecords, depths);
}

TEST_F(PedigreeWalkTest, AnAnimalThatIsItsOwnFather)
{
    auto pDoc = NewDatabase();
    const DWORD nSelf = AddAnimal(*pDoc, "Narcissus", 1);
    Update(*pDoc, pDoc->GetAnimals(), nSelf, [&](CEnt& ent) { ent.SetRefField(a_refanimal_father, nSelf); });
    EXPECT_EQ("Circularity detected, G0-1: Narcissus-> Narcissus ", AnimalState(*pDoc).GetCircularityReport(nSelf, 8));
    EXPECT_EQ("Circularity detected, G0-1:\nNarcissus-> Narcissus\n",
              AnimalState(*pDoc).GetInbreeding(nSelf, 8).strText);
}

TEST_F(PedigreeWalkTest, LongChainsStopAtTwentyGenerations)
{
    auto pDoc = NewDatabase();
    CReg& reg = pDoc->GetAnimals();
    std::vector<DWORD> chain;
    pDoc->BeginTransaction(1);
    for (int i = 0; i < 200; ++i) {
        CEnt* pEnt = reg.AddNewEnt(nullptr, nullptr);
        CString strName;
        strName.Format("Generation %d", i);
        pEnt->SetTextField(a_str_name, strName);
        if (!chain.empty()) {
            pEnt->SetRefField(a_refanimal_father, chain.back());
            pEnt->SetRefField(a_refanimal_mother, chain.back());
        }
        chain.push_back(DWORD(pEnt->GetRecordNumber()));
        reg.InsertEnt(pEnt);
    }
    pDoc->EndTransaction(TRUE);
    const CICData result = AnimalState(*pDoc).GetInbreeding(chain.back(), 50);
    EXPECT_EQ(20, result.nGenerationsFound);
    EXPECT_EQ(20, result.nUniqueAncestors);
    EXPECT_EQ(20, result.nFullGenerations);
    // Each generation's single parent is both sire and dam: F = 1 - 0.5^20 over 20 generations.
    EXPECT_NEAR(1.0 - std::pow(0.5, 20), result.dCoefficient, 1e-12);
    EXPECT_EQ("", AnimalState(*pDoc).GetCircularityReport(chain.back(), 32));
}

} // namespace
