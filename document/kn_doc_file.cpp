// The program document's file life: new, open, save with numbered previous versions,
// autosave, the backup reminder, the close question and the end of a Windows session.
#include "document/archive_with_progress_dlg.h"
#include "document/document_program.h"
#include "document/kn_doc.h"
#include "document/kn_doc_cmds.h"
#include "document/kn_doc_settings.h"
#include "document/previous_versions.h"
#include "document/save_temporary.h"
#include "record_ui/record_ui_hooks.h"

#include "foundation/database_terminology.h"
#include "foundation/date.h"
#include "foundation/file_messages.h"
#include "foundation/term_expansion.h"
#include "platform/core/file_status.h"
#include "platform/core/folder_save_lock.h"
#include "platform/core/linked_file.h"
#include "platform/core/save_file.h"
#include "platform/core/scope_exit.h"
#include "platform/core/system_time.h"
#include "platform/gui/view.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "storage/reg_errors.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"
#include "ui/progress_wnd.h"
#include "ui/settings.h"


int CKnDoc::s_nAutoSaveMinutes = 5;
int CKnDoc::s_nBackupCount = 2;

namespace {

// A save reminds the user to back up once the last backup is more than this old, and
// then moves the remembered date on by the second figure.
constexpr long kBackupReminderDays = 8;
constexpr long kBackupReminderStepDays = 2;

// How long a save waits for another program's save in the same folder to finish.
constexpr unsigned kTemporaryWaitMilliseconds = 5000;

long TodayDayNumber()
{
    CDate today;
    today.SetToday();
    return DateToDayNumber(today.m_nDay, today.m_nMonth, today.m_nYear);
}

DWORD DayNumberToStored(long nDay)
{
    int nDayOfMonth = 0, nMonth = 0, nYear = 0;
    DayNumberToDate(nDay, &nDayOfMonth, &nMonth, &nYear);
    return DWORD(nYear * 10000 + nMonth * 100 + nDayOfMonth);
}

long StoredToDayNumber(DWORD nStored)
{
    return DateToDayNumber(int(nStored % 100), int(nStored / 100 % 100), int(nStored / 10000));
}

// A progress window over the main window with the built-in picture; none without a main
// window.
std::unique_ptr<CProgressWnd> ShowFileProgress(UINT nIconId, const CString& strMessage)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->m_hWnd == nullptr)
        return nullptr;
    auto pProgress = std::make_unique<CProgressWnd>();
    pProgress->AddBuiltInPicture();
    pProgress->Register();
    pProgress->Show(pMainWnd, nIconId, nullptr, strMessage, PWF_ICON | PWF_STATUS);
    return pProgress;
}

} // namespace

// ---- settings

CKnDocSettings& CKnDoc::GetKnDocSettings() { return static_cast<CKnDocSettings&>(GetDocSettings()); }

void CKnDoc::LoadDocSettings(LPCTSTR pszPath) { GetDocSettings().TransferWithRegistry(pszPath, TRUE); }

void CKnDoc::SaveDocSettings() { GetDocSettings().TransferWithRegistry(GetPathName(), FALSE); }

// ---- new and open

BOOL CKnDoc::OnNewDocument()
{
    SaveDocSettings();
    // The file left is no longer open here.
    ReleaseDatabaseLock();
    ForgetFileIdentity();
    BecomeUntitled();
    DeleteContents();
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
    return RunFirstUse();
}

void CKnDoc::BecomeUntitled()
{
    // The path goes first: clearing the read-only mark titles the document after its path.
    m_strPathName.Empty();
    SetOpenedReadOnly(FALSE);
    CString strUntitled;
    if (!strUntitled.LoadString(AFX_IDS_UNTITLED))
        strUntitled = "Untitled";
    SetTitle(strUntitled);
}

void CKnDoc::PostInitUpdate()
{
    POSITION pos = GetFirstViewPosition();
    if (CView* pView = pos != nullptr ? GetNextView(pos) : nullptr; pView != nullptr && pView->m_hWnd != nullptr)
        pView->PostMessage(WM_COMMAND, ID_VIEW_INIT_UPDATE, 0);
}

