// The registers document's share of a database file's life: new, open, the save
// command's choice of path and the idle step.
#include "document/archive_with_progress_dlg.h"
#include "document/reg_doc.h"

#include "document/previous_versions.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/printer_names.h"
#include "foundation/term_expansion.h"
#include "platform/core/file_system.h"
#include "platform/core/guarded_file_system.h"
#include "platform/core/linked_file.h"
#include "platform/core/native_path_text.h"
#include "platform/core/scope_exit.h"
#include "platform/core/system_time.h"
#include "platform/gui/cursor_wait.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "storage/index_rebuild.h"
#include "storage/reg.h"
#include "storage/reg_transient_state.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A text of the string table with its terms expanded, then the values put in: a path or
// a name is the user's own text.
CString FormatMessageText(UINT nId, ...)
{
    CString strFormat;
    strFormat.LoadString(nId);
    strFormat = ExpandTermsText(strFormat);
    va_list args;
    va_start(args, nId);
    CString strText;
    strText.FormatV(strFormat, args);
    va_end(args);
    return strText;
}

} // namespace

BOOL CRegDoc::s_bDontPromptToSave = FALSE;
BOOL CRegDoc::s_bResetPrinters = FALSE;

BOOL CRegDoc::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_history.ResetHistory();
    NotifyLoaded();
    InitRegistersByEntityType();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CDatabaseReadResult CRegDoc::ReadDatabaseFile(LPCTSTR lpszPathName)
{
    // The file is read aside, so that no window ever shows a database half read; an
    // import's source has no windows and is read in place.
    const std::unique_ptr<CRegDoc> pAside = IsImportSourceMode() ? nullptr : CreateReadTarget();
    CRegDoc& target = pAside != nullptr ? *pAside : *this;
    // The database left goes once, and the views let go of it at once: before the read
    // in place, after it (whatever its end) when read aside. From then on the database
    // counts as modified until the read is complete.
    auto clear = [this] {
        DeleteContents();
        UpdateAllViews(nullptr);
        SetModifiedFlag(TRUE);
    };
    if (pAside == nullptr)
        clear();
    CDatabaseReadOptions options;
    options.bEmptyFileIsDatabase = TRUE;
    options.refused = [&](LPCTSTR pszPath, CException* pCause) {
        // The database left is gone before the user is told why.
        if (pAside != nullptr)
            clear();
        ReportRefusedFile(pszPath, pCause);
    };
    CFileIdentity identity;
    const CDatabaseReadResult result = target.ReadWholeFile(lpszPathName, options, &identity);
    if (!result.IsRead())
        return result;
    if (pAside != nullptr) {
        // One step, with nothing asked or shown in between: the database left goes and
        // the one read takes its place.
        clear();
        SwapContents(*pAside);
        OnAfterChange();
    }
    // The file just read, for the saves to come (an import's source is never saved).
    if (!IsImportSourceMode()) {
        m_fileIdentity = identity;
        m_strFileIdentityPath = result.strReadPath.IsEmpty() ? CString(lpszPathName) : result.strReadPath;
        m_bToldFileChanged = FALSE;
        m_bToldVersionNotAutosaved = FALSE;
        m_strAgreedVersionPlace.Empty();
    }
    SetModifiedFlag(FALSE);
    return result;
}

void CRegDoc::ReportRefusedFile(LPCTSTR pszPath, CException* pCause)
{
    ReportSaveLoadException(pszPath, pCause, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
}

CDatabaseReadResult CRegDoc::ReadWholeFile(LPCTSTR pszPath, const CDatabaseReadOptions& options,
                                           CFileIdentity* pIdentity)
{
    CFile file;
    CFileException openError;
    if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        if (options.refused)
            options.refused(pszPath, &openError);
        return CDatabaseReadResult();
    }
    return ReadWholeFile(file, pszPath, options, pIdentity);
}

