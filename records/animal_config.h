// The animal field dictionary: the fields of an animal (register 1) in their packed
// order, its names (with the names reached through its four links), columns, unique
// clash advice and standard export layouts.
#pragma once

#include "platform/core/core.h"

class CEntConfig;

// Fills the empty dictionary; built once at start-up, after the contact dictionary
// (whose names the Owner and Breeder links offer). ShowMissingAncestorsAs takes the
// "DefaultMissingAs" preference as its fixed default (null or empty: none).
void DefineAnimalConfig(CEntConfig& config, CEntConfig& contacts, LPCTSTR pszDefaultMissingAs);

// The Sex and Status words: set, clear (the "&" marks the dialog buttons' key), and the
// words and letters accepted on import. Term-expanded when first asked for.
const CStringArray& GetSexWords();
const CStringArray& GetSexAltWords();
const CStringArray& GetStatusWords();
const CStringArray& GetStatusAltWords();
