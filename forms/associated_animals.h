// The list of a contact's animals - those it owns or has bred - as a form shows it: the
// heading and field code that the associated-animals forms carry in their text box
// ("<OwnedBy,Name>", "<BredBy,DateOfBirth>" ...), and the fixed-width table that the
// field code becomes for the contact shown, sorted by the chosen column.
#pragma once

#include "platform/core/core.h"

class CContactEnt;
class CReg;

// Associations and sorts; a style id packs them as 2 x sort + association.
enum : int {
    ASSOCIATED_OWNED_BY = 0,
    ASSOCIATED_BRED_BY = 1,
    ASSOCIATED_SORT_NAME = 0,
    ASSOCIATED_SORT_BIRTH = 1,
    ASSOCIATED_SORT_SIRE = 2,
    ASSOCIATED_SORT_DAM = 3,
    ASSOCIATED_SORT_BREED = 4,
    ASSOCIATED_STYLE_COUNT = 10,
};

struct CAssociatedAnimalsQuery {
    int m_nAssociation = ASSOCIATED_BRED_BY;
    int m_nSort = ASSOCIATED_SORT_NAME;
    int m_nLinkKind = 4; // the animals' back-reference slot: 3 owner, 4 breeder
};

// An invalid id (negative, or a sort above breed) is "Bred By" by name.
void DecodeAssociatedAnimalsStyle(int nStyle, int& nAssociation, int& nSort);
// The box text of a style: the heading naming the contact (its field code given) and
// the sort, an empty line, then the table's style code and field code.
CString MakeAssociatedAnimalsText(LPCTSTR pszNameFieldCode, int nStyle);
// Reads "OwnedBy" or "BredBy" (any case) with the sort argument; FALSE for other names.
BOOL ParseAssociatedAnimalsCode(CAssociatedAnimalsQuery& query, LPCTSTR pszCodeName, LPCTSTR pszArguments);
// The table for the contact; empty for no record.
CString BuildAssociatedAnimalsTable(const CAssociatedAnimalsQuery& query, CReg* pContacts, DWORD nContact);
// What the contact record answers for a field code of the list (installed as
// CContactAnimalLists::AssociatedAnimalsText); FALSE when the key is none of them.
BOOL GetAssociatedAnimalsFieldText(const CContactEnt& contact, LPCTSTR pszKey, CString& strText);
