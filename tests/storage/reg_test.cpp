#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/saved_search.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_settings.h"
#include "foundation/int_array_utils.h"
#include "storage/archive_checksum.h"
#include "storage/archive_string.h"
#include "storage/cluster.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"
#include "storage/token_store.h"
#include "tests/storage/reg_test_types.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A register-scope collection of the tests: a list of texts (DWORD count, strings).
class CTestCollection : public CRegCollection {
public:
    void RemoveAll() override { texts.RemoveAll(); }
    CRegCollection* CreateEmpty() const override { return new CTestCollection; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ArWriteDWord(ar, DWORD(texts.GetSize()));
            for (INT_PTR i = 0; i < texts.GetSize(); ++i)
                ArWriteString(ar, texts[i]);
            return;
        }
        texts.RemoveAll();
        const DWORD n = ArReadDWord(ar);
        if (n > 1000)
            AfxThrowArchiveException(CArchiveException::genericException);
        for (DWORD i = 0; i < n; ++i)
            texts.Add(ArReadString(ar));
    }
    CStringArray texts;
};

// A transient state that notes being rebuilt (files older than version 4).
class CCountingState : public CRegTransientState {
public:
    using CRegTransientState::CRegTransientState;
    void BuildLinkageTable() override { ++s_nBuilt; }
    static int s_nBuilt;
};
int CCountingState::s_nBuilt = 0;

class CRegisterFixture {
public:
    CTestRegister t;

    CRegisterFixture()
    {
        for (int i = 0; i < 4; ++i)
            t.reg.AddCollection(new CTestCollection);
        CTestRecord::s_pfnCreateState = [](CReg* p) -> CRegTransientState* { return new CCountingState(p); };
        t.reg.Clear();
    }
    ~CRegisterFixture() { CTestRecord::s_pfnCreateState = nullptr; }

    void Generate(int nRecords) { GenerateRecords(t, nRecords); }

    // Indexes, saved searches, find conditions, settings and collections.
    void AddParts()
    {
        CEntCompareData byName;
        byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
        CEntCompareData byCount;
        byCount.m_keys.Add(new CIntFieldCompareData(g_int_u1, FALSE));
        CEntMatchData all;
        all.m_bRelaxed = TRUE; // an empty any-of condition admits every record
        CEntMatchData positive;
        positive.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 5, 0));
        CRegIndex* pByName = new CRegIndex("s-a-all-byname", "By name", &t.reg, byName, all, 0, nullptr, 1);
        CRegIndex* pByCount = new CRegIndex("d-uniq", nullptr, &t.reg, byCount, all, 1, nullptr, 0, -1);
        CRegIndex* pSubset = new CRegIndex("subset", "Search Results", &t.reg, byName, positive, 0, nullptr, 0,
                                           CRegIndex::KIND_SEARCH_RESULTS);
        t.reg.AddIndex(pByName);
        t.reg.AddIndex(pByCount);
        t.reg.AddIndex(pSubset);
        pByName->BuildFrom(nullptr);
        pByCount->BuildFrom(nullptr);
        pSubset->BuildFrom(pByCount);
        pSubset->m_strDescription = "count no less than 0";

        CSavedSearch* pSearch = new CSavedSearch;
        pSearch->m_strName = "Positive counts";
        pSearch->m_condition = positive;
        pSearch->m_sortOrder = byCount;
        pSearch->m_columns.Add(CRegIndexColItem(a_str_name));
        pSearch->m_columns.Add(CRegIndexColItem("Custom", "<Name> (<Count>)"));
        t.reg.GetSavedSearches().Add(pSearch);
        CSavedSearch* pSecond = new CSavedSearch(*pSearch);
        pSecond->m_strName = "Second";
        pSecond->m_condition.m_bRelaxed = TRUE;
        t.reg.GetSavedSearches().Add(pSecond);

        t.reg.GetLastFindCondition() = positive;
        t.reg.SetLastQuickFind(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 0, 42));
        t.reg.SetSetting("txtfldsetting_34_value", "Unnamed");
        t.reg.SetIntSetting("sortcolumn", 3);
        t.reg.GetFieldSpecOverrides().SetAt("g_str_u1", "My notes\nNotes\nNotes\nUserText1\n30");
        t.reg.m_typicalColumns.Add(CRegIndexColItem(a_str_name));
        t.reg.m_typicalColumns.Add(CRegIndexColItem(g_int_u1));
        t.reg.m_strSimpleSearchQuery = "Blue";
        t.reg.m_simpleSearchFields.Add(DWORD(g_str_u1) << 16);
        t.reg.m_simpleSearchFields.Add((DWORD(a_refanimal_father) << 16) | a_str_name);
        t.reg.m_simpleSearchFields.Add(0xFFFFFFFF);
        static_cast<CTestCollection*>(t.reg.GetCollection(0))->texts.Add("Export layout one");
        static_cast<CTestCollection*>(t.reg.GetCollection(3))->texts.Add("Import layout");
    }
};

