#include "document/kn_doc_backup_cmds.h"

#include "document/backup_dlgs.h"
#include "document/copy_files.h"
#include "document/kn_doc.h"
#include "foundation/path_utils.h"
#include "platform/gui/win_app.h"
#include "ui/message_box.h"

namespace {

constexpr UINT kBackupIconId = 1501;

} // namespace

CKnDocBackupCmd::CKnDocBackupCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}

BOOL CKnDocBackupCmd::IsEnabled() { return CCmdBase::IsEnabled() && !m_pTarget->GetPathName().IsEmpty(); }

void CKnDocBackupCmd::Execute()
{
    CBackupDlg dialog(AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = m_pTarget->GetPathName();
    CString name;
    CString base;
    CString extension;
    if (!SplitPath(path, nullptr, &name) || !SplitExtension(name, &base, &extension)) {
        ShowWarning(nullptr, 0, "File name %s not in expected format", path.GetString());
        return;
    }
    if (m_pTarget->IsModified()) {
        if (!AskYesNo(nullptr, 0, "You need to save the database first.\n\nDo you want to continue?"))
            return;
        if (!m_pTarget->DoFileSave())
            return;
    }
    const CString folder = g_strBackupDeviceDir;
    if (!AskOkCancel(nullptr, 0, "Click OK when you are ready to start backing up to %s", folder.GetString()))
        return;
    CCopyFiles copy;
    copy.m_bAskBeforeOverwriting = g_bWarnWhenOverwritingBackups;
    copy.m_bRemoveCopiesOnFailure = FALSE;
    copy.AddFile(m_pTarget->GetPathName(), CombinePath(folder, base + ".bak"));
    if (!copy.Copy(AfxGetMainWnd(), "Backup Database", kBackupIconId))
        return;
    ShowInfo(nullptr, 0, "Backup completed");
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
    // A scratch database of its own: the open one, its views and settings are
    // not touched whatever the backup holds.
    CKnDoc scratch;
    if (scratch.OpenImportSource(pszBackupPath) == nullptr) {
        ShowWarning(nullptr, 0, "One or more errors occurred");
        return FALSE;
    }
    ShowInfo(nullptr, 0,
             "The backup appears to be OK.\n\nNOTE: an exhaustive test of the database has not been performed, but "
             "the file(s) can be read successfully.");
    return TRUE;
}
