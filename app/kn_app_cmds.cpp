/*
 * Carries out the application's menu commands by handing each one to the application object, a
 * dialog or a shared helper. A command object reaches the application through m_pTarget and reads
 * the command's id from m_nID, so one class can serve a range of ids. The deferred open takes no
 * argument: its path must be in g_strPendingDatabaseFile before the command is sent.
 */
#include "app/kn_app_cmds.h"

#include "app/app_info_dlg.h"
#include "app/help_files.h"
#include "app/kn_app.h"
#include "app/shell_globals.h"
#include "app/tip_of_the_day_dlg.h"
#include "foundation/shell_open.h"
#include "platform/gui/cursor_wait.h"
#include "platform/gui/recent_file_list.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/message_box_manager_dlg.h"
#include "ui/msg_type.h"

void CKnAppFileNew::Execute()
{
    CWaitCursor wait;
    m_pTarget->OnFileNew();
}

void CKnAppFileOpen::Execute() { m_pTarget->OnFileOpen(); }

void CKnAppFileMRUOpen::Execute()
{
    // Design mode is tested here too, since UpdateCmdUI merely greys the menu item.
    if (!g_bDocFormDesignMode)
        m_pTarget->OnOpenRecentFile(m_nID);
}

void CKnAppFileMRUOpen::UpdateCmdUI(CCmdUI* pCmdUI)
{
    if (g_bDocFormDesignMode) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // The whole list is written from its first item, so the later ids return with nothing changed.
    if (m_nID != ID_FILE_MRU_FIRST)
        return;
    if (CRecentFileList* recent = m_pTarget->m_pRecentFileList; recent != nullptr) {
        // The menu opening shows what another copy running beside this one added too:
        // the list as the settings hold it now.
        if (pCmdUI->m_pMenu != nullptr && recent->m_bKeptInProfile)
            recent->ReadList();
        recent->UpdateMenu(pCmdUI);
    } else
        pCmdUI->Enable(FALSE);
}

void CKnAppHelpAbout::Execute() { ShowAboutWindow(); }

void CKnAppAppExit::Execute()
{
    // Sent as a close of the window, so that CMainFrame::OnClose can still refuse it or ask about
    // changed settings.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_CLOSE);
}

BOOL CKnAppConfigureMessageBoxes::IsEnabled() { return CCmd::IsEnabled() && GetMessageTypeRegistry().GetSize() > 0; }

void CKnAppConfigureMessageBoxes::Execute() { ShowMessageBoxManager(AfxGetMainWnd()); }

void CKnAppHelpTopicCmd::Execute()
{
    switch (m_nID) {
        case ID_APP_FAQ: m_pTarget->WinHelp(HELP_CONTEXT_FAQ, HELP_COMMAND_CONTEXT); break;
        case ID_APP_REF_PREFERENCES: m_pTarget->WinHelp(HELP_CONTEXT_PREFERENCES, HELP_COMMAND_CONTEXT); break;
        case ID_APP_REF_FIELDS: m_pTarget->WinHelp(HELP_CONTEXT_FIELDS, HELP_COMMAND_CONTEXT); break;
        case ID_APP_REF_TEXT_STYLES: m_pTarget->WinHelp(HELP_CONTEXT_TEXT_STYLES, HELP_COMMAND_CONTEXT); break;
        case ID_APP_REF_PROCEDURES: m_pTarget->WinHelp(HELP_CONTEXT_PROCEDURES, HELP_COMMAND_CONTEXT); break;
        case ID_APP_REF_GLOSSARY: m_pTarget->WinHelp(HELP_CONTEXT_GLOSSARY, HELP_COMMAND_CONTEXT); break;
        // An id without a case of its own opens the help finder, which takes no topic, hence the
        // 0.
        default: m_pTarget->WinHelp(0, HELP_COMMAND_FINDER); break;
    }
}

void CKnAppHelpRefPDFCmd::Execute()
{
    if (!g_strPdfReferencePath.IsEmpty())
        OpenDocumentWithProgram(g_strPdfReferencePath);
}

BOOL CKnAppUserGuideCmd::IsEnabled()
{
    return CCmd::IsEnabled() && (!g_strUserGuidePdf.IsEmpty() || !g_strUserGuideHelpFile.IsEmpty());
}

void CKnAppUserGuideCmd::Execute() { ShowUserGuide(); }

void CKnAppTutorialCmd::Execute() { RunTutorialCommand(m_nID); }

void CKnAppTipOfTheDayCmd::Execute()
{
    CTipOfTheDayDlg dialog(AfxGetMainWnd());
    dialog.DoModal();
}

void CKnAppDeferredFileOpenCmd::Execute()
{
    if (g_strPendingDatabaseFile.IsEmpty())
        return;
    // Reached inside the loop of a window opened over the main window meanwhile: the open
    // waits until the main window takes input again (CKnApp::OnIdle posts it again).
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr && !main->IsWindowEnabled())
        return;
    const CString path = g_strPendingDatabaseFile;
    // Emptied before the opening, which can show boxes and so handle further messages: a second
    // deferred command arriving then finds no path and returns.
    g_strPendingDatabaseFile.Empty();
    m_pTarget->OpenDocumentFile(path);
}

void CKnAppVisitKnHelpWebSite::Execute() { VisitMakerWebSite(TRUE); }

void CKnAppVisitKnWebSite::Execute() { VisitMakerWebSite(FALSE); }
