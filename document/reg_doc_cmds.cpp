#include "document/reg_doc_cmds.h"

#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "platform/gui/win_app.h"
#include "storage/reg.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

BOOL CRegDocRecordBackCmd::IsEnabled() { return CCmdBase::IsEnabled() && m_pTarget->GetHistory().GetPosition() > 0; }

void CRegDocRecordBackCmd::Execute() { m_pTarget->GoToHistoryPosition(m_pTarget->GetHistory().GetPosition() - 1); }

BOOL CRegDocRecordForwardCmd::IsEnabled()
{
    const CRegDocHistory& history = m_pTarget->GetHistory();
    return CCmdBase::IsEnabled() && history.GetPosition() < history.GetCount() - 1;
}

void CRegDocRecordForwardCmd::Execute()
{
    CRegDocHistory& history = m_pTarget->GetHistory();
    const int nPosition = history.GetPosition() + 1;
    history.SetPosition(nPosition);
    m_pTarget->ShowHistoryElt(history.GetAt(nPosition));
}

BOOL CRegDocGotoRegCmd::GetCheck() { return m_pTarget->GetActiveRegIndex() == GetRegister(); }

void CRegDocGotoRegCmd::Execute() { m_pTarget->ActivateRegView(GetRegister()); }

void CRegDocClearHistoryFieldsCmd::Execute()
{
    if (!AskYesNo(nullptr, 0, "%s",
                  "This will clear the history field for every record in the database.\n\nAre you sure you want to "
                  "continue?"))
        return;
    CProgressWnd progress;
    progress.Show(AfxGetMainWnd(), 0xFFFF, "Clearing History Fields...", "",
                  PWF_TITLE | PWF_PROGRESS | PWF_ICON | PWF_BUTTON);
    progress.SetRange(0, m_pTarget->CountRecords());
    CRegDocBatchUpdate batch(m_pTarget);
    for (int i = 0; i < m_pTarget->GetRegCount(); ++i)
        if (!m_pTarget->GetReg(i)->ClearHistoryFields(&progress))
            break;
    progress.DestroyWindow();
}

void CRegDocConfigurePrinterConfigsCmd::Execute()
{
    if (auto* pCollection = dynamic_cast<CConfigObjectMapMgr*>(m_pTarget->GetPrinterConfigs()))
        pCollection->RunObjectsDlg(m_pTarget, nullptr, "");
}

void CRegDocConfigureTextStylesCmd::Execute()
{
    auto* pCollection = dynamic_cast<CConfigObjectMapMgr*>(m_pTarget->GetTextStyles());
    if (pCollection != nullptr && pCollection->RunObjectsDlg(m_pTarget, nullptr, ""))
        m_pTarget->UpdateAllViews(nullptr);
}
