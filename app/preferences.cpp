/*
 * Moves the preferences between three places: the stored settings, the program's variables and the
 * copies that a page of the sheet edits. One Exchange function per block serves both directions:
 * load picks the direction, and a null values pointer picks the settings instead of the copies.
 * ExchangePreferences is the way in: it runs one block for a page, or the blocks in turn and then
 * the settings-only values. PassPreferencesToRecords then copies some of the variables into the
 * records layer, so it has to follow a load or a save from the sheet to have any effect there.
 */
#include "app/preferences.h"

#include "app/app_globals.h"
#include "app/shell_globals.h"
#include "document/kn_doc.h"
#include "fields/ent_config.h"
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/decimal.h"
#include "foundation/file_locations.h"
#include "foundation/locale_info.h"
#include "foundation/named_colours.h"
#include "foundation/number_text.h"
#include "foundation/path_utils.h"
#include "foundation/program_globals.h"
#include "foundation/special_folders.h"
#include "foundation/term_expansion.h"
#include "foundation/time_of_day.h"
#include "platform/gui/shell.h"
#include "platform/gui/wnd.h"
#include "records/animal_preferences.h"
#include "records/animal_reg_transient_state.h"
#include "records/contact_ent.h"
#include "records/ent_dlg_or_page_mixin.h"
#include "render/picture_settings.h"
#include "storage/reg.h"
#include "ui/list_preferences.h"
#include "ui/message_box.h"
#include "ui/my_edit.h"
#include "ui/settings.h"

#include <algorithm>

const char* const g_szPreferencesSection = "Preferences";
// Mark-up: the logo draws the names of the menu and its command in bold, and the Default
// Logo box edits the mark-up as it is.
const char* const g_szDefaultLogoText = "This is where your logo will go. To change it, select {b+}Preferences...{b-} "
                                        "from the {b+}Configure{b-} menu";

// These starting values hold until the first load. They equal the defaults given to the Exchange
// calls below and the ones in PREFERENCE_VALUES, so a changed default has to be changed in all
// three places.
BOOL g_bLoadLastFile = TRUE;
BOOL g_bAutoSaveAdjusted = FALSE;
BOOL g_bCoalesceMultipleSpaces = TRUE;
CString g_strDefaultMissingAs;
int g_nSimilarityThreshold = 85;
BOOL g_bUseNameSimilarityCache = TRUE;
int g_nInbreedingGens = 10;
BOOL g_bAutoSimilarityCheckOnAddOrUpdateAnimal = FALSE;
BOOL g_bUseOverlappingAncestorEntry = FALSE;
// The backup folders and warning are kept with the backup dialogs, which store them.

