/*
 * Covers four helpers around a register. A scope walks records from one of several sources with
 * First and Next until the number 0x100000 comes back. A report gathers error and warning lines up
 * to a limit and counts those beyond it. The transient state is stored, read back and asked to
 * validate links under a progress window. The getter reads one field of a record, from its packed
 * form if that will do, and either owns the value it hands out or lends the record's.
 */
#include "fields/backref_field_val.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_val.h"
#include "fields/text_field_val.h"
#include "storage/cluster.h"
#include "storage/ent_scope.h"
#include "storage/inconsistency_report.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"
#include "storage/smart_ent_no_array.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/progress_recorder.h"

// ---- record scopes

TEST(EntScope, EveryKindOfWalk)
{
    CTestRegister t;
    for (int i = 0; i < 3; ++i)
        t.Add("R", i);
    CEntCompareData order;
    order.m_keys.Add(new CIntFieldCompareData(g_int_u1, TRUE));
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    CRegIndex* pIndex = new CRegIndex("i", "I", &t.reg, order, all);
    t.reg.AddIndex(pIndex);
    pIndex->BuildFrom(nullptr);

    CEntScope one;
    // The register has records 0 to 2 only, so a scope of one record does not look whether it
    // exists.
    one.SetOneRecord(&t.reg, 7);
    EXPECT_EQ(one.GetCount(), 1);
    EXPECT_EQ(one.First(), 7u);
    EXPECT_EQ(one.Next(), 0x100000u);

    CEntScope index;
    index.SetIndex(&t.reg, pIndex);
    EXPECT_EQ(index.First(TRUE), 2u);
    EXPECT_EQ(index.Next(), 1u);
    EXPECT_EQ(index.Next(), 0u);
    EXPECT_EQ(index.Next(), 0x100000u);
    EXPECT_EQ(index.First(FALSE), 0u);
    // A copy takes over the place in the walk: the original stands at record 0, and the copy goes
    // on with 1.
    CEntScope copy(index);
    EXPECT_EQ(copy.Next(), 1u);

    CTestRegister empty;
    CEntScope none;
    none.SetAllRecords(&empty.reg);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.First(), 0x100000u);

    CRegMap set;
    set.Add(9);
    set.Add(4);
    CEntScope setScope;
    setScope.SetRecordSet(&t.reg, &set);
    EXPECT_EQ(setScope.GetCount(), 2);
    EXPECT_EQ(setScope.First(TRUE), 4u); // ascending whatever the direction
    EXPECT_EQ(setScope.Next(), 9u);
    EXPECT_EQ(setScope.Next(), 0x100000u);

    CDWordArray list;
    // A list is walked in its own order, unlike the set above, which comes out ascending.
    list.Add(2);
    list.Add(0);
    CEntScope listScope;
    listScope.SetRecordList(&t.reg, &list);
    EXPECT_EQ(listScope.First(), 2u);
    EXPECT_EQ(listScope.Next(), 0u);
    EXPECT_EQ(listScope.Next(), 0x100000u);

    CEntScope all3;
    all3.SetAllRecords(&t.reg);
    EXPECT_EQ(all3.GetCount(), 3);
    EXPECT_EQ(CEntScope().First(), 0x100000u);
}

// ---- the inconsistency report

TEST(InconsistencyReport, KeepsFiveThousandLinesAndCountsTheRest)
{
    CInconsistencyReport report;
    for (int i = 0; i < 5000; ++i)
        report.AddError("'%s' sex unknown", "Rex");
    EXPECT_EQ(report.m_lines.GetSize(), 5000);
    EXPECT_FALSE(report.HasDroppedLines());
    EXPECT_EQ(report.m_lines[0], "E'Rex' sex unknown");
    report.AddError("'%s' %s", "Rex", "again");
    EXPECT_EQ(report.m_nDroppedErrors, 1);
    // Past the limit a line is counted by its first letter: the W goes to the warnings, and a line
    // that starts with * to neither count.
    report.AddLine("WA warning");
    report.AddLine("*Something else");
    EXPECT_EQ(report.m_nDroppedWarnings, 1);
    EXPECT_EQ(report.m_nDroppedErrors, 1);
    for (int i = 0; i < 999; ++i)
        report.AddError("more");
    CStringArray shown;
    report.GetDisplayLines(shown);
    ASSERT_EQ(shown.GetSize(), 5001);
    EXPECT_EQ(shown[0].Left(33), "*Too many errors/warnings: only t");
    EXPECT_NE(shown[0].Find("5"), -1);
    EXPECT_EQ(shown[1], "E'Rex' sex unknown");
}

