#include "records/pedigree_walk.h"

#include "fields/ent_config.h"
#include "foundation/stopwatch.h"
#include "storage/item_vector.h"

#include <algorithm>

namespace {

// Generations of the walk: as asked, within 2..20.
constexpr int kMinGenerations = 2;
constexpr int kMaxGenerations = 20;
// The path and the waiting parents, one per generation.
constexpr int kStackDepth = 42;
// The largest pedigree whose ancestor sets the second method keeps as bits (2 MB).
constexpr int kBitsetAnimals = 4096;

} // namespace

BOOL ComputeInbreedingTabular(const CNumberedPedigree& pedigree, LONGLONG nMaxCells, double& dCoefficient)
{
    CTabularScratch scratch;
    return ComputeInbreedingTabular(pedigree, nMaxCells, dCoefficient, scratch);
}

BOOL ComputeInbreedingTabular(const CNumberedPedigree& pedigree, LONGLONG nMaxCells, double& dCoefficient,
                              CTabularScratch& scratch)
{
    using CPairList = CTabularScratch::CPairList;
    const int nAnimals = pedigree.GetCount();
    dCoefficient = 0;
    if (nAnimals <= 0)
        return TRUE;
    const std::vector<int>& sires = pedigree.sires;
    const std::vector<int>& dams = pedigree.dams;
    std::vector<CPairList>& lists = scratch.lists;
    if (lists.size() < size_t(nAnimals) + 1)
        lists.resize(size_t(nAnimals) + 1);
    std::vector<std::vector<std::pair<int, int>>>& lowerPartners = scratch.lowerPartners;
    if (lowerPartners.size() < size_t(nAnimals) + 1)
        lowerPartners.resize(size_t(nAnimals) + 1);
    for (int i = 0; i <= nAnimals; ++i) {
        lists[size_t(i)].partners.clear();
        lowerPartners[size_t(i)].clear();
    }
    LONGLONG nCells = 0;
    // A pair lives in the list of its lower-numbered animal, once.
    auto addPair = [&](int nFirst, int nSecond) {
        if (nFirst == nSecond || nFirst == 0 || nSecond == 0)
            return true;
        const int nLow = std::min(nFirst, nSecond);
        const int nHigh = std::max(nFirst, nSecond);
        std::vector<int>& partners = lists[size_t(nLow)].partners;
        const auto it = std::lower_bound(partners.begin(), partners.end(), nHigh);
        if (it != partners.end() && *it == nHigh)
            return true;
        if (++nCells > nMaxCells)
            return false;
        partners.insert(it, nHigh);
        return true;
    };
    for (int i = 1; i <= nAnimals; ++i) {
        if (sires[size_t(i)] != 0 && dams[size_t(i)] != 0 && !addPair(sires[size_t(i)], dams[size_t(i)]))
            return FALSE;
    }
    // A needed pair (i, j) needs i with both parents of j; parents are below j, so the
    // pairs are worked from the highest partner down and new ones land ahead.
    for (int i = nAnimals; i >= 1; --i) {
        int nCurrent = nAnimals + 1;
        for (;;) {
            const std::vector<int>& partners = lists[size_t(i)].partners;
            const auto it = std::lower_bound(partners.begin(), partners.end(), nCurrent);
            if (it == partners.begin())
                break;
            const int j = *(it - 1);
            nCurrent = j;
            if (sires[size_t(j)] != i && !addPair(i, sires[size_t(j)]))
                return FALSE;
            if (dams[size_t(j)] != i && !addPair(i, dams[size_t(j)]))
                return FALSE;
        }
    }
    // Who pairs with k from below: their values become working values at step k.
    for (int x = 1; x <= nAnimals; ++x) {
        CPairList& list = lists[size_t(x)];
        list.values.assign(list.partners.size(), 0.0);
        for (size_t n = 0; n < list.partners.size(); ++n)
            lowerPartners[size_t(list.partners[n])].emplace_back(x, int(n));
    }
    std::vector<double>& working = scratch.working;
    working.assign(size_t(nAnimals) + 1, 0.0);
    std::vector<double>& self = scratch.self;
    self.assign(size_t(nAnimals) + 1, 0.0);
    for (int k = 1; k <= nAnimals; ++k) {
        for (const auto& [x, n] : lowerPartners[size_t(k)])
            working[size_t(x)] = lists[size_t(x)].values[size_t(n)];
        const int nSire = sires[size_t(k)];
        const int nDam = dams[size_t(k)];
        double dSelf = 1.0;
        if (nSire != 0 && nDam != 0) {
            if (nSire == nDam)
                dSelf = 1.0 + self[size_t(nSire)] / 2;
            else {
                const CPairList& list = lists[size_t(std::min(nSire, nDam))];
                const auto it = std::lower_bound(list.partners.begin(), list.partners.end(), std::max(nSire, nDam));
                dSelf = 1.0 + list.values[size_t(it - list.partners.begin())] / 2;
            }
        }
        self[size_t(k)] = dSelf;
        working[size_t(k)] = dSelf;
        CPairList& list = lists[size_t(k)];
        for (size_t n = 0; n < list.partners.size(); ++n) {
            const int p = list.partners[n];
            const double dValue = (working[size_t(sires[size_t(p)])] + working[size_t(dams[size_t(p)])]) / 2;
            list.values[n] = dValue;
            working[size_t(p)] = dValue;
        }
    }
    dCoefficient = self[size_t(nAnimals)] - 1.0;
    return TRUE;
}

