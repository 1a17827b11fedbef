#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "fields/text_field_val.h"
#include "storage/ent.h"
#include "storage/index_key_texts.h"
#include "storage/reg_index.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/sanitizers.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Names with a shared kennel prefix in several spellings (case, accents), texts that
// fold to the same key, empty names and records without one.
std::string KeyTextName(unsigned& nSeed)
{
    static const char* const kPrefixes[] = {"Kennel ", "kennel ", "K\xe9nnel ", "KENNEL ", "Ash", "", "\xc6sir "};
    static const char* const kWords[] = {"Amber",     "amber", "\xc9toile", "etoile",
                                         "Stra\337e", // in octal: a hex escape would take in the "e"
                                         "Zulu",      "zz",    "A",         "",
                                         "Bj\xf8rn",  "Bjorn", "\xd8st",    "Ost"};
    auto next = [&nSeed](unsigned nBelow) {
        nSeed = nSeed * 1103515245u + 12345u;
        return (nSeed >> 16) % nBelow;
    };
    std::string strName = kPrefixes[next(std::size(kPrefixes))];
    strName += kWords[next(std::size(kWords))];
    if (next(3) == 0)
        strName.append(1, ' ').append(std::to_string(next(40)));
    return strName;
}

CEntMatchData NameCondition(const std::string& strName, int nKind)
{
    CEntMatchData condition;
    condition.m_conditions.Add(
        new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, nKind | TEXT_MATCH_IGNORE_CASE, strName.c_str()));
    return condition;
}

struct CFound {
    int nLo, nHi, nFirst, nNext;
    bool operator==(const CFound&) const = default;
};

CFound Search(const CRegIndex& index, const CEntMatchData& condition, BOOL bKeyTexts)
{
    CRegIndex::s_bUseKeyTexts = bKeyTexts;
    CFound found{0, index.GetCount() - 1, -1, -1};
    index.FindRange(condition, found.nLo, found.nHi);
    found.nFirst = index.FindFirstMatch(condition, 0, NO_RECORD, 0);
    if (found.nFirst >= 0)
        found.nNext = index.FindFirstMatch(condition, found.nFirst + 1, NO_RECORD, 0);
    CRegIndex::s_bUseKeyTexts = TRUE;
    return found;
}

// The process's resident memory in bytes.
size_t KeyTextsResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t nSize = 0, nResident = 0;
    statm >> nSize >> nResident;
    return nResident * size_t(sysconf(_SC_PAGESIZE));
}

// A large register's copies, taken while its records are made (an import's unique-name
// index), lie among the records' own memory; dropped before a rebuild, they must not
// stay with the process beside the rebuild's keys.
TEST(IndexKeyTexts, DroppedCopiesGiveTheirMemoryBackAmongLiveRecords)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer keeps freed memory itself";
    constexpr DWORD kRecords = 64 * 4096;
    CTextFieldVal value(a_str_name);
    value.SetText("Amber");
    std::vector<std::unique_ptr<char[]>> records;
    records.reserve(kRecords);
    CIndexKeyTexts copies;
    copies.Start();
    const size_t nBefore = KeyTextsResidentBytes();
    for (DWORD n = 0; n < kRecords; ++n) {
        copies.Set(n, &value);
        records.push_back(std::make_unique<char[]>(48));
        records.back()[0] = char(n);
    }
    const size_t nHeld = KeyTextsResidentBytes() - nBefore;
    copies.Drop();
    const size_t nAfterDrop = KeyTextsResidentBytes();
    // Each record's copy takes more than twenty bytes of its own.
    ASSERT_GT(nHeld, size_t(kRecords) * 20);
    EXPECT_GT(nBefore + nHeld - nAfterDrop, size_t(kRecords) * 20) << nHeld;
    int nOrder = 0;
    CIndexKeyTexts::CProbe probe;
    ASSERT_TRUE(probe.FoldText("Amber"));
    EXPECT_EQ(copies.Compare(0, probe, nOrder), CIndexKeyTexts::KEY_UNREAD);
}

