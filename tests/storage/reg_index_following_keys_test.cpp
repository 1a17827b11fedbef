/*
 * Checks that an index sorted by name and then by notes gives the same search answers when it
 * narrows a run of equal names by the notes as when it reads the run through. The fixture fills a
 * register with 700 generated records, and AllMatches collects the positions a search finds with
 * narrowing switched on or off. One test compares the two over a table of conditions and three
 * sort orders, the other after rounds of added, removed and edited records. The switches are
 * static members of CRegIndex and so shared by its indexes, which is why they are put back to TRUE
 * after use.
 */
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "storage/ent.h"
#include "storage/reg_index.h"
#include "tests/storage/reg_test_types.h"

#include <string>
#include <vector>

namespace {

// Few names in several spellings (case, accents) and notes that share beginnings, so
// that runs of equal first keys are long and hold equal second keys.
const char* const kRunNames[] = {"Smith", "SMITH", "Sm\xeeth", "Jones", "jones", "Ash", "Ashby"};
// With case and accents ignored, three of the nine equal "anne" and five begin with "Ann". The
// empty text is a note that is set but blank, unlike the records that get no note at all.
const char* const kRunNotes[] = {"Anne", "anne", "\xc1nne", "Ann", "Annabel", "Bob", "", "Zo\xeb", "zoe"};

// Steps through the matches by starting each search one position after the last hit, until a
// negative position ends it. The switch is set back to TRUE, not to its earlier value, so a caller
// cannot keep it off across calls.
std::vector<int> AllMatches(const CRegIndex& index, const CEntMatchData& condition, BOOL bNarrow)
{
    CRegIndex::s_bNarrowByFollowingKeys = bNarrow;
    std::vector<int> positions;
    for (int nPos = index.FindFirstMatch(condition, 0, NO_RECORD, 0); nPos >= 0;
         nPos = index.FindFirstMatch(condition, nPos + 1, NO_RECORD, 0))
        positions.push_back(nPos);
    CRegIndex::s_bNarrowByFollowingKeys = TRUE;
    return positions;
}

class CFollowingKeysFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed gives the same records on each run, so a failure can be repeated. The
        // multiplication is meant to wrap, which is well defined for unsigned numbers.
        unsigned nSeed = 11;
        auto next = [&nSeed](unsigned nBelow) {
            nSeed = nSeed * 1103515245u + 12345u;
            // Taken from the upper bits, because the low bits of such a generator repeat after a
            // short cycle. nBelow must not be 0.
            return (nSeed >> 16) % nBelow;
        };
        for (int i = 0; i < 700; ++i) {
            CTestRecord* pRecord = m_records.NewRecord();
            pRecord->SetTextField(a_str_name, kRunNames[next(std::size(kRunNames))]);
            // Records 5, 18, 31 and so on, 54 of the 700, get no note, so the runs also hold
            // records without a second key.
            if (i % 13 != 5)
                pRecord->SetTextField(g_str_u1, kRunNotes[next(std::size(kRunNotes))]);
            m_records.reg.AddRecord(pRecord);
        }
    }
    // Covers a test that leaves AllMatches early, for example through an exception: the static
    // switch would otherwise stay off for the tests that follow.
    void TearDown() override { CRegIndex::s_bNarrowByFollowingKeys = TRUE; }

    // The name key stays the same and the parameters shape the notes key. The records are already
    // in the register by now, so BuildFrom is what brings them into the index.
    CRegIndex* AddIndex(const char* pszName, BOOL bNotesAscending, int nNotesFlags)
    {
        CEntCompareData order;
        order.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
        order.m_keys.Add(new CTextFieldCompareData(g_str_u1, bNotesAscending, nNotesFlags));
        CEntMatchData all;
        all.m_bRelaxed = TRUE;
        CRegIndex* pIndex = new CRegIndex(pszName, nullptr, &m_records.reg, order, all, 1);
        m_records.reg.AddIndex(pIndex);
        pIndex->BuildFrom(nullptr);
        return pIndex;
    }

    CTestRegister m_records;
};

