#include "interchange/importing_dlg_cmds.h"

#include "interchange/importing_dlg.h"

BOOL CImportingDlgCmd::IsEnabled() { return CCmdBase::IsEnabled() && m_pTarget->AreCommandsEnabled(); }

void CImportingDlgAddCmd::Execute() { m_pTarget->AddRecord(); }

void CImportingDlgAddAllCmd::Execute() { m_pTarget->AddAllRecords(); }

void CImportingDlgAddRangeCmd::Execute() { m_pTarget->AddRange(); }

void CImportingDlgEditCmd::Execute() { m_pTarget->EditField(); }

void CImportingDlgSkipCmd::Execute() { m_pTarget->SkipRecord(); }

void CImportingDlgSkipAllCmd::Execute() { m_pTarget->SkipAll(); }
