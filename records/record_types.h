// The program's two record types, contacts and animals, defined once at start-up
// (after the terminology and the preferences are loaded, before any database is
// opened): from then on every document's registers hold CContactEnt and CAnimalEnt
// records and are set up by them.
#pragma once

#include "platform/core/core.h"

// Builds the contact dictionary and then the animal dictionary (GetEntConfig). A second
// call does nothing. pszDefaultMissingAs is the "DefaultMissingAs" preference.
void DefineRecordTypes(LPCTSTR pszDefaultMissingAs = nullptr);

// The built-in form templates and forms of each dictionary come from the forms layer
// (CDocumentFormsLayer), which is installed before the record types are defined.
BOOL AreRecordTypesDefined();
