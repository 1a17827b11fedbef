// The program's two record types, contacts and animals, defined once at start-up
// (after the terminology and the preferences are loaded, before any database is
// opened): from then on every document's registers hold CContactEnt and CAnimalEnt
// records and are set up by them.
#pragma once

#include "platform/core/core.h"

// Builds the contact dictionary and then the animal dictionary (GetEntConfig). A second
// call does nothing. pszDefaultMissingAs is the "DefaultMissingAs" preference.
void DefineRecordTypes(LPCTSTR pszDefaultMissingAs = nullptr);

class CEntConfig;
// Adds the built-in form templates and forms to the animal dictionary once it is
// built; the forms layer installs it at start-up, before the record types are defined.
extern void (*g_pfnAddAnimalBuiltInForms)(CEntConfig& config);
BOOL AreRecordTypesDefined();
