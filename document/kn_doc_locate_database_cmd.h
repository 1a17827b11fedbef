// The database menu's "Database Locator...": finds databases the user has
// lost track of; the one chosen is opened once the locator has closed.
#pragma once

#include "ui/cmd_base.h"

class CKnDoc;

#define ID_DATABASE_LOCATE 34480

class CKnDocLocateDatabase : public CCmd<CKnDoc> {
public:
    CKnDocLocateDatabase(CKnDoc* pDoc, UINT nId, int nKind);
    void Execute() override;
};
