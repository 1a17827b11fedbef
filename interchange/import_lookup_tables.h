// The lookup tables through which imported texts are mapped (a text field's "lookup
// via" import option names a file of key and value lines). Each file is read at most
// once per import run: the tables read are forgotten as each run starts and ends
// (CImportRun::Run), and as an import dialog is made and ends.
#pragma once

#include "platform/core/afx.h"

class CLookupTable;

// The table of that file (names compared without regard to case), read on first use
// with "," as the separator; a file that cannot be read gives an empty table.
CLookupTable& GetImportLookupTable(LPCTSTR pszFileName);
// Forgets every table read.
void ClearImportLookupTables();
// The number of tables kept.
int GetImportLookupTableCount();
// The text fields' lookup (installed at start-up): TRUE with the value when the table
// holds the key.
BOOL LookupImportText(LPCTSTR pszTable, LPCTSTR pszKey, CString& strValue);