namespace {

// F of the last animal of a pedigree too large for ancestor bit sets: every animal's F in
// turn, each from a trace of its ancestors.
double InbreedingByTracingEveryAnimal(const CNumberedPedigree& pedigree, CInbreedingScratch& scratch)
{
    const int nAnimals = pedigree.GetCount();
    const std::vector<int>& sires = pedigree.sires;
    const std::vector<int>& dams = pedigree.dams;
    std::vector<double>& inbreeding = scratch.inbreeding;
    inbreeding.assign(size_t(nAnimals) + 1, 0.0);
    inbreeding[0] = -1.0;
    std::vector<double>& variances = scratch.variances;
    variances.assign(size_t(nAnimals) + 1, 0.0);
    std::vector<double>& contributions = scratch.contributions;
    contributions.assign(size_t(nAnimals) + 1, 0.0);
    std::vector<int>& marks = scratch.marks;
    marks.assign(size_t(nAnimals) + 1, 0);
    std::vector<int>& ancestors = scratch.ancestors;
    std::vector<int>& pending = scratch.pending;
    for (int i = 1; i <= nAnimals; ++i) {
        const int s = sires[size_t(i)];
        const int d = dams[size_t(i)];
        variances[size_t(i)] = 0.5 - 0.25 * (inbreeding[size_t(s)] + inbreeding[size_t(d)]);
        if (s == 0 || d == 0)
            continue;
        if (i > 1 && ((s == sires[size_t(i - 1)] && d == dams[size_t(i - 1)]) ||
                      (s == dams[size_t(i - 1)] && d == sires[size_t(i - 1)]))) {
            inbreeding[size_t(i)] = inbreeding[size_t(i - 1)];
            continue;
        }
        ancestors.clear();
        pending.assign(1, i);
        marks[size_t(i)] = i;
        while (!pending.empty()) {
            const int x = pending.back();
            pending.pop_back();
            ancestors.push_back(x);
            for (const int p : {sires[size_t(x)], dams[size_t(x)]}) {
                if (p != 0 && marks[size_t(p)] != i) {
                    marks[size_t(p)] = i;
                    pending.push_back(p);
                }
            }
        }
        // Each animal passes half of its share to each parent; parents are numbered
        // below their offspring, so a share is complete when its animal is reached.
        std::sort(ancestors.begin(), ancestors.end(), std::greater<int>());
        contributions[size_t(i)] = 1.0;
        double dSum = 0;
        for (const int j : ancestors) {
            const double dShare = contributions[size_t(j)];
            contributions[size_t(j)] = 0;
            dSum += dShare * dShare * variances[size_t(j)];
            contributions[size_t(sires[size_t(j)])] += dShare / 2;
            contributions[size_t(dams[size_t(j)])] += dShare / 2;
        }
        contributions[0] = 0;
        inbreeding[size_t(i)] = dSum - 1.0;
    }
    return inbreeding[size_t(nAnimals)];
}

// Calls fn(j) for each bit j of the set, highest first.
template <typename Fn>
void ForEachBitDown(const uint64_t* pWords, size_t nWords, Fn fn)
{
    for (size_t w = nWords; w-- > 0;) {
        for (uint64_t nWord = pWords[w]; nWord != 0;) {
            const int nBit = 63 - __builtin_clzll(nWord);
            nWord &= ~(uint64_t(1) << nBit);
            fn(int(w * 64) + nBit);
        }
    }
}

} // namespace

double ComputeInbreedingMeuwissenLuo(const CNumberedPedigree& pedigree)
{
    CInbreedingScratch scratch;
    return ComputeInbreedingMeuwissenLuo(pedigree, scratch);
}