CDatabaseReadResult CRegDoc::ReadWholeFile(CFile& file, LPCTSTR pszPath, const CDatabaseReadOptions& options,
                                           CFileIdentity* pIdentity)
{
    CDatabaseReadResult result;
    const BOOL bProgress = options.pszProgressFormat != nullptr;
    std::optional<CWaitCursor> wait;
    if (bProgress)
        wait.emplace();
    try {
        BOOL bEmptyFile = FALSE;
        {
            CArchiveWithProgressDlg ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, DATABASE_FILE_BUFFER_SIZE);
            ar.m_pDocument = this;
            ar.m_bNoProgress = !bProgress;
            ar.m_bWaitCursor = bProgress;
            if (bProgress) {
                ar.m_strStatus.Format(options.pszProgressFormat, pszPath);
                ar.m_nIconId = options.nIconId;
            }
            // An empty file is an empty database only where the caller says so;
            // otherwise its read fails as a file cut short does.
            bEmptyFile = options.bEmptyFileIsDatabase && file.GetLength() == 0;
            if (!bEmptyFile)
                ReadDatabase(ar, result.findings);
            ar.Close();
        }
        if (pIdentity != nullptr)
            pIdentity->ReadFrom(file);
        if (const CNativePathText read = AfxPathFromNative(AfxPathOfOpenFile(file.GetDescriptor())); read.IsWhole())
            result.strReadPath = read.text;
        file.Close();
        result.nStatus = bEmptyFile ? DATABASE_READ_EMPTY_FILE : DATABASE_READ;
    } catch (CException* pException) {
        AfxCatchGuard caught(pException);
        file.Abort();
        // A database that fails to load is left empty.
        DeleteContents();
        result = CDatabaseReadResult();
        if (options.refused)
            options.refused(pszPath, pException);
    }
    return result;
}

BOOL CRegDoc::OnOpenDocument(LPCTSTR lpszPathName) { return FinishOpen(ReadDatabaseFile(lpszPathName)); }

BOOL CRegDoc::FinishOpen(const CDatabaseReadResult& read)
{
    // The read is over and the file closed: now the user is asked what it found.
    const BOOL bLoaded = read.IsRead() && AnswerReadFindings(read.findings);
    if (!bLoaded && !IsImportSourceMode())
        ForgetFileIdentity();
    m_history.ResetHistory();
    if (!IsImportSourceMode()) {
        if (bLoaded && s_bResetPrinters)
            m_pPrinterConfigs->RemoveAll();
        else if (bLoaded && GetDefaultPrinterSpec(nullptr, nullptr, nullptr))
            ResetUnusablePrinterConfigs();
        NotifyLoaded();
        InitRegistersByEntityType();
    }
    if (bLoaded)
        TakeUpLoadRequests();
    if (bLoaded && IsRebuildNeeded())
        SetModifiedFlag(TRUE);
    // An empty file opens as an empty database with nothing to save yet.
    if (bLoaded && read.nStatus == DATABASE_READ_EMPTY_FILE)
        SetModifiedFlag(FALSE);
    return bLoaded;
}

void CRegDoc::ResetUnusablePrinterConfigs()
{
    CStringArray names;
    m_pPrinterConfigs->ResetUnusableObjects(names);
    if (names.GetSize() == 0)
        return;
    CString strNames;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        strNames += (i == 0 ? "" : "\n- ") + names[i];
    // The names go in after the terms are expanded: a name is the user's own text.
    const CString strFormat = ExpandTermsText(
        "The following printer/paper configuration(s) were found to be invalid:\n- %s.\n\nIf you are seeing this error "
        "message after transferring your database to a new computer, or after reinstalling Windows, probably what has "
        "happened is that your printer settings within ~AppName~ were specifically configured for the printer you were "
        "previously using.\n\nThe invalid printer configurations have all been reset to use the system default "
        "printer.");
    CString strText;
    strText.Format(strFormat, LPCTSTR(strNames));
    ShowInfo(nullptr, 0, "%s", LPCTSTR(strText));
}

