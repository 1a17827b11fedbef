/*
 * Stores registers as bytes, loads them into fresh registers and compares the two, for the current
 * format, for versions 0 to 4 and for damaged bytes. Other tests stay in memory and cover
 * settings, index lookup, field paths and trimming of the record cache. Loads run through TryLoad,
 * whose outcome has id 0 on success and otherwise carries the error. CCountingState::s_nBuilt is a
 * static counter shared by the tests, so those that check a single load reset it right before that
 * step.
 */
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
#include "tests/storage/register_fixture.h"

TEST(Register, EmptyRegisterRoundTrips)
{
    CRegisterFixture a;
    const Bytes b = StoreRegister(a.t.reg);
    // magic, version 5, reserved, then the empty allocation map.
    const Bytes head = {0x05, 0xFD, 0x05, 0x00, 0, 0, 0, 0, 0x8E, 0x00};
    // Words are stored low byte first: 05 FD is the word 0xFD05. Ten bytes are pinned here, and
    // the comparison at the end of the test covers the rest.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 10), head);
    CRegisterFixture c;
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { c.t.reg.Serialize(ar); }).id, 0);
    EXPECT_EQ(c.t.reg.GetAllocationMap().GetCount(), 0);
    EXPECT_EQ(c.t.reg.GetIndexCount(), 0);
    // Storing the loaded register again must give the same bytes, which also catches a part that
    // was read but not kept.
    EXPECT_EQ(StoreRegister(c.t.reg), b);
}

TEST(Register, HundredThousandRecordsRoundTripByteForByte)
{
    CRegisterFixture a;
    a.Generate(100000);
    a.AddParts();
    const Bytes first = StoreRegister(a.t.reg);
    const Bytes again = StoreRegister(a.t.reg);
    // Storing must not alter the register or depend on passing state; otherwise the byte
    // comparison after the load would prove nothing.
    EXPECT_EQ(first, again);

    CRegisterFixture c;
    ASSERT_EQ(TryLoad(first, [&](CArchive& ar) { c.t.reg.Serialize(ar); }).id, 0);
    CReg& reg = c.t.reg;
    EXPECT_EQ(reg.GetAllocationMap().GetCount(), 100000);
    ASSERT_EQ(reg.GetIndexCount(), 3);
    // The index name is sought in capitals although it is stored in small letters, as the lookup
    // ignores case.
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
    // The numbers sit at different places in the clusters of 32: 0 and 1 open the first, 4096 is
    // the first slot of cluster 128, and 99999 is slot 31 of cluster 3124, the very last record.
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
    // Neighbours are compared, hence the start at 1. The first 2000 places stand for the whole
    // index, and the loop stops at the first pair out of order.
    for (int p = 1; p < 2000; ++p)
        ASSERT_LE(reg.GetEnt(pByName->GetEntNo(p - 1))
                      ->GetTextField(a_str_name)
                      .Compare(reg.GetEnt(pByName->GetEntNo(p))->GetTextField(a_str_name)),
                  0);
    EXPECT_EQ(StoreRegister(reg), first);
    // A load of the current version builds no transient state, unlike a load of versions 0 to 3.
    EXPECT_EQ(CCountingState::s_nBuilt, 0);
}

TEST(Register, OlderVersionsLoad)
{
    for (WORD nVersion = 0; nVersion <= 4; ++nVersion) {
        CRegisterFixture a;
        a.Generate(40);
        a.AddParts();
        const int nCollections = nVersion == 0 ? CReg::DEFAULT_COLLECTION_COUNT : 6;
        const Bytes b = StoreOldRegister(a.t.reg, nVersion, nCollections);
        CRegisterFixture c;
        // Reset after the fixtures are made and the bytes are stored, so that the count covers the
        // load alone.
        CCountingState::s_nBuilt = 0;
        const ReadOutcome r = TryLoad(b, [&](CArchive& ar) { c.t.reg.Serialize(ar); });
        ASSERT_EQ(r.id, 0) << nVersion << " " << LPCTSTR(r.text) << " " << r.code;
        EXPECT_EQ(c.t.reg.GetAllocationMap().GetCount(), 40);
        EXPECT_EQ(c.t.reg.GetEnt(39)->GetTextField(a_str_name), a.t.reg.GetEnt(39)->GetTextField(a_str_name));
        // A part that a version does not hold stays empty after the load. Settings start with
        // version 2 and saved searches with version 3, so version 2 gives a sort column of "3" but
        // no searches.
        EXPECT_EQ(c.t.reg.GetSavedSearches().GetSize(), nVersion >= 3 ? 2 : 0) << nVersion;
        EXPECT_EQ(c.t.reg.GetSetting("sortcolumn"), nVersion >= 2 ? "3" : "") << nVersion;
        // Versions 0 to 3 make the register build its transient state once; from version 4 on no
        // build is needed.
        EXPECT_EQ(CCountingState::s_nBuilt, nVersion >= 4 ? 0 : 1) << nVersion;
        EXPECT_EQ(static_cast<CTestCollection*>(c.t.reg.GetCollection(3))->texts[0], "kept");
    }
}

