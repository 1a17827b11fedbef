/*
 * Tests a sorted index of register records: building, searching, inserting, removing, storing and
 * reading back. Many cases share a fixture that fills a register with numbered counts, adds a
 * count index to it and builds that index, so expected positions can be worked out from the record
 * numbers. Searches go through FindRange, which narrows a pair of inclusive positions, and
 * FindFirstMatch, which tests entries from a start position. The stored form is checked with
 * hand-written old blocks and damaged copies of a good one, and the last cases refill a results
 * index from whichever index narrows the search.
 */
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "storage/archive_checksum.h"
#include "storage/archive_string.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/record_engine_ui_override.h"

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

CEntMatchData Everything()
{
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    return all;
}

CEntCompareData ByCount(BOOL bAscending = TRUE)
{
    CEntCompareData order;
    order.m_keys.Add(new CIntFieldCompareData(g_int_u1, bAscending));
    return order;
}

// Records with counts 0..n-1 (each count nSame times), indexed by count.
class CIndexFixture : public ::testing::Test {
protected:
    CTestRegister t;
    CRegIndex* pIndex = nullptr;

    // Integer division makes the runs of equal keys: Fill(12, 3) gives the counts
    // 0,0,0,1,1,1,2,2,2,3,3,3. Records are numbered from 0 in the order they are added, so record
    // i has count i / nSame. The index is built last, from the records already there.
    void Fill(int nCount, int nSame = 1, BOOL bAscending = TRUE)
    {
        for (int i = 0; i < nCount; ++i) {
            CString strName;
            strName.Format("Rec%d", i);
            t.Add(strName, i / nSame);
        }
        pIndex = new CRegIndex("by-count", "By count", &t.reg, ByCount(bAscending), Everything());
        t.reg.AddIndex(pIndex);
        pIndex->BuildFrom(nullptr);
    }

    // Static, because Ask has no object to reach them through. They outlive a test, so a test that
    // changes the answer has to put it back.
    static int s_nAsked;
    static BOOL s_bAnswer;
    static BOOL Ask(int nRecords)
    {
        s_nAsked = nRecords;
        return s_bAnswer;
    }
};
int CIndexFixture::s_nAsked = 0;
BOOL CIndexFixture::s_bAnswer = FALSE;

// Both bounds are inclusive and both must hold: CountBetween(100, 199) takes 100 counts, and a low
// bound above the high one takes none.
CEntMatchData CountBetween(int nLow, int nHigh)
{
    CEntMatchData c;
    c.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 5, nLow));
    c.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 3, nHigh));
    return c;
}

TEST_F(CIndexFixture, BuildSortsAndFindsEqualKeysAnywhereInTheirRun)
{
    Fill(36, 6);
    ASSERT_EQ(pIndex->GetCount(), 36);
    for (int p = 1; p < 36; ++p)
        ASSERT_LE(t.reg.GetEnt(pIndex->GetEntNo(p - 1))->GetIntFieldOr(g_int_u1, 0),
                  t.reg.GetEnt(pIndex->GetEntNo(p))->GetIntFieldOr(g_int_u1, 0));
    // Six records share each count, so an equal key is not enough: the position found must hold
    // record n itself.
    for (DWORD n = 0; n < 36; ++n) {
        const int nPos = pIndex->FindPosition(n);
        ASSERT_GE(nPos, 0) << n;
        EXPECT_EQ(pIndex->GetEntNo(nPos), n);
    }
    // Record numbers end at 0xFFFFF, so the first of these is out of range; the second is in range
    // but was never added.
    EXPECT_EQ(pIndex->FindPosition(0x100000), -1);
    EXPECT_EQ(pIndex->FindPosition(500), -1);
}