void CRegDoc::TakeUpLoadRequests()
{
    // An import reads the records in index order and asks the user nothing: the indexes
    // are rebuilt without the check.
    if (IsAutomaticCheckRequested() && !IsImportSourceMode()) {
        CheckAndRepair(TRUE);
    } else if (IsAutomaticCheckRequested() || IsIndexRebuildRequested()) {
        std::unique_ptr<CProgressWnd> pProgress;
        if (CWnd* pMainWnd = AfxGetMainWnd(); pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) {
            pProgress = std::make_unique<CProgressWnd>();
            pProgress->Register();
            pProgress->Show(pMainWnd, 0xFFFF, nullptr, "Rebuilding indexes...", PWF_ICON | PWF_STATUS | PWF_PROGRESS);
            pProgress->SetRange(0, CountRecords());
        }
        CRegDocBatchUpdate batch(this);
        for (CReg* pReg : m_registers) {
            std::vector<CRegIndex*> indexes;
            for (int i = 0; i < pReg->GetIndexCount(); ++i)
                indexes.push_back(pReg->GetIndex(i));
            if (!indexes.empty())
                RebuildIndexes(indexes, pProgress.get());
        }
    }
    m_bAutomaticCheckRequested = FALSE;
    m_bIndexRebuildRequested = FALSE;
}

BOOL CRegDoc::DoFileSave()
{
    const CString strPath = GetPathName();
    const DWORD dwAttributes = strPath.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(strPath);
    const BOOL bReadOnly = dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // A database opened read-only is never saved automatically: the file is the other
    // copy's, and a file box at every autosave would stop the user's work. The user is
    // told once.
    if (IsOpenedReadOnly() && IsSavingAutomatically()) {
        if (!m_bToldNotAutosavedReadOnly) {
            m_bToldNotAutosavedReadOnly = TRUE;
            ShowWarning(nullptr, 0, "%s", LPCTSTR(FormatMessageText(IDS_READ_ONLY_NOT_AUTOSAVED, LPCTSTR(strPath))));
        }
        return FALSE;
    }
    if (strPath.IsEmpty() || bReadOnly || IsOpenedReadOnly())
        return DoSave(nullptr);
    return DoSave(strPath);
}

namespace {

// The Save As question, as the class library's save asks it: the application's file
// prompt, from the document's path or the name proposed.
BOOL PromptForSavePath(CDocument& doc, CString& strPath, const CString& strProposal)
{
    strPath = strProposal.IsEmpty() ? doc.GetPathName() : strProposal;
    CWinApp* pApp = AfxGetApp();
    CDocTemplate* pTemplate = doc.GetDocTemplate();
    if (pApp != nullptr)
        return pApp->DoPromptFileName(strPath, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                      pTemplate);
    return pTemplate != nullptr && pTemplate->DoPromptFileName(strPath, FALSE);
}

} // namespace

BOOL CRegDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString strPath = lpszPathName != nullptr ? lpszPathName : "";
    CString strProposal;
    for (;;) {
        if (strPath.IsEmpty() && !PromptForSavePath(*this, strPath, strProposal))
            return FALSE;
        // A pipe, a device or a folder at the name is never written into, nor waited on.
        if (const CString strNoFile = DescribeNoFileAt(strPath); !strNoFile.IsEmpty()) {
            if (IsSavingAutomatically()) {
                if (!m_bToldFileChanged) {
                    m_bToldFileChanged = TRUE;
                    ShowWarning(nullptr, 0,
                                "The database was not saved automatically as %s: that name is %s, not a file.\n\n"
                                "Nothing was written there, and your changes are still open. Save them under another "
                                "name with 'Save As' on the Database menu.",
                                LPCTSTR(strPath), LPCTSTR(strNoFile));
                }
                return FALSE;
            }
            ShowWarning(nullptr, 0,
                        "The database cannot be saved as %s: that name is %s, not a file.\n\nNothing was written "
                        "there, and your changes are still open. Choose another name for the database in the next "
                        "window.",
                        LPCTSTR(strPath), LPCTSTR(strNoFile));
            strPath.Empty();
            continue;
        }
        BOOL bKeepReplaced = FALSE;
        const int nVersionAnswer = CheckBeforeSavingIntoVersion(strPath, strProposal, &bKeepReplaced);
        if (nVersionAnswer == IDCANCEL)
            return FALSE;
        if (nVersionAnswer != IDYES) {
            strPath.Empty();
            continue;
        }
        // Taken before anything is written: from here no other copy can open the file
        // for writing, and the save never writes over a file another copy has open.
        CDatabaseLock lock;
        CDatabaseLockOwner owner;
        if (!lock.Acquire(strPath, &owner)) {
            if (IsSavingAutomatically()) {
                if (!m_bToldFileChanged) {
                    m_bToldFileChanged = TRUE;
                    TellDatabaseInUse(strPath, owner);
                }
                return FALSE;
            }
            TellDatabaseInUse(strPath, owner);
            strPath.Empty();
            continue;
        }
        const int nAnswer = CheckBeforeOverwriting(strPath);
        if (nAnswer == IDCANCEL)
            return FALSE;
        if (nAnswer != IDYES) {
            strPath.Empty();
            continue;
        }
        m_bKeepingReplacedFile |= bKeepReplaced;
        m_strReleasedBySave = bReplace ? GetFileHeld() : CString();
        const BOOL bSaved = OnSaveDocument(strPath);
        m_bKeepingReplacedFile = FALSE;
        m_strReleasedBySave.Empty();
        if (!bSaved)
            return FALSE;
        if (bReplace) {
            m_databaseLock = std::move(lock);
            m_bOpenedReadOnly = FALSE;
            SetPathName(strPath);
        }
        return TRUE;
    }
}