TEST(Register, CollectionsLeftOut)
{
    CRegisterFixture a;
    a.Generate(3);
    a.AddParts();
    // The flag is set on the storing side alone. The loading register needs no hint that the
    // collections are left out, and its settings still arrive.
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
    // One target takes all the loads made through the lambda, so a failed load must leave it fit
    // for the next.
    CRegisterFixture c;
    auto load = [&](const Bytes& b) { return TryLoad(b, [&](CArchive& ar) { c.t.reg.Serialize(ar); }); };

    Bytes b = good;
    PutWord(b, 0, 0xFD06);
    ReadOutcome r = load(b);
    EXPECT_EQ(r.id, IDS_REGISTER_EXPECTED);
    EXPECT_EQ(r.text, "Corrupt file (register expected)");
    b = good;
    // Version 6 is one above the current version, the nearest value that must be refused.
    PutWord(b, 2, 6);
    r = load(b);
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_REGISTER);
    EXPECT_EQ(r.code, 2);
    // The cluster number after the map (map: 2 + 16 + 4 * 3 words + 2).
    b = good;
    // 70 records need three map words of 32 bits, hence 4 * 3 bytes. The header takes 8 bytes and
    // the map 32, which puts the cluster number at byte 40.
    const size_t nClusterAt = 8 + 2 + 16 + 12 + 2;
    // Guards the offset worked out above: the first cluster has number 0, so another value here
    // would mean that the layout has moved.
    ASSERT_EQ(b[nClusterAt], 0);
    b[nClusterAt] = 1;
    r = load(b);
    EXPECT_EQ(r.id, IDS_INVALID_REGISTER_PARAMS);
    EXPECT_EQ(r.code, 3);
    // The map stands before the cluster number in the stream, yet a failed load must not leave its
    // records behind.
    EXPECT_EQ(c.t.reg.GetAllocationMap().GetCount(), 0);

    // A tokenised field list naming a field the register keeps plainly.
    CRegisterFixture plain;
    {
        // This register does not tokenise the name, while the stored one does, so the same good
        // bytes are refused here.
        CTestRegister other(FALSE);
        ASSERT_EQ(TryLoad(good, [&](CArchive& ar) { other.reg.Serialize(ar); }).code, 4);
        EXPECT_EQ(other.reg.GetIndexCount(), 0);
    }
    // The range needs at least 1200 stored bytes. Check this before lowering the number of records
    // above.
    SweepDamage(Bytes(good.begin(), good.begin() + 1200), [&](CArchive& ar) { c.t.reg.Serialize(ar); });
}