TEST_F(CIndexFixture, AFindByTheStartOfANameNarrowsToTheNamesThatBeginWithIt)
{
    for (const char* pszName : {"Dusk", "Bramble", "amber", "Copper", "Birch", "blaze", "Ash"})
        t.Add(pszName);
    CEntCompareData byName;
    byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    pIndex = new CRegIndex("by-name", "By name", &t.reg, byName, Everything());
    t.reg.AddIndex(pIndex);
    pIndex->BuildFrom(nullptr);
    // Both positions are inclusive, and an empty result is written as a high one below the low
    // one. "Bz" would stand after Bramble at 4, giving 5 and 4; "e" would stand after Dusk at 6,
    // giving 7 and 6.
    struct Case {
        const char* pszStart;
        const char* pszFirst; // nullptr: none
        int nLo, nHi;
    };
    // amber Ash Birch blaze Bramble Copper Dusk
    for (const Case& c : {Case{"b", "Birch", 2, 4}, Case{"BL", "blaze", 3, 3}, Case{"a", "amber", 0, 1},
                          Case{"Dusk", "Dusk", 6, 6}, Case{"e", nullptr, 7, 6}, Case{"Bz", nullptr, 5, 4}}) {
        CEntMatchData startsWith;
        startsWith.m_conditions.Add(new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE,
                                                            TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, c.pszStart));
        // FindRange narrows the positions it is given, so each case starts again from the whole
        // index.
        int lo = 0, hi = pIndex->GetCount() - 1;
        pIndex->FindRange(startsWith, lo, hi);
        EXPECT_EQ(lo, c.nLo) << c.pszStart;
        EXPECT_EQ(hi, c.nHi) << c.pszStart;
        const int nFound = pIndex->FindFirstMatch(startsWith, 0, NO_RECORD, 0);
        if (c.pszFirst == nullptr) {
            EXPECT_EQ(nFound, -1) << c.pszStart;
        } else {
            ASSERT_GE(nFound, 0) << c.pszStart;
            EXPECT_EQ(t.reg.GetEnt(pIndex->GetEntNo(nFound))->GetTextField(a_str_name), c.pszFirst);
        }
    }
}

TEST_F(CIndexFixture, InsertGoesAfterEqualKeysAndRemoveCloses)
{
    Fill(12, 3);
    const DWORD n = t.Add("Late", 2); // equal to records 6, 7 and 8
    // Count 2 fills positions 6 to 8, so the new record goes to 9 and the records of count 3 move
    // up by one.
    const int nPos = pIndex->InsertRecord(n);
    EXPECT_EQ(nPos, 9);
    EXPECT_EQ(pIndex->GetCount(), 13);
    EXPECT_TRUE(pIndex->RemoveRecord(7));
    EXPECT_EQ(pIndex->GetCount(), 12);
    EXPECT_EQ(pIndex->FindPosition(7), -1);
    EXPECT_FALSE(pIndex->RemoveRecord(7));

    // A subset index admits only matching records.
    CEntMatchData positive;
    positive.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 4, 2));
    CRegIndex* pSubset = new CRegIndex("subset", "Search Results", &t.reg, ByCount(), positive);
    t.reg.AddIndex(pSubset);
    EXPECT_EQ(pSubset->InsertRecord(0), -1);
    EXPECT_EQ(pSubset->InsertRecord(11), 0);
    EXPECT_FALSE(pSubset->m_bListed);
    EXPECT_TRUE(pIndex->m_bListed);
}

TEST_F(CIndexFixture, NarrowingVisitsOnlyTheBoundsAndAsksBeforeLongSearches)
{
    Fill(3000);
    CRecordEngineUiOverride ui;
    ui.askLengthySearch = Ask;
    s_nAsked = 0;
    int lo = 0, hi = 2999;
    pIndex->FindRange(CountBetween(100, 199), lo, hi);
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 199);
    // The search starts inside the narrowed range, so its first test succeeds: one entry visited,
    // and no question although the index holds 3,000.
    const int nFound = pIndex->FindFirstMatch(CountBetween(100, 199), 0, NO_RECORD, FINDMATCH_WARN_LENGTHY);
    EXPECT_EQ(nFound, 100);
    EXPECT_EQ(pIndex->m_nLastVisited, 1);
    EXPECT_EQ(s_nAsked, 0);

    // A condition the index cannot narrow: 2,001 positions ask, 2,000 do not.
    CEntMatchData byName;
    byName.m_conditions.Add(new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_EXACT, "Nobody"));
    // From 999 to 2999 there are 2,001 positions. The answer given is FALSE, so the search gives
    // up before it visits an entry, and returns the same -1 as a search that found nothing.
    EXPECT_EQ(pIndex->FindFirstMatch(byName, 999, NO_RECORD, FINDMATCH_WARN_LENGTHY), -1);
    EXPECT_EQ(s_nAsked, 2001);
    EXPECT_EQ(pIndex->m_nLastVisited, 0);
    s_nAsked = 0;
    EXPECT_EQ(pIndex->FindFirstMatch(byName, 1000, NO_RECORD, FINDMATCH_WARN_LENGTHY), -1);
    EXPECT_EQ(s_nAsked, 0);
    EXPECT_EQ(pIndex->m_nLastVisited, 2000);
    s_bAnswer = TRUE;
    EXPECT_EQ(pIndex->FindFirstMatch(byName, 0, NO_RECORD, FINDMATCH_WARN_LENGTHY), -1);
    EXPECT_EQ(pIndex->m_nLastVisited, 3000);
    s_bAnswer = FALSE;

    // Skipping a record, and empty conditions.
    CEntMatchData exact;
    exact.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 0, 5));
    EXPECT_EQ(pIndex->FindFirstMatch(exact, 0, 5, 0), -1);
    EXPECT_EQ(pIndex->FindFirstMatch(Everything(), 17, NO_RECORD, 0), 17);
    EXPECT_EQ(pIndex->FindFirstMatch(CEntMatchData(), 17, NO_RECORD, 0), -1);
    EXPECT_EQ(CRegIndex::FormatLengthySearchQuestion(2001).Left(45), "This operation will involve searching through");
}

