// Records made from rows of texts (the record types' sample records): each text is
// read in the fixed form of its field's kind, links name their records (found by name,
// or added), and each record that passes its checks is stored.
#pragma once

#include "platform/core/afx.h"

class CNamedStringMap;
class CReg;
enum EField : int;

// Adds one record per row: texts[row * nFields + column] holds the text of
// pFields[column] (null or empty: no value). ~Term~ tokens are expanded; dates read as
// "dd/mm/yyyy", amounts as "X.Y" or "-X.Y", flags as a letter or digit (t/f, y/n, 1/0);
// the full contact name "title^forename^surname" fills its three fields; the address
// takes "," as a line break ("\,": a comma) and its lines trimmed. A record that fails
// its checks is left out (its number in pNewRecords is NO_RECORD). Runs inside a change
// period of its own unless one is open. The terms are looked up in pTerms first (the
// sample data's own), then in the terminology.
void AddRecordsFromFieldTexts(CReg* pRegister, const EField* pFields, int nFields, const char* const* ppTexts,
                              int nRecords, CDWordArray* pNewRecords = nullptr,
                              const CNamedStringMap* pTerms = nullptr);

// The animal of that name in the register ("d-uniq"), or a new one with that name;
// NO_RECORD for an empty name.
DWORD FindOrAddAnimalByName(CReg* pAnimals, LPCTSTR pszName);
// The contact of that "title^forename^surname" name, or a new one; NO_RECORD when the
// surname is empty.
DWORD FindOrAddContactByName(CReg* pContacts, LPCTSTR pszFullName);
