/*
 * Answers a command's state by looking up the command-UI manager that holds its id, with TRUE when
 * none does, and copies that state to the menu or toolbar item being updated.
 */
#include "ui/cmd_base.h"

#include "ui/multi_cmd_ui_manager.h"

BOOL CCmdBase::IsEnabled()
{
    CMultiCmdUIManager* manager = FindCmdUIManager(m_nID);
    return manager != nullptr ? manager->IsEnabled(m_nID) : TRUE;
}

BOOL CCmdBase::GetCheck()
{
    CMultiCmdUIManager* manager = FindCmdUIManager(m_nID);
    return manager != nullptr ? manager->GetCheck(m_nID) : TRUE;
}

BOOL CCmdBase::GetRadio()
{
    CMultiCmdUIManager* manager = FindCmdUIManager(m_nID);
    return manager != nullptr ? manager->GetRadio(m_nID) : TRUE;
}

void CCmdBase::UpdateCmdUI(CCmdUI* pCmdUI)
{
    // Cleared first because an override of the state queries below may fill it.
    m_strText.Empty();
    pCmdUI->Enable(IsEnabled());
    if (m_nKind == CMDKIND_RADIO)
        pCmdUI->SetRadio(GetRadio());
    else if (m_nKind == CMDKIND_CHECK)
        pCmdUI->SetCheck(GetCheck());
    if (!m_strText.IsEmpty())
        pCmdUI->SetText(m_strText);
}