namespace {

const char* const kSection = g_szPreferencesSection;
// ExchangeLogo compares the loaded text with this one exactly. If a single character is altered
// here, settings that hold the old text are taken for a logo text the user wrote.
const char* const kFormerPlainDefaultLogoText =
    "This is where your logo will go. To change it, select 'Preferences...' from the 'Configure' menu";

// The address of a copy's member, or none when exchanging with the settings.
template <typename T>
T* Copy(PREFERENCE_VALUES* values, T PREFERENCE_VALUES::*member)
{
    // The null result is itself the signal: passed on as the copy argument, it makes the exchange
    // helpers work with the settings. The test has to come first, because applying a member
    // pointer to a null object is undefined.
    return values != nullptr ? &(values->*member) : nullptr;
}

// Both ends belong to the range: with 0 and 3, a value of 9 becomes 3 and -1 becomes 0. std::clamp
// requires that low is not above high.
void ClampInt(int* value, int low, int high) { *value = std::clamp(*value, low, high); }

// The caller passes withSettingsOnly as TRUE exactly when v is null, so the autosave marker is
// exchanged with the settings and never with a page.
void ExchangeMisc(BOOL* changed, BOOL load, PREFERENCE_VALUES* v, BOOL withSettingsOnly)
{
    using P = PREFERENCE_VALUES;
    ExchangeIntSetting(changed, load, kSection, "UseAlternativePictureRendering", 0, &g_bUseAlternativePictureRendering,
                       Copy(v, &P::bUseAlternativePictureRendering));
    ExchangeIntSetting(changed, load, kSection, "EnableAlphaBlending", 0, &g_bEnableAlphaBlending,
                       Copy(v, &P::bEnableAlphaBlending));
    ExchangeIntSetting(changed, load, kSection, "BackupCount", 2, &CKnDoc::s_nBackupCount, Copy(v, &P::nBackupCount));
    ExchangeIntSetting(changed, load, kSection, "LoadLastFile", 1, &g_bLoadLastFile, Copy(v, &P::bLoadLastFile));
    ExchangeIntSetting(changed, load, kSection, "DontPromptToSave", 0, &CRegDoc::s_bDontPromptToSave,
                       Copy(v, &P::bDontPromptToSave));
    ExchangeIntSetting(changed, load, kSection, "AutoSaveMinutes", 5, &CKnDoc::s_nAutoSaveMinutes,
                       Copy(v, &P::nAutoSaveMinutes));
    if (withSettingsOnly) {
        // The marker has no member in PREFERENCE_VALUES, hence the null copy. It must be exchanged
        // after AutoSaveMinutes, because the step below reads the minutes just loaded.
        ExchangeIntSetting(changed, load, kSection, "AutoSaveAdjusted", 0, &g_bAutoSaveAdjusted, nullptr);
        // Settings made before autosave had a default get it switched on, once.
        if (load && !g_bAutoSaveAdjusted) {
            // Stored minutes of 0 with no marker become 5, and the marker is set. On a later load
            // the marker is 1, so a 0 that the user has chosen since then is left alone. Minutes
            // other than 0 are kept, and only the marker changes.
            if (CKnDoc::s_nAutoSaveMinutes == 0)
                CKnDoc::s_nAutoSaveMinutes = 5;
            g_bAutoSaveAdjusted = TRUE;
            // Flags the settings as changed although no user edit took place, since the marker has
            // to be stored for this step to happen only once.
            g_bSettingsChanged = TRUE;
        }
    }
    ExchangeIntSetting(changed, load, kSection, "CoalesceMultipleSpaces", 1, &g_bCoalesceMultipleSpaces,
                       Copy(v, &P::bCoalesceMultipleSpaces));
    ExchangeIntSetting(changed, load, kSection, "MaxCacheSize", 0, &CEntConfig::s_nMaxCacheSizePreference,
                       Copy(v, &P::nMaxCacheSize));
    ExchangeIntSetting(changed, load, kSection, "MaintainHistoryField", 0, &CReg::s_bMaintainHistoryField,
                       Copy(v, &P::bMaintainHistoryField));
    ExchangeStringSetting(changed, load, kSection, "DefaultMissingAs", "", &g_strDefaultMissingAs,
                          Copy(v, &P::strDefaultMissingAs));
    // Taken as stored, with no range check. The range of 5 to 100 is applied by
    // PassPreferencesToRecords to the records layer's own value, so this variable can hold a
    // number outside it.
    ExchangeIntSetting(changed, load, kSection, "SimilarityThreshold", 85, &g_nSimilarityThreshold,
                       Copy(v, &P::nSimilarityThreshold));
    ExchangeIntSetting(changed, load, kSection, "UseNameSimilarityCache", 1, &g_bUseNameSimilarityCache,
                       Copy(v, &P::bUseNameSimilarityCache));
    ExchangeStringSetting(changed, load, kSection, "DefaultPictureFolder", "", &g_strDefaultPictureFolder,
                          Copy(v, &P::strDefaultPictureFolder));
    ExchangeStringSetting(changed, load, kSection, "DefaultCountry", "", &CContactEnt::s_strDefaultCountry,
                          Copy(v, &P::strDefaultCountry));
    // As with the threshold, the range is applied only when the value is handed to the records
    // layer, not here.
    ExchangeIntSetting(changed, load, kSection, "InbreedingGens", 10, &g_nInbreedingGens, Copy(v, &P::nInbreedingGens));
    ExchangeIntSetting(changed, load, kSection, "InbreedingPrecision", 1, &g_nInbreedingPrecision,
                       Copy(v, &P::nInbreedingPrecision));
    ExchangeIntSetting(changed, load, kSection, "AutoSimilarityCheckOnAddOrUpdateAnimal", 0,
                       &g_bAutoSimilarityCheckOnAddOrUpdateAnimal, Copy(v, &P::bAutoSimilarityCheck));
}

void ExchangeLogo(BOOL* changed, BOOL load, PREFERENCE_VALUES* v)
{
    using P = PREFERENCE_VALUES;
    // The default is built from the program folder at each call, so g_strProgramFolder must be set
    // before the preferences are loaded. The temporary string lives until the call ends, which is
    // as long as its text is needed here.
    ExchangeStringSetting(changed, load, kSection, "DefaultLogoPath", GetDefaultLogoPathDefault(),
                          &g_strDefaultLogoPath, Copy(v, &P::strDefaultLogoPath));
    ExchangeStringSetting(changed, load, kSection, "DefaultLogoText", g_szDefaultLogoText, &g_strDefaultLogoText,
                          Copy(v, &P::strDefaultLogoText));
    // An earlier version's default in plain words, saved with the other settings though no
    // one chose it, reads as the default it stood for.
    if (load && v == nullptr && g_strDefaultLogoText == kFormerPlainDefaultLogoText)
        g_strDefaultLogoText = g_szDefaultLogoText;
    ExchangeIntSetting(changed, load, kSection, "DefaultLogoIsPath", 0, &g_bDefaultLogoIsPath,
                       Copy(v, &P::bDefaultLogoIsPath));
    ExchangeIntSetting(changed, load, kSection, "DefaultLogoIsText", 0, &g_bDefaultLogoIsText,
                       Copy(v, &P::bDefaultLogoIsText));
}

// Each format is checked against a pattern list of its own, so a pattern allowed for output need
// not be allowed for data entry.
void ExchangeDate(BOOL* changed, BOOL load, PREFERENCE_VALUES* v)
{
    using P = PREFERENCE_VALUES;
    // One locale pattern is the default for data entry, export and import. Output takes the other
    // form, asked for with TRUE.
    const CString input = GetLocaleDateFormat(FALSE);
    ExchangeChoiceSetting(changed, load, kSection, "DataEntryDateFormat", input, &g_strDataEntryDateFormat,
                          Copy(v, &P::strDataEntryDateFormat), g_aDataEntryDatePatterns);
    ExchangeChoiceSetting(changed, load, kSection, "ExportDateFormat", input, &g_strExportDateFormat,
                          Copy(v, &P::strExportDateFormat), g_aExportDatePatterns);
    ExchangeChoiceSetting(changed, load, kSection, "ImportTextDateFormat", input, &g_strImportTextDateFormat,
                          Copy(v, &P::strImportTextDateFormat), g_aImportTextDatePatterns);
    ExchangeChoiceSetting(changed, load, kSection, "OutputDateFormat", GetLocaleDateFormat(TRUE),
                          &g_strOutputDateFormat, Copy(v, &P::strOutputDateFormat), g_aOutputDatePatterns);
}

void ExchangeCurrency(BOOL* changed, BOOL load, PREFERENCE_VALUES* v)
{
    using P = PREFERENCE_VALUES;
    // The locale is asked once for each sign, and the five uses of that sign share the answer as
    // their default.
    const CString positive = GetLocaleCurrencyPattern();
    const CString negative = GetLocaleNegativeCurrencyPattern();
    struct Choice {
        const char* entry;
        CString* variable;
        // A pointer to a member, not an address: Copy turns it into the address inside v, or into
        // null when the exchange is with the settings.
        CString P::*copy;
        // Picks the default and the list of allowed patterns together, so a row with the wrong
        // value here would have its stored pattern checked against the other sign's list.
        BOOL positive;
    };
    const Choice choices[] = {
        {"PositiveDataEntryCurrencyFormat", &g_strPositiveDataEntryCurrencyFormat, &P::strPositiveDataEntry, TRUE},
        {"PositiveListCurrencyFormat", &g_strPositiveListCurrencyFormat, &P::strPositiveList, TRUE},
        {"PositiveOutputCurrencyFormat", &g_strPositiveOutputCurrencyFormat, &P::strPositiveOutput, TRUE},
        {"PositiveExportCurrencyFormat", &g_strPositiveExportCurrencyFormat, &P::strPositiveExport, TRUE},
        {"PositiveImportTextCurrencyFormat", &g_strPositiveImportTextCurrencyFormat, &P::strPositiveImportText, TRUE},
        {"NegativeDataEntryCurrencyFormat", &g_strNegativeDataEntryCurrencyFormat, &P::strNegativeDataEntry, FALSE},
        {"NegativeListCurrencyFormat", &g_strNegativeListCurrencyFormat, &P::strNegativeList, FALSE},
        {"NegativeOutputCurrencyFormat", &g_strNegativeOutputCurrencyFormat, &P::strNegativeOutput, FALSE},
        {"NegativeExportCurrencyFormat", &g_strNegativeExportCurrencyFormat, &P::strNegativeExport, FALSE},
        {"NegativeImportTextCurrencyFormat", &g_strNegativeImportTextCurrencyFormat, &P::strNegativeImportText, FALSE},
    };
    // For "NegativeListCurrencyFormat" the flag is FALSE, so the negative locale pattern is the
    // default and g_aNegativeCurrencyPatterns the list. A further format needs only a new row,
    // provided its variable and its member exist.
    for (const Choice& choice : choices)
        ExchangeChoiceSetting(changed, load, kSection, choice.entry, choice.positive ? positive : negative,
                              choice.variable, Copy(v, choice.copy),
                              choice.positive ? g_aPositiveCurrencyPatterns : g_aNegativeCurrencyPatterns);
    // The symbols are free text, so they go through the plain string exchange and any stored text
    // is accepted.
    ExchangeStringSetting(changed, load, kSection, "CurrencySymbol", GetLocaleCurrencySymbol(), &g_strCurrencySymbol,
                          Copy(v, &P::strCurrencySymbol));
    ExchangeIntSetting(changed, load, kSection, "CurrencyGroupDigitsCount", 3, &g_nCurrencyGroupDigitsCount,
                       Copy(v, &P::nCurrencyGroupDigitsCount));
    ExchangeStringSetting(changed, load, kSection, "CurrencyGroupSymbol", GetLocaleThousandSeparator(),
                          &g_strCurrencyGroupSymbol, Copy(v, &P::strCurrencyGroupSymbol));
    ExchangeStringSetting(changed, load, kSection, "CurrencyFractionalSymbol", GetLocaleDecimalSeparator(),
                          &g_strCurrencyFractionalSymbol, Copy(v, &P::strCurrencyFractionalSymbol));
}

void ExchangeUserInterface(BOOL* changed, BOOL load, PREFERENCE_VALUES* v)
{
    using P = PREFERENCE_VALUES;
    ExchangeIntTextSetting(changed, load, kSection, "DefaultPrintTextColour", 0, &g_crDefaultPrintTextColour,
                           Copy(v, &P::crDefaultPrintTextColour));
    ExchangeIntTextSetting(changed, load, kSection, "EntColour", 0, &g_crEntColour, Copy(v, &P::crEntColour));
    ExchangeIntTextSetting(changed, load, kSection, "EntBg", 0xFF000000, &g_crEntBg, Copy(v, &P::crEntBg));
    ExchangeIntTextSetting(changed, load, kSection, "EntBgAlternate", 0xFF000000, &g_crEntBgAlternate,
                           Copy(v, &P::crEntBgAlternate));
    ExchangeIntTextSetting(changed, load, kSection, "EntBgSelected", 0xFF000000, &g_crEntBgSelected,
                           Copy(v, &P::crEntBgSelected));
    ExchangeIntSetting(changed, load, kSection, "MultilineColumnHeadings", 1, &g_bMultilineColumnHeadings,
                       Copy(v, &P::bMultilineColumnHeadings));
    // The default follows the language of the system, unlike the fixed FALSE in PREFERENCE_VALUES.
    // That FALSE matters only until a page's copies are loaded.
    ExchangeIntSetting(changed, load, kSection, "AmericanEnglish", IsUsLanguage(), &g_bAmericanEnglish,
                       Copy(v, &P::bAmericanEnglish));
    ExchangeIntSetting(changed, load, kSection, "Use24HourClock", 0, &g_bUse24HourClock, Copy(v, &P::bUse24HourClock));
    // The units and the list font mode stay inside their lists whichever way they go.
    if (!load)
        ClampInt(v != nullptr ? &v->nMeasurementUnits : &g_nMeasurementUnits, 0, 3);
    ExchangeIntSetting(changed, load, kSection, "MeasurementUnits", 0, &g_nMeasurementUnits,
                       Copy(v, &P::nMeasurementUnits));
    // Needed after a load from the settings: a stored 9 arrives in the variable unchanged and
    // becomes 3 here. Before a save the source was already brought into range above, so that the
    // value compared and stored is the one that stays.
    ClampInt(&g_nMeasurementUnits, 0, 3);
    ExchangeIntSetting(changed, load, kSection, "ListFontPtSize", 14, &g_nListFontPtSize, Copy(v, &P::nListFontPtSize));
    if (!load)
        ClampInt(v != nullptr ? &v->nListFontMode : &g_nListFontMode, 0, 4);
    ExchangeIntSetting(changed, load, kSection, "ListFontMode", 0, &g_nListFontMode, Copy(v, &P::nListFontMode));
    // The same pattern as for the units, with modes 0 to 4.
    ClampInt(&g_nListFontMode, 0, 4);
    // Loading a page copies the variables before they are clamped above, so the copies need a
    // clamp of their own. A variable of 9 gives a copy of 9, then the variable becomes 3, and here
    // the copy does too.
    if (v != nullptr && load) {
        ClampInt(&v->nMeasurementUnits, 0, 3);
        ClampInt(&v->nListFontMode, 0, 4);
    }
    ExchangeIntSetting(changed, load, kSection, "AlternatingIndexBackgroundColours", 1,
                       &g_bAlternatingIndexBackgroundColours, Copy(v, &P::bAlternatingIndexBackgroundColours));
    ExchangeIntSetting(changed, load, kSection, "UseOverlappingAncestorEntry", 0, &g_bUseOverlappingAncestorEntry,
                       Copy(v, &P::bUseOverlappingAncestorEntry));
}

// The values kept only in the settings: the colour picker's custom colours
// and the folders and warning of backups.
void ExchangeSettingsOnly(BOOL* changed, BOOL load)
{
    // The colours are stored as one text, so this local string stands in for the variable: it is
    // packed before a save and unpacked after a load.
    CString colours;
    if (!load)
        colours = SaveCustomColours(g_aCustomColours);
    ExchangeStringSetting(changed, load, kSection, "Colours", "", &colours, nullptr);
    // Must follow the exchange, which fills the text. When the text cannot be read as colours, the
    // array gets its initial colours instead of staying half filled.
    if (load && !LoadCustomColours(g_aCustomColours, colours))
        InitCustomColours(g_aCustomColours);
    ExchangeStringSetting(changed, load, kSection, "BackupDeviceDir", "", &g_strBackupDeviceDir, nullptr);
    // The create flag asks Windows to make the documents folder if it is absent. The lookup can
    // therefore change the disk, and saving leaves it out.
    const CString documents =
        load ? GetSpecialFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE) : CString(); // only read when loading
    ExchangeStringSetting(changed, load, kSection, "RestoreDir", documents, &g_strRestoreDir, nullptr);
    ExchangeIntSetting(changed, load, kSection, "WarnWhenOverwritingBackups", 1, &g_bWarnWhenOverwritingBackups,
                       nullptr);
}

} // namespace