// F of the last animal X is half the relationship of its sire S and dam D, the sum over
// their common ancestors j of T(S,j) T(D,j) v(j): the genes j passed to each (summed over
// the paths) times j's Mendelian sampling variance. One pass down from S and D finds the
// common ancestors and what each passed to them. The variances need the F of the common
// ancestors' parents only, who are common ancestors too, so the method of Meuwissen and
// Luo then runs over the common ancestors alone and skips those whose parents share no
// ancestor. Each common ancestor's ancestors (itself included) are kept as a bit set; row
// i is written up to i's own word before it is read, so the rows are not cleared between
// pedigrees.
double ComputeInbreedingMeuwissenLuo(const CNumberedPedigree& pedigree, CInbreedingScratch& scratch)
{
    const int nAnimals = pedigree.GetCount();
    if (nAnimals <= 0)
        return 0;
    if (nAnimals > kBitsetAnimals)
        return InbreedingByTracingEveryAnimal(pedigree, scratch);
    const std::vector<int>& sires = pedigree.sires;
    const std::vector<int>& dams = pedigree.dams;
    const int nSire = sires[size_t(nAnimals)];
    const int nDam = dams[size_t(nAnimals)];
    if (nSire == 0 || nDam == 0)
        return 0;
    const int* const pSires = sires.data();
    const int* const pDams = dams.data();
    const size_t nWords = size_t(nAnimals) / 64 + 1;
    auto bitOf = [](int j) { return uint64_t(1) << (j % 64); };

    // Down from the sire and the dam (offspring are numbered above their parents): whose
    // ancestor each animal is (the sire's 1, the dam's 2) and the genes it passed to each.
    // Each animal passes half of its share to each parent, and its share is complete when
    // it is reached.
    std::vector<BYTE>& sides = scratch.sides;
    sides.assign(size_t(nAnimals) + 1, 0);
    std::vector<double>& contributions = scratch.contributions;
    contributions.assign(size_t(nAnimals) + 1, 0.0);
    std::vector<double>& damContributions = scratch.damContributions;
    damContributions.assign(size_t(nAnimals) + 1, 0.0);
    std::vector<double>& products = scratch.products;
    if (products.size() < size_t(nAnimals) + 1)
        products.resize(size_t(nAnimals) + 1);
    std::vector<uint64_t>& common = scratch.common;
    common.assign(nWords, 0);
    BYTE* const pSides = sides.data();
    double* const pContributions = contributions.data();
    double* const pDamContributions = damContributions.data();
    pSides[nSire] |= 1;
    pSides[nDam] |= 2;
    pContributions[nSire] = 1.0;
    pDamContributions[nDam] = 1.0;
    BOOL bAnyCommon = FALSE;
    for (int j = std::max(nSire, nDam); j >= 1; --j) {
        const BYTE nSides = pSides[j];
        if (nSides == 0)
            continue;
        const int s = pSires[j];
        const int d = pDams[j];
        pSides[s] |= nSides;
        pSides[d] |= nSides;
        const double dFromSire = pContributions[j];
        const double dFromDam = pDamContributions[j];
        pContributions[j] = 0;
        if (nSides == 3) {
            common[size_t(j) / 64] |= bitOf(j);
            products[size_t(j)] = dFromSire * dFromDam;
            bAnyCommon = TRUE;
        }
        pContributions[s] += dFromSire / 2;
        pContributions[d] += dFromSire / 2;
        pDamContributions[s] += dFromDam / 2;
        pDamContributions[d] += dFromDam / 2;
    }
    pContributions[0] = 0;
    if (!bAnyCommon)
        return 0;

    // The rows of the common ancestors, parents first: a common ancestor's ancestors are
    // all common. Those without parents keep no row: their offspring's rows take their bit
    // alone. Whether an animal's parents have a common ancestor is noted as its row is made.
    std::vector<uint64_t>& bits = scratch.bits;
    if (bits.size() < (size_t(nAnimals) + 1) * nWords)
        bits.resize((size_t(nAnimals) + 1) * nWords);
    auto row = [&](int x) { return bits.data() + size_t(x) * nWords; };
    auto rowWords = [](int x) { return size_t(x) / 64 + 1; };
    std::vector<BYTE>& founders = scratch.founders;
    founders.resize(size_t(nAnimals) + 1);
    std::vector<BYTE>& related = scratch.related;
    related.resize(size_t(nAnimals) + 1);
    auto hasRow = [&](int p) { return p != 0 && founders[size_t(p)] == 0; };
    for (size_t nWord = 0; nWord < nWords; ++nWord) {
        for (uint64_t nCommonBits = common[nWord]; nCommonBits != 0; nCommonBits &= nCommonBits - 1) {
            const int i = int(nWord * 64) + __builtin_ctzll(nCommonBits);
            const int s = pSires[i];
            const int d = pDams[i];
            founders[size_t(i)] = s == 0 && d == 0 ? 1 : 0;
            related[size_t(i)] = 0;
            if (founders[size_t(i)] != 0)
                continue;
            uint64_t* pRow = row(i);
            uint64_t nShared = 0;
            const size_t nSireWords = hasRow(s) ? rowWords(s) : 0;
            const size_t nDamWords = hasRow(d) ? rowWords(d) : 0;
            size_t w = 0;
            if (nSireWords != 0 && nDamWords != 0) {
                const uint64_t* pSire = row(s);
                const uint64_t* pDam = row(d);
                for (const size_t nBoth = std::min(nSireWords, nDamWords); w < nBoth; ++w) {
                    pRow[w] = pSire[w] | pDam[w];
                    nShared |= pSire[w] & pDam[w];
                }
            }
            if (nSireWords > w || nDamWords > w) {
                const uint64_t* pLonger = nSireWords > nDamWords ? row(s) : row(d);
                for (const size_t nLonger = std::max(nSireWords, nDamWords); w < nLonger; ++w)
                    pRow[w] = pLonger[w];
            }
            for (const size_t nRowWords = rowWords(i); w < nRowWords; ++w)
                pRow[w] = 0;
            // A parent without a row is shared when the other parent's row holds it already.
            for (const int p : {s, d}) {
                if (p != 0 && !hasRow(p)) {
                    nShared |= s != 0 && d != 0 ? pRow[size_t(p) / 64] & bitOf(p) : 0;
                    pRow[size_t(p) / 64] |= bitOf(p);
                }
            }
            pRow[size_t(i) / 64] |= bitOf(i);
            related[size_t(i)] = nShared != 0 ? 1 : 0;
        }
    }

    // The common ancestors whose F is needed: the parents of common ancestors.
    std::vector<BYTE>& needed = scratch.needed;
    needed.assign(size_t(nAnimals) + 1, 0);
    ForEachBitDown(common.data(), nWords, [&](int j) {
        needed[size_t(sires[size_t(j)])] = 1;
        needed[size_t(dams[size_t(j)])] = 1;
    });
    std::vector<double>& inbreeding = scratch.inbreeding;
    if (inbreeding.size() < size_t(nAnimals) + 1)
        inbreeding.resize(size_t(nAnimals) + 1);
    inbreeding[0] = -1.0;
    std::vector<double>& variances = scratch.variances;
    if (variances.size() < size_t(nAnimals) + 1)
        variances.resize(size_t(nAnimals) + 1);
    variances[0] = 0;
    const double* const pVariances = variances.data();
    int nLastTraced = 0;
    for (size_t w = 0; w < nWords; ++w) {
        for (uint64_t nWord = common[w]; nWord != 0; nWord &= nWord - 1) {
            const int k = int(w * 64) + __builtin_ctzll(nWord);
            const int s = pSires[k];
            const int d = pDams[k];
            variances[size_t(k)] = 0.5 - 0.25 * (inbreeding[size_t(s)] + inbreeding[size_t(d)]);
            if (needed[size_t(k)] == 0)
                continue;
            if (related[size_t(k)] == 0) {
                inbreeding[size_t(k)] = 0;
                continue;
            }
            if (nLastTraced != 0 && ((s == pSires[nLastTraced] && d == pDams[nLastTraced]) ||
                                     (s == pDams[nLastTraced] && d == pSires[nLastTraced]))) {
                inbreeding[size_t(k)] = inbreeding[size_t(nLastTraced)];
                continue;
            }
            // The same passing of shares from k alone.
            pContributions[k] = 1.0;
            double dSum = 0;
            ForEachBitDown(row(k), size_t(k) / 64 + 1, [&](int j) {
                const double dShare = pContributions[j];
                pContributions[j] = 0;
                dSum += dShare * dShare * pVariances[j];
                pContributions[pSires[j]] += dShare / 2;
                pContributions[pDams[j]] += dShare / 2;
            });
            pContributions[0] = 0;
            inbreeding[size_t(k)] = dSum - 1.0;
            nLastTraced = k;
        }
    }

    double dRelationship = 0;
    ForEachBitDown(common.data(), nWords, [&](int j) { dRelationship += products[size_t(j)] * pVariances[j]; });
    return dRelationship / 2;
}