BOOL CKnDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    const BOOL bImportSource = IsImportSourceMode();
    // The file the kernel finds at the path, links followed ("link/.." is one folder up
    // from where the link leads): the mark, the read and the settings all name it, as the
    // document's path and the saves do (CDocument::SetPathName).
    const CString strResolved = AfxResolvedPath(lpszPathName);
    lpszPathName = strResolved;
    // A file another copy has open is opened read-only, or not at all: the database open
    // now stays as it is until the user has answered.
    CDatabaseLock lock;
    BOOL bReadOnly = FALSE;
    CFileStatus status;
    if (!bImportSource && CFile::GetStatus(lpszPathName, status) && (status.m_attribute & CFile::directory) == 0) {
        CDatabaseLockOwner owner;
        if (!lock.Acquire(lpszPathName, &owner)) {
            if (!AskToOpenReadOnly(lpszPathName, owner))
                return FALSE;
            bReadOnly = TRUE;
        }
    }
    SaveDocSettings();
    std::unique_ptr<CProgressWnd> pProgress;
    if (!bImportSource && !GetDocumentProgram().IsSplashVisible()) {
        CString strMessage;
        strMessage.Format("Opening %s...", LPCTSTR(AfxFileNameOfPath(lpszPathName)));
        pProgress = ShowFileProgress(IDI_PROGRESS_LOAD, strMessage);
    }
    const CDatabaseReadResult read = ReadDatabaseFile(lpszPathName);
    pProgress.reset();
    const BOOL bLoaded = FinishOpen(read);
    // The mark moves to the file opened; a file that could not be read is open nowhere.
    if (!bImportSource) {
        if (bLoaded)
            m_databaseLock = std::move(lock);
        else
            ReleaseDatabaseLock();
        SetOpenedReadOnly(bLoaded && bReadOnly);
    }
    if (bLoaded && !bImportSource) {
        // The advice is about the main window; a program without one shows none, and a
        // database opened read-only is never saved automatically.
        if (AfxGetMainWnd() != nullptr && !bReadOnly)
            ShowAutoSaveAdvice(FALSE);
        LoadDocSettings(lpszPathName);
    }
    // What failed has left the database empty and set up as a new one.
    if (!bLoaded) {
        if (!bImportSource) {
            ResetDocSettings();
            // Whatever refused the file, what is open now is a new, untitled database: a
            // save must never write it over the file that was open before.
            BecomeUntitled();
            SetModifiedFlag(FALSE);
            // No frame's first update follows a failed open: the views show the empty
            // database now.
            UpdateAllViews(nullptr);
        }
    }
    // An open that succeeds is followed by the frame's first update, which shows the
    // database in every view.
    if (!bImportSource)
        PostInitUpdate();
    m_bAutosaveArmed = FALSE;
    m_bAutosavedFile = FALSE;
    GetHistory().ResetHistory();
    // The terms a database carries are the user's to take, once the database is open; a
    // file only read for an import offers nothing.
    if (bLoaded && !bImportSource && m_bHasOwnTerminology)
        ApplyDatabaseTerminology(m_terminology);
    return bLoaded;
}

// ---- save

