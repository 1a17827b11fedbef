// Indexes sorted through a link after a change period: renaming a father moves his
// children in the index by the father's name, alone, among many changes, reverted, and
// with records deleted in the same period; every index then lists what a fresh rebuild
// lists.
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"

#include <gtest/gtest.h>

#include <functional>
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
