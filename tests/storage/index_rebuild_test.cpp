/*
 * Tests RebuildIndexes: that the indexes it fills hold the right records in the right order, and
 * that it reports shared columns, temporary files, busy state and progress as expected. A typical
 * test fills a register, registers indexes through CIndexSet, rebuilds them together and compares
 * each with OrderByComparingRecords, which works out the order record by record, or asks
 * IndexIsSound. CFreeMemory and CFailingTempFiles replace global function pointers that the
 * rebuild calls, so they must be alive while it runs; their destructors put the starting pointers
 * back. Expected orders are worked out after the rebuild, because fetching records brings them
 * into the cache and would change what is being tested.
 */
#include "fields/bool_field_match_data.h"
#include "fields/date_field_compare_data.h"
#include "fields/field_family_support.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/ref_field_compare_data.h"
#include "fields/ref_field_match_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "fields/time_of_day_field_compare_data.h"
#include "storage/index_rebuild.h"
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"
#include "tests/support/progress_recorder.h"
#include "tests/support/record_engine_ui_override.h"

#include <algorithm>

namespace {

// Counts how deep the engine's busy indicator is, in place of the user interface.
class CBusyCounter : public CRecordEngineUiOverride {
public:
    void BeginBusy() override { ++m_nDepth; }
    void EndBusy() override { --m_nDepth; }
    int m_nDepth = 0;
};

// A subset with no conditions takes every record only because m_bRelaxed is set; a default
// CEntMatchData without the flag takes none.
CEntMatchData Everything()
{
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    return all;
}

// The first key leads, and each later one decides only between records that tie on those before
// it. An empty list leaves the records in number order.
CEntCompareData Order(std::initializer_list<CFieldCompareData*> keys)
{
    CEntCompareData order;
    for (CFieldCompareData* pKey : keys)
        order.m_keys.Add(pKey);
    return order;
}

CFieldCompareData* ByName(BOOL bAscending = TRUE) { return new CTextFieldCompareData(a_str_name, bAscending, 0); }

// The direction goes to the link key; the key on the linked name stays ascending, so the two
// directions are not combined twice.
CFieldCompareData* ByFatherName(BOOL bAscending = TRUE)
{
    const CTextFieldCompareData name(a_str_name, TRUE, 0);
    return new CRefFieldCompareData(a_refanimal_father, bAscending, &name);
}

// The register's own indexes, rebuilt together.
struct CIndexSet {
    explicit CIndexSet(CReg& reg) : reg(reg) {}

    // Indexes stay in the order of the calls, so tests can reach them by position: list[4] is the
    // fifth one added. The subset defaults to the whole register.
    CRegIndex* Add(LPCTSTR pszName, const CEntCompareData& order, const CEntMatchData& subset = Everything())
    {
        CRegIndex* pIndex = new CRegIndex(pszName, nullptr, &reg, order, subset, 0, nullptr, 0);
        reg.AddIndex(pIndex);
        list.push_back(pIndex);
        return pIndex;
    }
    // All indexes go into one call, so that they can share a scan and their columns. No progress
    // or busy holder is passed; tests of those call RebuildIndexes themselves.
    CIndexRebuildReport Rebuild()
    {
        CIndexRebuildReport report;
        RebuildIndexes(list, nullptr, VALUES_CURRENT, nullptr, FALSE, &report);
        return report;
    }

