// The text reader gives every record's text as the single-field getter does, whatever
// form the text is kept in (tokenised, six-bit, raw, long, not set) and whether the
// record is packed, unpacked or changed in memory; damaged bytes are read and reported by
// the getter. Distinct texts come once each, in the order of first use.
#include "storage/cluster.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_text_reader.h"
#include "tests/storage/reg_test_types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Texts of every form: empty (not set), six-bit codes, raw bytes with accents and
// punctuation, longer than 127 bytes, repeated.
CString TextNumber(int i)
{
    switch (i % 6) {
        case 0: return CString();
        case 1: {
            CString strText;
            strText.Format("Blue Star %d", i % 40);
            return strText;
        }
        case 2: return "Caf\xe9 Noir, \"Lady\"";
        case 3: return CString('x', 130 + i % 7);
        case 4: return "breeding notes";
        default: return "BREEDING NOTES";
    }
}

void FillRegister(CTestRegister& t, int nRecords)
{
    t.reg.SetCacheLimits(nRecords + 1000, nRecords);
    for (int i = 0; i < nRecords; ++i) {
        CTestRecord* p = t.NewRecord();
        const CString strText = TextNumber(i);
        if (!strText.IsEmpty()) {
            p->SetTextField(a_str_name, strText);
            p->SetTextField(g_str_u1, TextNumber(i / 3));
        }
        const DWORD n = t.reg.AddRecord(p);
        if ((n & 31) == 31)
            t.reg.GetCluster(int(n >> 5))->Repack(t.reg.GetAllocationMap().GetWord(int(n >> 5)));
    }
}

CString GetterText(CReg& reg, DWORD nRecord, EField nField)
{
    CRegFieldValGetter getter;
    getter.Fetch(&reg, nRecord, nField);
    return getter.GetTextOr("");
}

TEST(RegTextReader, GivesWhatTheGetterGives)
{
    for (const BOOL bTokenised : {TRUE, FALSE}) {
        CTestRegister t(bTokenised);
        FillRegister(t, 300);
        // Some records unpacked, some changed in memory.
        for (DWORD n = 0; n < 300; n += 7)
            t.reg.GetEnt(n);
        for (DWORD n = 3; n < 300; n += 11)
            t.reg.GetEnt(n)->SetTextField(a_str_name, "Changed in memory");
        for (const EField nField : {a_str_name, g_str_u1}) {
            CRegTextReader reader(t.reg, nField);
            for (DWORD n = 0; n < 300; ++n) {
                const CString strExpected = GetterText(t.reg, n, nField);
                EXPECT_EQ(strExpected, reader.Read(n)) << "tokenised " << bTokenised << ", record " << n;
            }
        }
        // Reading left the packed records packed.
        EXPECT_EQ(nullptr, t.reg.PeekEnt(1));
    }
}

TEST(RegTextReader, DamagedBytesAreReadAndReportedAsTheGetterDoes)
{
    CTestRegister read;
    const DWORD nRead = read.AddDamagedRecord();
    CTestRegister fetched;
    const DWORD nFetched = fetched.AddDamagedRecord();
    CCorruptionRecorder recorder;
    const CString strExpected = GetterText(fetched.reg, nFetched, a_str_name);
    const std::vector<std::string> reported = CCorruptionRecorder::Texts();
    EXPECT_GT(reported.size(), 0u);
    CCorruptionRecorder::Texts().clear();
    CRegTextReader reader(read.reg, a_str_name);
    EXPECT_EQ(strExpected, reader.Read(nRead));
    EXPECT_EQ(reported, CCorruptionRecorder::Texts());
    // A damaged record is reported once: read again, it is quiet.
    EXPECT_EQ(strExpected, reader.Read(nRead));
    EXPECT_EQ(strExpected, GetterText(fetched.reg, nFetched, a_str_name));
    EXPECT_EQ(reported, CCorruptionRecorder::Texts());
}

TEST(RegTextReader, DistinctTextsComeOnceInTheOrderOfFirstUse)
{
    CTestRegister t;
    FillRegister(t, 400);
    for (const EField nField : {a_str_name, g_str_u1}) {
        std::vector<std::string> expected;
        std::set<std::string> seen;
        for (DWORD n = 0; n < 400; ++n) {
            const std::string strText = GetterText(t.reg, n, nField).GetString();
            if (!strText.empty() && seen.insert(strText).second)
                expected.push_back(strText);
        }
        CStringArray texts;
        texts.Add("left from before");
        CollectDistinctTexts(t.reg, nField, texts);
        std::vector<std::string> actual;
        for (const CString& strText : texts)
            actual.push_back(strText.GetString());
        EXPECT_EQ(expected, actual);
        // Texts that differ only in case are distinct.
        EXPECT_GT(seen.count("breeding notes") + seen.count("BREEDING NOTES"), 1u);
    }
}

// Several fields read in one pass give what each gives alone, a field given twice
// included, whether the texts are tokenised or not and with records in memory.
TEST(RegTextReader, DistinctTextsOfSeveralFieldsAreThoseOfEachAlone)
{
    for (const BOOL bTokenised : {TRUE, FALSE}) {
        CTestRegister t(bTokenised);
        FillRegister(t, 500);
        for (DWORD n = 5; n < 500; n += 13)
            t.reg.GetEnt(n)->SetTextField(g_str_u1, "Changed in memory");
        const std::vector<EField> fields = {g_str_u1, a_str_name, g_str_u1};
        CStringArray together[3];
        CollectDistinctTexts(t.reg, fields, {&together[0], &together[1], &together[2]});
        for (size_t k = 0; k < fields.size(); ++k) {
            CStringArray alone;
            CollectDistinctTexts(t.reg, fields[k], alone);
            ASSERT_EQ(alone.GetSize(), together[k].GetSize()) << "tokenised " << bTokenised << ", field " << k;
            for (INT_PTR i = 0; i < alone.GetSize(); ++i)
                EXPECT_EQ(alone[i], together[k][i]);
        }
        EXPECT_GT(together[0].GetSize(), 3);
    }
}

} // namespace