TEST(Register, SettingsAndIndexNames)
{
    CRegisterFixture a;
    EXPECT_EQ(a.t.reg.GetSetting("missing", "fallback"), "fallback");
    EXPECT_EQ(a.t.reg.GetSetting("missing", ""), "");
    a.t.reg.SetSetting("empty", "");
    // A setting stored as empty is not a missing one: the fallback is used just when the name is
    // absent.
    EXPECT_EQ(a.t.reg.GetSetting("empty", "fallback"), "");
    CEntCompareData order;
    CEntMatchData all;
    a.t.reg.AddIndex(new CRegIndex("Twin", "First", &a.t.reg, order, all));
    a.t.reg.AddIndex(new CRegIndex("twin", "Second", &a.t.reg, order, all));
    // Two names that differ only in case may both be added, and the one added first is found.
    EXPECT_EQ(a.t.reg.FindIndexByName("TWIN")->GetTitle(), "First");
    EXPECT_EQ(a.t.reg.FindIndexByName("none"), nullptr);
    // MFC throws exceptions by pointer and the catcher must delete them. The inner handler does so
    // and throws an int instead, giving EXPECT_THROW a type to match without leaking the
    // exception.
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

// The lookup by name answers as a plain case-blind comparison with every name in turn:
// names that differ only in case or accented case, share beginnings, or are empty.
TEST(Register, IndexLookupByNameAgreesWithComparingEveryName)
{
    CRegisterFixture a;
    CEntCompareData order;
    CEntMatchData all;
    // The letter t is no hex digit, so it ends the escape before it. The sought "\xe9T\xc9" is
    // this name with the case of its letters swapped.
    const char* const indexNames[] = {"d-uniq", "D-UNIQ-2", "s-a-all", "s-a-all-byname", "\xc9t\xe9", "",
                                      "subset", "Case",     "case"};
    for (const char* pszName : indexNames)
        a.t.reg.AddIndex(new CRegIndex(pszName, "Title", &a.t.reg, order, all));
    const char* const soughtNames[] = {
        "d-uniq",    "D-Uniq", "d-uniq-2", "d-uni",  "d-uniqq", "S-A-ALL", "s-a-all-BYNAME", "s-a-all-byname ",
        "\xe9T\xc9", "ete",    "",         "SUBSET", "subsets", "x",       "case",           "CASE"};
    for (const char* pszSought : soughtNames) {
        // The plain scan stops at the first match, so for "Case" and "case" the index added first
        // is expected. With no match, as for "d-uni", both sides must be null.
        CRegIndex* pPlain = nullptr;
        for (int i = 0; i < a.t.reg.GetIndexCount() && pPlain == nullptr; ++i) {
            if (a.t.reg.GetIndex(i)->GetName().CompareNoCase(pszSought) == 0)
                pPlain = a.t.reg.GetIndex(i);
        }
        EXPECT_EQ(a.t.reg.FindIndexByName(pszSought), pPlain) << pszSought;
    }
}

TEST(Register, FieldPathsTheRegisterCanShow)
{
    CRegisterFixture a;
    CDWordArray paths;
    // The high word of a path is a field of the record itself. The low word is a field read
    // through that link, or 0 when the path ends at the first field.
    paths.Add(DWORD(a_str_name) << 16);
    paths.Add(DWORD(c_str_surname) << 16);
    paths.Add((DWORD(a_refanimal_father) << 16) | a_str_name);
    paths.Add((DWORD(a_refanimal_father) << 16) | c_str_surname);
    paths.Add(DWORD(a_str_name) << 16);
    a.t.reg.FilterFieldPaths(paths);
    // Five paths become two: the surname is not a field of this register, either directly or
    // through the father, and the repeated name is dropped. The rest keep their order.
    ASSERT_EQ(paths.GetSize(), 2);
    EXPECT_EQ(paths[0], DWORD(a_str_name) << 16);
    EXPECT_EQ(paths[1], (DWORD(a_refanimal_father) << 16) | a_str_name);
}

TEST(Register, SecondaryLoaderLeavesSettingsAndDoesNotRebuild)
{
    CRegisterFixture a;
    a.Generate(10);
    a.AddParts();
    const Bytes current = StoreRegister(a.t.reg);
    CRegisterFixture c;
    // A value set beforehand tells apart a member left alone from one that was emptied.
    c.t.reg.m_strSimpleSearchQuery = "before";
    ASSERT_EQ(TryLoad(current, [&](CArchive& ar) { c.t.reg.Load(ar); }).id, 0);
    EXPECT_EQ(c.t.reg.GetSetting("simplesearchquery"), "Blue");
    EXPECT_EQ(c.t.reg.m_strSimpleSearchQuery, ""); // emptied by the clear, not applied
    EXPECT_EQ(c.t.reg.m_typicalColumns.GetSize(), 0);
    CCountingState::s_nBuilt = 0;
    const Bytes old = StoreOldRegister(a.t.reg, 3, 4);
    ASSERT_EQ(TryLoad(old, [&](CArchive& ar) { c.t.reg.Load(ar); }).id, 0);
    // Version 3 makes Serialize build the state once, as the test of older versions shows; Load
    // leaves that out.
    EXPECT_EQ(CCountingState::s_nBuilt, 0);
}

TEST(Register, RecordCacheIsTrimmedToItsTarget)
{
    CTestRegister t;
    GenerateRecords(t, 320);
    // GenerateRecords sets limits of its own, so these must follow it. The arguments are the limit
    // and the target that a trim goes down to.
    t.reg.SetCacheLimits(100, 40);
    for (int k = 0; k < 10; ++k)
        t.reg.GetCluster(k)->Repack(t.reg.GetAllocationMap().GetWord(k));
    EXPECT_EQ(t.reg.GetUnpackedCount(), 0);
    for (DWORD n = 0; n < 320; ++n)
        t.reg.GetEnt(n);
    // Reading does not trim by itself: the count passes the limit of 100 and reaches 320 before
    // TrimRecordCache is called.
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
    // This read lets the register cache an empty answer before the load. The check after the load
    // then shows that the cached answer does not survive it.
    EXPECT_EQ(c.t.reg.GetTextFieldSettings(a_str_name).m_strText, "");
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { c.t.reg.Serialize(ar); }).id, 0);
    EXPECT_TRUE(c.t.reg.GetTextFieldSettings(a_str_name).IsEqual(settings));
    c.t.reg.Clear();
    EXPECT_EQ(c.t.reg.GetTextFieldSettings(a_str_name).m_strText, "");
}
