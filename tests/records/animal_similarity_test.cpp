// The animal similarity search with its signature cache, and the question and list of
// the automatic check after an add or update.
#include "fields/similarity_signature.h"
#include "records/animal_preferences.h"
#include "records/similarity_check.h"
#include "storage/item_vector.h"
#include "tests/records/pedigree_test_util.h"

namespace {

// Each test may change the preferences freely, since they are copied before it and put back after
// it. GetAnimalPreferences gives access to one shared object, so without this a threshold or
// switch set in one test would reach the next.
class AnimalSimilarityTest : public RecordsTest {
protected:
    void SetUp() override { m_saved = GetAnimalPreferences(); }
    void TearDown() override { GetAnimalPreferences() = m_saved; }

    CAnimalPreferences m_saved;
};

// One search's result in standard vectors, so that whole lists can be compared. The two vectors
// run in parallel: scores[i] belongs to records[i].
struct Hits {
    std::vector<DWORD> records;
    std::vector<int> scores;
    int nStopped = 0;
};

// The score of two names in percent, as the search truncates it.
int Percent(const char* pszFirst, const char* pszSecond)
{
    CSimilaritySignature first{};
    CSimilaritySignature second{};
    ComputeSimilaritySignature(first, pszFirst);
    ComputeSimilaritySignature(second, pszSecond);
    // The cast cuts the fraction off instead of rounding, so a score of 0.857 gives 85.
    return int(SimilarityScore(first, second) * 100);
}

Hits Search(CKnDoc& doc, DWORD nRecord)
{
    CSignedDWordVector records;
    CSignedByteVector scores;
    Hits hits;
    // The search fills both vectors and nStopped through its parameters; the loop below then
    // copies the vectors pairwise.
    AnimalState(doc).SimilaritySearch(nRecord, records, scores, hits.nStopped);
    for (DWORD i = 0; i < records.GetCount(); ++i) {
        hits.records.push_back(records.GetDWordAt(i));
        // The score is kept in one byte. Going through signed char reads it as a small number
        // whatever the type of the stored byte is, and 100 percent fits below the limit of 127.
        hits.scores.push_back(int(static_cast<signed char>(*scores.GetAt(i))));
    }
    return hits;
}

TEST_F(AnimalSimilarityTest, SimilarNamesBestFirst)
{
    auto pDoc = NewDatabase();
    const DWORD nRex = AddAnimal(*pDoc, "Rexford of Kent");
    const DWORD nUpper = AddAnimal(*pDoc, "REXFORD OF KENT Kent");
    const DWORD nClose = AddAnimal(*pDoc, "Rexford of Kents");
    AddAnimal(*pDoc, "Bella");
    GetAnimalPreferences().nSimilarityThreshold = 85;
    const Hits hits = Search(*pDoc, nRex);
    // Stops the test here on a wrong count, because the lines below index both hits.
    ASSERT_EQ(2u, hits.records.size());
    EXPECT_EQ(nUpper, hits.records[0]);
    EXPECT_EQ(Percent("Rexford of Kent", "REXFORD OF KENT Kent"), hits.scores[0]);
    EXPECT_EQ(nClose, hits.records[1]);
    EXPECT_EQ(Percent("Rexford of Kent", "Rexford of Kents"), hits.scores[1]);
    EXPECT_GE(hits.scores[0], hits.scores[1]); // equal scores in name order
    EXPECT_GT(hits.scores[1], 85);
    EXPECT_EQ(0, hits.nStopped);

    // Nothing exceeds a threshold of 100.
    GetAnimalPreferences().nSimilarityThreshold = 100;
    // A score must exceed the threshold, not just reach it, so even a full 100 percent would be
    // left out.
    EXPECT_TRUE(Search(*pDoc, nRex).records.empty());
}

TEST_F(AnimalSimilarityTest, SignaturesAreCachedAndFreedWhenANameChanges)
{
    auto pDoc = NewDatabase();
    const DWORD nRex = AddAnimal(*pDoc, "Rexford");
    const DWORD nOther = AddAnimal(*pDoc, "Bellamy");
    CAnimalRegTransientState& state = AnimalState(*pDoc);
    EXPECT_TRUE(Search(*pDoc, nRex).records.empty());
    // The search keeps the signature of the record asked about as well as that of the one it
    // compared, so one search without hits still leaves two.
    EXPECT_EQ(2, state.GetCachedSignatureCount());
    // Renaming drops only this record's signature, so the count goes from 2 to 1. A stale one
    // would still describe Bellamy, and the next search would miss the new name.
    Update(*pDoc, pDoc->GetAnimals(), nOther, [](CEnt& ent) { ent.SetTextField(a_str_name, "Rexforde"); });
    EXPECT_EQ(1, state.GetCachedSignatureCount());
    EXPECT_EQ(std::vector<DWORD>{nOther}, Search(*pDoc, nRex).records);

    // Without the cache every search reads every name and keeps nothing.
    GetAnimalPreferences().bUseNameSimilarityCache = FALSE;
    // The count is read after the links are rebuilt with the switch already off; by then no
    // signature from the earlier searches is left.
    state.RebuildLinks();
    EXPECT_EQ(0, state.GetCachedSignatureCount());
    EXPECT_EQ(std::vector<DWORD>{nOther}, Search(*pDoc, nRex).records);
    EXPECT_EQ(0, state.GetCachedSignatureCount());

    // A name without a pair of symbols finds nothing.
    const DWORD nShort = AddAnimal(*pDoc, "X");
    CSimilaritySignature buffer{};
    // A single symbol has no pair to compute a signature from, so the answer is null even though a
    // buffer is offered.
    EXPECT_EQ(nullptr, state.GetNameSignature(nShort, &buffer));
    EXPECT_TRUE(Search(*pDoc, nShort).records.empty());
}

TEST_F(AnimalSimilarityTest, TheQuestionAndListOfTheCheckAfterAnAdd)
{
    auto pDoc = NewDatabase();
    CReg& reg = pDoc->GetAnimals();
    // The noun comes from the register's own configuration, so the expected sentences follow the
    // terms in use instead of a fixed word.
    const CString strNoun = CString(reg.GetConfig()->m_strSingular).MakeLower();
    const DWORD nRex = AddAnimal(*pDoc, "Rexford");
    AddAnimal(*pDoc, "Rexford Rex");
    CString strPercent;
    strPercent.Format("%d%%", Percent("Rexford", "Rexford Rex"));
    // The expected texts need this tie: both names then share strPercent, and the order between
    // them is decided by name, Ford before Rex.
    ASSERT_EQ(Percent("Rexford", "Rexford Rex"), Percent("Rexford", "Rexford Ford"));

    // One similar record.
    CSimilarityCheckTexts one = BuildSimilarityCheckTexts(&reg, nRex);
    EXPECT_EQ("'Rexford' is similar to 'Rexford Rex'.\n\nIf these records are for the same " + strNoun +
                  ", you should probably delete one of them.\n\nWould you like to see these records?",
              one.strQuestion);
    EXPECT_EQ("Rexford: 1 similarity found:\r\n" + strPercent + " - Rexford Rex", one.strList);

    // Two and three: two names, then ", .." for more.
    AddAnimal(*pDoc, "Rexford Ford");
    CSimilarityCheckTexts two = BuildSimilarityCheckTexts(&reg, nRex);
    EXPECT_EQ("'Rexford' is similar to 2 records: 'Rexford Ford', 'Rexford Rex'.\n\nIf any of these records are for "
              "the same " +
                  strNoun +
                  ", you should probably delete at least one of them.\n\nWould you like to see these records?",
              two.strQuestion);
    EXPECT_EQ("Rexford: 2 similarities found:\r\n" + strPercent + " - Rexford Ford\r\n" + strPercent + " - Rexford Rex",
              two.strList);
    AddAnimal(*pDoc, "Rexford Rexford");
    CSimilarityCheckTexts three = BuildSimilarityCheckTexts(&reg, nRex);
    // Position 0 means that the question starts with this text. The third name is counted, but the
    // dots stand in its place.
    EXPECT_EQ(0, three.strQuestion.Find("'Rexford' is similar to 3 records: 'Rexford Ford', 'Rexford Rex', ...\n\n"));

    // Nothing similar: no question.
    const DWORD nBella = AddAnimal(*pDoc, "Bella");
    EXPECT_EQ("", BuildSimilarityCheckTexts(&reg, nBella).strQuestion);

    // The check asks only with the preference on; No ends it, Yes shows the list.
    CTestOutputLayer output;
    CBoxScript noBoxes;
    // This run counts on the preference being off from the start; the test has not set it yet.
    RunAutoSimilarityCheck(&reg, nRex, TRUE);
    EXPECT_TRUE(noBoxes.texts.empty());
    GetAnimalPreferences().bAutoSimilarityCheck = TRUE;
    {
        CBoxScript no({IDNO});
        RunAutoSimilarityCheck(&reg, nRex, TRUE);
        ASSERT_EQ(1u, no.texts.size());
        EXPECT_EQ("Similarities Found", no.captions[0]);
        EXPECT_TRUE(output.plainTexts.empty());
    }
    {
        CBoxScript yes({IDYES});
        RunAutoSimilarityCheck(&reg, nRex, FALSE);
        ASSERT_EQ(1u, output.plainTexts.size());
        // The list built earlier is still the right one, because Bella, added after it, is not
        // similar to Rexford.
        EXPECT_EQ(std::string(three.strList), output.plainTexts[0]);
    }
}

} // namespace
