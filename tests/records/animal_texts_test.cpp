// The texts an animal answers with parameters: its sex and status code, its sex letter
// and its inbreeding result through the register's field codes.
#include "foundation/number_text.h"
#include "foundation/term_expansion.h"
#include "records/animal_ent.h"
#include "records/animal_preferences.h"
#include "records/inbreeding_text.h"
#include "tests/records/pedigree_test_util.h"

namespace {

class AnimalTextsTest : public RecordsTest {};

// Turns a braced list into the array type that the field texts take. An empty list gives an empty
// array, which asks for the plain code.
CStringArray Params(std::initializer_list<const char*> texts)
{
    CStringArray params;
    for (const char* pszText : texts)
        params.Add(pszText);
    return params;
}

TEST_F(AnimalTextsTest, SexAndStatusCodesAndTheSexLetter)
{
    struct Case {
        int nSex;    // -1 unknown
        int nStatus; // -1 unset (entire), 1 entire, 0 neutered
        std::initializer_list<const char*> params;
        const char* pszCode;
    };
    // The parameters replace the code by position: the first stands for an entire male, the fourth
    // for a neutered female. When the needed position is missing the code itself appears, so three
    // parameters still give FN, and two give F for a female. An unset status counts as entire.
    const Case cases[] = {
        {1, -1, {}, "M"},
        {-1, 1, {}, ""},
        {1, 0, {}, "MN"},
        {0, 1, {}, "F"},
        {0, 0, {"a", "b", "c"}, "FN"},
        {0, 0, {"a", "b", "c", "d"}, "d"},
        {1, 1, {"Dog", "Neutered dog"}, "Dog"},
        {0, -1, {"Dog", "Neutered dog"}, "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCode);
        CAnimalEnt animal;
        // The record lives outside any register. The reset leaves both flags unset, and a case
        // with -1 keeps its flag that way.
        animal.ResetValues();
        if (c.nSex >= 0)
            animal.SetBOOLField(a_flag_male, c.nSex != 0);
        if (c.nStatus >= 0)
            animal.SetBOOLField(a_flag_entire, c.nStatus != 0);
        EXPECT_EQ(c.pszCode, animal.GetFieldTextWithParams("SexAndStatus", Params(c.params)));
        // The expected letter is expanded from the terms, so it follows the words in force; only
        // an unknown sex has the fixed question mark.
        EXPECT_EQ(c.nSex < 0 ? CString("?") : ExpandTermsText(c.nSex ? "~MaleLetter~" : "~FemaleLetter~"),
                  animal.GetSexLetter());
    }
}

TEST_F(AnimalTextsTest, InbreedingCoefficientTextsThroughTheFieldCodes)
{
    auto pDoc = NewDatabase();
    CReg& reg = pDoc->GetAnimals();
    const PublishedPedigree pedigree = ReadPublishedPedigree("hartlandclark.ped");
    const std::map<std::string, DWORD> records = StorePedigree(*pDoc, pedigree.rows);
    const DWORD n15 = records.at("15");
    const DWORD n12 = records.at("12");
    // The precision is a global, so it has to be put back for later tests. A failed EXPECT does
    // not leave the function, so the line that restores it is still reached.
    const int nSavedPrecision = g_nInbreedingPrecision;
    struct Case {
        const char* pszCode;
        int nPrecision;
        DWORD nRecord;
        const char* pszText;
    };
    // The precision counts decimals, except that 0 shows all of them: 0.14453125 is 14.453125
    // percent, which becomes 14.5% with 1 and 14.45% with 2.
    const Case cases[] = {
        {"InbreedingCoefficient", 1, n15, "14.5%"}, // 0.14453125
        {"InbreedingCoefficient", 2, n15, "14.45%"},
        {"InbreedingCoefficient", 0, n15, "14.453125%"},
        {"InbreedingCoefficient", 2, records.at("13"), "7.81%"}, // 0.078125
        {"InbreedingCoefficient,x", 1, n12, "1.6%"},             // a selector that is not a number
        {"InbreedingCoefficient,0,1", 1, n15, "0.0%"},           // 2 generations: 15's parents unrelated
        {"InbreedingCoefficient,1,50", 1, n15, "6"},             // 20 generations: all found
        {"InbreedingCoefficient,2", 1, n15, "2"},
        {"InbreedingCoefficient,3,3", 1, n15, "14"},
        {"InbreedingCoefficient,12,3", 1, n15, ""}, // selector 9: no circularity
        {"InbreedingCoefficient,0", 1, records.at("1"), "0.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCode);
        g_nInbreedingPrecision = c.nPrecision;
        EXPECT_EQ(c.pszText, reg.FormatFieldBySpec(c.nRecord, c.pszCode));
    }
    g_nInbreedingPrecision = nSavedPrecision;

    // Inside a change nothing is shown.
    pDoc->BeginTransaction(0);
    // The same record and code gave a percentage above, so the empty text comes from the open
    // transaction.
    EXPECT_EQ("", reg.FormatFieldBySpec(n15, "InbreedingCoefficient"));
    pDoc->EndTransaction(FALSE);
}

TEST_F(AnimalTextsTest, FailedWalksShowTheirCode)
{
    // The results are filled in by hand, which reaches each failure without a pedigree that causes
    // it.
    CICData circular;
    circular.nCircularityFrom = 1;
    circular.nCircularityTo = 4;
    circular.strText = "Circularity detected, G1-4:\nA-> \nB-> \nC-> A\n";
    CICData tooMany;
    tooMany.nTooMany = 1;
    CICData timed;
    timed.nMilliseconds = 1234;
    // Selectors 0 to 8 all give way to the short code; 9 is left out because it shows the whole
    // circularity text instead.
    for (int nSelector = 0; nSelector <= 8; ++nSelector) {
        EXPECT_EQ("!G1-4", FormatInbreedingResult(circular, nSelector));
        EXPECT_EQ("!E", FormatInbreedingResult(tooMany, nSelector));
    }
    EXPECT_EQ(circular.strText, FormatInbreedingResult(circular, 9));
    // 1234 milliseconds are 1.234 seconds, shown with two decimals.
    EXPECT_EQ("1.23s", FormatInbreedingResult(timed, 8));
}

} // namespace