BOOL FindLoopFreeDepths(const CItemVector& mothers, const CItemVector& fathers, std::vector<int>& depths)
{
    const DWORD nRecords = std::min<DWORD>(std::max(mothers.GetCount(), fathers.GetCount()), NO_RECORD);
    auto parent = [&](const CItemVector& links, DWORD nRecord) {
        if (nRecord >= links.GetCount())
            return NO_RECORD;
        const DWORD nStored = links.GetDWordAt(nRecord);
        return nStored == 0 || nStored > NO_RECORD ? NO_RECORD : nStored - 1;
    };
    // Parents first: a record's depth is known once both its parents' are. Those never
    // reached are on a loop or descend from one. Each record's offspring are listed
    // together (offsets into one array), so the whole pass is linear.
    depths.assign(nRecords, 0);
    std::vector<BYTE> pending(nRecords, 0);
    std::vector<DWORD> starts(size_t(nRecords) + 1, 0);
    for (DWORD n = 0; n < nRecords; ++n) {
        for (const CItemVector* pLinks : {&fathers, &mothers}) {
            const DWORD nParent = parent(*pLinks, n);
            if (nParent == NO_RECORD)
                continue;
            // A damaged link past the table names an animal without parents.
            if (nParent >= nRecords) {
                depths[n] = std::max(depths[n], 1);
                continue;
            }
            ++pending[n];
            ++starts[nParent + 1];
        }
    }
    for (DWORD n = 0; n < nRecords; ++n)
        starts[n + 1] += starts[n];
    std::vector<DWORD> offspring(starts[nRecords]);
    std::vector<DWORD> filled(starts.begin(), starts.end() - 1);
    for (DWORD n = 0; n < nRecords; ++n) {
        for (const CItemVector* pLinks : {&fathers, &mothers}) {
            const DWORD nParent = parent(*pLinks, n);
            if (nParent < nRecords)
                offspring[filled[nParent]++] = n;
        }
    }
    std::vector<DWORD> ready;
    for (DWORD n = 0; n < nRecords; ++n) {
        if (pending[n] == 0)
            ready.push_back(n);
    }
    size_t nDone = 0;
    for (size_t i = 0; i < ready.size(); ++i) {
        const DWORD nRecord = ready[i];
        ++nDone;
        for (DWORD k = starts[nRecord]; k < starts[nRecord + 1]; ++k) {
            const DWORD nChild = offspring[k];
            depths[nChild] = std::max(depths[nChild], depths[nRecord] + 1);
            if (--pending[nChild] == 0)
                ready.push_back(nChild);
        }
    }
    if (nDone == nRecords)
        return TRUE;
    for (DWORD n = 0; n < nRecords; ++n) {
        if (pending[n] != 0)
            depths[n] = -1;
    }
    return FALSE;
}

BOOL LinksHoldNoLoop(const CItemVector& mothers, const CItemVector& fathers, std::vector<int>* pDepths)
{
    std::vector<int> depths;
    if (!FindLoopFreeDepths(mothers, fathers, depths))
        return FALSE;
    if (pDepths != nullptr)
        *pDepths = std::move(depths);
    return TRUE;
}

// ---- the walk

void CPedigreeWalk::Prepare(DWORD nRecords)
{
    if (m_flags.size() < nRecords)
        m_flags.resize(size_t(nRecords) + 10240, 0);
    if (m_entries.capacity() == 0)
        m_entries.reserve(1024);
}

void CPedigreeWalk::ResetFlags()
{
    for (const DWORD nRecord : m_touched)
        m_flags[nRecord] = 0;
    m_touched.clear();
}

void CPedigreeWalk::SetLinkDepths(const CItemVector& mothers, const CItemVector& fathers,
                                  const std::vector<int>& depths)
{
    m_pLoopFreeMothers = &mothers;
    m_pLoopFreeFathers = &fathers;
    const DWORD nRecords = DWORD(depths.size());
    // Parents named past the table (damaged links) get places of their own after it.
    std::vector<DWORD> past;
    std::vector<int> offspring(nRecords, 0);
    for (DWORD n = 0; n < nRecords; ++n) {
        for (const CItemVector* pLinks : {&mothers, &fathers}) {
            const DWORD nParent = ReadParent(*pLinks, n);
            if (nParent < nRecords)
                ++offspring[nParent];
            else if (nParent != NO_RECORD)
                past.push_back(nParent);
        }
    }
    std::sort(past.begin(), past.end());
    past.erase(std::unique(past.begin(), past.end()), past.end());
    // The walks read the links of ancestors alone, so those come first, by depth (parents
    // before offspring), and take a fraction of the table: the ancestors of one walk, and
    // of the walks after it, lie closer together and more of them stay in the caches.
    // Within a depth, those with more offspring first: they are the ancestors of more
    // animals, and are read by more walks.
    constexpr int kOffspringBands = 16;
    auto bandOf = [&](DWORD n) {
        return depths[n] * kOffspringBands + kOffspringBands - std::min(offspring[n], kOffspringBands);
    };
    int nMaxDepth = 0;
    for (DWORD n = 0; n < nRecords; ++n)
        nMaxDepth = std::max(nMaxDepth, depths[n]);
    std::vector<DWORD> starts(size_t(nMaxDepth + 1) * kOffspringBands + 1, 0);
    DWORD nAncestors = 0;
    for (DWORD n = 0; n < nRecords; ++n) {
        if (offspring[n] != 0 && depths[n] >= 0) {
            ++starts[size_t(bandOf(n)) + 1];
            ++nAncestors;
        }
    }
    for (size_t n = 1; n < starts.size(); ++n)
        starts[n] += starts[n - 1];
    m_nFounderPlaces = starts[kOffspringBands];
    m_positions.resize(nRecords);
    DWORD nNext = nAncestors;
    for (DWORD n = 0; n < nRecords; ++n)
        m_positions[n] = offspring[n] != 0 && depths[n] >= 0 ? starts[size_t(bandOf(n))]++ : nNext++;
    auto positionOf = [&](DWORD nRecord) {
        if (nRecord < nRecords)
            return m_positions[nRecord];
        if (nRecord == NO_RECORD)
            return NO_RECORD;
        return nRecords + DWORD(std::lower_bound(past.begin(), past.end(), nRecord) - past.begin());
    };
    m_links.resize(size_t(nRecords) + past.size());
    for (DWORD n = 0; n < nRecords; ++n) {
        m_links[m_positions[n]] =
            CLinks::Make(positionOf(ReadParent(mothers, n)), positionOf(ReadParent(fathers, n)), depths[n]);
    }
    for (size_t n = 0; n < past.size(); ++n)
        m_links[nRecords + n] = CLinks::Make(NO_RECORD, NO_RECORD, 0);
}

