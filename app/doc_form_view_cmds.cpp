/*
 * Decides when the form view's commands are available and passes their actions on to the view. The
 * rules build on one another: a derived IsEnabled asks its base first and then adds its own test,
 * so a condition added to a base reaches the commands derived from it. The Execute methods test
 * nothing themselves.
 */
#include "app/doc_form_view_cmds.h"

#include "app/doc_form_view.h"
#include "forms/doc_form_map_mgr.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"

BOOL CEntFormViewRequiresFormAndDisplayedEntryCmd::IsEnabled()
{
    // The record test comes first: it fails on a null register, so the lookup below gets a real
    // one.
    if (!CCmd::IsEnabled() || !m_pTarget->HasValidRecord())
        return FALSE;
    const CDocFormMapMgr* pForms = GetDocFormCollection(m_pTarget->m_pStatusRegister, TRUE);
    return pForms != nullptr && pForms->GetCount() > 0;
}

BOOL CDocFormViewRequiresRealizedEntCmd::IsEnabled()
{
    return CEntFormViewRequiresFormAndDisplayedEntryCmd::IsEnabled() && m_pTarget->GetFormWnd().IsLaidOut();
}

BOOL CDocFormViewDesignModeCmd::GetCheck() { return g_bDocFormDesignMode; }

void CDocFormViewDesignModeCmd::Execute() { m_pTarget->ToggleDesignMode(); }

BOOL CDocFormViewBoxPropertiesCmd::IsEnabled()
{
    return CDocFormViewRequiresRealizedEntCmd::IsEnabled() && m_pTarget->GetSelectedDesignBox() != nullptr;
}

void CDocFormViewBoxPropertiesCmd::Execute() { m_pTarget->EditSelectedBox(); }

void CDocFormViewPrintCmd::Execute() { m_pTarget->PrintForm(FALSE); }

void CDocFormViewPrintDropDownCmd::Execute() { m_pTarget->PrintRecentForm(); }

void CDocFormViewSaveAsCmd::Execute() { m_pTarget->PrintForm(TRUE); }

void CEntFormViewPropertiesCmd::Execute() { m_pTarget->EditFormProperties(GetFlags()); }

BOOL CEntFormViewExportUserFormCmd::IsEnabled() { return CCmd::IsEnabled() && !g_bDocFormDesignMode; }

void CEntFormViewExportUserFormCmd::Execute() { m_pTarget->ExportForm(); }

BOOL CDocFormViewPrinterPropertiesCmd::IsEnabled()
{
    // Needs a named form but not a laid-out one, unlike the commands on the realized rule.
    return CEntFormViewRequiresFormAndDisplayedEntryCmd::IsEnabled() && !g_bDocFormDesignMode &&
           !m_pTarget->GetCurrentFormName().IsEmpty();
}

void CDocFormViewPrinterPropertiesCmd::Execute() { m_pTarget->EditPrinterProperties(); }