    // Held by reference, so the register must outlive the set; the tests declare it first.
    CReg& reg;
    std::vector<CRegIndex*> list;
};

// Every temporary file of the rebuild fails at its first write or its first read.
struct CFailingTempFiles {
    explicit CFailingTempFiles(BOOL bWrites, BOOL bReads)
    {
        // The flags are static because the replaced global is a plain function pointer: the lambda
        // assigned to it may capture nothing and has to find its settings in static storage.
        s_bWrites = bWrites;
        s_bReads = bReads;
        g_pfnNewIndexTempFile = [] {
            auto pFile = std::make_unique<CFaultyFile>();
            // 1 fails the first write of each new file, and 0 leaves writing alone; the next line
            // does the same for reading.
            pFile->m_nFailWriteAt = s_bWrites ? 1 : 0;
            pFile->m_nFailReadAt = s_bReads ? 1 : 0;
            // The conversion is spelled out because the lambda's return type is deduced from this
            // expression and must be exactly that of the function pointer, a pointer to CFile and
            // not to CFaultyFile.
            return std::unique_ptr<CFile>(std::move(pFile));
        };
    }
    // Puts back the function found at program start, not the one in force before this object, so
    // two of these must not be nested.
    ~CFailingTempFiles() { g_pfnNewIndexTempFile = s_pfnPlain; }
    static BOOL s_bWrites;
    static BOOL s_bReads;
    static std::unique_ptr<CFile> (*const s_pfnPlain)();
};
BOOL CFailingTempFiles::s_bWrites = FALSE;
BOOL CFailingTempFiles::s_bReads = FALSE;
// Copied during static initialization, before a test can replace the global, so it keeps the
// normal function for the whole run.
std::unique_ptr<CFile> (*const CFailingTempFiles::s_pfnPlain)() = g_pfnNewIndexTempFile;

// The machine has this much physical memory free, as the rebuild sees it.
struct CFreeMemory {
    explicit CFreeMemory(ULONGLONG nBytes)
    {
        s_nBytes = nBytes;
        // The amount is read when the rebuild asks, not when the pointer is set. As above, the
        // lambda can capture nothing, hence the static s_nBytes.
        g_pfnIndexRebuildFreeMemory = [] { return s_nBytes; };
    }
    ~CFreeMemory() { g_pfnIndexRebuildFreeMemory = s_pfnReal; }
    static ULONGLONG s_nBytes;
    static ULONGLONG (*const s_pfnReal)();
};
ULONGLONG CFreeMemory::s_nBytes = 0;
ULONGLONG (*const CFreeMemory::s_pfnReal)() = g_pfnIndexRebuildFreeMemory;

// What the index must hold: the records its subset takes, in the order of its sort keys
// compared one record with another, records equal in every key in number order.
std::vector<DWORD> OrderByComparingRecords(CReg& reg, const CRegIndex& index)
{
    // Call this after the rebuild under test: the loop below fetches every allocated record, and a
    // link condition or link key may fetch linked ones too.
    std::vector<DWORD> numbers;
    const CRegMap& map = reg.GetAllocationMap();
    // Walks the allocated numbers upwards. A result of REG_MAP_NUMBERS or more means that none is
    // left, so an empty register gives an empty list.
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        if (index.GetSubset().Matches(*reg.GetEnt(n), &reg))
            numbers.push_back(n);
    }
    // The stable sort is what settles ties: the numbers were gathered in rising order, and records
    // equal in every key keep that order. A plain sort could leave them in any order and make
    // correct indexes fail.
    std::stable_sort(numbers.begin(), numbers.end(), [&](DWORD a, DWORD b) {
        // Equal records must give false here, as the sort needs a strict order; testing for <= 0
        // would break it.
        return index.GetSortOrder().Compare(*reg.GetEnt(a), *reg.GetEnt(b), &reg) < 0;
    });
    return numbers;
}

} // namespace

