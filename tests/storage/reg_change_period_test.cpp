// The change period of a register on its own, run through its class directly: no
// document begins it or ends it, and the register comes out of a revert exactly as it
// went in and out of a commit with its back references, indexes and history lines.
#include "platform/core/scope_exit.h"
#include "storage/reg_change_period.h"
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"
#include "tests/storage/reg_test_types.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kLoneRecords = 600;

// Every step of ending the period, as the document runs them over its registers.
void EndPeriod(CRegChangePeriod& period, BOOL bCommit)
{
    for (int nStep = 0; nStep <= 5; ++nStep)
        period.EndStep(bCommit, nStep, nullptr);
}

Bytes Store(CReg& reg)
{
    return StoreToBytes([&](CArchive& ar) { reg.Serialize(ar); });
}

// A register of generated records whose links stand in their targets' back references,
// with an immediate index by name and a deferred one by count; its pre-change versions
// stay in memory (without a document there is no paging file).
struct CLoneRegister {
    explicit CLoneRegister(BOOL bHistory = FALSE) : t(TRUE, bHistory)
    {
        GenerateLinkedRecordsWithIndexes(t, kLoneRecords, FALSE);
        reg.SetCacheLimits(2 * kLoneRecords, kLoneRecords);
    }

    // Updates the count and the father of every fifth record, edits record 5 a second
    // time and adds two records with a father; answers the number of the first new one.
    DWORD Change()
    {
        for (DWORD n = 0; n < DWORD(kLoneRecords); n += 5) {
            CEnt* pCopy = reg.LoadEntForEdit(n);
            pCopy->SetIntField(g_int_u1, int(n) * 3 + 1);
            pCopy->SetRefField(a_refanimal_father, (n + 11) % kLoneRecords);
            reg.CommitEditedEnt(pCopy);
        }
        CEnt* pAgain = reg.LoadEntForEdit(5);
        pAgain->SetIntField(g_int_u1, 4);
        reg.CommitEditedEnt(pAgain);
        DWORD nFirst = NO_RECORD;
        for (const char* pszName : {"Newcomer A", "Newcomer B"}) {
            CEnt* pNew = reg.AddNewEnt(nullptr, nullptr);
            pNew->SetTextField(a_str_name, pszName);
            pNew->SetRefField(a_refanimal_father, 7);
            reg.InsertEnt(pNew);
            if (nFirst == NO_RECORD)
                nFirst = DWORD(pNew->GetRecordNumber());
        }
        return nFirst;
    }

    CTestRegister t;
    CReg& reg = t.reg;
};

constexpr int kLoneUpdated = kLoneRecords / 5;

int Occurrences(const std::string& strText, const std::string& strPart)
{
    int nCount = 0;
    for (size_t i = strText.find(strPart); i != std::string::npos; i = strText.find(strPart, i + 1))
        ++nCount;
    return nCount;
}

} // namespace

TEST(RegChangePeriod, ARegisterOnItsOwnRevertsAPeriodToExactlyWhatItWas)
{
    CLoneRegister lone;
    CReg& reg = lone.reg;
    ASSERT_EQ(reg.GetDocument(), nullptr);
    const Bytes before = Store(reg);
    const int nNextBefore = reg.GetAllocationMap().GetNextNumber();
    CRegChangePeriod& period = reg.GetChangePeriod();

    period.Begin(1);
    EXPECT_TRUE(period.IsOpen());
    EXPECT_TRUE(reg.IsChangeOpen());
    EXPECT_EQ(period.GetKind(), 1);
    lone.Change();
    EXPECT_EQ(period.GetUpdatedList().GetCount(), kLoneUpdated);
    EXPECT_EQ(period.GetAddedList().GetCount(), 2);
    EXPECT_EQ(period.GetPreChangeVersions().GetInMemoryCount(), kLoneUpdated);
    EXPECT_EQ(period.GetPreChangeVersions().GetPagedCount(), 0);
    EXPECT_EQ(period.GetChangeCounter(), kLoneUpdated + 1 + 2);
    EXPECT_GE(period.EstimateEndWork(FALSE), kLoneUpdated + 2);

    EndPeriod(period, FALSE);
    EXPECT_FALSE(period.IsOpen());
    EXPECT_FALSE(reg.IsChangeOpen());
    EXPECT_EQ(period.GetPagingFailure(), PAGING_OK);
    EXPECT_EQ(period.GetUpdatedList().GetCount(), 0);
    EXPECT_EQ(period.GetAddedList().GetCount(), 0);
    EXPECT_EQ(period.GetPreChangeVersions().GetInMemoryCount(), 0);
    EXPECT_EQ(period.GetChangeCounter(), 0);
    EXPECT_EQ(reg.GetAllocationMap().GetNextNumber(), nNextBefore);
    EXPECT_EQ(Store(reg), before);
    EXPECT_TRUE(BackrefsMatchLinks(reg));
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(reg, *reg.GetIndex(i)));
}