// The range narrowed by the index is exactly the run of positions a scan of every entry
// finds, for runs of one, a few and many equal keys, short and long ranges, at either
// end and past them, in both orders of the key.
TEST(RegIndexRange, NarrowedRangeIsTheRunAScanFinds)
{
    // Lower than any bound tried below, so a record without a count cannot be taken for one with a
    // count.
    constexpr int kUnset = INT_MIN;
    struct Layout {
        int nCount;
        int nSame;
        BOOL bAscending;
        int nUnsetEvery = 0; // every so many records has no count: they stand last either way
    };
    // The last layout leaves every record without a count, since i % 1 is 0 for each i, so no
    // range may find anything in it.
    for (const Layout& layout :
         {Layout{700, 1, TRUE}, Layout{700, 3, TRUE}, Layout{700, 64, TRUE}, Layout{700, 1, FALSE},
          Layout{701, 5, FALSE}, Layout{1, 1, TRUE}, Layout{700, 1, TRUE, 2}, Layout{700, 1, FALSE, 2},
          Layout{700, 3, FALSE, 5}, Layout{700, 1, FALSE, 1}}) {
        auto pRecords = std::make_unique<CTestRegister>();
        for (int i = 0; i < layout.nCount; ++i)
            if (layout.nUnsetEvery > 0 && i % layout.nUnsetEvery == 0)
                pRecords->Add("Rec");
            else
                pRecords->Add("Rec", i / layout.nSame);
        CRegIndex* pIndex =
            new CRegIndex("by-count", "By count", &pRecords->reg, ByCount(layout.bAscending), Everything());
        pRecords->reg.AddIndex(pIndex);
        pIndex->BuildFrom(nullptr);
        // Rounds up, so that a last run that is not full still counts as a key: 700 records in
        // runs of 64 give 763 / 64 = 11 keys, 0 to 10.
        const int nKeys = (layout.nCount + layout.nSame - 1) / layout.nSame;
        std::vector<int> counts;
        for (int p = 0; p < pIndex->GetCount(); ++p)
            counts.push_back(pRecords->reg.GetEnt(pIndex->GetEntNo(p))->GetIntFieldOr(g_int_u1, kUnset));
        // The ranges touch each end, cover everything, reach past one end, lie wholly outside, and
        // in the last case have their bounds reversed so that nothing can match.
        std::vector<std::pair<int, int>> ranges = {{0, 0},
                                                   {nKeys - 1, nKeys - 1},
                                                   {0, nKeys - 1},
                                                   {-5, 2},
                                                   {nKeys - 2, nKeys + 9},
                                                   {nKeys, nKeys + 3},
                                                   {-9, -1},
                                                   {3, 2}};
        for (int k = 1; k < nKeys; k += 7)
            ranges.push_back({k, k});
        for (int k = 0; k + 40 < nKeys; k += 13)
            ranges.push_back({k, k + 40});
        for (const auto& [nLow, nHigh] : ranges) {
            int nFirst = -1, nLast = -2;
            for (int p = 0; p < int(counts.size()); ++p)
                if (counts[size_t(p)] != kUnset && counts[size_t(p)] >= nLow && counts[size_t(p)] <= nHigh) {
                    nFirst = nFirst < 0 ? p : nFirst;
                    nLast = p;
                }
            int lo = 0, hi = pIndex->GetCount() - 1;
            pIndex->FindRange(CountBetween(nLow, nHigh), lo, hi);
            const std::string where = std::to_string(layout.nCount) + "/" + std::to_string(layout.nSame) + "/" +
                                      std::to_string(layout.bAscending) + "/" + std::to_string(layout.nUnsetEvery) +
                                      " " + std::to_string(nLow) + ".." + std::to_string(nHigh);
            if (nFirst < 0) {
                EXPECT_GT(lo, hi) << where;
            } else {
                EXPECT_EQ(lo, nFirst) << where;
                EXPECT_EQ(hi, nLast) << where;
            }
        }
    }
}

