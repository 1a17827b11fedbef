/*
 * Runs the export and import commands through the interchange layer. The export depends on
 * GetAnimalsPlace twice: IsEnabled uses only its result, while Execute calls it again for the
 * index and record to pass on.
 */
#include "document/kn_doc_kennora_cmds.h"

#include "document/document_hooks.h"
#include "document/kn_doc.h"
#include "document/reg_doc_history.h"
#include "platform/gui/win_app.h"
#include "storage/reg.h"

namespace {

// The animals' index and current record shown in their record view; FALSE when that
// view shows no record.
BOOL GetAnimalsPlace(CKnDoc* pDoc, CRegIndex*& pIndex, DWORD& nRecord)
{
    CReg& animals = pDoc->GetAnimals();
    CRegDocHistoryElt place;
    // The register is compared first, because the record number is then tested against the
    // animals' register.
    if (!pDoc->GetActivePlace(place) || place.m_nRegister != animals.GetRegisterPosition() ||
        !animals.IsAllocated(place.m_nRecord))
        return FALSE;
    pIndex = animals.FindIndexByName(place.m_strIndex);
    nRecord = place.m_nRecord;
    // The outputs may already be written when this is FALSE, so callers must go by the result.
    return pIndex != nullptr;
}

} // namespace

BOOL CKnDocExportOPSXCmd::IsEnabled()
{
    CRegIndex* pIndex = nullptr;
    DWORD nRecord = NO_RECORD;
    return IsDocumentInterchangeLayerInstalled() && GetAnimalsPlace(m_pTarget, pIndex, nRecord) &&
           CCmd<CKnDoc>::IsEnabled();
}

void CKnDocExportOPSXCmd::Execute()
{
    CKnDoc* pDoc = m_pTarget;
    // Comes before GetAnimalsPlace, which reads the active place.
    pDoc->ActivateRegView(pDoc->GetAnimals().GetRegisterPosition());
    CRegIndex* pIndex = nullptr;
    DWORD nRecord = NO_RECORD;
    if (!GetAnimalsPlace(pDoc, pIndex, nRecord))
        return;
    GetDocumentInterchangeLayer().ExportToKennora(pDoc, AfxGetMainWnd(), pIndex, nRecord);
}

BOOL CKnDocImportOPSXCmd::IsEnabled() { return IsDocumentInterchangeLayerInstalled() && CCmd<CKnDoc>::IsEnabled(); }

void CKnDocImportOPSXCmd::Execute()
{
    GetDocumentInterchangeLayer().ImportFromKennora(m_pTarget, AfxGetMainWnd());
    // Runs after every import that returns, whatever its outcome.
    m_pTarget->UpdateAllViewsAndRecordHistory();
}