TEST(IndexRebuild, EveryIndexHoldsTheRecordsInTheOrderOfComparingThemOneByOne)
{
    CTestRegister t;
    GenerateRecords(t, 12000);
    // Texts that tie once folded, and empty ones.
    for (const char* pszName : {"abby", "ABBY", "Abby", "\xc9mile", "emile", "", "zo\xeb", "ZOE"})
        t.Add(pszName, 5);
    CIndexSet set(t.reg);
    // Given to one index below, so that an index over part of the register is built in the same
    // run as indexes over all of it.
    CEntMatchData mares;
    mares.m_conditions.Add(new CBOOLFieldMatchData(g_flag_u1, MATCH_MODE_VALUE, TRUE));
    set.Add("by-name", Order({ByName()}));
    set.Add("by-name-down", Order({ByName(FALSE)}));
    set.Add("by-name-end", Order({new CTextFieldCompareData(a_str_name, TRUE, TEXT_COMPARE_FROM_END)}));
    set.Add("by-notes-then-name", Order({new CTextFieldCompareData(g_str_u1, FALSE, 0), ByName()}));
    set.Add("by-father", Order({ByFatherName(FALSE), ByName()}));
    // With a single key, animals born on the same date tie, so this index also shows that ties
    // fall back to record numbers.
    set.Add("by-birth", Order({new CDateFieldCompareData(a_date_birth, TRUE)}));
    set.Add("by-time-down", Order({new CTimeOfDayFieldCompareData(g_tod_created, FALSE)}), mares);
    set.Add("by-count-then-time",
            Order({new CIntFieldCompareData(g_int_u1, TRUE), new CTimeOfDayFieldCompareData(g_tod_created, TRUE)}));
    set.Rebuild();
    for (CRegIndex* pIndex : set.list) {
        const std::vector<DWORD> expected = OrderByComparingRecords(t.reg, *pIndex);
        // The sizes are asserted before the entries, because the loop below would otherwise read
        // past the end of an index that is too short.
        ASSERT_EQ(size_t(pIndex->GetCount()), expected.size()) << pIndex->GetName();
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(pIndex->GetEntNo(int(i)), expected[i]) << pIndex->GetName() << " at " << i;
    }
}

// A link sorted by several fields of the linked record: the link columns of one link
// field read one array of links, and each takes its own ranks from it (the last one in
// the array's place).
TEST(IndexRebuild, ALinkSortedByEachOfSeveralLinkedFieldsOrdersByEach)
{
    CTestRegister t;
    GenerateRecords(t, 5000);
    // Keys on fields of the father, not of the animal itself; the link keys below are built from
    // them by address.
    const CIntFieldCompareData count(g_int_u1, TRUE);
    const CTimeOfDayFieldCompareData time(g_tod_created, TRUE);
    CIndexSet set(t.reg);
    set.Add("by-father-count", Order({new CRefFieldCompareData(a_refanimal_father, TRUE, &count), ByName()}));
    set.Add("by-father", Order({ByFatherName(FALSE)}));
    set.Add("by-father-time-then-father",
            Order({new CRefFieldCompareData(a_refanimal_father, FALSE, &time), ByFatherName(TRUE)}));
    set.Add("by-name", Order({ByName()}));
    // The father's name is sorted down in one index and up in another but makes one link column,
    // beside those for his count and his time. The name column behind it also serves the animals'
    // own names, so 3 link columns and 3 linked ones make 6.
    const CIndexRebuildReport report = set.Rebuild();
    // Three link columns over the father, and the linked columns of count, name and time.
    EXPECT_EQ(report.nColumns, 6);
    for (CRegIndex* pIndex : set.list) {
        const std::vector<DWORD> expected = OrderByComparingRecords(t.reg, *pIndex);
        ASSERT_EQ(size_t(pIndex->GetCount()), expected.size()) << pIndex->GetName();
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(pIndex->GetEntNo(int(i)), expected[i]) << pIndex->GetName() << " at " << i;
    }
}