// ---- transient state

TEST(RegTransientState, BaseStoredFormAndErrors)
{
    CTestRegister t;
    CRegTransientState state(&t.reg);
    const Bytes b = StoreToBytes([&](CArchive& ar) { state.Serialize(ar); });
    EXPECT_EQ(b, (Bytes{0xA4, 0x00, 0x00, 0x00}));
    EXPECT_EQ(TryLoad(b, [&](CArchive& ar) { state.Serialize(ar); }).id, 0);
    ReadOutcome r = TryLoad({0xA5, 0, 0, 0}, [&](CArchive& ar) { state.Serialize(ar); });
    EXPECT_EQ(r.id, IDS_TRANSIENT_STATE_EXPECTED);
    EXPECT_EQ(r.text, "Corrupt file (reg. transient state expected)");
    r = TryLoad({0xA4, 1, 0, 0}, [&](CArchive& ar) { state.Serialize(ar); });
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_TRANSIENT_STATE);
    EXPECT_EQ(r.code, 2);
    // The first byte and the second have errors of their own; a change in the third ends in the -1
    // that stands for the archive's own exception.
    EXPECT_EQ(TryLoad({0xA4, 0, 1, 0}, [&](CArchive& ar) { state.Serialize(ar); }).id, -1);

    state.OnChangeBegin(0);
    EXPECT_TRUE(state.IsModified());
    CSmartEntNoArray none;
    state.OnChangeReverted(none, none);
    EXPECT_FALSE(state.IsModified());
    t.Add("A");
    t.reg.GetAllocationMap().CountSetBits();
    EXPECT_EQ(state.CountCheckSteps(0xFFFF), 0);
    CInconsistencyReport report;
    EXPECT_TRUE(state.ValidateLinks(nullptr, 0xFFFF, report));
}

// The check reports to a progress window: until the user presses its Cancel the
// links are validated; a press while they are checked ends the run.
TEST(RegTransientState, CancelInTheProgressWindowStopsLinkValidation)
{
    CTestRegister t;
    t.Add("A");
    CRegTransientState state(&t.reg);
    CInconsistencyReport report;
    CProgressRecorder progress;
    EXPECT_TRUE(state.ValidateLinks(&progress, 0xFFFF, report));
    // The recorder counts pumps over both runs. The first uses one, so a press at pump 2 falls in
    // the second run.
    EXPECT_EQ(progress.m_nPumps, 1);
    // The press arrives while the check is busy, and is read at its next pump.
    progress.m_nCancelAtPump = 2;
    EXPECT_FALSE(state.ValidateLinks(&progress, 0xFFFF, report));
    EXPECT_TRUE(progress.m_bCancelled);
}

// ---- single-field reads

namespace {

class CBackrefRecord : public CTestRecord {
    DECLARE_DYNCREATE(CBackrefRecord)
public:
    // Offspring count: records linking through slots 1 and 2.
    void GetBackrefSources(EField, CDWordArray& slots) const override
    {
        // The array may come in with something in it, so it is emptied first.
        slots.RemoveAll();
        slots.Add(1);
        slots.Add(2);
    }
};
IMPLEMENT_DYNCREATE(CBackrefRecord, CTestRecord)

} // namespace

