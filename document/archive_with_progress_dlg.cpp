/*
 * Runs an object's serialisation through an archive that shows its progress in a window, and words
 * the warning when that fails. SerializeWithProgress supplies the file and the archive the caller
 * did not pass, and the progress hooks are then called while the object serialises: the first call
 * to begin creates the window, later calls move the bar, and ending destroys it. A cancel leaves
 * the position hook as a user exception and lands in the catch block of SerializeWithProgress,
 * which aborts archive and file like any other failure but shows no warning for it.
 */
#include "document/archive_with_progress_dlg.h"

#include "foundation/prompt_exception.h"
#include "platform/core/save_file.h"
#include "platform/gui/cursor_wait.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <cerrno>
#include <cstdarg>

namespace {

// The display flags of the progress window: bar, icon, smooth bar, status line.
constexpr UINT kProgressFlags = PWF_PROGRESS | PWF_ICON | PWF_SMOOTH | PWF_STATUS;

// The bar counts in ints: large positions are scaled down together with the maximum.
void ScaleToInt(ULONGLONG& nPosition, ULONGLONG& nMaximum)
{
    // Both values are halved together, which keeps their ratio. A maximum of 4294967296 is halved
    // twice to 1073741824, and a position of 3221225472 goes with it to 805306368, so the bar
    // still stands at three quarters.
    while (nMaximum > 0x7FFFFFFF) {
        nPosition >>= 1;
        nMaximum >>= 1;
    }
    // A position past the end is held at the maximum, which also makes it fit an int.
    if (nPosition > nMaximum)
        nPosition = nMaximum;
}

// Falls back to the built-in text when the string resource is missing, so the caller still gets a
// format with a place for the path.
CString LoadFormat(UINT nId, LPCTSTR pszFallback)
{
    CString strFormat;
    if (!strFormat.LoadString(nId))
        strFormat = pszFallback;
    return strFormat;
}

// Brings the hourglass back after the progress window was shown or messages were pumped, as
// handling messages can reset the cursor.
void RestoreWaitCursor(BOOL bWaitCursor)
{
    if (bWaitCursor && AfxGetApp() != nullptr)
        AfxGetApp()->RestoreWaitCursor();
}

} // namespace

CArchiveWithProgressDlg::CArchiveWithProgressDlg(CFile* pFile, UINT nMode, int nBufferSize)
    : CArchive(pFile, nMode, nBufferSize), m_bWaitCursor(FALSE), m_pOwner(AfxGetMainWnd()), m_bNoProgress(FALSE),
      m_nIconId(0)
{}

// Defined here and not in the header, because deleting the progress window through the unique_ptr
// needs its complete type and the header only declares it.
CArchiveWithProgressDlg::~CArchiveWithProgressDlg() = default;

void CArchiveWithProgressDlg::SetProgressTextRes(UINT nStringId, ...)
{
    // The text goes straight into the window, so a call before BeginProgress or after EndProgress
    // is dropped. It does not change m_strStatus.
    if (m_pProgress == nullptr)
        return;
    CString strFormat;
    strFormat.LoadString(nStringId);
    va_list args;
    va_start(args, nStringId);
    CString strText;
    strText.FormatV(strFormat, args);
    va_end(args);
    // The finished text is passed as an argument and not as the format, so a percent sign in a
    // file name is not read as a placeholder.
    m_pProgress->SetStatusTextF("%s", LPCTSTR(strText));
}

void CArchiveWithProgressDlg::SetProgressText(LPCTSTR pszFormat, ...)
{
    if (m_pProgress == nullptr || pszFormat == nullptr)
        return;
    va_list args;
    va_start(args, pszFormat);
    CString strText;
    strText.FormatV(pszFormat, args);
    va_end(args);
    m_pProgress->SetStatusTextF("%s", LPCTSTR(strText));
}

void CArchiveWithProgressDlg::BeginProgress(ULONGLONG nPosition, ULONGLONG nMaximum)
{
    // Without a main window (an import source read in the background, a test) nothing
    // shows.
    if (nMaximum < 1 || m_bNoProgress || m_pOwner == nullptr || m_pOwner->m_hWnd == nullptr)
        return;
    ScaleToInt(nPosition, nMaximum);
    // A second BeginProgress without an EndProgress between them reuses the window and gives it
    // the new range.
    if (m_pProgress == nullptr) {
        m_pProgress = std::make_unique<CProgressWnd>();
        m_pProgress->Register();
    }
    // An icon set by the caller wins; 0 picks one by the direction of the archive.
    const UINT nIcon = m_nIconId != 0 ? m_nIconId : (IsLoading() ? IDI_PROGRESS_LOAD : IDI_PROGRESS_SAVE);
    m_pProgress->SetRange(int(nPosition), int(nMaximum));
    m_pProgress->Show(m_pOwner, nIcon, nullptr, nullptr, kProgressFlags);
    m_pProgress->SetStatusTextF("%s", LPCTSTR(m_strStatus));
    m_pProgress->SetRange(int(nPosition), int(nMaximum));
    RestoreWaitCursor(m_bWaitCursor);
}