// ---- sharing the file with other copies

namespace {

// One file under two spellings (a link, "..") is one file: the marks are named by the
// real paths.
BOOL IsSameFilePath(LPCTSTR pszFirst, LPCTSTR pszSecond)
{
    return CString(pszFirst) == pszSecond ||
           CDatabaseLock::GetLockPath(pszFirst) == CDatabaseLock::GetLockPath(pszSecond);
}

} // namespace

CString CRegDoc::DescribeNoFileAt(LPCTSTR pszPath)
{
    const CNameStatus found = AfxLookAtName(LinkedFilePath(pszPath));
    // A link still standing there cannot be followed: the save itself says why.
    if (!found.IsThere() || found.IsPlainFile() || found.kind == CNameStatus::LINK ||
        found.kind == CNameStatus::UNKNOWN)
        return CString();
    return found.DescribeInTheWay();
}

void CRegDoc::SetOpenedReadOnly(BOOL bReadOnly)
{
    m_bOpenedReadOnly = bReadOnly;
    m_bToldNotAutosavedReadOnly = FALSE;
    if (!m_strPathName.IsEmpty())
        SetTitle(AfxFileNameOfPath(m_strPathName));
}

void CRegDoc::SetTitle(LPCTSTR lpszTitle)
{
    CString strTitle = lpszTitle != nullptr ? lpszTitle : "";
    CString strReadOnly;
    if (m_bOpenedReadOnly && !strTitle.IsEmpty() && strReadOnly.LoadString(IDS_READ_ONLY_TITLE) &&
        strTitle.Right(strReadOnly.GetLength()) != strReadOnly)
        strTitle += strReadOnly;
    CDocument::SetTitle(strTitle);
}

void CRegDoc::NoteFileWritten(LPCTSTR pszPath)
{
    m_fileIdentity.ReadFrom(pszPath);
    m_strFileIdentityPath = pszPath;
    m_bToldFileChanged = FALSE;
    m_bToldVersionNotAutosaved = FALSE;
}

void CRegDoc::ForgetFileIdentity()
{
    m_fileIdentity.Clear();
    m_strFileIdentityPath.Empty();
    m_bToldFileChanged = FALSE;
    m_bToldVersionNotAutosaved = FALSE;
    m_strAgreedVersionPlace.Empty();
}

