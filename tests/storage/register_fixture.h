// A register of the test record type with four collections of texts, filled
// with records and every other part a register stores (indexes, saved searches,
// find conditions, settings, collections), and its stored bytes in the current
// form or an older version's. Shared by the register tests and the register
// fuzz target's seed writer.
#pragma once

#include "fields/field_match_data.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/saved_search.h"
#include "fields/text_field_compare_data.h"
#include "storage/archive_checksum.h"
#include "storage/archive_string.h"
#include "storage/cluster.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"
#include "storage/token_store.h"
#include "tests/storage/reg_test_types.h"

// A register-scope collection of the tests: a list of texts (DWORD count, strings).
class CTestCollection : public CRegCollection {
public:
    void RemoveAll() override { texts.RemoveAll(); }
    CRegCollection* CreateEmpty() const override { return new CTestCollection; }
    // Exchanges the texts through a third list. The cast is unchecked, so other has to be a
    // CTestCollection, the type CreateEmpty makes.
    void SwapContents(CRegCollection& other) override
    {
        auto& from = static_cast<CTestCollection&>(other);
        CStringArray kept;
        kept.Copy(texts);
        texts.Copy(from.texts);
        from.texts.Copy(kept);
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ArWriteDWord(ar, DWORD(texts.GetSize()));
            for (INT_PTR i = 0; i < texts.GetSize(); ++i)
                ArWriteString(ar, texts[i]);
            return;
        }
        // Emptied before the count is read, so a refused count leaves no old texts behind. 1000
        // texts load and 1001 raise the exception; storing checks no limit, so tests must keep
        // within it.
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
    // One count for all states, which nothing here resets: a test clears it or compares the values
    // before and after.
    static inline int s_nBuilt = 0;
};

class CRegisterFixture {
public:
    CTestRegister t;

    CRegisterFixture()
    {
        for (int i = 0; i < 4; ++i)
            t.reg.AddCollection(new CTestCollection);
        // t is built before this body runs, too early for the hook, so keep the hook ahead of
        // Clear. It is a static of CTestRecord and applies beyond this fixture's register.
        CTestRecord::s_pfnCreateState = [](CReg* p) -> CRegTransientState* { return new CCountingState(p); };
        t.reg.Clear();
    }
    // Puts back null, not the value found before, so fixtures alive at the same time would lose
    // the hook together.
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
        // pSubset takes pByCount as its source, so pByCount has to be built first; the other two
        // are built without a source.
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
        // Copied once pSearch is filled, so the second search needs just its own name and
        // m_bRelaxed.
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
        // The first two entries hold a field in the high 16 bits and 0 or a second field in the
        // low 16; the third has every bit set.
        t.reg.m_simpleSearchFields.Add(DWORD(g_str_u1) << 16);
        t.reg.m_simpleSearchFields.Add((DWORD(a_refanimal_father) << 16) | a_str_name);
        t.reg.m_simpleSearchFields.Add(0xFFFFFFFF);
        // The first and last of the four collections get different texts and the middle two stay
        // empty, so a collection loaded into the wrong place shows.
        static_cast<CTestCollection*>(t.reg.GetCollection(0))->texts.Add("Export layout one");
        static_cast<CTestCollection*>(t.reg.GetCollection(3))->texts.Add("Import layout");
    }
};

inline Bytes StoreRegister(CReg& reg)
{
    return StoreToBytes([&](CArchive& ar) { reg.Serialize(ar); });
}

// Writes a register block of an older version with the parts of a register.
inline Bytes StoreOldRegister(CReg& reg, WORD nVersion, int nCollections)
{
    // The order of the writes is the format, and nVersion decides which parts exist: the
    // collection count from 1, settings from 2, saved searches from 3, the transient state from 4,
    // a single byte from 5. A version 0 block holds nCollections collections but no count, so its
    // reader must already know how many to expect.
    return StoreToBytes([&](CArchive& ar) {
        ArWriteWord(ar, 0xFD05);
        ArWriteWord(ar, nVersion);
        ArWriteDWord(ar, 0);
        reg.GetAllocationMap().Serialize(ar);
        // The highest word is included, and clusters without records are skipped. No cluster count
        // is written: the non-zero words of the map stored just before tell which clusters follow.
        for (int k = 0; k <= reg.GetAllocationMap().GetHighestWord(); ++k) {
            if (reg.GetAllocationMap().GetWord(k) == 0)
                continue;
            ArWriteDWord(ar, DWORD(k));
            // Packs the cluster in reg itself, so storing changes how the caller's register holds
            // its records.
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
        // The stores follow in the order of this list, which is how a reader can match each to its
        // field.
        CFieldArray listed(reg.GetTokenisedFields());
        listed.Serialize(ar);
        for (INT_PTR i = 0; i < listed.GetSize(); ++i)
            reg.GetFieldTokenStore(listed[i])->Serialize(ar);
        if (nVersion >= 5)
            ArWriteByte(ar, 1);
        if (nVersion >= 1)
            ArWriteWord(ar, WORD(nCollections));
        for (int i = 0; i < nCollections; ++i) {
            // The register's own collections are not written. With four in reg and nCollections 6,
            // the first four blocks say "kept" and the last two "extra", so a test can see which
            // were taken.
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