void CArchiveWithProgressDlg::SetProgress(ULONGLONG nPosition, ULONGLONG nMaximum)
{
    // With no window there is also no message pumping and no way to cancel, so background work
    // runs straight through.
    if (m_pProgress == nullptr)
        return;
    ScaleToInt(nPosition, nMaximum);
    m_pProgress->SetRange(int(nPosition), int(nMaximum));
    // Pumped before the cancel flag is read, so that a cancel click waiting in the queue takes
    // effect in this same call.
    m_pProgress->PumpMessages();
    RestoreWaitCursor(m_bWaitCursor);
    if (m_pProgress->m_bCancelled)
        AfxThrowUserException();
}

// May be called when no window exists, as the failure path does after an early error. Later
// SetProgress calls do nothing until progress begins again.
void CArchiveWithProgressDlg::EndProgress() { m_pProgress.reset(); }

// ---- one object through a progress archive

BOOL SaveWithProgress(LPCTSTR pszPath, LPCTSTR pszPathForMessages, CObject& object, CFile* pFile, CArchive* pArchive,
                      BOOL bNoProgress)
{
    return SerializeWithProgress(TRUE, pszPath, pszPathForMessages, object, pFile, pArchive, bNoProgress);
}

// The archive is closed on success even when the caller passed it in, while a file passed in stays
// open. On failure both are aborted, whoever made them.
BOOL SerializeWithProgress(BOOL bSaving, LPCTSTR pszPath, LPCTSTR pszPathForMessages, CObject& object, CFile* pFile,
                           CArchive* pArchive, BOOL bNoProgress, LPCTSTR pszStatusFormat, UINT nIconId)
{
    CWaitCursor wait;
    // Declared before the archive so that it is destroyed after it, since the archive works on
    // this file.
    std::unique_ptr<CFile> pOwnFile;
    if (pFile == nullptr) {
        pOwnFile = std::make_unique<CFile>();
        const UINT nFlags = bSaving ? CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive
                                    : CFile::modeRead | CFile::shareDenyWrite;
        // With an exception object passed in, a failed open comes back as FALSE with its cause
        // filled in for the report.
        CFileException error;
        if (!pOwnFile->Open(pszPath, nFlags, &error)) {
            ReportArchiveError(pszPathForMessages, &error, bSaving,
                               bSaving ? AFX_IDP_INVALID_FILENAME : AFX_IDP_FAILED_TO_OPEN_DOC);
            return FALSE;
        }
        pFile = pOwnFile.get();
    }
    std::unique_ptr<CArchiveWithProgressDlg> pOwnArchive;
    if (pArchive == nullptr) {
        // The archive must not flush when it is destroyed: after a failure the rest of its buffer
        // would otherwise be written. The Close below does the writing instead.
        pOwnArchive = std::make_unique<CArchiveWithProgressDlg>(
            pFile, (bSaving ? CArchive::store : CArchive::load) | CArchive::bNoFlushOnDelete,
            DATABASE_FILE_BUFFER_SIZE);
        const CString strFormat = pszStatusFormat != nullptr ? CString(pszStatusFormat)
                                  : bSaving                  ? LoadFormat(IDS_SAVING_FILE, "Saving %s")
                                                             : LoadFormat(IDS_LOADING_FILE, "Loading %s");
        // The status names the real path, while warnings name pszPathForMessages. A format given
        // by the caller must take the path as its one argument.
        pOwnArchive->m_strStatus.Format(strFormat, pszPath);
        pOwnArchive->m_nIconId = nIconId;
        pArchive = pOwnArchive.get();
    }
    // A caller may pass a plain archive. It is serialised the same way, but the progress settings
    // do not apply to it.
    auto* pProgressArchive = dynamic_cast<CArchiveWithProgressDlg*>(pArchive);
    if (pProgressArchive != nullptr) {
        if (bNoProgress)
            pProgressArchive->m_bNoProgress = TRUE;
        pProgressArchive->m_bWaitCursor = TRUE;
    }
    try {
        object.Serialize(*pArchive);
        // Closing writes out what is still buffered, so it stands inside the try block, where a
        // full disk is caught, and before the flush, which would otherwise miss that data.
        pArchive->Close();
        if (bSaving && dynamic_cast<CSaveFile*>(pFile) == nullptr)
            pFile->Flush();
    } catch (CException* pException) {
        AfxCatchGuard caught(pException);
        if (pProgressArchive != nullptr) {
            // The window is taken down before the report, so the warning does not appear while the
            // progress window is still up.
            pProgressArchive->m_bWaitCursor = FALSE;
            pProgressArchive->EndProgress();
        }
        // The archive goes first, dropping its buffer, and then the file is closed. Abort does not
        // throw, so a broken file cannot raise a second error here.
        pArchive->Abort();
        pFile->Abort();
        ReportArchiveError(pszPathForMessages, pException, bSaving,
                           bSaving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    if (pProgressArchive != nullptr) {
        pProgressArchive->m_bWaitCursor = FALSE;
        pProgressArchive->EndProgress();
    }
    if (pOwnFile != nullptr)
        pOwnFile->Close();
    return TRUE;
}

// ---- reports

namespace {

// Serves as the text when the exception has nothing better to say. An id other than the two named
// ones reads as a failed open.
CString DefaultMessage(UINT nId)
{
    switch (nId) {
        case AFX_IDP_INVALID_FILENAME: return "Incorrect filename.";
        case AFX_IDP_FAILED_TO_SAVE_DOC: return "Failed to save document.";
        default: return "Failed to open document.";
    }
}

} // namespace

// Goes from the most telling kind of exception to the least: one with its own message, then
// archive errors, then file errors, then the default text for nDefaultId. An empty result means
// that nothing is to be shown.
CString GetArchiveErrorText(LPCTSTR pszPath, CException* pException, BOOL bSaving, UINT nDefaultId)
{
    if (pException == nullptr || pException->IsKindOf(RUNTIME_CLASS(CUserException)))
        return CString();
    const CString strPath = pszPath != nullptr ? pszPath : "";
    CString strPrefix;
    strPrefix.Format(bSaving ? "Error saving %s. " : "Error loading %s. ", LPCTSTR(strPath));
    if (auto* pPrompt = dynamic_cast<CPromptException*>(pException)) {
        CString strText;
        pPrompt->GetMessageText(strText, strPath);
        // A prompt exception without a message silences the whole report, prefix included.
        return strText.IsEmpty() ? CString() : strPrefix + strText;
    }
    CString strText;
    if (auto* pArchiveError = dynamic_cast<CArchiveException*>(pException)) {
        switch (pArchiveError->m_cause) {
            // These causes share one text because each means that the contents are not what the
            // reader expected, as with a damaged file or one of another kind.
            case CArchiveException::endOfFile:
            case CArchiveException::badIndex:
            case CArchiveException::badClass:
            case CArchiveException::badSchema: strText = "Unexpected file format."; break;
            default: strText = DefaultMessage(nDefaultId); break;
        }
    } else if (auto* pFileError = dynamic_cast<CFileException*>(pException);
               pFileError != nullptr &&
               (pFileError->m_lOsError == EISDIR || pFileError->m_lOsError == CFileException::notOrdinaryFile)) {
        // A folder or a device named as the file: said as what it is.
        CFileException named(pFileError->m_cause, pFileError->m_lOsError,
                             pFileError->m_strFileName.IsEmpty() ? strPath : pFileError->m_strFileName);
        char szMessage[512] = "";
        if (named.GetErrorMessage(szMessage, sizeof szMessage))
            strText = szMessage;
    } else if (pFileError != nullptr) {
        switch (pFileError->m_cause) {
            case CFileException::fileNotFound:
            case CFileException::badPath:
                // The %1 is filled in at the end of the function. For "a.dat" the whole text
                // starts "Error loading a.dat. a.dat" and goes on with the next line.
                strText = "%1\nCannot find this file.\nVerify that the correct path and file name are given.";
                break;
            case CFileException::diskFull: strText = "Destination disk drive is full."; break;
            case CFileException::accessDenied:
            case CFileException::sharingViolation:
                strText = bSaving ? "Unable to write to %1, it is read-only or opened by someone else."
                                  : "Unable to read from %1, it is opened by someone else.";
                break;
            default: {
                // The exception is rebuilt with the path when it carries no file name, so that the
                // system's message can name the file.
                CFileException named(pFileError->m_cause, pFileError->m_lOsError,
                                     pFileError->m_strFileName.IsEmpty() ? strPath : pFileError->m_strFileName);
                char szMessage[512] = "";
                if (named.GetErrorMessage(szMessage, sizeof szMessage))
                    strText = szMessage;
                else
                    strText = DefaultMessage(nDefaultId);
                break;
            }
        }
    } else {
        strText = DefaultMessage(nDefaultId);
    }
    // Done before the prefix is added, so a path that itself contains "%1" is left alone in the
    // prefix.
    strText.Replace("%1", strPath);
    return strPrefix + strText;
}

void ReportArchiveError(LPCTSTR pszPath, CException* pException, BOOL bSaving, UINT nDefaultId)
{
    const CString strText = GetArchiveErrorText(pszPath, pException, bSaving, nDefaultId);
    if (!strText.IsEmpty())
        ShowWarning(nullptr, 0, "%s", LPCTSTR(strText));
}
