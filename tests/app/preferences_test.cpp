// The preferences: every value stored and read back (set, at its limits and
// unset), the defaults, and the corrections made while loading.
#include "app/preferences.h"
#include "app/settings_root.h"
#include "document/kn_doc.h"
#include "fields/ent_config.h"
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/decimal.h"
#include "foundation/file_locations.h"
#include "foundation/named_colours.h"
#include "foundation/number_text.h"
#include "foundation/program_globals.h"
#include "foundation/time_of_day.h"
#include "platform/gui/win_app.h"
#include "records/contact_ent.h"
#include "render/picture_settings.h"
#include "storage/reg.h"
#include "ui/list_preferences.h"
#include "ui/my_edit.h"
#include "ui/settings.h"

#include <gtest/gtest.h>

namespace {

// Each test works on the global preference variables and on a settings root of its own.
// ExchangePreferences moves every value between the two: TRUE loads the settings into the
// variables, FALSE stores the variables. Write and WriteText put an entry straight into the
// "Preferences" section instead, so a test can plant a value and see what the next load makes of
// it.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the root, so entries stored by one test are not read
        // by another.
        SetProgramSettingsRoot("Preferences Test Ltd", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Both lists must be filled before a test runs: loading checks the stored date and
        // currency formats against them, and the round trip picks patterns by index, which needs
        // them not to be empty.
        LoadDateFormatLists();
        LoadCurrencyPatternLists();
    }
    static void Write(const char* entry, int value) { AfxGetApp()->WriteProfileInt("Preferences", entry, value); }
    static void WriteText(const char* entry, const char* value)
    {
        AfxGetApp()->WriteProfileString("Preferences", entry, value);
    }
};

TEST_F(Preferences, EmptySettingsGiveTheDefaults)
{
    // The variables outlive a test, so this load has to assign each one even when its entry is
    // missing; a variable it passed over would still hold an earlier test's value.
    ExchangePreferences(nullptr, TRUE);
    EXPECT_EQ(CKnDoc::s_nBackupCount, 2);
    EXPECT_TRUE(g_bLoadLastFile);
    EXPECT_EQ(CKnDoc::s_nAutoSaveMinutes, 5);
    EXPECT_EQ(g_nSimilarityThreshold, 85);
    EXPECT_EQ(g_nInbreedingGens, 10);
    EXPECT_EQ(g_nInbreedingPrecision, 1);
    EXPECT_TRUE(g_bCoalesceMultipleSpaces);
    EXPECT_TRUE(g_bWarnWhenOverwritingBackups);
    // The top byte is set, which RGB() never produces, so this default cannot be confused with a
    // colour built by RGB().
    EXPECT_EQ(g_crEntBg, 0xFF000000u);
    EXPECT_EQ(g_nListFontPtSize, 14);
    EXPECT_STREQ(g_strDefaultLogoText, g_szDefaultLogoText);
    EXPECT_STREQ(g_strDefaultLogoPath, GetDefaultLogoPathDefault());
    EXPECT_STREQ(g_strDataEntryDateFormat, GetLocaleDateFormat(FALSE));
    EXPECT_STREQ(g_strOutputDateFormat, GetLocaleDateFormat(TRUE));
    EXPECT_STREQ(g_strPositiveListCurrencyFormat, GetLocaleCurrencyPattern());
    EXPECT_STREQ(g_strCurrencySymbol, GetLocaleCurrencySymbol());
}

// The default logo text as the settings hold it: none, or the plain words an earlier
// version saved as its default with the other settings, read as the default mark-up; a
// breeder's own text reads as written.
TEST_F(Preferences, TheDefaultLogoTextReadsAsMarkUp)
{
    const char* const markUp = "This is where your logo will go. To change it, select {b+}Preferences...{b-} from "
                               "the {b+}Configure{b-} menu";
    EXPECT_STREQ(g_szDefaultLogoText, markUp);
    const struct {
        const char* stored; // nullptr: none stored
        const char* read;
    } cases[] = {
        {nullptr, markUp},
        {"This is where your logo will go. To change it, select 'Preferences...' from the 'Configure' menu", markUp},
        {"{b+}Dale Kennels{b-}", "{b+}Dale Kennels{b-}"},
        {"This is where your logo will go.", "This is where your logo will go."},
    };
    // The cases share one settings root, so an entry stored in one round is still there in the
    // next. The last case is only the opening sentence of the old default and stays as it is: the
    // old text is recognised as a whole, not by how it begins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(none)");
        if (c.stored != nullptr) // after the case of none
            WriteText("DefaultLogoText", c.stored);
        // A load that left the variable alone would otherwise pass on the text of the round
        // before.
        g_strDefaultLogoText = "x";
        ExchangePreferences(nullptr, TRUE);
        EXPECT_STREQ(g_strDefaultLogoText, c.read);
    }
}