int CRegDoc::CheckBeforeOverwriting(LPCTSTR pszPath)
{
    m_bKeepingReplacedFile = FALSE;
    if (m_strFileIdentityPath.IsEmpty() || !IsSameFilePath(pszPath, m_strFileIdentityPath) ||
        m_fileIdentity.CompareWith(pszPath) != CFileIdentity::CHANGED)
        return IDYES;
    if (IsSavingAutomatically()) {
        if (!m_bToldFileChanged) {
            m_bToldFileChanged = TRUE;
            ShowWarning(nullptr, 0, "%s", LPCTSTR(FormatMessageText(IDS_DATABASE_CHANGED_NOT_AUTOSAVED, pszPath)));
        }
        return IDCANCEL;
    }
    // The save keeps the file beside the one a link leads to, under a name of its own.
    const CString strKept = CPreviousVersions::GetNextKeptPath(LinkedFilePath(pszPath), GetFileHeld());
    const int nAnswer = AskYesNoCancelDefaultNo(
        nullptr, 0, "%s", LPCTSTR(FormatMessageText(IDS_DATABASE_CHANGED_ON_DISK, pszPath, LPCTSTR(strKept))));
    m_bKeepingReplacedFile = nAnswer == IDYES;
    return nAnswer;
}

CString CRegDoc::GetFileHeld() const
{
    return m_databaseLock.IsHeld() ? LinkedFilePath(m_databaseLock.GetDatabasePath()) : CString();
}

int CRegDoc::CheckBeforeSavingIntoVersion(CString& strPath, CString& strProposal, BOOL* pbKeepReplaced)
{
    *pbKeepReplaced = FALSE;
    // The versions stand beside the file a link leads to.
    const CString strTarget = LinkedFilePath(strPath);
    CString strDatabase = CPreviousVersions::GetVersionOf(strTarget);
    const CString strOwnFile = m_strPathName.IsEmpty() ? CString() : LinkedFilePath(m_strPathName);
    // Save As from an opened version onto its database saves the version as the database,
    // as the Save command does: the version opened is the one the questions name.
    CString strVersion = strPath;
    const BOOL bOntoItsDatabase = strDatabase.IsEmpty() && !strOwnFile.IsEmpty() && strOwnFile != strTarget &&
                                  CPreviousVersions::GetVersionOf(strOwnFile) == strTarget;
    if (bOntoItsDatabase) {
        strDatabase = strTarget;
        strVersion = m_strPathName;
    }
    if (strDatabase.IsEmpty())
        return CheckBeforeSavingIntoVersionPlace(strPath, strTarget, strProposal);
    if (IsSavingAutomatically()) {
        if (!m_bToldVersionNotAutosaved) {
            m_bToldVersionNotAutosaved = TRUE;
            ShowWarning(nullptr, 0, "%s",
                        LPCTSTR(FormatMessageText(IDS_VERSION_NOT_AUTOSAVED, LPCTSTR(strVersion), LPCTSTR(strDatabase),
                                                  LPCTSTR(AfxFileNameOfPath(strDatabase)))));
        }
        return IDCANCEL;
    }
    strProposal = CPreviousVersions::GetNameOfItsOwn(strVersion, strDatabase);
    CDatabaseLockOwner owner;
    if (CDatabaseLock::Probe(strDatabase, &owner) == CDatabaseLock::LOCK_HELD) {
        const CString strOwner = owner.Describe(CDatabaseLockOwner::ThisProcess());
        return AskYesNo(
                   nullptr, 0, "%s",
                   LPCTSTR(FormatMessageText(IDS_SAVING_INTO_VERSION_IN_USE, LPCTSTR(strVersion), LPCTSTR(strDatabase),
                                             LPCTSTR(AfxFileNameOfPath(strDatabase)), LPCTSTR(strOwner))))
                   ? IDNO
                   : IDCANCEL;
    }
    // The database is kept where its save keeps it; the version this copy has open is let
    // go of by that save, and moves along with the others.
    const BOOL bDatabaseThere = ::GetFileAttributes(strDatabase) != INVALID_FILE_ATTRIBUTES;
    const CString strKeptPath =
        bDatabaseThere ? CPreviousVersions::GetNextKeptPath(strDatabase, GetFileHeld()) : CString();
    CString strKept;
    if (!strKeptPath.IsEmpty())
        strKept = FormatMessageText(IDS_KEPT_AS_NEWEST_VERSION, LPCTSTR(strKeptPath));
    // Saving a database as another one replaces that one: said plainly, and not the
    // default.
    const BOOL bThisDatabase = strOwnFile == strDatabase || strOwnFile == strTarget ||
                               (!strOwnFile.IsEmpty() && CPreviousVersions::GetVersionOf(strOwnFile) == strDatabase);
    int nAnswer = IDCANCEL;
    if (bThisDatabase && strOwnFile != strDatabase && !strKeptPath.IsEmpty() && HoldsLaterWork(strDatabase)) {
        // Work saved there since this copy was kept would go with the saves to come: said
        // plainly, and not the default.
        nAnswer = AskYesNoCancelDefaultNo(
            nullptr, 0, "%s",
            LPCTSTR(FormatMessageText(IDS_SAVING_INTO_VERSION_OVER_LATER_WORK, LPCTSTR(strVersion),
                                      LPCTSTR(strDatabase), LPCTSTR(AfxFileNameOfPath(strDatabase)),
                                      LPCTSTR(strDatabase), LPCTSTR(strKept), LPCTSTR(DescribeFateOfKeptDatabase()),
                                      LPCTSTR(strDatabase))));
    } else if (bOntoItsDatabase) {
        // Nothing saved there since the version was kept: the file dialog asked to replace
        // it, and the database there is kept as the Save command keeps it.
        nAnswer = IDYES;
    } else if (bThisDatabase) {
        nAnswer = AskYesNoCancel(nullptr, 0, "%s",
                                 LPCTSTR(FormatMessageText(
                                     IDS_SAVING_INTO_VERSION, LPCTSTR(strPath), LPCTSTR(strDatabase),
                                     LPCTSTR(AfxFileNameOfPath(strDatabase)), LPCTSTR(strDatabase), LPCTSTR(strKept))));
    } else {
        nAnswer = AskYesNoCancelDefaultNo(
            nullptr, 0, "%s",
            LPCTSTR(FormatMessageText(IDS_SAVING_INTO_OTHER_VERSION, LPCTSTR(strPath), LPCTSTR(strDatabase),
                                      LPCTSTR(AfxFileNameOfPath(strDatabase)), LPCTSTR(strDatabase),
                                      LPCTSTR(strKept))));
    }
    if (nAnswer == IDYES) {
        strPath = strDatabase;
        *pbKeepReplaced = TRUE;
    }
    return nAnswer;
}

