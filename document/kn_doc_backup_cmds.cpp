#include "document/kn_doc_backup_cmds.h"

#include "document/archive_with_progress_dlg.h"
#include "document/backup_dlgs.h"
#include "document/copy_files.h"
#include "document/kept_copies.h"
#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "document/previous_versions.h"
#include "foundation/file_kinds.h"
#include "foundation/file_messages.h"
#include "foundation/path_utils.h"
#include "foundation/term_expansion.h"
#include "platform/core/folder_save_lock.h"
#include "platform/core/linked_file.h"
#include "platform/gui/win_app.h"
#include "ui/message_box.h"

#include <algorithm>

namespace {

constexpr UINT kBackupIconId = 1501;
constexpr UINT kRestoreIconId = 1508;
constexpr UINT kTestIconId = 1511;

} // namespace

CKnDocBackupCmd::CKnDocBackupCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}

BOOL CKnDocBackupCmd::IsEnabled() { return CCmdBase::IsEnabled() && !m_pTarget->GetPathName().IsEmpty(); }

void CKnDocBackupCmd::Execute()
{
    CBackupDlg dialog(AfxGetMainWnd(), m_pTarget->GetPathName());
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = m_pTarget->GetPathName();
    const CString folder = g_strBackupDeviceDir;
    const CString backup = GetBackupPath(path, folder);
    if (backup.IsEmpty()) {
        ShowWarning(nullptr, 0, "File name %s not in expected format", path.GetString());
        return;
    }
    if (m_pTarget->IsModified()) {
        if (!AskYesNo(nullptr, 0, "You need to save the database first.\n\nDo you want to continue?"))
            return;
        if (!m_pTarget->DoFileSave())
            return;
    }
    if (!AskOkCancel(nullptr, 0, "Click OK when you are ready to start backing up to %s", folder.GetString()))
        return;
    CCopyFiles copy;
    copy.m_bAskBeforeOverwriting = g_bWarnWhenOverwritingBackups;
    copy.m_bRemoveCopiesOnFailure = FALSE;
    // A backup reached through a link is written into the file the link leads to.
    copy.AddFile(m_pTarget->GetPathName(), LinkedFilePath(backup));
    if (!copy.Copy(AfxGetMainWnd(), "Backup Database", kBackupIconId))
        return;
    // The words stay as they are, with the full stop the box gives them; where the
    // backup went follows in a sentence of its own.
    ShowInfo(nullptr, 0, "Backup completed.\n\nThe database was copied to %s", backup.GetString());
    m_pTarget->GetKnDocSettings().SetLastBackupToday();
}

CKnDocRestoreCmd::CKnDocRestoreCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}

void CKnDocRestoreCmd::Execute()
{
    CRestoreBackupDlg dialog("Restore Database", TRUE, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK || !dialog.SelectBackup())
        return;
    if (m_pTarget->IsModified()) {
        const int answer = AskYesNoCancel(nullptr, 0,
                                          "Changes have been made to the currently open database, %s.\n\nDo you "
                                          "want to save those changes before restoring the database?\n\n(if you say "
                                          "No, all such changes will be lost)",
                                          m_pTarget->GetTitle().GetString());
        if (answer == IDCANCEL || (answer == IDYES && !m_pTarget->DoFileSave()))
            return;
    }
    const CString source = CombinePath(dialog.m_strBackupFolder, dialog.m_strBackupName + ".bak");
    const CString name = dialog.m_strBackupName + "." + ExpandTermsText("~ext~");
    if (!RestoreBackup(source, dialog.m_strRestoreFolder, name))
        return;
    // The open database's changes were saved or given up above: opening the
    // restored file must not ask about them again.
    m_pTarget->m_bAutosavedFile = FALSE;
    m_pTarget->SetModifiedFlag(FALSE);
    if (CWinApp* pApp = AfxGetApp())
        pApp->OpenDocumentFile(CombinePath(dialog.m_strRestoreFolder, name));
}

