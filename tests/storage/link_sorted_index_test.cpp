// Indexes sorted through a link after a change period: renaming a father moves his
// children in the index by the father's name, alone, among many changes, reverted, and
// with records deleted in the same period, and so do periods of random renames, new
// fathers and deletions; every index then lists what a fresh rebuild lists. Records
// inserted one by one into an index sorted through a link, or a link of a link, stand
// where a rebuild puts them, whichever link is missing.
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/ref_field_compare_data.h"
#include "fields/text_field_compare_data.h"
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Record 33 is the father of 66 and 67, record 20 of 40 and 41.
constexpr DWORD kFather = 33;
constexpr DWORD kOtherFather = 20;

void Rename(CReg& reg, DWORD nRecord, const char* pszName)
{
    CEnt* pCopy = reg.LoadEntForEdit(nRecord);
    pCopy->SetTextField(a_str_name, pszName);
    reg.CommitEditedEnt(pCopy);
}

std::vector<DWORD> RebuiltEntries(CReg& reg, const CRegIndex& index)
{
    CRegIndex fresh("rebuilt", nullptr, &reg, index.GetSortOrder(), index.GetSubset(), index.m_nInternal);
    fresh.BuildFrom(nullptr);
    return IndexEntries(fresh);
}

struct LinkSortedCase {
    const char* pszName;
    // Cache limit 0 pages every pre-change version out.
    int nCacheLimit;
    BOOL bCommit;
    std::function<void(CReg&)> change;
};

const LinkSortedCase kCases[] = {
    {"father renamed to sort first", 1000, TRUE, [](CReg& reg) { Rename(reg, kFather, "AAA first"); }},
    {"father renamed to sort last", 1000, TRUE, [](CReg& reg) { Rename(reg, kFather, "zzz last"); }},
    {"father renamed, versions paged", 0, TRUE, [](CReg& reg) { Rename(reg, kFather, "zzz last"); }},
    {"father renamed, reverted", 1000, FALSE, [](CReg& reg) { Rename(reg, kFather, "zzz last"); }},
    {"father renamed among many changes", 1000, TRUE,
     [](CReg& reg) {
         Rename(reg, kFather, "zzz last");
         for (DWORD n = 1; n <= 30; ++n)
             Rename(reg, 50 + n, ("Batch " + std::to_string(n)).c_str());
     }},
    {"father renamed, then deleted", 1000, TRUE,
     [](CReg& reg) {
         Rename(reg, kFather, "zzz last");
         reg.DeleteEnt(kFather, NO_RECORD);
     }},
    {"father renamed, then another father deleted", 1000, TRUE,
     [](CReg& reg) {
         Rename(reg, kFather, "zzz last");
         Rename(reg, 40, "zzz child");
         reg.DeleteEnt(kOtherFather, NO_RECORD);
     }},
    {"two fathers renamed, one deleted, versions paged", 0, TRUE,
     [](CReg& reg) {
         Rename(reg, kOtherFather, "AAA first");
         Rename(reg, kFather, "zzz last");
         reg.DeleteEnt(kOtherFather, NO_RECORD);
     }},
};

} // namespace

TEST(LinkSortedIndex, EveryIndexListsWhatARebuildListsAfterThePeriod)
{
    for (const LinkSortedCase& entry : kCases) {
        CTestDatabase db(100);
        db.AddIndexes();
        db.EnterBackReferences();
        CReg& reg = db.Animals();
        ASSERT_EQ(reg.GetEnt(66)->GetRefField(a_refanimal_father), kFather);
        ASSERT_EQ(reg.GetEnt(40)->GetRefField(a_refanimal_father), kOtherFather);
        reg.SetCacheLimits(entry.nCacheLimit, entry.nCacheLimit / 2);
        db.doc.BeginChange(0);
        entry.change(reg);
        db.doc.EndChange(entry.bCommit);
        for (int i = 0; i < reg.GetIndexCount(); ++i) {
            const CRegIndex& index = *reg.GetIndex(i);
            EXPECT_EQ(IndexEntries(index), RebuiltEntries(reg, index)) << entry.pszName << ": " << index.GetName();
        }
    }
}

TEST(LinkSortedIndex, PeriodsOfRandomChangesLeaveEveryIndexAsARebuildListsIt)
{
    constexpr int kAnimals = 200;
    for (unsigned nSeed = 0; nSeed < 30; ++nSeed) {
        std::mt19937 random(nSeed);
        CTestDatabase db(kAnimals);
        db.AddIndexes();
        db.EnterBackReferences();
        CReg& reg = db.Animals();
        const int nCacheLimit = nSeed % 3 == 0 ? 0 : 1000;
        reg.SetCacheLimits(nCacheLimit, nCacheLimit / 2);
        for (int nPeriod = 0; nPeriod < 6; ++nPeriod) {
            // Mostly a few changes, sometimes enough for a full refresh.
            const BOOL bCommit = random() % 4 != 0;
            const int nChanges = 1 + int(random() % (random() % 3 == 0 ? 40 : 4));
            std::string strLog;
            // A record that became a father in this period is not deleted in it: its new
            // children are not yet among its back references.
            std::set<DWORD> newFathers;
            db.doc.BeginChange(0);
            for (int i = 0; i < nChanges; ++i) {
                const DWORD n = random() % DWORD(kAnimals);
                if (!reg.IsAllocated(n))
                    continue;
                // A deletion is not undone by a revert.
                if (bCommit && random() % 8 == 0 && newFathers.count(n) == 0) {
                    reg.DeleteEnt(n, NO_RECORD);
                    strLog += " delete " + std::to_string(n);
                    continue;
                }
                CEnt* pCopy = reg.LoadEntForEdit(n);
                if (random() % 3 == 0) {
                    const DWORD nFather = random() % DWORD(kAnimals);
                    if (nFather != n && reg.IsAllocated(nFather)) {
                        pCopy->SetRefField(a_refanimal_father, nFather);
                        newFathers.insert(nFather);
                        strLog += " father " + std::to_string(n) + "<-" + std::to_string(nFather);
                    }
                } else {
                    // Unique names: equal keys may stand in any order in an immediate index.
                    CString strName;
                    strName.Format("N%03u %d %d", unsigned(random() % 1000), nPeriod, i);
                    pCopy->SetTextField(a_str_name, strName);
                    strLog += " rename " + std::to_string(n);
                }
                reg.CommitEditedEnt(pCopy);
            }
            db.doc.EndChange(bCommit);
            for (int i = 0; i < reg.GetIndexCount(); ++i) {
                const CRegIndex& index = *reg.GetIndex(i);
                ASSERT_EQ(IndexEntries(index), RebuiltEntries(reg, index))
                    << "seed " << nSeed << ", period " << nPeriod << (bCommit ? " committed:" : " reverted:") << strLog
                    << ", " << index.GetName();
            }
        }
    }
}

