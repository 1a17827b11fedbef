// A record whose stored bytes fail to read: noted once and reported once, read quietly
// after that (also by what the report itself sets going), never edited or deleted by
// number, its stored fields kept when its back references change, and taken away with
// its mark by the check and repair.
#include "fields/field_val.h"
#include "storage/cluster.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_integrity.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/record_engine_ui_override.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The field part of the record's entry as its cluster holds it.
std::vector<BYTE> StoredFieldPart(CReg& reg, DWORD nRecord)
{
    const CCluster* pCluster = reg.GetCluster(int(nRecord >> 5));
    const BYTE* pData = nullptr;
    int nLength = 0;
    if (pCluster == nullptr || !pCluster->GetFieldPart(int(nRecord & 31), pData, nLength))
        return {};
    return std::vector<BYTE>(pData, pData + nLength);
}

TEST(DamagedRecordInRegister, IsReportedOnceAndReadQuietlyAfter)
{
    CTestRegister t;
    const DWORD n = t.AddDamagedRecord();
    const DWORD nGood = t.Add("Dam");
    CCorruptionRecorder recorder;
    EXPECT_FALSE(t.reg.IsDamaged(n));

    CEnt* pEnt = t.reg.GetEnt(n);
    ASSERT_NE(pEnt, nullptr) << "a damaged record is read as far as it goes";
    EXPECT_TRUE(t.reg.IsDamaged(n));
    EXPECT_FALSE(t.reg.IsDamaged(nGood));
    EXPECT_EQ(t.reg.GetDamagedCount(), 1);
    EXPECT_EQ(CCorruptionRecorder::DamagedRecords(), std::vector<DWORD>{n});
    EXPECT_EQ(CCorruptionRecorder::Texts(), std::vector<std::string>{"Data corruption error (unpacking entry)"});

    // Read again in every way, also after the cache let it go: nothing more is reported.
    EXPECT_EQ(t.reg.GetEnt(n), pEnt);
    t.reg.GetCluster(int(n >> 5))->ReleaseUnchanged();
    EXPECT_NE(t.reg.GetEnt(n), nullptr);
    t.reg.GetCluster(int(n >> 5))->ReleaseUnchanged();
    CRegFieldValGetter getter;
    EXPECT_NE(getter.Fetch(&t.reg, n, a_str_name), nullptr);
    CDWordArray slots;
    slots.Add(1);
    t.reg.CountBackrefs(n, slots);
    EXPECT_EQ(t.reg.GetRecordName(n), t.reg.GetRecordName(n));
    EXPECT_EQ(CCorruptionRecorder::DamagedRecords().size(), 1u);

    // The records to tell of are taken once, with the text of the first failure.
    const std::vector<std::pair<DWORD, CString>> shown = t.reg.TakeDamageToShow();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, n);
    EXPECT_STREQ(shown[0].second, "Data corruption error (unpacking entry)");
    EXPECT_TRUE(t.reg.TakeDamageToShow().empty());
    EXPECT_TRUE(t.reg.IsDamaged(n));
}

TEST(DamagedRecordInRegister, FirstFoundBySingleFieldReadIsReportedOnce)
{
    CTestRegister t;
    const DWORD n = t.AddDamagedRecord();
    CCorruptionRecorder recorder;
    CRegFieldValGetter getter;
    // Read from the packed bytes, as the lists read their cells.
    getter.Fetch(&t.reg, n, a_str_name);
    getter.Fetch(&t.reg, n, a_str_name);
    EXPECT_TRUE(t.reg.IsDamaged(n));
    EXPECT_EQ(CCorruptionRecorder::Texts(), std::vector<std::string>{"Data corruption error (unpacking field)"});
    t.reg.GetEnt(n);
    EXPECT_EQ(CCorruptionRecorder::DamagedRecords(), std::vector<DWORD>{n});
}

// What the report of a damaged record sets going (a box whose idle pass updates the
// commands of the current record) reads the record again.
int s_nReports = 0;
int s_nDepth = 0;
int s_nDeepest = 0;
CEnt* s_pReadInReport = nullptr;

void ReadAgainWhileReporting(CReg& reg, DWORD nRecord, const char*)
{
    ++s_nReports;
    ++s_nDepth;
    s_nDeepest = std::max(s_nDeepest, s_nDepth);
    // A guard of the test's own, so that a fault shows as a count and not as a crash.
    if (s_nDepth < 4) {
        s_pReadInReport = reg.GetEnt(nRecord);
        CRegFieldValGetter getter;
        getter.Fetch(&reg, nRecord, a_str_name);
    }
    --s_nDepth;
}

