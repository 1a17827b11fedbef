// The database's commands of the exchange with the sibling program: "Export/To Kennora..." writes
// the animals of the index shown (with their breeders and owners) to an interchange
// file, "Import/From Kennora..." reads one. Both run through the interchange layer's
// hooks and are greyed while it has not installed them.
#pragma once

#include "document/document_command_ids.h"
#include "ui/cmd_base.h"

class CKnDoc;

// Enabled when the animals' record view has a current record.
class CKnDocExportOPSXCmd : public CCmd<CKnDoc> {
public:
    CKnDocExportOPSXCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    BOOL IsEnabled() override;
    void Execute() override;
};

class CKnDocImportOPSXCmd : public CCmd<CKnDoc> {
public:
    CKnDocImportOPSXCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    BOOL IsEnabled() override;
    void Execute() override;
};
