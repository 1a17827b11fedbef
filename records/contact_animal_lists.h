// A contact's lists of the animals it owns or has bred ("<OwnedBy,Name>" ...), which
// its field codes and document forms show. The forms with boxes make them; they sit
// above the record types, so a contact reaches them only through this interface, which
// the forms layer installs once at start-up (InstallFormsLayer). Until then, as in the
// record types' own tests and headless runs, a stand-in answers: a contact has no lists.
#pragma once

#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

class CContactEnt;

class CContactAnimalLists {
public:
    virtual ~CContactAnimalLists() = default;
    // The list for a field code's key; FALSE when the key is none of them.
    virtual BOOL AssociatedAnimalsText(const CContactEnt& /*contact*/, LPCTSTR /*pszKey*/, CString& /*strText*/)
    {
        return FALSE;
    }
    // The title of a list for a name field code and style.
    virtual CString AssociatedAnimalsTitle(LPCTSTR /*pszNameFieldCode*/, int /*nStyle*/) { return CString(); }
};

// Installs the forms' implementation (not owned; it lives as long as the program), or
// the stand-in again for null.
void InstallContactAnimalLists(CContactAnimalLists* pLists);
// The one installed, else the stand-in.
CContactAnimalLists& GetContactAnimalLists();
