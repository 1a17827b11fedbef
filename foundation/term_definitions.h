// Where the terms come from: the built-in vocabulary, British or American
// wording, the product's own names, the user's redefinitions kept in the
// registry under "Terminology" and a database's own terms.
//
// The term definition list is the set of terms the user may redefine: five
// parallel arrays in definition order. The default terminology map is a copy
// of the terminology map taken after the built-in terms were entered and
// before the user's terms were applied; only terms that differ from it are
// saved.
#pragma once

#include "foundation/named_string_map.h"
#include "platform/core/core.h"

extern CStringArray g_aTermTokens;
extern CStringArray g_aTermValues;
extern CStringArray g_aTermDescriptions;
extern CStringArray g_aTermHelpTexts;
extern CUIntArray g_aTermVariantFlags;

// NULL before InitTerminology.
const CNamedStringMap* GetDefaultTerminologyMap();

// Maker's name: the first folder of the application's registry path.
extern const char* const g_szMakerName;

// The configuration-name and application-name terms.
void SetProductTerms();
// The British/American word pairs: each British word is the token, its value
// the American word when `american` is set.
void SetWordingTerms(BOOL american);
// The built-in vocabulary, the term definition list with the user's values,
// and the default terminology map; from then on the texts the class library
// loads (strings, dialog and menu texts, page captions) are expanded too.
void InitTerminology();
void DefineTerm(const char* token, const char* description, const char* helpText, UINT variantFlag);
// Enters every defined term with its current value.
void ReapplyDefinedTerms();
void LoadOrSaveUserTerminology(BOOL load);
inline void LoadUserTerminology() { LoadOrSaveUserTerminology(TRUE); }
inline void SaveUserTerminology() { LoadOrSaveUserTerminology(FALSE); }
// The defined terms whose values differ from their defaults.
void CollectChangedTerms(CNamedStringMap& map);

// Index of a token in the term definition list (-1 when not defined).
int FindDefinedTerm(const char* token);