BOOL CKnDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString strPath = lpszPathName != nullptr ? lpszPathName : "";
    const int nSeparator = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
    if (strPath.IsEmpty() || nSeparator < 0 || nSeparator + 1 >= strPath.GetLength())
        return FALSE;
    const CString strName = strPath.Mid(nSeparator + 1);
    if (strName.Find('.') < 0) {
        ShowWarning(nullptr, 0, "%s", "File name must have an extension");
        return FALSE;
    }
    // A database reached through a link is saved into the file the link leads to, with its
    // previous versions beside it: the link stays, and the file it leads to (in a shared
    // folder, say) gets the changes.
    const CString strTarget = LinkedFilePath(strPath);
    // Every save in the folder holds its lock throughout: a second save waits for the
    // first, and never meets its work half done.
    CFolderSaveLock folderLock;
    if (!folderLock.Take(strTarget)) {
        ShowWarning(nullptr, 0,
                    "%s was not saved: another save in its folder has not finished after a minute.\n\nYour changes "
                    "are still open. Save again in a moment.",
                    LPCTSTR(strPath));
        return FALSE;
    }
    // What saves that stopped left is kept where it may hold work; what stands in the
    // way of the folder's temporary file is left as it is, and a name of the save's own
    // taken instead.
    CSaveTemporary temporary(strTarget);
    temporary.Prepare(kTemporaryWaitMilliseconds);
    CString strTold = temporary.Describe();

    const BOOL bWasModified = IsModified();
    const BOOL bHadExtensiveChanges = HasExtensiveChanges();
    auto fail = [&] {
        SetModifiedFlag(bWasModified);
        SetExtensiveChanges(bHadExtensiveChanges);
        folderLock.Release();
        if (!strTold.IsEmpty())
            ShowInfo(nullptr, 0, "%s", LPCTSTR(strTold));
        return FALSE;
    };

    // The new file is written whole and flushed to the disk before any previous version
    // moves; the database keeps its name until the new file replaces it in one rename.
    CSaveFile file;
    CString strWritten;
    {
        std::unique_ptr<CProgressWnd> pProgress = ShowFileProgress(IDI_PROGRESS_SAVING_DATABASE, "Saving Database...");
        CFileException openError;
        file.SetRemoveLeftovers(!temporary.LeftWorkInPlace());
        const BOOL bOpened = temporary.GetPath().IsEmpty()
                                 ? file.Open(strTarget, &openError)
                                 : file.OpenWithTemporary(strTarget, temporary.GetPath(), &openError);
        if (!bOpened) {
            ReportArchiveError(strPath, &openError, TRUE, AFX_IDP_INVALID_FILENAME);
            return fail();
        }
        strWritten = file.GetFilePath();
        // Damaged data met while writing fails the save, as a file error does: the old
        // file stays and the changes stay open, where the stop box would end the program.
        CDataCorruptionCatcher corruption;
        if (!SaveWithProgress(strWritten, strPath, *this, &file))
            return fail();
        if (corruption.HasCaught()) {
            file.Abort();
            ShowWarning(nullptr, 0, "Error saving %s. %s", LPCTSTR(strPath), LPCTSTR(corruption.GetFirstText()));
            return fail();
        }
        try {
            file.Finish();
        } catch (CFileException* pError) {
            AfxCatchGuard caught(pError);
            ReportArchiveError(strPath, pError, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
            return fail();
        }
    }

    // After an autosave the file is replaced without touching the previous versions, and
    // so is a previous version (the save command asks before it saves into one). A file
    // the user agreed to replace, saved meanwhile by someone else or the database a
    // version is saved as, is kept.
    int nVersions = m_bAutosavedFile || !CPreviousVersions::GetVersionOf(strTarget).IsEmpty() ? 0 : s_nBackupCount;
    if (IsKeepingReplacedFile())
        nVersions = s_nBackupCount;
    // What this copy read or last wrote there need not be read again to be recorded as kept.
    CPreviousVersions versions(strTarget, GetFileReleasedBySave());
    if (!versions.MoveAside(nVersions, m_bOldBuild && !m_bAutosavedFile, &GetFileIdentity(), IsKeepingReplacedFile()))
        return fail();
    try {
        file.Commit(TRUE);
    } catch (CFileException* pError) {
        AfxCatchGuard caught(pError);
        versions.Undo();
        CString strText = ReportFileError(FILEERR_RENAME, strWritten, 0);
        char szCause[512] = "";
        if (pError->GetErrorMessage(szCause, sizeof szCause))
            strText += szCause;
        ShowWarning(nullptr, 0, "%s", LPCTSTR(strText));
        return fail();
    }
    versions.Complete();
    NoteFileWritten(strPath);
    folderLock.Release();
    if (const CString strSetAside = versions.DescribeSetAside(); !strSetAside.IsEmpty())
        strTold += (strTold.IsEmpty() ? "" : "\n\n") + strSetAside;
    if (!strTold.IsEmpty())
        ShowInfo(nullptr, 0, "%s", LPCTSTR(strTold));
    // The file is in this build's format now.
    m_bOldBuild = FALSE;
    SetModifiedFlag(FALSE);
    if (m_bAutosaving)
        m_bAutosavedFile = TRUE;
    RemindOfBackup();
    return TRUE;
}