TEST(DamagedRecordInRegister, AReadFromItsReportReportsNothingMore)
{
    CTestRegister t;
    const DWORD n = t.AddDamagedRecord();
    s_nReports = s_nDepth = s_nDeepest = 0;
    s_pReadInReport = nullptr;
    CEnt* pEnt = nullptr;
    {
        CRecordEngineUiOverride ui;
        ui.reportDamagedRecord = ReadAgainWhileReporting;
        pEnt = t.reg.GetEnt(n);
    }
    EXPECT_EQ(s_nReports, 1);
    EXPECT_EQ(s_nDeepest, 1);
    EXPECT_EQ(s_pReadInReport, pEnt) << "the report finds the record read, not read again";
}

TEST(DamagedRecordInRegister, IsNeitherEditedNorDeletedByItsNumber)
{
    CTestRegister t;
    const DWORD n = t.AddDamagedRecord();
    CCorruptionRecorder recorder;
    EXPECT_EQ(t.reg.LoadEntForEdit(n), nullptr);
    EXPECT_TRUE(t.reg.IsDamaged(n));
    EXPECT_FALSE(t.reg.DeleteEnt(n, NO_RECORD));
    EXPECT_TRUE(t.reg.IsAllocated(n));
    EXPECT_EQ(CCorruptionRecorder::DamagedRecords().size(), 1u);
}

TEST(DamagedRecordInRegister, KeepsItsStoredFieldsWhenItsBackReferencesChange)
{
    CTestRegister t;
    const DWORD n = t.AddDamagedRecord();
    const std::vector<BYTE> stored = StoredFieldPart(t.reg, n);
    ASSERT_FALSE(stored.empty());
    CCorruptionRecorder recorder;
    // Another record comes to link to it: its head gets a back reference.
    CEnt* pEnt = t.reg.GetEnt(n);
    ASSERT_NE(pEnt, nullptr);
    const DWORD nEntry = MakeBackrefEntry(5, 0, 1);
    pEnt->AddBackrefEntry(nEntry);
    pEnt->MarkModified();
    CCluster* pCluster = t.reg.GetCluster(int(n >> 5));
    ASSERT_TRUE(pCluster->IsChanged(int(n & 31)));
    ASSERT_TRUE(pCluster->Repack(t.reg.GetAllocationMap().GetWord(int(n >> 5)), TRUE));
    EXPECT_EQ(StoredFieldPart(t.reg, n), stored) << "what could not be read is kept, not packed over";
    EXPECT_FALSE(pCluster->UnpackEntry(int(n & 31), FALSE));
    ASSERT_NE(pCluster->GetSlot(int(n & 31)), nullptr);
    EXPECT_EQ(pCluster->GetSlot(int(n & 31))->GetBackrefEntryCount(), 1);
    EXPECT_EQ(pCluster->GetSlot(int(n & 31))->GetBackrefEntry(0), nEntry);
}

TEST(DamagedRecordInRegister, TheCheckRemovesItAndItsMark)
{
    CTestRegister t;
    const DWORD n = t.AddDamagedRecord();
    const DWORD nGood = t.Add("Dam");
    CCorruptionRecorder recorder;
    t.reg.GetEnt(n);
    ASSERT_TRUE(t.reg.IsDamaged(n));
    BOOL bGoOn = TRUE;
    BOOL bChanged = FALSE;
    CStringArray log;
    CRegIntegrityCheck(t.reg).RunIntegrityPhase(0, nullptr, bGoOn, bChanged, log);
    EXPECT_FALSE(t.reg.IsAllocated(n));
    EXPECT_FALSE(t.reg.IsDamaged(n));
    EXPECT_EQ(t.reg.GetDamagedCount(), 0);
    EXPECT_TRUE(t.reg.IsAllocated(nGood));
    ASSERT_EQ(log.GetSize(), 1);
    EXPECT_NE(std::string(LPCTSTR(log[0])).find("damaged - removed"), std::string::npos) << LPCTSTR(log[0]);
    EXPECT_TRUE(t.reg.TakeDamageToShow().empty()) << "nothing is left to tell of";
    EXPECT_EQ(CCorruptionRecorder::DamagedRecords().size(), 1u) << "the check itself reports nothing";
}

// The check stands apart from the register and from any document: run whole over a list
// of registers, it mends a register that has no document as the Repair Database command
// mends a database's.
TEST(DamagedRecordInRegister, TheWholeCheckRunsOverRegistersWithoutADocument)
{
    CTestRegister t;
    const DWORD n = t.AddDamagedRecord();
    const DWORD nGood = t.Add("Dam");
    CCorruptionRecorder recorder;
    CStringArray log;
    CRegIntegrityCheck::RunCheckAndRepair(t.list, nullptr, log);
    EXPECT_FALSE(t.reg.IsAllocated(n));
    EXPECT_FALSE(t.reg.IsDamaged(n));
    ASSERT_TRUE(t.reg.IsAllocated(nGood));
    EXPECT_EQ(std::string(t.reg.GetEnt(nGood)->GetFieldText(a_str_name)), "Dam");
    ASSERT_EQ(log.GetSize(), 1);
    EXPECT_NE(std::string(LPCTSTR(log[0])).find("damaged - removed"), std::string::npos) << LPCTSTR(log[0]);
}

} // namespace
