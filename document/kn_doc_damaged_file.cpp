// A database file refused as damaged: the user is told which kept copies of it exist and
// is offered the newest of them that reads.
#include "document/backup_dlgs.h"
#include "document/document_errors.h"
#include "document/document_program.h"
#include "document/kept_copies.h"
#include "document/kn_doc.h"
#include "document/previous_versions.h"

#include "foundation/file_messages.h"
#include "foundation/prompt_exception.h"
#include "foundation/term_expansion.h"
#include "platform/core/linked_file.h"
#include "ui/message_box.h"

namespace {

// Why the contents of a refused file could not be taken, as the user reads it.
struct CRefusal {
    CString strText;            // empty when the file itself could not be read
    BOOL bLaterVersion = FALSE; // it says a later version wrote it, as a damaged header may
};

// Every refusal of a file whose bytes were read: a check of the contents failed
// ("Corrupt file (...)"), the file ends or refers where no sound file does, its data is
// bad, or it says it was written by a later version. A file that could not be opened or
// read from the disk, a read the user stopped and a want of memory are not the file's
// fault: the text is empty for them.
CRefusal DescribeRefusal(LPCTSTR pszPath, CException* pError)
{
    CRefusal refusal;
    if (dynamic_cast<CFileException*>(pError) != nullptr || dynamic_cast<CUserException*>(pError) != nullptr ||
        dynamic_cast<CMemoryException*>(pError) != nullptr)
        return refusal;
    if (auto* pPrompt = dynamic_cast<CPromptException*>(pError)) {
        // The number of the check that failed tells the user nothing.
        const CPromptException shown(pPrompt->m_nMessageId, -1);
        shown.GetMessageText(refusal.strText, pszPath);
        refusal.bLaterVersion = pPrompt->m_nMessageId == IDS_WRITTEN_BY_LATER_VERSION;
    } else if (auto* pArchiveError = dynamic_cast<CArchiveException*>(pError)) {
        // Named, so that the user knows which file holds the bad data.
        const CArchiveException named(pArchiveError->m_cause, pArchiveError->m_strFileName.IsEmpty()
                                                                  ? pszPath
                                                                  : LPCTSTR(pArchiveError->m_strFileName));
        refusal.strText = named.GetMessageText();
    } else {
        refusal.strText = pError->GetMessageText();
    }
    if (refusal.strText.IsEmpty())
        refusal.strText = "Unexpected file format.";
    return refusal;
}

CString DescribeKeptCopy(const CKeptCopy& copy)
{
    const char* const pszKind = copy.nKind == CKeptCopy::BACKUP             ? "backup"
                                : copy.nKind == CKeptCopy::OLD_FORMAT_COPY  ? "copy in an older format"
                                : copy.nKind == CKeptCopy::NAMED_AS_VERSION ? "named as a previous version"
                                                                            : "previous version";
    CString strLine;
    strLine.Format("%s (%s", LPCTSTR(copy.strPath), pszKind);
    // A time the calendar cannot show is left out.
    try {
        strLine += ", saved " + FormatFileTime(copy.lastWritten, 0);
    } catch (CException* pError) {
        AfxCatchGuard caught(pError);
    }
    return strLine + ")";
}

} // namespace

void CKnDoc::ReportRefusedFile(LPCTSTR pszPath, CException* pCause)
{
    // An import's source is the user's choice of another file: the import says so.
    const CRefusal refusal = IsImportSourceMode() ? CRefusal() : DescribeRefusal(pszPath, pCause);
    if (refusal.strText.IsEmpty()) {
        CRegDoc::ReportRefusedFile(pszPath, pCause);
        return;
    }
    OfferKeptCopy(pszPath, refusal.strText, refusal.bLaterVersion);
}

void CKnDoc::OfferKeptCopy(LPCTSTR pszPath, const CString& strDamage, BOOL bLaterVersion)
{
    // An open never moves or deletes a file: a version that a save which stopped half way
    // held back under its "~" name is listed (and offered) under that name, and the next
    // save that completes tidies what it left.
    const CString strFile = LinkedFilePath(pszPath);
    const std::vector<CKeptCopy> copies = FindKeptCopies(pszPath, g_strBackupDeviceDir);
    // Each copy is read as an open would read it, quietly, newest first.
    CString strReadable;
    for (const CKeptCopy& copy : copies) {
        CKnDoc trial;
        if (trial.ReadWholeFile(copy.strPath, CDatabaseReadOptions()).nStatus == DATABASE_READ) {
            strReadable = copy.strPath;
            break;
        }
    }
    const char* const pszRepair = "A database that opens but has damaged records can be mended with Repair "
                                  "Database on the Database menu.";
    CString strText;
    if (bLaterVersion) {
        // A sound file of a later version says so, and so may a damaged one: the user
        // knows which.
        strText.Format("%s says that it was written with a later version of %s. If it was, that version can open "
                       "it; otherwise the file is damaged.\n\n",
                       LPCTSTR(pszPath), LPCTSTR(ExpandTermsText("~AppName~")));
    } else {
        strText = strDamage + (strDamage.Right(1) == "." ? "\n\n" : ".\n\n");
    }
    if (copies.empty()) {
        // Through a link the versions are looked for beside the file it leads to.
        const CString strFirstVersion = CPreviousVersions::GetVersionPath(strFile, 1);
        CString strNone;
        strNone.Format("No previous version of %s (%s and so on) was found", LPCTSTR(AfxFileNameOfPath(pszPath)),
                       strFile == pszPath ? LPCTSTR(AfxFileNameOfPath(strFirstVersion)) : LPCTSTR(strFirstVersion));
        if (g_strBackupDeviceDir.IsEmpty())
            strNone += ", and no backup folder is set.";
        else
            strNone += ", and no backup of it in the backup folder " + g_strBackupDeviceDir + ".";
        strText += strNone + "\n\n" + pszRepair;
        ShowWarningWithCaption(nullptr, GetFileErrorCaption(), "%s", LPCTSTR(strText));
        return;
    }
    strText += "These earlier copies of it are kept:\n";
    for (const CKeptCopy& copy : copies)
        strText += "  " + DescribeKeptCopy(copy) + "\n";
    if (strReadable.IsEmpty()) {
        strText += CString("\nNone of them can be read either.\n\n") + pszRepair;
        ShowWarningWithCaption(nullptr, GetFileErrorCaption(), "%s", LPCTSTR(strText));
        return;
    }
    CString strOffer;
    if (bLaterVersion) {
        // Only for a damaged file: No, the default, leaves the choice of the later version.
        strOffer.Format("\nIf the file is damaged, do you want to open %s, the newest of them that can be read? It "
                        "holds the database as it was saved then. %s itself is left as it is.\n\n",
                        LPCTSTR(strReadable), LPCTSTR(pszPath));
    } else {
        strOffer.Format("\nDo you want to open %s, the newest of them that can be read? %s itself is left as it "
                        "is.\n\n",
                        LPCTSTR(strReadable), LPCTSTR(pszPath));
    }
    strText += strOffer + pszRepair;
    const BOOL bOpen = bLaterVersion
                           ? AskYesNoDefaultNoWithCaption(nullptr, GetFileErrorCaption(), "%s", LPCTSTR(strText))
                           : AskYesNoWithCaption(nullptr, GetFileErrorCaption(), "%s", LPCTSTR(strText));
    if (bOpen)
        GetDocumentProgram().OpenDatabaseLater(strReadable);
}