// A record's copy orders against a probe as strcmp orders their folded texts: texts
// around the eight and sixteen characters kept as numbers, equal beginnings, one text
// the start of the other, and characters above 127 (which strcmp takes as unsigned).
TEST(IndexKeyTexts, CopiesOrderAgainstProbesAsTheirFoldedTexts)
{
    const char* const orderTexts[] = {"a",
                                      "A",
                                      "ab",
                                      "abcdefg",
                                      "abcdefgh",
                                      "ABCDEFGH",
                                      "abcdefgh ",
                                      "abcdefghi",
                                      "abcdefgi",
                                      "abcdefg\xe9",
                                      "\xe9t\xe9",
                                      "\xff",
                                      "\377a", // in octal: a hex escape would take in the "a"
                                      "z",
                                      "zzzzzzzzzzzzzzzzz",
                                      "Kennel Amber",
                                      "kennel amber 2",
                                      "Kennel Amberly",
                                      "kennel amber 12a",
                                      "Kennel Amber 12ab",
                                      "Kennel Amber 12",
                                      "1",
                                      "~~~~~~~~~~"};
    CIndexKeyTexts copies;
    copies.Start();
    std::vector<std::vector<char>> folded(std::size(orderTexts));
    for (size_t i = 0; i < std::size(orderTexts); ++i) {
        CTextFieldVal value(a_str_name);
        value.SetText(orderTexts[i]);
        ASSERT_TRUE(CIndexKeyTexts::Fold(&value, folded[i])) << orderTexts[i];
        copies.Set(DWORD(i), &value);
    }
    for (size_t p = 0; p < std::size(orderTexts); ++p) {
        CIndexKeyTexts::CProbe probe;
        ASSERT_TRUE(probe.FoldText(orderTexts[p]));
        for (size_t r = 0; r < std::size(orderTexts); ++r) {
            const int nPlain = std::strcmp(folded[r].data(), folded[p].data());
            int nOrder = 2;
            ASSERT_EQ(copies.Compare(DWORD(r), probe, nOrder), CIndexKeyTexts::KEY_TEXT);
            EXPECT_EQ(nOrder, nPlain == 0 ? 0 : (nPlain < 0 ? -1 : 1)) << orderTexts[r] << " / " << orderTexts[p];
        }
    }
    // Texts too long for the probe's own room are folded all the same.
    const std::string strLong(300, 'q');
    for (const std::string& strProbe : {strLong, strLong + "r", strLong.substr(0, 127), strLong.substr(0, 128)}) {
        CIndexKeyTexts::CProbe probe;
        ASSERT_TRUE(probe.FoldText(strProbe.c_str()));
        std::vector<char> plain;
        ASSERT_TRUE(CIndexKeyTexts::FoldText(strProbe.c_str(), plain));
        EXPECT_STREQ(probe.GetText(), plain.data());
        int nOrder = 2;
        ASSERT_EQ(copies.Compare(DWORD(std::size(orderTexts) - 1), probe, nOrder), CIndexKeyTexts::KEY_TEXT);
        const int nPlain = std::strcmp(folded.back().data(), probe.GetText());
        EXPECT_EQ(nOrder, nPlain == 0 ? 0 : (nPlain < 0 ? -1 : 1)) << strProbe.size();
    }
    // Records without a copy or not comparable as text say so.
    CTextFieldVal empty(a_str_name);
    copies.Set(40, &empty);
    CIndexKeyTexts::CProbe probe;
    ASSERT_TRUE(probe.FoldText("a"));
    int nOrder = 2;
    EXPECT_EQ(copies.Compare(40, probe, nOrder), CIndexKeyTexts::KEY_FULL_COMPARE);
    EXPECT_EQ(copies.Compare(39, probe, nOrder), CIndexKeyTexts::KEY_UNREAD);
    EXPECT_EQ(copies.Compare(4000, probe, nOrder), CIndexKeyTexts::KEY_UNREAD);
    copies.Forget(3);
    EXPECT_EQ(copies.Compare(3, probe, nOrder), CIndexKeyTexts::KEY_UNREAD);
    EXPECT_FALSE(probe.FoldText(""));
}

class CIndexKeyTextsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CEntCompareData byName;
        byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
        CEntMatchData all;
        all.m_bRelaxed = TRUE;
        // Immediate (internal) like the unique-key index the imports search.
        m_pIndex = new CRegIndex("d-uniq", nullptr, &m_records.reg, byName, all, 1);
        m_records.reg.AddIndex(m_pIndex);
        for (int i = 0; i < 600; ++i)
            AddNamed(i % 50 == 7 ? nullptr : KeyTextName(m_nSeed).c_str());
        m_pIndex->BuildFrom(nullptr);
    }
    void TearDown() override { CRegIndex::s_bUseKeyTexts = TRUE; }

    DWORD AddNamed(const char* pszName)
    {
        CTestRecord* pRecord = m_records.NewRecord();
        if (pszName != nullptr)
            pRecord->SetTextField(a_str_name, pszName);
        return m_records.reg.AddRecord(pRecord);
    }

    // Every search of the table answers alike with and without the folded copies, and
    // the records placed with their help stand in order and are found where they stand.
    void ExpectSameAnswers(const char* pszStage, bool bInOrder = true)
    {
        for (int p = 0; bInOrder && p < m_pIndex->GetCount(); ++p) {
            const DWORD nRecord = m_pIndex->GetEntNo(p);
            if (p > 0) {
                const CEnt* pBefore = m_records.reg.GetEnt(m_pIndex->GetEntNo(p - 1));
                const CEnt* pHere = m_records.reg.GetEnt(nRecord);
                ASSERT_LE(m_pIndex->GetSortOrder().Compare(*pBefore, *pHere, &m_records.reg), 0)
                    << pszStage << " " << p;
            }
            ASSERT_EQ(m_pIndex->FindPosition(nRecord), p) << pszStage;
        }
        unsigned nProbeSeed = 99;
        std::vector<std::string> names = {
            "",     "kennel", "Kennel ",       "KENNEL AMBER", "k\xe9nnel \xe9toile", "zzz", "\xff", "Ash",
            "ASHA", "0",      "\xc6sir Bjorn", "aesir"};
        for (int i = 0; i < 150; ++i)
            names.push_back(KeyTextName(nProbeSeed));
        for (int p = 0; p < m_pIndex->GetCount(); p += 37) {
            const CEnt* pEnt = m_records.reg.GetEnt(m_pIndex->GetEntNo(p));
            names.push_back(pEnt->GetTextField(a_str_name).GetString());
        }
        for (const std::string& strName : names)
            for (int nKind : {TEXT_MATCH_EXACT, TEXT_MATCH_LEFT}) {
                const CEntMatchData condition = NameCondition(strName, nKind);
                const CFound reference = Search(*m_pIndex, condition, FALSE);
                const CFound folded = Search(*m_pIndex, condition, TRUE);
                EXPECT_TRUE(reference == folded)
                    << pszStage << " '" << strName << "' kind " << nKind << ": " << reference.nLo << ".."
                    << reference.nHi << " first " << reference.nFirst << " next " << reference.nNext
                    << " / with copies " << folded.nLo << ".." << folded.nHi << " first " << folded.nFirst << " next "
                    << folded.nNext;
            }
    }

    CTestRegister m_records;
    CRegIndex* m_pIndex = nullptr;
    unsigned m_nSeed = 7;
};

TEST_F(CIndexKeyTextsFixture, SearchesAnswerAsTheFullComparisonWhileRecordsComeGoAndChange)
{
    ExpectSameAnswers("built");
    EXPECT_TRUE(m_pIndex->HasKeyTexts());

    struct Step {
        const char* pszStage;
        int nAdded, nRemoved, nRenamed;
    };
    for (const Step& step :
         {Step{"added", 200, 0, 0}, Step{"removed", 0, 150, 0}, Step{"renamed", 0, 0, 80}, Step{"mixed", 60, 40, 40}}) {
        for (int i = 0; i < step.nAdded; ++i) {
            const DWORD nRecord = AddNamed(i % 41 == 3 ? nullptr : KeyTextName(m_nSeed).c_str());
            m_pIndex->InsertRecord(nRecord);
        }
        for (int i = 0; i < step.nRemoved && m_pIndex->GetCount() > 0; ++i) {
            const DWORD nRecord = m_pIndex->GetEntNo((i * 7919) % m_pIndex->GetCount());
            ASSERT_TRUE(m_pIndex->RemoveRecord(nRecord));
        }
        // Renamed through the edit cycle, which moves the record in the immediate index.
        for (int i = 0; i < step.nRenamed; ++i) {
            const DWORD nRecord = m_pIndex->GetEntNo((i * 104729) % m_pIndex->GetCount());
            CEnt* pEdited = m_records.reg.LoadEntForEdit(nRecord);
            ASSERT_NE(pEdited, nullptr);
            pEdited->SetTextField(a_str_name, KeyTextName(m_nSeed).c_str());
            m_records.reg.CommitEditedEnt(pEdited);
        }
        ExpectSameAnswers(step.pszStage);
    }
    EXPECT_TRUE(m_pIndex->HasKeyTexts());
}

TEST_F(CIndexKeyTextsFixture, ARecordOpenForEditingIsComparedByItsValueOfTheMoment)
{
    ExpectSameAnswers("before the edit");
    // The edited name is not in the index yet: the searches see what the record holds.
    const DWORD nRecord = m_pIndex->GetEntNo(m_pIndex->GetCount() / 2);
    CEnt* pEdited = m_records.reg.LoadEntForEdit(nRecord);
    ASSERT_NE(pEdited, nullptr);
    pEdited->SetTextField(a_str_name, "Aardvark");
    ExpectSameAnswers("during the edit", false);
    m_records.reg.CommitEditedEnt(pEdited);
    ExpectSameAnswers("after the edit");
}

