/*
 * Hands the import kind fixed at construction, with the target document, to the interchange layer,
 * whose installation also decides whether the command is enabled.
 */
#include "document/kn_doc_import_cmds.h"

#include "document/document_hooks.h"
#include "document/kn_doc.h"

CKnDocImportCmd::CKnDocImportCmd(CKnDoc* pDoc, UINT nId, int nKind, EKnDocImport nImport)
    : CCmd<CKnDoc>(pDoc, nId, nKind), m_nImport(nImport)
{}

BOOL CKnDocImportCmd::IsEnabled() { return CCmdBase::IsEnabled() && IsDocumentInterchangeLayerInstalled(); }

void CKnDocImportCmd::Execute() { GetDocumentInterchangeLayer().RunImport(m_pTarget, m_nImport); }