void CPedigreeWalk::SetLinksMayHoldLoops()
{
    m_pLoopFreeMothers = nullptr;
    m_pLoopFreeFathers = nullptr;
    m_links.clear();
    m_links.shrink_to_fit();
    m_positions.clear();
    m_positions.shrink_to_fit();
    m_nFounderPlaces = 0;
}

BOOL CPedigreeWalk::IsLoopFree(const CItemVector& mothers, const CItemVector& fathers, const CICKey& key) const
{
    return &mothers == m_pLoopFreeMothers && &fathers == m_pLoopFreeFathers && key.nRecord < m_positions.size() &&
           m_links[m_positions[key.nRecord]].Depth() >= 0 && ReadParent(mothers, key.nRecord) == key.nMother &&
           ReadParent(fathers, key.nRecord) == key.nFather;
}

DWORD CPedigreeWalk::ReadParent(const CItemVector& links, DWORD nRecord) const
{
    if (nRecord >= links.GetCount())
        return NO_RECORD;
    const DWORD nStored = links.GetDWordAt(nRecord);
    return nStored == 0 || nStored > NO_RECORD ? NO_RECORD : nStored - 1;
}

void CPedigreeWalk::ReportCircularity(CICData& result, const DWORD* pPath, int nFrom, int nTo,
                                      const std::function<CString(DWORD)>& fnName) const
{
    result.nCircularityFrom = nFrom;
    result.nCircularityTo = nTo;
    result.strText = DescribeCircularity(pPath, nFrom, nTo, fnName);
    result.circularRecords.assign(pPath + nFrom, pPath + nTo);
}

CString CPedigreeWalk::DescribeCircularity(const DWORD* pPath, int nFrom, int nTo,
                                           const std::function<CString(DWORD)>& fnName)
{
    CString strText;
    strText.Format("Circularity detected, G%d-%d:", nFrom, nTo);
    for (int i = nFrom; i < nTo; ++i)
        strText += "\n" + fnName(pPath[i]) + "-> ";
    strText += fnName(pPath[nFrom]) + "\n";
    return strText;
}