Bytes StoreRegister(CReg& reg)
{
    return StoreToBytes([&](CArchive& ar) { reg.Serialize(ar); });
}

} // namespace

TEST(Register, EmptyRegisterRoundTrips)
{
    CRegisterFixture a;
    const Bytes b = StoreRegister(a.t.reg);
    // magic, version 5, reserved, then the empty allocation map.
    const Bytes head = {0x05, 0xFD, 0x05, 0x00, 0, 0, 0, 0, 0x8E, 0x00};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 10), head);
    CRegisterFixture c;
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { c.t.reg.Serialize(ar); }).id, 0);
    EXPECT_EQ(c.t.reg.GetAllocationMap().GetCount(), 0);
    EXPECT_EQ(c.t.reg.GetIndexCount(), 0);
    EXPECT_EQ(StoreRegister(c.t.reg), b);
}

TEST(Register, HundredThousandRecordsRoundTripByteForByte)
{
    CRegisterFixture a;
    a.Generate(100000);
    a.AddParts();
    const Bytes first = StoreRegister(a.t.reg);
    const Bytes again = StoreRegister(a.t.reg);
    EXPECT_EQ(first, again);

    CRegisterFixture c;
    ASSERT_EQ(TryLoad(first, [&](CArchive& ar) { c.t.reg.Serialize(ar); }).id, 0);
    CReg& reg = c.t.reg;
    EXPECT_EQ(reg.GetAllocationMap().GetCount(), 100000);
    ASSERT_EQ(reg.GetIndexCount(), 3);
    ASSERT_EQ(reg.FindIndexByName("S-A-ALL-BYNAME")->GetCount(), 100000);
    EXPECT_EQ(reg.FindIndexByName("d-uniq")->m_nKindCode, -1);
    EXPECT_EQ(reg.FindIndexByName("subset")->GetCount(), a.t.reg.FindIndexByName("subset")->GetCount());
    EXPECT_EQ(reg.FindIndexByName("subset")->m_strDescription, "count no less than 0");
    ASSERT_EQ(reg.GetSavedSearches().GetSize(), 2);
    EXPECT_TRUE(reg.GetSavedSearch(0)->IsEqual(a.t.reg.GetSavedSearch(0)));
    EXPECT_TRUE(reg.GetSavedSearch(1)->m_condition.m_bRelaxed);
    EXPECT_TRUE(reg.GetLastFindCondition() == a.t.reg.GetLastFindCondition());
    ASSERT_NE(reg.m_pLastQuickFind, nullptr);
    EXPECT_TRUE(reg.m_pLastQuickFind->IsEqual(a.t.reg.m_pLastQuickFind));
    EXPECT_EQ(reg.GetSetting("txtfldsetting_34_value"), "Unnamed");
    EXPECT_EQ(reg.GetIntSetting("sortcolumn", 0), 3);
    EXPECT_EQ(reg.GetFieldSpecLine(g_str_u1, 0), "My notes");
    EXPECT_TRUE(reg.m_typicalColumns == a.t.reg.m_typicalColumns);
    EXPECT_EQ(reg.m_strSimpleSearchQuery, "Blue");
    EXPECT_TRUE(reg.m_simpleSearchFields == a.t.reg.m_simpleSearchFields);
    EXPECT_EQ(static_cast<CTestCollection*>(reg.GetCollection(3))->texts[0], "Import layout");
    EXPECT_EQ(reg.GetFieldTokenStore(a_str_name)->GetCount(), a.t.reg.GetFieldTokenStore(a_str_name)->GetCount());
    for (DWORD n : {0u, 1u, 77u, 4096u, 99999u}) {
        const CEnt* pA = a.t.reg.GetEnt(n);
        const CEnt* pB = reg.GetEnt(n);
        ASSERT_NE(pB, nullptr);
        for (EField f : {a_str_name, g_str_u1, a_date_birth, g_tod_created, g_int_u1, a_refanimal_father})
            EXPECT_EQ(pA->GetFieldText(f), pB->GetFieldText(f)) << n << " " << int(f);
        EXPECT_EQ(pA->GetRefField(a_refanimal_father), pB->GetRefField(a_refanimal_father));
        EXPECT_EQ(pA->GetIntFieldOr(g_int_u1, -5), pB->GetIntFieldOr(g_int_u1, -5));
    }
    // The index order survives: names ascend.
    const CRegIndex* pByName = reg.FindIndexByName("s-a-all-byname");
    for (int p = 1; p < 2000; ++p)
        ASSERT_LE(reg.GetEnt(pByName->GetEntNo(p - 1))
                      ->GetTextField(a_str_name)
                      .Compare(reg.GetEnt(pByName->GetEntNo(p))->GetTextField(a_str_name)),
                  0);
    EXPECT_EQ(StoreRegister(reg), first);
    EXPECT_EQ(CCountingState::s_nBuilt, 0);
}