BOOL CKnDocRestoreCmd::RestoreBackup(const char* pszBackupPath, const char* pszFolder, const char* pszName)
{
    // A database reached through a link is restored into the file the link leads to, with
    // its previous versions beside it; the link stays.
    const CString target = LinkedFilePath(CombinePath(pszFolder, pszName));
    // A pipe, a device or a folder at the name is never restored into, nor waited on.
    if (const CString strNoFile = CRegDoc::DescribeNoFileAt(target); !strNoFile.IsEmpty()) {
        ShowWarning(nullptr, 0,
                    "The database cannot be restored as %s: that name is %s, not a file.\n\nNothing was written "
                    "there. Restore the backup into another folder or under another name.",
                    target.GetString(), strNoFile.GetString());
        return FALSE;
    }
    // The restore holds the folder's save lock throughout, as a save does: no save in the
    // folder meets its work half done.
    CFolderSaveLock folderLock;
    if (!folderLock.Take(target)) {
        ShowWarning(nullptr, 0,
                    "The database was not restored: another save in the folder %s has not finished after a "
                    "minute.\n\nTry again in a moment.",
                    pszFolder);
        return FALSE;
    }
    // Another copy's open database is not replaced under it.
    CDatabaseLockOwner owner;
    if (CDatabaseLock::Probe(target, &owner) == CDatabaseLock::LOCK_HELD) {
        CRegDoc::TellDatabaseInUse(target, owner);
        return FALSE;
    }
    CPreviousVersions kept(target);
    const BOOL bExisting = FileExists(target);
    if (bExisting) {
        if (!AskYesNoDefaultNo(nullptr, 0,
                               "There is already a database file %s in the folder %s.\n\nAre you sure you want to "
                               "overwrite it?",
                               pszName, pszFolder))
            return FALSE;
        // Kept whatever its name: the restore replaces it with another database.
        if (!kept.MoveAside(CKnDoc::s_nBackupCount, FALSE, nullptr, TRUE))
            return FALSE;
        ShowInfo(nullptr, 0, "The existing database, %s, has been saved as %s should you need to recover it.",
                 target.GetString(), kept.GetKeptPath().GetString());
    }
    CCopyFiles copy;
    // The existing file keeps its name until the copy replaces it: the user has said so.
    copy.m_bAskBeforeOverwriting = !bExisting;
    copy.m_bRemoveCopiesOnFailure = TRUE;
    copy.AddFile(pszBackupPath, target);
    if (copy.Copy(AfxGetMainWnd(), "Restore Database", kRestoreIconId)) {
        kept.Complete();
        if (const CString strSetAside = kept.DescribeSetAside(); !strSetAside.IsEmpty())
            ShowInfo(nullptr, 0, "%s", strSetAside.GetString());
        return TRUE;
    }
    if (bExisting) {
        const CString strKept = kept.GetKeptPath();
        if (kept.Undo())
            ShowInfo(nullptr, 0, "Existing database restored");
        else
            ShowWarning(nullptr, 0, "%s", ReportFileError(FILEERR_RENAME, strKept, FILEKIND_DATABASE).GetString());
    }
    return FALSE;
}

CKnDocTestBackupCmd::CKnDocTestBackupCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}

void CKnDocTestBackupCmd::Execute()
{
    CRestoreBackupDlg dialog("Test Backup Database", FALSE, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK || !dialog.SelectBackup())
        return;
    TestBackup(CombinePath(dialog.m_strBackupFolder, dialog.m_strBackupName + ".bak"));
}

BOOL CKnDocTestBackupCmd::TestBackup(const char* pszBackupPath)
{
    if (!TestReadDatabaseFile(pszBackupPath))
        return FALSE;
    ShowInfo(nullptr, 0,
             "The backup appears to be OK.\n\nNOTE: an exhaustive test of the database has not been performed, but "
             "the file(s) can be read successfully.");
    return TRUE;
}

BOOL TestReadDatabaseFile(const char* pszPath)
{
    // A new database of its own, read as an open reads: the open one, its views and
    // settings are not touched whatever the file holds.
    CKnDoc scratch;
    CDatabaseReadOptions options;
    options.pszProgressFormat = "Testing %s";
    options.nIconId = kTestIconId;
    options.refused = [](LPCTSTR pszRefused, CException* pCause) {
        ReportArchiveError(pszRefused, pCause, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    };
    const CDatabaseReadResult read = scratch.ReadWholeFile(pszPath, options);
    if (!read.IsRead()) {
        ShowWarning(nullptr, 0, "One or more errors occurred");
        return FALSE;
    }
    if (!scratch.AnswerReadFindings(read.findings, READ_TO_TEST)) {
        ShowInfo(nullptr, 0,
                 "The test of %s was ended, as you asked.\n\nThe file could be read, but it was written by an old "
                 "version of the software: its indexes will need to be rebuilt when it is opened. The file has not "
                 "been changed.",
                 pszPath);
        return FALSE;
    }
    return TRUE;
}