CICData CPedigreeWalk::Walk(const CItemVector& mothers, const CItemVector& fathers, const CICKey& key, EMode nMode,
                            const std::function<CString(DWORD)>& fnName)
{
    m_nLastMethod = 0;
    const int nGenerations = std::clamp(key.nGenerations, kMinGenerations, kMaxGenerations);
    const DWORD nRecords = std::max({mothers.GetCount(), fathers.GetCount(), key.nRecord + 1});
    Prepare(std::min<DWORD>(nRecords, NO_RECORD + 1));
    ResetFlags();
    const BOOL bInbreeding = nMode == MODE_INBREEDING;
    // From an animal whose ancestry is known free of loops, starting from its own parents
    // in the links, no ancestor can be met again on its own line: the walk keeps no path
    // flags and the held ancestors are numbered by their depths.
    const BOOL bLoopFree = IsLoopFree(mothers, fathers, key);

    CICData result;
    result.nGenerations = nGenerations;
    result.nFullGenerations = nGenerations;
    result.nPossibleAncestors = (LONGLONG(1) << (nGenerations + 1)) - 2;
    if (bLoopFree) {
        CStopwatch stopwatch;
        stopwatch.Start(FALSE);
        if (WalkByGenerations(key, nGenerations, bInbreeding, result)) {
            // Without an ancestor met on both sides (nor both parents) the coefficient is
            // 0, as either method would find: most animals of a large table are not inbred,
            // and numbering their ancestors cost more than walking them.
            if (bInbreeding && result.nTooMany == 0 && result.nCommonAncestors > 0)
                result.dCoefficient = ComputeCoefficient(nGenerations, TRUE);
            const LONGLONG nMicroseconds = stopwatch.GetElapsedTicks() * 1000000 / stopwatch.GetFrequency();
            result.nMilliseconds = int((nMicroseconds + 500) / 1000);
            return result;
        }
        ResetFlags();
    }
    m_entries.clear();
    HoldEntry(key.nRecord, key.nMother, key.nFather, 0, 0);

    // Damaged links may name records past the table: the scratch grows to them.
    auto fit = [&](DWORD nRecord) {
        if (nRecord != NO_RECORD && nRecord >= m_flags.size())
            Prepare(nRecord + 1);
    };
    fit(key.nMother);
    fit(key.nFather);
    auto setFlag = [&](DWORD nRecord, BYTE nFlag) {
        if (m_flags[nRecord] == 0)
            m_touched.push_back(nRecord);
        m_flags[nRecord] |= nFlag;
    };
    auto hasFlag = [&](DWORD nRecord, BYTE nFlag) { return (m_flags[nRecord] & nFlag) != 0; };
    auto clearFlag = [&](DWORD nRecord, BYTE nFlag) { m_flags[nRecord] &= ~DWORD(nFlag); };

    DWORD path[kStackDepth];
    DWORD waiting[kStackDepth];
    int entryAt[kStackDepth] = {}; // the held entry of each place on the path
    std::fill(std::begin(path), std::end(path), NO_RECORD);
    std::fill(std::begin(waiting), std::end(waiting), NO_RECORD);
    path[0] = key.nRecord;
    if (!bLoopFree)
        setFlag(key.nRecord, FLAG_ON_PATH);

    CStopwatch stopwatch;
    stopwatch.Start(FALSE);
    auto finish = [&]() {
        const LONGLONG nMicroseconds = stopwatch.GetElapsedTicks() * 1000000 / stopwatch.GetFrequency();
        result.nMilliseconds = int((nMicroseconds + 500) / 1000);
        return result;
    };

    int d = 1;
    DWORD nVisit = key.nFather;
    BOOL bSecondSide = FALSE;
    if (nVisit == NO_RECORD)
        nVisit = key.nMother;
    else
        waiting[1] = key.nMother;
    BOOL bWalking = nVisit != NO_RECORD;
    while (bWalking) {
        // Visit nVisit at generation d.
        const DWORD x = nVisit;
        if (!bLoopFree && path[d] != NO_RECORD)
            clearFlag(path[d], FLAG_ON_PATH);
        if (!bLoopFree && hasFlag(x, FLAG_ON_PATH)) {
            int k = 0;
            while (k < d && path[k] != x)
                ++k;
            ReportCircularity(result, path, k, d, fnName);
            return finish();
        }
        path[d] = x;
        if (!bLoopFree)
            setFlag(x, FLAG_ON_PATH);
        BOOL bDescend = TRUE;
        DWORD nMother = NO_RECORD;
        DWORD nFather = NO_RECORD;
        int nEntry = -1;
        if (hasFlag(x, FLAG_VISITED)) {
            ++result.nRepeats;
            if (bInbreeding && bSecondSide && hasFlag(x, FLAG_FIRST_SIDE)) {
                ++result.nCommonAncestors;
                clearFlag(x, FLAG_FIRST_SIDE);
            }
            nEntry = int(m_flags[x] >> ENTRY_SHIFT);
            CEntry& entry = m_entries[size_t(nEntry)];
            nMother = entry.nMother;
            nFather = entry.nFather;
            entry.nLowestGeneration = BYTE(std::min(int(entry.nLowestGeneration), d));
        } else if (result.nUniqueAncestors >= MAX_ANCESTORS)
            bDescend = FALSE;
        else {
            int nDepth = 0;
            nMother = ReadParent(mothers, x);
            nFather = ReadParent(fathers, x);
            if (bLoopFree && x < m_positions.size())
                nDepth = m_links[m_positions[x]].Depth();
            fit(nMother);
            fit(nFather);
            for (const DWORD nParent : {nFather, nMother}) {
                if (!bLoopFree && nParent != NO_RECORD && hasFlag(nParent, FLAG_ON_PATH)) {
                    int k = 0;
                    while (k <= d && path[k] != nParent)
                        ++k;
                    ReportCircularity(result, path, k, d + 1, fnName);
                    return finish();
                }
            }
            if (bInbreeding && !bSecondSide)
                setFlag(x, FLAG_FIRST_SIDE);
            ++result.nUniqueAncestors;
            setFlag(x, FLAG_VISITED);
            m_flags[x] |= DWORD(result.nUniqueAncestors) << ENTRY_SHIFT;
            HoldEntry(x, nMother, nFather, d, nDepth);
            nEntry = result.nUniqueAncestors;
        }
        if (bDescend) {
            // The offspring of this place learns which held entry its parent is.
            CEntry& offspring = m_entries[size_t(entryAt[d - 1])];
            if (offspring.nFather == x)
                offspring.nFatherEntry = nEntry;
            if (offspring.nMother == x)
                offspring.nMotherEntry = nEntry;
            entryAt[d] = nEntry;
            ++result.nAncestorsFound;
            result.nGenerationsFound = std::max(result.nGenerationsFound, d);
            if (d < nGenerations) {
                if (d < result.nFullGenerations && (nMother == NO_RECORD || nFather == NO_RECORD))
                    result.nFullGenerations = d;
                ++d;
                waiting[d] = nMother;
                path[d] = NO_RECORD;
                if (nFather != NO_RECORD) {
                    nVisit = nFather;
                    continue;
                }
            }
        }
        // Back to the nearest parent still waiting.
        DWORD nNext = waiting[d];
        while (nNext == NO_RECORD && d > 0) {
            if (!bLoopFree && path[d] != NO_RECORD)
                clearFlag(path[d], FLAG_ON_PATH);
            path[d] = NO_RECORD;
            --d;
            nNext = waiting[d];
        }
        if (nNext == NO_RECORD) {
            bWalking = FALSE;
            break;
        }
        waiting[d] = NO_RECORD;
        if (d == 1)
            bSecondSide = TRUE;
        nVisit = nNext;
    }
    if (result.nUniqueAncestors >= MAX_ANCESTORS)
        result.nTooMany = 1;
    if (key.nMother == NO_RECORD || key.nFather == NO_RECORD)
        result.nFullGenerations = 0;
    if (!bLoopFree && !CheckCycles(mothers, fathers, result, fnName))
        return finish();
    if (bInbreeding && result.nTooMany == 0)
        result.dCoefficient = ComputeCoefficient(nGenerations, bLoopFree);
    return finish();
}