int CRegDoc::CheckBeforeSavingIntoVersionPlace(const CString& strPath, const CString& strTarget, CString& strProposal)
{
    // A file of the user's standing where a database beside it keeps a version: saved
    // there, it is given a name of its own by that database's next save. Asked once for
    // each file this copy saves into, the file it opened too.
    if (!m_strAgreedVersionPlace.IsEmpty() && strTarget == m_strAgreedVersionPlace)
        return IDYES;
    const CString strKeeping = CPreviousVersions::GetDatabaseOfVersionPlace(strTarget);
    if (strKeeping.IsEmpty())
        return IDYES;
    if (IsSavingAutomatically()) {
        if (!m_bToldVersionNotAutosaved) {
            m_bToldVersionNotAutosaved = TRUE;
            ShowWarning(nullptr, 0, "%s",
                        LPCTSTR(FormatMessageText(IDS_VERSION_PLACE_NOT_AUTOSAVED, LPCTSTR(strPath),
                                                  LPCTSTR(strKeeping), LPCTSTR(AfxFileNameOfPath(strKeeping)))));
        }
        return IDCANCEL;
    }
    strProposal = CPreviousVersions::GetNameOfItsOwn(strPath, strKeeping);
    const int nAnswer = AskYesNoCancelDefaultNo(
        nullptr, 0, "%s",
        LPCTSTR(FormatMessageText(IDS_SAVING_INTO_VERSION_PLACE, LPCTSTR(strPath), LPCTSTR(strKeeping),
                                  LPCTSTR(AfxFileNameOfPath(strKeeping)), LPCTSTR(AfxFileNameOfPath(strPath)))));
    if (nAnswer == IDYES)
        m_strAgreedVersionPlace = strTarget;
    return nAnswer;
}