TEST(IndexRebuild, IndexesRebuiltTogetherHoldWhatEachRebuiltAloneHolds)
{
    // Together the columns are ranked and the indexes sorted side by side; alone each
    // index has one column and one sort.
    for (int nRecords : {0, 1, 2, 37, 3000}) {
        CTestRegister t;
        GenerateRecords(t, nRecords);
        for (const char* pszName : {"abby", "ABBY", "", "zo\xeb"})
            t.Add(pszName, 5);
        CIndexSet set(t.reg);
        CEntMatchData mares;
        mares.m_conditions.Add(new CBOOLFieldMatchData(g_flag_u1, MATCH_MODE_VALUE, TRUE));
        set.Add("by-name", Order({ByName()}));
        set.Add("by-name-down", Order({ByName(FALSE)}), mares);
        set.Add("by-name-end", Order({new CTextFieldCompareData(a_str_name, FALSE, TEXT_COMPARE_FROM_END)}));
        set.Add("by-notes", Order({new CTextFieldCompareData(g_str_u1, TRUE, 0)}));
        set.Add("by-father", Order({ByFatherName(), ByName(FALSE)}));
        set.Add("by-birth", Order({new CDateFieldCompareData(a_date_birth, FALSE)}));
        set.Add("by-birth-then-name", Order({new CDateFieldCompareData(a_date_birth, TRUE), ByName()}), mares);
        set.Add("by-time", Order({new CTimeOfDayFieldCompareData(g_tod_created, TRUE)}));
        set.Add("by-count-down", Order({new CIntFieldCompareData(g_int_u1, FALSE)}));
        set.Add("by-count-then-time", Order({new CIntFieldCompareData(g_int_u1, TRUE),
                                             new CTimeOfDayFieldCompareData(g_tod_created, FALSE)}));
        set.Add("unsorted", Order({}));
        set.Rebuild();
        // The entries are copied out first, because the rebuilds that follow refill the same index
        // objects.
        std::vector<std::vector<DWORD>> together;
        for (CRegIndex* pIndex : set.list)
            together.push_back(IndexEntries(*pIndex));
        for (size_t k = 0; k < set.list.size(); ++k) {
            // A list of one index, with the other arguments left at their defaults. The indexes
            // are rebuilt one after another, each compared with its own saved entries.
            RebuildIndexes({set.list[k]});
            EXPECT_EQ(IndexEntries(*set.list[k]), together[k]) << nRecords << " " << set.list[k]->GetName();
        }
    }
}

TEST(IndexRebuild, RecordsPackedOrInTheCacheGiveTheSameIndexes)
{
    // Packed records are read ahead of the scan, and their columns filled side by side
    // once enough wait; those in the cache are used as they are, after the ones before
    // them.
    struct {
        const char* pszWhat;
        int nEvery;  // every nth record is brought into the cache before the rebuild
        int nFirsts; // and so are the first ones
    } cases[] = {{"as generated", 0, 0},
                 {"every fifth", 5, 0},
                 {"the first 5000", 0, 5000},
                 {"most", 2, 9000},
                 {"every thousandth", 1000, 0}};
    for (const auto& c : cases) {
        CTestRegister t;
        GenerateRecords(t, 9000);
        for (const char* pszName : {"abby", "ABBY", "", "zo\xeb"})
            t.Add(pszName, 5);
        // Must come before the loop below, whose GetEnt calls then decide which records are in the
        // cache when the rebuild starts.
        t.reg.TrimRecordCache(TRUE);
        const CRegMap& map = t.reg.GetAllocationMap();
        int nPosition = 0;
        for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1), ++nPosition) {
            // Positions count allocated records from 0, and the first test guards against dividing
            // by 0. In the case "most", 9,004 records exist: positions 0 to 8,999 are fetched as
            // first ones, then 9,000 and 9,002 as even ones, which leaves 9,001 and 9,003 packed.
            if ((c.nEvery > 0 && nPosition % c.nEvery == 0) || nPosition < c.nFirsts)
                t.reg.GetEnt(n);
        }
        CIndexSet set(t.reg);
        CEntMatchData mares;
        mares.m_conditions.Add(new CBOOLFieldMatchData(g_flag_u1, MATCH_MODE_VALUE, TRUE));
        set.Add("by-name", Order({ByName()}));
        set.Add("by-father", Order({ByFatherName(FALSE), ByName()}));
        set.Add("by-birth", Order({new CDateFieldCompareData(a_date_birth, TRUE)}), mares);
        set.Add("by-count-then-time", Order({new CIntFieldCompareData(g_int_u1, FALSE),
                                             new CTimeOfDayFieldCompareData(g_tod_created, TRUE)}));
        set.Rebuild();
        for (CRegIndex* pIndex : set.list)
            EXPECT_EQ(IndexEntries(*pIndex), OrderByComparingRecords(t.reg, *pIndex))
                << c.pszWhat << " " << pIndex->GetName();
    }
}