// Copies values rather than sharing the variables: a preference changed later does not reach the
// records layer until this runs again.
void PassPreferencesToRecords()
{
    // A reference to the shared object, so the assignments below take effect at once for its
    // readers.
    CAnimalPreferences& records = GetAnimalPreferences();
    // Values edited by hand in the settings must not send a pedigree walk 1,000 generations deep.
    records.nSimilarityThreshold = std::clamp(g_nSimilarityThreshold, 5, 100);
    records.bUseNameSimilarityCache = g_bUseNameSimilarityCache;
    // Only the handed-over value is limited: 1,000 becomes 20 and 0 becomes 2, while
    // g_nInbreedingGens keeps what was loaded and is stored again as it was.
    records.nInbreedingGenerations = std::clamp(g_nInbreedingGens, 2, 20);
    records.bAutoSimilarityCheck = g_bAutoSimilarityCheckOnAddOrUpdateAnimal;
    CAnimalRegTransientState::s_bTitleCaseBreeds = g_bBreeds;
    CEntPagePreferences& pages = GetEntPagePreferences();
    pages.bCoalesceMultipleSpaces = g_bCoalesceMultipleSpaces;
    pages.strDefaultPictureFolder = g_strDefaultPictureFolder;
    // Copy replaces the whole list, so a second run does not add the countries twice.
    pages.countries.Copy(g_aCountries);
    pages.bUseOverlappingAncestorEntry = g_bUseOverlappingAncestorEntry;
}

