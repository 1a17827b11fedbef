// The pedigree walk: one depth-first walk over an animal's ancestors, read from the sire
// and dam linkage table, that finds circular ancestry, counts ancestors and generations
// and, in its inbreeding mode, computes Wright's coefficient of inbreeding of the
// pedigree cut at the generations asked for.
//
// The coefficient is computed by the tabular method over the relationships it needs
// (kept in a working store of 4 MB) for small pedigrees, and by the method of Meuwissen
// and Luo (1992) for large ones and when the store cannot hold the relationships; both
// give the same value up to rounding.
#pragma once

#include "platform/core/afx.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CItemVector;

// What a walk is asked: the animal, its mother and father (NO_RECORD when unknown) and
// the generations asked for (as asked, before clamping).
struct CICKey {
    DWORD nRecord = 0x100000;
    DWORD nMother = 0x100000;
    DWORD nFather = 0x100000;
    int nGenerations = 0;

    bool operator==(const CICKey& other) const = default;
};

// What a walk found. A new result has every number 0 and an empty text.
struct CICData {
    double dCoefficient = 0;   // Wright's F, 0 when not computed
    int nGenerations = 0;      // generations walked, 2..20
    int nGenerationsFound = 0; // deepest generation met (parents are 1)
    int nFullGenerations = 0;  // generations with every ancestor place filled
    LONGLONG nPossibleAncestors = 0;
    int nAncestorsFound = 0; // places met, a repeated ancestor each time
    int nUniqueAncestors = 0;
    int nCommonAncestors = 0; // met on both the sire's and the dam's side
    int nRepeats = 0;
    int nMilliseconds = 0;
    int nCircularityFrom = 0;
    int nCircularityTo = 0; // above 0 exactly when a circularity was found
    int nTooMany = 0;       // 1: the walk held the most ancestors it can
    CString strText;        // the circularity description
    // The animals of the loop found, from the one the loop starts at (generation
    // nCircularityFrom) in the order the description names them.
    std::vector<DWORD> circularRecords;

    bool operator==(const CICData& other) const = default;
};

// A pedigree numbered so that parents come before their offspring: animal i (1..N) has
// sire and dam numbers below i, 0 for unknown.
struct CNumberedPedigree {
    std::vector<int> sires; // index 0 unused
    std::vector<int> dams;

    int GetCount() const { return int(sires.size()) - 1; }
};

// F of the last animal by the tabular method over the needed relationships; FALSE when
// more than nMaxCells relationships are needed.
BOOL ComputeInbreedingTabular(const CNumberedPedigree& pedigree, LONGLONG nMaxCells, double& dCoefficient);
// Its working memory, kept between pedigrees by callers that compute many: the lists keep
// their room, so that a walk of every animal allocates nothing per animal.
struct CTabularScratch {
    // The partners of one animal, ascending, with their relationship.
    struct CPairList {
        std::vector<int> partners;
        std::vector<double> values;
    };
    std::vector<CPairList> lists;
    // Per animal, who pairs with it from below: (partner, place in the partner's list).
    std::vector<std::vector<std::pair<int, int>>> lowerPartners;
    std::vector<double> working;
    std::vector<double> self;
};
BOOL ComputeInbreedingTabular(const CNumberedPedigree& pedigree, LONGLONG nMaxCells, double& dCoefficient,
                              CTabularScratch& scratch);
// F of the last animal by the method of Meuwissen and Luo.
double ComputeInbreedingMeuwissenLuo(const CNumberedPedigree& pedigree);
// Its working memory, kept between pedigrees by callers that compute many.
struct CInbreedingScratch {
    std::vector<double> inbreeding;
    std::vector<double> variances;
    std::vector<double> contributions;
    std::vector<double> damContributions;
    std::vector<double> products;
    std::vector<uint64_t> bits;
    std::vector<uint64_t> common;
    std::vector<BYTE> sides;
    std::vector<BYTE> founders;
    std::vector<BYTE> related;
    std::vector<BYTE> needed;
    std::vector<int> marks;
    std::vector<int> ancestors;
    std::vector<int> pending;
};
double ComputeInbreedingMeuwissenLuo(const CNumberedPedigree& pedigree, CInbreedingScratch& scratch);

