#include "document/kn_doc_import_cmds.h"

#include "document/kn_doc.h"

BOOL (*CKnDocImportCmd::s_pfnRunImport)(CKnDoc* pDoc, int nImport) = nullptr;

CKnDocImportCmd::CKnDocImportCmd(CKnDoc* pDoc, UINT nId, int nKind, EKnDocImport nImport)
    : CCmd<CKnDoc>(pDoc, nId, nKind), m_nImport(nImport)
{}

BOOL CKnDocImportCmd::IsEnabled() { return CCmdBase::IsEnabled() && s_pfnRunImport != nullptr; }

void CKnDocImportCmd::Execute()
{
    if (s_pfnRunImport != nullptr)
        s_pfnRunImport(m_pTarget, m_nImport);
}