// The records' conditions are tested on the records read ahead, on other threads, where
// they reach nothing but the record; those that follow a link to the linked record's
// fields are tested by the scan, which may bring the linked records into the cache.
TEST(IndexRebuild, ConditionsOnLinkedRecordsTakeWhatTestingEachRecordTakes)
{
    const CTextFieldMatchData champion(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE,
                                       "champion");
    const CBOOLFieldMatchData flagged(g_flag_u1, MATCH_MODE_VALUE, TRUE);
    const CRefFieldMatchData fatherIsChampion(a_refanimal_father, MATCH_MODE_VALUE, &champion);
    const CRefFieldMatchData fatherIsFlagged(a_refanimal_father, MATCH_MODE_VALUE, &flagged);
    // Follows two links: the father's father is the record whose name is tested.
    const CRefFieldMatchData grandfatherIsChampion(a_refanimal_father, MATCH_MODE_VALUE, &fatherIsChampion);
    const CRefFieldMatchData noFather(a_refanimal_father, MATCH_MODE_NOT_SET);
    const CDynRefFieldMatchData sonOf40(a_refanimal_father, MATCH_MODE_VALUE, 40);
    const CTextFieldMatchData containsStar(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_CONTAINS | TEXT_MATCH_IGNORE_CASE,
                                           "star");
    const CIntFieldMatchData positive(g_int_u1, MATCH_MODE_VALUE, KIND_GREATER, 0);
    // The "or" entries set bRelaxed and the "and" ones do not. The star and champion pair appears
    // in both orders, since one condition needs just the record and the other has to wait for the
    // scan; neither order may change the result.
    struct {
        const char* pszName;
        std::vector<const CFieldMatchData*> conditions;
        BOOL bRelaxed;
    } indexes[] = {
        {"father-champion", {&fatherIsChampion}, FALSE},
        {"grandfather-champion", {&grandfatherIsChampion}, FALSE},
        {"flagged-and-father-champion", {&flagged, &fatherIsChampion}, FALSE},
        {"star-or-father-champion", {&containsStar, &fatherIsChampion}, TRUE},
        {"father-champion-or-star", {&fatherIsChampion, &containsStar}, TRUE},
        {"star", {&containsStar}, FALSE},
        {"positive-and-father-flagged", {&positive, &fatherIsFlagged}, FALSE},
        {"no-father-or-son-of-40", {&noFather, &sonOf40}, TRUE},
        {"flagged", {&flagged}, FALSE},
    };
    struct {
        const char* pszWhat;
        int nEvery; // every nth record is brought into the cache before the rebuild
    } cases[] = {{"packed", 0}, {"every third in the cache", 3}, {"all in the cache", 1}};
    for (const auto& c : cases) {
        CTestRegister t;
        GenerateRecords(t, 9000);
        t.reg.TrimRecordCache(TRUE);
        const CRegMap& map = t.reg.GetAllocationMap();
        int nPosition = 0;
        // Here 0 leaves every record packed, 3 fetches positions 0, 3, 6 and so on, and 1 fetches
        // them all.
        for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1), ++nPosition) {
            if (c.nEvery > 0 && nPosition % c.nEvery == 0)
                t.reg.GetEnt(n);
        }
        CIndexSet set(t.reg);
        for (const auto& index : indexes) {
            CEntMatchData subset;
            subset.m_bRelaxed = index.bRelaxed;
            // Each subset gets its own clones, because the conditions above are const and shared:
            // fatherIsChampion alone stands in four of the indexes, and all are built again for
            // each case.
            for (const CFieldMatchData* pCondition : index.conditions)
                subset.m_conditions.Add(static_cast<CFieldMatchData*>(pCondition->Clone()));
            set.Add(index.pszName, Order({ByName()}), subset);
        }
        set.Rebuild();
        for (CRegIndex* pIndex : set.list) {
            // These two bounds make sure that the condition takes some records and refuses others;
            // an empty or full index could match the expected list without testing the condition.
            EXPECT_GT(pIndex->GetCount(), 0) << c.pszWhat << " " << pIndex->GetName();
            EXPECT_LT(pIndex->GetCount(), 9000) << c.pszWhat << " " << pIndex->GetName();
            EXPECT_EQ(IndexEntries(*pIndex), OrderByComparingRecords(t.reg, *pIndex))
                << c.pszWhat << " " << pIndex->GetName();
        }
    }
}

