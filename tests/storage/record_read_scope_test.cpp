#include "fields/field_val.h"
#include "storage/cluster.h"
#include "storage/record_read_scope.h"
#include "storage/reg_field_val_getter.h"
#include "tests/storage/reg_test_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A fetched value as text: "-" for none, "unset", or its canonical text.
std::string FetchedText(CReg& reg, DWORD nRecord, EField nField)
{
    CRegFieldValGetter getter;
    const CFieldVal* pValue = getter.Fetch(&reg, nRecord, nField);
    if (pValue == nullptr)
        return "-";
    return pValue->IsSet() ? std::string(pValue->GetCanonicalText().GetString()) : "unset";
}

void PackEveryCluster(CReg& reg)
{
    const CRegMap& map = reg.GetAllocationMap();
    for (int k = 0; k <= map.GetHighestNumber() / 32; ++k) {
        if (CCluster* pCluster = reg.GetCluster(k))
            pCluster->Repack(map.GetWord(k));
    }
}

// Every field of every generated record, read field by field without a scope and then
// inside one, in the order of an export line: the record's fields, its father's, the
// record's again.
TEST(RecordReadScope, GivesTheValuesOfSingleFieldReads)
{
    CTestRegister t;
    GenerateRecords(t, 200);
    PackEveryCluster(t.reg);
    std::vector<EField> fields;
    for (INT_PTR i = 0; i < t.config.m_allFields.GetSize(); ++i)
        fields.push_back(t.config.m_allFields[i]);
    fields.push_back(g_str_u2); // a field the records never set
    ASSERT_GT(fields.size(), 8u);

    struct CRead {
        DWORD nRecord;
        EField nField;
    };
    std::vector<CRead> reads;
    for (DWORD n = 0; n < 200; ++n) {
        for (size_t i = 0; i < fields.size(); ++i) {
            reads.push_back({n, fields[i]});
            if (i == fields.size() / 2)
                reads.push_back({n / 2, a_str_name});
        }
    }
    std::vector<std::string> expected;
    for (const CRead& read : reads)
        expected.push_back(FetchedText(t.reg, read.nRecord, read.nField));
    std::vector<std::string> scoped;
    {
        CRecordReadScope scope(t.reg);
        for (const CRead& read : reads)
            scoped.push_back(FetchedText(t.reg, read.nRecord, read.nField));
    }
    ASSERT_EQ(scoped.size(), expected.size());
    for (size_t i = 0; i < reads.size(); ++i)
        ASSERT_EQ(scoped[i], expected[i]) << "record " << reads[i].nRecord << " field " << reads[i].nField;
    // Reading left the records packed.
    EXPECT_EQ(t.reg.PeekEnt(7), nullptr);
    EXPECT_EQ(t.reg.GetReadScope(), nullptr);
}

// A value held while other fetches read more records than the scope keeps stays the
// held record's value.
TEST(RecordReadScope, HeldValuesSurviveReadsOfOtherRecords)
{
    CTestRegister t;
    GenerateRecords(t, 64);
    PackEveryCluster(t.reg);
    std::vector<std::string> names;
    for (DWORD n = 0; n < 12; ++n)
        names.push_back(FetchedText(t.reg, n, a_str_name));
    CRecordReadScope scope(t.reg);
    std::vector<std::unique_ptr<CRegFieldValGetter>> held;
    for (DWORD n = 0; n < 12; ++n) {
        held.push_back(std::make_unique<CRegFieldValGetter>());
        held.back()->Fetch(&t.reg, n, a_str_name);
    }
    for (DWORD n = 0; n < 12; ++n)
        EXPECT_EQ(std::string(held[n]->GetTextOr("-").GetString()), names[n]) << n;
    held.clear();
    for (DWORD n = 12; n-- > 0;)
        EXPECT_EQ(FetchedText(t.reg, n, a_str_name), names[n]) << n;
}

// Damaged bytes are reported as a single read reports them.
TEST(RecordReadScope, DamagedRecordIsReported)
{
    CTestRegister t;
    const DWORD n = t.AddDamagedRecord();
    CCorruptionRecorder recorder;
    CRecordReadScope scope(t.reg);
    CRegFieldValGetter getter;
    getter.Fetch(&t.reg, n, a_str_name);
    ASSERT_EQ(CCorruptionRecorder::Texts().size(), 1u);
    EXPECT_EQ(CCorruptionRecorder::Texts()[0], "Data corruption error (unpacking field)");
}

} // namespace

// A record changed and packed again into the very bytes it had, at the same place and of
// the same length, is read anew: the scope does not serve the values decoded before.
TEST(RecordReadScope, ARecordPackedAgainInPlaceIsReadAnew)
{
    CTestRegister t;
    GenerateRecords(t, 64);
    PackEveryCluster(t.reg);
    CCluster* pCluster = t.reg.GetCluster(0);
    ASSERT_NE(pCluster, nullptr);
    CRecordReadScope scope(t.reg);
    const std::string before = FetchedText(t.reg, 1, a_str_name);
    ASSERT_GT(before.size(), 1u);
    std::string after = before;
    after[0] = after[0] == 'Q' ? 'Z' : 'Q';
    const BYTE* pBytesBefore = pCluster->GetBuffer().GetData();
    const DWORD nEndBefore = pCluster->GetEntryEnd(1);
    t.reg.GetEnt(1)->SetTextField(a_str_name, after.c_str());
    pCluster->MarkChanged(1);
    pCluster->Repack(t.reg.GetAllocationMap().GetWord(0));
    // The premise: the same bytes hold the record, at the same place, as long as before.
    ASSERT_EQ(pCluster->GetBuffer().GetData(), pBytesBefore);
    ASSERT_EQ(pCluster->GetEntryEnd(1), nEndBefore);
    EXPECT_EQ(FetchedText(t.reg, 1, a_str_name), after);
}