void CKnDoc::RemindOfBackup()
{
    CKnDocSettings& settings = GetKnDocSettings();
    const long nToday = TodayDayNumber();
    if (settings.GetLastBackupDate() == 0) {
        settings.SetLastBackupDate(DayNumberToStored(nToday));
        return;
    }
    const long nLastBackup = StoredToDayNumber(settings.GetLastBackupDate());
    if (nLastBackup + kBackupReminderDays >= nToday)
        return;
    ShowInfo("BackupReminder", 0, "%s",
             LPCTSTR(ExpandTermsText(
                 "This database has not been backed up using the inbuilt backup feature of ~AppName~ for at least a "
                 "week.\n\nIt is important to take regular backups to avoid loss of data e.g. as a result of hard "
                 "drive failure or computer loss.\n\nOne way to make a backup is to select 'Backup' from the Database "
                 "menu and then save the database to an external device such as a USB stick.\n\nAlternatively you can "
                 "copy your database file(s) outside of the software e.g by using Windows Explorer to copy them to a "
                 "USB stick.\n\nPlease refer to the '~Animal~ Database Files' chapter of the User Guide for further "
                 "information.")));
    settings.SetLastBackupDate(DayNumberToStored(nLastBackup + kBackupReminderStepDays));
}

void CKnDoc::OnFileSaveCmd() { DoFileSave(); }

// ---- autosave

void CKnDoc::OnFileAutoSaveCmd() { FileAutoSave(); }

void CKnDoc::OnShowDamagedRecordsCmd()
{
    // The rows and the form drawn before the damage was known show it now.
    if (ShowDamagedRecords(*this))
        UpdateAllViews(nullptr, 1);
}

void CKnDoc::FileAutoSave()
{
    // A file of an old build is kept until the user saves it once.
    if (m_bOldBuild)
        return;
    // A new database has no file to be saved into: the window that asks for its name
    // comes unannounced in the middle of other work, so a message first says why.
    if (GetPathName().IsEmpty())
        ShowInfo(nullptr, 0,
                 "It is time to save your work automatically, but this new database has not been saved to a file "
                 "yet.\n\nIn the next window, choose a folder and a filename for the database. If you cancel there, "
                 "the database is not saved now, and you are asked again in %d minute(s).",
                 s_nAutoSaveMinutes);
    m_bAutosaving = TRUE;
    ScopeExit done([this] { m_bAutosaving = FALSE; });
    DoFileSave();
}

BOOL CKnDoc::OnIdle(LONG lCount)
{
    BOOL bMore = CRegDoc::OnIdle(lCount);
    const int nMinutes = s_nAutoSaveMinutes;
    if (IsModified() && nMinutes > 0 && GetBatchCount() == 0 && !IsInTransaction()) {
        const LONGLONG nNow = LONGLONG(AfxGetCurrentTime());
        if (!m_bAutosaveArmed) {
            m_bAutosaveArmed = TRUE;
            m_nAutosaveDeadline = nNow + 60LL * nMinutes;
        } else if (nNow > m_nAutosaveDeadline) {
            if (CWnd* pMainWnd = AfxGetMainWnd(); pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr)
                pMainWnd->SendMessage(WM_COMMAND, ID_FILE_AUTOSAVE, 0);
            else
                FileAutoSave();
            m_nAutosaveDeadline = nNow + 60LL * nMinutes;
            // The user is still asked to save on close.
            SetModifiedFlag(TRUE);
        }
        bMore = TRUE;
    }
    bMore |= VerifyIndexesIdleStep();
    return bMore;
}

// ---- advice, close and the end of a session