TEST(IndexRebuild, OneScanBuildsEveryIndexInOrder)
{
    CTestRegister t;
    GenerateRecords(t, 3000);
    // Names that differ only in case and accents sort as the records compare them.
    for (const char* pszName : {"abby", "ABBY", "Abby", "\xc9mile", "emile", ""})
        t.Add(pszName, 5);
    CIndexSet set(t.reg);
    CEntMatchData mares;
    mares.m_conditions.Add(new CBOOLFieldMatchData(g_flag_u1, MATCH_MODE_VALUE, TRUE));
    set.Add("by-name", Order({ByName()}));
    set.Add("by-name-down", Order({ByName(FALSE)}));
    set.Add("by-father", Order({ByFatherName(), ByName()}));
    set.Add("by-birth-down", Order({new CDateFieldCompareData(a_date_birth, FALSE), ByName()}));
    set.Add("by-count", Order({new CIntFieldCompareData(g_int_u1, TRUE)}), mares);
    set.Add("unsorted", Order({}));
    // No free memory makes the record sets go to files; it has to be in force before the rebuild
    // starts.
    CFreeMemory scarce(0);
    const CIndexRebuildReport report = set.Rebuild();
    for (CRegIndex* pIndex : set.list)
        EXPECT_TRUE(IndexIsSound(t.reg, *pIndex));
    // Name (both ways and for the fathers), birth date, count, the father link.
    EXPECT_EQ(report.nColumns, 4);
    // One file for each of the six indexes. None is needed for the sorted entries, as 3,006 is
    // below the 10,000 from which they are written out.
    EXPECT_EQ(report.nRecordSetFiles, 6);
    EXPECT_EQ(report.nSortedFiles, 0);
    EXPECT_FALSE(report.bRebuiltInMemory);
    EXPECT_EQ(set.list[0]->GetCount(), 3006);
    // The fifth index, by-count, is the one restricted to flagged records.
    EXPECT_LT(set.list[4]->GetCount(), 3006);
}

TEST(IndexRebuild, RecordsWithoutTheFirstKeyComeLastInBothDirections)
{
    for (BOOL bAscending : {TRUE, FALSE}) {
        CTestRegister t;
        CIndexSet set(t.reg);
        // Counts 3, none, 1, none, 2; the ones without a count are ordered by name.
        const DWORD nThree = t.Add("c", 3);
        // "b" is added before "a", so finding "a" first among the records without a count shows
        // that the name key ordered them and not their numbers.
        const DWORD nNoneB = t.Add("b");
        const DWORD nOne = t.Add("e", 1);
        const DWORD nNoneA = t.Add("a");
        const DWORD nTwo = t.Add("d", 2);
        // Only the count changes direction. The name key ascends both times, which is why both
        // expected lists end in nNoneA, nNoneB.
        CRegIndex* pIndex = set.Add("by-count", Order({new CIntFieldCompareData(g_int_u1, bAscending), ByName()}));
        set.Rebuild();
        const std::vector<DWORD> expected = bAscending ? std::vector<DWORD>{nOne, nTwo, nThree, nNoneA, nNoneB}
                                                       : std::vector<DWORD>{nThree, nTwo, nOne, nNoneA, nNoneB};
        EXPECT_EQ(IndexEntries(*pIndex), expected) << bAscending;
        EXPECT_TRUE(IndexIsSound(t.reg, *pIndex));
    }
}

TEST(IndexRebuild, EmptyConditionsTakeEverythingOnlyWithTheMatchAllFlag)
{
    CTestRegister t;
    GenerateRecords(t, 40);
    CIndexSet set(t.reg);
    CRegIndex* pAll = set.Add("all", Order({ByName()}));
    // The default subset has neither conditions nor the flag, unlike the one from Everything()
    // used for the index above.
    CRegIndex* pNone = set.Add("none", Order({ByName()}), CEntMatchData());
    set.Rebuild();
    EXPECT_EQ(pAll->GetCount(), 40);
    EXPECT_EQ(pNone->GetCount(), 0);
}

