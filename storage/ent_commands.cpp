// A record's own commands: go to it and update it (bound to it by the dynamic ids of
// context menus), and a link field's command, which goes to the record the link points
// at. The document shows or edits the record.
#include "fields/ent_config.h"
#include "storage/ent.h"
#include "storage/record_command_ids.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

namespace {

CReg* RegisterOf(const CEnt* pEnt) { return dynamic_cast<CReg*>(pEnt->GetOwnerRegister()); }

} // namespace

BOOL CEnt::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CReg* pReg = RegisterOf(this);
    CRegDocBase* pDoc = pReg != nullptr ? pReg->GetDocument() : nullptr;
    if (pReg != nullptr && m_nRecordNumber >= 0 && (nID == ID_RECORD_GOTO || nID == ID_RECORD_UPDATE_LINKED)) {
        if (nCode == CN_COMMAND && pHandlerInfo == nullptr && pDoc != nullptr) {
            if (nID == ID_RECORD_GOTO)
                pDoc->GotoEnt(pReg->GetRegisterPosition(), DWORD(m_nRecordNumber));
            else
                pDoc->UpdateEnt(pReg->GetRegisterPosition(), DWORD(m_nRecordNumber));
        }
        return TRUE;
    }
    // A link's own command goes to the record the link points at.
    if (pReg != nullptr && m_pConfig != nullptr && nID != 0)
        for (INT_PTR i = 0; i < m_pConfig->m_linkFields.GetSize(); ++i) {
            const EField nLink = m_pConfig->m_linkFields[i];
            if (m_pConfig->GetLinkCommand(nLink) != nID)
                continue;
            const DWORD nLinked = GetRefField(nLink);
            CReg* pTarget = pReg->GetRegisterAt(m_pConfig->GetLinkTargetReg(m_pConfig->GetLinkSlotOfField(nLink)));
            if (nLinked == NO_RECORD || pTarget == nullptr)
                return FALSE;
            if (nCode == CN_COMMAND && pHandlerInfo == nullptr && pDoc != nullptr)
                pDoc->GotoEnt(pTarget->GetRegisterPosition(), nLinked);
            return TRUE;
        }
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