namespace {

// Writes a register block of an older version with the parts of a register.
Bytes StoreOldRegister(CReg& reg, WORD nVersion, int nCollections)
{
    return StoreToBytes([&](CArchive& ar) {
        ArWriteWord(ar, 0xFD05);
        ArWriteWord(ar, nVersion);
        ArWriteDWord(ar, 0);
        reg.GetAllocationMap().Serialize(ar);
        for (int k = 0; k <= reg.GetAllocationMap().GetHighestWord(); ++k) {
            if (reg.GetAllocationMap().GetWord(k) == 0)
                continue;
            ArWriteDWord(ar, DWORD(k));
            reg.GetCluster(k)->Repack(reg.GetAllocationMap().GetWord(k));
            reg.GetCluster(k)->Serialize(ar);
        }
        ArWriteWord(ar, WORD(reg.GetIndexCount()));
        for (int i = 0; i < reg.GetIndexCount(); ++i)
            reg.GetIndex(i)->Serialize(ar);
        SerializeStringMap(reg.GetFieldSpecOverrides(), ar);
        reg.GetLastFindCondition().Serialize(ar);
        SerializeFieldMatchDataPtr(ar, reg.m_pLastQuickFind, TRUE);
        if (nVersion >= 3) {
            ArWriteDWord(ar, DWORD(reg.GetSavedSearches().GetSize()));
            for (INT_PTR i = 0; i < reg.GetSavedSearches().GetSize(); ++i)
                reg.GetSavedSearch(int(i))->Serialize(ar);
        }
        CFieldArray listed(reg.GetTokenisedFields());
        listed.Serialize(ar);
        for (INT_PTR i = 0; i < listed.GetSize(); ++i)
            reg.GetFieldTokenStore(listed[i])->Serialize(ar);
        if (nVersion >= 5)
            ArWriteByte(ar, 1);
        if (nVersion >= 1)
            ArWriteWord(ar, WORD(nCollections));
        for (int i = 0; i < nCollections; ++i) {
            CTestCollection c;
            c.texts.Add(i < reg.GetCollectionCount() ? "kept" : "extra");
            c.Serialize(ar);
        }
        if (nVersion >= 2)
            SerializeStringMap(reg.GetSettings(), ar);
        if (nVersion >= 4)
            reg.GetTransientState()->Serialize(ar);
    });
}

} // namespace

TEST(Register, OlderVersionsLoad)
{
    for (WORD nVersion = 0; nVersion <= 4; ++nVersion) {
        CRegisterFixture a;
        a.Generate(40);
        a.AddParts();
        const int nCollections = nVersion == 0 ? CReg::DEFAULT_COLLECTION_COUNT : 6;
        const Bytes b = StoreOldRegister(a.t.reg, nVersion, nCollections);
        CRegisterFixture c;
        CCountingState::s_nBuilt = 0;
        const ReadOutcome r = TryLoad(b, [&](CArchive& ar) { c.t.reg.Serialize(ar); });
        ASSERT_EQ(r.id, 0) << nVersion << " " << LPCTSTR(r.text) << " " << r.code;
        EXPECT_EQ(c.t.reg.GetAllocationMap().GetCount(), 40);
        EXPECT_EQ(c.t.reg.GetEnt(39)->GetTextField(a_str_name), a.t.reg.GetEnt(39)->GetTextField(a_str_name));
        EXPECT_EQ(c.t.reg.GetSavedSearches().GetSize(), nVersion >= 3 ? 2 : 0) << nVersion;
        EXPECT_EQ(c.t.reg.GetSetting("sortcolumn"), nVersion >= 2 ? "3" : "") << nVersion;
        EXPECT_EQ(CCountingState::s_nBuilt, nVersion >= 4 ? 0 : 1) << nVersion;
        EXPECT_EQ(static_cast<CTestCollection*>(c.t.reg.GetCollection(3))->texts[0], "kept");
    }
}

