// Application-wide defaults made at start-up from the terminology and the
// screen: the Windows version level, the words and letters of yes/no, sex
// and neuter values with the value lists built from them, the calendar
// words, contact titles and countries, and the shared drawing objects.
// FreeAppGlobals releases them at exit.
#pragma once

#include "platform/core/core.h"

class CFont;
class CPen;
class CBrush;

// ---- Windows version level (0..9)
// The level of a reported version: `win9x` for the 9x platform, with its
// service-pack text.
int ClassifyWindowsVersion(DWORD major, DWORD minor, BOOL win9x, const char* servicePack);
// Reads the system's version, stores the level (g_nWindowsVersionCode) and answers it.
int GetWindowsVersionClass();

// ---- value words
enum EValueWord {
    VW_MALE_ANIMAL,
    VW_FEMALE_ANIMAL,
    VW_MALE_ANIMALS,
    VW_FEMALE_ANIMALS,
    VW_ENTIRE,
    VW_NEUTER,
    VW_MALE,
    VW_FEMALE,
    VW_MALES,
    VW_FEMALES,
    VW_YES,
    VW_NO,
    VW_TRUE,
    VW_FALSE,
    VW_NONE,
    VW_DONT_KNOW,
    VW_DONT_CARE,
    VW_UNKNOWN,
    VW_UNDEFINED,
    VW_COUNT
};
extern CString g_astrValueWords[VW_COUNT];
extern char g_achValueLetters[VW_COUNT];
// The term each value word is read from ("~" + token + "~", and "~" + token + "Letter~").
const char* GetValueWordToken(int word);

extern CStringArray g_aYesNoChoices;
extern CStringArray g_aYesNoInputForms;
extern CStringArray g_aSexChoices;
extern CStringArray g_aSexInputForms;
extern CStringArray g_aNeuterChoices;
extern CStringArray g_aNeuterInputForms;
extern CStringArray g_aCountries;

// Reads the value words and letters from the terminology (defaults for an
// empty word or a letter that is not one character), puts the letters of a
// pair back to their defaults when both are equal, and builds the lists.
void LoadValueWords();
// The country list from "~CountryList~" (the built-in list when the term
// gives nothing), then "~AdditionalCountries~" not yet in it (letter case ignored).
void LoadCountryList();

// ---- drawing objects (NULL before start-up and after exit)
extern CBrush* g_pBlackBrush;
extern CBrush* g_pWhiteBrush;
extern CBrush* g_pHollowBrush;
extern CPen* g_pBlackPen;
extern CPen* g_pNullPen;
extern CFont* g_pSystemFont;
extern CFont* g_pFixedFont;
extern CFont* g_pFixedDialogFont;
extern CFont* g_pBoldDialogFont;
extern CFont* g_pSmallBoldFont;
extern CFont* g_pLargeFont;
extern CFont* g_pLargeBoldFont;
// Pixels per inch of the screen across and down.
extern int g_nScreenPixelsPerInchX;
extern int g_nScreenPixelsPerInchY;

// Fills every global above (and the toolkit's), in order; TRUE.
BOOL InitAppGlobals();
// Releases the drawing objects, the temporary files and the picture cache.
void FreeAppGlobals();
