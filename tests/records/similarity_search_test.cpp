// The similarity search over stored animals: which records score above the threshold,
// exact matches left out, the 1,000-match limit, the report's lines and the name cache.
#include "fields/similarity_search_params.h"
#include "fields/similarity_signature.h"
#include "records/animal_preferences.h"
#include "records/animal_reg_transient_state.h"
#include "storage/ent_scope.h"
#include "storage/reg_transient_state.h"
#include "storage/similarity_results.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

namespace {

class SimilaritySearch : public RecordsTest {
protected:
    SimilaritySearch() : pDoc(NewDatabase()), animals(pDoc->GetAnimals()) {}

    // Searches the names of all animals and returns each match as its percentage and name, in the
    // order of the match list. The matches also stay in the results member, so a test can call
    // this for its effect alone and then format the report.
    std::vector<CString> Found(const char* pszText, int nThreshold, BOOL bIgnoreExact = TRUE)
    {
        CSimilaritySearchParams params;
        params.m_strText = pszText;
        params.m_threshold = CDecimal::FromInt(nThreshold);
        params.m_bIgnoreExactMatches = bIgnoreExact;
        CEntScope scope;
        scope.SetAllRecords(&animals);
        animals.FindSimilarRecords(params, a_str_name, scope, nullptr, results);
        // Formatted before the matches are read, with the text dropped, so the list below is taken
        // in the state the report leaves it.
        animals.FormatSimilarityReport(results, a_str_name);
        std::vector<CString> names;
        for (const CSimilarityMatch& match : results.m_matches) {
            CString strEntry;
            // The cast passes a plain character pointer, as a %s argument needs. The temporary
            // text behind it lives until Format returns.
            strEntry.Format("%d %s", match.m_nPercent, LPCTSTR(animals.GetFieldText(match.m_nRecord, a_str_name)));
            names.push_back(strEntry);
        }
        return names;
    }

    std::unique_ptr<CKnDoc> pDoc;
    // Declared after pDoc on purpose: members are initialised in the order of declaration, and
    // this reference is taken from the document.
    CReg& animals;
    CSimilarityResults results;
};

TEST_F(SimilaritySearch, RecordsAboveTheThresholdAreFoundBestFirst)
{
    for (const char* pszName : {"Bluebell", "Blue Bell", "Bluebel", "Rosie", "abcd", "abce", "^_| ^"})
        AddAnimal(*pDoc, pszName);
    // The scores agree with shared letter pairs divided by all different pairs, rounded down.
    // "Bluebell" has 7 pairs and "Bluebel" 6 of the same, so 6/7 gives 85. "abcd" and "abce" share
    // ab and bc out of four, which gives 50. Only a text with the very same letter case counts as
    // exact, so "BLUEBELL" still finds "Bluebell".
    const struct {
        const char* pszText;
        int nThreshold;
        BOOL bIgnoreExact;
        std::vector<CString> found;
    } cases[] = {
        // The same text in other letter case, and with a space between, score 100.
        {"Bluebell", 80, TRUE, {"100 Blue Bell", "85 Bluebel"}},
        {"Bluebell", 80, FALSE, {"100 Blue Bell", "100 Bluebell", "85 Bluebel"}},
        {"BLUEBELL", 80, TRUE, {"100 Blue Bell", "100 Bluebell", "85 Bluebel"}},
        {"Bluebell", 90, TRUE, {"100 Blue Bell"}},
        // A score of exactly the threshold is not enough.
        {"abcd", 50, TRUE, {}},
        {"abcd", 49, TRUE, {"50 abce"}},
        // No pairs: nothing is scored.
        {"^ _ | ^", 5, TRUE, {}},
        {"B", 5, TRUE, {}},
    };
    // Comparing whole lists checks the order too. Among equal scores "Blue Bell" is expected
    // before "Bluebell", although it was added later.
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.pszText, c.nThreshold, c.bIgnoreExact), c.found) << c.pszText << " " << c.nThreshold;
}