TEST_F(Preferences, EveryValueComesBackAsWritten)
{
    // Variables not set below take their defaults here, so the store further down does not write
    // values left by another test.
    ExchangePreferences(nullptr, TRUE);
    // The numbers differ from the defaults checked in the first test (9 backups against 2, 60
    // minutes against 5, a threshold of 5 against 85), so an entry that was never stored would
    // load as its default and fail the comparison.
    CKnDoc::s_nBackupCount = 9;
    g_bLoadLastFile = FALSE;
    CRegDoc::s_bDontPromptToSave = TRUE;
    CKnDoc::s_nAutoSaveMinutes = 60;
    g_bCoalesceMultipleSpaces = FALSE;
    CEntConfig::s_nMaxCacheSizePreference = 250;
    CReg::s_bMaintainHistoryField = TRUE;
    // Tildes and letters outside ASCII have to survive both the store and the load.
    g_strDefaultMissingAs = "Unknown ~ancestor~ «é»";
    g_nSimilarityThreshold = 5;
    g_bUseNameSimilarityCache = FALSE;
    g_strDefaultPictureFolder = "/home/breeder/Pictures";
    CContactEnt::s_strDefaultCountry = "New Zealand";
    g_nInbreedingGens = 20;
    g_nInbreedingPrecision = 3;
    g_bAutoSimilarityCheckOnAddOrUpdateAnimal = TRUE;
    // An entry stored as empty must come back empty, not be taken for a missing one and replaced
    // by the default path.
    g_strDefaultLogoPath = "";
    g_strDefaultLogoText = "{b+}Dale Kennels{b-}";
    g_bDefaultLogoIsPath = TRUE;
    g_bDefaultLogoIsText = TRUE;
    // The formats are taken from the loaded lists because a date format outside its list would be
    // replaced by the locale's on loading, and the round trip would fail.
    g_strDataEntryDateFormat = g_aDataEntryDatePatterns[g_aDataEntryDatePatterns.GetSize() - 1];
    g_strOutputDateFormat = g_aOutputDatePatterns[0];
    g_strNegativeOutputCurrencyFormat = g_aNegativeCurrencyPatterns[g_aNegativeCurrencyPatterns.GetSize() - 1];
    g_strCurrencySymbol = "€";
    g_nCurrencyGroupDigitsCount = 5;
    // This symbol is nothing but white space, so trimming the text on either way would lose it.
    g_strCurrencyGroupSymbol = " ";
    g_strCurrencyFractionalSymbol = ",";
    g_crDefaultPrintTextColour = RGB(1, 2, 3);
    // This colour and the next are the two ends of the 24-bit range, all bits set and none.
    g_crEntColour = 0x00FFFFFF;
    g_crEntBgSelected = 0;
    g_bMultilineColumnHeadings = FALSE;
    g_bAmericanEnglish = TRUE;
    g_bUse24HourClock = TRUE;
    g_nMeasurementUnits = 3;
    g_nListFontPtSize = 50;
    g_nListFontMode = 4;
    g_bAlternatingIndexBackgroundColours = FALSE;
    g_bUseOverlappingAncestorEntry = TRUE;
    g_aCustomColours[15] = RGB(10, 20, 30);
    g_strBackupDeviceDir = "/media/usb";
    g_strRestoreDir = "";
    g_bWarnWhenOverwritingBackups = FALSE;
    g_bUseAlternativePictureRendering = TRUE;
    g_bEnableAlphaBlending = TRUE;
    ExchangePreferences(nullptr, FALSE);

    // These are copies, so overwriting the variables below leaves the expected texts as they were.
    const CString written[] = {g_strDefaultMissingAs,
                               g_strDefaultPictureFolder,
                               CContactEnt::s_strDefaultCountry,
                               g_strDefaultLogoText,
                               g_strDataEntryDateFormat,
                               g_strOutputDateFormat,
                               g_strCurrencySymbol,
                               g_strNegativeOutputCurrencyFormat,
                               g_strCurrencyGroupSymbol,
                               g_strCurrencyFractionalSymbol,
                               g_strBackupDeviceDir};
    // Scramble every variable, then read the settings back.
    SetDefaultDateFormats();
    SetDefaultCurrencySettings();
    // No text written above is "x", so one that the load fails to restore shows up in the
    // comparison.
    g_strDefaultMissingAs = g_strDefaultPictureFolder = CContactEnt::s_strDefaultCountry = "x";
    g_strDefaultLogoText = g_strBackupDeviceDir = "x";
    g_aCustomColours[15] = 0;
    ExchangePreferences(nullptr, TRUE);

    // The order must match `written`, since the two are compared by index and the loop takes its
    // length from `written`. A failure names the index: "text 2" is the default country.
    const CString read[] = {g_strDefaultMissingAs,
                            g_strDefaultPictureFolder,
                            CContactEnt::s_strDefaultCountry,
                            g_strDefaultLogoText,
                            g_strDataEntryDateFormat,
                            g_strOutputDateFormat,
                            g_strCurrencySymbol,
                            g_strNegativeOutputCurrencyFormat,
                            g_strCurrencyGroupSymbol,
                            g_strCurrencyFractionalSymbol,
                            g_strBackupDeviceDir};
    for (size_t i = 0; i < sizeof(written) / sizeof(written[0]); i++)
        EXPECT_STREQ(read[i], written[i]) << "text " << i;
    EXPECT_EQ(CKnDoc::s_nBackupCount, 9);
    EXPECT_FALSE(g_bLoadLastFile);
    EXPECT_TRUE(CRegDoc::s_bDontPromptToSave);
    EXPECT_EQ(CKnDoc::s_nAutoSaveMinutes, 60);
    EXPECT_FALSE(g_bCoalesceMultipleSpaces);
    EXPECT_EQ(CEntConfig::s_nMaxCacheSizePreference, 250);
    EXPECT_TRUE(CReg::s_bMaintainHistoryField);
    EXPECT_EQ(g_nSimilarityThreshold, 5);
    EXPECT_FALSE(g_bUseNameSimilarityCache);
    EXPECT_EQ(g_nInbreedingGens, 20);
    EXPECT_EQ(g_nInbreedingPrecision, 3);
    EXPECT_TRUE(g_bAutoSimilarityCheckOnAddOrUpdateAnimal);
    EXPECT_STREQ(g_strDefaultLogoPath, "");
    EXPECT_TRUE(g_bDefaultLogoIsPath);
    EXPECT_TRUE(g_bDefaultLogoIsText);
    EXPECT_EQ(g_nCurrencyGroupDigitsCount, 5);
    EXPECT_EQ(g_crDefaultPrintTextColour, RGB(1, 2, 3));
    EXPECT_EQ(g_crEntColour, 0x00FFFFFFu);
    EXPECT_EQ(g_crEntBgSelected, 0u);
    EXPECT_FALSE(g_bMultilineColumnHeadings);
    EXPECT_TRUE(g_bAmericanEnglish);
    EXPECT_TRUE(g_bUse24HourClock);
    EXPECT_EQ(g_nMeasurementUnits, 3);
    EXPECT_EQ(g_nListFontPtSize, 50);
    EXPECT_EQ(g_nListFontMode, 4);
    EXPECT_FALSE(g_bAlternatingIndexBackgroundColours);
    EXPECT_TRUE(g_bUseOverlappingAncestorEntry);
    EXPECT_EQ(g_aCustomColours[15], RGB(10, 20, 30));
    EXPECT_STREQ(g_strRestoreDir, "");
    EXPECT_FALSE(g_bWarnWhenOverwritingBackups);
    EXPECT_TRUE(g_bUseAlternativePictureRendering);
    EXPECT_TRUE(g_bEnableAlphaBlending);
}

