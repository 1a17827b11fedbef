// The check that runs after the user adds or updates a record in the record view: when
// the register finds records of similar names, a question names them and offers their
// list with the scores.
#pragma once

#include "platform/core/afx.h"

class CReg;

struct CSimilarityCheckTexts {
    CString strQuestion; // empty: nothing similar was found
    CString strList;     // lines joined by CR LF
};

// The register's similarity search for the record and the texts of its question and
// list.
CSimilarityCheckTexts BuildSimilarityCheckTexts(CReg* pRegister, DWORD nRecord);

// The whole check: nothing unless the "AutoSimilarityCheckOnAddOrUpdateAnimal"
// preference is on and similar records exist; then the question (prompt
// "ListRecordsAfterAutomaticSimilarityCheck") and, on Yes, the list in the plain-text
// window. The added flag does not change what is shown.
void RunAutoSimilarityCheck(CReg* pRegister, DWORD nRecord, BOOL bAdded);