TEST_F(CIndexFixture, DescendingFirstKeyGivesTheSameRange)
{
    Fill(500, 1, FALSE);
    int lo = 0, hi = 499;
    // Position p holds count 499 - p, so the range is 300 to 399, with the high bound 199 first
    // and 100 last.
    pIndex->FindRange(CountBetween(100, 199), lo, hi);
    EXPECT_EQ(hi - lo, 99);
    EXPECT_EQ(t.reg.GetEnt(pIndex->GetEntNo(lo))->GetIntFieldOr(g_int_u1, 0), 199);
    EXPECT_EQ(t.reg.GetEnt(pIndex->GetEntNo(hi))->GetIntFieldOr(g_int_u1, 0), 100);
    // A relaxed set of two conditions never narrows; of one it does.
    CEntMatchData relaxed = CountBetween(100, 199);
    relaxed.m_bRelaxed = TRUE;
    lo = 0, hi = 499;
    // Both positions come back unchanged, which is also why the next call can use them without a
    // reset.
    pIndex->FindRange(relaxed, lo, hi);
    EXPECT_EQ(hi - lo, 499);
    relaxed.m_conditions.DeleteAll();
    relaxed.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 5, 450));
    pIndex->FindRange(relaxed, lo, hi);
    EXPECT_EQ(hi - lo, 49);
}

TEST_F(CIndexFixture, BuildFromASourceReadsOnlyItsRange)
{
    Fill(400);
    CRegIndex* pSubset = new CRegIndex("subset", "Search Results", &t.reg, ByCount(FALSE), CountBetween(10, 19));
    t.reg.AddIndex(pSubset);
    pSubset->BuildFrom(pIndex);
    ASSERT_EQ(pSubset->GetCount(), 10);
    EXPECT_EQ(t.reg.GetEnt(pSubset->GetEntNo(0))->GetIntFieldOr(g_int_u1, 0), 19);
    int nSize = -1;
    // pSubset is sorted by the same field and is shorter, yet it lacks the counts 20 to 29, so the
    // answer has to be pIndex with its 20 positions.
    EXPECT_EQ(t.reg.FindBestIndex(g_int_u1, CountBetween(10, 29), nSize), pIndex);
    EXPECT_EQ(nSize, 20);
}

// An index block of an older version, written by hand.
Bytes OldIndexBlock(BYTE nVersion)
{
    CRegIndex source(nullptr);
    // Written in the order in which the reader takes it: two leading bytes, the second being the
    // version, then the entries, and after them the part covered by the checksum. A field missing
    // or out of place here would shift all that follows.
    return StoreToBytes([&](CArchive& ar) {
        ArWriteByte(ar, 0x8D);
        ArWriteByte(ar, nVersion);
        ArWriteWord(ar, 0xFD09);
        ArWriteWord(ar, 0);
        CSignedDWordVector entries;
        entries.AddDWord(3);
        entries.AddDWord(1);
        entries.Serialize(ar);
        // Opened after the entries, so what the scope sums up begins with the next word. It is
        // closed by hand once the last field is written, while the archive is still there.
        CChecksumScopeGuard scope(ar);
        ArWriteWord(ar, 0);
        ByCount().Serialize(ar);
        Everything().Serialize(ar);
        ArWriteString(ar, "old");
        ArWriteString(ar, "Old index");
        // Blocks from version 1 on carry a description, and from version 2 on the kind code, so a
        // version 0 block has neither.
        if (nVersion >= 1)
            ArWriteString(ar, "described");
        CFieldArray fields;
        fields.Add(g_int_u1);
        fields.Add(a_str_name);
        fields.Serialize(ar);
        ArWriteDWord(ar, DWORD(-1));
        ArWriteDWord(ar, DWORD(-1));
        ArWriteWord(ar, 0xFFFF);
        ArWriteWord(ar, 0);
        ArWriteDWord(ar, 0);
        ArWriteWord(ar, 1);
        if (nVersion >= 2)
            ArWriteDWord(ar, 35);
        scope.Close();
    });
}