TEST_F(Preferences, ChoicesOutsideTheirListsLoadAsTheLocaleDefault)
{
    WriteText("DataEntryDateFormat", "dd.mm.yy hh");
    // Being a date pattern in upper case is not enough to be kept: the locale's format replaces
    // this text as well.
    WriteText("OutputDateFormat", "DD/MM/YYYY");
    WriteText("PositiveListCurrencyFormat", "no such pattern");
    ExchangePreferences(nullptr, TRUE);
    EXPECT_STREQ(g_strDataEntryDateFormat, GetLocaleDateFormat(FALSE));
    EXPECT_STREQ(g_strOutputDateFormat, GetLocaleDateFormat(TRUE));
    EXPECT_STREQ(g_strPositiveListCurrencyFormat, GetLocaleCurrencyPattern());
}

TEST_F(Preferences, UnitsAndListFontModeStayInTheirLists)
{
    // A number beyond its range goes to the nearer end, not to the default. Units run from 0 to 3
    // and the font mode from 0 to 4, so 7 loads as 3 and -2 as 0.
    Write("MeasurementUnits", 7);
    Write("ListFontMode", -2);
    ExchangePreferences(nullptr, TRUE);
    EXPECT_EQ(g_nMeasurementUnits, 3);
    EXPECT_EQ(g_nListFontMode, 0);
    // a page's copy is held to them on the way back too
    PREFERENCE_VALUES values;
    // For a block, TRUE fills the page's copy from the variables and FALSE takes the copy back.
    // Filling it first lets the block's other values return unchanged.
    ExchangePreferenceBlock(PREF_BLOCK_UI, TRUE, &values);
    values.nMeasurementUnits = -1;
    values.nListFontMode = 9;
    ExchangePreferenceBlock(PREF_BLOCK_UI, FALSE, &values);
    EXPECT_EQ(g_nMeasurementUnits, 0);
    EXPECT_EQ(g_nListFontMode, 4);
}