// Each record's depth in the link vectors (per record number: parent + 1, or 0): 0
// without parents, else one more than its deeper parent's (a link past the vectors names
// an animal without parents); -1 for a record that is its own ancestor or descends from
// one, whose walks may meet a loop. Worked out over the whole table at once, in time
// linear in its records; TRUE when no record has -1.
BOOL FindLoopFreeDepths(const CItemVector& mothers, const CItemVector& fathers, std::vector<int>& depths);
// Whether no animal of the link vectors is its own ancestor; with pDepths and no loop,
// each record's depth as above.
BOOL LinksHoldNoLoop(const CItemVector& mothers, const CItemVector& fathers, std::vector<int>* pDepths = nullptr);

class CPedigreeWalk {
public:
    enum EMode {
        MODE_CIRCULARITY,
        MODE_INBREEDING
    };

    static constexpr int MAX_ANCESTORS = 65534;
    static constexpr DWORD WORKING_STORE_BYTES = 0x400000;
    // Pedigrees of at most this many ancestors try the tabular method first.
    static constexpr int TABULAR_ANCESTORS = 32;

    // The walk reads the committed link vectors (per record number: parent + 1, or 0);
    // the name function gives the display names of a circularity's animals.
    CICData Walk(const CItemVector& mothers, const CItemVector& fathers, const CICKey& key, EMode nMode,
                 const std::function<CString(DWORD)>& fnName);

    // Which method computed the last coefficient (for tests): 0 none, 1 tabular, 2 the
    // fall-back.
    int GetLastMethod() const { return m_nLastMethod; }

    // The caller knows each record's depth in these links (FindLoopFreeDepths). Walks over
    // these same vectors from an animal of a known depth (none of whose ancestors can
    // then be on a loop) skip looking for a loop among the ancestors they hold, read
    // parents from a copy of the links and number the ancestors parents first by their
    // depths; an animal of depth -1 is walked step by step. The caller tells the walk
    // again whenever the links change.
    void SetLinkDepths(const CItemVector& mothers, const CItemVector& fathers, const std::vector<int>& depths);
    // The links may hold loops (as when nothing was said).
    void SetLinksMayHoldLoops();
    // Whether a walk of the key over these links starts from an animal of a known depth:
    // it then never meets the animal itself, and its result depends on the parents alone.
    BOOL IsLoopFree(const CItemVector& mothers, const CItemVector& fathers, const CICKey& key) const;

    // The description of a loop (CICData::strText): the animals of the path from place
    // nFrom to place nTo - 1, each followed by "-> ", then the animal at nFrom again.
    static CString DescribeCircularity(const DWORD* pPath, int nFrom, int nTo,
                                       const std::function<CString(DWORD)>& fnName);

private:
    // One held ancestor, with what the walk by generations keeps of it (one memory line
    // serves the whole visit).
    struct CEntry {
        CEntry(DWORD record, DWORD mother, DWORD father, int depth, BYTE generation)
            : nRecord(record), nMother(mother), nFather(father), nDepth(depth), nLowestGeneration(generation)
        {}
        DWORD nRecord;
        DWORD nMother;
        DWORD nFather;
        int nDepth;            // in the table, while walking links known free of loops
        int nFatherEntry = -1; // the parents' entries once walked, else -1
        int nMotherEntry = -1;
        int nMemberAt = 0;        // its place in its last generation's members
        BYTE nLowestGeneration;   // the first generation it was met in
        BYTE nLastGeneration = 0; // the last generation it was met in so far
        BYTE nSides = 0;          // the sides (father's 1, mother's 2) it was met on
    };
    // Built in its place: a copy built apart and moved in is read back wider than it was
    // written, which stalls the copy on every ancestor held.
    void HoldEntry(DWORD nRecord, DWORD nMother, DWORD nFather, int nGeneration, int nDepth)
    {
        m_entries.emplace_back(nRecord, nMother, nFather, nDepth, BYTE(nGeneration));
    }
    enum : BYTE {
        FLAG_VISITED = 1,
        FLAG_FIRST_SIDE = 2,
        FLAG_ON_PATH = 4
    };