TEST(RegIndexFile, OlderBlocksAndDamage)
{
    CTestRegister t;
    CRegIndex index(&t.reg);
    ASSERT_EQ(TryLoad(OldIndexBlock(2), [&](CArchive& ar) { index.Serialize(ar); }).id, 0);
    EXPECT_EQ(index.m_nKindCode, 35);
    EXPECT_EQ(index.m_strDescription, "described");
    ASSERT_EQ(index.m_columns.GetSize(), 2);
    EXPECT_EQ(index.m_columns[1].m_nField, a_str_name);
    EXPECT_EQ(index.GetCount(), 2);
    // Read into the same object as before: the 35 and the description from the first block must
    // give way to -1 and an empty text, not linger.
    ASSERT_EQ(TryLoad(OldIndexBlock(0), [&](CArchive& ar) { index.Serialize(ar); }).id, 0);
    EXPECT_EQ(index.m_nKindCode, -1);
    EXPECT_EQ(index.m_strDescription, "");

    CRegIndex current("by-count", "By count", &t.reg, ByCount(), Everything());
    // The register holds no record 5; reading checks the range of a number, not whether its record
    // exists.
    current.ReplaceEntries([](CEntNoArray& entries) { entries.AddDWord(5); });
    const Bytes good = StoreToBytes([&](CArchive& ar) { current.Serialize(ar); });
    CRegIndex back(&t.reg);
    auto load = [&](const Bytes& b) { return TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); }); };
    Bytes b = good;
    b[0] = 0x8C;
    EXPECT_EQ(load(b).id, IDS_REG_INDEX_EXPECTED);
    b = good;
    b[1] = 4;
    EXPECT_EQ(load(b).id, IDS_UNSUPPORTED_REG_INDEX);
    b = good;
    PutWord(b, 2, 0xFD0A);
    EXPECT_EQ(load(b).id, IDS_ENTRY_NO_ARRAY_EXPECTED);
    b = good;
    PutWord(b, 4, 1);
    EXPECT_EQ(load(b).id, IDS_UNSUPPORTED_ENTRY_NO_ARRAY);
    b = good;
    b[b.size() - 6] ^= 0x40;
    EXPECT_EQ(load(b).id, -1); // the archive's own exception for the checksum
    // A failed read leaves an empty index with the default columns, not a half-read one.
    EXPECT_EQ(back.GetCount(), 0);
    EXPECT_EQ(back.m_columns.GetSize(), back.m_defaultColumns.GetSize());
    ASSERT_EQ(load(good).id, 0);
    EXPECT_EQ(back.GetName(), "by-count");
    EXPECT_EQ(back.GetEntNo(0), 5u);
    EXPECT_TRUE(back.GetSortOrder() == current.GetSortOrder());
    SweepDamage(good, [&](CArchive& ar) { back.Serialize(ar); });
}

TEST(RegIndexFile, RecordNumbersBeyondTheRangeAreRefused)
{
    CTestRegister t;
    CRegIndex current("x", "X", &t.reg, ByCount(), Everything());
    // One past the last number, 0xFFFFF. Storing takes it without complaint; it is the reader that
    // refuses it.
    current.ReplaceEntries([](CEntNoArray& entries) { entries.AddDWord(0x100000); });
    const Bytes b = StoreToBytes([&](CArchive& ar) { current.Serialize(ar); });
    CRegIndex back(&t.reg);
    const ReadOutcome r = TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(r.id, IDS_ENTRY_NO_ARRAY_RANGE);
    EXPECT_EQ(r.code, 3);
}