TEST(RegFieldValGetter, PackedRecordsStayPacked)
{
    CTestRegister t;
    t.config.AddField(a_brc_offspring, FIELDFLAG_BACKREF, "Offspring\nOffspring\nOffspring\nOffspring\n5", nullptr,
                      nullptr);
    // Done before the record is added, so that the record is a CBackrefRecord and its offspring
    // count knows the slots.
    t.reg.Init(&t.config, RUNTIME_CLASS(CBackrefRecord), new CBackrefRecord, 0);
    const DWORD n = t.Add("Sire", 12);
    CEnt* pSire = t.reg.GetEnt(n);
    // The last argument is the slot. Three of the four entries lie in slots 1 and 2; the one in
    // slot 3 must not be counted, so the field reads 3.
    pSire->AddBackrefEntry(MakeBackrefEntry(5, 0, 1));
    pSire->AddBackrefEntry(MakeBackrefEntry(6, 0, 2));
    pSire->AddBackrefEntry(MakeBackrefEntry(7, 0, 1));
    pSire->AddBackrefEntry(MakeBackrefEntry(8, 0, 3));
    // Packs the cluster, after which PeekEnt finds no unpacked record. PeekEnt looks without
    // unpacking, so it can tell below whether a read left the record packed.
    t.reg.GetCluster(0)->Repack(t.reg.GetAllocationMap().GetWord(0));
    ASSERT_EQ(t.reg.PeekEnt(n), nullptr);

    CRegFieldValGetter getter;
    const CFieldVal* pName = getter.Fetch(&t.reg, n, a_str_name);
    ASSERT_NE(pName, nullptr);
    EXPECT_TRUE(getter.OwnsValue());
    EXPECT_EQ(getter.GetTextOr("x"), "Sire");
    EXPECT_EQ(t.reg.PeekEnt(n), nullptr);
    getter.Fetch(&t.reg, n, g_int_u1);
    EXPECT_EQ(getter.GetValueOr(-1), 12);
    getter.Fetch(&t.reg, n, a_date_birth);
    EXPECT_EQ(getter.GetValueOr(-1), -1);
    getter.Fetch(&t.reg, n, g_str_u1);
    EXPECT_EQ(getter.GetTextOr(""), "");
    EXPECT_EQ(getter.GetTextOr("none"), "none");
    getter.Fetch(&t.reg, n, a_brc_offspring);
    EXPECT_EQ(getter.GetValueOr(-1), 3);
    EXPECT_EQ(t.reg.PeekEnt(n), nullptr);

    // The pre-change values come from the record itself, which is unpacked for them.
    getter.Fetch(&t.reg, n, a_str_name, 2);
    EXPECT_NE(t.reg.PeekEnt(n), nullptr);
    // The value now belongs to the record, so the getter must not own it.
    EXPECT_FALSE(getter.OwnsValue());
    EXPECT_EQ(getter.GetTextOr(""), "Sire");
    getter.Fetch(&t.reg, n, a_date_birth, 2);
    // The record has no value to lend for an unset field, so the getter holds one of its own that
    // is marked as not set.
    EXPECT_TRUE(getter.OwnsValue());
    ASSERT_NE(getter.GetValue(), nullptr);
    EXPECT_TRUE(getter.GetValue()->IsNotSet());
    getter.Fetch(&t.reg, n, a_brc_offspring, 0);
    EXPECT_EQ(getter.GetValueOr(-1), 3);
}

TEST(RegFieldValGetter, DamagedPackedFieldIsReported)
{
    CTestRegister t;
    const DWORD n = t.AddDamagedRecord();
    // Set up ahead of the fetch, so that the report raised while the field is unpacked is caught.
    CCorruptionRecorder recorder;
    CRegFieldValGetter getter;
    getter.Fetch(&t.reg, n, a_str_name);
    ASSERT_EQ(CCorruptionRecorder::Texts().size(), 1u);
    EXPECT_EQ(CCorruptionRecorder::Texts()[0], "Data corruption error (unpacking field)");
}