TEST(IndexRebuild, IndexesOfTwoDirectionsShareOneColumn)
{
    CTestRegister t;
    GenerateRecords(t, 500);
    CIndexSet set(t.reg);
    CRegIndex* pUp = set.Add("up", Order({ByName()}));
    CRegIndex* pDown = set.Add("down", Order({ByName(FALSE)}));
    EXPECT_EQ(set.Rebuild().nColumns, 1);
    std::vector<DWORD> down = IndexEntries(*pDown);
    std::vector<DWORD> up = IndexEntries(*pUp);
    // Neighbours are compared in each list, rather than one list with the other reversed, because
    // equal names stay in number order in both directions. One loop serves both, as both indexes
    // take all 500 records.
    for (size_t i = 1; i < up.size(); ++i) {
        EXPECT_LE(t.reg.GetEnt(up[i - 1])
                      ->GetTextField(a_str_name)
                      .CompareNoCase(t.reg.GetEnt(up[i])->GetTextField(a_str_name)),
                  0);
        EXPECT_GE(t.reg.GetEnt(down[i - 1])
                      ->GetTextField(a_str_name)
                      .CompareNoCase(t.reg.GetEnt(down[i])->GetTextField(a_str_name)),
                  0);
    }
}

TEST(IndexRebuild, LargeIndexesWaitInTemporaryFilesWhenMemoryIsShort)
{
    // 9,999 entries stay in memory; 10,000 go to a file and come back.
    for (int nRecords : {9999, 10000}) {
        CTestRegister t;
        GenerateRecords(t, nRecords);
        CIndexSet set(t.reg);
        CRegIndex* pIndex = set.Add("by-name", Order({ByName()}));
        CFreeMemory scarce(0);
        const CIndexRebuildReport report = set.Rebuild();
        // The limit concerns the sorted entries. The record set goes to a file for both sizes, as
        // the next check shows.
        EXPECT_EQ(report.nSortedFiles, nRecords > 9999 ? 1 : 0) << nRecords;
        EXPECT_EQ(report.nRecordSetFiles, 1);
        EXPECT_TRUE(IndexIsSound(t.reg, *pIndex));
    }
}

TEST(IndexRebuild, IndexesThatFitInMemoryStayThere)
{
    // Two indexes of 12,000 records hold about 100,000 bytes of record sets and numbers,
    // which fit in four times as much free memory, and not in a quarter of it.
    struct {
        // The entries alone take 2 indexes x 12,000 records x 4 bytes = 96,000 bytes. With 400,000
        // bytes free no file is expected; with 100,000 both indexes use one for the record set and
        // one for the entries.
        ULONGLONG nFree;
        int nFiles;
    } cases[] = {{400000, 0}, {100000, 2}};
    for (const auto& c : cases) {
        CTestRegister t;
        GenerateRecords(t, 12000);
        CIndexSet set(t.reg);
        set.Add("by-name", Order({ByName()}));
        set.Add("by-father", Order({ByFatherName(), ByName()}));
        CFreeMemory free(c.nFree);
        const CIndexRebuildReport report = set.Rebuild();
        EXPECT_EQ(report.nRecordSetFiles, c.nFiles) << c.nFree;
        EXPECT_EQ(report.nSortedFiles, c.nFiles) << c.nFree;
        for (CRegIndex* pIndex : set.list) {
            EXPECT_EQ(pIndex->GetCount(), 12000);
            EXPECT_TRUE(IndexIsSound(t.reg, *pIndex));
        }
    }
}