TEST(RegIndexFile, RememberedRecordComesFromTheDocumentSettings)
{
    // A document that keeps the positions by register and index name.
    class CRememberingDoc : public CRegDocBase {
    public:
        DWORD GetRememberedIndexPosition(int nRegister, LPCTSTR pszIndexName) override
        {
            const auto it = m_positions.find(std::to_string(nRegister) + "_" + pszIndexName);
            return it != m_positions.end() ? it->second : 0x100000;
        }
        void RememberIndexPosition(int nRegister, LPCTSTR pszIndexName, DWORD nRecord) override
        {
            m_positions[std::to_string(nRegister) + "_" + pszIndexName] = nRecord;
        }
        std::map<std::string, DWORD> m_positions;
    };
    CTestRegister t;
    CRegIndex index("s-a-all-byname", "By name", &t.reg, ByCount(), Everything());
    // No document is set yet, so there is nowhere to keep the 42 and the answer is 0x100000, which
    // stands for no record.
    index.RememberPosition(42);
    EXPECT_EQ(index.GetRememberedRecord(), 0x100000u);
    CRememberingDoc doc;
    t.reg.SetDocument(&doc, 0);
    index.RememberPosition(42);
    EXPECT_EQ(doc.m_positions, (std::map<std::string, DWORD>{{"0_s-a-all-byname", 42}}));
    EXPECT_EQ(index.GetRememberedRecord(), 42u);
    CRegIndex other("subset", "", &t.reg, ByCount(), Everything());
    EXPECT_EQ(other.GetRememberedRecord(), 0x100000u);
    // doc is declared after t and so is destroyed first; the register must let go of it before the
    // test ends.
    t.reg.SetDocument(nullptr, 0);
    t.reg.SetRegisterList(&t.list);
}

TEST_F(CIndexFixture, SearchReadsTheNarrowestFullIndex)
{
    Fill(600);
    CEntCompareData byName;
    byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    CRegIndex* pByName = new CRegIndex("by-name", "By name", &t.reg, byName, Everything());
    t.reg.AddIndex(pByName);
    pByName->BuildFrom(nullptr);
    // The search results index has a kind code of its own (37, the built-in indexes' 35),
    // which keeps no index from serving it.
    CRegIndex* pResults = new CRegIndex("subset", "Search Results", &t.reg, byName, Everything(), 0, nullptr, 0, 37);
    t.reg.AddIndex(pResults);
    // Redefine returns the index it read from. Both indexes are full, but the condition is on the
    // count, so pIndex narrows 600 records to ten.
    EXPECT_EQ(pResults->Redefine(byName, CountBetween(40, 49)), pIndex);
    ASSERT_EQ(pResults->GetCount(), 10);
    EXPECT_EQ(t.reg.GetEnt(pResults->GetEntNo(0))->GetTextField(a_str_name), "Rec40");
    // A condition no index narrows: every record is tested by the register's own scan.
    CEntMatchData byText;
    byText.m_conditions.Add(new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_EXACT, "Rec7"));
    // pByName is sorted by the very field tested and still is not used, so nullptr comes back. The
    // one entry left also shows that the earlier ten were dropped.
    EXPECT_EQ(pResults->Redefine(ByCount(), byText), nullptr);
    ASSERT_EQ(pResults->GetCount(), 1);
    EXPECT_EQ(pResults->GetEntNo(0), 7u);
}

// Records equal in every key of the results' order come in the order of their numbers,
// whether read from a narrowing index (here one in the other direction) or from every
// record.
TEST_F(CIndexFixture, SearchResultsKeepEqualRecordsInTheOrderOfTheirNumbers)
{
    // Five records to a count, highest count first: record 599 has count 119, and its run leads
    // the index.
    Fill(600, 5, FALSE);
    CRegIndex* pResults = new CRegIndex("subset", "Search Results", &t.reg, ByCount(), Everything(), 0, nullptr, 0, 37);
    t.reg.AddIndex(pResults);
    // Counts 20 to 59 are 40 runs of five, hence 200 entries. The source runs from high to low and
    // the result from low to high, so the entries cannot simply be copied over.
    ASSERT_EQ(pResults->Redefine(ByCount(), CountBetween(20, 59)), pIndex);
    CRegIndex* pEveryRecord = new CRegIndex("every", "", &t.reg, ByCount(), CountBetween(20, 59));
    t.reg.AddIndex(pEveryRecord);
    pEveryRecord->BuildFrom(nullptr);
    ASSERT_EQ(pResults->GetCount(), 200);
    ASSERT_EQ(pEveryRecord->GetCount(), 200);
    for (int n = 0; n < 200; ++n)
        EXPECT_EQ(pEveryRecord->GetEntNo(n), pResults->GetEntNo(n)) << n;
}

} // namespace