TEST(Register, CollectionsLeftOut)
{
    CRegisterFixture a;
    a.Generate(3);
    a.AddParts();
    a.t.reg.m_bOmitCollections = TRUE;
    const Bytes b = StoreRegister(a.t.reg);
    CRegisterFixture c;
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { c.t.reg.Serialize(ar); }).id, 0);
    EXPECT_EQ(static_cast<CTestCollection*>(c.t.reg.GetCollection(0))->texts.GetSize(), 0);
    EXPECT_EQ(c.t.reg.GetIntSetting("sortcolumn", 0), 3);
}

TEST(Register, DamagedBlocksRaiseTheirErrors)
{
    CRegisterFixture a;
    a.Generate(70);
    a.AddParts();
    const Bytes good = StoreRegister(a.t.reg);
    CRegisterFixture c;
    auto load = [&](const Bytes& b) { return TryLoad(b, [&](CArchive& ar) { c.t.reg.Serialize(ar); }); };

    Bytes b = good;
    PutWord(b, 0, 0xFD06);
    ReadOutcome r = load(b);
    EXPECT_EQ(r.id, IDS_REGISTER_EXPECTED);
    EXPECT_EQ(r.text, "Corrupt file (register expected)");
    b = good;
    PutWord(b, 2, 6);
    r = load(b);
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_REGISTER);
    EXPECT_EQ(r.code, 2);
    // The cluster number after the map (map: 2 + 16 + 4 * 3 words + 2).
    b = good;
    const size_t nClusterAt = 8 + 2 + 16 + 12 + 2;
    ASSERT_EQ(b[nClusterAt], 0);
    b[nClusterAt] = 1;
    r = load(b);
    EXPECT_EQ(r.id, IDS_INVALID_REGISTER_PARAMS);
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(c.t.reg.GetAllocationMap().GetCount(), 0);

    // A tokenised field list naming a field the register keeps plainly.
    CRegisterFixture plain;
    {
        CTestRegister other(FALSE);
        ASSERT_EQ(TryLoad(good, [&](CArchive& ar) { other.reg.Serialize(ar); }).code, 4);
        EXPECT_EQ(other.reg.GetIndexCount(), 0);
    }
    SweepDamage(Bytes(good.begin(), good.begin() + 1200), [&](CArchive& ar) { c.t.reg.Serialize(ar); });
}

TEST(Register, SettingsAndIndexNames)
{
    CRegisterFixture a;
    EXPECT_EQ(a.t.reg.GetSetting("missing", "fallback"), "fallback");
    EXPECT_EQ(a.t.reg.GetSetting("missing", ""), "");
    a.t.reg.SetSetting("empty", "");
    EXPECT_EQ(a.t.reg.GetSetting("empty", "fallback"), "");
    CEntCompareData order;
    CEntMatchData all;
    a.t.reg.AddIndex(new CRegIndex("Twin", "First", &a.t.reg, order, all));
    a.t.reg.AddIndex(new CRegIndex("twin", "Second", &a.t.reg, order, all));
    EXPECT_EQ(a.t.reg.FindIndexByName("TWIN")->GetTitle(), "First");
    EXPECT_EQ(a.t.reg.FindIndexByName("none"), nullptr);
    EXPECT_THROW(
        {
            try {
                a.t.reg.FindIndexByName(nullptr);
            } catch (CException* e) {
                e->Delete();
                throw 1;
            }
        },
        int);
}