TEST_F(CIndexKeyTextsFixture, AnIndexFilledAnewIsReadAgain)
{
    ExpectSameAnswers("first build");
    // New records enter the index only by the rebuild: the copies follow the new order.
    for (int i = 0; i < 300; ++i)
        AddNamed(KeyTextName(m_nSeed).c_str());
    m_pIndex->BuildFrom(nullptr);
    ExpectSameAnswers("second build");
    m_pIndex->Clear();
    ExpectSameAnswers("cleared");
}

// Whatever the index's direction and whether the folded copies answer, the search by a
// text condition on the first key finds, from any start, the first record that a scan
// of the index with the condition itself finds.
TEST_F(CIndexKeyTextsFixture, FirstMatchesAreThoseAScanOfTheIndexFinds)
{
    CEntCompareData byNameDescending;
    byNameDescending.m_keys.Add(new CTextFieldCompareData(a_str_name, FALSE, 0));
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    CRegIndex* pDescending = new CRegIndex("by-name-down", nullptr, &m_records.reg, byNameDescending, all, 1);
    m_records.reg.AddIndex(pDescending);
    pDescending->BuildFrom(nullptr);
    unsigned nProbeSeed = 5;
    std::vector<std::string> names = {"", "kennel", "K\xe9nnel amber", "zz", "\xff", "ash", "\xc6sir"};
    for (int i = 0; i < 60; ++i)
        names.push_back(KeyTextName(nProbeSeed));
    struct ScanCase {
        const char* pszIndex;
        CRegIndex* pIndex;
        BOOL bKeyTexts;
    } scanCases[] = {{"ascending", m_pIndex, TRUE},
                     {"ascending, full comparison", m_pIndex, FALSE},
                     {"descending", pDescending, TRUE}};
    for (const ScanCase& c : scanCases) {
        CRegIndex::s_bUseKeyTexts = c.bKeyTexts;
        const int nCount = c.pIndex->GetCount();
        for (const std::string& strName : names)
            for (int nKind : {TEXT_MATCH_EXACT, TEXT_MATCH_LEFT})
                for (int nStart : {0, nCount / 3, nCount - 1}) {
                    const CEntMatchData condition = NameCondition(strName, nKind);
                    int nScanned = -1;
                    for (int p = nStart; p < nCount && nScanned < 0; ++p) {
                        if (condition.Matches(*m_records.reg.GetEnt(c.pIndex->GetEntNo(p)), &m_records.reg, 0))
                            nScanned = p;
                    }
                    EXPECT_EQ(c.pIndex->FindFirstMatch(condition, nStart, NO_RECORD, 0), nScanned)
                        << c.pszIndex << " '" << strName << "' kind " << nKind << " from " << nStart;
                }
        CRegIndex::s_bUseKeyTexts = TRUE;
    }
}

// Records still packed are tested on the values read from their bytes: a search finds
// what it finds among the same records in the cache, and leaves them packed. Records
// without a name (a value not set) are read whole, as before.
TEST_F(CIndexKeyTextsFixture, FirstMatchesAmongPackedRecordsAreThoseAmongRecordsInTheCache)
{
    CReg& reg = m_records.reg;
    reg.SetCacheLimits(10, 0);
    unsigned nProbeSeed = 11;
    std::vector<std::string> names = {"", "kennel", "K\xe9nnel amber", "zz", "ash"};
    for (int i = 0; i < 40; ++i)
        names.push_back(KeyTextName(nProbeSeed));
    const int nCount = m_pIndex->GetCount();
    int nFoundPacked = 0;
    for (const std::string& strName : names)
        for (int nKind : {TEXT_MATCH_EXACT, TEXT_MATCH_LEFT})
            for (BOOL bRelaxed : {FALSE, TRUE})
                for (int nStart : {0, nCount / 2}) {
                    CEntMatchData condition = NameCondition(strName, nKind);
                    condition.m_bRelaxed = bRelaxed;
                    int nScanned = -1;
                    for (int p = nStart; p < nCount && nScanned < 0; ++p) {
                        if (condition.Matches(*reg.GetEnt(m_pIndex->GetEntNo(p)), &reg, 0))
                            nScanned = p;
                    }
                    reg.TrimRecordCache(TRUE);
                    const int nFound = m_pIndex->FindFirstMatch(condition, nStart, NO_RECORD, 0);
                    EXPECT_EQ(nFound, nScanned) << "'" << strName << "' kind " << nKind << " from " << nStart;
                    if (nFound >= 0 && reg.PeekEnt(m_pIndex->GetEntNo(nFound)) == nullptr)
                        ++nFoundPacked;
                }
    EXPECT_GT(nFoundPacked, 0);
}

} // namespace
