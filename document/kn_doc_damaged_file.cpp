// A database file refused as damaged: the user is told which kept copies of it exist and
// is offered the newest of them that reads.
#include "document/backup_dlgs.h"
#include "document/document_program.h"
#include "document/kept_copies.h"
#include "document/kn_doc.h"
#include "document/previous_versions.h"

#include "foundation/file_messages.h"
#include "foundation/prompt_exception.h"
#include "ui/message_box.h"

namespace {

// The failure as the user reads it, when it says that the file is damaged: a check of
// the contents failed ("Corrupt file (...)") or the file ends, or refers, where no sound
// file does. Empty for every other failure.
CString DamageText(LPCTSTR pszPath, CException* pError)
{
    if (auto* pPrompt = dynamic_cast<CPromptException*>(pError)) {
        // The number of the check that failed tells the user nothing.
        const CPromptException shown(pPrompt->m_nMessageId, -1);
        CString strText;
        shown.GetMessageText(strText, pszPath);
        // A file of a newer format is sound, only not for this build.
        return strText.Left(12) == "Corrupt file" && strText.Find("(unsupported") < 0 ? strText : CString();
    }
    if (auto* pArchiveError = dynamic_cast<CArchiveException*>(pError);
        pArchiveError != nullptr && (pArchiveError->m_cause == CArchiveException::endOfFile ||
                                     pArchiveError->m_cause == CArchiveException::badIndex ||
                                     pArchiveError->m_cause == CArchiveException::badClass)) {
        char szText[512] = "";
        if (pArchiveError->GetErrorMessage(szText, sizeof szText))
            return szText;
    }
    return CString();
}

CString DescribeKeptCopy(const CKeptCopy& copy)
{
    const char* const pszKind = copy.nKind == CKeptCopy::BACKUP            ? "backup"
                                : copy.nKind == CKeptCopy::OLD_FORMAT_COPY ? "copy in an older format"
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
    const CString strDamage = IsImportSourceMode() ? CString() : DamageText(pszPath, pCause);
    if (strDamage.IsEmpty()) {
        CRegDoc::ReportRefusedFile(pszPath, pCause);
        return;
    }
    OfferKeptCopy(pszPath, strDamage);
}

void CKnDoc::OfferKeptCopy(LPCTSTR pszPath, const CString& strDamage)
{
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
    CString strText = strDamage + (strDamage.Right(1) == "." ? "\n\n" : ".\n\n");
    if (copies.empty()) {
        CString strNone;
        strNone.Format("No previous version of %s (%s and so on) was found", LPCTSTR(AfxFileNameOfPath(pszPath)),
                       LPCTSTR(AfxFileNameOfPath(CPreviousVersions::GetVersionPath(pszPath, 1))));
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
    strOffer.Format("\nDo you want to open %s, the newest of them that can be read? %s itself is left as it "
                    "is.\n\n",
                    LPCTSTR(strReadable), LPCTSTR(pszPath));
    strText += strOffer + pszRepair;
    if (AskYesNoWithCaption(nullptr, GetFileErrorCaption(), "%s", LPCTSTR(strText)))
        GetDocumentProgram().OpenDatabaseLater(strReadable);
}