TEST(Register, FieldPathsTheRegisterCanShow)
{
    CRegisterFixture a;
    CDWordArray paths;
    paths.Add(DWORD(a_str_name) << 16);
    paths.Add(DWORD(c_str_surname) << 16);
    paths.Add((DWORD(a_refanimal_father) << 16) | a_str_name);
    paths.Add((DWORD(a_refanimal_father) << 16) | c_str_surname);
    paths.Add(DWORD(a_str_name) << 16);
    a.t.reg.FilterFieldPaths(paths);
    ASSERT_EQ(paths.GetSize(), 2);
    EXPECT_EQ(paths[0], DWORD(a_str_name) << 16);
    EXPECT_EQ(paths[1], (DWORD(a_refanimal_father) << 16) | a_str_name);
}

// Writes the seed files of the register fuzz target into the folder named by
// STIRPEX_FUZZ_SEED_DIR (run with --gtest_also_run_disabled_tests).
TEST(Register, DISABLED_WriteFuzzSeeds)
{
    const char* pszDir = std::getenv("STIRPEX_FUZZ_SEED_DIR");
    ASSERT_NE(pszDir, nullptr);
    auto write = [&](const char* pszName, const Bytes& b) {
        FILE* f = std::fopen((std::string(pszDir) + "/" + pszName).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    };
    CTestRegister empty;
    write("empty", StoreRegister(empty.reg));
    CRegisterFixture small;
    small.Generate(40);
    small.AddParts();
    small.t.reg.m_bOmitCollections = TRUE;
    write("records", StoreRegister(small.t.reg));
    CRegisterFixture old;
    old.Generate(5);
    write("version2", StoreOldRegister(old.t.reg, 2, 0));
}

TEST(Register, SecondaryLoaderLeavesSettingsAndDoesNotRebuild)
{
    CRegisterFixture a;
    a.Generate(10);
    a.AddParts();
    const Bytes current = StoreRegister(a.t.reg);
    CRegisterFixture c;
    c.t.reg.m_strSimpleSearchQuery = "before";
    ASSERT_EQ(TryLoad(current, [&](CArchive& ar) { c.t.reg.Load(ar); }).id, 0);
    EXPECT_EQ(c.t.reg.GetSetting("simplesearchquery"), "Blue");
    EXPECT_EQ(c.t.reg.m_strSimpleSearchQuery, ""); // emptied by the clear, not applied
    EXPECT_EQ(c.t.reg.m_typicalColumns.GetSize(), 0);
    CCountingState::s_nBuilt = 0;
    const Bytes old = StoreOldRegister(a.t.reg, 3, 4);
    ASSERT_EQ(TryLoad(old, [&](CArchive& ar) { c.t.reg.Load(ar); }).id, 0);
    EXPECT_EQ(CCountingState::s_nBuilt, 0);
}

TEST(Register, RecordCacheIsTrimmedToItsTarget)
{
    CTestRegister t;
    GenerateRecords(t, 320);
    t.reg.SetCacheLimits(100, 40);
    for (int k = 0; k < 10; ++k)
        t.reg.GetCluster(k)->Repack(t.reg.GetAllocationMap().GetWord(k));
    EXPECT_EQ(t.reg.GetUnpackedCount(), 0);
    for (DWORD n = 0; n < 320; ++n)
        t.reg.GetEnt(n);
    EXPECT_EQ(t.reg.GetUnpackedCount(), 320);
    t.reg.TrimRecordCache();
    EXPECT_LE(t.reg.GetUnpackedCount(), 40);
    // The most recently used records stay.
    EXPECT_NE(t.reg.PeekEnt(319), nullptr);
    EXPECT_EQ(t.reg.PeekEnt(0), nullptr);
}

TEST(Register, TextFieldSettingsAreCachedAndStored)
{
    CRegisterFixture a;
    CTextFieldSettings settings;
    settings.m_strText = "Unnamed";
    settings.m_bSetOnInsert = TRUE;
    a.t.reg.SetTextFieldSettings(a_str_name, settings);
    EXPECT_TRUE(a.t.reg.GetTextFieldSettings(a_str_name).IsEqual(settings));
    EXPECT_EQ(a.t.reg.GetSetting("txtfldsetting_34_value"), "Unnamed");
    const Bytes b = StoreRegister(a.t.reg);
    CRegisterFixture c;
    EXPECT_EQ(c.t.reg.GetTextFieldSettings(a_str_name).m_strText, "");
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { c.t.reg.Serialize(ar); }).id, 0);
    EXPECT_TRUE(c.t.reg.GetTextFieldSettings(a_str_name).IsEqual(settings));
    c.t.reg.Clear();
    EXPECT_EQ(c.t.reg.GetTextFieldSettings(a_str_name).m_strText, "");
}