// Over links known free of loops, the places of one generation are the parents of the
// places of the one before: each held ancestor is taken once per generation with the
// number of places it fills there, which counts what the place-by-place walk counts
// without visiting each place. Common ancestors are those met on both the father's and
// the mother's side (none without a father: that walk never turns to a second side).
// FALSE when the ancestors reach the most the walk holds: which are then held depends on
// the place-by-place order.
BOOL CPedigreeWalk::WalkByGenerations(const CICKey& key, int nGenerations, BOOL bInbreeding, CICData& result)
{
    // The walk goes by places in the links (key.nRecord's parents are its parents there).
    const CLinks animal = m_links[m_positions[key.nRecord]];
    m_entries.clear();
    HoldEntry(key.nRecord, animal.Mother(), animal.Father(), 0, 0);
    m_generation.clear();
    m_generation.push_back({0, 1, 0});
    StartHeld();
    // In a large table nearly every ancestor's links are a miss to memory: the parents'
    // links of each ancestor are asked for as soon as it is held, a generation before they
    // are read, so that the misses overlap instead of following each other.
    auto prefetchLinks = [&](DWORD nPlace) {
        if (nPlace >= m_nFounderPlaces && nPlace < m_links.size())
            __builtin_prefetch(&m_links[nPlace]);
    };
    prefetchLinks(animal.Father());
    prefetchLinks(animal.Mother());
    // The entry of a parent reached at generation d, held anew when first met.
    auto enter = [&](DWORD nPlace, int d) {
        const int nEntry = int(m_entries.size());
        const int nHeld = FindOrHold(nPlace, nEntry);
        if (nHeld != nEntry)
            return nHeld;
        // Ancestors without parents (the founders every deep walk ends at) are known by
        // their places alone: their links are not read.
        if (nPlace < m_nFounderPlaces) {
            HoldEntry(nPlace, NO_RECORD, NO_RECORD, d, 0);
            return nEntry;
        }
        const CLinks links = m_links[nPlace];
        if (d < nGenerations) {
            prefetchLinks(links.Father());
            prefetchLinks(links.Mother());
        }
        HoldEntry(nPlace, links.Mother(), links.Father(), d, links.Depth());
        return nEntry;
    };
    LONGLONG nPlaces = 0;
    int nCommon = 0;
    for (int d = 1; d <= nGenerations && !m_generation.empty(); ++d) {
        m_nextGeneration.clear();
        for (const CMember& member : m_generation) {
            // Entries may move as parents are held: read the member's parents first. A
            // member walked in an earlier generation knows its parents' entries already.
            const CEntry& offspring = m_entries[size_t(member.nEntry)];
            const DWORD nFather = offspring.nFather;
            const DWORD nMother = offspring.nMother;
            int nFatherEntry = offspring.nFatherEntry;
            int nMotherEntry = offspring.nMotherEntry;
            if (d > 1 && d - 1 < result.nFullGenerations && (nFather == NO_RECORD || nMother == NO_RECORD))
                result.nFullGenerations = d - 1;
            if (nFather != NO_RECORD && nFatherEntry < 0) {
                nFatherEntry = enter(nFather, d);
                if (nMother == nFather)
                    nMotherEntry = nFatherEntry;
            }
            if (nMother != NO_RECORD && nMotherEntry < 0)
                nMotherEntry = enter(nMother, d);
            CEntry& walked = m_entries[size_t(member.nEntry)];
            walked.nFatherEntry = nFatherEntry;
            walked.nMotherEntry = nMotherEntry;
            for (int nWhich = 0; nWhich < 2; ++nWhich) {
                const int nEntry = nWhich == 0 ? nFatherEntry : nMotherEntry;
                if (nEntry < 0)
                    continue;
                // An ancestor's sides are those of its offspring's places in the generation
                // before: it may be met on another side only further down, past the cut.
                const int nSides = d == 1 ? 1 << nWhich : member.nSides;
                CEntry& entry = m_entries[size_t(nEntry)];
                nCommon += entry.nSides != 3 && (entry.nSides | nSides) == 3 ? 1 : 0;
                entry.nSides |= BYTE(nSides);
                if (entry.nLastGeneration != d) {
                    entry.nLastGeneration = BYTE(d);
                    entry.nMemberAt = int(m_nextGeneration.size());
                    m_nextGeneration.push_back({nEntry, member.nPlaces, nSides});
                } else {
                    CMember& place = m_nextGeneration[size_t(entry.nMemberAt)];
                    place.nPlaces += member.nPlaces;
                    place.nSides |= nSides;
                }
            }
        }
        if (int(m_entries.size()) - 1 >= MAX_ANCESTORS)
            return FALSE;
        if (!m_nextGeneration.empty()) {
            result.nGenerationsFound = d;
            for (const CMember& member : m_nextGeneration)
                nPlaces += member.nPlaces;
        }
        std::swap(m_generation, m_nextGeneration);
    }
    // The last generation's members are not walked further: only those below it count
    // for the full generations.
    result.nUniqueAncestors = int(m_entries.size()) - 1;
    result.nAncestorsFound = int(nPlaces);
    result.nRepeats = int(nPlaces) - result.nUniqueAncestors;
    if (bInbreeding && key.nFather != NO_RECORD)
        result.nCommonAncestors = nCommon;
    if (key.nMother == NO_RECORD || key.nFather == NO_RECORD)
        result.nFullGenerations = 0;
    return TRUE;
}

// A new walk's held entries: the slots stamped by earlier walks count as empty.
void CPedigreeWalk::StartHeld()
{
    if (m_held.empty())
        m_held.resize(4096);
    if (++m_nHeldStamp == 0) {
        std::fill(m_held.begin(), m_held.end(), CHeldSlot{0, 0, 0});
        m_nHeldStamp = 1;
    }
    m_nHeldCount = 0;
}

int CPedigreeWalk::FindOrHold(DWORD nRecord, int nEntry)
{
    // Kept at most half full: the table doubles and takes the walk's entries again.
    if (2 * (m_nHeldCount + 1) > int(m_held.size())) {
        m_held.assign(m_held.size() * 2, CHeldSlot{0, 0, 0});
        m_nHeldStamp = 1;
        m_nHeldCount = 0;
        for (int n = 1; n < int(m_entries.size()); ++n) {
            if (m_entries[size_t(n)].nRecord < m_links.size())
                FindOrHold(m_entries[size_t(n)].nRecord, n);
        }
    }
    const size_t nMask = m_held.size() - 1;
    const int nShift = 32 - __builtin_ctzll(m_held.size());
    for (size_t i = (nRecord * 0x9E3779B1u) >> nShift;; i = (i + 1) & nMask) {
        CHeldSlot& slot = m_held[i];
        if (slot.nStamp != m_nHeldStamp) {
            slot = {nRecord, m_nHeldStamp, nEntry};
            ++m_nHeldCount;
            return nEntry;
        }
        if (slot.nRecord == nRecord)
            return slot.nEntry;
    }
}

