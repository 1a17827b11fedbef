// The program-wide preferences: each is a variable that the code using it
// reads, kept as one value under "Preferences" in the program's settings.
// ExchangePreferences moves them between the settings and the variables (no
// window) or between the variables and a page of the Preferences sheet.
//
// The variables of preferences read by lower layers live there (the date and
// currency formats, list colours, the cache size, ...); those that only the
// shell and the document read are declared here.
#pragma once

#include "platform/core/core.h"

class CWnd;

extern BOOL g_bLoadLastFile;                           // "LoadLastFile"
extern BOOL g_bAutoSaveAdjusted;                       // "AutoSaveAdjusted"
extern BOOL g_bCoalesceMultipleSpaces;                 // "CoalesceMultipleSpaces"
extern CString g_strDefaultMissingAs;                  // "DefaultMissingAs"
extern int g_nSimilarityThreshold;                     // "SimilarityThreshold", 5..100
extern BOOL g_bUseNameSimilarityCache;                 // "UseNameSimilarityCache"
extern int g_nInbreedingGens;                          // "InbreedingGens", 2..20
extern BOOL g_bAutoSimilarityCheckOnAddOrUpdateAnimal; // "AutoSimilarityCheckOnAddOrUpdateAnimal"
extern BOOL g_bUseOverlappingAncestorEntry;            // "UseOverlappingAncestorEntry"
extern CString g_strBackupDeviceDir;                   // "BackupDeviceDir"
extern CString g_strRestoreDir;                        // "RestoreDir"
extern BOOL g_bWarnWhenOverwritingBackups;             // "WarnWhenOverwritingBackups"

extern const char* const g_szPreferencesSection; // "Preferences"
extern const char* const g_szDefaultLogoText;

// The copies of the preferences that the pages of the sheet edit.
struct PREFERENCE_VALUES {
    // Misc and its "Rarely Changed Options"
    BOOL bUseAlternativePictureRendering = FALSE;
    BOOL bEnableAlphaBlending = FALSE;
    int nBackupCount = 2;
    BOOL bLoadLastFile = TRUE;
    BOOL bDontPromptToSave = FALSE;
    int nAutoSaveMinutes = 5;
    BOOL bCoalesceMultipleSpaces = TRUE;
    int nMaxCacheSize = 0;
    BOOL bMaintainHistoryField = FALSE;
    CString strDefaultMissingAs;
    int nSimilarityThreshold = 85;
    BOOL bUseNameSimilarityCache = TRUE;
    CString strDefaultPictureFolder;
    CString strDefaultCountry;
    int nInbreedingGens = 10;
    int nInbreedingPrecision = 1;
    BOOL bAutoSimilarityCheck = FALSE;
    // Default Logo
    CString strDefaultLogoPath;
    CString strDefaultLogoText;
    BOOL bDefaultLogoIsPath = FALSE;
    BOOL bDefaultLogoIsText = FALSE;
    // Date
    CString strDataEntryDateFormat, strExportDateFormat, strImportTextDateFormat, strOutputDateFormat;
    // Currency
    CString strPositiveDataEntry, strPositiveList, strPositiveOutput, strPositiveExport, strPositiveImportText;
    CString strNegativeDataEntry, strNegativeList, strNegativeOutput, strNegativeExport, strNegativeImportText;
    CString strCurrencySymbol;
    int nCurrencyGroupDigitsCount = 3;
    CString strCurrencyGroupSymbol, strCurrencyFractionalSymbol;
    // User Interface
    DWORD crDefaultPrintTextColour = 0;
    DWORD crEntColour = 0;
    DWORD crEntBg = 0xFF000000;
    DWORD crEntBgAlternate = 0xFF000000;
    DWORD crEntBgSelected = 0xFF000000;
    BOOL bMultilineColumnHeadings = TRUE;
    BOOL bAmericanEnglish = FALSE;
    BOOL bUse24HourClock = FALSE;
    int nMeasurementUnits = 0;
    int nListFontPtSize = 14;
    int nListFontMode = 0;
    BOOL bAlternatingIndexBackgroundColours = TRUE;
    BOOL bUseOverlappingAncestorEntry = FALSE;
};

// The groups of preferences, one per page of the sheet.
enum EPreferenceBlock {
    PREF_BLOCK_MISC,
    PREF_BLOCK_LOGO,
    PREF_BLOCK_DATE,
    PREF_BLOCK_CURRENCY,
    PREF_BLOCK_UI,
};

// What a page of the sheet holds: its block and its copies.
class CPreferencePageValues {
public:
    explicit CPreferencePageValues(int block) : m_nBlock(block) {}
    virtual ~CPreferencePageValues() = default;
    int m_nBlock;
    PREFERENCE_VALUES m_values;
};

// One block: with `values` between the variables and those copies (loading
// fills the copies, saving sets the variables and marks the settings changed
// where they differ), else with the settings. TRUE when a variable changed.
BOOL ExchangePreferenceBlock(int block, BOOL load, PREFERENCE_VALUES* values);

// The settings callback: with a page of the sheet only that page's block;
// without one every preference with the settings, in their stored order.
BOOL ExchangePreferences(CWnd* page, BOOL load);

// A text that must be one of `allowed` (exactly, letter case counting): after
// loading from the settings any other text becomes the default.
void ExchangeChoiceSetting(BOOL* changed, BOOL load, const char* section, const char* entry, const char* defaultValue,
                           CString* variable, CString* copy, const CStringArray& allowed);

// Hands the records layer the preferences it reads (the similarity threshold
// and name cache, the inbreeding generations, the similarity check after an
// add or update, kept within the sheet's ranges) and the "sx421breeds" switch.
// Run once the preferences are loaded and again after the sheet's OK.
void PassPreferencesToRecords();

// The default of "DefaultLogoPath": the program's own logo beside it.
CString GetDefaultLogoPathDefault();