void CKnDoc::ShowAutoSaveAdvice(BOOL bNew)
{
    const int nMinutes = s_nAutoSaveMinutes;
    const char* const pszPopupLine = "(a) you don't have any popup windows open (such as, the record details window) "
                                     "i.e. the software is sitting at the main window, and\n";
    const char* const pszAdjustLine =
        "To adjust the auto-save time period, choose 'Preferences' from the Configure menu, move to the 'Misc' tab, "
        "click the 'Rarely Changed Options' button, and then adjust the 'Auto-save database frequency'.\n";
    const char* const pszNewFileNameLine = "To enter a filename for the database, or to save the database at any "
                                           "point, use the 'Save' option on the Database menu.\n";
    const char* const pszImportantLine =
        "IMPORTANT: A new database has no filename until you save it. Until then, whenever it is time to save it "
        "automatically, a message says so and then a window asks you for a filename.\n";
    const char* const pszOpenSaveLine =
        "To save the database at any point, use the 'Save' option on the Database menu.\n";
    const char* const pszNewWriteAccessLine = "(b) this software continues to have write access to the file system on "
                                              "which the database is stored.\n";
    CString strText = "PLEASE NOTE:\n\n";
    if (nMinutes > 0) {
        CString strLine;
        strLine.Format(bNew ? "The database will be automatically saved whenever %d minute(s) have elapsed since the "
                              "last change you make, so long as:\n"
                            : "If you make changes to the database you are opening, the database will be "
                              "automatically saved whenever %d minute(s) have elapsed since the last change you make, "
                              "so long as:\n",
                       nMinutes);
        strText += strLine + "\n" + pszPopupLine + "\n";
        strText += bNew ? pszNewWriteAccessLine
                        : "(b) this software has write access to the file system on which the database is stored "
                          "(e.g. it isn't on a CD or other read-only drive).\n";
        strText += CString("\n") + pszAdjustLine + "\n";
        if (bNew)
            strText += CString(pszNewFileNameLine) + "\n" + pszImportantLine;
        else
            strText += pszOpenSaveLine;
        ShowInfo("AutoSaveInfoOnNewOrOpenDocument", 0, "%s", LPCTSTR(ExpandTermsText(strText)));
        return;
    }
    strText += "You currently have the 'auto-save database' option turned off. It is recommended that you turn this "
               "option on.\n\n";
    strText += bNew ? "If you enable this option the database will be automatically saved whenever 5 minutes have "
                      "elapsed since the last change you make (until the new database has a filename, you are asked "
                      "for one), so long as:\n"
                    : "If you enable this option the database will be automatically saved whenever 5 minutes have "
                      "elapsed since the last change you make, so long as:\n";
    strText += CString("\n") + pszPopupLine + "\n";
    strText += bNew ? pszNewWriteAccessLine : "(b) the database is not stored on a read-only file system (e.g. CD).\n";
    strText += "\nDo you want to enable auto-saving of the database?";
    if (!AskYesNo("AskTurnOnAutoSaveOnNewOrOpenDocument", 0, "%s", LPCTSTR(ExpandTermsText(strText))))
        return;
    // The preference is saved with the program's settings, and the information box that
    // follows is not shown again after an open or new.
    s_nAutoSaveMinutes = 5;
    g_bSettingsChanged = TRUE;
    SuppressMessageType("AutoSaveInfoOnNewOrOpenDocument", MB_ICONINFORMATION, 0, IDOK);
    CString strInfo = CString(pszAdjustLine) + "\n";
    if (bNew)
        strInfo += CString(pszNewFileNameLine) + "\n" + pszImportantLine;
    else
        strInfo += pszOpenSaveLine;
    ShowInfo(nullptr, 0, "%s", LPCTSTR(ExpandTermsText(strInfo)));
}

void CKnDoc::OnCloseDocument()
{
    SaveDocSettings();
    ReleaseDatabaseLock();
    CRegDoc::OnCloseDocument();
}

BOOL CKnDoc::QueryEndSession(CWnd* pWnd)
{
    if (!IsModified() && !g_bSettingsChanged)
        return TRUE;
    GetDocumentProgram().SetShutdownBlockReason(pWnd, "The database and/or settings need to be saved.");
    m_bShutdownReasonSet = 1;
    return FALSE;
}

// ---- recently used contacts

void CKnDoc::AddRecentEmailAddress(LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname, LPCTSTR pszAddress)
{
    GetKnDocSettings().m_emailAddresses.Add(MakeRecentContactItem(pszTitle, pszForenames, pszSurname, pszAddress));
}

void CKnDoc::AddRecentWebSite(LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname, LPCTSTR pszSite)
{
    GetKnDocSettings().m_webSites.Add(MakeRecentContactItem(pszTitle, pszForenames, pszSurname, pszSite));
}