CString GetDefaultLogoPathDefault() { return CombinePath(g_strProgramFolder, "DemoLogo.qgf"); }

void ExchangeChoiceSetting(BOOL* changed, BOOL load, const char* section, const char* entry, const char* defaultValue,
                           CString* variable, CString* copy, const CStringArray& allowed)
{
    ExchangeStringSetting(changed, load, section, entry, defaultValue, variable, copy);
    // Only a load from the settings is checked. Text from a page is stored as it stands, and a
    // page being filled gets what the variable holds.
    if (!load || copy != nullptr)
        return;
    // With an empty list nothing can match and the default is taken. The default itself is not
    // looked up, so a locale's pattern is used even when the list does not contain it.
    for (int i = 0; i < allowed.GetSize(); i++)
        if (allowed[i] == *variable)
            return;
    *variable = defaultValue;
}

// A block number outside the enumeration exchanges nothing and returns FALSE.
BOOL ExchangePreferenceBlock(int block, BOOL load, PREFERENCE_VALUES* values)
{
    BOOL changed = FALSE;
    switch (block) {
        case PREF_BLOCK_MISC: ExchangeMisc(&changed, load, values, values == nullptr); break;
        case PREF_BLOCK_LOGO: ExchangeLogo(&changed, load, values); break;
        case PREF_BLOCK_DATE: ExchangeDate(&changed, load, values); break;
        case PREF_BLOCK_CURRENCY: ExchangeCurrency(&changed, load, values); break;
        case PREF_BLOCK_UI: ExchangeUserInterface(&changed, load, values); break;
        default: break;
    }
    return changed;
}

