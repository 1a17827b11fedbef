// The text forms of export layouts that the record types give as their standard
// layouts: the stored form "d" of a text export layout (a string list in the compact
// codec: "d", other delimiter, other quotation, the columns as one encoded item, the
// delimiter, quotation, headings, text-expansion and transliteration letters, and the
// expansion text before the last letter), with columns in the output-field form "b"
// ("b", code, encoded parameters, label, text).
#pragma once

#include "platform/core/core.h"

// A layout with reset values in text-expansion mode with the given text.
CString MakeDefaultExportLayoutText(LPCTSTR pszExpansionText);

// A layout with reset values whose columns are the entries, each a field code alone or
// a code, ";" and the column's own label; with bTab the columns are separated by tabs,
// else by commas.
CString MakeExportLayoutTextFromFields(const char* const* ppEntries, int nEntries, BOOL bTab);