    BOOL WalkByGenerations(const CICKey& key, int nGenerations, BOOL bInbreeding, CICData& result);
    void Prepare(DWORD nRecords);
    void ResetFlags();
    DWORD ReadParent(const CItemVector& links, DWORD nRecord) const;
    void ReportCircularity(CICData& result, const DWORD* pPath, int nFrom, int nTo,
                           const std::function<CString(DWORD)>& fnName) const;
    BOOL CheckCycles(const CItemVector& mothers, const CItemVector& fathers, CICData& result,
                     const std::function<CString(DWORD)>& fnName);
    double ComputeCoefficient(int nGenerations, BOOL bByDepth);
    void NumberByDepth();
    void NumberDepthFirst(int nGenerations);
    BOOL FillCutPedigree(int nGenerations);

    // Per record number: the flags, and above them the held entry once visited.
    std::vector<DWORD> m_flags;
    static constexpr int ENTRY_SHIFT = 3;
    std::vector<CEntry> m_entries; // 0: the animal
    std::vector<DWORD> m_touched;  // records whose flags are set
    int m_nLastMethod = 0;
    // From SetLinkDepths: each record's place in m_links, where the animals that are
    // parents come first, by depth, and parents named past the table have places after it.
    std::vector<DWORD> m_positions;
    DWORD m_nFounderPlaces = 0; // the first places: parents without parents of their own
    // Per place: the mother's and the father's places (each NO_RECORD when unknown) and
    // the depth + 1 in one word, so that a table of a million animals takes 8 MB and the
    // part the walks read stays in the processor's caches. The walks only read it.
    struct CLinks {
        static constexpr int RECORD_BITS = 21; // holds NO_RECORD too
        static constexpr uint64_t RECORD_MASK = (uint64_t(1) << RECORD_BITS) - 1;
        uint64_t nBits;

        static CLinks Make(DWORD nMother, DWORD nFather, int nDepth)
        {
            return {uint64_t(nMother) | uint64_t(nFather) << RECORD_BITS |
                    uint64_t(uint32_t(nDepth + 1)) << (2 * RECORD_BITS)};
        }
        DWORD Mother() const { return DWORD(nBits & RECORD_MASK); }
        DWORD Father() const { return DWORD(nBits >> RECORD_BITS & RECORD_MASK); }
        int Depth() const { return int(nBits >> (2 * RECORD_BITS)) - 1; }
    };
    std::vector<CLinks> m_links;
    // The walk by generations: the entry held for each record of the table, in a small
    // open table whose slots belong to the walk that stamped them (none is cleared
    // between walks).
    struct CHeldSlot {
        DWORD nRecord;
        DWORD nStamp;
        int nEntry;
    };
    std::vector<CHeldSlot> m_held;
    DWORD m_nHeldStamp = 0;
    int m_nHeldCount = 0;
    void StartHeld();
    // The entry held for the record; nEntry (held now) when none was.
    int FindOrHold(DWORD nRecord, int nEntry);
    // The walk by generations: one generation's members.
    struct CMember {
        int nEntry;
        int nPlaces; // the places the entry fills in the generation
        int nSides;  // the sides of those places
    };
    std::vector<CMember> m_generation;
    std::vector<CMember> m_nextGeneration;
    const CItemVector* m_pLoopFreeMothers = nullptr; // null when no depths are known
    const CItemVector* m_pLoopFreeFathers = nullptr;
    // Kept between walks: the numbering of the held ancestors and the coefficient's
    // working memory.
    std::vector<int> m_numbers; // per entry
    std::vector<int> m_order;   // entries in number order
    std::vector<int> m_depthCounts;
    CNumberedPedigree m_pedigree;
    CInbreedingScratch m_scratch;
    CTabularScratch m_tabularScratch;
};
