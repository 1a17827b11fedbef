// Application-wide defaults: the Windows level, the value words and letters
// with the lists made from them, the calendar words and the countries.
#include "app/app_globals.h"
#include "foundation/date_names.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "platform/gui/gdi_object.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test that changes a term calls the matching load function afterwards, since the global
// lists and letters made from the terms are what it checks.
class AppGlobals : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function-local static is initialised once, so the terms are set up before the first
        // test and only restored after each one.
        static const bool terms = []() {
            SetProductTerms();
            InitTerminology();
            return true;
        }();
        (void)terms;
    }
    // Restores every term a test changes.
    void TearDown() override { ReapplyDefinedTerms(); }
};

// Turns a list into one string, so that a single comparison checks its entries, their number and
// their order.
std::string Joined(const CStringArray& list)
{
    std::string text;
    for (int i = 0; i < list.GetSize(); i++)
        text += (i > 0 ? "|" : "") + std::string(static_cast<LPCTSTR>(list[i]));
    return text;
}

TEST(WindowsVersionClass, Table)
{
    struct Case {
        DWORD major, minor;
        BOOL win9x;
        const char* pack;
        int level;
    };
    // The pack text tells apart releases with equal numbers: 9x 4.0 expects 0 without one and 1
    // with " C". The 9x 4.3 and NT 5.2 rows expect 1 too, and NT from 6.1 up stays at 9.
    const Case cases[] = {{4, 0, TRUE, "", 0},  {4, 0, TRUE, " C", 1}, {4, 10, TRUE, "", 2}, {4, 10, TRUE, " A ", 3},
                          {4, 90, TRUE, "", 4}, {4, 3, TRUE, "", 1},   {4, 0, FALSE, "", 5}, {5, 0, FALSE, "", 6},
                          {5, 1, FALSE, "", 7}, {5, 2, FALSE, "", 1},  {6, 0, FALSE, "", 8}, {6, 1, FALSE, "", 9},
                          {6, 2, FALSE, "", 9}, {10, 0, FALSE, "", 9}};
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyWindowsVersion(c.major, c.minor, c.win9x, c.pack), c.level)
            << c.major << "." << c.minor << (c.win9x ? " 9x " : " NT ") << c.pack;
    // The running system must land on the level of the NT 6.1, 6.2 and 10.0 rows.
    EXPECT_EQ(GetWindowsVersionClass(), 9);
}

TEST_F(AppGlobals, DefaultWordsGiveTheStandardLists)
{
    LoadValueWords();
    EXPECT_EQ(Joined(g_aYesNoChoices), "No|Yes|Don't Know");
    // An input form is the word, a comma and its letter; the third choice, for an unknown value,
    // has none.
    EXPECT_EQ(Joined(g_aYesNoInputForms), "No,N|Yes,Y");
    EXPECT_EQ(Joined(g_aSexInputForms), "Female,F|Male,M");
    EXPECT_EQ(Joined(g_aNeuterChoices), "Neuter|Entire|Unknown");
    EXPECT_EQ(Joined(g_aNeuterInputForms), "Neuter,N|Entire,E");
}

TEST_F(AppGlobals, AnimalSexWordsOfTheirOwnAlsoTakeTheGenericWords)
{
    SetTerm("FemaleAnimal", "Bitch", TRUE);
    SetTerm("FemaleAnimalLetter", "B", TRUE);
    SetTerm("MaleAnimal", "Dog", TRUE);
    SetTerm("MaleAnimalLetter", "D", TRUE);
    LoadValueWords();
    EXPECT_EQ(Joined(g_aSexChoices), "Bitch|Dog|Unknown");
    // The animal's own word and letter come first and the generic pair follows in the same entry.
    EXPECT_EQ(Joined(g_aSexInputForms), "Bitch,B,Female,F|Dog,D,Male,M");
}

TEST_F(AppGlobals, EqualLettersOfAPairGoBackToTheirDefaults)
{
    // One letter for both answers could not tell them apart, so neither J is kept and the pair
    // goes back to Y and N.
    SetTerm("YesLetter", "J", TRUE);
    SetTerm("NoLetter", "J", TRUE);
    SetTerm("TrueLetter", "Wahr", TRUE); // not one letter: its default
    SetTerm("Unknown", "", TRUE);        // empty: the default word
    LoadValueWords();
    EXPECT_EQ(g_achValueLetters[VW_YES], 'Y');
    EXPECT_EQ(g_achValueLetters[VW_NO], 'N');
    EXPECT_EQ(g_achValueLetters[VW_TRUE], 'T');
    EXPECT_STREQ(g_astrValueWords[VW_UNKNOWN], "Unknown");
}

TEST_F(AppGlobals, CalendarTermsWithTheWrongCountGiveEnglish)
{
    // Eleven months are one too few, so the whole list falls back to English. The seven weekdays
    // are the right number and stay as given, Sunday at index 0.
    SetTerm("MonthsAbbrev", "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov", TRUE);
    SetTerm("Weekdays", "Sonntag,Montag,Dienstag,Mittwoch,Donnerstag,Freitag,Samstag", TRUE);
    LoadDateNameLists();
    ASSERT_EQ(g_aMonthsAbbrev.GetSize(), 12);
    EXPECT_STREQ(g_aMonthsAbbrev[11], "Dec");
    EXPECT_STREQ(g_aWeekdays[1], "Montag");
}

TEST_F(AppGlobals, AdditionalCountriesAreAddedOnce)
{
    // Fiji is new, the dash adds no entry, and france matches the built-in France whatever its
    // case: 30 countries and Fiji make 31.
    SetTerm("AdditionalCountries", "Fiji,-,france", TRUE);
    LoadCountryList();
    // The bars at both ends let a whole name be searched for, the first and the last included.
    const std::string countries = "|" + Joined(g_aCountries) + "|";
    EXPECT_NE(countries.find("|France|"), std::string::npos);
    EXPECT_EQ(countries.find("|france|"), std::string::npos);
    EXPECT_EQ(countries.find("|-|"), std::string::npos);
    EXPECT_STREQ(g_aCountries[g_aCountries.GetSize() - 1], "Fiji");
    EXPECT_EQ(g_aCountries.GetSize(), 31);
}

TEST_F(AppGlobals, AUserCountryListReplacesTheBuiltInOne)
{
    SetTerm("CountryList", "Wales,Scotland", TRUE);
    SetTerm("AdditionalCountries", "-", TRUE);
    // Just the two given names may remain, in the order given and not sorted.
    LoadCountryList();
    EXPECT_EQ(Joined(g_aCountries), "Wales|Scotland");
}

TEST_F(AppGlobals, DrawingObjectsExistUntilTheyAreFreed)
{
    ASSERT_TRUE(InitAppGlobals());
    // Fatal on failure, because the font is used next. Freeing must also set the pointers back to
    // null, as the last two checks show.
    ASSERT_NE(g_pBoldDialogFont, nullptr);
    LOGFONT bold = {};
    g_pBoldDialogFont->GetLogFont(&bold);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    LOGFONT fixed = {};
    g_pFixedFont->GetLogFont(&fixed);
    EXPECT_STREQ(fixed.lfFaceName, "Courier New");
    EXPECT_NE(g_pNullPen, nullptr);
    EXPECT_GT(g_nScreenPixelsPerInchY, 0);
    FreeAppGlobals();
    EXPECT_EQ(g_pBoldDialogFont, nullptr);
    EXPECT_EQ(g_pBlackPen, nullptr);
}

} // namespace
