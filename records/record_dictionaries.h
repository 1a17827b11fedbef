// The field dictionaries of the program's two record types (GetEntConfig), without
// their windows: what a database of contacts and animals needs to hold, index and
// check its records, as a run without a window (an import) has it.
#pragma once

#include "platform/core/core.h"

// Builds the contact dictionary and then the animal dictionary, and makes both known to
// values shown without their register: a value still speaks its field's own words
// ("Male", not the plain flag's "Yes"). A second call does nothing. pszDefaultMissingAs
// is the "DefaultMissingAs" preference.
void DefineRecordDictionaries(LPCTSTR pszDefaultMissingAs = nullptr);

// Whether the dictionaries are built.
BOOL AreRecordTypesDefined();