TEST(IndexRebuild, TemporaryFilesThatFailLoseNothing)
{
    struct {
        BOOL bWrites;
        BOOL bReads;
    } cases[] = {{TRUE, FALSE}, {FALSE, TRUE}};
    for (const auto& c : cases) {
        CTestRegister t;
        GenerateRecords(t, 12000);
        CIndexSet set(t.reg);
        set.Add("by-name", Order({ByName()}));
        set.Add("by-father", Order({ByFatherName(), ByName()}));
        // Declared outside the block so that it outlives the two overrides, which end before the
        // indexes are checked.
        CIndexRebuildReport report;
        {
            CFreeMemory scarce(0);
            CFailingTempFiles failing(c.bWrites, c.bReads);
            report = set.Rebuild();
        }
        // Unwritten files keep their data in memory; unreadable ones make the rebuild
        // start again without files.
        EXPECT_EQ(report.nRecordSetFiles, 0);
        EXPECT_EQ(report.nSortedFiles, 0);
        // A failed write is absorbed without starting over, so the flag is expected only in the
        // case where reading fails.
        EXPECT_EQ(report.bRebuiltInMemory, c.bReads);
        for (CRegIndex* pIndex : set.list) {
            EXPECT_EQ(pIndex->GetCount(), 12000);
            EXPECT_TRUE(IndexIsSound(t.reg, *pIndex));
        }
    }
}

TEST(IndexRebuild, ABusyIndicatorFrom200Records)
{
    for (int nRecords : {199, 200}) {
        CTestRegister t;
        GenerateRecords(t, nRecords);
        CIndexSet set(t.reg);
        set.Add("by-name", Order({ByName()}));
        // Must outlive pWait, whose end calls EndBusy on it; the inner block sees to that.
        CBusyCounter busy;
        {
            std::unique_ptr<CBusyIndicator> pWait;
            RebuildIndexes(set.list, nullptr, VALUES_CURRENT, &pWait);
            EXPECT_EQ(pWait != nullptr, nRecords == 200) << nRecords;
            // The indicator is still on after the rebuild returns, because it was handed to pWait;
            // it goes off when the block ends.
            EXPECT_EQ(busy.m_nDepth, nRecords == 200 ? 1 : 0) << nRecords;
        }
        EXPECT_EQ(busy.m_nDepth, 0) << "the holder ends it";
    }
}

TEST(IndexRebuild, LinksIntoAnotherRegisterSortByTheLinkedRecords)
{
    CTestDatabase db(300);
    // Notes on animals 299 down to 0 by step 7, and one on no animal.
    std::vector<DWORD> notes;
    // Gives 43 notes, on animals 299, 292 and so on down to 5, so note numbers rise while animal
    // numbers fall. The counter is signed because the loop ends when it drops below 0.
    for (int n = 299; n >= 0; n -= 7)
        notes.push_back(db.AddNote("note", DWORD(n)));
    const DWORD nLoose = db.AddNote("loose", NO_RECORD);
    const CTextFieldCompareData name(a_str_name, TRUE, 0);
    CIndexSet set(db.Notes());
    // In the notes register this field is the link to the animal, and the name key reads the
    // animals register. The order is descending, yet the note without an animal must still come
    // last, as a missing first key does in both directions.
    CRegIndex* pIndex = set.Add("by-animal", Order({new CRefFieldCompareData(a_refanimal_father, FALSE, &name)}));
    set.Rebuild();
    EXPECT_TRUE(IndexIsSound(db.Notes(), *pIndex));
    ASSERT_EQ(pIndex->GetCount(), int(notes.size()) + 1);
    EXPECT_EQ(pIndex->GetEntNo(pIndex->GetCount() - 1), nLoose);
}

TEST(IndexRebuild, ProgressAdvancesByRecordsAndIndexes)
{
    CTestRegister t;
    GenerateRecords(t, 250);
    CIndexSet set(t.reg);
    set.Add("a", Order({ByName()}));
    set.Add("b", Order({ByName(FALSE)}));
    CProgressRecorder progress;
    // Starting at 7 and not 0 shows that the rebuild advances from the current position. The
    // shared scan counts its 250 records once and each of the two indexes adds 250, so it ends at
    // 757, well inside the range.
    progress.SetRange(7, 10000);
    RebuildIndexes(set.list, &progress);
    // One per record scanned, the register's count per index.
    EXPECT_EQ(progress.m_nPos, 7 + 250 + 2 * 250);
}
