// The Database menu's Import commands: text files of animals or contacts, another
// database of the program, and GEDCOM. The import formats live in the interchange
// layer above the document, which runs them (CDocumentInterchangeLayer::RunImport);
// the commands stay greyed until that layer is installed.
#pragma once

#include "document/document_command_ids.h"
#include "ui/cmd_base.h"

class CKnDoc;

// What an import command asks for.
enum EKnDocImport : int {
    KNDOC_IMPORT_TEXT_CONTACTS = 0,
    KNDOC_IMPORT_TEXT_ANIMALS = 1,
    KNDOC_IMPORT_KN_DATABASE = 2,
    KNDOC_IMPORT_GEDCOM = 3,
};

class CKnDocImportCmd : public CCmd<CKnDoc> {
public:
    CKnDocImportCmd(CKnDoc* pDoc, UINT nId, int nKind, EKnDocImport nImport);
    BOOL IsEnabled() override;
    void Execute() override;

private:
    EKnDocImport m_nImport;
};

class CKnDocImportTextFileAnimalsCmd : public CKnDocImportCmd {
public:
    CKnDocImportTextFileAnimalsCmd(CKnDoc* pDoc, UINT nId, int nKind)
        : CKnDocImportCmd(pDoc, nId, nKind, KNDOC_IMPORT_TEXT_ANIMALS)
    {}
};

class CKnDocImportTextFileContactsCmd : public CKnDocImportCmd {
public:
    CKnDocImportTextFileContactsCmd(CKnDoc* pDoc, UINT nId, int nKind)
        : CKnDocImportCmd(pDoc, nId, nKind, KNDOC_IMPORT_TEXT_CONTACTS)
    {}
};

class CKnDocImportKNDatabaseCmd : public CKnDocImportCmd {
public:
    CKnDocImportKNDatabaseCmd(CKnDoc* pDoc, UINT nId, int nKind)
        : CKnDocImportCmd(pDoc, nId, nKind, KNDOC_IMPORT_KN_DATABASE)
    {}
};

class CKnDocImportGedcomCmd : public CKnDocImportCmd {
public:
    CKnDocImportGedcomCmd(CKnDoc* pDoc, UINT nId, int nKind) : CKnDocImportCmd(pDoc, nId, nKind, KNDOC_IMPORT_GEDCOM) {}
};
