// Indexes sorted through a link after a change period: renaming a father moves his
// children in the index by the father's name, alone, among many changes, reverted, and
// with records deleted in the same period, and so do periods of random renames, new
// fathers and deletions; every index then lists what a fresh rebuild lists.
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"

#include <gtest/gtest.h>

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