namespace {

// A sort order through the father (bGrandfather: through the father's father) to the
// name, in one direction, then by the name in the other when bThenName.
CEntCompareData ThroughFathers(BOOL bGrandfather, BOOL bAscending, BOOL bThenName)
{
    const CTextFieldCompareData name(a_str_name, bAscending, 0);
    const CRefFieldCompareData fathersName(a_refanimal_father, bAscending, &name);
    CEntCompareData order;
    if (bGrandfather)
        order.m_keys.Add(new CRefFieldCompareData(a_refanimal_father, bAscending, &fathersName));
    else
        order.m_keys.Add(static_cast<CFieldCompareData*>(fathersName.Clone()));
    if (bThenName)
        order.m_keys.Add(new CTextFieldCompareData(a_str_name, !bAscending, 0));
    return order;
}

// Animals whose links go missing at each level: without a father, with a father who has
// none, with a father whose father (or who himself) has no name, and with named
// fathers and grandfathers; the kinds alternate, so that a rebuild's ties in number
// order mix them.
void AddFamilies(CTestRegister& t, int nPups)
{
    auto add = [&t](const char* pszName, DWORD nFather) {
        CTestRecord* p = t.NewRecord();
        if (pszName != nullptr)
            p->SetTextField(a_str_name, pszName);
        if (nFather != NO_RECORD)
            p->SetRefField(a_refanimal_father, nFather);
        return t.reg.AddRecord(p);
    };
    const DWORD nNamed = add("Grandsire B", NO_RECORD);
    const DWORD nOtherNamed = add("Grandsire A", NO_RECORD);
    const DWORD nNameless = add(nullptr, NO_RECORD);
    const DWORD fathers[] = {NO_RECORD,
                             add("Sire 1", nNamed),
                             add("Sire 3", NO_RECORD),
                             add("Sire 2", nOtherNamed),
                             NO_RECORD,
                             add("Sire 4", nNameless),
                             add("Sire 5", NO_RECORD),
                             nNameless,
                             add("Sire 0", nNamed)};
    for (int n = 0; n < nPups; ++n) {
        CString strName;
        strName.Format("Pup %03d", (n * 37) % 1000);
        add(strName, fathers[size_t(n) % std::size(fathers)]);
    }
}

} // namespace

TEST(LinkSortedIndex, RecordsInsertedOneByOneStandWhereARebuildPutsThem)
{
    CTestDatabase db;
    AddFamilies(db.animals, 40);
    CReg& reg = db.Animals();
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    for (const BOOL bGrandfather : {TRUE, FALSE}) {
        for (const BOOL bAscending : {TRUE, FALSE}) {
            for (const BOOL bThenName : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message()
                             << (bGrandfather ? "father's father" : "father") << "'s name, "
                             << (bAscending ? "ascending" : "descending") << (bThenName ? ", then the name" : ""));
                const CEntCompareData order = ThroughFathers(bGrandfather, bAscending, bThenName);
                CRegIndex rebuilt("rebuilt", nullptr, &reg, order, all, 0);
                rebuilt.BuildFrom(nullptr);
                const std::vector<DWORD> expected = IndexEntries(rebuilt);
                ASSERT_EQ(expected.size(), size_t(reg.GetAllocationMap().GetCount()));
                // In number order: records with equal keys follow each other as a rebuild
                // leaves them.
                CRegIndex inserted("inserted", nullptr, &reg, order, all, 0);
                const CRegMap& map = reg.GetAllocationMap();
                for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1))
                    inserted.InsertRecord(n);
                EXPECT_EQ(IndexEntries(inserted), expected);
                // Taken out and put back in a scrambled order: every record is found where
                // it stands.
                std::vector<DWORD> scrambled = expected;
                std::mt19937 random(7);
                std::shuffle(scrambled.begin(), scrambled.end(), random);
                for (const DWORD n : scrambled) {
                    ASSERT_TRUE(rebuilt.RemoveRecord(n)) << "record " << n << " not found";
                    rebuilt.InsertRecord(n);
                }
                EXPECT_TRUE(IndexIsSound(reg, rebuilt));
                for (const DWORD n : expected) {
                    const int nAt = rebuilt.FindPosition(n);
                    EXPECT_TRUE(nAt >= 0 && rebuilt.GetEntNo(nAt) == n) << "record " << n;
                }
                // With the name after the link every key is distinct: the order is the
                // rebuild's whatever the order of the inserts.
                if (bThenName) {
                    EXPECT_EQ(IndexEntries(rebuilt), expected);
                }
            }
        }
    }
}
