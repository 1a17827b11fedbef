// A register's index set on its own: indexes over a register's records, kept, found,
// told of changes and verified by a set that is not the register's.
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/text_field_compare_data.h"
#include "storage/reg_index.h"
#include "storage/reg_index_set.h"
#include "tests/storage/reg_test_types.h"

namespace {

// An empty condition set that is relaxed admits every record, so an index built with it leaves
// none out. Without the flag an empty set would match nothing.
CEntMatchData AllRecords()
{
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    return all;
}

// Twenty records counted 0..19 leave five for CountAtLeast(15): 15 to 19.
CEntMatchData CountAtLeast(int nLow)
{
    CEntMatchData condition;
    condition.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 5, nLow));
    return condition;
}

// Twenty records counted 0..19; an immediate index by name and a deferred one by count,
// both in a set of their own.
class IndexSet : public ::testing::Test {
protected:
    IndexSet()
    {
        // The records go in before the indexes are built, since BuildFrom(nullptr) takes what the
        // register holds at that moment.
        for (int i = 0; i < 20; ++i) {
            CString strName;
            strName.Format("Rec%02d", i);
            t.Add(strName, i);
        }
        CEntCompareData byName;
        byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
        CEntCompareData byCount;
        byCount.m_keys.Add(new CIntFieldCompareData(g_int_u1, TRUE));
        pByName = new CRegIndex("d-ByName", nullptr, &t.reg, byName, AllRecords(), 1);
        pByCount = new CRegIndex("s-by-count", nullptr, &t.reg, byCount, AllRecords(), 0);
        EXPECT_EQ(set.Add(pByName), 0);
        EXPECT_EQ(set.Add(pByCount), 1);
        pByName->BuildFrom(nullptr);
        pByCount->BuildFrom(nullptr);
    }
    // The body of a destructor runs before the members go, so the set is emptied while the
    // register its indexes point to still exists.
    ~IndexSet() override { set.RemoveAll(); }

    CTestRegister t;
    CRegIndexSet set;
    CRegIndex* pByName = nullptr;
    CRegIndex* pByCount = nullptr;
};

TEST_F(IndexSet, IndexesAreFoundByNameWhateverTheirCaseAndRemovedByName)
{
    EXPECT_EQ(set.FindByName("D-BYNAME"), pByName);
    EXPECT_EQ(set.FindByName("s-by-count"), pByCount);
    EXPECT_EQ(set.FindByName("s-by-coun"), nullptr);
    EXPECT_EQ(set.FindByName(""), nullptr);
    EXPECT_FALSE(set.RemoveByName("no-such-index", TRUE));
    EXPECT_FALSE(set.RemoveByName(nullptr, TRUE));
    EXPECT_TRUE(set.RemoveByName("D-byname", FALSE));
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetAt(0), pByCount);
    // A record type's first index has the empty name: only removed when allowed.
    CEntCompareData byCount;
    byCount.m_keys.Add(new CIntFieldCompareData(g_int_u1, TRUE));
    set.Add(new CRegIndex("", nullptr, &t.reg, byCount, AllRecords()));
    EXPECT_FALSE(set.RemoveByName("", FALSE));
    EXPECT_TRUE(set.RemoveByName("", TRUE));
    // Only pByCount is left here, so the first call has something to remove and answers TRUE; the
    // second finds an empty set.
    EXPECT_TRUE(set.RemoveAll());
    EXPECT_FALSE(set.RemoveAll());
    EXPECT_EQ(set.GetCount(), 0);
}

TEST_F(IndexSet, TheBestIndexIsTheOneSortedByTheFieldWithTheSmallestRange)
{
    // Neither answer leaves nSize as it was: 5 for the counts 15 to 19, and 0 where no index is
    // sorted by the field.
    int nSize = -1;
    EXPECT_EQ(set.FindBest(g_int_u1, CountAtLeast(15), nSize), pByCount);
    EXPECT_EQ(nSize, 5);
    EXPECT_EQ(set.FindBest(a_date_birth, CountAtLeast(15), nSize), nullptr);
    EXPECT_EQ(nSize, 0);
}

TEST_F(IndexSet, AChangeReachesTheImmediateOrTheDeferredIndexesByItsKind)
{
    const DWORD nRecord = t.Add("Rec20", 20);
    // The rows build on each other: kind 3 puts the record into pByName alone (21 and 20), then
    // kind 4 into pByCount, while pByName keeps its 21.
    struct {
        int nKind;
        int nByName;
        int nByCount;
    } cases[] = {{3, 21, 20}, {4, 21, 21}};
    for (const auto& c : cases) {
        set.NotifyOfChange(nRecord, c.nKind, 0, VALUES_CURRENT);
        EXPECT_EQ(pByName->GetCount(), c.nByName) << c.nKind;
        EXPECT_EQ(pByCount->GetCount(), c.nByCount) << c.nKind;
    }
    // Kind 2 takes the record out of both indexes in one call.
    EXPECT_TRUE(set.NotifyOfChange(nRecord, 2, 1, VALUES_CURRENT));
    EXPECT_EQ(pByName->GetCount(), 20);
    EXPECT_EQ(pByCount->GetCount(), 20);
}

TEST_F(IndexSet, TheVerificationWalksEveryIndexAndAsksForARebuildOfOneNamingNoRecord)
{
    BOOL bRebuild = TRUE;
    int nSteps = 0;
    while (set.VerifyStep(bRebuild)) {
        EXPECT_FALSE(bRebuild);
        ++nSteps;
    }
    EXPECT_FALSE(bRebuild);
    EXPECT_EQ(nSteps, 2);
    EXPECT_FALSE(set.VerifyStep(bRebuild));
    // A record deleted behind the set's back is still listed in its indexes.
    ASSERT_TRUE(t.reg.DeleteEnt(3, NO_RECORD));
    // The finished walk keeps answering FALSE until it is reset.
    set.ResetVerify();
    int nRebuilds = 0;
    while (set.VerifyStep(bRebuild))
        nRebuilds += bRebuild ? 1 : 0;
    // The call that ends the walk writes the flag too, so it is counted once more after the loop.
    // Record 3 stands in both indexes, hence two.
    nRebuilds += bRebuild ? 1 : 0;
    EXPECT_EQ(nRebuilds, 2);
}

} // namespace