TEST_F(SimilaritySearch, TheReportListsPercentagesAndNames)
{
    AddAnimal(*pDoc, "Bluebell");
    const DWORD nBluebel = AddAnimal(*pDoc, "Bluebel");
    const DWORD nBluebells = AddAnimal(*pDoc, "Bluebells");
    // "Bluebells" adds one pair to the 7 of "Bluebell", so 7/8 gives 87, and "Bluebel" scores 85.
    // Both pass 60, and "Bluebell" itself is left out as exact.
    Found("Bluebell", 60);
    CString strReport = animals.FormatSimilarityReport(results, a_str_name);
    EXPECT_EQ(strReport, "2 matches found:\r\n87% - " + animals.GetRecordName(nBluebells) + "\r\n85% - " +
                             animals.GetRecordName(nBluebel));
    // A threshold of 86 falls between the two scores, which leaves one match and the singular
    // heading.
    Found("Bluebell", 86);
    EXPECT_EQ(animals.FormatSimilarityReport(results, a_str_name),
              "1 match found:\r\n87% - " + animals.GetRecordName(nBluebells));
    // A field that is not unique shows the record's text in it after the name.
    Update(*pDoc, animals, nBluebel, [](CEnt& ent) { ent.SetTextField(a_str_breed, "Bluebell"); });
    EXPECT_EQ(animals.GetFieldText(nBluebel, a_str_breed), "Bluebell");
    // Set up by hand because Found searches only the name field.
    CSimilaritySearchParams params;
    params.m_strText = "Bluebels";
    params.m_threshold = CDecimal::FromInt(70);
    CEntScope scope;
    scope.SetAllRecords(&animals);
    animals.FindSimilarRecords(params, a_str_breed, scope, nullptr, results);
    strReport = animals.FormatSimilarityReport(results, a_str_breed);
    // "Bluebels" and "Bluebell" have 7 pairs each and share 6, so there are 8 different ones and
    // 6/8 gives 75.
    EXPECT_EQ(strReport, "1 match found:\r\n75% - " + animals.GetRecordName(nBluebel) + ": Bluebell")
        << strReport.GetString();
}

TEST_F(SimilaritySearch, TheScanStopsAfterAThousandMatches)
{
    // Five more than the limit. Each name must pass the threshold of 50: even if the digits add
    // four pairs, as in "Bluebell 1005", the score is 7/11, or 63.
    for (int i = 1; i <= 1005; ++i) {
        CEnt* pEnt = animals.CreateRecordObject();
        CString strName;
        strName.Format("Bluebell %d", i);
        pEnt->SetTextField(a_str_name, strName);
        animals.AddRecord(pEnt);
    }
    Found("Bluebell", 50);
    // The flag tells a search that was stopped from one that has exactly 1,000 matches.
    EXPECT_TRUE(results.m_bCutShort);
    EXPECT_EQ(results.m_matches.size(), 1000u);
    // Only the heading, up to the first line break, is compared.
    const CString strReport = animals.FormatSimilarityReport(results, a_str_name);
    EXPECT_EQ(strReport.Left(strReport.Find("\r\n")),
              "More than 1,000 matches were found (only showing the first 1,000):");
}

TEST_F(SimilaritySearch, NameSignaturesAreKeptUntilTheRecordChanges)
{
    const DWORD nBlue = AddAnimal(*pDoc, "Bluebell");
    AddAnimal(*pDoc, "Rosie");
    auto* pState = dynamic_cast<CAnimalRegTransientState*>(animals.GetTransientState());
    ASSERT_NE(pState, nullptr);
    // Empties the cache first, so that the counts below come from the searches alone.
    pState->Clear();
    Found("Bluebel", 50);
    // One signature for each of the two animals, including "Rosie", which does not match. The one
    // for the search text is not counted.
    EXPECT_EQ(pState->GetCachedSignatureCount(), 2);

    Update(*pDoc, animals, nBlue, [](CEnt& ent) { ent.SetTextField(a_str_name, "Primrose"); });
    // The change drops the signature of the changed record and leaves the other. If the old one
    // were kept, the next search would still find this record at 85.
    EXPECT_EQ(pState->GetCachedSignatureCount(), 1);
    EXPECT_EQ(Found("Bluebel", 50), std::vector<CString>{});
    EXPECT_EQ(Found("Primrose", 50, FALSE), std::vector<CString>{"100 Primrose"});
    // A kept signature that equals the search text's is still an exact match to leave out.
    EXPECT_EQ(Found("Primrose", 50, TRUE), std::vector<CString>{});

    // Without the cache every signature is computed afresh and nothing is kept.
    pState->Clear();
    // The preference is shared beyond this test, so it is switched back on at the end. The checks
    // between are EXPECTs, which do not leave the test when they fail.
    GetAnimalPreferences().bUseNameSimilarityCache = FALSE;
    EXPECT_EQ(Found("Primrose", 50, FALSE), std::vector<CString>{"100 Primrose"});
    EXPECT_EQ(pState->GetCachedSignatureCount(), 0);
    GetAnimalPreferences().bUseNameSimilarityCache = TRUE;
}

} // namespace
