/*
 * Each command acts on the document in m_pTarget. The history commands move one step through its
 * history and rely on IsEnabled for the bounds, since Execute checks none. The register and dialog
 * commands hand over to the document or its collections.
 */
#include "document/reg_doc_cmds.h"

#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "platform/gui/win_app.h"

BOOL CRegDocRecordBackCmd::IsEnabled() { return CCmdBase::IsEnabled() && m_pTarget->GetHistory().GetPosition() > 0; }

void CRegDocRecordBackCmd::Execute() { m_pTarget->GoToHistoryPosition(m_pTarget->GetHistory().GetPosition() - 1); }

BOOL CRegDocRecordForwardCmd::IsEnabled()
{
    const CRegDocHistory& history = m_pTarget->GetHistory();
    // With 3 entries, position 1 still allows a step to 2, and position 2 does not.
    return CCmdBase::IsEnabled() && history.GetPosition() < history.GetCount() - 1;
}

void CRegDocRecordForwardCmd::Execute()
{
    CRegDocHistory& history = m_pTarget->GetHistory();
    const int nPosition = history.GetPosition() + 1;
    history.SetPosition(nPosition);
    m_pTarget->ShowHistoryElt(history.GetAt(nPosition));
}

// Both register commands share this class; the command ID picks index 1 or 0.
BOOL CRegDocGotoRegCmd::GetCheck() { return m_pTarget->GetActiveRegIndex() == GetRegister(); }

void CRegDocGotoRegCmd::Execute() { m_pTarget->ActivateRegView(GetRegister()); }

void CRegDocConfigurePrinterConfigsCmd::Execute()
{
    // The cast gives null for a missing collection or one of another type, and the command then
    // does nothing.
    if (auto* pCollection = dynamic_cast<CConfigObjectMapMgr*>(m_pTarget->GetPrinterConfigs()))
        pCollection->RunObjectsDlg(m_pTarget, nullptr, "");
}

void CRegDocConfigureTextStylesCmd::Execute()
{
    auto* pCollection = dynamic_cast<CConfigObjectMapMgr*>(m_pTarget->GetTextStyles());
    // Changed styles may change every form: the trees of forms are read again.
    if (pCollection != nullptr && pCollection->RunObjectsDlg(m_pTarget, nullptr, ""))
        m_pTarget->UpdateAllViewsAndRecordHistory(0);
}