// Every search answers with the same positions, in the same order, whether the run of
// equal names is narrowed by the notes or read record by record.
TEST_F(CFollowingKeysFixture, NarrowingByTheNextKeyFindsWhatReadingTheRunFinds)
{
    // A null text means no condition on that field, while an empty text is a condition with a
    // blank pattern. The kinds leave out the case flag, which the test adds.
    struct Condition {
        const char* pszName;
        int nNameKind;
        const char* pszNotes;
        int nNotesKind;
    };
    // Some rows cannot rely on one sorted stretch of notes. The prefix "Ash" takes in both Ash and
    // Ashby, and the notes start over at the second name; a pattern matched at the end or in the
    // middle is not tied to the order of beginnings. Others have no match, no name or no notes
    // condition.
    const Condition conditions[] = {
        {"smith", TEXT_MATCH_EXACT, "anne", TEXT_MATCH_EXACT},
        {"Smith", TEXT_MATCH_EXACT, "Ann", TEXT_MATCH_LEFT},
        {"Smith", TEXT_MATCH_EXACT, "Ann", TEXT_MATCH_RIGHT},
        {"Smith", TEXT_MATCH_EXACT, "nn", TEXT_MATCH_CONTAINS},
        {"JONES", TEXT_MATCH_EXACT, "zoe", TEXT_MATCH_EXACT},
        {"Jones", TEXT_MATCH_EXACT, "", TEXT_MATCH_EXACT},
        {"Jones", TEXT_MATCH_EXACT, "", TEXT_MATCH_LEFT},
        {"Ash", TEXT_MATCH_LEFT, "Bob", TEXT_MATCH_EXACT},
        {"Ash", TEXT_MATCH_EXACT, "Bob", TEXT_MATCH_EXACT},
        {"Ash", TEXT_MATCH_EXACT, "Nobody", TEXT_MATCH_EXACT},
        {"Nobody", TEXT_MATCH_EXACT, "Anne", TEXT_MATCH_EXACT},
        {"", TEXT_MATCH_EXACT, "Anne", TEXT_MATCH_EXACT},
        {nullptr, 0, "Anne", TEXT_MATCH_EXACT},
        {"Smith", TEXT_MATCH_EXACT, nullptr, 0},
    };
    struct IndexShape {
        const char* pszName;
        BOOL bNotesAscending;
        int nNotesFlags;
    };
    // The notes run up, run down, or are compared with TEXT_COMPARE_FROM_END, so a range worked
    // out for the first order would be wrong in the others.
    const IndexShape shapes[] = {
        {"by-name-notes", TRUE, TEXT_COMPARE_WHOLE},
        {"by-name-notes-down", FALSE, TEXT_COMPARE_WHOLE},
        {"by-name-notes-from-end", TRUE, TEXT_COMPARE_FROM_END},
    };
    // Three shapes, fourteen conditions and two case settings make 84 comparisons. The indexes
    // stay in the register side by side, hence their different names.
    for (const IndexShape& shape : shapes) {
        const CRegIndex* pIndex = AddIndex(shape.pszName, shape.bNotesAscending, shape.nNotesFlags);
        for (const Condition& entry : conditions) {
            for (BOOL bIgnoreCase : {TRUE, FALSE}) {
                // The flag changes what a row finds: "smith" meets Smith, SMITH and the accented
                // spelling with case ignored, but none of them with case respected, as no name is
                // written that way.
                const int nCase = bIgnoreCase ? TEXT_MATCH_IGNORE_CASE : 0;
                CEntMatchData condition;
                if (entry.pszName != nullptr)
                    condition.m_conditions.Add(
                        new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, entry.nNameKind | nCase, entry.pszName));
                if (entry.pszNotes != nullptr)
                    condition.m_conditions.Add(
                        new CTextFieldMatchData(g_str_u1, MATCH_MODE_VALUE, entry.nNotesKind | nCase, entry.pszNotes));
                // Index and condition are the same for both calls, so a difference can come from
                // the narrowing alone.
                const std::vector<int> reference = AllMatches(*pIndex, condition, FALSE);
                const std::vector<int> narrowed = AllMatches(*pIndex, condition, TRUE);
                EXPECT_EQ(reference, narrowed)
                    << shape.pszName << " '" << (entry.pszName ? entry.pszName : "-") << "' kind " << entry.nNameKind
                    << ", '" << (entry.pszNotes ? entry.pszNotes : "-") << "' kind " << entry.nNotesKind
                    << (bIgnoreCase ? " ignoring case" : "");
            }
        }
    }
    // The table reaches runs with several matches.
    CEntMatchData common;
    common.m_conditions.Add(
        new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE, "smith"));
    common.m_conditions.Add(
        new CTextFieldMatchData(g_str_u1, MATCH_MODE_VALUE, TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE, "anne"));
    const CRegIndex* pIndex = m_records.reg.FindIndexByName("by-name-notes");
    // Two empty lists would also compare equal above, so this proves there was something to find.
    // With evenly spread picks about 90 records match: 646 have a note, three names in seven fit
    // and three notes in nine.
    EXPECT_GT(AllMatches(*pIndex, common, TRUE).size(), 5u);
    // Narrowed, the first record of the range is the first match.
    EXPECT_GE(pIndex->FindFirstMatch(common, 0, NO_RECORD, 0), 0);
    // Read straight after a single search, because AllMatches ends on a search that finds nothing.
    EXPECT_EQ(pIndex->m_nLastVisited, 1);
}

