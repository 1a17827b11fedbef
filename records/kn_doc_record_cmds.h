// The database's record commands of the Animal menu: adding a litter and the list of
// breeders and owners.
#pragma once

#include "document/document_command_ids.h"
#include "ui/cmd_base.h"

class CKnDoc;


// "Add Litter...": the litter's parents (the selected animal preset by its sex) and
// date of birth in one change, then its animals added one by one in its list.
class CKnDocAddLitterCmd : public CCmd<CKnDoc> {
public:
    CKnDocAddLitterCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    void Execute() override;
};

// "Breeders/Owners...": every contact in a list to add, duplicate, update and delete.
class CKnDocContactsCmd : public CCmd<CKnDoc> {
public:
    CKnDocContactsCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    void Execute() override;
};