// Depth-first over the ancestors the walk held, father's branch first: an ancestor met
// again while it is still on the path closes a loop. FALSE when one was found.
BOOL CPedigreeWalk::CheckCycles(const CItemVector& mothers, const CItemVector& fathers, CICData& result,
                                const std::function<CString(DWORD)>& fnName)
{
    constexpr BYTE kDone = FLAG_FIRST_SIDE;
    constexpr BYTE kInProgress = FLAG_ON_PATH;
    for (const DWORD nRecord : m_touched)
        m_flags[nRecord] &= ~DWORD(kDone | kInProgress);
    struct CFrame {
        DWORD nRecord;
        DWORD nFather;
        DWORD nMother;
        int nNext; // 0 father next, 1 mother next, 2 finished
    };
    std::vector<CFrame> stack;
    std::vector<DWORD> path;
    const CEntry& animal = m_entries[0];
    m_flags[animal.nRecord] |= kInProgress;
    stack.push_back({animal.nRecord, animal.nFather, animal.nMother, 0});
    path.push_back(animal.nRecord);
    while (!stack.empty()) {
        CFrame& frame = stack.back();
        if (frame.nNext == 2) {
            m_flags[frame.nRecord] |= kDone;
            stack.pop_back();
            path.pop_back();
            continue;
        }
        const DWORD nParent = frame.nNext == 0 ? frame.nFather : frame.nMother;
        ++frame.nNext;
        if (nParent == NO_RECORD || nParent >= m_flags.size() || (m_flags[nParent] & FLAG_VISITED) == 0)
            continue;
        const DWORD nFlags = m_flags[nParent];
        if ((nFlags & kDone) != 0)
            continue;
        if ((nFlags & kInProgress) != 0) {
            const int nFrom = int(std::find(path.begin(), path.end(), nParent) - path.begin());
            ReportCircularity(result, path.data(), nFrom, int(path.size()), fnName);
            return FALSE;
        }
        m_flags[nParent] |= kInProgress;
        path.push_back(nParent);
        stack.push_back({nParent, ReadParent(fathers, nParent), ReadParent(mothers, nParent), 0});
    }
    return TRUE;
}

// Orders the held ancestors by their depths in the table, the animal last.
void CPedigreeWalk::NumberByDepth()
{
    const int nHeld = int(m_entries.size());
    m_order.clear();
    int nMaxDepth = 0;
    for (int n = 1; n < nHeld; ++n)
        nMaxDepth = std::max(nMaxDepth, m_entries[size_t(n)].nDepth);
    if (nMaxDepth <= 4 * nHeld + 64) {
        m_depthCounts.assign(size_t(nMaxDepth) + 2, 0);
        for (int n = 1; n < nHeld; ++n)
            ++m_depthCounts[size_t(m_entries[size_t(n)].nDepth) + 1];
        for (size_t n = 1; n < m_depthCounts.size(); ++n)
            m_depthCounts[n] += m_depthCounts[n - 1];
        m_order.resize(size_t(nHeld) - 1);
        for (int n = 1; n < nHeld; ++n)
            m_order[size_t(m_depthCounts[size_t(m_entries[size_t(n)].nDepth)]++)] = n;
    } else {
        for (int n = 1; n < nHeld; ++n)
            m_order.push_back(n);
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return m_entries[size_t(a)].nDepth < m_entries[size_t(b)].nDepth; });
    }
    m_order.push_back(0);
}

// Orders the held ancestors as a depth-first walk from the animal finishes them: parents
// first, the animal last.
void CPedigreeWalk::NumberDepthFirst(int nGenerations)
{
    m_numbers.assign(m_entries.size(), 0);
    m_order.clear();
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(0, 0);
    m_numbers[0] = -1;
    while (!stack.empty()) {
        auto& [nEntry, nNext] = stack.back();
        const CEntry& entry = m_entries[size_t(nEntry)];
        if (nNext == 2 || entry.nLowestGeneration >= nGenerations) {
            m_order.push_back(nEntry);
            m_numbers[size_t(nEntry)] = 1;
            stack.pop_back();
            continue;
        }
        const int nParent = nNext == 0 ? entry.nFatherEntry : entry.nMotherEntry;
        ++nNext;
        if (nParent > 0 && m_numbers[size_t(nParent)] == 0) {
            m_numbers[size_t(nParent)] = -1;
            stack.emplace_back(nParent, 0);
        }
    }
}

// Numbers the held ancestors in m_order's order and fills m_pedigree with the pedigree
// cut at nGenerations: those met first at the last generation have no parents. FALSE when
// a parent does not come before its offspring.
BOOL CPedigreeWalk::FillCutPedigree(int nGenerations)
{
    m_numbers.resize(m_entries.size());
    for (size_t n = 0; n < m_order.size(); ++n)
        m_numbers[size_t(m_order[n])] = int(n) + 1;
    auto numberOf = [&](int nParentEntry) { return nParentEntry > 0 ? m_numbers[size_t(nParentEntry)] : 0; };
    m_pedigree.sires.assign(m_order.size() + 1, 0);
    m_pedigree.dams.assign(m_order.size() + 1, 0);
    for (size_t n = 0; n < m_order.size(); ++n) {
        const CEntry& entry = m_entries[size_t(m_order[n])];
        if (entry.nLowestGeneration >= nGenerations)
            continue;
        const int nSire = numberOf(entry.nFatherEntry);
        const int nDam = numberOf(entry.nMotherEntry);
        if (nSire > int(n) || nDam > int(n))
            return FALSE;
        m_pedigree.sires[n + 1] = nSire;
        m_pedigree.dams[n + 1] = nDam;
    }
    return TRUE;
}

// Wright's F of the animal over the ancestors held, those met first at the last
// generation counted as founders.
double CPedigreeWalk::ComputeCoefficient(int nGenerations, BOOL bByDepth)
{
    // Depths give parents before offspring at the cost of one counting pass; when they do
    // not fit, the depth-first order always does.
    BOOL bNumbered = FALSE;
    if (bByDepth) {
        NumberByDepth();
        bNumbered = FillCutPedigree(nGenerations);
    }
    if (!bNumbered) {
        NumberDepthFirst(nGenerations);
        FillCutPedigree(nGenerations);
    }
    // The tabular method is tried first on small pedigrees; on large ones the needed
    // relationships outgrow the working store and the other method is quicker anyway.
    const int nHeld = int(m_entries.size());
    const LONGLONG nCells = (LONGLONG(WORKING_STORE_BYTES) - 40 * LONGLONG(nHeld + 1)) / 16 - 2;
    double dCoefficient = 0;
    if (nHeld <= TABULAR_ANCESTORS && ComputeInbreedingTabular(m_pedigree, nCells, dCoefficient, m_tabularScratch)) {
        m_nLastMethod = 1;
        return dCoefficient;
    }
    m_nLastMethod = 2;
    return ComputeInbreedingMeuwissenLuo(m_pedigree, m_scratch);
}
