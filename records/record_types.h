// The program's two record types, contacts and animals, defined once at start-up
// (after the terminology and the preferences are loaded, before any database is
// opened): from then on every document's registers hold CContactEnt and CAnimalEnt
// records and are set up by them.
#pragma once

#include "records/record_dictionaries.h"

// Builds the contact dictionary and then the animal dictionary (DefineRecordDictionaries)
// with their built-in form templates and forms, which come from the forms layer
// (CDocumentFormsLayer, installed before the record types are defined), and registers
// the records' windows. A second call registers the windows only. pszDefaultMissingAs is
// the "DefaultMissingAs" preference.
void DefineRecordTypes(LPCTSTR pszDefaultMissingAs = nullptr);