// Searches that narrow by the notes compare them with folded copies of the probed
// records' notes: while records come, go and change their notes, every search answers
// as the full comparison does.
TEST_F(CFollowingKeysFixture, NarrowingByCopiedNotesFollowsRecordsThatComeGoAndChange)
{
    CRegIndex* pIndex = AddIndex("by-name-notes", TRUE, TEXT_COMPARE_WHOLE);
    // A different seed from SetUp, so the changes do not replay the picks that made the records.
    unsigned nSeed = 23;
    auto next = [&nSeed](unsigned nBelow) {
        nSeed = nSeed * 1103515245u + 12345u;
        return (nSeed >> 16) % nBelow;
    };
    auto expectSameAnswers = [&](const char* pszStage) {
        for (const char* pszName : {"smith", "Jones", "ASH", "Ashby"})
            for (const char* pszNotes : {"anne", "ANN", "zoe", "Annabel", "Nobody"}) {
                CEntMatchData condition;
                condition.m_conditions.Add(new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE,
                                                                   TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE, pszName));
                condition.m_conditions.Add(new CTextFieldMatchData(
                    g_str_u1, MATCH_MODE_VALUE, TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE, pszNotes));
                // The reference runs with both switches off, so neither copied texts nor narrowing
                // can affect it. The second switch has to be back on before the search under test.
                CRegIndex::s_bUseKeyTexts = FALSE;
                const std::vector<int> reference = AllMatches(*pIndex, condition, FALSE);
                CRegIndex::s_bUseKeyTexts = TRUE;
                EXPECT_EQ(reference, AllMatches(*pIndex, condition, TRUE))
                    << pszStage << " '" << pszName << "' '" << pszNotes << "'";
            }
    };
    // Searching before the first change means that copies made here are already there when records
    // go or change, which is when they could become stale.
    expectSameAnswers("built");
    struct Step {
        const char* pszStage;
        int nAdded, nRemoved, nChanged;
    };
    // The steps build on one another, changing the number of entries by +150, -120, 0 and +10. In
    // the mixed step the additions come first, then the removals, then the edits.
    for (const Step& step :
         {Step{"added", 150, 0, 0}, Step{"removed", 0, 120, 0}, Step{"changed", 0, 0, 90}, Step{"mixed", 40, 30, 40}}) {
        for (int i = 0; i < step.nAdded; ++i) {
            CTestRecord* pRecord = m_records.NewRecord();
            pRecord->SetTextField(a_str_name, kRunNames[next(std::size(kRunNames))]);
            pRecord->SetTextField(g_str_u1, kRunNotes[next(std::size(kRunNotes))]);
            pIndex->InsertRecord(m_records.reg.AddRecord(pRecord));
        }
        // The count is checked before drawing because next(0) would divide by zero. The entry is
        // taken out of the index alone; the record is not removed from the register here.
        for (int i = 0; i < step.nRemoved && pIndex->GetCount() > 0; ++i)
            ASSERT_TRUE(pIndex->RemoveRecord(pIndex->GetEntNo(int(next(unsigned(pIndex->GetCount()))))));
        // Changed through the edit cycle, which moves the record in the immediate index.
        for (int i = 0; i < step.nChanged; ++i) {
            // Picked through the index, so a record taken out earlier is not chosen.
            const DWORD nRecord = pIndex->GetEntNo(int(next(unsigned(pIndex->GetCount()))));
            CEnt* pEdited = m_records.reg.LoadEntForEdit(nRecord);
            ASSERT_NE(pEdited, nullptr);
            // The draw may give the note the record already has, so commits that leave the sort
            // key as it was occur as well.
            pEdited->SetTextField(g_str_u1, kRunNotes[next(std::size(kRunNotes))]);
            m_records.reg.CommitEditedEnt(pEdited);
        }
        expectSameAnswers(step.pszStage);
    }
}

} // namespace
