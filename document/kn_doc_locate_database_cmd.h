// The database menu's "Database Locator...": finds databases the user has
// lost track of; the one chosen is opened once the locator has closed.
#pragma once

#include "document/document_command_ids.h"
#include "ui/cmd_base.h"

class CKnDoc;


class CKnDocLocateDatabase : public CCmd<CKnDoc> {
public:
    CKnDocLocateDatabase(CKnDoc* pDoc, UINT nId, int nKind);
    void Execute() override;
};
