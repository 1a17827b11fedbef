// The import dialogs as the document's commands and the database locator run them
// (installed by InstallInterchangeLayer).
#pragma once

#include "platform/core/afx.h"

class CKnDoc;
class CWnd;

// Runs the import dialog of the kind (EKnDocImport) over the document; TRUE when the
// import completed.
BOOL RunKnDocImport(CKnDoc* pDoc, int nImport);
// The import from another database with that file already chosen (the locator's Import).
BOOL ImportFromDatabase(CKnDoc* pDoc, const char* pszPath, CWnd* pParent);