BOOL CRegDoc::HoldsLaterWork(const CString& strDatabase) const
{
    // What this copy started from: the file it read or last wrote, else that file as it
    // is now (a version is not written into unasked).
    CFileIdentity started = m_fileIdentity;
    if (!started.IsKnown() && !m_strPathName.IsEmpty())
        started.ReadFrom(m_strPathName);
    // A version holds what its database held when a save kept it: any other contents
    // there now were saved after that.
    return started.IsKnown() && started.CompareWith(strDatabase) == CFileIdentity::CHANGED;
}

CString CRegDoc::DescribeFateOfKeptDatabase() const
{
    // A save that keeps the file it replaces keeps it even when no versions are kept
    // (CKnDoc::OnSaveDocument), and a save keeping none moves no version.
    const int nCount = std::min(GetVersionsKeptBySave(), int(CPreviousVersions::MAX_VERSIONS));
    if (nCount <= 0)
        return FormatMessageText(IDS_LATER_WORK_KEPT_WHILE_NONE_KEPT);
    if (nCount == 1)
        return FormatMessageText(IDS_LATER_WORK_DELETED_BY_NEXT_SAVE);
    return FormatMessageText(IDS_LATER_WORK_DELETED_BY_LATER_SAVE, nCount);
}

BOOL CRegDoc::AskToOpenReadOnly(LPCTSTR pszPath, const CDatabaseLockOwner& owner)
{
    const CString strOwner = owner.Describe(CDatabaseLockOwner::ThisProcess());
    const CString strLock = CDatabaseLock::GetLockPath(pszPath);
    return AskYesNo(nullptr, 0, "%s",
                    LPCTSTR(FormatMessageText(IDS_DATABASE_IN_USE, pszPath, LPCTSTR(strOwner), LPCTSTR(strLock))));
}

void CRegDoc::TellDatabaseInUse(LPCTSTR pszPath, const CDatabaseLockOwner& owner)
{
    const CString strOwner = owner.Describe(CDatabaseLockOwner::ThisProcess());
    ShowWarning(nullptr, 0, "%s",
                LPCTSTR(FormatMessageText(IDS_DATABASE_IN_USE_NOT_REPLACED, pszPath, LPCTSTR(strOwner))));
}

BOOL CRegDoc::SaveModified()
{
    if (!IsModified())
        return TRUE;
    const CString strName = AfxDocumentDisplayName(this);
    int nAnswer = IDYES;
    if (!IsSavePromptSkipped())
        nAnswer = AskYesNoCancel(nullptr, 0, "Save changes to %s?", LPCTSTR(strName));
    if (nAnswer == IDNO && HasExtensiveChanges())
        nAnswer = AskYesNoCancel(nullptr, 0,
                                 "You appear to have made extensive changes. In case you just clicked 'No' by mistake, "
                                 "please confirm your selection.\n\nDo you want to save the changes to %s?",
                                 LPCTSTR(strName));
    if (nAnswer == IDCANCEL)
        return FALSE;
    return nAnswer == IDYES ? DoFileSave() : TRUE;
}

BOOL CRegDoc::OnIdle(LONG lCount)
{
    const LONGLONG nNow = LONGLONG(AfxGetCurrentTime());
    if (lCount > 0 && nNow == m_nLastIdleSecond)
        return FALSE;
    m_nLastIdleSecond = nNow;
    for (CReg* pReg : m_registers) {
        if (CRegTransientState* pState = pReg->GetTransientState())
            pState->OnIdle();
    }
    return FALSE;
}

BOOL CRegDoc::OnIdleAll(LONG lCount)
{
    BOOL bMore = FALSE;
    // A document may go away while another one's idle step runs.
    const std::vector<CRegDoc*> documents = GetDocuments();
    for (CRegDoc* pDoc : documents) {
        const auto& current = GetDocuments();
        if (std::find(current.begin(), current.end(), pDoc) != current.end())
            bMore |= pDoc->OnIdle(lCount);
    }
    return bMore;
}