BOOL ExchangePreferences(CWnd* page, BOOL load)
{
    if (page != nullptr) {
        // A sideways cast: CPreferencePageValues is no CWnd, so this succeeds only for a window
        // whose class derives from both. It works at run time because both classes have virtual
        // functions.
        auto* pageValues = dynamic_cast<CPreferencePageValues*>(page);
        // Another kind of window is left alone and reported as unchanged.
        if (pageValues == nullptr)
            return FALSE;
        // A reference to the page's own copies, not a snapshot: a load changes what it shows.
        const PREFERENCE_VALUES& values = pageValues->m_values;
        // Both differences must be taken before the exchange, because saving makes the variables
        // equal to the copies and nothing would be left to compare. Testing each side against
        // FALSE makes 1 and 2 count as the same setting.
        const BOOL wordingChanged = pageValues->m_nBlock == PREF_BLOCK_UI &&
                                    (values.bAmericanEnglish != FALSE) != (g_bAmericanEnglish != FALSE);
        const BOOL cacheChanged =
            pageValues->m_nBlock == PREF_BLOCK_MISC && values.nMaxCacheSize != CEntConfig::s_nMaxCacheSizePreference;
        const BOOL changed = ExchangePreferenceBlock(pageValues->m_nBlock, load, &pageValues->m_values);
        // Loading a page may also meet a difference, but then the variables stay as they are, so
        // the user is told only on saving.
        if (!load && wordingChanged)
            ShowInfo(nullptr, 0, "%s",
                     static_cast<LPCTSTR>(ExpandTermsText("Please restart ~AppName~ for changes to the American "
                                                          "English setting to take place.")));
        if (!load && cacheChanged)
            ShowInfo(nullptr, 0, "%s",
                     static_cast<LPCTSTR>(ExpandTermsText(
                         "Please restart ~AppName~ for changes to the cache size setting to take place.")));
        return changed;
    }
    BOOL changed = FALSE;
    // The |= always runs the exchange on its right. Written with ||, a change in the first block
    // would keep the later blocks from being loaded or stored.
    for (int block : {PREF_BLOCK_MISC, PREF_BLOCK_LOGO, PREF_BLOCK_DATE, PREF_BLOCK_CURRENCY, PREF_BLOCK_UI})
        changed |= ExchangePreferenceBlock(block, load, nullptr);
    ExchangeSettingsOnly(&changed, load);
    return changed;
}