TEST_F(Preferences, UnreadableColourTextGivesItsDefault)
{
    WriteText("EntBg", "not a number");
    // Colours are stored as decimal text, so "255" is the value 255, which is pure red because red
    // is the low byte. The unreadable entry above affects only its own colour.
    WriteText("EntColour", "255");
    ExchangePreferences(nullptr, TRUE);
    EXPECT_EQ(g_crEntBg, 0xFF000000u);
    EXPECT_EQ(g_crEntColour, 255u);
}

TEST_F(Preferences, DamagedCustomColoursAllBecomeWhite)
{
    // One entry holds the whole set of custom colours, so text that cannot be read turns every one
    // of them white.
    WriteText("Colours", "garbage");
    ExchangePreferences(nullptr, TRUE);
    for (COLORREF colour : g_aCustomColours)
        EXPECT_EQ(colour, RGB(255, 255, 255));
}

TEST_F(Preferences, AutosaveIsSwitchedOnOnceForOlderSettings)
{
    // Only the minutes are stored, without the mark that the adjustment was made, and that is how
    // older settings are told apart. The first load turns 0 into 5 and sets the mark; the store
    // then saves the mark with the user's own 0, and the last load leaves that 0 alone. Without
    // the saved mark, autosave could never stay switched off.
    Write("AutoSaveMinutes", 0);
    ExchangePreferences(nullptr, TRUE);
    EXPECT_EQ(CKnDoc::s_nAutoSaveMinutes, 5);
    EXPECT_TRUE(g_bAutoSaveAdjusted);
    CKnDoc::s_nAutoSaveMinutes = 0;
    ExchangePreferences(nullptr, FALSE);
    ExchangePreferences(nullptr, TRUE);
    EXPECT_EQ(CKnDoc::s_nAutoSaveMinutes, 0);
}

TEST_F(Preferences, APageCopyMarksTheSettingsChangedOnlyWhenItDiffers)
{
    ExchangePreferences(nullptr, TRUE);
    PREFERENCE_VALUES values;
    EXPECT_FALSE(ExchangePreferenceBlock(PREF_BLOCK_MISC, TRUE, &values));
    EXPECT_EQ(values.nInbreedingGens, g_nInbreedingGens);
    // Cleared first, so that the checks below see only what taking the copy back does to it.
    g_bSettingsChanged = FALSE;
    EXPECT_FALSE(ExchangePreferenceBlock(PREF_BLOCK_MISC, FALSE, &values));
    EXPECT_FALSE(g_bSettingsChanged);
    // The result and the flag depend on the values, not on the call: the untouched copy gave FALSE
    // and left the flag clear, while 12 in place of the default 10 gives TRUE, sets the flag and
    // reaches the variable.
    values.nInbreedingGens = 12;
    EXPECT_TRUE(ExchangePreferenceBlock(PREF_BLOCK_MISC, FALSE, &values));
    EXPECT_TRUE(g_bSettingsChanged);
    EXPECT_EQ(g_nInbreedingGens, 12);
}

} // namespace