TEST(RegChangePeriod, ARegisterOnItsOwnCommitsAPeriodWithItsLinksIndexesAndHistory)
{
    CReg::s_bMaintainHistoryField = TRUE;
    ScopeExit restore([] { CReg::s_bMaintainHistoryField = FALSE; });
    CLoneRegister lone(TRUE);
    CReg& reg = lone.reg;
    CRegChangePeriod& period = reg.GetChangePeriod();

    period.Begin(0);
    const DWORD nNew = lone.Change();
    EndPeriod(period, TRUE);
    EXPECT_FALSE(period.IsOpen());
    EXPECT_EQ(period.GetPagingFailure(), PAGING_OK);
    EXPECT_EQ(period.GetUnrecoveredCount(), 0);
    EXPECT_EQ(period.GetUpdatedList().GetCount(), 0);
    EXPECT_EQ(period.GetAddedList().GetCount(), 0);
    EXPECT_EQ(period.GetUpdatedToNotifyList().GetCount(), 0);
    EXPECT_EQ(period.GetAddedToNotifyList().GetCount(), 0);
    EXPECT_EQ(period.GetPreChangeVersions().GetInMemoryCount(), 0);
    EXPECT_EQ(period.GetChangedSet().GetCount(), 0);
    EXPECT_EQ(period.GetRefreshedSet().GetCount(), 0);
    // Counted since the period began, until the next one begins.
    EXPECT_EQ(period.GetChangeCounter(), kLoneUpdated + 1 + 2);

    EXPECT_EQ(reg.GetAllocationMap().GetCount(), kLoneRecords + 2);
    EXPECT_EQ(reg.GetEnt(10)->GetIntFieldOr(g_int_u1, -1), 31);
    EXPECT_EQ(reg.GetEnt(5)->GetIntFieldOr(g_int_u1, -1), 4);
    EXPECT_EQ(reg.GetEnt(10)->GetRefField(a_refanimal_father), 21u);
    EXPECT_TRUE(BackrefsMatchLinks(reg));
    for (int i = 0; i < reg.GetIndexCount(); ++i)
        EXPECT_TRUE(IndexIsSound(reg, *reg.GetIndex(i)));
    // One line per changed field, written once for a record edited twice.
    const std::string strHistory = LPCTSTR(reg.GetEnt(5)->GetTextField(g_strmulti_history));
    EXPECT_EQ(Occurrences(strHistory, "Count updated"), 1) << strHistory;
    EXPECT_NE(reg.GetEnt(nNew)->GetTextField(g_strmulti_history).Find(": record created"), -1);
}

TEST(RegChangePeriod, ClearingTheRegisterEndsItsPeriodAndDropsWhatItKept)
{
    CLoneRegister lone;
    CReg& reg = lone.reg;
    CRegChangePeriod& period = reg.GetChangePeriod();
    period.Begin(0);
    lone.Change();
    ASSERT_GT(period.GetPreChangeVersions().GetInMemoryCount(), 0);
    reg.Clear();
    EXPECT_FALSE(period.IsOpen());
    EXPECT_EQ(period.GetUpdatedList().GetCount(), 0);
    EXPECT_EQ(period.GetAddedList().GetCount(), 0);
    EXPECT_EQ(period.GetPreChangeVersions().GetInMemoryCount(), 0);
    EXPECT_EQ(period.GetChangeCounter(), 0);
    EXPECT_EQ(reg.GetAllocationMap().GetCount(), 0);
}
